// 2D physics queries over the enabled colliders of active objects, and the layer matrix that
// decides which colliders trigger areas notice.
//
// Point queries see every registered collider, triggers included, whose object's layer is in
// `layerMask`; they ignore the collision matrix. The top-most collider is the one whose object
// has the smallest world z (nearest the camera); among equal z, the one enabled most recently.
//
// Trigger areas are updated once per frame, after routines (PostUpdate). A dynamic collider
// whose shape overlaps a trigger area, on another object and on a layer pair that collides,
// is inside it. For each trigger area:
//   - a collider that came inside since last frame gets OnTriggerEnter2D(collider) called on
//     every enabled component of the area's object;
//   - one that was inside and no longer overlaps gets OnTriggerExit2D(collider), once.
// A collider that is disabled, deactivated or destroyed while inside is dropped silently: no
// exit is reported for it, even if it was moved away in the same frame (a killed unit parked
// out of sight does not count as leaving). Disabling the area itself forgets its contents.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Math.h"

namespace engine {

class Physics2D {
public:
    static constexpr int32_t kLayerCount = 32;
    static constexpr int32_t kAllLayers = ~0;

    // The top-most collider containing `worldPoint`, or null.
    static Collider2D* OverlapPoint(Vector2 worldPoint, int32_t layerMask = kAllLayers);
    // Every collider containing the point, top-most first, written over `out`; returns the count.
    static size_t OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out, int32_t layerMask = kAllLayers);

    // Layer pairs collide by default. The matrix is symmetric and cleared by Runtime::Reset.
    static void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB);

    // Enabled colliders, in no particular order (for debug views).
    static const std::vector<Collider2D*>& colliders();
};

} // namespace engine
