// bulwark: the game and its headless tools in one executable; the window commands in a module
// it loads when one of them runs (WindowGame.h).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "CommandLine.h"
#include "WindowGame.h"
#include "engine/AppServices.h"
#include "engine/DataFolder.h"
#include "engine/DataFolderLock.h"
#include "engine/KeyValueStore.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "tools/BalanceCommand.h"
#include "tools/GenLevelsCommand.h"
#include "tools/Monkey.h"
#include "tools/ReplayCommand.h"
#include "tools/ScriptCommand.h"
#include "tools/SimCommand.h"
#include "tools/StopSignal.h"

namespace fs = std::filesystem;

namespace {

// Follows the /proc link to the running binary, so the result does not depend on how the program
// was started. If the link cannot be read, "." makes the lookups built on it relative to the
// working directory.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

// A folder named on the command line is returned as given, without the Data/Config test. Otherwise
// the first candidate that passes the test wins, so content beside the executable goes before an
// installed copy.
fs::path FindContentDir(const CommandLine& cl) {
    if (!cl.contentDir.empty()) return cl.contentDir;
    const fs::path exeDir = ExecutableDir();
    const fs::path candidates[] = {exeDir / "content", exeDir / "../share/bulwark/content",
                                   fs::path(BULWARK_INSTALL_CONTENT_DIR), fs::path(BULWARK_SOURCE_CONTENT_DIR)};
    // Canonicalising removes the ".." of the second candidate: /opt/bin/../share/bulwark/content
    // becomes /opt/share/bulwark/content.
    for (const auto& c : candidates)
        if (fs::exists(c / "Data/Config")) return fs::weakly_canonical(c);
    // Reached when no candidate passed, so the caller can get a folder without Data/Config.
    return fs::path(BULWARK_SOURCE_CONTENT_DIR);
}

fs::path FindDataDir(const CommandLine& cl) {
    if (!cl.dataDir.empty()) return cl.dataDir;
    return engine::DataFolder::DefaultRoot();
}

// Reads the store as it is on disk: no folder, store or lock file is made and nothing is moved.
int PrintPrefs(const fs::path& dataDir) {
    using engine::DataFolderLock;
    std::string error;
    // Held is the one outcome that goes on to the read; the others return here, so the Release
    // below runs only with the lock held.
    switch (DataFolderLock::Acquire(dataDir, DataFolderLock::Mode::Shared, &error)) {
    case DataFolderLock::Outcome::Held:
        break;
    case DataFolderLock::Outcome::InUse:
        // Built for its text and not thrown, so the message reads the same as the one main prints
        // when it catches this type.
        std::fprintf(stderr, "bulwark: %s\n", DataFolderInUse(dataDir).what());
        return kExitDataFolderInUse;
    case DataFolderLock::Outcome::ReadOnly:
    case DataFolderLock::Outcome::Failed:
        std::fprintf(stderr, "bulwark: %s\n", error.c_str());
        return 1;
    }
    const fs::path file = GameStoreFile(dataDir);
    const engine::KeyValueStore::Contents contents = engine::KeyValueStore::Inspect(file);
    // The rest works from `contents`, so the folder is not kept locked while the output drains.
    DataFolderLock::Release();
    if (!contents.found) {
        std::fprintf(stderr, "bulwark: no store at %s\n", file.c_str());
        return 1;
    }
    // Entries go to stdout and faults to stderr: a pipe gets only entries, and a damaged store
    // still prints what could be read, with status 1.
    for (const auto& [key, value] : contents.entries) std::printf("%s %s\n", key.c_str(), value.c_str());
    for (const std::string& fault : contents.faults) std::fprintf(stderr, "bulwark: %s\n", fault.c_str());
    return contents.faults.empty() ? 0 : 1;
}

// The window commands' module: beside the executable in a build, in the library folder once
// installed (found from the executable first, so an installed tree can be moved).
const WindowCommands& Window() {
    // The initialiser runs on the first call and its result is kept. If it throws, the static
    // stays uninitialised and a later call searches again.
    static const WindowCommands* commands = [] {
        std::string reasons;
        const fs::path exeDir = ExecutableDir();
        for (const fs::path& dir :
             {exeDir, exeDir / ".." / BULWARK_INSTALL_MODULE_SUBDIR, fs::path(BULWARK_INSTALL_MODULE_DIR)}) {
            const fs::path file = dir / kWindowModuleFile;
            // RTLD_NOW makes an unresolved symbol fail here, where it becomes one of the reasons,
            // and not in the middle of a command. The handle stays open because the returned table
            // points into the module.
            if (void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                auto entry = reinterpret_cast<const WindowCommands* (*)()>(dlsym(module, kWindowModuleEntry));
                if (entry) return entry();
                reasons += std::string(reasons.empty() ? "" : "; ") + file.string() + " has no entry point";
                continue;
            }
            // dlerror clears its message when read, so it is called once and kept; it may give
            // null, and then the path stands in.
            const char* why = dlerror();
            reasons += std::string(reasons.empty() ? "" : "; ") + (why ? why : file.string());
        }
        throw std::runtime_error("cannot load the window module (" + reasons + ")");
    }();
    return *commands;
}

int RunHeadless(std::optional<double> seconds, const BootOptions& opts) {
    BootGame(opts);
    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime& rt = engine::Runtime::Current();
    const float step = 1.f / 60.f;
    while (!stop::Requested() && !engine::AppServices::QuitRequested()) {
        // Tested before the step, so a limit already reached plays no further frame. The 1e-9
        // keeps a clock that rounding left just under the limit from costing an extra step.
        // Without a limit, only a stop signal or a quit request ends the loop.
        if (seconds && rt.unscaledTime + 1e-9 >= *seconds) break;
        rt.Step(step);
    }
    ShutdownGame();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    // A negative status means carry on; 0 or more is the exit status, so parsing can also end the
    // program successfully.
    if (int status = ParseCommandLine(argc, argv, cl); status >= 0) return status;
    stop::Install();
    // Data folder first, content second: both are paths, so swapping them would still compile.
    BootOptions opts{FindDataDir(cl), FindContentDir(cl)};
    try {
        const std::string& c = cl.command;
        if (c == "prefs") return PrintPrefs(opts.dataDir);
        if (c == "sim") return cl.simBatch ? RunSimBatchCommand(cl.sim, opts) : RunSimCommand(cl.sim, cl.json, opts);
        // The --window form has to be tested before the plain one, which would otherwise take
        // both; the same holds for script below.
        if (c == "replay" && cl.window) return Window().windowReplay(cl.replayFile, cl.json, cl.out, opts);
        if (c == "replay") return RunReplayCommand(cl.replayFile, cl.json, opts);
        if (c == "monkey") return RunMonkeyCommand(cl.monkey, opts);
        // opts.dataDir is already filled with the default here, so whether the user named a folder
        // is passed separately.
        if (c == "shot") return Window().shot(cl.shot, !cl.dataDir.empty(), opts);
        if (c == "icon") return Window().icon(cl.out, cl.iconSize);
        if (c == "script" && cl.window)
            return Window().windowScript(cl.scriptFile, cl.seed, cl.scriptWidth, cl.scriptHeight, opts);
        if (c == "script") return RunScriptCommand(cl.scriptFile, cl.seed, opts);
        if (c == "gen-levels") return RunGenLevelsCommand(cl.out, opts);
        if (c == "balance") return RunBalanceCommand(cl.balance, cl.out, opts);
        if (!cl.headless) return Window().windowedGame(opts, stop::Flag());
        // The audio device is set before RunHeadless boots the game, so sounds started during the
        // boot are recorded too.
        headless::Install();
        return RunHeadless(cl.seconds, opts);
    } catch (const DataFolderInUse& e) {
        std::fprintf(stderr, "bulwark: %s\n", e.what());
        return kExitDataFolderInUse;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bulwark: %s\n", e.what());
        return 1;
    }
}
