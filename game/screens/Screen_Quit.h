// The quit confirmation: a plain scene object shown and hidden by the controls bound to it.
#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

class Screen_Quit : public engine::Component {
public:
    Screen_Quit() { m_usesUpdate = false; }

    void ShowPopup(engine::GameObject* popup);
    void HidePopup(engine::GameObject* popup);
    // Ends the application at once.
    void Button_Quit();
    void Button_LikeUs();
};
