// A bot that plays to win: it builds and upgrades where each coin buys the most damage on
// the roads, keeps anti-air ready for levels with aircraft, and fires supports when they
// pay off. Like every bot it acts through PlayerActions only.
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

    const Reach& ReachOf(engine::Vector2 pos, const LevelDefinition& level);
    bool Spend(const LevelDefinition& level, bool started);
    void UseSupports(const LevelDefinition& level);
    bool ReadPrices();
    std::optional<int32_t> UpgradePrice(const player::Defender& d);

    uint64_t m_frame = 0;
    bool m_planned = false;
    std::array<int32_t, kKinds> m_buildPrice{};
    static constexpr int32_t kUnknown = -1;
    // By kind and level (0-based); kUnknown until read.
    std::array<std::array<int32_t, 7>, kKinds> m_upgradePrice = [] {
        std::array<std::array<int32_t, 7>, kKinds> a;
        for (auto& row : a) row.fill(kUnknown);
        return a;
    }();
    std::map<std::pair<int32_t, int32_t>, Reach> m_reach;  // by position in tenths
};
