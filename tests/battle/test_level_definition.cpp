// Level files: what loads, and the faults that are refused with the file, the place and the rule.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/LevelDefinition.h"

namespace {

// Checks the level parser on text alone, with no scene behind it. One well-formed level is the
// base, and With derives the faulty ones from it by swapping a piece of text, so a refusal can be
// traced to the piece that changed. ParseLevelDefinition gets the text and the name to report, and
// gives back a filled LevelDefinition or throws a LevelError whose message starts with that name.
// The swaps match this literal character for character, so a change to its spacing or field order
// must be carried into them.
const char* kGood = R"({
  "MAX_WAVE": 10, "iDEBUG_PLAY_LEVEL": 0, "sprPlayerPos": "Level/PlayerPos_Grass",
  "enemies": ["Soldier", "AirPlane_1"],
  "roads": [{"name": "Road_1", "points": [[-9, 0], [0, 0], [8, 0]]},
            {"name": "Road_Air", "points": [[-9, 3], [8, 0], [10, -1]]}],
  "home": {"position": [8, 0], "trigger_size": [2, 2]},
  "build_spots": [[-4, 1], [2, -1]]
})";

// Replaces the first occurrence only. If `from` is absent, the expectation records the failure
// without stopping, and replace then throws std::out_of_range for the npos position, so an
// outdated swap cannot quietly test the unchanged level.
std::string With(const std::string& from, const std::string& to) {
    std::string s = kGood;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}

TEST(LevelDefinition, AWellFormedLevelLoads) {
    LevelDefinition d = ParseLevelDefinition(kGood, "L.json");
    EXPECT_EQ(d.MAX_WAVE, 10);
    ASSERT_EQ(d.roads.size(), 2u);
    EXPECT_TRUE(d.roads[1].isAir());
    EXPECT_TRUE(d.Enables(TheEnumManager::ENEMY_ID::AirPlane_1));
    EXPECT_EQ(d.buildSpots.size(), 2u);
    EXPECT_EQ(d.homePosition, (engine::Vector2{8.f, 0.f}));
    // Both arguments count from 0 and the path from 1, so (2, 9) gives World_3 and Level_10.
    EXPECT_EQ(LevelResourcePath(2, 9), "Data/Levels/World_3/Level_10");
}

TEST(LevelDefinition, FaultsAreRefusedNamingThePlaceAndTheRule) {
    struct Case {
        std::string text;
        std::string expected; // part of the message after "L.json: "
    };
    // Numeric faults sit just past their limit: 0 waves, a debug skip of 11 in a level of 10
    // waves, a road of 1 point.
    const Case cases[] = {
        {"{", "file: not valid JSON"},
        {"[1]", "file: expected a JSON object"},
        {With("\"MAX_WAVE\": 10", "\"MAX_WAVE\": \"ten\""), "MAX_WAVE: expected an integer"},
        {With("\"MAX_WAVE\": 10, ", ""), "MAX_WAVE: missing field"},
        {With("\"MAX_WAVE\": 10", "\"MAX_WAVE\": 0"), "MAX_WAVE: a level needs at least one wave"},
        {With("\"iDEBUG_PLAY_LEVEL\": 0", "\"iDEBUG_PLAY_LEVEL\": 11"), "iDEBUG_PLAY_LEVEL: the debug skip must lie"},
        {With("[\"Soldier\", \"AirPlane_1\"]", "[]"), "enemies: a level must enable at least one enemy type"},
        {With("\"AirPlane_1\"]", "\"Zeppelin\"]"), "enemies[1]: unknown enemy type \"Zeppelin\""},
        {With("[[-9, 0], [0, 0], [8, 0]]", "[[-9, 0]]"), "roads[0].points: a road needs at least 2 points"},
        {With("[[-9, 0], [0, 0], [8, 0]]", "[[-9, 0], [0]]"), "roads[0].points[1]: expected a point [x, y]"},
        {With("\"Road_1\"", "\"Road_Air\""), "roads[1].name: road names must be unique"},
        {With("{\"name\": \"Road_1\", \"points\": [[-9, 0], [0, 0], [8, 0]]},", ""),
         "roads: a level with ground enemies needs an infantry road"},
        {With("\"Road_Air\"", "\"Road_2\""), "roads: a level with aircraft needs the road \"Road_Air\""},
        {With("\"trigger_size\": [2, 2]", "\"trigger_size\": [0, 2]"), "home.trigger_size: the home's area must have"},
        {With("\"build_spots\": [[-4, 1], [2, -1]]", "\"build_spots\": 3"), "build_spots: expected a list of points"},
    };
    for (const Case& c : cases) {
        try {
            ParseLevelDefinition(c.text, "L.json");
            ADD_FAILURE() << "accepted, expected: " << c.expected;
        } catch (const LevelError& e) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: the wording after the expected part stays free.
            EXPECT_EQ(std::string(e.what()).rfind("L.json: " + c.expected, 0), 0u) << e.what();
        }
    }
}

TEST(LevelDefinition, AircraftOnlyLevelMayNotNeedMoreThanOneGroupPerWave) {
    // 3 roads over 10 waves: the 7th wave would have 2 groups, and a wave holds one aircraft group.
    std::string three = With("{\"name\": \"Road_1\", \"points\": [[-9, 0], [0, 0], [8, 0]]},", "");
    // 25 is the exact length of the enemies list being replaced, as 10 is of the roads opening
    // below; another count would cut into the neighbouring JSON.
    three.replace(three.find("[\"Soldier\", \"AirPlane_1\"]"), 25, "[\"AirPlane_1\"]");
    // Road_1 is already gone, so A, B and the remaining Road_Air make the three roads.
    three.replace(
        three.find("\"roads\": ["), 10,
        "\"roads\": [{\"name\": \"A\", \"points\": [[0,0],[1,1]]}, {\"name\": \"B\", \"points\": [[0,0],[1,2]]}, ");
    try {
        ParseLevelDefinition(three, "L.json");
        ADD_FAILURE() << "an aircraft-only level with growing groups was accepted";
    } catch (const LevelError& e) {
        EXPECT_NE(std::string(e.what()).find("aircraft-only level cannot fill wave 7"), std::string::npos) << e.what();
    }
    // With the air road alone every wave has one group, which one aircraft type can fill.
    std::string one = With("{\"name\": \"Road_1\", \"points\": [[-9, 0], [0, 0], [8, 0]]},", "");
    one.replace(one.find("[\"Soldier\", \"AirPlane_1\"]"), 25, "[\"AirPlane_1\"]");
    EXPECT_NO_THROW(ParseLevelDefinition(one, "L.json"));
}

} // namespace
