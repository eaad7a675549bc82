#include "game/battle/SoldierLazer.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/TheEnemy.h"

namespace {
// A beam sprite at scale 1 is 1 / 0.6 world units long.
constexpr float kBeamScalePerUnit = 0.6f;
}  // namespace

void SoldierLazer::Shot() {
    if (!IsPlaying()) return;
    TheEnemy* enemy = CURRENT_ENEMY.Get();
    if (CheckEnemyInsideRange(enemy)) {
        if (TheSoundManager::Instance) TheSoundManager::Instance->LazerShot();
        if (m_objBeamBullet) m_objBeamBullet->SetActive(true);
        enemy->HitButllet(iDamage);
    } else {
        CURRENT_ENEMY.reset();
        if (m_objBeamBullet) m_objBeamBullet->SetActive(false);
    }
}

void SoldierLazer::Update() {
    TheEnemy* enemy = CURRENT_ENEMY.Get();
    if (!IsPlaying() || !enemy) return;
    Rotation(engine::Vector3(enemy->POS(), 0.f));
    if (!thisTranLazer || !thisTranLazer->gameObject().activeInHierarchy() || !CURRENT_ENEMY) return;
    float length = engine::Vector2::Distance(thisTranLazer->position().xy(), enemy->POS());
    pLaserScale = {length * kBeamScalePerUnit, 1.f};
    thisTranLazer->localScale({pLaserScale.x, pLaserScale.y, 0.f});
}

void SoldierLazer::HandleOnEnemyDestroy(TheEnemy* enemy) {
    if (!CURRENT_ENEMY.Is(enemy)) return;
    if (m_objBeamBullet) m_objBeamBullet->SetActive(false);
    CURRENT_ENEMY.reset();
}
