// The daily gift (popup daily_gift): three boxes; the first tap of the run pays a random 20, 40
// or 25 gems whichever box it was, later taps only change the boxes' look. The popup closes
// itself 1.3 s after the gift. It has no way out but a box, so the world selection, which
// decides when it opens, offers it only while m_bAllowGetGift still holds.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class Screen_DailyGift : public engine::Component {
public:
    Screen_DailyGift() { m_usesUpdate = false; }

    engine::Button* M_bButton1 = nullptr; // each box carries an image on its own object
    engine::Button* M_bButton2 = nullptr;
    engine::Button* M_bButton3 = nullptr;
    engine::GameObject* m_objMess = nullptr; // a text among its children announces the gift
    bool m_bAllowGetGift = true;             // never set back: one gift per run

    // One handler for the three boxes, told apart by the button itself.
    void Handler(engine::Button* button);

    // Gems for a draw r of 1 to 3; 0 outside that range.
    static int32_t GiftAmount(int32_t r);

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine IeGetGift(int32_t amount);
};
