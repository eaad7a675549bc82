// Which levels and worlds are open, from the stars alone.
#include <gtest/gtest.h>

#include "progression/test_progression_fixture.h"

namespace {

using namespace progression_test;

// Writes star files for chosen worlds, loads the progression model and checks which levels and
// worlds it then reports as open, completed or next to play. Write has to come before Load, since
// the expectations rest on what Load found, and a world with nothing written counts as having no
// stars. Level indexes start at 0, so the thirtieth level of a world is index 29.
TEST_F(ProgressionTest, FreshInstallOpensOnlyTheFirstLevelOfTheFirstWorld) {
    Load();
    const MapManager::InfoLevel* first = World(MAP::map1).GetLevel(0);
    EXPECT_TRUE(first->isUnlocked());
    EXPECT_TRUE(first->isNextLevel());
    EXPECT_FALSE(World(MAP::map1).GetLevel(1)->isUnlocked());
    EXPECT_TRUE(World(MAP::map1).IsUnlocked());
    for (MAP m : {MAP::map1, MAP::map2, MAP::map3, MAP::map4}) {
        EXPECT_EQ(World(m).iTotalStar(), 0);
        EXPECT_EQ(World(m).iTotalLevel(), 30);
        EXPECT_FALSE(World(m).IsComplepted());
        if (m != MAP::map1) {
            EXPECT_FALSE(World(m).IsUnlocked());
        }
    }
}

TEST_F(ProgressionTest, WinningALevelOpensTheNextOne) {
    Write(MAP::map1, StarDocument({3, 1, 2, 1, 2}));
    Load();
    MapManager::Map& world = World(MAP::map1);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_TRUE(world.GetLevel(i)->isUnlocked()) << i;
        EXPECT_FALSE(world.GetLevel(i)->isNextLevel()) << i;
    }
    // Five levels won, indexes 0 to 4, put the next-level marker on index 5, which is open without
    // stars of its own.
    EXPECT_TRUE(world.GetLevel(5)->isUnlocked());
    EXPECT_TRUE(world.GetLevel(5)->isNextLevel());
    EXPECT_FALSE(world.GetLevel(6)->isUnlocked());
    EXPECT_FALSE(world.GetLevel(6)->isNextLevel());
}

TEST_F(ProgressionTest, TheLastLevelOfAWorldAloneOpensTheNextWorld) {
    std::vector<int> lastOnly(30, 0);
    lastOnly[29] = 1;
    Write(MAP::map1, StarDocument(lastOnly));
    Write(MAP::map2, StarDocument(std::vector<int>(29, 3))); // all but the last
    Load();
    // Completion hangs on the last level: one star at index 29 is enough here, while 29 levels
    // with three stars each leave world 2 incomplete and world 3 shut.
    EXPECT_TRUE(World(MAP::map1).IsComplepted());
    EXPECT_TRUE(World(MAP::map2).IsUnlocked());
    EXPECT_FALSE(World(MAP::map2).IsComplepted());
    EXPECT_FALSE(World(MAP::map3).IsUnlocked());
    EXPECT_FALSE(World(MAP::map4).IsUnlocked());
    // A level after a gap is open only once the one before it is won.
    EXPECT_FALSE(World(MAP::map1).GetLevel(28)->isUnlocked());
    EXPECT_FALSE(World(MAP::map1).GetLevel(1)->isUnlocked());
}

TEST_F(ProgressionTest, DebugModeOpensEveryLevelAndWorld) {
    Load();
    // Set after Load, so the unlock answers have to be worked out when asked, not stored while
    // loading.
    dm->eMode = TheDataManager::MODE::debug;
    for (MAP m : {MAP::map1, MAP::map2, MAP::map3, MAP::map4}) {
        EXPECT_TRUE(World(m).IsUnlocked());
        for (const auto& level : World(m).LIST_LEVEL) EXPECT_TRUE(level.isUnlocked());
    }
    EXPECT_FALSE(World(MAP::map1).GetLevel(3)->isNextLevel()); // the marker still follows the stars
}

TEST_F(ProgressionTest, LookupsOfUnknownWorldsGiveNothing) {
    Load();
    EXPECT_EQ(Model().GetMap(static_cast<MAP>(7)), nullptr);
    EXPECT_EQ(Model().GetMapData(static_cast<MAP>(-1)), nullptr);
    ASSERT_NE(Model().GetMapData(MAP::map3), nullptr);
    EXPECT_EQ(Model().GetMapData(MAP::map3)->strName, "Frozen Pass");
    // Names on disk count worlds from 1: map2 gives UserData_2, and index 0 below gives World_1.
    EXPECT_EQ(ThePathDataManager::GetPath_UserData(MAP::map2),
              engine::DataFolder::PersistentDataPath() + "/UserData_2.xml");
    EXPECT_EQ(ThePathDataManager::GetPathWorld(0), "Data/GameData/World_1");
}

} // namespace
