// Star files live in the player's data folder, where anything may end up in them: any bytes
// must parse into levels or be refused with a reason, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Xml.h"
#include "game/progression/TheLoadXmlManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::XmlDocument doc;
    std::string fault;
    if (!doc.LoadFromString(text, &fault)) return 0;
    // A rewrite reads back with the same declaration and the same levels.
    engine::XmlDocument again;
    if (!again.LoadFromString(doc.ToString()) || again.Declaration() != doc.Declaration() ||
        again.Root().ChildCount() != doc.Root().ChildCount())
        __builtin_trap();
    const auto levels = TheLoadXmlManager::ParseStarDocument(doc, TheEnumManager::MAP::map2, &fault);
    if (levels) {
        // A parsed level always names a difficulty, its own place and 0 to 3 stars.
        for (size_t i = 0; i < levels->size(); ++i) {
            const auto& level = (*levels)[i];
            const int32_t d = static_cast<int32_t>(level.eDifficuft);
            if (d < 0 || d >= TheEnumManager::Count<TheEnumManager::DIFFICUFT> ||
                level.iLevel != static_cast<int32_t>(i) || level.iStar < 0 || level.iStar > 3)
                __builtin_trap();
        }
    } else if (fault.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
