#include "tools/PlayerActions.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputRecorder.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "engine/World.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheEnemy.h"
#include "engine/Image.h"
#include "game/battle/BattleRules.h"
#include "game/battle/ThePlayer.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/battle/ThePlayerPos.h"
#include "game/ui/TheUIManager.h"

namespace player {
namespace {

// What the screen shows of each kind the bots read.
struct Screen {
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> texts;
    std::vector<engine::Image*> images;
    std::vector<ThePlayerPos*> spots;
    std::vector<ThePlayer*> defenders;
    std::vector<TheEnemy*> enemies;
};

enum Kind : uint8_t { kButton = 1, kText = 2, kImage = 4, kSpot = 8, kDefender = 16, kEnemy = 32 };

uint8_t KindsOfType(engine::Component& c) {
    return (dynamic_cast<engine::Button*>(&c) ? kButton : 0) | (dynamic_cast<engine::Text*>(&c) ? kText : 0) |
           (dynamic_cast<engine::Image*>(&c) ? kImage : 0) | (dynamic_cast<ThePlayerPos*>(&c) ? kSpot : 0) |
           (dynamic_cast<ThePlayer*>(&c) ? kDefender : 0) | (dynamic_cast<TheEnemy*>(&c) ? kEnemy : 0);
}

// The kinds a component is, remembered per dynamic type: most objects of a battle are sprites,
// and every failed dynamic_cast compares type names. Open addressing in a table several times
// larger than the hundred or so component types of a battle, so no type pushes another out.
uint8_t KindsOf(engine::Component& c) {
    struct Entry {
        const std::type_info* type = nullptr;
        uint8_t kinds = 0;
    };
    constexpr int kSlotBits = 10;
    static std::array<Entry, size_t{1} << kSlotBits> cache;
    const std::type_info* type = &typeid(c);
    size_t i = (reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits);
    for (size_t probes = 0; probes < cache.size(); ++probes, i = (i + 1) % cache.size()) {
        Entry& e = cache[i];
        if (e.type == type) return e.kinds;
        if (!e.type) {
            e = {type, KindsOfType(c)};
            return e.kinds;
        }
    }
    return KindsOfType(c);
}

// The objects of one root's tree the bots can read, in the order of a walk of the scene: every
// object whose subtree holds a component of a kind they read, with its own such components
// (like GetComponent of each kind: the first component of a kind on an object counts). Objects
// with nothing of the kinds below them are left out. Made again when the tree changes shape;
// what of it shows is looked at again when the activity in the tree changes.
struct Chart {
    struct Node {
        const engine::GameObject* go;
        uint32_t end; // the node after this one's subtree
        uint32_t firstPart, endPart;
    };
    struct Part {
        engine::Component* component;
        uint8_t kinds;
    };
    const engine::GameObject* root = nullptr;
    std::vector<Node> nodes;
    std::vector<Part> parts;
    uint64_t shape = 0; // the root's shapeVersion it was made for
    // What the chart showed at its last look, and the root's versions then.
    Screen seen;
    uint64_t seenShape = ~0ull, seenActivity = ~0ull;
};

void Draw(const engine::GameObject& go, Chart& chart) {
    const auto at = static_cast<uint32_t>(chart.nodes.size());
    const auto firstPart = static_cast<uint32_t>(chart.parts.size());
    uint8_t found = 0;
    for (const auto& owned : go.components()) {
        engine::Component* c = owned.get();
        const uint8_t kinds = KindsOf(*c) & ~found;
        if (!kinds) continue;
        found |= kinds;
        chart.parts.push_back({c, kinds});
    }
    chart.nodes.push_back({&go, 0, firstPart, static_cast<uint32_t>(chart.parts.size())});
    for (const engine::GameObject* ch : go.children()) Draw(*ch, chart);
    if (chart.nodes.size() == at + 1 && !found) {
        chart.nodes.pop_back();
        return;
    }
    chart.nodes[at].end = static_cast<uint32_t>(chart.nodes.size());
}

// The charts of every root, in the roots' order; a root's chart is drawn again only when its
// own tree changed shape (most changes touch one small tree: a pooled enemy, a range circle).
struct Plan {
    std::unordered_map<const engine::GameObject*, Chart> byRoot;
    std::vector<Chart*> order;
    uint64_t reset = ~0ull, tree = ~0ull;
};

Plan& Charted(engine::Runtime& rt) {
    static Plan plan;
    if (plan.reset != rt.resetCount) plan.byRoot.clear();
    if (plan.reset != rt.resetCount || plan.tree != rt.treeVersion) {
        const auto& roots = rt.roots();
        // Charts of released roots are dropped now and then; an object made later at the same
        // address has a newer shape version, so a stale chart is never taken for its own.
        if (plan.byRoot.size() > 2 * roots.size() + 64) {
            std::unordered_map<const engine::GameObject*, Chart> kept;
            for (const engine::GameObject* root : roots)
                if (auto it = plan.byRoot.find(root); it != plan.byRoot.end())
                    kept.emplace(root, std::move(it->second));
            plan.byRoot.swap(kept);
        }
        plan.order.clear();
        for (const engine::GameObject* root : roots) {
            auto [it, added] = plan.byRoot.try_emplace(root);
            Chart& chart = it->second;
            if (added || chart.shape != root->shapeVersion()) {
                chart.root = root;
                chart.nodes.clear();
                chart.parts.clear();
                Draw(*root, chart);
                chart.shape = root->shapeVersion();
            }
            if (!chart.nodes.empty()) plan.order.push_back(&chart);
        }
        plan.reset = rt.resetCount;
        plan.tree = rt.treeVersion;
    }
    return plan;
}

void Clear(Screen& s) {
    s.buttons.clear();
    s.texts.clear();
    s.images.clear();
    s.spots.clear();
    s.defenders.clear();
    s.enemies.clear();
}

// What the chart's active objects show, skipping inactive subtrees and objects on their way out.
void Look(Chart& chart) {
    Screen& s = chart.seen;
    Clear(s);
    const auto n = static_cast<uint32_t>(chart.nodes.size());
    for (uint32_t i = 0; i < n;) {
        const Chart::Node& node = chart.nodes[i];
        if (!node.go->activeInHierarchy() || node.go->pendingDestroy()) {
            i = node.end;
            continue;
        }
        for (uint32_t p = node.firstPart; p < node.endPart; ++p) {
            engine::Component* c = chart.parts[p].component;
            const uint8_t kinds = chart.parts[p].kinds;
            if (kinds & kButton) s.buttons.push_back(static_cast<engine::Button*>(c));
            if (kinds & kText) s.texts.push_back(static_cast<engine::Text*>(c));
            if (kinds & kImage) s.images.push_back(static_cast<engine::Image*>(c));
            if (kinds & kSpot) s.spots.push_back(static_cast<ThePlayerPos*>(c));
            if (kinds & kDefender) s.defenders.push_back(static_cast<ThePlayer*>(c));
            if (kinds & kEnemy) s.enemies.push_back(static_cast<TheEnemy*>(c));
        }
        ++i;
    }
}

template <class T>
void Append(std::vector<T*>& to, const std::vector<T*>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// What the screen shows, and a version per kind that moves when that kind's list or the paths
// of its objects may have changed (so a search by name is good while it stays).
struct Showing {
    Screen now, before;
    std::array<uint64_t, 6> versions{};
    uint64_t reset = ~0ull, tree = ~0ull, activity = ~0ull;
};

template <class T>
void Bump(uint64_t& version, const std::vector<T*>& now, const std::vector<T*>& before, bool moved) {
    if (moved || now != before) ++version;
}

// Looked at again only where a root's tree changed shape or activity since the last look: a
// bot reads many times per decision, and most of the screen stays as it was between decisions.
Showing& Seen() {
    static Showing shown;
    engine::Runtime& rt = engine::Runtime::Current();
    if (shown.reset == rt.resetCount && shown.tree == rt.treeVersion && shown.activity == rt.activityVersion)
        return shown;
    Plan& plan = Charted(rt);
    bool changed = shown.reset != rt.resetCount || shown.tree != rt.treeVersion;
    for (Chart* chart : plan.order) {
        if (chart->seenShape == chart->shape && chart->seenActivity == chart->root->activityVersion()) continue;
        Look(*chart);
        chart->seenShape = chart->shape;
        chart->seenActivity = chart->root->activityVersion();
        changed = true;
    }
    if (changed) {
        // Paths follow names and parents, which change only with the tree's shape.
        const bool moved = shown.reset != rt.resetCount || shown.tree != rt.treeVersion;
        std::swap(shown.now, shown.before);
        Screen& s = shown.now;
        Clear(s);
        for (const Chart* chart : plan.order) {
            Append(s.buttons, chart->seen.buttons);
            Append(s.texts, chart->seen.texts);
            Append(s.images, chart->seen.images);
            Append(s.spots, chart->seen.spots);
            Append(s.defenders, chart->seen.defenders);
            Append(s.enemies, chart->seen.enemies);
        }
        Bump(shown.versions[0], s.buttons, shown.before.buttons, moved);
        Bump(shown.versions[1], s.texts, shown.before.texts, moved);
        Bump(shown.versions[2], s.images, shown.before.images, moved);
    }
    shown.reset = rt.resetCount;
    shown.tree = rt.treeVersion;
    shown.activity = rt.activityVersion;
    return shown;
}

// The first component of a list whose object's path ends with `name`, remembered by name
// while the list's version stays.
template <class T>
T* Named(std::string_view name, const std::vector<T*>& list, uint64_t version) {
    struct Found {
        uint64_t version = 0;
        T* found = nullptr;
    };
    static std::map<std::string, Found, std::less<>> memo;
    auto it = memo.find(name);
    if (it == memo.end()) it = memo.emplace(std::string(name), Found{~version, nullptr}).first;
    Found& f = it->second;
    if (f.version != version) {
        f.version = version;
        f.found = nullptr;
        for (T* c : list)
            if (engine::PathMatches(c->gameObject(), name)) {
                f.found = c;
                break;
            }
    }
    return f.found;
}

// The names of the build and support buttons and their texts, made once: the bots read them
// every decision.
template <class E>
using NamesOf = std::array<std::string, TheEnumManager::Count<E>>;

template <class E>
NamesOf<E> MakeNames(const char* prefix, const char* suffix) {
    NamesOf<E> names;
    for (int32_t i = 0; i < TheEnumManager::Count<E>; ++i)
        names[static_cast<size_t>(i)] = prefix + std::string(TheEnumManager::Name(static_cast<E>(i))) + suffix;
    return names;
}

const std::string& BuyButton(TheEnumManager::DEFENDER kind) {
    static const NamesOf<TheEnumManager::DEFENDER> names = MakeNames<TheEnumManager::DEFENDER>("buBuy_", "");
    return names.at(static_cast<size_t>(kind));
}

const std::string& BuyPrice(TheEnumManager::DEFENDER kind) {
    static const NamesOf<TheEnumManager::DEFENDER> names = MakeNames<TheEnumManager::DEFENDER>("buBuy_", "/txtPrice");
    return names.at(static_cast<size_t>(kind));
}

const std::string& SupportButton(TheEnumManager::SUPPORT support) {
    static const NamesOf<TheEnumManager::SUPPORT> names = MakeNames<TheEnumManager::SUPPORT>("buSupport_", "");
    return names.at(static_cast<size_t>(support));
}

const std::string& SupportText(TheEnumManager::SUPPORT support, bool overlay) {
    static const NamesOf<TheEnumManager::SUPPORT> stock = MakeNames<TheEnumManager::SUPPORT>("buSupport_", "/txtStock");
    static const NamesOf<TheEnumManager::SUPPORT> dark = MakeNames<TheEnumManager::SUPPORT>("buSupport_", "/imaBlack");
    return (overlay ? dark : stock).at(static_cast<size_t>(support));
}

} // namespace

engine::Button* FindButton(std::string_view name) {
    const Showing& shown = Seen();
    return Named(name, shown.now.buttons, shown.versions[0]);
}

bool Click(std::string_view name) {
    engine::Button* b = FindButton(name);
    return b && b->Click();
}

void Tap(engine::Vector2 world) {
    engine::InputRecorder::NoteTap(world);
    if (Main_Gameplay::Instance) Main_Gameplay::Instance->HandleTouch(world);
}

std::optional<int32_t> ReadNumber(std::string_view textName) {
    const Showing& shown = Seen();
    if (engine::Text* t = Named(textName, shown.now.texts, shown.versions[1])) {
        const std::string& s = t->text();
        size_t i = 0;
        bool neg = false;
        if (i < s.size() && s[i] == '-') neg = true, ++i;
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        int64_t v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
        return static_cast<int32_t>(neg ? -v : v);
    }
    return std::nullopt;
}

void FreeSpots(std::vector<Spot>& out) {
    out.clear();
    for (ThePlayerPos* p : Seen().now.spots) out.push_back({p->POS()});
}

std::vector<Spot> FreeSpots() {
    std::vector<Spot> out;
    FreeSpots(out);
    return out;
}

void Defenders(std::vector<Defender>& out) {
    out.clear();
    for (ThePlayer* d : Seen().now.defenders)
        if (d->DATA) out.push_back({d->POS().xy(), d->DATA->eDefender, static_cast<int32_t>(d->eLevel) + 1});
}

std::vector<Defender> Defenders() {
    std::vector<Defender> out;
    Defenders(out);
    return out;
}

int32_t Coins() { return ReadNumber("m_txtCurrentCoin").value_or(0); }

bool PopupShowing() { return TheUIManager::Instance && TheUIManager::Instance->PopUpIsShowing(); }

bool ClosePopup() {
    if (!TheUIManager::Instance) return false;
    for (auto it = TheUIManager::Instance->LIST_POP_UP.rbegin(); it != TheUIManager::Instance->LIST_POP_UP.rend();
         ++it) {
        if (!it->objPopup || !it->objPopup->activeInHierarchy()) continue;
        // Most popups close with a close button; the tutorial is skipped instead.
        for (const char* name : {"buClose", "buSkip", "m_buResume", "m_buBack", "buBack"})
            for (engine::Button* b : Seen().now.buttons)
                if (b->gameObject().name() == name && b->gameObject().Path().rfind(it->objPopup->Path(), 0) == 0) {
                    return b->Click();
                }
    }
    return false;
}

bool CanStart() {
    engine::Button* b = FindButton("m_buStartGame");
    return b && b->interactable;
}

bool PressStart() { return Click("m_buStartGame"); }

std::optional<int32_t> BuildPrice(TheEnumManager::DEFENDER kind) { return ReadNumber(BuyPrice(kind)); }

bool Build(const Spot& spot, TheEnumManager::DEFENDER kind) {
    int32_t before = Coins();
    Tap(spot.pos);
    bool clicked = Click(BuyButton(kind));
    return clicked && Coins() < before;
}

bool Upgrade(const Defender& d) {
    int32_t before = Coins();
    Tap(d.pos);
    bool clicked = Click("buLevelUp");
    return clicked && Coins() < before;
}

void Enemies(std::vector<Enemy>& out) {
    out.clear();
    for (TheEnemy* e : Seen().now.enemies)
        if (e->ALIVE && e->DATA) out.push_back({e->POS(), BattleRules::IsAirforce(e->DATA->eEnemy)});
}

std::vector<Enemy> Enemies() {
    std::vector<Enemy> out;
    Enemies(out);
    return out;
}

int32_t Hearts() { return ReadNumber("m_txtCurrentHeart").value_or(0); }

int32_t SupportStock(TheEnumManager::SUPPORT support) { return ReadNumber(SupportText(support, false)).value_or(0); }

bool UseSupport(TheEnumManager::SUPPORT support) {
    if (SupportStock(support) <= 0) return false;
    // The cool-down shows as the dark overlay; a tap on a darkened button does nothing.
    const std::string& overlay = SupportText(support, true);
    const Showing& shown = Seen();
    for (engine::Image* im : shown.now.images)
        if (engine::PathMatches(im->gameObject(), overlay) && im->fillAmount() > 0.f) return false;
    int32_t before = SupportStock(support);
    return Click(SupportButton(support)) && SupportStock(support) < before;
}

} // namespace player
