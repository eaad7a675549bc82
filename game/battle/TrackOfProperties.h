// The properties panel of the battle bar: name, level, damage now and next, range, reload,
// sell and upgrade prices of the selected defender, with the sell and upgrade buttons.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
class ThePlayer;

class TrackOfProperties : public engine::Component {
public:
    TrackOfProperties() { m_usesUpdate = false; }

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

    // Shows or hides the panel's object.
    void Active(bool value);
    // Remembers the defender, fills the panel and shows it.
    void Init(ThePlayer* defender);
    // Fills every text, icon and the range circle from the defender shown.
    void ShowInfo();
    // Click handler of buSell and buLevelUp.
    void SetButton(engine::Button* button);

    // The panel's texts: "LVL 3/7", "DAMAGE: 12 ► 15" (only "DAMAGE: 12" at level_7),
    // "RANGE: 3.5m", "RELOAD: 0.25s"; floats in their shortest decimal form.
    static std::string LevelText(TheEnumManager::LEVEL level);
    static std::string DamageText(TheEnumManager::LEVEL level, int32_t damage, int32_t nextDamage);
    static std::string RangeText(float range);
    static std::string ReloadText(float reload);
    static std::string ShortFloat(float value);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sell(ThePlayer& defender);
    void UpgradeWithCoins(ThePlayer& defender);
};
