// Replays: what the recorder takes (only what comes from outside, between frames), the file
// that keeps it (every event kind survives the round trip, damage is refused with its line) and
// the folder that keeps the last battles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Component.h"
#include "engine/InputRecorder.h"
#include "engine/Runtime.h"
#include "engine/TempDir.h"
#include "engine/World.h"
#include "game/battle/BattleRecorder.h"
#include "game/battle/ReplayFile.h"

namespace {

using engine::InputEvent;
using engine::RecordedEvent;

// A component that clicks a button from inside the frame, as the game's own shortcuts do.
class ClicksInUpdate : public engine::Component {
public:
    // Null means no click. The test below sets it for one frame and clears it again, so exactly
    // one click comes from inside a frame.
    engine::Button* button = nullptr;
    void Update() override {
        if (button) button->Click();
    }
};

// Eight events are expected from three recorded frames: move, press, key and pad before frame 0,
// then click, screen change, tap and step length before frame 1. The frame numbers start at 0 with
// the first step after Start.
TEST(InputRecorder, TakesWhatComesBetweenFramesWithTheFrameItCameBefore) {
    engine::Runtime::Reset();
    engine::Runtime& rt = engine::Runtime::Current();
    auto* button = engine::CreateObject("Canvas")->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // This step comes before Start, so it adds nothing to the three frames counted below.
    rt.Step(1.f / 60.f);

    engine::InputRecorder::Start();
    engine::Input::MovePointer({1.f, 2.f});
    engine::Input::MovePointer({3.f, 4.f}); // the same frame: only where the pointer ends counts
    engine::Input::PushPointer(true, {3.f, 4.f});
    engine::Input::PushKey(engine::KeyCode::Tab, engine::KeyMod::Shift);
    engine::Input::PushPad(engine::PadButton::Start);
    rt.Step(1.f / 60.f);
    // A click made here, between two steps, is input from outside and must be recorded by the path
    // of its object.
    ASSERT_TRUE(button->Click());
    engine::Screen::SetSize(800, 600);
    engine::InputRecorder::NoteTap({0.5f, -1.f});
    // Created between frames, so its Update first runs inside the step below, while the recorder
    // is still on.
    auto* inside = engine::CreateObject("Inside")->AddComponent<ClicksInUpdate>();
    inside->button = button;
    rt.Step(0.05f); // a frame longer than the fixed step; the click inside it is the game's own
    inside->button = nullptr;
    rt.Step(1.f / 60.f);
    engine::InputRecorder::Stop();
    // If Stop left the recorder listening, this would show as a ninth event.
    engine::Input::PushFocus(false); // after the recording

    // The button heard two clicks but the events hold one. A replay runs the component again, so a
    // recorded copy of its click would press the button twice.
    EXPECT_EQ(clicks, 2);
    const auto& ev = engine::InputRecorder::events();
    ASSERT_EQ(ev.size(), 8u);
    EXPECT_EQ(engine::InputRecorder::frames(), 3);
    // Builds a whole expected event so that the comparison covers kind, code, modifier and
    // position together. What does not apply to a kind is passed as 0 or an empty position.
    auto input = [](InputEvent::Kind kind, uint8_t code, uint8_t mod, engine::Vector2 at) {
        InputEvent e;
        e.kind = kind;
        e.code = code;
        e.mod = mod;
        e.position = at;
        return e;
    };
    EXPECT_EQ(ev[0].input, input(InputEvent::Kind::PointerMove, 0, 0, {3.f, 4.f}));
    EXPECT_EQ(ev[1].input, input(InputEvent::Kind::PointerDown, 0, 0, {3.f, 4.f}));
    EXPECT_EQ(ev[2].input, input(InputEvent::Kind::Key, static_cast<uint8_t>(engine::KeyCode::Tab), 1, {}));
    EXPECT_EQ(ev[3].input, input(InputEvent::Kind::Pad, static_cast<uint8_t>(engine::PadButton::Start), 0, {}));
    // A frame number tells which step the event came before, so input that arrived ahead of the
    // first step carries 0.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ev[i].frame, 0);
    EXPECT_EQ(ev[4].type, RecordedEvent::Type::Click);
    // The button sits on a root object, so its path is just that object's name.
    EXPECT_EQ(ev[4].path, "Canvas");
    EXPECT_EQ(ev[5].type, RecordedEvent::Type::Screen);
    EXPECT_EQ(ev[5].width, 800);
    EXPECT_EQ(ev[6].type, RecordedEvent::Type::Tap);
    // Just the 0.05 s frame leaves a step event. The two steps of 1/60 s leave none, so a frame
    // without such an event has the usual length. It comes last for its frame, after the input
    // that preceded the step.
    EXPECT_EQ(ev[7].type, RecordedEvent::Type::Step);
    EXPECT_FLOAT_EQ(ev[7].seconds, 0.05f);
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(ev[i].frame, 1);
    // The click listener holds a reference to the local counter, so the button must not outlive
    // this test in a running world.
    engine::Runtime::Reset();
}

// A mouse moves on most frames; with no button down it steers only the tips of what it rests
// on, so a run of moves over one button (or over none) is kept as one move: where it ends, from
// the frame it began. Moves while the button is down are all kept.
TEST(InputRecorder, APointerThatWandersIsKeptAsTheButtonsItCrosses) {
    engine::Runtime::Reset();
    engine::Runtime& rt = engine::Runtime::Current();
    engine::Screen::SetSize(1920, 1080); // canvas (x, y) is screen (960 + x, 540 - y)
    engine::GameObject* go =
        engine::CreateObject("Button", &engine::CreateObject("Canvas")->AddComponent<engine::Canvas>()->gameObject());
    // At the canvas centre this covers screen x 860 to 1060 and y 490 to 590. The moves from (900,
    // 530) to (929, 530) rest on the button, and the other moves in this test miss it.
    go->AddComponent<engine::Image>()->size = {200, 100};
    go->AddComponent<engine::Button>();
    rt.Step(1.f / 60.f);

    engine::InputRecorder::Start();
    // Makes one move before each step, starting at the given point itself. The last of n moves is
    // therefore at from + step * (n - 1): for the first run, 100 + 2 * 99 = 298 and 100 + 99 =
    // 199.
    auto moveFor = [&](int frames, engine::Vector2 from, engine::Vector2 step) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::MovePointer(from + step * static_cast<float>(i));
            rt.Step(1.f / 60.f);
        }
    };
    moveFor(100, {100.f, 100.f}, {2.f, 1.f}); // frames 0-99 over the field: ends at (298, 199)
    moveFor(30, {900.f, 530.f}, {1.f, 0.f});  // frames 100-129 over the button
    // The run ends at y = 900 + 9 = 909, where the press below happens, so the press brings no
    // movement of its own.
    moveFor(10, {100.f, 900.f}, {0.f, 1.f});  // 130-139 off it again
    // The press comes before frame 140 and so does the first drag move, which gives two events
    // with the same frame. Their order within the frame has to be kept.
    engine::Input::PushPointer(true, {100.f, 909.f});
    moveFor(5, {100.f, 910.f}, {3.f, 0.f}); // 140-144 held: a drag, every frame
    // The release comes before frame 145 and ends the drag. The next three moves start a new run
    // that may be merged again: it begins in frame 145 and ends at x = 202.
    engine::Input::PushPointer(false, {112.f, 910.f});
    moveFor(3, {200.f, 910.f}, {1.f, 0.f}); // 145-147 free again
    engine::InputRecorder::Stop();

    using K = InputEvent::Kind;
    struct Want {
        int32_t frame;
        K kind;
        engine::Vector2 at;
    };
    // The 148 moves shrink to nine: three merged runs, five drag moves and one last run. Press and
    // release make it eleven events. Merged rows pair the first frame of a run with its last
    // position, as in frame 100 with x = 929.
    const std::vector<Want> want = {
        {0, K::PointerMove, {298.f, 199.f}},   {100, K::PointerMove, {929.f, 530.f}},
        {130, K::PointerMove, {100.f, 909.f}}, {140, K::PointerDown, {100.f, 909.f}},
        {140, K::PointerMove, {100.f, 910.f}}, {141, K::PointerMove, {103.f, 910.f}},
        {142, K::PointerMove, {106.f, 910.f}}, {143, K::PointerMove, {109.f, 910.f}},
        {144, K::PointerMove, {112.f, 910.f}}, {145, K::PointerUp, {112.f, 910.f}},
        {145, K::PointerMove, {202.f, 910.f}},
    };
    const auto& ev = engine::InputRecorder::events();
    // This has to stop the test on a mismatch, since the loop indexes both lists by the same
    // number.
    ASSERT_EQ(ev.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(ev[i].frame, want[i].frame) << i;
        EXPECT_EQ(ev[i].input.kind, want[i].kind) << i;
        EXPECT_EQ(ev[i].input.position, want[i].at) << i;
    }
    engine::Runtime::Reset();
}

Replay SampleReplay() {
    Replay r;
    r.gameVersion = "1.2.3";
    // The largest value of 32 unsigned bits. One more is a damage case below.
    r.seed = 4294967295u;
    r.draws = 17;
    r.world = 4;
    r.level = 30;
    r.difficulty = TheEnumManager::DIFFICUFT::Hard;
    // The clock has more digits than a short print would keep. The round trip compares it with ==,
    // so the text must carry enough of them to give back the same double.
    r.start = {1234.5678901234567, 99.25, 40000, {true, true, {-3.25f, 1e-3f}}, 1280, 720};
    engine::KeyValueStore::Value text;
    text.isInt = false;
    text.text = "on with spaces";
    engine::KeyValueStore::Value number;
    number.number = -7;
    // Keys are listed in ascending order because the parser refuses preferences that are out of
    // order or given twice.
    r.prefs = {{"GemUser", number}, {"Music", text}};
    int32_t frame = 0;
    // Every kind of input the engine has, at the top of each of its ranges.
    for (size_t k = 0; k < static_cast<size_t>(InputEvent::Kind::Count); ++k) {
        const auto kind = static_cast<InputEvent::Kind>(k);
        const engine::InputEventKindInfo& info = engine::InputEventInfo(kind);
        RecordedEvent e;
        e.frame = frame++;
        e.input.kind = kind;
        // The table gives counts, so the highest valid value is one less: a key with 57 codes and
        // 2 modifiers becomes "key 56 1". A count of 0 means the kind has no such field, and the
        // default stays.
        if (info.codes) e.input.code = static_cast<uint8_t>(info.codes - 1);
        if (info.mods) e.input.mod = static_cast<uint8_t>(info.mods - 1);
        // The factor gives the kinds different x values. 1079.99 has no exact float form and is
        // written as 1079.98999, which the damage cases search for.
        if (info.hasPosition) e.input.position = {0.1f * static_cast<float>(k), 1079.99f};
        r.events.push_back(e);
    }
    RecordedEvent click;
    click.frame = frame;
    click.type = RecordedEvent::Type::Click;
    // The path contains a space. In the file the ordinal stands before it, as in "6 click 2 ", so
    // the path can run to the end of the line.
    click.path = "CanvasGameplay/pause panel/m_buResume";
    click.ordinal = 2;
    RecordedEvent tap;
    // The same frame as the click: frames may repeat from one event to the next, but must not go
    // back.
    tap.frame = frame;
    tap.type = RecordedEvent::Type::Tap;
    tap.point = {-9.6f, 5.4f};
    RecordedEvent screen;
    screen.frame = frame + 1;
    screen.type = RecordedEvent::Type::Screen;
    screen.width = 1920;
    screen.height = 1080;
    RecordedEvent step;
    step.frame = frame + 1;
    step.type = RecordedEvent::Type::Step;
    step.seconds = 0.1f;
    r.events.insert(r.events.end(), {click, tap, screen, step});
    // The last events come before frame + 1, counted from 0, so that frame has to be played too.
    // With six input kinds, frame is 6 here, the last events carry 7 and the replay has 8 frames.
    r.frames = frame + 2;
    r.finished = true;
    // The hash has its top bit set, so it survives only if it is read as an unsigned 64-bit
    // number.
    r.outcome = {true, true, 3, 15, 200, 0, 16, 112, 0x94ec90572d06ff7aull};
    return r;
}

TEST(ReplayFile, EveryKindOfEventAndTheWholeHeaderSurviveTheRoundTrip) {
    const Replay r = SampleReplay();
    const std::string text = WriteReplay(r);
    Replay back;
    const ReplayParse parsed = ParseReplay(text, back);
    ASSERT_TRUE(parsed.ok) << parsed.line << ": " << parsed.error << "\n" << text;
    EXPECT_EQ(back.gameVersion, r.gameVersion);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.draws, r.draws);
    EXPECT_EQ(back.world, r.world);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.difficulty, r.difficulty);
    EXPECT_EQ(back.start.time, r.start.time);
    EXPECT_EQ(back.start.unscaledTime, r.start.unscaledTime);
    EXPECT_EQ(back.start.frameCount, r.start.frameCount);
    EXPECT_EQ(back.start.pointer.held, true);
    EXPECT_EQ(back.start.pointer.position.y, r.start.pointer.position.y);
    EXPECT_EQ(back.start.width, 1280);
    ASSERT_EQ(back.prefs.size(), 2u);
    EXPECT_EQ(back.prefs[0].value.number, -7);
    EXPECT_EQ(back.prefs[1].value.text, "on with spaces");
    // Compares whole events, so a field lost for any one kind shows here.
    EXPECT_EQ(back.events, r.events);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_TRUE(back.finished);
    EXPECT_EQ(back.outcome.hash, r.outcome.hash);
    EXPECT_EQ(back.outcome.coins, 112);
    // Writing the parsed replay again must give the same text. This also catches differences in
    // written fields that are not compared one by one above.
    EXPECT_EQ(WriteReplay(back), text);

    Replay unfinished = r;
    unfinished.finished = false;
    // Parses into the object that still says finished from the first pass, so the parser has to
    // overwrite the old value.
    ASSERT_TRUE(ParseReplay(WriteReplay(unfinished), back).ok);
    EXPECT_FALSE(back.finished);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A piece that is missing must fail the test, or the case would go on with undamaged text. It
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ReplayFile, DamageIsRefusedWithItsLineAndWhatIsWrong) {
    const std::string good = WriteReplay(SampleReplay());
    struct Case {
        std::string text;
        int32_t line;
        std::string error;
    };
    const std::vector<Case> cases = {
        {Replace(good, "bulwark-replay 1", "bulwark-replay 2"), 1, "version 2 is not one this game plays"},
        {Replace(good, "bulwark-replay 1", "PK\x03\x04"), 1, "not printable ASCII"},
        {Replace(good, "seed 4294967295", "seed 4294967296"), 3, "the seed must be a whole number"},
        {Replace(good, "seed 4294967295 17", "seed 4294967295 017"), 3, "the draws must be a whole number"},
        {Replace(good, "world 4", "world 5"), 4, "the world must be a whole number from 1 to 4"},
        {Replace(good, "difficulty hard", "difficulty extreme"), 6, "easy, normal or hard"},
        {Replace(good, "\nworld 4\n", "\n"), 4, "expected the \"world\" line here"},
        {Replace(good, "screen 1280 720", "screen 1280  720"), 9, "an empty word"},
        {Replace(good, "screen 1280 720", "screen 99999 720"), 9, "the width must be"},
        {Replace(good, "pref int GemUser -7\npref text Music", "pref text Music on\npref int GemUser -7\npref text Z"),
         11, "out of order or given twice"},
        {Replace(good, "pref int GemUser -7", "pref int GemUser 2147483648"), 10, "the value must be"},
        {Replace(good, "0 down 0 1079.98999", "0 down nan 1079.98999"), 12, "x must be a number"},
        {Replace(good, "0 down 0 1079.98999", "0 down 1e999 1079.98999"), 12, "x must be a number"},
        {Replace(good, "3 key 56 1", "3 key 57 1"), 15, "the code must be a whole number from 0 to 56"},
        {Replace(good, "3 key 56 1", "3 key 56 2"), 15, "the modifier must be"},
        {Replace(good, "3 key 56 1", "3 key 56"), 15, "a \"key\" event has 2 fields"},
        {Replace(good, "3 key 56 1", "3 warp 56 1"), 15, "unknown event \"warp\""},
        {Replace(good, "6 click 2", "2 click 2"), 18, "the frames go back"},
        {Replace(good, "6 click 2 ", "6 click 2"), 18, "the ordinal must be a whole number"},
        {Replace(good, "7 step 0.100000001", "7 step 2"), 21, "a step's seconds must be"},
        {Replace(good, "end 8 ", "end 6 "), 22, "the end comes before the last event's frame"},
        {Replace(good, "stars 3", "stars 4"), 22, "stars must be 0 to 3"},
        {Replace(good, "hash 94ec90572d06ff7a", "hash 94EC90572D06FF7A"), 22, "16 lower-case hex digits"},
        {good + "1 key 2 0\n", 23, "a line after the end"},
        {good.substr(0, good.size() - 1), 22, "the last line has no line end"},
        {good.substr(0, good.find("end 8")), 22, "without its \"end\" line"},
        {good.substr(0, good.find("clock")), 7, "the file ends before its \"clock\" line"},
        {Replace(good, "\n", "\r\n"), 1, "not printable ASCII"},
        {good + std::string(kMaxReplayBytes, '#'), 0, "larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Replay r;
        const ReplayParse p = ParseReplay(c.text, r);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.line, c.line);
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
        EXPECT_TRUE(r.events.empty());
    }
}

// One battle more than the limit is kept, so exactly one file has to go. The names carry a
// six-digit running number, then world and level.
TEST(BattleRecorder, KeepsTheLastTwentyBattlesAndLeavesOtherFilesAlone) {
    engine::TempDir dir("bulwark-replays");
    std::ofstream(dir.path() / "notes.txt") << "mine\n";
    Replay r = SampleReplay();
    std::set<std::string> names;
    for (int32_t i = 0; i < BattleRecorder::kKeptReplays + 1; ++i) {
        // The level follows the running number, which makes the names below predictable: battle 21
        // is 000021-w4-l21.
        r.level = i + 1;
        const auto written = KeepReplay(dir.path(), r, BattleRecorder::kKeptReplays);
        ASSERT_TRUE(written);
        names.insert(written->filename().string());
    }
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.insert(entry.path().filename().string());
    // Twenty replays and the text file make 21 entries. The text file must neither be deleted nor
    // counted against the limit.
    EXPECT_EQ(left.size(), static_cast<size_t>(BattleRecorder::kKeptReplays) + 1);
    EXPECT_TRUE(left.count("notes.txt"));
    EXPECT_FALSE(left.count("000001-w4-l1.replay")); // the oldest went
    EXPECT_TRUE(left.count("000002-w4-l2.replay"));
    EXPECT_TRUE(left.count("000021-w4-l21.replay"));
    std::ifstream newest(dir.path() / "000021-w4-l21.replay");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(newest)), std::istreambuf_iterator<char>());
    Replay back;
    EXPECT_TRUE(ParseReplay(text, back).ok);
    // The level inside the file shows that the newest name also holds the newest battle.
    EXPECT_EQ(back.level, 21);
}

} // namespace
