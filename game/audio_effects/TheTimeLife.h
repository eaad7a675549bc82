// A frame-counted life timer (scaled time) that deactivates or destroys its object; on a laser
// beam it also sounds the shot each time the beam is shown.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Weak.h"

class ThePlayer;

class TheTimeLife : public engine::Component {
public:
    enum class TYPE : int32_t { Destroy = 0, Actice = 1 };

    TYPE m_eType = TYPE::Destroy;
    float m_fTimeLife = 1.f; // seconds
    float m_fTime = 0.f;     // seconds left
    engine::Weak<ThePlayer> pThePlayer;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
};
