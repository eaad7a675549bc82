// The build panel of the battle bar: one buy button per defender kind, with its coin price and
// two icons telling whether the kind hits infantry and aircraft. Shown when a build spot is
// selected; short of coins, a buy opens the in-battle shop at the gem price.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class DefenderData;

class TrackOfBuildingPlayer : public engine::Component {
public:
    struct ConfigBuyConfig {
        TheEnumManager::DEFENDER ePlayer = TheEnumManager::DEFENDER::soldier_normal;
        engine::Button* buBuy = nullptr;       // a text among its children shows the price
        const DefenderData* DATA = nullptr;    // looked up from ePlayer at start
        engine::Image* imaAirfore = nullptr;
        engine::Image* imaInfantry = nullptr;

        void Buy();
    };

    TrackOfBuildingPlayer() { m_usesUpdate = false; }

    std::vector<ConfigBuyConfig> LIST_BUTTON_BUY_PLAYER;

    // Shows or hides the panel's object.
    void Active(bool value);

    // True while a build spot is selected and not built on yet.
    static bool HasSelectedSpot();
    // Spawns the kind on the selected build spot (z 0, no rotation), removes the spot and hides
    // the build panel and the selection ring. Nothing is paid here. False when no spot is
    // selected (nothing happens then).
    static bool BuildOnSelectedSpot(const DefenderData& data);

    // Colours shared by the battle bar's panels.
    static constexpr engine::Color kColourOn{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color kColourGrey{0.5f, 0.5f, 0.5f, 1.f};
    static constexpr engine::Color kColourIconOff{0.35f, 0.35f, 0.35f, 0.7f};

    // Aircraft and infantry icons of a kind; a value outside the table leaves both as they are.
    static void ColourTargetIcons(TheEnumManager::DEFENDER_CAN_KILL canKill, engine::Image* airforce,
                                  engine::Image* infantry);
    // "100$".
    static std::string PriceText(int32_t coins);
    // Sets the first text on the button's object or under it.
    static void SetButtonText(engine::Button* button, const std::string& text);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
