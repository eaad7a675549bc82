// The tutorial's pages: lessons drawn as cards of small pictures with a few words each, made
// of the game's own sprites so the lesson shows what the battle shows. Page one: building and
// the marks of what a defender hits; page two: upgrading and selling, hearts and waves, the
// four supports. The pictures are as large as the popup shows them on a 1920 x 1080 window,
// and no word is smaller than reads on an 800 x 600 one.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/AssetFamilies.h"
#include "game/scenes/art/Canvas2D.h"
#include "game/scenes/art/Lettering.h"
#include "game/scenes/art/WorldStyles.h"

namespace scenes {
namespace {

using namespace paint;

constexpr Rgba kInk{0.22f, 0.15f, 0.09f};
constexpr Rgba kCream{0.97f, 0.93f, 0.83f};
constexpr Rgba kCardEdge{0.56f, 0.4f, 0.22f};
constexpr Rgba kGrass{0.45f, 0.66f, 0.33f};
constexpr Rgba kSand{0.82f, 0.71f, 0.5f};
constexpr Rgba kPlateDark{0.16f, 0.13f, 0.12f, 0.92f};

// Paths stamped while TutorialStampsMissing draws the pages, that the catalogue lacks.
thread_local std::vector<std::string>* t_missing = nullptr;

// Another sprite of the catalogue painted at (x, y), w x h; `dim` darkens it and `alpha` fades
// it as the battle bar does for a mark that is off.
void Stamp(Canvas2D& cv, const std::string& path, float x, float y, float w, float h, float dim = 1.f,
           float alpha = 1.f) {
    if (t_missing && !FindSpriteEntry(path)) t_missing->push_back(path);
    const auto iw = static_cast<int32_t>(std::lround(w)), ih = static_cast<int32_t>(std::lround(h));
    const std::vector<uint8_t> px = DrawSprite(path, iw, ih);
    const auto x0 = static_cast<int32_t>(std::lround(x)), y0 = static_cast<int32_t>(std::lround(y));
    for (int32_t j = 0; j < ih; ++j)
        for (int32_t i = 0; i < iw; ++i) {
            const uint8_t* p = &px[(static_cast<size_t>(j) * iw + i) * 4];
            if (p[3] == 0) continue;
            cv.Blend(x0 + i, y0 + j, {p[0] / 255.f * dim, p[1] / 255.f * dim, p[2] / 255.f * dim, 1.f},
                     p[3] / 255.f * alpha);
        }
}

void Card(Canvas2D& cv, float x0, float y0, float x1, float y1) {
    cv.Box(x0, y0 + 4.f, x1, y1 + 4.f, 18.f, {0.f, 0.f, 0.f, 0.35f}); // shadow
    cv.Box(x0, y0, x1, y1, 18.f, kCardEdge);
    cv.Box(x0 + 5.f, y0 + 5.f, x1 - 5.f, y1 - 5.f, 14.f, kCream);
}

// The step's number in a gold disc.
void Badge(Canvas2D& cv, float cx, float cy, const char* n) {
    cv.Circle(cx, cy + 2.f, 27.f, {0.f, 0.f, 0.f, 0.3f});
    cv.Circle(cx, cy, 27.f, Shade(kGold, 0.7f));
    cv.Circle(cx, cy, 23.f, kGold);
    Words(cv, cx, cy, 26.f, n, kInk);
}

// A gold chevron pointing right: "then".
void Then(Canvas2D& cv, float cx, float cy) {
    const std::vector<float> pts = {cx - 16.f, cy - 30.f, cx + 22.f, cy, cx - 16.f, cy + 30.f, cx - 4.f, cy};
    std::vector<float> edge;
    for (size_t i = 0; i < pts.size(); i += 2) {
        edge.push_back(cx + (pts[i] - cx) * 1.35f);
        edge.push_back(cy + (pts[i + 1] - cy) * 1.35f);
    }
    cv.Polygon(edge, kOutline);
    cv.Polygon(pts, kGold);
}

// A pointing arrow with its tip at (x, y): where the player taps.
void Pointer(Canvas2D& cv, float x, float y, float s) {
    const std::vector<float> arrow = {x,
                                      y,
                                      x,
                                      y + 34.f * s,
                                      x + 9.f * s,
                                      y + 26.f * s,
                                      x + 16.f * s,
                                      y + 40.f * s,
                                      x + 22.f * s,
                                      y + 37.f * s,
                                      x + 15.f * s,
                                      y + 23.f * s,
                                      x + 26.f * s,
                                      y + 23.f * s};
    std::vector<float> shadow = arrow;
    for (size_t i = 0; i < shadow.size(); ++i) shadow[i] += 3.f;
    cv.Polygon(shadow, {0.f, 0.f, 0.f, 0.35f});
    cv.Polygon(arrow, kOutline);
    std::vector<float> inner;
    const float cx = x + 10.f * s, cy = y + 24.f * s;
    for (size_t i = 0; i < arrow.size(); i += 2) {
        inner.push_back(cx + (arrow[i] - cx) * 0.78f);
        inner.push_back(cy + (arrow[i + 1] - cy) * 0.78f);
    }
    cv.Polygon(inner, kWhite);
}

// Rings spreading from a tap.
void TapRings(Canvas2D& cv, float cx, float cy, float r) {
    cv.Ring(cx, cy, r, 7.f, kGold);
    cv.Ring(cx, cy, r + 16.f, 4.f, Alpha(kGold, 0.5f));
}

// A button of the battle bar, as wide as it is drawn there.
void WideButton(Canvas2D& cv, float x0, float y0, float x1, float y1, Rgba tone) {
    const float r = (y1 - y0) * 0.2f;
    cv.Box(x0, y0 + 5.f, x1, y1, r, Shade(tone, 0.55f));
    cv.Box(x0, y0, x1, y1 - 5.f, r, tone);
    cv.Box(x0 + 8.f, y0 + 5.f, x1 - 8.f, y0 + (y1 - y0) * 0.38f, r * 0.7f, Alpha(kWhite, 0.2f));
}

// A counter plate of the top bar: an icon and a number.
void Counter(Canvas2D& cv, float x0, float y0, float x1, float y1, const char* icon, const char* value) {
    const float h = y1 - y0;
    cv.Box(x0, y0, x1, y1, h * 0.5f, kPlateDark);
    Stamp(cv, icon, x0 + 8.f, y0 + 6.f, h - 12.f, h - 12.f);
    Words(cv, (x0 + h + x1) * 0.5f, (y0 + y1) * 0.5f, h * 0.46f, value, kWhite);
}

// A target mark as the battle bar shows it: lit, or greyed and crossed out.
void Mark(Canvas2D& cv, const char* icon, float x, float y, float size, bool on) {
    Stamp(cv, icon, x, y, size, size, on ? 1.f : 0.35f, on ? 1.f : 0.7f);
    if (!on) Stamp(cv, "UI/IconOff", x, y, size, size);
}

// One buy button of the build bar: the slot, the defender, its price and its two marks.
// What a kind's slot marks it as able to hit.
struct Hits {
    bool air = false, ground = false;
};

void BuySlot(Canvas2D& cv, float x, float y, float size, const char* kind, const char* price, Hits hits) {
    Stamp(cv, "UI/Slot", x, y, size, size);
    Stamp(cv, std::string("Defenders/") + kind, x + size * 0.17f, y + size * 0.14f, size * 0.66f, size * 0.66f);
    const float mark = size * 0.3f;
    Mark(cv, "UI/IconAirforce", x + size * 0.04f, y + size * 0.04f, mark, hits.air);
    Mark(cv, "UI/IconInfantry", x + size * 0.96f - mark, y + size * 0.04f, mark, hits.ground);
    if (price) Words(cv, x + size * 0.5f, y + size * 0.86f, size * 0.12f, price, kWhite);
}

// Page one: tap a spot, pick a kind, the coins go; the marks say what a defender can hit.
void TutorialBuild(Canvas2D& cv) {
    // 1: a build spot by the road, tapped.
    Card(cv, 10.f, 10.f, 390.f, 380.f);
    cv.Box(30.f, 30.f, 370.f, 285.f, 12.f, kGrass);
    cv.Box(30.f, 54.f, 370.f, 106.f, 0.f, kSand);
    Stamp(cv, "Level/PlayerPos_Default", 140.f, 125.f, 120.f, 120.f);
    TapRings(cv, 200.f, 185.f, 70.f);
    Pointer(cv, 212.f, 196.f, 1.6f);
    Badge(cv, 42.f, 42.f, "1");
    Words(cv, 200.f, 333.f, 34.f, "TAP A SPOT", kInk);

    // 2: the build bar opens; one kind is chosen.
    Card(cv, 410.f, 10.f, 790.f, 380.f);
    cv.Box(428.f, 80.f, 772.f, 262.f, 16.f, kCardEdge);
    cv.Box(434.f, 86.f, 766.f, 256.f, 12.f, {0.24f, 0.17f, 0.13f});
    BuySlot(cv, 442.f, 116.f, 104.f, "soldier_normal", "100", {.air = true, .ground = true});
    cv.Box(545.f, 107.f, 655.f, 229.f, 14.f, kGold);
    BuySlot(cv, 548.f, 116.f, 104.f, "cannon", "120", {.air = false, .ground = true});
    BuySlot(cv, 654.f, 116.f, 104.f, "cannon_airplane", "100", {.air = true, .ground = false});
    Pointer(cv, 624.f, 150.f, 1.5f);
    Badge(cv, 442.f, 42.f, "2");
    Words(cv, 600.f, 333.f, 34.f, "PICK A KIND", kInk);

    // 3: its price leaves the coins.
    Card(cv, 810.f, 10.f, 1190.f, 380.f);
    Counter(cv, 860.f, 62.f, 1140.f, 128.f, "UI/Coin", "200");
    Words(cv, 1000.f, 170.f, 36.f, "-120", kRed, kWhite);
    Counter(cv, 860.f, 212.f, 1140.f, 278.f, "UI/Coin", "80");
    Badge(cv, 842.f, 42.f, "3");
    Words(cv, 1000.f, 333.f, 34.f, "COINS GO", kInk);

    Then(cv, 400.f, 185.f);
    Then(cv, 800.f, 185.f);

    // The marks on every buy button: lit for what the defender hits, grey for what it cannot.
    Card(cv, 10.f, 398.f, 1190.f, 610.f);
    cv.Box(36.f, 416.f, 214.f, 594.f, 16.f, {0.24f, 0.17f, 0.13f});
    BuySlot(cv, 47.f, 427.f, 156.f, "cannon", nullptr, {.air = false, .ground = true});
    Stamp(cv, "UI/IconAirforce", 250.f, 424.f, 64.f, 64.f);
    WordsFrom(cv, 336.f, 456.f, 32.f, "AIR", kInk);
    Stamp(cv, "UI/IconInfantry", 250.f, 516.f, 64.f, 64.f);
    WordsFrom(cv, 336.f, 548.f, 32.f, "GROUND", kInk);
    cv.Line(560.f, 430.f, 560.f, 578.f, 4.f, Alpha(kCardEdge, 0.6f));
    Mark(cv, "UI/IconAirforce", 600.f, 424.f, 64.f, true);
    WordsFrom(cv, 686.f, 456.f, 32.f, "LIT = CAN HIT", kInk);
    Mark(cv, "UI/IconAirforce", 600.f, 516.f, 64.f, false);
    WordsFrom(cv, 686.f, 548.f, 32.f, "CROSSED = CANNOT", kInk);
}

// One support: its button, its name and what it does.
void SupportCell(Canvas2D& cv, float cx, const char* look, const char* name, const char* effect) {
    Stamp(cv, look, cx - 40.f, 452.f, 80.f, 80.f);
    Words(cv, cx, 552.f, 25.f, name, kInk);
    Words(cv, cx, 588.f, 23.f, effect, Shade(kCardEdge, 0.8f));
}

// Page two: tap a defender to upgrade or sell it; hearts and waves; the four supports.
void TutorialUpgrade(Canvas2D& cv) {
    Card(cv, 10.f, 10.f, 1190.f, 252.f);
    cv.Box(40.f, 26.f, 260.f, 186.f, 14.f, kGrass);
    Stamp(cv, "Effects/SelectionRing", 80.f, 36.f, 140.f, 140.f);
    Stamp(cv, "Level/PlayerPos_Default", 95.f, 51.f, 110.f, 110.f);
    Stamp(cv, "Defenders/rocket", 105.f, 46.f, 90.f, 90.f);
    Pointer(cv, 168.f, 112.f, 1.4f);
    Words(cv, 150.f, 218.f, 25.f, "TAP A SOLDIER", kInk);
    Then(cv, 310.f, 106.f);
    WideButton(cv, 370.f, 50.f, 670.f, 150.f, {0.3f, 0.7f, 0.25f});
    Words(cv, 520.f, 98.f, 36.f, "UPGRADE", kWhite, kOutline);
    Words(cv, 520.f, 206.f, 25.f, "PAY: LEVEL UP", kInk);
    Words(cv, 730.f, 100.f, 28.f, "OR", kInk);
    WideButton(cv, 790.f, 50.f, 1090.f, 150.f, {0.25f, 0.5f, 0.85f});
    Words(cv, 940.f, 98.f, 36.f, "SELL", kWhite, kOutline);
    Words(cv, 940.f, 206.f, 25.f, "COINS BACK", kInk);

    // Hearts: an enemy at the home takes one; none left loses the battle.
    Card(cv, 10.f, 266.f, 592.f, 430.f);
    Stamp(cv, std::string("Level/Home_") + kWorldStyles[0].key, 26.f, 284.f, 128.f, 128.f); // the first world's
    Counter(cv, 180.f, 278.f, 400.f, 330.f, "UI/Heart", "15");
    Words(cv, 380.f, 362.f, 25.f, "ENEMY AT HOME = -1", kInk);
    Words(cv, 380.f, 400.f, 25.f, "NO HEARTS: LOST", kRed);

    // Waves: START calls them; beating every wave wins.
    Card(cv, 608.f, 266.f, 1190.f, 430.f);
    Counter(cv, 640.f, 278.f, 900.f, 330.f, "UI/IconInfantry", "1 / 8");
    WideButton(cv, 940.f, 278.f, 1150.f, 334.f, {0.3f, 0.7f, 0.25f});
    Words(cv, 1045.f, 305.f, 28.f, "START", kWhite, kOutline);
    Words(cv, 899.f, 362.f, 25.f, "WAVES OF ENEMIES", kInk);
    Words(cv, 899.f, 400.f, 25.f, "BEAT THEM ALL: WIN", Shade(kGreen, 0.7f));

    // The four supports of the top bar.
    Card(cv, 10.f, 444.f, 1190.f, 610.f);
    SupportCell(cv, 157.f, "UI/Support_level_up", "LEVEL UP", "ALL +1 LEVEL");
    SupportCell(cv, 452.f, "UI/Support_freeze", "FREEZE", "ENEMIES CRAWL");
    SupportCell(cv, 748.f, "UI/Support_coinX5", "COINS X5", "KILLS PAY FIVE");
    SupportCell(cv, 1043.f, "UI/Support_home_defense", "HOME DEFENCE", "BLASTS AT HOME");
}

} // namespace

std::vector<std::string> TutorialStampsMissing() {
    std::vector<std::string> missing;
    t_missing = &missing;
    for (Painter page : {TutorialBuild, TutorialUpgrade}) {
        Canvas2D cv(1200, 620);
        page(cv);
    }
    t_missing = nullptr;
    return missing;
}

std::vector<SpriteEntry> TutorialSprites() {
    return {
        {"UI/Tutorial_1", 1200, 620, TutorialBuild},
        {"UI/Tutorial_2", 1200, 620, TutorialUpgrade},
    };
}

} // namespace scenes
