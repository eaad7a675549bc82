/*
 * Checks the level generator against the level files in the content folder, then checks the loaded
 * levels themselves. The generator tests compare text: the JSON made for a level must equal its
 * committed file byte for byte. The content tests go through LoadLevelDefinition instead, so
 * hand-made levels meet the same layout rules as generated ones. Their geometry rests on the
 * distance from a point to a segment and on the overlap of two segments, taken between
 * neighbouring road points. Generator calls count worlds and levels from 1 but LevelResourcePath
 * counts from 0, hence the subtractions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "game/battle/BattleRules.h"
#include "game/battle/LevelDefinition.h"
#include "tools/LevelGenerator.h"
#include "engine/TempDir.h"

namespace {

const std::filesystem::path kContent = BULWARK_CONTENT_DIR;

// Binary mode keeps line endings as they are, so the comparison is exact. A file that cannot be
// opened reads as empty text and shows up as a mismatch, not as an exception.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    engine::Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // t is where p falls along a-b, clamped so that the nearest point stays on the segment. With a
    // (0,0), b (10,0) and p (13,4), t is 130 / 100, clamped to 1, and the distance is 5 from b. A
    // segment of no length takes t = 0 and measures to a.
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0.f;
    return engine::Vector2::Distance(p, a + ab * t);
}

// The right edge does not count: a road starting there fails the check.
bool OnLeftTopOrBottomEdge(engine::Vector2 p) { return p.x <= -9.6f || p.y >= 4.0f || p.y <= -4.0f; }

// The trigger's size is its full width and height, centred on the home, so each side reaches half
// of it. Its border counts as inside.
bool InsideHome(engine::Vector2 p, const LevelDefinition& def) {
    return std::fabs(p.x - def.homePosition.x) <= def.homeTriggerSize.x / 2 &&
           std::fabs(p.y - def.homePosition.y) <= def.homeTriggerSize.y / 2;
}

// Shares a stretch of line with the other segment (more than a point).
bool Overlap(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 d) {
    auto cross = [](engine::Vector2 o, engine::Vector2 p, engine::Vector2 q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    // Both ends of the second segment must lie on the first one's line. The cross product grows
    // with the length of a-b, so the tolerance is no plain distance: for a segment 10 long it
    // allows 0.00001 units.
    if (std::fabs(cross(a, b, c)) > 1e-4f || std::fabs(cross(a, b, d)) > 1e-4f) return false;
    // Compares along the axis on which a-b is longer; on the other one a vertical or level segment
    // would shrink to a point.
    bool useX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    float a0 = useX ? a.x : a.y, a1 = useX ? b.x : b.y, c0 = useX ? c.x : c.y, c1 = useX ? d.x : d.y;
    // The shared length is the lower of the upper ends minus the higher of the lower ends. Spans
    // 0..5 and 3..8 share 5 - 3 = 2; 0..5 and 5..8 share 0, so consecutive segments of a road may
    // meet at their common point.
    return std::min(std::max(a0, a1), std::max(c0, c1)) - std::max(std::min(a0, a1), std::min(c0, c1)) > 1e-3f;
}

} // namespace

TEST(LevelGenerator, ReproducesTheCommittedLevelsAndLeavesHandMadeOnesAlone) {
    for (int w = 1; w <= LevelGenerator::kWorlds; ++w)
        for (int l = 1; l <= LevelGenerator::kLevelsPerWorld; ++l) {
            std::string generated = LevelGenerator::Json(w, l);
            if (LevelGenerator::IsHandMade(w, l)) {
                EXPECT_TRUE(generated.empty());
                continue;
            }
            // A second call must give the same text: nothing may carry over from one call to the
            // next.
            EXPECT_EQ(generated, LevelGenerator::Json(w, l));
            EXPECT_EQ(generated, ReadFile(kContent / (LevelResourcePath(w - 1, l - 1) + ".json")))
                << "world " << w << " level " << l << " differs from the generator: run bulwark gen-levels";
        }
}

TEST(LevelGenerator, WriteAllWritesTheGeneratedFiles) {
    // A folder of its own: runs of the suite from other build trees may go at the same time.
    const engine::TempDir temp("bulwark-gen-levels-test");
    const auto dir = temp.path();
    auto written = LevelGenerator::WriteAll(dir);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(ReadFile(dir / "World_4/Level_30.json"), LevelGenerator::Json(4, 30));
    EXPECT_FALSE(std::filesystem::exists(dir / "World_1/Level_1.json"));
    EXPECT_THROW(LevelGenerator::Json(5, 1), std::runtime_error);
    EXPECT_THROW(LevelGenerator::Json(1, 31), std::runtime_error);
}

// Every level of every world loads, and its layout keeps the rules of a readable field.
TEST(LevelContent, EveryLevelLoadsAndLaysOutRoadsAndSpotsCleanly) {
    // Indexed by the world counted from 0, so it needs an entry for each of kWorlds.
    const char* kSprites[] = {"Level/PlayerPos_Grass", "Level/PlayerPos_Sand", "Level/PlayerPos_Snow",
                              "Level/PlayerPos_Stone"};
    for (int w = 0; w < LevelGenerator::kWorlds; ++w) {
        int32_t waves = 0;
        size_t roads = 0; // ground roads
        for (int l = 0; l < LevelGenerator::kLevelsPerWorld; ++l) {
            SCOPED_TRACE("world " + std::to_string(w + 1) + " level " + std::to_string(l + 1));
            LevelDefinition def;
            // A level that fails to load ends the whole test, since the checks below would read an
            // empty definition.
            ASSERT_NO_THROW(def = LoadLevelDefinition(kContent, LevelResourcePath(w, l)));
            EXPECT_EQ(def.sprPlayerPos, kSprites[w]);
            EXPECT_GE(def.MAX_WAVE, 8);
            EXPECT_LE(def.MAX_WAVE, 20);
            // A world grows tougher level by level: never fewer waves or roads than before.
            EXPECT_GE(def.MAX_WAVE, waves);
            waves = def.MAX_WAVE;
            // Air roads are left out, so an air road that comes and goes between levels does not
            // upset the growing count.
            const size_t groundRoads = static_cast<size_t>(
                std::count_if(def.roads.begin(), def.roads.end(), [](const LevelRoad& r) { return !r.isAir(); }));
            EXPECT_GE(groundRoads, roads);
            roads = groundRoads;
            EXPECT_TRUE(def.Enables(TheEnumManager::ENEMY_ID::Soldier));
            int aircraft = 0;
            for (auto id : def.enemies) aircraft += BattleRules::IsAirforce(id);
            EXPECT_LE(aircraft, 1) << "aircraft of more than one kind on the one air road";
            const bool air = aircraft > 0;
            std::vector<std::pair<engine::Vector2, engine::Vector2>> ground;
            for (const LevelRoad& road : def.roads) {
                if (road.isAir()) {
                    EXPECT_TRUE(air) << "an air road without aircraft";
                    // The flight path need only pass within one unit of the home's centre on some
                    // segment; it need not end there.
                    bool overHome = false;
                    for (size_t i = 0; i + 1 < road.points.size(); ++i)
                        overHome |= SegmentDistance(def.homePosition, road.points[i], road.points[i + 1]) < 1.f;
                    EXPECT_TRUE(overHome) << "the air road misses the home";
                    // Air roads skip the edge, home and overlap checks, so they may run along
                    // ground roads.
                    continue;
                }
                EXPECT_TRUE(OnLeftTopOrBottomEdge(road.points.front())) << road.name << " starts inside the field";
                EXPECT_TRUE(InsideHome(road.points.back(), def)) << road.name << " does not end at the home";
                for (auto p : road.points) EXPECT_LT(std::fabs(p.y), 4.2f) << road.name;
                for (size_t i = 0; i + 1 < road.points.size(); ++i)
                    ground.push_back({road.points[i], road.points[i + 1]});
            }
            // Pairs each segment with the later ones, across roads and within one road. Roads may
            // cross or touch at a point but not run along each other.
            for (size_t a = 0; a < ground.size(); ++a)
                for (size_t b = a + 1; b < ground.size(); ++b)
                    EXPECT_FALSE(Overlap(ground[a].first, ground[a].second, ground[b].first, ground[b].second))
                        << "segments " << a << " and " << b << " overlap";
            ASSERT_GE(def.buildSpots.size(), 8u);
            for (size_t i = 0; i < def.buildSpots.size(); ++i) {
                engine::Vector2 s = def.buildSpots[i];
                EXPECT_LT(std::fabs(s.x), 9.6f);
                EXPECT_GT(s.y, -4.5f);
                EXPECT_LT(s.y, 4.5f);
                // Air roads count here too: a spot keeps 0.7 units from the flight path as well.
                for (const LevelRoad& road : def.roads)
                    for (size_t k = 0; k + 1 < road.points.size(); ++k)
                        EXPECT_GE(SegmentDistance(s, road.points[k], road.points[k + 1]), 0.7f)
                            << "spot " << i << " lies on " << road.name;
                for (size_t j = i + 1; j < def.buildSpots.size(); ++j)
                    EXPECT_GE(engine::Vector2::Distance(s, def.buildSpots[j]), 1.0f) << "spots " << i << ", " << j;
            }
        }
    }
}

// An air raid calls for flak: in the first two thirds of a world some spot within the flak's
// reach of the flight path lies two units or more from every ground road, where a ground
// defender finds little to shoot. (The last third's fewer spots must hold the ground too.)
TEST(LevelContent, AirRaidsHaveSpotsUnderTheFlightPathAwayFromTheGroundRoads) {
    constexpr float kFlakReach = 3.5f, kAwayFromTheGround = 2.f;
    auto distance = [](engine::Vector2 s, const LevelRoad& road) {
        float best = 1e9f;
        for (size_t k = 0; k + 1 < road.points.size(); ++k)
            best = std::min(best, SegmentDistance(s, road.points[k], road.points[k + 1]));
        return best;
    };
    // Samples levels 5 and 15 of each world, one in each of its first two thirds.
    for (int w = 1; w <= LevelGenerator::kWorlds; ++w)
        for (int l = 5; l <= 15; l += 10) {
            SCOPED_TRACE("world " + std::to_string(w) + " level " + std::to_string(l));
            const LevelDefinition def = LoadLevelDefinition(kContent, LevelResourcePath(w - 1, l - 1));
            auto air = std::find_if(def.roads.begin(), def.roads.end(), [](const LevelRoad& r) { return r.isAir(); });
            if (air == def.roads.end()) continue; // the world sends no aircraft yet: a mixed level
            const auto flakOnly = std::count_if(def.buildSpots.begin(), def.buildSpots.end(), [&](engine::Vector2 s) {
                // A spot 3 units from the flight path and 2.5 from the nearest ground road counts;
                // at 1.5 from that road it does not. Air roads pass the second test unmeasured.
                return distance(s, *air) <= kFlakReach &&
                       std::all_of(def.roads.begin(), def.roads.end(), [&](const LevelRoad& r) {
                           return r.isAir() || distance(s, r) >= kAwayFromTheGround;
                       });
            });
            EXPECT_GE(flakOnly, 1);
        }
}

// Flak is asked for besides the raids: the last mixed level of every ten brings aircraft and
// their road (every world sends aircraft by its ninth level).
TEST(LevelContent, TheLastMixedLevelOfEveryTenBringsAircraft) {
    // Visits levels 9, 19 and 29.
    for (int w = 1; w <= LevelGenerator::kWorlds; ++w)
        for (int l = 9; l <= LevelGenerator::kLevelsPerWorld; l += 10) {
            SCOPED_TRACE("world " + std::to_string(w) + " level " + std::to_string(l));
            const LevelDefinition def = LoadLevelDefinition(kContent, LevelResourcePath(w - 1, l - 1));
            EXPECT_TRUE(std::any_of(def.enemies.begin(), def.enemies.end(), BattleRules::IsAirforce));
            EXPECT_TRUE(std::any_of(def.roads.begin(), def.roads.end(), [](const LevelRoad& r) { return r.isAir(); }));
        }
}
