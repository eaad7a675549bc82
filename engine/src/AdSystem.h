// The frame step and reset of the simulated ad networks (see engine/AdSdk.h).
#pragma once

namespace engine::ad_system {
void Step(); // delivers due callbacks, then earns rewards and auto-closes (PreUpdate)
void Reset();
} // namespace engine::ad_system
