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

// Where the battle's HUD lies over the field, in canvas units (a hundred to a world unit at
// the reference size): the strip of boards and buttons along the top edge, the START button in
// the bottom-right corner, and the hint and the wave board on the bottom edge. Levels keep their
// home, spots and roads clear of them.
inline constexpr float kCanvasPerWorld = 100.f;
struct Area {
    float left, bottom, right, top;
};
// At the larger interface sizes the supports take the top-right corner with the speed and pause
// buttons under them, START grows in its corner and the hint and the wave board along the
// bottom edge (the battle canvas's layouts per size).
inline constexpr Area kTopStrip{-960.f, 450.f, 960.f, 540.f};
inline constexpr Area kTopRightCorner{415.f, 275.f, 960.f, 540.f};
inline constexpr Area kStartButton{710.f, -480.f, 930.f, -360.f};
inline constexpr Area kStartCorner{615.f, -540.f, 960.f, -350.f};
inline constexpr Area kBottomStrip{-485.f, -540.f, 485.f, -415.f};
inline constexpr Area kHudAreas[] = {kTopStrip, kTopRightCorner, kStartCorner, kBottomStrip};

} // namespace BattleField
