// The configuration records loaded at start-up, shared by the scene builders for the run.
#pragma once

#include "game/foundation/ConfigLoader.h"

namespace scenes {
GameContent& Content();
}
