/*
 * Keeps the main camera's picture at 16:9 by fitting its viewport into the screen. Apply sets the
 * viewport and, if bars are left over, adds a camera to paint them. Refit only works the viewport
 * out again, so it adds no second one.
 */
#include "game/battle/SetViewOfCamera.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/World.h"

engine::Rect SetViewOfCamera::ViewportFor(float screenWidth, float screenHeight) {
    const float a = screenWidth / screenHeight;
    const float r = 16.f / 9.f;
    if (a > r) {
        // Too wide: bars at the sides. 2400 x 1080 gives w = 1920 / 2400 = 0.8 and x = 0.1.
        float w = (screenHeight * 16.f / 9.f) / screenWidth;
        return {(1.f - w) * 0.5f, 0.f, w, 1.f};
    }
    if (a < r) {
        // Too tall: bars above and below. 1024 x 768 gives h = 576 / 768 = 0.75 and y = 0.125.
        float h = screenWidth * 9.f * 0.0625f / screenHeight;
        return {0.f, (1.f - h) * 0.5f, 1.f, h};
    }
    return {0.f, 0.f, 1.f, 1.f};
}

void SetViewOfCamera::Apply() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    auto w = static_cast<float>(engine::Screen::width());
    auto h = static_cast<float>(engine::Screen::height());
    engine::Rect view = ViewportFor(w, h);
    cam->rect = view;
    if (view == engine::Rect{0.f, 0.f, 1.f, 1.f}) return;
    // A camera behind all others that draws nothing and clears to black paints the bars.
    engine::GameObject* bg = engine::CreateObject("BackgroundCam");
    auto* bars = bg->AddComponent<engine::Camera>();
    bars->depth = -2147483648.f;
    bars->clearFlags = engine::Camera::ClearFlags::SolidColor;
    bars->backgroundColor = {0.f, 0.f, 0.f, 1.f};
    bars->cullingMask = 0;
    bars->useOcclusionCulling = false;
    bars->allowHDR = false;
    bars->allowMSAA = false;
    bars->allowDynamicResolution = false;
}

void SetViewOfCamera::Refit() {
    engine::Camera* cam = engine::Camera::main();
    // Leaves a main camera without this component alone.
    if (cam && cam->GetComponent<SetViewOfCamera>())
        cam->rect =
            ViewportFor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}
