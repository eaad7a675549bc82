/*
 * Runs a booted game frame by frame under random input and turns the outcome into a report and an
 * exit status. RunMonkey sets up the sandbox, boots the game, seeds its randomness and hands over
 * to Monkey::Play. Each pass of Play's loop acts on the scene seen at the end of the previous
 * frame, steps the runtime by a sixtieth of a second, then checks the invariants and folds the
 * state into the digest. The first broken invariant ends the loop.
 */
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
#include "engine/TempDir.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/ThePrefabLevel.h"
#include "engine/Log.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"
#include "headless/HeadlessBackend.h"
#include "tools/PlayerActions.h"
#include "tools/StopSignal.h"

namespace fs = std::filesystem;

namespace {

// Walks parents before children and skips the whole subtree of an inactive or dying object. The
// order matters: Act picks a button by index, so another walk order would make a seed click
// different buttons.
void CollectButtons(engine::GameObject& go, std::vector<engine::Button*>& out) {
    if (!go.activeInHierarchy() || go.pendingDestroy()) return;
    if (auto* b = go.GetComponent<engine::Button>(); b && b->interactable) out.push_back(b);
    for (engine::GameObject* child : go.children()) CollectButtons(*child, out);
}

// The old digest is shifted into the sum, so the order of the values counts as well as the values.
// The constant makes a zero count too: from digest 0, mixing in 0 gives 0x9e3779b97f4a7c15.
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
    // Each manager is checked only while its Instance is set, so scenes without one pass.
    if (TheEnemyManager* enemies = TheEnemyManager::Instance) {
        int64_t live = 0;
        // References that no longer resolve add nothing: three entries with one gone give 2, and
        // iTotalEnemy must then be 2.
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
        // The first number reported is the place in the array above, so (2, -1) means
        // iSupport_CoinX5 stands at -1.
        for (int i = 0; i < 4; ++i)
            if (stocks[i] < 0) return Fault("support stock below 0", i, stocks[i]);
        // The balance reads within its range, so a purchase past it shows only in the log.
        if (engine::Log::Contains("gem balance below 0")) return Fault("gems below 0 after a purchase", p.iGem(), 0);
    }
    if (TheUIManager* ui = TheUIManager::Instance) {
        bool shown = false;
        for (size_t i = 0; i < ui->LIST_POP_UP.size(); ++i) {
            const TheUIManager::POP_UP& popup = ui->LIST_POP_UP[i];
            // Every entry must sit at the index equal to its enum value.
            if (static_cast<size_t>(popup.ePopup) != i)
                return Fault("popup registered out of order", static_cast<int64_t>(i),
                             static_cast<int64_t>(popup.ePopup));
            // The success panel is left out, so with it alone active PopUpIsShowing must still
            // return false.
            if (popup.ePopup != TheUIManager::SCREEN::success && popup.objPopup && popup.objPopup->activeSelf())
                shown = true;
        }
        if (ui->PopUpIsShowing() != shown)
            return Fault("PopUpIsShowing disagrees with the panels", ui->PopUpIsShowing(), shown);
    }
    return {};
}

// One monkey run over a booted game: its random draws, in the order that makes a seed replay.
class Monkey {
public:
    explicit Monkey(uint32_t seed) : m_rng(seed) {}

    MonkeyReport Play(const MonkeyOptions& opts) {
        // Loaded before the clock starts, so this load does not use up wallSeconds.
        engine::SceneManager::LoadSceneNow("Slash");
        const auto wallStart = std::chrono::steady_clock::now();
        m_scene = engine::SceneManager::ActiveSceneName();
        while ((opts.frames <= 0 || m_report.frames < opts.frames) && m_report.failure.empty()) {
            if (stop::Requested()) {
                m_report.interrupted = true;
                break;
            }
            // The clock is read on every 64th frame only, including frame 0, so a run can pass its
            // time limit by up to 63 frames. Where it stops depends on the machine's speed; use a
            // frame limit when digests are to be compared.
            if (opts.wallSeconds > 0.0 && (m_report.frames & 63) == 0 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() >= opts.wallSeconds)
                break;
            const bool inBattle = m_scene == "Gameplay";
            Act(inBattle);
            if (!inBattle) BackToABattleAfterAWhile();
            // Drops a quit requested by this frame's click before the game steps.
            engine::AppServices::ClearQuit();
            engine::Runtime::Current().Step(1.f / 60.f);
            ++m_report.frames;
            Check();
        }
        if (!m_report.failure.empty()) {
            char where[96];
            std::snprintf(where, sizeof where, " at frame %lld in %s, seed %u", static_cast<long long>(m_report.frames),
                          m_scene.c_str(), opts.seed);
            m_report.failure += where;
        }
        return m_report;
    }

private:
    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_rng) < percent; }

    // A click on any button that takes one, or in a battle a tap on the field.
    void Act(bool inBattle) {
        // The second chance is drawn only when the first fails, so a battle frame taps with 94% of
        // 6%, about 5.6%. A click chosen while no button is available does nothing and does not
        // turn into a tap.
        if (Chance(inBattle ? kClickInBattle : kClickElsewhere)) {
            m_buttons.clear();
            for (engine::GameObject* root : engine::Runtime::Current().roots()) CollectButtons(*root, m_buttons);
            if (!m_buttons.empty()) {
                engine::Button* b = m_buttons[std::uniform_int_distribution<size_t>(0, m_buttons.size() - 1)(m_rng)];
                b->Click();
                ++m_report.clicks;
            }
        } else if (inBattle && Chance(kTapInBattle)) {
            std::uniform_real_distribution<float> fieldX(-kFieldHalfWidth, kFieldHalfWidth),
                fieldY(-kFieldHalfHeight, kFieldHalfHeight);
            const float x = fieldX(m_rng);
            player::Tap({x, fieldY(m_rng)});
            ++m_report.taps;
        }
    }

    // The front end offers few ways back to a battle; after a while the monkey picks one.
    void BackToABattleAfterAWhile() {
        // The increment comes first, so frames in Slash and Menu count too, though no battle is
        // started from there. With the limit at 1200, the 1201st frame away is the first that can
        // load one.
        if (++m_framesAway <= kFramesAway || m_scene == "Slash" || m_scene == "Menu" || !TheDataManager::Instance ||
            TheDataManager::Instance->MAP_MANAGER.LIST_MAP.empty())
            return;
        ThePlayerData& p = TheDataManager::Instance->THE_PLAYER;
        p.eCurrentMap = TheEnumManager::MAP::map1;
        // Levels count from 0 here, so the draw gives 0 to 4.
        p.iCurrentLevel = std::uniform_int_distribution<int32_t>(0, kFirstLevels - 1)(m_rng);
        p.eDifficuft = static_cast<TheEnumManager::DIFFICUFT>(std::uniform_int_distribution<int32_t>(0, 2)(m_rng));
        engine::SceneManager::LoadSceneNow("Gameplay");
    }

    // After a frame: the scene it ended in, the invariants, and the digest of the run.
    void Check() {
        const std::string& now = engine::SceneManager::ActiveSceneName();
        // Only a change of name is seen: Gameplay reloaded within a frame counts neither as a
        // scene change nor as a new battle.
        if (now != m_scene) {
            m_scene = now;
            ++m_report.sceneChanges;
            // Away counts from the last battle, so wandering between the menus still ends in one.
            if (m_scene == "Gameplay") {
                ++m_report.battles;
                m_framesAway = 0;
            }
        }
        // Overwritten every frame, yet the first failure survives because Play's loop stops on a
        // non-empty one.
        m_report.failure = CheckInvariants();
        // std::hash may differ between standard libraries, so digests compare only between runs of
        // the same build.
        Mix(m_report.digest, static_cast<int64_t>(std::hash<std::string>{}(m_scene)));
        if (ThePrefabLevel* level = ThePrefabLevel::Instance) {
            Mix(m_report.digest, level->COIN());
            Mix(m_report.digest, level->CURRENT_HEART());
        }
        if (TheDataManager::Instance) Mix(m_report.digest, TheDataManager::Instance->THE_PLAYER.iGem());
    }

    // Chances in percent per frame; a battle is taken up again after twenty seconds away, on
    // one of the first world's first levels. The field is the camera's view of a battle.
    static constexpr int kClickInBattle = 6, kClickElsewhere = 3, kTapInBattle = 6;
    static constexpr int64_t kFramesAway = 60 * 20;
    static constexpr int32_t kFirstLevels = 5;
    static constexpr float kFieldHalfWidth = 10.f, kFieldHalfHeight = 6.f;

    // Every draw of the monkey comes from this one generator, so adding, removing or reordering a
    // draw changes all later input for a seed.
    std::mt19937 m_rng;
    MonkeyReport m_report;
    std::string m_scene;
    int64_t m_framesAway = 0; // frames since the last battle began
    // Refilled for each click, since the pointers may not outlive the frame; kept as a member to
    // reuse its memory.
    std::vector<engine::Button*> m_buttons;
};

// Links, mails, quitting and the date stay inside the run, and a replay needs the process-wide
// state of a fresh start; all of it is put back when the run ends.
struct MonkeySandbox {
    MonkeySandbox() {
        headless::Install();
        ResetGlobals();
        engine::AppServices::SetLinkOpener(&links);
        engine::AppServices::SetDateOverride(engine::AppServices::Date{2024, 5, 10});
        engine::Log::SetEcho(false);
    }
    // The game shuts down first, while links still exists, as members are destroyed only after
    // this body.
    ~MonkeySandbox() {
        ShutdownGame();
        engine::Log::SetEcho(echo);
        ResetGlobals();
    }
    MonkeySandbox(const MonkeySandbox&) = delete;
    MonkeySandbox& operator=(const MonkeySandbox&) = delete;

    engine::RecordingLinkOpener links;
    // Initialized before the constructor body runs, so it holds the setting from before
    // SetEcho(false).
    const bool echo = engine::Log::Echo();
};

} // namespace

MonkeyReport RunMonkey(const MonkeyOptions& opts) {
    std::unique_ptr<engine::TempDir> temp;
    fs::path dataDir = opts.dataDir;
    if (dataDir.empty()) {
        temp = std::make_unique<engine::TempDir>("bulwark-monkey");
        dataDir = temp->path();
    }
    // Declared after temp and so destroyed before it: the game is shut down before its data folder
    // goes. Being in place before BootGame, it also cleans up when booting throws.
    MonkeySandbox sandbox;
    BootGame({dataDir, opts.contentDir});
    // Seeded after booting, so random draws made during the boot do not shift the run's sequence.
    engine::Random::InitState(opts.seed);
    return Monkey(opts.seed).Play(opts);
}

int RunMonkeyCommand(MonkeyOptions opts, const BootOptions& boot) {
    opts.contentDir = boot.contentDir;
    const MonkeyReport r = RunMonkey(opts);
    std::printf("frames %lld, clicks %lld, taps %lld, battles %lld, scene changes %lld\n",
                static_cast<long long>(r.frames), static_cast<long long>(r.clicks), static_cast<long long>(r.taps),
                static_cast<long long>(r.battles), static_cast<long long>(r.sceneChanges));
    // A failure and an interruption never come together, because the loop tests for a failure
    // before it looks for a stop request.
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
