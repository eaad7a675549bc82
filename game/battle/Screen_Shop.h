// The in-battle shop popup (shop_in_gameplay): offers the build or upgrade the coins could not
// pay for, at its gem price. Short of gems, it opens the gem shop over itself.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class ThePlayer;

class Screen_Shop : public engine::Component {
public:
    enum class KIND : int32_t { build_with_gem = 0, upgrade_with_gem = 1 };

    Screen_Shop() { m_usesUpdate = false; }

    // Set when the first shop is created; a later copy leaves it alone.
    static Screen_Shop* Instance;

    KIND eKind = KIND::build_with_gem;
    TheEnumManager::DEFENDER eBuildingDefender = TheEnumManager::DEFENDER::soldier_normal;
    engine::Weak<ThePlayer> m_upgradeDefender;
    engine::Text* m_txtContent_1 = nullptr;
    engine::Text* m_txtContent_2 = nullptr;
    engine::Text* m_txtButGem = nullptr;
    engine::Text* m_txtBack = nullptr;
    engine::Button* buBuy = nullptr; // a text among its children shows the gem price
    engine::Button* buBack = nullptr;

    void SetUpToBuild(TheEnumManager::DEFENDER kind);
    void SetUpToUpgrade(ThePlayer* defender);
    // The buy button's click handler.
    void Buy();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // False when the buy stopped before anything was decided (nothing is posted then).
    bool BuyUpgrade();
    void BuyBuild();
    void SetPriceText(int32_t gems);
};
