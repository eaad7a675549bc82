// The popup manager with the real reward and gem-shop popups (the other popups are empty
// panels), a data root with four support records, the firework effect and an ads manager whose
// second network's rewarded video readiness the test sets by hand. The first frame has run:
// 180 gems and 2 of each support.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/ParticleEffect.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/TheEffectManager.h"
#include "game/foundation/FoundationContext.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/scenes/RewardScreens.h"
#include "game/screens/Screen_DailyGift.h"
#include "game/screens/Screen_IAP.h"
#include "game/screens/Screen_Spin.h"
#include "game/screens/Sreen_RewarededVideo.h"
#include "game/ui/TheUIManager.h"
#include "support/PopupManager.h"
#include "game/screens/TrackIAP.h"
#include "game/scenes/GameBoot.h"

namespace rewards_test {

using engine::Color;
using engine::GameObject;
using SCREEN = TheUIManager::SCREEN;
using SUPPORT = TheEnumManager::SUPPORT;
using REWARED_VIDEO = TheAdsManager::REWARED_VIDEO;

// Builds a small world around the reward popups: a data manager with known prices, a popup
// manager, one firework effect and an ads manager driven by hand. SetUp creates them in that order
// and runs one frame; MakeUi stores a pointer to each screen as its popup is built. Tests then
// open a popup with Show, click its buttons, move time with Step or Run, and read the balance, the
// colours and the popups' visibility. Stored values are wiped before and after each test, so
// balances do not leak from one to the next.
inline constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
// SetUp copies this into the game config, so the spin tests can work out balances from it.
inline constexpr int32_t kSpinPrice = 5;
// Support records in SUPPORT order: price in gems and pack size.
inline constexpr int32_t kRowPrice[] = {10, 20, 30, 40};
// Row s belongs to the support with enum value s: the third one costs 30 gems and adds 3.
inline constexpr int32_t kRowPack[] = {1, 2, 3, 5};

// Counts the posts of the two shop events.
struct ShopPosts {
    int buy = 0, board = 0;
    void OnBuy() { ++buy; }
    void OnBoard() { ++board; }
};

class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals(11);
        engine::KeyValueStore::Instance().Close();
        engine::KeyValueStore::Instance().DeleteAll();
        {
            // The config and the four support records are filled in before this scope closes.
            engine::BuildScope scope;
            data = engine::CreateObject("Data")->AddComponent<TheDataManager>();
            data->GAME_CONFIG.PRICE_GEM_TO_SPIN_THE_WHEEL = kSpinPrice;
            data->GAME_CONFIG.FREE_COIN_WHEN_COMPLETE_VIDEO_ADS = 30;
            for (int32_t s = 0; s < 4; ++s) {
                ItemSupportData item;
                item.eSupport = static_cast<SUPPORT>(s);
                item.iPriceInShop = kRowPrice[s];
                item.iValueToAdd = kRowPack[s];
                data->ITEM_SUPPORT_MANAGER.LIST_ITEM_CONFIG.push_back(item);
            }
        }
        MakeUi();
        GameObject* fx = engine::CreateObject("Effects");
        // The effect is a child of the manager's object and is also put in its list. The tests
        // count its plays to see that a reward was celebrated.
        firework = engine::CreateObject("Firework", fx)->AddComponent<engine::ParticleEffect>();
        fx->AddComponent<TheEffectManager>()->ListParticleSysytem.push_back(firework);
        ads = engine::CreateObject("Ads")->AddComponent<TheAdsManager>();
        ads->CancelInvoke(); // no network start-up: readiness is set by the test
        // With the first network off and the second on, the flag set by SetVideoReady decides
        // whether a video can be shown.
        ads->thisAdmobAds.isEnable = false;
        ads->thisVistraAds.isEnable = true;
        Step();
    }

    void TearDown() override {
        ResetGlobals();
        engine::KeyValueStore::Instance().DeleteAll();
    }

    void MakeUi() {
        // The callback returns the root object of a real popup, or null for a screen that gets an
        // empty panel. Each case assigns the screen pointer and takes its game object in one
        // expression, so the pointers are set once MakeUi returns. The success popup has no
        // pointer because the tests check its visibility alone.
        ui = test_support::MakePopupManager([this](SCREEN screen, GameObject* root) -> GameObject* {
            switch (screen) {
            case SCREEN::spin:
                return &(spin = scenes::BuildSpinPopup(root))->gameObject();
            case SCREEN::daily_gift:
                return &(gift = scenes::BuildDailyGiftPopup(root))->gameObject();
            case SCREEN::rewarded_video:
                return &(video = scenes::BuildRewardedVideoPopup(root))->gameObject();
            case SCREEN::shop_iap:
                return &(shop = scenes::BuildShopIapPopup(root))->gameObject();
            case SCREEN::success:
                return scenes::BuildSuccessPopup(root);
            default:
                return nullptr;
            }
        });
    }

    // One frame of 1/60 s. Use it where a single update matters, and Run for delays.
    void Step() { engine::Runtime::Current().Step(1.f / 60.f); }
    void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }
    void SetVideoReady(bool ready) { ads->thisVistraAds.isAdReadyToShow_RewardedVideo = ready; }

    // Reads the popup's own active flag, so it also works for a popup that is closed.
    bool Shown(SCREEN screen) const { return ui->GetPoup(screen)->activeSelf(); }
    void Show(SCREEN screen) {
        ui->ShowPopup(screen);
        // Clicks sent before this frame would find no handler.
        Step(); // Start wires the buttons
    }
    ThePlayerData& Player() { return data->THE_PLAYER; }
    static engine::Image* ImageOf(const GameObject* obj) { return obj->GetComponent<engine::Image>(); }
    static engine::Image* ImageOf(const engine::Button* b) { return b->GetComponent<engine::Image>(); }
    static Color Colour(const engine::Button* b) { return ImageOf(b)->color; }
    // Reads x alone, as the popups scale their boxes evenly.
    static float Scale(const engine::Button* b) { return b->transform().localScale().x; }

    // Plain pointers to components that belong to engine objects; nothing here deletes them. They
    // are valid between SetUp and the reset in TearDown.
    TheDataManager* data = nullptr;
    TheUIManager* ui = nullptr;
    TheAdsManager* ads = nullptr;
    engine::ParticleEffect* firework = nullptr;
    Screen_Spin* spin = nullptr;
    Screen_DailyGift* gift = nullptr;
    Sreen_RewarededVideo* video = nullptr;
    Screen_IAP* shop = nullptr;
};

} // namespace rewards_test
