#include "Systems.h"

#include "engine/Runtime.h"

namespace engine {

void InstallEngineSystems(Runtime& /*rt*/) {}

}  // namespace engine
