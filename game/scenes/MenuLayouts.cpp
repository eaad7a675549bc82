#include "game/scenes/MenuLayouts.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/foundation/TheEnumManager.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/UiKit.h"
#include "game/ui/UiScale.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

constexpr float kRight = 957.f, kTop = 538.f, kBottom = -538.f, kGap = 12.f;
constexpr size_t kWorlds = static_cast<size_t>(TheEnumManager::Count<TheEnumManager::MAP>);
// Cards shown at once at 150 %.
constexpr size_t kShownAtLargest = 3;
// The title's and the version line's boxes at the larger sizes: as wide as their words.
constexpr float kTitleWidth = 700.f, kVersionWidth = 260.f;
constexpr float kVersionScale = 1.25f;

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

struct Screen {
    UiScaler* scaler = nullptr;
    GameObject *quit = nullptr, *gem = nullptr, *title = nullptr, *setting = nullptr, *version = nullptr;
    std::array<GameObject*, 3> difficulty{};
    std::array<GameObject*, kWorlds> cards{};
    std::vector<GameObject*> bottom; // left to right
    engine::Button *left = nullptr, *right = nullptr;
    engine::Text *titleText = nullptr, *versionText = nullptr;
    Vector2 titleBuilt, versionBuilt;
    size_t first = 0;      // the first card shown at 150 %
    int32_t percent = 100; // the size laid out last
};

bool Arrange(Screen& sc, int32_t percent) {
    UiScaler& ui = *sc.scaler;
    sc.percent = percent;
    const bool larger = percent > 100;
    if (sc.titleText) sc.titleText->size = larger ? Vector2{kTitleWidth, sc.titleBuilt.y} : sc.titleBuilt;
    if (sc.versionText) sc.versionText->size = larger ? Vector2{kVersionWidth, sc.versionBuilt.y} : sc.versionBuilt;
    const bool paged = percent >= 150;
    for (GameObject* card : sc.cards)
        if (card) card->SetActive(true);
    for (engine::Button* arrow : {sc.left, sc.right})
        if (arrow) arrow->gameObject().SetActive(false);
    if (!larger) return false; // 100 %: as built
    const float s = static_cast<float>(percent) / 100.f;
    auto base = [&](const GameObject* go) { return ui.BaseRect(go); };
    auto width = [&](const GameObject* go) { return go ? base(go).width : 0.f; };
    auto height = [&](const GameObject* go) { return go ? base(go).height : 0.f; };

    // The top row: quit, gems, the title between them and the settings.
    float x = -kRight;
    for (GameObject* go : {sc.quit, sc.gem}) {
        if (!go) continue;
        ui.Place(go, {x + width(go) * s * 0.5f, kTop - height(go) * s * 0.5f}, s);
        x += width(go) * s + kGap;
    }
    const float settingLeft = kRight - width(sc.setting) * s;
    if (sc.setting)
        ui.Place(sc.setting, {kRight - width(sc.setting) * s * 0.5f, kTop - height(sc.setting) * s * 0.5f}, s);
    float titleBottom = kTop, topBottom = kTop; // the title's bottom and the whole row's
    for (const GameObject* go : {sc.quit, sc.gem, sc.setting})
        if (go) topBottom = std::min(topBottom, kTop - height(go) * s);
    if (sc.title) {
        const float room = 2.f * std::min(-x, settingLeft - kGap);
        const float ts = std::min(s, room / kTitleWidth);
        ui.Place(sc.title, {0.f, kTop - height(sc.title) * ts * 0.5f}, ts);
        titleBottom = kTop - height(sc.title) * ts;
    }
    // The difficulty row is as wide as the title's room and more: it goes under the whole row.
    titleBottom = std::min(titleBottom, topBottom);
    // The difficulty row under the title.
    float rowWidth = 0.f;
    for (const GameObject* go : sc.difficulty) rowWidth += width(go) * s;
    rowWidth += kGap * 2.f;
    x = -rowWidth * 0.5f;
    float rowBottom = titleBottom, rowMiddle = titleBottom;
    for (GameObject* go : sc.difficulty) {
        if (!go) continue;
        ui.Place(go, {x + width(go) * s * 0.5f, titleBottom - kGap - height(go) * s * 0.5f}, s);
        x += width(go) * s + kGap;
        rowBottom = titleBottom - kGap - height(go) * s;
        rowMiddle = titleBottom - kGap - height(go) * s * 0.5f;
    }
    // The version line right of the difficulty row: in the bottom corner the grown buttons
    // would lie over it.
    if (sc.version) {
        const float vs = std::min({s, kVersionScale, (kRight - x) / kVersionWidth});
        ui.Place(sc.version, {kRight - kVersionWidth * vs * 0.5f, rowMiddle}, vs);
    }

    // The bottom row from the left, inside the screen.
    float buttons = 0.f;
    for (const GameObject* go : sc.bottom) buttons += width(go) + kGap;
    const float bs = std::min(s, 2.f * kRight / (buttons - kGap));
    x = -kRight;
    float bottomTop = kBottom;
    for (GameObject* go : sc.bottom) {
        ui.Place(go, {x + width(go) * bs * 0.5f, kBottom + height(go) * bs * 0.5f}, bs);
        x += (width(go) + kGap) * bs;
        bottomTop = std::max(bottomTop, kBottom + height(go) * bs);
    }

    // The cards between the rows: all four at 125 %, three and the arrows at 150 %.
    const float cardW = width(sc.cards[0]), cardH = height(sc.cards[0]);
    const float arrowW = sc.left ? width(&sc.left->gameObject()) : 0.f;
    const size_t shown = paged ? kShownAtLargest : kWorlds;
    const float room = 2.f * kRight - (paged ? 2.f * (arrowW * s + 2.f * kGap) : 0.f);
    const float cs =
        std::min({s, (rowBottom - bottomTop - 2.f * kGap) / cardH,
                  (room - kGap * 2.f * static_cast<float>(shown - 1)) / (cardW * static_cast<float>(shown))});
    const float cy = (rowBottom + bottomTop) * 0.5f;
    sc.first = std::min(sc.first, kWorlds - shown);
    const float step = cardW * cs + 2.f * kGap;
    for (size_t i = 0; i < kWorlds; ++i) {
        GameObject* card = sc.cards[i];
        if (!card) continue;
        const bool on = i >= sc.first && i < sc.first + shown;
        card->SetActive(on);
        if (!on) continue;
        const float at = (static_cast<float>(i - sc.first) - static_cast<float>(shown - 1) * 0.5f) * step;
        ui.Place(card, {at, cy}, cs);
    }
    if (paged && sc.left && sc.right) {
        ui.Place(&sc.left->gameObject(), {-kRight + arrowW * s * 0.5f, cy}, s);
        ui.Place(&sc.right->gameObject(), {kRight - arrowW * s * 0.5f, cy}, s);
        sc.left->gameObject().SetActive(sc.first > 0);
        sc.right->gameObject().SetActive(sc.first + shown < kWorlds);
    }
    return true;
}

// The level selection's canvas.
struct Levels {
    UiScaler* scaler = nullptr;
    GameObject *back = nullptr, *gem = nullptr, *title = nullptr, *star = nullptr, *total = nullptr, *setting = nullptr,
               *left = nullptr, *right = nullptr;
    std::vector<GameObject*> bottom, dots; // left to right
    engine::Text* titleText = nullptr;
    Vector2 titleBuilt;
};

// The title's box at the larger sizes, and the page dots' height: just under the board's last
// row, as at 100 %, so the bottom row can grow under them.
constexpr float kLevelTitleWidth = 560.f;
constexpr float kDotsAt = -350.f;

bool ArrangeLevels(Levels& lv, int32_t percent) {
    UiScaler& ui = *lv.scaler;
    const bool larger = percent > 100;
    if (lv.titleText) lv.titleText->size = larger ? Vector2{kLevelTitleWidth, lv.titleBuilt.y} : lv.titleBuilt;
    if (!larger) return false; // 100 %: as built
    const float s = static_cast<float>(percent) / 100.f;
    auto base = [&](const GameObject* go) { return go ? ui.BaseRect(go) : Rect{}; };
    // The top row: back and gems from the left; settings, then the stars, from the right; the
    // world's name between them.
    float x = -kRight;
    for (GameObject* go : {lv.back, lv.gem}) {
        if (!go) continue;
        ui.Place(go, {x + base(go).width * s * 0.5f, kTop - base(go).height * s * 0.5f}, s);
        x += base(go).width * s + kGap;
    }
    float r = kRight;
    for (GameObject* go : {lv.setting, lv.total, lv.star}) {
        if (!go) continue;
        ui.Place(go, {r - base(go).width * s * 0.5f, kTop - base(go).height * s * 0.5f}, s);
        r -= base(go).width * s + (go == lv.setting ? kGap : 0.f);
    }
    if (lv.title) {
        const float ts = std::min(s, (r - kGap - x) / kLevelTitleWidth);
        ui.Place(lv.title, {(x + r - kGap) * 0.5f, kTop - base(lv.title).height * ts * 0.5f}, ts);
    }
    // The bottom row from the left, as wide as the screen allows.
    float buttons = -kGap;
    for (const GameObject* go : lv.bottom) buttons += base(go).width + kGap;
    const float bs = std::min(s, 2.f * kRight / buttons);
    x = -kRight;
    for (GameObject* go : lv.bottom) {
        ui.Place(go, {x + base(go).width * bs * 0.5f, kBottom + base(go).height * bs * 0.5f}, bs);
        x += (base(go).width + kGap) * bs;
    }
    // The arrows at the edges beside the board, the dots under its last row.
    for (GameObject* go : {lv.left, lv.right}) {
        if (!go) continue;
        const float half = base(go).width * s * 0.5f;
        ui.Place(go, {go == lv.left ? -kRight + half : kRight - half, 0.f}, s);
    }
    for (GameObject* go : lv.dots)
        if (go) ui.Place(go, {Centre(base(go)).x * s, kDotsAt}, s);
    return true;
}

} // namespace

void ArrangeLevelSelection(GameObject& canvas) {
    auto* scaler = canvas.GetComponent<UiScaler>();
    if (!scaler) return;
    auto lv = std::make_shared<Levels>();
    lv->scaler = scaler;
    auto find = [&](const char* path) { return canvas.FindChild(path); };
    lv->back = find("buBack");
    lv->gem = find("BoardGem");
    lv->title = find("m_txtNameWorldBattle");
    lv->star = find("StarIcon");
    lv->total = find("m_txtTotalStar");
    lv->setting = find("buSetting");
    lv->left = find("buBoardLeft");
    lv->right = find("buBoardRight");
    for (const char* name : {"buFacebook", "buLike", "buMoregame", "buBugReport", "buRewardVideo", "buSpin"})
        if (GameObject* go = find(name)) lv->bottom.push_back(go);
    for (const char* name : {"m_imPageDot_1", "m_imPageDot_2"})
        if (GameObject* go = find(name)) lv->dots.push_back(go);
    if (lv->title && (lv->titleText = lv->title->GetComponent<engine::Text>())) lv->titleBuilt = lv->titleText->size;
    scaler->arrange = [lv](int32_t percent) { return ArrangeLevels(*lv, percent); };
}

void ArrangeWorldSelection(GameObject& canvas) {
    auto* scaler = canvas.GetComponent<UiScaler>();
    if (!scaler) return;
    auto sc = std::make_shared<Screen>();
    sc->scaler = scaler;
    auto find = [&](const std::string& path) { return canvas.FindChild(path); };
    sc->quit = find("buQuit");
    sc->gem = find("BoardGem");
    sc->title = find("Title");
    sc->setting = find("buSetting");
    sc->version = find("txtVersion");
    for (size_t i = 0; i < sc->difficulty.size(); ++i)
        sc->difficulty[i] =
            find(std::string("m_arrButtonDiffcult_") + TheEnumManager::Name(static_cast<TheEnumManager::DIFFICUFT>(i)));
    for (size_t i = 0; i < kWorlds; ++i) sc->cards[i] = find("World_" + std::to_string(i + 1));
    for (const char* name : {"buFacebook", "buLike", "buMoregame", "buEncyclopedia", "buSpin"})
        if (GameObject* go = find(name)) sc->bottom.push_back(go);
    if (sc->title) {
        sc->titleText = sc->title->GetComponent<engine::Text>();
        if (sc->titleText) sc->titleBuilt = sc->titleText->size;
    }
    if (sc->version) {
        sc->versionText = sc->version->GetComponent<engine::Text>();
        if (sc->versionText) sc->versionBuilt = sc->versionText->size;
    }
    // The row's arrows: hidden until three cards show at a time.
    sc->left = ui::MakeButton(&canvas, "buWorldsLeft", {-860.f, 0.f}, {120.f, 120.f}, "UI/BoardArrow_Left");
    sc->right = ui::MakeButton(&canvas, "buWorldsRight", {860.f, 0.f}, {120.f, 120.f}, "UI/BoardArrow_Right");
    sc->left->gameObject().SetActive(false);
    sc->right->gameObject().SetActive(false);
    // The row opens on the player's world.
    if (const TheDataManager* data = DataRoot())
        sc->first = static_cast<size_t>(std::max(0, static_cast<int32_t>(data->THE_PLAYER.eCurrentMap) - 1));
    std::weak_ptr<Screen> weak = sc;
    auto move = [weak](int32_t by) {
        const std::shared_ptr<Screen> s = weak.lock();
        if (!s) return;
        const auto next = static_cast<int32_t>(s->first) + by;
        if (next < 0) return;
        s->first = static_cast<size_t>(next);
        s->scaler->LayOut(static_cast<float>(s->percent) / 100.f);
    };
    sc->left->onClick.AddListener([move] { move(-1); });
    sc->right->onClick.AddListener([move] { move(1); });
    scaler->arrange = [sc](int32_t percent) { return Arrange(*sc, percent); };
}

} // namespace scenes
