// 2D collision shapes for point queries and trigger areas (see Physics2D.h).
//
// A collider takes part while its component is enabled and its object active. Its world shape
// follows the object's world position, rotation about the view axis and lossy scale (x, y):
// a circle's radius grows with the larger of |scale x| and |scale y|; a box is sized per axis
// and turns with the object. Offsets are in the object's local space. Sizes are world units.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A collider's shape in world space, for one query.
struct WorldShape {
    enum class Kind : uint8_t { Circle, Box };
    Kind kind = Kind::Circle;
    Vector2 center;
    float radius = 0.f;                       // circle
    Vector2 half;                             // box half extents along its axes
    Vector2 axisX{1.f, 0.f}, axisY{0.f, 1.f}; // box axes; a circle leaves them as they are

    bool Contains(Vector2 p) const;
    static bool Overlap(const WorldShape& a, const WorldShape& b);
};

class Collider2D : public Component {
public:
    Collider2D() { m_usesUpdate = false; }

    // A trigger area remembers the dynamic colliders inside it and reports those that enter or
    // leave (OnTriggerEnter2D / OnTriggerExit2D on its object's components). The physics world
    // keeps its areas in a list of their own, so a frame does not visit every collider.
    bool isTrigger() const { return m_trigger; }
    void isTrigger(bool value);
    // A moving body (one that would carry a rigidbody). Only dynamic colliders are noticed by
    // trigger areas; static ones (build spots, backgrounds) never are.
    bool dynamic = false;
    Vector2 offset;

    virtual WorldShape worldShape() const = 0;
    bool OverlapPoint(Vector2 worldPoint) const { return worldShape().Contains(worldPoint); }
    bool CompareTag(std::string_view tag) const;

    // Registration with the physics world; true between OnEnable and OnDisable.
    bool registered() const { return m_index >= 0; }

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    int32_t m_index = -1;              // slot in the physics world's list
    uint64_t m_enableSerial = 0;       // later enables win ties in point queries
    std::vector<Collider2D*> m_inside; // trigger areas: dynamic colliders now inside
    int32_t m_areasHolding = 0;        // trigger areas that have this collider inside
    bool m_trigger = false;
    bool m_listedArea = false; // in the world's list of areas (a trigger, or one to empty)
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    WorldShape worldShape() const override;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.f, 1.f};
    WorldShape worldShape() const override;
};

} // namespace engine
