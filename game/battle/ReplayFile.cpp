/*
 * Turns a Replay into lines of text and back. WriteReplay puts out nine fixed header lines, then
 * the prefs, the events and the end line, and ParseReplay expects that same order. The reader
 * splits a line into words and hands them to small checkers, which throw a Fault on the first
 * thing they refuse. ParseReplay catches it and turns it into a line number and a message, so a
 * Fault does not leave it. Writer and reader share no table for most lines, so a change to a field
 * has to be made on both sides.
 */
#include "game/battle/ReplayFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

using engine::InputEvent;
using engine::RecordedEvent;

// These limits are applied on reading only. WriteReplay puts values out as they stand, so a value
// beyond them gives text that ParseReplay refuses.
constexpr float kMaxCoordinate = 1e6f;
constexpr size_t kMaxTextField = 512;
constexpr int32_t kMaxScreenSide = 16384;
constexpr int32_t kMaxOrdinal = 10000;

// Nine significant digits bring a finite float back to the same value when it is read again, so a
// replay does not drift through its text: 0.1f becomes 0.100000001. Fewer digits would lose bits.
std::string Float(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Seventeen significant digits do the same for a double: 0.1 becomes 0.10000000000000001. The
// longest result has 24 characters, which also stays under the 32 that Real accepts.
std::string Double(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

const char* DifficultyName(TheEnumManager::DIFFICUFT d) {
    switch (d) {
    case TheEnumManager::DIFFICUFT::Normal:
        return "normal";
    case TheEnumManager::DIFFICUFT::Hard:
        return "hard";
    // Easy comes here, and so does a value outside the enum, so the line holds one of the three
    // words the reader knows.
    default:
        return "easy";
    }
}

// Gives the line without its line end, which WriteReplay adds. The order of fields must be the one
// ParseEvent reads.
std::string EventLine(const RecordedEvent& e) {
    std::string s = std::to_string(e.frame) + " ";
    switch (e.type) {
    case RecordedEvent::Type::Input: {
        const engine::InputEventKindInfo& info = engine::InputEventInfo(e.input.kind);
        s += info.name;
        // A count of zero means the kind has no such field, so nothing is written for it.
        // ParseEvent decides by the same counts how many words to expect.
        if (info.codes) s += " " + std::to_string(e.input.code);
        if (info.mods) s += " " + std::to_string(e.input.mod);
        if (info.hasPosition) s += " " + Float(e.input.position.x) + " " + Float(e.input.position.y);
        break;
    }
    case RecordedEvent::Type::Click:
        // The path goes last because it may hold spaces: the reader takes all that follows the
        // ordinal as the path.
        s += "click " + std::to_string(e.ordinal) + " " + e.path;
        break;
    case RecordedEvent::Type::Tap:
        s += "tap " + Float(e.point.x) + " " + Float(e.point.y);
        break;
    case RecordedEvent::Type::Screen:
        s += "screen " + std::to_string(e.width) + " " + std::to_string(e.height);
        break;
    case RecordedEvent::Type::Step:
        s += "step " + Float(e.seconds);
        break;
    }
    return s;
}

// --- reading ---------------------------------------------------------------------------------

struct Fault {
    // Holds no line number, since the checkers don't know it. ParseReplay adds it from its own
    // counter.
    std::string message;
};

// Accepts space to tilde. The casts matter where char is signed: a byte above 0x7f would be
// negative there. A carriage return is refused too, so a file with CR LF line ends fails on its
// first line. An empty string passes.
bool Printable(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
    return true;
}

// The words of a line: single spaces between them, none at either end.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the caller's text and are valid only as long as it is.
    std::vector<std::string_view> words;
    size_t from = 0;
    // The test is <= so that a space at the end is noticed: `from` then equals the size, the word
    // found is empty and the line is refused. An empty line fails the same way, so a returned list
    // has at least one word and callers may read w[0] unchecked.
    while (from <= line.size()) {
        const size_t space = std::min(line.find(' ', from), line.size());
        if (space == from) throw Fault{"an empty word (two spaces, or a space at an end of the line)"};
        words.push_back(line.substr(from, space - from));
        from = space + 1;
    }
    return words;
}

// Gives the word as a number within lo and hi, both included, or throws with `what` naming the
// field. Later casts to narrower types rely on these bounds.
int64_t Whole(std::string_view w, int64_t lo, int64_t hi, const char* what) {
    int64_t v = 0;
    // Plain decimal: an optional minus, no leading zero, no "-0".
    const std::string_view d = !w.empty() && w[0] == '-' ? w.substr(1) : w;
    // Looks at the first digit only. "0" passes; "07" fails for its leading zero, and "-0" because
    // d has one character while w has two.
    const bool digits = !d.empty() && (d[0] != '0' || (d.size() == 1 && d.size() == w.size())) &&
                        std::isdigit(static_cast<unsigned char>(d[0]));
    // from_chars takes no plus sign and no leading space, and reports overflow in ec. Comparing
    // `end` with the word's end catches trailing characters, as in "12x".
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (!digits || ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi)
        throw Fault{std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", got \"" + std::string(w) + "\""};
    return v;
}

// A number as the writer gives it: an optional minus, digits, a fraction, an exponent.
double Real(std::string_view w, double lo, double hi, const char* what) {
    // The position is shared with the lambda below, which moves it on, so the order of the steps
    // is the grammar itself.
    size_t i = 0;
    // Steps over a run of digits and tells whether there was at least one. That is why "5.", ".5"
    // and "1e" are refused while "1e+06" passes.
    auto digits = [&] {
        const size_t from = i;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
        return i > from;
    };
    if (i < w.size() && w[i] == '-') ++i;
    bool ok = digits();
    if (ok && i < w.size() && w[i] == '.') ++i, ok = digits();
    if (ok && i < w.size() && w[i] == 'e') {
        ++i;
        if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
        ok = digits();
    }
    // strtod needs a terminating null, which a view into the line does not have.
    const std::string text(w);
    // Bad syntax and overlong words become NAN, so the one test below covers them along with
    // range. The syntax is checked first because strtod alone would also take "inf", "nan" and
    // hex. An exponent too large, as in "1e999", gives infinity and fails there too.
    const double v = ok && i == w.size() && w.size() <= 32 ? std::strtod(text.c_str(), nullptr) : NAN;
    if (!std::isfinite(v) || v < lo || v > hi)
        throw Fault{std::string(what) + " must be a number from " + Double(lo) + " to " + Double(hi) + ", got \"" +
                    text + "\""};
    return v;
}

// The range is checked as a double, before narrowing, so the cast cannot overflow.
float Coordinate(std::string_view w, const char* what) {
    return static_cast<float>(Real(w, -kMaxCoordinate, kMaxCoordinate, what));
}

// The count includes the line's first word: "screen WIDTH HEIGHT" is 3. Callers index the words
// freely after this.
void Count(const std::vector<std::string_view>& words, size_t n, const char* usage) {
    if (words.size() != n) throw Fault{std::string("expected \"") + usage + "\""};
}

// The rest of the line after `skip` words, for fields that may hold spaces.
std::string_view Rest(std::string_view line, size_t skip) {
    // Needs a line that Words has accepted and that has more than `skip` words; otherwise find
    // gives npos and the sum wraps to 0. For "12 click 0 Shop/Buy Now" and a skip of 3, `at` goes
    // 3, 9, 11 and the result is "Shop/Buy Now".
    size_t at = 0;
    for (size_t i = 0; i < skip; ++i) at = line.find(' ', at) + 1;
    return line.substr(at);
}

// Words has already seen the whole line, so spaces inside the text are single and none stand at
// its ends.
std::string TextField(std::string_view s, const char* what) {
    if (s.empty() || s.size() > kMaxTextField || !Printable(s))
        throw Fault{std::string(what) + " must be 1 to " + std::to_string(kMaxTextField) + " printable characters"};
    return std::string(s);
}

// A space must stay out of a key, because the reader takes the key as one word and would count the
// rest as part of the value.
bool KeyCharacters(std::string_view k) {
    if (k.empty() || k.size() > 64) return false;
    for (char c : k)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
    return true;
}

// `w` must be the words of `line`; the line itself is needed only for a click's path. The caller
// has already checked the frame and its order.
RecordedEvent ParseEvent(std::string_view line, const std::vector<std::string_view>& w, int32_t frame) {
    RecordedEvent e;
    e.frame = frame;
    if (w.size() < 2) throw Fault{"an event needs a kind after its frame"};
    const std::string_view kind = w[1];
    // Input kinds are tried first, so an input kind named like one of the words below would hide
    // that event.
    if (auto input = engine::InputEventKindFromName(kind)) {
        const engine::InputEventKindInfo& info = engine::InputEventInfo(*input);
        e.type = RecordedEvent::Type::Input;
        e.input.kind = *input;
        size_t at = 2;
        // Counts the fields this kind has: one with a code and a modifier but no position has 2,
        // so its line has 4 words. The exact match below keeps the later indexing within the
        // words.
        const size_t fields = (info.codes ? 1 : 0) + (info.mods ? 1 : 0) + (info.hasPosition ? 2 : 0);
        if (w.size() != 2 + fields)
            throw Fault{"a \"" + std::string(kind) + "\" event has " + std::to_string(fields) +
                        " fields after its kind"};
        // The counts are exclusive limits: with 2 codes, 0 and 1 are valid. The cast keeps the
        // value as long as a kind has at most 256 codes.
        if (info.codes) e.input.code = static_cast<uint8_t>(Whole(w[at++], 0, info.codes - 1, "the code"));
        if (info.mods) e.input.mod = static_cast<uint8_t>(Whole(w[at++], 0, info.mods - 1, "the modifier"));
        if (info.hasPosition) {
            e.input.position.x = Coordinate(w[at], "x");
            e.input.position.y = Coordinate(w[at + 1], "y");
        }
    } else if (kind == "click") {
        // Only a lower limit here, since a path with spaces adds words.
        if (w.size() < 4) throw Fault{"expected \"FRAME click ORDINAL PATH\""};
        e.type = RecordedEvent::Type::Click;
        e.ordinal = static_cast<int32_t>(Whole(w[2], 0, kMaxOrdinal, "the ordinal"));
        e.path = TextField(Rest(line, 3), "the button's path");
    } else if (kind == "tap") {
        Count(w, 4, "FRAME tap X Y");
        e.type = RecordedEvent::Type::Tap;
        e.point = {Coordinate(w[2], "x"), Coordinate(w[3], "y")};
    } else if (kind == "screen") {
        Count(w, 4, "FRAME screen WIDTH HEIGHT");
        e.type = RecordedEvent::Type::Screen;
        e.width = static_cast<int32_t>(Whole(w[2], 1, kMaxScreenSide, "the width"));
        e.height = static_cast<int32_t>(Whole(w[3], 1, kMaxScreenSide, "the height"));
    } else if (kind == "step") {
        Count(w, 3, "FRAME step SECONDS");
        e.type = RecordedEvent::Type::Step;
        e.seconds = static_cast<float>(Real(w[2], 0.0, 1.0, "a step's seconds"));
    } else {
        throw Fault{"unknown event \"" + std::string(kind) + "\""};
    }
    return e;
}

// Fills `out` as it goes, so a throw can leave it half set; ParseReplay clears it then.
void ParseEnd(const std::vector<std::string_view>& w, Replay& out) {
    if (w.size() < 3) throw Fault{"expected \"end FRAMES unfinished\" or \"end FRAMES win|lose stars S ...\""};
    out.frames = static_cast<int32_t>(Whole(w[1], 0, kMaxReplayFrames, "the frames"));
    if (w[2] == "unfinished") {
        Count(w, 3, "end FRAMES unfinished");
        // The outcome keeps the defaults that ParseReplay gave it at its start.
        out.finished = false;
        return;
    }
    if (w[2] != "win" && w[2] != "lose") throw Fault{"the end must be unfinished, win or lose"};
    const char* usage = "end FRAMES win|lose stars S hearts H killed K missed M waves W coins C hash HEX";
    // 17 words: "end", the frames and the result make 3, six pairs of name and value 12, "hash"
    // and its digits 2.
    Count(w, 17, usage);
    out.finished = true;
    BattleOutcome& o = out.outcome;
    o.finished = true;
    o.win = w[2] == "win";
    // The two arrays go together by index, and their order is that of the line WriteReplay puts
    // out.
    const char* names[] = {"stars", "hearts", "killed", "missed", "waves", "coins"};
    int32_t* into[] = {&o.stars, &o.hearts, &o.killed, &o.missed, &o.waves, &o.coins};
    for (size_t i = 0; i < 6; ++i) {
        // Each pair takes two words from w[3] on: for i = 2, w[7] must be "killed" and w[8] is its
        // value. Stars may not be negative, the other five may.
        if (w[3 + 2 * i] != names[i]) throw Fault{std::string("expected \"") + usage + "\""};
        *into[i] = static_cast<int32_t>(Whole(w[4 + 2 * i], i == 0 ? 0 : -1000000000, 1000000000, names[i]));
    }
    if (o.stars > 3) throw Fault{"stars must be 0 to 3"};
    if (w[15] != "hash") throw Fault{std::string("expected \"") + usage + "\""};
    const std::string_view hex = w[16];
    uint64_t h = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), h, 16);
    // from_chars would also take upper case and fewer digits. Asking for exactly 16 lower-case
    // ones gives each hash a single spelling, and 16 hex digits just fill 64 bits.
    bool lower = hex.size() == 16;
    for (char c : hex) lower = lower && (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'));
    if (!lower || ec != std::errc() || end != hex.data() + hex.size())
        throw Fault{"the hash must be 16 lower-case hex digits"};
    o.hash = h;
}

} // namespace

// Checks nothing. For the text to be readable, the prefs must be sorted by key without duplicates
// and the events' frames must not go back.
std::string WriteReplay(const Replay& r) {
    std::string s = "bulwark-replay " + std::to_string(kReplayVersion) + "\n";
    // An empty version would leave a space at the end of the line, which Words refuses. It is read
    // back as "unknown", not as empty.
    s += "game " + (r.gameVersion.empty() ? std::string("unknown") : r.gameVersion) + "\n";
    s += "seed " + std::to_string(r.seed) + " " + std::to_string(r.draws) + "\n";
    s += "world " + std::to_string(r.world) + "\n";
    s += "level " + std::to_string(r.level) + "\n";
    s += std::string("difficulty ") + DifficultyName(r.difficulty) + "\n";
    s += "clock " + Double(r.start.time) + " " + Double(r.start.unscaledTime) + " " +
         std::to_string(r.start.frameCount) + "\n";
    s += std::string("pointer ") + (r.start.pointer.held ? "held" : "free") + " " +
         (r.start.pointer.placed ? "placed" : "unplaced") + " " + Float(r.start.pointer.position.x) + " " +
         Float(r.start.pointer.position.y) + "\n";
    s += "screen " + std::to_string(r.start.width) + " " + std::to_string(r.start.height) + "\n";
    for (const ReplayPref& p : r.prefs)
        s += p.value.isInt ? "pref int " + p.key + " " + std::to_string(p.value.number) + "\n"
                           : "pref text " + p.key + " " + p.value.text + "\n";
    for (const RecordedEvent& e : r.events) s += EventLine(e) + "\n";
    s += "end " + std::to_string(r.frames);
    // The outcome is left out of an unfinished replay, whatever it holds.
    if (!r.finished) return s + " unfinished\n";
    const BattleOutcome& o = r.outcome;
    s += std::string(o.win ? " win" : " lose") + " stars " + std::to_string(o.stars) + " hearts " +
         std::to_string(o.hearts) + " killed " + std::to_string(o.killed) + " missed " + std::to_string(o.missed) +
         " waves " + std::to_string(o.waves) + " coins " + std::to_string(o.coins) + " hash " + HashText(o.hash) + "\n";
    return s;
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one pass over the lines in their order
ReplayParse ParseReplay(const std::string& text, Replay& out) {
    ReplayParse result;
    // Clears what the caller had in it, so that prefs and events of an earlier read are not added
    // to.
    out = Replay{};
    if (text.size() > kMaxReplayBytes) {
        // The line stays 0 here, because no line has been read yet.
        result.error = "larger than " + std::to_string(kMaxReplayBytes) + " bytes";
        return result;
    }
    // The index of a name is both its line, counted from 0, and its case in the switch below.
    const char* header[] = {"bulwark-replay", "game",  "seed",    "world", "level",
                            "difficulty",     "clock", "pointer", "screen"};
    const size_t headerLines = std::size(header);
    size_t pos = 0;
    int32_t number = 0;
    bool ended = false;
    try {
        while (pos < text.size()) {
            // Counted before anything can throw, so a fault carries the number of the line being
            // read.
            ++number;
            const size_t nl = text.find('\n', pos);
            // A file cut off in the middle of a line is caught here, even if what is left of it
            // would parse.
            if (nl == std::string::npos) throw Fault{"the last line has no line end"};
            const std::string_view line(text.data() + pos, nl - pos);
            pos = nl + 1;
            if (ended) throw Fault{"a line after the end"};
            if (!Printable(line)) throw Fault{"a character that is not printable ASCII"};
            const std::vector<std::string_view> w = Words(line);
            const size_t index = static_cast<size_t>(number - 1);
            if (index < headerLines) {
                if (w[0] != header[index])
                    throw Fault{std::string("expected the \"") + header[index] + "\" line here, found \"" +
                                std::string(w[0]) + "\""};
                switch (index) {
                case 0: {
                    Count(w, 2, "bulwark-replay VERSION");
                    const int64_t v = Whole(w[1], 0, 1000000, "the version");
                    // Stands on the first line, so another version is refused before its other
                    // lines are read by these rules.
                    if (v != kReplayVersion)
                        throw Fault{"version " + std::to_string(v) + " is not one this game plays (it plays " +
                                    std::to_string(kReplayVersion) + ")"};
                    break;
                }
                case 1:
                    out.gameVersion = TextField(Rest(line, 1), "the game's version");
                    break;
                case 2:
                    Count(w, 3, "seed N DRAWS");
                    out.seed = static_cast<uint32_t>(Whole(w[1], 0, 4294967295, "the seed"));
                    out.draws = static_cast<uint64_t>(Whole(w[2], 0, kMaxReplayDraws, "the draws"));
                    break;
                case 3:
                    Count(w, 2, "world W");
                    out.world =
                        static_cast<int32_t>(Whole(w[1], 1, TheEnumManager::Count<TheEnumManager::MAP>, "the world"));
                    break;
                case 4:
                    Count(w, 2, "level L");
                    out.level = static_cast<int32_t>(Whole(w[1], 1, 1000, "the level"));
                    break;
                case 5:
                    Count(w, 2, "difficulty easy|normal|hard");
                    if (w[1] == "easy")
                        out.difficulty = TheEnumManager::DIFFICUFT::Easy;
                    else if (w[1] == "normal")
                        out.difficulty = TheEnumManager::DIFFICUFT::Normal;
                    else if (w[1] == "hard")
                        out.difficulty = TheEnumManager::DIFFICUFT::Hard;
                    else
                        throw Fault{"the difficulty must be easy, normal or hard"};
                    break;
                case 6:
                    Count(w, 4, "clock TIME UNSCALED FRAMECOUNT");
                    out.start.time = Real(w[1], 0.0, 1e9, "the time");
                    out.start.unscaledTime = Real(w[2], 0.0, 1e9, "the unscaled time");
                    out.start.frameCount = static_cast<int32_t>(Whole(w[3], 0, 2147483647, "the frame count"));
                    break;
                case 7:
                    Count(w, 5, "pointer held|free placed|unplaced X Y");
                    // Both words are checked before they are compared below; otherwise a misspelt
                    // "held" would quietly count as free.
                    if (w[1] != "held" && w[1] != "free") throw Fault{"the pointer is held or free"};
                    if (w[2] != "placed" && w[2] != "unplaced") throw Fault{"the pointer is placed or unplaced"};
                    out.start.pointer.held = w[1] == "held";
                    out.start.pointer.placed = w[2] == "placed";
                    out.start.pointer.position = {Coordinate(w[3], "x"), Coordinate(w[4], "y")};
                    break;
                default:
                    Count(w, 3, "screen WIDTH HEIGHT");
                    out.start.width = static_cast<int32_t>(Whole(w[1], 1, kMaxScreenSide, "the width"));
                    out.start.height = static_cast<int32_t>(Whole(w[2], 1, kMaxScreenSide, "the height"));
                    break;
                }
                continue;
            }
            if (w[0] == "pref") {
                if (!out.events.empty()) throw Fault{"a pref line after the events"};
                if (w.size() < 4 || (w[1] != "int" && w[1] != "text"))
                    throw Fault{"expected \"pref int KEY VALUE\" or \"pref text KEY VALUE\""};
                // Tested before adding, so exactly kMaxReplayPrefs are allowed.
                if (out.prefs.size() >= kMaxReplayPrefs)
                    throw Fault{"more than " + std::to_string(kMaxReplayPrefs) + " prefs"};
                ReplayPref p;
                p.key = std::string(w[2]);
                if (!KeyCharacters(p.key)) throw Fault{"a pref's key is 1 to 64 letters, digits, _ . or -"};
                // Comparing with the last key is enough: if each key is greater than the one
                // before, no two are equal. The order is by bytes, so "B" comes before "a".
                if (!out.prefs.empty() && out.prefs.back().key >= p.key)
                    throw Fault{"the pref \"" + p.key + "\" is out of order or given twice"};
                p.value.isInt = w[1] == "int";
                if (p.value.isInt) {
                    Count(w, 4, "pref int KEY VALUE");
                    p.value.number = static_cast<int32_t>(Whole(w[3], -2147483648LL, 2147483647, "the value"));
                } else {
                    // The value is all that follows the key, spaces included. The check for 4
                    // words above makes sure there is some.
                    p.value.text = TextField(Rest(line, 3), "the value");
                }
                out.prefs.push_back(std::move(p));
                continue;
            }
            if (w[0] == "end") {
                ParseEnd(w, out);
                // An end at the last event's own frame is accepted.
                if (!out.events.empty() && out.events.back().frame > out.frames)
                    throw Fault{"the end comes before the last event's frame"};
                ended = true;
                continue;
            }
            // Tells an unknown word from a bad frame number, so each gets a fitting message. "-5"
            // counts as an unknown line, "5x" as a bad frame.
            if (w[0].empty() || !std::isdigit(static_cast<unsigned char>(w[0][0])))
                throw Fault{"unknown line \"" + std::string(w[0]) + "\""};
            const auto frame = static_cast<int32_t>(Whole(w[0], 0, kMaxReplayFrames, "the frame"));
            // Equal frames are fine: several events may come before the same frame, and they keep
            // their order in the file.
            if (!out.events.empty() && frame < out.events.back().frame) throw Fault{"the frames go back"};
            if (out.events.size() >= kMaxReplayEvents)
                throw Fault{"more than " + std::to_string(kMaxReplayEvents) + " events"};
            out.events.push_back(ParseEvent(line, w, frame));
        }
        // Now names the line that should have come next. After four lines it is 5, and header[4]
        // gives "level" as the missing one; for an empty text it is 1.
        ++number;
        if (number - 1 < static_cast<int32_t>(headerLines))
            throw Fault{std::string("the file ends before its \"") + header[number - 1] + "\" line"};
        if (!ended) throw Fault{"the file ends without its \"end\" line"};
    } catch (const Fault& f) {
        result.line = number;
        result.error = f.message;
        // The caller gets either a whole replay or a default one, not the lines read before the
        // fault.
        out = Replay{};
        return result;
    }
    result.ok = true;
    return result;
}
