// The battle bar's hints in the battle scene the game builds: price colours, the tips and the
// range preview of a rested pointer, and the success notice that goes by itself.
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "game/battle/BattleHints.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/screens/NoticeFade.h"
#include "tests/battle/test_battle_scene_fixture.h"
#include "tools/PlayerActions.h"

namespace battle_scene_test {
namespace {

using TheEnumManager::DEFENDER;

// Exact equality works here because the expected tints are constants that are assigned, not
// blended.
bool Same(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Takes an object name or a path such as buBuy_cannon/txtPrice. The true argument includes
// inactive children, so a text can be read while it is hidden.
engine::Text& Named(const std::string& name) {
    engine::GameObject* go = engine::FindObject(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponentInChildren<engine::Text>(true);
}

// Also gives false when the object does not exist or when a parent is switched off, so expecting
// false does not prove that the object was ever made.
bool Active(const std::string& name) {
    engine::GameObject* go = engine::FindObject(name);
    return go && go->activeInHierarchy();
}

// The pointer moves onto the button's centre and stays there.
void PointAt(const std::string& button) {
    engine::Button* b = player::FindButton(button);
    ASSERT_NE(b, nullptr) << button;
    const engine::Rect r = b->layoutRect();
    // The button's rectangle is in canvas units and the pointer in screen units, so the centre is
    // converted first. A button at x 100 with width 40 is pointed at in canvas x 120.
    engine::Input::MovePointer(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}));
}

// Opens the build panel by tapping a free spot, and keeps that spot because the tests build on it
// and look for the range circle there.
class BattleHintsTest : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        EnterBattle(1, 1);
        spot = player::FreeSpots().front();
        player::Tap(spot.pos);
        Frame();
        ASSERT_TRUE(Active("TRACK_BUTTON_BUILDING_PLAYER"));
    }
    void TearDown() override {
        engine::Input::MovePointer({0.f, 0.f});
        BattleSceneTest::TearDown();
    }
    player::Spot spot;
};

TEST_F(BattleHintsTest, APriceAboveTheCoinsIsRedAndOneTheyCoverIsWhite) {
    for (DEFENDER kind : {DEFENDER::soldier_normal, DEFENDER::cannon, DEFENDER::rocket}) {
        const int32_t price = TheCharacterManager::Instance->GetDefenderData(kind)->iBuildPrice();
        const std::string text = std::string("buBuy_") + TheEnumManager::Name(kind) + "/txtPrice";
        // The three amounts surround the limit: one coin short is red, while exactly the price
        // already counts as enough.
        for (int32_t coins : {price - 1, price, price + 1}) {
            ThePrefabLevel::Instance->COIN(coins);
            Frame();
            const engine::Color want = coins < price ? BattleHints::kUnaffordable : BattleHints::kAffordable;
            EXPECT_TRUE(Same(Named(text).color, want)) << text << " at " << coins << " coins";
        }
    }
    // The upgrade price of a built defender follows the coins the same way.
    ThePrefabLevel::Instance->COIN(1000);
    ASSERT_TRUE(player::Build(spot, DEFENDER::soldier_normal));
    player::Defender d = player::Defenders().front();
    player::Tap(d.pos);
    Frame();
    ASSERT_TRUE(Active("TRACK_PROPERTIES_OF_PLAYER"));
    // Read from the panel itself, so the limit tested is the price the player sees.
    const int32_t upgrade = *player::ReadNumber("txtUpgradePrice");
    ThePrefabLevel::Instance->COIN(upgrade - 1);
    Frame();
    EXPECT_TRUE(Same(Named("txtUpgradePrice").color, BattleHints::kUnaffordable));
    ThePrefabLevel::Instance->COIN(upgrade);
    Frame();
    EXPECT_TRUE(Same(Named("txtUpgradePrice").color, BattleHints::kAffordable));
}

// The tints keep the price texts and marks they found while the tree keeps its shape; a mark
// made anew in place of the old one is the one that shows.
TEST_F(BattleHintsTest, AMarkMadeAnewIsTheOneTheTintShows) {
    const int32_t price = TheCharacterManager::Instance->GetDefenderData(DEFENDER::cannon)->iBuildPrice();
    engine::GameObject& text = Named("buBuy_cannon/txtPrice").gameObject();
    ThePrefabLevel::Instance->COIN(price - 1);
    Frame();
    // The mark is a child of the price text and shows only while the coins fall short.
    engine::GameObject* old = text.FindChild(BattleHints::kShortMarkName);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->activeSelf());
    engine::Destroy(old);
    // The new mark has the same name and parent as the old one, and a frame runs before the coins
    // change so that the swap can be noticed.
    engine::GameObject* fresh = engine::CreateObject(BattleHints::kShortMarkName, &text);
    Frame();
    // Hiding is checked before showing. A mark that was active from its creation and then ignored
    // would pass the second check, but not this one.
    ThePrefabLevel::Instance->COIN(price);
    Frame();
    EXPECT_FALSE(fresh->activeSelf());
    ThePrefabLevel::Instance->COIN(price - 1);
    Frame();
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(BattleHintsTest, ARestedPointerNamesTheKindAndShowsItsRangeAtTheSpot) {
    const DefenderData& rocket = *TheCharacterManager::Instance->GetDefenderData(DEFENDER::rocket);
    PointAt("buBuy_rocket");
    Frame();
    EXPECT_FALSE(Active("objTip")) << "a pointer passing over shows nothing";
    // The margin of 0.05 s takes the rest just past its limit; the single frame above was too
    // short for it.
    Run(BattleHints::kRestSeconds + 0.05f);
    ASSERT_TRUE(Active("objTip"));
    EXPECT_EQ(Named("txtTipName").text(), "ROCKET LAUNCHER  [6]");
    // Range and targets come from the defender's data, so the expected text follows the
    // configuration, and only the trait word is fixed here.
    EXPECT_EQ(Named("txtTipRole").text(), BattleHints::RoleText("splash", rocket.eRange, rocket.eDefenderCanKill));
    ASSERT_TRUE(Active("objRangePreview"));
    engine::GameObject* preview = engine::FindObject("objRangePreview");
    // The circle belongs at the building spot, not under the pointer, which is still on the
    // button. Its scale is the range itself.
    EXPECT_NEAR(preview->transform().position().x, spot.pos.x, 1e-4f);
    EXPECT_NEAR(preview->transform().position().y, spot.pos.y, 1e-4f);
    EXPECT_NEAR(preview->transform().localScale().x, rocket.fRange(), 1e-4f);

    // Another kind takes over the tip and the circle; leaving the panel hides both.
    PointAt("buBuy_soldier_normal");
    // The rest is run in full again for the new button, and the same preview object must take on
    // the new range.
    Run(BattleHints::kRestSeconds + 0.05f);
    EXPECT_EQ(Named("txtTipName").text(), "RIFLEMAN  [1]");
    EXPECT_NEAR(preview->transform().localScale().x,
                TheCharacterManager::Instance->GetDefenderData(DEFENDER::soldier_normal)->fRange(), 1e-4f);
    engine::Input::MovePointer({1.f, 1.f});
    // One frame is enough here: showing waits for a rest, hiding does not.
    Frame();
    EXPECT_FALSE(Active("objTip"));
    EXPECT_FALSE(Active("objRangePreview"));
}

TEST_F(BattleHintsTest, WithoutAPointerNoButtonIsRestedOnNotEvenOneAtTheCorner) {
    engine::Button* b = player::FindButton("buBuy_rocket");
    ASSERT_NE(b, nullptr);
    const engine::Vector2 corner = engine::Canvas::ScreenToCanvas({0.f, 0.f});
    const engine::Vector3 was = b->transform().position();
    // Puts the button under screen point zero and keeps its depth. A pointer position that was
    // merely left at zero would then seem to rest on it.
    b->transform().position({corner.x, corner.y, was.z});
    Run(BattleHints::kRestSeconds + 0.05f);
    EXPECT_FALSE(Active("objTip")) << "headless play has no pointer resting at the origin";
    // The coordinates are the same as before, but now the pointer has really been moved there, so
    // the rest has to count.
    engine::Input::MovePointer({0.f, 0.f});
    Run(BattleHints::kRestSeconds + 0.05f);
    EXPECT_TRUE(Active("objTip")) << "a real pointer there rests on the button";
}

TEST_F(BattleHintsTest, ASupportTipGivesItsEffectAndAPressPutsItAway) {
    PointAt("buSupport_freeze");
    Run(BattleHints::kRestSeconds + 0.05f);
    ASSERT_TRUE(Active("objTip"));
    EXPECT_EQ(Named("txtTipName").text(), "FREEZE  [W]");
    // Only the form is checked: the effect is given in seconds and not as a percentage, so the
    // duration can be tuned without breaking the test.
    EXPECT_NE(Named("txtTipRole").text().find(" s"), std::string::npos) << Named("txtTipRole").text();
    EXPECT_EQ(Named("txtTipRole").text().find('%'), std::string::npos);
    EXPECT_FALSE(Active("objRangePreview")) << "a support has no range to show";
    ASSERT_TRUE(player::Click("buSupport_freeze"));
    // Another full rest passes with the pointer on the same button. Without the rule that a press
    // silences it, the tip would come back here.
    Run(BattleHints::kRestSeconds + 0.05f);
    EXPECT_FALSE(Active("objTip")) << "the pressed button keeps quiet while the pointer stays";
}

TEST_F(BattleHintsTest, ATargetingButtonsTipSaysWhatItShoots) {
    ASSERT_TRUE(player::Click("buBuy_soldier_normal"));
    Frame();
    // The spot is now occupied, so this tap selects the new defender and opens its panel, where
    // the targeting buttons are.
    player::Tap(spot.pos);
    Frame();
    ASSERT_TRUE(Active("TRACK_PROPERTIES_OF_PLAYER"));
    PointAt("buTarget_first");
    Run(BattleHints::kRestSeconds + 0.05f);
    ASSERT_TRUE(Active("objTip"));
    EXPECT_EQ(Named("txtTipName").text(), "FIRST  [T]");
    EXPECT_EQ(Named("txtTipRole").text(), "Shoots the enemy closest to the home");
}

// The text depends only on the arguments, so no battle is needed. The ranges wide and small read
// as long and short. With an empty trait its word and comma are left out, and the range takes the
// capital letter.
TEST(BattleHintsText, RoleNamesTheTraitTheReachAndTheTargets) {
    using TheEnumManager::DEFENDER_CAN_KILL;
    using TheEnumManager::RANGE;
    struct Case {
        const char* trait;
        RANGE range;
        DEFENDER_CAN_KILL targets;
        const char* want;
    } cases[] = {
        {"splash", RANGE::medium, DEFENDER_CAN_KILL::infantry_only, "Splash, medium range, ground only"},
        {"flak", RANGE::wide, DEFENDER_CAN_KILL::airforce_only, "Flak, long range, air only"},
        {"", RANGE::small, DEFENDER_CAN_KILL::all, "Short range, ground and air"},
    };
    for (const Case& c : cases) EXPECT_EQ(BattleHints::RoleText(c.trait, c.range, c.targets), c.want);
}

// The arguments are the elapsed time, the hold and the fade. At 1.3 s, with a hold of 1.1 and a
// fade of 0.4, the opacity is 1 - 0.2 / 0.4 = 0.5. It stays at 1 during the hold and does not fall
// below 0 afterwards.
TEST(NoticeFadeText, TheNoticeHoldsThenFadesToNothing) {
    struct Case {
        float elapsed, want;
    } cases[] = {{0.f, 1.f}, {1.1f, 1.f}, {1.3f, 0.5f}, {1.5f, 0.f}, {9.f, 0.f}};
    for (const Case& c : cases) EXPECT_NEAR(NoticeFade::Opacity(c.elapsed, 1.1f, 0.4f), c.want, 1e-4f) << c.elapsed;
    // With no hold and no fade the notice is simply gone, and the zero length must not lead to an
    // undefined division.
    EXPECT_EQ(NoticeFade::Opacity(0.5f, 0.f, 0.f), 0.f);
}

TEST_F(BattleSceneTest, TheSuccessNoticeGoesByItselfInRealTimeUnderAPausedBattle) {
    EnterBattle(1, 1);
    TheUIManager* ui = TheUIManager::Instance;
    ui->ShowPopup(TheUIManager::SCREEN::pause);
    ui->ShowPopup(TheUIManager::SCREEN::success);
    Frame();
    // The pause popup has stopped scaled time, so the notice can only go away if it counts real
    // time.
    ASSERT_EQ(engine::Time::timeScale(), 0.f);
    engine::GameObject* notice = ui->GetPoup(TheUIManager::SCREEN::success);
    Run(1.f);
    EXPECT_TRUE(notice->activeSelf());
    // In total 1.7 s have passed, while the notice was still showing at 1 s.
    Run(0.7f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(ui->GetPoup(TheUIManager::SCREEN::pause)->activeSelf()) << "only the notice goes";
    // Shown again, it starts whole.
    ui->ShowPopup(TheUIManager::SCREEN::success);
    Frame();
    EXPECT_TRUE(notice->activeSelf());
    // The first showing faded the text, so the alpha has to be put back when the notice is shown
    // again.
    EXPECT_EQ(notice->GetComponentInChildren<engine::Text>(true)->color.a, 1.f);
}

} // namespace
} // namespace battle_scene_test
