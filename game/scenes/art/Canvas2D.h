// A picture being drawn by code, and the colour helpers every painter shares. Coordinates are
// pixels, y down; colours are 0..1 and blend over what is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scenes {

struct Canvas2D {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top to bottom

    Canvas2D(int32_t w, int32_t h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    struct Rgba {
        float r, g, b, a = 1.f;
    };
    void Blend(int32_t x, int32_t y, Rgba c, float coverage);
    void Fill(Rgba c);
    void Circle(float cx, float cy, float radius, Rgba c);
    void Ring(float cx, float cy, float radius, float thickness, Rgba c);
    void Ellipse(float cx, float cy, float rx, float ry, Rgba c);
    // A rectangle with rounded corners (radius 0: sharp), from (x0, y0) to (x1, y1).
    void Box(float x0, float y0, float x1, float y1, float radius, Rgba c);
    // A thick segment with round ends.
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    // A convex or concave polygon, points in order.
    void Polygon(const std::vector<float>& xy, Rgba c);
    // A five-pointed star, one point up.
    void Star(float cx, float cy, float radius, Rgba c);
};

namespace paint {

using Rgba = Canvas2D::Rgba;

inline constexpr float kPi = 3.14159265f;

inline constexpr Rgba kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Rgba kOutline{0.12f, 0.12f, 0.14f, 1.f};
inline constexpr Rgba kGold{0.98f, 0.78f, 0.2f, 1.f};
inline constexpr Rgba kRed{0.86f, 0.2f, 0.18f, 1.f};
inline constexpr Rgba kGreen{0.3f, 0.75f, 0.3f, 1.f};

inline float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
inline Rgba Shade(Rgba c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }
inline Rgba Alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The painters draw on a grid of 100 units across the shorter side, so a picture looks the
// same at any size; this is the size of one unit in pixels.
inline float Unit(const Canvas2D& cv) {
    return static_cast<float>(cv.width < cv.height ? cv.width : cv.height) / 100.f;
}

// Cheap deterministic hash noise, so every run draws the same pictures.
float Hash01(uint32_t a, uint32_t b, uint32_t seed);
// Value noise on a lattice of `cell` pixels, smooth between lattice points.
float ValueNoise(float x, float y, float cell, uint32_t seed);

// A spiky flash around a bright core, `s` pixels a unit: muzzle flashes and explosions.
void Burst(Canvas2D& cv, float s, Rgba outer, Rgba inner, int32_t spikes, uint32_t seed);

} // namespace paint
} // namespace scenes
