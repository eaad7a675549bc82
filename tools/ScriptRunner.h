// Plain-text scripts of player actions and expectations, played against the running game.
//
// One command per line; `#` starts a comment (outside double quotes); blank lines are ignored.
//   start SCENE [world=W] [level=L] [difficulty=easy|normal|hard]   (first command, at most once)
//   wait SECONDS | frames N
//   tap X Y | tap-at NAME | tap-screen X Y | click NAME
//   hover NAME                         (the pointer rests on the centre of the active widget)
//   key NAME                           (a key press by SDL's key name in lower case: 1, u, tab,
//                                       space, escape, left; shift+NAME with Shift held)
//   focus lost|gained                  (the window loses or gets back the player's focus)
//   pad NAME                           (a game controller's press: a b x y back start
//                                       leftshoulder rightshoulder lefttrigger righttrigger
//                                       up down left right)
//   expect-scene NAME | expect-active NAME | expect-inactive NAME | expect-text NAME "text"
//   expect-status STATUS | expect-timescale X | expect-coins N | expect-hearts N
//   expect-pref KEY VALUE | expect-star WORLD LEVEL STARS
//   print NAME
//   date YYYY-MM-DD                    (the UTC date the game sees from then on)
//   shot FILE.png                      (what the window shows; only with a window)
// A number in an expectation may be a range MIN..MAX (both ends included). Worlds and levels
// count from 1, as the player sees them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
}

namespace script {

enum class Op {
    Start,
    Wait,
    Frames,
    Tap,
    TapAt,
    TapScreen,
    Click,
    Hover,
    Key,
    Focus,
    Pad,
    ExpectScene,
    ExpectActive,
    ExpectInactive,
    ExpectText,
    ExpectStatus,
    ExpectTimescale,
    ExpectCoins,
    ExpectHearts,
    ExpectPref,
    ExpectStar,
    Print,
    Shot,
    Date
};

// An expected number: a single value is a range with min == max.
struct Range {
    double min = 0.0;
    double max = 0.0;
    bool Contains(double v) const;
    std::string ToString() const;
};

struct ScriptLine {
    int32_t line = 0; // 1-based line of the file
    Op op = Op::Wait;
    std::string name;      // scene, object, status, pref key, picture file
    std::string text;      // expected text, or the pref value when it is not a number
    engine::Vector2 point; // tap, tap-screen
    double seconds = 0.0;
    int32_t count = 0;                    // frames
    Range range;                          // numeric expectations (and a numeric pref value)
    bool numeric = false;                 // expect-pref: the value is a number or range; focus: gained
    int32_t world = 1;                    // start, expect-star (1-based)
    int32_t year = 0, month = 0, day = 0; // date
    int32_t level = 1;
    engine::KeyCode key = engine::KeyCode::Space; // key
    engine::KeyMod keyMod = engine::KeyMod::None;
    engine::PadButton pad = engine::PadButton::A; // pad
    TheEnumManager::DIFFICUFT difficulty = TheEnumManager::DIFFICUFT::Easy;
};

struct ParseResult {
    std::vector<ScriptLine> lines;
    int32_t errorLine = 0; // 0 when the script parsed
    std::string error;
    bool ok() const { return errorLine == 0; }
};

// Pure: reads the whole script text, stopping at the first malformed line.
ParseResult ParseScript(const std::string& text);

// How actions reach the game and how time moves on. The headless driver pushes pointer events
// into the engine and steps the runtime; a window driver would go through its event queue.
class ScriptDriver {
public:
    virtual ~ScriptDriver() = default;
    // A press and a release at a screen pixel (bottom-left origin), seen on two consecutive
    // frames; returns once both frames have run.
    virtual void Tap(engine::Vector2 screen) = 0;
    // A press and release on the button; false when the button did not take it. The frame
    // after the click has run when this returns.
    virtual bool Click(engine::Button& button) = 0;
    // The pointer moves to a screen pixel without pressing; returns after one frame.
    virtual void Hover(engine::Vector2 screen) = 0;
    // A key press, as the keyboard would give it; returns after the frame that sees it.
    virtual void Key(engine::KeyCode key, engine::KeyMod mod) = 0;
    // The window loses (false) or gets back (true) the focus; returns after the frame that sees it.
    virtual void Focus(bool focused) = 0;
    // A game controller's press; returns after the frame that sees it.
    virtual void Pad(engine::PadButton button) = 0;
    // One frame at the fixed step.
    virtual void Frame() = 0;
    virtual float FrameStep() const { return 1.f / 60.f; }
    // Saves what is on screen as a PNG; false with the reason in `error` when it cannot.
    virtual bool Shot(const std::string& path, std::string& error);
};

class HeadlessDriver final : public ScriptDriver {
public:
    void Tap(engine::Vector2 screen) override;
    bool Click(engine::Button& button) override;
    void Hover(engine::Vector2 screen) override;
    void Key(engine::KeyCode key, engine::KeyMod mod) override;
    void Focus(bool focused) override;
    void Pad(engine::PadButton button) override;
    void Frame() override;
};

struct RunResult {
    int32_t failedLine = 0; // 0 when every line passed
    std::string message;
    bool ok() const { return failedLine == 0; }
};

// Plays the script on a booted game (BootGame already done): brings up the first scene, then
// each line in turn, stopping at the first failed expectation. `print` writes to `out`.
RunResult RunScript(const std::vector<ScriptLine>& lines, ScriptDriver& driver, std::ostream& out, uint32_t seed);

} // namespace script
