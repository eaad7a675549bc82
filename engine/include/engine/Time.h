// Frame time. Scaled values follow the global time scale (0 stops play, 2 doubles it);
// unscaled values are real frame time. All in seconds.
#pragma once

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

} // namespace engine
