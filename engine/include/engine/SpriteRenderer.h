// A sprite drawn in the world at its object's position, rotation and scale.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpriteRenderer() { m_usesUpdate = false; }

    const Sprite* sprite = nullptr;
    Color color;
    int32_t sortingOrder = 0; // higher draws over lower; ties by world z, then hierarchy order
    bool flipX = false, flipY = false;
    Vector2 size; // world units at scale 1; zero means the sprite's own size

    Vector2 worldSize() const {
        if (size.x != 0.f || size.y != 0.f || !sprite) return size;
        return sprite->worldSize();
    }
};

} // namespace engine
