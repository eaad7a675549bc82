// bulwark: the game and its headless tools in one executable.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CommandLine.h"
#include "WindowGame.h"
#include "engine/AppServices.h"
#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "tools/BalanceCommand.h"
#include "tools/GenLevelsCommand.h"
#include "tools/Monkey.h"
#include "tools/ScriptCommand.h"
#include "tools/SimCommand.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "Bulwark - a tower-defence game.\n"
    "\n"
    "usage:\n"
    "  bulwark [--data-dir DIR] [--content-dir DIR]      play the game\n"
    "  bulwark --headless [--seconds S]                   run the game without a window at the\n"
    "                                                     fixed step for S seconds of game time\n"
    "  bulwark shot SCENE [--popup SCREEN] [world=W level=L difficulty=D] [--out FILE.png] [--size WxH]\n"
    "                                                     draw a scene offscreen into a PNG picture\n"
    "  bulwark prefs                                      print every stored key and value\n"
    "  bulwark sim --world W --level L --difficulty easy|normal|hard --bot idle|basic|strong\n"
    "              --seed N [--json]                      play one level headless and print the outcome\n"
    "  bulwark script FILE [--seed N] [--window]          run a script of player actions and checks\n"
    "                                                     (in a window: presses go through its events,\n"
    "                                                     and shot FILE.png lines save pictures)\n"
    "  bulwark balance [--bot NAME] [--seeds K] [--difficulty easy|normal|hard|all] [--world W]\n"
    "                  [--level L] [--jobs N] [--out DIR]\n"
    "                                                     play every level with K seeds, write a report\n"
    "  bulwark gen-levels [--out DIR]                     write the level files from the generator\n"
    "  bulwark monkey [--minutes M | --frames N] [--seed S]\n"
    "                                                     play random legal inputs, checking the\n"
    "                                                     game's invariants every frame\n"
    "  bulwark icon [--out FILE.png] [--size PX]          draw the game's icon into a PNG picture\n"
    "  bulwark --version | --help\n"
    "\n"
    "Every command accepts --data-dir DIR (default: $XDG_DATA_HOME/bulwark or\n"
    "~/.local/share/bulwark) and --content-dir DIR (default: the content beside the build\n"
    "or in the install prefix). One game at a time owns a data folder: another command on it\n"
    "exits with status 75 while it runs.\n";

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

fs::path FindContentDir(const CommandLine& cl) {
    if (auto dir = cl.Get("--content-dir")) return fs::path(*dir);
    const fs::path exeDir = ExecutableDir();
    const fs::path candidates[] = {exeDir / "content", exeDir / "../share/bulwark/content",
                                   fs::path(BULWARK_INSTALL_CONTENT_DIR), fs::path(BULWARK_SOURCE_CONTENT_DIR)};
    for (const auto& c : candidates)
        if (fs::exists(c / "Data/Config")) return fs::weakly_canonical(c);
    return fs::path(BULWARK_SOURCE_CONTENT_DIR);
}

fs::path FindDataDir(const CommandLine& cl) {
    if (auto dir = cl.Get("--data-dir")) return fs::absolute(*dir);
    return engine::DataFolder::DefaultRoot();
}

int PrintPrefs(const fs::path& dataDir) {
    engine::DataFolder::SetRoot(dataDir);
    auto& store = engine::KeyValueStore::Instance();
    store.Open(GameStoreFile(dataDir));
    for (const auto& [key, value] : store.Entries()) std::printf("%s %s\n", key.c_str(), value.c_str());
    store.Close();
    return 0;
}

int RunHeadless(const CommandLine& cl, const BootOptions& opts) {
    double seconds = -1.0;
    if (auto s = cl.Get("--seconds")) {
        char* end = nullptr;
        seconds = std::strtod(s->c_str(), &end);
        if (!end || *end != '\0' || !(seconds >= 0.0)) {
            std::fprintf(stderr, "bulwark: --seconds needs a number of seconds, got \"%s\"\n", s->c_str());
            return 2;
        }
    }
    BootGame(opts);
    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime& rt = engine::Runtime::Current();
    const float step = 1.f / 60.f;
    while (!g_interrupted && !engine::AppServices::QuitRequested()) {
        if (seconds >= 0.0 && rt.unscaledTime + 1e-9 >= seconds) break;
        rt.Step(step);
    }
    ShutdownGame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    CommandLine cl = ParseCommandLine(argc, argv, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "bulwark: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (cl.Has("--help") || cl.command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (cl.Has("--version")) {
        std::printf("%s\n", engine::AppServices::Version().c_str());
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    BootOptions opts{FindDataDir(cl), FindContentDir(cl)};
    try {
        if (cl.command == "prefs") return PrintPrefs(opts.dataDir);
        if (cl.command == "sim") return RunSimCommand(cl.options, opts);
        if (cl.command == "monkey") return RunMonkeyCommand(cl.options, opts);
        if (cl.command == "shot") return RunShotCommand(cl, opts);
        if (cl.command == "icon") return RunIconCommand(cl);
        if (cl.command == "script" && cl.Has("--window")) return RunWindowScriptCommand(cl, opts);
        if (cl.command == "script") return RunScriptCommand(cl.options, cl.positional, opts);
        if (cl.command == "gen-levels") return RunGenLevelsCommand(cl.options, opts);
        if (cl.command == "balance") return RunBalanceCommand(cl.options, opts);
        if (!cl.command.empty()) {
            std::fprintf(stderr, "bulwark: unknown command \"%s\"\n%s", cl.command.c_str(), kUsage);
            return 2;
        }
        if (!cl.Has("--headless")) return RunWindowedGame(opts, g_interrupted);
        headless::Install();
        return RunHeadless(cl, opts);
    } catch (const DataFolderInUse& e) {
        std::fprintf(stderr, "bulwark: %s\n", e.what());
        return kExitDataFolderInUse;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bulwark: %s\n", e.what());
        return 1;
    }
}
