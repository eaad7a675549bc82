// The level runtime, on the level template's root: the battle's coins and hearts, the kill and
// miss counters, the roads and waves of the level, the kill rewards and the decision on the
// next wave, victory and defeat.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "game/battle/Wave.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

class isRoad;
class TheEnemy;

class ThePrefabLevel : public engine::Component {
public:
    ThePrefabLevel() { m_usesUpdate = false; }

    // The running level: set when created if none is set, cleared when disabled.
    static ThePrefabLevel* Instance;

    int32_t m_iCurrentCoin = 0;
    int32_t m_iCurrentHeart = 0;
    int32_t MAX_WAVE = 0;          // content
    int32_t iDEBUG_PLAY_LEVEL = 0; // content: first waves skipped in debug mode
    int32_t m_iCurrentWave = 1;
    int32_t m_iKilled = 0;
    int32_t m_iMiss = 0;
    // Content: the enemy types the level uses.
    bool m_bSoldier = false;
    bool m_bAirplane_1 = false;
    bool m_bAirplane_2 = false;
    bool m_bAirplane_3 = false;
    bool m_bAirplane_4 = false;
    bool m_bCar_1 = false;
    bool m_bCar_2 = false;
    bool m_bCar_3 = false;
    bool m_bCar_4 = false;
    bool m_bTank_1 = false;
    bool m_bTank_2 = false;
    bool m_bTank_3 = false;
    bool m_bTank_4 = false;
    bool m_bTank_5 = false;
    // The flags above with their enemy types, in the order the level lists its enemies: the one
    // table of them that the level builder, the runtime and the tests go through.
    struct EnemyFlag {
        TheEnumManager::ENEMY_ID id;
        bool ThePrefabLevel::*flag;
    };
    static const std::array<EnemyFlag, 14> kEnemyFlags;
    // The flag of `id`.
    bool& Enables(TheEnumManager::ENEMY_ID id);
    std::vector<TheEnumManager::ENEMY_ID> LIST_ENEMY_CONFIG;
    std::vector<Wave> LIST_WAVE;
    std::vector<isRoad*> LIST_ROAD_IN_LELVE; // roads of this template, added by the roads
    std::string sprPlayerPos;                // content: sprite path of the build spots

    // Coins; setting shows them on the battle bar (a caller may let them go negative).
    int32_t COIN() const { return m_iCurrentCoin; }
    void COIN(int32_t value);
    // Hearts; never stored below 0, shown on the battle bar.
    int32_t CURRENT_HEART() const { return m_iCurrentHeart; }
    void CURRENT_HEART(int32_t value);
    int32_t CURRENT_WAVE() const { return m_iCurrentWave; }
    // Every wave has finished spawning (true for a level without waves).
    bool isCompleted() const;

    // Starts the first wave that is not completed.
    void LoadWave();
    // Whether LoadWave has started a wave yet (the status alone does not say: closing a popup
    // before the start sets Playing).
    bool WaveLoaded() const { return m_bWaveLoaded; }
    // Builds all the waves; runs once, 0.3 s after the level first becomes active.
    void ConfigWave();
    int32_t GetTotalRoadSameTime(int32_t _currentWave) const;
    isRoad* GetRoadFor_Infantry() const;
    isRoad* GetRoadOf_Airforce() const;

    void HandleEnemyWasKilled(TheEnemy* _theEnemy);
    void HandleOnEnemyDestroy(TheEnemy* _theEnemy);
    void HandleOnEnemyCompletedRoad(TheEnemy* _theEnemy);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Start pressed before the waves were built (they are built 0.3 s after the level starts).
    bool m_bWaveRequested = false;
    bool m_bWaveLoaded = false;
    // Soldiers dropped by carriers; one that has left the field is dropped again rather than a
    // new copy piling up in the scene for every carrier.
    std::vector<engine::Weak<engine::GameObject>> m_releasedSoldiers;
    void BuildEnemyConfig();
    void SkipDebugWaves();
    void ReleaseSoldiers(TheEnemy& carrier);
    void PrepareReleasedSoldiers();
    void SetBackground();
    std::array<Connection, 3> m_connections; // made in OnEnable, dropped in OnDisable
};
