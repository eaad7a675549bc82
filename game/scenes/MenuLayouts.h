// The world and level selections' layouts for the larger interface sizes. Their rows already
// span the width at 100 %, so one scaled layout cannot grow: the rows close up (titles and the
// version line on boxes no wider than their words). The world selection's four cards still fit
// side by side at 125 %; at 150 % three show at a time, with arrows that move the row by one card.
#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Adds the row's arrows (hidden at 100 %) and sets the arrangement of the world selection's
// canvas `canvas`, once the scene is built.
void ArrangeWorldSelection(engine::GameObject& canvas);
// Sets the arrangement of the level selection's canvas: its top and bottom rows, the board's
// arrows and page dots (the board of levels itself lies on the field, not on the canvas).
void ArrangeLevelSelection(engine::GameObject& canvas);

} // namespace scenes
