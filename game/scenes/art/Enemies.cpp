// The enemies, seen from above and facing the bottom of the picture: soldiers (a still figure
// and four walk frames), cars, tanks and planes, and the shadow under them.
#include <cmath>
#include <vector>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;
using TheEnumManager::ENEMY_ID;

// A soldier fills his picture: pack, shoulders, helmet, boots stepping out and the rifle ahead,
// so he reads at a glance beside the vehicles.
void DrawSoldier(Canvas2D& cv, float s, int32_t step, Rgba uniform) {
    const float c = 50.f * s;
    // How far the boots are apart at each step, in units. Steps 2 and 3 mirror steps 0 and 1,
    // which closes the walk cycle.
    const float legs[4] = {10.f, 4.f, -10.f, -4.f};
    const float l = legs[step % 4] * s;
    for (float side : {-1.f, 1.f}) { // boots, one ahead of the other
        // Larger y is further forward. At step 0 the boot with side 1 lies at 22 + 10 = 32 units
        // below the centre and the other at 12; at step 2 they change places.
        const float y = c + 22.f * s + side * l;
        cv.Ellipse(c + side * 12.f * s, y, 8.f * s, 13.f * s, kOutline);
        cv.Ellipse(c + side * 12.f * s, y, 6.f * s, 11.f * s, Shade(uniform, 0.6f));
    }
    // From here the parts are stacked from low to high. The shoulders must come after the boots
    // and the pack, because they hide the back of the trailing boot and the front edge of the
    // pack.
    cv.Box(c - 16.f * s, c - 38.f * s, c + 16.f * s, c - 14.f * s, 5.f * s, kOutline); // pack
    cv.Box(c - 13.f * s, c - 35.f * s, c + 13.f * s, c - 17.f * s, 4.f * s, Shade(uniform, 0.8f));
    cv.Ellipse(c, c, 34.f * s, 18.f * s, kOutline); // shoulders
    cv.Ellipse(c, c, 31.f * s, 15.f * s, uniform);
    cv.Line(c + 20.f * s, c - 2.f * s, c + 14.f * s, c + 44.f * s, 6.f * s, kOutline); // rifle
    cv.Circle(c, c, 15.f * s, kOutline);
    cv.Circle(c, c, 12.5f * s, Shade(uniform, 1.25f)); // helmet
    cv.Circle(c - 4.f * s, c - 4.f * s, 4.f * s, Alpha(kWhite, 0.35f));
}

// A filled polygon with a dark rim along every edge.
void Outlined(Canvas2D& cv, const std::vector<float>& pts, Rgba fill, float rim) {
    // The fill goes first so that the rim lies over its edge.
    cv.Polygon(pts, fill);
    const size_t n = pts.size() / 2;
    // j trails i by one point and starts at the last, so the first segment drawn is the one that
    // closes the shape. The round ends of the lines fill the corners. With no points the loop does
    // not run, so the wrapped value of j is never used.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        cv.Line(pts[2 * j], pts[2 * j + 1], pts[2 * i], pts[2 * i + 1], rim, kOutline);
}

// Variant n carries n + 1 white pips across its back: the variants differ by a count, not
// only by their tone.
void DrawPips(Canvas2D& cv, float s, float y, int32_t variant) {
    const float c = 50.f * s, step = 8.f * s;
    for (int32_t i = 0; i <= variant; ++i) {
        // Centres the row on the picture: variant 3 puts its four pips at -12, -4, 4 and 12 units,
        // and variant 0 puts its single pip in the middle.
        const float x = c + (static_cast<float>(i) - static_cast<float>(variant) * 0.5f) * step;
        cv.Circle(x, y, 3.4f * s, kOutline);
        cv.Circle(x, y, 2.4f * s, kWhite);
    }
}

void DrawCar(Canvas2D& cv, float s, Rgba body, int32_t variant) {
    float c = 50.f * s;
    // Half the width and half the length. Both grow with the variant, from 20 by 32 units to 26 by
    // 41 at variant 3.
    float w = (20.f + variant * 2.f) * s, h = (32.f + variant * 3.f) * s;
    // The wheels are centred on the sides of the body and must be drawn before it: the body then
    // covers their inner halves and leaves a narrow strip of tyre showing.
    for (float wy : {-0.6f, 0.6f})
        for (float wx : {-1.f, 1.f})
            cv.Box(c + wx * w - 4.f * s, c + wy * h - 6.f * s, c + wx * w + 4.f * s, c + wy * h + 6.f * s, 2.f * s,
                   kOutline);
    cv.Box(c - w - 1.5f * s, c - h - 1.5f * s, c + w + 1.5f * s, c + h + 1.5f * s, 8.f * s, kOutline);
    cv.Box(c - w, c - h, c + w, c + h, 7.f * s, body);
    cv.Box(c - w * 0.7f, c + h * 0.15f, c + w * 0.7f, c + h * 0.55f, 4.f * s, {0.55f, 0.75f, 0.9f}); // windscreen
    // Smaller y is the rear, so this raised box sits behind the windscreen. It ends at 0.6 of the
    // half length, which leaves the strip behind it free for the pips at 0.8.
    if (variant >= 2) cv.Box(c - w * 0.5f, c - h * 0.6f, c + w * 0.5f, c - h * 0.1f, 3.f * s, Shade(body, 0.7f));
    if (variant == 3) cv.Line(c, c - h * 0.3f, c, c + h * 0.9f, 4.f * s, kOutline); // mounted gun
    DrawPips(cv, s, c - h * 0.8f, variant);
}

void DrawTank(Canvas2D& cv, float s, Rgba body, int32_t variant) {
    float c = 50.f * s;
    float w = (24.f + variant * 2.f) * s, h = (30.f + variant * 2.f) * s;
    // Each track is 12 units wide and centred on a side of the hull. The hull comes later and
    // covers the inner part, links included.
    cv.Box(c - w - 6.f * s, c - h, c - w + 6.f * s, c + h, 3.f * s, kOutline); // tracks
    cv.Box(c + w - 6.f * s, c - h, c + w + 6.f * s, c + h, 3.f * s, kOutline);
    for (int32_t i = 0; i < 7; ++i) {
        // Seven links share the full length, each in the middle of its own slot. At variant 0 the
        // slots are 60 / 7 = 8.6 units long, so the first link lies 4.3 units from the rear end.
        float y = c - h + (static_cast<float>(i) + 0.5f) * (2.f * h / 7.f);
        cv.Line(c - w - 3.5f * s, y, c - w + 3.5f * s, y, 1.5f * s, {0.35f, 0.35f, 0.35f});
        cv.Line(c + w - 3.5f * s, y, c + w + 3.5f * s, y, 1.5f * s, {0.35f, 0.35f, 0.35f});
    }
    cv.Box(c - w + 2.f * s, c - h + 1.f * s, c + w - 2.f * s, c + h - 1.f * s, 5.f * s, kOutline); // hull rim
    cv.Box(c - w + 4.5f * s, c - h + 3.5f * s, c + w - 4.5f * s, c + h - 3.5f * s, 4.f * s, body);
    float barrel = (26.f + variant * 3.f) * s;
    // Starts at the centre and is drawn before the turret, whose disc hides the inner end.
    cv.Line(c, c, c, c + barrel, (5.f + variant * 0.8f) * s, kOutline);
    if (variant >= 3) cv.Line(c - 6.f * s, c, c - 6.f * s, c + barrel * 0.9f, 4.f * s, kOutline); // twin barrel
    cv.Circle(c, c, (13.f + variant) * s, kOutline);
    cv.Circle(c, c, (11.5f + variant) * s, Shade(body, 1.2f));
    cv.Circle(c - 3.f * s, c - 3.f * s, 4.f * s, Shade(body, 0.8f));
    // Eight units in from the rear of the hull, clear of the turret: at variant 0 the pip is 22
    // units behind the centre and the turret reaches only 13.
    DrawPips(cv, s, c - h + 8.f * s, variant);
}

void DrawPlane(Canvas2D& cv, float s, Rgba body, int32_t variant) {
    float c = 50.f * s;
    // This is the reach of one wing. Variant 3 already takes 49 of the 50 units between the centre
    // and the side, so a higher variant would run off the picture.
    float span = (40.f + variant * 3.f) * s;
    // Moves the wingtips towards the tail while the front edge stays at c + 12: variant 3 has its
    // tips 17 units behind the centre, variant 0 only 2.
    float sweep = variant * 5.f * s;
    Outlined(cv,
             {c - span, c - 2.f * s - sweep, c + span, c - 2.f * s - sweep, c + 8.f * s, c + 12.f * s, c - 8.f * s,
              c + 12.f * s},
             Shade(body, 0.8f), 3.f * s);
    Outlined(
        cv,
        {c - 16.f * s, c - 36.f * s, c + 16.f * s, c - 36.f * s, c + 4.f * s, c - 26.f * s, c - 4.f * s, c - 26.f * s},
        Shade(body, 0.8f), 3.f * s);
    // Wings and tailplane are already down, so the fuselage covers the places where they join it.
    cv.Ellipse(c, c, 9.f * s, 42.f * s, kOutline);
    cv.Ellipse(c, c, 6.5f * s, 39.5f * s, body);
    cv.Ellipse(c, c + 18.f * s, 3.5f * s, 8.f * s, {0.5f, 0.8f, 0.95f}); // cockpit, towards the nose
    if (variant >= 2) {
        cv.Circle(c - span * 0.55f, c + 2.f * s, 5.f * s, kOutline);
        cv.Circle(c + span * 0.55f, c + 2.f * s, 5.f * s, kOutline);
    }
    if (variant == 3) cv.Ring(c, c + 40.f * s, 8.f * s, 2.f * s, Alpha(kOutline, 0.6f)); // rotor blur
    // At variants 2 and 3 the row is wider than the fuselage, and its outer pips lie on the wings,
    // which sweep has by then carried back far enough to be under them.
    DrawPips(cv, s, c - 8.f * s, variant);
}

// One tone per variant, shared by the cars, tanks and planes.
constexpr Rgba kTones[5] = {
    {0.55f, 0.6f, 0.35f}, {0.7f, 0.6f, 0.4f}, {0.4f, 0.45f, 0.5f}, {0.5f, 0.35f, 0.3f}, {0.3f, 0.35f, 0.3f}};
// Soldiers have no variants, so one colour serves the still figure and all the walk frames.
constexpr Rgba kUniform{0.45f, 0.5f, 0.3f};

// Taking the step as a template argument gives each frame a plain function of its own, which the
// tables below can hold without any extra data. Cars, tanks and planes do the same with their
// variant.
template <int32_t Step>
void Soldier(Canvas2D& cv) {
    DrawSoldier(cv, Unit(cv), Step, kUniform);
}
template <int32_t Variant>
void Car(Canvas2D& cv) {
    // Variant indexes kTones, so it has to stay from 0 to 4.
    DrawCar(cv, Unit(cv), kTones[Variant], Variant);
}
template <int32_t Variant>
void Tank(Canvas2D& cv) {
    DrawTank(cv, Unit(cv), kTones[Variant], Variant);
}
template <int32_t Variant>
void Plane(Canvas2D& cv) {
    // Brightened before drawing because DrawPlane shades the wings by 0.8: they end up at 1.2 *
    // 0.8 = 0.96 of the tone, with the fuselage lighter than they are.
    DrawPlane(cv, Unit(cv), Shade(kTones[Variant], 1.2f), Variant);
}

constexpr auto kEnemies = std::to_array<NamedSprite<ENEMY_ID>>({
    {ENEMY_ID::AirPlane_1, Plane<0>},
    {ENEMY_ID::AirPlane_2, Plane<1>},
    {ENEMY_ID::AirPlane_3, Plane<2>},
    {ENEMY_ID::AirPlane_4, Plane<3>},
    {ENEMY_ID::Car_1, Car<0>},
    {ENEMY_ID::Car_2, Car<1>},
    {ENEMY_ID::Car_3, Car<2>},
    {ENEMY_ID::Car_4, Car<3>},
    {ENEMY_ID::Soldier, Soldier<1>},
    {ENEMY_ID::Tank_1, Tank<0>},
    {ENEMY_ID::Tank_2, Tank<1>},
    {ENEMY_ID::Tank_3, Tank<2>},
    {ENEMY_ID::Tank_4, Tank<3>},
    {ENEMY_ID::Tank_5, Tank<4>},
});
// Compilation stops if this check rejects the table, so a change to ENEMY_ID has to be matched by
// the rows above.
static_assert(EveryValueInOrder(kEnemies));

void Shadow(Canvas2D& cv) { cv.Ellipse(50.f * Unit(cv), 0.5f * cv.height, 46.f * Unit(cv), 0.45f * cv.height, kWhite); }

} // namespace

std::vector<SpriteEntry> EnemySprites() {
    std::vector<SpriteEntry> t;
    AddNamed(t, "Enemies/", 96, 96, kEnemies);
    // The names count from 1 and the steps from 0. Soldier_Walk_2 is therefore the same drawing as
    // the still soldier in kEnemies, which also uses step 1, the narrower stride.
    t.insert(t.end(), {
                          {"Enemies/Soldier_Walk_1", 96, 96, Soldier<0>},
                          {"Enemies/Soldier_Walk_2", 96, 96, Soldier<1>},
                          {"Enemies/Soldier_Walk_3", 96, 96, Soldier<2>},
                          {"Enemies/Soldier_Walk_4", 96, 96, Soldier<3>},
                          {"Enemies/Shadow", 96, 64, Shadow},
                      });
    return t;
}

} // namespace scenes
