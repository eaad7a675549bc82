// What a player can do in a battle, done the way the player does it: a touch on the field
// through the battle controller's touch handling, and clicks on the widgets on screen.
// Bots and scripts act only through these.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
}

namespace player {

// The one active button whose object name or path ends with `name`, or null.
engine::Button* FindButton(std::string_view name);
// Presses the button; false when it is not on screen or does not take clicks.
bool Click(std::string_view name);
// A touch on the field at a world point.
void Tap(engine::Vector2 world);
// The number shown by a text (coins, prices like "100$"), or none.
std::optional<int32_t> ReadNumber(std::string_view textName);

struct Spot {
    engine::Vector2 pos;
};
struct Defender {
    engine::Vector2 pos;
    TheEnumManager::DEFENDER kind;
    int32_t level; // 1..7, as its badge shows
};
// Each read fills a list the caller keeps (cleared first), so that a bot reading every frame
// allocates nothing once its lists have grown; the forms that return a list are for one-off reads.
void FreeSpots(std::vector<Spot>& out);
std::vector<Spot> FreeSpots();
void Defenders(std::vector<Defender>& out);
std::vector<Defender> Defenders();

int32_t Coins();
bool PopupShowing();
// Closes the top popup with its close button if it has one.
bool ClosePopup();
bool CanStart();
bool PressStart();
bool Build(const Spot& spot, TheEnumManager::DEFENDER kind);
bool Upgrade(const Defender& d);
std::optional<int32_t> BuildPrice(TheEnumManager::DEFENDER kind);

// The enemies on the field as the screen shows them.
struct Enemy {
    engine::Vector2 pos;
    bool air;
};
void Enemies(std::vector<Enemy>& out);
std::vector<Enemy> Enemies();
// Hearts left, from the top bar.
int32_t Hearts();
// Items of a support in stock, as its button shows ("+" reads as 0).
int32_t SupportStock(TheEnumManager::SUPPORT support);
// Clicks the support's button; false when none is in stock (the button would open the shop)
// or it is cooling down.
bool UseSupport(TheEnumManager::SUPPORT support);

} // namespace player
