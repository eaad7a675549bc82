/*
 * Stateless helpers that restyle the widgets a caller hands in; a null widget is skipped, so a
 * panel may lack an icon or a button.
 */
#include "game/battle/BattleBar.h"

#include <utility>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace BattleBar {

void ColourTargetIcons(TheEnumManager::DEFENDER_CAN_KILL canKill, engine::Image* airforce, engine::Image* infantry) {
    using TheEnumManager::DEFENDER_CAN_KILL;
    engine::Color air, inf;
    switch (canKill) {
    case DEFENDER_CAN_KILL::all:
        air = kColourOn;
        inf = kColourOn;
        break;
    case DEFENDER_CAN_KILL::airforce_only:
        air = kColourOn;
        inf = kColourIconOff;
        break;
    case DEFENDER_CAN_KILL::infantry_only:
        air = kColourIconOff;
        inf = kColourOn;
        break;
    default:
        return;
    }
    for (auto [icon, colour] : {std::pair{airforce, air}, std::pair{infantry, inf}}) {
        if (!icon) continue;
        icon->color = colour;
        // The exact comparison holds because colour is a copy of one of the two constants. For
        // infantry_only the aircraft icon shows its slash and the infantry icon hides its own; an
        // icon without that child only changes colour.
        if (engine::GameObject* off = icon->gameObject().FindChild(kOffMarkName))
            off->SetActive(colour == kColourIconOff);
    }
}

std::string PriceText(int32_t coins) { return std::to_string(coins) + "$"; }

void SetButtonText(engine::Button* button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) label->text(text);
}

} // namespace BattleBar
