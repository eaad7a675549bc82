// Keyboard play of the battle: 1 to 6 press the build panel's buy buttons in their order, U and
// S the properties panel's upgrade and sell, T its next targeting mode, Q W E R the supports bar's buttons in their order,
// and Tab and Shift+Tab move the selection over the build spots and the defenders in reading
// order (left to right, then top to bottom), as a touch on them would select them.
//
// Every key goes through what a touch uses (the button's click, the controller's selection), so
// prices, the shop and popups covering the bar hold for keys too: a key presses only a button a
// touch could reach, and selects nothing while a popup is open.
//
// The window losing the player's focus pauses a battle in play through its pause button, as a
// phone game does going to the background.
//
// With a game controller, the battle is the pad's field (PadNavigator): the directions move the
// selection as Tab does, to the nearest spot or defender that way; the open panel is the one A
// steps into; B lets the selection go. The shoulders (left, right) and the triggers (left,
// right) fire the four supports as Q W E R do.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "game/ui/PadNavigator.h"

class TheSkillManager;
class ThePlayer;
class ThePlayerPos;
class TrackOfBuildingPlayer;
class TrackOfProperties;

class BattleControls : public engine::Component, public PadNavigator::Field {
public:
    static constexpr std::array<engine::KeyCode, 6> kBuildKeys = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2,
                                                                  engine::KeyCode::Alpha3, engine::KeyCode::Alpha4,
                                                                  engine::KeyCode::Alpha5, engine::KeyCode::Alpha6};
    static constexpr std::array<engine::KeyCode, 4> kSupportKeys = {engine::KeyCode::Q, engine::KeyCode::W,
                                                                    engine::KeyCode::E, engine::KeyCode::R};
    static constexpr engine::KeyCode kUpgradeKey = engine::KeyCode::U;
    static constexpr engine::KeyCode kSellKey = engine::KeyCode::S;
    // The selected defender's next targeting mode it offers, round the four.
    static constexpr engine::KeyCode kTargetingKey = engine::KeyCode::T;
    static constexpr engine::KeyCode kNextKey = engine::KeyCode::Tab;
    static constexpr std::array<engine::PadButton, 4> kSupportPads = {
        engine::PadButton::LeftShoulder, engine::PadButton::RightShoulder, engine::PadButton::LeftTrigger,
        engine::PadButton::RightTrigger};

    TrackOfBuildingPlayer* build = nullptr;
    TrackOfProperties* properties = nullptr;
    TheSkillManager* supports = nullptr;

    // A build spot or a defender the selection can stand on.
    struct Selectable {
        ThePlayerPos* spot = nullptr;
        ThePlayer* defender = nullptr;
        engine::Vector2 at;
    };
    // Every spot and defender on the field, in reading order.
    static std::vector<Selectable> Selectables();
    // What the selection stands on now (the open panel's spot or defender), else an empty one.
    static Selectable Selected();
    // Selects the next (+1) or previous (-1) in reading order; with nothing selected the first
    // or the last. False when nothing could be selected (a popup is open, the field is empty).
    static bool StepSelection(int32_t step);
    // Selects the nearest spot or defender lying in the direction from the selection (within
    // 60 degrees of it); with nothing selected, the first in reading order.
    static bool MoveSelection(engine::Vector2 direction);
    // "1" for the first build key, "Q" for the first support's: the key's name as a hover text
    // shows it.
    static std::string KeyLabel(engine::KeyCode key);

    // The pad's field.
    void Move(engine::Vector2 direction) override;
    engine::GameObject* OpenPanel() override;
    void Back() override;

protected:
    void Update() override;
    void OnEnable() override { PadNavigator::SetField(this); }
    void OnDisable() override { PadNavigator::SetField(nullptr); }

private:
    static bool Select(const Selectable& s);
    void NextTargeting();
};
