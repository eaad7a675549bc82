#pragma once

#include <map>
#include <string>

#include "game/scenes/GameBoot.h"

// `bulwark gen-levels [--out DIR]`: writes the generated level templates (default: the
// content folder's Data/Levels) and returns the process exit status.
int RunGenLevelsCommand(const std::map<std::string, std::string>& options, const BootOptions& boot);
