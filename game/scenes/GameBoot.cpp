/*
 * Takes the process from an unclaimed data folder to loaded content with scenes registered, and
 * back again. BootGame claims the folder before it touches anything inside it, then opens the
 * store, loads the content and finally resolves prefabs against it. The loaded content lives in
 * one process-wide object that Content() hands out by reference. ShutdownGame undoes the store and
 * the lock, while ResetGlobals clears only in-memory state and leaves both alone.
 */
#include "game/scenes/GameBoot.h"

#include <system_error>

#include "engine/AppServices.h"
#include "engine/DataFolder.h"
#include "engine/DataFolderLock.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/battle/LevelLibrary.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/progression/InitDataToSDAndroid.h"
#include "game/scenes/FrontEndScenes.h"
#include "game/scenes/GameContentStore.h"
#include "game/scenes/Scenes.h"

namespace scenes {
// Built on the first call. BootGame assigns into this same object, so a reference taken earlier
// sees the newly loaded content.
GameContent& Content() {
    static GameContent content;
    return content;
}
} // namespace scenes

std::filesystem::path GameStoreFile(const std::filesystem::path& dataDir) { return dataDir / "prefs.sqlite"; }

DataFolderInUse::DataFolderInUse(const std::filesystem::path& dataDir)
    : std::runtime_error("the data folder " + dataDir.string() + " is in use by another bulwark process") {}

void LockDataFolder(const std::filesystem::path& dataDir) {
    using engine::DataFolderLock;
    // The error code only keeps create_directories from throwing; a folder that could not be made
    // is left for Acquire to judge.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string error;
    switch (DataFolderLock::Acquire(dataDir, DataFolderLock::Mode::Exclusive, &error)) {
    case DataFolderLock::Outcome::Held:
        return;
    case DataFolderLock::Outcome::InUse:
        throw DataFolderInUse(dataDir);
    case DataFolderLock::Outcome::ReadOnly:
        engine::Log::Error(error);
        return;
    case DataFolderLock::Outcome::Failed:
        throw std::runtime_error(error);
    }
}

void BootGame(const BootOptions& opts) {
    LockDataFolder(opts.dataDir);
    engine::DataFolder::SetRoot(opts.dataDir);
    engine::DataFolder::SetDurable(!opts.scratch);
    // Must follow the lock, since the store's file lies inside the locked folder.
    if (!opts.scratch) engine::KeyValueStore::Instance().Open(GameStoreFile(opts.dataDir));
    // Content paths are read later from wherever the data folder resolves relative names.
    std::error_code ec;
    // Resolved against the current directory at this moment: "content" started from /games becomes
    // /games/content, and a later directory change no longer matters.
    const std::filesystem::path contentDir = std::filesystem::absolute(opts.contentDir, ec);
    GameContent& content = scenes::Content();
    content = LoadConfig(contentDir);
    LevelLibrary::SetContentDir(contentDir);
    if (opts.checkAllLevels)
        LevelLibrary::DefineAll(TheEnumManager::Count<TheEnumManager::MAP>, scenes::kLevelsPerWorld);
    // Star files are in place before the first scene; the progression loads 0.2 s into the run.
    InitDataToSDAndroid::Create(InitDataToSDAndroid::LoadInitialStarFiles(contentDir, scenes::kLevelsPerWorld));
    scenes::RegisterAll();
    ResolvePrefabs(content);
}

void ShutdownGame() {
    // Objects go first, while the store is still open, and the lock goes last, so no other process
    // can claim the folder before the store is closed.
    engine::Runtime::Reset();
    engine::KeyValueStore::Instance().Close();
    engine::DataFolderLock::Release();
}

void ResetGlobals(std::optional<uint32_t> seed) {
    // Comes before the clearing below, so whatever the teardown itself leaves in these globals is
    // wiped too.
    engine::Runtime::Reset();
    TheEventManager::ClearAll();
    TheAdsManager::OnAdsOpened.Clear();
    TheAdsManager::OnAdsClosed.Clear();
    FoundationContext::Reset();
    engine::Time::timeScale(1.f);
    engine::AppServices::SetDateOverride(std::nullopt);
    engine::AppServices::SetLinkOpener(nullptr);
    engine::AppServices::ClearQuit();
    TheAdsManager::bShowOneTime = false;
    TheAdsManager::iNextVideoGift = 1;
    // Tests whether a seed was given, not its value, so a seed of 0 is applied as well.
    if (seed) engine::Random::InitState(*seed);
}
