/*
 * Forwards a component's calls to where the work is done: the transform and the active state come
 * from its GameObject, enabling goes through Lifecycle, and scheduled calls and coroutines go to
 * the current Runtime with this component passed along.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "Lifecycle.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->transform(); }

void Component::enabled(bool value) { Runtime::Lifecycle::SetComponentEnabled(*this, value); }

// An enabled component still reports false while its object is inactive in the hierarchy.
bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }

void Component::Schedule(void* target, const MemberCall& call, float delay, float period) {
    Runtime::Current().Schedule(*this, target, call, delay, period);
}

void Component::CancelScheduled(const MemberCall* call) { Runtime::Current().CancelScheduled(*this, call); }

bool Component::HasScheduled(const MemberCall* call) const { return Runtime::Current().HasScheduled(*this, call); }

RoutineId Component::StartCoroutine(Routine r) { return Runtime::Current().StartRoutine(*this, std::move(r)); }

void Component::StopCoroutine(RoutineId id) { Runtime::Current().StopRoutine(*this, id); }

void Component::StopAllCoroutines() { Runtime::Current().StopRoutines(*this); }

} // namespace engine
