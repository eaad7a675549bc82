// Plays the firework of the result and reward screens; lives for the whole run.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class ParticleEffect;
}

class TheEffectManager : public engine::Component {
public:
    // Null in tests that build part of a scene, a legal state: callers then skip the fireworks quietly.
    static TheEffectManager* instance;

    // Effects on the manager's own object tree, so they survive with it.
    std::vector<engine::ParticleEffect*> ListParticleSysytem;

    TheEffectManager();

    void PlayFirework();

protected:
    void Awake() override;
    void OnDestroy() override;
};
