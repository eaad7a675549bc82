#include "game/ui/UiScale.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Runtime.h"
#include "engine/Widget.h"
#include "game/ui/TheUIManager.h"

namespace {

using engine::Rect;
using engine::Vector2;

uint32_t g_version = 1;
// What the scene's canvas covers at the chosen size beyond the strips, for the popups to keep
// off; and a count of its changes.
std::vector<Rect> g_keepOut;
uint32_t g_keepOutVersion = 1;

constexpr Vector2 kHalf{engine::Canvas::kReferenceSize.x * 0.5f, engine::Canvas::kReferenceSize.y * 0.5f};
// Groups kept apart at 100 % stay at least this far apart (canvas units) when they grow.
constexpr float kGap = 1.f;
// Popups lie over a scene whose strips along the top (the battle's counters, the ad banner) and
// the bottom (the start hint) they cannot know of: a popup grows into a strip no further than it
// reached at 100 %.
constexpr float kTopStrip = 90.f;
constexpr float kBottomStrip = 80.f;

bool Covers(const Rect& r) {
    return r.width >= engine::Canvas::kReferenceSize.x * 0.99f && r.height >= engine::Canvas::kReferenceSize.y * 0.99f;
}

} // namespace

Rect UiScaler::Extent(const engine::GameObject& go) {
    std::vector<engine::Widget*> widgets;
    go.GetComponentsInChildren<engine::Widget>(widgets, true);
    bool any = false;
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    for (const engine::Widget* w : widgets) {
        const Rect r = w->layoutRect();
        if (Covers(r)) continue;
        if (!any) x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
        any = true;
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{0.f, 0.f, 0.f, 0.f};
}

namespace {

bool Meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& r) {
    return r.x >= -kHalf.x - 1e-3f && r.y >= -kHalf.y - 1e-3f && r.x + r.width <= kHalf.x + 1e-3f &&
           r.y + r.height <= kHalf.y + 1e-3f;
}

struct Axis {
    float lo = 0.f, hi = 0.f; // the spread this axis allows
    bool ok = true;
};

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// The spreads of the groups' centres (x and y) that keep every group of the scope inside the
// reference area (off the strips for a popup) and apart from the ones it was apart from, with
// each group `s` times its size.
std::array<Axis, 2> Spreads(const std::vector<UiScaler::Group>& groups, const std::vector<size_t>& scope, float s,
                            bool popup) {
    std::array<Axis, 2> axes;
    for (Axis& a : axes) a.hi = 1e9f;
    // A hair inside the edge, so that rounding never puts a group over it.
    const float hiLimit[2] = {kHalf.x - 0.5f, kHalf.y - 0.5f}, loLimit[2] = {-hiLimit[0], -hiLimit[1]};
    for (size_t i : scope) {
        const Rect& r = groups[i].baseRect;
        const Vector2 c = Centre(r);
        const float centre[2] = {c.x, c.y}, half[2] = {r.width * 0.5f, r.height * 0.5f};
        float lo[2] = {loLimit[0], loLimit[1]}, hi[2] = {hiLimit[0], hiLimit[1]};
        if (popup) {
            hi[1] = std::max(kHalf.y - kTopStrip, r.y + r.height);
            lo[1] = std::min(-kHalf.y + kBottomStrip, r.y);
        }
        // One already over the edge at 100 % is not held to it.
        for (int k = 0; k < 2 && Inside(r); ++k) {
            // Both edges: centre * m + half * s <= hi and centre * m - half * s >= lo.
            const float up = hi[k] - half[k] * s, down = lo[k] + half[k] * s;
            if (std::fabs(centre[k]) < 1e-3f) {
                axes[k].ok = axes[k].ok && up >= -1e-3f && down <= 1e-3f;
            } else if (centre[k] > 0.f) {
                axes[k].hi = std::min(axes[k].hi, up / centre[k]);
                axes[k].lo = std::max(axes[k].lo, down / centre[k]);
            } else {
                axes[k].hi = std::min(axes[k].hi, down / centre[k]);
                axes[k].lo = std::max(axes[k].lo, up / centre[k]);
            }
        }
        for (size_t j : scope) {
            if (j <= i || Meet(r, groups[j].baseRect)) continue;
            const Rect& q = groups[j].baseRect;
            const Vector2 d = Centre(q) - c;
            // Kept apart along the axis they were most apart on: that needs the least spread.
            const float rx = std::fabs(d.x) / ((r.width + q.width) * 0.5f);
            const float ry = std::fabs(d.y) / ((r.height + q.height) * 0.5f);
            const int k = rx >= ry ? 0 : 1;
            const float need = (k == 0 ? r.width + q.width : r.height + q.height) * 0.5f * s + kGap;
            axes[k].lo = std::max(axes[k].lo, need / std::fabs(k == 0 ? d.x : d.y));
        }
    }
    for (Axis& a : axes) a.ok = a.ok && a.lo <= a.hi + 1e-5f;
    return axes;
}

// Where a group of the scope lands at scale `s` with the centres spread as `axes` allow.
Rect Landed(const UiScaler::Group& g, float s, const std::array<Axis, 2>& axes) {
    const Rect& r = g.baseRect;
    const Vector2 c = Centre(r);
    const float mx = std::clamp(s, axes[0].lo, axes[0].hi), my = std::clamp(s, axes[1].lo, axes[1].hi);
    return Rect{c.x * mx - r.width * 0.5f * s, c.y * my - r.height * 0.5f * s, r.width * s, r.height * s};
}

bool Fits(const std::vector<UiScaler::Group>& groups, const std::vector<size_t>& scope, float s, bool popup) {
    const std::array<Axis, 2> axes = Spreads(groups, scope, s, popup);
    if (!axes[0].ok || !axes[1].ok) return false;
    if (!popup) return true;
    // A popup keeps off what the scene's canvas covers, unless it lay over it at 100 % already.
    for (size_t i : scope)
        for (const Rect& q : g_keepOut)
            if (!Meet(groups[i].baseRect, q) && Meet(Landed(groups[i], s, axes), q)) return false;
    return true;
}

} // namespace

namespace UiScale {

int32_t Percent() {
    const int32_t stored = engine::KeyValueStore::Instance().GetInt(kPrefKey, 100);
    return std::find(kChoices.begin(), kChoices.end(), stored) != kChoices.end() ? stored : 100;
}

void SetPercent(int32_t percent) {
    if (std::find(kChoices.begin(), kChoices.end(), percent) == kChoices.end()) return;
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    store.SetInt(kPrefKey, percent);
    store.Save();
    ++g_version;
    std::vector<UiScaler*> scalers;
    for (engine::GameObject* root : engine::Runtime::Current().roots())
        root->GetComponentsInChildren<UiScaler>(scalers, true);
    // The scene canvases first: the popups keep off what they cover at the new size.
    std::stable_partition(scalers.begin(), scalers.end(),
                          [](const UiScaler* s) { return s->GetComponent<TheUIManager>() == nullptr; });
    for (UiScaler* s : scalers) s->LayOut(static_cast<float>(percent) / 100.f);
}

int32_t Next(int32_t percent) {
    auto at = std::find(kChoices.begin(), kChoices.end(), percent);
    if (at == kChoices.end() || ++at == kChoices.end()) return kChoices.front();
    return *at;
}

uint32_t Version() { return g_version; }

void SetKeepOut(std::vector<engine::Rect> rects) {
    g_keepOut = std::move(rects);
    ++g_keepOutVersion;
}

uint32_t KeepOutVersion() { return g_keepOutVersion; }

} // namespace UiScale

void UiScaler::Start() {
    m_version = UiScale::Version();
    m_keepOutVersion = UiScale::KeepOutVersion();
    if (UiScale::Percent() != 100) LayOut(static_cast<float>(UiScale::Percent()) / 100.f);
}

void UiScaler::Update() {
    // Most frames change neither version; only then is the object's component list searched.
    if (m_version == UiScale::Version() && m_keepOutVersion == UiScale::KeepOutVersion()) return;
    if (m_version == UiScale::Version() && !GetComponent<TheUIManager>()) return;
    m_version = UiScale::Version();
    m_keepOutVersion = UiScale::KeepOutVersion();
    LayOut(static_cast<float>(UiScale::Percent()) / 100.f);
}

void UiScaler::Collect() {
    m_collected = true;
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas || canvas->renderMode != engine::Canvas::RenderMode::ScreenSpace) return;
    const bool popups = GetComponent<TheUIManager>() != nullptr;
    auto add = [this](engine::GameObject& go, int32_t scope) {
        const Rect r = UiScaler::Extent(go);
        if (r.width <= 0.f) return;
        m_groups.push_back({engine::Weak<engine::GameObject>(&go), go.transform().position(),
                            go.transform().localScale(), r, scope, 1.f});
    };
    // A plain holder as wide as half the screen or more stands for its children, unless one of
    // them is the board the others lie on (then it is a panel, one group).
    auto onBoard = [](const engine::GameObject& go, const Rect& extent) {
        for (const engine::GameObject* child : go.children()) {
            const Rect r = UiScaler::Extent(*child);
            if (r.width * r.height >= 0.8f * extent.width * extent.height) return true;
        }
        return false;
    };
    auto split = [&](auto& self, engine::GameObject& go) -> void {
        const Rect extent = UiScaler::Extent(go);
        if (!go.GetComponent<engine::Widget>() && extent.width >= kHalf.x && !onBoard(go, extent)) {
            for (engine::GameObject* child : go.children()) self(self, *child);
            return;
        }
        add(go, 0);
    };
    int32_t scope = 0;
    for (engine::GameObject* child : gameObject().children()) {
        if (popups)
            add(*child, ++scope);
        else
            split(split, *child);
    }
}

bool UiScaler::Place(const engine::GameObject* go, Vector2 centre, float s) {
    for (Group& g : m_groups) {
        engine::GameObject* obj = g.object.Get();
        if (!obj || obj != go) continue;
        const Vector2 c = Centre(g.baseRect);
        const engine::Vector3 p = g.basePosition;
        obj->transform().position({centre.x - (c.x - p.x) * s, centre.y - (c.y - p.y) * s, p.z});
        obj->transform().localScale(g.baseScale * s);
        g.scale = s;
        return true;
    }
    return false;
}

Rect UiScaler::BaseRect(const engine::GameObject* go) const {
    for (const Group& g : m_groups)
        if (g.object.Get() == go) return g.baseRect;
    return Rect{0.f, 0.f, 0.f, 0.f};
}

void UiScaler::LayOut(float wanted) {
    if (!m_collected) {
        if (wanted == 1.f) return; // nothing to undo: 100 % is the layout as built
        Collect();
    }
    if (arrange) {
        for (Group& g : m_groups) Place(g.object.Get(), Centre(g.baseRect), 1.f);
        if (arrange(static_cast<int32_t>(std::lround(wanted * 100.f)))) return;
    }
    std::vector<std::vector<size_t>> scopes;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const auto s = static_cast<size_t>(m_groups[i].scope);
        if (scopes.size() <= s) scopes.resize(s + 1);
        scopes[s].push_back(i);
    }
    for (const std::vector<size_t>& scope : scopes) {
        if (scope.empty()) continue;
        const bool popup = m_groups[scope.front()].scope > 0; // a scene canvas's groups share scope 0
        // The largest scale up to the wanted one that keeps every group in and apart.
        float lo = 1.f, hi = std::max(wanted, 1.f);
        if (Fits(m_groups, scope, hi, popup)) {
            lo = hi;
        } else {
            for (int32_t step = 0; step < 14; ++step) {
                const float mid = (lo + hi) * 0.5f;
                (Fits(m_groups, scope, mid, popup) ? lo : hi) = mid;
            }
        }
        // The centres spread as the groups grow, as far as the room allows.
        const std::array<Axis, 2> axes = Spreads(m_groups, scope, lo, popup);
        const float mx = std::clamp(lo, axes[0].lo, axes[0].hi), my = std::clamp(lo, axes[1].lo, axes[1].hi);
        for (size_t i : scope) {
            Group& g = m_groups[i];
            engine::GameObject* go = g.object.Get();
            if (!go) continue;
            g.scale = lo;
            // The widgets grow about the object's position; the object moves so that their
            // centre lands where the spread puts it.
            const Vector2 c = Centre(g.baseRect);
            const engine::Vector3 p = g.basePosition;
            const Vector2 target{c.x * mx, c.y * my};
            go->transform().position({target.x - (c.x - p.x) * lo, target.y - (c.y - p.y) * lo, p.z});
            go->transform().localScale(g.baseScale * lo);
        }
    }
}
