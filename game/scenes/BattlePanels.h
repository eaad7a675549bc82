// Editor content of the battle bar's spending panels: the build panel, the properties panel,
// the in-battle shop popup and the supports bar. Each builder creates the panel's object under
// `parent` with its widgets named after their fields (buSell, txtLevel, ...), buy buttons
// "buBuy_<DEFENDER name>" and support buttons "buSupport_<SUPPORT name>", and returns the
// panel's component with every field wired. The battle scene and the tests share this layout.
#pragma once

#include <array>

#include "game/foundation/TheEnumManager.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine
class BattleHints;
class NextWavePreview;
class Screen_Shop;
class TheSkillManager;
class TrackOfBuildingPlayer;
class TrackOfProperties;

// The kinds on the build panel, left to right.
inline constexpr std::array<TheEnumManager::DEFENDER, 6> kBuildPanelKinds = {
    TheEnumManager::DEFENDER::soldier_normal,  TheEnumManager::DEFENDER::soldier_gun_machine,
    TheEnumManager::DEFENDER::soldier_lazer,   TheEnumManager::DEFENDER::cannon,
    TheEnumManager::DEFENDER::cannon_airplane, TheEnumManager::DEFENDER::rocket};

// The supports on the bar, left to right.
inline constexpr std::array<TheEnumManager::SUPPORT, 4> kSupportsBarItems = {
    TheEnumManager::SUPPORT::level_up, TheEnumManager::SUPPORT::freeze, TheEnumManager::SUPPORT::coinX5,
    TheEnumManager::SUPPORT::home_defense};

// Object "TRACK_BUTTON_BUILDING_PLAYER".
TrackOfBuildingPlayer* BuildBuildPanel(engine::GameObject* parent);
// Object "TRACK_PROPERTIES_OF_PLAYER".
TrackOfProperties* BuildPropertiesPanel(engine::GameObject* parent);
// Object "shop_in_gameplay", created inactive (a popup is hidden until shown); register it as
// the popup manager's shop_in_gameplay entry.
Screen_Shop* BuildShopInGameplay(engine::GameObject* parent);
// Object "SupportsBar" with the support buttons and the ice overlay "m_objScreenSkillIce"
// (inactive). `coinPicture` is the picture on the coin board (may be null).
TheSkillManager* BuildSupportsBar(engine::GameObject* parent, engine::Image* coinPicture = nullptr);
// Object "NextWavePreview" with one hidden panel per possible road ("Panel_<n>", each with
// entries "Entry_<n>" holding "imaEnemy", "imaAirMark" and "txtCount"), on a canvas under the
// battle bar's so the spending panels lie over it.
NextWavePreview* BuildNextWavePreview(engine::GameObject* parent);

// Object "BattleHints" with the tip plate "objTip" (inactive) under `parent` and the range
// preview "objRangePreview" (a world object, inactive). Build it last, so the tip lies on top.
BattleHints* BuildBattleHints(engine::GameObject* parent, TrackOfBuildingPlayer* build, TrackOfProperties* properties,
                              TheSkillManager* supports);
