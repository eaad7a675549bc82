/*
 * Gives the engine a builder function for each scene under a fixed name, after registering the
 * asset catalogue and battle templates and handing the level library its level builder.
 */
#include "game/scenes/Scenes.h"

#include "engine/SceneManager.h"
#include "game/battle/LevelLibrary.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/FrontEndScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/Managers.h"
#include "game/scenes/Templates.h"

namespace scenes {

void RegisterAll() {
    RegisterAssetCatalogue();
    RegisterBattleTemplates();
    LevelLibrary::SetBuilder(&BuildLevel);
    // A scene's string is its key, so renaming one means changing its users too.
    engine::SceneManager::Register("Slash", &BuildSlashScene);
    engine::SceneManager::Register("Menu", &BuildMenuScene);
    engine::SceneManager::Register("WorldSelection", &BuildWorldSelectionScene);
    engine::SceneManager::Register("LevelSelection", &BuildLevelSelectionScene);
    engine::SceneManager::Register("Gameplay", &BuildGameplayScene);
}

} // namespace scenes
