// The pieces a level is laid out with, in each world's own look: the road (surface and rim, both
// stretched along a segment), the home, the entry a road starts from when it begins on the field,
// the props, the home's light and the build spots in the colour of each land.
#include <cmath>
#include <string>
#include <utility>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"
#include "game/scenes/art/WorldStyles.h"

namespace scenes {
namespace {

using namespace paint;

// Shared by the steel bunker home and the bunker gate of world 3, so a change here recolours both.
constexpr Rgba kStripe{0.95f, 0.76f, 0.16f};

// Across the strip only (the picture is stretched along x): worn wheel tracks, fine grit.
template <size_t W>
void RoadSurface(Canvas2D& cv) {
    // W is a template argument rather than a parameter, so each world gets its own function that
    // takes only a canvas, which is what the table in AddWorld holds.
    const WorldStyle& st = kWorldStyles[W];
    for (int32_t y = 0; y < cv.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(cv.height); // 0..1 across
        // Two soft bands, centred where v is 0.2 away from the middle, at 0.3 and 0.7. There rut
        // is 1 and the colour is the full rut tone; at v = 0.37 it is exp(-1), about 0.37, and at
        // v = 0.5 it is almost 0.
        const float rut = std::exp(-std::pow((std::fabs(v - 0.5f) - 0.2f) / 0.07f, 2.f));
        Rgba c = Mix(st.road, st.rut, rut);
        // The hash takes y but not x, so a whole row shares one shade. Grit that varied along x
        // would smear when the picture is stretched that way.
        c = Shade(c, 0.94f + 0.12f * Hash01(static_cast<uint32_t>(y), 7, 5));
        for (int32_t x = 0; x < cv.width; ++x) cv.Blend(x, y, c, 1.f);
    }
}

// The rim: solid, with a soft outer edge.
template <size_t W>
void RoadRim(Canvas2D& cv) {
    const WorldStyle& st = kWorldStyles[W];
    for (int32_t y = 0; y < cv.height; ++y) {
        // Distance from the middle line, 0 at the centre and almost 1 at either edge, so both
        // edges fade alike.
        const float v = std::fabs((static_cast<float>(y) + 0.5f) / static_cast<float>(cv.height) - 0.5f) * 2.f;
        // Solid up to v = 0.9, then falling to the edge. At 64 rows the outermost has v = 0.984
        // and alpha 0.16, the next two about 0.47 and 0.78, and the fourth is already solid.
        for (int32_t x = 0; x < cv.width; ++x) cv.Blend(x, y, st.kerb, Clamp01((1.f - v) * 10.f));
    }
}

// A round piece in the plain road colour, without ruts or grit. The radius stops half a pixel
// short of the border, 31.5 in a 64 pixel picture, and only the width is read, so the canvas has
// to be square.
template <size_t W>
void SurfaceDisc(Canvas2D& cv) {
    const float c = cv.width * 0.5f;
    cv.Circle(c, c, c - 0.5f, kWorldStyles[W].road);
}
// The same disc in the rim colour, a full pixel inside the border: radius 31 in a 64 pixel
// picture.
template <size_t W>
void RimDisc(Canvas2D& cv) {
    const float c = cv.width * 0.5f;
    cv.Circle(c, c, c - 1.f, kWorldStyles[W].kerb);
}

// (x, y) is a point on the pole, not its foot: the pole runs 16 units up and 14 down from it. The
// pennant hangs on the top 14 units and points 22 units to the right.
void Flag(Canvas2D& cv, float s, float x, float y) {
    cv.Line(x, y - 16.f * s, x, y + 14.f * s, 2.5f * s, kOutline);
    cv.Polygon({x, y - 16.f * s, x + 22.f * s, y - 9.f * s, x, y - 2.f * s}, kRed);
}

// Seen from above: each home a roofed building of its world, with the flag it is fought for.
template <size_t W>
void Home(Canvas2D& cv) {
    const WorldStyle& st = kWorldStyles[W];
    // All positions below are units multiplied by s, measured from a centre at 50, so the drawing
    // scales with the canvas. A bare number without s would be in pixels and break that.
    const float s = Unit(cv), c = 50.f * s;
    // Drawn before the building and reaching 44 units right and down, so a strip of it stays
    // visible beyond walls that end at 40 or less.
    cv.Box(c - 42.f * s, c - 40.f * s, c + 44.f * s, c + 44.f * s, 8.f * s, {0.f, 0.f, 0.f, 0.3f}); // shadow
    // W is fixed at compile time, so each instance draws one building. World 3 has no case of its
    // own and takes the default.
    switch (W) {
    case 0: { // timber keep under a hipped red roof
        cv.Box(c - 40.f * s, c - 40.f * s, c + 40.f * s, c + 40.f * s, 4.f * s, kOutline);
        cv.Box(c - 37.f * s, c - 37.f * s, c + 37.f * s, c + 37.f * s, 3.f * s, st.wall);
        const float r = 33.f * s;
        // Four faces meet along a ridge from c - 12 to c + 12. The shades suggest light from the
        // upper left: top 1.15, left 1, right 0.9, bottom 0.75. The ridge line comes after them
        // and covers the seam.
        cv.Polygon({c - r, c - r, c + r, c - r, c + 12.f * s, c, c - 12.f * s, c}, Shade(st.roof, 1.15f));
        cv.Polygon({c - r, c + r, c + r, c + r, c + 12.f * s, c, c - 12.f * s, c}, Shade(st.roof, 0.75f));
        cv.Polygon({c - r, c - r, c - 12.f * s, c, c - r, c + r}, st.roof);
        cv.Polygon({c + r, c - r, c + 12.f * s, c, c + r, c + r}, Shade(st.roof, 0.9f));
        cv.Line(c - 12.f * s, c, c + 12.f * s, c, 2.5f * s, Shade(st.roof, 0.55f));
        cv.Box(c + 16.f * s, c - 26.f * s, c + 26.f * s, c - 16.f * s, 1.f * s, {0.45f, 0.42f, 0.4f}); // chimney
        break;
    }
    case 1: { // sandstone fort: four round towers and an awning over the yard
        cv.Box(c - 36.f * s, c - 36.f * s, c + 36.f * s, c + 36.f * s, 3.f * s, kOutline);
        cv.Box(c - 33.f * s, c - 33.f * s, c + 33.f * s, c + 33.f * s, 2.f * s, st.wall);
        cv.Box(c - 24.f * s, c - 24.f * s, c + 24.f * s, c + 24.f * s, 2.f * s, Shade(st.wall, 0.8f));
        // Strips 7.5 wide set 8 apart, so half a unit of the dark yard shows between them. The
        // first starts at -22 and the sixth at 18, ending at 25.5; odd ones are white, even ones
        // the roof colour.
        for (int32_t i = 0; i < 6; ++i) {
            const float x = c - 22.f * s + static_cast<float>(i) * 8.f * s;
            cv.Box(x, c - 20.f * s, x + 7.5f * s, c + 20.f * s, 1.f * s, i % 2 ? kWhite : st.roof);
        }
        // The towers follow the walls and awning because they sit on the wall corners and must
        // cover them.
        for (float x : {-1.f, 1.f})
            for (float y : {-1.f, 1.f}) {
                cv.Circle(c + x * 34.f * s, c + y * 34.f * s, 12.f * s, kOutline);
                cv.Circle(c + x * 34.f * s, c + y * 34.f * s, 10.f * s, Shade(st.wall, 1.1f));
                cv.Circle(c + x * 34.f * s, c + y * 34.f * s, 5.f * s, Shade(st.wall, 0.75f));
            }
        break;
    }
    case 2: { // log lodge under a snowy gable roof
        cv.Box(c - 40.f * s, c - 34.f * s, c + 40.f * s, c + 34.f * s, 3.f * s, kOutline);
        cv.Box(c - 38.f * s, c - 32.f * s, c + 38.f * s, c + 32.f * s, 2.f * s, st.wall);
        // Eight marks, from -28 to 28. The steps of 8 are exact in float, so the last one is not
        // lost to rounding. They end at -34, just short of the roof's edge at -33, which keeps
        // them in view.
        for (float y = -28.f; y <= 28.f; y += 8.f)
            cv.Line(c - 38.f * s, c + y * s, c - 34.f * s, c + y * s, 3.f * s, Shade(st.wall, 0.7f)); // log ends
        cv.Box(c - 33.f * s, c - 30.f * s, c + 35.f * s, c, 2.f * s, st.roof);
        cv.Box(c - 33.f * s, c, c + 35.f * s, c + 30.f * s, 2.f * s, Shade(st.roof, 0.82f));
        cv.Line(c - 33.f * s, c, c + 35.f * s, c, 2.5f * s, {0.55f, 0.62f, 0.72f});
        for (float x : {-20.f, 4.f, 22.f}) cv.Ellipse(c + x * s, c + 22.f * s, 7.f * s, 3.f * s, kWhite); // snow lumps
        cv.Box(c + 16.f * s, c - 24.f * s, c + 26.f * s, c - 14.f * s, 1.f * s, {0.4f, 0.36f, 0.34f});
        break;
    }
    default: { // riveted steel bunker with a hatch
        std::vector<float> oct;
        for (int32_t i = 0; i < 8; ++i) {
            // Starting at an eighth of pi turns the octagon so that flat sides, not corners, face
            // up, down, left and right.
            const float a = kPi / 8.f + static_cast<float>(i) * kPi / 4.f;
            oct.push_back(c + std::cos(a) * 44.f * s);
            oct.push_back(c + std::sin(a) * 44.f * s);
        }
        cv.Polygon(oct, kOutline);
        for (size_t i = 0; i < oct.size(); ++i) oct[i] = c + (oct[i] - c) * 0.92f;
        cv.Polygon(oct, st.wall);
        // This shrinks the points already shrunk above, so the factors multiply: corners go from
        // 44 to 40.5 and then to 29.1 units from the centre. Changing 0.92 therefore moves the
        // roof as well as the wall.
        for (size_t i = 0; i < oct.size(); ++i) oct[i] = c + (oct[i] - c) * 0.72f;
        cv.Polygon(oct, st.roof);
        // Without the eighth-of-pi offset the rivets fall at the middle of each side, where the
        // wall band runs from about 26.9 to 37.4 units; their centres at 36 lie near its outer
        // edge.
        for (int32_t i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4.f;
            cv.Circle(c + std::cos(a) * 36.f * s, c + std::sin(a) * 36.f * s, 2.2f * s, Shade(st.wall, 1.35f));
        }
        cv.Circle(c, c + 8.f * s, 11.f * s, kOutline);
        cv.Circle(c, c + 8.f * s, 9.f * s, Shade(st.roof, 1.3f));
        cv.Line(c - 6.f * s, c + 8.f * s, c + 6.f * s, c + 8.f * s, 2.f * s, kOutline);
        cv.Box(c - 38.f * s, c - 4.f * s, c - 30.f * s, c + 4.f * s, 1.f * s, kStripe);
        break;
    }
    }
    // Last, so the flag stands over whichever roof was drawn.
    Flag(cv, s, c - 8.f * s, c - 8.f * s);
}

// Where a road begins on the field: a mouth the enemies come out of, facing +x (the level turns
// it along the road). The level draws it over the enemies, so they emerge from inside.
template <size_t W>
void Entry(Canvas2D& cv) {
    const WorldStyle& st = kWorldStyles[W];
    const float s = Unit(cv), c = 50.f * s;
    const Rgba dark{0.06f, 0.05f, 0.05f, 1.f};
    if (W == 3) { // a bunker gate in a concrete block, hazard frame round the door
        cv.Box(8.f * s, 10.f * s, 72.f * s, 90.f * s, 6.f * s, kOutline);
        cv.Box(11.f * s, 13.f * s, 69.f * s, 87.f * s, 5.f * s, {0.55f, 0.56f, 0.58f});
        cv.Box(56.f * s, 24.f * s, 74.f * s, 76.f * s, 2.f * s, kStripe);
        // Five slanted stripes 11 units apart, each dropping 6 units across the frame: the first
        // from 28 to 34, the last from 72 to 78.
        for (int32_t i = 0; i < 5; ++i)
            cv.Line(56.f * s, (28.f + i * 11.f) * s, 74.f * s, (34.f + i * 11.f) * s, 3.f * s, kOutline);
        // The door goes over the stripes and hides their middle, leaving 4 units of frame to its
        // left and 6 above and below. It also reaches 4 units past the frame towards +x, the way
        // out.
        cv.Box(60.f * s, 30.f * s, 78.f * s, 70.f * s, 2.f * s, dark);
        for (float y : {26.f, 50.f, 74.f}) cv.Circle(24.f * s, y * s, 3.f * s, {0.4f, 0.41f, 0.43f});
        return;
    }
    // World 3 has returned by now, so the last branch of both choices means world 2.
    const Rgba mound = W == 0 ? Shade(st.propA, 1.15f) : W == 1 ? Shade(st.wall, 0.9f) : Rgba{0.86f, 0.92f, 0.98f};
    const Rgba frame = W == 0 ? st.propB : W == 1 ? Rgba{0.5f, 0.36f, 0.22f} : Rgba{0.5f, 0.66f, 0.82f};
    // A craggy outcrop: an uneven outline, a lit top face and a few boulders on its flanks.
    std::vector<float> rim, top;
    // Both outlines are built from the same angle and radius. The top face is the rim at 0.72 of
    // its size, moved 4 units left and up, so its bumps follow the rim's. W enters the hash,
    // giving each world its own outline.
    for (uint32_t i = 0; i < 11; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / 11.f;
        const float r = (36.f + 8.f * Hash01(i, 1, 70 + static_cast<uint32_t>(W))) * s;
        rim.push_back(c - 8.f * s + std::cos(a) * r);
        rim.push_back(c + std::sin(a) * r);
        top.push_back(c - 12.f * s + std::cos(a) * r * 0.72f);
        top.push_back(c - 4.f * s + std::sin(a) * r * 0.72f);
    }
    std::vector<float> shade = rim;
    // Points are stored as x, y pairs, so even entries move right by 3 units and odd ones down by
    // 4.
    for (size_t i = 0; i < shade.size(); i += 2) shade[i] += 3.f * s, shade[i + 1] += 4.f * s;
    cv.Polygon(shade, {0.f, 0.f, 0.f, 0.3f});
    cv.Polygon(rim, Shade(mound, 0.72f));
    cv.Polygon(top, mound);
    for (const auto& [bx, by] : {std::pair{-36.f, -30.f}, std::pair{-40.f, 26.f}, std::pair{2.f, 38.f}}) {
        cv.Circle(c + bx * s, c + by * s, 8.f * s, Shade(mound, 0.6f));
        cv.Circle(c + (bx - 2.f) * s, c + (by - 2.f) * s, 5.5f * s, Shade(mound, 0.95f));
    }
    cv.Ellipse(c - 22.f * s, c - 14.f * s, 12.f * s, 8.f * s, Alpha(kWhite, 0.22f));
    // Outline, frame and dark opening are stacked in that order. The opening's centre is 3 units
    // nearer +x than the frame's, so the frame is 7 units thick at the back (3 to 10) and only 1
    // at the front (28 to 29), which makes the mouth look turned outwards.
    cv.Ellipse(c + 16.f * s, c, 16.f * s, 26.f * s, kOutline);
    cv.Ellipse(c + 16.f * s, c, 13.f * s, 23.f * s, frame);
    cv.Ellipse(c + 19.f * s, c, 9.f * s, 18.f * s, dark);
}

template <size_t W, size_t P>
void Prop(Canvas2D& cv) {
    const WorldStyle& st = kWorldStyles[W];
    const float s = Unit(cv), c = 50.f * s;
    const Rgba shadow{0.f, 0.f, 0.f, 0.28f};
    // Takes pixels, so callers multiply by s first. Each lighter circle shifts further to the
    // upper left, and the order matters because each covers part of the one before.
    auto blob = [&](float x, float y, float r, Rgba col) { // a round crown with a lit side
        cv.Circle(x, y, r, Shade(col, 0.8f));
        cv.Circle(x - r * 0.15f, y - r * 0.15f, r * 0.8f, col);
        cv.Circle(x - r * 0.35f, y - r * 0.35f, r * 0.3f, Alpha(kWhite, 0.18f));
    };
    // Draws its own shadow first, so a case that uses it must call it before adding anything on
    // top, as the snow cap does.
    auto rock = [&](Rgba col) {
        cv.Ellipse(c + 4.f * s, c + 6.f * s, 40.f * s, 30.f * s, shadow);
        cv.Polygon({c - 40.f * s, c + 10.f * s, c - 26.f * s, c - 24.f * s, c + 6.f * s, c - 32.f * s, c + 36.f * s,
                    c - 10.f * s, c + 38.f * s, c + 18.f * s, c, c + 30.f * s},
                   Shade(col, 0.7f));
        cv.Polygon({c - 30.f * s, c + 4.f * s, c - 20.f * s, c - 20.f * s, c + 4.f * s, c - 26.f * s, c + 26.f * s,
                    c - 8.f * s, c + 8.f * s, c + 10.f * s},
                   col);
    };
    // World and prop fold into one number: world 2, prop 1 gives 2 * 4 + 1 = 9. The picture must
    // match the name at the same place in kWorldProps, so reordering either means reordering both.
    switch (W * kPropsPerWorld + P) {
    case 0: // tree
        cv.Circle(c + 6.f * s, c + 8.f * s, 40.f * s, shadow);
        // Five crowns of radius 22 sit 18 units out, reaching 40, the radius of the shadow. The
        // lighter sixth, drawn after them, closes the middle.
        for (int32_t i = 0; i < 5; ++i) {
            const float a = static_cast<float>(i) * 2.f * kPi / 5.f;
            blob(c + std::cos(a) * 18.f * s, c + std::sin(a) * 18.f * s, 22.f * s, st.propA);
        }
        blob(c, c, 22.f * s, Shade(st.propA, 1.15f));
        break;
    case 1: // bush
        cv.Circle(c + 4.f * s, c + 6.f * s, 38.f * s, shadow);
        blob(c - 14.f * s, c + 4.f * s, 24.f * s, Shade(st.propA, 1.1f));
        blob(c + 14.f * s, c + 6.f * s, 22.f * s, st.propA);
        blob(c, c - 12.f * s, 22.f * s, Shade(st.propA, 1.2f));
        break;
    case 2:
        rock(st.propB);
        break;
    case 3: // flowers
        for (uint32_t i = 0; i < 9; ++i) {
            // The second hash argument separates x from y; with the same one, both would be equal
            // and the flowers would line up on a diagonal.
            const float x = c + (Hash01(i, 1, 7) - 0.5f) * 70.f * s, y = c + (Hash01(i, 2, 7) - 0.5f) * 70.f * s;
            cv.Circle(x, y, 9.f * s, Shade(st.propA, 0.9f));
            cv.Circle(x, y, 6.f * s,
                      i % 3 == 0   ? Rgba{0.95f, 0.85f, 0.2f}
                      : i % 3 == 1 ? kWhite
                                   : Rgba{0.9f, 0.4f, 0.6f});
            cv.Circle(x, y, 2.f * s, {0.95f, 0.7f, 0.1f});
        }
        break;
    case 4: // barrel cactus seen from above: ribs, spines and a flower on top
        cv.Circle(c + 5.f * s, c + 6.f * s, 34.f * s, shadow);
        cv.Circle(c, c, 33.f * s, kOutline);
        cv.Circle(c, c, 30.f * s, st.propA);
        for (int32_t i = 0; i < 10; ++i) {
            const float a = static_cast<float>(i) * kPi / 5.f;
            cv.Line(c + std::cos(a) * 8.f * s, c + std::sin(a) * 8.f * s, c + std::cos(a) * 29.f * s,
                    c + std::sin(a) * 29.f * s, 2.5f * s, Shade(st.propA, 0.65f));
            // Turned 0.3 radians from its rib, close to half of the 0.63 between ribs, so the
            // spines sit in the gaps.
            cv.Circle(c + std::cos(a + 0.3f) * 24.f * s, c + std::sin(a + 0.3f) * 24.f * s, 1.6f * s,
                      {0.98f, 0.95f, 0.8f});
        }
        cv.Circle(c - 8.f * s, c - 8.f * s, 10.f * s, Alpha(kWhite, 0.15f));
        cv.Circle(c, c, 7.f * s, {0.95f, 0.45f, 0.6f});
        cv.Circle(c, c, 3.f * s, {1.f, 0.85f, 0.3f});
        break;
    case 5:
        rock(st.propB);
        break;
    case 6: // palm: fronds round a trunk top
        cv.Circle(c + 8.f * s, c + 10.f * s, 34.f * s, shadow);
        for (int32_t i = 0; i < 7; ++i) {
            const float a = static_cast<float>(i) * 2.f * kPi / 7.f + 0.3f;
            const float x = c + std::cos(a) * 44.f * s, y = c + std::sin(a) * 44.f * s;
            // (sin a, -cos a) is at right angles to the frond's direction, so the shape widens
            // from the centre to a flat end 16 units across.
            cv.Polygon({c, c, x + std::sin(a) * 8.f * s, y - std::cos(a) * 8.f * s, x, y, x - std::sin(a) * 8.f * s,
                        y + std::cos(a) * 8.f * s},
                       i % 2 ? st.propA : Shade(st.propA, 1.2f));
            cv.Line(c, c, x, y, 1.5f * s, Shade(st.propA, 0.6f));
        }
        cv.Circle(c, c, 7.f * s, {0.5f, 0.36f, 0.2f});
        break;
    case 7: // dry scrub: a tangle of twigs
        for (uint32_t i = 0; i < 14; ++i) {
            const float a = Hash01(i, 3, 8) * 2.f * kPi, r = (20.f + 24.f * Hash01(i, 4, 8)) * s;
            cv.Line(c, c, c + std::cos(a) * r, c + std::sin(a) * r, 3.f * s, {0.55f, 0.42f, 0.26f});
        }
        cv.Circle(c, c, 8.f * s, {0.5f, 0.52f, 0.3f});
        break;
    case 8: // snowy pine: stacked stars, snow on the tips
        cv.Circle(c + 6.f * s, c + 8.f * s, 40.f * s, shadow);
        // Radii 44, 31 and 18, the smaller stars on top. Each layer is lighter and turned 0.2
        // radians further, so the tips below are not hidden exactly behind those above.
        for (int32_t layer = 0; layer < 3; ++layer) {
            const float r = (44.f - static_cast<float>(layer) * 13.f) * s;
            std::vector<float> star;
            for (int32_t i = 0; i < 16; ++i) {
                const float a = static_cast<float>(i) * kPi / 8.f + static_cast<float>(layer) * 0.2f;
                const float rr = i % 2 ? r * 0.62f : r;
                star.push_back(c + std::cos(a) * rr);
                star.push_back(c + std::sin(a) * rr);
            }
            cv.Polygon(star, Shade(st.propA, 0.8f + 0.2f * static_cast<float>(layer)));
            // Even points are tips and odd ones notches, so stepping by 4 picks every second of
            // the eight tips. Each blob sits at 85% of the way out, 37.4 units for the largest
            // star.
            for (int32_t i = 0; i < 16; i += 4)
                cv.Circle(star[i * 2] * 0.85f + c * 0.15f, star[i * 2 + 1] * 0.85f + c * 0.15f, 4.f * s,
                          Alpha(kWhite, 0.9f));
        }
        cv.Circle(c, c, 6.f * s, kWhite);
        break;
    case 9:
        rock(st.propB);
        cv.Ellipse(c - 8.f * s, c - 14.f * s, 20.f * s, 10.f * s, Alpha(kWhite, 0.95f)); // snow cap
        break;
    case 10: // snow drift with a blue shadow
        cv.Ellipse(c + 4.f * s, c + 8.f * s, 44.f * s, 26.f * s, {0.45f, 0.55f, 0.75f, 0.45f});
        cv.Ellipse(c - 4.f * s, c, 42.f * s, 24.f * s, kWhite);
        cv.Ellipse(c + 16.f * s, c - 8.f * s, 20.f * s, 14.f * s, {0.97f, 0.99f, 1.f});
        break;
    case 11: // a felled stump under a cap of snow
        cv.Circle(c + 5.f * s, c + 7.f * s, 30.f * s, {0.3f, 0.4f, 0.6f, 0.35f});
        cv.Circle(c, c, 28.f * s, kOutline);
        cv.Circle(c, c, 26.f * s, {0.45f, 0.3f, 0.2f});
        cv.Circle(c, c, 20.f * s, {0.78f, 0.62f, 0.42f});
        for (float r : {14.f, 8.f}) cv.Ring(c, c, r * s, 1.5f * s, {0.6f, 0.45f, 0.3f});
        cv.Ellipse(c - 6.f * s, c - 8.f * s, 18.f * s, 11.f * s, kWhite);
        break;
    case 12: // wooden crate
        cv.Box(c - 34.f * s, c - 30.f * s, c + 40.f * s, c + 42.f * s, 3.f * s, shadow);
        cv.Box(c - 38.f * s, c - 38.f * s, c + 38.f * s, c + 38.f * s, 3.f * s, kOutline);
        cv.Box(c - 35.f * s, c - 35.f * s, c + 35.f * s, c + 35.f * s, 2.f * s, st.propA);
        cv.Line(c - 30.f * s, c - 30.f * s, c + 30.f * s, c + 30.f * s, 7.f * s, Shade(st.propA, 0.75f));
        cv.Line(c + 30.f * s, c - 30.f * s, c - 30.f * s, c + 30.f * s, 7.f * s, Shade(st.propA, 0.75f));
        break;
    case 13: // three oil drums
        // The centres are 33 to 36 units apart and the outlines 19 in radius, so the drums
        // overlap. Drawing each one whole, shadow included, makes a later drum stand over the
        // earlier ones.
        for (const auto& [dx, dy] : {std::pair{-16.f, -14.f}, std::pair{18.f, -10.f}, std::pair{0.f, 18.f}}) {
            const float x = c + dx * s, y = c + dy * s;
            cv.Circle(x + 3.f * s, y + 4.f * s, 20.f * s, shadow);
            cv.Circle(x, y, 19.f * s, kOutline);
            cv.Circle(x, y, 17.f * s, st.propB);
            cv.Ring(x, y, 11.f * s, 2.f * s, Shade(st.propB, 0.7f));
            cv.Circle(x - 5.f * s, y - 5.f * s, 3.f * s, Shade(st.propB, 1.4f));
        }
        break;
    case 14: // tank trap: three crossed steel beams
        cv.Circle(c + 5.f * s, c + 6.f * s, 34.f * s, shadow);
        // The angles are 1.05 radians apart, about 60 degrees, which spaces the six arms almost
        // evenly. Each beam's outline is drawn just before its steel, so a later beam visibly
        // crosses over the earlier ones.
        for (float a : {0.2f, 1.25f, 2.3f}) {
            const float dx = std::cos(a) * 40.f * s, dy = std::sin(a) * 40.f * s;
            cv.Line(c - dx, c - dy, c + dx, c + dy, 12.f * s, kOutline);
            cv.Line(c - dx, c - dy, c + dx, c + dy, 8.f * s, {0.5f, 0.5f, 0.54f});
        }
        break;
    default: // sandbag wall, a curve of bags
        for (int32_t i = 0; i < 5; ++i) {
            // Angles run from 27 to 153 degrees in steps of 31.5. Subtracting the sine bends the
            // row upwards: the middle bag, at 90 degrees, lies 14 units above the centre.
            const float a = kPi * (0.15f + 0.175f * static_cast<float>(i));
            const float x = c + std::cos(a) * 34.f * s, y = c + 20.f * s - std::sin(a) * 34.f * s;
            cv.Ellipse(x + 2.f * s, y + 4.f * s, 15.f * s, 11.f * s, shadow);
            cv.Ellipse(x, y, 15.f * s, 11.f * s, kOutline);
            cv.Ellipse(x, y, 13.f * s, 9.f * s, {0.74f, 0.66f, 0.48f});
        }
        break;
    }
}

void DrawGlow(Canvas2D& cv) {
    const float c = cv.width * 0.5f;
    for (int32_t y = 0; y < cv.height; ++y)
        for (int32_t x = 0; x < cv.width; ++x) {
            // 0 at the centre and 1 where the circle touches the sides. Corners go above 1, and
            // the clamp below turns them fully clear instead of letting the square bring them
            // back.
            float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / c;
            // Eight rays, with strength between 0.5 and 1. The count must stay whole, or a seam
            // would show on the left where atan2 jumps from pi to -pi.
            float spoke = 0.75f + 0.25f * std::cos(std::atan2(y + 0.5f - c, x + 0.5f - c) * 8.f);
            // Squaring makes the light fall off quickly: halfway out, alpha is 0.25 on a ray and
            // 0.125 between two.
            cv.Blend(x, y, kWhite, Clamp01(1.f - d) * Clamp01(1.f - d) * spoke);
        }
}

// Shared by all the build spots, which differ only in tone: the rim, ring and disc are shades of
// it, so one colour restyles the whole spot.
void DrawSpot(Canvas2D& cv, float s, Rgba tone) {
    float c = 50.f * s;
    cv.Circle(c, c, 44.f * s, Alpha(Shade(tone, 0.6f), 0.9f));
    cv.Circle(c, c, 38.f * s, tone);
    cv.Ring(c, c, 30.f * s, 3.f * s, Alpha(Shade(tone, 0.75f), 0.9f));
    cv.Line(c - 10.f * s, c, c + 10.f * s, c, 5.f * s, Alpha(kWhite, 0.8f)); // "build here" cross
    cv.Line(c, c - 10.f * s, c, c + 10.f * s, 5.f * s, Alpha(kWhite, 0.8f));
}

template <size_t W>
void AddWorld(std::vector<SpriteEntry>& t) {
    // The key becomes part of each sprite's path, and the tutorial builds its path to the home
    // from the same field, so the two stay in step when a key changes.
    const std::string key = kWorldStyles[W].key;
    t.insert(t.end(), {
                          {"Level/Road_" + key, 64, 64, RoadSurface<W>},
                          {"Level/RoadRim_" + key, 64, 64, RoadRim<W>},
                          {"Level/RoadJoint_" + key, 64, 64, SurfaceDisc<W>},
                          {"Level/RoadRimJoint_" + key, 64, 64, RimDisc<W>},
                          {"Level/Home_" + key, 128, 128, Home<W>},
                          {"Level/Entry_" + key, 128, 128, Entry<W>},
                          {"Props/" + key + "_" + kWorldProps[W][0].name, 96, 96, Prop<W, 0>},
                          {"Props/" + key + "_" + kWorldProps[W][1].name, 96, 96, Prop<W, 1>},
                          {"Props/" + key + "_" + kWorldProps[W][2].name, 96, 96, Prop<W, 2>},
                          {"Props/" + key + "_" + kWorldProps[W][3].name, 96, 96, Prop<W, 3>},
                      });
}
// Prop's case numbers depend on it too: with five props per world, world 1's first prop would
// become 5 and draw a rock instead of the cactus.
static_assert(kPropsPerWorld == 4, "AddWorld names every prop of a world");

} // namespace

std::vector<SpriteEntry> LevelSprites() {
    std::vector<SpriteEntry> t;
    // The world is a template argument, so a run-time loop cannot supply it; a further world needs
    // its own call here and its own cases in Home, Entry and Prop.
    AddWorld<0>(t);
    AddWorld<1>(t);
    AddWorld<2>(t);
    AddWorld<3>(t);
    t.insert(t.end(), {
                          {"Level/HomeLight", 128, 128, DrawGlow},
                          {"Level/PlayerPos_Grass", 128, 128,
                           [](Canvas2D& cv) {
                               // DrawSpot needs a scale and a tone besides the canvas, so a small
                               // lambda without captures supplies them for each entry.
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
                               // The tutorial stamps this spot by its path, so renaming it here
                               // means changing the pages too.
                               DrawSpot(cv, Unit(cv), {0.6f, 0.58f, 0.5f});
                           }},
                          {"Level/PlayerPos", 128, 128,
                           [](Canvas2D& cv) {
                               // The same tone as PlayerPos_Default, written out twice; a change
                               // to one does not reach the other.
                               DrawSpot(cv, Unit(cv), {0.6f, 0.58f, 0.5f});
                           }},
                      });
    return t;
}

} // namespace scenes
