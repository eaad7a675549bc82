#include "tools/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "game/battle/BattleField.h"

namespace fs = std::filesystem;

namespace {

// splitmix64: tiny, and the same on every platform, unlike the standard distributions.
struct Rng {
    uint64_t s;
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
};

struct Pt {
    double x, y;
};

// Every coordinate is written with one decimal; checks run on the written values.
double R1(double v) {
    double r = std::round(v * 10.0) / 10.0;
    return r == 0.0 ? 0.0 : r;
}

// A number that moves from the first level of a world to the last.
struct Ramp {
    int first, last;
};

struct WorldStyle {
    const char* sprPlayerPos;
    Pt home;
    int maxTurns;       // bends per road
    bool topEntry;      // the top road may come in from the top edge
    bool bottomEntry;   // the bottom road may come in from the bottom edge
    int roadsAt[3];     // first level with 2, 3 and 4 ground roads
    int lowest;         // the gentlest type besides soldiers that the world still sends (in kTypes)
    Ramp top;           // the toughest type a level sends (in kTypes)
    Ramp kinds;         // enemy types a level mixes, soldiers included
    int waves[4];       // at levels 1, 11, 21 and 30, straight in between
    Ramp spots;         // build spots besides one per road, the air road included
    double approach;    // length of the lanes side by side into the home, world units
    bool escortedRaids; // air raids bring the world's gentlest vehicles along
    bool armourBeside;  // armour levels have their spots right beside the roads
};

// Every world grows tougher towards its end: tougher types, more waves (whose hit points grow
// fastest on hard, so the waves keep the difficulties apart), and fewer spots to meet the last
// waves with. A world opens a little gentler than the last one ended, never by much: a casual
// player should feel the game ask more of them world after world. The third world opens with
// many waves so that hard asks for planning from its first level; the fourth saves its steepest
// climb for its last third.
constexpr WorldStyle kStyles[LevelGenerator::kWorlds] = {
    {.sprPlayerPos = "Level/PlayerPos_Grass",
     .home = {7.6, 0.0},
     .maxTurns = 3,
     .topEntry = false,
     .bottomEntry = false,
     .roadsAt = {8, 18, 99},
     .lowest = 1,
     .top = {1, 7},
     .kinds = {2, 4},
     .waves = {8, 10, 13, 15},
     .spots = {8, 3},
     .approach = 4.5,
     .escortedRaids = false,
     .armourBeside = false},
    {.sprPlayerPos = "Level/PlayerPos_Sand",
     .home = {7.8, -0.6},
     .maxTurns = 2,
     .topEntry = false,
     .bottomEntry = true,
     .roadsAt = {3, 12, 26},
     .lowest = 2,
     .top = {4, 10},
     .kinds = {3, 4},
     .waves = {10, 12, 14, 15},
     .spots = {8, 4},
     .approach = 4.5,
     .escortedRaids = true,
     .armourBeside = false},
    {.sprPlayerPos = "Level/PlayerPos_Snow",
     .home = {7.4, 0.6},
     .maxTurns = 4,
     .topEntry = true,
     .bottomEntry = false,
     .roadsAt = {1, 10, 22},
     .lowest = 4,
     .top = {6, 12},
     .kinds = {3, 5},
     .waves = {16, 16, 16, 16},
     .spots = {9, 4},
     .approach = 4.5,
     .escortedRaids = true,
     .armourBeside = true},
    {.sprPlayerPos = "Level/PlayerPos_Stone",
     .home = {8.0, 0.0},
     .maxTurns = 3,
     .topEntry = true,
     .bottomEntry = true,
     .roadsAt = {1, 8, 18},
     .lowest = 5,
     .top = {8, 13},
     .kinds = {4, 5},
     .waves = {13, 15, 17, 19},
     .spots = {8, 4},
     .approach = 4.5,
     .escortedRaids = true,
     .armourBeside = true},
};

struct EnemyType {
    const char* name;
    bool air;
};

// From the gentlest to the toughest, which is also the order in which the worlds bring them in.
constexpr EnemyType kTypes[] = {
    {"Soldier", false},   {"Car_1", false},  {"Car_2", false},     {"AirPlane_1", true}, {"Tank_1", false},
    {"Car_3", false},     {"Tank_2", false}, {"AirPlane_2", true}, {"Car_4", false},     {"Tank_3", false},
    {"AirPlane_3", true}, {"Tank_4", false}, {"Tank_5", false},    {"AirPlane_4", true},
};
constexpr int kTypeCount = static_cast<int>(std::size(kTypes));

constexpr double kFieldTop = 4.1, kFieldBottom = -4.1, kLeftEdge = -10.0;
constexpr double kSpotClearance = 0.72; // from every road; the rule is 0.7, kept after float parsing
constexpr double kSpotSpacing = 1.2;
// The reaches of the defenders (medium, short, wide): spots are chosen in turn for each, so
// that close spots suit the short-range kinds and far ones the wide-range kinds.
constexpr double kReaches[] = {2.2, 1.5, 3.5};
constexpr double kSharedWorth = 0.5; // what a spot's reach of the other roads counts for
constexpr int kMinSpots = 8;

double Cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

double SegmentDistance(Pt p, Pt a, Pt b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Two segments on one line sharing more than a point.
bool Overlap(Pt a, Pt b, Pt c, Pt d) {
    if (std::fabs(Cross(a, b, c)) > 1e-9 || std::fabs(Cross(a, b, d)) > 1e-9) return false;
    bool useX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    double a0 = useX ? a.x : a.y, a1 = useX ? b.x : b.y, c0 = useX ? c.x : c.y, c1 = useX ? d.x : d.y;
    return std::min(std::max(a0, a1), std::max(c0, c1)) - std::max(std::min(a0, a1), std::min(c0, c1)) > 1e-9;
}

bool Crosses(Pt a, Pt b, Pt c, Pt d) {
    double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

using Road = std::vector<Pt>;

void Push(Road& r, Pt p) {
    p = {R1(p.x), R1(p.y)};
    if (!r.empty() && std::fabs(r.back().x - p.x) < 1e-9 && std::fabs(r.back().y - p.y) < 1e-9) return;
    // A point on the line of the last segment only lengthens it.
    if (r.size() >= 2 && std::fabs(Cross(r[r.size() - 2], r.back(), p)) < 1e-9)
        r.back() = p;
    else
        r.push_back(p);
}

// Ground road `i` of `k`: it bends inside its own horizontal band, then turns onto its own
// lane into the home, so roads keep apart and reach the home side by side.
Road GroundRoad(Rng& rng, const WorldStyle& st, Pt home, int i, int k, int level) {
    const double span = 7.5 / k;
    const double hi = 3.8 - i * span, lo = hi - span + (k > 1 ? 0.35 : 0.0);
    const double lane = home.y + ((k - 1) / 2.0 - i) * 0.4;
    const double mid = (k - 1) / 2.0;
    const double outer = std::fabs(i - mid);
    // Roads that run side by side into the home for a long stretch share their defenders.
    const double xc = home.x - st.approach - (mid - outer) * 1.2 - (i > mid ? 0.4 : 0.0);
    Road r;
    double x, y = rng.Range(lo, hi);
    if (i == 0 && st.topEntry && (level % 2 == 1 || k == 1)) {
        x = rng.Range(-8.0, -4.0);
        Push(r, {x, kFieldTop});
    } else if (i == k - 1 && st.bottomEntry && (level % 2 == 0 || k == 1)) {
        x = rng.Range(-8.0, -4.0);
        Push(r, {x, kFieldBottom});
    } else {
        x = kLeftEdge;
    }
    Push(r, {x, y});
    y = r.back().y;
    x = r.back().x;
    int turns = rng.Int(1, st.maxTurns + (k == 1 ? 1 : 0));
    const double first = std::max(x + 1.5, -8.0), last = xc - 1.2;
    turns = std::min(turns, std::max(0, static_cast<int>((last - first) / 1.5)));
    const double step = turns > 0 ? (last - first) / turns : 0.0;
    const double swing = std::min(1.4, (hi - lo) * 0.6);
    for (int t = 0; t < turns; ++t) {
        double cx = first + step * t + rng.Range(0.0, step * 0.5);
        Push(r, {cx, y});
        double ny = y;
        for (int tries = 0; tries < 8 && std::fabs(ny - y) < swing; ++tries) ny = rng.Range(lo, hi);
        if (std::fabs(ny - y) < swing) ny = (y - lo > hi - y) ? lo : hi;
        Push(r, {cx, ny});
        y = r.back().y;
    }
    if (std::fabs(y - lane) < 0.5) {
        // A short jog into the lane reads as a kink: run the last stretch on the lane itself.
        Pt p = r.back();
        r.pop_back();
        Push(r, {p.x, lane});
    }
    Push(r, {xc, r.back().y});
    Push(r, {xc, lane});
    Push(r, {home.x - 0.6, lane});
    return r;
}

Road AirRoad(Rng& rng, Pt home) {
    double side = rng.Unit() < 0.5 ? 1.0 : -1.0;
    Road r;
    Push(r, {-10.5, side * rng.Range(3.2, 4.0)});
    Push(r, {rng.Range(-3.0, 1.0), side * rng.Range(0.5, 2.0)});
    Push(r, {home.x, home.y});
    Push(r, {10.8, home.y - side * rng.Range(0.5, 1.2)});
    return r;
}

// No two segments of the ground roads share a stretch, and different roads never cross.
bool ReadsWell(const std::vector<Road>& roads) {
    for (size_t a = 0; a < roads.size(); ++a)
        for (size_t b = a; b < roads.size(); ++b)
            for (size_t s = 0; s + 1 < roads[a].size(); ++s)
                for (size_t t = (a == b ? s + 1 : 0); t + 1 < roads[b].size(); ++t) {
                    Pt p = roads[a][s], q = roads[a][s + 1], u = roads[b][t], v = roads[b][t + 1];
                    if (Overlap(p, q, u, v)) return false;
                    if (a != b && Crosses(p, q, u, v)) return false;
                }
    return true;
}

double Clearance(Pt p, const std::vector<Road>& roads) {
    double best = 1e9;
    for (const Road& r : roads)
        for (size_t s = 0; s + 1 < r.size(); ++s) best = std::min(best, SegmentDistance(p, r[s], r[s + 1]));
    return best;
}

double Coverage(Pt p, const Road& r, double reach) {
    constexpr double kStep = 0.1;
    double covered = 0;
    for (size_t s = 0; s + 1 < r.size(); ++s) {
        double len = std::hypot(r[s + 1].x - r[s].x, r[s + 1].y - r[s].y);
        for (double t = 0; t < len; t += kStep) {
            Pt q{r[s].x + (r[s + 1].x - r[s].x) * t / len, r[s].y + (r[s + 1].y - r[s].y) * t / len};
            if (std::hypot(q.x - p.x, q.y - p.y) <= reach) covered += kStep;
        }
    }
    return covered;
}

// A spot's worth to a road, counting what it also reaches of the others: spots where roads
// run close give a defender more to shoot at.
double Score(const std::vector<double>& cover, size_t road) {
    double others = 0;
    for (size_t r = 0; r < cover.size(); ++r) others += r == road ? 0.0 : cover[r];
    return cover[road] + kSharedWorth * others;
}

// A spot here would show partly under a piece of the battle's HUD.
bool UnderHud(Pt p) {
    constexpr double kSpotHalf = 0.5; // the spot's picture, with a little to spare
    return std::any_of(std::begin(BattleField::kHudAreas), std::end(BattleField::kHudAreas),
                       [&](const BattleField::Area& a) {
                           const double unit = BattleField::kCanvasPerWorld;
                           return p.x + kSpotHalf > a.left / unit && p.x - kSpotHalf < a.right / unit &&
                                  p.y + kSpotHalf > a.bottom / unit && p.y - kSpotHalf < a.top / unit;
                       });
}

// Spots beside the roads, shared out among them so that every road can be defended: the roads
// take turns in `order`, where a road may stand more than once.
std::vector<Pt> BuildSpots(Rng& rng, const std::vector<Road>& roads, const std::vector<size_t>& order,
                           const std::vector<bool>& underFlight, const std::vector<size_t>& reaches, Pt home, int count,
                           double grid) {
    struct Candidate {
        Pt p;
        std::vector<double> cover[std::size(kReaches)]; // per reach, per road
        bool taken = false;
    };
    std::vector<Candidate> cands;
    const double ox = R1(rng.Range(0.0, 0.4)), oy = R1(rng.Range(0.0, 0.4));
    const int nx = static_cast<int>(std::lround(18.0 / grid)), ny = static_cast<int>(std::lround(7.5 / grid));
    for (int gx = 0; gx <= nx; ++gx)
        for (int gy = 0; gy <= ny; ++gy) {
            Pt p{R1(-9.0 + ox + gx * grid), R1(-3.8 + oy + gy * grid)};
            if (p.x > 9.0 || p.y > 4.0) continue;
            if (std::hypot(p.x - home.x, p.y - home.y) < 1.6) continue;
            if (Clearance(p, roads) < kSpotClearance) continue;
            Candidate c{p, {}};
            for (size_t k = 0; k < std::size(kReaches); ++k)
                for (const Road& r : roads) c.cover[k].push_back(Coverage(p, r, kReaches[k]) + rng.Range(0.0, 0.3));
            // A spot under the HUD could be neither seen nor tapped; its draws above still
            // count, so that the spots elsewhere stay where they were.
            if (!UnderHud(p)) cands.push_back(std::move(c));
        }
    std::vector<Pt> spots;
    for (int round = 0; static_cast<int>(spots.size()) < count && round < count * 2; ++round) {
        const size_t road = order[round % order.size()];
        const size_t reach = reaches[(round / order.size()) % reaches.size()];
        // A turn under the flight path wants the air road alone: what the widest reach finds of
        // the ground roads there counts against the spot.
        const bool alone = underFlight[round % order.size()];
        auto Worth = [&](const Candidate& c, size_t k) {
            if (!alone) return Score(c.cover[k], road);
            double ground = 0;
            for (size_t r = 0; r < roads.size(); ++r) ground += r == road ? 0.0 : c.cover[std::size(kReaches) - 1][r];
            return c.cover[k][road] - ground;
        };
        Candidate* best = nullptr;
        for (Candidate& c : cands) {
            if (c.taken) continue;
            bool apart = std::all_of(spots.begin(), spots.end(),
                                     [&](Pt s) { return std::hypot(s.x - c.p.x, s.y - c.p.y) >= kSpotSpacing; });
            if (!apart) continue;
            if (!best || Worth(c, reach) > Worth(*best, reach)) best = &c;
        }
        if (!best) break;
        best->taken = true;
        spots.push_back(best->p);
    }
    return spots;
}

void AppendNumber(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", R1(v));
    out += buf;
}

void AppendPoint(std::string& out, Pt p) {
    out += '[';
    AppendNumber(out, p.x);
    out += ", ";
    AppendNumber(out, p.y);
    out += ']';
}

int GroundRoadCount(const WorldStyle& st, int level) {
    int k = 1;
    for (int at : st.roadsAt) k += level >= at ? 1 : 0;
    return k;
}

// How far through its world a level lies, from 0 (first) to 1 (last).
double Through(int level) { return (level - 1) / static_cast<double>(LevelGenerator::kLevelsPerWorld - 1); }

int At(Ramp r, double t) { return r.first + static_cast<int>(std::lround((r.last - r.first) * t)); }

// The waves bend at the thirds of a world: each third sets its own pace.
int Waves(const WorldStyle& st, int level) {
    constexpr int kAt[] = {1, 11, 21, LevelGenerator::kLevelsPerWorld};
    int i = level < kAt[1] ? 0 : level < kAt[2] ? 1 : 2;
    const double t = static_cast<double>(level - kAt[i]) / (kAt[i + 1] - kAt[i]);
    return st.waves[i] + static_cast<int>(std::lround((st.waves[i + 1] - st.waves[i]) * t));
}

// A few levels of every world send one family only, besides the soldiers: each calls for the
// defender that answers it best (machine guns for a rush of cars, cannons for armour, flak
// for an air raid). The last mixed level of every ten brings aircraft whenever the world sends
// them, so that flak is asked for besides the raids.
enum class Theme { Mixed, Rush, Armour, AirRaid };

Theme ThemeOf(int level) {
    switch (level % 10) {
    case 3:
    case 4:
        return Theme::Rush;
    case 7:
    case 8:
        return Theme::Armour;
    case 5:
        return Theme::AirRaid;
    default:
        return Theme::Mixed;
    }
}

bool InTheme(Theme theme, int type) {
    const std::string_view name = kTypes[type].name;
    switch (theme) {
    case Theme::Rush:
        return name.starts_with("Car");
    case Theme::Armour:
        return name.starts_with("Tank");
    case Theme::AirRaid:
        return kTypes[type].air;
    case Theme::Mixed:
        return true;
    }
    return true;
}

// Soldiers always come (carriers drop them), and so does the level's toughest type; the rest
// are drawn from the few types just below it.
std::vector<int> Enemies(Rng& rng, const WorldStyle& st, int level, Theme& theme) {
    const double t = Through(level);
    int top = std::clamp(At(st.top, t), 1, kTypeCount - 1);
    int kinds = std::min(top + 1, At(st.kinds, t));
    int lowest = std::max(st.lowest, top - 4);
    theme = ThemeOf(level);
    // A themed level takes the toughest type of its family the world sends by then, and its
    // gentler kin; a family the world does not send yet leaves the level mixed.
    if (theme != Theme::Mixed) {
        // A whole wave of aircraft at once: an air raid sends the gentler ones.
        int themed = theme == Theme::AirRaid ? top - 1 : top;
        while (themed > 0 && !InTheme(theme, themed)) --themed;
        if (themed > 0 && themed >= top - 4) {
            top = themed;
            lowest = std::max(1, top - 6);
            // Aircraft share one road: an air raid sends one kind of them and the soldiers, in
            // the later worlds with the world's gentlest vehicles.
            if (theme == Theme::AirRaid) {
                std::vector<int> raid{0, top};
                if (st.escortedRaids) raid.push_back(st.lowest);
                std::sort(raid.begin(), raid.end());
                return raid;
            }
        } else {
            theme = Theme::Mixed;
        }
    }
    std::vector<int> picked{0, top};
    for (int tries = 0; static_cast<int>(picked.size()) < kinds && tries < 64; ++tries) {
        int e = rng.Int(lowest, top - 1);
        // One kind of aircraft a level: they share the one air road.
        const bool air =
            kTypes[e].air && std::any_of(picked.begin(), picked.end(), [](int p) { return kTypes[p].air; });
        if (!air && InTheme(theme, e) && std::find(picked.begin(), picked.end(), e) == picked.end())
            picked.push_back(e);
    }
    const bool hasAir = std::any_of(picked.begin(), picked.end(), [](int p) { return kTypes[p].air; });
    if (theme == Theme::Mixed && level % 10 == 9 && !hasAir) {
        // The toughest aircraft below the level's toughest type takes the place of the last type drawn.
        int plane = top - 1;
        while (plane >= lowest && !kTypes[plane].air) --plane;
        if (plane >= lowest) {
            if (picked.size() > 2)
                picked.back() = plane;
            else
                picked.push_back(plane);
        }
    }
    std::sort(picked.begin(), picked.end());
    return picked;
}

} // namespace

std::string LevelGenerator::Json(int32_t world, int32_t level) {
    if (world < 1 || world > kWorlds || level < 1 || level > kLevelsPerWorld)
        throw std::runtime_error("no such level: world " + std::to_string(world) + ", level " + std::to_string(level));
    if (IsHandMade(world, level)) return {};
    const WorldStyle& st = kStyles[world - 1];
    Rng rng{0xB01BA5Cull * static_cast<uint64_t>(world) + 7919ull * static_cast<uint64_t>(level)};

    const int waves = Waves(st, level);
    Theme theme = Theme::Mixed;
    const auto enemies = Enemies(rng, st, level, theme);
    const bool air = std::any_of(enemies.begin(), enemies.end(), [](int e) { return kTypes[e].air; });
    const int k = GroundRoadCount(st, level);
    const Pt home{R1(st.home.x + rng.Range(-0.2, 0.2)), R1(st.home.y + rng.Range(-0.3, 0.3))};

    std::vector<Road> ground;
    bool ok = false;
    for (int attempt = 0; attempt < 200 && !ok; ++attempt) {
        ground.clear();
        for (int i = 0; i < k; ++i) ground.push_back(GroundRoad(rng, st, home, i, k, level));
        ok = ReadsWell(ground);
    }
    if (!ok)
        throw std::runtime_error("world " + std::to_string(world) + " level " + std::to_string(level) +
                                 ": no road layout without overlaps");
    std::vector<Road> all = ground;
    if (air) all.push_back(AirRoad(rng, home));
    // Fewer spots per road towards the end of a world: the last waves meet what fits on them.
    // The air road gets its share too.
    const int spotCount = std::max(kMinSpots, At(st.spots, Through(level)) + static_cast<int>(all.size()));
    std::vector<size_t> order(all.size());
    for (size_t r = 0; r < order.size(); ++r) order[r] = r;
    // The air road takes two turns: aircraft pass the spots of the ground roads by, and the
    // flak guns want places of their own under the flight path; an air raid takes four, all of
    // them under the flight path away from the ground roads, where only flak earns its place. In
    // the last third of a world, whose fewer spots must hold the ground too, two of them.
    if (air) order.push_back(all.size() - 1);
    if (air && theme == Theme::AirRaid) order.insert(order.end(), 2, all.size() - 1);
    std::vector<bool> underFlight(order.size(), false);
    if (air && theme == Theme::AirRaid) {
        int apart = level > 20 ? 2 : 4;
        for (size_t i = order.size(); i-- > 0 && apart > 0;)
            if (order[i] == all.size() - 1) underFlight[i] = true, --apart;
    }
    // Rushes and armour are met close to the road, where the short-range kinds shoot longest.
    const std::vector<size_t> reaches =
        theme == Theme::Rush || theme == Theme::Armour ? std::vector<size_t>{1} : std::vector<size_t>{0, 1, 2};
    // Armour is met right beside the road: a finer grid lets a spot stand as close as the
    // roads allow, where a short reach covers the most road per coin.
    const double grid = theme == Theme::Armour && st.armourBeside ? 0.2 : 0.5;
    const auto spots = BuildSpots(rng, all, order, underFlight, reaches, home, spotCount, grid);

    std::string out = "{\n  \"MAX_WAVE\": " + std::to_string(waves) + ",\n  \"iDEBUG_PLAY_LEVEL\": 0,\n";
    out += "  \"sprPlayerPos\": \"" + std::string(st.sprPlayerPos) + "\",\n  \"enemies\": [";
    for (size_t i = 0; i < enemies.size(); ++i)
        out += (i ? ", \"" : "\"") + std::string(kTypes[enemies[i]].name) + "\"";
    out += "],\n  \"roads\": [\n";
    for (size_t r = 0; r < all.size(); ++r) {
        std::string name = r < ground.size() ? "Road_" + std::to_string(r + 1) : "Road_Air";
        out += "    {\"name\": \"" + name + "\", \"points\": [";
        for (size_t p = 0; p < all[r].size(); ++p) {
            if (p) out += ", ";
            AppendPoint(out, all[r][p]);
        }
        out += r + 1 < all.size() ? "]},\n" : "]}\n";
    }
    out += "  ],\n  \"home\": {\"position\": ";
    AppendPoint(out, home);
    out += ", \"trigger_size\": [2.0, 2.0]},\n  \"build_spots\": [\n    ";
    for (size_t i = 0; i < spots.size(); ++i) {
        if (i) out += i % 6 == 0 ? ",\n    " : ", ";
        AppendPoint(out, spots[i]);
    }
    out += "\n  ]\n}\n";
    return out;
}

std::vector<fs::path> LevelGenerator::WriteAll(const fs::path& levelsDir) {
    std::vector<fs::path> written;
    for (int32_t w = 1; w <= kWorlds; ++w) {
        fs::path dir = levelsDir / ("World_" + std::to_string(w));
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) throw std::runtime_error("cannot create " + dir.string() + ": " + ec.message());
        for (int32_t l = 1; l <= kLevelsPerWorld; ++l) {
            if (IsHandMade(w, l)) continue;
            fs::path file = dir / ("Level_" + std::to_string(l) + ".json");
            std::string text = Json(w, l);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << text;
            out.close();
            if (!out) throw std::runtime_error("cannot write " + file.string());
            written.push_back(file);
        }
    }
    return written;
}
