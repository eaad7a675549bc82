// The level-selection scene's controller: the chosen world's levels on a board of two camera
// positions that the player swipes between, plus links, popups and the rewarded-gift button.
#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/progression/MapManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
} // namespace engine
class TheButtonLevel;

class Main_LevelSelection : public engine::Component {
public:
    static Main_LevelSelection* Instance;

    engine::Vector2 m_vMouseDown, m_vMouseUp;  // world units
    engine::Vector3 m_vCam1, m_vCam2;          // the board's two camera positions
    engine::GameObject* m_objCamera = nullptr; // carries TheCamera
    engine::Text* m_txtTotalStar = nullptr;
    engine::Text* m_txtNameWorldBattle = nullptr;
    std::array<const engine::Sprite*, 3> m_arrSpriteDiffcuft{}; // index = DIFFICUFT value
    std::vector<const engine::Sprite*> m_arrSpiteButtonLevel;   // by star count; 1 to 3 used
    std::vector<TheButtonLevel*> LIST_BUTTON_LEVEL;             // in level order
    MapManager::Map* thisMapData = nullptr;
    engine::GameObject* objButtonReward = nullptr;
    engine::Button* buBack = nullptr;
    engine::Button* buFacebook = nullptr;
    engine::Button* buLike = nullptr;
    engine::Button* buMoregame = nullptr;
    engine::Button* buSpin = nullptr;
    engine::Button* buSetting = nullptr;
    engine::Button* buRewardVideo = nullptr;
    engine::Button* buBugReport = nullptr;
    // The way to the other half for a mouse or a keyboard: each arrow shows only while it leads
    // somewhere, and the lit dot tells which half is on screen.
    engine::Button* buBoardLeft = nullptr;
    engine::Button* buBoardRight = nullptr;
    std::array<engine::Image*, 2> m_arrPageDot{};
    const engine::Sprite* m_sPageDotOn = nullptr;
    const engine::Sprite* m_sPageDotOff = nullptr;

    void Handler(engine::Button* button);

    // Where a release `dx` world units right of its press sends a camera now at `camera`: the
    // other half of the board, or nothing for a tap or a swipe toward the half already shown.
    static const engine::Vector3* SwipeTarget(float dx, engine::Vector3 camera, const engine::Vector3& cam1,
                                              const engine::Vector3& cam2);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Swipe();
    // Moves the board as a release `dx` world units right of its press does.
    void Slide(float dx);
    void ShowBoardControls();
};
