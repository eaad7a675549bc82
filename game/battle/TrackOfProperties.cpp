/*
 * Fills the panel of the selected defender and carries out its buttons. Init stores the defender
 * and calls ShowInfo, which rewrites the whole panel; after that Update refreshes only the kill
 * and damage tally. Clicks reach SetButton through the listeners added in Start, and it sells,
 * upgrades or changes the targeting mode, then redraws or hides the panel. The defender is held
 * weakly, so methods that need it fetch it again and do nothing once it is gone.
 */
#include "game/battle/TrackOfProperties.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/BattleBar.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/Screen_Shop.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheEventManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

using TheEnumManager::LEVEL;

// Objects going away with the scene are left alone (a panel is disabled while it is torn down).
void SetActive(engine::GameObject* obj, bool value) {
    if (obj && !obj->pendingDestroy()) obj->SetActive(value);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text(value);
}

// Prefers the graphic the button itself tints and falls back to an Image on the button's own
// object. The result can be null, so callers test it.
engine::Image* ImageOf(engine::Button* button) {
    if (!button) return nullptr;
    if (engine::Image* target = button->targetGraphic.Get()) return target;
    return button->GetComponent<engine::Image>();
}

// The cast to unsigned char is needed because std::toupper is undefined for negative char values.
// It works byte by byte, so letters encoded in several bytes are not converted as letters.
std::string UpperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void ShowRangeCircle(const ThePlayer& defender) {
    ObjectPolling* pools = ObjectPolling::Instance;
    if (!pools) return;
    engine::GameObject* circle = pools->GetPool(TheEnumManager::POOL::circle_distance_of_player).GetObj();
    if (!circle) return;
    // Position and scale are set before activation, so the pooled circle does not show up where it
    // was last used.
    circle->transform().position(defender.POS());
    circle->transform().localScale(engine::Vector3::one() * defender.fRange);
    circle->SetActive(true);
}

// Has no upper bound of its own: callers must rule out level_7 first, as ShowInfo does with
// `last`.
LEVEL NextLevel(LEVEL level) { return static_cast<LEVEL>(static_cast<int32_t>(level) + 1); }

} // namespace

std::string TrackOfProperties::ShortFloat(float value) {
    // The fewest decimals that read back as the same float (not every standard library has
    // the floating-point std::to_chars).
    char buffer[64];
    // For 0.25 the tries are "0", "0.2" and "0.25", and the third reads back equal. If none
    // matches, the text with eight decimals stays in the buffer. Even the largest float needs only
    // 49 characters here, so 64 are enough.
    for (int decimals = 0; decimals < 9; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string TrackOfProperties::LevelText(LEVEL level) {
    // The enum value counts from 0, so value 2 reads "LVL 3/7".
    return "LVL " + std::to_string(static_cast<int32_t>(level) + 1) + "/7";
}

std::string TrackOfProperties::DamageText(LEVEL level, int32_t damage, int32_t nextDamage) {
    std::string text;
    DamageText(text, level, damage, nextDamage);
    return text;
}

// At level_7 nextDamage is not read, so the caller may pass 0 there. The first assignment replaces
// whatever line `out` held before.
void TrackOfProperties::DamageText(std::string& out, LEVEL level, int32_t damage, int32_t nextDamage) {
    out = "DAMAGE: ";
    out += std::to_string(damage);
    if (level == LEVEL::level_7) return;
    out += " \u25BA ";
    out += std::to_string(nextDamage);
}

std::string TrackOfProperties::KillsText(int32_t kills) { return "KILLS: " + std::to_string(kills); }

std::string TrackOfProperties::DealtText(int64_t damage) { return "DEALT: " + std::to_string(damage); }

namespace {

// One decimal at most: 12.5, 40.
std::string OneDecimal(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    std::string text = buffer;
    // Cuts a trailing ".0" after rounding: 40 becomes "40.0" and then "40", 9.96 becomes "10.0"
    // and then "10", while 12.5 stays as it is.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

} // namespace

std::string TrackOfProperties::DpsText(LEVEL level, float dps, float nextDps) {
    std::string text;
    DpsText(text, level, dps, nextDps);
    return text;
}

void TrackOfProperties::DpsText(std::string& out, LEVEL level, float dps, float nextDps) {
    out = "DPS: ";
    out += OneDecimal(dps);
    if (level == LEVEL::level_7) return;
    out += " \u25BA ";
    out += OneDecimal(nextDps);
}

// Every mode except airforce_first passes whatever the defender can hit.
bool TrackOfProperties::Offers(TheEnumManager::DEFENDER_CAN_KILL canKill, BattleRules::TARGETING mode) {
    return mode != BattleRules::TARGETING::airforce_first || canKill == TheEnumManager::DEFENDER_CAN_KILL::all;
}

std::string TrackOfProperties::RangeText(float range) { return "RANGE: " + ShortFloat(range) + "m"; }

std::string TrackOfProperties::ReloadText(float reload) { return "RELOAD: " + ShortFloat(reload) + "s"; }

void TrackOfProperties::Active(bool value) { gameObject().SetActive(value); }

void TrackOfProperties::Start() {
    // Each listener captures its own button pointer by value, which is how the shared handler
    // knows what was clicked.
    for (engine::Button* button : {buSell, buLevelUp})
        if (button) button->onClick.AddListener([this, button] { SetButton(button); });
    for (engine::Button* button : buTargeting)
        if (button) button->onClick.AddListener([this, button] { SetButton(button); });
}

void TrackOfProperties::Update() { ShowTally(); }

// Called every frame by Update, so a string is built only for a number that differs from the one
// last written. Kills and damage are compared separately, since damage can change without a kill.
void TrackOfProperties::ShowTally() {
    const ThePlayer* defender = m_thePlayer.Get();
    if (!defender) return;
    const TheEnemy::HitTally& tally = defender->m_tally;
    if (tally.kills != m_shownKills) {
        m_shownKills = tally.kills;
        SetText(txtKills, KillsText(tally.kills));
    }
    if (tally.damage != m_shownDamage) {
        m_shownDamage = tally.damage;
        SetText(txtDealt, DealtText(tally.damage));
    }
}

// Redraws all mode buttons, not just the chosen one, so that the mark also leaves the mode chosen
// before. The array index is the TARGETING value, so the order of buTargeting must follow the
// enum.
void TrackOfProperties::ShowTargeting() {
    const ThePlayer* defender = m_thePlayer.Get();
    if (!defender || !defender->DATA) return;
    for (size_t i = 0; i < buTargeting.size(); ++i) {
        engine::Button* button = buTargeting[i];
        if (!button) continue;
        const auto mode = static_cast<BattleRules::TARGETING>(i);
        const bool offered = Offers(defender->DATA->eDefenderCanKill, mode);
        const bool chosen = defender->eTargeting == mode;
        button->interactable = offered;
        if (engine::Image* image = ImageOf(button)) {
            const std::string& look = chosen ? sprChosen : sprMode;
            // An empty path leaves the button's present sprite in place.
            if (!look.empty()) image->sprite = engine::Resources::LoadSprite(look);
            image->color = offered ? BattleBar::kColourOn : BattleBar::kColourGrey;
        }
        SetActive(button->gameObject().FindChild("imaChosen"), chosen);
        if (engine::GameObject* label = button->gameObject().FindChild("txtLabel"))
            if (auto* text = label->GetComponent<engine::Text>())
                text->color = offered ? BattleBar::kColourOn : BattleBar::kColourGrey;
    }
}

void TrackOfProperties::OnEnable() {
    // Quiet: the controller does not exist yet while the scene is built, nor any more while it unloads.
    if (Main_Gameplay::Instance) SetActive(Main_Gameplay::Instance->objColliderBg_Properties, false);
}

void TrackOfProperties::OnDisable() {
    // Quiet: the controller does not exist yet while the scene is built, nor any more while it unloads.
    if (!Main_Gameplay::Instance) return;
    // Reverses OnEnable: the background collider is off while the panel is open and comes back
    // when it closes. The circle is hidden here too, so closing the panel by any route clears it.
    SetActive(Main_Gameplay::Instance->m_objCircle, false);
    SetActive(Main_Gameplay::Instance->objColliderBg_Properties, true);
}

// The panel is filled before it is activated, so the new values are in place when it appears.
void TrackOfProperties::Init(ThePlayer* defender) {
    m_thePlayer = defender;
    ShowInfo();
    Active(true);
}

void TrackOfProperties::ShowInfo() {
    ThePlayer* defender = m_thePlayer.Get();
    if (!defender || !defender->DATA) return;
    const DefenderData& data = *defender->DATA;
    const LEVEL level = defender->eLevel;
    // At the last level there is no next damage to look up. The flag keeps NextLevel from stepping
    // past the enum and greys the upgrade button.
    const bool last = level == LEVEL::level_7;
    SetText(txtNameTower, UpperCase(data.strName));
    SetText(txtLevel, LevelText(level));
    // The pools are looked up only when there is a badge image to fill.
    const ObjectPolling* pools = imaLevel ? ObjectPolling::Instance : nullptr;
    if (pools) {
        const std::string& badge = pools->GetLevelSprite(level);
        if (!badge.empty()) imaLevel->sprite = engine::Resources::LoadSprite(badge);
    }
    ShowRangeCircle(*defender);
    // The 0 passed at the last level is never shown, because DamageText stops before the arrow.
    DamageText(m_line, level, defender->iDamage, last ? 0 : data.GetDamage(NextLevel(level)));
    SetText(txtDamage, m_line);
    if (engine::Image* upgrade = ImageOf(buLevelUp))
        upgrade->color = last ? BattleBar::kColourGrey : BattleBar::kColourOn;
    SetText(txtRange, RangeText(defender->fRange));
    SetText(txtReload, ReloadText(defender->fReloadTime));
    SetText(txtSellPrice, BattleBar::PriceText(data.GetSellPrice(level)));
    SetText(txtUpgradePrice, BattleBar::PriceText(data.GetPriceUpgrade(level)));
    BattleBar::ColourTargetIcons(data.eDefenderCanKill, imaIconAirforce, imaIconInfantry);
    // A reload time of zero or less counts as 1 second, which avoids a division by zero. Both
    // figures use the present reload time: damage 12 now and 15 next at 0.25 s gives "DPS: 48 ►
    // 60".
    const float reload = defender->fReloadTime > 0.f ? defender->fReloadTime : 1.f;
    const float dps = static_cast<float>(defender->iDamage) / reload;
    const float nextDps = last ? 0.f : static_cast<float>(data.GetDamage(NextLevel(level))) / reload;
    DpsText(m_line, level, dps, nextDps);
    SetText(txtDps, m_line);
    // Resetting to -1 makes ShowTally write both texts, even when the new defender's numbers equal
    // those of the one shown before. A tally of 0 also differs from -1 and is written.
    m_shownKills = -1;
    m_shownDamage = -1;
    ShowTally();
    ShowTargeting();
}

void TrackOfProperties::SetButton(engine::Button* button) {
    ThePlayer* defender = m_thePlayer.Get();
    // Rejecting a null button first also keeps it from matching a buSell or buLevelUp that was
    // left null.
    if (!defender || !button) return;
    if (button == buSell) {
        Sell(*defender);
        return;
    }
    if (button == buLevelUp) {
        UpgradeWithCoins(*defender);
        return;
    }
    for (size_t i = 0; i < buTargeting.size(); ++i) {
        const auto mode = static_cast<BattleRules::TARGETING>(i);
        // The offer is tested again here, so a mode the defender cannot use is refused whatever
        // the button's interactable state.
        if (button != buTargeting[i] || !defender->DATA || !Offers(defender->DATA->eDefenderCanKill, mode)) continue;
        PlaySfx(TheSoundManager::SOUND::ClickNext);
        defender->eTargeting = mode;
        ShowTargeting();
    }
}

// Hiding the panel runs OnDisable, which restores the background collider. The defender is not
// read again after its own Sell.
void TrackOfProperties::Sell(ThePlayer& defender) {
    defender.Sell();
    Active(false);
}

void TrackOfProperties::UpgradeWithCoins(ThePlayer& defender) {
    if (defender.eLevel == LEVEL::level_7 || !defender.DATA) return;
    ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel");
    if (!level) return;
    // Read before Upgrade, because the price depends on the present level.
    const int32_t price = defender.DATA->GetPriceUpgrade(defender.eLevel);
    // Coins equal to the price are enough: 80 coins pay a price of 80 and leave 0. With 50 coins
    // the shop opens for this defender instead, and neither coins nor level change here.
    if (level->COIN() < price) {
        ShowPopup(TheUIManager::SCREEN::shop_in_gameplay);
        if (Screen_Shop* shop = Require(Screen_Shop::Instance, "Screen_Shop")) shop->SetUpToUpgrade(&defender);
        TheEventManager::PostEvent_UpdateBoard();
        return;
    }
    PlaySfx(TheSoundManager::SOUND::properties_level_up);
    level->COIN(level->COIN() - price);
    defender.Upgrade();
    // Level, damage, prices and range circle are all read afresh from the upgraded defender.
    ShowInfo();
}
