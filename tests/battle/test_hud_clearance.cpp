// The battle's HUD (top bar, supports, wave board, start button and hint) and the next wave's
// panels never cover a level's home, a build spot or a road's drawn width, on every level, at
// 16:9 and at 4:3, at every interface size.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "game/battle/LevelDefinition.h"
#include "game/battle/NextWavePreview.h"
#include "game/battle/BattleField.h"
#include "game/battle/SetViewOfCamera.h"
#include "game/ui/UiScale.h"
#include "tests/battle/test_battle_scene_fixture.h"

namespace battle_scene_test {
namespace {

using engine::Vector2;

struct Box {
    std::string what;
    Vector2 lo, hi; // world units
};

// Every picture under the HUD's objects, inactive ones too (the wave board waits hidden).
void Collect(engine::GameObject& go, std::vector<engine::Widget*>& out) {
    std::vector<engine::Image*> images;
    go.GetComponentsInChildren(images, true);
    for (engine::Image* i : images) out.push_back(i);
}

std::vector<Box> HudInWorld() {
    std::vector<engine::Widget*> widgets;
    for (const char* name : {"TopBar", "m_objBoardWave", "m_buStartGame", "m_objTextPause"})
        Collect(*engine::FindObject(name, true), widgets);
    for (engine::GameObject* ch : engine::FindObject("SupportsBar", true)->children())
        if (ch->name().rfind("buSupport_", 0) == 0) Collect(*ch, widgets);
    const engine::Camera* cam = engine::Camera::main();
    std::vector<Box> out;
    for (engine::Widget* w : widgets) {
        const engine::Rect r = w->layoutRect();
        const Vector2 a = engine::Canvas::CanvasToScreen({r.x, r.y});
        const Vector2 b = engine::Canvas::CanvasToScreen({r.x + r.width, r.y + r.height});
        out.push_back({w->gameObject().Path(), cam->ScreenToWorldPoint({a.x, a.y, 10.f}).xy(),
                       cam->ScreenToWorldPoint({b.x, b.y, 10.f}).xy()});
    }
    return out;
}

// Distance from a point to a box (0 inside).
float Gap(const Box& b, Vector2 p) {
    const float dx = std::max({b.lo.x - p.x, 0.f, p.x - b.hi.x});
    const float dy = std::max({b.lo.y - p.y, 0.f, p.y - b.hi.y});
    return std::hypot(dx, dy);
}

bool Overlaps(const Box& b, Vector2 centre, float half) {
    return centre.x + half > b.lo.x && centre.x - half < b.hi.x && centre.y + half > b.lo.y && centre.y - half < b.hi.y;
}

// The nearest a road segment comes to the box, sampled finely along it.
float RoadGap(const Box& b, Vector2 from, Vector2 to) {
    const int n = std::max(2, static_cast<int>((to - from).magnitude() / 0.02f));
    float best = 1e9f;
    for (int i = 0; i <= n; ++i) best = std::min(best, Gap(b, from + (to - from) * (static_cast<float>(i) / n)));
    return best;
}

// The box covers none of the level's home, spots and ground roads, as the level draws them.
void ExpectClearOfTheLevel(const Box& b, const LevelDefinition& def, const std::string& where) {
    constexpr float kHomeHalf = 0.8f, kSpotHalf = 0.45f, kRoadHalf = 0.45f;
    EXPECT_FALSE(Overlaps(b, def.homePosition, kHomeHalf)) << where << b.what << " covers the home";
    for (Vector2 spot : def.buildSpots)
        EXPECT_FALSE(Overlaps(b, spot, kSpotHalf)) << where << b.what << " covers a spot";
    for (const LevelRoad& road : def.roads) {
        if (road.isAir()) continue;
        for (size_t i = 0; i + 1 < road.points.size(); ++i)
            EXPECT_GE(RoadGap(b, road.points[i], road.points[i + 1]), kRoadHalf)
                << where << b.what << " covers " << road.name;
    }
}

bool BoxesOverlap(Vector2 alo, Vector2 ahi, Vector2 blo, Vector2 bhi) {
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}

// Calls `check(def, where, hud)` for every level at 16:9 and at 4:3.
template <class Check>
void ForEveryLevelAtBothShapes(Check check) {
    struct Size {
        int32_t w, h;
    };
    for (int32_t percent : UiScale::kChoices) {
        UiScale::SetPercent(percent);
        for (Size s : {Size{1920, 1080}, Size{1024, 768}}) {
            engine::Screen::SetSize(s.w, s.h);
            SetViewOfCamera::Apply();
            const std::vector<Box> hud = HudInWorld();
            ASSERT_GT(hud.size(), 10u);
            for (int32_t w = 0; w < TheEnumManager::Count<TheEnumManager::MAP>; ++w)
                for (int32_t l = 0; l < 30; ++l) {
                    const LevelDefinition& def = LevelLibrary::Definition(LevelResourcePath(w, l));
                    check(def,
                          "world " + std::to_string(w + 1) + " level " + std::to_string(l + 1) + " at " +
                              std::to_string(s.w) + "x" + std::to_string(s.h) + " and " + std::to_string(percent) +
                              " %: ",
                          hud);
                }
        }
    }
    UiScale::SetPercent(100);
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(BattleSceneTest, TheHudLeavesEveryLevelsHomeSpotsAndRoadsInSight) {
    EnterBattle(1, 1);
    ForEveryLevelAtBothShapes([](const LevelDefinition& def, const std::string& where, const std::vector<Box>& hud) {
        for (const Box& b : hud) ExpectClearOfTheLevel(b, def, where);
    });
}

// The level generator keeps spots out of the HUD's areas: every piece of the HUD lies inside one.
TEST_F(BattleSceneTest, TheHudStaysInsideTheAreasTheLevelsKeepClear) {
    EnterBattle(1, 1);
    constexpr float kSlack = 1e-3f; // the camera's float round trip
    for (int32_t percent : UiScale::kChoices)
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}}) {
            UiScale::SetPercent(percent);
            engine::Screen::SetSize(w, h);
            SetViewOfCamera::Apply();
            for (const Box& b : HudInWorld()) {
                const bool inside = std::any_of(
                    std::begin(BattleField::kHudAreas), std::end(BattleField::kHudAreas), [&](const auto& a) {
                        const float unit = BattleField::kCanvasPerWorld;
                        return b.lo.x >= a.left / unit - kSlack && b.hi.x <= a.right / unit + kSlack &&
                               b.lo.y >= a.bottom / unit - kSlack && b.hi.y <= a.top / unit + kSlack;
                    });
                EXPECT_TRUE(inside) << w << "x" << h << " at " << percent << " %: " << b.what
                                    << " leaves the HUD's areas";
            }
        }
    UiScale::SetPercent(100);
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// The next wave's panels: every road of every level gets a place, at 16:9 and at 4:3, that
// covers no spot, road or home, nor the HUD, nor another road's place, inside the field and
// within 6 units of the road's entry.
TEST_F(BattleSceneTest, EveryRoadsNextWavePanelHasAPlaceThatLeavesTheFieldInSight) {
    EnterBattle(1, 1);
    ForEveryLevelAtBothShapes([](const LevelDefinition& def, const std::string& where, const std::vector<Box>& hud) {
        std::vector<NextWavePreview::Box> keepOut;
        for (const Box& b : hud) keepOut.push_back({b.lo, b.hi});
        const std::vector<NextWavePreview::Box> places = NextWavePreview::Layout(def, keepOut);
        ASSERT_EQ(places.size(), def.roads.size());
        for (size_t r = 0; r < places.size(); ++r) {
            const Box b{"the panel of " + def.roads[r].name, places[r].lo, places[r].hi};
            EXPECT_FALSE(places[r].empty()) << where << b.what << " has no place";
            if (places[r].empty()) continue;
            EXPECT_LE(places[r].capacity, static_cast<int32_t>(NextWavePreview::EntriesFor(def, def.roads[r])));
            const Vector2 size = b.hi - b.lo,
                          want = NextWavePreview::PanelSize(static_cast<size_t>(places[r].capacity), places[r].columns);
            EXPECT_NEAR(size.x, want.x, 1e-4f) << where << b.what;
            EXPECT_NEAR(size.y, want.y, 1e-4f) << where << b.what;
            EXPECT_TRUE(BattleField::Inside(b.lo.x, b.lo.y) && BattleField::Inside(b.hi.x, b.hi.y))
                << where << b.what << " leaves the field";
            EXPECT_LT(Gap(b, NextWavePreview::EntryPoint(def.roads[r].points)), 6.f)
                << where << b.what << " is far off";
            ExpectClearOfTheLevel(b, def, where);
            for (const Box& h : hud)
                EXPECT_FALSE(BoxesOverlap(b.lo, b.hi, h.lo, h.hi)) << where << b.what << " covers " << h.what;
            for (size_t o = 0; o < r; ++o)
                EXPECT_FALSE(BoxesOverlap(b.lo, b.hi, places[o].lo, places[o].hi))
                    << where << b.what << " covers the panel of " << def.roads[o].name;
        }
    });
}

} // namespace
} // namespace battle_scene_test
