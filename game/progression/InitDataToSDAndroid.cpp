/*
 * Start-up runs in two stages here. The content folder's star files are first read and checked,
 * and a fault in one throws before any object exists. Create then hands the texts to a surviving
 * component, whose Awake fills gaps in the data folder, finishes a victory that was cut short and
 * starts a coroutine. That coroutine loads the progression model, which reads the files Awake has
 * just put in place, so the copy has to come first.
 */
#include "game/progression/InitDataToSDAndroid.h"

#include <stdexcept>

#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/Log.h"
#include "engine/Xml.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEnumManager.h"
#include "game/progression/TheLoadXmlManager.h"
#include "game/progression/ThePathDataManager.h"
#include "game/progression/VictoryJournal.h"

InitDataToSDAndroid* InitDataToSDAndroid::Instance = nullptr;

std::vector<InitDataToSDAndroid::TextAsset>
InitDataToSDAndroid::LoadInitialStarFiles(const std::filesystem::path& contentDir, int32_t levelsPerWorld) {
    std::vector<TextAsset> assets;
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::MAP>; ++i) {
        const std::string name = ThePathDataManager::UserDataName(static_cast<TheEnumManager::MAP>(i));
        const std::string shown = "Data/InitialStars/" + name + ".xml";
        const auto path = contentDir / shown;
        std::optional<std::string> text = engine::DataFolder::ReadAllText(path);
        if (!text) throw std::runtime_error(shown + ": file: cannot be read from " + path.string());
        // A bad initial copy would reset the world of every player who loses the file later.
        if (const auto fault = TheLoadXmlManager::InitialFileFault(*text))
            throw std::runtime_error(shown + ": " + *fault);
        // With levelsPerWorld at 0 the count is not checked. The text has already passed
        // InitialFileFault, so this second parse needs no error handling.
        if (levelsPerWorld > 0) {
            engine::XmlDocument doc;
            doc.LoadFromString(*text);
            const size_t levels = doc.Root().ChildCount();
            if (levels != static_cast<size_t>(levelsPerWorld))
                throw std::runtime_error(shown + ": root element: must hold the world's " +
                                         std::to_string(levelsPerWorld) + " levels, holds " + std::to_string(levels));
        }
        assets.push_back({name, std::move(*text)});
    }
    return assets;
}

InitDataToSDAndroid* InitDataToSDAndroid::Create(std::vector<TextAsset> data) {
    InitDataToSDAndroid* copy = nullptr;
    {
        engine::BuildScope scope;
        engine::GameObject* go = engine::CreateObject("InitDataToSDAndroid");
        engine::DontDestroyOnLoad(go);
        copy = go->AddComponent<InitDataToSDAndroid>();
        // Awake copies from m_data, so the texts are handed over inside the scope, before the
        // object is used.
        copy->m_data = std::move(data);
    }
    return copy;
}

void InitDataToSDAndroid::CopyMissingFiles(const std::vector<TextAsset>& assets) {
    for (const TextAsset& asset : assets) {
        const std::string path = engine::DataFolder::PersistentDataPath() + "/" + asset.name + ".xml";
        // What a save killed half-way left behind; the file itself is whole either way.
        if (const int removed = engine::DataFolder::RemoveUnfinishedWrites(path))
            engine::Log::Info("removed " + std::to_string(removed) + " unfinished save(s) of " + path);
        // Saved stars survive every later start: an existing file is never replaced.
        if (engine::DataFolder::Exists(path)) continue;
        if (!engine::DataFolder::WriteAllText(path, asset.text))
            engine::Log::Error("cannot write the initial star file " + path);
    }
}

// The order matters: star files are in place before the cut-short victory is finished, and the
// flag is set before the coroutine that waits for it starts.
void InitDataToSDAndroid::Awake() {
    Instance = this;
    CopyMissingFiles(m_data);
    VictoryJournal::FinishCutShort();
    m_bLoadDataDone = true;
    StartCoroutine(IeLoadProgression());
}

void InitDataToSDAndroid::OnDestroy() {
    // An instance that is no longer the registered one must not clear the pointer of its
    // successor.
    if (Instance == this) Instance = nullptr;
}

engine::Routine InitDataToSDAndroid::IeLoadProgression() {
    // The data root may arrive with the first scene, after this component.
    co_await engine::WaitUntil([this] { return m_bLoadDataDone && TheDataManager::Instance != nullptr; });
    // The pause is in real time, so a time scale of 0 does not hold up loading.
    co_await engine::WaitForSecondsRealtime(0.2f);
    // The data root is looked up again because it may have gone during the pause; without it
    // nothing is loaded.
    if (TheDataManager* data = DataRoot()) data->MAP_MANAGER.Init();
}
