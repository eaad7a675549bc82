// The star files: first-run copy, reading, rewriting, recovery from damage, atomic saves.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "engine/Xml.h"
#include "game/progression/TheLoadXmlManager.h"
#include "progression/test_progression_fixture.h"

namespace {

using namespace progression_test;
using DIFFICUFT = TheEnumManager::DIFFICUFT;

TEST_F(ProgressionTest, InitialFilesHoldThirtyUnwonLevelsPerWorld) {
    for (int i = 0; i < 4; ++i) {
        engine::XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromString(Initial(static_cast<MAP>(i))));
        std::string fault;
        auto levels = TheLoadXmlManager::ParseStarDocument(doc, static_cast<MAP>(i), &fault);
        ASSERT_TRUE(levels) << fault;
        ASSERT_EQ(levels->size(), 30u);
        for (const auto& level : *levels) {
            EXPECT_EQ(level.iStar, 0);
            EXPECT_EQ(level.eDifficuft, DIFFICUFT::Easy);
        }
    }
}

TEST_F(ProgressionTest, FirstRunCopyKeepsExistingFilesAndLoadsInRealTime) {
    Write(MAP::map2, StarDocument({3, 2}));
    engine::Time::timeScale(0.f);  // the load waits in real time, so a paused game still loads
    InitDataToSDAndroid* copy = InitDataToSDAndroid::Create(InitDataToSDAndroid::LoadInitialStarFiles(BULWARK_CONTENT_DIR));
    EXPECT_EQ(InitDataToSDAndroid::Instance, copy);
    EXPECT_TRUE(copy->m_bLoadDataDone);
    for (MAP m : {MAP::map1, MAP::map3, MAP::map4}) EXPECT_EQ(ReadText(StarFile(m)), Initial(m));
    EXPECT_EQ(ReadText(StarFile(MAP::map2)), StarDocument({3, 2}));

    engine::Runtime::Current().Advance(0.1f);
    EXPECT_TRUE(Model().LIST_MAP.empty());
    engine::Runtime::Current().Advance(0.2f);
    ASSERT_EQ(Model().LIST_MAP.size(), 4u);
    EXPECT_TRUE(engine::Log::Contains("LOAD DONE"));
    EXPECT_EQ(World(MAP::map2).iTotalStar(), 5);
    EXPECT_EQ(World(MAP::map1).iTotalStar(), 0);
}

TEST_F(ProgressionTest, ReadsFieldsByPositionWhateverTheElementNames) {
    // Difficulty counted from 1; below 1 reads Easy, above 3 reads Hard. Stars are kept as read.
    Write(MAP::map1,
          "<Root a=\"x\"><L><P> 0 </P><Q>3</Q></L><L><P>1</P><Q>2</Q></L><L><P>2</P><Q>1</Q></L>"
          "<L><P>3</P><Q>0</Q></L><L><P>-4</P><Q>1</Q></L><L><P>9</P><Q>2</Q></L></Root>");
    Load();
    const struct { DIFFICUFT difficulty; int stars; } want[] = {
        {DIFFICUFT::Easy, 3}, {DIFFICUFT::Easy, 2}, {DIFFICUFT::Normal, 1},
        {DIFFICUFT::Hard, 0}, {DIFFICUFT::Easy, 1}, {DIFFICUFT::Hard, 2}};
    ASSERT_EQ(World(MAP::map1).iTotalLevel(), 6);
    for (int i = 0; i < 6; ++i) {
        const MapManager::InfoLevel* level = World(MAP::map1).GetLevel(i);
        EXPECT_EQ(level->iLevel, i);
        EXPECT_EQ(level->eMap, MAP::map1);
        EXPECT_EQ(level->eDifficuft, want[i].difficulty) << "level " << i;
        EXPECT_EQ(level->iStar, want[i].stars) << "level " << i;
    }
    EXPECT_EQ(World(MAP::map1).GetLevel(6), nullptr);
    EXPECT_EQ(World(MAP::map1).GetLevel(-1), nullptr);
}

TEST_F(ProgressionTest, SaveRewritesTheCurrentWorldAndKeepsTheDocumentsShape) {
    Write(MAP::map2,
          "<?xml version=\"1.0\"?>\n<Stars v=\"2\">\n  <A>\n    <D>1</D>\n    <S>3</S>\n  </A>\n  <A>\n    <D>3</D>\n"
          "    <S>2</S>\n  </A>\n  <A>\n    <D>2</D>\n    <S>2</S>\n  </A>\n</Stars>\n");
    Load();
    dm->THE_PLAYER.eCurrentMap = MAP::map2;
    MapManager::Map& world = World(MAP::map2);
    // A replay won with fewer stars on an easier difficulty stores both, and the total drops.
    world.GetLevel(0)->iStar = 1;
    world.GetLevel(0)->eDifficuft = DIFFICUFT::Normal;
    world.LIST_LEVEL.pop_back();  // an element the model does not know is reset on save
    const std::string world1Before = ReadText(StarFile(MAP::map1));
    ASSERT_TRUE(Model().Save(MAP::map2));

    EXPECT_EQ(ReadText(StarFile(MAP::map2)),
              "<?xml version=\"1.0\"?>\n<Stars v=\"2\">\n  <A>\n    <D>2</D>\n    <S>1</S>\n  </A>\n  <A>\n    <D>3</D>\n"
              "    <S>2</S>\n  </A>\n  <A>\n    <D>1</D>\n    <S>0</S>\n  </A>\n</Stars>\n");
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), world1Before);
    EXPECT_TRUE(engine::Log::Contains("SAVE STAR DONE !"));
    EXPECT_TRUE(engine::Log::Contains("SAVE DONE: map2"));
}

TEST_F(ProgressionTest, DebugModeSavesNothing) {
    Load();
    dm->eMode = TheDataManager::MODE::debug;
    World(MAP::map1).GetLevel(0)->iStar = 3;
    EXPECT_FALSE(Model().Save(MAP::map1));
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), Initial(MAP::map1));
    EXPECT_FALSE(engine::Log::Contains("SAVE STAR DONE !"));
}

TEST_F(ProgressionTest, DamagedFileRestoresThatWorldOnlyAndKeepsTheDamagedCopy) {
    const std::string good = StarDocument({3, 3, 1});
    const std::string truncated = good.substr(0, good.size() / 2);
    std::string abc = StarDocument({3});
    abc.replace(abc.find("<Star>3"), 7, "<Star>abc");
    const struct { const char* what; std::string text; bool exists; } cases[] = {
        {"truncated", truncated, true},
        {"not XML", "stars: 3 3 1", true},
        {"field abc", abc, true},
        {"empty", "", true},
        {"a level with one field", "<W><L><D>1</D></L></W>", true},
        {"missing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Write(MAP::map1, StarDocument({2, 2}));
        Write(MAP::map3, StarDocument({1}));
        CopyInitialFiles();
        if (c.exists) Write(MAP::map2, c.text);
        else fs::remove(StarFile(MAP::map2));

        Model().Init();
        EXPECT_EQ(World(MAP::map2).iTotalLevel(), 30);
        EXPECT_EQ(World(MAP::map2).iTotalStar(), 0);
        EXPECT_EQ(World(MAP::map1).iTotalStar(), 4);
        EXPECT_EQ(World(MAP::map3).iTotalStar(), 1);
        EXPECT_EQ(ReadText(StarFile(MAP::map2)), Initial(MAP::map2));
        const fs::path aside = StarFile(MAP::map2).string() + ".damaged";
        EXPECT_EQ(fs::exists(aside), c.exists);
        if (c.exists) EXPECT_EQ(ReadText(aside), c.text);
        EXPECT_TRUE(engine::Log::Contains(StarFile(MAP::map2).string()));
    }
}

TEST_F(ProgressionTest, DamageFoundAtSaveTimeIsSetAsideAndTheVictoryStillStored) {
    Load();
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    Write(MAP::map1, "<World><Level>");
    World(MAP::map1).GetLevel(0)->iStar = 2;
    ASSERT_TRUE(Model().Save(MAP::map1));
    EXPECT_EQ(ReadText(StarFile(MAP::map1).string() + ".damaged"), "<World><Level>");
    EXPECT_EQ(TheLoadXmlManager::LoadStarWorldfromXml(MAP::map1)[0].iStar, 2);
}

// A write cut short (here by the file-size limit) leaves the old file whole and no temp file.
TEST_F(ProgressionTest, InterruptedSaveLeavesTheOldFileIntact) {
    Write(MAP::map1, StarDocument({1, 1}));
    Load();
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    World(MAP::map1).GetLevel(2)->iStar = 3;

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = Model().Save(MAP::map1);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(engine::Log::Contains("SAVE STAR DONE !"));
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), StarDocument({1, 1}));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ProgressionTest, FieldsMustBeWholeDecimalIntegers) {
    const struct { const char* text; std::optional<int32_t> value; } cases[] = {
        {"3", 3}, {" \n 2\t", 2}, {"-1", -1}, {"abc", std::nullopt}, {"", std::nullopt},
        {"2x", std::nullopt}, {"1.5", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(TheLoadXmlManager::ParseField(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
