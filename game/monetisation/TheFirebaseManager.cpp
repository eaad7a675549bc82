#include "game/monetisation/TheFirebaseManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/foundation/TheEventManager.h"

TheFirebaseManager* TheFirebaseManager::Instance = nullptr;

void TheFirebaseManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void TheFirebaseManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TheFirebaseManager::OnEnable() {
    TheEventManager::OnStartLevel.Subscribe(this, &TheFirebaseManager::OnStartLevel);
    TheEventManager::OnVictoty.Subscribe(this, &TheFirebaseManager::OnVictoty);
    TheEventManager::OnGameover.Subscribe(this, &TheFirebaseManager::OnGameover);
}

void TheFirebaseManager::OnDisable() {
    TheEventManager::OnStartLevel.Unsubscribe(this, &TheFirebaseManager::OnStartLevel);
    TheEventManager::OnVictoty.Unsubscribe(this, &TheFirebaseManager::OnVictoty);
    TheEventManager::OnGameover.Unsubscribe(this, &TheFirebaseManager::OnGameover);
}

// No analytics service is linked in: these are the places it would be told.
void TheFirebaseManager::OnStartLevel() {}
void TheFirebaseManager::OnVictoty() {}
void TheFirebaseManager::OnGameover() {}
void TheFirebaseManager::PostEvent_BuyItemInShop(const std::string&) {}
void TheFirebaseManager::PostEvent_ClickButton(const std::string&) {}
void TheFirebaseManager::PostEvent_WatchAdsToGetFreeGem() {}
