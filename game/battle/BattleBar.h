// What the battle bar's panels, its supports and the in-battle shop share: the colours of
// their buttons and icons, the coin price text and a button's label.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace BattleBar {

inline constexpr engine::Color kColourOn{1.f, 1.f, 1.f, 1.f};
inline constexpr engine::Color kColourGrey{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr engine::Color kColourIconOff{0.35f, 0.35f, 0.35f, 0.7f};

// Aircraft and infantry icons of a kind; a value outside the table leaves both as they are. An
// icon greyed out also shows its child kOffMarkName (a slash), so "cannot hit" reads by shape too.
inline constexpr const char* kOffMarkName = "imaOff";
void ColourTargetIcons(TheEnumManager::DEFENDER_CAN_KILL canKill, engine::Image* airforce, engine::Image* infantry);
// "100$".
std::string PriceText(int32_t coins);
// Sets the first text on the button's object or under it.
void SetButtonText(engine::Button* button, const std::string& text);

} // namespace BattleBar
