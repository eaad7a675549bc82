// The strong bot plays real levels headless through the player's actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/TempDir.h"
#include "tools/Simulator.h"

namespace {

SimResult Play(int32_t world, int32_t level, TheEnumManager::DIFFICUFT difficulty, uint32_t seed) {
    SimOptions o;
    o.world = world;
    o.level = level;
    o.difficulty = difficulty;
    o.bot = "strong";
    o.seed = seed;
    o.contentDir = BULWARK_CONTENT_DIR;
    return RunSimulation(o);
}

// It builds, upgrades and starts the waves by itself.
TEST(StrongBot, WinsEarlyLevelsAndASeedFixesTheOutcome) {
    using TheEnumManager::DIFFICUFT;
    const struct {
        int32_t world, level;
        DIFFICUFT difficulty;
    } cases[] = {{1, 1, DIFFICUFT::Easy}, {1, 1, DIFFICUFT::Hard}, {2, 1, DIFFICUFT::Easy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " level " << c.level);
        const SimResult r = Play(c.world, c.level, c.difficulty, 3);
        EXPECT_TRUE(r.outcome.win);
        EXPECT_GT(r.outcome.hearts, 0);
        EXPECT_GT(r.outcome.killed, 0);
        const SimResult again = Play(c.world, c.level, c.difficulty, 3);
        EXPECT_EQ(again.outcome.hearts, r.outcome.hearts);
        EXPECT_EQ(again.outcome.killed, r.outcome.killed);
        EXPECT_EQ(again.outcome.coins, r.outcome.coins);
        EXPECT_EQ(again.simSeconds, r.simSeconds);
    }
}

// A simulation reads the one level it plays: a broken file elsewhere does not stop it, its own does.
TEST(StrongBot, ASimulationChecksTheLevelItPlaysAndNoOther) {
    namespace fs = std::filesystem;
    engine::TempDir temp("bulwark-sim-content");
    const fs::path content = temp.path() / "content";
    fs::copy(BULWARK_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "Data/Levels/World_1/Level_2.json", std::ios::trunc) << "{";
    SimOptions o;
    o.world = 1;
    o.level = 1;
    o.difficulty = TheEnumManager::DIFFICUFT::Easy;
    o.bot = "strong";
    o.seed = 3;
    o.contentDir = content;
    EXPECT_TRUE(RunSimulation(o).outcome.win);
    o.level = 2;
    EXPECT_ANY_THROW(RunSimulation(o));
}

} // namespace
