// The home the enemies attack. Ground enemies cost hearts at the end of their road (the level
// takes them; the home shows a blast); aircraft cost hearts when they fly out of the home's
// trigger area, and the home takes those itself.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "game/foundation/Event.h"

namespace engine {
class Collider2D;
}
class TheEnemy;

class TheHomeOfLevel : public engine::Component {
public:
    TheHomeOfLevel() { m_usesUpdate = false; }

    // Collision layer of the home object.
    static constexpr int32_t kLayer = 10;

    void HandleOnEnemyCompletedRoad(TheEnemy* _theEnemy);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void ShowBlast(float scale);
    std::array<Connection, 1> m_connections; // made in OnEnable, dropped in OnDisable
};
