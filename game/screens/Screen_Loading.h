// The fade-in overlay: a black image over the scene that stays opaque until its last second,
// then fades out and removes itself.
#pragma once

#include "engine/Component.h"

class Screen_Loading : public engine::Component {
public:
    float m_fTime = 0.f; // seconds of scaled time the overlay lasts

protected:
    void OnEnable() override;
    void Update() override;
};
