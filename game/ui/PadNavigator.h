// Play with a game controller alone. A focus, drawn as a ring, stands on one of the buttons a
// touch could reach (the top popup's, else the scene's) or on one of the scene's other targets
// (the level board's levels); the pad's directions move it to the nearest one that way, A
// presses it, B takes the top popup's way out. Start pauses a battle (and resumes it from the
// pause popup); X presses the battle's start button, then toggles its speed.
//
// The keyboard walks the same focus over menus and popups: Tab and Shift+Tab go to the next and
// previous in reading order, Return presses (Esc is the way out, as everywhere). In a battle with
// no popup open the field keeps its own keys.
//
// The battle's field takes the pad while no popup is open: the directions move the selection
// over the spots and defenders, A steps into the open panel (its buttons get the focus), B steps
// back out of it, and B on the field lets the selection go. The ring shows only once a pad has
// been used (or Tab or Return in a menu), so mouse and touch players never see it.
//
// Lives on the popup manager's object; the ring has a canvas of its own over every other.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class PadNavigator : public engine::Component {
public:
    // Something besides a button the focus can stand on, in screen pixels.
    struct Target {
        const void* id = nullptr;
        engine::Vector2 centre, size;
        std::function<void()> press;
    };
    // The scene's extra targets, asked for while no popup is open; the scene sets them when it
    // starts and clears them (an empty function) when it goes.
    static void SetTargets(std::function<void(std::vector<Target>&)> provider);

    // The battle's field.
    class Field {
    public:
        virtual ~Field() = default;
        // Moves the selection towards `direction` (or to the first spot for a zero direction).
        virtual void Move(engine::Vector2 direction) = 0;
        // The panel open for the selection, or null.
        virtual engine::GameObject* OpenPanel() = 0;
        // Lets the selection go.
        virtual void Back() = 0;
    };
    static void SetField(Field* field);

    // The button the focus stands on, if it stands on one.
    engine::Button* focused() const { return m_button.Get(); }
    // True while the pad's directions go to the field.
    bool onField() const;

protected:
    void Start() override;
    void Update() override;

private:
    struct Spot {
        engine::Button* button = nullptr;
        const Target* target = nullptr;
        engine::Vector2 centre, size; // screen pixels
    };
    std::vector<Spot> Candidates(const std::vector<Target>& targets) const;
    std::vector<Spot>::const_iterator Find(const std::vector<Spot>& spots) const;
    void OnFieldPress();
    void OnMenuPress(const std::vector<Target>& targets);
    void OnBattleButtons();
    void Focus(const Spot& s);
    void Step(engine::Vector2 direction, const std::vector<Spot>& spots);
    // The next (1) or previous (-1) one in reading order; nothing focused: the first or the last.
    void Cycle(int32_t step, const std::vector<Spot>& spots);
    void OnMenuKeys(const std::vector<Target>& targets);
    void DrawRing(const std::vector<Spot>& spots);

    engine::Weak<engine::Button> m_button;
    const void* m_target = nullptr;
    bool m_used = false;                     // a pad or a menu key was pressed since the scene started
    bool m_inPanel = false;                  // the focus is in the field's open panel
    engine::Weak<engine::GameObject> m_ring; // four dark bars under four bright ones
};
