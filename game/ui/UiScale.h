// The interface size setting: 100 %, 125 % or 150 % (stored under kPrefKey, 100 when unset),
// and the component that lays a canvas out for it.
//
// A canvas's widgets are laid out for 100 % in the fixed reference area (Canvas.h). At a larger
// size every group of widgets grows by the size about its own centre, and the centres spread
// away from the screen's centre as far as the room allows (a row along an edge stays on that
// edge, gaps between neighbours shrink but never close). Groups are the canvas's children, a
// plain holder wider than half the screen standing for its children; every popup of the popup
// manager is a group of its own. A canvas (each popup on its own) grows by the chosen size, or
// by less where no spread would keep every group inside the reference area and apart from each
// group it did not touch at 100 %: the setting never makes a canvas overlap itself. At 100 %
// nothing is moved at all.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace UiScale {

inline constexpr const char* kPrefKey = "UiScale";
inline constexpr std::array<int32_t, 3> kChoices = {100, 125, 150};

// The stored choice; 100 when unset or not one of kChoices.
int32_t Percent();
// Stores the choice (saved at once) and lays every live canvas out again. A value that is not
// one of kChoices is refused (nothing changes).
void SetPercent(int32_t percent);
// The choice after `percent`: 100 -> 125 -> 150 -> 100.
int32_t Next(int32_t percent);
// Grows by one each time the choice changes.
uint32_t Version();
// What the scene's canvas covers at the chosen size (canvas units) outside the top and bottom
// strips, set by a scene that lays itself out per size (UiScaler::arrange); the popups keep off
// it (each rect they did not meet at 100 %). Empty by default.
void SetKeepOut(std::vector<engine::Rect> rects);
// Grows by one each time the keep-out changes; the popups are laid out again then.
uint32_t KeepOutVersion();

} // namespace UiScale

// On every canvas: lays its groups out for the stored size when it starts and whenever the size
// changes.
class UiScaler : public engine::Component {
public:
    // The scale a group was given last (1 at 100 %), per group of the canvas.
    struct Group {
        engine::Weak<engine::GameObject> object;
        engine::Vector3 basePosition; // world position at 100 %
        engine::Vector3 baseScale;    // local scale at 100 %
        engine::Rect baseRect;        // what its widgets cover at 100 %
        int32_t scope = 0;            // groups of one scope must not meet
        float scale = 1.f;
    };
    const std::vector<Group>& groups() const { return m_groups; }

    // Lays the canvas out for `wanted` (1 = 100 %) at once.
    void LayOut(float wanted);
    // A canvas whose free room is no plain rectangle (the battle's HUD must leave every level's
    // roads and spots in sight) or whose groups cannot all grow in one arrangement lays itself
    // out per size: called with the percent once every group is back at its 100 % place and
    // scale, it moves and scales the groups itself (Place) and returns true, or returns false
    // to leave that size to the scaler. It is called at 100 % too, to undo what it changed
    // besides the groups' places and scales.
    std::function<bool(int32_t percent)> arrange;
    // Puts group `go` at scale `s` (times its 100 % scale) with the centre of what it covered at
    // 100 % at `centre`; false when `go` is not one of this canvas's groups.
    bool Place(const engine::GameObject* go, engine::Vector2 centre, float s);
    // The rect group `go` covered at 100 % (zero width when it is none of this canvas's groups).
    engine::Rect BaseRect(const engine::GameObject* go) const;
    // What the widgets under `go` cover in canvas units, full-screen backdrops left out; zero
    // width when there are none.
    static engine::Rect Extent(const engine::GameObject& go);

protected:
    void Start() override;
    void Update() override;

private:
    void Collect();
    std::vector<Group> m_groups;
    uint32_t m_version = 0;
    uint32_t m_keepOutVersion = 0;
    bool m_collected = false;
};
