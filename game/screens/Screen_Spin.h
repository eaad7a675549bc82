// The spin wheel (popup spin): a paid spin of an eight-sector wheel whose speed falls linearly
// to 0; the sector under the final angle is highlighted and may pay gems a second later.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class Screen_Spin : public engine::Component {
public:
    static constexpr int32_t kSectorCount = 8;

    engine::GameObject* m_objSpine = nullptr; // turns about the axis out of the screen
    // Sector highlights in sector order, each with an image on its own object.
    std::array<engine::GameObject*, kSectorCount> m_arrTrack{};
    engine::Text* m_txtTextOnButtonSpin = nullptr;
    engine::Button* buBack = nullptr;
    engine::Button* buSpin = nullptr;

    bool m_bSpinning = false;
    float m_pNewTime = 0.f; // speed factor, falls to 0
    float m_pSpine = 0.f;   // strength, fixed for one spin
    float m_fAngle = 0.f;   // degrees, the wheel's angle when the last spin ended

    // One handler for both buttons, told apart by the button itself.
    void Handler(engine::Button* button);

    // Sector of a wheel angle in degrees (any value; it is brought into [0, 360) first).
    static int32_t SectorOf(float angle);
    // Gems paid by a sector (0 for the sectors that pay nothing).
    static int32_t GemsOfSector(int32_t sector);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Spin();
    void Award();
    engine::Routine IeAddGems(int32_t gems);
};
