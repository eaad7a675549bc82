#pragma once

#include <string>
#include <vector>

namespace bench {

// `sim [RUNS]`: how much of a simulated battle's wall time the game and the bot take.
int RunSimSplitBench(const std::vector<std::string>& args);
// `alloc`: heap allocations per frame of a steady late battle, headless.
int RunAllocBench(const std::vector<std::string>& args);
// `window`: start-up times, frame times and peak memory under a private Xvfb server. It runs
// `startup-child` and `battle-child` as fresh processes of this executable.
int RunWindowBench(const char* self, const std::vector<std::string>& args);
int RunStartupChild(const std::vector<std::string>& args);
int RunBattleChild(const std::vector<std::string>& args);

} // namespace bench
