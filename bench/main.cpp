// bulwark_bench: the game's performance figures, one "name value" line per figure.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "BattleBench.h"
#include "ContentBench.h"
#include "OverheadBench.h"
#include "SaveBench.h"
#include "StarFileBench.h"

namespace {

// Adjacent literals join into one string. It goes to stderr, which keeps usage text out of the
// figures on stdout.
const char* kUsage = "usage: bulwark_bench overhead [N...]   game components against a plain loop, per frame\n"
                     "       bulwark_bench sim [RUNS]        game frames and bot decisions of a simulated battle\n"
                     "       bulwark_bench alloc             heap allocations per frame of a steady battle\n"
                     "       bulwark_bench window            start-up, frame times and peak memory under Xvfb\n"
                     "       bulwark_bench levels [RUNS]     reading and checking every level file at start-up\n"
                     "       bulwark_bench stars [RUNS]      reading star files, per level and at start-up\n"
                     "       bulwark_bench save [SAVES]      frame times of frames that save the store\n";

} // namespace

// Picks the benchmark by the first argument and returns its result as the exit code. A missing or
// unknown command gives 2, and a standard exception gives 1.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string cmd = argv[1];
    // Starts after the command name, so a benchmark sees its own first option as args[0]. With
    // argc at 2 the range is empty, and the check above rules out anything smaller.
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (cmd == "overhead") return bench::RunOverheadBench(args);
        if (cmd == "sim") return bench::RunSimSplitBench(args);
        if (cmd == "alloc") return bench::RunAllocBench(args);
        if (cmd == "levels") return bench::RunLevelCheckBench(args);
        if (cmd == "stars") return bench::RunStarFileBench(args);
        if (cmd == "save") return bench::RunSaveBench(args);
        if (cmd == "window") return bench::RunWindowBench(argv[0], args);
        // This command and the next are accepted but left out of the usage text.
        if (cmd == "startup-child") return bench::RunStartupChild(args);
        if (cmd == "battle-child") return bench::RunBattleChild(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bulwark_bench: %s\n", e.what());
        return 1;
    }
    // Reached only when no command matched, since each match returns from inside the try block.
    std::fputs(kUsage, stderr);
    return 2;
}
