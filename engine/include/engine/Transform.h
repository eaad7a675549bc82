// Position, rotation and scale of a scene object, relative to its parent.
// World positions are world units; z orders drawing (smaller z is nearer the camera).
#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}

    GameObject& gameObject() const { return *m_owner; }
    Transform* parent() const { return m_parent; }

    Vector3 localPosition() const { return m_localPosition; }
    void localPosition(Vector3 p) { m_localPosition = p; }
    Quaternion localRotation() const { return m_localRotation; }
    void localRotation(Quaternion q) {
        m_localRotation = q;
        Reclassify();
    }
    Vector3 localScale() const { return m_localScale; }
    void localScale(Vector3 s) {
        m_localScale = s;
        Reclassify();
    }

    Vector3 position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }
    void position(Vector3 p) { m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p; }
    Quaternion rotation() const {
        const Transform* above = TurnedAbove();
        return above ? TurnedRotation(*above) : m_localRotation;
    }
    void rotation(Quaternion q);
    Vector3 lossyScale() const;

    // Local z Euler angle in degrees, [0, 360).
    float localEulerZ() const { return m_localRotation.eulerZ(); }
    void localEulerZ(float degrees) { localRotation(Quaternion::AngleZ(degrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    friend class Runtime;
    // Most objects neither turn nor scale (enemy roots, defender roots, effects): their points
    // only shift, and the quaternion arithmetic is skipped.
    void Reclassify() {
        m_turned = !(m_localRotation == Quaternion{});
        m_shiftOnly = !m_turned && m_localScale == Vector3{1.f, 1.f, 1.f};
    }
    // The nearest ancestor with a rotation of its own. Those between pass the rotation above them
    // on unchanged, so only turned ones are multiplied, and most chains have none.
    const Transform* TurnedAbove() const {
        const Transform* t = m_parent;
        while (t && !t->m_turned) t = t->m_parent;
        return t;
    }
    // World rotation under `above`, this one's nearest turned ancestor.
    Quaternion TurnedRotation(const Transform& above) const {
        const Quaternion q = above.rotation();
        return m_turned ? q * m_localRotation : q;
    }

    // What a point or rotation through this transform reads comes first, its owner last: in a
    // GameObject all of it but the owner shares one cache line with the object's activity.
    Transform* m_parent = nullptr; // the parent object's transform
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1.f, 1.f, 1.f};
    bool m_shiftOnly = true;
    bool m_turned = false; // the local rotation is not the identity
    GameObject* m_owner;
};

} // namespace engine
