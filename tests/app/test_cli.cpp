// The bulwark executable as a new user runs it: version, first start, the store across
// restarts, and the simulator's outcome and determinism.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <memory>

#include "engine/TempDir.h"

namespace fs = std::filesystem;

namespace {

// What a finished run leaves behind. A status of -1 means that the run could not be started or did
// not exit normally; real exit codes are 0 to 255, so the two cannot be confused.
struct Outcome {
    int status;
    std::string out;
};

// Runs the executable through the shell. `errors` is a redirection put after the arguments: the
// default drops stderr, "2>&1" mixes it into `out`, and an empty string leaves it to a redirection
// inside `args`. The arguments are pasted as they are, so a test quotes what needs it and may add
// "< file". With a `cwd` the command starts with a cd joined by &&, so the program does not run if
// the folder cannot be entered.
Outcome Exec(const std::string& args, const char* errors = "2>/dev/null", const fs::path& cwd = {}) {
    std::string cmd =
        (cwd.empty() ? "" : "cd '" + cwd.string() + "' && ") + std::string(BULWARK_BINARY) + " " + args + " " + errors;
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // The pipe is read to its end before pclose, so a long output cannot block the child on a full
    // pipe, and output longer than the buffer is gathered piece by piece.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int st = pclose(p);
    // pclose returns a wait status and not the exit code: on Linux an exit with 2 arrives as 512,
    // which WEXITSTATUS turns back into 2.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// For tests that look for a message wherever it was printed, and that want it in `out` when they
// fail.
Outcome ExecWithErrors(const std::string& args) { return Exec(args, "2>&1"); }

// Gives each test a temporary folder of its own, so that stores, recordings and scripts of one
// test do not reach another.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-cli");
        dir = temp->path();
    }
    void TearDown() override { temp.reset(); }
    // SetUp does not make the "data" folder; the program creates it on the first run that names
    // it. Runs of one test that pass this flag share one store.
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
};

TEST_F(CliTest, VersionAndHelp) {
    Outcome v = Exec("--version");
    EXPECT_EQ(v.status, 0);
    // regex_match has to cover the whole output, so an extra line or a missing newline fails as
    // well as a wrong number.
    EXPECT_TRUE(std::regex_match(v.out, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+\n"))) << v.out;
    Outcome h = Exec("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("bulwark sim"), std::string::npos);
    EXPECT_NE(Exec("no-such-command").status, 0);
}

TEST_F(CliTest, FirstHeadlessStartStoresTheDefaultsAndASecondChangesNothing) {
    // An ASSERT, because the listing below means nothing if the first start failed.
    ASSERT_EQ(Exec("--headless --seconds 1 " + DataDir()).status, 0);
    Outcome first = Exec("prefs " + DataDir());
    EXPECT_EQ(first.status, 0);
    // The newline is part of each text, so "GemUser 1800" would not pass for "GemUser 180".
    for (const char* line :
         {"FirstTime 1\n", "GemUser 180\n", "SkillA 2\n", "SkillFreeze 2\n", "SkillExplosion 2\n", "SkillDefense 2\n"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << " in:\n" << first.out;
    ASSERT_EQ(Exec("--headless --seconds 1 " + DataDir()).status, 0);
    // The whole listing is compared, so a second start that added, reset or granted anything again
    // would show.
    EXPECT_EQ(Exec("prefs " + DataDir()).out, first.out);
}

std::string WithoutWallTime(const std::string& json) {
    return std::regex_replace(json, std::regex("\"wall_ms\": [0-9.]+"), "\"wall_ms\": _");
}

TEST_F(CliTest, SimulatorBasicWinsTheFirstLevelIdleLosesAndASeedFixesTheOutcome) {
    const std::string level = "sim --world 1 --level 1 --difficulty easy --json ";
    // Several seeds, so that the win does not hang on one lucky course of the battle.
    for (int seed = 1; seed <= 3; ++seed) {
        Outcome r = Exec(level + "--bot basic --seed " + std::to_string(seed));
        ASSERT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("\"result\": \"win\""), std::string::npos) << r.out;
    }
    Outcome basic = Exec(level + "--bot basic --seed 7");
    // The same command twice: with the wall time blanked, the two outputs must agree to the last
    // character.
    EXPECT_EQ(WithoutWallTime(Exec(level + "--bot basic --seed 7").out), WithoutWallTime(basic.out));
    // Without a named data folder the store lives in memory; with one it is a file on disk. The
    // battle is the same.
    EXPECT_EQ(WithoutWallTime(Exec(level + "--bot basic --seed 7 " + DataDir()).out), WithoutWallTime(basic.out));
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
    Outcome idle = Exec(level + "--bot idle --seed 7");
    EXPECT_NE(idle.out.find("\"result\": \"lose\""), std::string::npos) << idle.out;
    EXPECT_NE(idle.out.find("\"hearts\": 0"), std::string::npos) << idle.out;
    // Checks that the fields are present, whatever their values; scripts that read the JSON rely
    // on the names.
    for (const char* field : {"stars", "killed", "missed", "waves", "coins", "sim_seconds", "wall_ms"})
        EXPECT_NE(basic.out.find(std::string("\"") + field + "\": "), std::string::npos) << field;
}

// A batch plays battle after battle in one process with the outcomes of lone runs, in the
// order asked, and answers a line it cannot play with an error instead of stopping.
TEST_F(CliTest, ABatchOfBattlesHasTheOutcomesOfLoneRuns) {
    // A line holds world, level, difficulty and seed, so the first is level 2 of world 1 on hard
    // with seed 3. The third is no battle at all and the fourth names a level that does not exist.
    // The last repeats the first, to show that nothing carries over from the battles and errors
    // between them. The stream is a temporary, closed at the end of the statement, so the file is
    // complete before the run reads it.
    std::ofstream(dir / "battles") << "1 2 hard 3\n1 1 easy 7\nnonsense\n1 99 easy 1\n1 2 hard 3\n";
    Outcome batch = Exec("sim --batch --bot basic < '" + (dir / "battles").string() + "'");
    ASSERT_EQ(batch.status, 0);
    std::vector<std::string> answers;
    std::istringstream lines(batch.out);
    // Answers are the lines that start with a brace; anything else printed is passed over. Bad
    // lines are answered too, which makes five answers for five lines.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') answers.push_back(WithoutWallTime(line));
    ASSERT_EQ(answers.size(), 5u) << batch.out;
    const std::string hard =
        WithoutWallTime(Exec("sim --world 1 --level 2 --difficulty hard --seed 3 --bot basic --json").out);
    const std::string easy =
        WithoutWallTime(Exec("sim --world 1 --level 1 --difficulty easy --seed 7 --bot basic --json").out);
    // Cuts out the JSON line at the end of a lone run. If the output is that line alone, rfind
    // gives npos, and npos + 1 wraps to 0, so the whole text is kept. The newline stays on, which
    // is why one is added to the batch answers that getline stripped.
    auto lastLine = [](const std::string& out) { return out.substr(out.rfind("\n{") + 1); };
    EXPECT_EQ(answers[0] + "\n", lastLine(hard));
    EXPECT_EQ(answers[1] + "\n", lastLine(easy));
    EXPECT_NE(answers[2].find("\"error\""), std::string::npos) << answers[2];
    EXPECT_NE(answers[3].find("\"error\""), std::string::npos) << answers[3];
    EXPECT_EQ(answers[4], answers[0]);
}

TEST_F(CliTest, ABrokenLevelStopsTheSimulatorWithTheFileAndTheRule) {
    // Works on a copy, so the broken level does not touch the content that the other tests use.
    fs::copy(BULWARK_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content/Data/Levels/World_1/Level_2.json")
        << R"({"MAX_WAVE": 5, "enemies": ["Car_1"], "roads": [{"name": "Road_Air", "points": [[0,0],[1,1]]}],
              "home": {"position": [1, 1]}, "build_spots": [[3, 3]]})";
    Outcome r = ExecWithErrors("sim --world 1 --level 2 --bot idle --content-dir " + (dir / "content").string());
    // Exit 1 is for a run that fails on its data; a wrong command line gives 2. The message names
    // the file relative to the content folder, then the field and the rule. The level has a ground
    // enemy but just an air road.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Data/Levels/World_1/Level_2.json: roads: a level with ground enemies needs an infantry road"),
              std::string::npos)
        << r.out;
}

// Paths given relative to the working folder mean what they say to a shell user.
TEST_F(CliTest, RelativeContentAndDataFoldersAreTakenFromTheWorkingFolder) {
    fs::copy(BULWARK_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    // Both folders are plain names, and the program starts in the temporary folder. The store must
    // then turn up there, beside the copied content.
    Outcome r =
        Exec("sim --world 1 --level 1 --bot basic --seed 1 --content-dir content --data-dir data --json", "2>&1", dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"result\": \"win\""), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data/prefs.sqlite"));
}

// One row of the table below: a command line and the complaint it must draw.
struct Usage {
    std::string args;
    std::string error; // the first line of stderr after "bulwark: "
};

// A usage error stops before anything starts: exit 2, one line naming the flag, nothing on stdout.
TEST_F(CliTest, UsageErrorsNameTheFlagAndExitTwo) {
    const fs::path script = dir / "ok.bwk";
    // A valid script, so that in the rows using it the complaint is about the flag and not the
    // file.
    std::ofstream(script) << "start Gameplay\nexpect-coins 200\n";
    // One byte over the limit: 1 << 20 is 1048576, so the file has 1048577 bytes. The replay file
    // does the same with its limit of 4194304.
    std::ofstream(dir / "big.bwk") << std::string((1 << 20) + 1, '#');
    std::ofstream(dir / "big.replay") << std::string((4 << 20) + 1, '#');
    const std::string seedRange = "expected a whole number from 0 to 4294967295, got ";
    // Many rows sit right beside a limit: level 31 where 30 is the last, seed 4294967296 where
    // 4294967295 is. Others are spellings that common number parsers accept, such as 0x10, 010,
    // inf and nan, and must be refused here. A new flag or a changed range needs its row here,
    // with the exact wording.
    const std::vector<Usage> cases = {
        {"--bogus", "unknown flag \"--bogus\""},
        {"sim --world 1 --turbo", "sim: unknown flag \"--turbo\""},
        {"sim --level 1 extra", "sim: unexpected argument \"extra\""},
        {"no-such-command", "unknown command \"no-such-command\""},
        {"sim --seed --json", "--seed: needs a value, found the flag \"--json\""},
        {"sim --json --data-dir", "--data-dir needs a value"},
        {"sim --world 1 --world 2", "sim: --world given more than once"},
        {"sim --json --json", "sim: --json given more than once"},
        {"--data-dir " + (dir / "a").string() + " sim --data-dir " + (dir / "b").string(),
         "--data-dir given more than once"},
        {"--headless --seconds inf", "--seconds: expected a number from 0 to 86400, got \"inf\""},
        {"--headless --seconds 1e308", "--seconds: expected a number from 0 to 86400, got \"1e308\""},
        {"--headless --seconds ''", "--seconds: expected a number from 0 to 86400, got \"\""},
        {"--headless --seconds 0x10", "--seconds: expected a number from 0 to 86400, got \"0x10\""},
        {"--headless --seconds nan", "--seconds: expected a number from 0 to 86400, got \"nan\""},
        {"--seconds 2", "--seconds requires --headless"},
        {"--headless sim", "--headless is for playing the game, not for sim"},
        {"sim --world 0x10", "--world: expected a whole number from 1 to 4, got \"0x10\""},
        {"sim --level 010", "--level: expected a whole number from 1 to 30, got \"010\""},
        {"sim --level 31", "--level: expected a whole number from 1 to 30, got \"31\""},
        {"sim --difficulty extreme", "--difficulty: must be easy, normal or hard, got \"extreme\""},
        {"sim --seed 4294967296", "--seed: " + seedRange + "\"4294967296\""},
        {"sim --seed -1", "--seed: " + seedRange + "\"-1\""},
        {"script " + script.string() + " --seed 4294967296", "--seed: " + seedRange + "\"4294967296\""},
        {"monkey --seed 4294967296", "--seed: " + seedRange + "\"4294967296\""},
        {"--data-dir ''", "--data-dir: must not be empty"},
        {"sim --content-dir ''", "--content-dir: must not be empty"},
        {"script .", "FILE: \".\" is not a regular file"},
        {"script /dev/zero", "FILE: \"/dev/zero\" is not a regular file"},
        {"script " + (dir / "big.bwk").string(),
         "FILE: \"" + (dir / "big.bwk").string() + "\" is larger than 1048576 bytes"},
        {"script " + (dir / "none.bwk").string(), "FILE: no file \"" + (dir / "none.bwk").string() + "\""},
        {"script", "FILE is required"},
        {"replay", "FILE is required"},
        {"replay .", "FILE: \".\" is not a regular file"},
        {"replay " + (dir / "none.replay").string(), "FILE: no file \"" + (dir / "none.replay").string() + "\""},
        {"replay " + (dir / "big.replay").string(),
         "FILE: \"" + (dir / "big.replay").string() + "\" is larger than 4194304 bytes"},
        {"replay " + script.string() + " --seed 1", "replay: unknown flag \"--seed\""},
        {"replay " + script.string() + " --out x.png", "--out requires --window"},
        {"sim --record ''", "--record: must not be empty"},
        {"sim --batch --record " + (dir / "r").string(), "--batch excludes --record"},
        {"monkey --frames 99999999999999999999",
         "--frames: expected a whole number from 1 to 5184000, got \"99999999999999999999\""},
        {"monkey --minutes 0", "--minutes: expected a number above 0 to 1440, got \"0\""},
        {"monkey --frames 10 --minutes 1", "--minutes excludes --frames"},
        {"balance --jobs 0", "--jobs: expected a whole number from 1 to 256, got \"0\""},
        {"balance --difficulty all --difficulty easy", "balance: --difficulty given more than once"},
        {"balance --bot basic,nobody",
         "--bot: must be idle, basic or strong, or several of them with commas, got \"basic,nobody\""},
        {"balance --bot basic,basic", "--bot: names \"basic\" twice"},
        {"shot Menu --size 0x5", "--size: expected WIDTHxHEIGHT, each from 1 to 8192, got \"0x5\""},
        {"icon --size 2000", "--size: expected a whole number from 16 to 1024, got \"2000\""},
    };
    for (const Usage& c : cases) {
        SCOPED_TRACE(c.args);
        // stderr goes to a file and `errors` is empty, so `out` holds stdout alone and can be
        // required to be empty. The shell empties the file on each run, so no row sees the message
        // of the one before.
        Outcome r = Exec(c.args + " 2>" + (dir / "err").string(), "");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        std::ifstream err(dir / "err");
        std::string first;
        std::getline(err, first);
        EXPECT_EQ(first, "bulwark: " + c.error);
    }
}

// Reads the file whole; one that cannot be opened gives an empty string, which then fails the
// caller's check.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The last line without its newline, ignoring newlines at the end. For "a\nbc\n" `end` is 3 and
// `from` is 1, so two characters from index 2 are taken: "bc". With a single line `from` is npos
// and the cut starts at 0.
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    const size_t from = text.rfind('\n', end);
    return text.substr(from == std::string::npos ? 0 : from + 1, end - (from == std::string::npos ? 0 : from + 1) + 1);
}

// A bot's battle recorded by the simulator and a player's recorded by the game itself both play
// again to the end they had; a replay that does not end so, or a damaged one, is refused.
TEST_F(CliTest, ARecordedBattleReplaysToTheSameEnd) {
    const fs::path record = dir / "bot.replay";
    const Outcome sim =
        Exec("sim --world 1 --level 3 --difficulty normal --bot strong --seed 2 --json --record " + record.string());
    ASSERT_EQ(sim.status, 0);
    EXPECT_NE(sim.out.find("\"hash\": \""), std::string::npos) << sim.out;
    const Outcome replayed = Exec("replay " + record.string() + " --json");
    EXPECT_EQ(replayed.status, 0);
    // The replay must print the same result as the simulator, hash included, with the wall time
    // alone left out.
    EXPECT_EQ(WithoutWallTime(replayed.out), WithoutWallTime(sim.out));

    // A player's battle: clicks, taps, keys, a pause; the game keeps it in the data folder.
    const fs::path script = dir / "player.bwk";
    std::ofstream(script) << "start Gameplay world=1 level=1 difficulty=easy\nclick tutorial/buSkip\n"
                             "tap-at PlayerPos_2\nclick buBuy_soldier_normal\nkey tab\nkey 1\nkey space\n"
                             "click m_buFastSpeed\nwait 3\nclick m_buPause\nwait 1\nclick pause/m_buResume\n"
                             "wait 200\n";
    ASSERT_EQ(Exec("script " + script.string() + " " + DataDir()).status, 0);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir / "data/replays")) kept.push_back(entry.path());
    // Exactly one recording for the one battle; the ASSERT also guards kept[0] below.
    ASSERT_EQ(kept.size(), 1u);
    const std::string text = ReadFile(kept[0]);
    // The script waits for more than 200 in all, so a recording that stored every frame and not
    // just the inputs would outgrow this bound.
    EXPECT_LT(text.size(), 4096u);
    for (const char* input : {" click 0 ", " down ", " up ", " key 40 0\n", " key 36 0\n"})
        EXPECT_NE(text.find(input), std::string::npos) << input << " in\n" << text;
    const std::string end = LastLine(text);
    // rfind from position 0 tests for a prefix: it can match at the very start or not at all.
    ASSERT_EQ(end.rfind("end ", 0), 0u) << end;
    const Outcome played = Exec("replay " + kept[0].string());
    EXPECT_EQ(played.status, 0) << played.out;
    // The hash is the last 16 characters of the "end" line, and the replay prints it after "hash:
    // ".
    EXPECT_NE(played.out.find("hash: " + end.substr(end.size() - 16)), std::string::npos) << played.out << end;

    // Another end than the one recorded.
    const fs::path other = dir / "other.replay";
    std::string changed = text;
    // The text ends in a newline, so the hash starts 17 characters from the end. In a text of 100
    // characters it fills 83 to 98 and the newline is 99. The inputs stay as they were, so the
    // battle plays to its old end and differs from the hash now claimed.
    changed.replace(changed.size() - 17, 16, "0123456789abcdef");
    std::ofstream(other) << changed;
    const Outcome differs = Exec("replay " + other.string() + " 2>" + (dir / "err").string(), "");
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(
        LastLine(ReadFile(dir / "err")).find(other.string() + ": the replay ended otherwise than the recording: hash"),
        std::string::npos)
        << ReadFile(dir / "err");

    // Damaged: cut short, and a byte changed in an event.
    const fs::path damaged = dir / "damaged.replay";
    const std::string lines = std::to_string(std::count(text.begin(), text.end(), '\n'));
    const std::vector<std::pair<std::string, std::string>> faults = {
        {text.substr(0, text.size() - end.size() - 1),
         damaged.string() + ":" + lines + ": the file ends without its \"end\" line"},
        {std::regex_replace(text, std::regex(" key 40 0"), " key 99 0"),
         "the code must be a whole number from 0 to 56, got \"99\""},
    };
    // Each fault must be found before a result is printed: exit 1, nothing on stdout even with
    // --json, and a single line on stderr that begins with the file's path.
    for (const auto& [bytes, line] : faults) {
        std::ofstream(damaged) << bytes;
        const Outcome r = Exec("replay " + damaged.string() + " --json 2>" + (dir / "err").string(), "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const std::string err = ReadFile(dir / "err");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.rfind(damaged.string() + ":", 0), 0u) << err;
    }
}

// The documented commands and flags still run, and the seed's whole range is taken by each.
TEST_F(CliTest, EveryDocumentedCommandRuns) {
    const fs::path script = dir / "ok.bwk";
    std::ofstream(script) << "start Gameplay\nexpect-coins 200\n";
    const std::string data = DataDir();
    // The seeds sit at both ends of the range, 0 and 4294967295, and one is given as --seed=0 to
    // cover that form. One row puts --data-dir before the command and the others after it. Rows
    // that write something do so under the temporary folder.
    const std::vector<std::string> commands = {
        "--headless --seconds 0.5 " + data,
        "prefs " + data,
        "sim --world 1 --level 1 --difficulty easy --bot idle --seed 4294967295 --json " + data,
        "--data-dir " + (dir / "data").string() + " sim --bot idle --seed=0",
        "script " + script.string() + " --seed 4294967295 " + data,
        "monkey --frames 60 --seed 4294967295",
        "shot Menu --out " + (dir / "menu.png").string() + " --size 320x180",
        "icon --out " + (dir / "icon.png").string() + " --size 32",
        "gen-levels --out " + (dir / "levels").string(),
        "balance --bot idle,basic --seeds 1 --difficulty easy --world 1 --level 1 --jobs 1 --out " +
            (dir / "report").string(),
    };
    for (const std::string& c : commands) {
        SCOPED_TRACE(c);
        Outcome r = ExecWithErrors(c);
        EXPECT_EQ(r.status, 0) << r.out;
    }
    // An exit code of 0 does not prove that anything was written, so the outputs are looked for as
    // well. World 4, level 30 is the last level, so finding it suggests that generation ran to its
    // end.
    EXPECT_TRUE(fs::is_regular_file(dir / "menu.png"));
    EXPECT_TRUE(fs::is_regular_file(dir / "icon.png"));
    EXPECT_TRUE(fs::is_regular_file(dir / "levels/World_4/Level_30.json"));
    EXPECT_TRUE(fs::is_regular_file(dir / "report/README.md"));
}

} // namespace
