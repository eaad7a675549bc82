#include "tools/StrongBot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "game/battle/BattleRules.h"
#include "game/battle/LevelDefinition.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheCharacterManager.h"
#include "tools/PlayerActions.h"

using TheEnumManager::DEFENDER;
using TheEnumManager::DEFENDER_CAN_KILL;
using TheEnumManager::SUPPORT;

namespace {

constexpr int kDecisionFrames = 10;

float CoverOf(engine::Vector2 spot, float range, const LevelRoad& road) {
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

const DefenderData* Data(DEFENDER kind) {
    return TheCharacterManager::Instance ? TheCharacterManager::Instance->GetDefenderData(kind) : nullptr;
}

// Damage per second of a kind at a level (0-based).
float Dps(const DefenderData& d, int32_t level) {
    return static_cast<float>(d.GetDamage(static_cast<TheEnumManager::LEVEL>(level))) / d.fReload();
}

// Share of the nominal damage that lands: a rocket flies to where its target stood at
// launch, so most of its blasts miss anything that keeps moving.
float Accuracy(DEFENDER kind) { return kind == DEFENDER::rocket ? 0.15f : 1.f; }

struct Choice {
    float value = 0.f;  // damage per second on the road, per coin
    int32_t price = 0;
    bool build = false;
    const player::Spot* spot = nullptr;  // where to build, or
    const player::Defender* defender = nullptr;  // what to upgrade
    DEFENDER kind = DEFENDER::soldier_normal;
};

}  // namespace

const StrongBot::Reach& StrongBot::ReachOf(engine::Vector2 pos, const LevelDefinition& level) {
    std::pair<int32_t, int32_t> key{static_cast<int32_t>(std::lround(pos.x * 10)),
                                    static_cast<int32_t>(std::lround(pos.y * 10))};
    auto it = m_reach.find(key);
    if (it != m_reach.end()) return it->second;
    Reach r;
    for (const LevelRoad& road : level.roads) {
        std::array<float, kKinds> cover{};
        for (int32_t k = 0; k < kKinds; ++k) {
            const DefenderData* d = Data(static_cast<DEFENDER>(k));
            if (!d) continue;
            bool shoots = road.isAir() ? d->eDefenderCanKill != DEFENDER_CAN_KILL::infantry_only
                                       : d->eDefenderCanKill != DEFENDER_CAN_KILL::airforce_only;
            if (shoots) cover[k] = CoverOf(pos, d->fRange(), road) * Accuracy(static_cast<DEFENDER>(k));
        }
        r.cover.push_back(cover);
    }
    return m_reach.emplace(key, r).first->second;
}

// The build panel shows every price once a free spot is tapped.
bool StrongBot::ReadPrices() {
    auto spots = player::FreeSpots();
    if (spots.empty()) return false;
    player::Tap(spots.front().pos);
    for (int32_t k = 0; k < kKinds; ++k) {
        auto price = player::BuildPrice(static_cast<DEFENDER>(k));
        if (!price) return false;
        m_buildPrice[k] = *price;
    }
    return true;
}

// The properties panel shows the upgrade price; it depends only on the kind and the level, so
// each is looked up once instead of tapping every defender for every decision.
std::optional<int32_t> StrongBot::UpgradePrice(const player::Defender& d) {
    int32_t& known = m_upgradePrice[static_cast<size_t>(d.kind)][static_cast<size_t>(d.level - 1)];
    if (known != kUnknown) return known;
    player::Tap(d.pos);
    auto price = player::ReadNumber("txtUpgradePrice");
    if (price) known = *price;
    return price;
}

// Damage a road already receives, per second of an enemy's passage; a move is worth the
// growth of the log of it summed over roads, so that every road gets defended before any
// one is made stronger.
bool StrongBot::Spend(const LevelDefinition& level, bool started) {
    const int32_t coins = player::Coins();
    const auto defenders = player::Defenders();
    const size_t roads = level.roads.size();
    std::vector<float> power(roads, 0.f);
    for (const auto& def : defenders) {
        const DefenderData* d = Data(def.kind);
        if (!d) continue;
        const Reach& reach = ReachOf(def.pos, level);
        for (size_t r = 0; r < roads; ++r)
            power[r] += Dps(*d, def.level - 1) * reach.cover[r][static_cast<int32_t>(def.kind)];
    }
    std::vector<float> logPower(roads);
    for (size_t r = 0; r < roads; ++r) logPower[r] = std::log(1.f + power[r] / 20.f);
    auto worth = [&](const Reach& reach, int32_t kind, float dps) {
        float v = 0.f;
        for (size_t r = 0; r < roads; ++r) {
            float add = dps * reach.cover[r][kind];
            if (add <= 0.f) continue;
            // Aircraft come one group a wave at most; ground roads carry the bulk.
            float weight = level.roads[r].isAir() ? 0.7f : 1.f;
            v += weight * (std::log(1.f + (power[r] + add) / 20.f) - logPower[r]);
        }
        return v;
    };

    std::vector<Choice> choices;
    const auto spots = player::FreeSpots();
    for (const player::Spot& spot : spots) {
        const Reach& reach = ReachOf(spot.pos, level);
        for (int32_t k = 0; k < kKinds; ++k) {
            const DefenderData* d = Data(static_cast<DEFENDER>(k));
            if (!d || m_buildPrice[k] <= 0) continue;
            float value = worth(reach, k, Dps(*d, 0)) / static_cast<float>(m_buildPrice[k]);
            if (value > 0.f) choices.push_back({value, m_buildPrice[k], true, &spot, nullptr, static_cast<DEFENDER>(k)});
        }
    }
    for (const player::Defender& def : defenders) {
        if (def.level >= 7) continue;
        const DefenderData* d = Data(def.kind);
        if (!d) continue;
        auto price = UpgradePrice(def);
        if (!price || *price <= 0) continue;
        const int32_t k = static_cast<int32_t>(def.kind);
        float value = worth(ReachOf(def.pos, level), k, Dps(*d, def.level) - Dps(*d, def.level - 1)) /
                      static_cast<float>(*price);
        if (value > 0.f) choices.push_back({value, *price, false, nullptr, &def, def.kind});
    }
    if (choices.empty()) return false;
    std::sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.value > b.value; });
    const Choice* pick = nullptr;
    for (const Choice& c : choices) {
        if (c.price > coins) continue;
        // Once play runs, save for the best move rather than spend on a much weaker one.
        if (started && c.value < choices.front().value * 0.5f) break;
        pick = &c;
        break;
    }
    if (!pick) return false;
    return pick->build ? player::Build(*pick->spot, pick->kind) : player::Upgrade(*pick->defender);
}

void StrongBot::UseSupports(const LevelDefinition& level) {
    const auto enemies = player::Enemies();
    if (enemies.empty()) return;
    int32_t nearHome = 0;
    for (const auto& e : enemies) nearHome += engine::Vector2::Distance(e.pos, level.homePosition) < 3.5f;
    const int32_t hearts = player::Hearts();
    if (nearHome >= 3 && hearts <= 10) player::UseSupport(SUPPORT::home_defense);
    if (nearHome >= 4) player::UseSupport(SUPPORT::freeze);
    if (enemies.size() >= 12) player::UseSupport(SUPPORT::coinX5);
    if (player::Defenders().size() >= 6) player::UseSupport(SUPPORT::level_up);
}

void StrongBot::Act(const LevelDefinition& level) {
    if (++m_frame % kDecisionFrames != 0) return;
    if (player::PopupShowing()) {
        player::ClosePopup();
        return;
    }
    if (!m_planned) {
        m_planned = ReadPrices();
        if (!m_planned) return;
    }
    const bool started = !player::CanStart();
    for (int i = 0; i < 8 && Spend(level, started); ++i) {
    }
    if (started) UseSupports(level);
    else player::PressStart();
}
