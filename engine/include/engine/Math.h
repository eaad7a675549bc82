// Small value types of the engine: vectors, rotations and colours.
// Positions are world units; angles are degrees unless a name says radians.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Plain value types that do the engine's geometry and colour arithmetic by component. They own
// nothing and share no state, so copies are independent and methods may be called in any order.
// Binary operators return new values, while the compound ones change their left side and return it
// for chaining. A Vector2 turns into a Vector3 by itself with z at 0, but the way back has to be
// spelled out with xy(), so depth is not dropped unnoticed. Equality compares floats exactly,
// without a tolerance.
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.01745329252f;

struct Vector2 {
    float x = 0.f, y = 0.f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: with IEEE floats, {1, 0} / 0 gives {infinity, NaN} rather than
    // an error.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    // Saves the square root when only comparing lengths, but the other side must be squared too:
    // {3, 4} gives 25, to be held against a radius of 5 as 5 * 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // Moves from `current` toward `target` by at most `maxDelta`, landing exactly on it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
};

struct Vector3 {
    float x = 0.f, y = 0.f, z = 0.f;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Deliberately usable as an implicit conversion, so a Vector2 can be passed wherever a Vector3
    // is taken; making it explicit would break such callers.
    constexpr Vector3(Vector2 v, float z_ = 0.f) : x(v.x), y(v.y), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Depth counts here: points with equal x and y but z of 0 and 3 are 3 apart. For distance in
    // the plane, compare their xy().
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
};

struct Quaternion {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    // Compares components, not rotations: q and -q turn things the same way yet are unequal here.
    constexpr bool operator==(const Quaternion&) const = default;
    // Rotation by `degrees` about the view axis (0, 0, 1).
    static Quaternion AngleZ(float degrees);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // For unit quaternions this is the cosine of half the angle between them, up to sign: identity
    // against a 90 degree turn gives about 0.707.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations (0 when nearly equal).
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Turns `from` toward `to` by at most `maxDegrees` along the shorter arc.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    Quaternion normalized() const;
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // This is the conjugate, which equals the inverse only at unit length; normalise first if the
    // length may have drifted.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    // The z Euler angle in degrees, in [0, 360).
    float eulerZ() const;
};

struct Color {
    // A default colour is opaque white, and channels are stored as given, without clamping.
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
};

struct Rect {
    // With no constructor declared, braces fill the fields in this order and the rest keep their
    // defaults: {0.5f, 0.5f} still has width and height 1.
    float x = 0.f, y = 0.f, width = 1.f, height = 1.f;
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
