/*
 * Plays a recorded battle again from its stored starting state and reports where its end differs
 * from the recorded one. RunReplayCommand loads the file, picks a backend, hands the replay to
 * PlayReplay, prints the result and turns CompareReplay's text into an exit status. PlayReplay
 * boots the game on a temporary data folder, puts back the preferences, level choice, input state
 * and random position, then feeds each frame its events before stepping. The order matters: the
 * backend goes in before the boot, and the recorded state goes in after the first scene's first
 * frame but before "Gameplay" loads.
 */
#include "tools/ReplayCommand.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "engine/BoundedFile.h"
#include "engine/InputRecorder.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "game/battle/BattleRecorder.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/SetViewOfCamera.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/FrontEndScenes.h"
#include "headless/HeadlessBackend.h"
#include "tools/PlayerActions.h"
#include "tools/StopSignal.h"

namespace {

// Wipes the whole store first, so that keys written during the boot or the first frame cannot mix
// with the recorded ones. Each value goes back under the type it was recorded with, integer or
// text.
void SetStore(const Replay& replay) {
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    store.DeleteAll();
    for (const ReplayPref& p : replay.prefs) {
        if (p.value.isInt)
            store.SetInt(p.key, p.value.number);
        else
            store.SetString(p.key, p.value.text);
    }
    store.Save();
}

} // namespace

ReplayRun PlayReplay(const Replay& replay, const std::filesystem::path& contentDir,
                     const std::function<void()>& afterStep) {
    if (replay.level > scenes::kLevelsPerWorld)
        throw std::runtime_error("the replay's level " + std::to_string(replay.level) + " is not one of the " +
                                 std::to_string(scenes::kLevelsPerWorld) + " levels of a world");
    engine::TempDir temp("bulwark-replay");
    // Declared after `temp` and so destroyed before it: the game shuts down while its data folder
    // still exists, also when a later line throws.
    struct Shutdown {
        ~Shutdown() { ShutdownGame(); }
    } shutdown;
    BootGame({temp.path(), contentDir});
    // The replay counts worlds and levels from 1, the game from 0: world 2 level 3 asks for
    // LevelResourcePath(1, 2). The player data below is filled the same way.
    const std::string path = LevelResourcePath(replay.world - 1, replay.level - 1);
    LevelLibrary::Definition(path); // throws with the fault

    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime& rt = engine::Runtime::Current();
    rt.Step(engine::InputRecorder::kFixedStep); // the data root's first frame, as a first start has
    SetStore(replay);
    ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    player.eDifficuft = replay.difficulty;
    player.eCurrentMap = static_cast<TheEnumManager::MAP>(replay.world - 1);
    player.iCurrentLevel = replay.level - 1;
    engine::InputRecorder::RestoreStart(replay.start);
    // Seeding and then skipping the recorded number of draws puts the generator where the
    // recording had it. This must come after the first scene and its frame, whose own draws would
    // otherwise shift the sequence.
    engine::Random::InitState(replay.seed);
    engine::Random::Skip(replay.draws);
    engine::SceneManager::LoadSceneNow("Gameplay");

    ReplayRun run;
    std::array<int32_t, 6> mostDefenders{};
    int32_t mostTotal = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    // Walks the events once over the whole run, so they must be sorted by frame: one whose frame
    // has already passed would hold back all that follow.
    size_t next = 0;
    const auto& events = replay.events;
    for (int32_t frame = 0; frame < replay.frames && !stop::Requested(); ++frame) {
        // A Step event replaces the length of this one frame; the next frame starts from the fixed
        // step again.
        float step = engine::InputRecorder::kFixedStep;
        for (; next < events.size() && events[next].frame == frame; ++next) {
            const engine::RecordedEvent& e = events[next];
            if (e.type == engine::RecordedEvent::Type::Tap)
                player::Tap(e.point);
            else if (e.type == engine::RecordedEvent::Type::Step)
                step = e.seconds;
            else if (!engine::InputRecorder::Replay(e) && e.type == engine::RecordedEvent::Type::Click)
                ++run.missedClicks;
            if (e.type == engine::RecordedEvent::Type::Screen) SetViewOfCamera::Refit();
        }
        rt.Step(step);
        ++run.framesPlayed;
        if (afterStep) afterStep();
        if (frame % 60 == 0) { // the build mix, sampled as the simulator samples it
            std::array<int32_t, 6> now{};
            int32_t total = 0;
            for (const player::Defender& d : player::Defenders()) {
                const auto kind = static_cast<size_t>(d.kind);
                if (kind < now.size()) ++now[kind], ++total;
            }
            if (total > mostTotal) mostTotal = total, mostDefenders = now;
        }
        // Tested after the step, so the frame that ends the battle is counted: an end at frame
        // index 99 gives framesPlayed 100.
        if (BattleFinished()) break;
    }
    const auto wallEnd = std::chrono::steady_clock::now();
    run.result.outcome = ReadBattleOutcome();
    const bool finished = run.result.outcome.finished;
    run.result.unfinished = !finished;
    // A signal that arrives when the battle has just ended does not count as an interruption; the
    // result is complete.
    run.result.interrupted = stop::Requested() && !finished;
    run.result.defenders = mostDefenders;
    run.result.simSeconds = rt.time - replay.start.time;
    run.result.wallMs = std::chrono::duration<double, std::milli>(wallEnd - wallStart).count();
    return run;
}

// Missed clicks are reported even when the recording has no end; the other checks need one.
std::string CompareReplay(const Replay& replay, const ReplayRun& run) {
    std::string diff;
    auto note = [&](const std::string& what) { diff += (diff.empty() ? "" : ", ") + what; };
    if (run.missedClicks) note(std::to_string(run.missedClicks) + " clicks found no button");
    if (!replay.finished) return diff;
    const BattleOutcome& want = replay.outcome;
    const BattleOutcome& got = run.result.outcome;
    // Names the played value first, as in "stars 2 (recorded 3)".
    auto field = [&](const char* name, int64_t recorded, int64_t played) {
        if (recorded != played)
            note(std::string(name) + " " + std::to_string(played) + " (recorded " + std::to_string(recorded) + ")");
    };
    // Win and loss are compared only when the battle ended, as an unfinished run has neither.
    if (run.result.unfinished)
        note("the battle did not end in its " + std::to_string(replay.frames) + " frames");
    else if (got.win != want.win)
        note(std::string("a ") + (got.win ? "win" : "loss") + " (recorded a " + (want.win ? "win" : "loss") + ")");
    field("frames", replay.frames, run.framesPlayed);
    field("stars", want.stars, got.stars);
    field("hearts", want.hearts, got.hearts);
    field("killed", want.killed, got.killed);
    field("missed", want.missed, got.missed);
    field("waves", want.waves, got.waves);
    field("coins", want.coins, got.coins);
    if (want.hash != got.hash) note("hash " + HashText(got.hash) + " (recorded " + HashText(want.hash) + ")");
    return diff;
}

int LoadReplayFile(const std::string& file, Replay& out) {
    std::string why;
    const std::optional<std::string> text = engine::ReadBoundedFile(file, kMaxReplayBytes, why);
    if (!text) {
        std::fprintf(stderr, "bulwark: replay %s %s\n", file.c_str(), why.c_str());
        return 1;
    }
    const ReplayParse parsed = ParseReplay(*text, out);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), parsed.line, parsed.error.c_str());
        return 1;
    }
    return 0;
}

// Returns 0 when the run matches the recording, 1 for a load fault, a window that did not open or
// a different end, and stop::ExitStatus() when a signal cut the battle short.
int RunReplayCommand(const std::string& file, bool json, const BootOptions& boot,
                     const std::function<std::function<void()>(const Replay&)>& window) {
    Replay replay;
    if (int status = LoadReplayFile(file, replay)) return status;
    std::function<void()> afterStep;
    if (window) {
        afterStep = window(replay);
        if (!afterStep) return 1;
    } else {
        headless::Install();
    }
    const ReplayRun run = PlayReplay(replay, boot.contentDir, afterStep);
    // An interrupted run is neither printed nor compared, since its partial figures would differ
    // from the recording anyway.
    if (run.result.interrupted) {
        std::fprintf(stderr, "bulwark: replay stopped by signal %d before the battle ended\n", stop::Signal());
        return stop::ExitStatus();
    }
    std::printf("%s\n", FormatSimResult(run.result, json).c_str());
    const std::string diff = CompareReplay(replay, run);
    if (diff.empty()) return 0;
    std::fprintf(stderr, "bulwark: %s: the replay ended otherwise than the recording: %s\n", file.c_str(),
                 diff.c_str());
    return 1;
}
