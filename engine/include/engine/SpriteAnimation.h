// A frame-by-frame animation shown through the SpriteRenderer on the same object.
//
// Frames advance with scaled time at `fps * speed` frames per second (a speed factor of 0.3
// walks at 30 %; 0 holds the current frame). Enabling the animation restarts it at frame 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {

class SpriteRenderer;

class SpriteAnimation : public Component {
public:
    std::vector<const Sprite*> frames;
    float fps = 12.f;
    float speed = 1.f;
    bool loop = true; // otherwise it stops on the last frame

    int32_t frame() const { return m_frame; }
    void Restart();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    float m_time = 0.f; // scaled seconds into the current cycle
    int32_t m_frame = 0;
    SpriteRenderer* m_renderer = nullptr; // components live as long as their object
};

} // namespace engine
