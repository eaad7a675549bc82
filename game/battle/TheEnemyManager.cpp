#include "game/battle/TheEnemyManager.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/progression/EnemyJournal.h"
#include "game/battle/TheEnemy.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheEventManager.h"

using TheEnumManager::GROUP_ENEMY;

TheEnemyManager* TheEnemyManager::Instance = nullptr;

namespace {

// Room for a crowded field before any pool is made (enemies registered without one).
constexpr size_t kFieldCapacity = 128;

engine::AudioSource* SourceOf(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* source = obj->GetComponent<engine::AudioSource>()) return source;
    return obj->GetComponentInChildren<engine::AudioSource>(true);
}

} // namespace

TheEnemyManager::TheEnemyManager() {
    m_usesUpdate = false;
    ENEMY_POOL.onGrown = [this](size_t pooled) { MakeRoomFor(pooled); };
}

void TheEnemyManager::Awake() {
    if (!Instance) Instance = this;
    MakeRoomFor(kFieldCapacity);
    HandleSoundPlay();
}

void TheEnemyManager::OnEnable() {
    m_connections = {TheEventManager::OnEnemyBorned.Connect(this, &TheEnemyManager::HandleOnEnemyBorned),
                     TheEventManager::OnEnemyDestroy.Connect(this, &TheEnemyManager::HandleOnEnemyDestroy),
                     TheEventManager::OnSoundTurnOnOff.Connect(this, &TheEnemyManager::HandleSoundPlay),
                     TheEventManager::OnAdsClosed.Connect(this, &TheEnemyManager::HandleAdsClosed),
                     TheEventManager::OnAdsOpened.Connect(this, &TheEnemyManager::HandleAdsOpened)};
    for (engine::GameObject* obj : {objAudioOfTank, objAudioOfCar, objAudioOfAirplane})
        if (obj) obj->SetActive(false);
}

void TheEnemyManager::OnDisable() {
    EnemyJournal::Save(); // the kinds this battle met
    for (Connection& c : m_connections) c.Disconnect();
    if (Instance == this) Instance = nullptr;
}

bool TheEnemyManager::isAirforce(TheEnumManager::ENEMY_ID _enemy) { return BattleRules::IsAirforce(_enemy); }

namespace {

// Square cells between these sizes (world units).
constexpr float kMinTargetCell = 0.1f, kMaxTargetCell = 2.f;
constexpr int32_t kMaxCellsPerSide = 256;

int32_t CellIndex(float v, float origin, float cell) {
    const float c = std::floor((v - origin) / cell);
    return static_cast<int32_t>(std::clamp(c, -1.0e6f, 1.0e6f));
}

size_t GroupIndex(GROUP_ENEMY group) { return static_cast<size_t>(group) & 3u; }

// Calls `visit(enemy, slot, distance)` for every enemy of grid cell (gx, gy) that a defender of
// `canKill` at `from` may shoot within `range`. Positions are those of the fill, which no
// placement has changed since, so only the enemies within range are looked at.
template <class Grid, class Slots, class Visit>
void VisitCell(const Grid& g, const Slots& slots, int32_t gx, int32_t gy, TheEnumManager::DEFENDER_CAN_KILL canKill,
               engine::Vector2 from, float range, Visit&& visit) {
    const size_t c = static_cast<size_t>(gy) * static_cast<size_t>(g.cols) + static_cast<size_t>(gx);
    for (int32_t k = g.start[c]; k < g.start[c + 1]; ++k) {
        const float d = engine::Vector2::Distance(g.cellAt[static_cast<size_t>(k)], from);
        if (d > range) continue;
        const int32_t slot = g.slots[static_cast<size_t>(k)];
        TheEnemy* enemy = slots[static_cast<size_t>(slot)].Get();
        if (!enemy || !enemy->DATA || enemy->eEnemyStatus != TheEnumManager::ENEMY_STATUS::move) continue;
        if (!BattleRules::CanKill(canKill, enemy->DATA->eKindOfEnemy)) continue;
        visit(enemy, slot, d);
    }
}

} // namespace

void TheEnemyManager::MakeRoomFor(size_t enemies) {
    LIST_ENEMY_ON_GAMEPLAY.MakeRoomFor(enemies);
    TheEnemy::MakeRoomFor(enemies, static_cast<size_t>(std::max(iTotalEnemy, 0)));
    TargetGrid& g = m_grid;
    // Per roster slot, holes included; per enemy placed; per cell (the grid never has more).
    const size_t slots = EnemyRoster::MostSlots(enemies);
    if (slots > g.cellOf.capacity()) {
        const size_t room = std::max(slots, 2 * g.cellOf.capacity()); // pools grow one at a time
        g.cellOf.reserve(room);
        g.at.reserve(room);
    }
    if (enemies > g.slots.capacity()) {
        const size_t room = std::max(enemies, 2 * g.slots.capacity());
        g.slots.reserve(room);
        g.cellAt.reserve(room);
        m_waiting.reserve(room);
    }
    g.start.reserve(static_cast<size_t>(kMaxCellsPerSide) * kMaxCellsPerSide + 1);
}

void TheEnemyManager::FillTargetGrid() {
    TargetGrid& g = m_grid;
    const auto& slots = LIST_ENEMY_ON_GAMEPLAY.slots();
    const size_t n = slots.size();
    g.cellOf.resize(n);
    g.at.resize(n);
    // The cells of the last fill are tried first and counted in the same pass: a search finds
    // the same enemy in any cells that hold every filed position, so they are kept while they
    // hold the field and were sized for about as many enemies.
    bool reuse = g.filled && g.resets == engine::Runtime::Current().resetCount;
    if (reuse) g.start.assign(static_cast<size_t>(g.cols) * static_cast<size_t>(g.rows) + 1, 0);
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    bool any = false;
    size_t placed = 0;
    for (size_t i = 0; i < n; ++i) {
        g.cellOf[i] = -1;
        // Where the roster follows an enemy it knows where it stands; one that has gone or has
        // no data may be filed too, the searches check each enemy they would choose.
        engine::Vector2 p;
        if (slots[i].IsEmpty()) continue;
        if (!LIST_ENEMY_ON_GAMEPLAY.PositionOf(i, p)) {
            TheEnemy* enemy = slots[i].Get();
            if (!enemy || !enemy->DATA) continue;
            p = enemy->POS();
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue; // never within reach
        g.at[i] = p;
        g.cellOf[i] = 0;
        ++placed;
        if (!any) minX = maxX = p.x, minY = maxY = p.y, any = true;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        if (!reuse) continue;
        // The same cell as a fill of these bounds would give, or the cells are made anew.
        if (!(p.x >= g.left && p.y >= g.bottom)) {
            reuse = false;
            continue;
        }
        const float fx = (p.x - g.left) / g.cell, fy = (p.y - g.bottom) / g.cell;
        if (!(fx < static_cast<float>(g.cols) && fy < static_cast<float>(g.rows))) {
            reuse = false;
            continue;
        }
        g.cellOf[i] = static_cast<int32_t>(fy) * g.cols + static_cast<int32_t>(fx);
        ++g.start[static_cast<size_t>(g.cellOf[i]) + 1];
    }
    // Sized for between half and twice as many enemies as are filed now.
    reuse = reuse && placed <= 2 * g.sizedFor && g.sizedFor <= 2 * std::max<size_t>(placed, 1);
    if (!reuse) {
        // About two enemies a cell, so a search looks at few enemies on a crowded field and at
        // few cells on a sparse one.
        const float spanX = std::max(maxX - minX, kMinTargetCell), spanY = std::max(maxY - minY, kMinTargetCell);
        const float fit = std::sqrt(spanX * spanY * 2.f / static_cast<float>(std::max<size_t>(placed, 1)));
        g.cell =
            std::max({std::clamp(fit, kMinTargetCell, kMaxTargetCell), spanX / static_cast<float>(kMaxCellsPerSide - 1),
                      spanY / static_cast<float>(kMaxCellsPerSide - 1)});
        g.left = minX;
        g.bottom = minY;
        g.cols = std::clamp(CellIndex(maxX, minX, g.cell) + 1, 1, kMaxCellsPerSide);
        g.rows = std::clamp(CellIndex(maxY, minY, g.cell) + 1, 1, kMaxCellsPerSide);
        g.sizedFor = placed;
        g.start.assign(static_cast<size_t>(g.cols) * static_cast<size_t>(g.rows) + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            if (g.cellOf[i] < 0) continue;
            // Every filed position is at or beyond the grid's corner, where cutting off the
            // fraction is CellIndex's floor, and within 256 cells of it.
            const int32_t cx = std::min(static_cast<int32_t>((g.at[i].x - g.left) / g.cell), g.cols - 1);
            const int32_t cy = std::min(static_cast<int32_t>((g.at[i].y - g.bottom) / g.cell), g.rows - 1);
            g.cellOf[i] = cy * g.cols + cx;
            ++g.start[static_cast<size_t>(g.cellOf[i]) + 1];
        }
    }
    for (size_t c = 1; c < g.start.size(); ++c) g.start[c] += g.start[c - 1];
    g.slots.resize(static_cast<size_t>(g.start.back()));
    // Where each stood, cell by cell, so a search measures without visiting the enemies.
    g.cellAt.resize(g.slots.size());
    // Filling from the back of each cell keeps roster order within it without a second array.
    std::vector<int32_t>& fill = g.cellOf;
    for (size_t i = n; i-- > 0;) {
        if (fill[i] < 0) continue;
        const size_t c = static_cast<size_t>(fill[i]);
        const size_t k = static_cast<size_t>(--g.start[c + 1]);
        g.slots[k] = static_cast<int32_t>(i);
        g.cellAt[k] = g.at[i];
    }
    // `start[c + 1]` now holds the start of cell c: shift back into place.
    for (size_t c = 0; c + 1 < g.start.size(); ++c) g.start[c] = g.start[c + 1];
    g.start.back() = static_cast<int32_t>(g.slots.size());
    g.placements = TheEnemy::Placements();
    g.layout = LIST_ENEMY_ON_GAMEPLAY.layout();
    g.rosterSlots = n;
    g.frame = engine::Time::frameCount();
    g.resets = engine::Runtime::Current().resetCount;
    g.filled = true;
}

void TheEnemyManager::RefreshTargetGrid() {
    const TargetGrid& g = m_grid;
    if (!g.filled || g.placements != TheEnemy::Placements() || g.layout != LIST_ENEMY_ON_GAMEPLAY.layout() ||
        g.rosterSlots != LIST_ENEMY_ON_GAMEPLAY.slots().size() || g.frame != engine::Time::frameCount() ||
        g.resets != engine::Runtime::Current().resetCount)
        FillTargetGrid();
}

TheEnemy* TheEnemyManager::GetEnemyTarget(TheEnumManager::DEFENDER_CAN_KILL _cankill, engine::Vector2 _theplayerPos,
                                          float _range) {
    if (iTotalEnemy == 0) return nullptr;
    RefreshTargetGrid();
    TargetGrid& g = m_grid;
    // Nothing at or beyond the cap is chosen, whatever the range.
    const float reachDistance = std::min(_range, BattleRules::kTargetDistanceCap);
    if (!(reachDistance >= 0.f) || !std::isfinite(_theplayerPos.x) || !std::isfinite(_theplayerPos.y)) return nullptr;
    // The nearest wins, the earliest registered on ties. Mostly the nearest enemy in reach is
    // one the defender may choose, so the walk keeps only the nearest so far and looks at it
    // once no ring not searched yet could hold one nearer; else the search runs again with
    // every enemy in reach in order.
    Candidate nearest{0.f, -1};
    const auto run = [&](size_t first, size_t last) {
        for (int32_t k = g.start[first]; k < g.start[last + 1]; ++k) {
            // Positions are those of the fill, which no placement has changed since.
            const float d = engine::Vector2::Distance(g.cellAt[static_cast<size_t>(k)], _theplayerPos);
            if (d > _range || !(d < BattleRules::kTargetDistanceCap)) continue;
            const Candidate c{d, g.slots[static_cast<size_t>(k)]};
            if (nearest.slot < 0 || WaitsLonger(nearest, c)) nearest = c;
        }
    };
    const auto settle = [&](bool all, float bound, TheEnemy*& chosen) {
        if (nearest.slot < 0 || !(all || nearest.distance < bound)) return false;
        chosen = Choosable(nearest.slot, _cankill);
        if (!chosen) chosen = NearestInOrder(_cankill, _theplayerPos, _range, reachDistance);
        return true;
    };
    return WalkRings(_theplayerPos, reachDistance, run, settle);
}

template <class Run, class Settle>
TheEnemy* TheEnemyManager::WalkRings(engine::Vector2 from, float reachDistance, Run&& run, Settle&& settle) const {
    const TargetGrid& g = m_grid;
    const int32_t cx = CellIndex(from.x, g.left, g.cell), cy = CellIndex(from.y, g.bottom, g.cell);
    const int32_t reach = static_cast<int32_t>(reachDistance / g.cell) + 1;
    // Every enemy in ring r of cells around the defender's cell is at least (r - 1) cells away:
    // before ring r, `settle` may choose among the enemies nearer than that. The cells of a
    // ring's row are handed to `run` as runs of neighbours.
    const size_t cols = static_cast<size_t>(g.cols);
    const auto cells = [&](int32_t gy, int32_t gx0, int32_t gx1) {
        const size_t row = static_cast<size_t>(gy) * cols;
        run(row + static_cast<size_t>(gx0), row + static_cast<size_t>(gx1));
    };
    TheEnemy* chosen = nullptr;
    for (int32_t r = 0; r <= reach; ++r) {
        if (r > 0 && settle(false, static_cast<float>(r - 1) * g.cell, chosen)) return chosen;
        const int32_t y0 = std::max(cy - r, 0), y1 = std::min(cy + r, g.rows - 1);
        const int32_t x0 = std::max(cx - r, 0), x1 = std::min(cx + r, g.cols - 1);
        if (x0 > x1) continue;
        for (int32_t gy = y0; gy <= y1; ++gy) {
            if (gy == cy - r || gy == cy + r) {
                cells(gy, x0, x1);
            } else {
                if (cx - r >= 0 && cx - r < g.cols) cells(gy, cx - r, cx - r);
                if (r > 0 && cx + r >= 0 && cx + r < g.cols) cells(gy, cx + r, cx + r);
            }
        }
    }
    settle(true, 0.f, chosen);
    return chosen;
}

TheEnemy* TheEnemyManager::Choosable(int32_t slot, TheEnumManager::DEFENDER_CAN_KILL cankill) const {
    TheEnemy* enemy = LIST_ENEMY_ON_GAMEPLAY.slots()[static_cast<size_t>(slot)].Get();
    if (!enemy || !enemy->DATA || enemy->eEnemyStatus != TheEnumManager::ENEMY_STATUS::move) return nullptr;
    return BattleRules::CanKill(cankill, enemy->DATA->eKindOfEnemy) ? enemy : nullptr;
}

TheEnemy* TheEnemyManager::NearestInOrder(TheEnumManager::DEFENDER_CAN_KILL cankill, engine::Vector2 from, float range,
                                          float reachDistance) {
    // The enemies in reach wait in a heap, nearest (then earliest) on top, and the first that
    // may be chosen is taken once no ring not searched yet could hold one before it.
    m_waiting.clear();
    const auto run = [&](size_t first, size_t last) { WaitInCells(first, last, from, range); };
    const auto settle = [&](bool all, float bound, TheEnemy*& chosen) {
        chosen = FirstWaiting(cankill, all, bound);
        return chosen != nullptr;
    };
    return WalkRings(from, reachDistance, run, settle);
}

void TheEnemyManager::WaitInCells(size_t first, size_t last, engine::Vector2 from, float range) {
    const TargetGrid& g = m_grid;
    for (int32_t k = g.start[first]; k < g.start[last + 1]; ++k) {
        // Positions are those of the fill, which no placement has changed since.
        const float d = engine::Vector2::Distance(g.cellAt[static_cast<size_t>(k)], from);
        if (d > range || !(d < BattleRules::kTargetDistanceCap)) continue;
        m_waiting.push_back({d, g.slots[static_cast<size_t>(k)]});
        std::push_heap(m_waiting.begin(), m_waiting.end(), WaitsLonger);
    }
}

TheEnemy* TheEnemyManager::FirstWaiting(TheEnumManager::DEFENDER_CAN_KILL cankill, bool all, float bound) {
    while (!m_waiting.empty() && (all || m_waiting.front().distance < bound)) {
        std::pop_heap(m_waiting.begin(), m_waiting.end(), WaitsLonger);
        const int32_t slot = m_waiting.back().slot;
        m_waiting.pop_back();
        if (TheEnemy* enemy = Choosable(slot, cankill)) return enemy;
    }
    return nullptr;
}

TheEnemy* TheEnemyManager::GetEnemyTarget(TheEnumManager::DEFENDER_CAN_KILL _cankill, engine::Vector2 _theplayerPos,
                                          float _range, BattleRules::TARGETING mode) {
    if (mode == BattleRules::TARGETING::nearest) return GetEnemyTarget(_cankill, _theplayerPos, _range);
    if (iTotalEnemy == 0) return nullptr;
    RefreshTargetGrid();
    const TargetGrid& g = m_grid;
    const auto& slots = LIST_ENEMY_ON_GAMEPLAY.slots();
    const float reachDistance = std::min(_range, BattleRules::kTargetDistanceCap);
    if (!(reachDistance >= 0.f) || !std::isfinite(_theplayerPos.x) || !std::isfinite(_theplayerPos.y)) return nullptr;
    // Every mode weighs all the eligible enemies, so every cell within reach is looked at.
    const int32_t cx = CellIndex(_theplayerPos.x, g.left, g.cell), cy = CellIndex(_theplayerPos.y, g.bottom, g.cell);
    const int32_t reach = static_cast<int32_t>(reachDistance / g.cell) + 1;
    const int32_t x0 = std::max(cx - reach, 0), x1 = std::min(cx + reach, g.cols - 1);
    const int32_t y0 = std::max(cy - reach, 0), y1 = std::min(cy + reach, g.rows - 1);
    TheEnemy* best = nullptr;
    BattleRules::TargetScore bestScore;
    for (int32_t gy = y0; gy <= y1; ++gy)
        for (int32_t gx = x0; gx <= x1; ++gx)
            VisitCell(g, slots, gx, gy, _cankill, _theplayerPos, _range, [&](TheEnemy* enemy, int32_t slot, float d) {
                if (!(d < BattleRules::kTargetDistanceCap)) return;
                const BattleRules::TargetScore score{
                    d, enemy->RoadAhead(), enemy->iCurrentHP,
                    enemy->DATA->eKindOfEnemy == TheEnumManager::KIND_OF_ENEMY::airforce, slot};
                if (!best || BetterTarget(mode, score, bestScore)) {
                    best = enemy;
                    bestScore = score;
                }
            });
    return best;
}

void TheEnemyManager::HandleOnEnemyBorned(TheEnemy* _theEnemy) {
    if (!_theEnemy) return;
    if (!LIST_ENEMY_ON_GAMEPLAY.Contains(_theEnemy)) {
        LIST_ENEMY_ON_GAMEPLAY.Add(_theEnemy);
        ++iTotalEnemy;
        if (_theEnemy->DATA) ++m_onField[GroupIndex(_theEnemy->DATA->eEnemyGroup)];
    }
    if (!_theEnemy->DATA) return;
    EnemyJournal::Meet(_theEnemy->DATA->eEnemy); // the encyclopedia shows it from now on
    if (engine::GameObject* sound = EngineSoundOf(_theEnemy->DATA->eEnemyGroup)) sound->SetActive(true);
}

void TheEnemyManager::HandleOnEnemyDestroy(TheEnemy* _enemy) {
    if (!_enemy) return;
    if (LIST_ENEMY_ON_GAMEPLAY.Remove(_enemy)) {
        --iTotalEnemy;
        if (_enemy->DATA) --m_onField[GroupIndex(_enemy->DATA->eEnemyGroup)];
    }
    if (!_enemy->DATA) return;
    const GROUP_ENEMY group = _enemy->DATA->eEnemyGroup;
    engine::GameObject* sound = EngineSoundOf(group);
    if (sound && !GroupOnField(group)) sound->SetActive(false);
}

engine::GameObject* TheEnemyManager::EngineSoundOf(GROUP_ENEMY group) const {
    switch (group) {
    case GROUP_ENEMY::Airplane:
        return objAudioOfAirplane;
    case GROUP_ENEMY::Tank:
        return objAudioOfTank;
    case GROUP_ENEMY::Car:
        return objAudioOfCar;
    default:
        return nullptr;
    }
}

bool TheEnemyManager::GroupOnField(GROUP_ENEMY group) const { return m_onField[GroupIndex(group)] > 0; }

void TheEnemyManager::HandleSoundPlay() {
    if (!TheSoundManager::Instance || !TheSoundManager::Instance->m_audioSource) return;
    const bool muted = TheSoundManager::Instance->m_audioSource->mute();
    for (engine::GameObject* obj : {objAudioOfTank, objAudioOfCar, objAudioOfAirplane})
        if (engine::AudioSource* source = SourceOf(obj)) source->mute(muted);
}

void TheEnemyManager::SetEngineVolume(float volume) {
    for (engine::GameObject* obj : {objAudioOfTank, objAudioOfCar, objAudioOfAirplane})
        if (engine::AudioSource* source = SourceOf(obj)) source->volume(volume);
}

void TheEnemyManager::HandleAdsOpened() { SetEngineVolume(0.f); }

void TheEnemyManager::HandleAdsClosed() { SetEngineVolume(0.7f); }
