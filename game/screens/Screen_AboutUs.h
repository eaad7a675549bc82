// The about popup (about_us): the support address, the logo and two outside links.
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class Screen_AboutUs : public engine::Component {
public:
    Screen_AboutUs() { m_usesUpdate = false; }

    engine::Button* buBack = nullptr;
    engine::Button* buLikeUs = nullptr;
    engine::Button* buMoreGame = nullptr;
    engine::Text* txtEmail = nullptr;
    engine::Image* imaLogo = nullptr;

    void Handler(engine::Button* button);

protected:
    void Start() override;
};
