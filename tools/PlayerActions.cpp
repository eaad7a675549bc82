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

constexpr size_t kKinds = 6;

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
        std::array<uint32_t, kKinds> slot; // per kind it is, its place in the plan's slots
    };
    const engine::GameObject* root = nullptr;
    std::vector<Node> nodes;
    std::vector<Part> parts;
    uint64_t shape = 0;            // the root's shapeVersion it was made for
    uint64_t seenActivity = ~0ull; // the root's activityVersion at the last look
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
        chart.parts.push_back({c, kinds, {}});
    }
    chart.nodes.push_back({&go, 0, firstPart, static_cast<uint32_t>(chart.parts.size())});
    for (const engine::GameObject* ch : go.children()) Draw(*ch, chart);
    if (chart.nodes.size() == at + 1 && !found) {
        chart.nodes.pop_back();
        return;
    }
    chart.nodes[at].end = static_cast<uint32_t>(chart.nodes.size());
}

// One component of a kind on the charts, in the order of a walk of the scene, and whether it
// showed at its chart's last look.
struct Slot {
    engine::Component* component;
    bool showing;
};

// The charts of every root, in the roots' order; a root's chart is drawn again only when its
// own tree changed shape (most changes touch one small tree: a pooled enemy, a range circle).
struct Plan {
    std::unordered_map<const engine::GameObject*, Chart> byRoot;
    std::vector<Chart*> order;
    std::array<std::vector<Slot>, kKinds> slots;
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
        for (auto& slots : plan.slots) slots.clear();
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
            chart.seenActivity = ~0ull; // its slots are new: looked at again
            if (chart.nodes.empty()) continue;
            plan.order.push_back(&chart);
            for (Chart::Part& part : chart.parts)
                for (size_t k = 0; k < kKinds; ++k)
                    if (part.kinds & (1u << k)) {
                        part.slot[k] = static_cast<uint32_t>(plan.slots[k].size());
                        plan.slots[k].push_back({part.component, false});
                    }
        }
        plan.reset = rt.resetCount;
        plan.tree = rt.treeVersion;
    }
    return plan;
}

// Marks what of the chart shows (active objects, not on their way out, under no object that
// is not); returns the kinds of the slots that changed.
uint8_t Look(Chart& chart, Plan& plan) {
    uint8_t changed = 0;
    auto mark = [&](uint32_t firstPart, uint32_t endPart, bool showing) {
        for (uint32_t p = firstPart; p < endPart; ++p) {
            const Chart::Part& part = chart.parts[p];
            for (size_t k = 0; k < kKinds; ++k)
                if (part.kinds & (1u << k)) {
                    Slot& slot = plan.slots[k][part.slot[k]];
                    if (slot.showing == showing) continue;
                    slot.showing = showing;
                    changed |= static_cast<uint8_t>(1u << k);
                }
        }
    };
    const auto n = static_cast<uint32_t>(chart.nodes.size());
    for (uint32_t i = 0; i < n;) {
        const Chart::Node& node = chart.nodes[i];
        if (!node.go->activeInHierarchy() || node.go->pendingDestroy()) {
            // A subtree's parts follow each other, from its first node's to its last node's.
            mark(node.firstPart, chart.nodes[node.end - 1].endPart, false);
            i = node.end;
            continue;
        }
        mark(node.firstPart, node.endPart, true);
        ++i;
    }
    chart.seenActivity = chart.root->activityVersion();
    return changed;
}

template <class T>
void Fill(std::vector<T*>& list, const std::vector<Slot>& slots) {
    list.clear();
    for (const Slot& slot : slots)
        if (slot.showing) list.push_back(static_cast<T*>(slot.component));
}

// What the screen shows, and a version per kind that moves when that kind's list or the paths
// of its objects may have changed (so a search by name is good while it stays).
struct Showing {
    Screen now;
    std::array<uint64_t, 3> versions{}; // buttons, texts, images
    uint64_t reset = ~0ull, tree = ~0ull, activity = ~0ull, logged = 0;
};

// Looked at again only where a root's tree changed shape or activity since the last look (the
// runtime's log of such roots names them, unless more changed than it holds): a bot reads many
// times per decision, and most of the screen stays as it was between decisions.
Showing& Seen() {
    static Showing shown;
    engine::Runtime& rt = engine::Runtime::Current();
    if (shown.reset == rt.resetCount && shown.tree == rt.treeVersion && shown.activity == rt.activityVersion)
        return shown;
    // Paths follow names and parents, which change only with the tree's shape.
    const bool moved = shown.reset != rt.resetCount || shown.tree != rt.treeVersion;
    Plan& plan = Charted(rt);
    uint8_t changed = moved ? static_cast<uint8_t>((1u << kKinds) - 1) : 0;
    // The last entry seen may have grown since (the same root changed again).
    const uint64_t from = shown.logged > 0 ? shown.logged - 1 : 0;
    if (moved || rt.activityLogged - from > engine::Runtime::kActivityLog) {
        for (Chart* chart : plan.order)
            if (chart->seenActivity != chart->root->activityVersion()) changed |= Look(*chart, plan);
    } else {
        for (uint64_t n = from; n < rt.activityLogged; ++n) {
            const engine::Runtime::ActivityEntry& entry = rt.activityLog[n % engine::Runtime::kActivityLog];
            if (entry.version <= shown.activity) continue;
            const engine::GameObject* root = rt.Resolve(entry.root);
            if (!root) continue;
            auto it = plan.byRoot.find(root);
            if (it == plan.byRoot.end() || it->second.nodes.empty()) continue;
            if (it->second.seenActivity != root->activityVersion()) changed |= Look(it->second, plan);
        }
    }
    Screen& s = shown.now;
    if (changed & kButton) Fill(s.buttons, plan.slots[0]), ++shown.versions[0];
    if (changed & kText) Fill(s.texts, plan.slots[1]), ++shown.versions[1];
    if (changed & kImage) Fill(s.images, plan.slots[2]), ++shown.versions[2];
    if (changed & kSpot) Fill(s.spots, plan.slots[3]);
    if (changed & kDefender) Fill(s.defenders, plan.slots[4]);
    if (changed & kEnemy) Fill(s.enemies, plan.slots[5]);
    shown.reset = rt.resetCount;
    shown.tree = rt.treeVersion;
    shown.activity = rt.activityVersion;
    shown.logged = rt.activityLogged;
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
