#pragma once

#include <string>
#include <vector>

namespace bench {

// `save [SAVES]`: frame times of frames that save the store against frames that do not.
int RunSaveBench(const std::vector<std::string>& args);

} // namespace bench
