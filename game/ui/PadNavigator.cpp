/*
 * Lets a pad, or Tab and Return, move a focus over buttons and registered targets and press what
 * it marks. Each frame Update collects the targets, settles whether the focus is inside the
 * field's panel, routes the presses to the field or the menu handlers, and draws the ring last.
 * Spots are rebuilt for each use and point into that frame's target list, so only the button
 * handle and the target id carry the focus over to the next frame.
 */
#include "game/ui/PadNavigator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Widget.h"
#include "engine/World.h"
#include "game/foundation/Require.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/TheUIManager.h"

namespace {

using engine::PadButton;
using engine::Vector2;

std::function<void(std::vector<PadNavigator::Target>&)> g_targets;
// Not owned, and used from Update on later frames: whoever registers a field must pass null to
// SetField before the field is destroyed.
PadNavigator::Field* g_field = nullptr;

// A direction reaches what lies within 60 degrees of it.
constexpr float kConeCos = 0.5f;
// The ring stands this far (canvas units) outside what it marks; its bars' thickness.
constexpr float kRingMargin = 10.f;
constexpr float kBright = 6.f, kDark = 12.f;

constexpr std::pair<PadButton, Vector2> kDirections[] = {{PadButton::Up, {0.f, 1.f}},
                                                         {PadButton::Down, {0.f, -1.f}},
                                                         {PadButton::Left, {-1.f, 0.f}},
                                                         {PadButton::Right, {1.f, 0.f}}};

// The root itself counts as being under it.
bool Under(const engine::GameObject& go, const engine::GameObject* root) {
    for (const engine::GameObject* cur = &go; cur; cur = cur->parent())
        if (cur == root) return true;
    return false;
}

// Reading order: top to bottom, then left to right.
bool Before(Vector2 a, Vector2 b) {
    // Heights within 8 units count as one row: y 500 and 495 are ordered by x, while 500 comes
    // before 480 whatever their x.
    if (std::fabs(a.y - b.y) > 8.f) return a.y > b.y;
    return a.x < b.x;
}

} // namespace

void PadNavigator::SetTargets(std::function<void(std::vector<Target>&)> provider) { g_targets = std::move(provider); }

void PadNavigator::SetField(Field* field) { g_field = field; }

// While this holds, directions and A go to the field and the ring is hidden; an open popup or an
// entered panel hands them to the menu code.
bool PadNavigator::onField() const { return g_field && !PopUpIsShowing() && !m_inPanel; }

void PadNavigator::Start() {
    // A canvas of its own over every other: a child of the popups' canvas would count as a popup.
    engine::GameObject* holder = engine::CreateObject("PadFocus");
    // The focus object has to outlive scene changes, since Start builds the ring only once.
    engine::DontDestroyOnLoad(holder);
    holder->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    engine::GameObject* ring = engine::CreateObject("PadFocusRing", holder);
    // Bars rather than one stretched picture: the frame keeps its thickness around any button.
    for (const char* edge : {"T", "B", "L", "R"})
        for (bool bright : {false, true}) {
            // The dark bar is created before the bright one of the same edge, so the bright one
            // lies over it: 6 units on 12 leave a dark rim of 3 on either side. DrawRing reads
            // these names back.
            auto* bar = engine::CreateObject(std::string(bright ? "Bright" : "Dark") + edge, ring)
                            ->AddComponent<engine::Image>();
            bar->sprite = engine::Resources::LoadSprite("UI/Dim");
            bar->color = bright ? engine::Color{1.f, 0.86f, 0.25f, 1.f} : engine::Color{0.1f, 0.1f, 0.12f, 0.9f};
            // A bar can lie over a neighbouring button's centre; if it took raycasts, Reachable
            // would refuse that button.
            bar->raycastTarget = false;
        }
    ring->SetActive(false);
    m_ring.reset(ring);
}

std::vector<PadNavigator::Spot> PadNavigator::Candidates(const std::vector<Target>& targets) const {
    // Null means the whole screen is open to the focus. Inside a panel only its own buttons
    // qualify, and the registered targets are left out.
    const engine::GameObject* panel = m_inPanel && g_field ? g_field->OpenPanel() : nullptr;
    std::vector<Spot> out;
    for (engine::Widget* w : engine::Widget::all()) {
        auto* b = dynamic_cast<engine::Button*>(w);
        if (!b || !b->interactable || !b->isActiveAndEnabled() || !KeyboardShortcuts::Reachable(*b)) continue;
        if (panel && !Under(b->gameObject(), panel)) continue;
        const engine::Rect r = b->layoutRect();
        // Buttons are brought to screen coordinates so they can be sorted together with the
        // targets; DrawRing converts back to canvas units.
        const Vector2 lo = engine::Canvas::CanvasToScreen({r.x, r.y});
        const Vector2 hi = engine::Canvas::CanvasToScreen({r.x + r.width, r.y + r.height});
        out.push_back({b, nullptr, (lo + hi) * 0.5f, hi - lo});
    }
    if (!panel)
        for (const Target& t : targets) out.push_back({nullptr, &t, t.centre, t.size});
    std::sort(out.begin(), out.end(), [](const Spot& a, const Spot& b) { return Before(a.centre, b.centre); });
    return out;
}

// Writes both fields each time, so focusing a target clears the button and the other way round.
void PadNavigator::Focus(const Spot& s) {
    m_button.reset(s.button);
    m_target = s.target ? s.target->id : nullptr;
}

void PadNavigator::Step(Vector2 d, const std::vector<Spot>& spots) {
    const auto now = Find(spots);
    // With no valid focus, the press is spent on reaching the first spot in reading order rather
    // than on moving.
    if (now == spots.end()) {
        if (!spots.empty()) Focus(spots.front());
        return;
    }
    const Spot* best = nullptr;
    float bestScore = 0.f;
    for (const Spot& s : spots) {
        const Vector2 v = s.centre - now->centre;
        const float dist = v.magnitude();
        // A spot at the same centre has no direction, and its zero distance would be divided by
        // below.
        if (&s == &*now || dist <= 0.f) continue;
        const float along = (v.x * d.x + v.y * d.y) / dist;
        if (along < kConeCos) continue;
        // Near and straight ahead first.
        const float score = dist * (2.f - along);
        // Straight ahead at 100 scores 100 * (2 - 1) = 100; 80 away at 60 degrees scores 80 * 1.5
        // = 120, so the farther but straighter spot wins.
        if (!best || score < bestScore) best = &s, bestScore = score;
    }
    if (best) Focus(*best);
}

std::vector<PadNavigator::Spot>::const_iterator PadNavigator::Find(const std::vector<Spot>& spots) const {
    return std::find_if(spots.begin(), spots.end(), [this](const Spot& s) {
        // The null checks matter: without them a target's empty button would equal an empty focus
        // handle and match.
        return (s.button && s.button == m_button.Get()) || (s.target && s.target->id == m_target);
    });
}

// Uses g_field unchecked, so it may be called only while onField() is true.
void PadNavigator::OnFieldPress() {
    using engine::Input;
    for (const auto& [button, d] : kDirections)
        if (Input::GetPadDown(button)) g_field->Move(d);
    if (Input::GetPadDown(PadButton::A)) {
        // A enters an open panel. The old button is forgotten, so DrawRing puts the focus on the
        // panel's first button in the same frame. With no panel open, the field gets a Move with a
        // zero direction instead.
        if (g_field->OpenPanel()) {
            m_inPanel = true;
            m_button.reset();
        } else {
            g_field->Move({0.f, 0.f});
        }
    } else if (Input::GetPadDown(PadButton::B)) {
        g_field->Back();
    }
}

void PadNavigator::OnMenuPress(const std::vector<Target>& targets) {
    using engine::Input;
    const std::vector<Spot> spots = Candidates(targets);
    for (const auto& [button, d] : kDirections)
        if (Input::GetPadDown(button)) Step(d, spots);
    if (Input::GetPadDown(PadButton::A)) {
        const auto now = Find(spots);
        if (now == spots.end()) return;
        if (now->button) KeyboardShortcuts::Press(now->button);
        if (now->target && now->target->press) now->target->press();
    } else if (Input::GetPadDown(PadButton::B)) {
        // B first takes the focus out of the panel, and only a further press closes a popup.
        if (m_inPanel)
            m_inPanel = false;
        else if (engine::Button* close = KeyboardShortcuts::TopCloseButton())
            close->Click();
    }
}

// Start and X mean the same wherever the focus is.
void PadNavigator::OnBattleButtons() {
    using engine::Input;
    if (Input::GetPadDown(PadButton::Start)) {
        // The navigator lives on the popup manager's own object: the manager is always there.
        const TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager");
        engine::GameObject* pause = ui ? ui->GetPoup(TheUIManager::SCREEN::pause) : nullptr;
        engine::Button* close = KeyboardShortcuts::TopCloseButton();
        // Start closes the pause popup when it is up and otherwise tries m_buPause, which
        // PressNamed refuses while something covers it.
        if (pause && pause->activeInHierarchy() && close)
            close->Click();
        else
            KeyboardShortcuts::PressNamed("m_buPause");
    }
    // X starts the game if that button takes the press; only otherwise does it reach the speed
    // button.
    if (Input::GetPadDown(PadButton::X) && !KeyboardShortcuts::PressNamed("m_buStartGame"))
        KeyboardShortcuts::PressNamed("m_buFastSpeed");
}

void PadNavigator::Cycle(int32_t step, const std::vector<Spot>& spots) {
    if (spots.empty()) return;
    const auto n = static_cast<int32_t>(spots.size());
    const auto now = Find(spots);
    // Adding n before the second remainder keeps a backward step positive: from 0 of 5, (-1 % 5 +
    // 5) % 5 = 4. Without a focus, going forward begins at the first spot and going back at the
    // last.
    const int32_t next =
        now == spots.end() ? (step > 0 ? 0 : n - 1) : ((static_cast<int32_t>(now - spots.begin()) + step) % n + n) % n;
    Focus(spots[static_cast<size_t>(next)]);
}

void PadNavigator::OnMenuKeys(const std::vector<Target>& targets) {
    using engine::Input;
    using engine::KeyCode;
    const std::vector<Spot> spots = Candidates(targets);
    if (Input::GetKeyDown(KeyCode::Tab, engine::KeyMod::None)) Cycle(1, spots);
    if (Input::GetKeyDown(KeyCode::Tab, engine::KeyMod::Shift)) Cycle(-1, spots);
    if (Input::GetKeyDown(KeyCode::Return)) {
        const auto now = Find(spots);
        if (now == spots.end()) return;
        if (now->button) KeyboardShortcuts::Press(now->button);
        if (now->target && now->target->press) now->target->press();
    }
}

void PadNavigator::Update() {
    const bool pressed = engine::Input::anyPadDown();
    // Keys walk the menus and popups too; a battle's field keeps its own keys (Tab over the spots).
    const bool keyed =
        engine::Input::anyKeyDown() && !(g_field && !PopUpIsShowing()) &&
        (engine::Input::GetKeyDown(engine::KeyCode::Tab) || engine::Input::GetKeyDown(engine::KeyCode::Return));
    // Keys walk all the reachable spots, not just the panel's.
    if (keyed) m_inPanel = false;
    // Stays true once set: no ring appears until the first pad press or menu key.
    m_used = m_used || pressed || keyed;
    if (!m_used) return;

    std::vector<Target> targets;
    if (g_targets && !PopUpIsShowing()) g_targets(targets);
    // Must come before the routing, because onField() reads this flag; if it stayed set after the
    // panel closed, presses would keep going to the menu code.
    if (m_inPanel && (!g_field || PopUpIsShowing() || !g_field->OpenPanel())) m_inPanel = false;
    if (pressed) {
        if (onField())
            OnFieldPress();
        else
            OnMenuPress(targets);
        OnBattleButtons();
    }
    if (keyed) OnMenuKeys(targets);
    // Candidates are gathered anew, as the presses above may have opened or closed something.
    DrawRing(Candidates(targets));
}

void PadNavigator::DrawRing(const std::vector<Spot>& spots) {
    engine::GameObject* ring = m_ring.Get();
    if (!ring) return;
    const Spot* at = nullptr;
    if (!onField()) {
        auto now = Find(spots);
        // A focus that went away (its popup closed, the panel changed) moves to the first one.
        if (now == spots.end() && !spots.empty()) Focus(*(now = spots.begin()));
        if (now != spots.end()) at = &*now;
    }
    if (!at) {
        if (ring->activeSelf()) ring->SetActive(false);
        return;
    }
    const Vector2 c = engine::Canvas::ScreenToCanvas(at->centre);
    // Half the size in canvas units plus the margin: 200 pixels at a scale of 2 give 50 + 10 = 60.
    const Vector2 half = at->size * (0.5f / engine::Canvas::ScaleFactor()) + Vector2{kRingMargin, kRingMargin};
    ring->transform().position({c.x, c.y, 0.f});
    for (engine::GameObject* bar : ring->children()) {
        // The names given in Start tell the bars apart: the front gives the thickness, the last
        // letter the edge.
        const bool bright = bar->name()[0] == 'B' && bar->name()[1] == 'r';
        const float t = bright ? kBright : kDark;
        const char edge = bar->name().back();
        const bool across = edge == 'T' || edge == 'B';
        const float sign = edge == 'T' || edge == 'R' ? 1.f : -1.f;
        bar->transform().localPosition(across ? engine::Vector3{0.f, sign * half.y, 0.f}
                                              : engine::Vector3{sign * half.x, 0.f, 0.f});
        // Each bar is longer by its own thickness, so the corners close: with a half width of 60
        // and a thickness of 6 it spans 126, reaching the outer sides of the upright bars.
        bar->GetComponent<engine::Image>()->size = across ? Vector2{half.x * 2.f + t, t} : Vector2{t, half.y * 2.f + t};
    }
    if (!ring->activeSelf()) ring->SetActive(true);
}
