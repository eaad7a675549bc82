// The keyboard's shortcuts to the buttons a player could press with the mouse: Space presses
// start while it is shown, else pause; F fast speed; Esc the way out of the top-most open popup
// (TopCloseButton), else pause; Left and Right the level board's arrows while shown. A key
// presses only a button the player could reach (one under a popup stays unpressed), through
// Button::Click, exactly like a mouse click. Lives on the popup manager's object, so it is in
// every scene.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"

namespace engine {
class Button;
}

class KeyboardShortcuts : public engine::Component {
public:
    struct Shortcut {
        engine::KeyCode key;
        void (*press)();
    };

    // One row per key; a new shortcut is one more row.
    static const std::vector<Shortcut>& Table();

    // The way out of the top-most open popup, or null: of the buttons named m_buCloseAd, buClose,
    // buSkip, m_buResume, m_buBack or buBack, the top-most one picks the popup (the child of its
    // canvas object it lies in), then that popup's best name in this order wins.
    static engine::Button* TopCloseButton();
    // Clicks the button as a mouse would: only when it is there, takes presses and no popup or
    // panel covers its centre. False when it did not take the click.
    static bool Press(engine::Button* button);
    // True when a press at the button's centre would reach it (no popup or panel covers it).
    static bool Reachable(engine::Button& button);
    // Presses the active button of that name if it is reachable.
    static bool PressNamed(const char* name);

protected:
    void Update() override;
};
