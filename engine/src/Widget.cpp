/*
 * Works out a widget's rectangle and nearest canvas, and keeps a list of the enabled widgets.
 * OnEnable appends the widget and stores its position in m_index; OnDisable uses that index to
 * remove it without a search, so list and indices must change together.
 */
#include "engine/Widget.h"

#include <cmath>

#include "SystemHooks.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

namespace {
std::vector<Widget*>& Registry() {
    static std::vector<Widget*> widgets = [] {
        std::vector<Widget*> v;
        v.reserve(512);
        return v;
    }();
    return widgets;
}
} // namespace

Rect Widget::layoutRect() const {
    Vector3 p = transform().position();
    Vector3 s = transform().lossyScale();
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    // The position is the centre: size 4 by 2 at (10, 5) gives {8, 4, 4, 2}, also when mirrored by
    // a scale of -1.
    return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

Canvas* Widget::canvas() const { return CanvasAbove(gameObject()); }

Canvas* Widget::CanvasAbove(const GameObject& from) {
    for (const GameObject* go = &from; go; go = go->parent())
        if (Canvas* c = go->GetComponent<Canvas>()) return c;
    return nullptr;
}

const std::vector<Widget*>& Widget::all() { return Registry(); }

void Widget::OnEnable() {
    auto& r = Registry();
    m_index = static_cast<int32_t>(r.size());
    r.push_back(this);
}

void Widget::OnDisable() {
    if (m_index < 0) return;
    auto& r = Registry();
    size_t i = static_cast<size_t>(m_index);
    // The last widget fills the gap, so order is not kept: disabling A in [A, B, C] leaves [C, B].
    r[i] = r.back();
    r[i]->m_index = static_cast<int32_t>(i);
    r.pop_back();
    m_index = -1;
}

namespace widget_system {
void Reset() { Registry().clear(); }
} // namespace widget_system

} // namespace engine
