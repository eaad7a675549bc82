#include "game/scenes/BattleLayout.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/ui/UiScale.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

// The edges the HUD keeps to, canvas units (a hair inside the screen).
constexpr float kRight = 957.f, kTop = 538.f, kBottom = -538.f;
// The top strip no level puts anything in is 80 units tall: the counters' plates there are
// slimmed to their icons' height, so the icons and numbers can grow by this much.
constexpr float kStrip = 78.f;
constexpr float kSlimPlate = 54.f;
// The supports' left end: the corner block is free down to this far left.
constexpr float kSupportsLeft = 424.f;
// The top strip's edge a popup over the battle may reach to, and how far under the supports'
// tops their stock counts begin (at 100 %).
constexpr float kPopupTop = 460.f;
constexpr float kStockTop = 52.f;
// The start hint grows no further: its text stays under the tutorial's SKIP button, which
// stays where it is at 100 % (the tutorial has no room to grow).
constexpr float kHintMost = 1.36f;
// The bottom strip's tallest free piece (the wave board may reach this high in the middle).
constexpr float kBoardTop = -420.f;
constexpr float kGap = 12.f;
// At 150 % the buy buttons close up, so the build panel can still end left of START.
constexpr float kNarrowStep = 168.f;

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// What is resized at the larger sizes, with its size as built.
struct Slim {
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    Vector2 built;
    float height = 0.f;  // at the larger sizes
    bool square = false; // a picture that keeps its shape
};

struct Hud {
    Hud() = default;
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;
    ~Hud() { UiScale::SetKeepOut({}); } // the battle's canvas is gone
    UiScaler* scaler = nullptr;
    GameObject *waveBoard = nullptr, *waveIcon = nullptr, *waveText = nullptr, *coin = nullptr, *heart = nullptr,
               *difficulty = nullptr, *pause = nullptr, *speed = nullptr, *supports = nullptr, *start = nullptr,
               *hint = nullptr, *board = nullptr, *build = nullptr, *properties = nullptr, *hints = nullptr;
    std::vector<Slim> slim;
    GameObject* buildBack = nullptr;
    std::vector<GameObject*> buyButtons;
    std::vector<float> buyBuiltX;
};

void AddSlim(Hud& hud, GameObject* go, float height, bool square = false) {
    if (!go) return;
    Slim s;
    s.image = go->GetComponent<engine::Image>();
    s.text = go->GetComponent<engine::Text>();
    if (s.image)
        s.built = s.image->size;
    else if (s.text)
        s.built = s.text->size;
    else
        return;
    s.height = height;
    s.square = square;
    hud.slim.push_back(s);
}

void SetSlim(Hud& hud, bool slim) {
    for (Slim& s : hud.slim) {
        const float h = std::min(s.built.y, s.height);
        const Vector2 size = !slim ? s.built : Vector2{s.square ? std::min(s.built.x, h) : s.built.x, h};
        if (s.image) s.image->size = size;
        if (s.text) s.text->size = size;
    }
}

// Closes the buy buttons up (or puts them back as built) and narrows the panel's board with them.
void SetNarrowBuild(Hud& hud, bool narrow) {
    const size_t n = hud.buyButtons.size();
    if (n == 0 || !hud.buildBack) return;
    const float built = n > 1 ? hud.buyBuiltX[1] - hud.buyBuiltX[0] : 0.f;
    for (size_t i = 0; i < n; ++i) {
        GameObject* b = hud.buyButtons[i];
        engine::Vector3 p = b->transform().localPosition();
        p.x = narrow ? (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kNarrowStep : hud.buyBuiltX[i];
        b->transform().localPosition(p);
    }
    // The board shrinks by what the row lost, its margins kept.
    const float builtWidth = hud.scaler->BaseRect(hud.build).width;
    const float lost = (built - kNarrowStep) * static_cast<float>(n - 1);
    const float kx = narrow && builtWidth > lost ? (builtWidth - lost) / builtWidth : 1.f;
    hud.buildBack->transform().localScale({kx, 1.f, 1.f});
}

bool Arrange(Hud& hud, int32_t percent) {
    UiScaler& sc = *hud.scaler;
    const bool larger = percent > 100;
    SetSlim(hud, larger);
    SetNarrowBuild(hud, percent >= 150);
    if (!larger) {
        UiScale::SetKeepOut({});
        return false; // 100 %: as built
    }
    const float s = static_cast<float>(percent) / 100.f;
    auto base = [&](const GameObject* go) { return sc.BaseRect(go); };

    // The counters along the top strip, left to right, on slim plates, from where they start at
    // 100 % (the corner left of them is where air roads come in, their panels beside them) to
    // the supports' corner.
    const float left = base(hud.waveBoard).x;
    float widths = 0.f;
    for (const GameObject* go : {hud.waveBoard, hud.coin, hud.heart}) widths += base(go).width + kGap;
    widths += std::min(base(hud.difficulty).width, kSlimPlate);
    const float cs = std::min({s, kStrip / kSlimPlate, (kSupportsLeft - kGap - left) / widths});
    const float cy = kTop - kSlimPlate * 0.5f * cs;
    float x = left;
    auto along = [&](GameObject* go, float width) {
        if (!go) return Vector2{};
        const Vector2 c{x + width * cs * 0.5f, cy};
        sc.Place(go, c, cs);
        x += (width + kGap) * cs;
        return c;
    };
    const Rect waveRect = base(hud.waveBoard);
    const Vector2 wave = along(hud.waveBoard, waveRect.width);
    for (GameObject* go : {hud.waveIcon, hud.waveText})
        if (go) sc.Place(go, wave + (Centre(base(go)) - Centre(waveRect)) * cs, cs);
    along(hud.coin, base(hud.coin).width);
    along(hud.heart, base(hud.heart).width);
    along(hud.difficulty, std::min(base(hud.difficulty).width, kSlimPlate));

    // The supports in the top-right corner, the speed and pause buttons under them.
    const Rect sup = base(hud.supports);
    const float ss = std::min(s, (kRight - kSupportsLeft) / sup.width);
    // A popup may reach down to the top strip's edge and its board hides what lies under it:
    // the stock counts (their tops this far under the buttons' tops) lie wholly under that edge,
    // never half under it.
    const float supTop = std::min(kTop, kPopupTop - 2.f + kStockTop * ss);
    sc.Place(hud.supports, {kRight - sup.width * ss * 0.5f, supTop - sup.height * ss * 0.5f}, ss);
    const float under = supTop - sup.height * ss - kGap;
    const Rect pause = base(hud.pause), speed = base(hud.speed);
    sc.Place(hud.pause, {kRight - pause.width * s * 0.5f, under - pause.height * s * 0.5f}, s);
    const float pauseLeft = kRight - pause.width * s;
    sc.Place(hud.speed, {pauseLeft - kGap - speed.width * s * 0.5f, under - speed.height * s * 0.5f}, s);

    // START in the bottom-right corner.
    const Rect start = base(hud.start);
    sc.Place(hud.start, {kRight - start.width * s * 0.5f, kBottom + start.height * s * 0.5f}, s);
    const float startLeft = kRight - start.width * s - kGap;

    // Along the bottom strip, left of START: the start hint on a slim plate and the wave board.
    if (hud.hint) {
        const Rect r = base(hud.hint);
        const float hs = std::min({s, kHintMost, (startLeft + kRight) / r.width});
        const float hx = std::min(0.f, startLeft - r.width * hs * 0.5f);
        sc.Place(hud.hint, {hx, kBottom + kSlimPlate * 0.5f * hs}, hs);
    }
    if (hud.board) {
        const Rect r = base(hud.board);
        const float bs = std::min(s, (kBoardTop - kBottom) / r.height);
        sc.Place(hud.board, {0.f, kBottom + r.height * bs * 0.5f}, bs);
    }
    // The panels that open over the field's bottom, as large as the room left of START allows.
    for (GameObject* panel : {hud.build, hud.properties}) {
        if (!panel) continue;
        Rect r = base(panel);
        if (panel == hud.build && percent >= 150) {
            const Rect now = UiScaler::Extent(*panel); // narrowed: same centre, less width
            r.x += (r.width - now.width) * 0.5f;
            r.width = now.width;
        }
        const float ps = std::min(s, (startLeft + kRight) / r.width);
        sc.Place(panel, {(startLeft - kRight) * 0.5f, kBottom + r.height * ps * 0.5f}, ps);
    }
    if (hud.hints) sc.Place(hud.hints, Centre(base(hud.hints)), s);
    // The pieces that stay on screen, for the popups over the battle to keep off.
    std::vector<Rect> keepOut;
    for (const GameObject* go :
         {hud.waveBoard, hud.coin, hud.heart, hud.difficulty, hud.supports, hud.pause, hud.speed, hud.start})
        if (go) keepOut.push_back(UiScaler::Extent(*go));
    UiScale::SetKeepOut(std::move(keepOut));
    return true;
}

} // namespace

void ArrangeBattleHud(GameObject& canvas) {
    auto* scaler = canvas.GetComponent<UiScaler>();
    if (!scaler) return;
    auto hud = std::make_shared<Hud>();
    hud->scaler = scaler;
    auto find = [&](const char* path) { return canvas.FindChild(path); };
    hud->waveBoard = find("TopBar/WaveBoard");
    hud->waveIcon = find("TopBar/WaveIcon");
    hud->waveText = find("TopBar/m_txtWave");
    hud->coin = find("TopBar/CoinBoard");
    hud->heart = find("TopBar/HeartBoard");
    hud->difficulty = find("TopBar/imaDifficuftIcon");
    hud->pause = find("TopBar/m_buPause");
    hud->speed = find("TopBar/m_buFastSpeed");
    hud->supports = find("SupportsBar");
    hud->start = find("m_buStartGame");
    hud->hint = find("m_objTextPause");
    hud->board = find("m_objBoardWave");
    hud->build = find("TRACK_BUTTON_BUILDING_PLAYER");
    hud->properties = find("TRACK_PROPERTIES_OF_PLAYER");
    hud->hints = find("BattleHints");
    AddSlim(*hud, hud->waveBoard, kSlimPlate);
    AddSlim(*hud, hud->waveText, kSlimPlate);
    for (const char* path : {"TopBar/CoinBoard/Plate", "TopBar/CoinBoard/m_txtCurrentCoin", "TopBar/HeartBoard/Plate",
                             "TopBar/HeartBoard/m_txtCurrentHeart"})
        AddSlim(*hud, find(path), kSlimPlate);
    AddSlim(*hud, hud->difficulty, kSlimPlate, true);
    AddSlim(*hud, hud->hint, kSlimPlate);
    AddSlim(*hud, find("m_objTextPause/Text"), kSlimPlate - 4.f);
    if (hud->build) {
        hud->buildBack = hud->build->FindChild("Back");
        for (GameObject* child : hud->build->children())
            if (child->name().rfind("buBuy_", 0) == 0) {
                hud->buyButtons.push_back(child);
                hud->buyBuiltX.push_back(child->transform().localPosition().x);
            }
    }
    scaler->arrange = [hud](int32_t percent) { return Arrange(*hud, percent); };
}

} // namespace scenes
