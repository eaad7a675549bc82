/*
 * Maps points between local and world space by recursing through the parents, and handles world
 * rotation and scale.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

// Order is scale, rotate, shift: unrotated, with scale 2 and position (1,0,0), the point (3,0,0)
// becomes (7,0,0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 p =
        m_shiftOnly ? local + m_localPosition : m_localRotation * Vector3::Scale(m_localScale, local) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    if (m_shiftOnly) return inParent - m_localPosition;
    Vector3 d = m_localRotation.inverse() * (inParent - m_localPosition);
    // A zero scale loses that coordinate, so it comes back as 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safeDiv(d.x, m_localScale.x), safeDiv(d.y, m_localScale.y), safeDiv(d.z, m_localScale.z)};
}

void Transform::rotation(Quaternion q) {
    // q is in world space, so the rotation inherited from above is taken out before storing.
    const Transform* above = TurnedAbove();
    m_localRotation = above ? above->rotation().inverse() * q : q;
    Reclassify();
}

Vector3 Transform::lossyScale() const {
    const Transform* t = parent();
    return t ? Vector3::Scale(t->lossyScale(), m_localScale) : m_localScale;
}

} // namespace engine
