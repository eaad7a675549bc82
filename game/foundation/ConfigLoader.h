// Loads the configuration records from content/Data/Config/:
//   Defenders.json   array of DefenderData      one per DEFENDER
//   Enemies.json     array of EnemyConfigData   one per ENEMY_ID
//   Supports.json    array of ItemSupportData   one per SUPPORT
//   Worlds.json      array of MapData           one per MAP, in world order
//   GameConfig.json  object, GameConfgData
//   Platforms.json   array of InfoGame          at least the android record
// Field names are the record's field names; enumerations are written by name ("Tank_2"),
// templates by name in "strPrefab". Every field is required and unknown fields are refused, so a
// misspelt key is reported rather than silently defaulted; so is a key given twice. Numbers have
// ranges wide enough for any balance and narrow enough that the battle's sums cannot overflow.
// A file must be a regular file of at most kMaxContentFileBytes.
//
// Bad content is reported by ConfigError, whose message reads "<file>: <field path>: <rule>",
// e.g. "Enemies.json: [3].fSpeedMove: expected a number".
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/GameConfgData.h"
#include "game/foundation/InfoGame.h"
#include "game/foundation/ItemSupportData.h"
#include "game/foundation/MapData.h"

// Content files (configuration and levels) are small; anything larger is not content.
inline constexpr std::uintmax_t kMaxContentFileBytes = 1u << 20;

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every record of the shipped content, in file order.
struct GameContent {
    std::vector<DefenderData> LIST_DEFENDER;
    std::vector<EnemyConfigData> LIST_ENEMY;
    std::vector<ItemSupportData> LIST_ITEM_CONFIG;
    std::vector<MapData> LIST_MAP_CONFIG;
    GameConfgData GAME_CONFIG;
    std::vector<InfoGame> LIST_INFO_GAME;
};

namespace ConfigFiles {
inline constexpr const char* kDefenders = "Defenders.json";
inline constexpr const char* kEnemies = "Enemies.json";
inline constexpr const char* kSupports = "Supports.json";
inline constexpr const char* kWorlds = "Worlds.json";
inline constexpr const char* kGameConfig = "GameConfig.json";
inline constexpr const char* kPlatforms = "Platforms.json";
} // namespace ConfigFiles

// `contentDir` is the content root (the folder holding Data/). Throws ConfigError.
GameContent LoadConfig(const std::filesystem::path& contentDir);

// Parses and checks the text of one configuration file, named as in ConfigFiles, into its part
// of `content`, touching no file. Throws ConfigError, also for a name that is not one of them.
void ParseConfigText(const std::string& fileName, const std::string& text, GameContent& content);

// Sets every objPrefab from its strPrefab through engine::Templates::Find. Call once the
// templates are registered; throws ConfigError naming the first record whose template is
// unknown (e.g. "Enemies.json: [4].strPrefab: no template named \"Enemy_Car_1\"").
void ResolvePrefabs(GameContent& content);
