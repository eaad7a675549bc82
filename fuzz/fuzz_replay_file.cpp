// Replays come from bug reports: any bytes must parse or be refused with the line of the fault,
// and what parses must write back to text that parses to the same replay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/battle/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay r;
    const ReplayParse p = ParseReplay(text, r);
    if (!p.ok) {
        if (p.error.empty() || (p.line <= 0 && text.size() <= kMaxReplayBytes)) __builtin_trap();
        return 0;
    }
    Replay again;
    const std::string written = WriteReplay(r);
    if (!ParseReplay(written, again).ok || WriteReplay(again) != written || again.events != r.events) __builtin_trap();
    return 0;
}
