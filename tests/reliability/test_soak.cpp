// The monkey on the whole game: random taps and clicks must never break an invariant, and a
// seed must replay the same run.
#include <gtest/gtest.h>

#include "tools/Monkey.h"

namespace {

MonkeyOptions Options(uint32_t seed) {
    MonkeyOptions o;
    o.seed = seed;
    o.contentDir = BULWARK_CONTENT_DIR;
    return o;
}

TEST(Soak, TheSameSeedReplaysTheSameRunAndAnotherSeedDiffers) {
    MonkeyOptions o = Options(11);
    o.frames = 60 * 90;
    const MonkeyReport a = RunMonkey(o), b = RunMonkey(o);
    ASSERT_EQ(a.failure, "");
    EXPECT_EQ(a.frames, o.frames);
    EXPECT_GT(a.battles, 0);
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.clicks, b.clicks);
    EXPECT_EQ(a.sceneChanges, b.sceneChanges);
    o.seed = 12;
    EXPECT_NE(RunMonkey(o).digest, a.digest);
}

TEST(Soak, TwentySecondsOfRandomPlayKeepEveryInvariant) {
    MonkeyOptions o = Options(2024);
    o.wallSeconds = 20.0;
    const MonkeyReport r = RunMonkey(o);
    EXPECT_EQ(r.failure, "");
    EXPECT_GT(r.battles, 1);
    EXPECT_GT(r.clicks, 100);
    EXPECT_GT(r.taps, 100);
    std::printf("monkey: %lld frames, %lld clicks, %lld taps, %lld battles, %lld scene changes\n",
                static_cast<long long>(r.frames), static_cast<long long>(r.clicks), static_cast<long long>(r.taps),
                static_cast<long long>(r.battles), static_cast<long long>(r.sceneChanges));
}

} // namespace
