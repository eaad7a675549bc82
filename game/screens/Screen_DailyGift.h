// The daily gift (popup daily_gift): three boxes; the first tap of the run pays a random 20, 40
// or 25 gems whichever box it was, later taps only change the boxes' look. The popup closes
// itself 1.3 s after the gift.
#pragma once

#include <cstdint>

#include "engine/AppServices.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class Screen_DailyGift : public engine::Component {
public:
    Screen_DailyGift() { m_usesUpdate = false; }

    engine::Button* M_bButton1 = nullptr;  // each box carries an image on its own object
    engine::Button* M_bButton2 = nullptr;
    engine::Button* M_bButton3 = nullptr;
    engine::GameObject* m_objMess = nullptr;  // a text among its children announces the gift
    bool m_bAllowGetGift = true;              // never set back: one gift per run

    // One handler for the three boxes, told apart by the button itself.
    void Handler(engine::Button* button);

    // Gems for a draw r of 1 to 3; 0 outside that range.
    static int32_t GiftAmount(int32_t r);
    // The once-a-day test of the world selection, component by component: due unless every
    // part of `today` is at most the stored part (a stored 0 means never).
    static bool GiftIsDue(const engine::AppServices::Date& today, int32_t storedYear, int32_t storedMonth,
                          int32_t storedDay);
    // Shows the daily_gift popup and stores today's UTC date when the gift is due; returns
    // whether it was shown. Needs the data root.
    static bool ShowIfDue();

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine IeGetGift(int32_t amount);
};
