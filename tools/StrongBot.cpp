#include "tools/StrongBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "game/battle/BattleRules.h"
#include "game/battle/DefenderRules.h"
#include "game/battle/LevelDefinition.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheCharacterManager.h"
#include "tools/PlayerActions.h"

using TheEnumManager::DEFENDER;
using TheEnumManager::DEFENDER_CAN_KILL;
using TheEnumManager::SUPPORT;

namespace {

// Frames between two decisions: six a second.
constexpr int kDecisionFrames = 10;
// Moves at most per decision, so a decision never loops on a purchase that does not take.
constexpr int kMovesPerDecision = 8;
// Roads with enemies on them count up to this much more.
constexpr float kThreatWeight = 2.f;
// Aircraft come one group a wave at most; ground roads carry the bulk.
constexpr float kAirRoadWeight = 0.7f;
// Share of the starting coins kept until the first wave shows its road.
constexpr float kReserveShare = 0.35f;
// An upgrade may spend the coins kept for a new defender when it is worth this much more than
// the best build.
constexpr float kUrgentUpgrade = 1.3f;
// Once play runs, a move worth less than this share of the best one is not bought: the coins
// wait for the best.
constexpr float kWorthSavingFor = 0.5f;
// Soldiers a carrier drops, and groups that share a road, bunch up for the rocket's blast.
constexpr float kBlastShare = 1.05f;
// Share of its fire that a defender reaching ground roads too keeps for aircraft.
constexpr float kSharedFire = 0.5f;
// Kills are only sure with damage to spare: plan for this many times the hit points.
constexpr float kSafety = 1.5f;
// Part of a target-search period a defender waits, on average, for its next target: less than
// half, since a search often falls while the last shot is still on its way.
constexpr float kSearchWait = 0.375f;
// Part of a reload lost on each target: the shot that finds it gone, once it has left the range.
constexpr float kLostReload = 0.35f;
// A rocket is launched, on average, at a target this far into the launcher's range.
constexpr float kTypicalDistance = 0.7f;
// Reaches are remembered by spot position in tenths of a world unit.
constexpr float kReachKeyScale = 10.f;
// Supports: the home defence when this many enemies are close to a home this low on hearts,
// the freeze when that many are close, the coin support on a crowded field, the level-up
// support once enough defenders share it.
constexpr float kNearHome = 3.5f;
constexpr int32_t kHomeDefenseCrowd = 3, kHomeDefenseHearts = 10, kFreezeCrowd = 4;
constexpr size_t kCoinCrowd = 12, kLevelUpDefenders = 6;

// The square of the distance from p to the segment ab.
float SegmentSquare(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    engine::Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).sqrMagnitude();
}

const DefenderData* Data(DEFENDER kind) {
    return TheCharacterManager::Instance ? TheCharacterManager::Instance->GetDefenderData(kind) : nullptr;
}

// Damage per second of a kind at a level (0-based).
float Dps(const DefenderData& d, int32_t level) {
    return static_cast<float>(d.GetDamage(static_cast<TheEnumManager::LEVEL>(level))) / d.fReload();
}

// Time a defender loses on each enemy it shoots at: finding it and, once it has left the
// range, the shot that finds it gone.
float LostSeconds(const DefenderData& d) {
    return kSearchWait * DefenderRules::kTargetSearchPeriod + kLostReload * d.fReload();
}

// A rocket flies to where its target stood at launch; its blast lands on a target that has
// moved less than its radius meanwhile.
float RocketAccuracy(float range, float speed) {
    const float drift = speed * kTypicalDistance * range / DefenderRules::kRocketSpeed;
    return drift <= BattleRules::kRocketRadius ? 1.f : BattleRules::kRocketRadius / drift;
}

} // namespace

StrongBot::Reach& StrongBot::ReachOf(engine::Vector2 pos, const LevelDefinition& level) {
    std::pair<int32_t, int32_t> key{static_cast<int32_t>(std::lround(pos.x * kReachKeyScale)),
                                    static_cast<int32_t>(std::lround(pos.y * kReachKeyScale))};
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
    // Room for the most enemy types a level can have, so working out an addition later, in
    // the middle of a battle, allocates nothing.
    for (auto& byLevel : r.adds)
        for (Addition& a : byLevel)
            a.reserve(level.roads.size() * static_cast<size_t>(TheEnumManager::Count<TheEnumManager::ENEMY_ID>));
    return m_reach.emplace(key, std::move(r)).first->second;
}

// The build panel shows every price once a free spot is tapped.
bool StrongBot::ReadPrices() {
    player::FreeSpots(m_spots);
    if (m_spots.empty()) return false;
    player::Tap(m_spots.front().pos);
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
        m_foes.push_back({BattleRules::IsAirforce(id), e->fSpeedMove, BattleRules::SpawnPause(e->eEnemyGroup),
                          kSafety * static_cast<float>(std::max(1, e->GetHp(wave + kLookAhead)))});
    }
}

// What one defender of `kind` at `lv` placed at `reach` adds to each entry of the damage table.
// A defender that reaches both the air road and a ground road shoots one target at a time:
// aircraft come while the ground keeps it busy.
const StrongBot::Addition& StrongBot::AdditionOf(Reach& reach, DEFENDER kind, int32_t lv,
                                                 const LevelDefinition& level) {
    if (reach.addsOfFoes != m_foesVersion) {
        for (auto& byLevel : reach.adds)
            for (Addition& a : byLevel) a.clear();
        reach.addsOfFoes = m_foesVersion;
    }
    Addition& add = reach.adds[static_cast<size_t>(kind)][static_cast<size_t>(lv)];
    const size_t roads = level.roads.size(), foes = m_foes.size();
    if (!add.empty() || roads * foes == 0) return add;
    add.assign(roads * foes, 0.f);
    const auto k = static_cast<size_t>(kind);
    bool ground = false;
    for (size_t r = 0; r < roads; ++r) ground |= !m_roadAir[r] && reach.cover[r][k] > 0.f;
    for (size_t r = 0; r < roads; ++r) {
        const float cover = reach.cover[r][k];
        if (cover <= 0.f) continue;
        const float share = m_roadAir[r] && ground ? kSharedFire : 1.f;
        for (size_t t = 0; t < foes; ++t)
            if (m_foes[t].air == static_cast<bool>(m_roadAir[r]))
                add[r * foes + t] = share * DamagePerPass(kind, lv, cover, m_foes[t]);
    }
    return add;
}

// The damage table of the defenders on the field, what each entry counts for, and the log term
// of each entry as it stands.
void StrongBot::Score(const LevelDefinition& level) {
    const size_t roads = level.roads.size(), foes = m_foes.size();
    m_damage.assign(roads * foes, 0.f);
    for (const auto& def : m_defenders) {
        const Addition& add = AdditionOf(ReachOf(def.pos, level), def.kind, def.level - 1, level);
        for (size_t i = 0; i < add.size(); ++i) m_damage[i] += add[i];
    }
    Threat(level);
    m_weight.assign(roads * foes, 0.f);
    for (size_t r = 0; r < roads; ++r) {
        size_t kinds = 0;
        const bool air = m_roadAir[r];
        for (size_t t = 0; t < foes; ++t) kinds += m_foes[t].air == air;
        const float road = (air ? kAirRoadWeight : 1.f) * m_threat[r];
        for (size_t t = 0; t < foes; ++t)
            if (m_foes[t].air == air) m_weight[r * foes + t] = road / static_cast<float>(kinds);
    }
    m_logDamage.resize(m_damage.size());
    for (size_t i = 0; i < m_damage.size(); ++i) m_logDamage[i] = std::log(1.f + m_damage[i] / m_foes[i % foes].hp);
}

// The growth of the weighted log terms when a defender's addition `from` (none for a build)
// becomes `to`.
float StrongBot::Worth(const Addition* from, const Addition& to) const {
    const size_t foes = m_foes.size();
    float v = 0.f;
    for (size_t i = 0; i < m_damage.size(); ++i) {
        if (m_weight[i] <= 0.f) continue;
        const float after = from ? (m_damage[i] - (*from)[i]) + to[i] : m_damage[i] + to[i];
        if (after == m_damage[i]) continue;
        v += m_weight[i] * (std::log(1.f + after / m_foes[i % foes].hp) - m_logDamage[i]);
    }
    return v;
}

void StrongBot::BuildChoices(const LevelDefinition& level) {
    for (const player::Spot& spot : m_spots) {
        Reach& reach = ReachOf(spot.pos, level);
        for (int32_t k = 0; k < kKinds; ++k) {
            const auto kind = static_cast<DEFENDER>(k);
            if (!Data(kind) || m_buildPrice[k] <= 0) continue;
            const float value = Worth(nullptr, AdditionOf(reach, kind, 0, level)) / static_cast<float>(m_buildPrice[k]);
            if (value > 0.f) m_choices.push_back({value, m_buildPrice[k], true, &spot, nullptr, kind});
        }
    }
}

void StrongBot::UpgradeChoices(const LevelDefinition& level) {
    for (const player::Defender& def : m_defenders) {
        if (def.level >= kLevels || !Data(def.kind)) continue;
        auto price = UpgradePrice(def);
        if (!price || *price <= 0) continue;
        Reach& reach = ReachOf(def.pos, level);
        const Addition& now = AdditionOf(reach, def.kind, def.level - 1, level);
        const float value = Worth(&now, AdditionOf(reach, def.kind, def.level, level)) / static_cast<float>(*price);
        if (value > 0.f) m_choices.push_back({value, *price, false, nullptr, &def, def.kind});
    }
}

// The best move the coins allow, from the choices sorted best first.
const StrongBot::Choice* StrongBot::Pick(int32_t coins, bool started) {
    // Part of the starting coins waits until the first wave shows which road it takes.
    if (!m_enemySeen) {
        player::Enemies(m_enemies);
        m_enemySeen = !m_enemies.empty();
    }
    const int32_t spendable = m_enemySeen ? coins : coins - m_reserve;
    float bestBuild = 0.f;
    for (const Choice& c : m_choices)
        if (c.build) bestBuild = std::max(bestBuild, c.value);
    for (const Choice& c : m_choices) {
        // Upgrades leave the price of a new defender in hand, for the road the next group
        // takes, unless they clearly beat building.
        const bool keep = !c.build && c.value < bestBuild * kUrgentUpgrade;
        if (c.price > spendable - (keep ? m_keepForBuild : 0)) continue;
        // Once play runs, save for the best move rather than spend on a much weaker one.
        if (started && c.value < m_choices.front().value * kWorthSavingFor) return nullptr;
        return &c;
    }
    return nullptr;
}

// A move is worth the growth, summed over roads and enemy types, of the log of how many
// times over the defenders could kill an enemy passing there: every road and type gets
// defended before any one is made stronger.
bool StrongBot::Spend(const LevelDefinition& level, bool started) {
    const int32_t coins = player::Coins();
    player::Defenders(m_defenders);
    Foes(level);
    player::FreeSpots(m_spots);
    if (NothingAffordable(coins)) return false;
    Score(level);
    m_choices.clear();
    BuildChoices(level);
    UpgradeChoices(level);
    if (m_choices.empty()) return false;
    std::sort(m_choices.begin(), m_choices.end(), [](const Choice& a, const Choice& b) { return a.value > b.value; });
    const Choice* pick = Pick(coins, started);
    if (!pick) return false;
    return pick->build ? player::Build(*pick->spot, pick->kind) : player::Upgrade(*pick->defender);
}

// True when every move the choices could hold costs more than the coins, once the first enemy
// has been seen (so Pick would only skip them all): their worth need not be worked out. Only
// with every upgrade price known, since learning one taps the defender.
bool StrongBot::NothingAffordable(int32_t coins) const {
    if (!m_enemySeen) return false;
    if (!m_spots.empty())
        for (int32_t k = 0; k < kKinds; ++k)
            if (Data(static_cast<DEFENDER>(k)) && m_buildPrice[k] > 0 && m_buildPrice[k] <= coins) return false;
    for (const player::Defender& def : m_defenders) {
        if (def.level >= kLevels || !Data(def.kind)) continue;
        const int32_t price = m_upgradePrice[static_cast<size_t>(def.kind)][static_cast<size_t>(def.level - 1)];
        if (price == kUnknown || (price > 0 && price <= coins)) return false;
    }
    return true;
}

// Roads with enemies on them now count for more: the coming seconds are fought there.
void StrongBot::Threat(const LevelDefinition& level) {
    m_threat.assign(level.roads.size(), 0.f);
    float total = 0.f;
    player::Enemies(m_enemies);
    for (const auto& e : m_enemies) {
        size_t nearest = m_threat.size();
        float best = 1e9f;
        // The square of the best distance: a segment no nearer in squares is no nearer at all
        // (the root keeps the order), so only the nearer ones take the root.
        float bestSquare = std::numeric_limits<float>::infinity();
        for (size_t r = 0; r < level.roads.size(); ++r) {
            if (m_roadAir[r] != e.air) continue;
            const std::vector<engine::Vector2>& points = level.roads[r].points;
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const float square = SegmentSquare(e.pos, points[i], points[i + 1]);
                if (!(square < bestSquare)) continue;
                const float d = std::sqrt(square);
                if (d < best) best = d, bestSquare = square, nearest = r;
            }
        }
        if (nearest < m_threat.size()) m_threat[nearest] += 1.f, total += 1.f;
    }
    for (float& t : m_threat) t = 1.f + kThreatWeight * (total > 0.f ? t / total : 0.f);
}

void StrongBot::UseSupports(const LevelDefinition& level) {
    player::Enemies(m_enemies);
    if (m_enemies.empty()) return;
    int32_t nearHome = 0;
    for (const auto& e : m_enemies) nearHome += engine::Vector2::Distance(e.pos, level.homePosition) < kNearHome;
    const int32_t hearts = player::Hearts();
    if (nearHome >= kHomeDefenseCrowd && hearts <= kHomeDefenseHearts) player::UseSupport(SUPPORT::home_defense);
    if (nearHome >= kFreezeCrowd) player::UseSupport(SUPPORT::freeze);
    if (m_enemies.size() >= kCoinCrowd) player::UseSupport(SUPPORT::coinX5);
    player::Defenders(m_defenders);
    if (m_defenders.size() >= kLevelUpDefenders) player::UseSupport(SUPPORT::level_up);
}

void StrongBot::Act(const LevelDefinition& level) {
    if (++m_frame % kDecisionFrames != 0) return;
    if (m_roadsOf != &level) {
        m_roadsOf = &level;
        m_roadAir.clear();
        for (const LevelRoad& road : level.roads) m_roadAir.push_back(road.isAir());
    }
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
    for (int i = 0; i < kMovesPerDecision && Spend(level, started); ++i) {}
    if (started)
        UseSupports(level);
    else
        player::PressStart();
}
