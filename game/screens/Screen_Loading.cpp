#include "game/screens/Screen_Loading.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/World.h"

void Screen_Loading::OnEnable() { gameObject().SetAsLastSibling(); }

void Screen_Loading::Update() {
    m_fTime -= engine::Time::deltaTime();
    if (m_fTime <= 0.f) engine::Destroy(&gameObject());
    // Alpha above 1 draws as opaque, so the fade itself takes the last second only.
    if (auto* image = GetComponent<engine::Image>()) image->color = {0.f, 0.f, 0.f, m_fTime};
}
