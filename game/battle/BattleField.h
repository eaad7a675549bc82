// The battle field: what the battle camera shows at 16:9 (other screens get black bars), centred
// on the world origin, in world units. Levels are checked against it.
#pragma once

namespace BattleField {

inline constexpr float kWidth = 19.2f;
inline constexpr float kHeight = 10.8f;
inline constexpr float kHalfWidth = kWidth * 0.5f;
inline constexpr float kHalfHeight = kHeight * 0.5f;
// Roads may begin and end this far outside the view, so enemies enter and leave unseen.
inline constexpr float kRoadMargin = 2.f;

inline bool Inside(float x, float y, float margin = 0.f) {
    return x >= -kHalfWidth - margin && x <= kHalfWidth + margin && y >= -kHalfHeight - margin &&
           y <= kHalfHeight + margin;
}

} // namespace BattleField
