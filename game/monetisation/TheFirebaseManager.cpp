/*
 * Keeps one instance alive across scenes and holds its three level-event subscriptions only while
 * enabled. The handlers and report operations have empty bodies, so calling them changes nothing.
 */
#include "game/monetisation/TheFirebaseManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/foundation/TheEventManager.h"

TheFirebaseManager* TheFirebaseManager::Instance = nullptr;

void TheFirebaseManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        // Leaves before Instance is touched, so the first object stays the one in use.
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void TheFirebaseManager::OnDestroy() {
    // A destroyed duplicate must leave the survivor's pointer alone.
    if (Instance == this) Instance = nullptr;
}

void TheFirebaseManager::OnEnable() {
    // The returned connections are kept because OnDisable needs them to unsubscribe.
    m_connections = {TheEventManager::OnStartLevel.Connect(this, &TheFirebaseManager::OnStartLevel),
                     TheEventManager::OnVictoty.Connect(this, &TheFirebaseManager::OnVictoty),
                     TheEventManager::OnGameover.Connect(this, &TheFirebaseManager::OnGameover)};
}

void TheFirebaseManager::OnDisable() {
    // Without this, events would still reach a disabled object.
    for (Connection& c : m_connections) c.Disconnect();
}

// No analytics service is linked in: these are the places it would be told.
void TheFirebaseManager::OnStartLevel() {}
void TheFirebaseManager::OnVictoty() {}
void TheFirebaseManager::OnGameover() {}
void TheFirebaseManager::PostEvent_BuyItemInShop(const std::string&) {}
void TheFirebaseManager::PostEvent_ClickButton(const std::string&) {}
void TheFirebaseManager::PostEvent_WatchAdsToGetFreeGem() {}
