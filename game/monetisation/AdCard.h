// The full-screen advertisement card of the simulated ad networks: shown while an ad is on
// display, with what it is and a close button. The card only mirrors the networks' state; closing
// it closes the ad, whose callbacks then reach the ads manager on a later frame.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class AdCard : public engine::Component {
public:
    engine::GameObject* m_objCard = nullptr;
    engine::Text* m_txtTitle = nullptr;
    engine::Text* m_txtInfo = nullptr;
    engine::Button* m_buCloseAd = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh(bool showing, int32_t second, bool earned);
    bool m_wasShowing = false;
    int32_t m_lastSecond = -1;
    bool m_lastEarned = false;
};
