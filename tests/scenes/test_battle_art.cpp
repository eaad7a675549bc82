// The battle's pictures read on every ground of every world: roads against the ground, rings and
// the freeze over it, and the dressing of every level (entries, props) clear of the play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/BattleField.h"
#include "game/battle/LevelDefinition.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/LevelDressing.h"
#include "game/scenes/art/WorldStyles.h"

namespace {

using scenes::paint::Rgba;

// Pixels row by row from the top, four bytes each. At() checks no bounds: callers keep x below w
// and y below h.
struct Picture {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> rgba;
    Rgba At(int32_t x, int32_t y) const {
        // In a picture 480 wide, pixel (2, 1) starts at byte (1 * 480 + 2) * 4 = 1928.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }
};

// A width of 0 asks for the catalogue's own size, and `h` is then ignored. An unknown path fails
// the test but returns an empty 0 by 0 picture, so loops over its pixels simply do not run.
Picture Draw(const std::string& path, int32_t w = 0, int32_t h = 0) {
    const scenes::SpriteEntry* e = scenes::FindSpriteEntry(path);
    if (!e) {
        ADD_FAILURE() << path << " is not in the catalogue";
        return {};
    }
    if (w == 0) w = e->width, h = e->height;
    return {w, h, scenes::DrawSprite(path, w, h)};
}

// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part: blend with Over
// first where transparency matters.
float Luma(Rgba c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The mean colour of a ground picture as a world's battle shows it (tinted), drawn small: the
// painters draw alike at any size.
Rgba GroundOf(int32_t land, int32_t world) {
    // The five grounds are drawn on the first call and kept for the later ones. They are stored
    // untinted, so one set serves all worlds.
    static std::vector<Picture> grounds;
    if (grounds.empty())
        for (int32_t i = 1; i <= 5; ++i) grounds.push_back(Draw("BG/Land_" + std::to_string(i), 480, 270));
    const Picture& g = grounds[static_cast<size_t>(land - 1)];
    double r = 0, gg = 0, b = 0;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            const Rgba c = g.At(x, y);
            r += c.r, gg += c.g, b += c.b;
        }
    const double n = static_cast<double>(g.w) * g.h;
    const Rgba tint = scenes::paint::StyleOfWorld(world).ground;
    // Tinting the mean gives the same colour as tinting each pixel and then averaging, as the tint
    // is one factor per channel. This spares a pass over the pixels for each world.
    return {static_cast<float>(r / n) * tint.r, static_cast<float>(gg / n) * tint.g,
            static_cast<float>(b / n) * tint.b};
}

TEST(BattleArt, RoadsStandOutFromEveryGroundInEveryWorld) {
    for (int32_t world = 1; world <= 4; ++world) {
        const Picture road = Draw(std::string("Level/Road_") + scenes::paint::StyleOfWorld(world).key);
        double surface = 0;
        // Averages the middle column over the central half of the height, leaving out the top and
        // bottom quarters. For a height of 100 that is rows 25 to 74, 50 values, divided by 100 /
        // 2.
        for (int32_t y = road.h / 4; y < road.h * 3 / 4; ++y) surface += Luma(road.At(road.w / 2, y));
        surface /= road.h / 2;
        for (int32_t land = 1; land <= 5; ++land)
            EXPECT_GT(std::fabs(surface - Luma(GroundOf(land, world))), 0.25)
                << "world " << world << ", ground " << land << ": the road blends in";
    }
}

// Plain alpha blending on an opaque ground, with colours not premultiplied: a white pixel of alpha
// 0.5 over a grey of 0.2 gives 0.6.
Rgba Over(Rgba top, Rgba under) {
    return {top.r * top.a + under.r * (1.f - top.a), top.g * top.a + under.g * (1.f - top.a),
            top.b * top.a + under.b * (1.f - top.a)};
}

// The strongest luma step a picture makes against a plain ground, over its pixels picked by `use`.
template <class Use>
float StrongestStep(const Picture& p, Rgba ground, Use use) {
    // The maximum decides, so a single strong pixel is enough. Fully transparent pixels add 0, and
    // so does a picture in which `use` picks nothing.
    float best = 0.f;
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x)
            if (use(x, y)) best = std::max(best, std::fabs(Luma(Over(p.At(x, y), ground)) - Luma(ground)));
    return best;
}

// Range circles, the selection ring and the freeze's frame each show a band far from the ground's
// brightness, on every ground of every world: on snow as on tarmac.
TEST(BattleArt, RingsAndTheFreezeStandOutOnEveryGround) {
    struct Case {
        const char* path;
        bool edgeOnly; // the frame: its rim, where the freeze shows
    };
    for (const Case& c : {Case{"Effects/RangeCircle", false}, Case{"Effects/circle_distance_of_player", false},
                          Case{"Effects/SelectionRing", false}, Case{"Effects/FrostFrame", true}}) {
        // Drawn once per case, outside the loops, because the overlay is the same for all 20 pairs
        // of world and ground.
        const Picture p = Draw(c.path);
        for (int32_t world = 1; world <= 4; ++world)
            for (int32_t land = 1; land <= 5; ++land) {
                const float step = StrongestStep(p, GroundOf(land, world), [&](int32_t x, int32_t y) {
                    // The smallest distance to the four sides picks the rim: in a picture 200
                    // high, the pixels less than 10 from an edge. The middle of the frame cannot
                    // pass the test in its place.
                    return !c.edgeOnly || std::min({x, y, p.w - 1 - x, p.h - 1 - y}) < p.h / 20;
                });
                // The step is an absolute difference, so a light band on dark ground and a dark
                // one on light ground both count.
                EXPECT_GT(step, 0.35f) << c.path << " fades into ground " << land << " of world " << world;
            }
    }
}

TEST(BattleArt, EveryLevelEntersFromTheEdgeOrAnEntryAndKeepsItsPropsOffThePlay) {
    // Goes through 4 times 30 levels. `m` counts from 0, while worlds count from 1, hence the m +
    // 1 below.
    for (int32_t m = 0; m < 4; ++m)
        for (int32_t l = 0; l < 30; ++l) {
            const LevelDefinition def = LoadLevelDefinition(BULWARK_CONTENT_DIR, LevelResourcePath(m, l));
            SCOPED_TRACE(def.source);
            EXPECT_EQ(scenes::WorldOfLevel(def), m + 1);
            const std::vector<scenes::Entry> entries = scenes::RoadEntries(def);
            for (const LevelRoad& r : def.roads) {
                // Air roads are left out here and in the prop check: they need no entry, and props
                // may lie beneath them.
                if (r.isAir()) continue;
                const engine::Vector2 a = r.points.front();
                const bool fromOutside = !BattleField::Inside(a.x, a.y, -0.3f);
                const bool hasEntry = std::any_of(entries.begin(), entries.end(), [&](const scenes::Entry& e) {
                    // Compared with a small tolerance instead of exact equality, as these are
                    // floating-point positions.
                    return engine::Vector2::Distance(e.at, a) < 0.01f;
                });
                EXPECT_TRUE(fromOutside || hasEntry) << r.name << " starts mid-field with no entry";
            }
            const std::vector<scenes::PropPlacement> props = scenes::PlaceProps(def, m + 1);
            EXPECT_GE(props.size(), 12u) << "a bare level";
            for (const scenes::PropPlacement& p : props) {
                EXPECT_NE(scenes::FindSpriteEntry(p.sprite), nullptr) << p.sprite;
                for (const LevelRoad& r : def.roads) {
                    if (r.isAir()) continue;
                    // Written as i + 1 < size so that a road without points gives no segments;
                    // size() - 1 would wrap round to a huge number.
                    for (size_t i = 0; i + 1 < r.points.size(); ++i) {
                        const engine::Vector2 a = r.points[i], d = r.points[i + 1] - a;
                        // Walks the segment in steps of a hundredth of its length, so on a segment
                        // of 10 units the samples are 0.1 apart. ASSERT ends the whole test at the
                        // first hit rather than reporting a long run of neighbouring samples.
                        for (float t = 0.f; t <= 1.f; t += 0.01f)
                            ASSERT_GE(engine::Vector2::Distance(p.at, a + d * t),
                                      scenes::kRoadRimWidth * 0.5f + p.clear)
                                << p.sprite << " on " << r.name;
                    }
                }
                // 0.45 is half of the 0.9 units a defender's base takes up. As with the yard and
                // the entries below, the prop's own `clear` is added to the radius of what it must
                // avoid.
                for (engine::Vector2 s : def.buildSpots)
                    EXPECT_GE(engine::Vector2::Distance(p.at, s), 0.45f + p.clear) << p.sprite << " on a spot";
                EXPECT_GE(engine::Vector2::Distance(p.at, def.homePosition), scenes::kHomeYardWidth * 0.5f + p.clear)
                    << p.sprite << " in the home's yard";
                for (const scenes::Entry& e : entries)
                    EXPECT_GE(engine::Vector2::Distance(p.at, e.at), scenes::kEntrySize * 0.5f + p.clear)
                        << p.sprite << " on an entry";
            }
        }
}

// The six kinds as the field shows them (base under turret): no two share an outline, and their
// colours stay a step apart in brightness, so greyscale (or a colour-blind eye) still tells them.
TEST(BattleArt, TheSixDefendersDifferInOutlineAndInGreyscale) {
    const char* kinds[6] = {"soldier_normal", "soldier_lazer", "soldier_gun_machine",
                            "cannon",         "rocket",        "cannon_airplane"};
    constexpr int32_t kSide = 90; // the base at 0.9 units, the turret at 0.8 over it
    // `mask` is the outline of base and turret together, row by row; `luma` is the mean brightness
    // of the turret alone.
    struct Look {
        std::vector<bool> mask;
        float luma;
    };
    std::vector<Look> looks;
    for (const char* kind : kinds) {
        const Picture base = Draw(std::string("Defenders/Base_") + kind, kSide, kSide);
        const Picture turret = Draw(std::string("Defenders/") + kind, 80, 80);
        Look look{std::vector<bool>(kSide * kSide), 0.f};
        double sum = 0;
        int32_t n = 0;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                // A base missing from the catalogue has no pixels, and At() would read outside its
                // empty buffer, so it counts as transparent.
                bool on = base.rgba.empty() ? false : base.At(x, y).a > 0.5f;
                // Centres the 80-pixel turret on the 90-pixel base with a margin of (90 - 80) / 2
                // = 5: x = 5 is its column 0 and x = 84 its column 79.
                const int32_t tx = x - 5, ty = y - 5;
                if (tx >= 0 && ty >= 0 && tx < 80 && ty < 80 && turret.At(tx, ty).a > 0.5f) {
                    on = true;
                    // Base pixels count for the outline but not for the brightness, so kinds
                    // cannot pass by their bases' colours.
                    sum += Luma(turret.At(tx, ty));
                    ++n;
                }
                look.mask[static_cast<size_t>(y * kSide + x)] = on;
            }
        look.luma = n ? static_cast<float>(sum / n) : 0.f;
        looks.push_back(look);
    }
    // Starting b at a + 1 compares each of the 15 pairs once and no kind with itself.
    for (size_t a = 0; a < 6; ++a)
        for (size_t b = a + 1; b < 6; ++b) {
            // Shared pixels over pixels covered by at least one of the two: 3000 of 4000 give 0.75
            // and pass, 3600 of 4000 give 0.9 and fail. Dividing by the union keeps a small
            // outline lying inside a large one from counting as the same.
            int32_t both = 0, either = 0;
            for (size_t i = 0; i < looks[a].mask.size(); ++i) {
                both += looks[a].mask[i] && looks[b].mask[i];
                either += looks[a].mask[i] || looks[b].mask[i];
            }
            const float overlap = static_cast<float>(both) / static_cast<float>(either);
            EXPECT_LT(overlap, 0.85f) << kinds[a] << " and " << kinds[b] << " share an outline: " << overlap;
            // Since this holds for all pairs, the six values in order have five gaps of more than
            // 0.05, so together they span more than 0.25.
            EXPECT_GT(std::fabs(looks[a].luma - looks[b].luma), 0.05f)
                << kinds[a] << " and " << kinds[b] << " look alike in greyscale: " << looks[a].luma << ", "
                << looks[b].luma;
        }
}

// Level n shows n separate bright pips.
TEST(BattleArt, ADefendersLevelIsCountedInPips) {
    for (int32_t level = 1; level <= 7; ++level) {
        const Picture p = Draw("Defenders/Level_" + std::to_string(level));
        std::vector<int32_t> seen(static_cast<size_t>(p.w * p.h), 0);
        int32_t blobs = 0;
        for (int32_t y = 0; y < p.h; ++y)
            for (int32_t x = 0; x < p.w; ++x) {
                // A pip's pixel is both mostly opaque and light; darker pixels, such as a backing
                // between pips, keep them apart.
                auto bright = [&](int32_t px, int32_t py) {
                    const Rgba c = p.At(px, py);
                    return c.a > 0.5f && Luma(c) > 0.6f;
                };
                // A bright pixel not yet seen belongs to a new pip. The fill below then marks all
                // that is connected to it, so the scan counts that pip once.
                if (!bright(x, y) || seen[static_cast<size_t>(y * p.w + x)]) continue;
                ++blobs;
                std::vector<std::pair<int32_t, int32_t>> todo{{x, y}};
                seen[static_cast<size_t>(y * p.w + x)] = 1;
                while (!todo.empty()) {
                    const auto [cx, cy] = todo.back();
                    todo.pop_back();
                    // Neighbours are the four along the axes, so two pips that touch just at a
                    // corner still count as two.
                    for (const auto& [dx, dy] :
                         {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                        const int32_t nx = cx + dx, ny = cy + dy;
                        // The bounds are tested before bright(), which reads the pixel through
                        // At() without any check of its own.
                        if (nx < 0 || ny < 0 || nx >= p.w || ny >= p.h || !bright(nx, ny) ||
                            seen[static_cast<size_t>(ny * p.w + nx)])
                            continue;
                        // Marked when queued, not when taken out, so a pixel reached from two
                        // sides enters the list once.
                        seen[static_cast<size_t>(ny * p.w + nx)] = 1;
                        todo.push_back({nx, ny});
                    }
                }
            }
        // Equality catches both errors: pips that run together lower the count, and a pip broken
        // in two or a stray highlight raises it.
        EXPECT_EQ(blobs, level) << "level " << level;
    }
}

// Every vehicle and aircraft has a dark rim all round: the pixels where its picture meets the
// transparent background are nearly all dark.
TEST(BattleArt, VehiclesAndAircraftHaveTheirOwnOutlines) {
    for (const char* name : {"AirPlane_1", "AirPlane_2", "AirPlane_3", "AirPlane_4", "Car_1", "Car_2", "Car_3", "Car_4",
                             "Tank_1", "Tank_2", "Tank_3", "Tank_4", "Tank_5", "Soldier"}) {
        const Picture p = Draw(std::string("Enemies/") + name);
        int32_t edge = 0, dark = 0;
        // The outermost pixels are skipped so that all four neighbours read below exist.
        for (int32_t y = 1; y + 1 < p.h; ++y)
            for (int32_t x = 1; x + 1 < p.w; ++x) {
                if (p.At(x, y).a < 0.5f) continue;
                // A rim pixel is an opaque one with at least one transparent neighbour along the
                // axes.
                const bool rim = p.At(x - 1, y).a < 0.5f || p.At(x + 1, y).a < 0.5f || p.At(x, y - 1).a < 0.5f ||
                                 p.At(x, y + 1).a < 0.5f;
                if (!rim) continue;
                ++edge;
                dark += Luma(p.At(x, y)) < 0.25f;
            }
        // Keeps the division below from a zero divisor and fails for a picture that is empty or
        // has no transparent background.
        ASSERT_GT(edge, 0) << name;
        // With 1000 rim pixels, at least 851 must be darker than 0.25. The casts matter, as
        // integer division would give 0 for any share short of the whole.
        EXPECT_GT(static_cast<float>(dark) / static_cast<float>(edge), 0.85f) << name << " has no outline of its own";
    }
}

} // namespace
