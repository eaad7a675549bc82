// The pieces a level is laid out with: the road and its joints, the home with its light, and
// the build spots in the colour of each land.
#include <cmath>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;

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
    cv.Polygon({c - 10.f * s, c - 14.f * s, c + 14.f * s, c - 6.f * s, c - 10.f * s, c + 2.f * s}, kRed); // flag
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
    cv.Line(c - 10.f * s, c, c + 10.f * s, c, 5.f * s, Alpha(kWhite, 0.8f)); // "build here" cross
    cv.Line(c, c - 10.f * s, c, c + 10.f * s, 5.f * s, Alpha(kWhite, 0.8f));
}

// A strip of packed earth that tiles along x: darker edges, a lighter wheel track in the middle.
void DrawRoadStrip(Canvas2D& cv) {
    for (int32_t y = 0; y < cv.height; ++y) {
        float v = std::fabs((y + 0.5f) / static_cast<float>(cv.height) - 0.5f) * 2.f; // 0 centre, 1 edge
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

} // namespace

std::vector<SpriteEntry> LevelSprites() {
    return {
        {"Level/Road", 64, 64, DrawRoadStrip},
        {"Level/RoadJoint", 64, 64, DrawRoadJoint},
        {"Level/Home", 128, 128, [](Canvas2D& cv) { DrawHome(cv, Unit(cv)); }},
        {"Level/HomeLight", 128, 128, DrawGlow},
        {"Level/PlayerPos_Grass", 128, 128,
         [](Canvas2D& cv) {
             DrawSpot(cv, Unit(cv), {0.55f, 0.45f, 0.3f});
         }},
        {"Level/PlayerPos_Sand", 128, 128,
         [](Canvas2D& cv) {
             DrawSpot(cv, Unit(cv), {0.8f, 0.65f, 0.4f});
         }},
        {"Level/PlayerPos_Snow", 128, 128,
         [](Canvas2D& cv) {
             DrawSpot(cv, Unit(cv), {0.65f, 0.75f, 0.85f});
         }},
        {"Level/PlayerPos_Stone", 128, 128,
         [](Canvas2D& cv) {
             DrawSpot(cv, Unit(cv), {0.5f, 0.5f, 0.52f});
         }},
        {"Level/PlayerPos_Default", 128, 128,
         [](Canvas2D& cv) {
             DrawSpot(cv, Unit(cv), {0.6f, 0.58f, 0.5f});
         }},
        {"Level/PlayerPos", 128, 128,
         [](Canvas2D& cv) {
             DrawSpot(cv, Unit(cv), {0.6f, 0.58f, 0.5f});
         }},
    };
}

} // namespace scenes
