// The root of a user interface, and the UI hit test.
//
// A screen-space canvas lays its widgets out in canvas units: a 1920 x 1080 reference area,
// origin at its centre, x right and y up, scaled uniformly to fit the screen and centred
// (letterboxed or pillarboxed like the main camera of the battle). The canvas object itself
// stays at the origin with scale 1. A world-space canvas lays its widgets out in world units
// and is seen through `worldCamera` (or the main camera).
#pragma once

#include <cstdint>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {

class Button;

class Canvas : public Component {
public:
    enum class RenderMode : uint8_t { ScreenSpace, WorldSpace };
    static constexpr Vector2 kReferenceSize{1920.f, 1080.f};

    Canvas() { m_usesUpdate = false; }

    RenderMode renderMode = RenderMode::ScreenSpace;
    int32_t sortingOrder = 0; // higher canvases draw over lower ones
    Weak<Camera> worldCamera; // the camera a screen-space canvas renders through

    // Screen pixels per canvas unit.
    static float ScaleFactor();
    static Vector2 ScreenToCanvas(Vector2 screen);
    static Vector2 CanvasToScreen(Vector2 canvas);
    // A screen point in this canvas's layout units; false when no camera can map it.
    bool ScreenToLayout(Vector2 screen, Vector2& out) const;
};

// The button that a press at `screenPoint` (pixels, bottom-left origin) would click, or null.
// The press goes to the top-most widget under it that blocks raycasts (a button, an image with
// raycastTarget): higher canvas sortingOrder first, then later in the hierarchy (children
// after parents, later siblings after earlier ones). The nearest button on that widget's
// object or above it receives the press; it is returned only if active, enabled and
// interactable. So a popup's background image keeps presses off the buttons under it.
Button* UiRaycast(Vector2 screenPoint);

} // namespace engine
