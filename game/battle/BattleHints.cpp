/*
 * Each frame Update recolours the price texts against the level's coins, then asks which button
 * lies under the pointer and how long it has stayed there. Once the rest is long enough and no
 * click was noted, ShowTipFor looks the button up in the panels, fills the texts and places the
 * plate; otherwise HideTip clears it. m_restOn and m_fRest follow the pointer, while m_tipFor
 * remembers which button the tip was filled for, so the same tip isn't built again. TintPrices
 * keeps its own cache of texts and marks, tied to the shape of the object tree.
 */
#include "game/battle/BattleHints.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/battle/BattleControls.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/ThePlayerPos.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/TheSkillManager.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/battle/TrackOfProperties.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/Require.h"

namespace {

// The tip lies this far (canvas units) above a buy button's centre, or below a support's.
constexpr float kAboveBuyButton = 160.f;
constexpr float kBelowSupport = 125.f;

bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

engine::Text* PriceTextOf(engine::Button* button) {
    return button ? button->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

// The mark follows the colour by exact comparison, which works because PriceColour returns one of
// the two constants unchanged. SetActive is called only when the state differs, since this runs
// every frame.
void SetColour(engine::Text* text, engine::GameObject* mark, engine::Color c) {
    if (!text) return;
    text->color = c;
    if (mark && mark->activeSelf() != (c == BattleHints::kUnaffordable))
        mark->SetActive(c == BattleHints::kUnaffordable);
}

engine::Vector2 CanvasCentre(const engine::Button& b) {
    const engine::Rect r = b.layoutRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

} // namespace

// A range other than wide or small reads as medium, and a target rule other than the two "only"
// values reads as both. With an empty trait the reach leads and takes the capital: wide and
// airforce_only give "Long range, air only".
std::string BattleHints::RoleText(const std::string& trait, TheEnumManager::RANGE range,
                                  TheEnumManager::DEFENDER_CAN_KILL canKill) {
    using TheEnumManager::DEFENDER_CAN_KILL;
    using TheEnumManager::RANGE;
    const char* reach = range == RANGE::wide ? "long range" : range == RANGE::small ? "short range" : "medium range";
    const char* targets = canKill == DEFENDER_CAN_KILL::airforce_only   ? "air only"
                          : canKill == DEFENDER_CAN_KILL::infantry_only ? "ground only"
                                                                        : "ground and air";
    std::string out = trait.empty() ? std::string() : trait + ", ";
    out += reach;
    out += ", ";
    out += targets;
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Having exactly the price is enough: 50 coins against a price of 50 stay kAffordable, 49 do not.
engine::Color BattleHints::PriceColour(int32_t coins, int32_t price) {
    return coins < price ? kUnaffordable : kAffordable;
}

std::string BattleHints::WithKey(std::string title, engine::KeyCode key) {
    return title + "  [" + BattleControls::KeyLabel(key) + "]";
}

engine::Button* BattleHints::PointedButton() {
    // Headless play has no pointer: no hit test each frame for a point nobody rests anywhere.
    if (!engine::Input::pointerPlaced()) return nullptr;
    return engine::UiRaycast(engine::Input::mousePosition().xy());
}

void BattleHints::Start() {
    // The listener only sets a flag; the next Update sees it and hides the tip. The flag holds
    // until the pointed button changes.
    auto watch = [this](engine::Button* b) {
        if (b) b->onClick.AddListener([this] { m_bClicked = true; });
    };
    if (build)
        for (auto& entry : build->LIST_BUTTON_BUY_PLAYER) watch(entry.buBuy);
    if (supports)
        for (auto& element : supports->LIST_SUPPORT_UI) watch(element.buSupport);
    HideTip();
}

void BattleHints::Update() {
    if (const ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel")) TintPrices(level->COIN());
    engine::Button* pointed = PointedButton();
    // A change of button, or to none, restarts the wait, and the frame of the change counts as
    // zero. At 0.1 s a frame the timer reads 0, 0.1, 0.2, 0.3, so the tip comes on the fourth
    // frame. Going straight from one button to another therefore hides the old tip first.
    if (pointed != m_restOn) {
        m_restOn = pointed;
        m_fRest = 0.f;
        m_bClicked = false;
    } else {
        // Unscaled time, so the battle's speed does not stretch or shorten the wait.
        m_fRest += engine::Time::unscaledDeltaTime();
    }
    if (!pointed || m_bClicked || m_fRest < kRestSeconds) return HideTip();
    // Filled once per rest: the texts stay as they are while the pointer does.
    if (m_tipFor != pointed && !ShowTipFor(pointed)) HideTip();
}

// `found` is set even when there is no text or mark, so a failed search is remembered too and not
// repeated every frame.
BattleHints::Tinted BattleHints::Find(engine::Button* button, engine::Text* text) {
    return {true, button, text, text ? text->gameObject().FindChild(kShortMarkName) : nullptr};
}

// The price texts and their marks are searched for again only when the tree changed shape (a
// rename included) or the panels hold other buttons or texts; the tints are set every frame.
void BattleHints::TintPrices(int32_t coins) {
    const uint64_t tree = engine::Runtime::Current().treeVersion;
    // Pointers found under an older tree may no longer be valid, so both caches are dropped before
    // any of them is used.
    if (m_tintsTree != tree) {
        m_tintsTree = tree;
        m_buildTints.clear();
        m_upgradeTint = {};
    }
    if (Shown(build)) {
        // Resizing keeps what was already found; added entries start with `found` false and are
        // searched for below.
        m_buildTints.resize(build->LIST_BUTTON_BUY_PLAYER.size());
        for (size_t i = 0; i < build->LIST_BUTTON_BUY_PLAYER.size(); ++i) {
            const auto& entry = build->LIST_BUTTON_BUY_PLAYER[i];
            if (!entry.DATA) continue;
            Tinted& t = m_buildTints[i];
            if (!t.found || t.button != entry.buBuy) t = Find(entry.buBuy, PriceTextOf(entry.buBuy));
            SetColour(t.text, t.mark, PriceColour(coins, entry.DATA->iBuildPrice()));
        }
    }
    if (!Shown(properties)) return;
    const ThePlayer* defender = properties->m_thePlayer.Get();
    if (!defender || !defender->DATA) return;
    // At the last level the grey button says enough; its "0$" is never short.
    Tinted& t = m_upgradeTint;
    // The upgrade price is recognised by its text, as its button is not passed to Find; build
    // entries are recognised by their button.
    if (!t.found || t.text != properties->txtUpgradePrice) t = Find(nullptr, properties->txtUpgradePrice);
    SetColour(t.text, t.mark, PriceColour(coins, defender->DATA->GetPriceUpgrade(defender->eLevel)));
}

// Looks in the buy buttons, then the supports, then sell and upgrade, then the targeting buttons;
// a later group is tried only when the earlier ones had no match. `kind` is set for buy buttons
// alone and later decides whether a range circle is shown, while `other` marks the remaining
// matches. The plate and its name and role texts are required; the keys text and the circle may be
// null.
bool BattleHints::ShowTipFor(engine::Button* button) {
    if (!objTip || !txtTipName || !txtTipRole) return false;
    // The tip keeps its distances at any interface size.
    const float k = std::fabs(objTip->transform().lossyScale().y);
    engine::Vector2 at;
    const DefenderData* kind = nullptr;
    if (Shown(build))
        for (size_t n = 0; n < build->LIST_BUTTON_BUY_PLAYER.size(); ++n) {
            const auto& entry = build->LIST_BUTTON_BUY_PLAYER[n];
            if (entry.buBuy == button && entry.DATA) {
                kind = entry.DATA;
                // Two different indices are in play: the role word goes by the defender's enum
                // value, the key by the entry's place in the list. Entries beyond the last key
                // show their name alone.
                const auto i = static_cast<size_t>(entry.ePlayer);
                std::string name = kind->strName;
                for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                txtTipName->text(n < BattleControls::kBuildKeys.size() ? WithKey(name, BattleControls::kBuildKeys[n])
                                                                       : name);
                txtTipRole->text(RoleText(i < ROLE_OF_KIND.size() ? ROLE_OF_KIND[i] : std::string(), kind->eRange,
                                          kind->eDefenderCanKill));
                at = CanvasCentre(*button) + engine::Vector2{0.f, kAboveBuyButton * k};
            }
        }
    bool other = false;
    if (!kind && supports)
        for (size_t n = 0; n < supports->LIST_SUPPORT_UI.size(); ++n) {
            const auto& element = supports->LIST_SUPPORT_UI[n];
            if (element.buSupport != button) continue;
            const auto i = static_cast<size_t>(element.eSupport);
            // Nothing has been written to the tip yet; returning false makes Update hide it.
            if (i >= NAME_OF_SUPPORT.size()) return false;
            std::string effect = EFFECT_OF_SUPPORT[i];
            // Works on a copy, so the stored text keeps its placeholder for the next tip. Adding
            // 0.5 before truncating rounds to the nearest second: 12.4 becomes 12 and 12.5 becomes
            // 13. This `at` is a text position and ends with the if; the outer one is the tip's
            // place.
            if (size_t at = effect.find("%d"); at != std::string::npos)
                effect.replace(at, 2, std::to_string(static_cast<int32_t>(element.fTimDelay + 0.5f)));
            txtTipName->text(n < BattleControls::kSupportKeys.size()
                                 ? WithKey(NAME_OF_SUPPORT[i], BattleControls::kSupportKeys[n])
                                 : NAME_OF_SUPPORT[i]);
            txtTipRole->text(std::move(effect));
            at = CanvasCentre(*button) - engine::Vector2{0.f, kBelowSupport * k};
            other = true;
        }
    if (!kind && !other && Shown(properties) && button &&
        (button == properties->buSell || button == properties->buLevelUp)) {
        const bool sell = button == properties->buSell;
        txtTipName->text(sell ? WithKey("SELL", BattleControls::kSellKey)
                              : WithKey("UPGRADE", BattleControls::kUpgradeKey));
        txtTipRole->text(sell ? strSellRole : strUpgradeRole);
        at = CanvasCentre(*button) + engine::Vector2{0.f, kAboveBuyButton * k};
        other = true;
    }
    // Bounded by the shorter of the two arrays, so a button without a name gets no tip. The modes
    // share one key, so each title shows the same one.
    if (!kind && !other && Shown(properties) && button)
        for (size_t m = 0; m < properties->buTargeting.size() && m < NAME_OF_TARGETING.size(); ++m) {
            if (properties->buTargeting[m] != button) continue;
            txtTipName->text(WithKey(NAME_OF_TARGETING[m], BattleControls::kTargetingKey));
            txtTipRole->text(ROLE_OF_TARGETING[m]);
            at = CanvasCentre(*button) + engine::Vector2{0.f, kAboveBuyButton * k};
            other = true;
        }
    if (!kind && !other) return false;
    if (txtTipKeys) txtTipKeys->text(strMoveKeys);
    // Kept inside the canvas's width.
    const float edge = engine::Canvas::kReferenceSize.x * 0.5f - kTipSize.x * 0.5f * k;
    // At scale 1 half the plate is 390 units, so its centre stays at least that far from either
    // side. std::clamp needs -edge <= edge, so the scaled plate must not be wider than the canvas.
    // The height is not limited.
    at.x = std::clamp(at.x, -edge, edge);
    objTip->transform().position({at.x, at.y, 0.f});
    objTip->SetActive(true);
    m_tipFor = button;

    const Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay");
    const ThePlayerPos* spot = gameplay ? gameplay->_thePlayerPos.Get() : nullptr;
    if (objRangePreview) {
        // The circle needs both a buy button's kind and a selected spot that is not already marked
        // for destruction.
        const bool preview = kind && spot && !spot->gameObject().pendingDestroy();
        if (preview) {
            const engine::Vector2 p = spot->POS();
            const float r = kind->fRange();
            objRangePreview->transform().position({p.x, p.y, 0.f});
            // The picture has radius 1 at scale 1, so the range serves directly as the scale: a
            // range of 2.5 draws a circle 5 units across.
            objRangePreview->transform().localScale({r, r, 1.f});
        }
        // Also runs for support and panel tips, where it switches off a circle left by an earlier
        // buy tip.
        objRangePreview->SetActive(preview);
    }
    return true;
}

// Update calls this on every frame without a tip, hence the activeSelf checks. Forgetting m_tipFor
// makes the next rest fill the tip afresh, even on the same button.
void BattleHints::HideTip() {
    m_tipFor = nullptr;
    if (objTip && objTip->activeSelf()) objTip->SetActive(false);
    if (objRangePreview && objRangePreview->activeSelf()) objRangePreview->SetActive(false);
}
