// The user interface: bars, boards and buttons, counters (coins, hearts, gems, stars), the
// difficulty shields, the icons of the enemy kinds, the supports on the battle's side bar, the
// lucky wheel and the logo.
#include <cmath>
#include <cstdint>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"

namespace scenes {
namespace {

using namespace paint;
using TheEnumManager::SUPPORT;

// Paints the interface pictures in code and lists them by name for the rest of the game. Most
// painters think in a square of 100 by 100: they take the scale s from Unit, multiply each length
// by it and use c, 50 times s, as the middle, so one painter serves any picture size. Shapes go
// down back to front, so within a painter the order of the calls decides what stays visible.
// Helpers such as DrawRoundButton and FramedBox lay a body on which other painters put their sign.
// No state is kept between calls; UiSprites gathers the painters into the returned table.
void DrawCoin(Canvas2D& cv, float s) {
    float c = 50.f * s;
    cv.Circle(c, c, 46.f * s, {0.72f, 0.5f, 0.1f});
    cv.Circle(c, c, 40.f * s, kGold);
    cv.Ring(c, c, 30.f * s, 4.f * s, {0.85f, 0.62f, 0.12f});
    cv.Box(c - 6.f * s, c - 20.f * s, c + 6.f * s, c + 20.f * s, 4.f * s, {0.85f, 0.62f, 0.12f});
}

// Builds the heart from two discs and a triangle in one colour, so their seams vanish. The
// triangle's upper corners, at x 9 and 91 on y 45, fall almost on the outer edge of the discs at
// that height (about 9.1 and 90.9). Moving or resizing one shape without the others leaves a step
// in the outline.
void DrawHeart(Canvas2D& cv, float s, Rgba col) {
    float c = 50.f * s;
    cv.Circle(c - 20.f * s, c - 12.f * s, 22.f * s, col);
    cv.Circle(c + 20.f * s, c - 12.f * s, 22.f * s, col);
    cv.Polygon({c - 41.f * s, c - 5.f * s, c + 41.f * s, c - 5.f * s, c, c + 42.f * s}, col);
    cv.Circle(c - 24.f * s, c - 18.f * s, 7.f * s, Alpha(kWhite, 0.5f));
}

// The dark disc is larger and sits lower than the face: it reaches y 98 while the face ends at 92,
// which leaves a rim 6 wide at the bottom and none at the top, like a raised button. The face is
// centred on y 48, not 50, so signs laid on it should be too.
void DrawRoundButton(Canvas2D& cv, float s, Rgba col) {
    cv.Circle(50.f * s, 52.f * s, 46.f * s, Shade(col, 0.55f));
    cv.Circle(50.f * s, 48.f * s, 44.f * s, col);
    cv.Ellipse(50.f * s, 30.f * s, 30.f * s, 12.f * s, Alpha(kWhite, 0.25f));
}

// The same raised look as the round button: both boxes start at y 2 to 6, but the dark one ends at
// 98 and the face at 92, so a dark edge 6 high shows below.
void DrawPlateButton(Canvas2D& cv, float s, Rgba col) {
    cv.Box(2.f * s, 6.f * s, 98.f * s, 98.f * s, 18.f * s, Shade(col, 0.55f));
    cv.Box(2.f * s, 2.f * s, 98.f * s, 92.f * s, 18.f * s, col);
    cv.Box(10.f * s, 8.f * s, 90.f * s, 40.f * s, 12.f * s, Alpha(kWhite, 0.2f));
}

// The level picks the shield's colour and the number of stars, level + 1. It indexes cols
// directly, so it must be 0, 1 or 2.
void DrawDifficulty(Canvas2D& cv, float s, int32_t level) {
    const Rgba cols[3] = {kGreen, {0.95f, 0.6f, 0.15f}, kRed};
    float c = 50.f * s;
    cv.Polygon(
        {c - 40.f * s, 8.f * s, c + 40.f * s, 8.f * s, c + 40.f * s, 50.f * s, c, 94.f * s, c - 40.f * s, 50.f * s},
        kOutline);
    cv.Polygon(
        {c - 35.f * s, 13.f * s, c + 35.f * s, 13.f * s, c + 35.f * s, 48.f * s, c, 87.f * s, c - 35.f * s, 48.f * s},
        cols[level]);
    // Centres the row whatever its length by subtracting half the level: level 0 puts one star at
    // 50, level 1 puts two at 39 and 61, level 2 puts three at 28, 50 and 72.
    for (int32_t i = 0; i <= level; ++i) {
        float x = c + (static_cast<float>(i) - level * 0.5f) * 22.f * s;
        cv.Star(x, 42.f * s, 12.f * s, kWhite);
    }
}

// A support on the battle's side bar: a round badge in the support's colour with its sign.
void DrawSupport(Canvas2D& cv, float s, SUPPORT kind) {
    const float c = 50.f * s;
    // A kind not named here falls through to the red of home defense, and the chain of signs below
    // ends in the same way. A new support needs a branch in both.
    Rgba tone = kind == SUPPORT::level_up ? Rgba{0.3f, 0.7f, 0.3f}
                : kind == SUPPORT::freeze ? Rgba{0.3f, 0.65f, 0.95f}
                : kind == SUPPORT::coinX5 ? Rgba{0.95f, 0.7f, 0.15f}
                                          : Rgba{0.8f, 0.3f, 0.3f};
    DrawRoundButton(cv, s, tone);
    if (kind == SUPPORT::level_up) { // a double chevron pointing up
        // The two passes put the tips at y 22 and 44 and the feet at 46 and 68, so the lower
        // chevron repeats the upper one 22 further down.
        for (float dy : {0.f, 22.f}) {
            cv.Line(c - 24.f * s, c + 6.f * s + dy * s - 10.f * s, c, c - 18.f * s + dy * s - 10.f * s, 10.f * s,
                    kWhite);
            cv.Line(c, c - 18.f * s + dy * s - 10.f * s, c + 24.f * s, c + 6.f * s + dy * s - 10.f * s, 10.f * s,
                    kWhite);
        }
    } else if (kind == SUPPORT::freeze) { // a snowflake
        // Each stroke runs right through the middle, so three of them make six arms. The angles
        // are 30, 90 and 150 degrees, which stands one stroke upright.
        for (int32_t i = 0; i < 3; ++i) {
            const float a = kPi * static_cast<float>(i) / 3.f + kPi / 6.f;
            const float dx = std::cos(a) * 30.f * s, dy = std::sin(a) * 30.f * s;
            cv.Line(c - dx, c - dy, c + dx, c + dy, 7.f * s, kWhite);
        }
        cv.Circle(c, c, 8.f * s, kWhite);
    } else if (kind == SUPPORT::coinX5) { // a coin with a five-fold mark
        // The coin is moved to the left and a little down to leave the upper right to the cross.
        // The cross comes afterwards because its lower left end, at 62, 46, lies inside the coin's
        // edge.
        cv.Circle(c - 8.f * s, c + 2.f * s, 24.f * s, {0.72f, 0.5f, 0.1f});
        cv.Circle(c - 8.f * s, c + 2.f * s, 20.f * s, {1.f, 0.85f, 0.35f});
        cv.Line(c + 12.f * s, c - 26.f * s, c + 34.f * s, c - 4.f * s, 7.f * s, kWhite);
        cv.Line(c + 34.f * s, c - 26.f * s, c + 12.f * s, c - 4.f * s, 7.f * s, kWhite);
    } else { // home defense: a shield
        cv.Polygon({c - 26.f * s, c - 26.f * s, c + 26.f * s, c - 26.f * s, c + 26.f * s, c + 2.f * s, c, c + 30.f * s,
                    c - 26.f * s, c + 2.f * s},
                   kWhite);
        // Repeats the shield smaller in the button's own colour, so the white one beneath is left
        // as a rim: 8 wide at the sides, 7 at the top and 9 at the tip.
        cv.Polygon(
            {c - 18.f * s, c - 19.f * s, c + 18.f * s, c - 19.f * s, c + 18.f * s, c, c, c + 21.f * s, c - 18.f * s, c},
            tone);
        cv.Box(c - 4.f * s, c - 14.f * s, c + 4.f * s, c + 12.f * s, 2.f * s, kWhite);
    }
}

// A table row holds a painter that takes only the canvas, so the kind travels as a template
// argument and each support gets a function of its own.
template <SUPPORT Kind>
void Support(Canvas2D& cv) {
    DrawSupport(cv, Unit(cv), Kind);
}

// One row per support, kept in the order of the enum. UiSprites adds these rows under a common
// name prefix.
constexpr auto kSupports = std::to_array<NamedSprite<SUPPORT>>({
    {SUPPORT::level_up, Support<SUPPORT::level_up>},
    {SUPPORT::freeze, Support<SUPPORT::freeze>},
    {SUPPORT::coinX5, Support<SUPPORT::coinX5>},
    {SUPPORT::home_defense, Support<SUPPORT::home_defense>},
});
// Checked while compiling, so a table that no longer matches SUPPORT stops the build instead of
// showing up as a wrong picture in play.
static_assert(EveryValueInOrder(kSupports));

void BarBack(Canvas2D& cv) { cv.Fill({0.1f, 0.1f, 0.1f, 0.85f}); }

void BarFill(Canvas2D& cv) {
    cv.Fill({0.35f, 0.85f, 0.3f, 1.f});
    // The canvas's own width and height are used here instead of s, so the shine spans the full
    // bar and covers its top 35 percent, about 45 of 128 rows. A corner radius of 0 keeps it flush
    // with the edges.
    cv.Box(0.f, 0.f, static_cast<float>(cv.width), cv.height * 0.35f, 0.f, Alpha(kWhite, 0.3f));
}

// A rounded frame around a rounded inside whose top band shines faintly; lengths in hundredths
// of the picture's side.
struct Framed {
    // Both insets count from the picture's edge, not from each other, so the visible frame is
    // their difference: 2 and 6 give a rim 4 wide.
    float frameInset, frameRadius;
    Rgba frame;
    float inset, radius;
    Rgba inside;
    // shineBottom is the height at which the shine ends, not how tall it is. With an inset of 6
    // and a shineBottom of 20 the band is 14 high. shine is the band's alpha.
    float shineBottom, shine;
};

// Lays the frame, the inside and the shine over one another. inset has to be larger than
// frameInset, or the inside hides the frame; shineBottom has to lie below inset for the band to
// have any height.
void FramedBox(Canvas2D& cv, const Framed& f) {
    const float s = Unit(cv);
    // The far edges mirror the near ones, so an inset of 6 ends at 94 and the box stays centred.
    const float frameFar = 100.f - f.frameInset, far = 100.f - f.inset;
    cv.Box(f.frameInset * s, f.frameInset * s, frameFar * s, frameFar * s, f.frameRadius * s, f.frame);
    cv.Box(f.inset * s, f.inset * s, far * s, far * s, f.radius * s, f.inside);
    cv.Box(f.inset * s, f.inset * s, far * s, f.shineBottom * s, f.radius * s, Alpha(kWhite, f.shine));
}

// Dark wood inside a lighter frame, so the white popup texts stand out on it.
void Board(Canvas2D& cv) {
    FramedBox(cv, {.frameInset = 2.f,
                   .frameRadius = 10.f,
                   .frame = {0.62f, 0.42f, 0.2f},
                   .inset = 6.f,
                   .radius = 8.f,
                   .inside = {0.24f, 0.17f, 0.13f},
                   .shineBottom = 20.f,
                   .shine = 0.06f});
}

void Plate(Canvas2D& cv) {
    const float s = Unit(cv);
    // Only 72 percent opaque, so what lies behind the plate still shows faintly.
    cv.Box(1.f * s, 1.f * s, 99.f * s, 99.f * s, 22.f * s, {0.08f, 0.1f, 0.16f, 0.72f});
}

void Ribbon(Canvas2D& cv) {
    const float s = Unit(cv);
    // The fifth point, at 7, 54, cuts the swallowtail notch halfway down the tail. The right tail
    // mirrors this one around x 50, so change them together.
    cv.Polygon({0.f, 30.f * s, 14.f * s, 30.f * s, 14.f * s, 78.f * s, 0.f, 78.f * s, 7.f * s, 54.f * s},
               Shade(kRed, 0.7f));
    cv.Polygon({100.f * s, 30.f * s, 86.f * s, 30.f * s, 86.f * s, 78.f * s, 100.f * s, 78.f * s, 93.f * s, 54.f * s},
               Shade(kRed, 0.7f));
    // The band goes on last and hides the tails' inner ends between x 8 and 14. It stops at y 72
    // while the tails reach 78, so they seem to hang behind it.
    cv.Box(8.f * s, 22.f * s, 92.f * s, 72.f * s, 4.f * s, kRed);
}

void ButtonClose(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    DrawRoundButton(cv, s, kRed);
    // The cross runs from y 30 to 66, whose middle is 48, the centre of the button's face rather
    // than of the picture.
    cv.Line(c - 18.f * s, c - 20.f * s, c + 18.f * s, c + 16.f * s, 10.f * s, kWhite);
    cv.Line(c + 18.f * s, c - 20.f * s, c - 18.f * s, c + 16.f * s, 10.f * s, kWhite);
}

void ButtonPause(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    DrawRoundButton(cv, s, {0.25f, 0.55f, 0.9f});
    cv.Box(c - 18.f * s, c - 22.f * s, c - 6.f * s, c + 18.f * s, 3.f * s, kWhite);
    cv.Box(c + 6.f * s, c - 22.f * s, c + 18.f * s, c + 18.f * s, 3.f * s, kWhite);
}

void SpeedNormal(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    DrawRoundButton(cv, s, Rgba{0.25f, 0.55f, 0.9f});
    cv.Polygon({c - 14.f * s, c - 22.f * s, c + 20.f * s, c - 2.f * s, c - 14.f * s, c + 18.f * s}, kWhite);
}

void SpeedFast(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    DrawRoundButton(cv, s, Rgba{0.95f, 0.55f, 0.15f});
    cv.Polygon({c - 26.f * s, c - 20.f * s, c, c - 2.f * s, c - 26.f * s, c + 16.f * s}, kWhite);
    // Starts at x 48 while the first triangle's tip reaches 50, so the two touch and read as one
    // sign.
    cv.Polygon({c - 2.f * s, c - 20.f * s, c + 24.f * s, c - 2.f * s, c - 2.f * s, c + 16.f * s}, kWhite);
}

void CoinX5(Canvas2D& cv) {
    const float s = Unit(cv);
    // DrawCoin works out its centre from the scale it is given, so 0.8 also moves the coin towards
    // the top left: its centre lands at 40, 40. That frees the lower right corner for the badge.
    DrawCoin(cv, s * 0.8f);
    cv.Circle(74.f * s, 74.f * s, 24.f * s, kRed);
    for (int32_t i = 0; i < 5; ++i) { // five pips: five-fold coins
        // Starting at minus a quarter turn puts the first pip at the top; the others follow every
        // 72 degrees.
        float a = -kPi * 0.5f + 2.f * kPi * static_cast<float>(i) / 5.f;
        cv.Circle(74.f * s + std::cos(a) * 12.f * s, 74.f * s + std::sin(a) * 12.f * s, 4.f * s, kWhite);
    }
}

void Logo(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Polygon({c, 4.f * s, 94.f * s, 30.f * s, 80.f * s, 80.f * s, c, 96.f * s, 20.f * s, 80.f * s, 6.f * s, 30.f * s},
               {0.2f, 0.3f, 0.5f});
    // The same six-cornered shape drawn smaller, so the darker one beneath stays visible as a
    // border, 10 wide at the top and bottom points.
    cv.Polygon(
        {c, 14.f * s, 84.f * s, 34.f * s, 72.f * s, 74.f * s, c, 86.f * s, 28.f * s, 74.f * s, 16.f * s, 34.f * s},
        {0.3f, 0.5f, 0.8f});
    cv.Star(c, 50.f * s, 24.f * s, kGold);
}

void Ice(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Circle(c, c, 46.f * s, {0.6f, 0.85f, 1.f, 0.9f});
    for (int32_t i = 0; i < 3; ++i) {
        // Strokes at 0, 60 and 120 degrees give six arms with one pair lying level, a twelfth of a
        // turn away from the snowflake on the freeze support.
        float a = kPi * static_cast<float>(i) / 3.f;
        cv.Line(c - std::cos(a) * 34.f * s, c - std::sin(a) * 34.f * s, c + std::cos(a) * 34.f * s,
                c + std::sin(a) * 34.f * s, 6.f * s, kWhite);
    }
}

void Lock(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Ring(c, 62.f * s, 18.f * s, 7.f * s, {0.75f, 0.75f, 0.78f});
    cv.Box(26.f * s, 14.f * s, 74.f * s, 58.f * s, 8.f * s, {0.85f, 0.65f, 0.2f});
    cv.Circle(c, 38.f * s, 6.f * s, kOutline);
}

void Star(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Star(c, c, 46.f * s, kOutline);
    cv.Star(c, c, 40.f * s, kGold);
}

// Paints the button for a level won with Stars stars, 0 to 3. With 0 the face turns grey and all
// three stars are hollow.
template <int32_t Stars>
void LevelButton(Canvas2D& cv) {
    const float s = Unit(cv);
    cv.Box(6.f * s, 6.f * s, 94.f * s, 94.f * s, 16.f * s, kOutline);
    cv.Box(10.f * s, 10.f * s, 90.f * s, 90.f * s, 14.f * s,
           Stars > 0 ? Rgba{0.3f, 0.62f, 0.95f} : Rgba{0.45f, 0.5f, 0.58f});
    // A star not earned is hollow, so the count reads by shape as well as by colour.
    for (int i = 0; i < 3; ++i) {
        const float x = 28.f * s + 22.f * s * static_cast<float>(i);
        cv.Star(x, 22.f * s, 9.f * s, i < Stars ? kGold : Rgba{0.25f, 0.28f, 0.34f});
        // The hole must have exactly the face's colour to look cut out, so this choice repeats the
        // one made for the face above. Change both together. With two stars, only the third gets a
        // hole.
        if (i >= Stars) cv.Star(x, 22.f * s, 4.5f * s, Stars > 0 ? Rgba{0.3f, 0.62f, 0.95f} : Rgba{0.45f, 0.5f, 0.58f});
    }
}

// A star not won: the star's outline with a dark heart.
void StarEmpty(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    // The outer radii, 46 and 40, are those of Star, so a won and an empty star have the same size
    // when one takes the other's place.
    cv.Star(c, c, 46.f * s, kOutline);
    cv.Star(c, c, 40.f * s, {0.85f, 0.85f, 0.85f});
    cv.Star(c, c, 24.f * s, kOutline);
}

// Laid over a target icon a kind cannot hit: a slash across it, the sign of "not".
void IconOff(Canvas2D& cv) {
    const float s = Unit(cv);
    // The wider dark stroke goes first and edges the red one. Nothing else is painted, which lets
    // CoinShort run this over its coin on the same canvas.
    cv.Line(14.f * s, 14.f * s, 86.f * s, 86.f * s, 20.f * s, kOutline);
    cv.Line(16.f * s, 16.f * s, 84.f * s, 84.f * s, 11.f * s, {0.95f, 0.3f, 0.25f});
}

// Beside a price the coins do not reach: a coin struck through.
void CoinShort(Canvas2D& cv) {
    DrawCoin(cv, Unit(cv));
    IconOff(cv);
}

// The mark of an enemy that carries soldiers: two figures on a disc, not the one of the
// infantry icon.
void IconCarrier(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Circle(c, c, 46.f * s, {0.85f, 0.55f, 0.15f});
    // Each body reaches 12 to either side of its figure's middle, so the two span 23 to 47 and 53
    // to 77 with a gap of 6 between them.
    for (float dx : {-15.f, 15.f}) {
        cv.Circle(c + dx * s, 36.f * s, 9.f * s, kWhite);
        cv.Box(c + (dx - 12.f) * s, 50.f * s, c + (dx + 12.f) * s, 76.f * s, 7.f * s, kWhite);
    }
}

// Eight sectors whose edges lie on multiples of 45 degrees, as the spin's sector table has them.
void Wheel(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    const Rgba tones[4] = {{0.95f, 0.75f, 0.2f}, {0.85f, 0.25f, 0.25f}, {0.25f, 0.55f, 0.9f}, {0.3f, 0.7f, 0.35f}};
    // This disc reaches 0.99 of the half side and the sectors only 0.93, which leaves a dark rim
    // around the wheel.
    cv.Circle(c, c, c * 0.99f, kOutline);
    for (int k = 0; k < 8; ++k) {
        std::vector<float> pts{c, c};
        // Runs to 12 inclusive, so each arc has 13 points 3.75 degrees apart and ends exactly
        // where the next sector starts. Since y grows downwards, sector 0 starts at the right and
        // the others follow clockwise.
        for (int i = 0; i <= 12; ++i) {
            float a = (45.f * static_cast<float>(k) + 45.f * static_cast<float>(i) / 12.f) * kPi / 180.f;
            pts.push_back(c + std::cos(a) * c * 0.93f);
            pts.push_back(c + std::sin(a) * c * 0.93f);
        }
        // Eight sectors share four colours, so opposite sectors match and neighbours differ, also
        // where sector 7 meets sector 0.
        cv.Polygon(pts, tones[k % 4]);
    }
    // The spokes need a loop of their own: drawn together with the sectors, each would lose half
    // its width to a sector painted later.
    for (int k = 0; k < 8; ++k) {
        float a = 45.f * static_cast<float>(k) * kPi / 180.f;
        cv.Line(c, c, c + std::cos(a) * c * 0.93f, c + std::sin(a) * c * 0.93f, 3.f * s, kOutline);
    }
    // The hub comes last and covers the point where the spokes meet.
    cv.Circle(c, c, c * 0.14f, kOutline);
    cv.Circle(c, c, c * 0.1f, kGold);
}

// Round, so it looks the same however far the wheel has turned.
void WheelSlot(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Circle(c, c, c * 0.96f, {0.f, 0.f, 0.f, 0.45f});
    cv.Ring(c, c, c * 0.9f, 3.f * s, {1.f, 1.f, 1.f, 0.85f});
}

// Points down at the wheel (rows run top to bottom).
void WheelPointer(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Polygon({10.f * s, 10.f * s, 90.f * s, 10.f * s, c, 92.f * s}, kOutline);
    cv.Polygon({20.f * s, 16.f * s, 80.f * s, 16.f * s, c, 80.f * s}, {0.9f, 0.15f, 0.15f});
}

void Ray(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    for (int i = 0; i < 12; ++i) {
        // One ray every 30 degrees. All twelve start at the centre, so they merge there and part
        // towards the edge.
        float a = 2.f * kPi * static_cast<float>(i) / 12.f;
        cv.Line(c, c, c + std::cos(a) * c * 0.98f, c + std::sin(a) * c * 0.98f, 14.f * s, {1.f, 0.92f, 0.45f, 0.45f});
    }
}

// The frame a defender's picture sits in on the build bar.
void Slot(Canvas2D& cv) {
    FramedBox(cv, {.frameInset = 3.f,
                   .frameRadius = 16.f,
                   .frame = {0.55f, 0.42f, 0.22f},
                   .inset = 8.f,
                   .radius = 12.f,
                   .inside = {0.2f, 0.24f, 0.3f},
                   .shineBottom = 30.f,
                   .shine = 0.08f});
}

void Gem(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Polygon(
        {c - 40.f * s, 36.f * s, c - 20.f * s, 14.f * s, c + 20.f * s, 14.f * s, c + 40.f * s, 36.f * s, c, 90.f * s},
        {0.2f, 0.75f, 0.9f});
    // The lighter facet shares the gem's top edge and its lower tip at y 90, so the darker colour
    // is left as a facet on each side.
    cv.Polygon({c - 20.f * s, 36.f * s, c, 14.f * s, c + 20.f * s, 36.f * s, c, 90.f * s}, {0.5f, 0.9f, 1.f});
}

void IconAirforce(Canvas2D& cv) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Circle(c, c, 46.f * s, {0.25f, 0.45f, 0.8f});
    // The outline runs from the nose down the right side and back up the left, mirrored around c.
    // A point moved on one side needs its partner moved as well.
    cv.Polygon({c, 12.f * s, c + 8.f * s, c, c + 40.f * s, c + 10.f * s, c + 8.f * s, c + 16.f * s, c + 6.f * s,
                80.f * s, c - 6.f * s, 80.f * s, c - 8.f * s, c + 16.f * s, c - 40.f * s, c + 10.f * s, c - 8.f * s, c},
               kWhite);
}

// A figure on a disc: the ground troops' icons.
void IconFigure(Canvas2D& cv, Rgba disc) {
    const float s = Unit(cv), c = 50.f * s;
    cv.Circle(c, c, 46.f * s, disc);
    cv.Circle(c, 34.f * s, 13.f * s, kWhite);
    cv.Box(c - 20.f * s, 50.f * s, c + 20.f * s, 80.f * s, 10.f * s, kWhite);
}

} // namespace

// Builds the table anew on each call. A row gives the picture's name, its width and height in
// pixels, and its painter; the names are what the rest of the game would ask for, so renaming one
// changes that key.
std::vector<SpriteEntry> UiSprites() {
    std::vector<SpriteEntry> t = {
        {"UI/Lock", 128, 128, Lock},
        {"UI/Star", 128, 128, Star},
        {"UI/LevelButton_0", 128, 128, LevelButton<0>},
        {"UI/LevelButton_1", 128, 128, LevelButton<1>},
        {"UI/LevelButton_2", 128, 128, LevelButton<2>},
        {"UI/LevelButton_3", 128, 128, LevelButton<3>},
        {"UI/Ray", 256, 256, Ray},
        {"UI/Wheel", 512, 512, Wheel},
        {"UI/WheelPointer", 64, 64, WheelPointer},
        {"UI/WheelSlot", 96, 96, WheelSlot},
        {"UI/BarBack", 128, 128, BarBack},
        {"UI/BarFill", 128, 128, BarFill},
        {"UI/Board", 128, 128, Board},
        {"UI/ButtonClose", 128, 128, ButtonClose},
        {"UI/ButtonPause", 128, 128, ButtonPause},
        {"UI/ButtonStart", 128, 128,
         [](Canvas2D& cv) {
             // DrawPlateButton also wants a scale and a colour, so a small lambda supplies them
             // and leaves a painter that takes only the canvas. The other lambdas in this table do
             // the same for their helpers.
             DrawPlateButton(cv, Unit(cv), {0.3f, 0.7f, 0.25f});
         }},
        {"UI/Coin", 128, 128, [](Canvas2D& cv) { DrawCoin(cv, Unit(cv)); }},
        {"UI/CoinX5", 128, 128, CoinX5},
        {"UI/Heart", 128, 128,
         [](Canvas2D& cv) {
             DrawHeart(cv, Unit(cv), {0.9f, 0.2f, 0.3f});
         }},
        {"UI/Plate", 128, 128, Plate},
        {"UI/Ribbon", 128, 128, Ribbon},
        {"UI/SpeedNormal", 128, 128, SpeedNormal},
        {"UI/SpeedFast", 128, 128, SpeedFast},
        {"UI/Dim", 128, 128, [](Canvas2D& cv) { cv.Fill(kWhite); }},
        {"UI/Difficulty_Easy", 128, 128, [](Canvas2D& cv) { DrawDifficulty(cv, Unit(cv), 0); }},
        {"UI/Difficulty_Normal", 128, 128, [](Canvas2D& cv) { DrawDifficulty(cv, Unit(cv), 1); }},
        {"UI/Difficulty_Hard", 128, 128, [](Canvas2D& cv) { DrawDifficulty(cv, Unit(cv), 2); }},
        {"UI/IconCarrier", 128, 128, IconCarrier},
        {"UI/IconOff", 128, 128, IconOff},
        {"UI/StarEmpty", 128, 128, StarEmpty},
        {"UI/CoinShort", 128, 128, CoinShort},
        {"UI/IconAirforce", 128, 128, IconAirforce},
        {"UI/IconInfantry", 128, 128,
         [](Canvas2D& cv) {
             IconFigure(cv, {0.3f, 0.6f, 0.3f});
         }},
        {"UI/Button", 128, 128,
         [](Canvas2D& cv) {
             DrawPlateButton(cv, Unit(cv), {0.25f, 0.5f, 0.85f});
         }},
        {"UI/Ice", 128, 128, Ice},
        {"UI/Gem", 128, 128, Gem},
        {"UI/Slot", 128, 128, Slot},
    };
    // The supports come from their own checked table, so a new one is added to kSupports and not
    // here.
    AddNamed(t, "UI/Support_", 128, 128, kSupports);
    t.push_back({"UI/Logo", 512, 512, Logo}); // shown large on the splash and the loading screen
    return t;
}

} // namespace scenes
