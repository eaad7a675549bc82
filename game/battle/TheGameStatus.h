// The battle's status machine and speed control: the start, fast-speed and pause buttons, the
// global time scale while popups come and go, and the reaction to victory and defeat.
#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class TheGameStatus : public engine::Component {
public:
    using GAME_STATUS = TheGameStatusTypes::GAME_STATUS;
    using SPECIAL_SKILL = TheGameStatusTypes::SPECIAL_SKILL;

    TheGameStatus() { m_usesUpdate = false; }

    static TheGameStatus* Instance;

    engine::Button* m_buStartGame = nullptr;
    engine::Button* m_buFastSpeed = nullptr;
    engine::Button* m_buPause = nullptr;
    std::string m_spPause;
    engine::GameObject* m_objTextPause = nullptr;
    std::string m_spSpeedNormal;
    std::string m_spSpeedFast;
    engine::GameObject* m_objSpeedThree = nullptr; // the "3x" mark on the fast picture
    // The scene sets the starting value; nothing may act before the start button.
    GAME_STATUS CURRENT_STATUS = GAME_STATUS::WaittingUser;
    // Time scale saved when a popup stopped the game; 0 until the first save.
    float fCurrentTimeScale = 0.f;

    // Whether the speed button goes on from 2x to 3x (a setting kept in the store; off by default).
    static bool ThirdSpeedOffered();
    static void ThirdSpeedOffered(bool offered);

    void SetGameStatus(GAME_STATUS status);
    void SetButton(engine::Button* pButton);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleShowPopup();
    void HandleHidePopup();
    void HandleTimeScale();
    void StartBattle();
    void ToggleSpeed();
    std::array<Connection, 3> m_connections; // made in OnEnable, dropped in OnDisable
};

// Whether the battle runs (not waiting, paused or over). Every battle has its status, so a
// missing one is a programming fault (see Require) and counts as not running.
bool BattleIsPlaying();
