// The star files: first-run copy, reading, rewriting, recovery from damage, atomic saves.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>

#include "engine/Xml.h"
#include "game/progression/TheLoadXmlManager.h"
#include "game/progression/VictoryJournal.h"
#include "progression/test_progression_fixture.h"

namespace {

using namespace progression_test;
using DIFFICUFT = TheEnumManager::DIFFICUFT;

// Parses the initial files directly, without the copy step or the model. Other tests here depend
// on what it checks: levels a file lacks, and worlds whose file is damaged, fall back to these
// thirty Easy levels with no stars.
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
    // Written before the copy runs, so the copy has to skip it. Its 3 + 2 stars are recognised
    // again as the total of 5 once the model is loaded.
    Write(MAP::map2, StarDocument({3, 2}));
    engine::Time::timeScale(0.f); // the load waits in real time, so a paused game still loads
    InitDataToSDAndroid* copy =
        InitDataToSDAndroid::Create(InitDataToSDAndroid::LoadInitialStarFiles(BULWARK_CONTENT_DIR));
    EXPECT_EQ(InitDataToSDAndroid::Instance, copy);
    // The files are already in place when Create returns; only the loading of the model waits.
    EXPECT_TRUE(copy->m_bLoadDataDone);
    for (MAP m : {MAP::map1, MAP::map3, MAP::map4}) EXPECT_EQ(ReadText(StarFile(m)), Initial(m));
    EXPECT_EQ(ReadText(StarFile(MAP::map2)), StarDocument({3, 2}));

    // Brackets the delay: after 0.1 s the model is still empty, and by 0.3 s in total it holds the
    // four worlds.
    engine::Runtime::Current().Advance(0.1f);
    EXPECT_TRUE(Model().LIST_MAP.empty());
    engine::Runtime::Current().Advance(0.2f);
    ASSERT_EQ(Model().LIST_MAP.size(), 4u);
    EXPECT_TRUE(engine::Log::Contains("LOAD DONE"));
    EXPECT_EQ(World(MAP::map2).iTotalStar(), 5);
    EXPECT_EQ(World(MAP::map1).iTotalStar(), 0);
}

TEST_F(ProgressionTest, ReadsFieldsByPositionWhateverTheElementNames) {
    // Difficulty counted from 1; below 1 reads Easy, above 3 reads Hard. Levels the file lacks
    // come from the initial copy: never won.
    Write(MAP::map1, "<Root a=\"x\"><L><P> 0 </P><Q>3</Q></L><L><P>1</P><Q>2</Q></L><L><P>2</P><Q>1</Q></L>"
                     "<L><P>3</P><Q>0</Q></L><L><P>-4</P><Q>1</Q></L><L><P>9</P><Q>2</Q></L></Root>");
    Load();
    const struct {
        DIFFICUFT difficulty;
        int stars;
    } want[] = {{DIFFICUFT::Easy, 3}, {DIFFICUFT::Easy, 2}, {DIFFICUFT::Normal, 1},
                {DIFFICUFT::Hard, 0}, {DIFFICUFT::Easy, 1}, {DIFFICUFT::Hard, 2}};
    ASSERT_EQ(World(MAP::map1).iTotalLevel(), 30);
    // Indexes 0 to 5 are compared with the written list, 6 to 29 with the initial copy. For
    // example, the third level holds 2 and 1, which reads as Normal with one star.
    for (int i = 0; i < 30; ++i) {
        const MapManager::InfoLevel* level = World(MAP::map1).GetLevel(i);
        EXPECT_EQ(level->iLevel, i);
        EXPECT_EQ(level->eMap, MAP::map1);
        EXPECT_EQ(level->eDifficuft, i < 6 ? want[i].difficulty : DIFFICUFT::Easy) << "level " << i;
        EXPECT_EQ(level->iStar, i < 6 ? want[i].stars : 0) << "level " << i;
    }
    // An index past either end gives null, so callers can probe for a level without knowing the
    // count.
    EXPECT_EQ(World(MAP::map1).GetLevel(30), nullptr);
    EXPECT_EQ(World(MAP::map1).GetLevel(-1), nullptr);
}

// A document of 30 levels named A, D and S under <Stars v="2">, level i holding `fields[i]`
// (difficulty, stars) and 1, 0 past the list.
std::string ShapedDocument(const std::vector<std::pair<int, int>>& fields) {
    std::string xml = "<?xml version=\"1.0\"?>\n<Stars v=\"2\">\n";
    for (size_t i = 0; i < 30; ++i) {
        const auto [d, s] = i < fields.size() ? fields[i] : std::pair<int, int>{1, 0};
        xml += "  <A>\n    <D>" + std::to_string(d) + "</D>\n    <S>" + std::to_string(s) + "</S>\n  </A>\n";
    }
    return xml + "</Stars>\n";
}

TEST_F(ProgressionTest, SaveRewritesTheCurrentWorldAndKeepsTheDocumentsShape) {
    // The element names and root attribute differ from those of the initial files, so a save that
    // rebuilt the document from a fixed template would fail the text comparison below.
    Write(MAP::map2, ShapedDocument({{1, 3}, {3, 2}, {2, 2}}));
    Load();
    dm->THE_PLAYER.eCurrentMap = MAP::map2;
    MapManager::Map& world = World(MAP::map2);
    // A replay won with fewer stars on an easier difficulty stores both, and the total drops.
    world.GetLevel(0)->iStar = 1;
    // The file counts difficulty from 1, so Normal is written as 2 and level 0 goes from {1, 3} to
    // {2, 1}.
    world.GetLevel(0)->eDifficuft = DIFFICUFT::Normal;
    // These two stars must not reach the file: the level leaves the model with pop_back, and its
    // element is written as 1, 0.
    world.GetLevel(29)->iStar = 2;
    world.LIST_LEVEL.pop_back(); // an element the model does not know is reset on save
    // Taken before the save, to show that saving one world leaves another world's file alone.
    const std::string world1Before = ReadText(StarFile(MAP::map1));
    ASSERT_TRUE(Model().Save(MAP::map2));

    EXPECT_EQ(ReadText(StarFile(MAP::map2)), ShapedDocument({{2, 1}, {3, 2}, {2, 2}}));
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), world1Before);
    EXPECT_TRUE(engine::Log::Contains("SAVE STAR DONE !"));
    EXPECT_TRUE(engine::Log::Contains("SAVE DONE: map2"));
}

TEST_F(ProgressionTest, DebugModeSavesNothing) {
    Load();
    // Set after loading, so the false result comes from the save itself and not from an empty
    // model.
    dm->eMode = TheDataManager::MODE::debug;
    World(MAP::map1).GetLevel(0)->iStar = 3;
    EXPECT_FALSE(Model().Save(MAP::map1));
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), Initial(MAP::map1));
    EXPECT_FALSE(engine::Log::Contains("SAVE STAR DONE !"));
}

TEST_F(ProgressionTest, DamagedFileRestoresThatWorldOnlyAndKeepsTheDamagedCopy) {
    const std::string good = StarDocument({3, 3, 1});
    // Cutting the text in half leaves elements without their closing tags, so it no longer parses
    // as XML.
    const std::string truncated = good.substr(0, good.size() / 2);
    std::string abc = StarDocument({3});
    // Replaces the seven characters of the first <Star>3. The document stays well-formed and only
    // the field is unreadable, which tests the field check apart from the XML parser.
    abc.replace(abc.find("<Star>3"), 7, "<Star>abc");
    const struct {
        const char* what;
        std::string text;
        bool exists;
    } cases[] = {
        {"truncated", truncated, true},
        {"not XML", "stars: 3 3 1", true},
        {"field abc", abc, true},
        {"empty", "", true},
        {"a level with one field", "<W><L><D>1</D></L></W>", true},
        {"missing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder and data root. A .damaged copy left by the case before
        // would otherwise make the check for the set-aside file pass by itself.
        TearDown();
        SetUp();
        Write(MAP::map1, StarDocument({2, 2}));
        Write(MAP::map3, StarDocument({1}));
        CopyInitialFiles();
        // The case is put in place after the copy step, and Init is called directly instead of
        // Load: another copy would refill the missing file before the model could meet its
        // absence.
        if (c.exists)
            Write(MAP::map2, c.text);
        else
            fs::remove(StarFile(MAP::map2));

        Model().Init();
        EXPECT_EQ(World(MAP::map2).iTotalLevel(), 30);
        EXPECT_EQ(World(MAP::map2).iTotalStar(), 0);
        EXPECT_EQ(World(MAP::map1).iTotalStar(), 4);
        EXPECT_EQ(World(MAP::map3).iTotalStar(), 1);
        EXPECT_EQ(ReadText(StarFile(MAP::map2)), Initial(MAP::map2));
        // The damaged text is kept beside the restored file, byte for byte. A missing file has
        // nothing to keep, so no such copy may appear for it.
        const fs::path aside = StarFile(MAP::map2).string() + ".damaged";
        EXPECT_EQ(fs::exists(aside), c.exists);
        if (c.exists) {
            EXPECT_EQ(ReadText(aside), c.text);
        }
        EXPECT_TRUE(engine::Log::Contains(StarFile(MAP::map2).string()));
    }
}

TEST_F(ProgressionTest, ASoundFileIsSavedEvenWhenTheInitialCopyIsGoneSinceTheStart) {
    Load();
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    World(MAP::map1).GetLevel(3)->iStar = 2;
    // Points the content at a folder that doesn't exist, so an initial copy can't be read. The
    // file on disk already has all thirty levels and the save can work from it alone.
    LevelLibrary::SetContentDir(dir / "no-content");
    EXPECT_TRUE(Model().Save(MAP::map1));
    EXPECT_EQ(TheLoadXmlManager::LoadStarWorldfromXml(MAP::map1)[3].iStar, 2);
    // A file that needs the initial copy cannot be played without it, and is left as it is.
    Write(MAP::map1, "<World><Level>");
    // An empty list is how the loader reports that there is nothing to play from.
    EXPECT_TRUE(TheLoadXmlManager::LoadStarWorldfromXml(MAP::map1).empty());
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), "<World><Level>");
    EXPECT_TRUE(engine::Log::Contains("there is no initial copy to play from"));
}

TEST_F(ProgressionTest, DamageFoundAtSaveTimeIsSetAsideAndTheVictoryStillStored) {
    Load();
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    // The damage comes after loading, so the save is the first to meet it. The stars survive
    // because they are in the model, not because they are read back from this file.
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
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that the save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without special rights. At
    // about 71 bytes a level, thirty levels take more than 2,000 bytes, so the write stops early
    // in the document.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = Model().Save(MAP::map1);
    // The limit and the signal handler are put back before the checks, as both apply to the whole
    // process, test output to a file included.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(engine::Log::Contains("SAVE STAR DONE !"));
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), StarDocument({1, 1}));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A victory whose star file cannot be written keeps its note, and the next start stores the
// stars without paying the gems again.
TEST_F(ProgressionTest, AVictoryWhoseStarsFailedToSaveIsStoredAtTheNextStartAndPaidOnce) {
    Load();
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    // The current level is an index: the victory is later found at position 2 of the loaded list.
    dm->THE_PLAYER.iCurrentLevel = 2;
    dm->THE_PLAYER.iGem(100);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 256; // the note fits, the star file does not
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Three stars and 25 gems. The result is false because the stars weren't stored, yet the gems
    // are already paid: 100 + 25 = 125.
    const bool saved = VictoryJournal::Record(*dm, 3, 25);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(dm->THE_PLAYER.iGem(), 125);
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), Initial(MAP::map1));
    ASSERT_TRUE(fs::exists(VictoryJournal::File()));
    // Stands in for the next start. It takes the stars from the note, leaves the gems at 125
    // rather than 150, and removes the note so that a later start has nothing to repeat.
    VictoryJournal::FinishCutShort();
    EXPECT_EQ(TheLoadXmlManager::LoadStarWorldfromXml(MAP::map1)[2].iStar, 3);
    EXPECT_EQ(dm->THE_PLAYER.iGem(), 125);
    EXPECT_FALSE(fs::exists(VictoryJournal::File()));
}

// Blanks around a number are accepted, but the rest of the text must be digits with an optional
// sign, and the value must fit 32 bits. An unreadable field gives no value instead of 0, so damage
// can't pass for an unwon level. A negative number such as -1 is still read here; bounding it to a
// valid star count or difficulty is a later step.
TEST_F(ProgressionTest, FieldsMustBeWholeDecimalIntegers) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {{"3", 3},
                 {" \n 2\t", 2},
                 {"-1", -1},
                 {"abc", std::nullopt},
                 {"", std::nullopt},
                 {"2x", std::nullopt},
                 {"1.5", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(TheLoadXmlManager::ParseField(c.text), c.value) << '"' << c.text << '"';
}

// `declaration` (may be empty), then 30 levels with attributes in a set order, level 0 holding
// `first` stars.
std::string DeclaredDocument(const std::string& declaration, const std::string& first) {
    // With no declaration the text starts at the root element, without an empty first line.
    std::string xml = declaration.empty() ? "" : declaration + "\n";
    xml += "<World zone=\"2\" art=\"sand\">\n";
    // The attribute n stands before b, so a rewrite that sorted attributes by name would change
    // the text.
    for (int i = 0; i < 30; ++i)
        xml += "  <Level n=\"" + std::to_string(i + 1) + "\" b=\"x\">\n    <Difficulty>1</Difficulty>\n    <Star>" +
               (i == 0 ? first : "0") + "</Star>\n  </Level>\n";
    return xml + "</World>\n";
}

TEST_F(ProgressionTest, ARewriteKeepsTheDeclarationAsReadOrAddsNone) {
    const char* declarations[] = {"", "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                                  "<?xml version='1.0' standalone='yes'?>", "\xEF\xBB\xBF<?xml version=\"1.0\"?>"};
    for (const std::string declaration : declarations) {
        SCOPED_TRACE(declaration);
        TearDown();
        SetUp();
        Write(MAP::map3, DeclaredDocument(declaration, "0"));
        Load();
        dm->THE_PLAYER.eCurrentMap = MAP::map3;
        World(MAP::map3).GetLevel(0)->iStar = 2;
        ASSERT_TRUE(Model().Save(MAP::map3));
        // The whole text is compared, so the quote style, the attribute order and the absence of a
        // declaration must all survive; only the first star count may differ.
        EXPECT_EQ(ReadText(StarFile(MAP::map3)), DeclaredDocument(declaration, "2"));
    }
}

TEST_F(ProgressionTest, AShortFileIsCompletedFromTheInitialCopyKeepingItsLevels) {
    const std::string shortFile =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<World>\n  <Level>\n    <Difficulty>2</Difficulty>\n"
        "    <Star>3</Star>\n  </Level>\n</World>\n";
    Write(MAP::map1, shortFile);
    Load();
    MapManager::Map& world = World(MAP::map1);
    ASSERT_EQ(world.iTotalLevel(), 30);
    EXPECT_EQ(world.iTotalStar(), 3);
    EXPECT_EQ(world.GetLevel(0)->eDifficuft, DIFFICUFT::Normal);
    // Three stars in the first level don't open the next world.
    EXPECT_FALSE(World(MAP::map2).IsUnlocked());
    EXPECT_TRUE(engine::Log::Contains("holds 1 of the world's 30 levels: completed from the initial copy"));
    EXPECT_FALSE(fs::exists(StarFile(MAP::map1).string() + ".damaged"));
    // On disk too: the file's own level first, then the initial copy's, under its declaration.
    std::string completed = Initial(MAP::map1);
    // The expected text is built from the initial file: everything ahead of <World> gives way to
    // the short file's declaration. Each find below stops at the first match, so only level 0
    // changes. The 26 characters are the complete Difficulty element, and the 7 are <Star>0
    // without its closing tag.
    completed.replace(0, completed.find("<World>"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    completed.replace(completed.find("<Difficulty>1"), 26, "<Difficulty>2</Difficulty>");
    completed.replace(completed.find("<Star>0"), 7, "<Star>3");
    EXPECT_EQ(ReadText(StarFile(MAP::map1)), completed);

    // A victory past the short file's end is stored.
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    // Level 4 wasn't in the one-level file as written; it has an element to save into because
    // loading completed the file on disk.
    world.GetLevel(4)->iStar = 2;
    ASSERT_TRUE(Model().Save(MAP::map1));
    EXPECT_EQ(TheLoadXmlManager::LoadStarWorldfromXml(MAP::map1)[4].iStar, 2);
}

TEST_F(ProgressionTest, StarCountsPastTheirRangeReadAsNoneOrThree) {
    std::string xml = "<World>";
    auto level = [&](const std::string& d, const std::string& s) {
        xml += "<Level><D>" + d + "</D><S>" + s + "</S></Level>";
    };
    level("1", "999999");
    level("1", "-3");
    // The smallest 32-bit value in both fields. Difficulty is counted from 1, so subtracting 1
    // before bounding it would overflow; it has to read as Easy.
    level("-2147483648", "-2147483648");
    // Indexes 3 to 28, which is 26 levels bounded to three stars each. With the three levels
    // before and the one after, the world has its thirty.
    for (int i = 3; i < 29; ++i) level("2147483647", "2147483647");
    level("1", "0"); // the last level was never won: the next world stays shut
    Write(MAP::map1, xml + "</World>");
    Load();
    MapManager::Map& world = World(MAP::map1);
    EXPECT_EQ(world.GetLevel(0)->iStar, 3);
    EXPECT_EQ(world.GetLevel(1)->iStar, 0);
    EXPECT_EQ(world.GetLevel(2)->iStar, 0);
    EXPECT_EQ(world.GetLevel(2)->eDifficuft, DIFFICUFT::Easy);
    EXPECT_EQ(world.GetLevel(3)->eDifficuft, DIFFICUFT::Hard);
    // Level 0 counts 3 instead of 999999, levels 1 and 2 count nothing, and the 26 levels add 78,
    // for a total of 81.
    EXPECT_EQ(world.iTotalStar(), 3 + 26 * 3);
    EXPECT_FALSE(World(MAP::map2).IsUnlocked());
    // A count set out of range in memory neither wraps the total nor reaches the file.
    world.GetLevel(1)->iStar = std::numeric_limits<int32_t>::max();
    // Level 1 now counts as 3 too, which makes 84. Adding its raw value would have overflowed the
    // 32-bit range.
    EXPECT_EQ(world.iTotalStar(), 3 + 27 * 3);
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    ASSERT_TRUE(Model().Save(MAP::map1));
    const std::string saved = ReadText(StarFile(MAP::map1));
    // The large numbers came from the file as well, so the save has to rewrite those fields with
    // bounded values, not just avoid adding new ones.
    EXPECT_EQ(saved.find("2147483647"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("999999"), std::string::npos) << saved;
}

TEST_F(ProgressionTest, AFileFarBeyondItsWorldIsDamagedAndSurplusWithinReasonIsKept) {
    auto compact = [](int levels) {
        std::string xml = "<W>";
        for (int i = 0; i < levels; ++i) xml += "<L><D>1</D><S>1</S></L>";
        return xml + "</W>";
    };
    // The boundary is ten times the world's thirty levels: 300 are kept and loaded, while 301 make
    // the file damaged and bring back the initial thirty. The last case has a single level, so
    // there it is the size of the text that counts, not the number of levels.
    const struct {
        const char* what;
        std::string text;
        int levels;
    } cases[] = {
        {"ten times the world", compact(300), 300},
        {"one more", compact(301), 30},
        {"100 000 levels", compact(100000), 30},
        {"two MiB of spaces around one level", "<W>" + std::string(2 << 20, ' ') + "<L><D>1</D><S>1</S></L></W>", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Write(MAP::map4, c.text);
        Load();
        EXPECT_EQ(World(MAP::map4).iTotalLevel(), c.levels);
        // A count of thirty marks the cases that fell back to the initial copy. The count alone
        // wouldn't prove it, since a short file is also completed to thirty, so the set-aside file
        // and the restored text are checked too.
        const bool damaged = c.levels == 30;
        EXPECT_EQ(fs::exists(StarFile(MAP::map4).string() + ".damaged"), damaged);
        EXPECT_EQ(ReadText(StarFile(MAP::map4)) == Initial(MAP::map4), damaged);
    }
}

// What a check running as someone who cannot read a root-only file reports; as root, the check
// runs in a child that gives up root, as permissions do not hold for root.
std::string AsUserWithoutAccess(const fs::path& folder, const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    // The child runs as another user, who needs access to the folder to create, rename or remove
    // files in it.
    fs::permissions(folder, fs::perms::all);
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    // The child works on a copy of the memory, so whatever the check changes in the model is lost
    // to the parent; only the text sent through the pipe comes back.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group is dropped before the user, because a process that has given up root may no
        // longer change its group.
        std::string failures = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot leave root";
        // Success is sent as a word of its own. A child that dies early sends nothing, and that
        // must not look like a check without failures.
        if (failures.empty()) failures = "ok";
        ssize_t ignored = write(fds[1], failures.data(), failures.size());
        (void)ignored;
        // Leaves without running destructors or exit handlers; otherwise the child could delete
        // the temporary folder that the parent still uses.
        _exit(0);
    }
    // The parent closes its own writing end first: while it stays open, the read loop would never
    // see the end of the pipe.
    close(fds[1]);
    std::string got;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waits only after reading to the end, so the child can't block on a full pipe while the
    // parent waits for it. The wait also clears the finished process.
    waitpid(pid, &status, 0);
    return got == "ok" ? "" : "child: " + got;
}

TEST_F(ProgressionTest, AFileThatCannotBeReadIsLeftAsItIsAndItsWorldNotSaved) {
    const std::string mine = StarDocument({3, 3, 2});
    const struct {
        const char* what;
        bool folder;
    } cases[] = {{"no read permission", false}, {"a folder in its place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const fs::path file = StarFile(MAP::map2);
        if (c.folder) {
            fs::create_directory(file);
        } else {
            Write(MAP::map2, mine);
            fs::permissions(file, fs::perms::none);
        }
        // Failures are collected as text rather than with EXPECT, because the check may run in the
        // child, where a failed expectation wouldn't reach the parent's test result.
        auto check = [&]() -> std::string {
            std::string failures;
            Load();
            if (World(MAP::map2).iTotalLevel() != 30 || World(MAP::map2).iTotalStar() != 0)
                failures += "world 2 is not the initial copy; ";
            dm->THE_PLAYER.eCurrentMap = MAP::map2;
            // Gives the save a real change to store, so refusing it is a decision about the file
            // and not a lack of anything to write.
            World(MAP::map2).GetLevel(0)->iStar = 1;
            if (Model().Save(MAP::map2)) failures += "the world was saved; ";
            // Counts the log lines that hold both the file's path and the notice; each match adds
            // 1. Loading and saving must each report it once, hence two. The space after the path
            // keeps longer names that begin with it from matching.
            int lines = 0;
            for (const std::string& line : engine::Log::Lines())
                lines += line.find(file.string() + " ") != std::string::npos &&
                         line.find("its stars are not saved") != std::string::npos;
            if (lines != 2) failures += "said so " + std::to_string(lines) + " times for a start and a save; ";
            return failures;
        };
        EXPECT_EQ(AsUserWithoutAccess(dir, check), "");
        EXPECT_EQ(fs::is_directory(file), c.folder);
        if (!c.folder) {
            // Read permission is given back just to compare the text, which must still be the
            // player's own stars.
            fs::permissions(file, fs::perms::owner_read);
            EXPECT_EQ(ReadText(file), mine);
        }
        // Neither a set-aside copy nor a temporary file may remain: in this folder, a name that
        // starts with UserData_2 has to be the star file itself.
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind("UserData_2", 0) != 0 || name == "UserData_2.xml") << name;
        }
    }
}

TEST_F(ProgressionTest, LeftoversOfKilledSavesAreRemovedAtStartAndNothingElse) {
    Write(MAP::map1, StarDocument({2}));
    // A leftover is the star file name of one of the four worlds, then .tmp- and exactly six
    // characters. The names to keep each miss one part of that: five characters, an added ending,
    // another base name, a fifth world, or the .damaged ending.
    const char* stale[] = {"UserData_1.xml.tmp-Ab3xYz", "UserData_1.xml.tmp-000000", "UserData_4.xml.tmp-q1w2e3"};
    const char* kept[] = {"UserData_1.xml.tmp-short", "UserData_1.xml.tmp-Ab3xYz.txt", "notes.xml.tmp-Ab3xYz",
                          "UserData_5.xml.tmp-Ab3xYz", "UserData_1.xml.damaged"};
    for (const char* name : stale) std::ofstream(dir / name) << "<World><Lev";
    for (const char* name : kept) std::ofstream(dir / name) << "keep";
    // This name fits the pattern, as "folder" has six letters, but it is a directory and has to
    // stay.
    fs::create_directory(dir / "UserData_2.xml.tmp-folder");
    Load();
    for (const char* name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / "UserData_2.xml.tmp-folder"));
    // The star file next to the removed leftovers still loads with its own two stars.
    EXPECT_EQ(World(MAP::map1).iTotalStar(), 2);
}

} // namespace
