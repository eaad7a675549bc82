// The long-lived managers that the first scene creates and every later scene finds alive:
// data root, record lookup, popup manager with its popup panels, music, sound effects, fireworks.
#pragma once

namespace scenes {
// Creates the managers unless they already live (a scene entered directly in tests and tools
// gets them too).
void EnsureLongLivedManagers();
} // namespace scenes
