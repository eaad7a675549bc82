// The battle canvas's layouts for the larger interface sizes. One scaled layout cannot grow
// there: the top bar already spans the width, and the HUD must stay on the strips that no level
// lays a road, a spot or its home on. So at 125 % and 150 % the pieces move: the counters keep
// the top strip on slimmer plates, the supports take the top-right corner with the speed and
// pause buttons under them, START keeps the bottom-right corner and the build and properties
// panels end left of it.
#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Sets the arrangement of the battle canvas `canvas` (its UiScaler), once its HUD is built.
void ArrangeBattleHud(engine::GameObject& canvas);

} // namespace scenes
