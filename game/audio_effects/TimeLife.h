// Ends its object after a fixed life: destroys it or deactivates it (back to its pool).
#pragma once

#include <cstdint>

#include "engine/Component.h"

class TimeLife : public engine::Component {
public:
    enum class ACTIVE : int32_t { DESTROY = 0, ACTIVE = 1 };

    ACTIVE eActive = ACTIVE::DESTROY;
    float fTimelife = 1.f; // seconds
    // The life is multiplied by the time scale current when it starts, so it lasts about
    // fTimelife seconds of real time at that speed.
    bool bUnscaleTime = false;

    TimeLife();

protected:
    void OnEnable() override;

private:
    engine::Routine IeLife(float seconds);
};
