/*
 * Claims Instance in Awake and gives it up in OnDestroy.
 */
#include "game/foundation/TheCharacterManager.h"

#include "engine/World.h"

TheCharacterManager* TheCharacterManager::Instance = nullptr;

void TheCharacterManager::Awake() {
    if (!Instance)
        Instance = this;
    else if (Instance != this)
        engine::Destroy(&gameObject());
    engine::DontDestroyOnLoad(&gameObject());
}

void TheCharacterManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving instance.
    if (Instance == this) Instance = nullptr;
}
