/*
 * Turns one battle into a Replay: Awake settles the seed, fills the header and starts the input
 * recorder, then a listener checks after each step whether the battle has ended. Finish takes the
 * snapshot, stops the recorder and hands the result to KeepReplay. The state sits in one static
 * Recording rather than in the component, so Current and LastFile still answer after the scene is
 * gone. OnDestroy covers a battle that ends without a result.
 */
#include "game/battle/BattleRecorder.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/AppServices.h"
#include "engine/DataFolder.h"
#include "engine/InputRecorder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/progression/TheDataManager.h"

namespace fs = std::filesystem;

namespace {

struct Recording {
    uint64_t ownSeeding = 0; // Random::seedings() after the last battle seeded the generator
    Replay header;           // everything but the events and the end
    bool live = false;
    bool done = false; // the end is in `ended`
    Replay ended;
    std::optional<fs::path> lastFile;
    const BattleRecorder* owner = nullptr;
};

Recording& Rec() {
    static Recording r;
    return r;
}

Replay Snapshot() {
    Replay r = Rec().header;
    r.events = engine::InputRecorder::events();
    r.frames = engine::InputRecorder::frames();
    return r;
}

// The number a kept replay's name starts with, or -1 for another file.
int64_t ReplayNumber(const fs::path& file) {
    const std::string name = file.filename().string();
    // Six digits, a dash and the seven-character ending make 14, the shortest name accepted. The
    // length test must come first, as it keeps size() - 7 from wrapping. "000042-w1-l3.replay"
    // gives 42.
    if (name.size() < 14 || name.compare(name.size() - 7, 7, ".replay") != 0 || name[6] != '-') return -1;
    int64_t n = 0;
    for (size_t i = 0; i < 6; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

} // namespace

Replay BattleRecorder::Current() { return Rec().done ? Rec().ended : Snapshot(); }

std::optional<fs::path> BattleRecorder::LastFile() { return Rec().lastFile; }

fs::path BattleRecorder::Folder() { return engine::DataFolder::Root() / "replays"; }

void BattleRecorder::Awake() {
    Recording& rec = Rec();
    // An unchanged count means nobody seeded since the last battle did. If it was 3 then and is 4
    // now, someone else chose the seed and it is kept.
    const bool seededByOthers = engine::Random::seed() && engine::Random::seedings() != rec.ownSeeding;
    if (!seededByOthers) {
        engine::Random::InitState(static_cast<uint32_t>(engine::Random::Range(0, std::numeric_limits<int32_t>::max())));
        // Read after InitState, so that this seeding counts as the battle's own next time.
        rec.ownSeeding = engine::Random::seedings();
    }

    Replay& h = rec.header;
    h = Replay{};
    h.gameVersion = engine::AppServices::Version();
    // A seed exists on both paths: it was either found above or just set by InitState.
    h.seed = *engine::Random::seed();
    h.draws = engine::Random::drawCount();
    if (const TheDataManager* data = DataRoot()) {
        const ThePlayerData& player = data->THE_PLAYER;
        // Map and level are counted from zero in the player data and from one in the replay.
        // Without player data the Replay defaults stay.
        h.world = static_cast<int32_t>(player.eCurrentMap) + 1;
        h.level = player.iCurrentLevel + 1;
        h.difficulty = player.eDifficuft;
    }
    for (const auto& [key, value] : engine::KeyValueStore::Instance().values())
        if (h.prefs.size() < kMaxReplayPrefs) h.prefs.push_back({key, value});
    engine::InputRecorder::Start();
    h.start = engine::InputRecorder::start();
    rec.live = true;
    rec.done = false;
    rec.lastFile.reset();
    rec.owner = this;
    engine::InputRecorder::SetStepEndListener([this] { StepEnded(); });
}

void BattleRecorder::StepEnded() {
    if (BattleFinished()) Finish(true);
}

void BattleRecorder::OnDestroy() {
    // The recording is shared, so a recorder that no longer owns it must not end a newer battle's.
    // `live` is already false after a normal finish, which prevents a second file.
    if (Rec().owner == this && Rec().live) Finish(false);
    if (Rec().owner == this) Rec().owner = nullptr;
}

void BattleRecorder::Finish(bool finished) {
    Recording& rec = Rec();
    // The snapshot reads the input recorder's events and frames, so it is taken before Stop.
    rec.ended = Snapshot();
    rec.ended.finished = finished;
    if (finished) rec.ended.outcome = ReadBattleOutcome();
    rec.live = false;
    rec.done = true;
    engine::InputRecorder::Stop();
    rec.lastFile = KeepReplay(Folder(), rec.ended, kKeptReplays);
}

std::optional<fs::path> KeepReplay(const fs::path& folder, const Replay& r, int32_t keep) {
    std::error_code ec;
    std::vector<std::pair<int64_t, fs::path>> kept;
    // The error_code forms do not throw on a filesystem error; a folder that can't be opened just
    // gives an empty list, and numbering starts at 1.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (const int64_t n = ReplayNumber(it->path()); n >= 0) kept.emplace_back(n, it->path());
    std::sort(kept.begin(), kept.end());
    const int64_t next = kept.empty() ? 1 : (kept.back().first + 1) % 1000000;
    char name[64];
    std::snprintf(name, sizeof name, "%06lld-w%d-l%d.replay", static_cast<long long>(next), r.world, r.level);
    const fs::path file = folder / name;
    // Old replays are removed only after this write succeeds, so a failure costs none of them.
    if (!engine::DataFolder::WriteAllText(file, WriteReplay(r))) {
        engine::Log::Error("cannot write the replay " + file.string());
        return std::nullopt;
    }
    kept.emplace_back(next, file);
    // Numbers wrap after 999999: the newest is the one just written, whatever its number.
    std::stable_partition(kept.begin(), kept.end(), [&](const auto& k) { return k.second != file; });
    // Comparing first keeps the unsigned subtraction from wrapping. With 21 files and `keep` at 20
    // the excess is 1, and the front of the list, the lowest number, goes.
    const size_t excess = kept.size() > static_cast<size_t>(keep) ? kept.size() - static_cast<size_t>(keep) : 0;
    for (size_t i = 0; i < excess; ++i) engine::DataFolder::Delete(kept[i].second);
    return file;
}
