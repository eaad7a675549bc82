#include "tools/PlayerActions.h"

#include <cctype>

#include "engine/Button.h"
#include "engine/GameObject.h"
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
#include "game/screens/TheUIManager.h"

namespace player {
namespace {

bool EndsWithPath(const engine::GameObject& go, const std::string& name) {
    if (go.name() == name) return true;
    // The object's own name must be the last part of `name`: checked before building a path.
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos || name.compare(slash + 1, std::string::npos, go.name()) != 0) return false;
    std::string path = go.Path();
    if (path == name) return true;  // the whole path of a root's child, "Level_1/objRay"
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

template <class T>
void Collect(engine::GameObject& go, std::vector<T*>& out) {
    if (!go.activeInHierarchy() || go.pendingDestroy()) return;
    if (auto* c = go.GetComponent<T>()) out.push_back(c);
    for (engine::GameObject* ch : go.children()) Collect(*ch, out);
}

// Bumped by every action, since a tap or a click can show, hide or add objects.
uint64_t g_actions = 0;

// What the screen shows of one kind, read once per frame (and again after an action): bots look
// many times per decision, and walking the whole scene each time dominated a simulated battle.
template <class T>
const std::vector<T*>& All() {
    static std::vector<T*> seen;
    static uint64_t seenReset = ~0ull, seenActions = ~0ull;
    static int32_t seenFrame = -1;
    engine::Runtime& rt = engine::Runtime::Current();
    if (seenReset != rt.resetCount || seenFrame != rt.frameCount || seenActions != g_actions) {
        seen.clear();
        for (engine::GameObject* root : rt.roots()) Collect(*root, seen);
        seenReset = rt.resetCount;
        seenFrame = rt.frameCount;
        seenActions = g_actions;
    }
    return seen;
}

}  // namespace

engine::Button* FindButton(const std::string& name) {
    for (engine::Button* b : All<engine::Button>())
        if (EndsWithPath(b->gameObject(), name)) return b;
    return nullptr;
}

bool Click(const std::string& name) {
    engine::Button* b = FindButton(name);
    ++g_actions;
    return b && b->Click();
}

void Tap(engine::Vector2 world) {
    ++g_actions;
    if (Main_Gameplay::Instance) Main_Gameplay::Instance->HandleTouch(world);
}

std::optional<int32_t> ReadNumber(const std::string& textName) {
    for (engine::Text* t : All<engine::Text>()) {
        if (!EndsWithPath(t->gameObject(), textName)) continue;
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

std::vector<Spot> FreeSpots() {
    std::vector<Spot> out;
    for (ThePlayerPos* p : All<ThePlayerPos>()) out.push_back({p->gameObject().name(), p->POS()});
    return out;
}

std::vector<Defender> Defenders() {
    std::vector<Defender> out;
    for (ThePlayer* d : All<ThePlayer>())
        if (d->DATA)
            out.push_back({d->gameObject().name(), d->POS().xy(), d->DATA->eDefender,
                           static_cast<int32_t>(d->eLevel) + 1});
    return out;
}

int32_t Coins() { return ReadNumber("m_txtCurrentCoin").value_or(0); }

bool PopupShowing() { return TheUIManager::Instance && TheUIManager::Instance->PopUpIsShowing(); }

bool ClosePopup() {
    if (!TheUIManager::Instance) return false;
    for (auto it = TheUIManager::Instance->LIST_POP_UP.rbegin(); it != TheUIManager::Instance->LIST_POP_UP.rend(); ++it) {
        if (!it->objPopup || !it->objPopup->activeInHierarchy()) continue;
        // Most popups close with a close button; the tutorial is skipped instead.
        for (const char* name : {"buClose", "buSkip", "m_buResume", "m_buBack", "buBack"})
            for (engine::Button* b : All<engine::Button>())
                if (b->gameObject().name() == name && b->gameObject().Path().rfind(it->objPopup->Path(), 0) == 0) {
                    ++g_actions;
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

std::optional<int32_t> BuildPrice(TheEnumManager::DEFENDER kind) {
    return ReadNumber(std::string("buBuy_") + TheEnumManager::Name(kind) + "/txtPrice");
}

bool Build(const Spot& spot, TheEnumManager::DEFENDER kind) {
    int32_t before = Coins();
    Tap(spot.pos);
    bool clicked = Click(std::string("buBuy_") + TheEnumManager::Name(kind));
    return clicked && Coins() < before;
}

bool Upgrade(const Defender& d) {
    int32_t before = Coins();
    Tap(d.pos);
    bool clicked = Click("buLevelUp");
    return clicked && Coins() < before;
}

std::vector<Enemy> Enemies() {
    std::vector<Enemy> out;
    for (TheEnemy* e : All<TheEnemy>())
        if (e->ALIVE && e->DATA) out.push_back({e->POS(), BattleRules::IsAirforce(e->DATA->eEnemy)});
    return out;
}

int32_t Hearts() { return ReadNumber("m_txtCurrentHeart").value_or(0); }

int32_t SupportStock(TheEnumManager::SUPPORT support) {
    return ReadNumber(std::string("buSupport_") + TheEnumManager::Name(support) + "/txtStock").value_or(0);
}

bool UseSupport(TheEnumManager::SUPPORT support) {
    if (SupportStock(support) <= 0) return false;
    // The cool-down shows as the dark overlay; a tap on a darkened button does nothing.
    const std::string overlay = std::string("buSupport_") + TheEnumManager::Name(support) + "/imaBlack";
    for (engine::Image* im : All<engine::Image>())
        if (EndsWithPath(im->gameObject(), overlay) && im->fillAmount() > 0.f) return false;
    int32_t before = SupportStock(support);
    return Click(std::string("buSupport_") + TheEnumManager::Name(support)) && SupportStock(support) < before;
}

}  // namespace player
