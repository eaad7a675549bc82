// The harness that puts the process-wide systems back between tests, so that no test sees what
// an earlier one left: the objects, scenes, templates and engine systems, the event bus, the
// formulas' context, the time scale and the date override; the generator too when a seed is
// given (left alone otherwise, so a test may see it unseeded).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/AppServices.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheEventManager.h"

namespace test_support {

inline void ResetGlobals(std::optional<uint32_t> seed = std::nullopt) {
    engine::Runtime::Reset();
    TheEventManager::ClearAll();
    FoundationContext::Reset();
    engine::Time::timeScale(1.f);
    engine::AppServices::SetDateOverride(std::nullopt);
    if (seed) engine::Random::InitState(*seed);
}

} // namespace test_support
