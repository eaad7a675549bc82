// The templates of the battle: enemies, defenders, effects, the build spot and the home light.
#pragma once

#include <string>

#include "game/foundation/TheEnumManager.h"

namespace scenes {

std::string EnemyTemplateName(TheEnumManager::ENEMY_ID id);
std::string DefenderTemplateName(TheEnumManager::DEFENDER kind);
std::string PoolTemplateName(TheEnumManager::POOL pool);
inline constexpr const char* kPlayerPosTemplate = "PlayerPos";
inline constexpr const char* kHomeLightTemplate = "HomeLight";

// Registers every battle template with the engine.
void RegisterBattleTemplates();

} // namespace scenes
