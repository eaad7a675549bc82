#include "engine/Button.h"

#include "SystemHooks.h"
#include "engine/GameObject.h"

namespace engine {

void ButtonClickedEvent::Invoke() const {
    // A copy, since a handler may change the list (a popup clearing its own buttons).
    std::vector<std::function<void()>> listeners = m_listeners;
    for (auto& fn : listeners)
        if (fn) fn();
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    recorder_system::Clicked(*this);
    onClick.Invoke();
    return true;
}

Rect Button::layoutRect() const {
    if (size.x != 0.f || size.y != 0.f) return Widget::layoutRect();
    const Image* graphic = targetGraphic.Get();
    if (!graphic) graphic = GetComponent<Image>();
    return graphic ? graphic->layoutRect() : Widget::layoutRect();
}

} // namespace engine
