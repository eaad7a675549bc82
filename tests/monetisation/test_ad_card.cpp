// The advertisement card follows the ad on display, and its button closes the ad.
#include <gtest/gtest.h>

#include "engine/AdSdk.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/monetisation/AdCard.h"
#include "game/scenes/GameBoot.h"

namespace {

class AdCardTest : public ::testing::Test {
protected:
    // The unit network is set to answer after 0.1 s and to fill each request, so the test can
    // count on getting an ad. The overlay settings are put back in TearDown, so they don't carry
    // over to other tests.
    void SetUp() override {
        ResetGlobals();
        engine::AdOverlay::Configure({-1.f, 0.5f}); // wait for the close button
        engine::unit_ads::Configure({0.1f, 1.f, 1u});
        engine::unit_ads::Initialize([] {});
    }
    void TearDown() override {
        ResetGlobals();
        engine::AdOverlay::Configure({});
    }
};

TEST_F(AdCardTest, ShowsWhileAnAdIsOnDisplayAndItsButtonClosesIt) {
    engine::GameObject* root = engine::CreateObject("AdCard");
    engine::GameObject* panel = engine::CreateObject("m_objCard", root);
    // The component sits on root and the visibility checks look at its child panel. The fields are
    // wired by hand before the first frame runs.
    auto* card = root->AddComponent<AdCard>();
    card->m_objCard = panel;
    card->m_txtTitle = engine::CreateObject("t", panel)->AddComponent<engine::Text>();
    card->m_txtInfo = engine::CreateObject("i", panel)->AddComponent<engine::Text>();
    card->m_buCloseAd = engine::CreateObject("m_buCloseAd", panel)->AddComponent<engine::Button>();
    auto& rt = engine::Runtime::Current();
    // One frame without an ad is enough for the card to hide its panel.
    rt.Step(1.f / 60.f);
    EXPECT_FALSE(panel->activeSelf());

    std::shared_ptr<engine::unit_ads::InterstitialAd> ad;
    engine::unit_ads::InterstitialAd::Load(
        "ca-test", {},
        [&](std::shared_ptr<engine::unit_ads::InterstitialAd> a, const engine::unit_ads::AdError*) { ad = a; });
    rt.Advance(0.3f);
    ASSERT_TRUE(ad);
    ad->Show();
    rt.Advance(2.f);
    ASSERT_TRUE(engine::AdOverlay::IsShowing());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NE(card->m_txtTitle->text().find("ADVERTISEMENT"), std::string::npos);
    ASSERT_TRUE(card->m_buCloseAd->Click());
    rt.Advance(0.1f);
    EXPECT_FALSE(engine::AdOverlay::IsShowing());
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
