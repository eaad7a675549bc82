// The settings popup (setting): music and sound toggles with their labels, the social and store
// links, and the way to the reset confirmation and the about popup.
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class Screen_Setting : public engine::Component {
public:
    Screen_Setting() { m_usesUpdate = false; }

    engine::Button* m_buMusic = nullptr; // each toggle carries an image that greys while muted
    engine::Button* m_buSound = nullptr;
    engine::Text* m_txtMusic = nullptr;
    engine::Text* m_txtSound = nullptr;
    engine::Button* m_buFacebook = nullptr;
    engine::Button* m_buLikeUs = nullptr;
    engine::Button* m_buResetGame = nullptr;
    engine::Button* buAboutUs = nullptr;
    engine::Button* buBack = nullptr;
    engine::Button* m_buSpeedThree = nullptr; // lets the battle's speed button reach 3x
    engine::Text* m_txtSpeedThree = nullptr;
    engine::Button* m_buUiScale = nullptr; // steps the interface size 100 -> 125 -> 150 %
    engine::Text* m_txtUiScale = nullptr;

    // One handler for the nine buttons, told apart by the button itself.
    void Handler(engine::Button* button);
    // Shows the mute state of both channels and the speed setting on their toggles.
    void RefreshToggles();

protected:
    void OnEnable() override { RefreshToggles(); }
    void Start() override;
};
