/*
 * Checks who owns a temporary folder and when it disappears: on leaving scope, after a move, and
 * when it could not be made. Each test makes real folders and looks at the file system before and
 * after the owner changes or goes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/TempDir.h"

namespace fs = std::filesystem;
using engine::TempDir;

namespace {

TEST(TempDir, IsFreshAndGoesWithEverythingInIt) {
    fs::path kept;
    {
        // The same prefix twice: a suffix added to it must keep the two paths apart.
        const TempDir a("bulwark-temp-test"), b("bulwark-temp-test");
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(a.path().filename().string().rfind("bulwark-temp-test-", 0), 0u) << a.path();
        ASSERT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        fs::create_directories(a.path() / "deeper" / "still");
        std::ofstream(a.path() / "deeper" / "still" / "file") << "x";
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempDir, AMovedFolderIsRemovedOnceByItsLastOwner) {
    std::optional<TempDir> first = TempDir::Make("bulwark-temp-test");
    ASSERT_TRUE(first);
    const fs::path path = first->path();
    TempDir second = std::move(*first);
    first.reset(); // the moved-from object owns nothing any more
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(second.path(), path);
    TempDir third("bulwark-temp-test");
    const fs::path replaced = third.path();
    third = std::move(second); // the folder it held goes, the moved one is kept
    EXPECT_FALSE(fs::exists(replaced));
    EXPECT_TRUE(fs::is_directory(path));
}

// No folder to make: Make says why, the constructor throws.
TEST(TempDir, ReportsAFolderThatCannotBeMade) {
    const TempDir scratch("bulwark-temp-test");
    const fs::path file = scratch.path() / "a-file";
    std::ofstream(file) << "not a folder";
    const char* old = getenv("TMPDIR");
    // Copied because setenv below may invalidate the pointer from getenv.
    const std::string previous = old ? old : "";
    // With a plain file as the temporary folder, nothing can be made under it, which gives
    // ENOTDIR.
    setenv("TMPDIR", file.c_str(), 1);
    int error = 0;
    const bool made = TempDir::Make("bulwark-temp-test", &error).has_value();
    bool threw = false;
    try {
        const TempDir refused("bulwark-temp-test");
    } catch (const std::runtime_error&) {
        threw = true;
    }
    if (old)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    // Results are checked only now, after TMPDIR is back.
    EXPECT_FALSE(made);
    EXPECT_EQ(error, ENOTDIR);
    EXPECT_TRUE(threw);
}

} // namespace
