#pragma once

#include <string>
#include <vector>

namespace bench {

// `stars [RUNS]`: reading a star file per level for documents of 1 000 to 100 000 levels (a
// cost that stays flat shows reading is linear), and loading the four worlds as a start does.
int RunStarFileBench(const std::vector<std::string>& args);

} // namespace bench
