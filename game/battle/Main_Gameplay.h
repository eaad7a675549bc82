// The battle scene's controller: loads the level, turns touches into background clicks,
// decides what a touch selects, and shows the wave board.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class Text;
class Image;
class GameObject;
class Collider2D;
} // namespace engine
class DefenderData;
class TrackOfBuildingPlayer;
class TrackOfProperties;
class ThePlayerPos;
class ThePlayer;

class Main_Gameplay : public engine::Component {
public:
    static Main_Gameplay* Instance;

    engine::Text* m_txtWave = nullptr;
    engine::Text* m_txtCurrentCoin = nullptr;
    engine::Text* m_txtCurrentHeart = nullptr;
    engine::Image* imaDifficuftIcon = nullptr;
    engine::GameObject* m_objBoardWave = nullptr;
    TrackOfBuildingPlayer* TRACK_BUTTON_BUILDING_PLAYER = nullptr;
    TrackOfProperties* TRACK_PROPERTIES_OF_PLAYER = nullptr;
    engine::GameObject* objColliderBg_Building = nullptr;
    engine::GameObject* objColliderBg_Properties = nullptr;
    engine::Weak<ThePlayerPos> _thePlayerPos;
    engine::Weak<ThePlayer> _theplayer;
    engine::GameObject* m_objCircle = nullptr;
    engine::Collider2D* m_raycastHit = nullptr;
    engine::Vector2 vInputMouse;
    bool bTouchedNothing = true;
    // Resource path of the level Init spawned ("" before).
    std::string m_strLevelPath;

    // Loads the level template of the player's current world and level.
    void Init();
    void ShowWaveBoard(int32_t wave, bool isLasWave);
    void ClickPlayerPos(ThePlayerPos* spot);
    void ClickedPlayer(ThePlayer* defender);
    void TouchedNothing();
    // The touch handling of one frame, for a touch at a world point (public so tools can tap).
    void HandleTouch(engine::Vector2 worldPoint);

    // True while a build spot is selected and not built on yet.
    bool HasSelectedSpot() const;
    // Spawns the kind on the selected build spot (z 0, no rotation), removes the spot and hides
    // the build panel and the selection ring. Nothing is paid here. False when no spot is
    // selected or the kind has no template (nothing happens then).
    bool BuildOnSelectedSpot(const DefenderData& data);
    // Hides the build and the properties panel.
    void HidePanels();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ThePlayerPos* SelectedSpot() const;
    engine::Routine IeShowWaveBoard(int32_t wave, bool isLasWave);
};
