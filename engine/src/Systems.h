#pragma once

namespace engine {
class Runtime;
// Registers the engine's own per-frame systems (input, physics, audio) with a new runtime.
void InstallEngineSystems(Runtime& rt);
} // namespace engine
