/*
 * Builds the objects that stay alive from scene to scene: the data and character managers, the
 * popup canvas with its panels, music, sound and effects, and the ad card. EnsureLongLivedManagers
 * is the way in and does its work once; later calls return at its first line. Data comes first,
 * filled from the shared Content records, and popups, audio and ads follow. Popup panels are built
 * up front and listed by identifier, so showing one needs no construction.
 */
#include "game/scenes/Managers.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleEffect.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheEffectManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/progression/TheDataManager.h"
#include "game/monetisation/AdCard.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/monetisation/TheFirebaseManager.h"
#include "game/scenes/BattlePanels.h"
#include "game/scenes/ResultPopups.h"
#include "game/scenes/RewardScreens.h"
#include "game/screens/Screen_DailyGift.h"
#include "game/screens/Screen_Encyclopedia.h"
#include "game/screens/Screen_IAP.h"
#include "game/screens/Screen_Spin.h"
#include "game/screens/Sreen_RewarededVideo.h"
#include "game/scenes/FrontEndScenes.h"
#include "game/screens/Screen_Lose.h"
#include "game/screens/Screen_Pause.h"
#include "game/battle/Screen_Shop.h"
#include "game/screens/Screen_Win.h"
#include "game/scenes/GameContentStore.h"
#include "game/scenes/UiKit.h"
#include "game/ui/BackgroundSave.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/PadNavigator.h"
#include "game/ui/TheUIManager.h"

using engine::GameObject;

namespace scenes {
namespace {

void BuildDataRoot() {
    GameObject* go = engine::CreateObject("TheDataManager");
    auto* dm = go->AddComponent<TheDataManager>();
    // Content() must already hold the loaded records, as both managers take their lists from it
    // here and this function runs once.
    const GameContent& c = Content();
    dm->LIST_INFO_GAME = c.LIST_INFO_GAME;
    dm->GAME_CONFIG = c.GAME_CONFIG;
    dm->ITEM_SUPPORT_MANAGER.LIST_ITEM_CONFIG = c.LIST_ITEM_CONFIG;
    dm->LIST_MAP_DATA = c.LIST_MAP_CONFIG;

    GameObject* cm = engine::CreateObject("TheCharacterManager");
    auto* chars = cm->AddComponent<TheCharacterManager>();
    chars->LIST_DEFENDER = c.LIST_DEFENDER;
    chars->LIST_ENEMY = c.LIST_ENEMY;
}

// A panel whose content has no builder of its own: a board, a title and a close button.
GameObject* PlainPanel(TheUIManager::SCREEN screen, GameObject* canvas) {
    GameObject* panel = ui::Node(canvas, TheEnumManager::Name(screen));
    ui::MakeImage(panel, "Dim", {}, {1920.f, 1080.f}, "UI/Dim", {0.f, 0.f, 0.f, 0.6f});
    ui::MakeBoard(panel, "Board", {}, {900.f, 640.f});
    // The title is the identifier's own name, so a popup without a builder still shows which one
    // it is.
    ui::MakeText(panel, "Title", {0.f, 250.f}, {800.f, 80.f}, TheEnumManager::Name(screen), 48);
    engine::Button* close = ui::MakeButton(panel, "buClose", {400.f, 280.f}, {90.f, 90.f}, "UI/ButtonClose", "X");
    // The screen is captured by value because the handler runs long after this function has
    // returned.
    close->onClick.AddListener([screen] {
        PlaySfx(TheSoundManager::SOUND::ClickBack);
        HidePopup(screen);
    });
    panel->SetActive(false);
    return panel;
}

// Each popup's panel, named after its identifier and created hidden.
GameObject* BuildPanel(TheUIManager::SCREEN screen, GameObject* canvas) {
    using S = TheUIManager::SCREEN;
    // A dispatch from identifier to builder. Builders that return a component are reduced to its
    // object, so the manager's list holds one kind of pointer.
    switch (screen) {
    case S::shop_in_gameplay:
        return &BuildShopInGameplay(canvas)->gameObject();
    case S::spin:
        return &BuildSpinPopup(canvas)->gameObject();
    case S::daily_gift:
        return &BuildDailyGiftPopup(canvas)->gameObject();
    case S::rewarded_video:
        return &BuildRewardedVideoPopup(canvas)->gameObject();
    case S::shop_iap:
        return &BuildShopIapPopup(canvas)->gameObject();
    case S::success:
        return BuildSuccessPopup(canvas);
    case S::win:
        return &BuildWinPopup(canvas)->gameObject();
    case S::gameover:
        return &BuildGameoverPopup(canvas)->gameObject();
    case S::pause:
        return &BuildPausePopup(canvas)->gameObject();
    case S::setting:
        return &BuildSettingPopup(canvas)->gameObject();
    case S::tutorial:
        return &BuildTutorialPopup(canvas)->gameObject();
    case S::rate_us:
        return &BuildRateUsPopup(canvas)->gameObject();
    case S::about_us:
        return &BuildAboutUsPopup(canvas)->gameObject();
    case S::reset_game:
        return &BuildResetPopup(canvas)->gameObject();
    case S::encyclopedia:
        return &BuildEncyclopediaPopup(canvas)->gameObject();
    // An identifier without a case gets the plain panel, so the list in BuildPopupManager gains an
    // entry for it too.
    default:
        return PlainPanel(screen, canvas);
    }
}

// One panel per popup identifier, in identifier order, under the manager's canvas.
void BuildPopupManager() {
    GameObject* go = engine::CreateObject("TheUIManager");
    // Order 100 puts popups over the battle canvases at 9 and 10 and under the ad card at 1000.
    // The panels are children of this object and live as long as it does.
    ui::MakeCanvas(go, 100);
    auto* uim = go->AddComponent<TheUIManager>();
    go->AddComponent<KeyboardShortcuts>();
    go->AddComponent<BackgroundSave>();
    go->AddComponent<PadNavigator>();
    // Casts 0 to Count - 1 to SCREEN, so the values must run from zero without gaps. Entry i of
    // LIST_POP_UP then holds the panel of identifier i.
    for (int32_t i = 0; i < TheEnumManager::Count<TheUIManager::SCREEN>; ++i) {
        auto screen = static_cast<TheUIManager::SCREEN>(i);
        uim->LIST_POP_UP.push_back({screen, BuildPanel(screen, go)});
    }
}

void BuildAudio() {
    GameObject* music = engine::CreateObject("MusicManager");
    auto* src = music->AddComponent<engine::AudioSource>();
    src->loop = true;
    // The source has no clip at this point, so it is not left to start by itself; MusicManager
    // gets both the source and the tracks.
    src->playOnAwake = false;
    auto* mm = music->AddComponent<MusicManager>();
    mm->m_audioSource = src;
    for (const char* track : {"Music/Track_1", "Music/Track_2"})
        mm->LIST_SOUND_TRACK.push_back(engine::Resources::LoadAudioClip(track));

    GameObject* sound = engine::CreateObject("TheSoundManager");
    auto* fx = sound->AddComponent<engine::AudioSource>();
    fx->playOnAwake = false;
    auto* sm = sound->AddComponent<TheSoundManager>();
    // The source is set before the sound list is filled, so the manager already has it when
    // AutoUpdateSoundToList runs.
    sm->m_audioSource = fx;
    sm->AutoUpdateSoundToList();

    GameObject* effects = engine::CreateObject("TheEffectManager");
    auto* em = effects->AddComponent<TheEffectManager>();
    for (int i = 0; i < 3; ++i) {
        GameObject* fw = engine::CreateObject("Firework_" + std::to_string(i + 1), effects);
        // Spaces the three fireworks 5 units apart: i of 0, 1 and 2 gives x of -5, 0 and 5.
        fw->transform().localPosition({-5.f + 5.f * static_cast<float>(i), 1.5f, 0.f});
        auto* p = fw->AddComponent<engine::ParticleEffect>();
        p->duration = 1.5f;
        em->ListParticleSysytem.push_back(p);
    }
}

// Over everything else, on a canvas of its own that lives with the managers.
void BuildAdCard() {
    GameObject* go = engine::CreateObject("AdCard");
    engine::DontDestroyOnLoad(go);
    ui::MakeCanvas(go, 1000);
    auto* card = go->AddComponent<AdCard>();
    // The card's parts hang from this panel, while the banner sits beside it on the canvas, so
    // either can be shown without the other.
    GameObject* panel = ui::Node(go, "m_objCard");
    ui::MakeImage(panel, "Backdrop", {}, {1920.f, 1080.f}, "UI/Dim", {0.05f, 0.06f, 0.1f, 0.96f});
    ui::MakeBoard(panel, "Board", {}, {1100.f, 620.f});
    card->m_txtTitle = ui::MakeText(panel, "m_txtTitle", {0.f, 200.f}, {1000.f, 90.f}, "", 52);
    card->m_txtInfo = ui::MakeText(panel, "m_txtInfo", {0.f, 0.f}, {1000.f, 200.f}, "", 36);
    card->m_buCloseAd = ui::MakeButton(panel, "m_buCloseAd", {500.f, 260.f}, {100.f, 100.f}, "UI/ButtonClose", "X");
    card->m_objCard = panel;
    // The banner: 728 x 90 canvas units, the common leaderboard banner's shape.
    engine::Button* banner =
        ui::MakeButton(go, "m_objBanner", {}, {728.f, 90.f}, "UI/Dim", "ADVERTISEMENT - NETWORK A", 30);
    banner->GetComponent<engine::Image>()->color = {0.98f, 0.86f, 0.3f, 1.f};
    // Relies on MakeButton naming its caption child Text; a different name there would break this
    // line.
    banner->gameObject().FindChild("Text")->GetComponent<engine::Text>()->color = {0.1f, 0.1f, 0.15f, 1.f};
    card->m_objBanner = &banner->gameObject();
}

} // namespace

// TheDataManager's instance stands for the whole set, so anything added to this function is also
// built just once, not per scene.
void EnsureLongLivedManagers() {
    if (TheDataManager::Instance) return; // built by an earlier scene: they outlive every scene
    BuildDataRoot();
    BuildPopupManager();
    BuildAudio();
    engine::CreateObject("TheAdsManager")->AddComponent<TheAdsManager>();
    BuildAdCard();
    engine::CreateObject("TheFirebaseManager")->AddComponent<TheFirebaseManager>();
}

} // namespace scenes
