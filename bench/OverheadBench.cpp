// One battle workload played three times in the same process: through the game's own
// components (enemies from their pools walking roads, defenders retargeting and firing on
// repeating timers, everything announced on the event bus), as a plain loop over arrays doing
// the same arithmetic, and as a structure-of-arrays loop that does only what the kills and exits
// need plus what a frame draws (positions, body angles, shadows, bars), with a grid for the
// target search: the physical limit. The plain and the limit loops kill and lose the same
// enemies. Every frame is timed; the figures are the mean, median, 99th percentile and worst
// frame, and the mean nanoseconds per enemy per frame, all in processor time of the thread: of
// the first run, and ("least3") of each frame's least time over three identical runs, which
// keeps what the kernel and the host add to single frames out of the percentiles.
#include "OverheadBench.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchUtil.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/battle/BattleRules.h"
#include "game/battle/DefenderRules.h"
#include "game/battle/EnenyPool.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/isRoad.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/Formulas.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/foundation/TheEventManager.h"

namespace bench {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using TheEnumManager::ENEMY_ID;

constexpr float kStep = 1.f / 60.f;
constexpr int kRoads = 10;
const float kRange = Formulas::RangeUnits(TheEnumManager::RANGE::medium);
const float kReload = Formulas::ReloadSeconds(TheEnumManager::RELOAD::medium);
constexpr float kBodyTurn = 360.f;
constexpr float kRetargetDelay = DefenderRules::kFirstTargetSearch,
                kRetargetPeriod = DefenderRules::kTargetSearchPeriod, kFirstShot = DefenderRules::kFirstShotDelay;
const ENEMY_ID kTypes[] = {ENEMY_ID::Car_2,  ENEMY_ID::Car_3,  ENEMY_ID::Car_4,  ENEMY_ID::Tank_1,
                           ENEMY_ID::Tank_2, ENEMY_ID::Tank_3, ENEMY_ID::Tank_4, ENEMY_ID::Tank_5};
constexpr int kTypeCount = static_cast<int>(sizeof kTypes / sizeof kTypes[0]);
const Vector2 kShadow{0.1f, -0.1f};

float SpeedOf(int type) { return 0.6f + 0.1f * static_cast<float>(type); }

// Ten zigzag roads across a 20 x 12 field.
std::vector<std::vector<Vector2>> MakeRoads() {
    std::vector<std::vector<Vector2>> roads(kRoads);
    for (int r = 0; r < kRoads; ++r)
        for (int k = 0; k <= 8; ++k)
            roads[r].push_back({-10.f + 2.5f * static_cast<float>(k),
                                -5.4f + 1.2f * static_cast<float>(r) + ((k & 1) ? 0.4f : -0.4f)});
    return roads;
}

// Defenders in rows between the roads, spread evenly along them.
std::vector<Vector2> DefenderSpots(int count) {
    std::vector<Vector2> spots;
    const int perRoad = (count + kRoads - 1) / kRoads;
    for (int k = 0; k < count; ++k) {
        const int road = k % kRoads, slot = k / kRoads;
        spots.push_back({-9.5f + 19.f * (static_cast<float>(slot) + 0.5f) / static_cast<float>(perRoad),
                         -5.4f + 1.2f * static_cast<float>(road) + 0.6f});
    }
    return spots;
}

// Enemies that left the field wait here to come back, first gone first back, a few a frame (one
// for every 400 on the field) as the waves of a battle send them one after another, rather than
// all in the frame a volley killed them. Holds at most every enemy, so it never grows.
template <class T>
class ReturnQueue {
public:
    explicit ReturnQueue(int n) : m_perFrame(std::max(1, n / 400)) { m_items.reserve(static_cast<size_t>(n)); }
    void push(T item) { m_items.push_back(item); }
    // Calls `back(item)` for this frame's returns.
    template <class F>
    void Return(F&& back) {
        for (int k = 0; k < m_perFrame && m_head < m_items.size(); ++k) back(m_items[m_head++]);
        if (m_head == m_items.size()) {
            m_items.clear();
            m_head = 0;
        } else if (m_head > m_items.capacity() / 2) {
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
    }

private:
    std::vector<T> m_items;
    size_t m_head = 0;
    int m_perFrame;
};

// Where enemy `i` of the first wave stands: a segment and a fraction of it, the same on both sides.
struct Placement {
    int type, road, segment;
    float t;
};
Placement PlacementOf(int i) {
    const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    return {i % kTypeCount, (i / kTypeCount) % kRoads, 1 + static_cast<int>(h % 8u),
            static_cast<float>((h >> 8) % 1000u) / 1000.f};
}

// ---- through the game --------------------------------------------------------------------

class GameWorkload {
public:
    explicit GameWorkload(int n) : m_departed(n) {
        engine::Runtime::Reset();
        TheEventManager::ClearAll();
        FoundationContext::Reset();
        engine::Random::InitState(7);
        engine::Time::timeScale(1.f);
        engine::Log::SetEcho(false);
        TheEventManager::OnEnemyDestroy.Subscribe(this, &GameWorkload::HandleOnEnemyDestroy);
        TheEventManager::OnEnemyWasKilled.Subscribe(this, &GameWorkload::HandleOnEnemyWasKilled);
        TheEventManager::OnEnemyCompletedRoad.Subscribe(this, &GameWorkload::HandleOnEnemyCompletedRoad);

        m_characters = engine::CreateObject("Characters")->AddComponent<TheCharacterManager>();
        auto& list = m_characters->LIST_ENEMY;
        list.reserve(TheEnumManager::Count<ENEMY_ID>);
        for (int v = 0; v < TheEnumManager::Count<ENEMY_ID>; ++v) {
            EnemyConfigData d;
            d.eEnemy = static_cast<ENEMY_ID>(v);
            d.eKindOfEnemy = TheEnumManager::KIND_OF_ENEMY::infantry;
            d.eEnemyGroup = v < 8 ? TheEnumManager::GROUP_ENEMY::Car : TheEnumManager::GROUP_ENEMY::Tank;
            d.iBaseHP = 100;
            d.fSpeedMove = 1.f;
            d.fSpeedRoationOfBody = kBodyTurn;
            list.push_back(d);
        }
        for (int t = 0; t < kTypeCount; ++t) list[static_cast<size_t>(kTypes[t])].fSpeedMove = SpeedOf(t);
        for (EnemyConfigData& d : list) d.objPrefab = EnemyTemplate(&d);

        auto* status = engine::CreateObject("Status")->AddComponent<TheGameStatus>();
        status->CURRENT_STATUS = TheGameStatus::GAME_STATUS::Playing;
        {
            engine::BuildScope scope;
            m_registry = engine::CreateObject("EnemyManager")->AddComponent<TheEnemyManager>();
        }
        for (const auto& pts : MakeRoads()) {
            isRoad* road = engine::CreateObject("Road")->AddComponent<isRoad>();
            road->LIST_ROAD = pts;
            road->iTotalPoint = static_cast<int32_t>(pts.size());
            m_roads.push_back(road);
        }
        m_registry->ENEMY_POOL.CreatePool(std::vector<ENEMY_ID>(std::begin(kTypes), std::end(kTypes)));

        hp = list[static_cast<size_t>(kTypes[0])].GetHp(1);
        damage = hp / 4 + 1;
        m_defender.eDefender = TheEnumManager::DEFENDER::soldier_normal;
        m_defender.eDefenderCanKill = TheEnumManager::DEFENDER_CAN_KILL::all;
        m_defender.eRange = TheEnumManager::RANGE::medium;
        m_defender.eReload = TheEnumManager::RELOAD::medium;
        m_defender.LIST_DAMAGE.assign(7, damage);
        m_defender.POWER.assign(7, 1);
        const engine::Template* tower = engine::Templates::Register("T_bench_defender", [this](GameObject& root) {
            auto* p = root.AddComponent<ThePlayer>();
            p->DATA = &m_defender;
            p->thisRotationTran = &engine::CreateObject("Body", &root)->transform();
        });
        for (Vector2 at : DefenderSpots(n / 10)) engine::Instantiate(*tower, {at.x, at.y, 0.f});

        for (int i = 0; i < n; ++i) {
            const Placement p = PlacementOf(i);
            TheEnemy* e = Spawn(p.type, p.road);
            const auto& pts = m_roads[static_cast<size_t>(p.road)]->LIST_ROAD;
            const Vector2 a = pts[static_cast<size_t>(p.segment - 1)], b = pts[static_cast<size_t>(p.segment)];
            e->POS(a + (b - a) * p.t);
            e->m_iIndexRoad = p.segment;
            e->pNextPoision = m_roads[static_cast<size_t>(p.road)]->GetPos(p.segment);
        }
    }
    ~GameWorkload() {
        engine::Runtime::Reset();
        TheEventManager::ClearAll();
        engine::Log::SetEcho(true);
    }

    void Frame() {
        engine::Runtime::Current().Step(kStep);
        // Every enemy that left the field comes back from its pool at the start of a road, so
        // each type keeps its number and the pools stay at their working size.
        m_departed.Return([this](int type) { Spawn(type, m_next++ % kRoads); });
    }

    void HandleOnEnemyDestroy(TheEnemy* enemy) {
        for (int t = 0; t < kTypeCount; ++t)
            if (enemy->DATA && enemy->DATA->eEnemy == kTypes[t]) m_departed.push(t);
    }

    void HandleOnEnemyWasKilled(TheEnemy*) { ++kills; }
    void HandleOnEnemyCompletedRoad(TheEnemy*) { ++exits; }

    int32_t hp = 0, damage = 0;
    long kills = 0, exits = 0;

private:
    static const engine::Template* EnemyTemplate(const EnemyConfigData* data) {
        return engine::Templates::Register(
            std::string("T_bench_enemy_") + TheEnumManager::Name(data->eEnemy), [data](GameObject& root) {
                auto* enemy = root.AddComponent<TheEnemy>();
                enemy->DATA = data;
                enemy->m_tranRender = &engine::CreateObject("Render", &root)->transform();
                enemy->m_tranBarHeart = &engine::CreateObject("Bar", &root)->transform();
                enemy->m_tranShadow = &engine::CreateObject("Shadow", &root)->transform();
                enemy->m_vShadow = kShadow;
                auto* body = root.AddComponent<engine::CircleCollider2D>();
                body->dynamic = true;
                body->radius = 0.1f;
            });
    }

    TheEnemy* Spawn(int type, int road) {
        GameObject* obj = m_registry->ENEMY_POOL.GetUnitPool(kTypes[type])->GetEnemy();
        obj->SetActive(true);
        auto* enemy = obj->GetComponent<TheEnemy>();
        enemy->Init(m_roads[static_cast<size_t>(road)]);
        return enemy;
    }

    int m_next = 0;
    ReturnQueue<int> m_departed;
    TheCharacterManager* m_characters = nullptr;
    TheEnemyManager* m_registry = nullptr;
    std::vector<isRoad*> m_roads;
    DefenderData m_defender;
};

// ---- by hand -----------------------------------------------------------------------------

class PlainWorkload {
public:
    PlainWorkload(int n, int32_t hp, int32_t damage) : m_hp(hp), m_damage(damage), m_roads(MakeRoads()), free(n) {
        const size_t count = static_cast<size_t>(n);
        x.resize(count);
        y.resize(count);
        nx.resize(count);
        ny.resize(count);
        speed.resize(count);
        sx.resize(count);
        sy.resize(count);
        bar.resize(count);
        body.resize(count);
        type.resize(count);
        road.resize(count);
        index.resize(count);
        life.resize(count);
        gen.resize(count);
        alive.resize(count);
        for (int i = 0; i < n; ++i) {
            const Placement p = PlacementOf(i);
            Put(static_cast<size_t>(i), p.type, p.road);
            const auto& pts = m_roads[static_cast<size_t>(p.road)];
            const Vector2 a = pts[static_cast<size_t>(p.segment - 1)], b = pts[static_cast<size_t>(p.segment)];
            const Vector2 at = a + (b - a) * p.t;
            x[i] = at.x;
            y[i] = at.y;
            index[i] = p.segment;
            const Vector2 next = Point(p.road, p.segment);
            nx[i] = next.x;
            ny[i] = next.y;
        }
        for (Vector2 at : DefenderSpots(n / 10)) {
            Tower t;
            t.pos = at;
            t.turn = Quaternion::AngleZ(static_cast<float>(Uniform() % 360u));
            towers.push_back(t);
        }
    }

    void Frame() {
        m_time += kStep;
        const float dt = kStep;
        for (size_t i = 0; i < x.size(); ++i) {
            if (!alive[i]) continue;
            const Vector2 goal{nx[i], ny[i]};
            const Vector2 at = Vector2::MoveTowards({x[i], y[i]}, goal, dt * speed[i]);
            x[i] = at.x;
            y[i] = at.y;
            const Vector2 d = at - goal;
            if (d.sqrMagnitude() >= 1e-10f) {
                const Quaternion aim = Quaternion::AngleZ(std::atan2(d.y, d.x) * engine::kRad2Deg + 90.f);
                body[i] = Quaternion::RotateTowards(body[i], aim, kBodyTurn * dt);
            }
            sx[i] = at.x + kShadow.x;
            sy[i] = at.y + kShadow.y;
            if (d.sqrMagnitude() >= 1e-10f) continue;
            if (++index[i] >= static_cast<int32_t>(m_roads[static_cast<size_t>(road[i])].size())) {
                Leave(i);
                ++exits;
                continue;
            }
            const Vector2 next = Point(road[i], index[i]);
            nx[i] = next.x;
            ny[i] = next.y;
        }
        for (Tower& t : towers) {
            if (t.target >= 0 && gen[static_cast<size_t>(t.target)] != t.targetGen) t.target = -1;
            if (t.target >= 0) {
                const Vector3 dir{t.pos.x - x[static_cast<size_t>(t.target)],
                                  t.pos.y - y[static_cast<size_t>(t.target)], 1.f};
                if (!DefenderRules::IsZeroVector(dir))
                    t.turn = DefenderRules::DefenderRotationStep(
                        t.turn, Quaternion::AngleZ(DefenderRules::DefenderGoalAngle(dir)));
            }
        }
        if (m_time >= m_nextRetarget) {
            m_nextRetarget += kRetargetPeriod;
            for (Tower& t : towers)
                if (t.target < 0) Retarget(t);
        }
        if (m_time >= m_nextShot) {
            m_nextShot += kReload;
            for (Tower& t : towers) Shoot(t);
        }
        free.Return([this](size_t slot) { Put(slot, type[slot], m_next++ % kRoads); });
    }

private:
    struct Tower {
        Vector2 pos;
        Quaternion turn;
        int32_t target = -1;
        uint32_t targetGen = 0;
    };

    uint32_t Uniform() {
        m_rng ^= m_rng << 13;
        m_rng ^= m_rng >> 17;
        m_rng ^= m_rng << 5;
        return m_rng;
    }
    Vector2 Jitter() {
        for (;;) {
            const Vector2 v{static_cast<float>(Uniform() % 20001u) / 10000.f - 1.f,
                            static_cast<float>(Uniform() % 20001u) / 10000.f - 1.f};
            if (v.sqrMagnitude() <= 1.f) return v * BattleRules::kRoadJitter;
        }
    }
    Vector2 Point(int32_t r, int32_t i) {
        const Vector2 p = m_roads[static_cast<size_t>(r)][static_cast<size_t>(i)];
        return i < 2 ? p : p + Jitter();
    }

    void Put(size_t i, int t, int r) {
        const Vector2 start = m_roads[static_cast<size_t>(r)][0];
        x[i] = nx[i] = start.x;
        y[i] = ny[i] = start.y;
        this->type[i] = t;
        speed[i] = SpeedOf(t);
        road[i] = r;
        index[i] = 0;
        life[i] = m_hp;
        bar[i] = 1.f;
        alive[i] = 1;
    }
    void Leave(size_t i) {
        alive[i] = 0;
        ++gen[i];
        free.push(i);
    }
    void Retarget(Tower& t) {
        float best = BattleRules::kTargetDistanceCap;
        int32_t pick = -1;
        for (size_t i = 0; i < x.size(); ++i) {
            if (!alive[i]) continue;
            const float d = Vector2::Distance({x[i], y[i]}, t.pos);
            if (d <= kRange && d < best) {
                best = d;
                pick = static_cast<int32_t>(i);
            }
        }
        t.target = pick;
        if (pick >= 0) t.targetGen = gen[static_cast<size_t>(pick)];
    }
    void Shoot(Tower& t) {
        if (t.target < 0) return;
        const size_t i = static_cast<size_t>(t.target);
        if (gen[i] != t.targetGen || Vector2::Distance({x[i], y[i]}, t.pos) > kRange) {
            t.target = -1;
            return;
        }
        life[i] -= m_damage;
        if (life[i] < 0) {
            Leave(i);
            ++kills;
            t.target = -1;
            return;
        }
        bar[i] = static_cast<float>(life[i]) / static_cast<float>(m_hp);
    }

public:
    long kills = 0, exits = 0;

private:
    int32_t m_hp, m_damage;
    std::vector<std::vector<Vector2>> m_roads;
    std::vector<float> x, y, nx, ny, speed, sx, sy, bar;
    std::vector<Quaternion> body;
    std::vector<int32_t> type, road, index, life;
    std::vector<uint32_t> gen;
    std::vector<uint8_t> alive;
    std::vector<Tower> towers;
    ReturnQueue<size_t> free;
    uint32_t m_rng = 2463534242u;
    int m_next = 0;
    double m_time = 0.0;
    double m_nextRetarget = kRetargetDelay;
    double m_nextShot = kFirstShot;
};

// ---- the limit -----------------------------------------------------------------------------

// The plain loop's work with nothing spent on what no kill, exit or drawn picture needs: the
// heading of a segment is worked out once when an enemy turns onto it, the body turns as an
// angle, and the target search looks only at the grid cells within reach. The same random
// offsets are drawn in the same order, so it kills and loses exactly the plain loop's enemies.
class LimitWorkload {
public:
    LimitWorkload(int n, int32_t hp, int32_t damage) : m_hp(hp), m_damage(damage), m_roads(MakeRoads()), free(n) {
        const size_t count = static_cast<size_t>(n);
        for (auto* v : {&x, &y, &nx, &ny, &speed, &sx, &sy, &bar, &body, &heading}) v->resize(count);
        for (auto* v : {&type, &road, &index, &life}) v->resize(count);
        gen.resize(count);
        alive.resize(count);
        for (int i = 0; i < n; ++i) {
            const Placement p = PlacementOf(i);
            Put(static_cast<size_t>(i), p.type, p.road);
            const auto& pts = m_roads[static_cast<size_t>(p.road)];
            const Vector2 a = pts[static_cast<size_t>(p.segment - 1)], b = pts[static_cast<size_t>(p.segment)];
            const Vector2 at = a + (b - a) * p.t;
            x[i] = at.x;
            y[i] = at.y;
            index[i] = p.segment;
            Aim(static_cast<size_t>(i), Point(p.road, p.segment));
        }
        for (Vector2 at : DefenderSpots(n / 10)) {
            Tower t;
            t.pos = at;
            t.turn = static_cast<float>(Uniform() % 360u);
            towers.push_back(t);
        }
        m_cellOf.resize(count);
        m_cellStart.resize(kCellsX * kCellsY + 1);
        m_inCell.resize(count);
    }

    void Frame() {
        m_time += kStep;
        const float dt = kStep, turn = kBodyTurn * dt;
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            if (!alive[i]) continue;
            const Vector2 at = Vector2::MoveTowards({x[i], y[i]}, {nx[i], ny[i]}, dt * speed[i]);
            x[i] = at.x;
            y[i] = at.y;
            body[i] = TurnToward(body[i], heading[i], turn);
            sx[i] = at.x + kShadow.x;
            sy[i] = at.y + kShadow.y;
            const Vector2 d = at - Vector2{nx[i], ny[i]};
            if (d.sqrMagnitude() >= 1e-10f) continue;
            if (++index[i] >= static_cast<int32_t>(m_roads[static_cast<size_t>(road[i])].size())) {
                Leave(i);
                ++exits;
                continue;
            }
            Aim(i, Point(road[i], index[i]));
        }
        for (Tower& t : towers) {
            if (t.target >= 0 && gen[static_cast<size_t>(t.target)] != t.targetGen) t.target = -1;
            if (t.target >= 0) {
                const Vector3 dir{t.pos.x - x[static_cast<size_t>(t.target)],
                                  t.pos.y - y[static_cast<size_t>(t.target)], 1.f};
                if (!DefenderRules::IsZeroVector(dir))
                    t.turn =
                        TurnToward(t.turn, DefenderRules::DefenderGoalAngle(dir), DefenderRules::kRotationStepDegrees);
            }
        }
        if (m_time >= m_nextRetarget) {
            m_nextRetarget += kRetargetPeriod;
            FillGrid();
            for (Tower& t : towers)
                if (t.target < 0) Retarget(t);
        }
        if (m_time >= m_nextShot) {
            m_nextShot += kReload;
            for (Tower& t : towers) Shoot(t);
        }
        free.Return([this](size_t slot) { Put(slot, type[slot], m_next++ % kRoads); });
    }

    long kills = 0, exits = 0;

private:
    // Half-unit cells over the field.
    static constexpr float kCell = 0.5f;
    static constexpr int kCellsX = 44, kCellsY = 30;
    static constexpr float kGridLeft = -11.f, kGridBottom = -7.f;

    struct Tower {
        Vector2 pos;
        float turn = 0.f; // degrees
        int32_t target = -1;
        uint32_t targetGen = 0;
    };

    // At most `step` degrees from `from` toward `to` along the shorter arc, in [0, 360).
    static float TurnToward(float from, float to, float step) {
        float gap = to - from;
        while (gap > 180.f) gap -= 360.f;
        while (gap < -180.f) gap += 360.f;
        float a = from + (gap > step ? step : gap < -step ? -step : gap);
        if (a < 0.f) a += 360.f;
        if (a >= 360.f) a -= 360.f;
        return a;
    }

    uint32_t Uniform() {
        m_rng ^= m_rng << 13;
        m_rng ^= m_rng >> 17;
        m_rng ^= m_rng << 5;
        return m_rng;
    }
    Vector2 Jitter() {
        for (;;) {
            const Vector2 v{static_cast<float>(Uniform() % 20001u) / 10000.f - 1.f,
                            static_cast<float>(Uniform() % 20001u) / 10000.f - 1.f};
            if (v.sqrMagnitude() <= 1.f) return v * BattleRules::kRoadJitter;
        }
    }
    Vector2 Point(int32_t r, int32_t i) {
        const Vector2 p = m_roads[static_cast<size_t>(r)][static_cast<size_t>(i)];
        return i < 2 ? p : p + Jitter();
    }
    void Aim(size_t i, Vector2 next) {
        nx[i] = next.x;
        ny[i] = next.y;
        const Vector2 d = Vector2{x[i], y[i]} - next;
        if (d.sqrMagnitude() >= 1e-10f) heading[i] = std::atan2(d.y, d.x) * engine::kRad2Deg + 90.f;
    }

    void Put(size_t i, int t, int r) {
        const Vector2 start = m_roads[static_cast<size_t>(r)][0];
        x[i] = nx[i] = start.x;
        y[i] = ny[i] = start.y;
        this->type[i] = t;
        speed[i] = SpeedOf(t);
        road[i] = r;
        index[i] = 0;
        life[i] = m_hp;
        bar[i] = 1.f;
        alive[i] = 1;
    }
    void Leave(size_t i) {
        alive[i] = 0;
        ++gen[i];
        free.push(i);
    }

    static int CellX(float px) { return std::clamp(static_cast<int>((px - kGridLeft) / kCell), 0, kCellsX - 1); }
    static int CellY(float py) { return std::clamp(static_cast<int>((py - kGridBottom) / kCell), 0, kCellsY - 1); }

    // Enemies sorted by cell (counting sort), in index order within a cell.
    void FillGrid() {
        std::fill(m_cellStart.begin(), m_cellStart.end(), 0);
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            if (!alive[i]) continue;
            m_cellOf[i] = CellY(y[i]) * kCellsX + CellX(x[i]);
            ++m_cellStart[static_cast<size_t>(m_cellOf[i]) + 1];
        }
        for (size_t c = 1; c < m_cellStart.size(); ++c) m_cellStart[c] += m_cellStart[c - 1];
        m_cellFill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
        for (size_t i = 0; i < n; ++i)
            if (alive[i])
                m_inCell[static_cast<size_t>(m_cellFill[static_cast<size_t>(m_cellOf[i])]++)] = static_cast<int32_t>(i);
    }
    // Rings of cells outward from the tower's cell, until no cell further out can hold an enemy
    // as near as the best so far.
    void Retarget(Tower& t) {
        float best = BattleRules::kTargetDistanceCap;
        int32_t pick = -1;
        const int cx = CellX(t.pos.x), cy = CellY(t.pos.y);
        const int reach = static_cast<int>(std::ceil(kRange / kCell));
        for (int r = 0; r <= reach; ++r) {
            if (pick >= 0 && static_cast<float>(r - 1) * kCell > best) break;
            for (int gy = cy - r; gy <= cy + r; ++gy) {
                if (gy < 0 || gy >= kCellsY) continue;
                const bool edge = gy == cy - r || gy == cy + r;
                for (int gx = cx - r; gx <= cx + r; gx += (edge || r == 0) ? 1 : 2 * r) {
                    if (gx < 0 || gx >= kCellsX) continue;
                    const size_t c = static_cast<size_t>(gy * kCellsX + gx);
                    for (int32_t k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
                        const int32_t i = m_inCell[static_cast<size_t>(k)];
                        const float d =
                            Vector2::Distance({x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]}, t.pos);
                        if (d <= kRange && (d < best || (d == best && i < pick))) {
                            best = d;
                            pick = i;
                        }
                    }
                }
            }
        }
        t.target = pick;
        if (pick >= 0) t.targetGen = gen[static_cast<size_t>(pick)];
    }
    void Shoot(Tower& t) {
        if (t.target < 0) return;
        const size_t i = static_cast<size_t>(t.target);
        if (gen[i] != t.targetGen || Vector2::Distance({x[i], y[i]}, t.pos) > kRange) {
            t.target = -1;
            return;
        }
        life[i] -= m_damage;
        if (life[i] < 0) {
            Leave(i);
            ++kills;
            t.target = -1;
            return;
        }
        bar[i] = static_cast<float>(life[i]) / static_cast<float>(m_hp);
    }

    int32_t m_hp, m_damage;
    std::vector<std::vector<Vector2>> m_roads;
    std::vector<float> x, y, nx, ny, speed, sx, sy, bar, body, heading;
    std::vector<int32_t> type, road, index, life;
    std::vector<uint32_t> gen;
    std::vector<uint8_t> alive;
    std::vector<Tower> towers;
    ReturnQueue<size_t> free;
    std::vector<int32_t> m_cellOf, m_cellStart, m_cellFill, m_inCell;
    uint32_t m_rng = 2463534242u;
    int m_next = 0;
    double m_time = 0.0;
    double m_nextRetarget = kRetargetDelay;
    double m_nextShot = kFirstShot;
};

struct FrameStats {
    double mean = 0.0, p50 = 0.0, p99 = 0.0, max = 0.0;
    long kills = 0, exits = 0;
};

// Milliseconds of processor time this thread has used: on a shared machine a frame's wall time
// mostly says how often the thread was put aside, its processor time what the frame cost.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// What reading the clock twice costs, taken off every frame.
double ClockCostMs() {
    std::vector<double> ms;
    for (int i = 0; i < 1000; ++i) {
        const double t0 = ThreadMs();
        ms.push_back(ThreadMs() - t0);
    }
    return Percentile(ms, 0.5);
}

// One run's frame times and what happened in them.
struct Run {
    std::vector<double> ms;
    long kills = 0, exits = 0;
};

// Warms up (the first seconds fill the pools and scatter the timers), then times each frame.
template <class W>
Run TimeFrames(W& w, int warmup, int frames) {
    for (int i = 0; i < warmup; ++i) w.Frame();
    const long kills = w.kills, exits = w.exits;
    static const double clockCost = ClockCostMs();
    Run run;
    run.ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t0 = ThreadMs();
        w.Frame();
        run.ms.push_back(std::max(0.0, ThreadMs() - t0 - clockCost));
    }
    run.kills = w.kills - kills;
    run.exits = w.exits - exits;
    return run;
}

double Mean(const std::vector<double>& ms) {
    double sum = 0.0;
    for (double v : ms) sum += v;
    return sum / static_cast<double>(std::max<size_t>(ms.size(), 1));
}

FrameStats StatsOf(const std::vector<double>& ms, long kills, long exits) {
    FrameStats s;
    s.mean = Mean(ms);
    s.p50 = Percentile(ms, 0.5);
    s.p99 = Percentile(ms, 0.99);
    s.max = Percentile(ms, 1.0);
    s.kills = kills;
    s.exits = exits;
    return s;
}

// The workloads are deterministic, so every run plays the same frames: frame i of each run does
// the same work, and its least time over the runs leaves out what the kernel's tick, the host or
// another process added to one of them. Runs that played differently are not combined.
struct Runs {
    std::vector<Run> runs;
    bool Same() const {
        for (const Run& r : runs)
            if (r.kills != runs[0].kills || r.exits != runs[0].exits || r.ms.size() != runs[0].ms.size()) return false;
        return true;
    }
    FrameStats First() const { return StatsOf(runs[0].ms, runs[0].kills, runs[0].exits); }
    std::vector<double> LeastMs() const {
        std::vector<double> least = runs[0].ms;
        for (const Run& r : runs)
            for (size_t i = 0; i < least.size(); ++i) least[i] = std::min(least[i], r.ms[i]);
        return least;
    }
    // Each frame's least time when the runs played alike, else the first run's frames.
    std::vector<double> CombinedMs() const { return Same() ? LeastMs() : runs[0].ms; }
    FrameStats Combined() const { return StatsOf(CombinedMs(), runs[0].kills, runs[0].exits); }
};

// The frames of one second's place (the volley of every defender, each target search) recur
// every 60 frames: the place whose median frame is dearest, and that median over the median of
// all frames.
struct Phase {
    int at = 0;
    double overP50 = 0.0;
};
Phase DearestPhase(const std::vector<double>& ms) {
    constexpr int kPhases = 60;
    const double p50 = Percentile(ms, 0.5);
    Phase dearest;
    for (int at = 0; at < kPhases; ++at) {
        std::vector<double> same;
        for (size_t i = static_cast<size_t>(at); i < ms.size(); i += kPhases) same.push_back(ms[i]);
        const double ratio = p50 > 0.0 ? Percentile(same, 0.5) / p50 : 0.0;
        if (ratio > dearest.overP50) dearest = {at, ratio};
    }
    return dearest;
}

void PrintStats(const char* side, const char* measure, int n, const FrameStats& s) {
    std::printf("overhead_%s%s_frame_ms_n%d mean %.4f p50 %.4f p99 %.4f max %.4f\n", side, measure, n, s.mean, s.p50,
                s.p99, s.max);
    std::printf("overhead_%s%s_ns_per_enemy_n%d mean %.1f p50 %.1f\n", side, measure, n, s.mean * 1e6 / n,
                s.p50 * 1e6 / n);
}

// The hand-written loops the game's frame is held against, built for the game's hit points and damage.
template <class W>
Run MeasureReference(int n, int32_t hp, int32_t damage, int warmup, int frames) {
    W w(n, hp, damage);
    return TimeFrames(w, warmup, frames);
}

struct Reference {
    const char* name;
    Run (*measure)(int n, int32_t hp, int32_t damage, int warmup, int frames);
    bool repeated; // the plain loop's search is quadratic: it is timed once
};

constexpr Reference kReferences[] = {{"plain", &MeasureReference<PlainWorkload>, false},
                                     {"limit", &MeasureReference<LimitWorkload>, true}};

// What is measured at one size: the game's runs, each reference's runs, and the allocations of a
// minute of the game's frames after its first run.
struct Size {
    int n = 0;
    int32_t hp = 0, damage = 0;
    long allocations = 0;
    Runs game;
    Runs references[std::size(kReferences)];
};

} // namespace

int RunOverheadBench(const std::vector<std::string>& args) {
    std::vector<int> sizes = {100, 1000, 5000, 20000};
    if (!args.empty()) {
        sizes.clear();
        for (const std::string& a : args) sizes.push_back(std::max(10, std::atoi(a.c_str())));
    }
    // The enemies placed together at the start die together in the volley of the fifth second
    // (twice the kills of any later volley), a start no battle has: the warm-up runs past it.
    constexpr int kWarmup = 330, kRounds = 3;
    const auto framesAt = [](int n) { return n >= 5000 ? 480 : 960; };
    std::vector<Size> measured(sizes.size());
    // Round by round over the sizes, so a minute in which the machine runs slower touches every
    // size alike rather than all the runs of one.
    for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < sizes.size(); ++k) {
            Size& m = measured[k];
            const int n = m.n = sizes[k];
            {
                GameWorkload g(n);
                m.hp = g.hp;
                m.damage = g.damage;
                m.game.runs.push_back(TimeFrames(g, kWarmup, framesAt(n)));
                if (round == 0) {
                    StartCountingAllocations();
                    for (int i = 0; i < 60; ++i) g.Frame();
                    m.allocations = StopCountingAllocations();
                }
            }
            for (size_t r = 0; r < std::size(kReferences); ++r)
                if (round == 0 || kReferences[r].repeated)
                    m.references[r].runs.push_back(kReferences[r].measure(n, m.hp, m.damage, kWarmup, framesAt(n)));
        }
    }
    for (const Size& m : measured) {
        const int n = m.n;
        const FrameStats game = m.game.First();
        const FrameStats least = m.game.Combined();
        PrintStats("game", "", n, game);
        PrintStats("game", "_least3", n, least);
        std::printf("overhead_game_kills_exits_n%d %ld %ld\n", n, game.kills, game.exits);
        if (!m.game.Same()) std::printf("overhead_game_runs_differ_n%d (least3 rows are the first run's)\n", n);
        FrameStats references[std::size(kReferences)];
        for (size_t r = 0; r < std::size(kReferences); ++r) {
            const Runs& runs = m.references[r];
            references[r] = runs.Combined();
            if (runs.runs.size() > 1) PrintStats(kReferences[r].name, "", n, runs.First());
            PrintStats(kReferences[r].name, runs.runs.size() > 1 ? "_least3" : "", n, references[r]);
            std::printf("overhead_%s_kills_exits_n%d %ld %ld\n", kReferences[r].name, n, references[r].kills,
                        references[r].exits);
        }
        std::printf("overhead_game_p99_over_p50_n%d %.2f\n", n, game.p50 > 0.0 ? game.p99 / game.p50 : 0.0);
        std::printf("overhead_game_least3_p99_over_p50_n%d %.2f\n", n, least.p50 > 0.0 ? least.p99 / least.p50 : 0.0);
        const Phase dearest = DearestPhase(m.game.CombinedMs());
        std::printf("overhead_game_least3_dearest_phase_over_p50_n%d %.2f (frame %d of each 60)\n", n, dearest.overP50,
                    dearest.at);
        // Against each reference as it was timed: the plain loop once, the limit its least of three.
        for (size_t r = 0; r < std::size(kReferences); ++r) {
            const double mean = references[r].mean;
            const double against = m.references[r].runs.size() > 1 ? least.mean : game.mean;
            std::printf("overhead_game_over_%s_n%d %.2f\n", kReferences[r].name, n, mean > 0.0 ? against / mean : 0.0);
        }
        std::printf("overhead_game_allocs_per_frame_n%d %.2f\n", n, static_cast<double>(m.allocations) / 60.0);
    }
    const Size* at1000 = nullptr;
    const Size* atLargest = nullptr;
    for (const Size& m : measured) {
        if (m.n == 1000) at1000 = &m;
        if (!atLargest || m.n > atLargest->n) atLargest = &m;
    }
    if (at1000 && atLargest->n > 1000 && Mean(at1000->game.runs[0].ms) > 0.0) {
        const int largest = atLargest->n;
        // Mean nanoseconds per enemy of the larger size over those of 1000.
        const auto ratio = [largest](double meanLargest, double mean1000) {
            return mean1000 > 0.0 ? (meanLargest / largest) / (mean1000 / 1000.0) : 0.0;
        };
        std::printf("overhead_game_per_enemy_n%d_over_n1000 %.2f\n", largest,
                    ratio(Mean(atLargest->game.runs[0].ms), Mean(at1000->game.runs[0].ms)));
        std::printf("overhead_game_least3_per_enemy_n%d_over_n1000 %.2f\n", largest,
                    ratio(Mean(atLargest->game.CombinedMs()), Mean(at1000->game.CombinedMs())));
        // Each round played both sizes within a few seconds: the median of the rounds' own ratios.
        std::vector<double> rounds;
        for (size_t r = 0; r < atLargest->game.runs.size() && r < at1000->game.runs.size(); ++r)
            if (Mean(at1000->game.runs[r].ms) > 0.0)
                rounds.push_back(ratio(Mean(atLargest->game.runs[r].ms), Mean(at1000->game.runs[r].ms)));
        std::printf("overhead_game_rounds_median_per_enemy_n%d_over_n1000 %.2f\n", largest, Percentile(rounds, 0.5));
        // The same ratio of the limit loop: what the machine's caches and memory give any loop.
        const size_t limit = std::size(kReferences) - 1;
        std::printf(
            "overhead_limit_least3_per_enemy_n%d_over_n1000 %.2f\n", largest,
            ratio(Mean(atLargest->references[limit].CombinedMs()), Mean(at1000->references[limit].CombinedMs())));
    }
    std::fflush(stdout);
    return 0;
}

} // namespace bench
