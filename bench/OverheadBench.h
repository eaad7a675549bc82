#pragma once

#include <string>
#include <vector>

namespace bench {

// `overhead [N...]`: the game's per-frame cost against a plain loop for each enemy count.
int RunOverheadBench(const std::vector<std::string>& args);

} // namespace bench
