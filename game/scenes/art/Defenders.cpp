// The defenders seen from above with their barrels towards the bottom, the base each kind
// stands on, the pips of each upgrade level, and what they shoot.
#include <cmath>
#include <vector>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;
using TheEnumManager::DEFENDER;

// One colour per kind, a step apart in brightness as well as in hue, so the six stay apart in
// greyscale (and to a colour-blind eye): darkest cannon to palest flak.
constexpr Rgba kKindColours[6] = {{0.26f, 0.5f, 1.f},  {0.38f, 0.08f, 0.55f}, {1.f, 0.75f, 0.2f},
                                  {0.2f, 0.2f, 0.23f}, {1.f, 0.45f, 0.38f},   {0.8f, 1.f, 0.9f}};

std::vector<float> RegularPolygon(float cx, float cy, float r, int32_t sides, float turn) {
    std::vector<float> pts;
    for (int32_t i = 0; i < sides; ++i) {
        const float a = turn + 2.f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        pts.push_back(cx + std::cos(a) * r);
        pts.push_back(cy + std::sin(a) * r);
    }
    return pts;
}

// The turret, seen from above with its barrels towards the bottom; each kind its own outline.
void DrawDefender(Canvas2D& cv, float s, int32_t kind) {
    const float c = 50.f * s;
    const Rgba col = kKindColours[kind % 6];
    const Rgba lit = Shade(col, 1.25f);
    switch (kind) {
    case 0: // rifleman: a hexagonal turret, one long barrel
        cv.Line(c, c, c, c + 42.f * s, 7.f * s, kOutline);
        cv.Polygon(RegularPolygon(c, c, 23.f * s, 6, 0.f), kOutline);
        cv.Polygon(RegularPolygon(c, c, 20.f * s, 6, 0.f), col);
        cv.Polygon(RegularPolygon(c - 3.f * s, c - 3.f * s, 9.f * s, 6, 0.f), lit);
        break;
    case 1: // laser: a pointed wedge, the emitter with a glowing lens
        cv.Line(c, c, c, c + 44.f * s, 10.f * s, kOutline);
        cv.Circle(c, c + 42.f * s, 7.f * s, {0.6f, 1.f, 1.f});
        cv.Polygon({c, c - 30.f * s, c + 26.f * s, c + 12.f * s, c - 26.f * s, c + 12.f * s}, kOutline);
        cv.Polygon({c, c - 25.f * s, c + 21.f * s, c + 9.f * s, c - 21.f * s, c + 9.f * s}, col);
        cv.Circle(c, c - 2.f * s, 6.f * s, {0.6f, 1.f, 1.f});
        break;
    case 2: // machine gun: a square body, two barrels
        cv.Line(c - 7.f * s, c, c - 7.f * s, c + 42.f * s, 6.f * s, kOutline);
        cv.Line(c + 7.f * s, c, c + 7.f * s, c + 42.f * s, 6.f * s, kOutline);
        cv.Box(c - 22.f * s, c - 22.f * s, c + 22.f * s, c + 18.f * s, 3.f * s, kOutline);
        cv.Box(c - 19.f * s, c - 19.f * s, c + 19.f * s, c + 15.f * s, 2.f * s, col);
        cv.Box(c - 12.f * s, c - 14.f * s, c + 12.f * s, c - 4.f * s, 2.f * s, lit);
        break;
    case 3: // cannon: a broad round turret, one fat barrel with a muzzle brake
        cv.Line(c, c, c, c + 44.f * s, 15.f * s, kOutline);
        cv.Box(c - 10.f * s, c + 38.f * s, c + 10.f * s, c + 48.f * s, 2.f * s, kOutline);
        cv.Circle(c, c, 29.f * s, kOutline);
        cv.Circle(c, c, 26.f * s, col);
        cv.Ring(c, c, 18.f * s, 2.5f * s, {0.45f, 0.45f, 0.5f});
        cv.Circle(c - 6.f * s, c - 6.f * s, 6.f * s, {0.5f, 0.5f, 0.55f});
        break;
    case 4: // rocket launcher: a tall box of four tubes
        cv.Box(c - 20.f * s, c - 30.f * s, c + 20.f * s, c + 34.f * s, 5.f * s, kOutline);
        cv.Box(c - 17.f * s, c - 27.f * s, c + 17.f * s, c + 31.f * s, 4.f * s, col);
        for (float x : {-8.5f, 8.5f})
            for (float y : {4.f, 20.f}) {
                cv.Circle(c + x * s, c + y * s, 6.5f * s, kOutline);
                cv.Circle(c + x * s, c + y * s, 3.f * s, {0.95f, 0.85f, 0.3f});
            }
        cv.Box(c - 12.f * s, c - 22.f * s, c + 12.f * s, c - 10.f * s, 2.f * s, lit);
        break;
    default: // anti-aircraft: an eight-pointed dish, four thin barrels fanned out
        for (float a : {-0.5f, -0.17f, 0.17f, 0.5f}) {
            const float dx = std::sin(a) * 44.f * s, dy = std::cos(a) * 44.f * s;
            cv.Line(c, c, c + dx, c + dy, 4.f * s, kOutline);
        }
        cv.Polygon(RegularPolygon(c, c, 27.f * s, 8, kPi / 8.f), kOutline);
        cv.Polygon(RegularPolygon(c, c, 24.f * s, 8, kPi / 8.f), col);
        cv.Ring(c, c, 11.f * s, 3.5f * s, Shade(col, 0.55f));
        cv.Circle(c, c, 5.f * s, kOutline);
        break;
    }
}

// What each kind stands on, in a shape of its own: the outline tells the kinds apart even in a
// crowd.
void DrawBase(Canvas2D& cv, float s, int32_t kind) {
    const float c = 50.f * s;
    const Rgba steel{0.56f, 0.58f, 0.6f}, dark{0.4f, 0.42f, 0.45f};
    switch (kind) {
    case 0: // a small ring of sandbags
        for (int32_t i = 0; i < 9; ++i) {
            const float a = 2.f * kPi * static_cast<float>(i) / 9.f;
            cv.Circle(c + std::cos(a) * 28.f * s, c + std::sin(a) * 28.f * s, 11.f * s, kOutline);
        }
        cv.Circle(c, c, 28.f * s, kOutline);
        for (int32_t i = 0; i < 9; ++i) {
            const float a = 2.f * kPi * static_cast<float>(i) / 9.f;
            cv.Circle(c + std::cos(a) * 28.f * s, c + std::sin(a) * 28.f * s, 8.5f * s, {0.74f, 0.66f, 0.48f});
        }
        cv.Circle(c, c, 21.f * s, dark);
        break;
    case 1: { // a diamond pad with lights at its points
        const std::vector<float> outer{c, c - 49.f * s, c + 34.f * s, c, c, c + 49.f * s, c - 34.f * s, c};
        const std::vector<float> inner{c, c - 43.f * s, c + 29.f * s, c, c, c + 43.f * s, c - 29.f * s, c};
        cv.Polygon(outer, kOutline);
        cv.Polygon(inner, steel);
        cv.Circle(c, c, 22.f * s, dark);
        for (size_t i = 0; i < 4; ++i)
            cv.Circle(c + (inner[2 * i] - c) * 0.8f, c + (inner[2 * i + 1] - c) * 0.8f, 3.5f * s, {0.5f, 1.f, 1.f});
        break;
    }
    case 2: // a square bunker with rivets
        cv.Box(c - 42.f * s, c - 42.f * s, c + 42.f * s, c + 42.f * s, 4.f * s, kOutline);
        cv.Box(c - 38.f * s, c - 38.f * s, c + 38.f * s, c + 38.f * s, 3.f * s, steel);
        cv.Box(c - 28.f * s, c - 28.f * s, c + 28.f * s, c + 28.f * s, 3.f * s, dark);
        for (float x : {-33.f, 33.f})
            for (float y : {-33.f, 33.f}) cv.Circle(c + x * s, c + y * s, 3.f * s, Shade(steel, 1.3f));
        break;
    case 3: // a wide round plate ringed with bolts
        cv.Circle(c, c, 48.f * s, kOutline);
        cv.Circle(c, c, 45.f * s, steel);
        cv.Circle(c, c, 34.f * s, dark);
        for (int32_t i = 0; i < 12; ++i) {
            const float a = 2.f * kPi * static_cast<float>(i) / 12.f;
            cv.Circle(c + std::cos(a) * 40.f * s, c + std::sin(a) * 40.f * s, 2.5f * s, Shade(steel, 1.35f));
        }
        break;
    case 4: // a long pad with hazard stripes at both ends
        cv.Box(c - 30.f * s, c - 46.f * s, c + 30.f * s, c + 46.f * s, 6.f * s, kOutline);
        cv.Box(c - 27.f * s, c - 43.f * s, c + 27.f * s, c + 43.f * s, 5.f * s, steel);
        for (float y : {-38.f, 38.f})
            for (int32_t i = 0; i < 4; ++i) {
                const float x = -22.f + static_cast<float>(i) * 13.f;
                cv.Line(c + x * s, c + (y - 4.f) * s, c + (x + 6.f) * s, c + (y + 4.f) * s, 4.f * s,
                        {0.95f, 0.78f, 0.15f});
            }
        cv.Box(c - 20.f * s, c - 32.f * s, c + 20.f * s, c + 32.f * s, 3.f * s, dark);
        break;
    default: // a cross of outriggers
        for (float a : {kPi / 4.f, 3.f * kPi / 4.f}) {
            const float dx = std::cos(a) * 46.f * s, dy = std::sin(a) * 46.f * s;
            cv.Line(c - dx, c - dy, c + dx, c + dy, 18.f * s, kOutline);
            cv.Line(c - dx, c - dy, c + dx, c + dy, 12.f * s, steel);
        }
        cv.Circle(c, c, 32.f * s, kOutline);
        cv.Circle(c, c, 29.f * s, dark);
        break;
    }
}

// The level shows on the defender itself: one bright pip per level round the rim of its base,
// each pip outlined so it reads on any colour.
void DrawLevelPips(Canvas2D& cv, float s, int32_t level) {
    const float c = 50.f * s;
    for (int32_t i = 0; i < level; ++i) {
        const float a =
            -kPi * 0.5f + 2.f * kPi * static_cast<float>(i) / 7.f - kPi * static_cast<float>(level - 1) / 7.f;
        const float x = c + std::cos(a) * 40.f * s, y = c + std::sin(a) * 40.f * s;
        cv.Circle(x, y, 8.5f * s, kOutline);
        cv.Circle(x, y, 6.f * s, level == 7 ? kWhite : Rgba{1.f, 0.86f, 0.2f});
    }
}

template <int32_t Kind>
void Tower(Canvas2D& cv) {
    DrawDefender(cv, Unit(cv), Kind);
}
template <int32_t Kind>
void KindBase(Canvas2D& cv) {
    DrawBase(cv, Unit(cv), Kind);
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
    DrawLevelPips(cv, Unit(cv), Level);
}

constexpr auto kBases = std::to_array<NamedSprite<DEFENDER>>({
    {DEFENDER::soldier_normal, KindBase<0>},
    {DEFENDER::soldier_lazer, KindBase<1>},
    {DEFENDER::soldier_gun_machine, KindBase<2>},
    {DEFENDER::cannon, KindBase<3>},
    {DEFENDER::rocket, KindBase<4>},
    {DEFENDER::cannon_airplane, KindBase<5>},
});
static_assert(EveryValueInOrder(kBases));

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
    AddNamed(t, "Defenders/Base_", 96, 96, kBases);
    t.insert(t.end(), {
                          {"Defenders/Level_1", 96, 96, Badge<1>},
                          {"Defenders/Level_2", 96, 96, Badge<2>},
                          {"Defenders/Level_3", 96, 96, Badge<3>},
                          {"Defenders/Level_4", 96, 96, Badge<4>},
                          {"Defenders/Level_5", 96, 96, Badge<5>},
                          {"Defenders/Level_6", 96, 96, Badge<6>},
                          {"Defenders/Level_7", 96, 96, Badge<7>},
                          {"Defenders/MuzzleFlash", 96, 96, MuzzleFlash},
                          {"Defenders/LaserBeam", 96, 96, LaserBeam},
                          {"Defenders/Rocket", 96, 96, Rocket},
                      });
    return t;
}

} // namespace scenes
