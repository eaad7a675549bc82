// Where an analytics service would be reported to. It listens to the level's start and end and
// offers the report operations the screens call; none of them reports anything yet.
#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "game/foundation/Event.h"

class TheFirebaseManager : public engine::Component {
public:
    TheFirebaseManager() { m_usesUpdate = false; }

    static TheFirebaseManager* Instance;

    void PostEvent_BuyItemInShop(const std::string& itemName);
    void PostEvent_ClickButton(const std::string& buttonName);
    void PostEvent_WatchAdsToGetFreeGem();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnStartLevel();
    void OnVictoty();
    void OnGameover();
    std::array<Connection, 3> m_connections; // made in OnEnable, dropped in OnDisable
};
