// Registers every scene and template of the game with the engine.
#pragma once

namespace scenes {
void RegisterAll();
}
