// The interface size: stored in the preferences, it lays every canvas out larger without a
// group leaving the screen or meeting another one, and 100 % puts every group back as built.
#include <map>
#include <set>
#include <string>

#include "screens/test_front_fixture.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Widget.h"
#include "game/ui/UiScale.h"

namespace front_test {
namespace {

using engine::Rect;

// Strict comparisons, so rectangles that merely share an edge do not meet: with a from 0 to 10 and
// b starting at 10, the test 10 < 10 fails.
bool Meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Rectangles are in canvas units with the origin in the middle of the screen, so the limits are
// plus and minus half the reference size. Touching the border still counts as inside.
bool Inside(const Rect& r) {
    const engine::Vector2 half = engine::Canvas::kReferenceSize * 0.5f;
    return r.x >= -half.x && r.y >= -half.y && r.x + r.width <= half.x && r.y + r.height <= half.y;
}

// Whether any widget of the group is on screen.
bool Shows(const engine::GameObject& go) {
    // Inactive children are left out here, so a group that is itself active but has all its
    // widgets switched off shows nothing.
    std::vector<engine::Widget*> widgets;
    go.GetComponentsInChildren<engine::Widget>(widgets, false);
    return go.activeInHierarchy() && !widgets.empty();
}

// Collects from every root of the running scene, inactive objects included, so canvases and popups
// that are closed at the moment are measured too.
std::vector<UiScaler*> Scalers() {
    std::vector<UiScaler*> out;
    for (engine::GameObject* root : engine::Runtime::Current().roots())
        root->GetComponentsInChildren<UiScaler>(out, true);
    return out;
}

// Adds a way to record where the scaled groups stand, so that a layout can be compared with the
// one at 100 %. Snapshots are keyed by object address and so are only comparable within one loaded
// scene.
class UiScaleTest : public FrontEndTest {
protected:
    struct Placed {
        engine::Vector3 position, scale;
        Rect rect;
    };
    // Every group of every canvas where it stands now.
    static std::map<const engine::GameObject*, Placed> Snapshot() {
        std::map<const engine::GameObject*, Placed> out;
        // A group whose object has been destroyed yields null and is left out, so callers find
        // only living objects in the map.
        for (UiScaler* s : Scalers())
            for (const UiScaler::Group& g : s->groups())
                if (const engine::GameObject* go = g.object.Get())
                    out[go] = {go->transform().position(), go->transform().localScale(), UiScaler::Extent(*go)};
        return out;
    }
};

TEST_F(UiScaleTest, EveryCanvasGrowsApartAndInsideAndComesBackAtOneHundred) {
    EXPECT_EQ(UiScale::Percent(), 100);
    for (const char* scene : {"WorldSelection", "LevelSelection", "Gameplay"}) {
        SCOPED_TRACE(scene);
        engine::SceneManager::LoadSceneNow(scene);
        Run(0.5f);
        UiScale::SetPercent(125); // groups are taken as built the first time the size is not 100 %
        UiScale::SetPercent(100);
        const auto built = Snapshot();
        // An empty snapshot would let the loops below pass without checking a group.
        ASSERT_FALSE(built.empty());
        for (int32_t percent : {125, 150}) {
            SCOPED_TRACE(percent);
            UiScale::SetPercent(percent);
            EXPECT_EQ(Store().GetInt(UiScale::kPrefKey), percent);
            // Tracks the largest factor any group reached, because a single group may stay below
            // the chosen size where room is short.
            float largest = 1.f;
            for (UiScaler* s : Scalers()) {
                for (const UiScaler::Group& a : s->groups()) {
                    const engine::GameObject* ga = a.object.Get();
                    if (!ga) continue;
                    largest = std::max(largest, a.scale);
                    // The chosen size is an upper limit, 1.5 at 150 %; the small margin absorbs
                    // float rounding.
                    EXPECT_LE(a.scale, percent / 100.f + 1e-4f);
                    const Rect now = UiScaler::Extent(*ga);
                    // A canvas arranged per size may slim a group's plates, never widen them.
                    if (s->arrange)
                        EXPECT_LE(now.width, built.at(ga).rect.width * a.scale + 0.5f) << ga->Path();
                    else
                        EXPECT_NEAR(now.width, built.at(ga).rect.width * a.scale, 0.5f) << ga->Path();
                    // Only asks that a group which was inside stays inside; one built partly off
                    // screen is exempt.
                    EXPECT_TRUE(!Inside(built.at(ga).rect) || Inside(now)) << ga->Path() << " left the screen";
                    // Compares each pair once: ordering by address skips a group against itself
                    // and the same pair the other way round. Pairs in different scopes, or already
                    // overlapping as built, are not held to staying apart.
                    for (const UiScaler::Group& b : s->groups()) {
                        const engine::GameObject* gb = b.object.Get();
                        // A hidden group (a card paged out, a confirmation not asked for) draws nothing.
                        if (!gb || gb <= ga || a.scope != b.scope || Meet(built.at(ga).rect, built.at(gb).rect) ||
                            !Shows(*ga) || !Shows(*gb))
                            continue;
                        EXPECT_FALSE(Meet(now, UiScaler::Extent(*gb))) << ga->Path() << " meets " << gb->Path();
                    }
                }
            }
            // Without this, a scaler that left every group at 1 would satisfy all the limits
            // above.
            EXPECT_GE(largest, percent / 100.f - 1e-4f) << "nothing reached the chosen size";
        }
        UiScale::SetPercent(100);
        // Compared exactly, without tolerance, so stepping up and back must restore the built
        // values and not divide the growth out again with rounding errors.
        for (const auto& [go, was] : Snapshot()) {
            EXPECT_EQ(go->transform().position(), built.at(go).position) << go->Path();
            EXPECT_EQ(go->transform().localScale(), built.at(go).scale) << go->Path();
        }
    }
}

// The world selection's cards and buttons grow by nearly the whole size: all four cards side
// by side at 125 %, three at a time at 150 % with arrows that bring each world in, every shown
// card and button where a press reaches it; back at 100 % the arrows go.
TEST_F(UiScaleTest, TheWorldSelectionGrowsAndItsArrowsBringEveryWorldInAtTheLargestSize) {
    Enter("WorldSelection");
    Run(1.f);            // the scene's fade-in
    Ui().HideAllPopup(); // a first visit's gift
    // Finds inactive objects as well, since a card that is paged out still has a height; a missing
    // one gives 0.
    auto height = [](const char* name) {
        engine::GameObject* go = engine::FindObject(name, true);
        return go ? go->GetComponent<engine::Widget>()->layoutRect().height : 0.f;
    };
    auto rect = [](const char* name) {
        engine::GameObject* go = engine::FindObject(name, true);
        return go ? go->GetComponent<engine::Widget>()->layoutRect() : Rect{};
    };
    // Casts a ray at the centre of the widget as a press there would and wants its own button
    // back, so something lying over it makes this false just as being hidden does.
    auto pressable = [](const char* name) {
        engine::GameObject* go = engine::FindObject(name, true);
        if (!go || !go->activeInHierarchy()) return false;
        const Rect r = go->GetComponent<engine::Widget>()->layoutRect();
        return engine::UiRaycast(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f})) ==
               go->GetComponent<engine::Button>();
    };
    const char* const cards[] = {"CanvasWorldSelection/World_1", "CanvasWorldSelection/World_2",
                                 "CanvasWorldSelection/World_3", "CanvasWorldSelection/World_4"};
    const char* const buttons[] = {"CanvasWorldSelection/buFacebook", "CanvasWorldSelection/buEncyclopedia",
                                   "CanvasWorldSelection/buSpin", "CanvasWorldSelection/buSetting",
                                   "CanvasWorldSelection/m_arrButtonDiffcult_Hard"};
    // Heights at 100 %, taken before the first change, are what the growth ratios below are
    // measured against.
    std::map<std::string, float> built;
    for (const char* name : cards) built[name] = height(name);
    for (const char* name : buttons) built[name] = height(name);
    for (int32_t percent : {125, 150}) {
        SCOPED_TRACE(percent);
        UiScale::SetPercent(percent);
        Frame();
        // The lowest growth accepted for buttons: one 100 units tall must reach 145 at 150 % and
        // 124 at 125 %.
        const float least = percent == 150 ? 1.45f : 1.24f;
        const Rect version = rect("CanvasWorldSelection/txtVersion");
        for (const char* name : buttons) {
            EXPECT_GE(height(name) / built[name], least) << name;
            EXPECT_TRUE(pressable(name)) << name;
            EXPECT_FALSE(Meet(version, rect(name))) << "the version line lies over " << name;
        }
        std::set<std::string> seen;
        // Walks the pages until the right arrow can no longer be pressed. At 125 % that is the
        // first page, which already holds four cards; the limit of four passes ends the loop even
        // if the arrow stays.
        for (int32_t page = 0; page < 4; ++page) {
            size_t shown = 0;
            for (const char* name : cards) {
                if (!engine::FindObject(name, true)->activeInHierarchy()) continue;
                ++shown;
                // A set, because neighbouring pages may show the same card again; four distinct
                // names prove that each world came in.
                seen.insert(name);
                // The cards are as tall as the room between the rows allows.
                EXPECT_GE(height(name) / built[name], least - 0.05f) << name;
                EXPECT_TRUE(pressable(name)) << name;
            }
            EXPECT_EQ(shown, percent == 150 ? 3u : 4u);
            if (!pressable("buWorldsRight")) break;
            Click("buWorldsRight");
        }
        EXPECT_EQ(seen.size(), 4u) << "a world the arrows never bring in";
        if (percent == 150) {
            EXPECT_FALSE(pressable("buWorldsRight"));
            ASSERT_TRUE(pressable("buWorldsLeft"));
            Click("buWorldsLeft");
            // Either of the first two cards will do, so the test does not fix how many cards one
            // click moves.
            EXPECT_TRUE(pressable(cards[0]) || pressable(cards[1]));
        }
    }
    UiScale::SetPercent(100);
    Frame();
    for (const char* name : cards) EXPECT_TRUE(pressable(name)) << name;
    // Both arrows must be out of reach again, as all four cards fit at this size.
    EXPECT_FALSE(pressable("buWorldsLeft"));
    EXPECT_FALSE(pressable("buWorldsRight"));
}

// The level selection's rows grow by nearly the whole size (the bottom row as far as its six
// buttons fit across), each button where a press reaches it.
TEST_F(UiScaleTest, TheLevelSelectionsRowsGrow) {
    Enter("LevelSelection");
    Run(1.f);
    Ui().HideAllPopup();
    // Dereferences without a check, so each name used below has to exist under this canvas.
    auto rect = [](const std::string& name) {
        return engine::FindObject("CanvasLevelSelection/" + name, true)->GetComponent<engine::Widget>()->layoutRect();
    };
    // The two bottom row buttons have a lower floor at 150 %, 1.35 instead of 1.45. At 125 % all
    // five share 1.24.
    const struct {
        const char* name;
        float at150;
    } pieces[] = {
        {"buBack", 1.45f}, {"buSetting", 1.45f}, {"buFacebook", 1.35f}, {"buSpin", 1.35f}, {"buBoardRight", 1.45f}};
    std::map<std::string, float> built;
    for (const auto& p : pieces) built[p.name] = rect(p.name).height;
    for (int32_t percent : {125, 150}) {
        SCOPED_TRACE(percent);
        UiScale::SetPercent(percent);
        Frame();
        for (const auto& p : pieces) {
            const Rect r = rect(p.name);
            EXPECT_GE(r.height / built[p.name], percent == 150 ? p.at150 : 1.24f) << p.name;
            // The button has grown, but a ray through its centre must still hit it and not a
            // neighbour that grew over it.
            EXPECT_EQ(
                engine::UiRaycast(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f})),
                engine::FindObject("CanvasLevelSelection/" + std::string(p.name), true)->GetComponent<engine::Button>())
                << p.name;
        }
    }
    UiScale::SetPercent(100);
}

TEST_F(UiScaleTest, TheSettingsButtonStepsTheStoredSizeAndANewSceneStartsAtIt) {
    Enter("WorldSelection");
    Ui().ShowPopup(SCREEN::setting);
    Frame();
    // Starting from 100, each click goes one size up and the click after 150 wraps round to 100.
    const struct {
        int32_t stored;
        const char* label;
    } steps[] = {{125, "INTERFACE SIZE 125%"}, {150, "INTERFACE SIZE 150%"}, {100, "INTERFACE SIZE 100%"}};
    for (const auto& s : steps) {
        Click("setting/m_buUiScale");
        EXPECT_EQ(Store().GetInt(UiScale::kPrefKey), s.stored);
        EXPECT_EQ(TextAt("setting/m_buUiScale/m_txtUiScale"), s.label);
    }
    // The clicks have saved their own changes, so nothing is left waiting for a later save.
    EXPECT_FALSE(Store().HasUnsavedChanges());
    // A fourth click takes the size from 100 back to 125, so the next scene opens with something
    // other than the default.
    Click("setting/m_buUiScale");
    Ui().HidePopup(SCREEN::setting);
    engine::SceneManager::LoadSceneNow("LevelSelection");
    Frame();
    // One enlarged group is enough here; how far groups grow and whether they stay apart is
    // covered by the tests above.
    bool grown = false;
    for (UiScaler* s : Scalers())
        for (const UiScaler::Group& g : s->groups()) grown = grown || g.scale > 1.f;
    EXPECT_TRUE(grown) << "the stored size was not applied to the new scene";
    // A refused value leaves the current size alone instead of being rounded to the nearest
    // choice, so 125 remains.
    UiScale::SetPercent(77); // not a choice: refused
    EXPECT_EQ(UiScale::Percent(), 125);
}

} // namespace
} // namespace front_test
