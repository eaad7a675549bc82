// The game booted headless on a fresh data folder, then the battle scene of a chosen level
// opened by the scene builder the game itself uses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/ui/TheUIManager.h"
#include "headless/HeadlessBackend.h"

namespace battle_scene_test {

using MAP = TheEnumManager::MAP;
using GAME_STATUS = TheGameStatus::GAME_STATUS;

class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::make_unique<engine::TempDir>("bulwark-battle");
        headless::Install();
        BootGame({dir->path(), BULWARK_CONTENT_DIR});
        engine::Random::InitState(3);
        engine::SceneManager::LoadSceneNow("Slash");
        Frame(); // the data root's first frame applies the first-run defaults
    }
    void TearDown() override {
        ShutdownGame();
        engine::Time::timeScale(1.f);
        dir.reset();
    }

    static void Frame() { engine::Runtime::Current().Step(1.f / 60.f); }
    static void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }

    // Opens the battle of world `world` and level `level` (both from 1) as a level tap does, and
    // lets its first frames run; the first level's tutorial is closed.
    static void EnterBattle(int32_t world, int32_t level) {
        ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
        player.eCurrentMap = static_cast<MAP>(world - 1);
        player.iCurrentLevel = level - 1;
        engine::SceneManager::LoadSceneNow("Gameplay");
        Frame();
        Frame();
        ASSERT_NE(ThePrefabLevel::Instance, nullptr) << "world " << world << " level " << level;
        if (TheUIManager::Instance->PopUpIsShowing()) TheUIManager::Instance->HidePopup(TheUIManager::SCREEN::tutorial);
    }
    // The level file the battle was built from.
    static const LevelDefinition& Definition(int32_t world, int32_t level) {
        return LevelLibrary::Definition(LevelResourcePath(world - 1, level - 1));
    }

    std::unique_ptr<engine::TempDir> dir;
};

} // namespace battle_scene_test
