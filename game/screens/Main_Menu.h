// The loading scene's controller: fills the bar, waits at least 5 seconds and until the
// first-run copy of the star files is done, then opens the world selection.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

class Main_Menu : public engine::Component {
public:
    float m_fTimeWait = 4.f; // seconds over which the bar fills
    float fCounTime = 5.f;   // seconds left of the bar animation
    engine::Image* imaTimeBar = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine IeLoading(float fMinimumWait);
};
