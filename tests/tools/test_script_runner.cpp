// The script runner: the parser's reading of good and malformed lines, and the interpreter's
// expectations against a real battle booted headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>

#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "engine/DataFolder.h"
#include "engine/TempDir.h"
#include "tools/ScriptCommand.h"
#include "tools/ScriptRunner.h"

namespace fs = std::filesystem;
using script::Op;

namespace {

// Gives each test a freshly booted game on its own temporary data folder, without a window.
// Starting from an empty folder is what makes the expected coins, gems and stars predictable.
class ScriptGame : public ::testing::Test {
protected:
    // The order matters: the boot needs the folder's path, and the headless backend has to be in
    // place before the game starts.
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-script");
        dir = temp->path();
        headless::Install();
        BootGame({dir, BULWARK_CONTENT_DIR});
    }
    void TearDown() override {
        // The game goes down before its data folder is given up, so nothing still running loses
        // the folder under it.
        ShutdownGame();
        temp.reset();
    }
    // Parses and runs a script in the game that is already booted, so several calls in one test
    // act on the same data. A parse error is reported with its line, and since a failed parse
    // holds no lines, nothing is then run.
    script::RunResult Run(const std::string& text) {
        script::ParseResult p = script::ParseScript(text);
        EXPECT_TRUE(p.ok()) << p.errorLine << ": " << p.error;
        script::HeadlessDriver driver;
        return script::RunScript(p.lines, driver, out, 1);
    }
    // Held by pointer so that a test can drop and renew the folder midway by calling TearDown and
    // SetUp itself.
    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
    // Collects what print writes over all runs of one test, as nothing clears it in between.
    std::ostringstream out;
};

// One row of the table below. Empty strings mean that the parsed line must have no name or no
// quoted text.
struct GoodLine {
    const char* text;
    Op op;
    const char* name;
    const char* quoted;
    double a, b; // point, seconds or range, by op
};

TEST(ScriptParse, GoodLines) {
    // A "#" starts a comment outside quotes but is plain text inside them, where \" stands for a
    // quote. A single number becomes a range with equal ends: "expect-hearts 15" gives 15..15. For
    // expect-star the two numbers are the range at the end, not the world and level before it.
    const GoodLine cases[] = {
        {"wait 1.5", Op::Wait, "", "", 1.5, 0},
        {"tap -6.01 1.2", Op::Tap, "", "", -6.01, 1.2},
        {"tap-screen 10 20   # a comment", Op::TapScreen, "", "", 10, 20},
        {"click tutorial/buSkip", Op::Click, "tutorial/buSkip", "", 0, 0},
        {"hover buBuy_rocket", Op::Hover, "buBuy_rocket", "", 0, 0},
        {"expect-text m_txtWave \"WAVE # \\\"1\\\"\"", Op::ExpectText, "m_txtWave", "WAVE # \"1\"", 0, 0},
        {"expect-coins 90..110", Op::ExpectCoins, "", "", 90, 110},
        {"expect-hearts 15", Op::ExpectHearts, "", "", 15, 15},
        {"expect-timescale 0.5..2", Op::ExpectTimescale, "", "", 0.5, 2},
        {"expect-status Winning", Op::ExpectStatus, "Winning", "", 0, 0},
        {"expect-pref Music \"off\"", Op::ExpectPref, "Music", "off", 0, 0},
        {"expect-star 2 5 1..3", Op::ExpectStar, "", "", 1, 3},
        {"shot out/battle.png", Op::Shot, "out/battle.png", "", 0, 0},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        script::ParseResult p = script::ParseScript(c.text);
        ASSERT_TRUE(p.ok()) << p.error;
        ASSERT_EQ(p.lines.size(), 1u);
        const script::ScriptLine& l = p.lines[0];
        EXPECT_EQ(l.op, c.op);
        EXPECT_EQ(l.line, 1);
        EXPECT_EQ(l.name, c.name);
        EXPECT_EQ(l.text, c.quoted);
        // Points hold floats, so -6.01 is compared with float tolerance, while seconds and ranges
        // are compared as doubles. A row of another command with both numbers 0 has no range to
        // check.
        if (c.op == Op::Tap || c.op == Op::TapScreen) {
            EXPECT_FLOAT_EQ(l.point.x, c.a);
            EXPECT_FLOAT_EQ(l.point.y, c.b);
        } else if (c.op == Op::Wait) {
            EXPECT_DOUBLE_EQ(l.seconds, c.a);
        } else if (c.a != 0 || c.b != 0) {
            EXPECT_DOUBLE_EQ(l.range.min, c.a);
            EXPECT_DOUBLE_EQ(l.range.max, c.b);
        }
    }
}

TEST(ScriptParse, StartOptionsNumbersAndLineNumbers) {
    script::ParseResult p = script::ParseScript(
        "# first level of the second world\r\nstart Gameplay difficulty=hard world=2 level=3\n\n  frames 10\n"
        "expect-pref GemUser 180\nexpect-star 2 3 2");
    ASSERT_TRUE(p.ok()) << p.errorLine << ": " << p.error;
    ASSERT_EQ(p.lines.size(), 4u);
    EXPECT_EQ(p.lines[0].op, Op::Start);
    EXPECT_EQ(p.lines[0].line, 2);
    EXPECT_EQ(p.lines[0].name, "Gameplay");
    EXPECT_EQ(p.lines[0].world, 2);
    EXPECT_EQ(p.lines[0].level, 3);
    EXPECT_EQ(p.lines[0].difficulty, TheEnumManager::DIFFICUFT::Hard);
    EXPECT_EQ(p.lines[1].line, 4);
    EXPECT_EQ(p.lines[1].count, 10);
    // A bare 180 is taken as a number and stored as a range, unlike a quoted value, which is
    // compared as text.
    EXPECT_TRUE(p.lines[2].numeric);
    EXPECT_DOUBLE_EQ(p.lines[2].range.min, 180);
    EXPECT_EQ(p.lines[3].world, 2);
    EXPECT_EQ(p.lines[3].level, 3);
    EXPECT_TRUE(p.lines[3].range.Contains(2));
    EXPECT_FALSE(p.lines[3].range.Contains(3));

    p = script::ParseScript("date 2025-01-31");
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.lines[0].op, Op::Date);
    // Folds the three parts into one number to check them together: 2025 * 10000 + 1 * 100 + 31 =
    // 20250131.
    EXPECT_EQ(p.lines[0].year * 10000 + p.lines[0].month * 100 + p.lines[0].day, 20250131);
}

TEST(ScriptParse, MalformedLinesNameTheirLine) {
    struct Bad {
        const char* text;
        int32_t line;
        const char* message;
    };
    // Cases that look alike are refused for different reasons. "-1" is a number outside the range,
    // while "1e9" is not accepted as a number at all. "2024-13-01" has the right shape but no such
    // month, and "2024-1-5" lacks the leading zeros. A "start" after another command fails on its
    // own line, 2.
    const Bad cases[] = {
        {"wait 1\nbogus 2", 2, "unknown command \"bogus\""},
        {"tap 1", 1, "usage: tap X Y"},
        {"\n\nclick", 3, "usage: click NAME"},
        {"wait -1", 1, "SECONDS must lie between 0 and 3600"},
        {"wait 1e9", 1, "SECONDS must be a number"},
        {"frames 1.5", 1, "N must be a whole number"},
        {"expect-coins 5..3", 1, "N must be a whole number or a range MIN..MAX, got \"5..3\""},
        {"expect-coins 1..", 1, "range MIN..MAX"},
        {"expect-coins 2.5", 1, "range MIN..MAX"},
        {"expect-text m_txtWave WAVE", 1, "double quotes"},
        {"expect-text m_txtWave \"WAVE", 1, "unterminated quoted text"},
        {"wait 1\nstart Gameplay", 2, "start must be the first command"},
        {"start Nowhere", 1, "unknown scene \"Nowhere\""},
        {"start Gameplay world=9", 1, "world must lie between 1 and 4"},
        {"start Gameplay level=0", 1, "level must be 1 or more"},
        {"start Gameplay difficulty=insane", 1, "difficulty must be easy, normal or hard"},
        {"start Gameplay world=1 world=2", 1, "given twice"},
        {"start Gameplay speed=2", 1, "unknown start option"},
        {"expect-status Dancing", 1, "unknown status \"Dancing\""},
        {"expect-star 0 1 3", 1, "WORLD must lie between 1 and 4"},
        {"tap x\"1\" 2", 1, "a quote inside a word"},
        {"date 2024-13-01", 1, "the date must read YYYY-MM-DD, got \"2024-13-01\""},
        {"date 2024-1-5", 1, "the date must read YYYY-MM-DD"},
        {"date 2024-01-05x", 1, "the date must read YYYY-MM-DD"},
        {"shot", 1, "usage: shot FILE.png"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        script::ParseResult p = script::ParseScript(c.text);
        EXPECT_FALSE(p.ok());
        EXPECT_EQ(p.errorLine, c.line);
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
        // One bad line refuses the whole script, even when the lines before it were good, as in
        // "wait 1" followed by "bogus 2". No part of a broken script can be run by mistake.
        EXPECT_TRUE(p.lines.empty());
    }
}

TEST_F(ScriptGame, ExpectationsThatHoldPass) {
    // The tutorial holds the time at 0 until its skip button is clicked, so the checks before and
    // after that click cannot change places. The tap on PlayerPos_1 opens the building panel,
    // which the first print then has to show as active.
    script::RunResult r =
        Run("start Gameplay world=1 level=1\n"
            "expect-scene Gameplay\nexpect-active tutorial\nexpect-status WaittingUser\nexpect-timescale 0\n"
            "click tutorial/buSkip\nexpect-inactive tutorial\nexpect-timescale 0.9..1.1\n"
            "expect-coins 200\nexpect-hearts 10..15\nexpect-text buSupport_freeze \"2\"\n"
            "expect-pref GemUser 180\ntap-at PlayerPos_1\nprint TRACK_BUTTON_BUILDING_PLAYER\nprint txtStock\n");
    EXPECT_TRUE(r.ok()) << r.failedLine << ": " << r.message;
    const std::string printed = out.str();
    // A short name in the script is printed with a longer path, the state and, where there is one,
    // the text in quotes.
    EXPECT_NE(printed.find("CanvasGameplay/TRACK_BUTTON_BUILDING_PLAYER: active\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("buSupport_coinX5/txtStock: active \"2\"\n"), std::string::npos) << printed;
}

TEST_F(ScriptGame, FirstFailedExpectationStopsWithWhatItSaw) {
    struct Case {
        const char* lines; // after the start line
        int32_t line;
        const char* message;
    };
    const Case cases[] = {
        {"expect-coins 150\nexpect-coins 999", 2, "expected coins 150, saw 200"},
        {"expect-text m_txtCurrentHeart \"14\"", 2, "expected m_txtCurrentHeart to read \"14\", saw \"15\""},
        {"expect-inactive tutorial", 2, "expected tutorial inactive, saw TheUIManager/tutorial active"},
        {"wait 0.5\nexpect-active pause", 3, "expected pause active, saw it inactive"},
        {"expect-active NoSuchThing", 2, "saw no such object"},
        {"expect-scene Slash", 2, "expected scene Slash, saw Gameplay"},
        {"click buSkip\nclick m_buStartGame\nexpect-status WaittingUser", 4,
         "expected status WaittingUser, saw Playing"},
        {"click buSkip\nexpect-timescale 2", 3, "expected time scale 2, saw 1"},
        {"click m_buStartGame", 2, "is covered: a press at its centre reaches no button"},
        {"click buNothing", 2, "no active button named buNothing (buttons of that name: none at all)"},
        {"click buBuy_rocket", 2,
         "no active button named buBuy_rocket (buttons of that name: "
         "CanvasGameplay/TRACK_BUTTON_BUILDING_PLAYER/buBuy_rocket)"},
        {"tap-at buBuy_rocket", 2, "no active object named buBuy_rocket"},
        {"hover buBuy_rocket", 2, "no active object named buBuy_rocket"},
        {"hover Level", 2, "no widget on the screen to hover: Level"},
        {"expect-pref GemUser 0..10", 2, "expected pref GemUser = 0..10, saw \"180\""},
        {"expect-pref NoKey 1", 2, "saw no such key"},
        {"expect-star 1 1 1..3", 2, "expected stars of world 1 level 1 1..3, saw 0"},
        {"shot battle.png", 2, "shot needs --window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The scripts change the running game, so each case gets a new one. The calls stay in
        // pairs with the fixture's own: the first TearDown ends the game made for the test, and
        // the last SetUp leaves one for the final TearDown.
        TearDown();
        SetUp();
        script::RunResult r = Run(std::string("start Gameplay\n") + c.lines);
        EXPECT_EQ(r.failedLine, c.line);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
}

TEST_F(ScriptGame, StarsAreReadFromTheStarFileByPosition) {
    // The entries carry D values 2 and 1, but are found by their place: the first is level 1 with
    // 3 stars, the second level 2 with 0. The spaces around that 0 must not matter.
    ASSERT_TRUE(engine::DataFolder::WriteAllText(
        "UserData_2.xml", "<Data>\n  <Level><D>2</D><S>3</S></Level>\n  <Level><D>1</D><S> 0 </S></Level>\n</Data>\n"));
    EXPECT_TRUE(Run("expect-star 2 1 3\nexpect-star 2 1 1..3\nexpect-star 2 2 0").ok());
    script::RunResult r = Run("expect-star 2 2 1..3");
    EXPECT_EQ(r.failedLine, 1);
    EXPECT_EQ(r.message, "expected stars of world 2 level 2 1..3, saw 0");
    // The file has two levels, so the third is reported as missing instead of passing as 0 stars.
    r = Run("expect-star 2 3 0");
    EXPECT_NE(r.message.find("saw UserData_2.xml with 2 levels"), std::string::npos) << r.message;
}

TEST_F(ScriptGame, CommandReportsFileAndLine) {
    const fs::path good = dir / "good.bwk", bad = dir / "bad.bwk", failing = dir / "failing.bwk";
    // Each stream is a temporary that closes at the end of its statement, so the script is fully
    // written before the command reads it.
    std::ofstream(good) << "start Gameplay\nexpect-coins 200\n";
    std::ofstream(bad) << "start Gameplay\nexpect-coins lots\n";
    std::ofstream(failing) << "start Gameplay\n\nexpect-hearts 3\n";
    // The command boots and shuts down a game of its own with the options below, so the fixture's
    // game has to end first.
    ShutdownGame();
    const BootOptions boot{dir / "data", BULWARK_CONTENT_DIR};
    EXPECT_EQ(RunScriptCommand(good.string(), 1, boot), 0);
    // Starts after the good script has run, so the captured text comes from the three failing
    // calls alone.
    testing::internal::CaptureStderr();
    // A script that cannot be parsed, one whose expectation fails and a path that is a folder all
    // give the same code 1. The text on the error stream tells them apart.
    EXPECT_EQ(RunScriptCommand(bad.string(), 1, boot), 1);
    EXPECT_EQ(RunScriptCommand(failing.string(), 7, boot), 1);
    EXPECT_EQ(RunScriptCommand(dir.string(), 1, boot), 1); // a folder is named, never read
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bulwark: script " + dir.string() + " is a folder, not a file"), std::string::npos) << err;
    EXPECT_NE(err.find(bad.string() + ":2: N must be a whole number or a range MIN..MAX, got \"lots\""),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(failing.string() + ":3: expected hearts 3, saw 15"), std::string::npos) << err;
    // TearDown shuts a game down, so one has to be running again by then.
    headless::Install();
    BootGame({dir, BULWARK_CONTENT_DIR}); // for TearDown
}

} // namespace
