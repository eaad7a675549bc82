/*
 * Checks the engine's application services: which links may be opened, how the link is handed to a
 * recording or a real opener, today's date, the version string and the bounded log. The opener,
 * date override, log lines, sink and echo flag are reached through static calls, so a change made
 * by one test would still be there in the next. The link and log tests therefore run on a fixture
 * that clears the log beforehand and puts the shared settings back afterwards. Tests of the system
 * opener go further and start a real child process, a small shell script whose output file they
 * wait for.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/AppServices.h"
#include "engine/Log.h"
#include "engine/TempDir.h"

namespace fs = std::filesystem;
using engine::AppServices;
using engine::Log;
using engine::RecordingLinkOpener;
using engine::SystemLinkOpener;

namespace {

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    // Runs after the test body has returned, when its locals are already gone. The opener and the
    // sink may still refer to such locals, so both are replaced here before another test can reach
    // them.
    void TearDown() override {
        AppServices::SetLinkOpener(nullptr);
        Log::SetSink({});
        Log::SetEcho(true);
    }
};

TEST_F(QuietLog, OnlyWebAndMailLinksReachTheOpener) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The case with an explicit length of 22 counts 20 characters of link, the NUL and the x.
    // Without the length, the string would end at the NUL and turn into a plain link that is
    // accepted.
    const Case cases[] = {
        {"https://example.com/game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com:8443/a?b=c#d", true},
        {"https://user@example.com/x", true},
        {"https://[::1]/x", true},
        {"https://example.com/a b", true}, // inner blanks are passed on
        {"mailto:team@example.com?subject=[Bulwark-v0.1.0] Bug Report&body=Hi, Team! (Continue...)", true},
        {"MailTo:team@example.com", true},
        {"", false},
        {" https://example.com", false},
        {"\thttps://example.com", false},
        {"https://example.com/\nX-Injected: 1", false},
        {"https://example.com/\r", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://", false},
        {"https:///path", false},
        {"http://user@/path", false},
        {"http://:80/path", false},
        {"https:example.com", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"-https://example.com", false},
        {"example.com", false},
        {"xdg-open https://example.com", false},
    };
    RecordingLinkOpener opener;
    AppServices::SetLinkOpener(&opener);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared on each pass, otherwise the refusal logged for an earlier case would satisfy the
        // check for a later one.
        Log::Clear();
        EXPECT_EQ(AppServices::OpenLink(c.url), c.accepted);
        EXPECT_EQ(Log::Contains("OpenLink refused: "), !c.accepted);
        // CheckLink holds a value when the link is refused and is empty when it is accepted, the
        // reverse of OpenLink's result.
        EXPECT_EQ(AppServices::CheckLink(c.url).has_value(), !c.accepted);
        if (c.accepted) expected.push_back(c.url);
    }
    // Compares the whole list, so accepted links must arrive unchanged, once each and in order,
    // and refused ones must not arrive at all.
    EXPECT_EQ(opener.Opened(), expected);
}

TEST_F(QuietLog, RefusedMailLinkIsNotLogged) {
    // The newline at the end gets this link refused; a mail link with a subject and body is
    // otherwise accepted. The log line about it must leave out both the address and the body.
    EXPECT_FALSE(AppServices::OpenLink("mailto:player@example.com?body=my secret\n"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].find("secret"), std::string::npos);
    EXPECT_EQ(Log::Lines()[0].find("player@"), std::string::npos);
}

TEST_F(QuietLog, BuiltInRecordingOpenerIsTheDefault) {
    RecordingLinkOpener& fallback = AppServices::DefaultLinkOpener();
    // The default opener is a shared object and may hold links from earlier tests, so it is
    // emptied before its contents are compared.
    fallback.Clear();
    RecordingLinkOpener mine;
    AppServices::SetLinkOpener(&mine);
    AppServices::OpenLink("https://example.com/1");
    AppServices::SetLinkOpener(nullptr);
    AppServices::OpenLink("https://example.com/2");
    EXPECT_EQ(mine.Opened(), std::vector<std::string>{"https://example.com/1"});
    EXPECT_EQ(fallback.Opened(), std::vector<std::string>{"https://example.com/2"});
}

// A stand-in for xdg-open that records how it was called.
class FakeOpener : public QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        temp_.emplace("bulwark-open");
        dir_ = temp_->path();
        script_ = dir_ / "fake-open";
        // The script writes its argument count and first argument to a temporary name, then
        // renames it. A test polling for the .out file thus never reads a half-written one. The
        // stream is a temporary, closed at the end of this statement, before the script is run.
        std::ofstream(script_) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out.tmp\"\n"
                                  "mv \"$0.out.tmp\" \"$0.out\"\n";
        fs::permissions(script_, fs::perms::owner_all);
    }
    void TearDown() override {
        temp_.reset();
        QuietLog::TearDown();
    }

    template <class Done>
    static bool WaitFor(Done done) {
        // Up to 1000 waits of 10 ms give a slow child about ten seconds. The condition is
        // evaluated once more after the loop, so success on the last wait still counts.
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    std::optional<engine::TempDir> temp_;
    fs::path dir_, script_;
};

TEST_F(FakeOpener, SystemOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
    SystemLinkOpener opener(script_.string());
    const std::string url = "https://example.com/?q=$(touch pwned)&a=`id`;b|c";
    ASSERT_TRUE(opener.Open(url));
    const fs::path out = script_.string() + ".out";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));
    std::ifstream in(out);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading 1 shows that the link arrived as a single argument. Its blank was encoded as
    // %20, while the dollar sign, backquotes, semicolon and bar came through as they were.
    EXPECT_EQ(seen, "1|https://example.com/?q=$(touch%20pwned)&a=`id`;b|c");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));

    // The finished child is reaped, so no zombie is left behind.
    EXPECT_TRUE(WaitFor([&] {
        // The output file can appear before the child has exited, so each poll reaps again before
        // reading the count.
        opener.ReapFinished();
        return opener.RunningChildren() == 0;
    }));
}

TEST_F(FakeOpener, MissingProgramFailsAndLogs) {
    SystemLinkOpener opener((dir_ / "no-such-program").string());
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(Log::Contains("OpenLink: cannot start"));
    EXPECT_EQ(opener.RunningChildren(), 0u);
}

TEST(AppServicesDate, OverrideWinsUntilCleared) {
    AppServices::SetDateOverride(AppServices::Date{2024, 2, 29});
    EXPECT_EQ(AppServices::UtcToday(), (AppServices::Date{2024, 2, 29}));
    // This test has no fixture to undo the override, so clearing it here also keeps the fixed date
    // out of later tests.
    AppServices::SetDateOverride(std::nullopt);

    auto utcNow = [] {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        // tm counts years from 1900 and months from 0, so 29 February 2024 is held as 124, 1, 29.
        return AppServices::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    };
    const AppServices::Date before = utcNow();
    const AppServices::Date today = AppServices::UtcToday();
    const AppServices::Date after = utcNow();
    EXPECT_TRUE(today == before || today == after); // the call may straddle midnight
}

TEST(AppServicesVersion, IsTheBuildVersion) {
    const std::string version = AppServices::Version();
    int major = -1, minor = -1, patch = -1;
    // sscanf returns the number of fields it converted, so 3 means that all parts were read. Text
    // after the third number would not fail this check.
    EXPECT_EQ(std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &patch), 3) << version;
    EXPECT_NE(version, "0.0.0"); // the fallback means the build lost its definition
}

TEST_F(QuietLog, LogKeepsTheLastLinesAsSingleLines) {
    std::vector<std::string> sunk;
    Log::SetSink([&](Log::Level, const std::string& line) { sunk.push_back(line); });
    for (int i = 0; i < 1005; ++i) Log::Info("line " + std::to_string(i));
    Log::Error("bad\nthing");
    const std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), Log::kCapacity);
    EXPECT_EQ(lines.front(), "line 6");
    EXPECT_EQ(lines.back(), "[error] bad thing");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "line 5"), 0);
    EXPECT_TRUE(Log::Contains("line 1004"));
    // The sink receives every line as it is logged, including the six that the buffer has since
    // dropped.
    ASSERT_EQ(sunk.size(), 1006u);
    EXPECT_EQ(sunk.back(), "[error] bad thing");
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
}

} // namespace
