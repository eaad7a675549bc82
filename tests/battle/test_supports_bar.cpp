// The supports bar: stock texts, cool-downs and the four effects.
#include <algorithm>
#include <cmath>

#include "game/battle/TheEnemy.h"
#include "game/foundation/EnemyConfigData.h"
#include "tests/battle/test_panels_fixture.h"

namespace panels_test {
namespace {

// What the supports post on the bus.
struct Recorder {
    // The vectors keep order and repeats, so comparing one with {true, false} also proves that
    // nothing was posted a second time.
    std::vector<bool> freeze, coin, levelUp;
    std::vector<Vector2> strikes;
    void OnFreeze(bool active) { freeze.push_back(active); }
    void OnCoin(bool active) { coin.push_back(active); }
    void OnLevelUp(bool active) { levelUp.push_back(active); }
    void OnStrike(Vector2 pos) { strikes.push_back(pos); }
};

// Drives the supports through their real buttons and checks stock, cool-down, scene objects and
// posted events. A test usually calls Play(), taps with Fire(), lets time pass with Run() and then
// compares. SetUp() hooks `bus` to the four support events before a test body runs, so even a post
// made inside the tap is recorded.
class SupportsBar : public BattleBarTest {
protected:
    void SetUp() override {
        BattleBarTest::SetUp();
        TheEventManager::OnSupportActived_Freeze.Subscribe(&bus, &Recorder::OnFreeze);
        TheEventManager::OnSupportActived_CoinX5.Subscribe(&bus, &Recorder::OnCoin);
        TheEventManager::OnSupportActived_LevelUp.Subscribe(&bus, &Recorder::OnLevelUp);
        TheEventManager::OnSupportActived_HomeDefense.Subscribe(&bus, &Recorder::OnStrike);
        walker.eEnemy = TheEnumManager::ENEMY_ID::Car_1;
        walker.eEnemyGroup = TheEnumManager::GROUP_ENEMY::Car;
        // A speed of 1 lets the slowed speed be read directly as the freeze factor, and a reward
        // of 3 makes the five-fold payment 15.
        walker.fSpeedMove = 1.f;
        walker.iCoin = 3;
    }

    TheSkillManager::SupportElement& Element(SUPPORT s) { return *skills->GetSupport(s); }
    // True means only that the button took the click. A tap during the cool-down or with an empty
    // stock returns true as well, so tests must check the effect separately.
    bool Fire(SUPPORT s) { return Element(s).buSupport->Click(); }
    std::string StockText(SUPPORT s) { return ButtonText(Element(s).buSupport); }
    void Play() { status->CURRENT_STATUS = GAME_STATUS::Playing; }

    // An enemy standing at `at` with full hit points, moving at its configured speed.
    TheEnemy* Enemy(Vector2 at) {
        TheEnemy* e = nullptr;
        {
            engine::BuildScope scope;
            e = engine::CreateObject("Enemy")->AddComponent<TheEnemy>();
            // Every enemy of a test shares this one configuration, so changing `walker` later
            // reaches all of them.
            e->DATA = &walker;
        }
        e->POS(at);
        // The home defence test expects one strike in reach to be enough, so a strike has to
        // finish off 1000 points.
        e->iOriginalHP = e->iCurrentHP = 1000;
        e->m_fSpeedMovable = walker.fSpeedMove;
        return e;
    }

    // The level's reward for one kill of a 3-coin enemy.
    int32_t PayForKill(TheEnemy* e) {
        // Taking the difference keeps the level's starting coins out of the result. The kill is
        // only posted and the enemy takes no damage here, so a test can have the same enemy paid
        // for several times.
        const int32_t before = level->COIN();
        TheEventManager::PostEnemyEvent_OnEnemyWasKilled(e);
        return level->COIN() - before;
    }

    Recorder bus;
    EnemyConfigData walker;
};

TEST_F(SupportsBar, ButtonsShowTheStoredStocks) {
    for (SUPPORT s : kSupportsBarItems) {
        EXPECT_EQ(Element(s).buSupport->gameObject().name(), std::string("buSupport_") + TheEnumManager::Name(s));
        // The fixture starts a player with two of each support; the later stock checks (2 to 1, or
        // 2 to 0 after two taps) count from here.
        EXPECT_EQ(StockText(s), "2");
        EXPECT_FLOAT_EQ(Element(s).fTimDelay, data->ITEM_SUPPORT_MANAGER.GetItemData(s)->fTimeReset);
    }

    Player().iSupport_Freeze(0);
    Player().iSupport_CoinX5(7);
    // The purchase event triggers the redraw that the next two checks read. A stock of 0 is drawn
    // as "+", not as "0".
    TheEventManager::PostEvent_BuyItemInShop();
    EXPECT_EQ(StockText(SUPPORT::freeze), "+");
    EXPECT_EQ(StockText(SUPPORT::coinX5), "7");
    Player().iSupport_LevelUp(4);
    Player().iGem(1); // a gem change redraws the stocks too
    EXPECT_EQ(StockText(SUPPORT::level_up), "4");
}

TEST_F(SupportsBar, FreezeSlowsTheFieldForItsDurationThenRestores) {
    Play();
    TheEnemy* e = Enemy({0.f, 0.f});
    ASSERT_TRUE(Fire(SUPPORT::freeze));
    // The configured speed 1 times the freeze factor 0.3.
    EXPECT_FLOAT_EQ(e->m_fSpeedMovable, 0.3f);
    EXPECT_TRUE(skills->m_objScreenSkillIce->activeSelf());
    EXPECT_EQ(Player().iSupport_Freeze(), 1);
    EXPECT_EQ(StockText(SUPPORT::freeze), "1");
    EXPECT_FLOAT_EQ(Element(SUPPORT::freeze).fCountTime, 5.f);

    // 0.1 s of the 5 s is left, so the dark cover should be filled to 0.1 / 5 = 0.02.
    Run(4.9f);
    EXPECT_FLOAT_EQ(e->m_fSpeedMovable, 0.3f);
    EXPECT_NEAR(Element(SUPPORT::freeze).imaBlack->fillAmount(), 0.1f / 5.f, 0.01f);
    // 5.1 s in all, just past the end of the freeze.
    Run(0.2f);
    EXPECT_FLOAT_EQ(e->m_fSpeedMovable, 1.f);
    EXPECT_FALSE(skills->m_objScreenSkillIce->activeSelf());
    EXPECT_EQ(bus.freeze, (std::vector<bool>{true, false}));
}

TEST_F(SupportsBar, CoinX5PaysFiveFoldWhileTheCoolDownRuns) {
    Play();
    TheEnemy* e = Enemy({0.f, 0.f});
    // The plain reward is measured first, so that the later 15 is known to come from the support.
    EXPECT_EQ(PayForKill(e), 3);
    ASSERT_TRUE(Fire(SUPPORT::coinX5));
    EXPECT_EQ(coinPicture->sprite->name, "UI/CoinX5");
    EXPECT_EQ(bus.coin, (std::vector<bool>{true}));

    Run(0.5f);
    EXPECT_EQ(PayForKill(e), 15);
    // 0.5 + 9.45 = 9.95 of the 10 s have run. The closing event is checked only after another 0.1
    // s, when the cool-down has really reached zero.
    Run(9.45f); // 0.05 s of cool-down left: ready again, no longer five-fold
    EXPECT_FALSE(Element(SUPPORT::coinX5).isActiving());
    EXPECT_EQ(PayForKill(e), 3);
    Run(0.1f);
    EXPECT_EQ(bus.coin, (std::vector<bool>{true, false}));
    EXPECT_EQ(coinPicture->sprite->name, "UI/Coin");
}

TEST_F(SupportsBar, HomeDefenceKillsWithinThreeOfEachStrike) {
    Play();
    // Two certain outcomes. Strikes fall within 2 of home and kill within 3, so the enemy at home
    // dies, while the one 10 away stays at least 8 from any strike and lives.
    std::vector<Vector2> places = {kHomePos, kHomePos + Vector2{10.f, 0.f}};
    for (int32_t i = 0; i < 16; ++i) { // a ring where the draws decide
        // Sixteen steps of 0.3927 rad make one full turn. At radius 4 an enemy is between 2 and 6
        // from a strike, so it may live or die.
        const float a = static_cast<float>(i) * 0.3927f;
        places.push_back(kHomePos + Vector2{std::cos(a), std::sin(a)} * 4.f);
    }
    std::vector<TheEnemy*> enemies;
    for (Vector2 at : places) enemies.push_back(Enemy(at));

    ASSERT_TRUE(Fire(SUPPORT::home_defense));
    EXPECT_EQ(skills->POS_OF_HOME, kHomePos);
    Run(0.03f);
    EXPECT_TRUE(bus.strikes.empty()); // the damage lands 0.05 s after the picture
    EXPECT_EQ(enemies[0]->eEnemyStatus, TheEnumManager::ENEMY_STATUS::move);
    Run(1.f);
    EXPECT_EQ(bus.strikes.size(), 1u); // the next strike waits 1 s of game time
    // 10.03 s in all, longer than eight strikes need, so a ninth would show up in the count below.
    Run(9.f);

    ASSERT_EQ(bus.strikes.size(), 8u);
    std::vector<GameObject*> blasts;
    // The pool also holds idle copies, and a reference may be empty; only active explosions count.
    // They are paired with the strikes by index below, so the pool's list order has to match the
    // strike order.
    for (auto& ref : *pools->GetPool(TheEnumManager::POOL::eff_big_explosion).LIST_OBJ)
        if (GameObject* o = ref.Get(); o && o->activeSelf()) blasts.push_back(o);
    ASSERT_EQ(blasts.size(), 8u);
    for (size_t j = 0; j < 8; ++j) {
        EXPECT_LE(Vector2::Distance(bus.strikes[j], kHomePos), 2.f);
        EXPECT_EQ(blasts[j]->transform().position().xy(), bus.strikes[j]);
        const float scale = blasts[j]->transform().localScale().x;
        EXPECT_TRUE(scale >= 1.f && scale <= 2.f) << scale;
    }
    int32_t killed = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        float nearest = 1e9f;
        for (Vector2 p : bus.strikes) nearest = std::min(nearest, Vector2::Distance(p, places[i]));
        const bool dead = enemies[i]->eEnemyStatus == TheEnumManager::ENEMY_STATUS::be_kill;
        // Survival is worked out afresh from the posted positions. The limit is strict: an enemy
        // exactly 3 away lives.
        EXPECT_EQ(dead, nearest < 3.f) << "enemy " << i << " nearest strike " << nearest;
        killed += dead ? 1 : 0;
    }
    // The enemy at home accounts for one kill, so more than one needs a ring enemy. Of 18 places
    // fewer than 17 may die, which leaves the far enemy and at least one on the ring.
    EXPECT_GT(killed, 1);                                       // the ring is reached somewhere ...
    EXPECT_LT(killed, static_cast<int32_t>(places.size()) - 1); // ... but not everywhere
}

TEST_F(SupportsBar, LevelUpRaisesEveryDefenderBelowTheLastLevel) {
    ThePlayer* low = PlaceDefender(DEFENDER::cannon, {-2.f, 1.f}, LEVEL::level_1);
    ThePlayer* mid = PlaceDefender(DEFENDER::rocket, {-4.f, 1.f}, LEVEL::level_3);
    ThePlayer* top = PlaceDefender(DEFENDER::soldier_normal, {-6.f, 1.f}, LEVEL::level_7);
    // Selecting the cannon opens its panel, so the check that the level-up closes it has something
    // to close.
    Touch({-2.f, 1.f});
    ASSERT_TRUE(properties->gameObject().activeSelf());

    ASSERT_TRUE(Fire(SUPPORT::level_up));   // works before the start button too
    EXPECT_EQ(low->eLevel, LEVEL::level_1); // after 0.05 s of real time
    Run(0.1f);
    EXPECT_EQ(low->eLevel, LEVEL::level_2);
    // The damage has to follow the new level; raising eLevel alone would not be enough.
    EXPECT_EQ(low->iDamage, 15);
    EXPECT_EQ(mid->eLevel, LEVEL::level_4);
    EXPECT_EQ(top->eLevel, LEVEL::level_7);
    EXPECT_FALSE(properties->gameObject().activeSelf());
    EXPECT_FALSE(gameplay->m_objCircle->activeSelf());
    EXPECT_EQ(bus.levelUp, (std::vector<bool>{true}));
    EXPECT_EQ(Player().iSupport_LevelUp(), 1);
}

TEST_F(SupportsBar, CoolDownRunsOnlyWhilePlayingAndFollowsTheGameSpeed) {
    TheEnemy* e = Enemy({0.f, 0.f});
    ASSERT_TRUE(Fire(SUPPORT::coinX5));             // before the start button
    EXPECT_EQ(bus.coin, (std::vector<bool>{true})); // the routine has run
    // Longer than the whole 10 s cool-down, yet the count must not move, because the battle has
    // not started.
    Run(12.f);
    EXPECT_FLOAT_EQ(Element(SUPPORT::coinX5).fCountTime, 10.f);
    EXPECT_EQ(PayForKill(e), 15); // the five-fold window has not started to run

    Play();
    Run(1.f);
    EXPECT_NEAR(Element(SUPPORT::coinX5).fCountTime, 9.f, 0.02f);
    EXPECT_NEAR(Element(SUPPORT::coinX5).imaBlack->fillAmount(), 0.9f, 0.01f);
    // At double speed one real second takes two from the count: 9 - 2 = 7. The tolerance doubles
    // with the size of a frame's step.
    engine::Time::timeScale(2.f);
    Run(1.f);
    EXPECT_NEAR(Element(SUPPORT::coinX5).fCountTime, 7.f, 0.04f);
    engine::Time::timeScale(0.f);
    Run(1.f);
    EXPECT_NEAR(Element(SUPPORT::coinX5).fCountTime, 7.f, 0.04f);
}

TEST_F(SupportsBar, SecondTapDuringTheCoolDownDoesNothing) {
    Play();
    ASSERT_TRUE(Fire(SUPPORT::freeze));
    Run(1.f);
    // No frame runs between this reading and the next one, so the two can be compared exactly. A
    // restart would put the count back to 5.
    const float left = Element(SUPPORT::freeze).fCountTime;
    ASSERT_TRUE(Fire(SUPPORT::freeze));
    EXPECT_EQ(Element(SUPPORT::freeze).fCountTime, left);
    EXPECT_EQ(Player().iSupport_Freeze(), 1);
    EXPECT_EQ(bus.freeze, (std::vector<bool>{true}));
    EXPECT_FALSE(Shown(SCREEN::shop_iap));
}

TEST_F(SupportsBar, EmptyStockShowsPlusAndOpensTheGemShopEvenDuringTheCoolDown) {
    Play();
    // With a single item the first tap empties the stock while its cool-down is still running.
    Player().iSupport_Freeze(1);
    ASSERT_TRUE(Fire(SUPPORT::freeze));
    EXPECT_EQ(StockText(SUPPORT::freeze), "+");
    Run(1.f);
    ASSERT_TRUE(Element(SUPPORT::freeze).isActiving());
    // The empty stock is looked at before the cool-down; otherwise this tap would be ignored like
    // the one in the test above.
    ASSERT_TRUE(Fire(SUPPORT::freeze));
    EXPECT_TRUE(Shown(SCREEN::shop_iap));
    EXPECT_EQ(Player().iSupport_Freeze(), 0);
    EXPECT_EQ(bus.freeze, (std::vector<bool>{true}));

    // Idle and empty: the gem shop again, no cool-down.
    ui->HidePopup(SCREEN::shop_iap);
    Player().iSupport_HomeDefense(0);
    ASSERT_TRUE(Fire(SUPPORT::home_defense));
    EXPECT_TRUE(Shown(SCREEN::shop_iap));
    EXPECT_EQ(Element(SUPPORT::home_defense).fCountTime, 0.f);
}

TEST_F(SupportsBar, FreezeFiredInTheLastTenthOfARunningFreezeOnlySpendsItsStock) {
    Play();
    TheEnemy* e = Enemy({0.f, 0.f});
    ASSERT_TRUE(Fire(SUPPORT::freeze));
    Run(4.95f);
    // With 0.05 s left the button is ready again although the first freeze still holds the field.
    // This overlap is what the test is about.
    ASSERT_FALSE(Element(SUPPORT::freeze).isActiving());
    ASSERT_TRUE(skills->m_objScreenSkillIce->activeSelf());

    ASSERT_TRUE(Fire(SUPPORT::freeze));
    EXPECT_EQ(Player().iSupport_Freeze(), 0);
    // The second tap takes a full new cool-down as well as the item, although it adds no freeze.
    EXPECT_FLOAT_EQ(Element(SUPPORT::freeze).fCountTime, 5.f);
    Run(0.1f); // the first freeze ends on its own schedule
    EXPECT_FLOAT_EQ(e->m_fSpeedMovable, 1.f);
    EXPECT_FALSE(skills->m_objScreenSkillIce->activeSelf());
    // Runs past the second cool-down too, to show that it brings neither another slow-down nor a
    // second pair of events.
    Run(5.f);
    EXPECT_FLOAT_EQ(e->m_fSpeedMovable, 1.f);
    EXPECT_EQ(bus.freeze, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace panels_test
