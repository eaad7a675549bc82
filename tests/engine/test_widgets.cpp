// Button clicks, the UI hit test under the canvas mapping, particle effects and sprite animation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ParticleEffect.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SpriteAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Runtime is shared by the tests, so it is reset before and after each one; objects and settings
// such as timeScale then do not carry over.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    Runtime& rt() { return Runtime::Current(); }

    static Canvas* MakeCanvas(int32_t sortingOrder = 0) {
        auto* c = CreateObject("Canvas")->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A button with an image on its object, centred at `pos` (canvas units).
    static Button* MakeButton(GameObject* parent, const char* name, Vector2 pos, Vector2 size = {200, 100}) {
        GameObject* go = CreateObject(name, parent);
        go->transform().localPosition(Vector3(pos));
        // The button gets no size of its own here, so its rectangle comes from this image.
        go->AddComponent<Image>()->size = size;
        return go->AddComponent<Button>();
    }
};

TEST_F(WidgetsTest, ClickRunsListenersOnlyWhenInteractableAndActive) {
    Button* b = MakeButton(&MakeCanvas()->gameObject(), "b", {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The listeners add 1 and 10, so the total tells which of them ran: 11 means both, once each.
    b->onClick.AddListener([&] { clicks += 10; });

    struct Case {
        bool interactable, active, enabled;
        int expected;
    } cases[] = {
        {true, true, true, 11},
        {false, true, true, 0},
        {true, false, true, 0},
        {true, true, false, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // Every case sets all three flags, so none depends on the one before it. Click returns
        // whether the listeners were run.
        b->interactable = c.interactable;
        b->gameObject().SetActive(c.active);
        b->enabled(c.enabled);
        EXPECT_EQ(b->Click(), c.expected != 0);
        EXPECT_EQ(clicks, c.expected) << c.interactable << c.active << c.enabled;
    }
}

TEST_F(WidgetsTest, ListenerMayClearTheListWhileClicked) {
    Button* b = MakeButton(&MakeCanvas()->gameObject(), "b", {0, 0});
    int clicks = 0;
    // This listener removes itself and the one after it while the click is being delivered.
    // Walking the live list would then lose the second listener or run into a removed one.
    b->onClick.AddListener([&] {
        ++clicks;
        b->onClick.RemoveAllListeners();
    });
    b->onClick.AddListener([&] { ++clicks; });
    b->Click();
    EXPECT_EQ(clicks, 2); // this click still reaches both
    b->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
}

TEST_F(WidgetsTest, CanvasIsLetterboxedIntoTheScreen) {
    Screen::SetSize(1024, 768); // 4:3: 1920 canvas units span the width
    // The smaller of 1024/1920 (0.533) and 768/1080 (0.711) is used. The canvas is then 576 pixels
    // high, leaving 96 above and below, so its top edge at y = 540 lands on 384 + 288 = 672.
    EXPECT_NEAR(Canvas::ScaleFactor(), 1024.f / 1920.f, 1e-6f);
    Vector2 right = Canvas::CanvasToScreen({960, 540});
    EXPECT_NEAR(right.x, 1024.f, 1e-3f);
    EXPECT_NEAR(right.y, 384.f + 540.f * 1024.f / 1920.f, 1e-3f);
    Vector2 back = Canvas::ScreenToCanvas({0, 384});
    EXPECT_NEAR(back.x, -960.f, 1e-3f);
    EXPECT_NEAR(back.y, 0.f, 1e-3f);
}

TEST_F(WidgetsTest, UiRaycastFindsTheTopMostButton) {
    Screen::SetSize(960, 540); // half the reference size: canvas (x, y) is screen (480 + x/2, 270 + y/2)
    Canvas* low = MakeCanvas(0);
    Button* under = MakeButton(&low->gameObject(), "under", {0, 0});
    Button* later = MakeButton(&low->gameObject(), "later", {100, 0}); // later sibling, overlaps "under"
    // Positions are relative to the parent. In canvas units "under" spans x -100 to 100, "later" 0
    // to 200 and "child" -100 to -60 with y from -20 to 20.
    Button* child = MakeButton(&under->gameObject(), "child", {-80, 0}, {40, 40});

    EXPECT_EQ(UiRaycast({480 + 25, 270}), later);      // canvas (50, 0): both, the later sibling wins
    EXPECT_EQ(UiRaycast({480 - 40, 270}), child);      // canvas (-80, 0): the child is drawn over its parent
    EXPECT_EQ(UiRaycast({480 - 45, 270 + 20}), under); // canvas (-90, 40): outside the child
    EXPECT_EQ(UiRaycast({480 + 200, 270}), nullptr);   // canvas (400, 0): nothing

    // An inactive button lets the press through to the one below it, while one that is merely not
    // interactable still blocks it.
    later->gameObject().SetActive(false);
    EXPECT_EQ(UiRaycast({480 + 25, 270}), under);
    later->gameObject().SetActive(true);
    later->interactable = false; // takes the press without clicking
    EXPECT_EQ(UiRaycast({480 + 25, 270}), nullptr);

    // A popup on a higher canvas, created earlier, still covers the lower canvas: its background
    // image takes presses off the buttons under it, its own button gets them.
    Canvas* popup = CreateObject("Popup")->AddComponent<Canvas>();
    popup->sortingOrder = 5;
    GameObject* dim = CreateObject("dim", &popup->gameObject());
    dim->AddComponent<Image>()->size = {1920, 1080};
    Button* close = MakeButton(&popup->gameObject(), "close", {-50, 0}, {20, 20});
    auto* label = CreateObject("label", &close->gameObject())->AddComponent<Text>();
    // Centred on "close", the label reaches over canvas (-90, 40). That point must still give
    // "under" once the dim image stops taking presses, which shows that the text is ignored.
    label->size = {400, 400}; // labels do not block
    EXPECT_EQ(UiRaycast({480 - 45, 270 + 20}), nullptr);
    EXPECT_EQ(UiRaycast({480 - 25, 270}), close);
    dim->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiRaycast({480 - 45, 270 + 20}), under);
    popup->gameObject().SetActive(false);
    // Canvas (-50, 0) lies right of "child" and left of "later", so with the popup gone only
    // "under" is there.
    EXPECT_EQ(UiRaycast({480 - 25, 270}), under);
}

TEST_F(WidgetsTest, ButtonRectComesFromItsGraphicUnlessSized) {
    Canvas* canvas = MakeCanvas();
    Button* b = MakeButton(&canvas->gameObject(), "b", {0, 0}, {100, 100});
    b->gameObject().transform().localScale({2, 1, 1});
    // The 100 by 100 image doubled in x gives 200 by 100 around the centre. A size set on the
    // button replaces the image's and is scaled in the same way: 10 by 10 becomes 20 by 10.
    EXPECT_EQ(b->layoutRect(), (Rect{-100, -50, 200, 100}));
    b->size = {10, 10};
    EXPECT_EQ(b->layoutRect(), (Rect{-10, -5, 20, 10}));
}

TEST_F(WidgetsTest, ParticleEffectPlaysForItsDurationInScaledTime) {
    GameObject* go = CreateObject("firework");
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->duration = 2.f;
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    fx->Play(); // restarts
    EXPECT_EQ(fx->playCount(), 2);
    rt().timeScale = 0.5f;
    rt().Advance(3.9f); // 1.95 s of game time
    EXPECT_TRUE(fx->isPlaying());
    // Another 0.1 s of game time brings the total to 2.05 s, past the duration of 2.
    rt().Advance(0.2f);
    EXPECT_FALSE(fx->isPlaying());

    fx->Play();
    go->SetActive(false); // deactivating stops it
    go->SetActive(true);
    EXPECT_FALSE(fx->isPlaying());
    go->SetActive(false);
    fx->Play(); // nothing while inactive
    // Two plays at the start and one before the deactivation make 3; the call on the inactive
    // object is not counted.
    EXPECT_EQ(fx->playCount(), 3);
}

TEST_F(WidgetsTest, PooledEffectDeactivatesItselfWhenDone) {
    GameObject* go = CreateObject("blast");
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->duration = 0.5f;
    fx->playOnAwake = true;
    fx->stopAction = ParticleEffect::StopAction::Disable;
    // playOnAwake was set after the component was added, so the object is switched off and on to
    // make it take effect.
    go->SetActive(false);
    go->SetActive(true); // taken from the pool
    EXPECT_TRUE(fx->isPlaying());
    rt().Advance(0.45f);
    EXPECT_TRUE(go->activeSelf());
    // The total is now 0.55 s against a duration of 0.5, and the Disable action switches the whole
    // object off, ready to be used again.
    rt().Advance(0.1f);
    EXPECT_FALSE(go->activeSelf());
    go->SetActive(true);
    // One play for each activation, so reuse starts the effect afresh.
    EXPECT_EQ(fx->playCount(), 2);
}

TEST_F(WidgetsTest, SpriteAnimationAdvancesWithScaledTimeAndSpeed) {
    std::vector<const Sprite*> frames;
    // The sprites are identical in content, so the check below compares pointers to tell which
    // frame is shown.
    for (const char* name : {"Walk/0", "Walk/1", "Walk/2", "Walk/3"})
        frames.push_back(Resources::RegisterSprite(name, Sprite{}));
    struct Case {
        float speed, timeScale, seconds;
        int32_t frame;
    } cases[] = {
        {1.f, 1.f, 50 / 60.f, 2},  // 6.67 frames at 8 fps, looping over 4
        {0.5f, 1.f, 50 / 60.f, 3}, // 3.33 frames
        {1.f, 0.f, 50 / 60.f, 0},  // paused
        {0.f, 1.f, 50 / 60.f, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a clean runtime, so neither the time scale nor the soldier of the
        // previous case can affect it.
        Runtime::Reset();
        GameObject* go = CreateObject("soldier");
        auto* sr = go->AddComponent<SpriteRenderer>();
        auto* anim = go->AddComponent<SpriteAnimation>();
        anim->frames = frames;
        anim->fps = 8.f;
        anim->speed = c.speed;
        rt().timeScale = c.timeScale;
        rt().Advance(c.seconds);
        // For the first case 0.833 s at 8 fps is 6.67 frames; the whole part 6 wraps over 4 frames
        // to 2.
        EXPECT_EQ(anim->frame(), c.frame) << c.speed << " " << c.timeScale;
        // The animation hands its frame to the renderer on the same object. Frame 0 must be shown
        // even when paused or at speed 0.
        EXPECT_EQ(sr->sprite, frames[static_cast<size_t>(c.frame)]);
    }
}

} // namespace
