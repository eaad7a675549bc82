#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scenes/GameBoot.h"
#include "tools/ScriptRunner.h"

// Scripts are short lists of actions; a file beyond this is not one.
inline constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

// `bulwark script FILE [--seed N]`: plays a script headless. Returns the process exit status:
// 0 when every line passed, 1 at the first failed or malformed line ("FILE:LINE: ..." on
// stderr) or when the file cannot be read.
int RunScriptCommand(const std::string& file, uint32_t seed, const BootOptions& boot);

// The half that the headless and window runs share: the script file read (a regular file of at
// most kMaxScriptBytes) and parsed. Returns 0 when `lines` are ready, else the exit status, after
// writing the reason to stderr.
int LoadScriptCommand(const std::string& file, std::vector<script::ScriptLine>& lines);
