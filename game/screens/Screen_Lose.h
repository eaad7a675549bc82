// The defeat popup (gameover): no continue, only ways out of the battle.
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
}

class Screen_Lose : public engine::Component {
public:
    Screen_Lose() { m_usesUpdate = false; }

    engine::Button* m_buRestart = nullptr;
    engine::Button* m_buLevelSelection = nullptr;
    engine::Button* m_buLevelSelection2 = nullptr;
    engine::Button* m_buMenu = nullptr;

    // Click handler: restart, level selection (either button) or the world selection.
    void SetButton(engine::Button* pButton);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
