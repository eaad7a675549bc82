// The game in a browser tab: the page calls one frame at a time (the browser owns the loop),
// the data folder is the page's in-memory copy of the browser's storage, written back after
// every change, and a script of the `bulwark script` language given to the page is played with
// touch events sent to the canvas.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/DataFolder.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/SceneManager.h"
#include "engine/Weak.h"
#include "game/scenes/ArtGenerator.h"
#include "sdl/SdlWindow.h"
#include "tools/ScriptRunner.h"
#include "tools/ShotScene.h"
#include "SdlScriptDriver.h"
#include "WindowBoot.h"

namespace {

// Where the page puts things: the packed content and the folder it keeps in IndexedDB.
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

class PageLinkOpener final : public engine::ILinkOpener {
public:
    bool Open(const std::string& url) override {
        return EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; }, url.c_str()) != 0;
    }
};

// A touch on the canvas at a window point, as the browser delivers a finger's.
void Touch(const char* type, int32_t x, int32_t y) {
    EM_ASM({ Module.bulwarkTouch(UTF8ToString($0), $1, $2); }, type, x, y);
}

// Plays a script in the page: presses are touches on the canvas, seen by the window through
// the browser's events like a player's finger. Frames are not drawn while it plays (a browser
// shows nothing before the script returns, and drawing would only queue up); the page's own
// frames show where it ended.
class TouchScriptDriver final : public SdlScriptDriver {
public:
    using SdlScriptDriver::SdlScriptDriver;

private:
    void Press(int32_t x, int32_t y) override { Touch("touchstart", x, y); }
    void Release(int32_t x, int32_t y) override { Touch("touchend", x, y); }
    // A finger cannot hover: the mouse moves over the canvas instead.
    void Move(int32_t x, int32_t y) override {
        EM_ASM({ Module.bulwarkMouseMove($0, $1); }, x, y);
    }
};

struct Page {
    WindowBoot boot;
    PageLinkOpener links;
    bool scripted = false; // after a script or a shot the scene holds still, as it was left
    double last = 0.0;
    engine::FixedStepClock clock;
    std::string scene;
    bool firstFrame = true;
};

Page* g_page = nullptr;

void TellScene() {
    const std::string& now = engine::SceneManager::ActiveSceneName();
    if (now == g_page->scene) return;
    g_page->scene = now;
    EM_ASM({ Module.bulwarkScene = UTF8ToString($0); }, now.c_str());
}

void Frame() {
    Page& p = *g_page;
    const double start = emscripten_get_now() / 1000.0;
    const int32_t steps = p.clock.Advance(std::max(start - p.last, 0.0));
    p.last = start;
    p.boot.window().PumpEvents();
    if (!p.scripted) {
        if (p.boot.assets()) p.boot.assets()->Pump();
        // Fixed steps, as in the desktop window, so a battle here replays anywhere.
        for (int32_t i = 0; i < steps; ++i) engine::Runtime::Current().Step(engine::FixedStepClock::kStep);
    }
    p.boot.window().Present();
    TellScene();
    const double spent = emscripten_get_now() - start * 1000.0;
    EM_ASM({ Module.bulwarkFrameDone($0, $1); }, spent, p.firstFrame ? 1 : 0);
    p.firstFrame = false;
}

// The script's lines, or the reason it cannot run.
bool LoadScript(const std::string& path, std::vector<script::ScriptLine>& lines, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    script::ParseResult parsed = script::ParseScript(text.str());
    if (!parsed.ok()) {
        error = path + ":" + std::to_string(parsed.errorLine) + ": " + parsed.error;
        return false;
    }
    lines = std::move(parsed.lines);
    return true;
}

void Report(bool ok, const std::string& message) {
    EM_ASM({ Module.bulwarkDone($0 != 0, UTF8ToString($1)); }, ok ? 1 : 0, message.c_str());
}

void RunScript(const std::string& file, uint32_t seed, sdl::SdlWindow& window) {
    std::vector<script::ScriptLine> lines;
    std::string error;
    if (!LoadScript(file, lines, error)) {
        Report(false, error);
        return;
    }
    scenes::GenerateArt();
    TouchScriptDriver driver(window);
    std::ostringstream out;
    script::RunResult r = script::RunScript(lines, driver, out, seed);
    std::fputs(out.str().c_str(), stdout);
    Report(r.ok(), r.ok() ? out.str() : file + ":" + std::to_string(r.failedLine) + ": " + r.message);
}

// The scene of `bulwark shot SCENE [world=W level=L difficulty=D]`, staged alike.
void StageShotScene(const std::vector<std::string>& shot) {
    ShotPlace place;
    std::string error;
    if (!engine::SceneManager::IsRegistered(shot.front())) {
        Report(false, "unknown scene \"" + shot.front() + "\"");
        return;
    }
    if (!ParseShotPlace({shot.begin() + 1, shot.end()}, place, error)) {
        Report(false, error);
        return;
    }
    scenes::GenerateArt();
    StageShot(shot.front(), place, std::nullopt);
    Report(true, "");
}

} // namespace

// The page's arguments: none to play; `--script FILE [--seed N]` to play a script first, or
// `--shot SCENE [world=W level=L difficulty=D] [--live]` to show the scene `bulwark shot`
// pictures (held still, or played on with --live).
int main(int argc, char** argv) {
    std::string scriptFile;
    std::vector<std::string> shot;
    bool live = false; // a staged shot plays on in real time (for the frame-time benchmark)
    uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--script" && i + 1 < argc)
            scriptFile = argv[++i];
        else if (arg == "--seed" && i + 1 < argc)
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--live")
            live = true;
        else if (arg == "--shot" && i + 1 < argc)
            shot.push_back(argv[++i]);
        else if (!shot.empty())
            shot.push_back(arg);
    }
    g_page = new Page();
    Page& p = *g_page;
    p.scripted = !scriptFile.empty() || !shot.empty();
    engine::AppServices::SetLinkOpener(&p.links);
    engine::DataFolder::SetChangeListener([] { EM_ASM({ Module.bulwarkPersist(); }); });
    try {
        // A script or a shot plays as with `bulwark script --window` and `bulwark shot`: the
        // clock and the sound stay headless, an ad closes by itself, the art is made once the
        // script is read or the scene is known.
        if (!p.boot.Start({.game = {kDataDir, kContentDir},
                           .sound = !p.scripted,
                           .playerClosesAds = !p.scripted,
                           .art = p.scripted ? WindowArt::None : WindowArt::InBackground,
                           .firstScene = p.scripted ? "" : "Slash"})) {
            std::fprintf(stderr, "bulwark: %s\n", p.boot.error().c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bulwark: %s\n", e.what());
        return 1;
    }
    if (!shot.empty()) {
        StageShotScene(shot);
        p.scripted = !live;
    } else if (p.scripted) {
        RunScript(scriptFile, seed, p.boot.window());
    }
    p.last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
