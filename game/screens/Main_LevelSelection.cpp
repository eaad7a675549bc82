/*
 * Runs the two-halved level board. A swipe and an arrow click both end in Slide, which asks
 * SwipeTarget for the destination and hands it to the camera's TheCamera component.
 * ShowBoardControls puts the same question every frame, so the arrows agree with what a drag would
 * do. Awake has to find the map before Start deals its levels out to the buttons.
 */
#include "game/screens/Main_LevelSelection.h"

#include <cmath>

#include <string>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/screens/Sreen_RewarededVideo.h"
#include "game/screens/TheButtonLevel.h"
#include "game/screens/TheCamera.h"
#include "game/ui/PadNavigator.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

Main_LevelSelection* Main_LevelSelection::Instance = nullptr;

namespace {

using SCREEN = TheUIManager::SCREEN;

// With no main camera both ends of a swipe read as the origin, so the swipe counts as a tap.
engine::Vector2 PointerInWorld() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    engine::Vector3 w = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    return {w.x, w.y};
}

// Leaves out z, so a camera's depth does not count as distance from a board position.
float DistanceXY(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}); }

// Called every frame, so SetActive is reached only when the state changes.
void Show(engine::Button* button, bool shown) {
    if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

// Besides being greyed, a locked level carries a padlock, so it does not read as merely dim.
void ShowPadlock(TheButtonLevel& button, const MapManager::InfoLevel* level) {
    // A button without a level gets no padlock either.
    if (engine::GameObject* lock = button.gameObject().FindChild("objLock"))
        lock->SetActive(level && !level->isUnlocked());
}

// A missing ads manager counts as no offer.
bool RewardGiftOnOffer() {
    if (Sreen_RewarededVideo::isCompleted()) return false;
    const TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager");
    return ads && ads->isReadyRewardedVideoAd();
}

} // namespace

void Main_LevelSelection::Awake() {
    TheEventManager::PostEvent_StartScene();
    engine::Time::timeScale(1.f);
    engine::AppServices::KeepScreenAwake(true);
    Instance = this;
    if (m_objCamera) m_objCamera->transform().position(m_vCam1);
    TheDataManager* data = DataRoot();
    // Stays null when there is no data or no such map; the texts then keep what they had and Start
    // gives each button a null level.
    thisMapData = data ? data->MAP_MANAGER.GetMap(data->THE_PLAYER.eCurrentMap) : nullptr;
    if (!thisMapData) return;
    if (m_txtNameWorldBattle) m_txtNameWorldBattle->text(thisMapData->DATA.strName);
    if (m_txtTotalStar) m_txtTotalStar->text(std::to_string(thisMapData->iTotalStar()) + " / 90");
}

// The levels on the board's page in view are the gamepad's targets, as a finger's are.
void Main_LevelSelection::OnEnable() {
    // The navigator gets a function rather than a list, so positions are worked out from the
    // camera as it stands when the function runs.
    PadNavigator::SetTargets([this](std::vector<PadNavigator::Target>& out) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return;
        for (TheButtonLevel* level : LIST_BUTTON_LEVEL) {
            if (!level || !level->isActiveAndEnabled()) continue;
            const engine::Vector3 at = level->transform().position();
            const engine::Vector2 centre = cam->WorldToScreenPoint(at).xy();
            // Leaves out the levels on the half that is off screen.
            if (!cam->ViewportContains(centre)) continue;
            // Measures the target in pixels by projecting a second point 0.6 units off the centre.
            // With the centre at (400, 300) and the corner at (430, 270), the half size is 30 by
            // 30 and the target 60 by 60; fabs makes the direction of the screen's axes
            // irrelevant.
            const engine::Vector2 corner = cam->WorldToScreenPoint(at + engine::Vector3{0.6f, 0.6f, 0.f}).xy();
            const engine::Vector2 half{std::fabs(corner.x - centre.x), std::fabs(corner.y - centre.y)};
            out.push_back({level, centre, half * 2.f, [level] { level->Press(); }});
        }
    });
}

// The function set in OnEnable captures `this`, so it is replaced before the controller can go
// away.
void Main_LevelSelection::OnDisable() { PadNavigator::SetTargets({}); }

void Main_LevelSelection::OnDestroy() {
    // Another controller may already have taken Instance over in its Awake; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void Main_LevelSelection::Start() {
    for (engine::Button* b : {buBack, buFacebook, buLike, buMoregame, buSpin, buSetting, buRewardVideo, buBugReport,
                              buBoardLeft, buBoardRight})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
    for (size_t i = 0; i < LIST_BUTTON_LEVEL.size(); ++i) {
        // A star file shorter than the board leaves the extra buttons without a level.
        MapManager::InfoLevel* level =
            thisMapData && i < thisMapData->LIST_LEVEL.size() ? &thisMapData->LIST_LEVEL[i] : nullptr;
        // An empty slot still uses up its index, so the buttons after it keep their own levels.
        if (!LIST_BUTTON_LEVEL[i]) continue;
        LIST_BUTTON_LEVEL[i]->Init(level);
        ShowPadlock(*LIST_BUTTON_LEVEL[i], level);
    }
}

void Main_LevelSelection::Update() {
    // The press is read before the release, so a click within one frame gives a distance of zero
    // and moves nothing.
    if (engine::Input::GetMouseButtonDown(0)) m_vMouseDown = PointerInWorld();
    if (engine::Input::GetMouseButtonUp(0)) Swipe();
    if (objButtonReward) {
        // Asked every frame, because an ad can become ready, or the gift be completed, while the
        // scene is open.
        const bool offer = RewardGiftOnOffer();
        if (objButtonReward->activeSelf() != offer) objButtonReward->SetActive(offer);
    }
    ShowBoardControls();
}

void Main_LevelSelection::ShowBoardControls() {
    if (!m_objCamera) return;
    const engine::Vector3 at = m_objCamera->transform().position();
    // The sign stands for the drag: positive is a drag to the right, which brings back the first
    // half. With the positions at x = 0 and 18 and the camera at 0, a drag of 18 leads nowhere and
    // hides the left arrow, while -18 leads to the second position and shows the right one.
    const float width = m_vCam2.x - m_vCam1.x;
    // An arrow is shown exactly while the drag it stands for would move the board.
    Show(buBoardLeft, SwipeTarget(width, at, m_vCam1, m_vCam2) != nullptr);
    Show(buBoardRight, SwipeTarget(-width, at, m_vCam1, m_vCam2) != nullptr);
    // The nearer position wins, so the dots change over halfway through a glide; a tie goes to the
    // first.
    const size_t shown = DistanceXY(at, m_vCam2) < DistanceXY(at, m_vCam1) ? 1 : 0;
    for (size_t i = 0; i < m_arrPageDot.size(); ++i)
        if (m_arrPageDot[i]) m_arrPageDot[i]->sprite = i == shown ? m_sPageDotOn : m_sPageDotOff;
}

// A move needs a drag of more than 1 unit and a camera within 1 unit of the opposite position. In
// the middle of a glide the camera is near neither if they lie far enough apart, so further swipes
// are ignored and both arrows hide. The result points at the caller's cam1 or cam2, not at a copy.
const engine::Vector3* Main_LevelSelection::SwipeTarget(float dx, engine::Vector3 camera, const engine::Vector3& cam1,
                                                        const engine::Vector3& cam2) {
    if (dx > 1.f && DistanceXY(camera, cam2) <= 1.f) return &cam1;
    if (dx < -1.f && DistanceXY(camera, cam1) <= 1.f) return &cam2;
    return nullptr;
}

void Main_LevelSelection::Swipe() {
    m_vMouseUp = PointerInWorld();
    Slide(m_vMouseUp.x - m_vMouseDown.x);
}

void Main_LevelSelection::Slide(float dx) {
    if (!m_objCamera) return;
    const engine::Vector3* target = SwipeTarget(dx, m_objCamera->transform().position(), m_vCam1, m_vCam2);
    auto* glide = m_objCamera->GetComponent<TheCamera>();
    // Leaves before the sound, so it plays only when the board really moves.
    if (!target || !glide) return;
    glide->m_vNewPosion = *target;
    glide->m_bMove = true;
    PlaySfx(TheSoundManager::SOUND::mobing_board_single);
}

void Main_LevelSelection::Handler(engine::Button* button) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    // An arrow drags the board by its whole width toward the half it points at.
    if (button == buBoardLeft || button == buBoardRight) {
        const float width = m_vCam2.x - m_vCam1.x;
        Slide(button == buBoardLeft ? width : -width);
        return;
    }
    TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager");
    if (!ui) return;
    if (button == buBack)
        ui->OpenScene(TheUIManager::SCENE::WorldSelection);
    else if (button == buFacebook)
        OpenInfoLink(&InfoGame::strFacebook);
    else if (button == buLike)
        OpenInfoLink(&InfoGame::strLinkLike);
    else if (button == buMoregame)
        OpenInfoLink(&InfoGame::strLinkMoreGame);
    else if (button == buSpin)
        ui->ShowPopup(SCREEN::spin);
    else if (button == buSetting)
        ui->ShowPopup(SCREEN::setting);
    else if (button == buRewardVideo)
        ui->ShowPopup(SCREEN::rewarded_video);
    else if (button == buBugReport)
        ui->Button_Email();
}
