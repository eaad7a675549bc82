// The defenders seen from above with their barrels towards the bottom, the badge of each
// upgrade level, and what they stand on and shoot.
#include <cmath>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;
using TheEnumManager::DEFENDER;

void DrawDefender(Canvas2D& cv, float s, int32_t kind) {
    float c = 50.f * s;
    const Rgba colours[6] = {{0.3f, 0.55f, 0.85f}, {0.7f, 0.3f, 0.85f},   {0.85f, 0.55f, 0.2f},
                             {0.45f, 0.45f, 0.5f}, {0.85f, 0.25f, 0.25f}, {0.25f, 0.7f, 0.6f}};
    Rgba col = colours[kind % 6];
    switch (kind) {
    case 0: // rifleman: one barrel
        cv.Line(c, c, c, c + 40.f * s, 6.f * s, kOutline);
        cv.Circle(c, c, 20.f * s, kOutline);
        cv.Circle(c, c, 18.f * s, col);
        break;
    case 1: // laser: long emitter with a glowing lens
        cv.Line(c, c, c, c + 42.f * s, 9.f * s, kOutline);
        cv.Circle(c, c + 40.f * s, 6.f * s, {0.6f, 1.f, 1.f});
        cv.Polygon({c, c - 24.f * s, c + 22.f * s, c + 8.f * s, c - 22.f * s, c + 8.f * s}, kOutline);
        cv.Polygon({c, c - 20.f * s, c + 18.f * s, c + 6.f * s, c - 18.f * s, c + 6.f * s}, col);
        break;
    case 2: // machine gun: two barrels, square body
        cv.Line(c - 6.f * s, c, c - 6.f * s, c + 40.f * s, 5.f * s, kOutline);
        cv.Line(c + 6.f * s, c, c + 6.f * s, c + 40.f * s, 5.f * s, kOutline);
        cv.Box(c - 20.f * s, c - 20.f * s, c + 20.f * s, c + 16.f * s, 5.f * s, kOutline);
        cv.Box(c - 18.f * s, c - 18.f * s, c + 18.f * s, c + 14.f * s, 4.f * s, col);
        break;
    case 3: // cannon: fat barrel and a round turret
        cv.Line(c, c, c, c + 44.f * s, 13.f * s, kOutline);
        cv.Box(c - 8.f * s, c + 38.f * s, c + 8.f * s, c + 46.f * s, 2.f * s, kOutline);
        cv.Circle(c, c, 25.f * s, kOutline);
        cv.Circle(c, c, 23.f * s, col);
        cv.Circle(c, c, 10.f * s, Shade(col, 0.7f));
        break;
    case 4: // rocket launcher: box of tubes
        cv.Box(c - 24.f * s, c - 22.f * s, c + 24.f * s, c + 30.f * s, 6.f * s, kOutline);
        cv.Box(c - 22.f * s, c - 20.f * s, c + 22.f * s, c + 28.f * s, 5.f * s, col);
        for (float x : {-11.f, 11.f})
            for (float y : {0.f, 16.f}) cv.Circle(c + x * s, c + y * s, 6.f * s, kOutline);
        break;
    default: // anti-aircraft: four thin barrels in a cross pattern on a dish
        for (float x : {-10.f, -3.5f, 3.5f, 10.f}) cv.Line(c + x * s, c, c + x * s, c + 44.f * s, 3.5f * s, kOutline);
        cv.Ellipse(c, c, 24.f * s, 18.f * s, kOutline);
        cv.Ellipse(c, c, 22.f * s, 16.f * s, col);
        cv.Ring(c, c, 9.f * s, 3.f * s, Shade(col, 0.6f));
        break;
    }
}

void DrawLevelBadge(Canvas2D& cv, float s, int32_t level) {
    const Rgba tiers[7] = {{0.7f, 0.45f, 0.25f}, {0.75f, 0.75f, 0.8f}, {0.98f, 0.8f, 0.2f}, {0.3f, 0.8f, 0.4f},
                           {0.3f, 0.6f, 0.95f},  {0.7f, 0.35f, 0.9f},  {0.95f, 0.3f, 0.3f}};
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

template <int32_t Kind>
void Tower(Canvas2D& cv) {
    DrawDefender(cv, Unit(cv), Kind);
}

constexpr auto kDefenders = std::to_array<NamedSprite<DEFENDER>>({
    {DEFENDER::soldier_normal, Tower<0>},
    {DEFENDER::soldier_lazer, Tower<1>},
    {DEFENDER::soldier_gun_machine, Tower<2>},
    {DEFENDER::cannon, Tower<3>},
    {DEFENDER::rocket, Tower<4>},
    {DEFENDER::cannon_airplane, Tower<5>},
});
static_assert(EveryValueInOrder(kDefenders));

template <int32_t Level>
void Badge(Canvas2D& cv) {
    DrawLevelBadge(cv, Unit(cv), Level);
}

void Base(Canvas2D& cv) {
    const float s = Unit(cv);
    cv.Circle(50.f * s, 50.f * s, 46.f * s, kOutline);
    cv.Circle(50.f * s, 50.f * s, 43.f * s, {0.5f, 0.52f, 0.55f});
    cv.Ring(50.f * s, 50.f * s, 34.f * s, 3.f * s, {0.38f, 0.4f, 0.42f});
}

void MuzzleFlash(Canvas2D& cv) { Burst(cv, Unit(cv), {1.f, 0.85f, 0.3f, 0.95f}, kWhite, 5, 9); }

void LaserBeam(Canvas2D& cv) {
    for (int32_t y = 0; y < cv.height; ++y) {
        float d = std::fabs((y + 0.5f) / cv.height - 0.5f) * 2.f;
        Rgba col = Mix({1.f, 1.f, 1.f, 1.f}, {0.3f, 1.f, 1.f, 0.f}, Clamp01(d * 1.2f));
        for (int32_t x = 0; x < cv.width; ++x) cv.Blend(x, y, col, 1.f);
    }
}

void Rocket(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Polygon({c - 14.f * s, 14.f * s, c, 2.f * s, c + 14.f * s, 14.f * s}, {1.f, 0.6f, 0.2f}); // exhaust at the back
    cv.Box(c - 9.f * s, 10.f * s, c + 9.f * s, 78.f * s, 4.f * s, {0.9f, 0.9f, 0.9f});
    cv.Polygon({c - 9.f * s, 76.f * s, c + 9.f * s, 76.f * s, c, 98.f * s}, kRed);
    cv.Polygon({c - 9.f * s, 16.f * s, c - 22.f * s, 10.f * s, c - 9.f * s, 34.f * s}, kRed);
    cv.Polygon({c + 9.f * s, 16.f * s, c + 22.f * s, 10.f * s, c + 9.f * s, 34.f * s}, kRed);
}

} // namespace

std::vector<SpriteEntry> DefenderSprites() {
    std::vector<SpriteEntry> t;
    AddNamed(t, "Defenders/", 96, 96, kDefenders);
    t.insert(t.end(), {
                          {"Defenders/Level_1", 32, 32, Badge<1>},
                          {"Defenders/Level_2", 32, 32, Badge<2>},
                          {"Defenders/Level_3", 32, 32, Badge<3>},
                          {"Defenders/Level_4", 32, 32, Badge<4>},
                          {"Defenders/Level_5", 32, 32, Badge<5>},
                          {"Defenders/Level_6", 32, 32, Badge<6>},
                          {"Defenders/Level_7", 32, 32, Badge<7>},
                          {"Defenders/Base", 96, 96, Base},
                          {"Defenders/MuzzleFlash", 96, 96, MuzzleFlash},
                          {"Defenders/LaserBeam", 96, 96, LaserBeam},
                          {"Defenders/Rocket", 96, 96, Rocket},
                      });
    return t;
}

} // namespace scenes
