#include "game/battle/NextWavePreview.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleRules.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/isRoad.h"
#include "game/foundation/Require.h"
#include "game/ui/UiScale.h"

using engine::Vector2;
using Box = NextWavePreview::Box;

namespace {

constexpr float kCanvasPerWorld = 100.f;
// Room kept around what a panel must not cover, world units. The pieces are drawn this big:
// a spot 0.9 across, the home 1.6, a road 0.9 wide.
constexpr float kSpotHalf = 0.45f, kHomeHalf = 0.8f, kRoadHalf = 0.45f, kClearance = 0.04f;
// The entry is looked for this far inside the field's edge, so a panel beside it is in sight.
constexpr float kEntryInset = 0.4f;

bool Overlap(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

Box Grown(const Box& b, float by) { return {b.lo - Vector2{by, by}, b.hi + Vector2{by, by}}; }

Box Around(Vector2 centre, float half) { return {centre - Vector2{half, half}, centre + Vector2{half, half}}; }

float PointToBox(Vector2 p, const Box& b) {
    const float dx = std::max({b.lo.x - p.x, 0.f, p.x - b.hi.x});
    const float dy = std::max({b.lo.y - p.y, 0.f, p.y - b.hi.y});
    return std::hypot(dx, dy);
}

float PointToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 0.f ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).magnitude();
}

// Whether segment a-b crosses the box (Liang-Barsky clipping).
bool SegmentHitsBox(Vector2 a, Vector2 b, const Box& box) {
    float t0 = 0.f, t1 = 1.f;
    const Vector2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - box.lo.x, box.hi.x - a.x, a.y - box.lo.y, box.hi.y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.f) {
            if (q[i] < 0.f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

float SegmentToBox(Vector2 a, Vector2 b, const Box& box) {
    if (SegmentHitsBox(a, b, box)) return 0.f;
    float best = std::min(PointToBox(a, box), PointToBox(b, box));
    for (Vector2 corner : {box.lo, box.hi, Vector2{box.lo.x, box.hi.y}, Vector2{box.hi.x, box.lo.y}})
        best = std::min(best, PointToSegment(corner, a, b));
    return best;
}

bool Clear(const Box& box, const LevelDefinition& def, const std::vector<Box>& keepOut,
           const std::vector<Box>& placed) {
    const Box field{{-BattleField::kHalfWidth, -BattleField::kHalfHeight},
                    {BattleField::kHalfWidth, BattleField::kHalfHeight}};
    if (box.lo.x < field.lo.x || box.lo.y < field.lo.y || box.hi.x > field.hi.x || box.hi.y > field.hi.y) return false;
    const Box roomy = Grown(box, kClearance);
    if (Overlap(roomy, Around(def.homePosition, kHomeHalf))) return false;
    for (Vector2 spot : def.buildSpots)
        if (Overlap(roomy, Around(spot, kSpotHalf))) return false;
    for (const Box& b : keepOut)
        if (Overlap(roomy, b)) return false;
    for (const Box& b : placed)
        if (!b.empty() && Overlap(roomy, b)) return false;
    for (const LevelRoad& road : def.roads) {
        if (road.isAir()) continue; // not drawn: aircraft fly over everything
        for (size_t i = 0; i + 1 < road.points.size(); ++i)
            if (SegmentToBox(road.points[i], road.points[i + 1], box) < kRoadHalf + kClearance) return false;
    }
    return true;
}

void SetActive(engine::GameObject* obj, bool value) {
    if (obj && obj->activeSelf() != value) obj->SetActive(value);
}

} // namespace

Vector2 NextWavePreview::PanelSize(size_t entries, int32_t columns) {
    const size_t cols = std::clamp<size_t>(static_cast<size_t>(std::max(columns, 1)), 1, std::max<size_t>(entries, 1));
    const size_t rows = (std::max<size_t>(entries, 1) + cols - 1) / cols;
    return Vector2{static_cast<float>(cols) * kCellWidth + kPadding * 2.f,
                   static_cast<float>(rows) * kCellHeight + kPadding * 2.f} /
           kCanvasPerWorld;
}

Vector2 NextWavePreview::EntryPoint(const std::vector<Vector2>& road) {
    if (road.empty()) return {};
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const Vector2 a = road[i], b = road[i + 1];
        const int steps = std::max(1, static_cast<int>((b - a).magnitude() / 0.05f));
        for (int s = 0; s <= steps; ++s) {
            const Vector2 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            if (BattleField::Inside(p.x, p.y, -kEntryInset)) return p;
        }
    }
    return road.front();
}

size_t NextWavePreview::EntriesFor(const LevelDefinition& def, const LevelRoad& road) {
    if (road.isAir()) return 1;
    const auto ground = std::count_if(def.enemies.begin(), def.enemies.end(),
                                      [](TheEnumManager::ENEMY_ID id) { return !BattleRules::IsAirforce(id); });
    return std::clamp<size_t>(static_cast<size_t>(ground), 1, kEntries);
}

std::vector<Box> NextWavePreview::Layout(const LevelDefinition& def, const std::vector<Box>& keepOut) {
    std::vector<Box> places;
    places.reserve(def.roads.size());
    // Rings of places around the entry, nearest first; on each ring, sixteen directions.
    constexpr int kDirections = 16;
    constexpr float kFirstRing = 0.4f, kRingStep = 0.1f, kNear = 6.f, kFar = 12.f;
    for (const LevelRoad& road : def.roads) {
        const Vector2 entry = EntryPoint(road.points);
        Box found{};
        // Near the entry with fewer kinds before farther away with more.
        for (float reach : {kNear, kFar})
            for (size_t entries = EntriesFor(def, road); entries > 0 && found.empty(); --entries) {
                // A row, then two rows, then a column.
                std::vector<int32_t> shapes{static_cast<int32_t>(entries)};
                for (int32_t columns : {static_cast<int32_t>((entries + 1) / 2), 1})
                    if (columns < shapes.back()) shapes.push_back(columns);
                for (float r = kFirstRing; r <= reach && found.empty(); r += kRingStep)
                    for (int k = 0; k < kDirections && found.empty(); ++k) {
                        const float a = static_cast<float>(k) * (360.f / kDirections) * engine::kDeg2Rad;
                        const Vector2 c = entry + Vector2{std::cos(a), std::sin(a)} * r;
                        for (int32_t columns : shapes) {
                            const Vector2 half = PanelSize(entries, columns) * 0.5f;
                            const Box box{c - half, c + half, columns, static_cast<int32_t>(entries)};
                            if (!Clear(box, def, keepOut, places)) continue;
                            found = box;
                            break;
                        }
                    }
            }
        places.push_back(found);
    }
    return places;
}

std::vector<Box> NextWavePreview::KeepOutBoxes() const {
    std::vector<Box> out;
    for (engine::GameObject* root : LIST_KEEP_CLEAR) {
        if (!root) continue;
        std::vector<engine::Image*> images;
        root->GetComponentsInChildren(images, true);
        for (const engine::Image* image : images) {
            const engine::Rect r = image->layoutRect();
            out.push_back(
                {Vector2{r.x, r.y} / kCanvasPerWorld, Vector2{r.x + r.width, r.y + r.height} / kCanvasPerWorld});
        }
    }
    return out;
}

const Wave* NextWavePreview::ComingWave() const {
    // Quiet for the level: it comes a moment after the battle bar and goes before it at the end.
    const ThePrefabLevel* level = ThePrefabLevel::Instance;
    if (!level) return nullptr;
    const TheGameStatus* status = Require(TheGameStatus::Instance, "TheGameStatus");
    if (!status) return nullptr;
    using GAME_STATUS = TheGameStatus::GAME_STATUS;
    const GAME_STATUS now = status->CURRENT_STATUS;
    if (now != GAME_STATUS::WaittingUser && now != GAME_STATUS::Playing && now != GAME_STATUS::Pausing) return nullptr;
    // A wave done sending stays done (a group is only ever marked done), so the leading ones
    // found done are not read again each frame; the count starts over for another list.
    const std::vector<Wave>& waves = level->LIST_WAVE;
    if (m_doneOf != waves.data() || m_doneWaves > waves.size()) m_doneOf = waves.data(), m_doneWaves = 0;
    while (m_doneWaves < waves.size() && waves[m_doneWaves].isCompleted()) ++m_doneWaves;
    if (m_doneWaves == waves.size()) return nullptr;
    // Once play has begun, the first wave not done sending is the running one until it has
    // sent its last enemy.
    const Wave& wave = waves[m_doneWaves];
    if (level->WaveLoaded() && wave.iIndex <= level->m_iCurrentWave) return nullptr;
    return &wave;
}

void NextWavePreview::Update() {
    // The battle bar moves and grows with the interface size: the places are worked out again.
    // Laid out once the level is there with its waves (see ComingWave).
    const bool resized = m_laidOut && m_uiVersion != UiScale::Version();
    if ((!m_laidOut || resized) && ThePrefabLevel::Instance && !ThePrefabLevel::Instance->LIST_WAVE.empty()) LayOut();
    const Wave* wave = m_laidOut ? ComingWave() : nullptr;
    const int32_t index = wave ? wave->iIndex : 0;
    if (index == m_shownIndex && !resized) return;
    m_shownIndex = index;
    Show(wave);
}

void NextWavePreview::LayOut() {
    m_laidOut = true;
    m_uiVersion = UiScale::Version();
    const Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay");
    if (!gameplay || gameplay->m_strLevelPath.empty()) return;
    try {
        const LevelDefinition& def = LevelLibrary::Definition(gameplay->m_strLevelPath);
        m_places = Layout(def, KeepOutBoxes());
        m_roadNames.clear();
        m_entries.clear();
        for (const LevelRoad& road : def.roads) {
            m_roadNames.push_back(road.name);
            m_entries.push_back(EntryPoint(road.points));
        }
    } catch (const std::exception&) {
        m_places.clear(); // a level that did not load shows no preview
    }
}

void NextWavePreview::HideAll() {
    for (Panel& panel : LIST_PANEL) SetActive(panel.obj, false);
}

void NextWavePreview::Show(const Wave* wave) {
    HideAll();
    if (!wave) return;
    for (size_t r = 0; r < m_places.size() && r < LIST_PANEL.size(); ++r) {
        if (m_places[r].empty()) continue;
        // The wave's groups on this road, a kind once with its total, in the order they come.
        std::vector<Kind>& kinds = m_kinds;
        kinds.clear();
        kinds.reserve(static_cast<size_t>(TheEnumManager::Count<TheEnumManager::ENEMY_ID>));
        for (const UnitWave& group : wave->LIST_UNIT_WAVE) {
            if (!group._road || group._road->gameObject().name() != m_roadNames[r] || group._iNumber <= 0) continue;
            auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.id == group._eEnemyId; });
            if (it != kinds.end())
                it->count += group._iNumber;
            else
                kinds.push_back(
                    {group._eEnemyId, group._iNumber, group.eKindOfEnemy == TheEnumManager::KIND_OF_ENEMY::airforce});
        }
        if (kinds.empty()) continue;
        Panel& panel = LIST_PANEL[r];
        const Box& place = m_places[r];
        // More kinds than the place holds: the last cell counts the kinds left out.
        const size_t capacity = static_cast<size_t>(std::max(place.capacity, 1));
        const size_t shown = std::min(kinds.size(), capacity);
        const bool more = kinds.size() > capacity;
        const size_t columns = std::min(shown, static_cast<size_t>(place.columns));
        const size_t rows = (shown + columns - 1) / columns;
        const Vector2 size = PanelSize(shown, static_cast<int32_t>(columns));
        // As near the entry as its place allows (the place fits the most kinds the level has).
        const Vector2 room = (place.hi - place.lo - size) * 0.5f, middle = (place.lo + place.hi) * 0.5f;
        const Vector2 centre{std::clamp(m_entries[r].x, middle.x - room.x, middle.x + room.x),
                             std::clamp(m_entries[r].y, middle.y - room.y, middle.y + room.y)};
        if (panel.obj)
            panel.obj->transform().localPosition({centre.x * kCanvasPerWorld, centre.y * kCanvasPerWorld, 0.f});
        if (panel.imaFrame) panel.imaFrame->size = size * kCanvasPerWorld;
        if (panel.imaPlate) panel.imaPlate->size = size * kCanvasPerWorld - Vector2{kFrame, kFrame} * 2.f;
        for (size_t e = 0; e < panel.entries.size(); ++e) {
            Entry& entry = panel.entries[e];
            SetActive(entry.obj, e < shown);
            if (e >= shown) continue;
            const size_t rowIndex = e / columns; // whole rows above this entry
            const float col = static_cast<float>(e % columns), row = static_cast<float>(rowIndex);
            if (entry.obj)
                entry.obj->transform().localPosition({(col - static_cast<float>(columns - 1) * 0.5f) * kCellWidth,
                                                      (static_cast<float>(rows - 1) * 0.5f - row) * kCellHeight, 0.f});
            const bool rest = more && e + 1 == shown;
            if (entry.imaEnemy) {
                SetActive(&entry.imaEnemy->gameObject(), !rest);
                entry.imaEnemy->sprite =
                    engine::Resources::LoadSprite(std::string("Enemies/") + TheEnumManager::Name(kinds[e].id));
            }
            SetActive(entry.objAirMark, !rest && kinds[e].air);
            if (entry.txtCount)
                entry.txtCount->text(rest ? "+" + std::to_string(kinds.size() - e)
                                          : "x" + std::to_string(kinds[e].count));
        }
        SetActive(panel.obj, true);
    }
}
