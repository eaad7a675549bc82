// The global game configuration; the data root holds the one instance as GAME_CONFIG.
#pragma once

#include <cstdint>

#include "game/foundation/TheEnumManager.h"

class GameConfgData {
public:
    int32_t COIN_PER_WAVE = 10;
    int32_t ORIGINAL_HEART = 15;
    int32_t UNIT_GEM_TO_COIN = 15;
    int32_t UNIT_COIN_PER_DEFENDER_POWER = 5;
    int32_t PRICE_GEM_TO_SPIN_THE_WHEEL = 5;
    int32_t FREE_COIN_WHEN_COMPLETE_VIDEO_ADS = 30;

    // These read the data root's configuration (FoundationContext), not this instance, so that a
    // stray copy can never price differently from the game.
    int32_t ConvertCoinToGem(int32_t _coin) const;
    int32_t GetVictoryStar(int32_t _currentHeart, int32_t _originalHeart) const;
    int32_t GetVictoryGem(int32_t _star, TheEnumManager::DIFFICUFT _dif) const;
};
