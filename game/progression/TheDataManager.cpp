/*
 * One surviving component owns the shared state, and the rest of the game reaches it through
 * DataRoot. Awake registers it and publishes pointers to its own members in the FoundationContext;
 * OnDestroy withdraws both. Start then applies the first-run defaults, depending on the
 * "FirstTime" key. The small values kept here go straight to the key-value store, which is saved
 * on each change, while stars live in separate files that the full reset has to delete one by one.
 */
#include "game/progression/TheDataManager.h"

#include <string>

#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheEventManager.h"
#include "game/progression/VictoryJournal.h"
#include "game/foundation/Require.h"

TheDataManager* TheDataManager::Instance = nullptr;

TheDataManager* DataRoot() { return Require(TheDataManager::Instance, "TheDataManager"); }

const InfoGame* GameInfo() {
    const TheDataManager* data = DataRoot();
    // Null as well when no record exists for the platform chosen in Awake.
    return data ? data->INFO_GAME : nullptr;
}

namespace {
engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
void SaveInt(const char* key, int32_t value) {
    Store().SetInt(key, value);
    Store().Save();
}
} // namespace

void TheDataManager::Awake() {
    // A later scene may bring its own data root. The first one stays, with its profile and
    // progression, and the newcomer leaves before it touches the shared context.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    INFO_GAME = GetInfoGame(TheEnumManager::PLATFORM::android);
    if (MAP_MANAGER.LIST_MAP_CONFIG.empty()) MAP_MANAGER.LIST_MAP_CONFIG = LIST_MAP_DATA;
    // The context holds addresses of members, so they are valid only while this object lives;
    // OnDestroy resets the context for that reason.
    auto& ctx = FoundationContext::Current();
    ctx.gameConfig = &GAME_CONFIG;
    ctx.difficulty = &THE_PLAYER.eDifficuft;
    ctx.currentMap = &THE_PLAYER.eCurrentMap;
}

void TheDataManager::OnDestroy() {
    // A duplicate turned away by Awake must not unregister the real data root or reset its
    // context.
    if (Instance != this) return;
    Instance = nullptr;
    FoundationContext::Reset();
}

const InfoGame* TheDataManager::GetInfoGame(TheEnumManager::PLATFORM platform) const {
    for (const auto& info : LIST_INFO_GAME)
        if (info.ePlatform == platform) return &info;
    return nullptr;
}

// The stored value is the inverse of the answer: 0 or a missing key means true, 1 means false.
bool TheDataManager::FIRST_TIME_TO_PLAY() const { return Store().GetInt("FirstTime") == 0; }
void TheDataManager::FIRST_TIME_TO_PLAY(bool value) { SaveInt("FirstTime", value ? 0 : 1); }

int32_t TheDataManager::Time_GetYear() const { return Store().GetInt("year"); }
int32_t TheDataManager::Time_GetMonth() const { return Store().GetInt("month"); }
int32_t TheDataManager::Time_GetDay() const { return Store().GetInt("day"); }
void TheDataManager::Time_SaveYear(int32_t year) { SaveInt("year", year); }
void TheDataManager::Time_SaveMonth(int32_t month) { SaveInt("month", month); }
void TheDataManager::Time_SaveDay(int32_t day) { SaveInt("day", day); }

float TheDataManager::TIME_SCALE() const { return engine::Time::timeScale(); }
void TheDataManager::TIME_SCALE(float value) {
    // The scale changes before the event is posted, so a listener that reads it back gets the new
    // value.
    engine::Time::timeScale(value);
    TheEventManager::PostEvent_ChangeTimeScale();
}

void TheDataManager::Init() {
    if (!FIRST_TIME_TO_PLAY()) return;
    // A repaired store may have lost only its "FirstTime" row: the defaults would overwrite the
    // gems and stocks that were read. A sound store without the row is a first run, also one
    // cut short after other keys (the sound setting) were stored.
    if (!Store().HasKey("FirstTime") && Store().Repaired()) {
        SaveInt("FirstTime", 1);
        return;
    }
    THE_PLAYER.iSupport_CoinX5(2);
    THE_PLAYER.iSupport_Freeze(2);
    THE_PLAYER.iSupport_HomeDefense(2);
    THE_PLAYER.iSupport_LevelUp(2);
    THE_PLAYER.iGem(180);
    // Written last, so that a start cut short before this point applies the defaults again next
    // time.
    SaveInt("FirstTime", 1);
}

void TheDataManager::ResetMyGame() {
    // File numbers start at 1 while MAP values start at 0, hence the inclusive upper bound.
    for (int32_t world = 1; world <= TheEnumManager::Count<TheEnumManager::MAP>; ++world) {
        std::string path = engine::DataFolder::PersistentDataPath() + "/UserData_" + std::to_string(world) + ".xml";
        if (engine::DataFolder::Exists(path)) engine::DataFolder::Delete(path);
    }
    // A victory cut short before the reset must not be finished after it.
    if (engine::DataFolder::Exists(VictoryJournal::File())) engine::DataFolder::Delete(VictoryJournal::File());
    // "FirstTime" goes with the rest, so FIRST_TIME_TO_PLAY answers true again.
    Store().DeleteAll();
    Store().Save();
}

void TheDataManager::ResetGame() {}
