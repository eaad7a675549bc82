// The build panel of the battle bar: one buy button per defender kind, with its coin price and
// two icons telling whether the kind hits infantry and aircraft. Shown when a build spot is
// selected; short of coins, a buy opens the in-battle shop at the gem price.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class Image;
} // namespace engine
class DefenderData;

class TrackOfBuildingPlayer : public engine::Component {
public:
    struct ConfigBuyConfig {
        TheEnumManager::DEFENDER ePlayer = TheEnumManager::DEFENDER::soldier_normal;
        engine::Button* buBuy = nullptr;    // a text among its children shows the price
        const DefenderData* DATA = nullptr; // looked up from ePlayer at start
        engine::Image* imaAirfore = nullptr;
        engine::Image* imaInfantry = nullptr;

        void Buy();
    };

    TrackOfBuildingPlayer() { m_usesUpdate = false; }

    std::vector<ConfigBuyConfig> LIST_BUTTON_BUY_PLAYER;

    // Shows or hides the panel's object.
    void Active(bool value);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
