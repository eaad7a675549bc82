#include "tools/StopSignal.h"

#include <signal.h>

namespace stop {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void OnSignal(int sig) {
    if (g_signal == 0) g_signal = sig;
}

} // namespace

void Install() {
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A parent may have started us with them blocked; a request already waiting arrives now.
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGINT);
    sigaddset(&both, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &both, nullptr);
}

int Signal() { return g_signal; }
int ExitStatus() { return 128 + g_signal; }
const volatile std::sig_atomic_t& Flag() { return g_signal; }
void Clear() { g_signal = 0; }

} // namespace stop
