#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/scenes/GameBoot.h"
#include "tools/ScriptRunner.h"

// `bulwark script FILE [--seed N]`: plays a script headless. Returns the process exit status:
// 0 when every line passed, 1 at the first failed or malformed line ("FILE:LINE: ..." on
// stderr), 2 for a usage error.
int RunScriptCommand(const std::map<std::string, std::string>& options, const std::vector<std::string>& positional,
                     const BootOptions& boot);

// The command-line half that the headless and window runs share: the one script file read and
// parsed, and the seed. Returns 0 when `lines` and `seed` are ready, else the exit status, after
// writing the reason to stderr.
int LoadScriptCommand(const std::map<std::string, std::string>& options, const std::vector<std::string>& positional,
                      std::vector<script::ScriptLine>& lines, uint32_t& seed);
