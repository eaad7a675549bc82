/*
 * Turns a level's JSON text into a LevelDefinition, or throws a LevelError that names the file,
 * the place in it and the broken rule. LoadLevelDefinition reads the file and hands its text to
 * ParseLevelDefinition, which checks the document as a whole, lets one parser per section fill the
 * definition, and ends with the rules that span sections. The small helpers at the top each check
 * one value and carry its path along for the message. The first broken rule stops the parse, so a
 * caller never receives a half-filled level.
 */
#include "game/battle/LevelDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/BoundedFile.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleRules.h"
#include "game/foundation/ConfigLoader.h"
#include "game/foundation/StrictJson.h"

using nlohmann::json;

namespace {

// Builds messages such as "<source>: roads[0].points[2]: point is not finite". Because it never
// returns, the checks below can go on to use a value without an else branch.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& rule) {
    throw LevelError(source + ": " + where + ": " + rule);
}

// An empty `where` means the top level, so the path reads "roads" and not ".roads". The result
// refers into `obj` and is valid only as long as that document lives.
const json& Field(const json& obj, const char* key, const std::string& source, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(source, where.empty() ? key : where + "." + key, "missing field");
    return *it;
}

int32_t Int(const json& v, const std::string& source, const std::string& where) {
    // A value written as 3.0 is refused too, since the JSON library stores it as floating point.
    if (!v.is_number_integer()) Fail(source, where, "expected an integer");
    // Read as 64 bits first, so that 3000000000 reaches the range check instead of being cut down
    // to 32 bits.
    auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(source, where, "integer out of range");
    return static_cast<int32_t>(n);
}

engine::Vector2 Point(const json& v, const std::string& source, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(source, where, "expected a point [x, y]");
    float x = v[0].get<float>(), y = v[1].get<float>();
    // 1e39 is a valid JSON number but too large for a float, so being a number is not enough.
    if (!std::isfinite(x) || !std::isfinite(y)) Fail(source, where, "point is not finite");
    return {x, y};
}

// Formats a symmetric range for messages: 8.5 becomes "-8.5 to 8.5". %g keeps each number to at
// most 13 characters, so the buffer has room to spare.
std::string Span(float half) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g to %g", static_cast<double>(-half), static_cast<double>(half));
    return buf;
}

// A point on the field, or for roads up to the margin beyond it.
engine::Vector2 FieldPoint(const json& v, const std::string& source, const std::string& where, float margin) {
    const engine::Vector2 p = Point(v, source, where);
    // The margin also picks the wording: 0 means the point must be on the field itself, a positive
    // one is taken to be a road point.
    if (!BattleField::Inside(p.x, p.y, margin))
        Fail(source, where,
             std::string(margin > 0.f ? "a road point must lie within " : "must lie on the play field, ") + "x " +
                 Span(BattleField::kHalfWidth + margin) + ", y " + Span(BattleField::kHalfHeight + margin) +
                 (margin > 0.f ? " (the field and its margin)" : ""));
    return p;
}

// Misspelt keys are refused, as in the configuration, rather than read as their default.
void OnlyKeys(const json& obj, std::initializer_list<std::string_view> keys, const std::string& source,
              const std::string& where) {
    for (const auto& item : obj.items())
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
            Fail(source, where.empty() ? item.key() : where + "." + item.key(), "unknown field");
}

// Callers run this before looping over a list, so an oversized one is refused without parsing its
// entries.
void AtMost(size_t count, size_t limit, const std::string& source, const std::string& where, const char* what) {
    if (count > limit) Fail(source, where, std::string("at most ") + std::to_string(limit) + " " + what + " allowed");
}

// Appends the roads in file order. An empty list passes here but not CheckRules, which demands at
// least one enabled enemy type and a road that suits it.
void ParseRoads(const json& doc, LevelDefinition& def) {
    const json& roads = Field(doc, "roads", def.source, "");
    if (!roads.is_array()) Fail(def.source, "roads", "expected a list of roads");
    AtMost(roads.size(), LevelLimits::kRoads, def.source, "roads", "roads");
    for (size_t i = 0; i < roads.size(); ++i) {
        std::string where = "roads[" + std::to_string(i) + "]";
        const json& r = roads[i];
        if (!r.is_object()) Fail(def.source, where, "expected an object");
        OnlyKeys(r, {"name", "points"}, def.source, where);
        const json& name = Field(r, "name", def.source, where);
        if (!name.is_string()) Fail(def.source, where + ".name", "expected a string");
        LevelRoad road{name.get<std::string>(), {}};
        const json& pts = Field(r, "points", def.source, where);
        if (!pts.is_array()) Fail(def.source, where + ".points", "expected a list of points");
        AtMost(pts.size(), LevelLimits::kRoadPoints, def.source, where + ".points", "points on a road");
        for (size_t k = 0; k < pts.size(); ++k) {
            const std::string at = where + ".points[" + std::to_string(k) + "]";
            // Added before the length check, which reads both points[k] and points[k - 1].
            road.points.push_back(FieldPoint(pts[k], def.source, at, BattleField::kRoadMargin));
            // Enemies head for the next point: one on the spot gives them no direction.
            if (k > 0 && std::hypot(road.points[k].x - road.points[k - 1].x, road.points[k].y - road.points[k - 1].y) <
                             LevelLimits::kShortestSegment)
                Fail(def.source, at, "repeats the point before it: a road segment needs a length");
        }
        if (road.points.size() < 2) Fail(def.source, where + ".points", "a road needs at least 2 points");
        // Comparing with the roads accepted so far is enough to cover every pair, as each later
        // road is compared with this one in turn.
        for (const auto& other : def.roads)
            if (other.name == road.name) Fail(def.source, where + ".name", "road names must be unique");
        def.roads.push_back(std::move(road));
    }
}

// Needs no AtMost: unknown and repeated names are refused, so the list cannot grow past the number
// of enemy types.
void ParseEnemies(const json& doc, LevelDefinition& def) {
    const json& list = Field(doc, "enemies", def.source, "");
    if (!list.is_array()) Fail(def.source, "enemies", "expected a list of enemy type names");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "enemies[" + std::to_string(i) + "]";
        if (!list[i].is_string()) Fail(def.source, where, "expected an enemy type name");
        auto id = TheEnumManager::Parse<TheEnumManager::ENEMY_ID>(list[i].get<std::string>());
        if (!id) Fail(def.source, where, "unknown enemy type \"" + list[i].get<std::string>() + "\"");
        // Enables searches the types accepted so far, so this test must come before the push_back
        // or every type would count as its own repeat.
        if (def.Enables(*id)) Fail(def.source, where, "enemy type listed twice");
        def.enemies.push_back(*id);
    }
}

// Home and build spots are read with margin 0, so unlike road points they may not lie in the strip
// around the field.
void ParseHomeAndSpots(const json& doc, LevelDefinition& def) {
    const json& home = Field(doc, "home", def.source, "");
    if (!home.is_object()) Fail(def.source, "home", "expected an object");
    OnlyKeys(home, {"position", "trigger_size"}, def.source, "home");
    def.homePosition = FieldPoint(Field(home, "position", def.source, "home"), def.source, "home.position", 0.f);
    // Optional: without the key the definition keeps its default size. The contains test is
    // required, because operator[] on a const JSON object must not be given a missing key.
    if (home.contains("trigger_size")) {
        def.homeTriggerSize = Point(home["trigger_size"], def.source, "home.trigger_size");
        if (def.homeTriggerSize.x <= 0.f || def.homeTriggerSize.y <= 0.f)
            Fail(def.source, "home.trigger_size", "the home's area must have a positive size");
        if (def.homeTriggerSize.x > BattleField::kWidth || def.homeTriggerSize.y > BattleField::kHeight)
            Fail(def.source, "home.trigger_size", "the home's area must fit on the play field");
    }
    const json& spots = Field(doc, "build_spots", def.source, "");
    if (!spots.is_array()) Fail(def.source, "build_spots", "expected a list of points");
    if (spots.empty()) Fail(def.source, "build_spots", "a level needs at least one build spot");
    AtMost(spots.size(), LevelLimits::kBuildSpots, def.source, "build_spots", "build spots");
    for (size_t i = 0; i < spots.size(); ++i)
        def.buildSpots.push_back(FieldPoint(spots[i], def.source, "build_spots[" + std::to_string(i) + "]", 0.f));
    if (doc.contains("sprPlayerPos")) {
        if (!doc["sprPlayerPos"].is_string()) Fail(def.source, "sprPlayerPos", "expected a sprite path");
        def.sprPlayerPos = doc["sprPlayerPos"].get<std::string>();
    }
}

// The wave builder never ends on content that breaks these, so they are refused up front.
void CheckRules(const LevelDefinition& def) {
    if (def.MAX_WAVE < 1) Fail(def.source, "MAX_WAVE", "a level needs at least one wave");
    // This also bounds the wave loop at the end of the function.
    if (def.MAX_WAVE > LevelLimits::kWaves)
        Fail(def.source, "MAX_WAVE", "a level has at most " + std::to_string(LevelLimits::kWaves) + " waves");
    // Both ends are allowed: with MAX_WAVE 20, the values 0 to 20 pass.
    if (def.iDEBUG_PLAY_LEVEL < 0 || def.iDEBUG_PLAY_LEVEL > def.MAX_WAVE)
        Fail(def.source, "iDEBUG_PLAY_LEVEL", "the debug skip must lie between 0 and the wave count");
    if (def.enemies.empty()) Fail(def.source, "enemies", "a level must enable at least one enemy type");
    bool hasAirRoad = false, hasGroundRoad = false;
    // The conditional selects which of the two flags to set, so one pass over the roads finds both
    // kinds. The enemy loop below works the same way.
    for (const auto& r : def.roads) (r.isAir() ? hasAirRoad : hasGroundRoad) = true;
    bool anyGround = false, anyAir = false;
    for (auto id : def.enemies) (BattleRules::IsAirforce(id) ? anyAir : anyGround) = true;
    if (anyGround && !hasGroundRoad) Fail(def.source, "roads", "a level with ground enemies needs an infantry road");
    if (anyAir && !hasAirRoad) Fail(def.source, "roads", "a level with aircraft needs the road \"Road_Air\"");
    // Without ground enemies a wave may hold only one group, so each wave's count is checked in
    // advance. Waves are numbered from 0 here and from 1 in the message: w = 4 is reported as wave
    // 5.
    if (!anyGround) {
        auto roads = static_cast<int32_t>(def.roads.size());
        for (int32_t w = 0; w < def.MAX_WAVE; ++w)
            if (BattleRules::TotalRoadSameTime(roads, def.MAX_WAVE, w) > 1)
                Fail(def.source, "enemies",
                     "an aircraft-only level cannot fill wave " + std::to_string(w + 1) +
                         " (it would need more than one group)");
    }
}

} // namespace

bool LevelDefinition::Enables(TheEnumManager::ENEMY_ID id) const {
    return std::find(enemies.begin(), enemies.end(), id) != enemies.end();
}

// Usable on text from any source; `source` only labels the error messages. It is stored in the
// definition first because the section parsers take it from there.
LevelDefinition ParseLevelDefinition(const std::string& text, const std::string& source) {
    LevelDefinition def;
    def.source = source;
    // Checked before parsing, so oversized text costs no parse even when it did not come through
    // LoadLevelDefinition's bounded read.
    if (text.size() > kMaxContentFileBytes)
        Fail(source, "file", "larger than " + std::to_string(kMaxContentFileBytes) + " bytes");
    bool maybeRepeated = false;
    json doc = ParseNotingRepeats(text, maybeRepeated);
    if (doc.is_discarded()) Fail(source, "file", "not valid JSON");
    if (!doc.is_object()) Fail(source, "file", "expected a JSON object");
    // The flag is only a hint. The second scan of the text runs just when it is set, and that scan
    // decides whether a key really repeats and which one to name.
    if (maybeRepeated)
        if (auto key = FirstRepeatedKey(text)) Fail(source, *key, "key given twice");
    OnlyKeys(doc, {"MAX_WAVE", "iDEBUG_PLAY_LEVEL", "sprPlayerPos", "enemies", "roads", "home", "build_spots"}, source,
             "");
    def.MAX_WAVE = Int(Field(doc, "MAX_WAVE", source, ""), source, "MAX_WAVE");
    if (doc.contains("iDEBUG_PLAY_LEVEL"))
        def.iDEBUG_PLAY_LEVEL = Int(doc["iDEBUG_PLAY_LEVEL"], source, "iDEBUG_PLAY_LEVEL");
    ParseEnemies(doc, def);
    ParseRoads(doc, def);
    ParseHomeAndSpots(doc, def);
    // Has to come last, since it weighs the wave count, enemies and roads against each other.
    CheckRules(def);
    return def;
}

// Messages carry the path relative to the content folder; the full path appears only when the file
// cannot be read, together with the reader's reason.
LevelDefinition LoadLevelDefinition(const std::filesystem::path& contentDir, const std::string& resourcePath) {
    std::string source = resourcePath + ".json";
    std::string why;
    std::optional<std::string> text = engine::ReadBoundedFile(contentDir / source, kMaxContentFileBytes, why);
    if (!text) throw LevelError(source + ": file: cannot be read from " + (contentDir / source).string() + ": " + why);
    return ParseLevelDefinition(*text, source);
}

// Indices start at 0 and names at 1: (0, 4) gives "Data/Levels/World_1/Level_5". The extension is
// left off because LoadLevelDefinition adds it.
std::string LevelResourcePath(int32_t mapIndex, int32_t levelIndex) {
    return "Data/Levels/World_" + std::to_string(mapIndex + 1) + "/Level_" + std::to_string(levelIndex + 1);
}
