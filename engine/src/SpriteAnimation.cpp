/*
 * Advances a clock by scaled frame time, maps it to an index into frames and puts that sprite on
 * the object's SpriteRenderer. Enabling restarts from frame 0.
 */
#include "engine/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"

namespace engine {

void SpriteAnimation::Restart() {
    m_time = 0.f;
    m_frame = 0;
    Show();
}

void SpriteAnimation::OnEnable() { Restart(); }

void SpriteAnimation::Update() {
    const int32_t n = static_cast<int32_t>(frames.size());
    if (n == 0 || fps <= 0.f) return;
    m_time += Runtime::Current().deltaTime * speed;
    const float cycle = static_cast<float>(n) / fps;
    if (loop) {
        m_time = std::fmod(m_time, cycle); // keeps float precision over long battles
        // fmod keeps the sign of its first argument, so a negative speed needs this shift back
        // into the cycle.
        if (m_time < 0.f) m_time += cycle;
    }
    // With 4 frames at 8 fps, m_time 0.3 gives 2.4, so frame 2.
    int32_t f = static_cast<int32_t>(m_time * fps);
    m_frame = loop ? f % n : std::clamp(f, 0, n - 1);
    Show();
}

void SpriteAnimation::Show() {
    if (frames.empty()) return;
    if (!m_renderer) m_renderer = GetComponent<SpriteRenderer>();
    if (m_renderer) m_renderer->sprite = frames[static_cast<size_t>(m_frame)];
}

} // namespace engine
