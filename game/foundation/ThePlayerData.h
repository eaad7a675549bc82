// The player profile. Difficulty, world and level live in memory; gems and the four support
// stocks live only in the persistent store and are read and written on every access.
#pragma once

#include <cstdint>

#include "game/foundation/TheEnumManager.h"

class ThePlayerData {
public:
    TheEnumManager::DIFFICUFT eDifficuft = TheEnumManager::DIFFICUFT::Easy;
    TheEnumManager::MAP eCurrentMap = TheEnumManager::MAP::map1;
    int32_t iCurrentLevel = 0; // zero-based level index within eCurrentMap

    // The most gems a balance holds. Nine digits fit every gem display, and a balance at the
    // top plus any reward still fits a 32-bit sum.
    static constexpr int32_t kMaxGems = 999'999'999;

    // "GemUser", read and stored within 0..kMaxGems (a hand-edited or damaged value cannot
    // overflow a later sum); setting saves and posts the board update.
    int32_t iGem() const;
    void iGem(int32_t value);
    // Adds a reward without overflow: the balance stops at kMaxGems.
    void AddGems(int32_t amount);
    // Stocks: "SkillA", "SkillFreeze", "SkillExplosion", "SkillDefense"; negative writes store 0.
    int32_t iSupport_LevelUp() const;
    void iSupport_LevelUp(int32_t value);
    int32_t iSupport_Freeze() const;
    void iSupport_Freeze(int32_t value);
    int32_t iSupport_CoinX5() const;
    void iSupport_CoinX5(int32_t value);
    int32_t iSupport_HomeDefense() const;
    void iSupport_HomeDefense(int32_t value);

    // The stock of a support; -1 for a value outside the four supports.
    int32_t GetCurrentSupportValue(TheEnumManager::SUPPORT support) const;
};
