#include "game/battle/SoldierLazer.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/TheEnemy.h"

namespace {
// A beam sprite at scale 1 is 1 / 0.6 world units long.
constexpr float kBeamScalePerUnit = 0.6f;
} // namespace

void SoldierLazer::Shot() {
    if (!IsPlaying()) return;
    TheEnemy* enemy = CURRENT_ENEMY.Get();
    if (CheckEnemyInsideRange(enemy)) {
        if (TheSoundManager::Instance) TheSoundManager::Instance->LazerShot();
        if (m_objBeamBullet) m_objBeamBullet->SetActive(true);
        TheEnemy::CreditHits credit(&m_tally);
        enemy->HitButllet(iDamage);
    } else {
        CURRENT_ENEMY.reset();
        if (m_objBeamBullet) m_objBeamBullet->SetActive(false);
    }
}

void SoldierLazer::Update() {
    TheEnemy* enemy = CURRENT_ENEMY.Get();
    if (!IsPlaying() || !enemy) return;
    // Turning moves neither the target nor the hold on it.
    const engine::Vector2 at = enemy->POS();
    Rotation(engine::Vector3(at, 0.f));
    if (!thisTranLazer || !thisTranLazer->gameObject().activeInHierarchy()) return;
    const engine::Vector2 muzzle = thisTranLazer->position().xy();
    const engine::Vector2 d = at - muzzle;
    const float length = d.magnitude();
    pLaserScale = {length * kBeamScalePerUnit, 1.f};
    thisTranLazer->localScale({pLaserScale.x, pLaserScale.y, 0.f});
    // The soldier turns at a limited rate, so the ray is pointed at the target itself and never
    // misses it while the body catches up.
    if (length > 0.f) thisTranLazer->rotation(engine::Quaternion::AngleZ(std::atan2(d.y, d.x) * engine::kRad2Deg));
}

void SoldierLazer::HandleOnEnemyDestroy(TheEnemy* enemy) {
    if (!CURRENT_ENEMY.Is(enemy)) return;
    if (m_objBeamBullet) m_objBeamBullet->SetActive(false);
    CURRENT_ENEMY.reset();
}
