// The world selection's layouts for the larger interface sizes. Its four cards and its bottom
// row already span the width at 100 %, so one scaled layout cannot grow: at 125 % the rows close
// up (the title and the version line on boxes no wider than their words) and the four cards
// still fit side by side; at 150 % three cards show at a time, with arrows that move the row by
// one card.
#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Adds the row's arrows (hidden at 100 %) and sets the arrangement of the world selection's
// canvas `canvas`, once the scene is built.
void ArrangeWorldSelection(engine::GameObject& canvas);

} // namespace scenes
