#include "tools/Bots.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include "game/battle/LevelDefinition.h"
#include "tools/PlayerActions.h"
#include "tools/StrongBot.h"

using TheEnumManager::DEFENDER;

namespace {

// Presses start as soon as it can and builds nothing.
class IdleBot : public Bot {
public:
    void Act(const LevelDefinition&) override {
        if (player::PopupShowing()) player::ClosePopup();
        else if (player::CanStart()) player::PressStart();
    }
};

// Length of road `road` within `range` of a spot: where a defender there gets the most shots.
float RoadInRange(engine::Vector2 spot, float range, const LevelRoad& road) {
    constexpr float kStep = 0.1f;
    float covered = 0.f;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        engine::Vector2 a = road.points[i], b = road.points[i + 1];
        float len = engine::Vector2::Distance(a, b);
        for (float t = 0.f; t < len; t += kStep)
            if (engine::Vector2::Distance(spot, a + (b - a) * (t / len)) <= range) covered += kStep;
    }
    return covered;
}

bool AntiAir(DEFENDER kind) { return kind == DEFENDER::cannon_airplane; }

float KindRange(DEFENDER kind) {
    switch (kind) {
        case DEFENDER::soldier_gun_machine: return 1.5f;
        case DEFENDER::soldier_normal:
        case DEFENDER::cannon: return 2.2f;
        default: return 3.5f;
    }
}

// Spends its coins on the best free spots, then on upgrades of its weakest defender.
class BasicBot : public Bot {
public:
    void Act(const LevelDefinition& level) override {
        if (++m_frame % 15 != 0) return;  // a decision four times a second of frames
        if (player::PopupShowing()) {
            player::ClosePopup();
            return;
        }
        while (Spend(level)) {
        }
        // Start once the starting coins are spent on what they can buy.
        if (player::CanStart()) player::PressStart();
    }

private:
    DEFENDER NextKind(const LevelDefinition& level) const {
        bool air = false;
        for (auto id : level.enemies) air |= static_cast<int32_t>(id) < 4;
        auto built = player::Defenders();
        int antiAir = 0;
        for (const auto& d : built) antiAir += (d.kind == DEFENDER::cannon_airplane || d.kind == DEFENDER::soldier_lazer);
        // Ground roads first: aircraft come one group a wave at most.
        if (air && !built.empty() && antiAir * 3 < static_cast<int>(built.size())) return DEFENDER::cannon_airplane;
        // Rockets are left out: their blasts land where a moving target stood.
        static constexpr DEFENDER kCycle[] = {DEFENDER::soldier_normal, DEFENDER::cannon, DEFENDER::soldier_gun_machine};
        return kCycle[built.size() % std::size(kCycle)];
    }

    bool Spend(const LevelDefinition& level) {
        int32_t coins = player::Coins();
        auto spots = player::FreeSpots();
        if (!spots.empty()) {
            DEFENDER kind = NextKind(level);
            auto best = std::max_element(spots.begin(), spots.end(), [&](const auto& a, const auto& b) {
                return SpotValue(a.pos, kind, level) < SpotValue(b.pos, kind, level);
            });
            if (SpotValue(best->pos, kind, level) > 0.f) {
                player::Tap(best->pos);  // the build panel shows the prices
                auto price = player::BuildPrice(kind);
                if (price && coins >= *price) return player::Build(*best, kind);
                // Save up for the next defender; once enemies come, upgrades meanwhile.
                if (price && coins < *price && (player::Enemies().empty() || player::Defenders().empty()))
                    return false;
            }
        }
        auto defenders = player::Defenders();
        auto weakest = std::min_element(defenders.begin(), defenders.end(),
                                        [](const auto& a, const auto& b) { return a.level < b.level; });
        if (weakest == defenders.end() || weakest->level >= 7) return false;
        auto price = UpgradePrice(*weakest);
        return price && coins >= *price && player::Upgrade(*weakest);
    }

    // Road the kind can shoot within its reach, counting roads that few defenders watch yet
    // for more, so that every road gets its share.
    float SpotValue(engine::Vector2 spot, DEFENDER kind, const LevelDefinition& level) const {
        const auto built = player::Defenders();
        float value = 0.f;
        for (const LevelRoad& road : level.roads) {
            if (road.isAir() != AntiAir(kind)) continue;
            float watched = 0.f;
            for (const auto& d : built)
                if (AntiAir(d.kind) == road.isAir()) watched += RoadInRange(d.pos, KindRange(d.kind), road);
            value += RoadInRange(spot, KindRange(kind), road) / (1.f + watched);
        }
        return value;
    }

    // The upgrade price the properties panel shows for a defender.
    std::optional<int32_t> UpgradePrice(const player::Defender& d) {
        player::Tap(d.pos);
        return player::ReadNumber("txtUpgradePrice");
    }

    uint64_t m_frame = 0;
};

}  // namespace

std::unique_ptr<Bot> MakeBot(const std::string& name) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "basic") return std::make_unique<BasicBot>();
    if (name == "strong") return std::make_unique<StrongBot>();
    return nullptr;
}

std::vector<std::string> BotNames() { return {"idle", "basic", "strong"}; }
