#pragma once

#include <map>
#include <string>

#include "game/scenes/GameBoot.h"

// `bulwark sim ...`: returns the process exit status.
int RunSimCommand(const std::map<std::string, std::string>& options, const BootOptions& boot);
