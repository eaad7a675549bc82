#include <gtest/gtest.h>

#include <zlib.h>

#include "tools/BalanceCommand.h"

namespace {

uint32_t Be32(const std::vector<uint8_t>& v, size_t at) {
    return uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
}

} // namespace

// The encoder's chunks carry correct CRCs and its deflate stream inflates back to the rows.
TEST(BalancePng, EncodesPixelsThatInflateBack) {
    const int w = 3, h = 2;
    std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto png = EncodePng(w, h, rgb);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    std::vector<uint8_t> idat;
    for (size_t at = 8; at < png.size();) {
        uint32_t len = Be32(png, at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        uint32_t crc = crc32(0, png.data() + at + 4, len + 4);
        EXPECT_EQ(crc, Be32(png, at + 8 + len)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Be32(png, at + 8), uint32_t(w));
            EXPECT_EQ(Be32(png, at + 12), uint32_t(h));
        }
        if (type == "IDAT") idat.assign(png.begin() + at + 8, png.begin() + at + 8 + len);
        at += 12 + len;
    }
    std::vector<uint8_t> raw(h * (w * 3 + 1) + 16);
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &size, idat.data(), idat.size()), Z_OK);
    ASSERT_EQ(size, uLongf(h * (w * 3 + 1)));
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(raw[y * (w * 3 + 1)], 0);
        for (int i = 0; i < w * 3; ++i) EXPECT_EQ(raw[y * (w * 3 + 1) + 1 + i], rgb[y * w * 3 + i]);
    }
    EXPECT_THROW(EncodePng(2, 2, rgb), std::invalid_argument);
}

// Real child processes of the game executable: idle loses, and the report says so.
TEST(Balance, PlaysLevelsInChildProcessesAndReportsThem) {
    BalanceOptions o;
    o.exe = BULWARK_BINARY;
    o.contentDir = BULWARK_CONTENT_DIR;
    o.bots = {"idle"};
    o.seeds = 2;
    o.difficulties = {"easy", "hard"};
    o.worlds = {1};
    o.levels = {1, 2};
    o.progress = false;
    auto runs = RunBalance(o);
    ASSERT_EQ(runs.size(), 8u);
    for (const auto& r : runs) {
        EXPECT_TRUE(r.finished) << r.error;
        EXPECT_FALSE(r.win);
        EXPECT_EQ(r.hearts, 0);
    }
    std::string md = BalanceMarkdown(runs, o);
    EXPECT_NE(md.find("| 1 | 2 | 0 % / 0.0 | 0 % / 0.0 |"), std::string::npos) << md;
    // Levels 1 and 2 lie in the first third of the world; the other thirds have no runs.
    EXPECT_NE(md.find("| 1 | 0.0 / - / - | 0.0 / - / - |"), std::string::npos) << md;
    EXPECT_EQ(BalanceChartPng(runs, o).at(1), 'P');
    EXPECT_EQ(md.find("## Build mix"), std::string::npos) << "the idle bot builds nothing";

    // The build mix adds up every run's defenders, the largest share first.
    runs[0].defenders = {{"rocket", 3}, {"cannon", 1}};
    runs[1].defenders = {{"rocket", 3}, {"cannon_airplane", 2}, {"cannon", 1}};
    md = BalanceMarkdown(runs, o);
    const size_t rocket = md.find("| rocket | 6 | 60.0 % |"), cannon = md.find("| cannon | 2 | 20.0 % |");
    EXPECT_NE(rocket, std::string::npos) << md;
    EXPECT_NE(cannon, std::string::npos) << md;
    EXPECT_LT(rocket, cannon);

    o.exe = "/nonexistent/bulwark";
    EXPECT_THROW(RunBalance(o), std::runtime_error);
}

// A made-up set of runs whose curve and goals are known: the report's tables, chart and goal
// checks follow them.
TEST(BalanceReport, CurveChartAndTargetsFollowTheRuns) {
    BalanceOptions o;
    o.bots = {"basic", "strong"};
    o.seeds = 1;
    o.difficulties = {"normal"};
    o.worlds = {1};
    std::vector<BalanceRun> runs;
    for (const std::string& bot : o.bots)
        for (int32_t l = 1; l <= 30; ++l) {
            BalanceRun r;
            r.bot = bot;
            r.difficulty = "normal";
            r.world = 1;
            r.level = l;
            r.seed = 1;
            r.finished = true;
            // basic loses the first ten levels and wins the rest: its curve rises by 100 points.
            r.win = bot == "strong" || l > 10;
            r.hearts = r.win ? 10 : 0;
            // strong builds rockets everywhere but on level 7, where cannons lead; a tie on
            // level 8 leaves the level to no kind.
            r.defenders = {{"rocket", 4}, {"cannon", l == 7 ? 6 : l == 8 ? 4 : 1}, {"soldier_lazer", 0}};
            runs.push_back(r);
        }
    const std::string md = BalanceMarkdown(runs, o);
    EXPECT_NE(md.find("| 1 | normal | 0 / 100 / 100 | 100 / 100 / 100 |"), std::string::npos) << md;
    EXPECT_NE(md.find("## Bot `basic`"), std::string::npos);
    EXPECT_NE(md.find("| cannon | 38 | 24.1 % | 1 |"), std::string::npos) << md;

    std::map<std::string, BalanceTarget> goals;
    for (const BalanceTarget& t : BalanceTargets(runs, o)) goals[t.goal] = t;
    const auto& w1 = goals.at("basic wins at least 95 % of world 1 on normal");
    EXPECT_FALSE(w1.met);
    EXPECT_EQ(w1.now, "67 %");
    const auto& rise = goals.at("basic's normal win rate never rises more than 10 points from one third to the next");
    EXPECT_FALSE(rise.met);
    EXPECT_EQ(rise.now, "largest rise +100 points (third 1.1 to 1.2)");
    EXPECT_TRUE(goals.at("strong wins at least 98 % of every world on normal").met);
    const auto& most = goals.at("every kind is strong's most built on at least one level");
    EXPECT_FALSE(most.met);
    EXPECT_EQ(most.now, "never: soldier_lazer");
    EXPECT_FALSE(goals.at("every kind is at least 8 % of strong's defenders").met);
    EXPECT_EQ(goals.count("strong wins at least 85 % of hard"), 0u) << "hard was not played";
    EXPECT_EQ(goals.count("idle loses every level"), 0u) << "idle did not play";

    // One line per bot and difficulty, with a point per third; basic's first point lies on 0 %.
    const std::string svg = BalanceCurveSvg(runs, o);
    size_t lines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u);
    const size_t basic = svg.find("stroke-dasharray=\"8 5\" points=\"");
    ASSERT_NE(basic, std::string::npos) << svg;
    const std::string first = svg.substr(basic + 31, svg.find(' ', basic + 31) - basic - 31);
    EXPECT_EQ(first.substr(first.find(',') + 1), "340.0") << "0 % sits on the bottom axis";
    EXPECT_NE(svg.find(">basic normal<"), std::string::npos);
}
