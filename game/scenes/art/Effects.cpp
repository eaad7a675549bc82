// Explosions, smoke and sparkles, and the rings drawn on the field: a defender's range, a scorch
// mark, the selection.
#include <algorithm>
#include <cmath>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;
using TheEnumManager::POOL;

// Seven overlapping puffs stand on a circle 20 units from the middle, their sizes varied by the
// hash. Alpha replaces the opacity that came with the tone, so callers choose only its colour.
void DrawSmoke(Canvas2D& cv, float s, Rgba tone) {
    for (uint32_t i = 0; i < 7; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / 7.f;
        cv.Circle(50.f * s + std::cos(a) * 20.f * s, 50.f * s + std::sin(a) * 20.f * s,
                  (16.f + 6.f * Hash01(i, 1, 3)) * s, Alpha(tone, 0.7f));
    }
    // Drawn last so that this lighter puff covers the hub where the seven others meet.
    cv.Circle(50.f * s, 50.f * s, 20.f * s, Alpha(Shade(tone, 1.15f), 0.8f));
}

void DrawSparkle(Canvas2D& cv, float s) {
    float c = 50.f * s;
    cv.Circle(c, c, 30.f * s, {1.f, 0.95f, 0.5f, 0.35f});
    // Eight corners, alternating tips 46 units out with notches at 8 units on both axes, make a
    // concave four-pointed star. The order of the points matters, since each follows its neighbour
    // round the outline.
    cv.Polygon({c, c - 46.f * s, c + 8.f * s, c - 8.f * s, c + 46.f * s, c, c + 8.f * s, c + 8.f * s, c, c + 46.f * s,
                c - 8.f * s, c + 8.f * s, c - 46.f * s, c, c - 8.f * s, c - 8.f * s},
               kGold);
    // With y running down, c - 12 is the tip. The shaft below starts at c + 2, two units above the
    // base of the head at c + 4, so no gap opens between them.
    cv.Polygon({c - 12.f * s, c + 4.f * s, c, c - 12.f * s, c + 12.f * s, c + 4.f * s}, kGreen); // upward arrow
    cv.Box(c - 5.f * s, c + 2.f * s, c + 5.f * s, c + 16.f * s, 1.f * s, kGreen);
}

void DrawScorch(Canvas2D& cv, float s) {
    for (uint32_t i = 0; i < 9; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / 9.f;
        // Already in pixels, so the lines below must not scale it again. A hash of 0.5 gives 16 +
        // 7 = 23 units, and the 0.8 then puts the blot 18.4 units from the middle.
        float r = (16.f + 14.f * Hash01(i, 2, 4)) * s;
        cv.Circle(50.f * s + std::cos(a) * r * 0.8f, 50.f * s + std::sin(a) * r * 0.8f, 12.f * s,
                  {0.12f, 0.1f, 0.08f, 0.5f});
    }
    cv.Circle(50.f * s, 50.f * s, 26.f * s, {0.08f, 0.06f, 0.05f, 0.7f});
}

// The plain explosions: orange fireballs, each with its own scatter of spikes.
template <uint32_t Seed>
void Fireball(Canvas2D& cv) {
    // Only the seed differs between fireballs. Both colours leave out alpha and so take the
    // default of 1.
    Burst(cv, Unit(cv), {0.98f, 0.45f, 0.1f}, {1.f, 0.85f, 0.3f}, 9, Seed);
}

// A defender's reach: a light wash inside a dark rim and a light ring, so the edge shows on a
// snowfield and on tarmac alike.
void Reach(Canvas2D& cv) {
    // Centre and unit both come from the width, so the canvas has to be square, as it is at 128
    // and at 256 pixels. The ring radii work out at 48.5 - 1.2 = 47.3 units for the dark one and
    // 45.1 for the light one.
    const float c = cv.width * 0.5f, u = cv.width / 100.f;
    cv.Circle(c, c, c * 0.97f, {1.f, 1.f, 1.f, 0.16f});
    cv.Ring(c, c, c * 0.97f - 1.2f * u, 2.6f * u, Alpha(kOutline, 0.9f));
    cv.Ring(c, c, c * 0.97f - 3.4f * u, 1.6f * u, kWhite);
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
    {POOL::circle_distance_of_player, Reach},
    {POOL::eff_explosion_of_airplane, Fireball<25>},
    {POOL::shadown_of_explosion, [](Canvas2D& cv) { DrawScorch(cv, Unit(cv)); }},
    {POOL::eff_level_up, [](Canvas2D& cv) { DrawSparkle(cv, Unit(cv)); }},
    {POOL::eff_smock_of_build_soldier,
     [](Canvas2D& cv) {
         DrawSmoke(cv, Unit(cv), {0.75f, 0.75f, 0.72f});
     }},
    {POOL::eff_big_explosion,
     [](Canvas2D& cv) {
         // Smoke goes down first so that the burst stays bright on top of it.
         DrawSmoke(cv, Unit(cv), {0.35f, 0.3f, 0.28f});
         Burst(cv, Unit(cv), {0.95f, 0.35f, 0.1f}, {1.f, 0.9f, 0.4f}, 11, 4);
     }},
    {POOL::eff_organce_explosion, Fireball<21>},
});
// Compilation stops if this check rejects the table, so edit the rows together with the POOL enum.
static_assert(EveryValueInOrder(kPooled));

void Firework(Canvas2D& cv) { Burst(cv, Unit(cv), {1.f, 0.4f, 0.6f, 0.9f}, {1.f, 0.95f, 0.6f, 1.f}, 12, 5); }

// The selection: yellow dashes, each laid on a dark one a little wider.
void SelectionRing(Canvas2D& cv) {
    const float c = cv.width * 0.5f, u = cv.width / 100.f;
    // All the dark dashes are laid before the first yellow one, so a dark end cannot cover a
    // yellow dash even if the widths or the gaps change.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < 12; ++i) {
            // Dashes start every 0.524 radians and span 0.35, so about a third of each step stays
            // open, less what the round ends take up. Each dash is a straight chord, not an arc.
            const float a0 = 2.f * kPi * static_cast<float>(i) / 12.f, a1 = a0 + 0.35f, r = c * 0.88f;
            cv.Line(c + std::cos(a0) * r, c + std::sin(a0) * r, c + std::cos(a1) * r, c + std::sin(a1) * r,
                    pass == 0 ? 6.5f * u : 3.6f * u, pass == 0 ? Alpha(kOutline, 0.85f) : Rgba{1.f, 0.88f, 0.16f, 1.f});
        }
}

// Laid over the field while a freeze runs: a deep blue rim fading inwards with ice crystals along
// it, and a faint cold wash over the middle.
void FrostFrame(Canvas2D& cv) {
    const float u = Unit(cv), w = static_cast<float>(cv.width), h = static_cast<float>(cv.height);
    for (int32_t y = 0; y < cv.height; ++y)
        for (int32_t x = 0; x < cv.width; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The distance to the nearest side, measured in rims of 11 units. At 480 by 270 a unit
            // is 2.7 pixels, so the value reaches 1 about 30 pixels in.
            const float edge = std::min(std::min(fx, w - fx), std::min(fy, h - fy)) / (11.f * u); // 0 at the edge
            const float wobble = 0.3f * ValueNoise(fx, fy, 4.f * u, 61);
            // Without noise the rim ends where edge is 0.85, about 25 pixels in at 480 by 270; the
            // wobble pushes that line inwards unevenly. The clamp also keeps the square root below
            // from receiving a negative number.
            const float t = Clamp01(1.f - edge + wobble - 0.15f);
            // The power of 1.5 makes the blue fall away faster than a straight ramp: t = 0.25
            // mixes in only 0.125. Where t is 0 the first colour still applies, which is the wash
            // over the middle.
            cv.Blend(x, y, Mix({0.55f, 0.8f, 1.f, 0.16f}, {0.05f, 0.18f, 0.55f, 0.95f}, t * std::sqrt(t)), 1.f);
        }
    for (uint32_t i = 0; i < 70; ++i) { // crystals on the rim
        // The second argument of Hash01 gives each property its own draw: 1 for the place along
        // the side, 2 for the depth, 3 for the size and 4 for the turn. Reusing a number would tie
        // two properties together.
        const float along = Hash01(i, 1, 62), in = Hash01(i, 2, 62) * 6.f * u;
        float x = 0.f, y = 0.f;
        // Crystals take the four sides in turn, so the short sides get about as many as the long
        // ones.
        switch (i % 4) {
        case 0:
            x = along * w, y = in;
            break;
        case 1:
            x = along * w, y = h - in;
            break;
        case 2:
            x = in, y = along * h;
            break;
        default:
            x = w - in, y = along * h;
            break;
        }
        const float r = (0.8f + 1.2f * Hash01(i, 3, 62)) * u;
        // Each stroke runs through the centre to both sides, so three of them, 60 degrees apart,
        // give six arms.
        for (int32_t k = 0; k < 3; ++k) {
            const float a = static_cast<float>(k) * kPi / 3.f + Hash01(i, 4, 62);
            const float dx = std::cos(a) * r, dy = std::sin(a) * r;
            cv.Line(x - dx, y - dy, x + dx, y + dy, 0.5f * u, {0.9f, 0.97f, 1.f, 0.95f});
        }
    }
}

} // namespace

std::vector<SpriteEntry> EffectSprites() {
    std::vector<SpriteEntry> t;
    AddNamed(t, "Effects/", 128, 128, kPooled);
    // These pictures have no row in kPooled under these names. Reach and the scorch appear in both
    // lists, here at twice the size, which works because their painters measure in units.
    t.insert(t.end(), {
                          {"Effects/RangeCircle", 256, 256, Reach},
                          {"Effects/Scorch", 256, 256, [](Canvas2D& cv) { DrawScorch(cv, Unit(cv)); }},
                          {"Effects/SelectionRing", 256, 256, SelectionRing},
                          {"Effects/FrostFrame", 480, 270, FrostFrame},
                          {"Effects/Firework", 128, 128, Firework},
                      });
    return t;
}

} // namespace scenes
