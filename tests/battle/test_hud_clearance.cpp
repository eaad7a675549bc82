// The battle's HUD (top bar, supports, wave board, start button and hint) never covers a
// level's home, a build spot or a road's drawn width, on every level, at 16:9 and at 4:3.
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
#include "game/battle/SetViewOfCamera.h"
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

TEST_F(BattleSceneTest, TheHudLeavesEveryLevelsHomeSpotsAndRoadsInSight) {
    EnterBattle(1, 1);
    constexpr float kHomeHalf = 0.8f, kSpotHalf = 0.45f, kRoadHalf = 0.45f; // as the level draws them
    struct Size {
        int32_t w, h;
    };
    for (Size s : {Size{1920, 1080}, Size{1024, 768}}) {
        engine::Screen::SetSize(s.w, s.h);
        SetViewOfCamera::Apply();
        const std::vector<Box> hud = HudInWorld();
        ASSERT_GT(hud.size(), 10u);
        for (int32_t w = 0; w < TheEnumManager::Count<TheEnumManager::MAP>; ++w)
            for (int32_t l = 0; l < 30; ++l) {
                const LevelDefinition& def = LevelLibrary::Definition(LevelResourcePath(w, l));
                const std::string where = "world " + std::to_string(w + 1) + " level " + std::to_string(l + 1) +
                                          " at " + std::to_string(s.w) + "x" + std::to_string(s.h) + ": ";
                for (const Box& b : hud) {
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
            }
    }
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

} // namespace
} // namespace battle_scene_test
