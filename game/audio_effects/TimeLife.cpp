/*
 * Starts one timed coroutine per enable and needs no per-frame update.
 */
#include "game/audio_effects/TimeLife.h"

#include "engine/Time.h"
#include "engine/World.h"

TimeLife::TimeLife() { m_usesUpdate = false; }

void TimeLife::OnEnable() {
    float seconds = fTimelife;
    // The wait below runs in scaled time: at time scale 2 a 1 s life waits 2 scaled seconds, about
    // 1 real second.
    if (bUnscaleTime) seconds *= engine::Time::timeScale();
    StartCoroutine(IeLife(seconds));
}

engine::Routine TimeLife::IeLife(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (eActive == ACTIVE::DESTROY)
        engine::Destroy(&gameObject());
    else
        gameObject().SetActive(false);
}
