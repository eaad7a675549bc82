// Level files come from content folders a player or modder can edit: any text must give a level or
// a LevelError, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/battle/LevelDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ParseLevelDefinition(text, "fuzz.json");
    } catch (const LevelError&) {}
    return 0;
}
