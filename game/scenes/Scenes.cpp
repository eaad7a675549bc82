#include "game/scenes/Scenes.h"

namespace scenes {
void RegisterAll() {}
}
