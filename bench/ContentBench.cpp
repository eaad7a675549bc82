/*
 * Times LevelLibrary::DefineAll for the game's worlds and levels, once per run in the same
 * process, and prints the median in milliseconds.
 */
#include "ContentBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchUtil.h"
#include "game/battle/LevelLibrary.h"
#include "game/foundation/TheEnumManager.h"
#include "game/scenes/FrontEndScenes.h"

namespace bench {

int RunLevelCheckBench(const std::vector<std::string>& args) {
    // Text that is not a number gives 0 from atoi and is raised to 1, so there is at least one
    // sample for the median.
    const int runs = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        LevelLibrary::SetContentDir(BULWARK_CONTENT_DIR); // forgets the files read before
        const auto t0 = std::chrono::steady_clock::now();
        LevelLibrary::DefineAll(TheEnumManager::Count<TheEnumManager::MAP>, scenes::kLevelsPerWorld);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("startup_level_check_ms %.2f\n", Percentile(ms, 0.5));
    return 0;
}

} // namespace bench
