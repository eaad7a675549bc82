// Fits the 16:9 view into any screen with black bars (letterbox or pillarbox).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class SetViewOfCamera : public engine::Component {
public:
    SetViewOfCamera() { m_usesUpdate = false; }
    // The main camera's viewport for a screen of the given pixel size; (0,0,1,1) at exactly 16:9.
    static engine::Rect ViewportFor(float screenWidth, float screenHeight);
    static void Apply();
    // After the screen changed size: the main camera, when it fits its view, fits it again.
    static void Refit();

protected:
    void Start() override { Apply(); }
};
