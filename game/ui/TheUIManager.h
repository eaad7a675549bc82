// The long-lived owner of every popup and of scene changes. Popups are panels under the
// manager's canvas, registered in LIST_POP_UP in SCREEN order; every show and hide is posted on
// the event bus. Also opens outside links, composes the bug-report mail and quits.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

namespace engine {
class GameObject;
}

class InfoGame;

class TheUIManager : public engine::Component {
public:
    using SCREEN = TheUIManagerTypes::SCREEN;
    using SCENE = TheUIManagerTypes::SCENE;

    struct POP_UP {
        SCREEN ePopup = SCREEN::shop_iap;
        engine::GameObject* objPopup = nullptr;
    };

    TheUIManager() { m_usesUpdate = false; }

    static TheUIManager* Instance;

    // Entry n is the popup whose SCREEN value is n.
    std::vector<POP_UP> LIST_POP_UP;
    SCENE eCurrentScene = SCENE::Menu;
    bool isLoadingScene = false;

    void ShowPopup(SCREEN popup);
    void ShowPopup(SCREEN popup, float delay);
    // Waits `fTimeDelay` seconds of real time, then shows the popup.
    engine::Routine IeShowPopup(SCREEN popup, float fTimeDelay);
    engine::GameObject* GetPoup(SCREEN popup) const;
    void HidePopup(SCREEN popup);
    // True when a popup other than `success` is active.
    bool PopUpIsShowing() const;
    void HideAllPopup();
    // Ignored while a change is pending; otherwise loads the scene after 0.3 s of real time.
    void OpenScene(SCENE scene);
    void UpdateCameraForUICanvas();
    void OpenLink(const std::string& link);
    void Button_Email();
    void Button_Quit();
    void Button_Leaderboard();
    void Button_Archievment();

    // "mailto:" link of the bug report, joined as is (no escaping).
    static std::string BugReportLink(const std::string& nameGame, const std::string& version,
                                     const std::string& emailUser);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::GameObject* PanelAt(SCREEN popup) const;
    engine::Routine IeOpenScene(SCENE scene);
    engine::Routine IeQuit();
    std::array<Connection, 1> m_connections; // made in OnEnable, dropped in OnDisable
};

// The popup and scene manager's operations for everyone else. Every scene has the manager, so
// its absence is a programming fault (see Require); without one nothing happens and nothing
// counts as showing.
void ShowPopup(TheUIManager::SCREEN popup);
void HidePopup(TheUIManager::SCREEN popup);
bool PopUpIsShowing();
void OpenScene(TheUIManager::SCENE scene);
void OpenLink(const std::string& link);
// Opens one of the game information's links (the page to like, more games, ...).
void OpenInfoLink(const std::string InfoGame::*link);
