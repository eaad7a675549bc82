// Counts heap allocations made while counting is on (the executable's global allocator).
#pragma once

namespace bench {

void StartCountingAllocations();
// Stops counting and returns the allocations made since the last start.
long StopCountingAllocations();
// Calls to malloc and its kin (those of C++ allocations too) since the last start, from any
// library of the process; valid after StopCountingAllocations.
long CountedMallocs();

} // namespace bench
