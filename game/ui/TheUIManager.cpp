/*
 * Keeps one popup and scene manager alive across scene loads and sends every request to it. The
 * free functions fetch Instance through Require and forward to the method of the same name, so
 * callers hold no pointer. Showing and hiding look the panel up with PanelAt, switch it and then
 * post an event. Late popups, scene changes and quitting run as coroutines on real time, with
 * isLoadingScene holding off a second scene change while one is pending.
 */
#include "game/ui/TheUIManager.h"

#include <string>

#include "engine/AppServices.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/InfoGame.h"
#include "game/foundation/Require.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"

TheUIManager* TheUIManager::Instance = nullptr;

void TheUIManager::Awake() {
    // A second manager destroys itself and returns before it touches anything shared, so the first
    // one stays in charge with its popups.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    for (int32_t i = 0; i < TheEnumManager::Count<SCREEN>; ++i) {
        auto screen = static_cast<SCREEN>(i);
        if (!PanelAt(screen)) continue; // PanelAt has logged the gap
        // Lookups use the SCREEN value as the index, so an entry out of place would open another
        // popup's panel. The mismatch is logged and the start goes on.
        if (LIST_POP_UP[static_cast<size_t>(i)].ePopup != screen)
            engine::Log::Error(std::string("popup registry: entry ") + std::to_string(i) + " is not " +
                               TheEnumManager::Name(screen));
    }
}

void TheUIManager::OnEnable() {
    m_connections = {TheEventManager::OnStartScene.Connect(this, &TheUIManager::UpdateCameraForUICanvas)};
}

void TheUIManager::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void TheUIManager::OnDestroy() {
    // A duplicate turned away in Awake is not Instance, so its end leaves the pointer to the
    // surviving manager alone.
    if (Instance == this) Instance = nullptr;
}

engine::GameObject* TheUIManager::PanelAt(SCREEN popup) const {
    auto i = static_cast<size_t>(popup);
    // The sign is tested before the index is used, since a negative value cast to size_t becomes a
    // huge one. An entry with a null panel counts as missing too.
    if (static_cast<int32_t>(popup) >= 0 && i < LIST_POP_UP.size() && LIST_POP_UP[i].objPopup)
        return LIST_POP_UP[i].objPopup;
    engine::Log::Error(std::string("popup registry has no panel for ") + TheEnumManager::Name(popup) + " (" +
                       std::to_string(i) + ")");
    return nullptr;
}

void TheUIManager::ShowPopup(SCREEN popup) {
    engine::GameObject* panel = PanelAt(popup);
    if (!panel) return;
    PlaySfx(TheSoundManager::SOUND::ui_show_popup);
    // The event goes out last, so a listener finds the panel already in place and switched on.
    panel->SetAsLastSibling();
    panel->SetActive(true);
    TheEventManager::PostEvent_ShowPopup();
}

void TheUIManager::ShowPopup(SCREEN popup, float delay) { StartCoroutine(IeShowPopup(popup, delay)); }

engine::Routine TheUIManager::IeShowPopup(SCREEN popup, float fTimeDelay) {
    // Real time, so a popup asked for while the time scale is 0 still appears.
    co_await engine::WaitForSecondsRealtime(fTimeDelay);
    ShowPopup(popup);
}

engine::GameObject* TheUIManager::GetPoup(SCREEN popup) const { return PanelAt(popup); }

void ShowPopup(TheUIManager::SCREEN popup) {
    if (TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager")) ui->ShowPopup(popup);
}

void HidePopup(TheUIManager::SCREEN popup) {
    if (TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager")) ui->HidePopup(popup);
}

bool PopUpIsShowing() {
    const TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager");
    return ui && ui->PopUpIsShowing();
}

void OpenScene(TheUIManager::SCENE scene) {
    if (TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager")) ui->OpenScene(scene);
}

void OpenLink(const std::string& link) {
    if (TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager")) ui->OpenLink(link);
}

void OpenInfoLink(const std::string InfoGame::*link) {
    // The argument is a pointer to a member, so one function serves whichever link field the
    // caller names; without the game information nothing is opened.
    if (const InfoGame* info = GameInfo()) OpenLink(info->*link);
}

void TheUIManager::HidePopup(SCREEN popup) {
    engine::GameObject* panel = PanelAt(popup);
    if (!panel) return;
    panel->SetActive(false);
    TheEventManager::PostEvent_HidePopup();
}

bool TheUIManager::PopUpIsShowing() const {
    for (const POP_UP& p : LIST_POP_UP)
        if (p.ePopup != SCREEN::success && p.objPopup && p.objPopup->activeInHierarchy()) return true;
    return false;
}

void TheUIManager::HideAllPopup() {
    for (const POP_UP& p : LIST_POP_UP)
        if (p.objPopup && p.objPopup->activeSelf()) p.objPopup->SetActive(false);
}

void TheUIManager::OpenScene(SCENE scene) {
    // The flag goes up before the coroutine starts, so a second request during the wait is dropped
    // whole and eCurrentScene keeps the scene of the first.
    if (isLoadingScene) return;
    eCurrentScene = scene;
    isLoadingScene = true;
    StartCoroutine(IeOpenScene(scene));
}

engine::Routine TheUIManager::IeOpenScene(SCENE scene) {
    // Real time, so the change also completes while a popup holds the time scale at 0.
    co_await engine::WaitForSecondsRealtime(0.3f);
    // The panels belong to an object that outlasts the scene, so one left open would still be
    // there in the next. The enumerator's name doubles as the scene's name for the load.
    HideAllPopup();
    engine::SceneManager::LoadScene(TheEnumManager::Name(scene));
    isLoadingScene = false;
}

void TheUIManager::UpdateCameraForUICanvas() {
    // The canvas outlives the scene whose camera it used, so it is pointed at the new main camera
    // at each scene start.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->worldCamera.reset(engine::Camera::main());
}

void TheUIManager::OpenLink(const std::string& link) { engine::AppServices::OpenLink(link); }

std::string TheUIManager::BugReportLink(const std::string& nameGame, const std::string& version,
                                        const std::string& emailUser) {
    // Name "Foo" and version "1.2.0" give "[Foo-v1.2.0] Bug Report".
    std::string subject = "[" + nameGame + "-v" + version + "] Bug Report";
    return "mailto:" + emailUser + "?subject=" + subject + "&body=" + "Hi, Quillox Team! (Continue your email...)";
}

void TheUIManager::Button_Email() {
    const InfoGame* info = GameInfo();
    if (!info) return;
    OpenLink(BugReportLink(info->NAME_GAME, engine::AppServices::Version(), info->strEmailUser));
}

void TheUIManager::Button_Quit() { StartCoroutine(IeQuit()); }

engine::Routine TheUIManager::IeQuit() {
    co_await engine::WaitForSecondsRealtime(0.5f);
    engine::AppServices::Quit();
}

// This build has no game-services account, so the leaderboard and achievement buttons do nothing.
void TheUIManager::Button_Leaderboard() {}
void TheUIManager::Button_Archievment() {}
