/*
 * Presents reference pages for defenders and enemies behind two tabs. OnEnable saves the journal,
 * refills the enemy cards and then restores the page and tab last viewed, which m_defender and
 * m_enemies keep while the popup is closed. Handler turns clicks into ShowDefender or ShowEnemies.
 * The figures are read from TheCharacterManager each time a page is filled, and small helpers turn
 * them into short strings.
 */
#include "game/screens/Screen_Encyclopedia.h"

#include <cstdio>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/Require.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/progression/EnemyJournal.h"
#include "game/ui/TheUIManager.h"

namespace {

using TheEnumManager::DEFENDER;
using TheEnumManager::ENEMY_ID;
using TheEnumManager::LEVEL;

// Damage per second: a decimal below 100.
std::string Number(float v) {
    char buf[32];
    // The threshold is tested before rounding, so 99.96 prints as 100.0 while 100 prints as 100.
    std::snprintf(buf, sizeof buf, v >= 100.f ? "%.0f" : "%.1f", static_cast<double>(v));
    return buf;
}

// Up to two decimals, without trailing zeros: 0.65, 1.5, 2.
std::string Short(float v, const char* suffix = "") {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    // Two decimals are always present here, so the point stops the stripping of zeros: 10.00
    // shrinks to "10." and then loses the point, giving 10 and not 1, while 1.50 gives 1.5.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s + suffix;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text(s);
}

const engine::Color kShown{1.f, 1.f, 1.f, 1.f};
const engine::Color kUnknown{0.f, 0.f, 0.f, 0.55f}; // the kind's shape only

} // namespace

// Splits the enum name at its first underscore: a name of the form Tank_3 becomes TANK 3, and
// AirPlane_1 becomes PLANE 1. A name without an underscore is only upper-cased.
std::string Screen_Encyclopedia::EnemyName(ENEMY_ID id) {
    const std::string name = TheEnumManager::Name(id);
    const size_t bar = name.find('_');
    if (bar == std::string::npos) return Upper(name);
    const std::string kind = name.substr(0, bar) == "AirPlane" ? "PLANE" : Upper(name.substr(0, bar));
    return kind + " " + name.substr(bar + 1);
}

void Screen_Encyclopedia::Start() {
    for (engine::Button* b : {buClose, buDefenders, buEnemies, buPrevious, buNext})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
}

void Screen_Encyclopedia::OnEnable() {
    // Met kinds are read afresh each time: the battle may have brought new ones.
    EnemyJournal::Save();
    FillEnemies();
    ShowDefender(m_defender);
    ShowEnemies(m_enemies);
}

void Screen_Encyclopedia::Handler(engine::Button* button) {
    if (!button) return;
    if (button == buClose) {
        PlaySfx(TheSoundManager::SOUND::ClickBack);
        HidePopup(TheUIManager::SCREEN::encyclopedia);
        return;
    }
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (button == buDefenders)
        ShowEnemies(false);
    else if (button == buEnemies)
        ShowEnemies(true);
    else if (button == buPrevious)
        ShowDefender((m_defender + kDefenderKinds - 1) % kDefenderKinds);
    else if (button == buNext)
        ShowDefender((m_defender + 1) % kDefenderKinds);
}

void Screen_Encyclopedia::ShowEnemies(bool enemies) {
    m_enemies = enemies;
    if (objDefenderPage) objDefenderPage->SetActive(!enemies);
    if (objEnemyPage) objEnemyPage->SetActive(enemies);
    // The chosen tab reads bright, the other greyed.
    for (auto [tab, on] : {std::pair{buDefenders, !enemies}, std::pair{buEnemies, enemies}})
        if (tab)
            if (auto* image = tab->GetComponent<engine::Image>())
                image->color = on ? kShown : engine::Color{0.5f, 0.5f, 0.5f, 1.f};
}

void Screen_Encyclopedia::ShowDefender(int32_t index) {
    // Wraps any index into 0 to kDefenderKinds - 1. The second % is for negatives, because % keeps
    // the sign of its left operand: with, say, 5 kinds, -1 stays -1, becomes 4 after the addition
    // and remains 4.
    m_defender = (index % kDefenderKinds + kDefenderKinds) % kDefenderKinds;
    const auto kind = static_cast<DEFENDER>(m_defender);
    SetText(txtPage, std::to_string(m_defender + 1) + " / " + std::to_string(kDefenderKinds));
    if (imaDefender)
        imaDefender->sprite = engine::Resources::LoadSprite(std::string("Defenders/") + TheEnumManager::Name(kind));
    const TheCharacterManager* characters = Require(TheCharacterManager::Instance, "TheCharacterManager");
    const DefenderData* d = characters ? characters->GetDefenderData(kind) : nullptr;
    // Without data the page stops here: its number and picture are updated, and the fields below
    // keep their previous text.
    if (!d) return;
    SetText(txtDefenderName, Upper(d->strName));
    // Any value other than the two tested reads as both.
    const char* targets = d->eDefenderCanKill == TheEnumManager::DEFENDER_CAN_KILL::infantry_only   ? "GROUND"
                          : d->eDefenderCanKill == TheEnumManager::DEFENDER_CAN_KILL::airforce_only ? "AIR"
                                                                                                    : "GROUND AND AIR";
    SetText(txtTargets, std::string("HITS ") + targets);
    SetText(txtRange, "RANGE " + Short(d->fRange()));
    SetText(txtReload, "RELOAD " + Short(d->fReload(), " S"));
    for (int32_t i = 0; i < kLevels; ++i) {
        const auto level = static_cast<LEVEL>(i);
        const int32_t damage = d->GetDamage(level);
        const float reload = d->fReload();
        SetText(txtDamage[static_cast<size_t>(i)], std::to_string(damage));
        // Damage 30 at a reload of 1.5 s gives 20.0; a reload of zero or less shows a dash instead
        // of dividing.
        SetText(txtPerSecond[static_cast<size_t>(i)],
                reload > 0.f ? Number(static_cast<float>(damage) / reload) : std::string("-"));
        // An upgrade's price is looked up under the level it starts from, so row i asks for level
        // i - 1: the third row (i = 2) reads the price held for level value 1. Row 0 has no level
        // before it and uses the build price.
        const int32_t cost = i == 0 ? d->iBuildPrice() : d->GetPriceUpgrade(static_cast<LEVEL>(i - 1));
        SetText(txtCost[static_cast<size_t>(i)], std::to_string(cost));
        SetText(txtSell[static_cast<size_t>(i)], std::to_string(d->GetSellPrice(level)));
    }
}

void Screen_Encyclopedia::FillEnemies() {
    const TheCharacterManager* characters = Require(TheCharacterManager::Instance, "TheCharacterManager");
    for (int32_t i = 0; i < kEnemyKinds; ++i) {
        const auto id = static_cast<ENEMY_ID>(i);
        EnemyCard& card = cards[static_cast<size_t>(i)];
        const EnemyConfigData* e = characters ? characters->GetEnemyData(id) : nullptr;
        // A kind without data counts as not met, so met implies that e is not null; the reads of e
        // below all sit behind it and must stay there.
        const bool met = e && EnemyJournal::Met(id);
        if (card.imaPicture) card.imaPicture->color = met ? kShown : kUnknown;
        SetText(card.txtName, met ? EnemyName(id) : "???");
        SetText(card.txtHp, met ? "HP " + std::to_string(e->iBaseHP) : "NOT MET");
        SetText(card.txtSpeed, met ? "SPEED " + Short(e->fSpeedMove) : "");
        SetText(card.txtCoins, met ? "COINS " + std::to_string(e->iCoin) : "");
        SetText(card.txtKind,
                met ? (e->eKindOfEnemy == TheEnumManager::KIND_OF_ENEMY::airforce ? "AIR" : "GROUND") : "");
    }
}
