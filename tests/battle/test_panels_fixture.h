// A small battle scene for the battle-bar tests: data root and record lookup, the popup
// manager with the in-battle shop, status, pools, a level runtime, the battle controller
// (disabled, so no level template is loaded), the two panels, the supports bar, one build spot
// and, a frame later, a home. Every defender kind costs 100 coins to build and 75 to take from
// level_1 to level_2; 15 coins make a gem.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/ThePlayerPos.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/TheSkillManager.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/battle/TrackOfProperties.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/scenes/BattlePanels.h"
#include "game/battle/Screen_Shop.h"
#include "game/ui/TheUIManager.h"
#include "support/PopupManager.h"
#include "game/scenes/GameBoot.h"

namespace panels_test {

using engine::GameObject;
using engine::Vector2;
using TheEnumManager::DEFENDER;
using TheEnumManager::DEFENDER_CAN_KILL;
using TheEnumManager::LEVEL;
using TheEnumManager::SUPPORT;
using GAME_STATUS = TheGameStatus::GAME_STATUS;
using SCREEN = TheUIManager::SCREEN;

// Builds a small live battle in code and gives the tests handles to drive it. SetUp makes the
// records, then the popups, then the battle objects, runs one frame for start-up, adds the home
// and hides both panels. Tests then act through Touch, button clicks and PlaceDefender, let frames
// pass with Step or Run, and read results from the component pointers or from Live. The prices
// below follow from the POWER table and the two unit values in MakeRecords, so a change there must
// be matched here.
inline constexpr int32_t kBuildPrice = 100;     // POWER[0] 20 x unit 5
// POWER rises by 10 at each level, so later upgrades cost the same as the first.
inline constexpr int32_t kUpgradePrice = 75;    // (30 - 20) x 5 x 1.5
inline constexpr int32_t kSellPriceLevel1 = 50; // 20 x 5 / 2
inline constexpr Vector2 kSpotPos{2.f, 1.f};
inline constexpr Vector2 kHomePos{5.f, 1.f};

// One kind is limited to infantry and one to aircraft, which lets tests see either target icon
// greyed; the remaining kinds hit both.
inline DEFENDER_CAN_KILL CanKillOf(DEFENDER kind) {
    switch (kind) {
    case DEFENDER::cannon:
        return DEFENDER_CAN_KILL::infantry_only;
    case DEFENDER::cannon_airplane:
        return DEFENDER_CAN_KILL::airforce_only;
    default:
        return DEFENDER_CAN_KILL::all;
    }
}

// The names are indexed by the kind's number, so they must stay in the order of DEFENDER, and a
// new kind needs its own name here. The array is static, which keeps the returned pointer valid
// after the call.
inline const char* TemplateName(DEFENDER kind) {
    static const std::string names[] = {
        "T_panels_soldier_normal", "T_panels_soldier_lazer", "T_panels_soldier_gun_machine",
        "T_panels_cannon",         "T_panels_rocket",        "T_panels_cannon_airplane"};
    return names[static_cast<int32_t>(kind)].c_str();
}

// Base of the panel tests. GoogleTest makes a new fixture object for each test, so the scene is
// rebuilt every time and no test sees another's coins, gems or defenders.
class BattleBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals(7);
        engine::KeyValueStore::Instance().Close();
        // Emptied before the data root exists, so gems or settings stored by an earlier test
        // cannot replace the starting stock.
        engine::KeyValueStore::Instance().DeleteAll();
        // Sprites are registered under their paths before the scene objects name them; a 4 x 4
        // size is enough because no test looks at pixels.
        for (const char* path : {"Test/Spot", "Test/Badge", "UI/Coin", "UI/CoinX5"}) {
            engine::Sprite s;
            s.width = s.height = 4;
            engine::Resources::RegisterSprite(path, s);
        }
        // The records come before the battle, because the panels show prices and targets taken
        // from them.
        MakeRecords();
        MakeUi();
        MakeBattle();
        Step(); // first frame: the data root gives 180 gems and 2 of each support
        // As in the battle scene, the home comes with the level, after the supports bar started.
        GameObject* home = engine::CreateObject("Home");
        home->tag("isHome");
        home->transform().position({kHomePos.x, kHomePos.y, 0.f});
        // The panels are hidden after the first frame rather than before it, so that both have
        // that frame for start-up.
        buildPanel->Active(false);
        properties->Active(false);
    }

    void TearDown() override {
        ResetGlobals();
        // The store is emptied after the reset, so that anything written while the scene goes away
        // is removed too.
        engine::KeyValueStore::Instance().DeleteAll();
    }

    void MakeRecords() {
        // The scope lasts to the end of the function, so both managers have their lists filled
        // before it closes.
        engine::BuildScope scope;
        data = engine::CreateObject("Data")->AddComponent<TheDataManager>();
        // With these two values a POWER of 20 costs 20 x 5 = 100 coins, and 100 / 15 gives 6 gems.
        data->GAME_CONFIG.UNIT_COIN_PER_DEFENDER_POWER = 5;
        data->GAME_CONFIG.UNIT_GEM_TO_COIN = 15;
        const float resets[] = {3.f, 5.f, 10.f, 12.f}; // level_up, freeze, coinX5, home_defense
        // The loop number becomes the SUPPORT value, so the order of the reset times must follow
        // that enum.
        for (int32_t s = 0; s < 4; ++s) {
            ItemSupportData item;
            item.eSupport = static_cast<SUPPORT>(s);
            item.fTimeReset = resets[s];
            data->ITEM_SUPPORT_MANAGER.LIST_ITEM_CONFIG.push_back(item);
        }
        characters = engine::CreateObject("Characters")->AddComponent<TheCharacterManager>();
        // Records are added in enum order, so a kind's number is also its index in LIST_DEFENDER.
        // Tests rely on this when they change one record directly.
        for (int32_t k = 0; k < TheEnumManager::Count<DEFENDER>; ++k) {
            const auto kind = static_cast<DEFENDER>(k);
            DefenderData d;
            d.eDefender = kind;
            d.eDefenderCanKill = CanKillOf(kind);
            d.eRange = TheEnumManager::RANGE::wide;         // 3.5 units
            d.eReload = TheEnumManager::RELOAD::super_fast; // 0.25 s
            d.strName = std::string("tower ") + TheEnumManager::Name(kind);
            // One entry per level, with level_1 at index 0. At 0.25 s per shot, a damage of 12
            // gives 48 per second.
            d.LIST_DAMAGE = {12, 15, 20, 26, 33, 41, 50};
            d.POWER = {20, 30, 40, 50, 60, 70, 80};
            // The lambda runs later, when a defender is instantiated, so it captures the kind by
            // value and looks the record up then. A reference to d would be dangling by that time.
            d.objPrefab = engine::Templates::Register(TemplateName(kind), [kind](GameObject& root) {
                root.name(std::string("Defender_") + TheEnumManager::Name(kind));
                auto* p = root.AddComponent<ThePlayer>();
                p->DATA = TheCharacterManager::Instance->GetDefenderData(kind);
                p->thisRotationTran = &engine::CreateObject("Body", &root)->transform();
                p->m_objBeamBullet = engine::CreateObject("Beam", &root);
                p->m_objBeamBullet->SetActive(false);
                p->m_sLevel = engine::CreateObject("Badge", &root)->AddComponent<engine::SpriteRenderer>();
            });
            characters->LIST_DEFENDER.push_back(d);
        }
    }

    void MakeUi() {
        // The callback stores the shop pointer while the popups are being built. Returning null
        // for the other screens leaves them to the helper.
        ui = test_support::MakePopupManager([this](SCREEN screen, GameObject* root) -> GameObject* {
            if (screen != SCREEN::shop_in_gameplay) return nullptr;
            shop = BuildShopInGameplay(root);
            return &shop->gameObject();
        });
    }

    void MakeBattle() {
        // One bare template serves all the pools, since the tests read only the position, scale
        // and active flag of pooled objects.
        const engine::Template* fx = engine::Templates::Register("T_panels_fx", [](GameObject&) {});
        const engine::Template* spotTemplate = engine::Templates::Register("T_panels_spot", [](GameObject& root) {
            root.name("BuildSpot");
            root.AddComponent<engine::SpriteRenderer>();
            root.AddComponent<ThePlayerPos>();
        });
        engine::BuildScope scope;
        status = engine::CreateObject("Status")->AddComponent<TheGameStatus>();
        status->CURRENT_STATUS = GAME_STATUS::WaittingUser;
        pools = engine::CreateObject("Pools")->AddComponent<ObjectPolling>();
        for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::POOL>; ++i)
            pools->LIST_POOL.emplace_back(static_cast<TheEnumManager::POOL>(i), fx, 1);
        pools->m_objPlayerPos = spotTemplate;
        // One badge picture for each of the seven levels.
        pools->LIST_LEVEL_SPRITE.assign(7, "Test/Badge");
        level = engine::CreateObject("Level")->AddComponent<ThePrefabLevel>();
        level->sprPlayerPos = "Test/Spot";

        GameObject* canvas = engine::CreateObject("Canvas");
        GameObject* coinBoard = engine::CreateObject("CoinBoard", canvas);
        auto* coinText = engine::CreateObject("txtCoin", coinBoard)->AddComponent<engine::Text>();
        coinPicture = engine::CreateObject("imaCoin", coinBoard)->AddComponent<engine::Image>();

        gameplay = engine::CreateObject("Gameplay")->AddComponent<Main_Gameplay>();
        gameplay->enabled(false); // Awake only: Instance, without loading a level template
        gameplay->m_txtCurrentCoin = coinText;
        // The controller and the fixture get the same panel pointer, so a test sees exactly the
        // panel that the controller opens and closes.
        gameplay->TRACK_BUTTON_BUILDING_PLAYER = buildPanel = BuildBuildPanel(canvas);
        gameplay->TRACK_PROPERTIES_OF_PLAYER = properties = BuildPropertiesPanel(canvas);
        // Each panel has its own background, which is inactive while that panel is shown, so the
        // two must be separate objects.
        gameplay->objColliderBg_Building = MakeBackground("BgBuilding");
        gameplay->objColliderBg_Properties = MakeBackground("BgProperties");
        gameplay->m_objCircle = engine::CreateObject("Circle");
        gameplay->m_objCircle->SetActive(false);
        skills = BuildSupportsBar(canvas, coinPicture);
        engine::Instantiate(*spotTemplate, {kSpotPos.x, kSpotPos.y, 1.f});
    }

    // The 100 x 100 box gives touches on empty ground something to land on.
    GameObject* MakeBackground(const char* name) {
        GameObject* bg = engine::CreateObject(name);
        bg->tag("isColliderBg");
        bg->AddComponent<engine::BoxCollider2D>()->size = {100.f, 100.f};
        return bg;
    }

    void Step() { engine::Runtime::Current().Step(1.f / 60.f); }
    void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }

    // A touch on the battlefield, then the frame in which its results settle.
    void Touch(Vector2 at) {
        // Passes a world position straight to the controller, so no camera or input device is
        // involved.
        gameplay->HandleTouch(at);
        Step();
    }

    // Reads the popup's own active flag; the list is indexed by the SCREEN value.
    bool Shown(SCREEN screen) const { return ui->LIST_POP_UP[static_cast<size_t>(screen)].objPopup->activeSelf(); }

    // The button must have a Text beneath it, because the search result is used without a null
    // check.
    static std::string ButtonText(engine::Button* button) {
        return button->gameObject().GetComponentInChildren<engine::Text>(true)->text();
    }

    // Build spots and defenders on the field (not the ones going away this frame).
    template <class T>
    std::vector<T*> Live() const {
        // Only root objects are searched, so a component on a child is not found. Objects waiting
        // to be destroyed are skipped, which keeps the counts right before the frame ends.
        std::vector<T*> out;
        for (GameObject* root : engine::Runtime::Current().roots())
            if (T* t = root->GetComponent<T>(); t && !root->pendingDestroy()) out.push_back(t);
        return out;
    }

    // A defender built straight from its template at `at`, started at `startLevel`.
    ThePlayer* PlaceDefender(DEFENDER kind, Vector2 at, LEVEL startLevel = LEVEL::level_1) {
        GameObject* obj = engine::Instantiate(*engine::Templates::Find(TemplateName(kind)), {at.x, at.y, 0.f});
        auto* p = obj->GetComponent<ThePlayer>();
        // The level must be set between Instantiate and the first frame, because Start works out
        // the damage and other stats from it.
        p->eLevel = startLevel;
        Step(); // Start: stats of the starting level
        return p;
    }

    // Returns a reference to the live record, so setting gems through it changes what the shop
    // sees.
    ThePlayerData& Player() { return data->THE_PLAYER; }

    // These pointers are borrowed: the objects belong to the engine's world and must not be used
    // once TearDown has reset it.
    TheDataManager* data = nullptr;
    TheCharacterManager* characters = nullptr;
    TheUIManager* ui = nullptr;
    Screen_Shop* shop = nullptr;
    TheGameStatus* status = nullptr;
    ObjectPolling* pools = nullptr;
    ThePrefabLevel* level = nullptr;
    Main_Gameplay* gameplay = nullptr;
    TrackOfBuildingPlayer* buildPanel = nullptr;
    TrackOfProperties* properties = nullptr;
    TheSkillManager* skills = nullptr;
    engine::Image* coinPicture = nullptr;
};

} // namespace panels_test
