#include "engine/Math.h"

#include <algorithm>

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float sq = d.sqrMagnitude();
    if (sq == 0.f || (maxDelta >= 0.f && sq <= maxDelta * maxDelta)) return target;
    float dist = std::sqrt(sq);
    return current + d * (maxDelta / dist);
}

Quaternion Quaternion::AngleZ(float degrees) {
    float half = degrees * kDeg2Rad * 0.5f;
    return {0.f, 0.f, std::sin(half), std::cos(half)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    float len = axis.magnitude();
    if (len < 1e-12f) return identity();
    axis = axis / len;
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float c = std::min(std::fabs(Dot(a, b)), 1.f);
    return c > 0.999999f ? 0.f : 2.f * std::acos(c) * kRad2Deg;
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

namespace {

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Slerp's arc: `b` already on the shorter arc from `a`, `theta` the half angle between them
// (acos of their dot), t in [0, 1].
Quaternion Arc(Quaternion a, Quaternion b, float t, float theta) {
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

} // namespace

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float d = Dot(a, b);
    if (d < 0.f) { // take the shorter arc
        b = Negated(b);
        d = -d;
    }
    if (d > 0.9995f) return Lerp(a, b, t);
    return Arc(a, b, t, std::acos(std::min(d, 1.f)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

// Slerp(from, to, min(1, maxDegrees / Angle(from, to))), with the work the two share done once.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float d = Dot(from, to);
    const float c = std::min(std::fabs(d), 1.f);
    if (c > 0.999999f) return to; // Angle reads 0
    const Quaternion b = d < 0.f ? Negated(to) : to;
    // Within 3.7 degrees the slerp is the normalised lerp, and a step of 4 or more reaches the
    // goal (t = 1): the angle is not needed.
    if (c > 0.9995f && maxDegrees >= 4.f) return Lerp(from, b, 1.f);
    const float half = std::acos(c);
    const float t = std::clamp(maxDegrees / (2.f * half * kRad2Deg), 0.f, 1.f);
    // On the arc the slerp's half angle is this one: its dot, made positive, is c.
    return c > 0.9995f ? Lerp(from, b, t) : Arc(from, b, t, half);
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vector3 t = cross(q, v) * 2.f;
    return v + t * w + cross(q, t);
}

float Quaternion::eulerZ() const {
    float siny = 2.f * (w * z + x * y);
    float cosy = 1.f - 2.f * (y * y + z * z);
    float deg = std::atan2(siny, cosy) * kRad2Deg;
    if (deg < 0.f) deg += 360.f;
    return deg;
}

} // namespace engine
