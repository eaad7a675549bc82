// Base of the user-interface widgets (Image, Text, Button): state for the renderer and the
// UI hit test, no behaviour of their own.
//
// Layout is anchor-free: a widget's rectangle is centred on its object's world position and
// measures `size` times the object's |lossy scale| (x, y); rotation is ignored. The units are
// those of the nearest Canvas above it: canvas units for a screen-space canvas (see Canvas.h),
// world units for a world-space one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

class Widget : public Component {
public:
    Widget() { m_usesUpdate = false; }

    Vector2 size{100.f, 100.f};

    // Bottom-left corner and extent, in canvas units.
    virtual Rect layoutRect() const;
    // The top-most widget under a press that blocks raycasts receives it (see UiRaycast).
    virtual bool blocksRaycasts() const { return false; }
    // The nearest canvas on this object or an ancestor, or null.
    Canvas* canvas() const;
    // The nearest canvas on `go` or an ancestor, or null.
    static Canvas* CanvasAbove(const GameObject& go);

    // Widgets of active objects that are enabled, in no particular order.
    static const std::vector<Widget*>& all();

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    int32_t m_index = -1;
};

} // namespace engine
