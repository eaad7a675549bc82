// The gem shop (popup shop_iap): a gems panel and a boosts panel of support-item rows behind
// two tabs, and a watch-an-ad offer shown while a rewarded video is ready. In the battle it
// holds the status at WaittingUser while open and restores it when it closes.
#pragma once

#include "engine/Component.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class Screen_IAP : public engine::Component {
public:
    using GAME_STATUS = TheGameStatusTypes::GAME_STATUS;

    engine::Button* m_buBack = nullptr;
    engine::GameObject* m_objCOINS = nullptr;  // the gems panel
    engine::GameObject* m_objBOOSTS = nullptr; // the support-item rows
    engine::Button* buCallGemPanel = nullptr;  // each tab: an image and a text among its children
    engine::Button* buCallItemsPanel = nullptr;
    engine::GameObject* objWatchAd = nullptr;
    GAME_STATUS m_CurrentGameStatus = GAME_STATUS::WaittingUser;

    // Shows `panel` and lights its tab; the other panel is hidden and its tab greyed.
    void CallPanel(engine::GameObject* panel);
    // One handler for the back button and the two tabs, told apart by the button itself.
    void Handler(engine::Button* button);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
};
