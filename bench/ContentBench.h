#pragma once

#include <string>
#include <vector>

namespace bench {

// `levels [RUNS]`: what reading and checking every level file adds to the game's start.
int RunLevelCheckBench(const std::vector<std::string>& args);

} // namespace bench
