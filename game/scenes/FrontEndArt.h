// Pictures of the menus, drawn by code like the rest of the art: the four world tiles and the
// shade of a locked one, the menu backdrop, the drifting clouds over the battle, the pieces a
// popup board is framed with, the difficulty switches, the gift boxes, and the level board's
// arrows, page dots and padlock.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"

namespace scenes {

// The catalogue entries these pictures add.
std::vector<SpriteEntry> FrontEndArtCatalogue();

// Draws the picture at `path` into `cv` (transparent on arrival) when it is one of these;
// false for any other path.
bool DrawFrontEndArt(Canvas2D& cv, const std::string& path);

// A popup board is nine pieces ("UI/Board_TL" ... "UI/Board_R" and "UI/BoardFill"), so its
// frame keeps its width and its corners their roundness at any size. Canvas units.
inline constexpr float kBoardPiece = 56.f;

}  // namespace scenes
