// The encyclopedia (encyclopedia): every defender kind, one a page, with its picture, what it
// shoots, its range and reload and a table of its damage, damage per second, price and sell
// price at each of its seven levels; and every enemy kind on one page, each with its picture,
// hit points, speed, coins and whether it flies, shown once the player has met it in a battle
// (EnemyJournal) and as a dark shape before. Opened from the world selection and the pause popup.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class Screen_Encyclopedia : public engine::Component {
public:
    static constexpr int32_t kDefenderKinds = TheEnumManager::Count<TheEnumManager::DEFENDER>;
    static constexpr int32_t kEnemyKinds = TheEnumManager::Count<TheEnumManager::ENEMY_ID>;
    static constexpr int32_t kLevels = TheEnumManager::Count<TheEnumManager::LEVEL>;

    Screen_Encyclopedia() { m_usesUpdate = false; }

    engine::Button* buClose = nullptr;
    engine::Button* buDefenders = nullptr; // the tabs
    engine::Button* buEnemies = nullptr;
    engine::Button* buPrevious = nullptr; // the defender pages
    engine::Button* buNext = nullptr;
    engine::Text* txtPage = nullptr;

    engine::GameObject* objDefenderPage = nullptr;
    engine::Image* imaDefender = nullptr;
    engine::Text* txtDefenderName = nullptr;
    engine::Text* txtTargets = nullptr;
    engine::Text* txtRange = nullptr;
    engine::Text* txtReload = nullptr;
    // Per level: one hit's damage, damage per second, what the level costs (the build price for
    // the first, the upgrade for the others) and what selling it gives back.
    std::array<engine::Text*, kLevels> txtDamage{}, txtPerSecond{}, txtCost{}, txtSell{};

    engine::GameObject* objEnemyPage = nullptr;
    struct EnemyCard {
        engine::Image* imaPicture = nullptr;
        engine::Text* txtName = nullptr;
        engine::Text* txtHp = nullptr;
        engine::Text* txtSpeed = nullptr;
        engine::Text* txtCoins = nullptr;
        engine::Text* txtKind = nullptr;
    };
    std::array<EnemyCard, kEnemyKinds> cards{}; // by ENEMY_ID value

    void Handler(engine::Button* button);
    void ShowDefender(int32_t index);
    void ShowEnemies(bool enemies);
    int32_t defenderShown() const { return m_defender; }
    bool enemiesShown() const { return m_enemies; }

    // The names the encyclopedia gives an enemy kind ("TANK 3", "PLANE 1").
    static std::string EnemyName(TheEnumManager::ENEMY_ID id);

protected:
    void Start() override;
    void OnEnable() override;

private:
    void FillEnemies();
    int32_t m_defender = 0;
    bool m_enemies = false;
};
