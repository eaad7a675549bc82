#include "tools/Monkey.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/ThePrefabLevel.h"
#include "engine/Log.h"
#include "game/progression/TheDataManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/screens/Sreen_RewarededVideo.h"
#include "game/ui/TheUIManager.h"
#include "headless/HeadlessBackend.h"
#include "tools/PlayerActions.h"
#include "tools/StopSignal.h"
#include "tools/TempDir.h"

namespace fs = std::filesystem;

namespace {

void CollectButtons(engine::GameObject& go, std::vector<engine::Button*>& out) {
    if (!go.activeInHierarchy() || go.pendingDestroy()) return;
    if (auto* b = go.GetComponent<engine::Button>(); b && b->interactable) out.push_back(b);
    for (engine::GameObject* child : go.children()) CollectButtons(*child, out);
}

void Mix(uint64_t& digest, int64_t value) {
    digest ^= static_cast<uint64_t>(value) + 0x9e3779b97f4a7c15ull + (digest << 6) + (digest >> 2);
}

std::string Fault(const char* what, int64_t a, int64_t b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s (%lld, %lld)", what, static_cast<long long>(a), static_cast<long long>(b));
    return buf;
}

// The first broken invariant, or empty.
std::string CheckInvariants() {
    if (TheEnemyManager* enemies = TheEnemyManager::Instance) {
        int64_t live = 0;
        for (const auto& ref : enemies->LIST_ENEMY_ON_GAMEPLAY) live += ref.Get() != nullptr;
        if (enemies->iTotalEnemy != live)
            return Fault("iTotalEnemy differs from the live registered enemies", enemies->iTotalEnemy, live);
    }
    if (ThePrefabLevel* level = ThePrefabLevel::Instance) {
        if (level->CURRENT_HEART() < 0) return Fault("hearts below 0", level->CURRENT_HEART(), 0);
        if (level->COIN() < 0) return Fault("coins below 0 after a buy", level->COIN(), 0);
    }
    if (TheDataManager* data = TheDataManager::Instance) {
        const ThePlayerData& p = data->THE_PLAYER;
        const int32_t stocks[] = {p.iSupport_LevelUp(), p.iSupport_Freeze(), p.iSupport_CoinX5(),
                                  p.iSupport_HomeDefense()};
        for (int i = 0; i < 4; ++i)
            if (stocks[i] < 0) return Fault("support stock below 0", i, stocks[i]);
        // The balance reads within its range, so a purchase past it shows only in the log.
        if (engine::Log::Contains("gem balance below 0")) return Fault("gems below 0 after a purchase", p.iGem(), 0);
    }
    if (TheUIManager* ui = TheUIManager::Instance) {
        bool shown = false;
        for (size_t i = 0; i < ui->LIST_POP_UP.size(); ++i) {
            const TheUIManager::POP_UP& popup = ui->LIST_POP_UP[i];
            if (static_cast<size_t>(popup.ePopup) != i)
                return Fault("popup registered out of order", static_cast<int64_t>(i),
                             static_cast<int64_t>(popup.ePopup));
            if (popup.ePopup != TheUIManager::SCREEN::success && popup.objPopup && popup.objPopup->activeSelf())
                shown = true;
        }
        if (ui->PopUpIsShowing() != shown)
            return Fault("PopUpIsShowing disagrees with the panels", ui->PopUpIsShowing(), shown);
    }
    return {};
}

} // namespace

MonkeyReport RunMonkey(const MonkeyOptions& opts) {
    std::unique_ptr<TempDir> temp;
    fs::path dataDir = opts.dataDir;
    if (dataDir.empty()) {
        temp = std::make_unique<TempDir>("bulwark-monkey");
        dataDir = temp->path();
    }
    headless::Install();
    // Links, mails and quitting stay inside the run.
    engine::RecordingLinkOpener links;
    engine::AppServices::SetLinkOpener(&links);
    // A replay needs the same day and the process-wide state of a fresh start.
    engine::AppServices::SetDateOverride(engine::AppServices::Date{2024, 5, 10});
    TheAdsManager::bShowOneTime = false;
    Sreen_RewarededVideo::iIndex = 1;
    const bool echo = engine::Log::Echo();
    engine::Log::SetEcho(false);
    struct Shutdown {
        bool echo;
        ~Shutdown() {
            ShutdownGame();
            engine::Log::SetEcho(echo);
            engine::AppServices::SetDateOverride(std::nullopt);
            engine::AppServices::SetLinkOpener(nullptr);
            engine::AppServices::ClearQuit();
            engine::Time::timeScale(1.f);
        }
    } shutdown{echo};
    BootGame({dataDir, opts.contentDir});
    engine::Random::InitState(opts.seed);
    std::mt19937 rng(opts.seed);
    auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    std::uniform_real_distribution<float> fieldX(-10.f, 10.f), fieldY(-6.f, 6.f);

    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime& rt = engine::Runtime::Current();
    const auto wallStart = std::chrono::steady_clock::now();
    MonkeyReport report;
    std::string scene = engine::SceneManager::ActiveSceneName();
    int64_t framesAway = 0; // frames since the last battle began
    std::vector<engine::Button*> buttons;
    while ((opts.frames <= 0 || report.frames < opts.frames) && report.failure.empty()) {
        if (stop::Requested()) {
            report.interrupted = true;
            break;
        }
        if (opts.wallSeconds > 0.0 && (report.frames & 63) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() >= opts.wallSeconds)
            break;
        const bool inBattle = scene == "Gameplay";
        if (chance(inBattle ? 6 : 3)) {
            buttons.clear();
            for (engine::GameObject* root : rt.roots()) CollectButtons(*root, buttons);
            if (!buttons.empty()) {
                engine::Button* b = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng)];
                b->Click();
                ++report.clicks;
            }
        } else if (inBattle && chance(6)) {
            player::Tap({fieldX(rng), fieldY(rng)});
            ++report.taps;
        }
        // The front end offers few ways back to a battle; after a while the monkey picks one.
        if (!inBattle && ++framesAway > 60 * 20 && scene != "Slash" && scene != "Menu" && TheDataManager::Instance &&
            !TheDataManager::Instance->MAP_MANAGER.LIST_MAP.empty()) {
            ThePlayerData& p = TheDataManager::Instance->THE_PLAYER;
            p.eCurrentMap = TheEnumManager::MAP::map1;
            p.iCurrentLevel = std::uniform_int_distribution<int32_t>(0, 4)(rng);
            p.eDifficuft = static_cast<TheEnumManager::DIFFICUFT>(std::uniform_int_distribution<int32_t>(0, 2)(rng));
            engine::SceneManager::LoadSceneNow("Gameplay");
        }
        engine::AppServices::ClearQuit();
        rt.Step(1.f / 60.f);
        ++report.frames;

        const std::string& now = engine::SceneManager::ActiveSceneName();
        if (now != scene) {
            scene = now;
            ++report.sceneChanges;
            // Away counts from the last battle, so wandering between the menus still ends in one.
            if (scene == "Gameplay") {
                ++report.battles;
                framesAway = 0;
            }
        }
        report.failure = CheckInvariants();
        Mix(report.digest, static_cast<int64_t>(std::hash<std::string>{}(scene)));
        if (ThePrefabLevel* level = ThePrefabLevel::Instance) {
            Mix(report.digest, level->COIN());
            Mix(report.digest, level->CURRENT_HEART());
        }
        if (TheDataManager::Instance) Mix(report.digest, TheDataManager::Instance->THE_PLAYER.iGem());
    }
    if (!report.failure.empty()) {
        char where[96];
        std::snprintf(where, sizeof where, " at frame %lld in %s, seed %u", static_cast<long long>(report.frames),
                      scene.c_str(), opts.seed);
        report.failure += where;
    }
    return report;
}

int RunMonkeyCommand(MonkeyOptions opts, const BootOptions& boot) {
    opts.contentDir = boot.contentDir;
    const MonkeyReport r = RunMonkey(opts);
    std::printf("frames %lld, clicks %lld, taps %lld, battles %lld, scene changes %lld\n",
                static_cast<long long>(r.frames), static_cast<long long>(r.clicks), static_cast<long long>(r.taps),
                static_cast<long long>(r.battles), static_cast<long long>(r.sceneChanges));
    if (!r.failure.empty()) {
        std::fprintf(stderr, "bulwark: monkey: %s\n", r.failure.c_str());
        return 1;
    }
    if (r.interrupted) {
        std::fprintf(stderr, "bulwark: monkey stopped by signal %d after %lld frames\n", stop::Signal(),
                     static_cast<long long>(r.frames));
        return stop::ExitStatus();
    }
    return 0;
}
