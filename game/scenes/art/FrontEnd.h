// The menus' pictures share this with the code that lays them out.
#pragma once

namespace scenes {

// A popup board is nine pieces ("UI/Board_TL" ... "UI/Board_R" and "UI/BoardFill"), so its
// frame keeps its width and its corners their roundness at any size. Canvas units.
inline constexpr float kBoardPiece = 56.f;

} // namespace scenes
