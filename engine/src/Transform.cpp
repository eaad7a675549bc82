#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = m_localRotation * Vector3::Scale(m_localScale, local) + m_localPosition;
    const Transform* t = parent();
    return t ? t->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* t = parent();
    Vector3 inParent = t ? t->InverseTransformPoint(world) : world;
    Vector3 d = m_localRotation.inverse() * (inParent - m_localPosition);
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safeDiv(d.x, m_localScale.x), safeDiv(d.y, m_localScale.y), safeDiv(d.z, m_localScale.z)};
}

Vector3 Transform::position() const {
    const Transform* t = parent();
    return t ? t->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::position(Vector3 p) {
    const Transform* t = parent();
    m_localPosition = t ? t->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    const Transform* t = parent();
    return t ? (t->rotation() * m_localRotation) : m_localRotation;
}

void Transform::rotation(Quaternion q) {
    const Transform* t = parent();
    m_localRotation = t ? (t->rotation().inverse() * q) : q;
}

Vector3 Transform::lossyScale() const {
    const Transform* t = parent();
    return t ? Vector3::Scale(t->lossyScale(), m_localScale) : m_localScale;
}

}  // namespace engine
