// The victory, defeat and pause popups: each panel with all its widgets, named after the
// SCREEN value it serves ("win", "gameover", "pause") and created hidden under `canvas`.
#pragma once

namespace engine {
class GameObject;
}
class Screen_Lose;
class Screen_Pause;
class Screen_Win;

namespace scenes {
Screen_Win* BuildWinPopup(engine::GameObject* canvas);
Screen_Lose* BuildGameoverPopup(engine::GameObject* canvas);
Screen_Pause* BuildPausePopup(engine::GameObject* canvas);
} // namespace scenes
