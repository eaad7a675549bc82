/*
 * Shows kills and lost hearts: numbers rise, the home shakes and reddens, and a low heart counter
 * pulses. Kills arrive by an event connected while the component is enabled; heart losses are
 * found by comparing the count with that of the frame before. Both go to Float, which hands out a
 * fixed ring of texts that UpdateFloaters then moves and hides. Update runs the floaters first, so
 * a number raised by UpdateHome starts to age on the next frame.
 */
#include "game/battle/BattleFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/battle/BattleRules.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/TheSkillManager.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheEventManager.h"
#include "game/foundation/Require.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool CoinX5Running() {
    TheSkillManager* skills = Require(TheSkillManager::Instance, "TheSkillManager");
    if (!skills) return false;
    const auto* coin = skills->GetSupport(TheEnumManager::SUPPORT::coinX5);
    return coin && coin->isActiving();
}

bool BattleOver() {
    const TheGameStatus* status = Require(TheGameStatus::Instance, "TheGameStatus");
    if (!status) return false;
    const auto s = status->CURRENT_STATUS;
    return s == TheGameStatus::GAME_STATUS::Winning || s == TheGameStatus::GAME_STATUS::gameover;
}

} // namespace

engine::Color BattleFeedback::PulseColour(float t) {
    // Two pulses a second: k is 0 (white) at t = 0, 1 (kHeartColour) at 0.25 s and 0 again at 0.5
    // s.
    const float k = 0.5f - 0.5f * std::cos(t * kTwoPi * 2.f);
    return Mix(engine::Color::white(), kHeartColour, k);
}

engine::Vector2 BattleFeedback::ShakeOffset(float t) {
    // Outside the hit the offset is exactly zero, which is what sets the home back in its place on
    // the shake's last frame.
    if (t < 0.f || t >= kHomeHitSeconds) return {};
    const float fade = 1.f - t / kHomeHitSeconds;
    // The two axes swing at different rates, 14 and 11 times a second, so the home does not just
    // slide along one line.
    return {kShake * fade * std::sin(t * kTwoPi * 14.f), kShake * 0.5f * fade * std::sin(t * kTwoPi * 11.f)};
}

void BattleFeedback::Start() {
    for (engine::TextMesh* t : LIST_FLOATER)
        if (t) t->gameObject().SetActive(false);
}

void BattleFeedback::OnEnable() {
    m_killed = TheEventManager::OnEnemyWasKilled.Connect(this, &BattleFeedback::HandleEnemyWasKilled);
}

void BattleFeedback::OnDisable() { m_killed.Disconnect(); }

// The same sum the level pays for the kill.
void BattleFeedback::HandleEnemyWasKilled(TheEnemy* enemy) {
    if (!enemy || !enemy->DATA) return;
    // Just above the enemy, so the number rises clear of its blast.
    Float(enemy->POS() + engine::Vector2{0.f, 0.35f}, BattleRules::KillReward(enemy->DATA->iCoin, CoinX5Running()),
          kCoinColour);
}

void BattleFeedback::Float(engine::Vector2 at, int32_t amount, engine::Color colour) {
    engine::TextMesh* text = LIST_FLOATER[m_next];
    Floater& f = m_floaters[m_next];
    m_next = (m_next + 1) % kFloaters; // the oldest number makes way when all are up
    if (!text) return;
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%+d", static_cast<int>(amount));
    // The sign is always written, as in "+25" or "-1". A failed format returns a negative count,
    // which max turns into an empty text instead of a huge length.
    text->text(std::string(buf, static_cast<size_t>(std::max(n, 0))));
    // Setting the whole colour also brings back the alpha this text lost when it last faded.
    text->color = colour;
    f.age = 0.f;
    f.from = at;
    text->transform().position({at.x, at.y, 0.f});
    text->gameObject().SetActive(true);
    m_floatersUp = true;
}

void BattleFeedback::Update() {
    const float dt = engine::Time::deltaTime();
    UpdateFloaters(dt);
    UpdateHome(dt);
    UpdateHeartCounter();
}

void BattleFeedback::UpdateFloaters(float dt) {
    if (!m_floatersUp) return;
    // Cleared here and set again by any number still rising, so once the last one is hidden later
    // frames return at the top.
    m_floatersUp = false;
    for (size_t i = 0; i < kFloaters; ++i) {
        engine::TextMesh* text = LIST_FLOATER[i];
        if (!text || !text->gameObject().activeSelf()) continue;
        Floater& f = m_floaters[i];
        f.age += dt;
        if (f.age >= kFloatSeconds) {
            text->gameObject().SetActive(false);
            continue;
        }
        m_floatersUp = true;
        const float k = f.age / kFloatSeconds;
        text->transform().position({f.from.x, f.from.y + kRise * k, 0.f});
        // Opaque for the first 60 percent of the rise, then fading evenly: k = 0.8 gives an alpha
        // of 0.5.
        text->color.a = k < 0.6f ? 1.f : 1.f - (k - 0.6f) / 0.4f;
    }
}

void BattleFeedback::FindHome() {
    engine::GameObject* home = engine::FindWithTag("isHome");
    engine::GameObject* look = home ? home->FindChild("HomeLook") : nullptr;
    if (!look) return;
    m_homeLook = look->GetComponent<engine::SpriteRenderer>();
    if (!m_homeLook) return;
    // The resting place and colour are taken while no shake is applied, since UpdateHome calls
    // this only until m_homeLook is set. Taken during a shake, the offset would become permanent.
    m_vHomeLookAt = look->transform().localPosition();
    m_homeColour = m_homeLook->color;
}

void BattleFeedback::UpdateHome(float dt) {
    ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel");
    if (!level) return;
    if (!m_homeLook) FindHome();
    const int32_t hearts = level->CURRENT_HEART();
    // A negative last count means there is nothing to compare with yet, so no loss is shown. A
    // drop from 5 to 3 hearts floats "-2"; a gain floats nothing.
    if (m_iLastHearts >= 0 && hearts < m_iLastHearts) {
        m_fHomeHit = 0.f;
        if (m_homeLook) {
            const engine::Vector3 p = m_homeLook->transform().position();
            Float({p.x, p.y + 0.8f}, hearts - m_iLastHearts, kHeartColour);
        }
    }
    m_iLastHearts = hearts;
    if (m_fHomeHit < 0.f || !m_homeLook) return;
    m_fHomeHit += dt;
    const engine::Vector2 shake = ShakeOffset(m_fHomeHit);
    m_homeLook->transform().localPosition({m_vHomeLookAt.x + shake.x, m_vHomeLookAt.y + shake.y, m_vHomeLookAt.z});
    const float red = std::max(0.f, 1.f - m_fHomeHit / kHomeHitSeconds);
    m_homeLook->color = Mix(m_homeColour, engine::Color{1.f, 0.25f, 0.2f, m_homeColour.a}, red);
    // The offset and the red are both zero by now, so the home is back at rest before -1 switches
    // the effect off.
    if (m_fHomeHit >= kHomeHitSeconds) m_fHomeHit = -1.f;
}

void BattleFeedback::UpdateHeartCounter() {
    if (!txtHeart) return;
    ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel");
    if (!level) return;
    const int32_t hearts = level->CURRENT_HEART();
    // No hearts left or a finished battle ends the pulse, as the warning has no more use.
    const bool low = hearts > 0 && hearts <= kLowHearts && !BattleOver();
    if (low) {
        // Unscaled time keeps the pulse at the same pace when the game is paused or sped up.
        m_fPulse += engine::Time::unscaledDeltaTime();
        txtHeart->color = PulseColour(m_fPulse);
    } else if (m_bPulsing) {
        // Written once, on the frame the pulse ends, so the counter's colour is not forced to
        // white on later frames.
        txtHeart->color = engine::Color::white();
    }
    m_bPulsing = low;
}
