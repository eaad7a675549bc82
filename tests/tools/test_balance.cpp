#include <gtest/gtest.h>

#include <zlib.h>

#include "tools/BalanceCommand.h"

namespace {

uint32_t Be32(const std::vector<uint8_t>& v, size_t at) {
    return uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
}

}  // namespace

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
    o.bot = "idle";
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
