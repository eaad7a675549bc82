/*
 * Gives a new runtime its engine systems, each entry naming a phase, a step function and a reset
 * function, where one of the two may be null.
 */
#include "Systems.h"

#include "AdSystem.h"
#include "SystemHooks.h"
#include "engine/Runtime.h"

namespace engine {

void InstallEngineSystems(Runtime& rt) {
    // Order within a phase is the order of registration.
    rt.AddSystem({"input", SystemPhase::PreUpdate, &input_system::BeginFrame, &input_system::Reset});
    // Must stay after "input": BeginFrame applies the queued pointer events that this step turns
    // into component callbacks.
    rt.AddSystem({"pointer", SystemPhase::PreUpdate, &input_system::PointerStep, nullptr});
    rt.AddSystem({"ads", SystemPhase::PreUpdate, &ad_system::Step, &ad_system::Reset});
    rt.AddSystem({"triggers", SystemPhase::PostUpdate, &physics_system::TriggerStep, &physics_system::Reset});
    rt.AddSystem({"audio", SystemPhase::EndOfFrame, &audio_system::EndFrame, &audio_system::Reset});
    rt.AddSystem({"input-end", SystemPhase::EndOfFrame, &input_system::EndFrame, nullptr});
    // From here on the entries have no step and are registered for their reset.
    rt.AddSystem({"cameras", SystemPhase::EndOfFrame, nullptr, &camera_system::Reset});
    rt.AddSystem({"widgets", SystemPhase::EndOfFrame, nullptr, &widget_system::Reset});
    rt.AddSystem({"recorder", SystemPhase::EndOfFrame, nullptr, &recorder_system::Reset});
}

} // namespace engine
