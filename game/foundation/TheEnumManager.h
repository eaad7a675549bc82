// The game's shared identifiers. Values are stored and compared as integers (the key-value store
// keeps DIFFICUFT, tables are indexed by MAP, LEVEL, RANGE and RELOAD), so they are fixed here.
//
// Enumerations that belong to a class (TheGameStatus::GAME_STATUS, TheUIManager::SCREEN, ...) are
// declared in holder namespaces so that this header needs none of those classes; each owner
// re-exports its own with `using GAME_STATUS = TheGameStatusTypes::GAME_STATUS;`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace TheEnumManager {

enum class PLATFORM : int32_t { android = 0, ios = 1, facebook = 2 };

enum class DIFFICUFT : int32_t { Easy = 0, Normal = 1, Hard = 2 };

// The world number in paths and file names is the value plus 1.
enum class MAP : int32_t { map1 = 0, map2 = 1, map3 = 2, map4 = 3 };

enum class SUPPORT : int32_t { level_up = 0, freeze = 1, coinX5 = 2, home_defense = 3 };

enum class LEVEL : int32_t {
    level_1 = 0,
    level_2 = 1,
    level_3 = 2,
    level_4 = 3,
    level_5 = 4,
    level_6 = 5,
    level_7 = 6
};

enum class DEFENDER : int32_t {
    soldier_normal = 0,
    soldier_lazer = 1,
    soldier_gun_machine = 2,
    cannon = 3,
    rocket = 4,
    cannon_airplane = 5
};

enum class DEFENDER_CAN_KILL : int32_t { infantry_only = 0, airforce_only = 1, all = 2 };

enum class KIND_OF_ENEMY : int32_t { infantry = 0, airforce = 1 };

// Aircraft are exactly the values below 4 (IsAirforceId); the enemy registry tests the value, not
// the name.
enum class ENEMY_ID : int32_t {
    AirPlane_1 = 0,
    AirPlane_2 = 1,
    AirPlane_3 = 2,
    AirPlane_4 = 3,
    Car_1 = 4,
    Car_2 = 5,
    Car_3 = 6,
    Car_4 = 7,
    Soldier = 8,
    Tank_1 = 9,
    Tank_2 = 10,
    Tank_3 = 11,
    Tank_4 = 12,
    Tank_5 = 13
};
inline constexpr bool IsAirforceId(ENEMY_ID id) { return static_cast<int32_t>(id) < 4; }

enum class GROUP_ENEMY : int32_t { Soldier = 0, Car = 1, Tank = 2, Airplane = 3 };

enum class ENEMY_STATUS : int32_t { move = 0, be_kill = 1, completed = 2, kill_to_reset = 3 };

enum class KIND_OF_ROAD : int32_t { infantry = 0, airforce = 1 };

enum class RANGE : int32_t { wide = 0, medium = 1, small = 2 };

enum class RELOAD : int32_t { super_fast = 0, very_fast = 1, fast = 2, medium = 3, slow = 4, very_slow = 5 };

enum class POOL : int32_t {
    eff_exploision_soldier_normal = 0,
    eff_exploision_soldier_cannon = 1,
    eff_exploision_soldier_ariplane = 2,
    eff_exploision_soldier_rocket = 3,
    circle_distance_of_player = 4,
    eff_explosion_of_airplane = 5,
    shadown_of_explosion = 6,
    eff_level_up = 7,
    eff_smock_of_build_soldier = 8,
    eff_big_explosion = 9,
    eff_organce_explosion = 10
};

} // namespace TheEnumManager

namespace TheGameStatusTypes {
enum class GAME_STATUS : int32_t { Loading = 0, WaittingUser = 1, Playing = 2, Pausing = 3, Winning = 4, gameover = 5 };
enum class SPECIAL_SKILL : int32_t { Normal = 0, Freeze = 1, HomeDefense = 2 };
} // namespace TheGameStatusTypes

namespace TheUIManagerTypes {
enum class SCREEN : int32_t {
    shop_iap = 0,
    shop_in_gameplay = 1,
    setting = 2,
    spin = 3,
    pause = 4,
    gameover = 5,
    win = 6,
    tutorial = 7,
    rewarded_video = 8,
    daily_gift = 9,
    success = 10,
    about_us = 11,
    reset_game = 12,
    rate_us = 13,
    encyclopedia = 14
};
// A value's name is the name of the scene that is loaded for it.
enum class SCENE : int32_t { Menu = 0, Gameplay = 1, LevelSelection = 2, Slash = 3, WorldSelection = 4 };
} // namespace TheUIManagerTypes

namespace TheAdsManagerTypes {
enum class REWARED_VIDEO : int32_t {
    Null = 0,
    free_coin = 1,
    gifl_life = 2,
    watch_ad_to_get_gift_1 = 3,
    watch_ad_to_get_gift_2 = 4,
    watch_ad_to_get_gift_3 = 5,
    watch_ad_to_get_gift_4 = 6
};
} // namespace TheAdsManagerTypes

namespace TheSoundManagerTypes {
// A value's name is also its clip's resource name ("Sounds/" + name).
enum class SOUND : int32_t {
    ClickNext = 0,
    ClickBack = 1,
    hide_pop_up = 2,
    gameover = 3,
    win = 4,
    ui_show_popup = 5,
    moving_board = 6,
    mobing_board_single = 7,
    star = 8,
    coin = 9,
    using_player = 10,
    touch_player_pos = 11,
    properties_sell = 12,
    properties_level_up = 13,
    soldier_nomarl_shot = 14,
    soldier_machine_shot = 15,
    soldier_lazer_shot = 16,
    canon_shot = 17,
    rocket_shot = 18,
    cannon_airplane_shot = 19,
    bullet_canon_explosion = 20,
    lost_blood = 21,
    using_skill_freeze = 22,
    using_skill_x5_coin = 23,
    using_skill_home_defense = 24,
    using_skill_level_up = 25,
    exploision_1 = 26,
    exploision_2 = 27,
    exploision_3 = 28,
    enemy_hit_1 = 29,
    enemy_hit_2 = 30,
    enemy_hit_3 = 31,
    enemy_hit_4 = 32,
    airplane_moving = 33,
    tank_moving = 34,
    sfxFirework = 35
};
} // namespace TheSoundManagerTypes

namespace TheDataManagerTypes {
enum class MODE : int32_t { release = 0, debug = 1 };
} // namespace TheDataManagerTypes

namespace TheEnumManager {

// Name table of an enumeration, indexed by value, with the type's name for messages.
// Every enumeration above has one.
template <class E>
struct EnumNames;

#define BULWARK_ENUM_NAMES(E, ...)                                                                                     \
    template <>                                                                                                        \
    struct EnumNames<E> {                                                                                              \
        static constexpr const char* typeName = #E;                                                                    \
        static constexpr const char* list[] = {__VA_ARGS__};                                                           \
    };

BULWARK_ENUM_NAMES(PLATFORM, "android", "ios", "facebook")
BULWARK_ENUM_NAMES(DIFFICUFT, "Easy", "Normal", "Hard")
BULWARK_ENUM_NAMES(MAP, "map1", "map2", "map3", "map4")
BULWARK_ENUM_NAMES(SUPPORT, "level_up", "freeze", "coinX5", "home_defense")
BULWARK_ENUM_NAMES(LEVEL, "level_1", "level_2", "level_3", "level_4", "level_5", "level_6", "level_7")
BULWARK_ENUM_NAMES(DEFENDER, "soldier_normal", "soldier_lazer", "soldier_gun_machine", "cannon", "rocket",
                   "cannon_airplane")
BULWARK_ENUM_NAMES(DEFENDER_CAN_KILL, "infantry_only", "airforce_only", "all")
BULWARK_ENUM_NAMES(KIND_OF_ENEMY, "infantry", "airforce")
BULWARK_ENUM_NAMES(ENEMY_ID, "AirPlane_1", "AirPlane_2", "AirPlane_3", "AirPlane_4", "Car_1", "Car_2", "Car_3", "Car_4",
                   "Soldier", "Tank_1", "Tank_2", "Tank_3", "Tank_4", "Tank_5")
BULWARK_ENUM_NAMES(GROUP_ENEMY, "Soldier", "Car", "Tank", "Airplane")
BULWARK_ENUM_NAMES(ENEMY_STATUS, "move", "be_kill", "completed", "kill_to_reset")
BULWARK_ENUM_NAMES(KIND_OF_ROAD, "infantry", "airforce")
BULWARK_ENUM_NAMES(RANGE, "wide", "medium", "small")
BULWARK_ENUM_NAMES(RELOAD, "super_fast", "very_fast", "fast", "medium", "slow", "very_slow")
BULWARK_ENUM_NAMES(POOL, "eff_exploision_soldier_normal", "eff_exploision_soldier_cannon",
                   "eff_exploision_soldier_ariplane", "eff_exploision_soldier_rocket", "circle_distance_of_player",
                   "eff_explosion_of_airplane", "shadown_of_explosion", "eff_level_up", "eff_smock_of_build_soldier",
                   "eff_big_explosion", "eff_organce_explosion")
BULWARK_ENUM_NAMES(TheGameStatusTypes::GAME_STATUS, "Loading", "WaittingUser", "Playing", "Pausing", "Winning",
                   "gameover")
BULWARK_ENUM_NAMES(TheGameStatusTypes::SPECIAL_SKILL, "Normal", "Freeze", "HomeDefense")
BULWARK_ENUM_NAMES(TheUIManagerTypes::SCREEN, "shop_iap", "shop_in_gameplay", "setting", "spin", "pause", "gameover",
                   "win", "tutorial", "rewarded_video", "daily_gift", "success", "about_us", "reset_game", "rate_us",
                   "encyclopedia")
BULWARK_ENUM_NAMES(TheUIManagerTypes::SCENE, "Menu", "Gameplay", "LevelSelection", "Slash", "WorldSelection")
BULWARK_ENUM_NAMES(TheAdsManagerTypes::REWARED_VIDEO, "Null", "free_coin", "gifl_life", "watch_ad_to_get_gift_1",
                   "watch_ad_to_get_gift_2", "watch_ad_to_get_gift_3", "watch_ad_to_get_gift_4")
BULWARK_ENUM_NAMES(TheSoundManagerTypes::SOUND, "ClickNext", "ClickBack", "hide_pop_up", "gameover", "win",
                   "ui_show_popup", "moving_board", "mobing_board_single", "star", "coin", "using_player",
                   "touch_player_pos", "properties_sell", "properties_level_up", "soldier_nomarl_shot",
                   "soldier_machine_shot", "soldier_lazer_shot", "canon_shot", "rocket_shot", "cannon_airplane_shot",
                   "bullet_canon_explosion", "lost_blood", "using_skill_freeze", "using_skill_x5_coin",
                   "using_skill_home_defense", "using_skill_level_up", "exploision_1", "exploision_2", "exploision_3",
                   "enemy_hit_1", "enemy_hit_2", "enemy_hit_3", "enemy_hit_4", "airplane_moving", "tank_moving",
                   "sfxFirework")
BULWARK_ENUM_NAMES(TheDataManagerTypes::MODE, "release", "debug")

#undef BULWARK_ENUM_NAMES

// Number of values (the values run contiguously from 0), e.g. Count<MAP> is the number of worlds.
template <class E>
inline constexpr int32_t Count = static_cast<int32_t>(std::size(EnumNames<E>::list));

// The enumerator's name, spelled exactly as declared; "" for a value outside the enumeration.
template <class E>
constexpr const char* Name(E value) {
    auto i = static_cast<int32_t>(value);
    return (i >= 0 && i < Count<E>) ? EnumNames<E>::list[i] : "";
}

// The value whose name is exactly `text` (case-sensitive), or none.
template <class E>
constexpr std::optional<E> Parse(std::string_view text) {
    for (int32_t i = 0; i < Count<E>; ++i)
        if (text == EnumNames<E>::list[i]) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace TheEnumManager
