// A build spot: a defender can be built here. Selected by a background click close to it.
#pragma once

#include <array>
#include "engine/Component.h"
#include "engine/Math.h"
#include "game/foundation/Event.h"

namespace engine {
class Transform;
class SpriteRenderer;
} // namespace engine

class ThePlayerPos : public engine::Component {
public:
    ThePlayerPos() { m_usesUpdate = false; }
    engine::Transform* thisTranform = nullptr;
    engine::SpriteRenderer* sprSpriteRenderder = nullptr;

    engine::Vector2 POS() const;
    void HandleClickBG(engine::Vector2 pos);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<Connection, 1> m_connections; // made in OnEnable, dropped in OnDisable
};
