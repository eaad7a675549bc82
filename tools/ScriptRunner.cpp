/*
 * Turns a text script into checked commands and plays them against the running game. ParseScript
 * splits each line into tokens, looks up the first in a table of commands and has ParseLine check
 * the arguments, so a bad line is refused before anything runs. RunScript then passes the lines in
 * order to an interpreter, which acts through a ScriptDriver and reads live objects, the
 * preference store and the star files for its expectations. Faults travel as small thrown structs,
 * ParseFault while parsing and Failure while playing, and leave as results with a line number.
 */
#include "tools/ScriptRunner.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <string_view>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/World.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "engine/Time.h"
#include "engine/Xml.h"
#include "game/battle/TheGameStatus.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"

namespace script {

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

// Long enough for any battle; a bigger number is a typo, not a plan, and would stall the run.
constexpr double kMaxWaitSeconds = 3600.0;
// Equals kMaxWaitSeconds at 60 frames a second: 3600 * 60 = 216000. The messages in ParseLine
// repeat both limits as text, so they have to change together.
constexpr int32_t kMaxFrames = 216000;

// `quoted` is kept because quotes change what a token may be: a quoted 5 is refused where a number
// is wanted, and expect-text takes its text only in quotes.
struct Token {
    std::string text;
    bool quoted = false;
};

// Thrown by the helpers below without a line number; ParseScript catches it and adds the number.
struct ParseFault {
    std::string message;
};

// Does not escape quotes inside the text: the result is for messages, not for parsing again.
std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Splits on spaces, tabs and carriage returns, so lines that end in "\r\n" read like the others.
// An empty line or one with only a comment gives no tokens.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Starts a comment anywhere outside quotes, even within a word: `a#b` leaves the token
        // `a`.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Only a quote and a backslash can be escaped. A backslash before another
                // character stays in the text, so `\n` yields two characters, not a line break.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
                t.text.push_back(d);
            }
            if (!closed) throw ParseFault{"unterminated quoted text"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                if (line[i] == '"') throw ParseFault{"a quote inside a word"};
                t.text.push_back(line[i++]);
            }
        }
        // Quoted text makes a token even when it is empty. No space is needed after a closing
        // quote: `"a"b` gives two tokens.
        out.push_back(std::move(t));
    }
    return out;
}

// Converts the whole string or nothing: "1.5" gives 1.5, while "1.5s", "1e3" and an empty string
// give none.
std::optional<double> ToDouble(const std::string& s) {
    // strtod would skip leading white space by itself, so it is refused here.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // A character left at `end` means trailing text, or no number at all, in which case `end` is
    // still at the start. ERANGE and the finite test keep out values a double cannot hold, as well
    // as "inf" and "nan".
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    // Hexadecimal and exponent forms are legal for strtod but not what a script means.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')) return std::nullopt;
    return v;
}

std::optional<int32_t> ToInt(const std::string& s) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // Parsed wider than the result, so that the range test can refuse 2147483648 instead of
    // letting it wrap.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

// Refuses a quoted token even when its text would convert. `what` is the argument's name from the
// usage text, for the message.
double Number(const Token& t, const char* what) {
    auto v = ToDouble(t.text);
    if (!v || t.quoted) throw ParseFault{std::string(what) + " must be a number, got " + Quote(t.text)};
    return *v;
}

int32_t Integer(const Token& t, const char* what) {
    auto v = ToInt(t.text);
    if (!v || t.quoted) throw ParseFault{std::string(what) + " must be a whole number, got " + Quote(t.text)};
    return *v;
}

// A single value becomes a range with equal ends: "5" gives {5, 5} and "3..7" gives {3, 7}. Both
// ends are needed and must be in order, so "3..", "..7" and "7..3" give none. With `integers` set,
// an end such as 1.5 is refused too.
std::optional<Range> ToRange(const std::string& s, bool integers) {
    auto one = [integers](const std::string& part) -> std::optional<double> {
        if (integers) {
            auto i = ToInt(part);
            return i ? std::optional<double>(*i) : std::nullopt;
        }
        return ToDouble(part);
    };
    size_t dots = s.find("..");
    if (dots == std::string::npos) {
        auto v = one(s);
        if (!v) return std::nullopt;
        return Range{*v, *v};
    }
    auto lo = one(s.substr(0, dots));
    auto hi = one(s.substr(dots + 2));
    if (!lo || !hi || *lo > *hi) return std::nullopt;
    return Range{*lo, *hi};
}

// The throwing form of ToRange for a script argument; quoted text is not taken as a number here
// either.
Range RangeArg(const Token& t, bool integers, const char* what) {
    auto r = t.quoted ? std::nullopt : ToRange(t.text, integers);
    if (!r)
        throw ParseFault{std::string(what) + " must be " + (integers ? "a whole number" : "a number") +
                         " or a range MIN..MAX, got " + Quote(t.text)};
    return *r;
}

// ParseScript checks the number of arguments against minArgs and maxArgs before it calls
// ParseLine, which therefore indexes the required ones without a test of its own.
struct OpSpec {
    const char* word;
    Op op;
    const char* usage; // the arguments, for messages
    size_t minArgs, maxArgs;
};

// Each row asks for at least one argument, which ParseLine's default case relies on. A new command
// without a case of its own there has its first argument taken as a name, and it does nothing
// until Interpreter::Run handles it.
constexpr OpSpec kOps[] = {
    {"start", Op::Start, "SCENE [world=W] [level=L] [difficulty=easy|normal|hard]", 1, 4},
    {"wait", Op::Wait, "SECONDS", 1, 1},
    {"frames", Op::Frames, "N", 1, 1},
    {"tap", Op::Tap, "X Y", 2, 2},
    {"tap-at", Op::TapAt, "NAME", 1, 1},
    {"tap-screen", Op::TapScreen, "X Y", 2, 2},
    {"click", Op::Click, "NAME", 1, 1},
    {"hover", Op::Hover, "NAME", 1, 1},
    {"key", Op::Key, "NAME", 1, 1},
    {"focus", Op::Focus, "lost|gained", 1, 1},
    {"pad", Op::Pad, "NAME", 1, 1},
    {"expect-scene", Op::ExpectScene, "NAME", 1, 1},
    {"expect-active", Op::ExpectActive, "NAME", 1, 1},
    {"expect-inactive", Op::ExpectInactive, "NAME", 1, 1},
    {"expect-text", Op::ExpectText, "NAME \"text\"", 2, 2},
    {"expect-status", Op::ExpectStatus, "STATUS", 1, 1},
    {"expect-timescale", Op::ExpectTimescale, "X", 1, 1},
    {"expect-coins", Op::ExpectCoins, "N", 1, 1},
    {"expect-hearts", Op::ExpectHearts, "N", 1, 1},
    {"expect-pref", Op::ExpectPref, "KEY VALUE", 2, 2},
    {"expect-star", Op::ExpectStar, "WORLD LEVEL STARS", 3, 3},
    {"print", Op::Print, "NAME", 1, 1},
    {"shot", Op::Shot, "FILE.png", 1, 1},
    {"date", Op::Date, "YYYY-MM-DD", 1, 1},
};

// The match is exact, including case. The pointer leads into the static table and stays valid;
// null means an unknown command.
const OpSpec* FindOp(const std::string& word) {
    for (const OpSpec& s : kOps)
        if (word == s.word) return &s;
    return nullptr;
}

// Takes a name with or without quotes, so names with spaces can be written; only the empty one is
// refused.
std::string NameArg(const Token& t) {
    if (t.text.empty()) throw ParseFault{"an empty name"};
    return t.text;
}

// The first argument is the scene; the others are KEY=VALUE options in any order, each at most
// once. An option left out keeps the value that a new ScriptLine has.
void ParseStartOptions(const std::vector<Token>& args, ScriptLine& out) {
    if (args[0].quoted || !TheEnumManager::Parse<TheUIManager::SCENE>(args[0].text))
        throw ParseFault{"unknown scene " + Quote(args[0].text)};
    out.name = args[0].text;
    // Indexed by `slot` below: 0 for world, 1 for level, 2 for difficulty.
    bool seen[3] = {false, false, false};
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i].text;
        // `world=2` splits into "world" and "2". A word without `=` is refused below even when it
        // is a known key.
        size_t eq = a.find('=');
        std::string key = eq == std::string::npos ? a : a.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
        int slot = key == "world" ? 0 : key == "level" ? 1 : key == "difficulty" ? 2 : -1;
        if (slot < 0 || eq == std::string::npos) throw ParseFault{"unknown start option " + Quote(a)};
        if (seen[slot]) throw ParseFault{"start option " + key + " given twice"};
        seen[slot] = true;
        if (slot == 2) {
            if (value == "easy")
                out.difficulty = TheEnumManager::DIFFICUFT::Easy;
            else if (value == "normal")
                out.difficulty = TheEnumManager::DIFFICUFT::Normal;
            else if (value == "hard")
                out.difficulty = TheEnumManager::DIFFICUFT::Hard;
            else
                throw ParseFault{"difficulty must be easy, normal or hard, got " + Quote(value)};
            continue;
        }
        auto v = ToInt(value);
        // The number of MAP values is the highest world, so that world - 1 stays within the enum's
        // count when Begin casts it.
        const int32_t maxWorld = TheEnumManager::Count<TheEnumManager::MAP>;
        if (slot == 0 && (!v || *v < 1 || *v > maxWorld))
            throw ParseFault{"world must lie between 1 and " + std::to_string(maxWorld) + ", got " + Quote(value)};
        if (slot == 1 && (!v || *v < 1)) throw ParseFault{"level must be 1 or more, got " + Quote(value)};
        (slot == 0 ? out.world : out.level) = *v;
    }
}

// Fills only the fields that the command uses and leaves the line number to the caller. Limits are
// tested here, so Interpreter::Run can take the values as they are.
ScriptLine ParseLine(const OpSpec& spec, const std::vector<Token>& args) {
    ScriptLine out;
    out.op = spec.op;
    switch (spec.op) {
    case Op::Start:
        ParseStartOptions(args, out);
        break;
    case Op::Wait:
        out.seconds = Number(args[0], "SECONDS");
        if (out.seconds < 0.0 || out.seconds > kMaxWaitSeconds) throw ParseFault{"SECONDS must lie between 0 and 3600"};
        break;
    case Op::Frames:
        out.count = Integer(args[0], "N");
        if (out.count < 0 || out.count > kMaxFrames) throw ParseFault{"N must lie between 0 and 216000"};
        break;
    case Op::Tap:
    case Op::TapScreen:
        // Braces evaluate from left to right, so a fault in X is reported before one in Y.
        out.point = {static_cast<float>(Number(args[0], "X")), static_cast<float>(Number(args[1], "Y"))};
        break;
    case Op::Key: {
        std::string_view name = args[0].text;
        constexpr std::string_view kShift = "shift+";
        // The prefix becomes the modifier and is cut off before the look-up: `shift+tab` looks up
        // `tab` with KeyMod::Shift set.
        if (name.substr(0, kShift.size()) == kShift) {
            out.keyMod = engine::KeyMod::Shift;
            name.remove_prefix(kShift.size());
        }
        auto key = args[0].quoted ? std::nullopt : engine::KeyFromName(name);
        if (!key) throw ParseFault{"unknown key " + Quote(args[0].text) + " (SDL's key names in lower case)"};
        out.key = *key;
        break;
    }
    case Op::Pad: {
        auto button = args[0].quoted ? std::nullopt : engine::PadButtonFromName(args[0].text);
        if (!button) throw ParseFault{"unknown pad button " + Quote(args[0].text)};
        out.pad = *button;
        break;
    }
    case Op::Focus:
        if (args[0].quoted || (args[0].text != "lost" && args[0].text != "gained"))
            throw ParseFault{"focus must be lost or gained, got " + Quote(args[0].text)};
        // `numeric` doubles as the focus state, true for gained; Interpreter::Run hands it to the
        // driver as such.
        out.numeric = args[0].text == "gained";
        break;
    case Op::ExpectText:
        out.name = NameArg(args[0]);
        // The quotes may be empty, which expects a text that shows nothing.
        if (!args[1].quoted) throw ParseFault{"the expected text must be in double quotes"};
        out.text = args[1].text;
        break;
    case Op::ExpectStatus:
        // Checked against the enum's names now, so a misspelt status fails at parse time and not
        // in the middle of a battle.
        if (!TheEnumManager::Parse<TheGameStatus::GAME_STATUS>(args[0].text))
            throw ParseFault{"unknown status " + Quote(args[0].text)};
        out.name = args[0].text;
        break;
    case Op::ExpectTimescale:
        out.range = RangeArg(args[0], false, "X");
        break;
    case Op::ExpectCoins:
    case Op::ExpectHearts:
        out.range = RangeArg(args[0], true, "N");
        break;
    case Op::ExpectPref:
        out.name = NameArg(args[0]);
        // An unquoted whole number or range is compared as a number, anything else as exact text.
        // `5..9` accepts a stored 7, while a quoted 5 accepts only the text "5".
        if (auto r = args[1].quoted ? std::nullopt : ToRange(args[1].text, true)) {
            out.numeric = true;
            out.range = *r;
        } else {
            out.text = args[1].text;
        }
        break;
    case Op::ExpectStar: {
        // Both stay counted from 1: ExpectStar puts the world into the file name as it is and
        // subtracts one from the level when it looks up the entry.
        out.world = Integer(args[0], "WORLD");
        out.level = Integer(args[1], "LEVEL");
        const int32_t maxWorld = TheEnumManager::Count<TheEnumManager::MAP>;
        if (out.world < 1 || out.world > maxWorld)
            throw ParseFault{"WORLD must lie between 1 and " + std::to_string(maxWorld)};
        if (out.level < 1) throw ParseFault{"LEVEL must be 1 or more"};
        out.range = RangeArg(args[2], true, "STARS");
        break;
    }
    case Op::Date: {
        int y = 0, m = 0, d = 0;
        char tail = 0;
        const std::string& t = args[0].text;
        // Exactly three conversions mean that `%c` found nothing after the day. The length of 10
        // also refuses months and days written with one digit.
        if (args[0].quoted || std::sscanf(t.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || t.size() != 10 ||
            y < 1970 || m < 1 || m > 12 || d < 1 || d > 31)
            throw ParseFault{"the date must read YYYY-MM-DD, got " + Quote(t)};
        out.year = y, out.month = m, out.day = d;
        break;
    }
    default:
        out.name = NameArg(args[0]);
        break;
    }
    return out;
}

} // namespace

// Both ends belong to the range and are widened by the slack: 0.5..0.5 accepts 0.50005 but not
// 0.5002. Whole numbers are too far apart for the slack to matter.
bool Range::Contains(double v) const {
    constexpr double kSlack = 1e-4; // float state compared with decimal text
    return v >= min - kSlack && v <= max + kSlack;
}

// Writes equal ends once, so {5, 5} reads "5" and {3, 7} reads "3..7". `%g` keeps six significant
// digits, so the text is for messages, not for converting back.
std::string Range::ToString() const {
    auto one = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    return min == max ? one(min) : one(min) + ".." + one(max);
}

// All or nothing: the first fault empties the list, so no half-read script can be played. An empty
// text gives an empty list without an error.
ParseResult ParseScript(const std::string& text) {
    ParseResult result;
    int32_t number = 0;
    size_t pos = 0;
    bool anyCommand = false;
    // `pos` may equal the size: after a final newline one more line is read, which is empty and
    // yields no tokens.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
        // Counts blank and comment lines too, so the number in a message matches the one an editor
        // shows.
        ++number;
        try {
            std::vector<Token> tokens = Tokenize(line);
            if (!tokens.empty()) {
                const OpSpec* spec = tokens[0].quoted ? nullptr : FindOp(tokens[0].text);
                if (!spec) throw ParseFault{"unknown command " + Quote(tokens[0].text)};
                std::vector<Token> args(tokens.begin() + 1, tokens.end());
                if (args.size() < spec->minArgs || args.size() > spec->maxArgs)
                    throw ParseFault{std::string("usage: ") + spec->word + " " + spec->usage};
                // Only real commands set anyCommand, so comments and blank lines may stand above
                // `start`. RunScript depends on this rule, as it looks for `start` only at the
                // front of the list.
                if (spec->op == Op::Start && anyCommand) throw ParseFault{"start must be the first command"};
                ScriptLine parsed = ParseLine(*spec, args);
                parsed.line = number;
                result.lines.push_back(std::move(parsed));
                anyCommand = true;
            }
        } catch (const ParseFault& f) {
            result.lines.clear();
            result.errorLine = number;
            result.error = f.message;
            return result;
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// The headless driver

void HeadlessDriver::Tap(engine::Vector2 screen) {
    // Press and release go in together and two frames follow, so a tap moves the game on by two
    // frames where this driver's other actions take one.
    engine::Input::PushPointer(true, screen);
    engine::Input::PushPointer(false, screen);
    Frame();
    Frame();
}

bool HeadlessDriver::Click(engine::Button& button) {
    // The answer is kept before the frame runs, since the click's effects may remove the button in
    // that frame. The frame runs even when the click was refused, so the time a line takes does
    // not depend on the answer.
    bool clicked = button.Click();
    Frame();
    return clicked;
}

void HeadlessDriver::Hover(engine::Vector2 screen) {
    engine::Input::MovePointer(screen);
    Frame();
}

void HeadlessDriver::Key(engine::KeyCode key, engine::KeyMod mod) {
    engine::Input::PushKey(key, mod);
    Frame();
}

void HeadlessDriver::Focus(bool focused) {
    engine::Input::PushFocus(focused);
    Frame();
}

void HeadlessDriver::Pad(engine::PadButton button) {
    engine::Input::PushPad(button);
    Frame();
}

// The other actions of this driver all end here, so game time advances by FrameStep at a time,
// independent of the real clock.
void HeadlessDriver::Frame() { engine::Runtime::Current().Step(FrameStep()); }

// Nothing is drawn without a window: a script asking for a picture must not pass without one.
bool ScriptDriver::Shot(const std::string&, std::string& error) {
    error = "shot needs --window";
    return false;
}

// ---------------------------------------------------------------------------------------------
// Running

namespace {

// An action or expectation that did not hold. It is not a std::exception, which lets RunScript
// tell a failed line from an error thrown by the game itself.
struct Failure {
    std::string message;
};

// Lists parents before their children. An object waiting for destruction is left out with
// everything below it, while inactive ones are included, so callers test for activity themselves.
void CollectNamed(engine::GameObject& go, const std::string& name, std::vector<engine::GameObject*>& out) {
    if (go.pendingDestroy()) return;
    if (engine::PathMatches(go, name)) out.push_back(&go);
    for (engine::GameObject* ch : go.children()) CollectNamed(*ch, name, out);
}

// Every live object whose name or path ends with `name`, active or not.
std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : engine::Runtime::Current().roots()) CollectNamed(*root, name, out);
    return out;
}

// An inactive object ends the search below it, as nothing under it can be active. Buttons that are
// not interactable are still collected, so that Click can report that case in its own words.
void CollectButtons(engine::GameObject& go, const std::string& name, std::vector<engine::Button*>& out) {
    if (!go.activeInHierarchy() || go.pendingDestroy()) return;
    if (auto* b = go.GetComponent<engine::Button>(); b && b->enabled() && engine::PathMatches(go, name))
        out.push_back(b);
    for (engine::GameObject* ch : go.children()) CollectButtons(*ch, name, out);
}

std::string Paths(const std::vector<engine::GameObject*>& objs) {
    std::string s;
    for (engine::GameObject* o : objs) s += (s.empty() ? "" : ", ") + o->Path();
    return s;
}

// Goes through Range, so that the seen value is written in the same form as the expected one.
std::string Show(double v) { return Range{v, v}.ToString(); }

// Several active matches are a failure, not a choice of the first, so an ambiguous name cannot act
// on the wrong object. Inactive matches do not count, but are listed when nothing active fits.
engine::GameObject& OneActive(const std::string& name) {
    std::vector<engine::GameObject*> all = Named(name), active;
    for (engine::GameObject* o : all)
        if (o->activeInHierarchy()) active.push_back(o);
    if (active.empty())
        throw Failure{all.empty() ? "no object named " + name
                                  : "no active object named " + name + " (inactive: " + Paths(all) + ")"};
    if (active.size() > 1) throw Failure{"several active objects match " + name + ": " + Paths(active)};
    return *active.front();
}

// The object's own text, else a button's label: the first text below the button.
engine::Text* TextOf(engine::GameObject& go) {
    if (auto* t = go.GetComponent<engine::Text>()) return t;
    if (!go.GetComponent<engine::Button>()) return nullptr;
    return go.GetComponentInChildren<engine::Text>(true);
}

// Takes the first active match that has a text, else the first inactive one. Unlike OneActive it
// accepts several matches, and it passes over objects without a text.
engine::Text& FindText(const std::string& name) {
    std::vector<engine::GameObject*> all = Named(name);
    if (all.empty()) throw Failure{"no object named " + name};
    engine::Text* fallback = nullptr;
    for (engine::GameObject* o : all) {
        engine::Text* t = TextOf(*o);
        if (!t) continue;
        if (o->activeInHierarchy()) return *t;
        if (!fallback) fallback = t;
    }
    if (!fallback) throw Failure{"no text on " + Paths(all)};
    return *fallback;
}

// The leading whole number of an on-screen text ("120", "100$").
int32_t ShownNumber(const char* textName, const char* what) {
    engine::Text& t = FindText(textName);
    std::optional<int32_t> v;
    const std::string& s = t.text();
    // A minus sign counts only at the very front: "-5" gives -5, while "12-3" stops at 12. Without
    // leading digits the cut string does not convert, and the message shows the full text.
    size_t end = 0;
    while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || (end == 0 && s[end] == '-'))) ++end;
    v = ToInt(s.substr(0, end));
    if (!v) throw Failure{std::string("no ") + what + " on screen: " + textName + " reads " + Quote(s)};
    return *v;
}

void CheckRange(const Range& want, double seen, const std::string& what) {
    if (!want.Contains(seen)) throw Failure{"expected " + what + " " + want.ToString() + ", saw " + Show(seen)};
}

// Plays a script one line at a time: Begin has to run once before the first Run. It keeps
// references to the driver and the stream, so both must outlive it.
class Interpreter {
public:
    Interpreter(ScriptDriver& driver, std::ostream& out) : m_driver(driver), m_out(out) {}

    // Seeds the generator before the first scene loads, so that draws made while loading already
    // follow the script's seed. Without a start line the script begins in "Slash", one frame in.
    void Begin(const ScriptLine* start, uint32_t seed) {
        engine::Random::InitState(seed);
        engine::SceneManager::LoadSceneNow("Slash");
        m_driver.Frame(); // the data root's first frame applies the first-run defaults
        if (!start) return;
        // Must follow the frame above, whose defaults could otherwise overwrite the choice, and
        // precede the load of the chosen scene. Counting changes from 1 to 0 here: world=2 level=3
        // is stored as map 1 and level 2.
        if (TheDataManager::Instance) {
            ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
            player.eDifficuft = start->difficulty;
            player.eCurrentMap = static_cast<TheEnumManager::MAP>(start->world - 1);
            player.iCurrentLevel = start->level - 1;
        }
        // This scene is already loaded and has had its first frame; going on would load it a
        // second time.
        if (start->name == "Slash") return;
        if (!engine::SceneManager::IsRegistered(start->name))
            throw Failure{"scene " + start->name + " is not part of this build"};
        engine::SceneManager::LoadSceneNow(start->name);
        m_driver.Frame(); // the scene's Start has run, as on its first frame on screen
    }

    // Carries out one line and throws Failure when it does not hold; a plain return means that it
    // passed.
    void Run(const ScriptLine& l) {
        switch (l.op) {
        case Op::Start:
            break; // handled by Begin
        case Op::Wait: {
            const double frames = l.seconds / static_cast<double>(m_driver.FrameStep());
            // Rounds up, so that at least the asked time passes. The small subtraction keeps
            // rounding errors from adding a frame to an exact multiple: with a step of 1/60, 1
            // second runs 60 frames, while 1.01 seconds is 60.6 and runs 61.
            Frames(static_cast<int64_t>(std::ceil(frames - 1e-6)));
            break;
        }
        case Op::Frames:
            Frames(l.count);
            break;
        case Op::Tap:
            TapWorld(l.point);
            break;
        case Op::TapAt:
            TapWorld(OneActive(l.name).transform().position().xy());
            break;
        case Op::TapScreen:
            // The point is already in screen coordinates, so no camera is needed, unlike for `tap`
            // and `tap-at`.
            m_driver.Tap(l.point);
            break;
        case Op::Click:
            Click(l.name);
            break;
        case Op::Hover:
            Hover(l.name);
            break;
        case Op::Key:
            m_driver.Key(l.key, l.keyMod);
            break;
        case Op::Focus:
            m_driver.Focus(l.numeric);
            break;
        case Op::Pad:
            m_driver.Pad(l.pad);
            break;
        case Op::ExpectScene: {
            const std::string& seen = engine::SceneManager::ActiveSceneName();
            if (seen != l.name) throw Failure{"expected scene " + l.name + ", saw " + seen};
            break;
        }
        case Op::ExpectActive:
        case Op::ExpectInactive:
            ExpectActive(l.name, l.op == Op::ExpectActive);
            break;
        case Op::ExpectText: {
            const std::string& seen = FindText(l.name).text();
            if (seen != l.text)
                throw Failure{"expected " + l.name + " to read " + Quote(l.text) + ", saw " + Quote(seen)};
            break;
        }
        case Op::ExpectStatus: {
            // Without an instance there is no status to compare, which fails the line whatever it
            // expected.
            if (!TheGameStatus::Instance) throw Failure{"expected status " + l.name + ", saw no battle status"};
            const char* seen = TheEnumManager::Name(TheGameStatus::Instance->CURRENT_STATUS);
            if (l.name != seen) throw Failure{"expected status " + l.name + ", saw " + seen};
            break;
        }
        case Op::ExpectTimescale:
            CheckRange(l.range, engine::Time::timeScale(), "time scale");
            break;
        case Op::ExpectCoins:
            // The number comes from the text on screen, not from the game's data, so a text that
            // cannot be found or read fails the line. The hearts below work the same way.
            CheckRange(l.range, ShownNumber("m_txtCurrentCoin", "coin count"), "coins");
            break;
        case Op::ExpectHearts:
            CheckRange(l.range, ShownNumber("m_txtCurrentHeart", "heart count"), "hearts");
            break;
        case Op::ExpectPref:
            ExpectPref(l);
            break;
        case Op::ExpectStar:
            ExpectStar(l);
            break;
        case Op::Print:
            Print(l.name);
            break;
        case Op::Date:
            // Stays in force for the following lines; RunScript lifts it through ClearDate however
            // the run ends.
            engine::AppServices::SetDateOverride(engine::AppServices::Date{l.year, l.month, l.day});
            break;
        case Op::Shot: {
            std::string error;
            // ScriptDriver's own Shot refuses, so a driver has to override it for this line to
            // pass.
            if (!m_driver.Shot(l.name, error)) throw Failure{error};
            break;
        }
        }
    }

private:
    void Frames(int64_t n) {
        for (int64_t i = 0; i < n; ++i) m_driver.Frame();
    }

    // Drivers take screen points, so the world point is projected at z = 0 through the main camera
    // as it stands now. The same world point can give another screen point once the camera has
    // moved.
    void TapWorld(engine::Vector2 world) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) throw Failure{"no main camera to tap through"};
        m_driver.Tap(cam->WorldToScreenPoint({world.x, world.y, 0.f}).xy());
    }

    // Needs exactly one active match that takes clicks and lies on top at its centre. Each
    // condition has its own message, so a failed line says which one was missing.
    void Click(const std::string& name) {
        std::vector<engine::Button*> found;
        for (engine::GameObject* root : engine::Runtime::Current().roots()) CollectButtons(*root, name, found);
        if (found.size() != 1) {
            std::vector<engine::GameObject*> objs;
            // This second search includes inactive buttons, so the message can tell a wrong name
            // ("none at all") from a button that exists but is hidden.
            for (engine::GameObject* o : Named(name))
                if (o->GetComponent<engine::Button>()) objs.push_back(o);
            std::string seen = objs.empty() ? "none at all" : Paths(objs);
            if (found.empty())
                throw Failure{"no active button named " + name + " (buttons of that name: " + seen + ")"};
            std::vector<engine::GameObject*> active;
            for (engine::Button* b : found) active.push_back(&b->gameObject());
            throw Failure{"several active buttons match " + name + ": " + Paths(active)};
        }
        engine::Button& button = *found.front();
        if (!button.interactable) throw Failure{"button " + button.gameObject().Path() + " does not take clicks"};
        // Has to come before the click: a driver is handed the button itself and may press it
        // directly, without the pointer, which would reach a covered button too.
        CheckReachable(button);
        if (!m_driver.Click(button)) throw Failure{"button " + button.gameObject().Path() + " did not take the click"};
    }

    // The centre of an active user-interface widget on a screen-space canvas.
    void Hover(const std::string& name) {
        engine::GameObject& go = OneActive(name);
        auto* widget = go.GetComponent<engine::Widget>();
        engine::Canvas* canvas = widget ? widget->canvas() : nullptr;
        if (!canvas || canvas->renderMode != engine::Canvas::RenderMode::ScreenSpace)
            throw Failure{"no widget on the screen to hover: " + go.Path()};
        // The rectangle is in canvas units, so its centre is converted for the pointer: x 100 with
        // width 40 gives 120 on the canvas.
        const engine::Rect r = widget->layoutRect();
        m_driver.Hover(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}));
    }

    // A player can only press what is on top: a popup's backdrop keeps presses off the battle bar.
    static void CheckReachable(engine::Button& button) {
        engine::Canvas* canvas = button.canvas();
        // The centre below is worked out for screen-space canvases, so buttons elsewhere pass
        // without this test.
        if (!canvas || canvas->renderMode != engine::Canvas::RenderMode::ScreenSpace) return;
        engine::Rect r = button.layoutRect();
        engine::Vector2 centre = engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        engine::Button* hit = engine::UiRaycast(centre);
        // Compares the objects, not their names: another button on top fails the check even if it
        // is named alike.
        if (hit == &button) return;
        throw Failure{"button " + button.gameObject().Path() + " is covered: a press at its centre reaches " +
                      (hit ? hit->gameObject().Path() : std::string("no button"))};
    }

    // `expect-active` needs at least one active match, `expect-inactive` needs every match to be
    // inactive. A name that matches nothing fails both, so a misspelt one cannot pass as inactive.
    static void ExpectActive(const std::string& name, bool wantActive) {
        std::vector<engine::GameObject*> all = Named(name), active;
        if (all.empty())
            throw Failure{"expected " + name + (wantActive ? " active" : " inactive") + ", saw no such object"};
        for (engine::GameObject* o : all)
            if (o->activeInHierarchy()) active.push_back(o);
        if (wantActive && active.empty()) throw Failure{"expected " + name + " active, saw it inactive"};
        if (!wantActive && !active.empty())
            throw Failure{"expected " + name + " inactive, saw " + Paths(active) + " active"};
    }

    static void ExpectPref(const ScriptLine& l) {
        std::string want = l.numeric ? l.range.ToString() : Quote(l.text);
        // Held in a local because `seen` points into it until the end of the method.
        const auto entries = engine::KeyValueStore::Instance().Entries();
        const std::string* seen = nullptr;
        for (const auto& [key, value] : entries)
            if (key == l.name) seen = &value;
        if (!seen) throw Failure{"expected pref " + l.name + " = " + want + ", saw no such key"};
        bool match = false;
        if (l.numeric) {
            // Stored values arrive as text here, so a numeric expectation converts them first; one
            // that is not a whole number is a mismatch.
            auto v = ToInt(*seen);
            match = v && l.range.Contains(*v);
        } else {
            match = *seen == l.text;
        }
        if (!match) throw Failure{"expected pref " + l.name + " = " + want + ", saw " + Quote(*seen)};
    }

    // Reads the star file as the game stores it: the level's second field is its star count.
    static void ExpectStar(const ScriptLine& l) {
        const std::string file = "UserData_" + std::to_string(l.world) + ".xml";
        const std::string what = "stars of world " + std::to_string(l.world) + " level " + std::to_string(l.level);
        engine::XmlDocument doc;
        std::string error;
        if (!doc.LoadFile(engine::DataFolder::Resolve(file), &error))
            throw Failure{"expected " + what + " " + l.range.ToString() + ", saw no readable " + file + " (" + error +
                          ")"};
        engine::XmlNode root = doc.Root();
        // Children count from 0, so level 3 is Child(2). A level beyond the end of the file gives
        // an invalid node, which is reported with the number of levels found.
        engine::XmlNode level = root.Child(static_cast<size_t>(l.level - 1));
        if (!level.valid())
            throw Failure{"expected " + what + " " + l.range.ToString() + ", saw " + file + " with " +
                          std::to_string(root.ChildCount()) + " levels"};
        std::string text = level.Child(1).InnerText();
        size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
        // ToInt refuses surrounding white space, so it is trimmed first. In " 3\n" both a and b
        // are 1, and one character is kept: "3". Text made only of white space becomes empty and
        // fails below.
        text = a == std::string::npos ? "" : text.substr(a, b - a + 1);
        auto stars = ToInt(text);
        if (!stars)
            throw Failure{"expected " + what + " " + l.range.ToString() + ", saw " + Quote(text) + " in " + file};
        CheckRange(l.range, *stars, what);
    }

    // Writes a line for each match, active or not, with its text in quotes if it has one, as in
    // `Path: active "120"`. A name without a match fails the script.
    void Print(const std::string& name) {
        std::vector<engine::GameObject*> all = Named(name);
        if (all.empty()) throw Failure{"no object named " + name + " to print"};
        for (engine::GameObject* o : all) {
            m_out << o->Path() << ": " << (o->activeInHierarchy() ? "active" : "inactive");
            if (engine::Text* t = TextOf(*o)) m_out << " " << Quote(t->text());
            m_out << "\n";
        }
        // Flushed at once, so the output is already there if a later line stops the run.
        m_out.flush();
    }

    ScriptDriver& m_driver;
    std::ostream& m_out;
};

// A date set by the script is the script's own: the clock is the real one again afterwards.
void ClearDate(const std::vector<ScriptLine>& lines) {
    // A script without a date line leaves the clock alone, so an override set elsewhere stays. One
    // reset is enough, however many dates the script set.
    for (const ScriptLine& l : lines)
        if (l.op == Op::Date) return engine::AppServices::SetDateOverride(std::nullopt);
}

} // namespace

// Returns a default result when every line passed, else the number of the line that stopped the
// run and the reason. The date is cleared on each of the three ways out.
RunResult RunScript(const std::vector<ScriptLine>& lines, ScriptDriver& driver, std::ostream& out, uint32_t seed) {
    Interpreter interp(driver, out);
    // Null for an empty list too; Begin then still loads the first scene, and the run passes with
    // nothing to do.
    const ScriptLine* start = !lines.empty() && lines.front().op == Op::Start ? &lines.front() : nullptr;
    int32_t current = start ? start->line : 0;
    try {
        interp.Begin(start, seed);
        // The start line goes through Run as well, where it does nothing, as Begin has already
        // acted on it.
        for (const ScriptLine& l : lines) {
            current = l.line;
            interp.Run(l);
        }
    } catch (const Failure& f) {
        ClearDate(lines);
        return {current > 0 ? current : 1, f.message};
    } catch (const std::exception& e) {
        // An error thrown by the game becomes a failed line like the others, so the caller gets a
        // result and can still shut the game down.
        ClearDate(lines);
        return {current > 0 ? current : 1, std::string("the game stopped: ") + e.what()};
    }
    ClearDate(lines);
    return {};
}

} // namespace script
