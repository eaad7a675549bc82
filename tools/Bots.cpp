#include "tools/Bots.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include "game/battle/LevelDefinition.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheCharacterManager.h"
#include "tools/PlayerActions.h"
#include "tools/StrongBot.h"

using TheEnumManager::DEFENDER;

namespace {

// Presses start as soon as it can and builds nothing.
class IdleBot : public Bot {
public:
    void Act(const LevelDefinition&) override {
        if (player::PopupShowing())
            player::ClosePopup();
        else if (player::CanStart())
            player::PressStart();
    }
};

bool AntiAir(DEFENDER kind) { return kind == DEFENDER::cannon_airplane; }

// The reach a player sees as the range circle of a defender of that kind.
float KindRange(DEFENDER kind) {
    const DefenderData* d =
        TheCharacterManager::Instance ? TheCharacterManager::Instance->GetDefenderData(kind) : nullptr;
    return d ? d->fRange() : 0.f;
}

// Spends its coins on the best free spots, then on upgrades of its weakest defender.
class BasicBot : public Bot {
public:
    void Act(const LevelDefinition& level) override {
        if (++m_frame % 15 != 0) return; // a decision four times a second of frames
        if (player::PopupShowing()) {
            player::ClosePopup();
            return;
        }
        while (Spend(level)) {}
        // Start once the starting coins are spent on what they can buy.
        if (player::CanStart()) player::PressStart();
    }

private:
    DEFENDER NextKind(const LevelDefinition& level) {
        bool airRoad = false;
        for (const LevelRoad& road : level.roads) airRoad |= road.isAir();
        for (const auto& e : player::Enemies()) m_airSeen |= e.air;
        const auto built = player::Defenders();
        const int n = static_cast<int>(built.size());
        int antiAir = 0;
        for (const auto& d : built) antiAir += AntiAir(d.kind);
        // Every third defender shoots aircraft where an air road crosses the map; sooner once
        // they have shown up.
        if (airRoad && (m_airSeen ? antiAir * 3 < n : antiAir * 3 + 2 < n)) return DEFENDER::cannon_airplane;
        // Riflemen and rockets on the roads, a machine gunner now and then.
        static constexpr DEFENDER kCycle[] = {DEFENDER::soldier_normal, DEFENDER::rocket, DEFENDER::soldier_normal,
                                              DEFENDER::soldier_gun_machine};
        return kCycle[static_cast<size_t>(n - antiAir) % std::size(kCycle)];
    }

    // Fills the free spots that reach a road first, saving up for each; upgrades only once
    // every spot worth a defender is taken.
    bool Spend(const LevelDefinition& level) {
        const int32_t coins = player::Coins();
        const DEFENDER kind = NextKind(level);
        const auto spots = player::FreeSpots();
        const player::Spot* best = nullptr;
        float bestValue = 0.f;
        for (const auto& s : spots)
            if (float v = SpotValue(s.pos, kind, level); v > bestValue) best = &s, bestValue = v;
        if (best && Reach(best->pos, kind, level) >= kWorthBuilding) {
            player::Tap(best->pos); // the build panel shows the prices
            auto price = player::BuildPrice(kind);
            return price && coins >= *price && player::Build(*best, kind);
        }
        auto defenders = player::Defenders();
        auto weakest = std::min_element(defenders.begin(), defenders.end(),
                                        [](const auto& a, const auto& b) { return a.level < b.level; });
        if (weakest == defenders.end() || weakest->level >= 7) return false;
        auto price = UpgradePrice(*weakest);
        return price && coins >= *price && player::Upgrade(*weakest);
    }

    // Road length the kind would reach from a spot, over the roads it can shoot at.
    static float Reach(engine::Vector2 spot, DEFENDER kind, const LevelDefinition& level) {
        float reach = 0.f;
        for (const LevelRoad& road : level.roads)
            if (road.isAir() == AntiAir(kind)) reach += RoadInRange(spot, KindRange(kind), road);
        return reach;
    }

    static constexpr float kWorthBuilding = 2.f; // world units of road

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
    bool m_airSeen = false;
};

} // namespace

std::unique_ptr<Bot> MakeBot(const std::string& name) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "basic") return std::make_unique<BasicBot>();
    if (name == "strong") return std::make_unique<StrongBot>();
    return nullptr;
}

std::vector<std::string> BotNames() { return {"idle", "basic", "strong"}; }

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
