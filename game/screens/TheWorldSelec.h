// One world button of the world selection: star total, name and lock of its world.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/foundation/TheEnumManager.h"
#include "game/progression/MapManager.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class TheWorldSelec : public engine::Component {
public:
    TheWorldSelec() { m_usesUpdate = false; }

    engine::Button* thisButton = nullptr;
    engine::GameObject* m_objLock = nullptr;
    engine::Text* m_txtNameWorld = nullptr;
    engine::Text* m_txtTotalStart = nullptr;
    // On the lock, what opens the world: "WIN LEVEL 30 OF" over "GREEN VALLEY".
    engine::Text* txtUnlockHint = nullptr;
    engine::Text* txtUnlockWorld = nullptr;
    TheEnumManager::MAP eMap = TheEnumManager::MAP::map1;
    MapManager::Map* thisMap = nullptr;

    void Clicked();
    // Shows the world's stars, name and lock from the progression now in memory.
    void Refresh();
    // The two lines of the lock for the world before: its last level, its name upper-cased.
    static std::string UnlockHint(const MapManager::Map& previous);
    static std::string UnlockWorld(const MapManager::Map& previous);

protected:
    void Awake() override;
    void Start() override;

private:
    bool Unlocked() const;
};
