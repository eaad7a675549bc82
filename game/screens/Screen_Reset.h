// The reset confirmation (reset_game). Its reset button wipes the saved progress and puts the
// game back in the state of a fresh install at once, without a restart.
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
}

class Screen_Reset : public engine::Component {
public:
    Screen_Reset() { m_usesUpdate = false; }

    engine::Button* buBack = nullptr;
    engine::Button* buReset = nullptr;

    void Handler(engine::Button* button);

    // Deletes the star files and every stored key, writes the initial star files again,
    // reloads the progression, applies the first-run defaults and the (now default) audio
    // settings. The world selection opens afterwards to show the result.
    static void ResetToFreshInstall();

protected:
    void Start() override;
};
