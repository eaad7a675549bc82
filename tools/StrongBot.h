// A bot that plays to win. A build or an upgrade is worth what it adds, summed over roads
// and enemy types, to the log of how many times over the defenders could kill an enemy
// passing there; the bot takes the move worth most per coin. It keeps part of its starting
// coins until the first wave shows its road, weighs roads with enemies on them higher, keeps
// the price of a new defender in hand for the next group's road, and fires supports when
// they pay off. Like every bot it acts through PlayerActions only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"
#include "tools/Bots.h"
#include "tools/PlayerActions.h"

class StrongBot : public Bot {
public:
    void Act(const LevelDefinition& level) override;

private:
    static constexpr int32_t kKinds = TheEnumManager::Count<TheEnumManager::DEFENDER>;
    static constexpr int32_t kLevels = TheEnumManager::Count<TheEnumManager::LEVEL>;
    // What one defender of a kind and level adds to the damage table (see Spend), zero where it
    // adds nothing; empty until first asked for.
    using Addition = std::vector<float>;
    // Length of each road (in the level's order) within reach of a spot, per kind; zero
    // where the kind cannot shoot what travels that road.
    struct Reach {
        std::vector<std::array<float, kKinds>> cover;
        std::array<std::array<Addition, kLevels>, kKinds> adds;
        uint32_t addsOfFoes = 0; // the m_foesVersion the additions were worked out for
    };

    // An enemy type of the level: what it travels on, how fast, how far apart its group comes
    // (seconds) and its hit points a few waves on.
    struct Foe {
        bool air;
        float speed, gap, hp;
    };
    static constexpr int32_t kLookAhead = 2;

    // A move the bot could make now.
    struct Choice {
        float value = 0.f; // worth per coin
        int32_t price = 0;
        bool build = false;
        const player::Spot* spot = nullptr;         // where to build, or
        const player::Defender* defender = nullptr; // what to upgrade
        TheEnumManager::DEFENDER kind = TheEnumManager::DEFENDER::soldier_normal;
    };

    Reach& ReachOf(engine::Vector2 pos, const LevelDefinition& level);
    const Addition& AdditionOf(Reach& reach, TheEnumManager::DEFENDER kind, int32_t level, const LevelDefinition& def);
    void Foes(const LevelDefinition& level);
    float DamagePerPass(TheEnumManager::DEFENDER kind, int32_t level, float cover, const Foe& foe) const;
    bool Spend(const LevelDefinition& level, bool started);
    bool NothingAffordable(int32_t coins) const;
    void Score(const LevelDefinition& level);
    float Worth(const Addition* from, const Addition& to) const;
    void BuildChoices(const LevelDefinition& level);
    void UpgradeChoices(const LevelDefinition& level);
    const Choice* Pick(int32_t coins, bool started);
    void UseSupports(const LevelDefinition& level);
    // A weight per road of the level, from the enemies on the field, into m_threat.
    void Threat(const LevelDefinition& level);
    bool ReadPrices();
    std::optional<int32_t> UpgradePrice(const player::Defender& d);

    uint64_t m_frame = 0;
    bool m_planned = false;
    int32_t m_reserve = 0; // coins kept back until the first wave shows its road
    bool m_enemySeen = false;
    int32_t m_keepForBuild = 0; // the cheapest build, which upgrades leave in hand
    std::array<int32_t, kKinds> m_buildPrice{};
    static constexpr int32_t kUnknown = -1;
    // By kind and level (0-based); kUnknown until read.
    std::array<std::array<int32_t, kLevels>, kKinds> m_upgradePrice = [] {
        std::array<std::array<int32_t, kLevels>, kKinds> a;
        for (auto& row : a) row.fill(kUnknown);
        return a;
    }();
    std::map<std::pair<int32_t, int32_t>, Reach> m_reach; // by position in tenths
    std::vector<Foe> m_foes;
    int32_t m_foesWave = 0;
    uint32_t m_foesVersion = 0; // bumped whenever m_foes is worked out anew

    // Kept between decisions so that a decision allocates nothing once they have grown.
    std::vector<player::Defender> m_defenders;
    // Whether each road of the level (in its order) is the air road, read once per level.
    const LevelDefinition* m_roadsOf = nullptr;
    std::vector<uint8_t> m_roadAir;
    std::vector<player::Spot> m_spots;
    std::vector<player::Enemy> m_enemies;
    std::vector<float> m_threat;
    // damage[r * foes + t]: what the defenders do to one enemy of type t on road r; weight: what
    // that pair counts for; logDamage: log(1 + damage / hit points).
    std::vector<float> m_damage, m_weight, m_logDamage;
    std::vector<Choice> m_choices;
};
