/*
 * Times star-file reading in two passes and prints a median for each. The first parses generated
 * documents held in memory, so disk access stays out of the per-level figure. The second sets up a
 * temporary data folder, copies the initial star files, then times loading every world in turn.
 */
#include "StarFileBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "engine/Xml.h"
#include "game/battle/LevelLibrary.h"
#include "game/progression/InitDataToSDAndroid.h"
#include "game/progression/TheLoadXmlManager.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string Document(int levels) {
    std::string xml = "<World>\n";
    for (int i = 0; i < levels; ++i)
        xml += "  <Level>\n    <Difficulty>2</Difficulty>\n    <Star>3</Star>\n  </Level>\n";
    return xml + "</World>\n";
}

} // namespace

int RunStarFileBench(const std::vector<std::string>& args) {
    // Text that is not a number gives 0 from atoi and is raised to 1, so the medians have at least
    // one sample.
    const int runs = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
    engine::Log::SetEcho(false);
    for (int levels : {1000, 10000, 100000}) {
        const std::string text = Document(levels);
        std::vector<double> us;
        for (int i = 0; i < runs; ++i) {
            const auto t0 = Clock::now();
            engine::XmlDocument doc;
            std::string fault;
            // Throwing ends the benchmark, so a refused document never yields a figure.
            if (!doc.LoadFromString(text, &fault) ||
                !TheLoadXmlManager::ParseStarDocument(doc, TheEnumManager::MAP::map1, &fault))
                throw std::runtime_error("star document refused: " + fault);
            // Milliseconds to microseconds, shared over the levels: 50 ms for 10000 levels gives
            // 5.
            us.push_back(MsSince(t0) * 1000.0 / levels);
        }
        std::printf("star_parse_us_per_level_n%d %.3f\n", levels, Percentile(us, 0.5));
    }

    const engine::TempDir data("bulwark-bench-stars");
    // The root must be set before the copy and the loads below. Both stay outside the timed loop.
    engine::DataFolder::SetRoot(data.path());
    LevelLibrary::SetContentDir(BULWARK_CONTENT_DIR);
    InitDataToSDAndroid::CopyMissingFiles(InitDataToSDAndroid::LoadInitialStarFiles(BULWARK_CONTENT_DIR));
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        for (int world = 0; world < TheEnumManager::Count<TheEnumManager::MAP>; ++world)
            TheLoadXmlManager::LoadStarWorldfromXml(static_cast<TheEnumManager::MAP>(world));
        ms.push_back(MsSince(t0));
    }
    std::printf("startup_star_files_ms %.3f\n", Percentile(ms, 0.5));
    return 0;
}

} // namespace bench
