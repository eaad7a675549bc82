/*
 * Keeps a list of the enabled colliders and answers point queries and trigger areas by testing the
 * registered shapes directly, with no spatial index. Colliders join the list in OnEnable and leave
 * it in OnDisable. A trigger step compares what each area held before with what overlaps it now,
 * queues enter and exit events, and delivers them once the areas are up to date. An area's
 * m_inside and the m_areasHolding counts of the colliders in it describe the same relation, so
 * they have to change together.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "SystemHooks.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Weak.h"

namespace engine {

namespace {

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Centre and axes of a collider's shape: the offset goes through the full transform so that
// it turns and scales with the object.
void PlaceShape(const Collider2D& c, Vector2 offset, WorldShape& s) {
    const Transform& t = c.transform();
    s.center = t.TransformPoint(Vector3(offset)).xy();
    const Quaternion turn = t.rotation();
    if (turn == Quaternion{}) return; // unturned: the axes stay (1, 0) and (0, 1)
    float radians = turn.eulerZ() * kDeg2Rad;
    float cs = std::cos(radians), sn = std::sin(radians);
    s.axisX = {cs, sn};
    s.axisY = {-sn, cs};
}

// Turns the circle's centre into the box's own axes and clamps it to the half extents, which gives
// the nearest point of the box. With half (2, 1), radius 1 and a local centre of (2.5, 0), that
// point is (2, 0) and 0.25 <= 1 means overlap. A centre inside the box clamps to itself, at
// distance 0.
bool CircleBox(const WorldShape& circle, const WorldShape& box) {
    Vector2 d = circle.center - box.center;
    Vector2 local{Dot(d, box.axisX), Dot(d, box.axisY)};
    Vector2 nearest{std::clamp(local.x, -box.half.x, box.half.x), std::clamp(local.y, -box.half.y, box.half.y)};
    return (local - nearest).sqrMagnitude() <= circle.radius * circle.radius;
}

// Half the length of the box's shadow on the axis. The axis has to be of unit length for the
// result to be comparable with a distance.
float ProjectedRadius(const WorldShape& box, Vector2 axis) {
    return box.half.x * std::fabs(Dot(box.axisX, axis)) + box.half.y * std::fabs(Dot(box.axisY, axis));
}

// Separating axis test: two boxes are apart exactly when their shadows leave a gap on one of the
// four edge directions. The comparison is strict, so boxes that just touch count as overlapping.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    Vector2 d = b.center - a.center;
    const Vector2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    for (Vector2 axis : axes)
        if (std::fabs(Dot(d, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) return false;
    return true;
}

// Shifting as unsigned keeps the sign bit, layer 31, from being copied into other bits. Layer 3
// with mask 8 gives 8 >> 3 = 1, so it is in the mask.
bool InMask(int32_t layer, int32_t mask) { return (static_cast<uint32_t>(mask) >> (layer & 31)) & 1u; }

} // namespace

bool WorldShape::Contains(Vector2 p) const {
    Vector2 d = p - center;
    if (kind == Kind::Circle) return d.sqrMagnitude() <= radius * radius;
    return std::fabs(Dot(d, axisX)) <= half.x && std::fabs(Dot(d, axisY)) <= half.y;
}

bool WorldShape::Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
        // Comparing squares saves the square root; circles that just touch overlap.
        float r = a.radius + b.radius;
        return (a.center - b.center).sqrMagnitude() <= r * r;
    }
    if (a.kind == Kind::Circle) return CircleBox(a, b);
    // CircleBox wants the circle first, and overlap does not depend on the order.
    if (b.kind == Kind::Circle) return CircleBox(b, a);
    return BoxBox(a, b);
}

WorldShape CircleCollider2D::worldShape() const {
    WorldShape s;
    s.kind = WorldShape::Kind::Circle;
    // A circle looks the same turned any way: its axes are never read, so its turn is not
    // worked out (every moving enemy's area test did it each frame).
    s.center = transform().TransformPoint(Vector3(offset)).xy();
    Vector3 scale = transform().lossyScale();
    // Under uneven scale the shape stays a circle and takes the larger factor: radius 0.5 at scale
    // (2, -3) becomes 1.5.
    s.radius = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return s;
}

WorldShape BoxCollider2D::worldShape() const {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    PlaceShape(*this, offset, s);
    Vector3 scale = transform().lossyScale();
    // A mirrored object has a negative scale, which would turn the extents negative and break the
    // clamp in CircleBox, whose low bound must not exceed the high one. Size 4 at scale -0.5 gives
    // a half extent of 1.
    s.half = {size.x * std::fabs(scale.x) * 0.5f, size.y * std::fabs(scale.y) * 0.5f};
    return s;
}

bool Collider2D::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

// ---- the world of registered colliders ------------------------------------------------------

class PhysicsWorld {
public:
    static PhysicsWorld& Get() {
        static PhysicsWorld w;
        return w;
    }

    void Register(Collider2D& c) {
        if (c.m_index >= 0) return;
        // The collider remembers its own place in the list, so Unregister can take it out without
        // a search.
        c.m_index = static_cast<int32_t>(m_colliders.size());
        c.m_enableSerial = ++m_serial;
        m_colliders.push_back(&c);
        if (c.m_inside.capacity() == 0 && c.m_trigger) c.m_inside.reserve(8);
        if (c.m_trigger) ListArea(c);
    }

    // A registered collider became a trigger. One that stops being one stays listed until the
    // next step empties it, as the step did when it looked at every collider.
    void ListArea(Collider2D& c) {
        // Listing an area twice would step it twice. A collider that is not registered is left to
        // Register, which lists it by its trigger flag.
        if (c.m_listedArea || c.m_index < 0) return;
        c.m_listedArea = true;
        m_areas.push_back(&c);
    }

    void Unregister(Collider2D& c) {
        if (c.m_index < 0) return;
        size_t i = static_cast<size_t>(c.m_index);
        // The last collider fills the gap, so removal does not shift the list, but it does change
        // its order.
        m_colliders[i] = m_colliders.back();
        m_colliders[i]->m_index = static_cast<int32_t>(i);
        m_colliders.pop_back();
        // Has to come after the move: when c is itself the last entry, it has just been given its
        // index again.
        c.m_index = -1;
        if (c.m_listedArea) {
            c.m_listedArea = false;
            std::erase(m_areas, &c);
        }
        // Neither this nor the loop below queues exit events, so disabling a collider ends its
        // overlaps without a callback.
        ClearInside(c);
        // Only the areas that hold it need looking at, and most colliders are in none.
        if (c.m_areasHolding > 0)
            for (Collider2D* area : m_colliders) DropFromArea(*area, c);
    }

    bool Collides(int32_t a, int32_t b) const { return !((m_ignore[a & 31] >> (b & 31)) & 1u); }

    // The table is kept symmetric, so Collides may be asked in either order: ignoring layers 2 and
    // 5 sets bit 5 of entry 2 and bit 2 of entry 5. Layer numbers wrap at 32.
    void SetIgnore(int32_t a, int32_t b, bool ignore) {
        a &= 31;
        b &= 31;
        uint32_t bitB = 1u << b, bitA = 1u << a;
        m_ignore[a] = ignore ? (m_ignore[a] | bitB) : (m_ignore[a] & ~bitB);
        m_ignore[b] = ignore ? (m_ignore[b] | bitA) : (m_ignore[b] & ~bitA);
    }

    // Is `a` drawn above `b` for point queries?
    static bool Above(const Collider2D* a, const Collider2D* b) {
        float za = a->transform().position().z, zb = b->transform().position().z;
        // The smaller z is on top, and at equal z the collider enabled later. Serials differ
        // between registered colliders, so no two of them tie.
        if (za != zb) return za < zb;
        return a->m_enableSerial > b->m_enableSerial;
    }

    Collider2D* OverlapPoint(Vector2 p, int32_t mask) const {
        Collider2D* best = nullptr;
        for (Collider2D* c : m_colliders) {
            if (!InMask(c->gameObject().layer(), mask) || !c->OverlapPoint(p)) continue;
            // Keeps the topmost hit in one pass, the same collider that OverlapPointAll puts
            // first.
            if (!best || Above(c, best)) best = c;
        }
        return best;
    }

    size_t OverlapPointAll(Vector2 p, std::vector<Collider2D*>& out, int32_t mask) const {
        out.clear();
        for (Collider2D* c : m_colliders)
            if (InMask(c->gameObject().layer(), mask) && c->OverlapPoint(p)) out.push_back(c);
        std::sort(out.begin(), out.end(), Above);
        return out.size();
    }

    void TriggerStep() {
        m_events.clear();
        // In the order of the collider list, as areas always were.
        std::sort(m_areas.begin(), m_areas.end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->m_index < b->m_index; });
        // The list is compacted in place: areas that stay move down over those that are dropped.
        size_t kept = 0;
        for (Collider2D* area : m_areas) {
            if (!area->m_trigger) {
                ClearInside(*area); // stopped being a trigger while enabled
                area->m_listedArea = false;
                continue;
            }
            // This only queues events, so no trigger callback can change m_areas during the loop.
            UpdateArea(*area);
            m_areas[kept++] = area;
        }
        m_areas.resize(kept);
        Dispatch();
    }

    void Reset() {
        for (Collider2D* c : m_colliders) {
            // With the index at -1, a later OnDisable finds nothing to unregister and does not
            // index into the emptied list.
            c->m_index = -1;
            c->m_inside.clear();
            c->m_areasHolding = 0;
            c->m_listedArea = false;
        }
        m_colliders.clear();
        m_areas.clear();
        m_events.clear();
        std::fill(std::begin(m_ignore), std::end(m_ignore), 0u);
    }

    const std::vector<Collider2D*>& colliders() const { return m_colliders; }

private:
    struct Event {
        Collider2D* area;
        Collider2D* other;
        // The ids are taken while both objects exist, because the pointers may be stale by the
        // time the event is delivered.
        ObjectId areaObject, otherObject;
        bool enter;
    };

    PhysicsWorld() {
        m_colliders.reserve(512);
        m_areas.reserve(16);
        m_events.reserve(64);
    }

    static void DropFromArea(Collider2D& area, Collider2D& c) {
        auto& v = area.m_inside;
        auto it = std::find(v.begin(), v.end(), &c);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
        --c.m_areasHolding;
    }

    static void ClearInside(Collider2D& area) {
        for (Collider2D* other : area.m_inside) --other->m_areasHolding;
        area.m_inside.clear();
    }

    // Areas react to dynamic colliders on other objects whose layer is not set to be ignored.
    // UpdateArea asks this again for colliders already inside, so a change of layer or of the
    // dynamic flag also leads to an exit.
    bool Noticed(const Collider2D& area, const Collider2D& other) const {
        if (&other == &area || !other.dynamic) return false;
        if (&other.gameObject() == &area.gameObject()) return false;
        return Collides(area.gameObject().layer(), other.gameObject().layer());
    }

    void Queue(Collider2D& area, Collider2D& other, bool enter) {
        m_events.push_back({&area, &other, area.gameObject().id(), other.gameObject().id(), enter});
    }

    // Works in two passes over one computed shape: the first lets go of colliders that no longer
    // overlap or count, the second takes in new ones. Colliders that stay inside produce no event.
    void UpdateArea(Collider2D& area) {
        const WorldShape shape = area.worldShape();
        auto& inside = area.m_inside;
        for (size_t i = 0; i < inside.size();) {
            Collider2D* other = inside[i];
            if (Noticed(area, *other) && WorldShape::Overlap(shape, other->worldShape())) {
                ++i;
                continue;
            }
            Queue(area, *other, false);
            --other->m_areasHolding;
            // The last entry takes this place and i stays where it is, so that the moved entry is
            // tested too.
            inside[i] = inside.back();
            inside.pop_back();
        }
        for (Collider2D* other : m_colliders) {
            if (!Noticed(area, *other)) continue;
            // Inside this area only if inside some area.
            if (other->m_areasHolding > 0 && std::find(inside.begin(), inside.end(), other) != inside.end()) continue;
            if (!WorldShape::Overlap(shape, other->worldShape())) continue;
            inside.push_back(other);
            ++other->m_areasHolding;
            Queue(area, *other, true);
        }
    }

    // Callbacks run after every area is updated, so they may move, enable or disable colliders
    // freely; an event whose area or collider went away in an earlier callback is dropped.
    void Dispatch() {
        for (size_t i = 0; i < m_events.size(); ++i) {
            // Copied, so the event stays usable if a callback resets the world and empties the
            // list.
            Event e = m_events[i];
            // The ids are checked before the pointers are followed: reading e.area of a released
            // object would touch freed memory.
            if (!IsAlive(e.areaObject) || !IsAlive(e.otherObject)) continue;
            if (!e.area->registered() || !e.other->registered()) continue;
            Collider2D& other = *e.other;
            ForEachEnabledComponent(e.area->gameObject(), [&](Component& c) {
                if (e.enter)
                    ComponentEvents::TriggerEnter(c, other);
                else
                    ComponentEvents::TriggerExit(c, other);
            });
        }
        m_events.clear();
    }

    std::vector<Collider2D*> m_colliders;
    std::vector<Collider2D*> m_areas; // registered triggers and ones to empty, any order
    std::vector<Event> m_events;
    uint32_t m_ignore[Physics2D::kLayerCount] = {};
    // Goes on counting through Reset, so a serial is not handed out twice.
    uint64_t m_serial = 0;
};

void Collider2D::OnEnable() { PhysicsWorld::Get().Register(*this); }
void Collider2D::isTrigger(bool value) {
    m_trigger = value;
    if (value) PhysicsWorld::Get().ListArea(*this);
}
void Collider2D::OnDisable() { PhysicsWorld::Get().Unregister(*this); }

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint, int32_t layerMask) {
    return PhysicsWorld::Get().OverlapPoint(worldPoint, layerMask);
}

size_t Physics2D::OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out, int32_t layerMask) {
    return PhysicsWorld::Get().OverlapPointAll(worldPoint, out, layerMask);
}

void Physics2D::IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore) {
    PhysicsWorld::Get().SetIgnore(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) {
    return !PhysicsWorld::Get().Collides(layerA, layerB);
}

const std::vector<Collider2D*>& Physics2D::colliders() { return PhysicsWorld::Get().colliders(); }

namespace physics_system {
void TriggerStep() { PhysicsWorld::Get().TriggerStep(); }
void Reset() { PhysicsWorld::Get().Reset(); }
} // namespace physics_system

} // namespace engine
