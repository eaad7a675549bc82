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
    static constexpr int32_t kKinds = 6;
    // Length of each road (in the level's order) within reach of a spot, per kind; zero
    // where the kind cannot shoot what travels that road.
    struct Reach {
        std::vector<std::array<float, kKinds>> cover;
    };

    // An enemy type of the level: what it travels on, how fast, how far apart its group comes
    // (seconds) and its hit points a few waves on.
    struct Foe {
        bool air;
        float speed, gap, hp;
    };
    static constexpr int32_t kLookAhead = 2;

    const Reach& ReachOf(engine::Vector2 pos, const LevelDefinition& level);
    void Foes(const LevelDefinition& level);
    float DamagePerPass(TheEnumManager::DEFENDER kind, int32_t level, float cover, const Foe& foe) const;
    bool Spend(const LevelDefinition& level, bool started);
    void UseSupports(const LevelDefinition& level);
    // A weight per road of the level, from the enemies on the field.
    std::vector<float> Threat(const LevelDefinition& level) const;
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
    std::array<std::array<int32_t, 7>, kKinds> m_upgradePrice = [] {
        std::array<std::array<int32_t, 7>, kKinds> a;
        for (auto& row : a) row.fill(kUnknown);
        return a;
    }();
    std::map<std::pair<int32_t, int32_t>, Reach> m_reach; // by position in tenths
    std::vector<Foe> m_foes;
    int32_t m_foesWave = 0;
};
