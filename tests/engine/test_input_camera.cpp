// Screen-to-world mapping through letterboxed viewports, pointer frames and pointer callbacks.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/World.h"

using namespace engine;

namespace {

class InputCameraTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    void Frame() { Runtime::Current().Step(1.f / 60.f); }

    static Camera* MakeCamera(Vector3 pos, Rect rect = {0, 0, 1, 1}, const char* tag = "MainCamera") {
        GameObject* go = CreateObject("Camera");
        go->tag(tag);
        go->transform().position(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->rect = rect;
        return cam;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(InputCameraTest, ScreenAndWorldMapThroughTheViewport) {
    struct Case {
        int32_t w, h;
        Rect viewport; // as the battle's camera fitting sets it
    } cases[] = {
        {1920, 1080, {0, 0, 1, 1}},
        {1024, 768, {0, 0.125f, 1, 0.75f}},  // 4:3, bars top and bottom
        {2560, 1080, {0.125f, 0, 0.75f, 1}}, // 21:9, bars left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Runtime::Reset();
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera({3, -2, -10}, c.viewport);
        cam->orthographicSize = 5;
        EXPECT_NEAR(cam->aspect(), 16.f / 9.f, 1e-3f);
        Rect px = cam->pixelRect();

        // The viewport's centre is the camera's position, its corners 5 units up and 5 * 16/9 across.
        ExpectNear(cam->ScreenToWorldPoint({px.x + px.width / 2, px.y + px.height / 2, 10}), {3, -2, 0});
        ExpectNear(cam->ScreenToWorldPoint({px.x + px.width, px.y + px.height, 0}), {3 + 5 * 16.f / 9.f, 3, -10});
        ExpectNear(cam->ScreenToWorldPoint({px.x, px.y, 0}), {3 - 5 * 16.f / 9.f, -7, -10});

        for (Vector3 world : {Vector3{0, 0, 0}, Vector3{7.5f, 1.25f, 2}, Vector3{-4, -6.5f, -1}})
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world);
    }
}

TEST_F(InputCameraTest, ScreenSizeIsRestoredByReset) {
    Screen::SetSize(800, 600);
    Runtime::Reset();
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}

TEST_F(InputCameraTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {0, 0, 1, 1}, "Untagged");
    EXPECT_EQ(Camera::main(), first);
    Camera* tagged = MakeCamera({}, {0, 0, 1, 1});
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// Records the pointer as the frame's updates see it.
struct PointerWatcher : Component {
    struct Seen {
        bool down, held, up;
        Vector3 pos;
    };
    std::vector<Seen> frames;
    void Update() override {
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::mousePosition()});
    }
};

TEST_F(InputCameraTest, PressAndReleasePushedTogetherGiveADownFrameThenAnUpFrame) {
    auto* w = CreateObject("watcher")->AddComponent<PointerWatcher>();
    Frame(); // Start
    w->frames.clear();

    Input::MovePointer({5, 5});
    Input::PushPointer(true, {100, 200});
    Input::PushPointer(false, {300, 400});
    Input::PushPointer(false, {301, 401}); // a release while up changes nothing
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(w->frames.size(), 3u);
    EXPECT_TRUE(w->frames[0].down && w->frames[0].held && !w->frames[0].up);
    EXPECT_EQ(w->frames[0].pos, Vector3(100, 200, 0));
    EXPECT_TRUE(!w->frames[1].down && !w->frames[1].held && w->frames[1].up);
    EXPECT_EQ(w->frames[1].pos, Vector3(300, 400, 0));
    EXPECT_TRUE(!w->frames[2].down && !w->frames[2].held && !w->frames[2].up);
    EXPECT_EQ(w->frames[2].pos, Vector3(301, 401, 0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0)); // flags end with their frame
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::pendingEvents(), 0u);
}

// Records the keys down as the frame's updates see them.
struct KeyWatcher : Component {
    std::vector<std::vector<KeyCode>> frames;
    void Update() override {
        std::vector<KeyCode> down;
        for (int32_t k = 0; k < static_cast<int32_t>(KeyCode::Count); ++k)
            if (Input::GetKeyDown(static_cast<KeyCode>(k))) down.push_back(static_cast<KeyCode>(k));
        frames.push_back(down);
    }
};

// Keys pushed between frames are down together on the next frame only; a key pushed twice
// gives two frames, so no press is lost.
TEST_F(InputCameraTest, PushedKeysAreDownForOneFrameEachPressCounted) {
    auto* w = CreateObject("watcher")->AddComponent<KeyWatcher>();
    Frame(); // Start
    w->frames.clear();
    using K = KeyCode;
    Input::PushKey(K::Space);
    Input::PushKey(K::F);
    Input::PushKey(K::Space);
    Input::PushKey(K::Escape);
    Input::PushKey(K::Count); // not a key: ignored
    EXPECT_EQ(Input::pendingEvents(), 4u);
    Frame();
    Frame();
    Frame();
    const std::vector<std::vector<K>> expected = {{K::F, K::Space}, {K::Space, K::Escape}, {}};
    EXPECT_EQ(w->frames, expected);
    EXPECT_FALSE(Input::GetKeyDown(K::Space)); // flags end with their frame
    EXPECT_EQ(Input::pendingEvents(), 0u);
    Input::PushKey(K::LeftArrow);
    Runtime::Reset(); // forgets presses not applied yet
    EXPECT_EQ(Input::pendingEvents(), 0u);
}

// Keys with Shift, pad buttons and the window's focus come in one queue: each press is down on
// one frame with what it carried, and a repeat holds back everything queued after it.
TEST_F(InputCameraTest, KeysPadButtonsAndFocusKeepTheirOrderAndModifier) {
    using K = KeyCode;
    using P = PadButton;
    struct Seen {
        bool shiftTab, plainTab, anyTab, padA, lost, gained;
    };
    std::vector<Seen> seen;
    struct Probe : Component {
        std::vector<Seen>* out = nullptr;
        void Update() override {
            out->push_back({Input::GetKeyDown(KeyCode::Tab, KeyMod::Shift),
                            Input::GetKeyDown(KeyCode::Tab, KeyMod::None), Input::GetKeyDown(KeyCode::Tab),
                            Input::GetPadDown(PadButton::A), Input::GetFocusLost(), Input::GetFocusGained()});
        }
    };
    CreateObject("probe")->AddComponent<Probe>()->out = &seen;
    Frame();
    seen.clear();
    Input::PushKey(K::Tab, KeyMod::Shift);
    Input::PushPad(P::A);
    Input::PushFocus(false);
    Input::PushPad(P::A);
    Input::PushKey(K::Tab);
    Input::PushFocus(true);
    Input::PushPad(P::Count); // not a button: ignored
    EXPECT_EQ(Input::pendingEvents(), 6u);
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].shiftTab && !seen[0].plainTab && seen[0].anyTab && seen[0].padA && seen[0].lost);
    EXPECT_FALSE(seen[0].gained);
    EXPECT_TRUE(!seen[1].shiftTab && seen[1].plainTab && seen[1].padA && seen[1].gained && !seen[1].lost);
    EXPECT_FALSE(seen[2].anyTab || seen[2].padA || seen[2].lost || seen[2].gained);
}

// The names scripts and replays use: SDL's key names in lower case and the pad's button names.
TEST_F(InputCameraTest, KeyAndPadNamesReadBothWays) {
    const struct {
        const char* name;
        std::optional<KeyCode> key;
    } keys[] = {{"a", KeyCode::A},         {"1", KeyCode::Alpha1},      {"tab", KeyCode::Tab},
                {"space", KeyCode::Space}, {"escape", KeyCode::Escape}, {"left", KeyCode::LeftArrow},
                {"f12", KeyCode::F12},     {"Tab", std::nullopt},       {"shift", std::nullopt}};
    for (const auto& c : keys) {
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
        if (c.key) {
            EXPECT_STREQ(KeyName(*c.key), c.name);
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(PadButton::Count); ++i) {
        const auto b = static_cast<PadButton>(i);
        EXPECT_EQ(PadButtonFromName(PadButtonName(b)), b);
    }
    EXPECT_EQ(PadButtonFromName("select"), std::nullopt);
}

int g_upsHeard = 0;

struct PointerProbe : Component {
    int downs = 0, ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override {
        ++ups;
        ++g_upsHeard;
    }
};

TEST_F(InputCameraTest, PointerCallbacksReachTheColliderUnderThePointer) {
    Screen::SetSize(1024, 768);
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0.125f, 1, 0.75f});
    GameObject* spot = CreateObject("spot");
    spot->transform().position({2, 1, 0});
    spot->AddComponent<CircleCollider2D>()->radius = 0.5f;
    auto* probe = spot->AddComponent<PointerProbe>();
    auto* second = spot->AddComponent<PointerProbe>();
    auto* disabled = spot->AddComponent<PointerProbe>();
    disabled->enabled(false);
    Vector2 onSpot = cam->WorldToScreenPoint({2, 1, 0}).xy();

    Input::PushPointer(true, onSpot);
    Input::PushPointer(false, {10, 384}); // released elsewhere: the pressed object still hears it
    Frame();
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(second->downs, 1);
    EXPECT_EQ(probe->ups, 0);
    Frame();
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(second->ups, 1);
    EXPECT_EQ(disabled->downs + disabled->ups, 0);

    // A press that lands in the letterbox bar, where the world point would be on the spot
    // if the viewport were ignored, reaches nothing.
    Vector2 inBar{onSpot.x, 20};
    cam->transform().position({0, 1 - cam->ScreenToWorldPoint(Vector3(inBar)).y, -10});
    Input::PushPointer(true, inBar);
    Frame();
    EXPECT_EQ(probe->downs, 1);
    Input::PushPointer(false, inBar);
    Frame();
    EXPECT_EQ(probe->ups, 1);
}

TEST_F(InputCameraTest, PointerUpIsNotSentToADestroyedObject) {
    MakeCamera({0, 0, -10});
    GameObject* spot = CreateObject("spot");
    spot->AddComponent<BoxCollider2D>();
    auto* probe = spot->AddComponent<PointerProbe>();
    g_upsHeard = 0;
    Input::PushPointer(true, {960, 540});
    Frame();
    ASSERT_EQ(probe->downs, 1);
    Destroy(spot);
    Frame();
    Input::PushPointer(false, {960, 540});
    Frame();
    EXPECT_EQ(g_upsHeard, 0);
}

} // namespace
