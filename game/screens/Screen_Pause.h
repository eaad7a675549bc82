// The pause popup (pause): resume, ways out of the battle, the audio switches, the tutorial
// and the encyclopedia. The status machine stops and restarts the battle's time around it.
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class Screen_Pause : public engine::Component {
public:
    Screen_Pause() { m_usesUpdate = false; }

    engine::Button* m_buResume = nullptr;
    engine::Button* m_buRestart = nullptr;
    engine::Button* m_buLevelSelection = nullptr;
    engine::Button* m_buMenu = nullptr;
    engine::Button* m_buMusic = nullptr;
    engine::Button* m_buSound = nullptr;
    engine::Button* m_buTutorial = nullptr;
    engine::Button* m_buEncyclopedia = nullptr;
    engine::Text* m_txtMusic = nullptr;
    engine::Text* m_txtSound = nullptr;

    void SetButton(engine::Button* pButton);
    // Greys a muted channel's button and names its state ("Music off", "Sound on", ...).
    void RefreshAudioButtons();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
