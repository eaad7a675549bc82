// The banner of the first network is drawn while the pause popup shows it: a strip along the top
// edge of the screen, gone when the popup closes, never over a button of the popup.
#include "screens/test_front_fixture.h"

#include "engine/AdSdk.h"
#include "engine/Canvas.h"
#include "engine/Log.h"

namespace front_test {
namespace {

struct ScreenRect {
    float left, bottom, right, top;
};

ScreenRect OnScreen(const engine::Widget& w) {
    const engine::Rect r = w.layoutRect();
    const engine::Vector2 a = engine::Canvas::CanvasToScreen({r.x, r.y});
    const engine::Vector2 b = engine::Canvas::CanvasToScreen({r.x + r.width, r.y + r.height});
    return {a.x, a.y, b.x, b.y};
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

class BannerStripTest : public FrontEndTest {
protected:
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        FrontEndTest::TearDown();
    }
};

TEST_F(BannerStripTest, ShownAtTheTopWhilePausedAndClearOfThePauseButtonsAtEverySize) {
    Data().THE_PLAYER.iCurrentLevel = 1; // no tutorial over the field
    Enter("Gameplay");
    Run(1.5f); // the ad networks have started
    engine::GameObject* strip = Find("m_objBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->activeInHierarchy());

    Click("m_buPause");
    Run(1.f); // the banner loads
    ASSERT_TRUE(Visible(SCREEN::pause));
    ASSERT_TRUE(engine::AdOverlay::BannerShowing());
    engine::GameObject* pause = Ui().GetPoup(SCREEN::pause);
    std::vector<engine::Button*> buttons;
    pause->GetComponentsInChildren(buttons);
    ASSERT_GE(buttons.size(), 7u);

    const std::pair<int32_t, int32_t> sizes[] = {{800, 600},   {1024, 768},  {1152, 864}, {1280, 720},
                                                 {1280, 800},  {1280, 1024}, {1366, 768}, {1600, 900},
                                                 {1920, 1080}, {1920, 1000}, {1000, 1000}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        Frame();
        ASSERT_TRUE(strip->activeInHierarchy());
        const ScreenRect banner = OnScreen(*strip->GetComponent<engine::Button>());
        EXPECT_NEAR(banner.top, static_cast<float>(h), 0.5f);                 // on the top edge
        EXPECT_NEAR(banner.left + banner.right, static_cast<float>(w), 0.5f); // centred
        EXPECT_GE(banner.left, 0.f);
        EXPECT_GT(banner.top - banner.bottom, 20.f); // big enough to see
        for (engine::Button* b : buttons) EXPECT_FALSE(Overlap(banner, OnScreen(*b))) << b->gameObject().Path();
    }

    // A tap on the strip is a tap on the banner.
    engine::Log::Clear();
    Click("m_objBanner");
    Frame();
    EXPECT_TRUE(engine::Log::Contains("Banner view was clicked."));

    Click("pause/m_buResume");
    Frame();
    EXPECT_FALSE(Visible(SCREEN::pause));
    EXPECT_FALSE(strip->activeInHierarchy());

    // Shown again with the next pause, at the size of the moment.
    engine::Screen::SetSize(1280, 720);
    Click("m_buPause");
    Run(1.f);
    EXPECT_TRUE(strip->activeInHierarchy());
    EXPECT_NEAR(OnScreen(*strip->GetComponent<engine::Button>()).top, 720.f, 0.5f);
}

} // namespace
} // namespace front_test
