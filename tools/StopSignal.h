// SIGINT and SIGTERM ask a long run (the game, a simulation, the monkey, a balance run) to stop
// at the end of its frame: nothing is left half-saved, and the process exits with 128 plus the
// signal's number (130 for SIGINT, 143 for SIGTERM), as a shell reports a process it stopped.
#pragma once

#include <csignal>

namespace stop {

// Installs the handlers and unblocks both signals; a second signal of either kind still only
// asks.
void Install();
// The signal that asked to stop, 0 while none has.
int Signal();
inline bool Requested() { return Signal() != 0; }
// 128 + Signal().
int ExitStatus();
// The flag itself, for loops that take one.
const volatile std::sig_atomic_t& Flag();
// Forgets a request (tests).
void Clear();

} // namespace stop
