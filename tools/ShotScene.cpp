#include "tools/ShotScene.h"

#include <cstdlib>
#include <string>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/FrontEndScenes.h"

namespace {

constexpr int32_t kWorlds = TheEnumManager::Count<TheEnumManager::MAP>;

// The splash brings up the progression; then the shot's place is chosen as the selection
// screens would choose it.
void ChoosePlace(const ShotPlace& place) {
    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime::Current().Step(1.f / 60.f); // the data root applies the first-run defaults
    if (TheDataManager::Instance) {
        TheDataManager::Instance->THE_PLAYER.eCurrentMap = static_cast<TheEnumManager::MAP>(place.world - 1);
        TheDataManager::Instance->THE_PLAYER.iCurrentLevel = place.level - 1;
        TheDataManager::Instance->THE_PLAYER.eDifficuft = place.difficulty;
    }
}

} // namespace

bool ParseShotPlace(const std::vector<std::string>& args, ShotPlace& place, std::string& error) {
    for (const std::string& a : args) {
        const size_t eq = a.find('=');
        const std::string key = a.substr(0, eq), value = eq == std::string::npos ? "" : a.substr(eq + 1);
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        const bool number = !value.empty() && end && *end == '\0';
        if (key == "world" && number && n >= 1 && n <= kWorlds) {
            place.world = static_cast<int32_t>(n);
        } else if (key == "level" && number && n >= 1 && n <= scenes::kLevelsPerWorld) {
            place.level = static_cast<int32_t>(n);
        } else if (key == "difficulty" && (value == "easy" || value == "normal" || value == "hard")) {
            place.difficulty = value == "easy"     ? TheEnumManager::DIFFICUFT::Easy
                               : value == "normal" ? TheEnumManager::DIFFICUFT::Normal
                                                   : TheEnumManager::DIFFICUFT::Hard;
        } else {
            error = "\"" + a + "\" is not world=1.." + std::to_string(kWorlds) + ", level=1.." +
                    std::to_string(scenes::kLevelsPerWorld) + " or difficulty=easy|normal|hard";
            return false;
        }
    }
    return true;
}

void StageShot(const std::string& scene, const ShotPlace& place, std::optional<TheUIManager::SCREEN> popup) {
    // The same picture every time and on every platform: the scene's random choices (the
    // battle's background among them) start from one seed.
    engine::Random::InitState(1);
    engine::Runtime& rt = engine::Runtime::Current();
    ChoosePlace(place);
    if (scene == "Gameplay") {
        engine::SceneManager::LoadSceneNow("Gameplay");
        // The ad networks start a second into the run: then the pause popup's banner can load.
        rt.Advance(1.2f);
    } else {
        // As the game gets there: the scene opens and its fade-in ends.
        rt.Advance(0.5f);
        engine::SceneManager::LoadSceneNow(scene);
        rt.Advance(scene == "Slash" ? 0.5f : 1.5f);
    }
    if (popup && TheUIManager::Instance) {
        // Alone over its scene, as a player meets it: not over the first visit's daily gift or
        // the first battle's tutorial.
        TheUIManager::Instance->HideAllPopup();
        TheUIManager::Instance->ShowPopup(*popup);
        // The result popups present their lines one after another in real time.
        const bool presents = *popup == TheUIManager::SCREEN::win || *popup == TheUIManager::SCREEN::gameover;
        rt.Advance(presents ? 5.f : *popup == TheUIManager::SCREEN::pause ? 1.f : 0.1f);
    }
}
