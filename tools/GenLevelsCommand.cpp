#include "tools/GenLevelsCommand.h"

#include <cstdio>

#include "tools/LevelGenerator.h"

int RunGenLevelsCommand(const std::map<std::string, std::string>& options, const BootOptions& boot) {
    std::filesystem::path out = boot.contentDir / "Data/Levels";
    if (auto it = options.find("--out"); it != options.end()) {
        if (it->second.empty()) {
            std::fprintf(stderr, "bulwark: --out needs a folder\n");
            return 2;
        }
        out = it->second;
    }
    auto written = LevelGenerator::WriteAll(out);
    std::printf("wrote %zu levels to %s\n", written.size(), out.string().c_str());
    return 0;
}
