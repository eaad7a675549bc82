// One world button of the world selection: star total, name and lock of its world.
#pragma once

#include "engine/Component.h"
#include "game/foundation/TheEnumManager.h"
#include "game/progression/MapManager.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class TheWorldSelec : public engine::Component {
public:
    TheWorldSelec() { m_usesUpdate = false; }

    engine::Button* thisButton = nullptr;
    engine::GameObject* m_objLock = nullptr;
    engine::Text* m_txtNameWorld = nullptr;
    engine::Text* m_txtTotalStart = nullptr;
    TheEnumManager::MAP eMap = TheEnumManager::MAP::map1;
    MapManager::Map* thisMap = nullptr;

    void Clicked();
    // Shows the world's stars, name and lock from the progression now in memory.
    void Refresh();

protected:
    void Awake() override;
    void Start() override;

private:
    bool Unlocked() const;
};
