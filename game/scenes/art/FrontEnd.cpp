// Pictures of the menus: the four world tiles and the shade of a locked one, the menu
// backdrop, the drifting clouds over the battle, the pieces a popup board is framed with, the
// difficulty switches, the gift boxes, and the level board's arrows, page dots and padlock.
#include "game/scenes/art/FrontEnd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;

constexpr float kTau = 2.f * kPi;
constexpr int32_t kTileW = 340, kTileH = 420; // one pixel per canvas unit at 1080 lines
constexpr int32_t kPiecePx = 64;              // a board piece, drawn a little finer than shown

// Deterministic scatter, so every run draws the same pictures.
float Scatter01(uint32_t a, uint32_t b) {
    uint32_t x = a * 73856093U ^ b * 19349663U ^ 0x5bd1e995U;
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffff) / 16777215.f;
}

float RoundBoxSdf(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float qx = std::fabs(x - cx) - ((x1 - x0) * 0.5f - r), qy = std::fabs(y - cy) - ((y1 - y0) * 0.5f - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Every row, shaded from `top` at y0 to `bottom` at y1 and flat beyond them, so nothing drawn
// later can leave a hole.
void Gradient(Canvas2D& cv, float y0, float y1, Rgba top, Rgba bottom) {
    for (int32_t y = 0; y < cv.height; ++y) {
        const Rgba c = Mix(top, bottom, Clamp01((static_cast<float>(y) + 0.5f - y0) / (y1 - y0)));
        for (int32_t x = 0; x < cv.width; ++x) cv.Blend(x, y, c, 1.f);
    }
}

// A disc whose outer `soft` part of the radius fades out: clouds and glows have no hard rim.
void SoftDisc(Canvas2D& cv, float cx, float cy, float r, Rgba c, float soft) {
    const int32_t x0 = std::max(0, static_cast<int32_t>(cx - r)),
                  x1 = std::min(cv.width - 1, static_cast<int32_t>(cx + r));
    const int32_t y0 = std::max(0, static_cast<int32_t>(cy - r)),
                  y1 = std::min(cv.height - 1, static_cast<int32_t>(cy + r));
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            float k = Clamp01((1.f - d) / soft);
            k = k * k * (3.f - 2.f * k);
            if (k > 0.f) cv.Blend(x, y, c, k);
        }
}

// A flat-bottomed heap of puffs, `w` pixels wide.
void Cloud(Canvas2D& cv, float cx, float cy, float w, Rgba c, float soft) {
    const float r = w * 0.22f;
    const float puffs[5][3] = {
        {-0.32f, 0.1f, 0.8f}, {-0.12f, -0.12f, 1.1f}, {0.12f, -0.2f, 1.25f}, {0.32f, 0.02f, 0.9f}, {0.f, 0.12f, 1.f}};
    for (const auto& p : puffs) {
        if (soft > 0.f)
            SoftDisc(cv, cx + p[0] * w, cy + p[1] * w, r * p[2], c, soft);
        else
            cv.Circle(cx + p[0] * w, cy + p[1] * w, r * p[2], c);
    }
}

// Ground below a wavy line: `base` with two swells of `amp` pixels.
void Hill(Canvas2D& cv, float base, float amp, float freq, float phase, Rgba c) {
    for (int32_t x = 0; x < cv.width; ++x) {
        const float fx = static_cast<float>(x) / static_cast<float>(cv.width);
        const float top = base - amp * (0.6f * std::sin(kTau * freq * fx + phase) +
                                        0.4f * std::sin(kTau * freq * 2.3f * fx + phase * 1.7f));
        for (int32_t y = std::max(0, static_cast<int32_t>(top) - 1); y < cv.height; ++y)
            cv.Blend(x, y, c, Clamp01(static_cast<float>(y) + 1.f - top));
    }
}

// Keeps what lies inside the rounded box; the rest turns transparent.
void Mask(Canvas2D& cv, float x0, float y0, float x1, float y1, float r) {
    for (int32_t y = 0; y < cv.height; ++y)
        for (int32_t x = 0; x < cv.width; ++x) {
            const float cov = Clamp01(
                0.5f - RoundBoxSdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0, y0, x1, y1, r));
            uint8_t& a = cv.rgba[(static_cast<size_t>(y) * cv.width + x) * 4 + 3];
            a = static_cast<uint8_t>(static_cast<float>(a) * cov + 0.5f);
        }
}

// Paints everything at least `from` pixels inside the rounded box's edge.
void Inset(Canvas2D& cv, float x0, float y0, float x1, float y1, float r, float from, float to, Rgba c) {
    for (int32_t y = 0; y < cv.height; ++y)
        for (int32_t x = 0; x < cv.width; ++x) {
            const float depth =
                -RoundBoxSdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0, y0, x1, y1, r);
            const float cov = Clamp01(depth - from + 0.5f) * Clamp01(to - depth + 0.5f);
            if (cov > 0.f) cv.Blend(x, y, c, cov);
        }
}

void Road(Canvas2D& cv, const std::vector<float>& xy, float width, Rgba edge, Rgba top) {
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i + 3 < xy.size(); i += 2)
            cv.Line(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], pass == 0 ? width : width * 0.72f, pass == 0 ? edge : top);
}

// ---- scenery ------------------------------------------------------------------------------

void RoundTree(Canvas2D& cv, float x, float y, float r) {
    cv.Ellipse(x, y + r * 0.9f, r * 0.9f, r * 0.3f, {0.f, 0.f, 0.f, 0.18f});
    cv.Box(x - r * 0.14f, y, x + r * 0.14f, y + r * 0.9f, 2.f, {0.45f, 0.3f, 0.18f});
    cv.Circle(x, y - r * 0.1f, r, {0.16f, 0.42f, 0.18f});
    cv.Circle(x - r * 0.25f, y - r * 0.35f, r * 0.6f, {0.25f, 0.55f, 0.24f});
}

void Pine(Canvas2D& cv, float x, float y, float h) {
    cv.Box(x - h * 0.05f, y - h * 0.15f, x + h * 0.05f, y, 1.f, {0.35f, 0.25f, 0.18f});
    for (int32_t k = 0; k < 3; ++k) {
        const float top = y - h + h * 0.25f * static_cast<float>(k), bottom = top + h * 0.45f;
        const float half = h * (0.2f + 0.08f * static_cast<float>(k));
        cv.Polygon({x, top, x + half, bottom, x - half, bottom}, {0.12f, 0.34f, 0.3f});
        cv.Polygon({x, top, x + half * 0.45f, top + h * 0.2f, x - half * 0.6f, top + h * 0.18f}, {0.95f, 0.97f, 1.f});
    }
}

void Cactus(Canvas2D& cv, float x, float y, float h) {
    const Rgba green{0.3f, 0.56f, 0.3f}, dark{0.2f, 0.42f, 0.22f};
    const float w = h * 0.16f;
    cv.Ellipse(x, y, w * 1.8f, w * 0.4f, {0.f, 0.f, 0.f, 0.15f});
    cv.Box(x - w, y - h, x + w, y, w, green);
    cv.Box(x - w * 3.f, y - h * 0.62f, x - w * 1.7f, y - h * 0.3f, w * 0.6f, green);
    cv.Box(x - w * 3.f, y - h * 0.36f, x - w * 0.5f, y - h * 0.24f, w * 0.4f, green);
    cv.Box(x + w * 1.7f, y - h * 0.75f, x + w * 3.f, y - h * 0.42f, w * 0.6f, green);
    cv.Box(x + w * 0.5f, y - h * 0.48f, x + w * 3.f, y - h * 0.36f, w * 0.4f, green);
    cv.Line(x + w * 0.3f, y - h + w, x + w * 0.3f, y - w, w * 0.35f, dark);
}

void Mountain(Canvas2D& cv, float x, float base, float halfWidth, float height, Rgba rock) {
    const float peak = base - height;
    cv.Polygon({x, peak, x + halfWidth, base, x - halfWidth, base}, rock);
    cv.Polygon({x, peak, x + halfWidth, base, x + halfWidth * 0.1f, base}, Shade(rock, 0.82f)); // the shaded flank
    const float snow = height * 0.32f, k = snow / height;
    cv.Polygon({x, peak, x + halfWidth * k, peak + snow, x + halfWidth * k * 0.4f, peak + snow * 0.8f, x,
                peak + snow * 1.05f, x - halfWidth * k * 0.5f, peak + snow * 0.75f, x - halfWidth * k, peak + snow},
               {0.96f, 0.98f, 1.f});
}

// Battlements along the top of a wall from x0 to x1.
void Crenels(Canvas2D& cv, float x0, float x1, float top, float size, Rgba c) {
    for (float x = x0; x + size * 0.9f <= x1 + 0.5f; x += size * 1.8f)
        cv.Box(x, top - size, x + size, top + 1.f, 1.f, c);
}

// ---- world tiles --------------------------------------------------------------------------

void GreenValley(Canvas2D& cv) {
    Gradient(cv, 0.f, 240.f, {0.4f, 0.7f, 0.95f}, {0.8f, 0.92f, 0.99f});
    SoftDisc(cv, 262.f, 120.f, 54.f, {1.f, 0.97f, 0.75f, 0.7f}, 0.8f);
    cv.Circle(262.f, 120.f, 24.f, {1.f, 0.9f, 0.45f});
    Cloud(cv, 88.f, 140.f, 96.f, {1.f, 1.f, 1.f, 0.95f}, 0.f);
    Cloud(cv, 215.f, 176.f, 62.f, {1.f, 1.f, 1.f, 0.9f}, 0.f);
    Hill(cv, 226.f, 18.f, 1.2f, 0.6f, {0.5f, 0.72f, 0.46f});
    Hill(cv, 262.f, 20.f, 0.9f, 2.2f, {0.38f, 0.66f, 0.3f});
    Hill(cv, 318.f, 12.f, 0.7f, 4.f, {0.31f, 0.58f, 0.24f});
    Road(cv, {60.f, 430.f, 110.f, 370.f, 220.f, 330.f, 200.f, 280.f, 160.f, 246.f}, 30.f, {0.66f, 0.52f, 0.32f},
         {0.88f, 0.76f, 0.52f});
    // A small keep on the far hill, flying the home colours.
    const Rgba stone{0.74f, 0.71f, 0.66f};
    cv.Box(138.f, 206.f, 176.f, 246.f, 2.f, stone);
    Crenels(cv, 138.f, 176.f, 206.f, 8.f, stone);
    cv.Box(150.f, 226.f, 164.f, 246.f, 6.f, {0.3f, 0.24f, 0.2f});
    cv.Line(157.f, 168.f, 157.f, 200.f, 2.5f, {0.25f, 0.2f, 0.16f});
    cv.Polygon({158.f, 168.f, 182.f, 175.f, 158.f, 183.f}, {0.86f, 0.2f, 0.18f});
    for (const auto& t : {std::array<float, 3>{40.f, 282.f, 17.f},
                          {82.f, 306.f, 22.f},
                          {288.f, 288.f, 22.f},
                          {312.f, 330.f, 15.f},
                          {262.f, 352.f, 24.f}})
        RoundTree(cv, t[0], t[1], t[2]);
    for (uint32_t i = 0; i < 26; ++i) {
        const float x = Scatter01(i, 1) * kTileW, y = 290.f + Scatter01(i, 2) * 120.f;
        cv.Circle(x, y, 2.6f, i % 3 ? Rgba{1.f, 0.9f, 0.3f} : Rgba{1.f, 1.f, 1.f});
    }
}

void DesertStorm(Canvas2D& cv) {
    Gradient(cv, 0.f, 250.f, {0.96f, 0.62f, 0.36f}, {1.f, 0.88f, 0.64f});
    SoftDisc(cv, 170.f, 170.f, 90.f, {1.f, 0.96f, 0.8f, 0.8f}, 0.7f);
    cv.Circle(170.f, 170.f, 40.f, {1.f, 0.95f, 0.72f});
    const Rgba mesa{0.76f, 0.42f, 0.28f};
    cv.Polygon({0.f, 236.f, 0.f, 176.f, 26.f, 170.f, 74.f, 170.f, 96.f, 236.f}, mesa);
    cv.Polygon({230.f, 236.f, 252.f, 186.f, 300.f, 182.f, 322.f, 196.f, 340.f, 196.f, 340.f, 236.f}, Shade(mesa, 0.9f));
    Hill(cv, 248.f, 16.f, 1.1f, 1.f, {0.96f, 0.8f, 0.52f});
    Hill(cv, 292.f, 22.f, 0.8f, 3.f, {0.92f, 0.72f, 0.42f});
    Hill(cv, 348.f, 14.f, 0.6f, 5.f, {0.87f, 0.65f, 0.37f});
    for (int32_t i = 0; i < 3; ++i) { // wind ripples on the dunes
        const float y = 300.f + 26.f * static_cast<float>(i);
        cv.Line(30.f + 40.f * static_cast<float>(i), y, 140.f + 40.f * static_cast<float>(i), y - 8.f, 3.f,
                {1.f, 0.9f, 0.68f, 0.7f});
    }
    Cactus(cv, 62.f, 318.f, 86.f);
    Cactus(cv, 292.f, 350.f, 64.f);
    Cactus(cv, 236.f, 268.f, 34.f);
    // The storm: sand blowing in from the left.
    for (uint32_t i = 0; i < 5; ++i)
        SoftDisc(cv, -10.f + 40.f * static_cast<float>(i), 250.f + 30.f * Scatter01(i, 9), 46.f,
                 {1.f, 0.9f, 0.7f, 0.35f}, 0.9f);
}

void FrozenPass(Canvas2D& cv) {
    Gradient(cv, 0.f, 260.f, {0.46f, 0.62f, 0.86f}, {0.84f, 0.91f, 0.99f});
    Mountain(cv, 70.f, 250.f, 110.f, 120.f, {0.64f, 0.71f, 0.84f});
    Mountain(cv, 270.f, 250.f, 120.f, 140.f, {0.62f, 0.69f, 0.83f});
    Mountain(cv, 20.f, 290.f, 130.f, 175.f, {0.44f, 0.52f, 0.68f});
    Mountain(cv, 330.f, 290.f, 140.f, 190.f, {0.42f, 0.5f, 0.66f});
    Hill(cv, 300.f, 10.f, 0.8f, 1.f, {0.84f, 0.9f, 0.97f});
    Hill(cv, 330.f, 12.f, 0.6f, 3.f, {0.95f, 0.97f, 1.f});
    Road(cv, {170.f, 430.f, 150.f, 370.f, 190.f, 320.f, 172.f, 280.f}, 24.f, {0.66f, 0.74f, 0.86f},
         {0.8f, 0.86f, 0.94f});
    for (const auto& p : {std::array<float, 3>{40.f, 330.f, 62.f},
                          {84.f, 364.f, 76.f},
                          {280.f, 336.f, 70.f},
                          {316.f, 378.f, 58.f},
                          {236.f, 306.f, 40.f}})
        Pine(cv, p[0], p[1], p[2]);
    for (uint32_t i = 0; i < 40; ++i)
        cv.Circle(Scatter01(i, 3) * kTileW, Scatter01(i, 4) * 330.f, 1.5f + 1.8f * Scatter01(i, 5),
                  {1.f, 1.f, 1.f, 0.85f});
}

void IronCitadel(Canvas2D& cv) {
    Gradient(cv, 0.f, 270.f, {0.18f, 0.16f, 0.28f}, {0.66f, 0.32f, 0.26f});
    for (uint32_t i = 0; i < 4; ++i)
        Cloud(cv, 30.f + 95.f * static_cast<float>(i), 70.f + 30.f * Scatter01(i, 6), 120.f,
              {0.26f, 0.23f, 0.34f, 0.8f}, 0.6f);
    // The rock it stands on, and the forge-lit ground below.
    cv.Polygon({0.f, 420.f, 0.f, 300.f, 60.f, 262.f, 280.f, 258.f, 340.f, 296.f, 340.f, 420.f}, {0.22f, 0.2f, 0.24f});
    for (const auto& c : {std::array<float, 4>{40.f, 330.f, 90.f, 360.f},
                          {90.f, 360.f, 120.f, 400.f},
                          {250.f, 320.f, 300.f, 350.f},
                          {300.f, 350.f, 290.f, 400.f}})
        cv.Line(c[0], c[1], c[2], c[3], 3.f, {1.f, 0.5f, 0.15f, 0.85f});
    const Rgba steel{0.5f, 0.53f, 0.6f}, dark{0.36f, 0.38f, 0.45f};
    cv.Box(36.f, 222.f, 304.f, 272.f, 0.f, dark); // the curtain wall
    Crenels(cv, 36.f, 304.f, 222.f, 10.f, dark);
    cv.Box(78.f, 168.f, 122.f, 272.f, 0.f, steel); // two flanking towers
    cv.Box(218.f, 168.f, 262.f, 272.f, 0.f, steel);
    Crenels(cv, 78.f, 122.f, 168.f, 9.f, steel);
    Crenels(cv, 218.f, 262.f, 168.f, 9.f, steel);
    cv.Box(130.f, 150.f, 210.f, 272.f, 0.f, Shade(steel, 1.1f)); // the keep
    cv.Box(190.f, 150.f, 210.f, 272.f, 0.f, steel);
    Crenels(cv, 130.f, 210.f, 150.f, 10.f, Shade(steel, 1.1f));
    cv.Box(152.f, 96.f, 188.f, 150.f, 0.f, steel); // the watchtower
    Crenels(cv, 152.f, 188.f, 96.f, 8.f, steel);
    cv.Line(256.f, 126.f, 256.f, 160.f, 2.5f, {0.2f, 0.2f, 0.22f});
    cv.Polygon({257.f, 126.f, 282.f, 134.f, 257.f, 142.f}, {0.85f, 0.16f, 0.16f});
    cv.Box(156.f, 222.f, 184.f, 272.f, 12.f, {0.12f, 0.1f, 0.12f}); // the gate
    for (float x : {92.f, 232.f})
        cv.Polygon({x, 190.f, x + 16.f, 190.f, x + 16.f, 226.f, x + 8.f, 218.f, x, 226.f}, {0.8f, 0.15f, 0.15f});
    for (const auto& w :
         {std::array<float, 2>{148.f, 176.f}, {182.f, 176.f}, {165.f, 112.f}, {96.f, 242.f}, {236.f, 242.f}}) {
        SoftDisc(cv, w[0] + 4.f, w[1] + 6.f, 14.f, {1.f, 0.6f, 0.2f, 0.5f}, 1.f);
        cv.Box(w[0], w[1], w[0] + 9.f, w[1] + 13.f, 2.f, {1.f, 0.78f, 0.3f});
    }
}

// The card every world tile shares: the picture inside a gold frame, a band behind the world's
// name and a plate with a star behind its star total.
template <Painter Scene>
void WorldTile(Canvas2D& cv) {
    Scene(cv);
    const float w = static_cast<float>(cv.width), h = static_cast<float>(cv.height);
    cv.Box(14.f, 20.f, w - 14.f, 82.f, 16.f, {0.08f, 0.1f, 0.16f, 0.55f});
    cv.Box(40.f, 340.f, w - 40.f, 402.f, 18.f, {0.08f, 0.1f, 0.16f, 0.62f});
    cv.Star(74.f, 372.f, 21.f, {0.3f, 0.2f, 0.05f});
    cv.Star(74.f, 371.f, 17.f, {1.f, 0.8f, 0.22f});
    Mask(cv, 2.f, 2.f, w - 2.f, h - 2.f, 24.f);
    Inset(cv, 2.f, 2.f, w - 2.f, h - 2.f, 24.f, 0.f, 4.f, {0.14f, 0.1f, 0.06f});
    Inset(cv, 2.f, 2.f, w - 2.f, h - 2.f, 24.f, 4.f, 9.f, {0.96f, 0.8f, 0.4f});
    Inset(cv, 2.f, 2.f, w - 2.f, h - 2.f, 24.f, 9.f, 11.f, {0.45f, 0.3f, 0.1f, 0.8f});
}

// Over a locked world: the card greyed under a dark veil, and a padlock in the middle.
void WorldLocked(Canvas2D& cv) {
    const float w = static_cast<float>(cv.width), h = static_cast<float>(cv.height), c = w * 0.5f;
    cv.Box(2.f, 2.f, w - 2.f, h - 2.f, 24.f, {0.2f, 0.21f, 0.24f, 0.7f});
    cv.Ring(c, 186.f, 38.f, 14.f, {0.1f, 0.1f, 0.12f});
    cv.Ring(c, 186.f, 38.f, 9.f, {0.8f, 0.82f, 0.86f});
    cv.Box(c - 56.f, 182.f, c + 56.f, 278.f, 16.f, {0.1f, 0.1f, 0.12f});
    cv.Box(c - 51.f, 187.f, c + 51.f, 273.f, 13.f, {0.96f, 0.74f, 0.22f});
    cv.Box(c - 51.f, 187.f, c + 51.f, 206.f, 10.f, {1.f, 0.9f, 0.55f, 0.8f});
    cv.Circle(c, 224.f, 12.f, {0.25f, 0.16f, 0.05f});
    cv.Box(c - 5.f, 224.f, c + 5.f, 254.f, 3.f, {0.25f, 0.16f, 0.05f});
}

// ---- backdrops ----------------------------------------------------------------------------

// The menus' sky: deep blue above, clouds, and green hills along the bottom edge.
void MenuBackdrop(Canvas2D& cv) {
    const float w = static_cast<float>(cv.width), h = static_cast<float>(cv.height);
    Gradient(cv, 0.f, h, {0.14f, 0.32f, 0.62f}, {0.56f, 0.8f, 0.95f});
    SoftDisc(cv, w * 0.5f, h * 0.05f, h * 0.6f, {0.5f, 0.75f, 1.f, 0.25f}, 1.f);
    // Clear of the title in the middle of the top edge.
    const float clouds[][3] = {{0.08f, 0.18f, 0.2f}, {0.92f, 0.13f, 0.22f}, {0.3f, 0.55f, 0.14f}, {0.7f, 0.5f, 0.16f},
                               {0.5f, 0.66f, 0.12f}, {0.14f, 0.44f, 0.12f}, {0.86f, 0.4f, 0.14f}};
    for (const auto& k : clouds) Cloud(cv, k[0] * w, k[1] * h, k[2] * w, {1.f, 1.f, 1.f, 0.85f}, 0.35f);
    Hill(cv, h * 0.8f, h * 0.06f, 1.3f, 0.4f, {0.38f, 0.62f, 0.55f});
    Hill(cv, h * 0.88f, h * 0.05f, 0.9f, 2.f, {0.28f, 0.52f, 0.3f});
    Hill(cv, h * 0.96f, h * 0.03f, 0.6f, 4.f, {0.2f, 0.42f, 0.22f});
}

// Thin clouds drifting over the battle field: feathered, so they read as haze, not as shapes.
void BattleClouds(Canvas2D& cv) {
    const float w = static_cast<float>(cv.width), h = static_cast<float>(cv.height);
    for (uint32_t i = 0; i < 7; ++i) {
        const float cx = (0.08f + 0.14f * static_cast<float>(i) + 0.05f * Scatter01(i, 11)) * w;
        const float cy = (0.15f + 0.7f * Scatter01(i, 12)) * h;
        const float size = (0.12f + 0.06f * Scatter01(i, 13)) * w;
        Cloud(cv, cx, cy, size, {1.f, 1.f, 1.f, 0.75f}, 0.85f);
    }
}

// ---- popup boards -------------------------------------------------------------------------

// The frame of a board seen `depth` pixels in from its outer edge: a dark rim, light wood with
// a highlight, a dark inner line, then the dark wood the popup texts stand on.
constexpr Rgba kBoardFill{0.26f, 0.19f, 0.14f};
void BoardSection(Canvas2D& cv, float x, float y, int32_t px, int32_t py) {
    constexpr float kRadius = 36.f;
    const float depth = -RoundBoxSdf(x, y, 1.f, 1.f, 4000.f, 4000.f, kRadius);
    const struct {
        float from, to;
        Rgba c;
    } bands[] = {{0.f, 1e9f, {0.2f, 0.12f, 0.06f}},
                 {3.5f, 1e9f, {0.72f, 0.5f, 0.25f}},
                 {5.f, 9.f, {0.88f, 0.68f, 0.4f, 0.8f}},
                 {19.f, 1e9f, {0.15f, 0.1f, 0.06f}},
                 {22.f, 1e9f, kBoardFill}};
    for (const auto& b : bands) {
        const float cov = Clamp01(depth - b.from + 0.5f) * Clamp01(b.to - depth + 0.5f);
        if (cov > 0.f) cv.Blend(px, py, b.c, cov);
    }
}

// Where a piece of the frame sits: a corner is on the right or left and the bottom or top; an
// edge runs along x (top or bottom) or along y (left or right).
struct PieceAt {
    bool right = false, bottom = false, alongX = false, alongY = false;
};

// Each piece is drawn in its own orientation rather than turned at run time, so the pieces meet
// without a seam.
void BoardPiece(Canvas2D& cv, PieceAt at) {
    const float w = static_cast<float>(cv.width), h = static_cast<float>(cv.height);
    for (int32_t y = 0; y < cv.height; ++y)
        for (int32_t x = 0; x < cv.width; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float sx = at.alongX ? 2000.f : (at.right ? w - fx : fx);
            const float sy = at.alongY ? 2000.f : (at.bottom ? h - fy : fy);
            BoardSection(cv, sx, sy, x, y);
        }
}

// ---- buttons and boxes --------------------------------------------------------------------

// A difficulty switch: a round check slot on the left, the label lies right of it.
void DifficultySwitch(Canvas2D& cv, bool on) {
    const float w = static_cast<float>(cv.width), h = static_cast<float>(cv.height), r = h * 0.42f;
    const Rgba base = on ? Rgba{0.3f, 0.66f, 0.3f} : Rgba{0.22f, 0.33f, 0.54f};
    if (on) cv.Box(0.f, 0.f, w, h, r + 4.f, {1.f, 0.84f, 0.3f});
    const float in = on ? 5.f : 1.f;
    cv.Box(in, in + 4.f, w - in, h - in, r, Shade(base, 0.55f));
    cv.Box(in, in, w - in, h - in - 6.f, r, base);
    cv.Box(in + 14.f, in + 6.f, w - in - 14.f, h * 0.42f, r * 0.5f, {1.f, 1.f, 1.f, 0.14f});
    const float cx = h * 0.5f + 4.f, cy = h * 0.46f;
    cv.Circle(cx, cy, h * 0.27f, on ? Rgba{1.f, 1.f, 1.f} : Rgba{0.1f, 0.14f, 0.24f});
    cv.Ring(cx, cy, h * 0.27f, 3.f, on ? Rgba{0.16f, 0.42f, 0.18f} : Rgba{1.f, 1.f, 1.f, 0.6f});
    if (on) {
        cv.Line(cx - h * 0.13f, cy + h * 0.01f, cx - h * 0.03f, cy + h * 0.11f, h * 0.08f, {0.18f, 0.55f, 0.22f});
        cv.Line(cx - h * 0.03f, cy + h * 0.11f, cx + h * 0.14f, cy - h * 0.1f, h * 0.08f, {0.18f, 0.55f, 0.22f});
    }
}

void GiftBox(Canvas2D& cv) {
    const float s = static_cast<float>(std::min(cv.width, cv.height)) / 100.f;
    const Rgba red{0.86f, 0.2f, 0.26f}, gold{1.f, 0.8f, 0.25f};
    cv.Ellipse(50.f * s, 92.f * s, 40.f * s, 6.f * s, {0.f, 0.f, 0.f, 0.3f});
    cv.Box(14.f * s, 40.f * s, 86.f * s, 92.f * s, 6.f * s, Shade(red, 0.6f));
    cv.Box(16.f * s, 42.f * s, 84.f * s, 90.f * s, 5.f * s, red);
    cv.Box(60.f * s, 42.f * s, 84.f * s, 90.f * s, 5.f * s, Shade(red, 0.85f));
    cv.Box(8.f * s, 28.f * s, 92.f * s, 44.f * s, 5.f * s, Shade(red, 0.6f));
    cv.Box(10.f * s, 29.f * s, 90.f * s, 42.f * s, 4.f * s, Shade(red, 1.15f));
    cv.Box(43.f * s, 28.f * s, 57.f * s, 92.f * s, 2.f * s, gold);
    cv.Box(43.f * s, 28.f * s, 57.f * s, 34.f * s, 2.f * s, Shade(gold, 1.1f));
    // The bow: two loops and a knot.
    cv.Ellipse(36.f * s, 20.f * s, 14.f * s, 9.f * s, Shade(gold, 0.8f));
    cv.Ellipse(64.f * s, 20.f * s, 14.f * s, 9.f * s, Shade(gold, 0.8f));
    cv.Ellipse(37.f * s, 20.f * s, 8.f * s, 4.f * s, Shade(red, 0.7f));
    cv.Ellipse(63.f * s, 20.f * s, 8.f * s, 4.f * s, Shade(red, 0.7f));
    cv.Circle(50.f * s, 25.f * s, 7.f * s, gold);
    cv.Star(85.f * s, 14.f * s, 7.f * s, {1.f, 1.f, 0.85f});
}

// ---- level board --------------------------------------------------------------------------

// A round button with a chevron pointing to the hidden half of the level board.
void BoardArrow(Canvas2D& cv, bool right) {
    const float c = static_cast<float>(cv.width) * 0.5f, s = static_cast<float>(cv.width) / 128.f;
    cv.Circle(c, c + 5.f * s, 56.f * s, {0.f, 0.f, 0.f, 0.3f});
    cv.Circle(c, c, 56.f * s, {0.12f, 0.09f, 0.05f});
    cv.Circle(c, c, 52.f * s, {0.98f, 0.76f, 0.24f});
    cv.Circle(c, c + 3.f * s, 44.f * s, {0.16f, 0.36f, 0.7f});
    cv.Circle(c, c, 43.f * s, {0.26f, 0.54f, 0.9f});
    cv.Ellipse(c, c - 20.f * s, 30.f * s, 14.f * s, {1.f, 1.f, 1.f, 0.22f});
    // The point sits right of the middle, so the chevron's weight looks centred.
    const float k = right ? 1.f : -1.f, tip = c + k * 14.f * s, back = c - k * 10.f * s;
    for (const auto& [width, colour] :
         {std::pair{22.f, Rgba{0.1f, 0.16f, 0.3f}}, std::pair{14.f, Rgba{1.f, 1.f, 1.f}}}) {
        cv.Line(back, c - 22.f * s, tip, c, width * s, colour);
        cv.Line(tip, c, back, c + 22.f * s, width * s, colour);
    }
}

// Which half of the board is on screen: a lit gold dot, or a hollow one.
void PageDot(Canvas2D& cv, bool on) {
    const float c = static_cast<float>(cv.width) * 0.5f;
    if (on) {
        cv.Circle(c, c, c * 0.92f, {0.12f, 0.09f, 0.05f});
        cv.Circle(c, c, c * 0.76f, {1.f, 0.8f, 0.25f});
        cv.Circle(c - c * 0.2f, c - c * 0.22f, c * 0.24f, {1.f, 1.f, 0.9f, 0.75f});
    } else {
        cv.Circle(c, c, c * 0.74f, {0.f, 0.f, 0.f, 0.4f});
        cv.Ring(c, c, c * 0.62f, c * 0.2f, {1.f, 1.f, 1.f, 0.9f});
    }
}

// The padlock on a level button that cannot be played yet.
void LevelLock(Canvas2D& cv) {
    const float s = static_cast<float>(cv.width) / 96.f, c = 48.f * s;
    const Rgba dark{0.12f, 0.09f, 0.05f};
    cv.Ring(c, 40.f * s, 21.f * s, 12.f * s, dark);
    cv.Ring(c, 40.f * s, 19.f * s, 7.f * s, {0.78f, 0.8f, 0.86f});
    cv.Box(14.f * s, 40.f * s, 82.f * s, 90.f * s, 12.f * s, dark);
    cv.Box(18.f * s, 44.f * s, 78.f * s, 86.f * s, 9.f * s, {0.96f, 0.74f, 0.22f});
    cv.Box(18.f * s, 44.f * s, 78.f * s, 56.f * s, 6.f * s, {1.f, 0.9f, 0.55f, 0.8f});
    cv.Circle(c, 63.f * s, 7.f * s, {0.25f, 0.16f, 0.05f});
    cv.Box(c - 3.5f * s, 63.f * s, c + 3.5f * s, 78.f * s, 2.f * s, {0.25f, 0.16f, 0.05f});
}

} // namespace

std::vector<SpriteEntry> FrontEndSprites() {
    return {
        {"UI/World_1", kTileW, kTileH, WorldTile<GreenValley>},
        {"UI/World_2", kTileW, kTileH, WorldTile<DesertStorm>},
        {"UI/World_3", kTileW, kTileH, WorldTile<FrozenPass>},
        {"UI/World_4", kTileW, kTileH, WorldTile<IronCitadel>},
        {"UI/WorldLocked", kTileW, kTileH, WorldLocked},
        {"BG/Menu", 960, 540, MenuBackdrop}, // smooth enough to be stretched to the screen
        {"BG/Sky", 1920, 1080, BattleClouds},
        {"UI/Board_TL", kPiecePx, kPiecePx, [](Canvas2D& cv) { BoardPiece(cv, {}); }},
        {"UI/Board_TR", kPiecePx, kPiecePx, [](Canvas2D& cv) { BoardPiece(cv, {.right = true}); }},
        {"UI/Board_BL", kPiecePx, kPiecePx, [](Canvas2D& cv) { BoardPiece(cv, {.bottom = true}); }},
        {"UI/Board_BR", kPiecePx, kPiecePx, [](Canvas2D& cv) { BoardPiece(cv, {.right = true, .bottom = true}); }},
        {"UI/Board_T", 8, kPiecePx, [](Canvas2D& cv) { BoardPiece(cv, {.alongX = true}); }},
        {"UI/Board_B", 8, kPiecePx, [](Canvas2D& cv) { BoardPiece(cv, {.bottom = true, .alongX = true}); }},
        {"UI/Board_L", kPiecePx, 8, [](Canvas2D& cv) { BoardPiece(cv, {.alongY = true}); }},
        {"UI/Board_R", kPiecePx, 8, [](Canvas2D& cv) { BoardPiece(cv, {.right = true, .alongY = true}); }},
        {"UI/BoardFill", 8, 8, [](Canvas2D& cv) { cv.Fill(kBoardFill); }},
        {"UI/DifficultyOn", 256, 100, [](Canvas2D& cv) { DifficultySwitch(cv, true); }},
        {"UI/DifficultyOff", 256, 100, [](Canvas2D& cv) { DifficultySwitch(cv, false); }},
        {"UI/GiftBox", 160, 160, GiftBox},
        {"UI/BoardArrow_Left", 128, 128, [](Canvas2D& cv) { BoardArrow(cv, false); }},
        {"UI/BoardArrow_Right", 128, 128, [](Canvas2D& cv) { BoardArrow(cv, true); }},
        {"UI/PageDot_On", 48, 48, [](Canvas2D& cv) { PageDot(cv, true); }},
        {"UI/PageDot_Off", 48, 48, [](Canvas2D& cv) { PageDot(cv, false); }},
        {"UI/LevelLock", 96, 96, LevelLock},
    };
}

} // namespace scenes
