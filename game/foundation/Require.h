// The first tier of errors: a component reached for a manager its scene must have. Debug and
// sanitizer builds stop at the assert, so the fault shows where it happens; a release build
// logs it and returns null, and the caller skips the call, so a player keeps playing.
#pragma once

#include <cassert>
#include <string>

#include "engine/Log.h"

template <class T>
T* Require(T* instance, const char* name) {
    if (!instance) {
        engine::Log::Error(std::string("missing ") + name);
        assert(!"a manager the scene must have is missing");
    }
    return instance;
}
