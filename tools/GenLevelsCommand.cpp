/*
 * Has LevelGenerator write its level files into one folder, then prints their count.
 */
#include "tools/GenLevelsCommand.h"

#include <cstdio>

#include "tools/LevelGenerator.h"

int RunGenLevelsCommand(const std::filesystem::path& out, const BootOptions& boot) {
    const std::filesystem::path dir = out.empty() ? boot.contentDir / "Data/Levels" : out;
    // Throws at the first failure, leaving earlier files in place.
    auto written = LevelGenerator::WriteAll(dir);
    std::printf("wrote %zu levels to %s\n", written.size(), dir.string().c_str());
    return 0;
}
