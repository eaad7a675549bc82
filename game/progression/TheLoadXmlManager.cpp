#include "game/progression/TheLoadXmlManager.h"

#include <charconv>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Xml.h"
#include "game/foundation/TheDataManager.h"
#include "game/progression/ThePathDataManager.h"

namespace {

using TheEnumManager::MAP;

TheEnumManager::MAP CurrentMap() {
    return TheDataManager::Instance ? TheDataManager::Instance->THE_PLAYER.eCurrentMap : MAP::map1;
}

// Loads and checks a star file; on failure *fault says why.
bool LoadStarFile(const std::string& path, MAP map, engine::XmlDocument& doc, std::string* fault) {
    if (!engine::DataFolder::Exists(path)) {
        *fault = "is missing";
        return false;
    }
    const std::optional<std::string> text = engine::DataFolder::ReadAllText(path);
    if (!text) {
        *fault = "cannot be read";
        return false;
    }
    std::string error;
    if (!doc.LoadFromString(*text, &error)) {
        *fault = "is not valid XML (" + error + ")";
        return false;
    }
    return TheLoadXmlManager::ParseStarDocument(doc, map, fault).has_value();
}

enum class Opened { failed, memory_only, on_disk };

// Puts the damaged file aside, loads the initial copy into `doc` and writes it in place.
Opened RestoreFromInitial(MAP map, const std::string& fault, engine::XmlDocument& doc) {
    const std::string path = ThePathDataManager::GetPath_UserData(map);
    const auto initialPath = ThePathDataManager::GetPath_InitialUserData(map);
    const std::optional<std::string> initial = engine::DataFolder::ReadAllText(initialPath);
    std::string initialFault;
    if (!initial || !doc.LoadFromString(*initial, &initialFault) ||
        !TheLoadXmlManager::ParseStarDocument(doc, map, &initialFault)) {
        engine::Log::Error("star file " + path + " " + fault + ", and the initial copy " + initialPath.string() +
                           " is unusable" + (initialFault.empty() ? "" : ": " + initialFault));
        return Opened::failed;
    }
    std::string kept;
    if (engine::DataFolder::Exists(path)) {
        const auto aside = engine::DataFolder::MoveAside(path, "damaged");
        if (!aside) {
            // Never overwrite the only copy of what the player had; play on from memory.
            engine::Log::Error("star file " + path + " " + fault +
                               ": cannot set it aside, playing from the initial copy without saving");
            return Opened::memory_only;
        }
        kept = ", damaged file kept as " + aside->string();
    }
    const bool written = engine::DataFolder::WriteAllText(path, *initial);
    engine::Log::Error("star file " + path + " " + fault + ": " +
                       (written ? "restored from the initial copy" : "could not be restored") + kept);
    return Opened::on_disk;
}

Opened OpenOrRestore(MAP map, engine::XmlDocument& doc) {
    std::string fault;
    if (LoadStarFile(ThePathDataManager::GetPath_UserData(map), map, doc, &fault)) return Opened::on_disk;
    return RestoreFromInitial(map, fault, doc);
}

}  // namespace

std::optional<int32_t> TheLoadXmlManager::ParseField(const std::string& text) {
    const char* ws = " \t\r\n";
    const size_t first = text.find_first_not_of(ws);
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(ws);
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::vector<MapManager::InfoLevel>> TheLoadXmlManager::ParseStarDocument(engine::XmlDocument& doc,
                                                                                        MAP map, std::string* fault) {
    engine::XmlNode root = doc.Root();
    if (!root.valid() || root.ChildCount() == 0) {
        *fault = "holds no level";
        return std::nullopt;
    }
    std::vector<MapManager::InfoLevel> levels;
    levels.reserve(root.ChildCount());
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        engine::XmlNode node = root.Child(i);
        const std::string where = "level " + std::to_string(i + 1);
        if (node.ChildCount() < 2) {
            *fault = "has no two fields in " + where;
            return std::nullopt;
        }
        const std::optional<int32_t> difficulty = ParseField(node.Child(0).InnerText());
        const std::optional<int32_t> stars = ParseField(node.Child(1).InnerText());
        if (!difficulty || !stars) {
            *fault = "has a field that is not an integer in " + where + ": \"" +
                     (difficulty ? node.Child(1) : node.Child(0)).InnerText() + "\"";
            return std::nullopt;
        }
        MapManager::InfoLevel level;
        level.eMap = map;
        level.iLevel = static_cast<int32_t>(i);
        // Below Easy reads as Easy; above Hard as Hard, so the value always names a difficulty.
        const int32_t hardest = TheEnumManager::Count<TheEnumManager::DIFFICUFT> - 1;
        const int32_t d = *difficulty - 1 < 0 ? 0 : (*difficulty - 1 > hardest ? hardest : *difficulty - 1);
        level.eDifficuft = static_cast<TheEnumManager::DIFFICUFT>(d);
        level.iStar = *stars;
        levels.push_back(level);
    }
    return levels;
}

std::vector<MapManager::InfoLevel> TheLoadXmlManager::LoadStarWorldfromXml(MAP map) {
    engine::XmlDocument doc;
    if (OpenOrRestore(map, doc) == Opened::failed) return {};
    std::string fault;
    return ParseStarDocument(doc, map, &fault).value_or(std::vector<MapManager::InfoLevel>{});
}

bool TheLoadXmlManager::SaveStarWorldToXml(const MapManager::Map& mapdata) {
    const MAP map = CurrentMap();
    engine::XmlDocument doc;
    if (OpenOrRestore(map, doc) != Opened::on_disk) {
        engine::Log::Error("stars of " + std::string(TheEnumManager::Name(map)) + " not saved");
        return false;
    }
    engine::XmlNode root = doc.Root();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        engine::XmlNode node = root.Child(i);
        const MapManager::InfoLevel* level = mapdata.GetLevel(static_cast<int32_t>(i));
        node.Child(0).SetInnerText(level ? std::to_string(static_cast<int32_t>(level->eDifficuft) + 1) : "1");
        node.Child(1).SetInnerText(level ? std::to_string(level->iStar) : "0");
    }
    const std::string path = ThePathDataManager::GetPath_UserData(map);
    if (!doc.SaveFile(path)) {
        engine::Log::Error("stars of " + std::string(TheEnumManager::Name(map)) + " not saved: cannot write " + path);
        return false;
    }
    engine::Log::Info("SAVE STAR DONE !");
    return true;
}

std::string TheLoadXmlManager::PathOfDataGame() {
    return ThePathDataManager::GetPathWorld(static_cast<int32_t>(CurrentMap()));
}
