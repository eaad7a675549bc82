// The encyclopedia: each defender page shows that kind's own numbers at every level, and an enemy
// kind appears once met, a fact the store keeps. (tests/scripts/encyclopedia.bwk walks the
// player's path: from the world selection, a battle that meets the first kind, the pause popup.)
#include <cstdio>

#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/progression/EnemyJournal.h"
#include "game/screens/Screen_Encyclopedia.h"
#include "tests/screens/test_front_fixture.h"

namespace front_test {
namespace {

using TheEnumManager::DEFENDER;
using TheEnumManager::ENEMY_ID;
using TheEnumManager::LEVEL;

class EncyclopediaTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        Enter("WorldSelection");
        Ui().HidePopup(SCREEN::daily_gift);
        Click("buEncyclopedia");
        ASSERT_TRUE(Visible(SCREEN::encyclopedia));
        page = Ui().GetPoup(SCREEN::encyclopedia)->GetComponent<Screen_Encyclopedia>();
        ASSERT_NE(page, nullptr);
    }
    Screen_Encyclopedia* page = nullptr;
};

std::string PerSecond(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v >= 100.f ? "%.0f" : "%.1f", static_cast<double>(v));
    return buf;
}

TEST_F(EncyclopediaTest, EachDefenderPageShowsItsKindAtEveryLevel) {
    for (int32_t k = 0; k < Screen_Encyclopedia::kDefenderKinds; ++k) {
        const auto kind = static_cast<DEFENDER>(k);
        SCOPED_TRACE(TheEnumManager::Name(kind));
        const DefenderData* d = TheCharacterManager::Instance->GetDefenderData(kind);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(page->defenderShown(), k);
        EXPECT_EQ(TextAt("objDefenderPage/txtPage"), std::to_string(k + 1) + " / 6");
        EXPECT_EQ(SpriteAt("objDefenderPage/imaDefender"), std::string("Defenders/") + TheEnumManager::Name(kind));
        EXPECT_FALSE(TextAt("objDefenderPage/txtDefenderName").empty());
        for (int32_t l = 0; l < Screen_Encyclopedia::kLevels; ++l) {
            const auto level = static_cast<LEVEL>(l);
            const size_t i = static_cast<size_t>(l);
            EXPECT_EQ(page->txtDamage[i]->text(), std::to_string(d->GetDamage(level)));
            EXPECT_EQ(page->txtPerSecond[i]->text(), PerSecond(static_cast<float>(d->GetDamage(level)) / d->fReload()));
            // The first level's price is the build, each later one the upgrade that reaches it.
            const int32_t price = l == 0 ? d->iBuildPrice() : d->GetPriceUpgrade(static_cast<LEVEL>(l - 1));
            EXPECT_GT(price, 0);
            EXPECT_EQ(page->txtCost[i]->text(), std::to_string(price));
            EXPECT_EQ(page->txtSell[i]->text(), std::to_string(d->GetSellPrice(level)));
        }
        Click("objDefenderPage/buNext");
    }
    EXPECT_EQ(page->defenderShown(), 0); // round to the first again
    Click("objDefenderPage/buPrevious");
    EXPECT_EQ(page->defenderShown(), Screen_Encyclopedia::kDefenderKinds - 1);
    EXPECT_EQ(TextAt("objDefenderPage/txtTargets"), "HITS AIR"); // the flak cannon
}

TEST_F(EncyclopediaTest, AnEnemyKindShowsOnceMetAndTheStoreKeepsWhatWasMet) {
    EXPECT_FALSE(Store().HasKey(EnemyJournal::kKey));
    Click("encyclopedia/buEnemies");
    EXPECT_TRUE(page->enemiesShown());
    for (int32_t i = 0; i < Screen_Encyclopedia::kEnemyKinds; ++i) {
        EXPECT_EQ(page->cards[static_cast<size_t>(i)].txtName->text(), "???");
        EXPECT_EQ(page->cards[static_cast<size_t>(i)].imaPicture->color.a, 0.55f); // a dark shape
    }

    EnemyJournal::Meet(ENEMY_ID::AirPlane_3);
    EnemyJournal::Meet(ENEMY_ID::Tank_5);
    EnemyJournal::Meet(ENEMY_ID::Tank_5); // met again
    EXPECT_TRUE(EnemyJournal::Met(ENEMY_ID::Tank_5));
    EXPECT_FALSE(Store().HasKey(EnemyJournal::kKey)); // noted, not written in the middle of play
    // Written, and saved at once, when the encyclopedia opens again; shown on the page it was
    // left on.
    Click("encyclopedia/buClose");
    EXPECT_FALSE(Visible(SCREEN::encyclopedia));
    Click("buEncyclopedia");
    EXPECT_EQ(Store().GetInt(EnemyJournal::kKey), (1 << 2) | (1 << 13));
    EXPECT_FALSE(Store().HasUnsavedChanges());
    EXPECT_TRUE(page->enemiesShown());
    for (auto [id, name, kind] :
         {std::tuple{ENEMY_ID::AirPlane_3, "PLANE 3", "AIR"}, std::tuple{ENEMY_ID::Tank_5, "TANK 5", "GROUND"}}) {
        const EnemyConfigData* e = TheCharacterManager::Instance->GetEnemyData(id);
        const Screen_Encyclopedia::EnemyCard& card = page->cards[static_cast<size_t>(id)];
        EXPECT_EQ(card.txtName->text(), name);
        EXPECT_EQ(card.txtHp->text(), "HP " + std::to_string(e->iBaseHP));
        EXPECT_EQ(card.txtCoins->text(), "COINS " + std::to_string(e->iCoin));
        EXPECT_EQ(card.txtKind->text(), kind);
        EXPECT_EQ(card.imaPicture->color.a, 1.f);
    }
    EXPECT_EQ(page->cards[static_cast<size_t>(ENEMY_ID::Tank_4)].txtName->text(), "???");
    EXPECT_EQ(page->cards[static_cast<size_t>(ENEMY_ID::Tank_2)].txtSpeed->text(), "");
}

} // namespace
} // namespace front_test
