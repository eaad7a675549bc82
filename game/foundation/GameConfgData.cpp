/*
 * Forwards the gem and victory calculations to Formulas, so the record itself holds no arithmetic.
 */
#include "game/foundation/GameConfgData.h"

#include "game/foundation/Formulas.h"
#include "game/foundation/FoundationContext.h"

int32_t GameConfgData::ConvertCoinToGem(int32_t _coin) const {
    // Config() is never null; with no configuration attached the rate is the initial 15.
    return Formulas::CoinToGem(_coin, FoundationContext::Current().Config().UNIT_GEM_TO_COIN);
}

int32_t GameConfgData::GetVictoryStar(int32_t _currentHeart, int32_t _originalHeart) const {
    return Formulas::VictoryStar(_currentHeart, _originalHeart);
}

int32_t GameConfgData::GetVictoryGem(int32_t _star, TheEnumManager::DIFFICUFT _dif) const {
    return Formulas::VictoryGem(_star, _dif);
}
