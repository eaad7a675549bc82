#include "tools/StrongBot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "game/battle/BattleRules.h"
#include "game/battle/LevelDefinition.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheCharacterManager.h"
#include "tools/PlayerActions.h"

using TheEnumManager::DEFENDER;
using TheEnumManager::DEFENDER_CAN_KILL;
using TheEnumManager::SUPPORT;

namespace {

constexpr int kDecisionFrames = 10;
// Roads with enemies on them count up to this much more.
constexpr float kThreatWeight = 2.f;
// Share of the starting coins kept until the first wave shows its road.
constexpr float kReserveShare = 0.35f;
// An upgrade may spend the coins kept for a new defender when it is worth this much more than
// the best build.
constexpr float kUrgentUpgrade = 1.3f;
// Soldiers a carrier drops, and groups that share a road, bunch up for the rocket's blast.
constexpr float kBlastShare = 1.05f;
// Share of its fire that a defender reaching ground roads too keeps for aircraft.
constexpr float kSharedFire = 0.5f;
// Kills are only sure with damage to spare: plan for this many times the hit points.
constexpr float kSafety = 1.5f;

float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    engine::Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0.f;
    return engine::Vector2::Distance(p, a + ab * t);
}

const DefenderData* Data(DEFENDER kind) {
    return TheCharacterManager::Instance ? TheCharacterManager::Instance->GetDefenderData(kind) : nullptr;
}

// Damage per second of a kind at a level (0-based).
float Dps(const DefenderData& d, int32_t level) {
    return static_cast<float>(d.GetDamage(static_cast<TheEnumManager::LEVEL>(level))) / d.fReload();
}

// Time a defender loses on each enemy it shoots at: finding it (targets are looked for every
// 0.4 s) and, once it has left the range, the shot that finds it gone.
float LostSeconds(const DefenderData& d) { return 0.15f + 0.35f * d.fReload(); }

// A rocket flies to where its target stood at launch; its blast lands on a target that has
// moved less than its radius meanwhile.
float RocketAccuracy(float range, float speed) {
    constexpr float kRocketSpeed = 10.f, kBlast = 0.3f;
    const float drift = speed * 0.7f * range / kRocketSpeed; // at a typical distance
    return drift <= kBlast ? 1.f : kBlast / drift;
}

// Seconds between two enemies of one spawn group, by family.
float Gap(TheEnumManager::GROUP_ENEMY g) {
    using TheEnumManager::GROUP_ENEMY;
    switch (g) {
    case GROUP_ENEMY::Soldier:
        return 1.f;
    case GROUP_ENEMY::Airplane:
        return 6.f;
    default:
        return 4.f;
    }
}

struct Choice {
    float value = 0.f; // worth per coin
    int32_t price = 0;
    bool build = false;
    const player::Spot* spot = nullptr;         // where to build, or
    const player::Defender* defender = nullptr; // what to upgrade
    DEFENDER kind = DEFENDER::soldier_normal;
};

} // namespace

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
            if (shoots) cover[k] = RoadInRange(pos, d->fRange(), road);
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

// What a defender does to one enemy of a type passing along a road: it shoots while the
// enemy is in reach, but no longer than until the next one of its group arrives (then it
// shares its fire), less the time lost on each target.
float StrongBot::DamagePerPass(DEFENDER kind, int32_t level, float cover, const Foe& foe) const {
    const DefenderData* d = Data(kind);
    if (!d || cover <= 0.f) return 0.f;
    float seconds = std::min(cover / foe.speed, foe.gap) - LostSeconds(*d);
    if (seconds <= 0.f) return 0.f;
    float hit = kind == DEFENDER::rocket ? RocketAccuracy(d->fRange(), foe.speed) * kBlastShare : 1.f;
    return Dps(*d, level) * seconds * hit;
}

// The enemy types of the level and what a player learns of them: how fast they go, how far
// apart a group comes, and their hit points a few waves on (the wave counter shows where
// the battle stands).
void StrongBot::Foes(const LevelDefinition& level) {
    const int32_t wave = player::ReadNumber("m_txtWave").value_or(1);
    if (!m_foes.empty() && wave == m_foesWave) return;
    m_foesWave = wave;
    m_foes.clear();
    for (auto id : level.enemies) {
        const EnemyConfigData* e =
            TheCharacterManager::Instance ? TheCharacterManager::Instance->GetEnemyData(id) : nullptr;
        if (!e || e->fSpeedMove <= 0.f) continue;
        m_foes.push_back({BattleRules::IsAirforce(id), e->fSpeedMove, Gap(e->eEnemyGroup),
                          kSafety * static_cast<float>(std::max(1, e->GetHp(wave + kLookAhead)))});
    }
}

// A move is worth the growth, summed over roads and enemy types, of the log of how many
// times over the defenders could kill an enemy passing there: every road and type gets
// defended before any one is made stronger.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): the bot's whole plan of a decision
bool StrongBot::Spend(const LevelDefinition& level, bool started) {
    const int32_t coins = player::Coins();
    const auto defenders = player::Defenders();
    const size_t roads = level.roads.size();
    Foes(level);
    const size_t foes = m_foes.size();
    // damage[r * foes + t]: what the defenders do to one enemy of type t on road r.
    std::vector<float> damage(roads * foes, 0.f);
    auto add = [&](std::vector<float>& into, const Reach& reach, DEFENDER kind, int32_t lv, float sign) {
        // A defender that reaches both the air road and a ground road shoots one target at a
        // time: aircraft come while the ground keeps it busy.
        bool ground = false;
        for (size_t r = 0; r < roads; ++r)
            ground |= !level.roads[r].isAir() && reach.cover[r][static_cast<int32_t>(kind)] > 0.f;
        for (size_t r = 0; r < roads; ++r) {
            const float cover = reach.cover[r][static_cast<int32_t>(kind)];
            if (cover <= 0.f) continue;
            const float share = level.roads[r].isAir() && ground ? kSharedFire : 1.f;
            for (size_t t = 0; t < foes; ++t)
                if (m_foes[t].air == level.roads[r].isAir())
                    into[r * foes + t] += sign * share * DamagePerPass(kind, lv, cover, m_foes[t]);
        }
    };
    for (const auto& def : defenders) add(damage, ReachOf(def.pos, level), def.kind, def.level - 1, 1.f);
    const std::vector<float> threat = Threat(level);
    std::vector<float> weight(roads * foes, 0.f);
    for (size_t r = 0; r < roads; ++r) {
        size_t kinds = 0;
        for (size_t t = 0; t < foes; ++t) kinds += m_foes[t].air == level.roads[r].isAir();
        // Aircraft come one group a wave at most; ground roads carry the bulk.
        const float road = (level.roads[r].isAir() ? 0.7f : 1.f) * threat[r];
        for (size_t t = 0; t < foes; ++t)
            if (m_foes[t].air == level.roads[r].isAir()) weight[r * foes + t] = road / static_cast<float>(kinds);
    }
    std::vector<float> after(damage.size());
    auto worth = [&](const Reach& reach, DEFENDER kind, int32_t from, int32_t to) {
        after = damage;
        if (from >= 0) add(after, reach, kind, from, -1.f);
        add(after, reach, kind, to, 1.f);
        float v = 0.f;
        for (size_t i = 0; i < damage.size(); ++i) {
            if (weight[i] <= 0.f || after[i] == damage[i]) continue;
            const float hp = m_foes[i % foes].hp;
            v += weight[i] * (std::log(1.f + after[i] / hp) - std::log(1.f + damage[i] / hp));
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
            float value = worth(reach, static_cast<DEFENDER>(k), -1, 0) / static_cast<float>(m_buildPrice[k]);
            if (value > 0.f)
                choices.push_back({value, m_buildPrice[k], true, &spot, nullptr, static_cast<DEFENDER>(k)});
        }
    }
    for (const player::Defender& def : defenders) {
        if (def.level >= 7) continue;
        const DefenderData* d = Data(def.kind);
        if (!d) continue;
        auto price = UpgradePrice(def);
        if (!price || *price <= 0) continue;
        float value = worth(ReachOf(def.pos, level), def.kind, def.level - 1, def.level) / static_cast<float>(*price);
        if (value > 0.f) choices.push_back({value, *price, false, nullptr, &def, def.kind});
    }
    if (choices.empty()) return false;
    std::sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.value > b.value; });
    const Choice* pick = nullptr;
    // Part of the starting coins waits until the first wave shows which road it takes.
    if (!m_enemySeen) m_enemySeen = !player::Enemies().empty();
    const int32_t spendable = m_enemySeen ? coins : coins - m_reserve;
    float bestBuild = 0.f;
    for (const Choice& c : choices)
        if (c.build) bestBuild = std::max(bestBuild, c.value);
    for (const Choice& c : choices) {
        // Upgrades leave the price of a new defender in hand, for the road the next group
        // takes, unless they clearly beat building.
        const bool keep = !c.build && c.value < bestBuild * kUrgentUpgrade;
        if (c.price > spendable - (keep ? m_keepForBuild : 0)) continue;
        // Once play runs, save for the best move rather than spend on a much weaker one.
        if (started && c.value < choices.front().value * 0.5f) break;
        pick = &c;
        break;
    }
    if (!pick) return false;
    return pick->build ? player::Build(*pick->spot, pick->kind) : player::Upgrade(*pick->defender);
}

// Roads with enemies on them now count for more: the coming seconds are fought there.
std::vector<float> StrongBot::Threat(const LevelDefinition& level) const {
    std::vector<float> on(level.roads.size(), 0.f);
    float total = 0.f;
    for (const auto& e : player::Enemies()) {
        size_t nearest = on.size();
        float best = 1e9f;
        for (size_t r = 0; r < level.roads.size(); ++r) {
            const LevelRoad& road = level.roads[r];
            if (road.isAir() != e.air) continue;
            for (size_t i = 0; i + 1 < road.points.size(); ++i) {
                float d = SegmentDistance(e.pos, road.points[i], road.points[i + 1]);
                if (d < best) best = d, nearest = r;
            }
        }
        if (nearest < on.size()) on[nearest] += 1.f, total += 1.f;
    }
    for (float& t : on) t = 1.f + kThreatWeight * (total > 0.f ? t / total : 0.f);
    return on;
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
        m_reserve = static_cast<int32_t>(static_cast<float>(player::Coins()) * kReserveShare);
        m_keepForBuild = *std::min_element(m_buildPrice.begin(), m_buildPrice.end());
    }
    const bool started = !player::CanStart();
    for (int i = 0; i < 8 && Spend(level, started); ++i) {}
    if (started)
        UseSupports(level);
    else
        player::PressStart();
}
