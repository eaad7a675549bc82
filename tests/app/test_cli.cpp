// The bulwark executable as a new user runs it: version, first start, the store across
// restarts, and the simulator's outcome and determinism.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;
};

Outcome Exec(const std::string& args, const char* errors = "2>/dev/null", const fs::path& cwd = {}) {
    std::string cmd = (cwd.empty() ? "" : "cd '" + cwd.string() + "' && ") + std::string(BULWARK_BINARY) + " " + args +
                      " " + errors;
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

Outcome ExecWithErrors(const std::string& args) { return Exec(args, "2>&1"); }

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "bulwark-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    fs::path dir;
};

TEST_F(CliTest, VersionAndHelp) {
    Outcome v = Exec("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_TRUE(std::regex_match(v.out, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+\n"))) << v.out;
    Outcome h = Exec("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("bulwark sim"), std::string::npos);
    EXPECT_NE(Exec("no-such-command").status, 0);
}

TEST_F(CliTest, FirstHeadlessStartStoresTheDefaultsAndASecondChangesNothing) {
    ASSERT_EQ(Exec("--headless --seconds 1 " + DataDir()).status, 0);
    Outcome first = Exec("prefs " + DataDir());
    EXPECT_EQ(first.status, 0);
    for (const char* line : {"FirstTime 1\n", "GemUser 180\n", "SkillA 2\n", "SkillFreeze 2\n", "SkillExplosion 2\n",
                             "SkillDefense 2\n"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << " in:\n" << first.out;
    ASSERT_EQ(Exec("--headless --seconds 1 " + DataDir()).status, 0);
    EXPECT_EQ(Exec("prefs " + DataDir()).out, first.out);
}

std::string WithoutWallTime(const std::string& json) {
    return std::regex_replace(json, std::regex("\"wall_ms\": [0-9.]+"), "\"wall_ms\": _");
}

TEST_F(CliTest, SimulatorBasicWinsTheFirstLevelIdleLosesAndASeedFixesTheOutcome) {
    const std::string level = "sim --world 1 --level 1 --difficulty easy --json ";
    for (int seed = 1; seed <= 3; ++seed) {
        Outcome r = Exec(level + "--bot basic --seed " + std::to_string(seed));
        ASSERT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("\"result\": \"win\""), std::string::npos) << r.out;
    }
    Outcome basic = Exec(level + "--bot basic --seed 7");
    EXPECT_EQ(WithoutWallTime(Exec(level + "--bot basic --seed 7").out), WithoutWallTime(basic.out));
    Outcome idle = Exec(level + "--bot idle --seed 7");
    EXPECT_NE(idle.out.find("\"result\": \"lose\""), std::string::npos) << idle.out;
    EXPECT_NE(idle.out.find("\"hearts\": 0"), std::string::npos) << idle.out;
    for (const char* field : {"stars", "killed", "missed", "waves", "coins", "sim_seconds", "wall_ms"})
        EXPECT_NE(basic.out.find(std::string("\"") + field + "\": "), std::string::npos) << field;
}

TEST_F(CliTest, ABrokenLevelStopsTheSimulatorWithTheFileAndTheRule) {
    fs::copy(BULWARK_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content/Data/Levels/World_1/Level_2.json")
        << R"({"MAX_WAVE": 5, "enemies": ["Car_1"], "roads": [{"name": "Road_Air", "points": [[0,0],[1,1]]}],
              "home": {"position": [1, 1]}, "build_spots": [[3, 3]]})";
    Outcome r = ExecWithErrors("sim --world 1 --level 2 --bot idle --content-dir " + (dir / "content").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Data/Levels/World_1/Level_2.json: roads: a level with ground enemies needs an infantry road"),
              std::string::npos)
        << r.out;
}

// Paths given relative to the working folder mean what they say to a shell user.
TEST_F(CliTest, RelativeContentAndDataFoldersAreTakenFromTheWorkingFolder) {
    fs::copy(BULWARK_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    Outcome r = Exec("sim --world 1 --level 1 --bot basic --seed 1 --content-dir content --data-dir data --json", "2>&1",
                     dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"result\": \"win\""), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data/prefs.sqlite"));
}

}  // namespace
