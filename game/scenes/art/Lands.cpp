// The battle grounds, one per land: a mottled ground with a faint track and the land's scatter.
#include <cmath>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;

struct LandStyle {
    Rgba ground, ground2, path, accent;
    uint32_t seed;
};

LandStyle LandOf(int32_t land) {
    switch (land) {
    case 2:
        return {{0.88f, 0.76f, 0.5f}, {0.8f, 0.66f, 0.42f}, {0.74f, 0.58f, 0.38f}, {0.36f, 0.56f, 0.3f}, 22};
    case 3:
        return {{0.9f, 0.94f, 0.98f}, {0.8f, 0.87f, 0.94f}, {0.7f, 0.78f, 0.86f}, {0.2f, 0.42f, 0.34f}, 33};
    case 4:
        return {{0.56f, 0.56f, 0.55f}, {0.46f, 0.46f, 0.47f}, {0.66f, 0.64f, 0.6f}, {0.36f, 0.4f, 0.36f}, 44};
    case 5:
        return {{0.72f, 0.54f, 0.26f}, {0.62f, 0.44f, 0.2f}, {0.55f, 0.4f, 0.28f}, {0.86f, 0.36f, 0.14f}, 55};
    default:
        return {{0.38f, 0.64f, 0.3f}, {0.3f, 0.55f, 0.24f}, {0.74f, 0.62f, 0.42f}, {0.2f, 0.42f, 0.16f}, 11};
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
            if (s.seed == 44) { // stone: paving joints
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
        case 1: // tufts and flowers
            cv.Ellipse(x, y, r * 1.4f, r * 0.7f, Alpha(s.accent, 0.5f));
            if (i % 5 == 0) cv.Circle(x + r, y - r * 0.3f, 4.f, {1.f, 0.9f, 0.3f, 0.9f});
            break;
        case 2: // pebbles and small cacti
            cv.Ellipse(x, y, r, r * 0.6f, Alpha(Shade(s.ground2, 0.8f), 0.7f));
            if (i % 7 == 0) {
                cv.Box(x - 5.f, y - 26.f, x + 5.f, y + 4.f, 5.f, s.accent);
                cv.Box(x - 16.f, y - 18.f, x - 9.f, y - 6.f, 3.f, s.accent);
            }
            break;
        case 3: // snow drifts and pines seen from above
            cv.Ellipse(x, y, r * 1.8f, r * 0.8f, Alpha(kWhite, 0.6f));
            if (i % 6 == 0) {
                cv.Circle(x, y, r * 1.6f, Shade(s.accent, 0.8f));
                cv.Circle(x - 3.f, y - 3.f, r, s.accent);
                cv.Circle(x - 4.f, y - 4.f, r * 0.5f, Alpha(kWhite, 0.7f));
            }
            break;
        case 4: // loose rocks
            cv.Ellipse(x, y, r, r * 0.75f, Alpha(Shade(s.ground, 0.7f), 0.8f));
            cv.Ellipse(x - 2.f, y - 2.f, r * 0.6f, r * 0.4f, Alpha(Shade(s.ground, 1.2f), 0.6f));
            break;
        default: // fallen leaves and russet bushes
            cv.Ellipse(x, y, r * 0.6f, r * 0.35f, Alpha(i % 2 ? s.accent : Rgba{0.9f, 0.7f, 0.2f}, 0.8f));
            if (i % 6 == 0) cv.Circle(x, y, r * 1.5f, Shade(s.accent, 0.85f));
            break;
        }
    }
}

template <int32_t Land>
void Ground(Canvas2D& cv) {
    const LandStyle s = LandOf(Land);
    LandGround(cv, s);
    LandDecor(cv, Land, s);
}

} // namespace

std::vector<SpriteEntry> LandSprites() {
    return {
        {"BG/Land_1", 1920, 1080, Ground<1>}, // grass
        {"BG/Land_2", 1920, 1080, Ground<2>}, // sand
        {"BG/Land_3", 1920, 1080, Ground<3>}, // snow
        {"BG/Land_4", 1920, 1080, Ground<4>}, // stone
        {"BG/Land_5", 1920, 1080, Ground<5>}, // autumn
    };
}

} // namespace scenes
