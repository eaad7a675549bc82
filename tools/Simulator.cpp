/*
 * Plays one battle from its options to a result, and formats that result as JSON or plain lines. A
 * run checks the options, boots the game on a data folder, lets the player data come to life,
 * writes the chosen level into it and loads the battle scene. From there the bot and the fixed
 * step take turns until the battle, a limit or a stop signal ends the loop. The game lives in
 * process-wide objects, so runs must follow one another, each shut down before the next.
 */
#include "tools/Simulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "engine/Time.h"
#include "engine/DataFolder.h"
#include "game/battle/BattleDigest.h"
#include "game/battle/BattleRecorder.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "tools/Bots.h"
#include "tools/PlayerActions.h"
#include "tools/StopSignal.h"

namespace fs = std::filesystem;

SimResult RunSimulation(const SimOptions& opts) {
    auto bot = MakeBot(opts.bot);
    if (!bot) throw std::runtime_error("unknown bot \"" + opts.bot + "\"");
    if (opts.world < 1 || opts.world > TheEnumManager::Count<TheEnumManager::MAP>)
        throw std::runtime_error("--world must lie between 1 and " +
                                 std::to_string(TheEnumManager::Count<TheEnumManager::MAP>));
    if (opts.level < 1) throw std::runtime_error("--level must be 1 or more");

    // Declared before the shutdown guard, hence destroyed after it: the folder still exists while
    // the game shuts down.
    std::unique_ptr<engine::TempDir> temp;
    fs::path dataDir = opts.dataDir;
    if (dataDir.empty()) {
        temp = std::make_unique<engine::TempDir>("bulwark-sim");
        dataDir = temp->path();
    }
    headless::Install();
    struct Shutdown {
        ~Shutdown() { ShutdownGame(); } // also when bad content stops the run
    } shutdown;
    // The guard already stands here, so a boot that throws halfway is shut down too.
    BootGame({.dataDir = dataDir, .contentDir = opts.contentDir, .scratch = temp != nullptr, .checkAllLevels = false});
    // The options count from 1, the game from 0: world 2, level 7 is looked up as 1 and 6.
    const std::string path = LevelResourcePath(opts.world - 1, opts.level - 1);
    const LevelDefinition& level = LevelLibrary::Definition(path); // throws with the fault

    // Seeded before the first scene loads, so whatever the scenes draw while starting up follows
    // from the seed as well.
    engine::Random::InitState(opts.seed);
    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime& rt = engine::Runtime::Current();
    rt.Step(1.f / 60.f); // the data root's first frame applies the first-run defaults
    // Written after the step above, whose defaults could otherwise replace these choices, and
    // before the battle scene loads.
    ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    player.eDifficuft = opts.difficulty;
    player.eCurrentMap = static_cast<TheEnumManager::MAP>(opts.world - 1);
    player.iCurrentLevel = opts.level - 1;
    engine::SceneManager::LoadSceneNow("Gameplay");

    auto wallStart = std::chrono::steady_clock::now();
    const double simStart = rt.time;
    const float step = 1.f / 60.f;
    // Frames are counted as well, so a battle whose time stands still (a popup the bot cannot
    // close) still ends.
    const int64_t maxFrames = static_cast<int64_t>(opts.maxSimSeconds * 60.0);
    std::array<int32_t, 6> mostDefenders{};
    int32_t mostTotal = 0;
    std::vector<player::Defender> defenders;
    for (int64_t frame = 0;
         !BattleFinished() && rt.time - simStart < opts.maxSimSeconds && frame < maxFrames && !stop::Requested();
         ++frame) {
        // The bot moves before the step, so what it does takes part in the same frame.
        bot->Act(level);
        rt.Step(step);
        if (frame % 60 == 0) { // the build mix, read once a simulated second as a player sees it
            std::array<int32_t, 6> now{};
            int32_t total = 0;
            player::Defenders(defenders);
            for (const player::Defender& d : defenders) {
                const auto kind = static_cast<size_t>(d.kind);
                // A kind outside the array is left out of the total too, so the total stays the
                // sum of the counts.
                if (kind < now.size()) ++now[kind], ++total;
            }
            // Only a strictly larger total replaces the mix, so among equally full moments the
            // earliest is kept.
            if (total > mostTotal) mostTotal = total, mostDefenders = now;
        }
    }
    auto wallEnd = std::chrono::steady_clock::now();

    SimResult r{.outcome = ReadBattleOutcome()};
    // A signal that arrives in the frame that ends the battle does not spoil it: the outcome is
    // complete and is reported.
    r.interrupted = stop::Requested() && !BattleFinished();
    r.defenders = mostDefenders;
    r.simSeconds = rt.time - simStart;
    r.wallMs = std::chrono::duration<double, std::milli>(wallEnd - wallStart).count();
    // The recorder is read here, before the guard shuts the game down on return.
    if (!opts.recordFile.empty() && !r.interrupted) {
        const std::string text = WriteReplay(BattleRecorder::Current());
        if (!engine::DataFolder::WriteAllText(opts.recordFile, text))
            throw std::runtime_error("cannot write the replay " + opts.recordFile.string());
    }
    return r;
}

std::string FormatSimResult(const SimResult& r, bool json) {
    char buf[512];
    std::string kinds;
    for (size_t k = 0; k < r.defenders.size(); ++k) {
        const char* name = TheEnumManager::Name(static_cast<TheEnumManager::DEFENDER>(k));
        // The separator goes before each entry but the first: "a": 2, "b": 0 in JSON, a=2 b=0 in
        // plain text.
        kinds += json ? (k ? ", \"" : "\"") + std::string(name) + "\": " + std::to_string(r.defenders[k])
                      : (k ? " " : "") + std::string(name) + "=" + std::to_string(r.defenders[k]);
    }
    const BattleOutcome& o = r.outcome;
    // The unfinished mark outranks the outcome. RunSimulation leaves it unset, so a battle cut off
    // by the time limit without a win reads "lose".
    const char* result = r.unfinished ? "unfinished" : o.win ? "win" : "lose";
    if (json) {
        std::snprintf(buf, sizeof buf,
                      "{\"result\": \"%s\", \"stars\": %d, \"hearts\": %d, \"killed\": %d, \"missed\": %d, "
                      "\"waves\": %d, \"coins\": %d, \"sim_seconds\": %.3f, \"wall_ms\": %.1f, \"defenders\": {%s}, "
                      "\"hash\": \"%s\"}",
                      result, o.stars, o.hearts, o.killed, o.missed, o.waves, o.coins, r.simSeconds, r.wallMs,
                      kinds.c_str(), HashText(o.hash).c_str());
    } else {
        std::snprintf(buf, sizeof buf,
                      "%s\nstars: %d\nhearts: %d\nkilled: %d\nmissed: %d\nwaves: %d\ncoins: %d\nsim_seconds: %.3f\n"
                      "wall_ms: %.1f\ndefenders: %s\nhash: %s",
                      result, o.stars, o.hearts, o.killed, o.missed, o.waves, o.coins, r.simSeconds, r.wallMs,
                      kinds.c_str(), HashText(o.hash).c_str());
    }
    return buf;
}
