#include "game/scenes/Scenes.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/battle/LevelLibrary.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/Managers.h"
#include "game/scenes/Templates.h"

namespace scenes {
namespace {

void BuildSlashScene() {
    EnsureLongLivedManagers();
    engine::GameObject* cam = engine::CreateObject("Main Camera");
    cam->tag("MainCamera");
    cam->transform().position({0.f, 0.f, -10.f});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5.4f;
}

}  // namespace

void RegisterAll() {
    RegisterAssetCatalogue();
    RegisterBattleTemplates();
    LevelLibrary::SetBuilder(&BuildLevel);
    engine::SceneManager::Register("Slash", &BuildSlashScene);
    engine::SceneManager::Register("Gameplay", &BuildGameplayScene);
}

}  // namespace scenes
