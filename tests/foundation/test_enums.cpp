/*
 * Pins the numbers and spellings of the game's enumerations through the Name, Parse and Count
 * helpers. Selected enumerators are compared with fixed values and names, the size of each listed
 * enumeration is fixed, and a round trip walks the values from 0 to Count - 1 through Name and
 * back through Parse. The tests support each other: the round trip trusts Count for its range, and
 * the size table is what holds Count to a known number. The remaining tests cover refused input
 * and the placing of aircraft identifiers.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/foundation/TheEnumManager.h"

namespace {

using namespace TheEnumManager;
using TheAdsManagerTypes::REWARED_VIDEO;
using TheDataManagerTypes::MODE;
using TheGameStatusTypes::GAME_STATUS;
using TheGameStatusTypes::SPECIAL_SKILL;
using TheSoundManagerTypes::SOUND;
using TheUIManagerTypes::SCENE;
using TheUIManagerTypes::SCREEN;

// Holds plain integers and strings, so enumerators of unrelated types can share one table and one
// checking loop.
struct Row {
    int32_t value;         // the enumerator cast to its integer
    int32_t expectedValue; // the value the game's data relies on
    std::string name;      // Name(enumerator)
    std::string expectedName;
    int32_t parsed; // Parse(expectedName), -1 when refused
};

// E is deduced from the enumerator, so the name is parsed as that same type. This matters for
// shared names: Soldier is 8 in ENEMY_ID but 0 in GROUP_ENEMY.
template <class E>
Row MakeRow(E e, int32_t expectedValue, const char* expectedName) {
    // Parses the expected spelling rather than Name(e), so Parse is checked independently of what
    // Name returns.
    auto parsed = Parse<E>(expectedName);
    return {static_cast<int32_t>(e), expectedValue, Name(e), expectedName, parsed ? static_cast<int32_t>(*parsed) : -1};
}

TEST(EnumVocabulary, ValuesAndNamesMatchTheFixedTables) {
    // The rows are samples, often at the edges of a run, where an inserted or moved enumerator
    // shows up. For example, Car_1 at 4 and Soldier at 8 leave exactly 4 to 7 for the run between
    // them. Together with its count of 36, sfxFirework at 35 is fixed as the last SOUND.
    const std::vector<Row> rows = {
        MakeRow(PLATFORM::android, 0, "android"),
        MakeRow(PLATFORM::facebook, 2, "facebook"),
        MakeRow(DIFFICUFT::Easy, 0, "Easy"),
        MakeRow(DIFFICUFT::Normal, 1, "Normal"),
        MakeRow(DIFFICUFT::Hard, 2, "Hard"),
        MakeRow(MAP::map1, 0, "map1"),
        MakeRow(MAP::map4, 3, "map4"),
        MakeRow(SUPPORT::level_up, 0, "level_up"),
        MakeRow(SUPPORT::home_defense, 3, "home_defense"),
        MakeRow(LEVEL::level_1, 0, "level_1"),
        MakeRow(LEVEL::level_7, 6, "level_7"),
        MakeRow(DEFENDER::soldier_gun_machine, 2, "soldier_gun_machine"),
        MakeRow(DEFENDER::cannon_airplane, 5, "cannon_airplane"),
        MakeRow(DEFENDER_CAN_KILL::airforce_only, 1, "airforce_only"),
        MakeRow(DEFENDER_CAN_KILL::all, 2, "all"),
        MakeRow(KIND_OF_ENEMY::airforce, 1, "airforce"),
        MakeRow(ENEMY_ID::AirPlane_4, 3, "AirPlane_4"),
        MakeRow(ENEMY_ID::Car_1, 4, "Car_1"),
        MakeRow(ENEMY_ID::Soldier, 8, "Soldier"),
        MakeRow(ENEMY_ID::Tank_1, 9, "Tank_1"),
        MakeRow(ENEMY_ID::Tank_5, 13, "Tank_5"),
        MakeRow(GROUP_ENEMY::Soldier, 0, "Soldier"),
        MakeRow(GROUP_ENEMY::Airplane, 3, "Airplane"),
        MakeRow(ENEMY_STATUS::kill_to_reset, 3, "kill_to_reset"),
        MakeRow(KIND_OF_ROAD::airforce, 1, "airforce"),
        MakeRow(RANGE::small, 2, "small"),
        MakeRow(RELOAD::super_fast, 0, "super_fast"),
        MakeRow(RELOAD::medium, 3, "medium"),
        MakeRow(RELOAD::very_slow, 5, "very_slow"),
        MakeRow(POOL::eff_exploision_soldier_ariplane, 2, "eff_exploision_soldier_ariplane"),
        MakeRow(POOL::circle_distance_of_player, 4, "circle_distance_of_player"),
        MakeRow(POOL::eff_organce_explosion, 10, "eff_organce_explosion"),
        MakeRow(GAME_STATUS::WaittingUser, 1, "WaittingUser"),
        MakeRow(GAME_STATUS::gameover, 5, "gameover"),
        MakeRow(SPECIAL_SKILL::HomeDefense, 2, "HomeDefense"),
        MakeRow(SCREEN::shop_iap, 0, "shop_iap"),
        MakeRow(SCREEN::win, 6, "win"),
        MakeRow(SCREEN::rate_us, 13, "rate_us"),
        MakeRow(SCREEN::encyclopedia, 14, "encyclopedia"),
        MakeRow(SCENE::Menu, 0, "Menu"),
        MakeRow(SCENE::Slash, 3, "Slash"),
        MakeRow(SCENE::WorldSelection, 4, "WorldSelection"),
        MakeRow(REWARED_VIDEO::gifl_life, 2, "gifl_life"),
        MakeRow(REWARED_VIDEO::watch_ad_to_get_gift_4, 6, "watch_ad_to_get_gift_4"),
        MakeRow(SOUND::ClickNext, 0, "ClickNext"),
        MakeRow(SOUND::mobing_board_single, 7, "mobing_board_single"),
        MakeRow(SOUND::soldier_nomarl_shot, 14, "soldier_nomarl_shot"),
        MakeRow(SOUND::cannon_airplane_shot, 19, "cannon_airplane_shot"),
        MakeRow(SOUND::using_skill_level_up, 25, "using_skill_level_up"),
        MakeRow(SOUND::enemy_hit_4, 32, "enemy_hit_4"),
        MakeRow(SOUND::sfxFirework, 35, "sfxFirework"),
        MakeRow(MODE::debug, 1, "debug"),
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expectedName);
        EXPECT_EQ(r.value, r.expectedValue);
        EXPECT_EQ(r.name, r.expectedName);
        // A refused name was stored as -1, which cannot equal an expected value because those
        // start at 0.
        EXPECT_EQ(r.parsed, r.expectedValue);
    }
}

TEST(EnumVocabulary, CountsCoverEveryValue) {
    // Adding an enumerator means updating its number here. If Count were too small, the round trip
    // below would skip the last values without failing, and this table is what catches that.
    const std::vector<std::tuple<const char*, int32_t, int32_t>> counts = {
        {"PLATFORM", Count<PLATFORM>, 3},
        {"DIFFICUFT", Count<DIFFICUFT>, 3},
        {"MAP", Count<MAP>, 4},
        {"SUPPORT", Count<SUPPORT>, 4},
        {"LEVEL", Count<LEVEL>, 7},
        {"DEFENDER", Count<DEFENDER>, 6},
        {"DEFENDER_CAN_KILL", Count<DEFENDER_CAN_KILL>, 3},
        {"KIND_OF_ENEMY", Count<KIND_OF_ENEMY>, 2},
        {"ENEMY_ID", Count<ENEMY_ID>, 14},
        {"GROUP_ENEMY", Count<GROUP_ENEMY>, 4},
        {"ENEMY_STATUS", Count<ENEMY_STATUS>, 4},
        {"KIND_OF_ROAD", Count<KIND_OF_ROAD>, 2},
        {"RANGE", Count<RANGE>, 3},
        {"RELOAD", Count<RELOAD>, 6},
        {"POOL", Count<POOL>, 11},
        {"GAME_STATUS", Count<GAME_STATUS>, 6},
        {"SPECIAL_SKILL", Count<SPECIAL_SKILL>, 3},
        {"SCREEN", Count<SCREEN>, 15},
        {"SCENE", Count<SCENE>, 5},
        {"REWARED_VIDEO", Count<REWARED_VIDEO>, 7},
        {"SOUND", Count<SOUND>, 36},
        {"MODE", Count<MODE>, 2},
    };
    for (auto [type, count, expected] : counts) EXPECT_EQ(count, expected) << type;
}

// Every name parses back to its own value: catches a name table that is out of order or that
// repeats a name.
template <class... Es>
void ExpectRoundTrip() {
    // The pointer argument only carries the type E into the lambda; it is null and is not
    // dereferenced.
    auto one = []<class E>(E*) {
        for (int32_t i = 0; i < Count<E>; ++i) {
            // If values 2 and 5 shared a name, Parse could return only one of them for it, so one
            // of the two passes would fail.
            auto parsed = Parse<E>(Name(static_cast<E>(i)));
            // A failed ASSERT returns from the lambda alone, so the fold still goes on to the next
            // enumeration.
            ASSERT_TRUE(parsed.has_value()) << EnumNames<E>::typeName << " " << i;
            EXPECT_EQ(static_cast<int32_t>(*parsed), i) << EnumNames<E>::typeName;
        }
    };
    (one(static_cast<Es*>(nullptr)), ...);
}

TEST(EnumVocabulary, EveryNameParsesBackToItsValue) {
    // The types are listed by hand and match those in the size table, so a new enumeration has to
    // be added to both.
    ExpectRoundTrip<PLATFORM, DIFFICUFT, MAP, SUPPORT, LEVEL, DEFENDER, DEFENDER_CAN_KILL, KIND_OF_ENEMY, ENEMY_ID,
                    GROUP_ENEMY, ENEMY_STATUS, KIND_OF_ROAD, RANGE, RELOAD, POOL, GAME_STATUS, SPECIAL_SKILL, SCREEN,
                    SCENE, REWARED_VIDEO, SOUND, MODE>();
}

TEST(EnumVocabulary, ParsingIsExactAndOutOfRangeValuesHaveNoName) {
    // Slash is a valid SCENE, so this refusal shows that case matters. The lines below add a name
    // past the last tank, a trailing space that must not be trimmed, and an empty string.
    EXPECT_FALSE(Parse<SCENE>("slash"));
    EXPECT_FALSE(Parse<DIFFICUFT>("NORMAL"));
    EXPECT_FALSE(Parse<ENEMY_ID>("Tank_6"));
    EXPECT_FALSE(Parse<ENEMY_ID>("Soldier "));
    EXPECT_FALSE(Parse<MAP>(""));
    // MAP runs from 0 to 3, so 4 is the first value past the end, while -1 below tests the lower
    // bound. The result must be an empty string and not null, as EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(Name(static_cast<MAP>(4)), "");
    EXPECT_STREQ(Name(static_cast<SOUND>(-1)), "");
}

// The aircraft test relies on the four AirPlane identifiers being exactly the values below 4.
TEST(EnumVocabulary, AircraftAreExactlyTheIdentifiersBelowFour) {
    for (int32_t i = 0; i < Count<ENEMY_ID>; ++i) {
        const std::string name = Name(static_cast<ENEMY_ID>(i));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Comparing the two booleans checks both directions: 3 must have the prefix, and 4,
        // which is Car_1, must not.
        EXPECT_EQ(name.rfind("AirPlane_", 0) == 0, i < 4) << name;
    }
    EXPECT_GE(static_cast<int32_t>(ENEMY_ID::Soldier), 4);
}

} // namespace
