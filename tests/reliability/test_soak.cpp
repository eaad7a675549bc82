// The monkey on the whole game: random taps and clicks must never break an invariant, and a
// seed must replay the same run.
#include <gtest/gtest.h>

#include "engine/AppServices.h"
#include "engine/Time.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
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

// Whatever an earlier run or test left in the process, a run starts as from a fresh start: a
// leftover subscriber of the event bus hears nothing of it.
TEST(Soak, ARunIsTheSameAfterAnotherLeftTheProcessChanged) {
    struct Ear {
        int heard = 0;
        void Hear() { ++heard; }
    } ear;
    MonkeyOptions o = Options(11);
    o.frames = 60 * 30;
    const MonkeyReport clean = RunMonkey(o);
    ASSERT_GT(clean.battles, 0);
    TheEventManager::OnShowPopup.Subscribe(&ear, &Ear::Hear);
    TheEventManager::OnStartLevel.Subscribe(&ear, &Ear::Hear);
    engine::Time::timeScale(0.25f);
    engine::AppServices::Quit();
    TheAdsManager::bShowOneTime = true;
    TheAdsManager::iNextVideoGift = 4;
    const MonkeyReport after = RunMonkey(o);
    TheEventManager::OnShowPopup.Unsubscribe(&ear, &Ear::Hear);
    TheEventManager::OnStartLevel.Unsubscribe(&ear, &Ear::Hear);
    EXPECT_EQ(after.failure, "");
    EXPECT_EQ(after.digest, clean.digest);
    EXPECT_EQ(after.sceneChanges, clean.sceneChanges);
    EXPECT_EQ(ear.heard, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the run puts the process back when it ends";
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
