// The spin wheel: sectors, charging, the too-few-gems path and the award.
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "test_rewards_fixture.h"

namespace rewards_test {
namespace {

// Checks the spin wheel from the angle table to the payout. A paid spin takes the price at the
// click, runs down by itself, picks the sector from the final angle, and pays that sector's gems a
// second later. SpinTest can skip the random run-down with StopAt, so each sector can be tested by
// choice. The popup has to be shown before a spin or a StopAt.
TEST(SpinSectors, AnglesFallInTheirSectorAndPayItsGems) {
    struct Case {
        float angle;
        int32_t sector;
    };
    // Sectors are 45 degrees wide and include their lower edge: 44.99 is sector 0 and 45 is sector
    // 1. Angles wrap, so 405 becomes 45 and -45 becomes 315, sector 7. For -1e-6 adding 360 rounds
    // to 360 in a float, which must give sector 0 and not a ninth sector.
    const Case cases[] = {{0.f, 0},    {44.99f, 0}, {45.f, 1},   {89.99f, 1}, {90.f, 2},   {134.9f, 2},
                          {135.f, 3},  {180.f, 4},  {224.9f, 4}, {225.f, 5},  {270.f, 6},  {315.f, 7},
                          {359.9f, 7}, {360.f, 0},  {405.f, 1},  {-45.f, 7},  {-1e-6f, 0}, {-360.f, 0}};
    for (const Case& c : cases) EXPECT_EQ(Screen_Spin::SectorOf(c.angle), c.sector) << c.angle;
    // Sectors 1, 5, 6 and 7 pay no gems.
    const int32_t gems[] = {2, 0, 10, 15, 50, 0, 0, 0};
    for (int32_t s = 0; s < Screen_Spin::kSectorCount; ++s) EXPECT_EQ(Screen_Spin::GemsOfSector(s), gems[s]) << s;
}

class SpinTest : public RewardsTest {
protected:
    // Lets the wheel come to rest at `angle` on the next frame, as a spin that ends there.
    void StopAt(float angle) {
        spin->m_objSpine->transform().localEulerZ(angle);
        // Shorter than one frame, so the next Step finds the spin over. The 0 below keeps the
        // wheel at the chosen angle while that frame runs.
        spin->m_pNewTime = 1e-4f;
        spin->m_pSpine = 0.f;
        spin->m_bSpinning = true;
        Step();
    }
    engine::GameObject* Track(int32_t k) const { return spin->m_arrTrack[static_cast<size_t>(k)]; }
};

TEST_F(SpinTest, OpeningShowsThePriceAndAWholeDegreeAngle) {
    Show(SCREEN::spin);
    EXPECT_EQ(spin->m_txtTextOnButtonSpin->text(), std::to_string(kSpinPrice));
    EXPECT_FALSE(spin->m_bSpinning);
    const float angle = spin->m_objSpine->transform().localEulerZ();
    // The opening angle is random but whole, so it lies within float error of its rounded value.
    EXPECT_NEAR(angle, std::round(angle), 1e-3f);
}

TEST_F(SpinTest, APaidSpinChargesOnceRunsDownAndAwardsTheSectorUnderTheFinalAngle) {
    // Leaves a balance of 0 after the charge, so a second charge or an early payout would show at
    // once.
    Player().iGem(kSpinPrice); // exactly the price
    Show(SCREEN::spin);
    spin->buSpin->Click();
    EXPECT_TRUE(spin->m_bSpinning);
    EXPECT_EQ(Player().iGem(), 0);
    EXPECT_GE(spin->m_pNewTime, 2.f);
    EXPECT_LE(spin->m_pNewTime, 5.f);
    EXPECT_GE(spin->m_pSpine, 2.f);
    EXPECT_LE(spin->m_pSpine, 4.f);
    for (int32_t k = 0; k < Screen_Spin::kSectorCount; ++k) EXPECT_EQ(ImageOf(Track(k))->color, kWhite);

    const float before = spin->m_objSpine->transform().localEulerZ();
    Step();
    EXPECT_NE(spin->m_objSpine->transform().localEulerZ(), before);
    spin->buSpin->Click(); // during a spin: nothing
    EXPECT_EQ(Player().iGem(), 0);
    EXPECT_FALSE(Shown(SCREEN::shop_iap));

    const int32_t playsBefore = firework->playCount();
    // Long enough for the drawn spin to run down, after which the angle stands still.
    Run(17.f);
    ASSERT_FALSE(spin->m_bSpinning);
    const int32_t sector = Screen_Spin::SectorOf(spin->m_fAngle);
    EXPECT_NEAR(spin->m_fAngle, spin->m_objSpine->transform().localEulerZ(), 1e-3f);
    // The log counts sectors from 1: sector 4 is written as Gift 5.
    EXPECT_TRUE(engine::Log::Contains("Gift " + std::to_string(sector + 1)));
    EXPECT_EQ(firework->playCount(), playsBefore + 1);
    Run(1.1f);
    EXPECT_EQ(Player().iGem(), Screen_Spin::GemsOfSector(sector));
}

TEST_F(SpinTest, EverySectorHighlightsItselfAndPaysAfterOneSecond) {
    Show(SCREEN::spin);
    for (int32_t k = 0; k < Screen_Spin::kSectorCount; ++k) {
        Player().iGem(100);
        const int32_t plays = firework->playCount();
        // Aims at the middle of the sector, away from its edges: k = 4 gives 202.5 degrees.
        StopAt(45.f * static_cast<float>(k) + 22.5f);
        EXPECT_FALSE(spin->m_bSpinning);
        for (int32_t j = 0; j < Screen_Spin::kSectorCount; ++j) {
            EXPECT_EQ(ImageOf(Track(j))->color, j == k ? kWhite : kGrey) << k << " " << j;
            EXPECT_FLOAT_EQ(Track(j)->transform().localScale().x, j == k ? 1.3f : 1.f) << k << " " << j;
        }
        EXPECT_EQ(firework->playCount(), plays + 1) << k;
        // Brackets the delay: still 100 gems after 0.9 s, paid by 1.1 s. Sector 4 then makes it
        // 150.
        Run(0.9f);
        EXPECT_EQ(Player().iGem(), 100) << k;
        Run(0.2f);
        EXPECT_EQ(Player().iGem(), 100 + Screen_Spin::GemsOfSector(k)) << k;
        // The next spin resets the highlights (scale only on the one that was grown).
        for (engine::GameObject* t : spin->m_arrTrack) t->transform().localScale({1.f, 1.f, 1.f});
    }
}

TEST_F(SpinTest, TooFewGemsOpensTheShopAndChargesNothing) {
    // One gem short of the price, 4 against 5, the closest balance that must be refused.
    Player().iGem(kSpinPrice - 1);
    Show(SCREEN::spin);
    spin->buSpin->Click();
    EXPECT_FALSE(spin->m_bSpinning);
    EXPECT_EQ(Player().iGem(), kSpinPrice - 1);
    EXPECT_TRUE(Shown(SCREEN::shop_iap));
}

TEST_F(SpinTest, HidingBeforeThePayoutLosesTheGemsAndTheNextShowingStartsIdle) {
    Show(SCREEN::spin);
    Player().iGem(100);
    StopAt(200.f); // sector 4: 50 gems after 1 s
    spin->buBack->Click();
    EXPECT_FALSE(Shown(SCREEN::spin));
    Run(2.f);
    // Hiding the popup drops the pending payout, so the 50 gems do not arrive even after 2 s.
    EXPECT_EQ(Player().iGem(), 100);

    Show(SCREEN::spin);
    spin->buSpin->Click();
    ASSERT_TRUE(spin->m_bSpinning);
    spin->buBack->Click(); // works during a spin; the price stays paid
    // More than a full spin and its payout would take: the balance stays at 100 - 5 = 95, so a
    // hidden wheel awards nothing.
    Run(20.f);
    EXPECT_EQ(Player().iGem(), 100 - kSpinPrice);
    Show(SCREEN::spin);
    EXPECT_FALSE(spin->m_bSpinning);
}

} // namespace
} // namespace rewards_test
