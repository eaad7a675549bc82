#include "game/ui/KeyboardShortcuts.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Widget.h"
#include "engine/World.h"

namespace {

// Sibling indices from the root down: comparing two gives the drawing order.
std::vector<size_t> HierarchyPath(const engine::GameObject& go) {
    std::vector<size_t> out;
    for (const engine::GameObject* cur = &go; cur; cur = cur->parent()) {
        const auto& siblings = cur->parent() ? cur->parent()->children() : engine::Runtime::Current().roots();
        out.push_back(static_cast<size_t>(std::find(siblings.begin(), siblings.end(), cur) - siblings.begin()));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

// A key presses only what the player could press: a button a popup covers stays unpressed.
bool KeyboardShortcuts::Reachable(engine::Button& b) {
    engine::Canvas* canvas = b.canvas();
    if (!canvas || canvas->renderMode != engine::Canvas::RenderMode::ScreenSpace) return true;
    const engine::Rect r = b.layoutRect();
    return engine::UiRaycast(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f})) == &b;
}

bool KeyboardShortcuts::PressNamed(const char* name) {
    engine::GameObject* go = engine::FindObject(name);
    return Press(go ? go->GetComponent<engine::Button>() : nullptr);
}

namespace {

bool ClickNamed(const char* name) { return KeyboardShortcuts::PressNamed(name); }

// Names a popup's way out goes by, best first: a tutorial's buBack turns the page back, so its
// buSkip is the one that leaves.
constexpr const char* kCloseNames[] = {"m_buCloseAd", "buClose", "buSkip", "m_buResume", "m_buBack", "buBack"};

int32_t CloseRank(const std::string& name) {
    for (size_t i = 0; i < std::size(kCloseNames); ++i)
        if (name == kCloseNames[i]) return static_cast<int32_t>(i);
    return -1;
}

// The child of the canvas object that holds the widget: the popup (or panel) it belongs to.
const engine::GameObject* PanelOf(const engine::GameObject& go, const engine::Canvas* canvas) {
    const engine::GameObject* cur = &go;
    const engine::GameObject* root = canvas ? &canvas->gameObject() : nullptr;
    while (cur->parent() && cur->parent() != root) cur = cur->parent();
    return cur;
}

void StartOrPause() {
    engine::GameObject* start = engine::FindObject("m_buStartGame");
    if (!(start && ClickNamed("m_buStartGame"))) ClickNamed("m_buPause");
}

void CloseOrPause() {
    engine::Button* close = KeyboardShortcuts::TopCloseButton();
    if (!(close && close->Click())) ClickNamed("m_buPause");
}

} // namespace

const std::vector<KeyboardShortcuts::Shortcut>& KeyboardShortcuts::Table() {
    using engine::KeyCode;
    static const std::vector<Shortcut> table = {
        {KeyCode::Space, &StartOrPause},
        {KeyCode::F, [] { ClickNamed("m_buFastSpeed"); }},
        {KeyCode::Escape, &CloseOrPause},
        {KeyCode::LeftArrow, [] { ClickNamed("buBoardLeft"); }},
        {KeyCode::RightArrow, [] { ClickNamed("buBoardRight"); }},
    };
    return table;
}

bool KeyboardShortcuts::Press(engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && Reachable(*button) && button->Click();
}

void KeyboardShortcuts::Update() {
    if (!engine::Input::anyKeyDown()) return;
    for (const Shortcut& s : Table())
        if (engine::Input::GetKeyDown(s.key)) s.press();
}

engine::Button* KeyboardShortcuts::TopCloseButton() {
    struct Candidate {
        engine::Button* button;
        int32_t order;
        std::vector<size_t> path;
    };
    std::vector<Candidate> found;
    const Candidate* top = nullptr;
    for (engine::Widget* w : engine::Widget::all()) {
        auto* b = dynamic_cast<engine::Button*>(w);
        if (!b || !b->interactable || CloseRank(b->gameObject().name()) < 0) continue;
        engine::Canvas* canvas = b->canvas();
        found.push_back({b, canvas ? canvas->sortingOrder : 0, HierarchyPath(b->gameObject())});
    }
    for (const Candidate& c : found)
        if (!top || c.order > top->order || (c.order == top->order && top->path < c.path)) top = &c;
    if (!top) return nullptr;
    // A popup with no way out of its own (one that asks a question) may lie over this one: then
    // nothing under it is closed.
    const engine::GameObject* panel = PanelOf(top->button->gameObject(), top->button->canvas());
    if (const engine::GameObject* parent = panel->parent()) {
        const auto& siblings = parent->children();
        for (auto it = siblings.rbegin(); it != siblings.rend() && *it != panel; ++it)
            if ((*it)->activeSelf() && !(*it)->pendingDestroy()) return nullptr;
    }
    // The top-most popup's own way out, whichever of its buttons that is.
    engine::Button* best = top->button;
    for (const Candidate& c : found) {
        if (PanelOf(c.button->gameObject(), c.button->canvas()) != panel) continue;
        if (CloseRank(c.button->gameObject().name()) < CloseRank(best->gameObject().name())) best = c.button;
    }
    return best;
}
