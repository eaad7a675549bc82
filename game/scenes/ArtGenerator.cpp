#include "game/scenes/ArtGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/Resources.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/Parallel.h"
#include "game/scenes/FrontEndArt.h"

namespace scenes {
namespace {

using Rgba = Canvas2D::Rgba;

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
Rgba Shade(Rgba c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }
Rgba Alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Cheap deterministic hash noise, so every run draws the same pictures.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Hash01(uint32_t a, uint32_t b, uint32_t seed) {
    return static_cast<float>(Hash(a * 73856093U ^ b * 19349663U ^ seed * 83492791U) & 0xffffff) / 16777215.f;
}

// Value noise on a lattice of `cell` pixels, smooth between lattice points.
float ValueNoise(float x, float y, float cell, uint32_t seed) {
    float fx = x / cell, fy = y / cell;
    auto ix = static_cast<uint32_t>(static_cast<int32_t>(std::floor(fx)) + 4096);
    auto iy = static_cast<uint32_t>(static_cast<int32_t>(std::floor(fy)) + 4096);
    float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
    tx = tx * tx * (3.f - 2.f * tx);
    ty = ty * ty * (3.f - 2.f * ty);
    float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Runs `shape(x, y)` (a signed distance in pixels, negative inside) over a bounding box.
template <class F>
void Shape(Canvas2D& cv, float x0, float y0, float x1, float y1, Rgba c, F sdf) {
    int32_t ax = std::max(0, static_cast<int32_t>(std::floor(x0)) - 1);
    int32_t ay = std::max(0, static_cast<int32_t>(std::floor(y0)) - 1);
    int32_t bx = std::min(cv.width - 1, static_cast<int32_t>(std::ceil(x1)) + 1);
    int32_t by = std::min(cv.height - 1, static_cast<int32_t>(std::ceil(y1)) + 1);
    for (int32_t y = ay; y <= by; ++y)
        for (int32_t x = ax; x <= bx; ++x) {
            float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float cov = Clamp01(0.5f - d);
            if (cov > 0.f) cv.Blend(x, y, c, cov);
        }
}

}  // namespace

void Canvas2D::Blend(int32_t x, int32_t y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    float sa = Clamp01(c.a * coverage);
    float da = p[3] / 255.f;
    float oa = sa + da * (1.f - sa);
    if (oa <= 0.f) return;
    auto mixc = [&](uint8_t d, float s) {
        float v = (s * sa + (d / 255.f) * da * (1.f - sa)) / oa;
        return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f);
    };
    p[0] = mixc(p[0], c.r);
    p[1] = mixc(p[1], c.g);
    p[2] = mixc(p[2], c.b);
    p[3] = static_cast<uint8_t>(oa * 255.f + 0.5f);
}

void Canvas2D::Fill(Rgba c) {
    const uint8_t px[4] = {static_cast<uint8_t>(Clamp01(c.r) * 255.f), static_cast<uint8_t>(Clamp01(c.g) * 255.f),
                           static_cast<uint8_t>(Clamp01(c.b) * 255.f), static_cast<uint8_t>(Clamp01(c.a) * 255.f)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

void Canvas2D::Circle(float cx, float cy, float r, Rgba c) {
    Shape(*this, cx - r, cy - r, cx + r, cy + r, c,
          [=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; });
}

void Canvas2D::Ring(float cx, float cy, float r, float t, Rgba c) {
    Shape(*this, cx - r - t, cy - r - t, cx + r + t, cy + r + t, c, [=](float x, float y) {
        return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - t * 0.5f;
    });
}

void Canvas2D::Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    Shape(*this, cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        return (std::sqrt(nx * nx + ny * ny) - 1.f) * std::min(rx, ry);
    });
}

void Canvas2D::Box(float x0, float y0, float x1, float y1, float radius, Rgba c) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    Shape(*this, x0, y0, x1, y1, c, [=](float x, float y) {
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
    });
}

void Canvas2D::Line(float x0, float y0, float x1, float y1, float t, Rgba c) {
    float r = t * 0.5f;
    Shape(*this, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
          [=](float x, float y) {
              float px = x - x0, py = y - y0, dx = x1 - x0, dy = y1 - y0;
              float len2 = dx * dx + dy * dy;
              float h = len2 > 0.f ? Clamp01((px * dx + py * dy) / len2) : 0.f;
              float ex = px - dx * h, ey = py - dy * h;
              return std::sqrt(ex * ex + ey * ey) - r;
          });
}

void Canvas2D::Polygon(const std::vector<float>& xy, Rgba c) {
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    Shape(*this, x0, y0, x1, y1, c, [&](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
            if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx) inside = !inside;
            float dx = ax - bx, dy = ay - by, px = x - bx, py = y - by;
            float len2 = dx * dx + dy * dy;
            float h = len2 > 0.f ? Clamp01((px * dx + py * dy) / len2) : 0.f;
            float ex = px - dx * h, ey = py - dy * h;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
        return inside ? -best : best;
    });
}

namespace {

// ---- palettes -----------------------------------------------------------------------------

constexpr Rgba kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Rgba kBlack{0.f, 0.f, 0.f, 1.f};
constexpr Rgba kOutline{0.12f, 0.12f, 0.14f, 1.f};
constexpr Rgba kGold{0.98f, 0.78f, 0.2f, 1.f};
constexpr Rgba kRed{0.86f, 0.2f, 0.18f, 1.f};
constexpr Rgba kGreen{0.3f, 0.75f, 0.3f, 1.f};

struct LandStyle {
    Rgba ground, ground2, path, accent;
    uint32_t seed;
};

LandStyle LandOf(int32_t land) {
    switch (land) {
        case 2: return {{0.88f, 0.76f, 0.5f}, {0.8f, 0.66f, 0.42f}, {0.74f, 0.58f, 0.38f}, {0.36f, 0.56f, 0.3f}, 22};
        case 3: return {{0.9f, 0.94f, 0.98f}, {0.8f, 0.87f, 0.94f}, {0.7f, 0.78f, 0.86f}, {0.2f, 0.42f, 0.34f}, 33};
        case 4: return {{0.56f, 0.56f, 0.55f}, {0.46f, 0.46f, 0.47f}, {0.66f, 0.64f, 0.6f}, {0.36f, 0.4f, 0.36f}, 44};
        case 5: return {{0.72f, 0.54f, 0.26f}, {0.62f, 0.44f, 0.2f}, {0.55f, 0.4f, 0.28f}, {0.86f, 0.36f, 0.14f}, 55};
        default: return {{0.38f, 0.64f, 0.3f}, {0.3f, 0.55f, 0.24f}, {0.74f, 0.62f, 0.42f}, {0.2f, 0.42f, 0.16f}, 11};
    }
}

// Ground with a two-scale mottle and a meandering, faint track.
void LandGround(Canvas2D& cv, const LandStyle& s) {
    const float h = static_cast<float>(cv.height);
    for (int32_t y = 0; y < cv.height; ++y) {
        uint8_t* row = &cv.rgba[static_cast<size_t>(y) * cv.width * 4];
        const auto fy = static_cast<float>(y);
        for (int32_t x = 0; x < cv.width; ++x) {
            const auto fx = static_cast<float>(x);
            float n = ValueNoise(fx, fy, 160.f, s.seed) * 0.65f + ValueNoise(fx, fy, 23.f, s.seed + 1) * 0.35f;
            Rgba c = Mix(s.ground2, s.ground, n);
            float track = std::fabs(fy - (h * 0.5f + h * 0.28f * std::sin(fx * 0.0042f + s.seed)));
            if (track < 46.f) c = Mix(c, s.path, 0.35f * Clamp01((46.f - track) / 10.f));
            if (s.seed == 44) {  // stone: paving joints
                float gx = std::fmod(fx + (static_cast<int32_t>(fy / 64.f) % 2) * 48.f, 96.f), gy = std::fmod(fy, 64.f);
                if (gx < 2.5f || gy < 2.5f) c = Shade(c, 0.82f);
            }
            row[x * 4 + 0] = static_cast<uint8_t>(Clamp01(c.r) * 255.f);
            row[x * 4 + 1] = static_cast<uint8_t>(Clamp01(c.g) * 255.f);
            row[x * 4 + 2] = static_cast<uint8_t>(Clamp01(c.b) * 255.f);
            row[x * 4 + 3] = 255;
        }
    }
}

void LandDecor(Canvas2D& cv, int32_t land, const LandStyle& s) {
    for (uint32_t i = 0; i < 70; ++i) {
        float x = Hash01(i, 1, s.seed) * static_cast<float>(cv.width);
        float y = Hash01(i, 2, s.seed) * static_cast<float>(cv.height);
        float r = 8.f + Hash01(i, 3, s.seed) * 16.f;
        switch (land) {
            case 1:  // tufts and flowers
                cv.Ellipse(x, y, r * 1.4f, r * 0.7f, Alpha(s.accent, 0.5f));
                if (i % 5 == 0) cv.Circle(x + r, y - r * 0.3f, 4.f, {1.f, 0.9f, 0.3f, 0.9f});
                break;
            case 2:  // pebbles and small cacti
                cv.Ellipse(x, y, r, r * 0.6f, Alpha(Shade(s.ground2, 0.8f), 0.7f));
                if (i % 7 == 0) {
                    cv.Box(x - 5.f, y - 26.f, x + 5.f, y + 4.f, 5.f, s.accent);
                    cv.Box(x - 16.f, y - 18.f, x - 9.f, y - 6.f, 3.f, s.accent);
                }
                break;
            case 3:  // snow drifts and pines seen from above
                cv.Ellipse(x, y, r * 1.8f, r * 0.8f, Alpha(kWhite, 0.6f));
                if (i % 6 == 0) {
                    cv.Circle(x, y, r * 1.6f, Shade(s.accent, 0.8f));
                    cv.Circle(x - 3.f, y - 3.f, r, s.accent);
                    cv.Circle(x - 4.f, y - 4.f, r * 0.5f, Alpha(kWhite, 0.7f));
                }
                break;
            case 4:  // loose rocks
                cv.Ellipse(x, y, r, r * 0.75f, Alpha(Shade(s.ground, 0.7f), 0.8f));
                cv.Ellipse(x - 2.f, y - 2.f, r * 0.6f, r * 0.4f, Alpha(Shade(s.ground, 1.2f), 0.6f));
                break;
            default:  // fallen leaves and russet bushes
                cv.Ellipse(x, y, r * 0.6f, r * 0.35f, Alpha(i % 2 ? s.accent : Rgba{0.9f, 0.7f, 0.2f}, 0.8f));
                if (i % 6 == 0) cv.Circle(x, y, r * 1.5f, Shade(s.accent, 0.85f));
                break;
        }
    }
}

void DrawLand(Canvas2D& cv, int32_t land) {
    LandStyle s = LandOf(land);
    LandGround(cv, s);
    LandDecor(cv, land, s);
}

// ---- units (top-down, facing the bottom of the picture) ----------------------------------

void DrawSoldier(Canvas2D& cv, float s, int32_t step, Rgba uniform) {
    float c = 50.f * s;
    float legs[4] = {8.f, 3.f, -8.f, -3.f};
    float l = legs[step % 4] * s;
    cv.Ellipse(c - 9.f * s, c + 4.f * s + l, 5.f * s, 9.f * s, Shade(uniform, 0.6f));
    cv.Ellipse(c + 9.f * s, c + 4.f * s - l, 5.f * s, 9.f * s, Shade(uniform, 0.6f));
    cv.Ellipse(c, c, 18.f * s, 12.f * s, kOutline);
    cv.Ellipse(c, c, 16.f * s, 10.f * s, uniform);
    cv.Line(c + 10.f * s, c, c + 12.f * s, c + 24.f * s, 4.f * s, kOutline);  // rifle
    cv.Circle(c, c, 9.f * s, kOutline);
    cv.Circle(c, c, 7.5f * s, Shade(uniform, 1.25f));  // helmet
}

void DrawCar(Canvas2D& cv, float s, Rgba body, int32_t variant) {
    float c = 50.f * s;
    float w = (20.f + variant * 2.f) * s, h = (32.f + variant * 3.f) * s;
    for (float wy : {-0.6f, 0.6f})
        for (float wx : {-1.f, 1.f}) cv.Box(c + wx * w - 4.f * s, c + wy * h - 6.f * s, c + wx * w + 4.f * s, c + wy * h + 6.f * s, 2.f * s, kOutline);
    cv.Box(c - w - 1.5f * s, c - h - 1.5f * s, c + w + 1.5f * s, c + h + 1.5f * s, 8.f * s, kOutline);
    cv.Box(c - w, c - h, c + w, c + h, 7.f * s, body);
    cv.Box(c - w * 0.7f, c + h * 0.15f, c + w * 0.7f, c + h * 0.55f, 4.f * s, {0.55f, 0.75f, 0.9f});  // windscreen
    if (variant >= 2) cv.Box(c - w * 0.5f, c - h * 0.6f, c + w * 0.5f, c - h * 0.1f, 3.f * s, Shade(body, 0.7f));
    if (variant == 3) cv.Line(c, c - h * 0.3f, c, c + h * 0.9f, 4.f * s, kOutline);  // mounted gun
}

void DrawTank(Canvas2D& cv, float s, Rgba body, int32_t variant) {
    float c = 50.f * s;
    float w = (24.f + variant * 2.f) * s, h = (30.f + variant * 2.f) * s;
    cv.Box(c - w - 6.f * s, c - h, c - w + 6.f * s, c + h, 3.f * s, kOutline);  // tracks
    cv.Box(c + w - 6.f * s, c - h, c + w + 6.f * s, c + h, 3.f * s, kOutline);
    for (int32_t i = 0; i < 7; ++i) {
        float y = c - h + (static_cast<float>(i) + 0.5f) * (2.f * h / 7.f);
        cv.Line(c - w - 5.f * s, y, c - w + 5.f * s, y, 1.5f * s, {0.35f, 0.35f, 0.35f});
        cv.Line(c + w - 5.f * s, y, c + w + 5.f * s, y, 1.5f * s, {0.35f, 0.35f, 0.35f});
    }
    cv.Box(c - w + 4.f * s, c - h + 3.f * s, c + w - 4.f * s, c + h - 3.f * s, 4.f * s, body);
    float barrel = (26.f + variant * 3.f) * s;
    cv.Line(c, c, c, c + barrel, (5.f + variant * 0.8f) * s, kOutline);
    if (variant >= 3) cv.Line(c - 6.f * s, c, c - 6.f * s, c + barrel * 0.9f, 4.f * s, kOutline);  // twin barrel
    cv.Circle(c, c, (13.f + variant) * s, kOutline);
    cv.Circle(c, c, (11.5f + variant) * s, Shade(body, 1.2f));
    cv.Circle(c - 3.f * s, c - 3.f * s, 4.f * s, Shade(body, 0.8f));
}

void DrawPlane(Canvas2D& cv, float s, Rgba body, int32_t variant) {
    float c = 50.f * s;
    float span = (40.f + variant * 3.f) * s;
    float sweep = variant * 5.f * s;
    cv.Polygon({c - span, c - 2.f * s - sweep, c + span, c - 2.f * s - sweep, c + 8.f * s, c + 12.f * s, c - 8.f * s, c + 12.f * s}, Shade(body, 0.8f));
    cv.Polygon({c - 16.f * s, c - 34.f * s, c + 16.f * s, c - 34.f * s, c + 4.f * s, c - 26.f * s, c - 4.f * s, c - 26.f * s}, Shade(body, 0.8f));
    cv.Ellipse(c, c, 8.f * s, 40.f * s, kOutline);
    cv.Ellipse(c, c, 6.5f * s, 38.5f * s, body);
    cv.Ellipse(c, c + 18.f * s, 3.5f * s, 8.f * s, {0.5f, 0.8f, 0.95f});  // cockpit, towards the nose
    if (variant >= 2) {
        cv.Circle(c - span * 0.55f, c + 2.f * s, 5.f * s, kOutline);
        cv.Circle(c + span * 0.55f, c + 2.f * s, 5.f * s, kOutline);
    }
    if (variant == 3) cv.Ring(c, c + 40.f * s, 8.f * s, 2.f * s, Alpha(kOutline, 0.6f));  // rotor blur
}

// ---- defenders ----------------------------------------------------------------------------

void DrawDefender(Canvas2D& cv, float s, int32_t kind) {
    float c = 50.f * s;
    const Rgba colours[6] = {{0.3f, 0.55f, 0.85f}, {0.7f, 0.3f, 0.85f}, {0.85f, 0.55f, 0.2f},
                             {0.45f, 0.45f, 0.5f}, {0.85f, 0.25f, 0.25f}, {0.25f, 0.7f, 0.6f}};
    Rgba col = colours[kind % 6];
    switch (kind) {
        case 0:  // rifleman: one barrel
            cv.Line(c, c, c, c + 40.f * s, 6.f * s, kOutline);
            cv.Circle(c, c, 20.f * s, kOutline);
            cv.Circle(c, c, 18.f * s, col);
            break;
        case 1:  // laser: long emitter with a glowing lens
            cv.Line(c, c, c, c + 42.f * s, 9.f * s, kOutline);
            cv.Circle(c, c + 40.f * s, 6.f * s, {0.6f, 1.f, 1.f});
            cv.Polygon({c, c - 24.f * s, c + 22.f * s, c + 8.f * s, c - 22.f * s, c + 8.f * s}, kOutline);
            cv.Polygon({c, c - 20.f * s, c + 18.f * s, c + 6.f * s, c - 18.f * s, c + 6.f * s}, col);
            break;
        case 2:  // machine gun: two barrels, square body
            cv.Line(c - 6.f * s, c, c - 6.f * s, c + 40.f * s, 5.f * s, kOutline);
            cv.Line(c + 6.f * s, c, c + 6.f * s, c + 40.f * s, 5.f * s, kOutline);
            cv.Box(c - 20.f * s, c - 20.f * s, c + 20.f * s, c + 16.f * s, 5.f * s, kOutline);
            cv.Box(c - 18.f * s, c - 18.f * s, c + 18.f * s, c + 14.f * s, 4.f * s, col);
            break;
        case 3:  // cannon: fat barrel and a round turret
            cv.Line(c, c, c, c + 44.f * s, 13.f * s, kOutline);
            cv.Box(c - 8.f * s, c + 38.f * s, c + 8.f * s, c + 46.f * s, 2.f * s, kOutline);
            cv.Circle(c, c, 25.f * s, kOutline);
            cv.Circle(c, c, 23.f * s, col);
            cv.Circle(c, c, 10.f * s, Shade(col, 0.7f));
            break;
        case 4:  // rocket launcher: box of tubes
            cv.Box(c - 24.f * s, c - 22.f * s, c + 24.f * s, c + 30.f * s, 6.f * s, kOutline);
            cv.Box(c - 22.f * s, c - 20.f * s, c + 22.f * s, c + 28.f * s, 5.f * s, col);
            for (float x : {-11.f, 11.f})
                for (float y : {0.f, 16.f}) cv.Circle(c + x * s, c + y * s, 6.f * s, kOutline);
            break;
        default:  // anti-aircraft: four thin barrels in a cross pattern on a dish
            for (float x : {-10.f, -3.5f, 3.5f, 10.f}) cv.Line(c + x * s, c, c + x * s, c + 44.f * s, 3.5f * s, kOutline);
            cv.Ellipse(c, c, 24.f * s, 18.f * s, kOutline);
            cv.Ellipse(c, c, 22.f * s, 16.f * s, col);
            cv.Ring(c, c, 9.f * s, 3.f * s, Shade(col, 0.6f));
            break;
    }
}

void DrawLevelBadge(Canvas2D& cv, float s, int32_t level) {
    const Rgba tiers[7] = {{0.7f, 0.45f, 0.25f}, {0.75f, 0.75f, 0.8f}, {0.98f, 0.8f, 0.2f}, {0.3f, 0.8f, 0.4f},
                           {0.3f, 0.6f, 0.95f}, {0.7f, 0.35f, 0.9f}, {0.95f, 0.3f, 0.3f}};
    float c = 50.f * s;
    cv.Circle(c, c, 48.f * s, kOutline);
    cv.Circle(c, c, 42.f * s, tiers[(level - 1) % 7]);
    // One pip per level, around the centre.
    for (int32_t i = 0; i < level; ++i) {
        float a = -kPi * 0.5f + 2.f * kPi * static_cast<float>(i) / static_cast<float>(level);
        float r = level == 1 ? 0.f : 22.f * s;
        cv.Circle(c + std::cos(a) * r, c + std::sin(a) * r, (level == 1 ? 16.f : 9.f) * s, kWhite);
    }
}

// ---- effects ------------------------------------------------------------------------------

void DrawBurst(Canvas2D& cv, float s, Rgba outer, Rgba inner, int32_t spikes, uint32_t seed) {
    float c = 50.f * s;
    std::vector<float> pts;
    for (int32_t i = 0; i < spikes * 2; ++i) {
        float a = kPi * static_cast<float>(i) / static_cast<float>(spikes);
        float r = (i % 2 ? 22.f : 38.f + 8.f * Hash01(static_cast<uint32_t>(i), 5, seed)) * s;
        pts.push_back(c + std::cos(a) * r);
        pts.push_back(c + std::sin(a) * r);
    }
    cv.Polygon(pts, outer);
    cv.Circle(c, c, 22.f * s, Mix(outer, inner, 0.5f));
    cv.Circle(c, c, 13.f * s, inner);
}

void DrawSmoke(Canvas2D& cv, float s, Rgba tone) {
    for (uint32_t i = 0; i < 7; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / 7.f;
        cv.Circle(50.f * s + std::cos(a) * 20.f * s, 50.f * s + std::sin(a) * 20.f * s, (16.f + 6.f * Hash01(i, 1, 3)) * s, Alpha(tone, 0.7f));
    }
    cv.Circle(50.f * s, 50.f * s, 20.f * s, Alpha(Shade(tone, 1.15f), 0.8f));
}

void DrawSparkle(Canvas2D& cv, float s) {
    float c = 50.f * s;
    cv.Circle(c, c, 30.f * s, {1.f, 0.95f, 0.5f, 0.35f});
    cv.Polygon({c, c - 46.f * s, c + 8.f * s, c - 8.f * s, c + 46.f * s, c, c + 8.f * s, c + 8.f * s, c, c + 46.f * s,
                c - 8.f * s, c + 8.f * s, c - 46.f * s, c, c - 8.f * s, c - 8.f * s}, kGold);
    cv.Polygon({c - 12.f * s, c + 4.f * s, c, c - 12.f * s, c + 12.f * s, c + 4.f * s}, kGreen);  // upward arrow
    cv.Box(c - 5.f * s, c + 2.f * s, c + 5.f * s, c + 16.f * s, 1.f * s, kGreen);
}

void DrawScorch(Canvas2D& cv, float s) {
    for (uint32_t i = 0; i < 9; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / 9.f;
        float r = (16.f + 14.f * Hash01(i, 2, 4)) * s;
        cv.Circle(50.f * s + std::cos(a) * r * 0.8f, 50.f * s + std::sin(a) * r * 0.8f, 12.f * s, {0.12f, 0.1f, 0.08f, 0.5f});
    }
    cv.Circle(50.f * s, 50.f * s, 26.f * s, {0.08f, 0.06f, 0.05f, 0.7f});
}

void DrawEffect(Canvas2D& cv, float s, const std::string& name) {
    if (name == "circle_distance_of_player") {
        cv.Circle(50.f * s, 50.f * s, 48.f * s, {1.f, 1.f, 1.f, 0.18f});
        cv.Ring(50.f * s, 50.f * s, 47.f * s, 2.f * s, {1.f, 1.f, 1.f, 0.7f});
    } else if (name == "shadown_of_explosion") {
        DrawScorch(cv, s);
    } else if (name == "eff_level_up") {
        DrawSparkle(cv, s);
    } else if (name == "Firework") {
        DrawBurst(cv, s, {1.f, 0.4f, 0.6f, 0.9f}, {1.f, 0.95f, 0.6f, 1.f}, 12, 5);
    } else if (name == "eff_smock_of_build_soldier") {
        DrawSmoke(cv, s, {0.75f, 0.75f, 0.72f});
    } else if (name == "eff_exploision_soldier_normal") {
        DrawBurst(cv, s, {1.f, 0.85f, 0.3f, 0.9f}, kWhite, 6, 1);
    } else if (name == "eff_exploision_soldier_cannon") {
        DrawBurst(cv, s, {0.95f, 0.5f, 0.15f}, {1.f, 0.95f, 0.6f}, 8, 2);
    } else if (name == "eff_exploision_soldier_ariplane") {
        DrawBurst(cv, s, {0.5f, 0.8f, 1.f, 0.9f}, kWhite, 7, 3);
    } else if (name == "eff_big_explosion") {
        DrawSmoke(cv, s, {0.35f, 0.3f, 0.28f});
        DrawBurst(cv, s, {0.95f, 0.35f, 0.1f}, {1.f, 0.9f, 0.4f}, 11, 4);
    } else {  // the remaining explosions: orange fireballs
        DrawBurst(cv, s, {0.98f, 0.45f, 0.1f}, {1.f, 0.85f, 0.3f}, 9, static_cast<uint32_t>(name.size()));
    }
}

// ---- level pieces -------------------------------------------------------------------------

void DrawHome(Canvas2D& cv, float s) {
    float c = 50.f * s;
    cv.Box(c - 40.f * s, c - 40.f * s, c + 40.f * s, c + 40.f * s, 6.f * s, kOutline);
    cv.Box(c - 37.f * s, c - 37.f * s, c + 37.f * s, c + 37.f * s, 5.f * s, {0.6f, 0.55f, 0.5f});
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f}) {
            cv.Circle(c + x * 32.f * s, c + y * 32.f * s, 12.f * s, kOutline);
            cv.Circle(c + x * 32.f * s, c + y * 32.f * s, 10.f * s, {0.72f, 0.66f, 0.6f});
        }
    cv.Box(c - 20.f * s, c - 20.f * s, c + 20.f * s, c + 20.f * s, 3.f * s, {0.3f, 0.45f, 0.8f});
    cv.Polygon({c - 10.f * s, c - 14.f * s, c + 14.f * s, c - 6.f * s, c - 10.f * s, c + 2.f * s}, kRed);  // flag
    cv.Line(c - 10.f * s, c - 16.f * s, c - 10.f * s, c + 14.f * s, 2.5f * s, kOutline);
}

void DrawGlow(Canvas2D& cv) {
    const float c = cv.width * 0.5f;
    for (int32_t y = 0; y < cv.height; ++y)
        for (int32_t x = 0; x < cv.width; ++x) {
            float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / c;
            float spoke = 0.75f + 0.25f * std::cos(std::atan2(y + 0.5f - c, x + 0.5f - c) * 8.f);
            cv.Blend(x, y, kWhite, Clamp01(1.f - d) * Clamp01(1.f - d) * spoke);
        }
}

void DrawSpot(Canvas2D& cv, float s, Rgba tone) {
    float c = 50.f * s;
    cv.Circle(c, c, 44.f * s, Alpha(Shade(tone, 0.6f), 0.9f));
    cv.Circle(c, c, 38.f * s, tone);
    cv.Ring(c, c, 30.f * s, 3.f * s, Alpha(Shade(tone, 0.75f), 0.9f));
    cv.Line(c - 10.f * s, c, c + 10.f * s, c, 5.f * s, Alpha(kWhite, 0.8f));  // "build here" cross
    cv.Line(c, c - 10.f * s, c, c + 10.f * s, 5.f * s, Alpha(kWhite, 0.8f));
}

// ---- user interface -----------------------------------------------------------------------

void DrawCoin(Canvas2D& cv, float s) {
    float c = 50.f * s;
    cv.Circle(c, c, 46.f * s, {0.72f, 0.5f, 0.1f});
    cv.Circle(c, c, 40.f * s, kGold);
    cv.Ring(c, c, 30.f * s, 4.f * s, {0.85f, 0.62f, 0.12f});
    cv.Box(c - 6.f * s, c - 20.f * s, c + 6.f * s, c + 20.f * s, 4.f * s, {0.85f, 0.62f, 0.12f});
}

void DrawHeart(Canvas2D& cv, float s, Rgba col) {
    float c = 50.f * s;
    cv.Circle(c - 20.f * s, c - 12.f * s, 22.f * s, col);
    cv.Circle(c + 20.f * s, c - 12.f * s, 22.f * s, col);
    cv.Polygon({c - 41.f * s, c - 5.f * s, c + 41.f * s, c - 5.f * s, c, c + 42.f * s}, col);
    cv.Circle(c - 24.f * s, c - 18.f * s, 7.f * s, Alpha(kWhite, 0.5f));
}

void DrawStar(Canvas2D& cv, float cx, float cy, float r, Rgba col) {
    std::vector<float> pts;
    for (int32_t i = 0; i < 10; ++i) {
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 5.f;
        float rr = i % 2 ? r * 0.45f : r;
        pts.push_back(cx + std::cos(a) * rr);
        pts.push_back(cy + std::sin(a) * rr);
    }
    cv.Polygon(pts, col);
}

void DrawRoundButton(Canvas2D& cv, float s, Rgba col) {
    cv.Circle(50.f * s, 52.f * s, 46.f * s, Shade(col, 0.55f));
    cv.Circle(50.f * s, 48.f * s, 44.f * s, col);
    cv.Ellipse(50.f * s, 30.f * s, 30.f * s, 12.f * s, Alpha(kWhite, 0.25f));
}

void DrawPlateButton(Canvas2D& cv, float s, Rgba col) {
    cv.Box(2.f * s, 6.f * s, 98.f * s, 98.f * s, 18.f * s, Shade(col, 0.55f));
    cv.Box(2.f * s, 2.f * s, 98.f * s, 92.f * s, 18.f * s, col);
    cv.Box(10.f * s, 8.f * s, 90.f * s, 40.f * s, 12.f * s, Alpha(kWhite, 0.2f));
}

void DrawDifficulty(Canvas2D& cv, float s, int32_t level) {
    const Rgba cols[3] = {kGreen, {0.95f, 0.6f, 0.15f}, kRed};
    float c = 50.f * s;
    cv.Polygon({c - 40.f * s, 8.f * s, c + 40.f * s, 8.f * s, c + 40.f * s, 50.f * s, c, 94.f * s, c - 40.f * s, 50.f * s}, kOutline);
    cv.Polygon({c - 35.f * s, 13.f * s, c + 35.f * s, 13.f * s, c + 35.f * s, 48.f * s, c, 87.f * s, c - 35.f * s, 48.f * s}, cols[level]);
    for (int32_t i = 0; i <= level; ++i) {
        float x = c + (static_cast<float>(i) - level * 0.5f) * 22.f * s;
        DrawStar(cv, x, 42.f * s, 12.f * s, kWhite);
    }
}

void DrawIcon(Canvas2D& cv, float s, const std::string& name) {
    float c = 50.f * s;
    if (name == "IconAirforce") {
        cv.Circle(c, c, 46.f * s, {0.25f, 0.45f, 0.8f});
        cv.Polygon({c, 12.f * s, c + 8.f * s, c, c + 40.f * s, c + 10.f * s, c + 8.f * s, c + 16.f * s, c + 6.f * s, 80.f * s,
                    c - 6.f * s, 80.f * s, c - 8.f * s, c + 16.f * s, c - 40.f * s, c + 10.f * s, c - 8.f * s, c}, kWhite);
    } else {
        cv.Circle(c, c, 46.f * s, name == "IconCarrier" ? Rgba{0.85f, 0.55f, 0.15f} : Rgba{0.3f, 0.6f, 0.3f});
        cv.Circle(c, 34.f * s, 13.f * s, kWhite);
        cv.Box(c - 20.f * s, 50.f * s, c + 20.f * s, 80.f * s, 10.f * s, kWhite);
    }
}

// A support on the battle's side bar: a round badge in the support's colour with its sign.
void DrawSupport(Canvas2D& cv, float s, const std::string& kind) {
    const float c = 50.f * s;
    Rgba tone = kind == "level_up" ? Rgba{0.3f, 0.7f, 0.3f}
              : kind == "freeze"   ? Rgba{0.3f, 0.65f, 0.95f}
              : kind == "coinX5"   ? Rgba{0.95f, 0.7f, 0.15f}
                                   : Rgba{0.8f, 0.3f, 0.3f};
    DrawRoundButton(cv, s, tone);
    if (kind == "level_up") {  // a double chevron pointing up
        for (float dy : {0.f, 22.f}) {
            cv.Line(c - 24.f * s, c + 6.f * s + dy * s - 10.f * s, c, c - 18.f * s + dy * s - 10.f * s, 10.f * s, kWhite);
            cv.Line(c, c - 18.f * s + dy * s - 10.f * s, c + 24.f * s, c + 6.f * s + dy * s - 10.f * s, 10.f * s, kWhite);
        }
    } else if (kind == "freeze") {  // a snowflake
        for (int32_t i = 0; i < 3; ++i) {
            const float a = kPi * static_cast<float>(i) / 3.f + kPi / 6.f;
            const float dx = std::cos(a) * 30.f * s, dy = std::sin(a) * 30.f * s;
            cv.Line(c - dx, c - dy, c + dx, c + dy, 7.f * s, kWhite);
        }
        cv.Circle(c, c, 8.f * s, kWhite);
    } else if (kind == "coinX5") {  // a coin with a five-fold mark
        cv.Circle(c - 8.f * s, c + 2.f * s, 24.f * s, {0.72f, 0.5f, 0.1f});
        cv.Circle(c - 8.f * s, c + 2.f * s, 20.f * s, {1.f, 0.85f, 0.35f});
        cv.Line(c + 12.f * s, c - 26.f * s, c + 34.f * s, c - 4.f * s, 7.f * s, kWhite);
        cv.Line(c + 34.f * s, c - 26.f * s, c + 12.f * s, c - 4.f * s, 7.f * s, kWhite);
    } else {  // home defense: a shield
        cv.Polygon({c - 26.f * s, c - 26.f * s, c + 26.f * s, c - 26.f * s, c + 26.f * s, c + 2.f * s, c, c + 30.f * s,
                    c - 26.f * s, c + 2.f * s}, kWhite);
        cv.Polygon({c - 18.f * s, c - 19.f * s, c + 18.f * s, c - 19.f * s, c + 18.f * s, c, c, c + 21.f * s, c - 18.f * s, c},
                   tone);
        cv.Box(c - 4.f * s, c - 14.f * s, c + 4.f * s, c + 12.f * s, 2.f * s, kWhite);
    }
}

void DrawUi(Canvas2D& cv, float s, const std::string& name) {
    float c = 50.f * s;
    if (name == "BarBack") {
        cv.Fill({0.1f, 0.1f, 0.1f, 0.85f});
    } else if (name == "BarFill") {
        cv.Fill({0.35f, 0.85f, 0.3f, 1.f});
        cv.Box(0.f, 0.f, static_cast<float>(cv.width), cv.height * 0.35f, 0.f, Alpha(kWhite, 0.3f));
    } else if (name == "Board") {
        // Dark wood inside a lighter frame, so the white popup texts stand out on it.
        cv.Box(2.f * s, 2.f * s, 98.f * s, 98.f * s, 10.f * s, {0.62f, 0.42f, 0.2f});
        cv.Box(6.f * s, 6.f * s, 94.f * s, 94.f * s, 8.f * s, {0.24f, 0.17f, 0.13f});
        cv.Box(6.f * s, 6.f * s, 94.f * s, 20.f * s, 8.f * s, Alpha(kWhite, 0.06f));
    } else if (name == "Plate") {
        cv.Box(1.f * s, 1.f * s, 99.f * s, 99.f * s, 22.f * s, {0.08f, 0.1f, 0.16f, 0.72f});
    } else if (name == "Ribbon") {
        cv.Polygon({0.f, 30.f * s, 14.f * s, 30.f * s, 14.f * s, 78.f * s, 0.f, 78.f * s, 7.f * s, 54.f * s}, Shade(kRed, 0.7f));
        cv.Polygon({100.f * s, 30.f * s, 86.f * s, 30.f * s, 86.f * s, 78.f * s, 100.f * s, 78.f * s, 93.f * s, 54.f * s}, Shade(kRed, 0.7f));
        cv.Box(8.f * s, 22.f * s, 92.f * s, 72.f * s, 4.f * s, kRed);
    } else if (name == "ButtonClose") {
        DrawRoundButton(cv, s, kRed);
        cv.Line(c - 18.f * s, c - 20.f * s, c + 18.f * s, c + 16.f * s, 10.f * s, kWhite);
        cv.Line(c + 18.f * s, c - 20.f * s, c - 18.f * s, c + 16.f * s, 10.f * s, kWhite);
    } else if (name == "ButtonPause") {
        DrawRoundButton(cv, s, {0.25f, 0.55f, 0.9f});
        cv.Box(c - 18.f * s, c - 22.f * s, c - 6.f * s, c + 18.f * s, 3.f * s, kWhite);
        cv.Box(c + 6.f * s, c - 22.f * s, c + 18.f * s, c + 18.f * s, 3.f * s, kWhite);
    } else if (name == "ButtonStart") {
        DrawPlateButton(cv, s, {0.3f, 0.7f, 0.25f});
    } else if (name == "Button") {
        DrawPlateButton(cv, s, {0.25f, 0.5f, 0.85f});
    } else if (name == "SpeedNormal" || name == "SpeedFast") {
        DrawRoundButton(cv, s, name == "SpeedFast" ? Rgba{0.95f, 0.55f, 0.15f} : Rgba{0.25f, 0.55f, 0.9f});
        if (name == "SpeedNormal") {
            cv.Polygon({c - 14.f * s, c - 22.f * s, c + 20.f * s, c - 2.f * s, c - 14.f * s, c + 18.f * s}, kWhite);
        } else {
            cv.Polygon({c - 26.f * s, c - 20.f * s, c, c - 2.f * s, c - 26.f * s, c + 16.f * s}, kWhite);
            cv.Polygon({c - 2.f * s, c - 20.f * s, c + 24.f * s, c - 2.f * s, c - 2.f * s, c + 16.f * s}, kWhite);
        }
    } else if (name == "Coin") {
        DrawCoin(cv, s);
    } else if (name == "CoinX5") {
        DrawCoin(cv, s * 0.8f);
        cv.Circle(74.f * s, 74.f * s, 24.f * s, kRed);
        for (int32_t i = 0; i < 5; ++i) {  // five pips: five-fold coins
            float a = -kPi * 0.5f + 2.f * kPi * static_cast<float>(i) / 5.f;
            cv.Circle(74.f * s + std::cos(a) * 12.f * s, 74.f * s + std::sin(a) * 12.f * s, 4.f * s, kWhite);
        }
    } else if (name == "Heart") {
        DrawHeart(cv, s, {0.9f, 0.2f, 0.3f});
    } else if (name == "Dim") {
        cv.Fill(kWhite);
    } else if (name.rfind("Difficulty_", 0) == 0) {
        DrawDifficulty(cv, s, name == "Difficulty_Easy" ? 0 : name == "Difficulty_Normal" ? 1 : 2);
    } else if (name == "Logo") {
        cv.Polygon({c, 4.f * s, 94.f * s, 30.f * s, 80.f * s, 80.f * s, c, 96.f * s, 20.f * s, 80.f * s, 6.f * s, 30.f * s}, {0.2f, 0.3f, 0.5f});
        cv.Polygon({c, 14.f * s, 84.f * s, 34.f * s, 72.f * s, 74.f * s, c, 86.f * s, 28.f * s, 74.f * s, 16.f * s, 34.f * s}, {0.3f, 0.5f, 0.8f});
        DrawStar(cv, c, 50.f * s, 24.f * s, kGold);
    } else if (name == "Ice") {
        cv.Circle(c, c, 46.f * s, {0.6f, 0.85f, 1.f, 0.9f});
        for (int32_t i = 0; i < 3; ++i) {
            float a = kPi * static_cast<float>(i) / 3.f;
            cv.Line(c - std::cos(a) * 34.f * s, c - std::sin(a) * 34.f * s, c + std::cos(a) * 34.f * s, c + std::sin(a) * 34.f * s, 6.f * s, kWhite);
        }
    } else if (name == "Lock") {
        cv.Ring(c, 62.f * s, 18.f * s, 7.f * s, {0.75f, 0.75f, 0.78f});
        cv.Box(26.f * s, 14.f * s, 74.f * s, 58.f * s, 8.f * s, {0.85f, 0.65f, 0.2f});
        cv.Circle(c, 38.f * s, 6.f * s, kOutline);
    } else if (name == "Star") {
        DrawStar(cv, c, c, 46.f * s, kOutline);
        DrawStar(cv, c, c, 40.f * s, kGold);
    } else if (name.rfind("LevelButton_", 0) == 0) {
        const int stars = std::atoi(name.c_str() + 12);
        cv.Box(6.f * s, 6.f * s, 94.f * s, 94.f * s, 16.f * s, kOutline);
        cv.Box(10.f * s, 10.f * s, 90.f * s, 90.f * s, 14.f * s, stars > 0 ? Rgba{0.3f, 0.62f, 0.95f} : Rgba{0.45f, 0.5f, 0.58f});
        for (int i = 0; i < 3; ++i)
            DrawStar(cv, 28.f * s + 22.f * s * static_cast<float>(i), 22.f * s, 9.f * s,
                     i < stars ? kGold : Rgba{0.25f, 0.28f, 0.34f});
    } else if (name == "Wheel") {
        // Eight sectors whose edges lie on multiples of 45 degrees, as the spin's sector table has them.
        const Rgba tones[4] = {{0.95f, 0.75f, 0.2f}, {0.85f, 0.25f, 0.25f}, {0.25f, 0.55f, 0.9f}, {0.3f, 0.7f, 0.35f}};
        cv.Circle(c, c, c * 0.99f, kOutline);
        for (int k = 0; k < 8; ++k) {
            std::vector<float> pts{c, c};
            for (int i = 0; i <= 12; ++i) {
                float a = (45.f * static_cast<float>(k) + 45.f * static_cast<float>(i) / 12.f) * kPi / 180.f;
                pts.push_back(c + std::cos(a) * c * 0.93f);
                pts.push_back(c + std::sin(a) * c * 0.93f);
            }
            cv.Polygon(pts, tones[k % 4]);
        }
        for (int k = 0; k < 8; ++k) {
            float a = 45.f * static_cast<float>(k) * kPi / 180.f;
            cv.Line(c, c, c + std::cos(a) * c * 0.93f, c + std::sin(a) * c * 0.93f, 3.f * s, kOutline);
        }
        cv.Circle(c, c, c * 0.14f, kOutline);
        cv.Circle(c, c, c * 0.1f, kGold);
    } else if (name == "WheelSlot") {
        // Round, so it looks the same however far the wheel has turned.
        cv.Circle(c, c, c * 0.96f, {0.f, 0.f, 0.f, 0.45f});
        cv.Ring(c, c, c * 0.9f, 3.f * s, {1.f, 1.f, 1.f, 0.85f});
    } else if (name == "WheelPointer") {
        // Points down at the wheel (rows run top to bottom).
        cv.Polygon({10.f * s, 10.f * s, 90.f * s, 10.f * s, c, 92.f * s}, kOutline);
        cv.Polygon({20.f * s, 16.f * s, 80.f * s, 16.f * s, c, 80.f * s}, {0.9f, 0.15f, 0.15f});
    } else if (name == "Ray") {
        for (int i = 0; i < 12; ++i) {
            float a = 2.f * kPi * static_cast<float>(i) / 12.f;
            cv.Line(c, c, c + std::cos(a) * c * 0.98f, c + std::sin(a) * c * 0.98f, 14.f * s, {1.f, 0.92f, 0.45f, 0.45f});
        }
    } else if (name == "Tutorial_1" || name == "Tutorial_2") {
        // A small picture of the field: a road to the home, and what to do on it.
        cv.Box(0.f, 0.f, static_cast<float>(cv.width), static_cast<float>(cv.height), 12.f, {0.38f, 0.62f, 0.3f});
        const float h = static_cast<float>(cv.height);
        cv.Line(0.f, h * 0.5f, cv.width * 0.8f, h * 0.5f, h * 0.16f, {0.78f, 0.66f, 0.46f});
        cv.Box(cv.width * 0.8f, h * 0.32f, cv.width * 0.95f, h * 0.68f, 8.f, {0.55f, 0.4f, 0.3f});
        if (name == "Tutorial_1") {
            for (int i = 0; i < 3; ++i) {  // build spots beside the road, one with a defender
                float x = cv.width * (0.2f + 0.22f * static_cast<float>(i));
                cv.Circle(x, h * 0.75f, h * 0.08f, {0.55f, 0.45f, 0.3f});
                if (i == 1) cv.Circle(x, h * 0.75f, h * 0.06f, {0.25f, 0.45f, 0.8f});
            }
        } else {
            for (int i = 0; i < 4; ++i) {  // enemies on the road, a blast among them
                float x = cv.width * (0.12f + 0.15f * static_cast<float>(i));
                cv.Circle(x, h * 0.5f, h * 0.05f, {0.8f, 0.25f, 0.2f});
            }
            cv.Circle(cv.width * 0.4f, h * 0.5f, h * 0.14f, {1.f, 0.7f, 0.2f, 0.7f});
        }
    } else if (name == "Slot") {  // the frame a defender's picture sits in on the build bar
        cv.Box(3.f * s, 3.f * s, 97.f * s, 97.f * s, 16.f * s, {0.55f, 0.42f, 0.22f});
        cv.Box(8.f * s, 8.f * s, 92.f * s, 92.f * s, 12.f * s, {0.2f, 0.24f, 0.3f});
        cv.Box(8.f * s, 8.f * s, 92.f * s, 30.f * s, 12.f * s, Alpha(kWhite, 0.08f));
    } else if (name.rfind("Support_", 0) == 0) {
        DrawSupport(cv, s, name.substr(8));
    } else if (name == "Gem") {
        cv.Polygon({c - 40.f * s, 36.f * s, c - 20.f * s, 14.f * s, c + 20.f * s, 14.f * s, c + 40.f * s, 36.f * s, c, 90.f * s}, {0.2f, 0.75f, 0.9f});
        cv.Polygon({c - 20.f * s, 36.f * s, c, 14.f * s, c + 20.f * s, 36.f * s, c, 90.f * s}, {0.5f, 0.9f, 1.f});
    } else {
        DrawIcon(cv, s, name);
    }
}

// Picture for one catalogue path; `cv` arrives transparent.
// A strip of packed earth that tiles along x: darker edges, a lighter wheel track in the middle.
void DrawRoadStrip(Canvas2D& cv) {
    for (int32_t y = 0; y < cv.height; ++y) {
        float v = std::fabs((y + 0.5f) / static_cast<float>(cv.height) - 0.5f) * 2.f;  // 0 centre, 1 edge
        Rgba col = Mix({0.78f, 0.66f, 0.46f, 1.f}, {0.55f, 0.43f, 0.28f, 1.f}, Clamp01((v - 0.55f) * 2.2f));
        if (v > 0.92f) col.a = Clamp01((1.f - v) * 12.f);
        for (int32_t x = 0; x < cv.width; ++x) cv.Blend(x, y, col, 1.f);
    }
}

void DrawRoadJoint(Canvas2D& cv) {
    float c = cv.width * 0.5f;
    cv.Circle(c, c, c * 0.98f, {0.55f, 0.43f, 0.28f, 1.f});
    cv.Circle(c, c, c * 0.8f, {0.78f, 0.66f, 0.46f, 1.f});
}

void Draw(Canvas2D& cv, const std::string& path) {
    const float s = static_cast<float>(std::min(cv.width, cv.height)) / 100.f;
    const size_t slash = path.find('/');
    const std::string folder = path.substr(0, slash), name = path.substr(slash + 1);
    if (folder == "BG") {
        DrawLand(cv, std::atoi(name.c_str() + 5));
    } else if (folder == "Enemies") {
        if (name == "Shadow") cv.Ellipse(50.f * s, 0.5f * cv.height, 46.f * s, 0.45f * cv.height, kWhite);
        else if (name == "Soldier") DrawSoldier(cv, s, 1, {0.45f, 0.5f, 0.3f});
        else if (name.rfind("Soldier_Walk_", 0) == 0) DrawSoldier(cv, s, std::atoi(name.c_str() + 13) - 1, {0.45f, 0.5f, 0.3f});
        else {
            int32_t v = name.back() - '1';
            const Rgba tones[5] = {{0.55f, 0.6f, 0.35f}, {0.7f, 0.6f, 0.4f}, {0.4f, 0.45f, 0.5f}, {0.5f, 0.35f, 0.3f}, {0.3f, 0.35f, 0.3f}};
            Rgba tone = tones[v % 5];
            if (name.rfind("Car_", 0) == 0) DrawCar(cv, s, tone, v);
            else if (name.rfind("Tank_", 0) == 0) DrawTank(cv, s, tone, v);
            else DrawPlane(cv, s, Shade(tone, 1.2f), v);
        }
    } else if (folder == "Defenders") {
        if (name.rfind("Level_", 0) == 0) DrawLevelBadge(cv, s, std::atoi(name.c_str() + 6));
        else if (name == "Base") {
            cv.Circle(50.f * s, 50.f * s, 46.f * s, kOutline);
            cv.Circle(50.f * s, 50.f * s, 43.f * s, {0.5f, 0.52f, 0.55f});
            cv.Ring(50.f * s, 50.f * s, 34.f * s, 3.f * s, {0.38f, 0.4f, 0.42f});
        } else if (name == "MuzzleFlash") {
            DrawBurst(cv, s, {1.f, 0.85f, 0.3f, 0.95f}, kWhite, 5, 9);
        } else if (name == "LaserBeam") {
            for (int32_t y = 0; y < cv.height; ++y) {
                float d = std::fabs((y + 0.5f) / cv.height - 0.5f) * 2.f;
                Rgba col = Mix({1.f, 1.f, 1.f, 1.f}, {0.3f, 1.f, 1.f, 0.f}, Clamp01(d * 1.2f));
                for (int32_t x = 0; x < cv.width; ++x) cv.Blend(x, y, col, 1.f);
            }
        } else if (name == "Rocket") {
            float c = 50.f * s;
            cv.Polygon({c - 14.f * s, 14.f * s, c, 2.f * s, c + 14.f * s, 14.f * s}, {1.f, 0.6f, 0.2f});  // exhaust at the back
            cv.Box(c - 9.f * s, 10.f * s, c + 9.f * s, 78.f * s, 4.f * s, {0.9f, 0.9f, 0.9f});
            cv.Polygon({c - 9.f * s, 76.f * s, c + 9.f * s, 76.f * s, c, 98.f * s}, kRed);
            cv.Polygon({c - 9.f * s, 16.f * s, c - 22.f * s, 10.f * s, c - 9.f * s, 34.f * s}, kRed);
            cv.Polygon({c + 9.f * s, 16.f * s, c + 22.f * s, 10.f * s, c + 9.f * s, 34.f * s}, kRed);
        } else {
            for (int32_t k = 0; k < 6; ++k)
                if (name == std::array{"soldier_normal", "soldier_lazer", "soldier_gun_machine", "cannon", "rocket", "cannon_airplane"}[k])
                    DrawDefender(cv, s, k);
        }
    } else if (folder == "Effects") {
        if (name == "RangeCircle") {
            cv.Circle(cv.width * 0.5f, cv.height * 0.5f, cv.width * 0.49f, {1.f, 1.f, 1.f, 0.16f});
            cv.Ring(cv.width * 0.5f, cv.height * 0.5f, cv.width * 0.485f, 3.f, {1.f, 1.f, 1.f, 0.75f});
        } else if (name == "Scorch") {
            DrawScorch(cv, s);
        } else if (name == "SelectionRing") {
            float c = cv.width * 0.5f;
            for (int32_t i = 0; i < 12; ++i) {  // dashed ring
                float a0 = 2.f * kPi * static_cast<float>(i) / 12.f, a1 = a0 + 0.35f;
                cv.Line(c + std::cos(a0) * c * 0.9f, c + std::sin(a0) * c * 0.9f, c + std::cos(a1) * c * 0.9f,
                        c + std::sin(a1) * c * 0.9f, 10.f, {1.f, 0.9f, 0.2f, 0.95f});
            }
        } else {
            DrawEffect(cv, s, name);
        }
    } else if (folder == "Level") {
        if (name == "Home") DrawHome(cv, s);
        else if (name == "Road") DrawRoadStrip(cv);
        else if (name == "RoadJoint") DrawRoadJoint(cv);
        else if (name == "HomeLight") DrawGlow(cv);
        else if (name == "PlayerPos_Grass") DrawSpot(cv, s, {0.55f, 0.45f, 0.3f});
        else if (name == "PlayerPos_Sand") DrawSpot(cv, s, {0.8f, 0.65f, 0.4f});
        else if (name == "PlayerPos_Snow") DrawSpot(cv, s, {0.65f, 0.75f, 0.85f});
        else if (name == "PlayerPos_Stone") DrawSpot(cv, s, {0.5f, 0.5f, 0.52f});
        else DrawSpot(cv, s, {0.6f, 0.58f, 0.5f});
    } else if (folder == "UI") {
        DrawUi(cv, s, name);
    }
}

}  // namespace

std::vector<uint8_t> DrawSprite(const std::string& path, int32_t width, int32_t height) {
    Canvas2D cv(width, height);
    if (!DrawFrontEndArt(cv, path)) Draw(cv, path);
    return std::move(cv.rgba);
}

void GenerateArt() {
    const std::vector<SpriteEntry> entries = SpriteCatalogue();
    std::vector<std::vector<uint8_t>> pixels(entries.size());
    // The big backgrounds dominate the cost, so the work is spread over a few threads.
    ParallelFor(entries.size(), WorkerCount(8),
                [&](size_t i) { pixels[i] = DrawSprite(entries[i].path, entries[i].width, entries[i].height); });
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::Sprite sprite;
        sprite.width = entries[i].width;
        sprite.height = entries[i].height;
        sprite.rgba = std::move(pixels[i]);
        engine::Resources::RegisterSprite(entries[i].path, std::move(sprite));
    }
}

}  // namespace scenes
