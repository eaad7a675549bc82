// The splash scene's controller: shows the game's logo, then hands over to the loading scene.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

class MainCode_Slash : public engine::Component {
public:
    MainCode_Slash() { m_usesUpdate = false; }

    engine::Image* m_imLogoSlash = nullptr;
    float m_fTimeSplash = 1.5f; // seconds of real time the logo stays up

    // Opens the loading scene.
    void ChangeOtherScene();

protected:
    void Start() override;

private:
    engine::Routine IeSplash();
};
