// Records every battle as a replay (see ReplayFile.h) and keeps the last ones in the data
// folder's "replays" folder, so any battle can be played again and a bug report is a file.
//
// It lives in the battle scene and comes first in it: on Awake it fixes the battle's randomness
// and starts the input recorder, so that everything the battle draws and reads is covered. A
// generator that a tool, a test or a replay seeded goes on as it stands and is recorded as its
// seed and the draws since; otherwise (the game's own run, seeded by the system or by the last
// battle) the battle draws a new seed from it and starts it afresh. The file is written at the end of the step in which the battle was
// won or lost (with its outcome), or when the scene goes without an end (unfinished).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/Component.h"
#include "game/battle/ReplayFile.h"

class BattleRecorder : public engine::Component {
public:
    static constexpr int32_t kKeptReplays = 20;

    // The battle recorded now (its end as far as it went), or the last one.
    static Replay Current();
    // The file the last battle went to, if it was written.
    static std::optional<std::filesystem::path> LastFile();
    // The data folder's replay folder.
    static std::filesystem::path Folder();

    void Awake() override;
    void OnDestroy() override;

private:
    void StepEnded();
    void Finish(bool finished);
};

// Writes `r` into `folder` as the next numbered file (NNNNNN-wW-lL.replay) and removes the
// oldest until `keep` are left. The path written, or nothing when it could not be written.
std::optional<std::filesystem::path> KeepReplay(const std::filesystem::path& folder, const Replay& r, int32_t keep);
