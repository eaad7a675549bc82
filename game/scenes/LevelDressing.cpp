/*
 * Gives a level its look: a ground tint, layered road paving, a yard round the home, road mouths
 * and scattered props. DressLevel drives the rest: it reads the world number from the level's
 * source path, takes that world's style key and builds sprite names from it. RoadEntries is used
 * twice, to draw the mouths and to keep props off them, so both agree. Prop positions come from a
 * hash of the source path rather than from a random generator.
 */
#include "game/scenes/LevelDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/battle/BattleField.h"
#include "game/battle/LevelDefinition.h"
#include "game/scenes/art/Canvas2D.h"
#include "game/scenes/art/WorldStyles.h"

using engine::GameObject;
using engine::Vector2;

namespace scenes {
namespace {

// Sorting: rims under every surface, so roads that touch or cross read as one paved shape and
// never as a knot of edges; props over the roads' margins, under spots, the home and enemies;
// entries over the enemies and their bars, so these come out of the mouth.
constexpr int32_t kRimOrder = -64, kRimJointOrder = -63, kSurfaceJointOrder = -62, kSurfaceOrder = -61;
constexpr int32_t kPropOrder = -40, kEntryOrder = 9;

// Projects p onto the line and clamps to the segment, so a point past an end is measured to that
// end. From (0,0) to (4,0) with p at (6,0), t is 1.5, clamped to 1, and the distance is 2. A
// segment of zero length takes t as 0, which avoids a division by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    const float t = len2 > 0.f ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.f, 1.f) : 0.f;
    return Vector2::Distance(p, a + d * t);
}

float RoadDistance(const LevelDefinition& def, Vector2 p) {
    // Stays at this large value when the level has no ground segment, so road checks then reject
    // nothing.
    float best = 1e9f;
    for (const LevelRoad& r : def.roads) {
        if (r.isAir()) continue;
        for (size_t i = 0; i + 1 < r.points.size(); ++i)
            best = std::min(best, SegmentDistance(p, r.points[i], r.points[i + 1]));
    }
    return best;
}

// FNV-1a in 32 bits, where unsigned overflow wraps by design. The cast to uint8_t stops a negative
// char from spreading its sign into the high bits. The result seeds PlaceProps, so a change here
// moves the props.
uint32_t Fnv(const std::string& s) {
    uint32_t h = 2166136261U;
    for (char ch : s) h = (h ^ static_cast<uint8_t>(ch)) * 16777619U;
    return h;
}

engine::SpriteRenderer* Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vector2 at,
                                float angle, Vector2 size, int32_t order) {
    GameObject* go = engine::CreateObject(name, &parent);
    go->transform().localPosition({at.x, at.y, 5.f});
    if (angle != 0.f) go->transform().localRotation(engine::Quaternion::AngleZ(angle));
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Resources::LoadSprite(sprite);
    r->size = size;
    r->sortingOrder = order;
    return r;
}

// One layer of a road: a stretched strip per segment and a disc at every bend and end.
void RoadLayer(GameObject& paving, const LevelRoad& r, const char* layer, const std::string& strip,
               const std::string& disc, float width, int32_t stripOrder, int32_t discOrder) {
    for (size_t i = 0; i + 1 < r.points.size(); ++i) {
        const Vector2 a = r.points[i], b = r.points[i + 1], d = b - a;
        Picture(paving, layer + std::string("Segment_") + std::to_string(i), strip, (a + b) * 0.5f,
                std::atan2(d.y, d.x) * engine::kRad2Deg, {d.magnitude(), width}, stripOrder);
    }
    for (size_t i = 0; i < r.points.size(); ++i)
        Picture(paving, layer + std::string("Joint_") + std::to_string(i), disc, r.points[i], 0.f, {width, width},
                discOrder);
}

} // namespace

int32_t WorldOfLevel(const LevelDefinition& def) {
    const size_t at = def.source.find("World_");
    if (at == std::string::npos) return 1;
    // Skips the six characters of World_ and reads digits up to the next other character: World_3/
    // gives 3. No digits gives 0, and that, like a 7, falls back to 1.
    const int32_t n = std::atoi(def.source.c_str() + at + 6);
    return n >= 1 && n <= 4 ? n : 1;
}

std::vector<Entry> RoadEntries(const LevelDefinition& def) {
    std::vector<Entry> out;
    for (const LevelRoad& r : def.roads) {
        if (r.isAir() || r.points.size() < 2) continue;
        const Vector2 a = r.points[0], d = r.points[1] - r.points[0];
        // A road that starts at the screen's edge or beyond brings its enemies in from outside.
        if (BattleField::Inside(a.x, a.y, -0.3f)) out.push_back({a, std::atan2(d.y, d.x) * engine::kRad2Deg});
    }
    return out;
}

std::vector<PropPlacement> PlaceProps(const LevelDefinition& def, int32_t world) {
    const auto& kinds = paint::kWorldProps[static_cast<size_t>(std::clamp(world, 1, 4) - 1)];
    const std::string key = paint::StyleOfWorld(world).key;
    const std::vector<Entry> entries = RoadEntries(def);
    const uint32_t seed = Fnv(def.source);
    constexpr float kCell = 0.85f, kRoadHalf = kRoadRimWidth * 0.5f, kSpotHalf = 0.55f;
    constexpr float kEdgeBand = 1.3f, kRoadside = 0.7f;
    std::vector<PropPlacement> out;
    // Counts cells, including those that end up without a prop, so a cell's hash values do not
    // depend on what happened in earlier cells.
    uint32_t n = 0;
    for (float y = -BattleField::kHalfHeight + kCell * 0.5f; y < BattleField::kHalfHeight; y += kCell)
        for (float x = -BattleField::kHalfWidth + kCell * 0.5f; x < BattleField::kHalfWidth; x += kCell, ++n) {
            // Shifts the point by up to 0.34 each way from the cell's centre (half of 0.85 x 0.8).
            // Neighbours can end up 0.17 apart, which is why props are also checked against each
            // other.
            const Vector2 p{x + (paint::Hash01(n, 1, seed) - 0.5f) * kCell * 0.8f,
                            y + (paint::Hash01(n, 2, seed) - 0.5f) * kCell * 0.8f};
            // The factor 0.999 keeps a hash of 1 in range: with 5 kinds it gives 4.995, so index
            // 4.
            const auto kind =
                static_cast<size_t>(paint::Hash01(n, 3, seed) * static_cast<float>(kinds.size()) * 0.999f);
            const paint::PropShape& shape = kinds[kind];
            const float scale = 0.85f + 0.3f * paint::Hash01(n, 4, seed);
            const float clear = shape.clear * scale;
            // Free space between the road's rim and the prop's clear circle. At 1.5 from the
            // centre line with a clear radius of 0.3 it is 1.5 - 0.53 - 0.3 = 0.67, which counts
            // as roadside.
            const float road = RoadDistance(def, p) - kRoadHalf - clear;
            if (road < 0.f) continue;
            const float edge =
                std::min(BattleField::kHalfWidth - std::fabs(p.x), BattleField::kHalfHeight - std::fabs(p.y));
            // The chance of keeping a prop. The edge band is tested first, so a spot both near the
            // edge and beside a road gets 0.7, not 0.4.
            const float keep = edge < kEdgeBand ? 0.7f : road < kRoadside ? 0.4f : 0.08f;
            if (paint::Hash01(n, 5, seed) >= keep) continue;
            bool free = Vector2::Distance(p, def.homePosition) >= kHomeYardWidth * 0.5f + 0.15f + clear;
            for (Vector2 s : def.buildSpots) free = free && Vector2::Distance(p, s) >= kSpotHalf + clear;
            for (const Entry& e : entries) free = free && Vector2::Distance(p, e.at) >= kEntrySize * 0.55f + clear;
            for (const PropPlacement& o : out) free = free && Vector2::Distance(p, o.at) >= o.clear + clear;
            if (!free) continue;
            out.push_back({"Props/" + key + "_" + shape.name, p, shape.size * scale, clear});
        }
    return out;
}

void DressLevel(GameObject& root, const LevelDefinition& def) {
    const int32_t world = WorldOfLevel(def);
    const paint::WorldStyle& style = paint::StyleOfWorld(world);
    const std::string key = style.key;
    // The ground picture is drawn at random from five neutral ones; the world gives it its colour.
    if (GameObject* land = engine::FindObject("Land"))
        if (auto* r = land->GetComponent<engine::SpriteRenderer>())
            r->color = {style.ground.r, style.ground.g, style.ground.b, 1.f};

    GameObject* paving = engine::CreateObject("Paving", &root);
    for (const LevelRoad& r : def.roads) {
        if (r.isAir()) continue;
        GameObject* road = engine::CreateObject("Paving_" + r.name, paving);
        RoadLayer(*road, r, "Rim", "Level/RoadRim_" + key, "Level/RoadRimJoint_" + key, kRoadRimWidth, kRimOrder,
                  kRimJointOrder);
        RoadLayer(*road, r, "", "Level/Road_" + key, "Level/RoadJoint_" + key, kRoadSurfaceWidth, kSurfaceOrder,
                  kSurfaceJointOrder);
    }
    // The yard the roads run into, so the last bends before the home meet on one paved square.
    const float rim = kHomeYardWidth + (kRoadRimWidth - kRoadSurfaceWidth);
    Picture(*paving, "YardRim", "Level/RoadRimJoint_" + key, def.homePosition, 0.f, {rim, rim}, kRimJointOrder);
    Picture(*paving, "Yard", "Level/RoadJoint_" + key, def.homePosition, 0.f, {kHomeYardWidth, kHomeYardWidth},
            kSurfaceJointOrder);

    for (const Entry& e : RoadEntries(def)) {
        // The mouth's opening lies right of the picture's centre: put it on the road's first point.
        const float rad = e.angle / engine::kRad2Deg;
        // Moves the centre back along the road by 0.285: an entry at (2,1) with angle 0 is drawn
        // at (1.715,1).
        const Vector2 centre = e.at - Vector2{std::cos(rad), std::sin(rad)} * (kEntrySize * 0.19f);
        Picture(root, "Entry", "Level/Entry_" + key, centre, e.angle, {kEntrySize, kEntrySize}, kEntryOrder);
    }
    GameObject* props = engine::CreateObject("Props", &root);
    for (const PropPlacement& p : PlaceProps(def, world))
        Picture(*props, "Prop", p.sprite, p.at, 0.f, {p.size, p.size}, kPropOrder);
}

} // namespace scenes
