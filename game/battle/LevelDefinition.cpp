#include "game/battle/LevelDefinition.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/battle/BattleRules.h"

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& rule) {
    throw LevelError(source + ": " + where + ": " + rule);
}

const json& Field(const json& obj, const char* key, const std::string& source, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(source, where.empty() ? key : where + "." + key, "missing field");
    return *it;
}

int32_t Int(const json& v, const std::string& source, const std::string& where) {
    if (!v.is_number_integer()) Fail(source, where, "expected an integer");
    auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(source, where, "integer out of range");
    return static_cast<int32_t>(n);
}

engine::Vector2 Point(const json& v, const std::string& source, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(source, where, "expected a point [x, y]");
    float x = v[0].get<float>(), y = v[1].get<float>();
    if (!std::isfinite(x) || !std::isfinite(y)) Fail(source, where, "point is not finite");
    return {x, y};
}

void ParseRoads(const json& doc, LevelDefinition& def) {
    const json& roads = Field(doc, "roads", def.source, "");
    if (!roads.is_array()) Fail(def.source, "roads", "expected a list of roads");
    for (size_t i = 0; i < roads.size(); ++i) {
        std::string where = "roads[" + std::to_string(i) + "]";
        const json& r = roads[i];
        if (!r.is_object()) Fail(def.source, where, "expected an object");
        const json& name = Field(r, "name", def.source, where);
        if (!name.is_string()) Fail(def.source, where + ".name", "expected a string");
        LevelRoad road{name.get<std::string>(), {}};
        const json& pts = Field(r, "points", def.source, where);
        if (!pts.is_array()) Fail(def.source, where + ".points", "expected a list of points");
        for (size_t k = 0; k < pts.size(); ++k)
            road.points.push_back(Point(pts[k], def.source, where + ".points[" + std::to_string(k) + "]"));
        if (road.points.size() < 2) Fail(def.source, where + ".points", "a road needs at least 2 points");
        for (const auto& other : def.roads)
            if (other.name == road.name) Fail(def.source, where + ".name", "road names must be unique");
        def.roads.push_back(std::move(road));
    }
}

void ParseEnemies(const json& doc, LevelDefinition& def) {
    const json& list = Field(doc, "enemies", def.source, "");
    if (!list.is_array()) Fail(def.source, "enemies", "expected a list of enemy type names");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "enemies[" + std::to_string(i) + "]";
        if (!list[i].is_string()) Fail(def.source, where, "expected an enemy type name");
        auto id = TheEnumManager::Parse<TheEnumManager::ENEMY_ID>(list[i].get<std::string>());
        if (!id) Fail(def.source, where, "unknown enemy type \"" + list[i].get<std::string>() + "\"");
        if (def.Enables(*id)) Fail(def.source, where, "enemy type listed twice");
        def.enemies.push_back(*id);
    }
}

void ParseHomeAndSpots(const json& doc, LevelDefinition& def) {
    const json& home = Field(doc, "home", def.source, "");
    if (!home.is_object()) Fail(def.source, "home", "expected an object");
    def.homePosition = Point(Field(home, "position", def.source, "home"), def.source, "home.position");
    if (home.contains("trigger_size")) {
        def.homeTriggerSize = Point(home["trigger_size"], def.source, "home.trigger_size");
        if (def.homeTriggerSize.x <= 0.f || def.homeTriggerSize.y <= 0.f)
            Fail(def.source, "home.trigger_size", "the home's area must have a positive size");
    }
    const json& spots = Field(doc, "build_spots", def.source, "");
    if (!spots.is_array()) Fail(def.source, "build_spots", "expected a list of points");
    for (size_t i = 0; i < spots.size(); ++i)
        def.buildSpots.push_back(Point(spots[i], def.source, "build_spots[" + std::to_string(i) + "]"));
    if (doc.contains("sprPlayerPos")) {
        if (!doc["sprPlayerPos"].is_string()) Fail(def.source, "sprPlayerPos", "expected a sprite path");
        def.sprPlayerPos = doc["sprPlayerPos"].get<std::string>();
    }
}

// The wave builder never ends on content that breaks these, so they are refused up front.
void CheckRules(const LevelDefinition& def) {
    if (def.MAX_WAVE < 1) Fail(def.source, "MAX_WAVE", "a level needs at least one wave");
    if (def.iDEBUG_PLAY_LEVEL < 0 || def.iDEBUG_PLAY_LEVEL > def.MAX_WAVE)
        Fail(def.source, "iDEBUG_PLAY_LEVEL", "the debug skip must lie between 0 and the wave count");
    if (def.enemies.empty()) Fail(def.source, "enemies", "a level must enable at least one enemy type");
    bool hasAirRoad = false, hasGroundRoad = false;
    for (const auto& r : def.roads) (r.isAir() ? hasAirRoad : hasGroundRoad) = true;
    bool anyGround = false, anyAir = false;
    for (auto id : def.enemies) (BattleRules::IsAirforce(id) ? anyAir : anyGround) = true;
    if (anyGround && !hasGroundRoad)
        Fail(def.source, "roads", "a level with ground enemies needs an infantry road");
    if (anyAir && !hasAirRoad) Fail(def.source, "roads", "a level with aircraft needs the road \"Road_Air\"");
    if (!anyGround) {
        auto roads = static_cast<int32_t>(def.roads.size());
        for (int32_t w = 0; w < def.MAX_WAVE; ++w)
            if (BattleRules::TotalRoadSameTime(roads, def.MAX_WAVE, w) > 1)
                Fail(def.source, "enemies",
                     "an aircraft-only level cannot fill wave " + std::to_string(w + 1) +
                         " (it would need more than one group)");
    }
}

}  // namespace

bool LevelDefinition::Enables(TheEnumManager::ENEMY_ID id) const {
    return std::find(enemies.begin(), enemies.end(), id) != enemies.end();
}

LevelDefinition ParseLevelDefinition(const std::string& text, const std::string& source) {
    LevelDefinition def;
    def.source = source;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) Fail(source, "file", "not valid JSON");
    if (!doc.is_object()) Fail(source, "file", "expected a JSON object");
    def.MAX_WAVE = Int(Field(doc, "MAX_WAVE", source, ""), source, "MAX_WAVE");
    if (doc.contains("iDEBUG_PLAY_LEVEL"))
        def.iDEBUG_PLAY_LEVEL = Int(doc["iDEBUG_PLAY_LEVEL"], source, "iDEBUG_PLAY_LEVEL");
    ParseEnemies(doc, def);
    ParseRoads(doc, def);
    ParseHomeAndSpots(doc, def);
    CheckRules(def);
    return def;
}

LevelDefinition LoadLevelDefinition(const std::filesystem::path& contentDir, const std::string& resourcePath) {
    std::string source = resourcePath + ".json";
    std::ifstream in(contentDir / source, std::ios::binary);
    if (!in) throw LevelError(source + ": file: cannot be read from " + (contentDir / source).string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseLevelDefinition(ss.str(), source);
}

std::string LevelResourcePath(int32_t mapIndex, int32_t levelIndex) {
    return "Data/Levels/World_" + std::to_string(mapIndex + 1) + "/Level_" + std::to_string(levelIndex + 1);
}
