// Explosions, smoke and sparkles, and the rings drawn on the field: a defender's range, a scorch
// mark, the selection.
#include <cmath>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;
using TheEnumManager::POOL;

void DrawSmoke(Canvas2D& cv, float s, Rgba tone) {
    for (uint32_t i = 0; i < 7; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / 7.f;
        cv.Circle(50.f * s + std::cos(a) * 20.f * s, 50.f * s + std::sin(a) * 20.f * s,
                  (16.f + 6.f * Hash01(i, 1, 3)) * s, Alpha(tone, 0.7f));
    }
    cv.Circle(50.f * s, 50.f * s, 20.f * s, Alpha(Shade(tone, 1.15f), 0.8f));
}

void DrawSparkle(Canvas2D& cv, float s) {
    float c = 50.f * s;
    cv.Circle(c, c, 30.f * s, {1.f, 0.95f, 0.5f, 0.35f});
    cv.Polygon({c, c - 46.f * s, c + 8.f * s, c - 8.f * s, c + 46.f * s, c, c + 8.f * s, c + 8.f * s, c, c + 46.f * s,
                c - 8.f * s, c + 8.f * s, c - 46.f * s, c, c - 8.f * s, c - 8.f * s},
               kGold);
    cv.Polygon({c - 12.f * s, c + 4.f * s, c, c - 12.f * s, c + 12.f * s, c + 4.f * s}, kGreen); // upward arrow
    cv.Box(c - 5.f * s, c + 2.f * s, c + 5.f * s, c + 16.f * s, 1.f * s, kGreen);
}

void DrawScorch(Canvas2D& cv, float s) {
    for (uint32_t i = 0; i < 9; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / 9.f;
        float r = (16.f + 14.f * Hash01(i, 2, 4)) * s;
        cv.Circle(50.f * s + std::cos(a) * r * 0.8f, 50.f * s + std::sin(a) * r * 0.8f, 12.f * s,
                  {0.12f, 0.1f, 0.08f, 0.5f});
    }
    cv.Circle(50.f * s, 50.f * s, 26.f * s, {0.08f, 0.06f, 0.05f, 0.7f});
}

// The plain explosions: orange fireballs, each with its own scatter of spikes.
template <uint32_t Seed>
void Fireball(Canvas2D& cv) {
    Burst(cv, Unit(cv), {0.98f, 0.45f, 0.1f}, {1.f, 0.85f, 0.3f}, 9, Seed);
}

void RangeOfDefender(Canvas2D& cv) {
    const float s = Unit(cv);
    cv.Circle(50.f * s, 50.f * s, 48.f * s, {1.f, 1.f, 1.f, 0.18f});
    cv.Ring(50.f * s, 50.f * s, 47.f * s, 2.f * s, {1.f, 1.f, 1.f, 0.7f});
}

constexpr auto kPooled = std::to_array<NamedSprite<POOL>>({
    {POOL::eff_exploision_soldier_normal,
     [](Canvas2D& cv) {
         Burst(cv, Unit(cv), {1.f, 0.85f, 0.3f, 0.9f}, kWhite, 6, 1);
     }},
    {POOL::eff_exploision_soldier_cannon,
     [](Canvas2D& cv) {
         Burst(cv, Unit(cv), {0.95f, 0.5f, 0.15f}, {1.f, 0.95f, 0.6f}, 8, 2);
     }},
    {POOL::eff_exploision_soldier_ariplane,
     [](Canvas2D& cv) {
         Burst(cv, Unit(cv), {0.5f, 0.8f, 1.f, 0.9f}, kWhite, 7, 3);
     }},
    {POOL::eff_exploision_soldier_rocket, Fireball<29>},
    {POOL::circle_distance_of_player, RangeOfDefender},
    {POOL::eff_explosion_of_airplane, Fireball<25>},
    {POOL::shadown_of_explosion, [](Canvas2D& cv) { DrawScorch(cv, Unit(cv)); }},
    {POOL::eff_level_up, [](Canvas2D& cv) { DrawSparkle(cv, Unit(cv)); }},
    {POOL::eff_smock_of_build_soldier,
     [](Canvas2D& cv) {
         DrawSmoke(cv, Unit(cv), {0.75f, 0.75f, 0.72f});
     }},
    {POOL::eff_big_explosion,
     [](Canvas2D& cv) {
         DrawSmoke(cv, Unit(cv), {0.35f, 0.3f, 0.28f});
         Burst(cv, Unit(cv), {0.95f, 0.35f, 0.1f}, {1.f, 0.9f, 0.4f}, 11, 4);
     }},
    {POOL::eff_organce_explosion, Fireball<21>},
});
static_assert(EveryValueInOrder(kPooled));

void Firework(Canvas2D& cv) { Burst(cv, Unit(cv), {1.f, 0.4f, 0.6f, 0.9f}, {1.f, 0.95f, 0.6f, 1.f}, 12, 5); }

void RangeCircle(Canvas2D& cv) {
    cv.Circle(cv.width * 0.5f, cv.height * 0.5f, cv.width * 0.49f, {1.f, 1.f, 1.f, 0.16f});
    cv.Ring(cv.width * 0.5f, cv.height * 0.5f, cv.width * 0.485f, 3.f, {1.f, 1.f, 1.f, 0.75f});
}

void SelectionRing(Canvas2D& cv) {
    float c = cv.width * 0.5f;
    for (int32_t i = 0; i < 12; ++i) { // dashed ring
        float a0 = 2.f * kPi * static_cast<float>(i) / 12.f, a1 = a0 + 0.35f;
        cv.Line(c + std::cos(a0) * c * 0.9f, c + std::sin(a0) * c * 0.9f, c + std::cos(a1) * c * 0.9f,
                c + std::sin(a1) * c * 0.9f, 10.f, {1.f, 0.9f, 0.2f, 0.95f});
    }
}

} // namespace

std::vector<SpriteEntry> EffectSprites() {
    std::vector<SpriteEntry> t;
    AddNamed(t, "Effects/", 128, 128, kPooled);
    t.insert(t.end(), {
                          {"Effects/RangeCircle", 256, 256, RangeCircle},
                          {"Effects/Scorch", 256, 256, [](Canvas2D& cv) { DrawScorch(cv, Unit(cv)); }},
                          {"Effects/SelectionRing", 256, 256, SelectionRing},
                          {"Effects/Firework", 128, 128, Firework},
                      });
    return t;
}

} // namespace scenes
