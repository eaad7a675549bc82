// A replay: one battle as its seed, what the battle reads besides the player (difficulty, world,
// level, the stored keys, the clock, the pointer, the screen) and every input from outside with
// the frame it came before; and how it ended, so that playing it again can be checked.
//
// The file is text, one item a line, in this order:
//   bulwark-replay 1
//   game VERSION
//   seed N DRAWS       (the generator as InitState(N) and DRAWS draws after it)
//   world W            (1-based)
//   level L            (1-based)
//   difficulty easy|normal|hard
//   clock TIME UNSCALED FRAMECOUNT
//   pointer held|free placed|unplaced X Y
//   screen WIDTH HEIGHT
//   pref int KEY VALUE | pref text KEY VALUE     (any number, keys in order, each once)
//   FRAME EVENT...     (frames never going back; see ReplayEvent kinds below)
//   end FRAMES unfinished | end FRAMES win|lose stars S hearts H killed K missed M waves W coins C hash HEX
// Events: FRAME down|up|move X Y, FRAME key CODE MOD, FRAME pad CODE, FRAME focus 0|1 (every
// input kind by its name and fields, engine::InputEventInfo), FRAME click ORDINAL PATH, FRAME tap X Y, FRAME screen W H, FRAME step SECONDS.
//
// A replay comes from outside (a bug report), so the reader trusts nothing: every line, number
// and bound is checked and the first fault is named with its line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputRecorder.h"
#include "engine/KeyValueStore.h"
#include "game/battle/BattleDigest.h"
#include "game/foundation/TheEnumManager.h"

constexpr int32_t kReplayVersion = 1;
constexpr size_t kMaxReplayBytes = 4u << 20;
constexpr size_t kMaxReplayEvents = 200000;
constexpr int32_t kMaxReplayFrames = 60 * 86400; // a day at 60 frames a second
constexpr size_t kMaxReplayPrefs = 256;
constexpr int64_t kMaxReplayDraws = 100000000;

struct ReplayPref {
    std::string key;
    engine::KeyValueStore::Value value;
};

struct Replay {
    std::string gameVersion;
    uint32_t seed = 0;
    uint64_t draws = 0;
    int32_t world = 1; // 1-based
    int32_t level = 1; // 1-based
    TheEnumManager::DIFFICUFT difficulty = TheEnumManager::DIFFICUFT::Easy;
    engine::RecordedStart start;
    std::vector<ReplayPref> prefs; // sorted by key
    std::vector<engine::RecordedEvent> events;
    int32_t frames = 0; // steps the battle ran
    bool finished = false;
    BattleOutcome outcome; // when finished
};

std::string WriteReplay(const Replay& r);

struct ReplayParse {
    bool ok = false;
    int32_t line = 0; // of the fault, from 1
    std::string error;
};
ReplayParse ParseReplay(const std::string& text, Replay& out);
