/*
 * Builds the popups that give or sell rewards (wheel, gift boxes, video gifts, shop), the success
 * notice and the gem plate. The four board popups share one course: open a BuildScope, get a
 * hidden panel from Panel, add the screen component, then create the widgets and store their
 * pointers in its fields. Shop rows also keep pointers to the item records they sell, so those
 * records must outlive them. The success notice has no screen component, so its close button is
 * wired here and it fades through NoticeFade.
 */
#include "game/scenes/RewardScreens.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/GameContentStore.h"
#include "game/scenes/UiKit.h"
#include "game/screens/NoticeFade.h"
#include "game/screens/Screen_DailyGift.h"
#include "game/screens/Screen_IAP.h"
#include "game/screens/Screen_Spin.h"
#include "game/screens/Sreen_RewarededVideo.h"
#include "game/ui/TheUIManager.h"
#include "game/screens/TrackIAP.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vector2;
using SCREEN = TheUIManager::SCREEN;
using SUPPORT = TheEnumManager::SUPPORT;

constexpr Vector2 kFullScreen{1920.f, 1080.f};
constexpr Vector2 kBoardSize{1000.f, 720.f};
// With kCloseSize the cross spans x 415 to 505 and y 275 to 365, so it overhangs the board's
// corner by 5 and stays clear of the title's box, which ends at x 400.
constexpr Vector2 kCloseAt{460.f, 320.f};
constexpr Vector2 kCloseSize{90.f, 90.f};
constexpr float kWheelRadius = 165.f; // where the sector labels sit
// Sector k sits under the pointer at the top while the wheel's angle is inside k's range.
constexpr float kPointerDegrees = 90.f;

// A hidden popup panel: a backdrop that keeps presses off what lies under it, a board, a title.
GameObject* Panel(GameObject* parent, SCREEN screen, const std::string& title) {
    GameObject* panel = ui::Node(parent, TheEnumManager::Name(screen));
    // Hidden before anything is added, so the builders have no hiding step of their own at the
    // end.
    panel->SetActive(false);
    ui::MakeImage(panel, "Dim", {}, kFullScreen, "UI/Dim", {0.f, 0.f, 0.f, 0.6f});
    ui::MakeBoard(panel, "Board", {}, kBoardSize);
    ui::MakeText(panel, "Title", {0.f, 300.f}, {800.f, 80.f}, title, 48);
    return panel;
}

// A button drawn by the image on its own object, with a label named `labelName`.
engine::Button* AddButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                          const std::string& sprite, const std::string& labelName, const std::string& label,
                          int32_t fontSize = 34) {
    GameObject* obj = ui::Node(parent, name, pos);
    auto* image = obj->AddComponent<engine::Image>();
    image->size = size;
    image->sprite = engine::Resources::LoadSprite(sprite);
    auto* button = obj->AddComponent<engine::Button>();
    button->targetGraphic = image;
    // The label is a child as large as the button. Callers that need the text later find it under
    // the button by `labelName`.
    ui::MakeText(obj, labelName, {}, size, label, fontSize);
    return button;
}

// Attaches no listener; the builders store the returned button in the screen's field.
engine::Button* AddClose(GameObject* parent, const std::string& name) {
    return AddButton(parent, name, kCloseAt, kCloseSize, "UI/ButtonClose", "Text", "X");
}

std::string SectorLabel(int32_t sector) {
    // The label comes from the same function that names the sector's gems, so the two cannot drift
    // apart. A result of 50 reads "+50"; zero or less reads "MISS".
    const int32_t gems = Screen_Spin::GemsOfSector(sector);
    return gems > 0 ? "+" + std::to_string(gems) : "MISS";
}

// What a shop row says about its support.
const char* Description(SUPPORT support) {
    // Without a default case, compilers that check enum switches can warn when a new support has
    // no text here.
    switch (support) {
    case SUPPORT::level_up:
        return "Level up every defender";
    case SUPPORT::freeze:
        return "Freeze every enemy";
    case SUPPORT::coinX5:
        return "Five-fold coins for a while";
    case SUPPORT::home_defense:
        return "Barrage around the home";
    }
    // Reached by a value outside the cases above; callers get an empty text, not a null pointer.
    return "";
}

// `item` must be a record that stays where it is, not a temporary or a copy: the row keeps its
// address.
void AddShopRow(GameObject* panel, const ItemSupportData& item, float y) {
    const std::string name = std::string("TrackIAP_") + TheEnumManager::Name(item.eSupport);
    GameObject* row = ui::Node(panel, name, {0.f, y});
    auto* background = row->AddComponent<engine::Image>();
    background->size = {860.f, 110.f};
    background->sprite = engine::Resources::LoadSprite("UI/Plate");
    auto* track = row->AddComponent<TrackIAP>();
    // A pointer into the caller's list. If that list were to grow or be replaced while the row
    // lives, the pointer would dangle.
    track->m_ItemSupportData = &item;
    // Across the row the icon spans -408 to -322, the texts -320 to 180 and the button 200 to 400,
    // so a wider text box would run under the button.
    ui::MakeImage(row, "Icon", {-365.f, 0.f}, {86.f, 86.f},
                  std::string("UI/Support_") + TheEnumManager::Name(item.eSupport));
    track->m_txtContent =
        ui::MakeText(row, "m_txtContent", {-70.f, 20.f}, {500.f, 40.f}, Description(item.eSupport), 28);
    track->m_txtPrice = ui::MakeText(row, "m_txtPrice", {-70.f, -25.f}, {500.f, 40.f}, "", 30);
    track->buBuy = AddButton(row, "buBuy", {300.f, 0.f}, {200.f, 90.f}, "UI/Button", "m_txtGem", "");
    GameObject* buy = &track->buBuy->gameObject();
    // The name must match the label name given to AddButton above, because the result of the
    // search is used at once.
    track->m_txtGem = buy->FindChild("m_txtGem")->GetComponent<engine::Text>();
    buy->FindChild("m_txtGem")->transform().localPosition({22.f, 0.f, 0.f}); // right of the gem: the price is in gems
    ui::MakeImage(buy, "Gem", {-50.f, 0.f}, {46.f, 46.f}, "UI/Gem");
}

} // namespace

Screen_Spin* BuildSpinPopup(GameObject* parent) {
    engine::BuildScope scope; // the popup wakes once every field is set
    GameObject* panel = Panel(parent, SCREEN::spin, "LUCKY SPIN");
    auto* spin = panel->AddComponent<Screen_Spin>();
    // The slots are children of the wheel and turn with it; the pointer below is a child of the
    // panel and stays still.
    GameObject* wheel = ui::Node(panel, "m_objSpine", {-60.f, -35.f});
    ui::MakeImage(wheel, "Wheel", {}, {480.f, 480.f}, "UI/Wheel");
    spin->m_objSpine = wheel;
    for (int32_t k = 0; k < Screen_Spin::kSectorCount; ++k) {
        // The middle of sector k, counted clockwise from the top: sector 0 is at 90 - 22.5 = 67.5
        // degrees, sector 1 at 22.5. The step of 45 degrees fills the circle with eight sectors,
        // so it must change along with kSectorCount.
        const float degrees = kPointerDegrees - 45.f * (static_cast<float>(k) + 0.5f);
        const float rad = degrees * 3.14159265f / 180.f;
        // For sector 0 this gives about (63, 152) from the wheel's centre.
        const Vector2 at{kWheelRadius * std::cos(rad), kWheelRadius * std::sin(rad)};
        engine::Image* track =
            ui::MakeImage(wheel, "m_arrTrack_" + std::to_string(k), at, {92.f, 92.f}, "UI/WheelSlot");
        ui::MakeText(&track->gameObject(), "Label", {}, {92.f, 46.f}, SectorLabel(k), 26);
        // The index here must be the same k that SectorLabel was given, or a slot would show
        // another sector's prize.
        spin->m_arrTrack[static_cast<size_t>(k)] = &track->gameObject();
    }
    // Sits 260 above the wheel's centre. Its lower edge is at y 193 and the wheel's rim at 205, so
    // it overlaps the rim by 12.
    ui::MakeImage(panel, "Pointer", {-60.f, 225.f}, {56.f, 64.f}, "UI/WheelPointer");
    spin->buSpin =
        AddButton(panel, "buSpin", {330.f, -270.f}, {220.f, 100.f}, "UI/Button", "m_txtTextOnButtonSpin", "");
    spin->m_txtTextOnButtonSpin =
        spin->buSpin->gameObject().FindChild("m_txtTextOnButtonSpin")->GetComponent<engine::Text>();
    ui::MakeImage(&spin->buSpin->gameObject(), "Gem", {-75.f, 0.f}, {50.f, 50.f}, "UI/Gem");
    spin->buBack = AddClose(panel, "buBack");
    return spin;
}

// Unlike the other board popups, this one gets no close button.
Screen_DailyGift* BuildDailyGiftPopup(GameObject* parent) {
    engine::BuildScope scope;
    GameObject* panel = Panel(parent, SCREEN::daily_gift, "DAILY GIFT");
    auto* gift = panel->AddComponent<Screen_DailyGift>();
    ui::MakeText(panel, "Hint", {0.f, 200.f}, {800.f, 60.f}, "Pick a gift box!", 36);
    // Addresses of the component's fields, so that the loop can fill them by index.
    engine::Button** boxes[] = {&gift->M_bButton1, &gift->M_bButton2, &gift->M_bButton3};
    // The boxes stand at x -300, 0 and 300.
    for (int32_t i = 0; i < 3; ++i) {
        const float x = -300.f + 300.f * static_cast<float>(i);
        ui::MakeImage(panel, "Stand" + std::to_string(i + 1), {x, 0.f}, {250.f, 250.f}, "UI/Plate");
        *boxes[i] =
            AddButton(panel, "M_bButton" + std::to_string(i + 1), {x, 10.f}, {210.f, 210.f}, "UI/GiftBox", "Text", "");
    }
    GameObject* mess = ui::Node(panel, "m_objMess", {0.f, -230.f});
    auto* messBack = mess->AddComponent<engine::Image>();
    messBack->size = {700.f, 100.f};
    messBack->sprite = engine::Resources::LoadSprite("UI/Ribbon");
    ui::MakeText(mess, "txtMess", {}, {680.f, 80.f}, "", 40);
    // Hidden apart from the panel, so the popup can open without the message; the text is a child
    // of the ribbon and shows and hides with it.
    mess->SetActive(false);
    gift->m_objMess = mess;
    return gift;
}

Sreen_RewarededVideo* BuildRewardedVideoPopup(GameObject* parent) {
    engine::BuildScope scope;
    GameObject* panel = Panel(parent, SCREEN::rewarded_video, "FREE GIFTS");
    auto* gifts = panel->AddComponent<Sreen_RewarededVideo>();
    ui::MakeText(panel, "Hint", {0.f, 220.f}, {800.f, 50.f}, "Watch a video for each gift", 32);
    // Gift n grants one more support than gift n - 1, in this order.
    const char* grants[] = {"UI/Support_level_up", "UI/Support_freeze", "UI/Support_coinX5", "UI/Support_home_defense"};
    // Button n goes with the first n entries of `grants`, so both arrays depend on their order.
    engine::Button** buttons[] = {&gifts->buGetGift1, &gifts->buGetGift2, &gifts->buGetGift3, &gifts->buGetGift4};
    for (int32_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        const float x = -330.f + 220.f * static_cast<float>(i);
        ui::MakeImage(panel, "Stand" + n, {x, 30.f}, {200.f, 260.f}, "UI/Plate");
        *buttons[i] =
            AddButton(panel, "buGetGift" + n, {x, 80.f}, {150.f, 150.f}, "UI/GiftBox", "Text", "GIFT " + n, 30);
        (*buttons[i])->gameObject().FindChild("Text")->transform().localPosition({0.f, -100.f, 0.f});
        // The bound includes i: gift 1 shows one icon and gift 4 all four. Subtracting i * 0.5
        // centres them on the stand: for gift 4 the offsets are -60, -20, 20 and 60, with icons 38
        // wide.
        for (int32_t k = 0; k <= i; ++k)
            ui::MakeImage(panel, "Grant" + n + "_" + std::to_string(k + 1),
                          {x + 40.f * (static_cast<float>(k) - static_cast<float>(i) * 0.5f), -65.f}, {38.f, 38.f},
                          grants[k]);
    }
    ui::MakeText(panel, "StockCaption", {0.f, -160.f}, {800.f, 40.f}, "YOUR SUPPORTS", 26);
    // Here defence comes before the coins, unlike in `grants`. This array, `names` and `icons` are
    // read with one index and must keep the same order, or a count would stand beside the wrong
    // icon.
    engine::Text** stocks[] = {&gifts->txtValue_LevelUp, &gifts->txtValue_Freeze, &gifts->txtValue_Defense,
                               &gifts->txtValue_x5};
    const char* names[] = {"txtValue_LevelUp", "txtValue_Freeze", "txtValue_Defense", "txtValue_x5"};
    const char* icons[] = {"UI/Support_level_up", "UI/Support_freeze", "UI/Support_home_defense", "UI/Support_coinX5"};
    for (int32_t i = 0; i < 4; ++i) {
        const float x = -330.f + 220.f * static_cast<float>(i);
        ui::MakeImage(panel, std::string("Icon_") + names[i], {x - 35.f, -235.f}, {70.f, 70.f}, icons[i]);
        *stocks[i] = ui::MakeText(panel, names[i], {x + 40.f, -235.f}, {90.f, 60.f}, "", 40);
    }
    gifts->buBack = AddClose(panel, "buBack");
    return gifts;
}

// The gems and boosts tabs are two nodes at the same place under the panel. The component holds
// both, and only the gems tab starts visible.
Screen_IAP* BuildShopIapPopup(GameObject* parent) {
    engine::BuildScope scope;
    GameObject* panel = Panel(parent, SCREEN::shop_iap, "SHOP");
    auto* shop = panel->AddComponent<Screen_IAP>();
    shop->m_buBack = AddClose(panel, "m_buBack");
    shop->buCallGemPanel =
        AddButton(panel, "buCallGemPanel", {-160.f, 220.f}, {280.f, 80.f}, "UI/Button", "Text", "GEMS");
    shop->buCallItemsPanel =
        AddButton(panel, "buCallItemsPanel", {160.f, 220.f}, {280.f, 80.f}, "UI/Button", "Text", "BOOSTS");
    // The balance, shown only: the shop is already open.
    Board* balance = BuildGemBoard(panel, Board::KIND_OF_BOARD::gem, "BoardGem", {-320.f, 290.f});
    // BuildGemBoard puts a Button on every board it makes, so this lookup finds one.
    balance->GetComponent<engine::Button>()->interactable = false;

    GameObject* coins = ui::Node(panel, "m_objCOINS");
    ui::MakeImage(coins, "Picture", {0.f, 40.f}, {130.f, 130.f}, "UI/Gem");
    ui::MakeText(coins, "Hint", {0.f, -60.f}, {800.f, 60.f}, "Gems buy supports in the BOOSTS tab", 32);
    GameObject* watch = ui::Node(coins, "objWatchAd", {0.f, -230.f});
    ui::MakeText(watch, "Offer", {0.f, 80.f}, {700.f, 50.f}, "Watch a video for free gems", 32);
    BuildGemBoard(watch, Board::KIND_OF_BOARD::button_free_gem, "BoardFreeGem", {});
    // The offer has its own node inside the gems tab, so it can appear there without touching the
    // picture and hint.
    watch->SetActive(false);
    shop->m_objCOINS = coins;
    shop->objWatchAd = watch;

    GameObject* boosts = ui::Node(panel, "m_objBOOSTS");
    boosts->SetActive(false); // the gems panel comes first
    shop->m_objBOOSTS = boosts;
    // The data root's records; while the managers are still being built together (the data
    // root has not woken yet), the same records as loaded from the content.
    const std::vector<ItemSupportData>& items = TheDataManager::Instance
                                                    ? TheDataManager::Instance->ITEM_SUPPORT_MANAGER.LIST_ITEM_CONFIG
                                                    : Content().LIST_ITEM_CONFIG;
    // The first row's height; it moves down only when a row is added, so a support without a
    // record leaves no hole.
    float y = 100.f;
    // The outer loop fixes the order of the rows by SUPPORT value, whatever the order of the
    // records. Two records with the same support get a row each, one after the other.
    for (int32_t s = 0; s < TheEnumManager::Count<SUPPORT>; ++s)
        for (const ItemSupportData& item : items)
            if (item.eSupport == static_cast<SUPPORT>(s)) {
                // `item` refers to the element in the list itself, which is what lets the row keep
                // its address.
                AddShopRow(boosts, item, y);
                // Rows are 110 high, so 8 is left between them. Four rows lie at 100, -18, -136
                // and -254, and the last ends at -309, above the board's edge at -360; a fifth
                // would cross it.
                y -= 118.f;
            }
    return shop;
}

GameObject* BuildSuccessPopup(GameObject* parent) {
    // On the bottom edge, under every board and away from every title; presses pass through it
    // to what lies under, and it goes by itself. Wide enough to hide whole the labels it lies
    // on there (the battle's start hint, the middle buttons of the world selection), so no
    // text peeks out beside it.
    GameObject* panel = ui::Node(parent, TheEnumManager::Name(SCREEN::success), {0.f, -484.f});
    panel->SetActive(false);
    // An image that takes presses would block the buttons under the notice.
    ui::MakeImage(panel, "Board", {}, {760.f, 100.f}, "UI/Ribbon")->raycastTarget = false;
    ui::MakeText(panel, "Title", {}, {560.f, 60.f}, "SUCCESS!", 40);
    // Spans x 302 to 358, right of the title's box, which ends at 280.
    engine::Button* close = AddButton(panel, "buClose", {330.f, 26.f}, {56.f, 56.f}, "UI/ButtonClose", "Text", "X");
    // The listener captures nothing and names the popup by its SCREEN value, so it holds no
    // pointer to the panel.
    close->onClick.AddListener([] {
        PlaySfx(TheSoundManager::SOUND::ClickBack);
        HidePopup(SCREEN::success);
    });
    panel->AddComponent<NoticeFade>();
    return panel;
}

// Used for the shop's balance and its free gem offer; `kind` tells the two apart.
Board* BuildGemBoard(GameObject* parent, Board::KIND_OF_BOARD kind, const std::string& name, Vector2 pos) {
    engine::BuildScope scope; // the board finds its button and text when it wakes
    GameObject* obj = ui::Node(parent, name, pos);
    auto* image = obj->AddComponent<engine::Image>();
    image->size = {240.f, 80.f};
    image->sprite = engine::Resources::LoadSprite("UI/Plate");
    auto* button = obj->AddComponent<engine::Button>();
    button->targetGraphic = image;
    ui::MakeImage(obj, "Icon", {-80.f, 0.f}, {56.f, 56.f}, "UI/Gem");
    // The value's box starts at -50, just right of the icon, which ends at -52.
    ui::MakeText(obj, "TextValue", {30.f, 0.f}, {160.f, 60.f}, "", 36);
    auto* board = obj->AddComponent<Board>();
    // Set after AddComponent, which still comes before the board wakes because the scope is open.
    // Without the scope the board could wake with its default kind.
    board->eKindOfBoard = kind;
    return board;
}

} // namespace scenes
