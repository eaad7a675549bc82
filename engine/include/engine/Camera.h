// An orthographic camera viewing the xy plane from its transform's position.
//
// The camera shows a box `orthographicSize` world units above and below its position and
// `orthographicSize * aspect()` to either side, drawn into its viewport: `rect`, in fractions
// of the screen (x, y from the bottom-left corner, width, height). Screen points are pixels
// with a bottom-left origin (see Input.h); the camera's rotation is ignored.
//
// A screen point's z is its depth in front of the camera: ScreenToWorldPoint returns world
// z = camera z + screen z, and WorldToScreenPoint returns screen z = world z - camera z.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags : uint8_t { Skybox, SolidColor, Depth, Nothing };

    Camera() { m_usesUpdate = false; }

    float orthographicSize = 5.f;  // half the view height, world units
    Rect rect{0.f, 0.f, 1.f, 1.f}; // viewport, fractions of the screen
    // Settings for the renderer: cameras draw in increasing depth; a culling mask of 0 draws no
    // objects (a camera that only clears the screen).
    float depth = 0.f;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    int32_t cullingMask = ~0;
    bool useOcclusionCulling = true;
    bool allowHDR = true;
    bool allowMSAA = true;
    bool allowDynamicResolution = false;

    // Viewport width over height (pixels).
    float aspect() const;
    // The viewport in pixels.
    Rect pixelRect() const;
    bool ViewportContains(Vector2 screenPoint) const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The first enabled camera of an active object tagged "MainCamera", else the first enabled
    // camera, else null ("first" in the order the cameras were enabled).
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

protected:
    void OnEnable() final;
    void OnDisable() final;
};

} // namespace engine
