/*
 * Runs a battle from level load to the reset of the time scale on disable. Start spawns the level
 * through Init and then sets up music, panels and the difficulty icon. A touch on the background
 * is posted as an event, and a short delayed call closes the panels unless ClickPlayerPos or
 * ClickedPlayer has cleared bTouchedNothing by then. The selected spot is held weakly and is used
 * up by BuildOnSelectedSpot.
 */
#include "game/battle/Main_Gameplay.h"

#include <string>

#include "engine/AppServices.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Resources.h"
#include "engine/Collider2D.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/DefenderData.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/SpotNames.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/ThePlayerPos.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/battle/TrackOfProperties.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/ui/TheUIManager.h"

Main_Gameplay* Main_Gameplay::Instance = nullptr;

namespace {
void HideRangeCircles() {
    if (ObjectPolling* pools = ObjectPolling::Instance)
        pools->GetPool(TheEnumManager::POOL::circle_distance_of_player).Hide();
}
// Objects going away with the scene are left alone.
void SetActive(engine::GameObject* obj, bool value) {
    if (obj && !obj->pendingDestroy()) obj->SetActive(value);
}
} // namespace

void Main_Gameplay::Awake() {
    // Set before the event is posted, so a listener can already reach this controller through
    // Instance.
    Instance = this;
    TheEventManager::PostEvent_StartScene();
}

void Main_Gameplay::OnDestroy() {
    // If another controller has already taken over Instance, its pointer must survive this one's
    // destruction.
    if (Instance == this) Instance = nullptr;
}

void Main_Gameplay::Init() {
    engine::Time::targetFrameRate(60);
    engine::Time::timeScale(1.f);
    engine::AppServices::KeepScreenAwake(true);
    const ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    // Indices count from 0 and the path from 1: map 0, level 0 gives
    // "Data/Levels/World_1/Level_1".
    m_strLevelPath = LevelResourcePath(static_cast<int32_t>(player.eCurrentMap), player.iCurrentLevel);
    const engine::Template* level = LevelLibrary::Load(m_strLevelPath);
    // Load has logged the reason. Start carries on without a level, and no circles are reserved.
    if (!level) return;
    engine::Instantiate(*level);
    // Range circles stay until a touch on the ground or a spot: between two such touches a
    // spot shows at most one when built and three per upgrade through the panel (the touch
    // that opens it, the upgrade's own, the panel's refill). Made now, none is made mid-battle.
    constexpr size_t kRangeCirclesPerSpot =
        1 + 3 * static_cast<size_t>(TheEnumManager::Count<TheEnumManager::LEVEL> - 1);
    // For example, if LEVEL had 4 values, a spot would need 1 + 3 * 3 = 10 circles, and a level
    // with 20 spots would reserve 200.
    if (ObjectPolling* pools = ObjectPolling::Instance)
        pools->GetPool(TheEnumManager::POOL::circle_distance_of_player)
            .Reserve(kRangeCirclesPerSpot * LevelLibrary::Definition(m_strLevelPath).buildSpots.size());
}

void Main_Gameplay::Start() {
    Init();
    if (MusicManager::Instance) MusicManager::Instance->PlayHard();
    const ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    if (player.eCurrentMap == TheEnumManager::MAP::map1 && player.iCurrentLevel == 0)
        ShowPopup(TheUIManager::SCREEN::tutorial);
    if (TRACK_PROPERTIES_OF_PLAYER) TRACK_PROPERTIES_OF_PLAYER->Active(false);
    if (TRACK_BUTTON_BUILDING_PLAYER) TRACK_BUTTON_BUILDING_PLAYER->Active(false);
    ObjectPolling* pools = imaDifficuftIcon ? ObjectPolling::Instance : nullptr;
    if (pools) {
        auto& icons = pools->LIST_DIFFICUFT_SPRITE;
        auto index = static_cast<size_t>(player.eDifficuft);
        // A negative value would wrap to a huge index in the cast, so this one test covers both
        // ends; out of range, the icon keeps its sprite.
        if (index < icons.size()) imaDifficuftIcon->sprite = engine::Resources::LoadSprite(icons[index]);
    }
}

void Main_Gameplay::Update() {
    // True just on the frame the press begins, so holding a finger down counts as one touch.
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector3 world = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    HandleTouch(world.xy());
}

void Main_Gameplay::HandleTouch(engine::Vector2 worldPoint) {
    vInputMouse = worldPoint;
    m_raycastHit = engine::Physics2D::OverlapPoint(vInputMouse);
    if (!m_raycastHit) return;
    if (PopUpIsShowing()) return;
    if (!m_raycastHit->gameObject().CompareTag("isColliderBg")) return;
    // Must come before the event: a listener that selects something while it is being posted
    // clears the flag, and setting it afterwards would undo that.
    bTouchedNothing = true;
    TheEventManager::PostEvent_OnClickBG(vInputMouse);
    // The delay leaves time for a selection to clear the flag; if none does, TouchedNothing closes
    // the panels.
    Invoke(&Main_Gameplay::TouchedNothing, 0.01f);
}

void Main_Gameplay::ClickPlayerPos(ThePlayerPos* spot) {
    // Cancels the pending TouchedNothing, which would otherwise close the build panel opened
    // below.
    bTouchedNothing = false;
    _thePlayerPos = spot;
    PlaySfx(TheSoundManager::SOUND::touch_player_pos);
    if (TRACK_BUTTON_BUILDING_PLAYER) TRACK_BUTTON_BUILDING_PLAYER->Active(true);
    if (TRACK_PROPERTIES_OF_PLAYER) TRACK_PROPERTIES_OF_PLAYER->Active(false);
    if (m_objCircle) {
        engine::Vector2 p = spot->POS();
        m_objCircle->transform().position({p.x, p.y, 0.f});
        // The ring is drawn smaller around a spot (0.5) than around a defender (0.9, in
        // ClickedPlayer).
        m_objCircle->transform().localScale({0.5f, 0.5f, 0.5f});
        m_objCircle->SetActive(true);
    }
    HideRangeCircles();
}

// Mirrors ClickPlayerPos with the two panels swapped, but leaves the range circles showing.
// `defender` must not be null.
void Main_Gameplay::ClickedPlayer(ThePlayer* defender) {
    _theplayer = defender;
    bTouchedNothing = false;
    PlaySfx(TheSoundManager::SOUND::touch_player_pos);
    if (TRACK_BUTTON_BUILDING_PLAYER) TRACK_BUTTON_BUILDING_PLAYER->Active(false);
    if (TRACK_PROPERTIES_OF_PLAYER) TRACK_PROPERTIES_OF_PLAYER->Init(defender);
    if (m_objCircle) {
        m_objCircle->transform().position(defender->transform().position());
        m_objCircle->transform().localScale({0.9f, 0.9f, 0.9f});
        m_objCircle->SetActive(true);
    }
}

// Delayed end of a background touch. It closes the panels but keeps _thePlayerPos, so SelectedSpot
// can still return that spot.
void Main_Gameplay::TouchedNothing() {
    if (!bTouchedNothing) return;
    HideRangeCircles();
    if (TRACK_PROPERTIES_OF_PLAYER) TRACK_PROPERTIES_OF_PLAYER->Active(false);
    if (TRACK_BUTTON_BUILDING_PLAYER) TRACK_BUTTON_BUILDING_PLAYER->Active(false);
}

// Unlike TouchedNothing, this ignores bTouchedNothing and leaves the range circles alone.
void Main_Gameplay::HidePanels() {
    if (TRACK_BUTTON_BUILDING_PLAYER) TRACK_BUTTON_BUILDING_PLAYER->Active(false);
    if (TRACK_PROPERTIES_OF_PLAYER) TRACK_PROPERTIES_OF_PLAYER->Active(false);
}

// The spot to build on; one already built on this frame no longer counts.
ThePlayerPos* Main_Gameplay::SelectedSpot() const {
    ThePlayerPos* spot = _thePlayerPos.Get();
    if (!spot || spot->gameObject().pendingDestroy()) return nullptr;
    return spot;
}

bool Main_Gameplay::HasSelectedSpot() const { return SelectedSpot() != nullptr; }

bool Main_Gameplay::BuildOnSelectedSpot(const DefenderData& data) {
    // A second call in the same frame gets null here, because the spot is already pending
    // destruction, so one spot cannot be built on twice.
    ThePlayerPos* spot = SelectedSpot();
    if (!spot || !data.objPrefab) return false;
    const engine::Vector2 p = spot->POS();
    // The defender takes the spot's number as its name.
    if (engine::GameObject* defender = data.Build({p.x, p.y, 0.f}))
        defender->name(SpotNames::DefenderOnSpot(spot->gameObject().name(), defender->name()));
    // Comes after the position and the name have been read from the spot.
    engine::Destroy(&spot->gameObject());
    if (TRACK_BUTTON_BUILDING_PLAYER) TRACK_BUTTON_BUILDING_PLAYER->Active(false);
    SetActive(m_objCircle, false);
    return true;
}

void Main_Gameplay::ShowWaveBoard(int32_t wave, bool isLasWave) { StartCoroutine(IeShowWaveBoard(wave, isLasWave)); }

// Both arguments are taken by value, so they remain valid across the wait.
engine::Routine Main_Gameplay::IeShowWaveBoard(int32_t wave, bool isLasWave) {
    co_await engine::WaitForSeconds(1.f);
    PlaySfx(TheSoundManager::SOUND::ui_show_popup);
    // Tested after the wait. Without a board the sound has still played, but the music change
    // below is skipped too.
    if (!m_objBoardWave) co_return;
    m_objBoardWave->SetActive(true);
    // Wave 3 reads "WAVE 3"; the last wave shows no number.
    if (auto* text = m_objBoardWave->GetComponentInChildren<engine::Text>(true))
        text->text(isLasWave ? std::string("LAST WAVE") : "WAVE " + std::to_string(wave));
    if (isLasWave && MusicManager::Instance) MusicManager::Instance->Play();
}

void Main_Gameplay::OnDisable() {
    // The scale belongs to the engine, not to this scene, so a paused or sped-up battle would
    // carry it into whatever runs next. It is reset before the event so that listeners reading it
    // find 1.
    engine::Time::timeScale(1.f);
    TheEventManager::PostEvent_ChangeTimeScale();
}
