// The properties panel of the battle bar: name, level, damage now and next, range, reload,
// sell and upgrade prices of the selected defender, with the sell and upgrade buttons; also
// what the defender did in this battle (kills, damage dealt), its damage per second now and
// next, and one button per targeting mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "game/battle/BattleRules.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
class ThePlayer;

class TrackOfProperties : public engine::Component {
public:
    TrackOfProperties() = default;

    engine::Weak<ThePlayer> m_thePlayer; // the defender shown
    engine::Text* txtNameTower = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtDamage = nullptr;
    engine::Text* txtRange = nullptr;
    engine::Text* txtReload = nullptr;
    engine::Text* txtSellPrice = nullptr;
    engine::Text* txtUpgradePrice = nullptr;
    engine::Image* imaIconAirforce = nullptr;
    engine::Image* imaIconInfantry = nullptr;
    engine::Image* imaLevel = nullptr;
    engine::Button* buSell = nullptr;
    engine::Button* buLevelUp = nullptr;
    engine::Text* txtKills = nullptr;
    engine::Text* txtDealt = nullptr;
    engine::Text* txtDps = nullptr;
    // One per targeting mode, by TARGETING value; a label child "txtLabel" names it and a
    // child "imaChosen" marks the chosen one (with the picture sprChosen instead of sprMode).
    std::array<engine::Button*, BattleRules::kTargetingCount> buTargeting{};
    std::string sprMode;
    std::string sprChosen;

    // Shows or hides the panel's object.
    void Active(bool value);
    // Remembers the defender, fills the panel and shows it.
    void Init(ThePlayer* defender);
    // Fills every text, icon and the range circle from the defender shown.
    void ShowInfo();
    // Click handler of buSell, buLevelUp and the targeting buttons.
    void SetButton(engine::Button* button);
    // Whether a defender of `canKill` is offered `mode`: aircraft first only means something
    // to a defender that hits both aircraft and ground enemies.
    static bool Offers(TheEnumManager::DEFENDER_CAN_KILL canKill, BattleRules::TARGETING mode);

    // The panel's texts: "LVL 3/7", "DAMAGE: 12 ► 15" (only "DAMAGE: 12" at level_7),
    // "RANGE: 3.5m", "RELOAD: 0.25s"; floats in their shortest decimal form.
    static std::string LevelText(TheEnumManager::LEVEL level);
    static std::string DamageText(TheEnumManager::LEVEL level, int32_t damage, int32_t nextDamage);
    // The same into `out`, whose room is kept.
    static void DamageText(std::string& out, TheEnumManager::LEVEL level, int32_t damage, int32_t nextDamage);
    static std::string RangeText(float range);
    static std::string ReloadText(float reload);
    static std::string ShortFloat(float value);
    // "KILLS: 3", "DEALT: 1250", "DPS: 12.5 ► 15" (only "DPS: 40" at level_7); one decimal
    // at most.
    static std::string KillsText(int32_t kills);
    static std::string DealtText(int64_t damage);
    static std::string DpsText(TheEnumManager::LEVEL level, float dps, float nextDps);
    static void DpsText(std::string& out, TheEnumManager::LEVEL level, float dps, float nextDps);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowTally();
    void ShowTargeting();
    // The tally last written, so the texts change only when it does.
    int64_t m_shownDamage = -1;
    std::string m_line; // texts too long to be kept inside a string are put together here
    int32_t m_shownKills = -1;
    void Sell(ThePlayer& defender);
    void UpgradeWithCoins(ThePlayer& defender);
};
