/*
 * Turns SDL events into engine input and runs the step, draw and show cycle on one SDL window.
 * Open must succeed before the window is used, since the other methods use the window, renderer
 * and SdlRenderer it creates. Run pumps events first, steps the game, then presents, so a step
 * sees the input that arrived just before it. The Queue methods push made-up events into SDL's own
 * queue, and these come back through HandleEvent like real ones. Pointer handling shares m_pointer
 * and two flags, of which at most one is set, naming who owns the held press. The pixel size kept
 * by SyncScreenSize is what both coordinate conversions scale by.
 */
#include "sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <optional>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Widget.h"
#include "engine/World.h"
#include "sdl/PngFile.h"
#include "sdl/SdlRenderer.h"

namespace sdl {

using engine::Vector2;

namespace {

// All four edges count as inside, so a point on the border shared by two touching rectangles lies
// in both.
bool Contains(const engine::Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The engine's key for an SDL key code; nothing for keys the engine does not name.
std::optional<engine::KeyCode> KeyFromSdl(int32_t keycode) {
    using engine::KeyCode;
    // Works only while each run of engine keys (letters, digits, function keys) is as unbroken as
    // SDL's: for SDLK_c, n is 2 and the result is two places after A.
    auto offset = [](KeyCode first, int32_t n) { return static_cast<KeyCode>(static_cast<int32_t>(first) + n); };
    if (keycode >= SDLK_a && keycode <= SDLK_z) return offset(KeyCode::A, keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return offset(KeyCode::Alpha0, keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return offset(KeyCode::F1, keycode - SDLK_F1);
    switch (keycode) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: // the number pad's Enter does what Enter does
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    default:
        return std::nullopt;
    }
}

// The SDL key code of an engine key: the inverse of KeyFromSdl.
int32_t SdlFromKey(engine::KeyCode key) {
    // The named keys are tried first through KeyFromSdl itself, so the two directions cannot drift
    // apart. Enter comes back as SDLK_RETURN, not as the number pad's key.
    for (int32_t code :
         {int32_t{SDLK_SPACE}, int32_t{SDLK_RETURN}, int32_t{SDLK_ESCAPE}, int32_t{SDLK_BACKSPACE}, int32_t{SDLK_TAB},
          int32_t{SDLK_LEFT}, int32_t{SDLK_RIGHT}, int32_t{SDLK_UP}, int32_t{SDLK_DOWN}})
        if (KeyFromSdl(code) == key) return code;
    // What is left is a letter, digit or function key. The comparisons rely on A being 0 and on
    // the enum keeping the order letters, digits, function keys; a key added between them would
    // come out as a wrong code.
    const auto k = static_cast<int32_t>(key);
    if (key <= engine::KeyCode::Z) return SDLK_a + k;
    if (key <= engine::KeyCode::Alpha9) return SDLK_0 + (k - static_cast<int32_t>(engine::KeyCode::Alpha0));
    return SDLK_F1 + (k - static_cast<int32_t>(engine::KeyCode::F1));
}

} // namespace

// Asks the raycast-blocking widgets one by one and stops at the first hit. Each canvas has its own
// layout units, so the screen point is converted anew for each widget; one without an enabled
// canvas, or whose canvas cannot convert the point, is skipped.
bool PointerOverInterface(Vector2 screenPoint) {
    for (engine::Widget* w : engine::Widget::all()) {
        if (!w->blocksRaycasts()) continue;
        engine::Canvas* canvas = w->canvas();
        Vector2 p;
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->ScreenToLayout(screenPoint, p)) continue;
        if (Contains(w->layoutRect(), p)) return true;
    }
    return false;
}

SdlWindow::SdlWindow() = default;

// The drawer goes first because its textures belong to the renderer, and the renderer goes before
// its window. If Open failed before a window existed, the video subsystem is already shut down or
// was never started, and the last check avoids quitting it a second time.
SdlWindow::~SdlWindow() {
    m_draw.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_window || m_renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const WindowOptions& opts) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("cannot start the video: ") + SDL_GetError();
        return false;
    }
    // Hints are read when SDL creates the things they govern, so they are set before the window,
    // renderer and textures. "1" asks for linear filtering of scaled textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A software renderer draws straight into the window's own framebuffer: by default SDL puts
    // an OpenGL texture in between, which loads the GL driver (tens of MB, a tenth of a second)
    // and copies every frame once more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (opts.softwareRenderer) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (opts.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m_window = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                opts.height, flags);
    if (!m_window) {
        m_error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    Uint32 rflags = opts.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (opts.vsync && !opts.softwareRenderer) rflags |= SDL_RENDERER_PRESENTVSYNC;
    m_renderer = SDL_CreateRenderer(m_window, -1, rflags);
    // Without a usable accelerated driver the window still opens, drawn in software. If this fails
    // too, the window stays in m_window and the destructor releases it.
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        m_error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    m_draw = std::make_unique<SdlRenderer>(m_renderer);
    m_draw->LoadFont(BULWARK_FONT_BOLD);
    m_pads.Open(); // no controller subsystem: keyboard, mouse and touch still play
    // m_pixelW and m_pixelH are still 0 on a first Open, so this sets engine::Screen and calls
    // onResize if it is already assigned.
    SyncScreenSize();
    return true;
}

void SdlWindow::SyncScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    // An empty output keeps the last good size, so later divisions and layouts never see 0. An
    // unchanged size returns early, which makes it cheap to call every frame and keeps onResize to
    // real changes.
    if (w <= 0 || h <= 0 || (w == m_pixelW && h == m_pixelH)) return;
    m_pixelW = w;
    m_pixelH = h;
    engine::Screen::SetSize(w, h);
    if (onResize) onResize(w, h);
}

// Aims at the middle of the window point and flips y. With a 1280 x 720 window drawn at 2560 x
// 1440, point (10, 0) gives x = 10.5 * 2 = 21 and y = 1440 - 0.5 * 2 = 1439.
Vector2 SdlWindow::ToScreen(int32_t x, int32_t y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(m_pixelW) / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? static_cast<float>(m_pixelH) / static_cast<float>(wh) : 1.f;
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(m_pixelH) - (static_cast<float>(y) + 0.5f) * sy};
}

void SdlWindow::ToWindow(Vector2 screen, int32_t& x, int32_t& y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const float sx = m_pixelW > 0 ? static_cast<float>(ww) / static_cast<float>(m_pixelW) : 1.f;
    const float sy = m_pixelH > 0 ? static_cast<float>(wh) / static_cast<float>(m_pixelH) : 1.f;
    // Rounding down undoes the half point ToScreen added: at the same double density, (21, 1439)
    // gives 10.5 and 0.5, hence point (10, 0) again.
    x = static_cast<int32_t>(std::floor(screen.x * sx));
    y = static_cast<int32_t>(std::floor((static_cast<float>(m_pixelH) - screen.y) * sy));
}

// The coordinates stay in window points, because HandleEvent converts them with ToScreen as it
// does for real mouse events.
void SdlWindow::QueuePointer(Pointer what, int32_t x, int32_t y) const {
    SDL_Event e{};
    if (what == Pointer::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(m_window);
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = what == Pointer::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(m_window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = what == Pointer::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

bool SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Looks again once the queue is empty, so a new drawable size that came without a size event
    // is in place before the frame is stepped and drawn.
    SyncScreenSize();
    return !m_quit;
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
    // Controllers get the first look; an event they report as handled goes no further.
    if (m_pads.HandleEvent(e)) return;
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        // Done at once rather than after the queue, so pointer events waiting behind this one are
        // converted with the new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenSize();
        // The game decides what leaving the window means; the window only tells.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::Input::PushFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::Input::PushFocus(true);
        break;
    case SDL_MOUSEMOTION:
        m_pointer = ToScreen(e.motion.x, e.motion.y);
        engine::Input::MovePointer(m_pointer);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) PointerDown(ToScreen(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) PointerUp(ToScreen(e.button.x, e.button.y));
        break;
    case SDL_KEYDOWN:
        if (!e.key.repeat) Key(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
    default:
        break;
    }
}

void SdlWindow::PointerDown(Vector2 p) {
    m_pointer = p;
    if (m_uiPress || m_worldPress) return; // already held
    // Where the press starts decides its owner until the release. A widget that blocks raycasts
    // takes the press even when UiRaycast finds no button there; Input then learns the position
    // but no press.
    if (PointerOverInterface(p)) {
        m_uiPress = true;
        m_pressed.reset(engine::UiRaycast(p));
        engine::Input::MovePointer(p);
        return;
    }
    m_worldPress = true;
    engine::Input::PushPointer(true, p);
}

void SdlWindow::PointerUp(Vector2 p) {
    m_pointer = p;
    // The release follows the owner of the press, not the place it ends: a drag begun on the field
    // and let go over a widget still sends its release to Input. A release with no press held does
    // nothing.
    if (m_uiPress) {
        engine::Button* b = m_pressed.Get();
        m_uiPress = false;
        m_pressed.reset();
        m_lastClicked.reset();
        // The weak reference gives null if the button died while held. The press is cleared before
        // Click, so whatever the click sets off finds nothing held, and m_lastClicked stays empty
        // unless Click accepts.
        if (b && engine::UiRaycast(p) == b && b->Click()) m_lastClicked.reset(b);
        engine::Input::MovePointer(p);
        return;
    }
    if (m_worldPress) {
        m_worldPress = false;
        engine::Input::PushPointer(false, p);
    }
}

void SdlWindow::Key(int32_t keycode, bool shift) {
    if (keycode == SDLK_F11) { // the window's own: full screen
        // SDL's desktop flag contains the plain full-screen bit, so either kind of full screen
        // counts and F11 leaves it.
        const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (auto key = KeyFromSdl(keycode))
        engine::Input::PushKey(*key, shift ? engine::KeyMod::Shift : engine::KeyMod::None);
}

// The zeroed event has repeat 0, which lets it past the repeat check in HandleEvent. No key
// release is queued, as only presses are handled there.
void SdlWindow::QueueKey(engine::KeyCode key, engine::KeyMod mod) const {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(m_window);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SdlFromKey(key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    e.key.keysym.mod = mod == engine::KeyMod::Shift ? KMOD_LSHIFT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void SdlWindow::QueueFocus(bool focused) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(m_window);
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void SdlWindow::QueuePad(engine::PadButton button) const {
    SDL_Event e{};
    if (button == engine::PadButton::LeftTrigger || button == engine::PadButton::RightTrigger) {
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = button == engine::PadButton::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                                : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // SDL_PushEvent copies the event, so the same one serves for the pull and then for letting
        // go.
        e.caxis.value = SDL_JOYSTICK_AXIS_MAX;
        SDL_PushEvent(&e);
        e.caxis.value = 0;
        SDL_PushEvent(&e);
        return;
    }
    // Searches SDL's buttons for the one PadFromSdlButton maps to this button, so there is no
    // second table to keep in step. A button without a match queues nothing.
    for (int32_t b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (PadFromSdlButton(b) == button) {
            e.type = SDL_CONTROLLERBUTTONDOWN;
            e.cbutton.button = static_cast<Uint8>(b);
            e.cbutton.state = SDL_PRESSED;
            SDL_PushEvent(&e);
            return;
        }
}

void SdlWindow::UpdatePointerState() {
    // The hover is worked out again for each drawing, so a button that moved under a resting
    // pointer is tinted without any mouse event.
    const engine::Button* hovered = PointerOverInterface(m_pointer) ? engine::UiRaycast(m_pointer) : nullptr;
    m_draw->SetPointerState(hovered, m_uiPress ? m_pressed.Get() : nullptr);
}

void SdlWindow::Present() {
    UpdatePointerState();
    m_draw->Draw();
    SDL_RenderPresent(m_renderer);
}

bool SdlWindow::Capture(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height) {
    // Sizes are synced first so that the buffer matches the output being read. The pixels are read
    // before any present, because SDL does not promise the back buffer's contents afterwards.
    SyncScreenSize();
    UpdatePointerState();
    m_draw->Draw();
    width = m_pixelW;
    height = m_pixelH;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool SdlWindow::SavePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int32_t w = 0, h = 0;
    if (!Capture(rgba, w, h)) {
        m_error = std::string("cannot read the frame back: ") + SDL_GetError();
        return false;
    }
    std::string reason;
    if (WritePng(path, rgba, w, h, reason)) return true;
    m_error = std::string("cannot write \"") + path + "\": " + reason;
    return false;
}

void SdlWindow::Run(const std::function<bool()>& keepGoing) {
    engine::Runtime& rt = engine::Runtime::Current();
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    engine::FixedStepClock clock;
    int32_t steps = 1;
    // The conditions run in order: events are handled first, and keepGoing is not asked once the
    // window or game is closing. An empty keepGoing sets no limit.
    while (PumpEvents() && !engine::AppServices::QuitRequested() && (!keepGoing || keepGoing())) {
        for (int32_t i = 0; i < steps; ++i) rt.Step(engine::FixedStepClock::kStep);
        Present();
        Uint64 now = SDL_GetPerformanceCounter();
        double spent = static_cast<double>(now - last) / freq;
        // Without vsync (or when it is not honoured) hold the pace near 60 frames a second.
        if (spent < 1.0 / 62.0) {
            // A frame that took 4 ms waits 16.67 - 4 = 12.67, cut to 12 whole milliseconds. The
            // time is then measured again, so the clock is fed what really passed, wait included.
            SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
            spent = static_cast<double>(now - last) / freq;
        }
        last = now;
        steps = clock.Advance(spent);
    }
}

} // namespace sdl
