// The battle scene and the level template builder.
#pragma once

namespace engine {
class GameObject;
}
struct LevelDefinition;

namespace scenes {
// Lays out the battle scene. The enemy registry is enabled here, before the controller spawns
// the level in its first frame, so the registry hears each enemy leave before the level does.
void BuildGameplayScene();
// Builds a level object tree from its definition (the level template's factory).
void BuildLevel(engine::GameObject& root, const LevelDefinition& def);
} // namespace scenes
