// The rocket launcher: deals no damage itself; each shot (re)launches its single rocket.
#pragma once

#include "game/battle/ThePlayer.h"

class TheRocket;

class RocketLaucher : public ThePlayer {
public:
    TheRocket* thisRocket = nullptr;

    void Shot() override;
};
