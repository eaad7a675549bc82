// Counts heap allocations made while counting is on (the executable's global allocator).
#pragma once

namespace bench {

void StartCountingAllocations();
// Stops counting and returns the allocations made since the last start.
long StopCountingAllocations();

} // namespace bench
