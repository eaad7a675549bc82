// Configuration files are content a player can edit: any bytes in one of them must load or give a
// ConfigError naming the file, never a crash. Each input replaces one file of the shipped set.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/foundation/ConfigLoader.h"

namespace fs = std::filesystem;

namespace {
const char* kFiles[] = {ConfigFiles::kDefenders, ConfigFiles::kEnemies,    ConfigFiles::kSupports,
                        ConfigFiles::kWorlds,    ConfigFiles::kGameConfig, ConfigFiles::kPlatforms};

fs::path MakeContentCopy() {
    fs::path dir = fs::temp_directory_path() / ("bulwark-fuzz-config-" + std::to_string(getpid()));
    fs::create_directories(dir / "Data/Config");
    for (const char* f : kFiles)
        fs::copy_file(fs::path(BULWARK_CONTENT_DIR) / "Data/Config" / f, dir / "Data/Config" / f,
                      fs::copy_options::overwrite_existing);
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = MakeContentCopy();
    if (size < 1) return 0;
    const char* file = kFiles[data[0] % std::size(kFiles)];
    const fs::path target = dir / "Data/Config" / file;
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        LoadConfig(dir);
    } catch (const ConfigError&) {
    }
    fs::copy_file(fs::path(BULWARK_CONTENT_DIR) / "Data/Config" / file, target, fs::copy_options::overwrite_existing);
    return 0;
}
