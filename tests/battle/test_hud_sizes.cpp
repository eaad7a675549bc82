// The battle's HUD at the larger interface sizes: its controls and counters really grow (the
// battle canvas has a layout per size, since one scaled layout cannot grow on a full-width bar),
// each stays where a press reaches it, and the next wave's panels keep off it.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/battle/NextWavePreview.h"
#include "game/ui/UiScale.h"
#include "tests/battle/test_battle_scene_fixture.h"
#include "tools/PlayerActions.h"

namespace battle_scene_test {
namespace {

using engine::Rect;

bool Meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The rect a widget covers on screen now, canvas units.
Rect RectOf(const char* name) {
    engine::GameObject* go = engine::FindObject(name, true);
    if (!go) return {};
    if (auto* w = go->GetComponent<engine::Widget>()) return w->layoutRect();
    return {};
}

// How tall a piece is drawn: a text by its font's size, anything else by its rect.
float Drawn(const char* name) {
    engine::GameObject* go = engine::FindObject(name, true);
    if (!go) return 0.f;
    if (auto* t = go->GetComponent<engine::Text>())
        return static_cast<float>(t->fontSize) * std::fabs(go->transform().lossyScale().y);
    return RectOf(name).height;
}

// The pieces measured, with the least growth each must show at 150 % (at 125 %, half of it):
// the top bar's buttons and counters, START, and the build panel's buttons.
struct Piece {
    const char* name;
    float at150;
};
constexpr Piece kBarPieces[] = {
    {"buSupport_level_up", 1.4f}, {"buSupport_home_defense", 1.4f}, {"m_buPause", 1.4f},
    {"m_buFastSpeed", 1.4f},      {"m_buStartGame", 1.4f},          {"WaveIcon", 1.3f},
    {"m_txtCurrentCoin", 1.3f},   {"m_txtCurrentHeart", 1.3f},
};
constexpr Piece kBuildPieces[] = {{"buBuy_soldier_normal", 1.4f}, {"buBuy_rocket", 1.4f}};
constexpr Piece kPropertiesPieces[] = {{"buSell", 1.15f}, {"buLevelUp", 1.15f}, {"buTarget_nearest", 1.15f}};

// A press at the widget's centre reaches its button: nothing of the HUD covers it.
void ExpectPressable(const char* name, int32_t percent) {
    engine::GameObject* go = engine::FindObject(name, true);
    ASSERT_NE(go, nullptr) << name;
    auto* button = go->GetComponent<engine::Button>();
    if (!button) return;
    const Rect r = RectOf(name);
    const engine::Vector2 centre = engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    EXPECT_EQ(engine::UiRaycast(centre), button) << name << " at " << percent << " %: a press misses it";
}

// The height of each piece at each size, as a ratio of its height at 100 %, checked against
// the least growth, and the pieces left pressable.
void ExpectGrowth(const Piece* begin, const Piece* end, const std::map<int32_t, std::map<std::string, float>>& seen) {
    for (const Piece* p = begin; p != end; ++p)
        for (int32_t percent : {125, 150}) {
            const float grown = seen.at(percent).at(p->name) / seen.at(100).at(p->name);
            const float least = 1.f + (p->at150 - 1.f) * (percent == 150 ? 1.f : 0.5f);
            EXPECT_GE(grown, least) << p->name << " at " << percent << " %";
        }
}

TEST_F(BattleSceneTest, AtTheLargerSizesTheBattleBarAndItsPanelsGrowAndEveryButtonTakesPresses) {
    EnterBattle(2, 10);
    std::map<int32_t, std::map<std::string, float>> seen;
    auto measure = [&](const Piece* begin, const Piece* end, int32_t percent) {
        for (const Piece* p = begin; p != end; ++p) {
            seen[percent][p->name] = Drawn(p->name);
            ExpectPressable(p->name, percent);
        }
    };
    for (int32_t percent : UiScale::kChoices) {
        UiScale::SetPercent(percent);
        Frame();
        measure(std::begin(kBarPieces), std::end(kBarPieces), percent);
        // The build panel at a spot, then the properties of a defender built there; neither
        // reaches START.
        const std::vector<player::Spot> spots = player::FreeSpots();
        ASSERT_FALSE(spots.empty());
        player::Tap(spots.front().pos);
        Frame();
        measure(std::begin(kBuildPieces), std::end(kBuildPieces), percent);
        EXPECT_FALSE(Meet(RectOf("TRACK_BUTTON_BUILDING_PLAYER/Back"), RectOf("m_buStartGame"))) << percent;
        ASSERT_TRUE(player::Build(spots.front(), TheEnumManager::DEFENDER::soldier_normal));
        Frame();
        player::Tap(spots.front().pos);
        Frame();
        measure(std::begin(kPropertiesPieces), std::end(kPropertiesPieces), percent);
        EXPECT_FALSE(Meet(RectOf("TRACK_PROPERTIES_OF_PLAYER/Back"), RectOf("m_buStartGame"))) << percent;
        ASSERT_TRUE(player::Click("buSell"));
        Frame();
    }
    ExpectGrowth(std::begin(kBarPieces), std::end(kBarPieces), seen);
    ExpectGrowth(std::begin(kBuildPieces), std::end(kBuildPieces), seen);
    ExpectGrowth(std::begin(kPropertiesPieces), std::end(kPropertiesPieces), seen);
    UiScale::SetPercent(100);
}

// Every panel the next wave shows before the start keeps off every picture of the battle bar,
// at each size, whether the battle opened at it or the size changed during the battle.
TEST_F(BattleSceneTest, TheNextWavesPanelsKeepOffTheBattleBarAtEverySize) {
    auto hud = [] {
        std::vector<Rect> out;
        for (const char* name : {"TopBar", "SupportsBar", "m_buStartGame", "m_objTextPause"}) {
            std::vector<engine::Image*> images;
            engine::FindObject(name, true)->GetComponentsInChildren(images, false);
            for (const engine::Image* i : images) out.push_back(i->layoutRect());
        }
        return out;
    };
    auto check = [&](const std::string& where) {
        auto* preview = engine::FindObject("NextWavePreview", true)->GetComponent<NextWavePreview>();
        size_t shown = 0;
        for (const NextWavePreview::Panel& panel : preview->LIST_PANEL) {
            if (!panel.obj->activeSelf()) continue;
            ++shown;
            const Rect p = panel.imaFrame->layoutRect();
            for (const Rect& h : hud()) EXPECT_FALSE(Meet(p, h)) << where << ": a panel under the battle bar";
        }
        EXPECT_GT(shown, 0u) << where;
    };
    for (int32_t world = 1; world <= 4; ++world)
        for (int32_t level : {1, 10, 20, 30}) {
            const std::string at = "world " + std::to_string(world) + " level " + std::to_string(level);
            for (int32_t percent : UiScale::kChoices) {
                UiScale::SetPercent(percent);
                EnterBattle(world, level);
                Run(0.5f);
                check(at + " opened at " + std::to_string(percent) + " %");
            }
            for (int32_t percent : {100, 150}) {
                UiScale::SetPercent(percent);
                if (percent == 100) EnterBattle(world, level);
                Run(0.5f);
            }
            check(at + " changed from 100 to 150 % during the battle");
        }
    UiScale::SetPercent(100);
}

} // namespace
} // namespace battle_scene_test
