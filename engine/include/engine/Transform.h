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
    Transform* parent() const;

    Vector3 localPosition() const { return m_localPosition; }
    void localPosition(Vector3 p) { m_localPosition = p; }
    Quaternion localRotation() const { return m_localRotation; }
    void localRotation(Quaternion q) { m_localRotation = q; }
    Vector3 localScale() const { return m_localScale; }
    void localScale(Vector3 s) { m_localScale = s; }

    Vector3 position() const;
    void position(Vector3 p);
    Quaternion rotation() const;
    void rotation(Quaternion q);
    Vector3 lossyScale() const;

    // Local z Euler angle in degrees, [0, 360).
    float localEulerZ() const { return m_localRotation.eulerZ(); }
    void localEulerZ(float degrees) { m_localRotation = Quaternion::AngleZ(degrees); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    GameObject* m_owner;
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1.f, 1.f, 1.f};
};

}  // namespace engine
