#pragma once

#include <filesystem>

#include "game/scenes/GameBoot.h"

// `bulwark gen-levels [--out DIR]`: writes the generated level templates to `out` (empty: the
// content folder's Data/Levels) and returns the process exit status.
int RunGenLevelsCommand(const std::filesystem::path& out, const BootOptions& boot);
