#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/scenes/GameBoot.h"

// `bulwark script FILE [--seed N]`: plays a script headless. Returns the process exit status:
// 0 when every line passed, 1 at the first failed or malformed line ("FILE:LINE: ..." on
// stderr), 2 for a usage error.
int RunScriptCommand(const std::map<std::string, std::string>& options, const std::vector<std::string>& positional,
                     const BootOptions& boot);
