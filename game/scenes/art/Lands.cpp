// The battle grounds: five light, nearly colourless textures that suit any world. The level tints
// the one drawn with its world's ground colour (WorldStyles.h), so a snowfield and a meadow share
// the five patterns. No long strokes: nothing that could be read as a road.
#include <cmath>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;

// Two-scale mottle between a darker and a lighter tone, measured in units so every size matches.
void Mottle(Canvas2D& cv, Rgba dark, Rgba light, uint32_t seed) {
    const float u = Unit(cv);
    for (int32_t y = 0; y < cv.height; ++y) {
        uint8_t* row = &cv.rgba[static_cast<size_t>(y) * cv.width * 4];
        const auto fy = static_cast<float>(y);
        for (int32_t x = 0; x < cv.width; ++x) {
            const auto fx = static_cast<float>(x);
            const float n = ValueNoise(fx, fy, 15.f * u, seed) * 0.6f + ValueNoise(fx, fy, 2.2f * u, seed + 1) * 0.4f;
            const Rgba c = Mix(dark, light, n);
            row[x * 4 + 0] = static_cast<uint8_t>(Clamp01(c.r) * 255.f);
            row[x * 4 + 1] = static_cast<uint8_t>(Clamp01(c.g) * 255.f);
            row[x * 4 + 2] = static_cast<uint8_t>(Clamp01(c.b) * 255.f);
            row[x * 4 + 3] = 255;
        }
    }
}

// A point of a scatter of `count` over the picture, and a number 0..1 for its size.
struct Scatter {
    float x, y, k;
};
Scatter At(const Canvas2D& cv, uint32_t i, uint32_t seed) {
    return {Hash01(i, 1, seed) * static_cast<float>(cv.width), Hash01(i, 2, seed) * static_cast<float>(cv.height),
            Hash01(i, 3, seed)};
}

constexpr Rgba kShadow{0.55f, 0.55f, 0.55f, 0.55f};
constexpr Rgba kLight{1.f, 1.f, 1.f, 0.6f};

// Short tufts of three blades and a few light specks.
void Tufts(Canvas2D& cv) {
    const float u = Unit(cv);
    Mottle(cv, {0.8f, 0.8f, 0.78f}, {0.95f, 0.95f, 0.93f}, 11);
    for (uint32_t i = 0; i < 900; ++i) {
        const Scatter p = At(cv, i, 11);
        const float h = (0.8f + p.k) * u;
        for (float lean : {-0.6f, 0.f, 0.6f})
            cv.Line(p.x, p.y, p.x + lean * h, p.y - h * (lean == 0.f ? 1.3f : 1.f), 0.22f * u, kShadow);
        if (i % 9 == 0) cv.Circle(p.x + 1.2f * u, p.y - 0.4f * u, 0.28f * u, kLight);
    }
}

// Pebbles with a lit top and a shadow, in clusters.
void Pebbles(Canvas2D& cv) {
    const float u = Unit(cv);
    Mottle(cv, {0.82f, 0.81f, 0.8f}, {0.96f, 0.95f, 0.94f}, 22);
    for (uint32_t i = 0; i < 520; ++i) {
        const Scatter p = At(cv, i, 22);
        const float r = (0.35f + 0.9f * p.k * p.k) * u;
        cv.Ellipse(p.x + 0.2f * r, p.y + 0.3f * r, r, r * 0.7f, Alpha(kShadow, 0.5f));
        cv.Ellipse(p.x, p.y, r, r * 0.7f, {0.86f, 0.86f, 0.85f, 1.f});
        cv.Ellipse(p.x - 0.25f * r, p.y - 0.2f * r, r * 0.5f, r * 0.3f, kLight);
    }
}

// Dry cracks: short zigzags that branch, never longer than a few units.
void Cracks(Canvas2D& cv) {
    const float u = Unit(cv);
    Mottle(cv, {0.83f, 0.82f, 0.8f}, {0.97f, 0.96f, 0.94f}, 33);
    for (uint32_t i = 0; i < 160; ++i) {
        const Scatter p = At(cv, i, 33);
        float x = p.x, y = p.y;
        float a = Hash01(i, 4, 33) * 2.f * kPi;
        for (uint32_t step = 0; step < 5; ++step) {
            a += (Hash01(i, 10 + step, 33) - 0.5f) * 1.6f;
            const float len = (1.2f + 1.4f * Hash01(i, 20 + step, 33)) * u;
            const float nx = x + std::cos(a) * len, ny = y + std::sin(a) * len;
            cv.Line(x, y, nx, ny, 0.3f * u, Alpha(kShadow, 0.7f));
            if (step == 2)
                cv.Line(nx, ny, nx + std::cos(a + 1.3f) * len, ny + std::sin(a + 1.3f) * len, 0.22f * u,
                        Alpha(kShadow, 0.6f));
            x = nx;
            y = ny;
        }
    }
}

// Flat stones half sunk in the ground, each a lit face over its shadow.
void Slabs(Canvas2D& cv) {
    const float u = Unit(cv);
    Mottle(cv, {0.8f, 0.8f, 0.79f}, {0.94f, 0.94f, 0.93f}, 44);
    for (uint32_t i = 0; i < 150; ++i) {
        const Scatter p = At(cv, i, 44);
        const float r = (1.f + 2.2f * p.k) * u;
        std::vector<float> face, shade;
        for (uint32_t k = 0; k < 7; ++k) {
            const float a = 2.f * kPi * static_cast<float>(k) / 7.f;
            const float rr = r * (0.7f + 0.3f * Hash01(i, 30 + k, 44));
            face.push_back(p.x + std::cos(a) * rr);
            face.push_back(p.y + std::sin(a) * rr * 0.75f);
            shade.push_back(p.x + std::cos(a) * rr + 0.25f * u);
            shade.push_back(p.y + std::sin(a) * rr * 0.75f + 0.35f * u);
        }
        cv.Polygon(shade, Alpha(kShadow, 0.6f));
        cv.Polygon(face, {0.9f, 0.9f, 0.89f, 1.f});
        cv.Ellipse(p.x - 0.2f * r, p.y - 0.2f * r, r * 0.45f, r * 0.25f, Alpha(kLight, 0.5f));
    }
}

// Soft darker patches with a sprinkle of grit.
void Patches(Canvas2D& cv) {
    const float u = Unit(cv);
    Mottle(cv, {0.8f, 0.8f, 0.8f}, {0.96f, 0.96f, 0.96f}, 55);
    for (int32_t y = 0; y < cv.height; ++y)
        for (int32_t x = 0; x < cv.width; ++x) {
            const float n = ValueNoise(static_cast<float>(x), static_cast<float>(y), 7.f * u, 56);
            if (n > 0.62f) cv.Blend(x, y, {0.72f, 0.72f, 0.72f, 1.f}, Clamp01((n - 0.62f) * 6.f) * 0.6f);
        }
    for (uint32_t i = 0; i < 1400; ++i) {
        const Scatter p = At(cv, i, 55);
        cv.Circle(p.x, p.y, (0.15f + 0.25f * p.k) * u, i % 3 ? Alpha(kShadow, 0.6f) : kLight);
    }
}

} // namespace

std::vector<SpriteEntry> LandSprites() {
    return {
        {"BG/Land_1", 1920, 1080, Tufts}, {"BG/Land_2", 1920, 1080, Pebbles}, {"BG/Land_3", 1920, 1080, Cracks},
        {"BG/Land_4", 1920, 1080, Slabs}, {"BG/Land_5", 1920, 1080, Patches},
    };
}

} // namespace scenes
