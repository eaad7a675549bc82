// The next wave's panels in the battle scene: what they show, where, and when.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/battle/NextWavePreview.h"
#include "game/battle/isRoad.h"
#include "tests/battle/test_battle_scene_fixture.h"

namespace battle_scene_test {
namespace {

using TheEnumManager::ENEMY_ID;

class NextWavePreviewTest : public BattleSceneTest {
protected:
    NextWavePreview* Preview() const {
        return engine::FindObject("NextWavePreview", true)->GetComponent<NextWavePreview>();
    }
    std::vector<size_t> ShownPanels() const {
        std::vector<size_t> out;
        const auto& panels = Preview()->LIST_PANEL;
        for (size_t r = 0; r < panels.size(); ++r)
            if (panels[r].obj->activeSelf()) out.push_back(r);
        return out;
    }
    // The roads of the running level by the level file's order.
    std::vector<isRoad*> RoadsInFileOrder(const LevelDefinition& def) const {
        std::vector<isRoad*> out;
        for (const LevelRoad& road : def.roads)
            for (isRoad* r : ThePrefabLevel::Instance->LIST_ROAD_IN_LELVE)
                if (r->gameObject().name() == road.name) out.push_back(r);
        return out;
    }
    static UnitWave Group(ENEMY_ID id, int32_t count, isRoad* road) {
        UnitWave g(1, id);
        g.Init(); // the kind, as the wave gives it
        g._iNumber = count;
        g._road = road;
        return g;
    }
};

// A wave of one kind twice on the last ground road, four kinds on every other ground road and an
// aircraft group: a panel per road used, a kind once with its total, the aircraft marked, and a
// place too small for every kind ending on "+N"; each panel inside its road's place.
TEST_F(NextWavePreviewTest, APanelPerRoadUsedWithEachKindsTotalAndTheAircraftMarked) {
    EnterBattle(3, 26);
    Run(0.5f);
    const LevelDefinition& def = Definition(3, 26);
    const std::vector<isRoad*> roads = RoadsInFileOrder(def);
    ASSERT_EQ(roads.size(), def.roads.size());
    NextWavePreview* preview = Preview();
    ASSERT_EQ(preview->Places().size(), def.roads.size());

    const ENEMY_ID ground[] = {ENEMY_ID::Soldier, ENEMY_ID::Car_4, ENEMY_ID::Tank_3, ENEMY_ID::Tank_4};
    Wave wave(7, 9);
    size_t lastGround = def.roads.size(), air = def.roads.size();
    for (size_t r = 0; r < def.roads.size(); ++r)
        if (!def.roads[r].isAir()) lastGround = r;
    for (size_t r = 0; r < def.roads.size(); ++r) {
        if (def.roads[r].isAir()) {
            air = r;
            wave.LIST_UNIT_WAVE.push_back(Group(ENEMY_ID::AirPlane_3, 3, roads[r]));
        } else if (r == lastGround) {
            wave.LIST_UNIT_WAVE.push_back(Group(ENEMY_ID::Tank_3, 4, roads[r]));
            wave.LIST_UNIT_WAVE.push_back(Group(ENEMY_ID::Tank_3, 6, roads[r]));
        } else {
            for (ENEMY_ID id : ground) wave.LIST_UNIT_WAVE.push_back(Group(id, 2, roads[r]));
        }
    }
    ASSERT_LT(air, def.roads.size());
    preview->Show(&wave);

    bool sawMore = false;
    for (size_t r = 0; r < def.roads.size(); ++r) {
        const NextWavePreview::Panel& panel = preview->LIST_PANEL[r];
        const NextWavePreview::Box& place = preview->Places()[r];
        ASSERT_TRUE(panel.obj->activeSelf()) << def.roads[r].name;
        const engine::Rect plate = panel.imaFrame->layoutRect();
        EXPECT_GE(plate.x / 100.f, place.lo.x - 1e-3f) << def.roads[r].name;
        EXPECT_GE(plate.y / 100.f, place.lo.y - 1e-3f) << def.roads[r].name;
        EXPECT_LE((plate.x + plate.width) / 100.f, place.hi.x + 1e-3f) << def.roads[r].name;
        EXPECT_LE((plate.y + plate.height) / 100.f, place.hi.y + 1e-3f) << def.roads[r].name;
        std::vector<std::string> counts;
        std::vector<bool> marks;
        for (const NextWavePreview::Entry& e : panel.entries)
            if (e.obj->activeSelf()) {
                counts.push_back(e.txtCount->text());
                marks.push_back(e.objAirMark->activeSelf());
            }
        if (r == air) {
            EXPECT_EQ(counts, std::vector<std::string>{"x3"});
            EXPECT_EQ(marks, std::vector<bool>{true});
        } else if (r == lastGround) {
            EXPECT_EQ(counts, std::vector<std::string>{"x10"});
            EXPECT_EQ(marks, std::vector<bool>{false});
        } else {
            const size_t capacity = static_cast<size_t>(place.capacity);
            ASSERT_EQ(counts.size(), std::min<size_t>(4, capacity)) << def.roads[r].name;
            for (size_t e = 0; e + 1 < counts.size(); ++e) EXPECT_EQ(counts[e], "x2");
            EXPECT_EQ(counts.back(), capacity < 4 ? "+" + std::to_string(4 - capacity + 1) : "x2");
            sawMore = sawMore || capacity < 4;
            EXPECT_TRUE(std::none_of(marks.begin(), marks.end(), [](bool m) { return m; }));
        }
    }
    EXPECT_TRUE(sawMore) << "no road of the level has a place too small for four kinds";

    preview->Show(nullptr);
    EXPECT_TRUE(ShownPanels().empty());
}

// Before the start the first wave shows (also once the first level's tutorial has closed, which
// sets the status to Playing before any wave); once a wave runs nothing shows while it is still
// sending, the next wave shows from its last enemy sent until it starts, and nothing after the end.
TEST_F(NextWavePreviewTest, ShowsTheComingWaveBeforeTheStartAndBetweenWaves) {
    EnterBattle(1, 1);
    Run(0.5f);
    ASSERT_EQ(TheGameStatus::Instance->CURRENT_STATUS, GAME_STATUS::Playing);
    ThePrefabLevel* level = ThePrefabLevel::Instance;
    NextWavePreview* preview = Preview();
    ASSERT_NE(preview->ComingWave(), nullptr);
    EXPECT_EQ(preview->ComingWave()->iIndex, 1);
    ASSERT_EQ(ShownPanels().size(), 1u); // the first wave has one group
    const NextWavePreview::Panel& panel = preview->LIST_PANEL[ShownPanels()[0]];
    EXPECT_EQ(panel.entries[0].txtCount->text(), "x" + std::to_string(level->LIST_WAVE[0].LIST_UNIT_WAVE[0]._iNumber));

    ASSERT_TRUE(TheGameStatus::Instance->m_buStartGame->Click());
    Frame();
    EXPECT_TRUE(ShownPanels().empty());
    for (int i = 0; i < 6000 && !level->LIST_WAVE[0].isCompleted(); ++i) Frame();
    ASSERT_TRUE(level->LIST_WAVE[0].isCompleted());
    ASSERT_EQ(level->m_iCurrentWave, 1); // its last enemies are still on the way
    Frame();
    ASSERT_NE(preview->ComingWave(), nullptr);
    EXPECT_EQ(preview->ComingWave()->iIndex, 2);
    EXPECT_FALSE(ShownPanels().empty());
    for (int i = 0; i < 20000 && level->m_iCurrentWave == 1; ++i) Frame();
    ASSERT_EQ(level->m_iCurrentWave, 2);
    Frame();
    EXPECT_TRUE(ShownPanels().empty());

    TheGameStatus::Instance->SetGameStatus(GAME_STATUS::gameover);
    Frame();
    EXPECT_EQ(preview->ComingWave(), nullptr);
    EXPECT_TRUE(ShownPanels().empty());
}

} // namespace
} // namespace battle_scene_test
