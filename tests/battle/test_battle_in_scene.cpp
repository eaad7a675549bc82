// Supports, defenders and enemies inside the battle scene the game builds, on its own levels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/AppServices.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Math.h"
#include "engine/SpriteAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/Wave.h"
#include "game/battle/SoldierLazer.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/isRoad.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/scenes/FrontEndScenes.h"
#include "tests/battle/test_battle_scene_fixture.h"
#include "headless/HeadlessAudioDevice.h"
#include "tools/PlayerActions.h"

namespace battle_scene_test {
namespace {

using engine::Vector2;
using TheEnumManager::DEFENDER;
using TheEnumManager::ENEMY_ID;
using TheEnumManager::SUPPORT;
constexpr int32_t kWorlds = TheEnumManager::Count<TheEnumManager::MAP>;

// The big explosions on screen.
std::vector<Vector2> Blasts() {
    std::vector<Vector2> out;
    for (auto& ref : *ObjectPolling::Instance->GetPool(TheEnumManager::POOL::eff_big_explosion).LIST_OBJ)
        if (engine::GameObject* o = ref.Get(); o && o->activeSelf()) out.push_back(o->transform().position().xy());
    return out;
}

// The soldiers that enter the field.
struct SoldierRecorder {
    std::vector<TheEnemy*> soldiers;
    void OnBorn(TheEnemy* e) {
        if (e->DATA->eEnemy == ENEMY_ID::Soldier) soldiers.push_back(e);
    }
};

struct TimeScalePosts {
    int32_t count = 0;
    void OnChange() { ++count; }
};

// Each strike's point, and the explosions on screen as its damage lands.
struct StrikeRecorder {
    std::vector<Vector2> strikes, blasts;
    void OnStrike(Vector2 p) {
        strikes.push_back(p);
        for (Vector2 b : Blasts()) blasts.push_back(b);
    }
};

class BattleInScene : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        TheEventManager::OnSupportActived_HomeDefense.Subscribe(&recorder, &StrikeRecorder::OnStrike);
    }
    void TearDown() override {
        TheEventManager::OnSupportActived_HomeDefense.Unsubscribe(&recorder, &StrikeRecorder::OnStrike);
        BattleSceneTest::TearDown();
    }
    // An enemy of the level's own pool standing still at `at`, registered on the field and
    // too tough to die.
    static TheEnemy* StandingEnemy(ENEMY_ID id, Vector2 at) {
        engine::GameObject* obj = TheEnemyManager::Instance->ENEMY_POOL.GetUnitPool(id)->GetEnemy();
        obj->SetActive(true);
        auto* enemy = obj->GetComponent<TheEnemy>();
        enemy->Init(ThePrefabLevel::Instance->LIST_ROAD_IN_LELVE.at(0));
        enemy->ALIVE = false; // it stays where it is put
        enemy->iOriginalHP = enemy->iCurrentHP = 1000000;
        enemy->POS(at);
        return enemy;
    }

    StrikeRecorder recorder;
};

Vector2 Unit(Vector2 v) { return v / v.magnitude(); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Where a drawn sprite starts and ends along its own x axis, in the world.
struct Span {
    Vector2 start, end;
};
Span DrawnSpan(const engine::SpriteRenderer& r) {
    const engine::Transform& t = r.gameObject().transform();
    const Vector2 axis = (t.rotation() * engine::Vector3{1.f, 0.f, 0.f}).xy();
    const float length = r.worldSize().x * std::fabs(t.lossyScale().x);
    const float pivot = r.sprite ? r.sprite->pivot.x : 0.5f;
    const Vector2 at = t.position().xy();
    return {at - axis * (length * pivot), at + axis * (length * (1.f - pivot))};
}

TEST_F(BattleInScene, HomeDefenceStrikesFallAroundTheHomeOfEveryLevel) {
    TheDataManager::Instance->THE_PLAYER.iSupport_HomeDefense(kWorlds * scenes::kLevelsPerWorld); // one a level
    for (int32_t world = 1; world <= kWorlds; ++world) {
        for (int32_t level = 1; level <= scenes::kLevelsPerWorld; ++level) {
            SCOPED_TRACE("world " + std::to_string(world) + " level " + std::to_string(level));
            EnterBattle(world, level);
            const Vector2 home = Definition(world, level).homePosition;
            recorder = {};
            ASSERT_TRUE(player::UseSupport(SUPPORT::home_defense));
            Run(9.f);
            ASSERT_EQ(recorder.strikes.size(), 8u);
            ASSERT_GE(recorder.blasts.size(), recorder.strikes.size());
            for (Vector2 p : recorder.strikes)
                EXPECT_LE(Vector2::Distance(p, home), 2.f + 1e-4f) << "strike at " << p.x << ", " << p.y;
            for (Vector2 b : recorder.blasts)
                EXPECT_LE(Vector2::Distance(b, home), 2.f + 1e-4f) << "blast at " << b.x << ", " << b.y;
        }
    }
}

TEST_F(BattleInScene, LaserBeamRunsFromTheMuzzleToTheTargetAtAnyAngle) {
    EnterBattle(1, 1);
    const player::Spot spot = player::FreeSpots().at(0);
    player::Tap(spot.pos);
    ASSERT_TRUE(player::Build(spot, DEFENDER::soldier_lazer));
    Frame();
    SoldierLazer* laser = nullptr;
    for (engine::GameObject* root : engine::Runtime::Current().roots())
        if (auto* l = root->GetComponent<SoldierLazer>()) laser = l;
    ASSERT_NE(laser, nullptr);
    std::vector<engine::SpriteRenderer*> sprites;
    laser->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
    const engine::SpriteRenderer* beam = nullptr;
    for (auto* r : sprites)
        if (r->sprite && r->sprite->name == "Defenders/LaserBeam") beam = r;
    ASSERT_NE(beam, nullptr);
    TheGameStatus::Instance->CURRENT_STATUS = GAME_STATUS::Playing; // no wave, only this target

    TheEnemy* target = StandingEnemy(ENEMY_ID::Car_1, spot.pos + Vector2{2.5f, 0.f});
    for (int32_t step = 0; step < 12; ++step) {
        const float a = static_cast<float>(step) * 30.f * engine::kDeg2Rad;
        const Vector2 at = spot.pos + Vector2{std::cos(a), std::sin(a)} * 2.5f;
        SCOPED_TRACE("target at " + std::to_string(step * 30) + " degrees");
        target->POS(at);
        // The frame after the target moved, while the soldier still turns, and once it has.
        for (float wait : {1.f / 60.f, 1.5f}) {
            Run(wait);
            if (step == 0 && wait < 1.f) continue; // not yet taken aim at, no tick yet
            ASSERT_TRUE(laser->CURRENT_ENEMY.Is(target));
            ASSERT_TRUE(beam->gameObject().activeInHierarchy());
            const Vector2 muzzle = laser->m_objBeamBullet->transform().position().xy();
            const Span drawn = DrawnSpan(*beam);
            EXPECT_LT(Vector2::Distance(drawn.start, muzzle), 0.02f);
            EXPECT_LT(Vector2::Distance(drawn.end, at), 0.02f);
            EXPECT_GT(Dot(Unit(drawn.end - drawn.start), Unit(at - muzzle)), 0.9999f);
        }
        // The muzzle lies toward the target from the soldier: the soldier aims along the beam.
        const Vector2 muzzle = laser->m_objBeamBullet->transform().position().xy();
        EXPECT_GT(Dot(Unit(muzzle - laser->POS().xy()), Unit(at - muzzle)), 0.999f);
    }
}

float WalkSpeed(const TheEnemy& e) {
    return e.m_tranRender->gameObject().GetComponent<engine::SpriteAnimation>()->speed;
}

TEST_F(BattleInScene, ASoldierUsedAgainStartsAsANewCopyWould) {
    // The first level whose enemies carry soldiers.
    int32_t world = 0, level = 0;
    ENEMY_ID carrier{};
    for (int32_t w = 1; w <= kWorlds && !world; ++w)
        for (int32_t l = 1; l <= scenes::kLevelsPerWorld && !world; ++l)
            for (int32_t id = 0; id < TheEnumManager::Count<ENEMY_ID> && !world; ++id)
                if (Definition(w, l).Enables(static_cast<ENEMY_ID>(id)) &&
                    Definition(w, l).Enables(ENEMY_ID::Soldier) &&
                    TheCharacterManager::Instance->GetEnemyData(static_cast<ENEMY_ID>(id))->iSoldierToBring > 0)
                    world = w, level = l, carrier = static_cast<ENEMY_ID>(id);
    ASSERT_NE(world, 0);
    EnterBattle(world, level);
    Run(0.5f); // the waves are composed and the dropped soldiers prepared
    TheGameStatus::Instance->CURRENT_STATUS = GAME_STATUS::Playing; // no wave, only these enemies
    SoldierRecorder born;
    TheEventManager::OnEnemyBorned.Subscribe(&born, &SoldierRecorder::OnBorn);
    const Vector2 at = ThePrefabLevel::Instance->LIST_ROAD_IN_LELVE.at(0)->LIST_ROAD.at(1);
    auto kill = [](TheEnemy* e) { e->HitButllet(e->iCurrentHP + 1); };
    auto dropSoldiers = [&] {
        born.soldiers.clear();
        TheEnemy* c = StandingEnemy(carrier, at);
        c->bContaintSoldier = true;
        kill(c);
        return born.soldiers;
    };

    // What a new copy of the soldier template starts with (put away, as a dropped one waits).
    engine::GameObject* copy =
        engine::Instantiate(*TheCharacterManager::Instance->GetEnemyData(ENEMY_ID::Soldier)->objPrefab);
    copy->SetActive(false);
    const TheEnemy& fresh = *copy->GetComponent<TheEnemy>();

    // The first soldiers walk and turn, and die while a freeze slows them.
    const std::vector<TheEnemy*> first = dropSoldiers();
    ASSERT_FALSE(first.empty());
    Run(1.f);
    bool turned = false;
    for (TheEnemy* s : first)
        turned = turned || s->m_tranRender->localRotation() != fresh.m_tranRender->localRotation();
    ASSERT_TRUE(turned);
    ASSERT_TRUE(player::UseSupport(SUPPORT::freeze));
    for (TheEnemy* s : first) ASSERT_FLOAT_EQ(WalkSpeed(*s), 0.3f);
    for (TheEnemy* s : first) kill(s);
    // A pooled soldier killed during the freeze too.
    engine::GameObject* pooled = TheEnemyManager::Instance->ENEMY_POOL.GetUnitPool(ENEMY_ID::Soldier)->GetEnemy();
    pooled->SetActive(true);
    pooled->GetComponent<TheEnemy>()->Init(ThePrefabLevel::Instance->LIST_ROAD_IN_LELVE.at(0));
    TheEventManager::PostSupportEvent_Freeze(true);
    kill(pooled->GetComponent<TheEnemy>());
    Run(6.f); // the freeze is over

    const std::vector<TheEnemy*> again = dropSoldiers();
    ASSERT_EQ(again.size(), first.size());
    for (TheEnemy* s : again) {
        ASSERT_NE(std::find(first.begin(), first.end(), s), first.end()) << "the dropped soldiers are used again";
        EXPECT_EQ(s->m_tranRender->localRotation(), fresh.m_tranRender->localRotation());
        EXPECT_EQ(s->m_quaGoalDirection, fresh.m_quaGoalDirection);
        EXPECT_EQ(s->p_fAngle, fresh.p_fAngle);
        EXPECT_EQ(s->p_vMoveDirection, fresh.p_vMoveDirection);
        EXPECT_EQ(s->m_vScaleBar, fresh.m_vScaleBar);
        EXPECT_EQ(WalkSpeed(*s), WalkSpeed(fresh));
        EXPECT_EQ(s->iCurrentHP, s->iOriginalHP);
    }
    // A soldier taken from its pool again walks at full pace as well.
    engine::GameObject* reused = TheEnemyManager::Instance->ENEMY_POOL.GetUnitPool(ENEMY_ID::Soldier)->GetEnemy();
    ASSERT_EQ(reused, pooled);
    reused->SetActive(true);
    reused->GetComponent<TheEnemy>()->Init(ThePrefabLevel::Instance->LIST_ROAD_IN_LELVE.at(0));
    EXPECT_EQ(WalkSpeed(*reused->GetComponent<TheEnemy>()), WalkSpeed(fresh));
    TheEventManager::OnEnemyBorned.Unsubscribe(&born, &SoldierRecorder::OnBorn);
}

TEST_F(BattleInScene, LoadingTheLevelAsksForSixtyFramesTimeScaleOneAndAScreenKeptAwake) {
    // What the screens before may have left: another frame rate, speed and screen setting.
    engine::Time::targetFrameRate(30);
    engine::Time::timeScale(0.5f);
    engine::AppServices::KeepScreenAwake(false);
    TimeScalePosts posts;
    TheEventManager::OnChangeTimeScale.Subscribe(&posts, &TimeScalePosts::OnChange);
    EnterBattle(1, 2); // a level without the tutorial, which would stop the time
    TheEventManager::OnChangeTimeScale.Unsubscribe(&posts, &TimeScalePosts::OnChange);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(posts.count, 0);
    EXPECT_TRUE(engine::AppServices::ScreenKeptAwake());
}

TEST_F(BattleInScene, OnlyTheLastWaveRestartsTheMusicAndShowsTheLastWaveBoard) {
    EnterBattle(1, 2);
    Run(0.5f); // the waves are composed
    ThePrefabLevel& level = *ThePrefabLevel::Instance;
    const auto waves = static_cast<int32_t>(level.LIST_WAVE.size());
    ASSERT_EQ(waves, level.MAX_WAVE);
    ASSERT_GE(waves, 3);
    auto musicPlays = [] {
        int32_t n = 0;
        for (const engine::AudioClip* c : MusicManager::Instance->LIST_SOUND_TRACK)
            n += headless::AudioDevice().PlayCount(c->name);
        return n;
    };
    engine::GameObject* board = Main_Gameplay::Instance->m_objBoardWave;
    struct Case {
        int32_t wave;
        const char* board;
        int32_t restarts;
    };
    for (Case c : {Case{1, "WAVE 1", 0}, Case{waves - 1, nullptr, 0}, Case{waves, "LAST WAVE", 1}}) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        // The waves before it have sent all their enemies.
        for (Wave& w : level.LIST_WAVE)
            if (w.iIndex < c.wave)
                for (UnitWave& g : w.LIST_UNIT_WAVE) g.isCompleted = true;
        const int32_t before = musicPlays();
        level.LoadWave();
        EXPECT_EQ(level.CURRENT_WAVE(), c.wave);
        EXPECT_EQ(Main_Gameplay::Instance->m_txtWave->text(), std::to_string(c.wave) + "/" + std::to_string(waves));
        EXPECT_EQ(musicPlays() - before, c.restarts);
        EXPECT_TRUE(MusicManager::Instance->m_audioSource->isPlaying());
        Run(0.9f);
        EXPECT_FALSE(board->activeSelf()); // the board follows a second later
        Run(0.2f);
        ASSERT_TRUE(board->activeSelf());
        const std::string want = c.board ? c.board : "WAVE " + std::to_string(c.wave);
        EXPECT_EQ(board->GetComponentInChildren<engine::Text>(true)->text(), want);
        EXPECT_EQ(musicPlays() - before, c.restarts); // the board does not start another track
        Run(2.5f);                                    // the board has gone again
    }
}

} // namespace
} // namespace battle_scene_test
