// The registry of the enemies on the field: counts them as they enter and leave, chooses each
// defender's target, owns the enemy pools and runs the engine sounds of cars, tanks and aircraft
// while one of their group is on the field.
//
// It is a component of the battle scene, enabled before the level template is spawned, so it
// handles an enemy's departure before the level runtime decides on the next wave.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "game/battle/BattleRules.h"
#include "game/battle/EnemyRoster.h"
#include "game/battle/EnenyPool.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

namespace engine {
class GameObject;
}
class TheEnemy;

class TheEnemyManager : public engine::Component {
public:
    TheEnemyManager();

    static TheEnemyManager* Instance;

    // Scene content: each carries a looping engine sound that plays while the object is active.
    engine::GameObject* objAudioOfTank = nullptr;
    engine::GameObject* objAudioOfCar = nullptr;
    engine::GameObject* objAudioOfAirplane = nullptr;
    EnenyPool ENEMY_POOL;
    EnemyRoster LIST_ENEMY_ON_GAMEPLAY; // in order of registration
    int32_t iTotalEnemy = 0;

    static bool isAirforce(TheEnumManager::ENEMY_ID _enemy);
    // The nearest moving enemy of a kind the defender can hit, within `_range` of its position
    // and nearer than 10 units; the one registered first on ties; null when there is none.
    TheEnemy* GetEnemyTarget(TheEnumManager::DEFENDER_CAN_KILL _cankill, engine::Vector2 _theplayerPos, float _range);
    // The same choice among the same enemies, ranked by `mode` (BattleRules::BetterTarget);
    // `nearest` is the choice above.
    TheEnemy* GetEnemyTarget(TheEnumManager::DEFENDER_CAN_KILL _cankill, engine::Vector2 _theplayerPos, float _range,
                             BattleRules::TARGETING mode);

    void HandleOnEnemyBorned(TheEnemy* _theEnemy);
    void HandleOnEnemyDestroy(TheEnemy* _enemy);
    void HandleSoundPlay();
    void HandleAdsClosed();
    void HandleAdsOpened();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject* EngineSoundOf(TheEnumManager::GROUP_ENEMY group) const;
    bool GroupOnField(TheEnumManager::GROUP_ENEMY group) const;
    void SetEngineVolume(float volume);

    // The registered enemies sorted into square cells by where they stood when it was filled,
    // so a target search looks only at the cells within reach. Refilled when any enemy has been
    // placed since, when the roster changed its layout or grew, and in every new frame.
    struct TargetGrid {
        float left = 0.f, bottom = 0.f, cell = 1.f;
        int32_t cols = 0, rows = 0;
        std::vector<int32_t> start;          // per cell, into `slots`; one more for the end
        std::vector<int32_t> slots;          // roster slots, cell by cell, in roster order within a cell
        std::vector<int32_t> cellOf;         // per roster slot; -1 for none
        std::vector<engine::Vector2> at;     // per roster slot
        std::vector<engine::Vector2> cellAt; // per entry of `slots`
        uint64_t placements = 0, layout = 0, resets = 0;
        size_t rosterSlots = 0;
        size_t sizedFor = 0; // the enemies filed when the cells were sized
        int32_t frame = -1;
        bool filled = false;
    };
    // Room for `enemies` on the field at once in the roster, the grid and the searches.
    void MakeRoomFor(size_t enemies);
    void FillTargetGrid();
    // Refills the grid when it no longer shows the field.
    void RefreshTargetGrid();

    struct Candidate {
        float distance;
        int32_t slot;
    };
    static bool WaitsLonger(const Candidate& a, const Candidate& b) {
        return a.distance > b.distance || (a.distance == b.distance && a.slot > b.slot);
    }
    // Walks the rings of cells around the defender's cell outward (see GetEnemyTarget).
    template <class Run, class Settle>
    TheEnemy* WalkRings(engine::Vector2 from, float reachDistance, Run&& run, Settle&& settle) const;
    // The enemy of `slot` when the defender may choose it, else null.
    TheEnemy* Choosable(int32_t slot, TheEnumManager::DEFENDER_CAN_KILL cankill) const;
    // The search with every enemy in reach waiting in order: what the nearest is replaced by
    // when it may not be chosen.
    TheEnemy* NearestInOrder(TheEnumManager::DEFENDER_CAN_KILL cankill, engine::Vector2 from, float range,
                             float reachDistance);
    // A search's enemies in reach wait in a heap, the nearest (then the earliest) on top.
    // Cells `first` to `last` lie side by side in one row of the grid.
    void WaitInCells(size_t first, size_t last, engine::Vector2 from, float range);
    // The first waiting enemy the defender may choose, of those nearer than `bound` (or all).
    TheEnemy* FirstWaiting(TheEnumManager::DEFENDER_CAN_KILL cankill, bool all, float bound);

    TargetGrid m_grid;
    std::vector<Candidate> m_waiting;        // a search's enemies in reach, kept between searches
    int32_t m_onField[4] = {};               // registered enemies by GROUP_ENEMY
    std::array<Connection, 5> m_connections; // made in OnEnable, dropped in OnDisable
};
