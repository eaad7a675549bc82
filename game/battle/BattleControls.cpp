/*
 * Turns key, pad and focus events into button presses and controller clicks. The selection is not
 * stored here: Selected works it out from the panels and pointers Main_Gameplay holds, while
 * StepSelection and MoveSelection choose from a fresh Selectables list and end in Select. Update
 * serves the keys, and the pad comes in through Move, OpenPanel and Back. As no list is kept
 * between presses, a spot or defender that has gone drops out of the next choice.
 */
#include "game/battle/BattleControls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/foundation/Require.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/ThePlayerPos.h"
#include "game/battle/TheSkillManager.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/battle/TrackOfProperties.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/TheUIManager.h"

namespace {

bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

template <class T>
bool Live(const T* c) {
    // An object marked for destruction may still be found in the scene, so it is ruled out here
    // before it can be selected.
    return c && c->isActiveAndEnabled() && !c->gameObject().pendingDestroy();
}

// Two spots on one row of the field differ by less than this in height.
constexpr float kRowSlack = 0.25f;
// A direction reaches what lies within 60 degrees of it.
constexpr float kConeCos = 0.5f;

} // namespace

std::vector<BattleControls::Selectable> BattleControls::Selectables() {
    std::vector<ThePlayerPos*> spots;
    std::vector<ThePlayer*> defenders;
    for (engine::GameObject* root : engine::Runtime::Current().roots()) {
        root->GetComponentsInChildren<ThePlayerPos>(spots);
        root->GetComponentsInChildren<ThePlayer>(defenders);
    }
    std::vector<Selectable> out;
    for (ThePlayerPos* s : spots)
        if (Live(s)) out.push_back({s, nullptr, s->POS()});
    for (ThePlayer* d : defenders)
        if (Live(d)) out.push_back({nullptr, d, d->POS().xy()});
    std::stable_sort(out.begin(), out.end(), [](const Selectable& a, const Selectable& b) {
        if (std::abs(a.at.x - b.at.x) > kRowSlack) return a.at.x < b.at.x;
        return a.at.y > b.at.y;
    });
    return out;
}

// The controls are built into the battle scene with its controller, status and popup manager, so
// each of them missing is a fault (see Require). The effect pools may be absent (ObjectPolling).
BattleControls::Selectable BattleControls::Selected() {
    Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay");
    if (!gameplay) return {};
    // The visible panel decides: a pointer left in _thePlayerPos counts for nothing while its
    // panel is hidden. The build panel is asked first, so it wins if both are shown.
    if (Shown(gameplay->TRACK_BUTTON_BUILDING_PLAYER))
        if (ThePlayerPos* spot = gameplay->_thePlayerPos.Get(); Live(spot)) return {spot, nullptr, spot->POS()};
    if (Shown(gameplay->TRACK_PROPERTIES_OF_PLAYER))
        if (ThePlayer* defender = gameplay->_theplayer.Get(); Live(defender))
            return {nullptr, defender, defender->POS().xy()};
    return {};
}

bool BattleControls::Select(const Selectable& s) {
    if (!s.spot && !s.defender) return false;
    Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay");
    if (!gameplay || PopUpIsShowing()) return false;
    // Moving on from a defender takes its range circle along, as a touch on a spot does.
    if (ObjectPolling::Instance)
        ObjectPolling::Instance->GetPool(TheEnumManager::POOL::circle_distance_of_player).Hide();
    if (s.spot)
        gameplay->ClickPlayerPos(s.spot);
    else
        gameplay->ClickedPlayer(s.defender);
    return true;
}

bool BattleControls::StepSelection(int32_t step) {
    const std::vector<Selectable> all = Selectables();
    if (all.empty()) return false;
    const Selectable now = Selected();
    auto at = std::find_if(all.begin(), all.end(), [&](const Selectable& s) {
        return (now.spot && s.spot == now.spot) || (now.defender && s.defender == now.defender);
    });
    const auto n = static_cast<int32_t>(all.size());
    // This start holds only when nothing is selected: a forward step begins at 0, a backward one
    // at n - 1.
    int32_t next = step > 0 ? 0 : n - 1;
    // In C++ the remainder keeps the sign of the left side, so n is added before the second %.
    // With n = 5, position 0 and step -1 this gives (-1 + 5) % 5 = 4, the last entry.
    if (at != all.end()) next = ((static_cast<int32_t>(at - all.begin()) + step) % n + n) % n;
    return Select(all[static_cast<size_t>(next)]);
}

bool BattleControls::MoveSelection(engine::Vector2 direction) {
    const std::vector<Selectable> all = Selectables();
    if (all.empty() || direction.magnitude() <= 0.f) return false;
    const Selectable now = Selected();
    if (!now.spot && !now.defender) return Select(all.front());
    // Scaled to length 1 so that the dot product below, divided by dist, is the cosine of the
    // angle. The zero direction was turned away above.
    const engine::Vector2 d = direction * (1.f / direction.magnitude());
    const Selectable* best = nullptr;
    float bestScore = 0.f;
    for (const Selectable& s : all) {
        // Both pointers are compared because an entry sets one and leaves the other null; a match
        // on the null one alone must not skip it.
        if (s.spot == now.spot && s.defender == now.defender) continue;
        const engine::Vector2 v = s.at - now.at;
        const float dist = v.magnitude();
        // Something at the very same point lies in no direction, and the division by dist below
        // needs a positive length.
        if (dist <= 0.f) continue;
        const float along = (v.x * d.x + v.y * d.y) / dist;
        if (along < kConeCos) continue;
        // Near and straight ahead first: a step off the line costs as much as a longer way.
        const float score = dist * (2.f - along);
        // The lowest score wins, and a tie keeps the one earlier in reading order. Straight ahead
        // at distance 3 scores 3 * (2 - 1) = 3; at the cone's edge, distance 2.5 scores 2.5 * (2 -
        // 0.5) = 3.75 and loses.
        if (!best || score < bestScore) best = &s, bestScore = score;
    }
    // With nothing inside the cone this is false and the selection stays where it is.
    return best && Select(*best);
}

void BattleControls::Move(engine::Vector2 direction) {
    // With nothing selected, a step of +1 lands on the first entry in reading order, so the first
    // push of the pad always has a place to start. A zero direction moves on by one entry.
    if (direction.magnitude() <= 0.f || (!Selected().spot && !Selected().defender))
        StepSelection(1);
    else
        MoveSelection(direction);
}

engine::GameObject* BattleControls::OpenPanel() {
    // The panel must be shown and its spot still alive, so the pad is not led into a panel whose
    // subject has gone.
    if (Shown(build) && Selected().spot) return &build->gameObject();
    if (Shown(properties) && Selected().defender) return &properties->gameObject();
    return nullptr;
}

void BattleControls::Back() {
    if (Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay")) gameplay->HidePanels();
    if (ObjectPolling::Instance)
        ObjectPolling::Instance->GetPool(TheEnumManager::POOL::circle_distance_of_player).Hide();
}

std::string BattleControls::KeyLabel(engine::KeyCode key) {
    std::string name = engine::KeyName(key);
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast through unsigned char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void BattleControls::NextTargeting() {
    // properties is used without a null check: the one call, in Update, comes after
    // Shown(properties).
    const ThePlayer* defender = properties->m_thePlayer.Get();
    if (!defender) return;
    const auto count = properties->buTargeting.size();
    // The mode's value serves as an index, so buTargeting must follow the enum's order. With four
    // buttons and mode 1 active, the loop tries 2, 3 and 0, and does nothing if none can be
    // pressed.
    const auto now = static_cast<size_t>(defender->eTargeting);
    // The modes a kind does not offer are greyed: pressing them does nothing, so they are passed.
    for (size_t i = 1; i < count; ++i) {
        engine::Button* next = properties->buTargeting[(now + i) % count];
        if (next && next->interactable) {
            KeyboardShortcuts::Press(next);
            return;
        }
    }
}

void BattleControls::Update() {
    using engine::Input;
    // Frames without a new key, a new pad button or a lost focus end here, before any panel is
    // looked at.
    if (!Input::anyKeyDown() && !Input::anyPadDown() && !Input::GetFocusLost()) return;
    if (Input::GetFocusLost() && BattleIsPlaying()) KeyboardShortcuts::Press(TheGameStatus::Instance->m_buPause);
    // The loop stops at the shorter of keys and buttons, so with four buttons the keys 5 and 6 do
    // nothing.
    if (Shown(build))
        for (size_t i = 0; i < kBuildKeys.size() && i < build->LIST_BUTTON_BUY_PLAYER.size(); ++i)
            if (Input::GetKeyDown(kBuildKeys[i])) KeyboardShortcuts::Press(build->LIST_BUTTON_BUY_PLAYER[i].buBuy);
    if (Shown(properties)) {
        if (Input::GetKeyDown(kUpgradeKey)) KeyboardShortcuts::Press(properties->buLevelUp);
        if (Input::GetKeyDown(kSellKey)) KeyboardShortcuts::Press(properties->buSell);
        if (Input::GetKeyDown(kTargetingKey)) NextTargeting();
    }
    if (supports)
        for (size_t i = 0; i < kSupportKeys.size() && i < supports->LIST_SUPPORT_UI.size(); ++i)
            if (Input::GetKeyDown(kSupportKeys[i]) || Input::GetPadDown(kSupportPads[i]))
                KeyboardShortcuts::Press(supports->LIST_SUPPORT_UI[i].buSupport);
    // The modifier is named in both calls so that Shift+Tab does not count as a plain Tab too,
    // which would cancel the step back.
    if (Input::GetKeyDown(kNextKey, engine::KeyMod::None)) StepSelection(1);
    if (Input::GetKeyDown(kNextKey, engine::KeyMod::Shift)) StepSelection(-1);
}
