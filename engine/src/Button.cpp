#include "engine/Button.h"

#include "SystemHooks.h"
#include "engine/GameObject.h"

namespace engine {

ButtonClickedEvent::List& ButtonClickedEvent::Writable() {
    if (!m_listeners)
        m_listeners = std::make_shared<List>();
    else if (m_listeners.use_count() > 1)
        m_listeners = std::make_shared<List>(*m_listeners); // a click runs over the old one
    return *m_listeners;
}

void ButtonClickedEvent::Invoke() const {
    // Held, since a handler may change the list (a popup clearing its own buttons).
    const std::shared_ptr<const List> listeners = m_listeners;
    if (!listeners) return;
    for (const auto& fn : *listeners)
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
