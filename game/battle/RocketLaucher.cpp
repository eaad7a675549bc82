#include "game/battle/RocketLaucher.h"

#include "engine/GameObject.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheRocket.h"

void RocketLaucher::Shot() {
    if (!IsPlaying()) return;
    TheEnemy* enemy = CURRENT_ENEMY.Get();
    if (!CheckEnemyInsideRange(enemy)) {
        CURRENT_ENEMY.reset();
        return;
    }
    if (!thisRocket) return;
    // One rocket per launcher: a shot while it still flies takes it back and sends it again.
    thisRocket->transform().position(POS());
    thisRocket->SetupTarget(enemy);
    thisRocket->gameObject().SetActive(true);
    if (m_objBeamBullet) m_objBeamBullet->SetActive(true);
    PlaySfx(TheSoundManager::SOUND::rocket_shot);
}
