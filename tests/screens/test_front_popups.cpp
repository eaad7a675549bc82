// The settings and information popups, the quit confirmation, the fade-in overlay and the
// small rules of the front end (daily-gift date test, camera glide, swipe targets).
#include "screens/test_front_fixture.h"

#include <vector>

#include "engine/Resources.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/screens/Main_LevelSelection.h"
#include "game/screens/Main_WorldSelection.h"
#include "game/screens/Sceen_RateUS.h"
#include "game/screens/Screen_Loading.h"
#include "game/screens/Screen_Tutorial.h"
#include "game/screens/TheCamera.h"

namespace front_test {
namespace {

// Drives the front-end popups through their buttons and checks the results: labels, colours,
// stored keys, recorded links and click sounds. The fixture tests open a popup by a click or with
// Show and then address its widgets by path. Expected links come from the game's own information
// record, which is reachable only after the boot. The FrontRules tests call static rule functions
// with plain values and need no booted game.
const InfoGame& Info() { return *TheDataManager::Instance->INFO_GAME; }

class FrontPopupsTest : public FrontEndTest {
protected:
    // Opens a popup straight from the UI manager, so a test can reach it without the scene or
    // button that normally leads there.
    void Show(SCREEN s) {
        Ui().ShowPopup(s);
        Frame(); // first frame: the buttons are wired
    }
};

TEST_F(FrontPopupsTest, SettingsTogglesStoreMuteAndShowIt) {
    Enter("WorldSelection");
    Click("buSetting");
    ASSERT_TRUE(Visible(SCREEN::setting));
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.f}, white{1.f, 1.f, 1.f, 1.f};
    struct Toggle {
        const char* button;
        const char* label;
        const char* key;
        const char* on;
        const char* off;
        bool (*muted)();
    };
    // The lambdas capture nothing, so they convert to plain function pointers, and they ask the
    // manager for its state at the moment of each check.
    const Toggle toggles[] = {
        {"setting/m_buMusic", "setting/m_buMusic/m_txtMusic", "Music", "MUSIC ON", "MUSIC OFF",
         [] { return MusicManager::Instance->Mute(); }},
        {"setting/m_buSound", "setting/m_buSound/m_txtSound", "Sound", "SOUND ON", "SOUND OFF",
         [] { return TheSoundManager::Instance->Mute(); }},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(TextAt(t.label), t.on);
        // Muting first and unmuting second returns each toggle to its starting state, which the
        // label check after the loop relies on.
        for (bool muted : {true, false}) {
            const int32_t clicks = Clicks();
            Click(t.button);
            // Exactly one click is recorded in both directions, even when the button pressed is
            // the one that mutes sounds.
            EXPECT_EQ(Clicks(), clicks + 1);
            EXPECT_EQ(t.muted(), muted);
            EXPECT_EQ(Store().GetString(t.key), muted ? "off" : "on");
            EXPECT_EQ(TextAt(t.label), muted ? t.off : t.on);
            const engine::Color c = At<engine::Image>(t.button)->color;
            // Only red is compared, 0.5 for muted and 1 for on. The alpha check makes sure the
            // button is greyed, not made translucent.
            EXPECT_EQ(c.r, (muted ? grey : white).r);
            EXPECT_EQ(c.a, 1.f);
        }
    }
    // Muted elsewhere (the pause popup), the labels follow on the next showing.
    Click("setting/buBack");
    EXPECT_FALSE(Visible(SCREEN::setting));
    // Muting through the manager while the popup is hidden shows that the label is read again on
    // showing, not only changed by its own button.
    MusicManager::Instance->Mute(true);
    Show(SCREEN::setting);
    EXPECT_EQ(TextAt("setting/m_buMusic/m_txtMusic"), "MUSIC OFF");

    struct Route {
        const char* button;
        SCREEN opens;
    };
    for (const Route& r :
         {Route{"setting/m_buResetGame", SCREEN::reset_game}, Route{"setting/buAboutUs", SCREEN::about_us}}) {
        Click(r.button);
        EXPECT_TRUE(Visible(r.opens)) << r.button;
    }
    // Earlier links are dropped because the comparison below covers the whole list, including its
    // order.
    links.Clear();
    Click("setting/m_buFacebook");
    Click("setting/m_buLikeUs");
    EXPECT_EQ(links.Opened(), (std::vector<std::string>{Info().strFacebook, Info().strLinkLike}));
}

TEST_F(FrontPopupsTest, TutorialPagesWrapAroundAndCaptionTheFirstTwo) {
    Show(SCREEN::tutorial);
    auto* t = Ui().GetPoup(SCREEN::tutorial)->GetComponent<Screen_Tutorial>();
    ASSERT_EQ(t->m_arrSpriteTutorial.size(), 2u);
    EXPECT_EQ(t->m_fIndex, 0);
    EXPECT_EQ(t->m_txtContent->fontSize, engine::Screen::width() / 20);
    const char* get = "HOW TO GET OUR SOLDIERS !";
    const char* upgrade = "HOW TO UPGRADE SOLDIERS !";
    // Only the first two pages have captions, so a third one shows what happens to the text on a
    // page without its own.
    t->m_arrSpriteTutorial.push_back(engine::Resources::LoadSprite("UI/Board")); // a third page
    struct Move {
        bool next;
        int32_t page;
        const char* caption;
    };
    // Starting at page 0, back wraps to 2 and keeps the caption of page 0; back to 1 sets the
    // upgrade text, which stays when next leads to 2 again. Next then wraps to 0 and restores the
    // first caption.
    const Move moves[] = {{false, 2, get}, {false, 1, upgrade}, {true, 2, upgrade}, {true, 0, get}, {true, 1, upgrade}};
    for (const Move& m : moves) {
        m.next ? t->Button_Next() : t->Button_Back();
        EXPECT_EQ(t->m_fIndex, m.page);
        EXPECT_EQ(t->m_imSprite->sprite, t->m_arrSpriteTutorial[static_cast<size_t>(m.page)]);
        EXPECT_EQ(t->m_txtContent->text(), m.caption) << "page " << m.page;
    }
    Click("tutorial/buSkip");
    EXPECT_FALSE(Visible(SCREEN::tutorial));
    Show(SCREEN::tutorial);
    // The moves above ended on page 1, so an index of 0 here can only come from the popup
    // resetting itself.
    EXPECT_EQ(t->m_fIndex, 0); // every showing starts over

    // With no pages there is nothing to wrap around, so the index must stay 0 and no sprite may be
    // looked up.
    t->m_arrSpriteTutorial.clear(); // no pages: the buttons only click
    const int32_t clicks = Clicks();
    t->Button_Next();
    t->Button_Back();
    EXPECT_EQ(t->m_fIndex, 0);
    EXPECT_EQ(Clicks(), clicks + 2);
}

TEST_F(FrontPopupsTest, RatingDialogueEndsOnTheStoreTheFeedbackMailOrNothing) {
    using TYLE = Sceen_RateUS::TYLE;
    struct Case {
        bool first, second;
        std::vector<std::string> opened;
        std::string like;
    };
    // The first answer picks the destination, store or feedback mail, and the second decides
    // whether it opens. Only two yeses store "done"; feedback leaves the key empty.
    const Case cases[] = {
        {true, true, {Info().strLinkLike}, "done"},
        {false, true, {Info().strEmailReport}, ""},
        {false, false, {}, ""},
        {true, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first ? "yes" : "no") + ", " + (c.second ? "yes" : "no"));
        // Without this, the "done" stored by the first case would still be there when the later
        // cases expect an empty value.
        Store().DeleteAll();
        links.Clear();
        Show(SCREEN::rate_us);
        auto* r = Ui().GetPoup(SCREEN::rate_us)->GetComponent<Sceen_RateUS>();
        // The previous case closed the dialogue on its second question, so this also checks that
        // each showing returns to the first one.
        EXPECT_EQ(r->eTyle, TYLE::EnjoyingThisGame);
        EXPECT_EQ(TextAt("rate_us/txtContent"), "Enjoying this game?");
        EXPECT_EQ(TextAt("rate_us/buYes/Text"), "YES");
        EXPECT_EQ(TextAt("rate_us/buNot/Text"), "NO REALLY");
        const int32_t clicks = Clicks();
        Click(c.first ? "rate_us/buYes" : "rate_us/buNot");
        EXPECT_EQ(TextAt("rate_us/txtContent"),
                  c.first ? "How about a rating on store, then?" : "Would you mind giving us some feedback?");
        EXPECT_EQ(TextAt("rate_us/buYes/Text"), "OK, SURE");
        EXPECT_EQ(TextAt("rate_us/buNot/Text"), "NO, THANKS");
        Click(c.second ? "rate_us/buYes" : "rate_us/buNot");
        EXPECT_FALSE(Visible(SCREEN::rate_us));
        EXPECT_EQ(links.Opened(), c.opened);
        EXPECT_EQ(Store().GetString("like"), c.like);
        EXPECT_EQ(Clicks(), clicks); // the prompt plays no sound
    }
}

TEST_F(FrontPopupsTest, AboutShowsTheAddressAndLogoAndOpensTheLinks) {
    Show(SCREEN::about_us);
    EXPECT_EQ(TextAt("about_us/txtEmail"), Info().strEmailUser);
    EXPECT_EQ(SpriteAt("about_us/imaLogo"), Info().sprLogoPNG);
    Click("about_us/buLikeUs");
    Click("about_us/buMoreGame");
    EXPECT_EQ(links.Opened(), (std::vector<std::string>{Info().strLinkLike, Info().strLinkMoreGame}));
    Click("about_us/buBack");
    EXPECT_FALSE(Visible(SCREEN::about_us));
    Show(SCREEN::reset_game);
    Click("reset_game/buBack");
    EXPECT_FALSE(Visible(SCREEN::reset_game));
}

TEST_F(FrontPopupsTest, QuitConfirmationOpensClosesAndQuitsAtOnce) {
    Enter("WorldSelection");
    // Looked up once while still hidden; the same pointer then follows the popup through opening
    // and closing.
    engine::GameObject* confirm = Find("QuitConfirm");
    EXPECT_FALSE(confirm->activeSelf());
    Click("buQuit");
    EXPECT_TRUE(confirm->activeSelf());
    Click("QuitConfirm/buNo");
    EXPECT_FALSE(confirm->activeSelf());
    Click("buQuit");
    links.Clear();
    Click("QuitConfirm/buLikeUs");
    EXPECT_EQ(links.Opened(), std::vector<std::string>{Info().strLinkLike});
    // Uses the button directly because the Click helper would run a frame afterwards. The quit
    // request must already be set when the handler returns.
    ASSERT_TRUE(At<engine::Button>("QuitConfirm/buYes")->Click());
    EXPECT_TRUE(engine::AppServices::QuitRequested()); // no delay
}

TEST_F(FrontPopupsTest, FadeInStaysOpaqueThenFadesAndRemovesItself) {
    Enter("WorldSelection"); // a scene that stays while the overlay runs
    engine::GameObject* canvas = engine::CreateObject("Canvas");
    engine::DontDestroyOnLoad(canvas); // the scene may move on meanwhile; the overlay is what counts
    engine::GameObject* cover = engine::CreateObject("Cover", canvas);
    // Created after Cover, so Cover is not the last child until Screen_Loading moves it there.
    // Without a sibling the check on children().back() would prove nothing.
    engine::CreateObject("Sibling", canvas);
    cover->AddComponent<engine::Image>();
    // The weak handle turns false once the component is destroyed, where a raw pointer would
    // dangle.
    engine::Weak<Screen_Loading> fade = cover->AddComponent<Screen_Loading>();
    // Set before the first frame, since an overlay without a time removes itself at once. With 2 s
    // it is opaque at 0.9 s, about half faded at 1.5 s and gone by 2.1 s.
    fade->m_fTime = 2.f;
    EXPECT_EQ(canvas->children().back(), cover);
    Run(0.9f);
    EXPECT_GE(cover->GetComponent<engine::Image>()->color.a, 1.f);
    Run(0.6f);
    const float alpha = cover->GetComponent<engine::Image>()->color.a;
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    Run(0.6f);
    EXPECT_FALSE(fade);

    engine::GameObject* unset = engine::CreateObject("Unset", canvas); // no time set: gone at once
    engine::Weak<Screen_Loading> none = unset->AddComponent<Screen_Loading>();
    Frame();
    EXPECT_FALSE(none);
}

TEST(FrontRules, DailyGiftIsDueUnlessEveryPartOfTheDateIsAtOrBelowTheStoredOne) {
    struct Case {
        int32_t y, m, d, sy, sm, sd;
        bool due;
    };
    // Year, month and day are compared separately, not as one calendar date: 2024-6-1 after
    // 2024-5-31 is due because month 6 exceeds 5, although day 1 is below 31.
    const Case cases[] = {
        {2024, 5, 10, 0, 0, 0, true},      // never stored
        {2024, 5, 10, 2024, 5, 10, false}, // same day
        {2024, 5, 11, 2024, 5, 10, true},  // next day
        {2024, 6, 1, 2024, 5, 31, true},   // across a month
        {2025, 1, 1, 2024, 12, 31, true},  // across a year
        {2024, 5, 9, 2024, 5, 10, false},  // the clock went back
        {2024, 12, 6, 2025, 1, 5, true},   // set back, yet a later month and day than stored
        {2024, 3, 14, 2024, 3, 15, false}, // no part greater
        {1970, 1, 1, 0, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Main_WorldSelection::DailyGiftDue(c.y, c.m, c.d, c.sy, c.sm, c.sd), c.due)
            << c.y << "-" << c.m << "-" << c.d << " after " << c.sy << "-" << c.sm << "-" << c.sd;
}

TEST(FrontRules, CameraGlidesTenthsOfTheWayPerStepAndSnapsOntoTheTarget) {
    bool arrived = false;
    engine::Vector3 p = TheCamera::Glide({0.f, 0.f, -10.f}, {19.2f, 0.f, -10.f}, 1.f / 60.f, arrived);
    // A step covers 10 * dt of the remaining distance: 10 / 60 of 19.2 is 3.2. The next step would
    // cover a sixth of the remaining 16, about 2.67.
    EXPECT_NEAR(p.x, 3.2f, 1e-4f);
    EXPECT_FALSE(arrived);
    int steps = 1;
    while (!arrived && steps < 600) p = TheCamera::Glide(p, {19.2f, 0.f, -10.f}, 1.f / 60.f, arrived), ++steps;
    EXPECT_TRUE(arrived);
    EXPECT_EQ(p.x, 19.2f);
    // Here 10 * 0.5 = 5 times the distance would overshoot, so the step has to stop at the target.
    p = TheCamera::Glide({0.f, 0.f, -10.f}, {19.2f, 0.f, -10.f}, 0.5f, arrived); // a long frame ends there
    EXPECT_TRUE(arrived);
    EXPECT_EQ(p.x, 19.2f);
    // No time passes, so arrival must follow from the position and not from having moved.
    p = TheCamera::Glide({0.f, 0.f, -10.f}, {0.f, 0.f, -10.f}, 0.f, arrived); // paused, yet on the target
    EXPECT_TRUE(arrived);
}

TEST(FrontRules, SwipesGoOnlyTowardTheHiddenHalf) {
    const engine::Vector3 cam1{0.f, 0.f, -10.f}, cam2{19.2f, 0.f, -10.f};
    struct Case {
        float dx;
        engine::Vector3 camera;
        // Compared by address: the rule hands back a pointer to the very cam1 or cam2 it was
        // given, or null when the swipe leads nowhere.
        const engine::Vector3* target;
    };
    // A negative dx leads to the right half and a positive one to the left. A swipe of 0.9 is too
    // short and 1.5 is enough; a camera 0.8 from its half still counts as there, while 9.6,
    // midway, does not.
    const Case cases[] = {
        {-1.5f, cam1, &cam2},
        {1.5f, cam2, &cam1},
        {1.5f, cam1, nullptr},
        {-1.5f, cam2, nullptr},
        {-0.9f, cam1, nullptr},
        {0.9f, cam2, nullptr},
        {-1.5f, {9.6f, 0.f, -10.f}, nullptr}, // mid-glide
        {-1.5f, {0.8f, 0.f, -10.f}, &cam2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Main_LevelSelection::SwipeTarget(c.dx, c.camera, cam1, cam2), c.target)
            << "dx " << c.dx << " at x " << c.camera.x;
}

} // namespace
} // namespace front_test
