// Frame time. Scaled values follow the global time scale (0 stops play, 2 doubles it);
// unscaled values are real frame time. All in seconds.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float timeScale();
    static void timeScale(float scale);
    static int32_t frameCount();
    static int32_t targetFrameRate();
    static void targetFrameRate(int32_t fps);
};

// Real time turned into whole fixed steps, so a game in a window plays its frames exactly as a
// headless run or a replay does: each call returns how many 1/60 s steps are due. Frames that
// come a little early or late (vsync jitter) count as one step; after a stall at most
// `maxSteps` are caught up and the rest of the delay is dropped.
class FixedStepClock {
public:
    static constexpr float kStep = 1.f / 60.f;
    explicit FixedStepClock(int32_t maxSteps = 6) : m_maxSteps(maxSteps) {}

    int32_t Advance(double seconds) {
        m_carry += seconds;
        const double step = kStep;
        auto steps = static_cast<int32_t>(std::floor((m_carry + step / 8.0) / step));
        if (steps >= m_maxSteps) {
            m_carry = 0.0;
            return m_maxSteps;
        }
        m_carry -= steps * step;
        return steps;
    }

private:
    int32_t m_maxSteps;
    double m_carry = 0.0;
};

} // namespace engine
