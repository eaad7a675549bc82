// Configuration files are content a player can edit: any bytes in one of them must load or give a
// ConfigError naming the file, never a crash. The first byte picks the file, the rest is its text.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "game/foundation/ConfigLoader.h"

namespace {
const char* kFiles[] = {ConfigFiles::kDefenders, ConfigFiles::kEnemies,    ConfigFiles::kSupports,
                        ConfigFiles::kWorlds,    ConfigFiles::kGameConfig, ConfigFiles::kPlatforms};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* file = kFiles[data[0] % std::size(kFiles)];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    GameContent content;
    try {
        ParseConfigText(file, text, content);
    } catch (const ConfigError&) {}
    return 0;
}
