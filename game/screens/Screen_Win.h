// The victory popup (win): commits the level's result when it opens (stars from the hearts
// left, victory gems, the star file), then presents it line by line with stars and fireworks.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Weak.h"
#include "game/progression/MapManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
struct Sprite;
class Template;
class Text;
} // namespace engine

class Screen_Win : public engine::Component {
public:
    Screen_Win() { m_usesUpdate = false; }

    engine::Button* m_buRestart = nullptr;
    engine::Button* m_buLevelSelection = nullptr;
    engine::Button* m_buNextLevel = nullptr; // shown only while the next level of the world is open
    engine::Image* imaStar1 = nullptr;
    engine::Image* imaStar2 = nullptr;
    engine::Image* imaStar3 = nullptr;
    // A star won and one not won differ by picture as well as by colour.
    const engine::Sprite* sprStarWon = nullptr;
    const engine::Sprite* sprStarNotWon = nullptr;
    engine::Text* txtNamePlace = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtKill = nullptr;
    engine::Text* txtMiss = nullptr;
    engine::Text* txtGemGift = nullptr;
    const engine::Template* objFireworkPrefab = nullptr;
    int32_t iSTAR = 0;
    int32_t iGEM_OF_REWARED = 0;
    engine::Weak<engine::GameObject> objFirework; // the firework spawned last

    // Click handler of the buttons: restart replays the level, level selection leaves it, next
    // level starts the following level of the same world.
    void SetButton(engine::Button* pButton);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CommitResult();
    // The world's next level, when it exists and is open; null otherwise.
    const MapManager::InfoLevel* NextLevel() const;
    engine::Routine IeShowResult();
    engine::Routine IeFireworks(int32_t n);
};
