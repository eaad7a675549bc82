// The supports bar: the four support items of the battle (level-up, freeze, five-fold coins,
// home defence). Each button shows the stored stock, a dark overlay shows its cool-down, and a
// routine of this manager carries out the effect.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine

class TheSkillManager : public engine::Component {
public:
    struct SupportElement {
        TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::level_up;
        engine::Button* buSupport = nullptr; // a text among its children shows the stock
        engine::Image* imaBlack = nullptr;   // fill: 1 just fired, 0 ready
        float fCountTime = 0.f;              // seconds of cool-down left
        float fTimDelay = 0.f;               // cool-down and effect length, seconds

        // Still cooling down. The last 0.1 s already counts as ready.
        bool isActiving() const { return fCountTime > 0.1f; }
    };

    // Eight strikes around the home, each 2 units at most from it.
    static constexpr int32_t kHomeDefenseStrikes = 8;
    static constexpr float kHomeDefenseSpread = 2.f;

    // Set when the manager first becomes active, cleared when it is destroyed.
    static TheSkillManager* Instance;

    // The home of the level: taken at start and again when the barrage is fired.
    engine::Vector2 POS_OF_HOME;
    std::vector<SupportElement> LIST_SUPPORT_UI;
    engine::GameObject* m_objScreenSkillIce = nullptr;
    engine::Image* m_imageTextCoin = nullptr;
    // Sprite paths: 0 the normal coin picture, 1 the x5 picture.
    std::array<std::string, 2> m_arrSpriteTextCoin;

    // The first element for `support`, or null.
    SupportElement* GetSupport(TheEnumManager::SUPPORT support);
    // Stock counts on the buttons ("+" for an empty stock).
    void UpdateTextOfSupporter();
    // The click handler of an element's button.
    void ActiveSupport(SupportElement& element);

    // Remaining cool-down after `dt` seconds of play, and the overlay fill that shows it.
    static float CoolDownAfter(float countTime, float dt) { return countTime - dt; }
    static float CoolDownFill(float countTime, float timDelay) { return timDelay > 0.f ? countTime / timDelay : 0.f; }
    // The point of a home-defence strike for a draw `unit` inside the unit circle.
    static engine::Vector2 StrikePoint(engine::Vector2 home, engine::Vector2 unit) {
        return home + unit * kHomeDefenseSpread;
    }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindHome();
    void StartRoutineOf(TheEnumManager::SUPPORT support, float duration);
    void ShowCoinPicture(int32_t index);
    engine::Routine IeLevelUp();
    engine::Routine IeFreeze(float duration);
    engine::Routine IeCoinX5(float duration);
    engine::Routine IeHomeDefense();
    std::array<Connection, 2> m_connections; // made in OnEnable, dropped in OnDisable
};
