/*
 * Converts between screen pixels and world positions for orthographic cameras, and keeps the
 * registry of enabled ones. OnEnable and OnDisable maintain that list in enabling order, which
 * decides the fallback for main().
 */
#include "engine/Camera.h"

#include <algorithm>

#include "SystemHooks.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"

namespace engine {

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras = [] {
        std::vector<Camera*> v;
        v.reserve(16);
        return v;
    }();
    return cameras;
}
} // namespace

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // rect holds fractions of the screen: a width of 0.5 on a screen 800 wide gives 400 pixels.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0.f ? p.width / p.height : 1.f;
}

bool Camera::ViewportContains(Vector2 s) const {
    Rect p = pixelRect();
    return s.x >= p.x && s.x <= p.x + p.width && s.y >= p.y && s.y <= p.y + p.height;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect p = pixelRect();
    if (p.width <= 0.f || p.height <= 0.f) return transform().position();
    Vector3 cam = transform().position();
    float u = (screen.x - p.x) / p.width, v = (screen.y - p.y) / p.height;
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // u and v run from 0 to 1 across the viewport and are mapped to -1 to 1. With orthographicSize
    // 5 and aspect 2, halfW is 10, so u = 0.75 lands 5 units right of the camera.
    return {cam.x + (2.f * u - 1.f) * halfW, cam.y + (2.f * v - 1.f) * halfH, cam.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Rect p = pixelRect();
    Vector3 cam = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // A view without extent would divide by zero below, so the viewport corner is returned.
    if (halfH <= 0.f || halfW <= 0.f) return {p.x, p.y, world.z - cam.z};
    float u = ((world.x - cam.x) / halfW + 1.f) * 0.5f, v = ((world.y - cam.y) / halfH + 1.f) * 0.5f;
    return {p.x + u * p.width, p.y + v * p.height, world.z - cam.z};
}

Camera* Camera::main() {
    const auto& all = Registry();
    for (Camera* c : all)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    // With no tagged camera, the one enabled earliest is used.
    return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() { std::erase(Registry(), this); }

namespace camera_system {
void Reset() { Registry().clear(); }
} // namespace camera_system

} // namespace engine
