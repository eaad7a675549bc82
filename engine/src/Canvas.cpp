/*
 * Maps screen points to canvas layout space and finds the button under a point. UiRaycast picks
 * the topmost raycast-blocking widget that contains the point, then walks up its parents to a
 * button. Drawing order comes from the canvas sorting order first and the hierarchy second.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Widget.h"

namespace engine {

float Canvas::ScaleFactor() {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The smaller ratio makes the whole reference area fit: a screen 2 times as wide and 1.5 times
    // as high scales by 1.5.
    return std::min(w / kReferenceSize.x, h / kReferenceSize.y);
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) {
    Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    float k = ScaleFactor();
    // Canvas space has its origin at the screen centre. A screen of zero size has no scale to
    // divide by and gives the origin.
    return k > 0.f ? (screen - centre) / k : Vector2{};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) {
    Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    return centre + canvas * ScaleFactor();
}

bool Canvas::ScreenToLayout(Vector2 screen, Vector2& out) const {
    if (renderMode == RenderMode::ScreenSpace) {
        out = ScreenToCanvas(screen);
        return true;
    }
    const Camera* cam = worldCamera.Get();
    if (!cam) cam = Camera::main();
    if (!cam) return false;
    out = cam->ScreenToWorldPoint(Vector3(screen)).xy();
    return true;
}

namespace {

bool RectContains(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Sibling indices from the root down; comparing two paths gives drawing order.
void HierarchyPath(const GameObject& go, std::vector<size_t>& out) {
    // The buffer is cleared and not replaced, so its capacity serves the next widget.
    out.clear();
    for (const GameObject* cur = &go; cur; cur = cur->parent()) {
        const auto& siblings = cur->parent() ? cur->parent()->children() : Runtime::Current().roots();
        auto it = std::find(siblings.begin(), siblings.end(), cur);
        out.push_back(static_cast<size_t>(it - siblings.begin()));
    }
    std::reverse(out.begin(), out.end());
}

struct Candidate {
    Widget* widget = nullptr;
    int32_t sortingOrder = 0;
    std::vector<size_t> path;

    bool DrawnAbove(const Candidate& o) const {
        if (sortingOrder != o.sortingOrder) return sortingOrder > o.sortingOrder;
        // The later path is drawn on top: {0, 2} beats {0, 1}, and a child {0, 1, 0} beats its
        // parent {0, 1}, since a prefix sorts first.
        return std::lexicographical_compare(o.path.begin(), o.path.end(), path.begin(), path.end());
    }
};

// The nearest button going up decides alone: if it is disabled or not interactable the result is
// null, and no button further up is tried.
Button* ReceivingButton(GameObject& hit) {
    for (GameObject* go = &hit; go; go = go->parent())
        if (Button* b = go->GetComponent<Button>()) return (b->interactable && b->isActiveAndEnabled()) ? b : nullptr;
    return nullptr;
}

} // namespace

Button* UiRaycast(Vector2 screenPoint) {
    Candidate best, cur;
    // Widgets come in panels: siblings share the canvas above their parent, and every widget of
    // a canvas maps the point alike, so both are remembered from the widget before.
    const GameObject* lastParent = nullptr;
    Canvas* parentCanvas = nullptr;
    const Canvas* lastCanvas = nullptr;
    bool lastMapped = false;
    Vector2 lastPoint;
    for (Widget* w : Widget::all()) {
        if (!w->blocksRaycasts()) continue;
        const GameObject& go = w->gameObject();
        Canvas* canvas = go.GetComponent<Canvas>();
        // A canvas on the widget's own object takes precedence over one above it.
        if (!canvas && go.parent()) {
            if (go.parent() != lastParent) {
                lastParent = go.parent();
                parentCanvas = Widget::CanvasAbove(*lastParent);
            }
            canvas = parentCanvas;
        }
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (canvas != lastCanvas) {
            lastCanvas = canvas;
            lastMapped = canvas->ScreenToLayout(screenPoint, lastPoint);
        }
        const Vector2 p = lastPoint;
        if (!lastMapped || !RectContains(w->layoutRect(), p)) continue;
        cur.widget = w;
        cur.sortingOrder = canvas->sortingOrder;
        HierarchyPath(w->gameObject(), cur.path);
        // Swapping hands the old best's path buffer to cur, which is overwritten in the next
        // round.
        if (!best.widget || cur.DrawnAbove(best)) std::swap(best, cur);
    }
    // Only the topmost widget counts, so one without a button still blocks the buttons beneath it.
    return best.widget ? ReceivingButton(best.widget->gameObject()) : nullptr;
}

} // namespace engine
