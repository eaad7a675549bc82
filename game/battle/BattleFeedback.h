// What the field shows of a battle's gains and losses: a kill's coins rise from the enemy
// ("+N"); a heart lost flashes the home red, shakes its picture and rises "-N" over it; at
// kLowHearts hearts or fewer the heart counter pulses red until the battle ends.
//
// Presentation only: it draws nothing at random and changes no rule. Its floating numbers come
// from a fixed set made when the battle starts, so a steady battle allocates nothing.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/foundation/Event.h"

namespace engine {
class SpriteRenderer;
class Text;
class TextMesh;
class Transform;
} // namespace engine
class TheEnemy;

class BattleFeedback : public engine::Component {
public:
    static constexpr int32_t kLowHearts = 5;
    static constexpr size_t kFloaters = 24;
    static constexpr float kFloatSeconds = 0.9f;
    static constexpr float kRise = 0.9f; // world units over a floater's life
    static constexpr float kHomeHitSeconds = 0.4f;
    static constexpr float kShake = 0.09f; // world units

    static constexpr engine::Color kCoinColour{1.f, 0.86f, 0.25f, 1.f};
    static constexpr engine::Color kHeartColour{1.f, 0.3f, 0.28f, 1.f};

    // Filled by the scene: the floating numbers (inactive), the home's picture and the heart
    // counter of the battle bar.
    std::array<engine::TextMesh*, kFloaters> LIST_FLOATER{};
    engine::Text* txtHeart = nullptr;

    // The heart counter's colour `t` seconds into a low-heart warning: white to red and back,
    // about twice a second.
    static engine::Color PulseColour(float t);
    // Where the home's picture stands `t` seconds after a heart was lost (an offset that dies
    // away by kHomeHitSeconds).
    static engine::Vector2 ShakeOffset(float t);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandleEnemyWasKilled(TheEnemy* enemy);
    void Float(engine::Vector2 at, int32_t amount, engine::Color colour);
    void FindHome();
    void UpdateFloaters(float dt);
    void UpdateHome(float dt);
    void UpdateHeartCounter();

    struct Floater {
        float age = 0.f;
        engine::Vector2 from;
    };
    std::array<Floater, kFloaters> m_floaters{};
    size_t m_next = 0;
    // False once a frame found no number up; only Float puts one up again. Most frames of a
    // battle have none, and the 24 are then not looked at.
    bool m_floatersUp = true;
    int32_t m_iLastHearts = -1;
    float m_fHomeHit = -1.f; // seconds since the last heart was lost; negative: none running
    float m_fPulse = 0.f;
    bool m_bPulsing = false;
    engine::SpriteRenderer* m_homeLook = nullptr;
    engine::Vector3 m_vHomeLookAt;
    engine::Color m_homeColour;
    Connection m_killed; // made in OnEnable, dropped in OnDisable
};
