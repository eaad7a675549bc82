#include "game/scenes/BattlePanels.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/battle/TheSkillManager.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/battle/TrackOfProperties.h"
#include "game/scenes/UiKit.h"
#include "game/screens/Screen_Shop.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Layout in canvas units (1920 x 1080, origin at the centre).
constexpr Vector2 kBarPosition{0.f, -420.f};
constexpr Vector2 kBarSize{1240.f, 200.f};
constexpr float kBuyButtonStep = 200.f;
constexpr Vector2 kBuyButtonSize{160.f, 160.f};
constexpr Vector2 kIconSize{44.f, 44.f};
constexpr float kSupportX = 880.f;
constexpr float kSupportTop = 210.f;
constexpr float kSupportStep = 140.f;
constexpr Vector2 kSupportSize{120.f, 120.f};
constexpr Vector2 kStockAt{44.f, -42.f};

GameObject* Child(GameObject* parent, const std::string& name, Vector2 local) {
    GameObject* obj = engine::CreateObject(name, parent);
    obj->transform().localPosition({local.x, local.y, 0.f});
    return obj;
}

engine::Image* AddImage(GameObject* obj, Vector2 size, engine::Color color = {}) {
    auto* image = obj->AddComponent<engine::Image>();
    image->size = size;
    image->color = color;
    return image;
}

// A line of text centred in a box of `size`; longer lines wrap inside it.
engine::Text* AddText(GameObject* parent, const std::string& name, Vector2 local, std::string value = {},
                      int32_t fontSize = 24, Vector2 size = {220.f, 40.f}) {
    auto* text = Child(parent, name, local)->AddComponent<engine::Text>();
    text->size = size;
    text->fontSize = fontSize;
    text->color = engine::Color::white();  // every panel here is dark
    text->text(std::move(value));
    return text;
}

// A button drawn by an image on its own object, with a label under it.
engine::Button* AddButton(GameObject* parent, const std::string& name, Vector2 local, Vector2 size,
                          const std::string& labelName, std::string label = {}) {
    GameObject* obj = Child(parent, name, local);
    engine::Image* image = AddImage(obj, size);
    auto* button = obj->AddComponent<engine::Button>();
    button->targetGraphic = image;
    AddText(obj, labelName, {0.f, -size.y * 0.5f + 20.f}, std::move(label));
    return button;
}

void SetSprite(GameObject* obj, const std::string& path) {
    if (auto* image = obj->GetComponent<engine::Image>()) image->sprite = engine::Resources::LoadSprite(path);
}

}  // namespace

TrackOfBuildingPlayer* BuildBuildPanel(GameObject* parent) {
    engine::BuildScope scope;  // the panel wakes once every field is set
    GameObject* root = Child(parent, "TRACK_BUTTON_BUILDING_PLAYER", kBarPosition);
    scenes::ui::MakeBoard(root, "Back", {}, kBarSize);
    auto* panel = root->AddComponent<TrackOfBuildingPlayer>();
    const float left = -kBuyButtonStep * (static_cast<float>(kBuildPanelKinds.size()) - 1.f) * 0.5f;
    for (size_t i = 0; i < kBuildPanelKinds.size(); ++i) {
        TrackOfBuildingPlayer::ConfigBuyConfig entry;
        entry.ePlayer = kBuildPanelKinds[i];
        const std::string name = std::string("buBuy_") + TheEnumManager::Name(entry.ePlayer);
        entry.buBuy = AddButton(root, name, {left + kBuyButtonStep * static_cast<float>(i), 0.f}, kBuyButtonSize, "txtPrice");
        GameObject* button = &entry.buBuy->gameObject();
        SetSprite(button, "UI/Slot");
        // The defender's own picture, above its price.
        engine::Image* picture = AddImage(Child(button, "imaPicture", {0.f, 8.f}), {112.f, 112.f});
        picture->sprite = engine::Resources::LoadSprite(std::string("Defenders/") + TheEnumManager::Name(entry.ePlayer));
        picture->raycastTarget = false;
        button->FindChild("txtPrice")->SetAsLastSibling();
        entry.imaAirfore = AddImage(Child(button, "imaAirfore", {-50.f, 55.f}), kIconSize);
        entry.imaAirfore->sprite = engine::Resources::LoadSprite("UI/IconAirforce");
        entry.imaInfantry = AddImage(Child(button, "imaInfantry", {50.f, 55.f}), kIconSize);
        entry.imaInfantry->sprite = engine::Resources::LoadSprite("UI/IconInfantry");
        panel->LIST_BUTTON_BUY_PLAYER.push_back(entry);
    }
    return panel;
}

TrackOfProperties* BuildPropertiesPanel(GameObject* parent) {
    engine::BuildScope scope;  // the panel wakes once every field is set
    GameObject* root = Child(parent, "TRACK_PROPERTIES_OF_PLAYER", kBarPosition);
    scenes::ui::MakeBoard(root, "Back", {}, kBarSize);
    auto* panel = root->AddComponent<TrackOfProperties>();
    panel->txtNameTower = AddText(root, "txtNameTower", {-420.f, 50.f}, {}, 30, {300.f, 44.f});
    panel->txtLevel = AddText(root, "txtLevel", {-420.f, 8.f});
    panel->imaLevel = AddImage(Child(root, "imaLevel", {-420.f, -45.f}), {56.f, 56.f});
    panel->txtDamage = AddText(root, "txtDamage", {-130.f, 52.f}, {}, 24, {300.f, 36.f});
    panel->txtRange = AddText(root, "txtRange", {-130.f, 14.f}, {}, 24, {300.f, 36.f});
    panel->txtReload = AddText(root, "txtReload", {-130.f, -24.f}, {}, 24, {300.f, 36.f});
    panel->imaIconAirforce = AddImage(Child(root, "imaIconAirforce", {-170.f, -75.f}), kIconSize);
    panel->imaIconAirforce->sprite = engine::Resources::LoadSprite("UI/IconAirforce");
    panel->imaIconInfantry = AddImage(Child(root, "imaIconInfantry", {-90.f, -75.f}), kIconSize);
    panel->imaIconInfantry->sprite = engine::Resources::LoadSprite("UI/IconInfantry");
    panel->buSell = AddButton(root, "buSell", {200.f, 0.f}, kBuyButtonSize, "txtSellLabel", "SELL");
    SetSprite(&panel->buSell->gameObject(), "UI/Button");
    panel->txtSellPrice = AddText(&panel->buSell->gameObject(), "txtSellPrice", {0.f, 20.f});
    panel->buLevelUp = AddButton(root, "buLevelUp", {420.f, 0.f}, kBuyButtonSize, "txtLevelUpLabel", "UPGRADE");
    SetSprite(&panel->buLevelUp->gameObject(), "UI/ButtonStart");
    panel->txtUpgradePrice = AddText(&panel->buLevelUp->gameObject(), "txtUpgradePrice", {0.f, 20.f});
    return panel;
}

Screen_Shop* BuildShopInGameplay(GameObject* parent) {
    engine::BuildScope scope;  // the panel wakes once every field is set
    GameObject* root = Child(parent, "shop_in_gameplay", {});
    root->SetActive(false);
    AddImage(root, {1920.f, 1080.f}, {0.f, 0.f, 0.f, 0.6f});  // keeps presses off the battle
    GameObject* board = &scenes::ui::MakeBoard(root, "board", {}, {760.f, 460.f})->gameObject();
    auto* shop = root->AddComponent<Screen_Shop>();
    shop->m_txtContent_1 = AddText(board, "m_txtContent_1", {0.f, 140.f}, "NOT ENOUGH COINS", 38);
    shop->m_txtContent_1->size = {680.f, 60.f};
    shop->m_txtContent_2 = AddText(board, "m_txtContent_2", {0.f, 60.f}, "Pay with gems instead?", 30);
    shop->m_txtContent_2->size = {680.f, 50.f};
    shop->buBuy = AddButton(board, "buBuy", {-150.f, -110.f}, {220.f, 110.f}, "txtGem");
    SetSprite(&shop->buBuy->gameObject(), "UI/ButtonStart");
    shop->m_txtButGem = AddText(&shop->buBuy->gameObject(), "m_txtButGem", {0.f, 25.f}, "BUY", 30);
    shop->buBack = AddButton(board, "buBack", {150.f, -110.f}, {220.f, 110.f}, "txtBackLabel");
    SetSprite(&shop->buBack->gameObject(), "UI/Button");
    shop->m_txtBack = AddText(&shop->buBack->gameObject(), "m_txtBack", {0.f, 0.f}, "BACK", 30);
    return shop;
}

TheSkillManager* BuildSupportsBar(GameObject* parent, engine::Image* coinPicture) {
    engine::BuildScope scope;  // the panel wakes once every field is set
    GameObject* root = Child(parent, "SupportsBar", {});
    auto* manager = root->AddComponent<TheSkillManager>();
    GameObject* ice = Child(root, "m_objScreenSkillIce", {});
    AddImage(ice, {1920.f, 1080.f}, {0.6f, 0.85f, 1.f, 0.35f})->raycastTarget = false;
    ice->SetActive(false);
    manager->m_objScreenSkillIce = ice;
    for (size_t i = 0; i < kSupportsBarItems.size(); ++i) {
        TheSkillManager::SupportElement element;
        element.eSupport = kSupportsBarItems[i];
        const std::string name = std::string("buSupport_") + TheEnumManager::Name(element.eSupport);
        const Vector2 at{kSupportX, kSupportTop - kSupportStep * static_cast<float>(i)};
        element.buSupport = AddButton(root, name, at, kSupportSize, "txtStock");
        SetSprite(&element.buSupport->gameObject(), std::string("UI/Support_") + TheEnumManager::Name(element.eSupport));
        element.imaBlack = AddImage(Child(&element.buSupport->gameObject(), "imaBlack", {}), kSupportSize,
                                    {0.f, 0.f, 0.f, 0.6f});
        element.imaBlack->type = engine::Image::Type::Filled;
        element.imaBlack->fillMethod = engine::Image::FillMethod::Radial360;
        element.imaBlack->raycastTarget = false;
        element.imaBlack->fillAmount(0.f);
        // The stock sits on a badge of its own at the icon's corner, readable over the overlay.
        AddImage(Child(&element.buSupport->gameObject(), "StockBadge", kStockAt), {52.f, 44.f})->sprite =
            engine::Resources::LoadSprite("UI/Plate");
        GameObject* stock = element.buSupport->gameObject().FindChild("txtStock");
        stock->transform().localPosition({kStockAt.x, kStockAt.y, 0.f});
        stock->SetAsLastSibling();
        manager->LIST_SUPPORT_UI.push_back(element);
    }
    manager->m_imageTextCoin = coinPicture;
    manager->m_arrSpriteTextCoin = {"UI/Coin", "UI/CoinX5"};
    return manager;
}
