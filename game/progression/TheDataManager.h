// The data root: the one long-lived component that holds the configuration records, the
// player profile and (later) the progression model, applies the first-run defaults and owns
// the full reset.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/GameConfgData.h"
#include "game/foundation/InfoGame.h"
#include "game/foundation/ItemSupportManager.h"
#include "game/foundation/MapData.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/ThePlayerData.h"
#include "game/progression/MapManager.h"

class TheDataManager : public engine::Component {
public:
    using MODE = TheDataManagerTypes::MODE;

    TheDataManager() { m_usesUpdate = false; }

    MODE eMode = MODE::release;
    static TheDataManager* Instance;
    std::vector<InfoGame> LIST_INFO_GAME;
    const InfoGame* INFO_GAME = nullptr;
    GameConfgData GAME_CONFIG;
    ThePlayerData THE_PLAYER;
    ItemSupportManager ITEM_SUPPORT_MANAGER;
    std::vector<MapData> LIST_MAP_DATA; // the worlds, in world order
    // Filled by the first-run copy once the star files are in place; its world list comes from
    // LIST_MAP_DATA when the scene leaves LIST_MAP_CONFIG empty.
    MapManager MAP_MANAGER;

    const InfoGame* GetInfoGame(TheEnumManager::PLATFORM platform) const;

    // True while the first-run defaults have not been applied ("FirstTime" 0 or missing).
    bool FIRST_TIME_TO_PLAY() const;
    void FIRST_TIME_TO_PLAY(bool value);

    int32_t Time_GetYear() const;
    int32_t Time_GetMonth() const;
    int32_t Time_GetDay() const;
    void Time_SaveYear(int32_t year);
    void Time_SaveMonth(int32_t month);
    void Time_SaveDay(int32_t day);

    // The global time scale; setting it announces the change on the bus.
    float TIME_SCALE() const;
    void TIME_SCALE(float value);

    // Deletes every world's star file and every stored key.
    void ResetMyGame();
    void ResetGame();

    // The first-run defaults: two of each support, 180 gems, then "FirstTime" = 1.
    void Init();

protected:
    void Awake() override;
    void Start() override { Init(); }
    void OnDestroy() override;
};

// The data root for everyone else. Every scene has it, so its absence is a programming fault
// (see Require) and gives null.
TheDataManager* DataRoot();
// The game's information record (names, links), or null without a data root.
const InfoGame* GameInfo();
