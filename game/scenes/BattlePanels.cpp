/*
 * Builds the battle HUD's panels in code, from the buy bar to the hints. Small helpers make a
 * child object with an image, a text or a button; each builder arranges such children under a
 * root, adds the controlling component there and stores the widget pointers in its fields. The
 * builders work inside an engine::BuildScope, so a component finds its fields filled when it
 * wakes. Sibling order decides what lies on top, so the order of creation matters.
 * BuildBattleHints takes the components of the build, properties and supports builders and
 * therefore runs after them.
 */
#include "game/scenes/BattlePanels.h"

#include <iterator>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "engine/SpriteRenderer.h"
#include "game/battle/BattleBar.h"
#include "game/battle/BattleHints.h"
#include "game/battle/LevelDefinition.h"
#include "game/battle/NextWavePreview.h"
#include "game/battle/TheSkillManager.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/battle/TrackOfProperties.h"
#include "game/scenes/UiKit.h"
#include "game/battle/Screen_Shop.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Layout in canvas units (1920 x 1080, origin at the centre).
constexpr Vector2 kBarPosition{0.f, -420.f};
// Six buy buttons reach from -580 to 580, which leaves 40 units of board at each end; a seventh
// would not fit at this step.
constexpr Vector2 kBarSize{1240.f, 200.f};
constexpr float kBuyButtonStep = 200.f;
constexpr Vector2 kBuyButtonSize{160.f, 160.f};
constexpr Vector2 kIconSize{44.f, 44.f};
// In the top bar, between the difficulty mark and the speed button.
constexpr float kSupportLeft = 335.f;
constexpr float kSupportY = 495.f;
constexpr float kSupportStep = 95.f;
constexpr Vector2 kSupportSize{80.f, 80.f};
constexpr Vector2 kStockAt{28.f, -28.f};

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
    text->color = engine::Color::white(); // every panel here is dark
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
    // Puts the label 20 units above the button's lower edge: at y -60 on a 160-unit button, at -20
    // on an 80-unit support. Callers that want the words elsewhere move the label afterwards.
    AddText(obj, labelName, {0.f, -size.y * 0.5f + 20.f}, std::move(label));
    return button;
}

void SetSprite(GameObject* obj, const std::string& path) {
    if (auto* image = obj->GetComponent<engine::Image>()) image->sprite = engine::Resources::LoadSprite(path);
}

// The struck coin beside a price the coins do not reach (the hints show it).
void ShortMark(GameObject* price) {
    // The mark hangs on the price and moves with it. No field here keeps its pointer, so the name
    // shared through BattleHints is the handle for finding it.
    engine::Image* mark = AddImage(Child(price, BattleHints::kShortMarkName, {60.f, 0.f}), {30.f, 30.f});
    mark->sprite = engine::Resources::LoadSprite("UI/CoinShort");
    mark->raycastTarget = false;
    mark->gameObject().SetActive(false);
}

// A target icon with its slash, shown while the kind cannot hit that target.
engine::Image* TargetIcon(GameObject* parent, const char* name, Vector2 at, const char* sprite) {
    engine::Image* icon = AddImage(Child(parent, name, at), kIconSize);
    icon->sprite = engine::Resources::LoadSprite(sprite);
    // The slash is a child of its icon, so hiding or moving the icon takes it along. It starts
    // inactive: a fresh icon reads as a target that can be hit.
    engine::Image* off = AddImage(Child(&icon->gameObject(), BattleBar::kOffMarkName, {}), kIconSize);
    off->sprite = engine::Resources::LoadSprite("UI/IconOff");
    off->raycastTarget = false;
    off->gameObject().SetActive(false);
    return icon;
}

} // namespace

TrackOfBuildingPlayer* BuildBuildPanel(GameObject* parent) {
    engine::BuildScope scope; // the panel wakes once every field is set
    GameObject* root = Child(parent, "TRACK_BUTTON_BUILDING_PLAYER", kBarPosition);
    scenes::ui::MakeBoard(root, "Back", {}, kBarSize);
    auto* panel = root->AddComponent<TrackOfBuildingPlayer>();
    // Centres the row for any number of kinds: with six, -200 * 5 * 0.5 gives -500 for the first
    // button, and the last lands on 500.
    const float left = -kBuyButtonStep * (static_cast<float>(kBuildPanelKinds.size()) - 1.f) * 0.5f;
    for (size_t i = 0; i < kBuildPanelKinds.size(); ++i) {
        TrackOfBuildingPlayer::ConfigBuyConfig entry;
        entry.ePlayer = kBuildPanelKinds[i];
        // The enum name serves both as part of the object name and as the picture's name below, so
        // a kind added to the array needs a sprite under Defenders/.
        const std::string name = std::string("buBuy_") + TheEnumManager::Name(entry.ePlayer);
        entry.buBuy =
            AddButton(root, name, {left + kBuyButtonStep * static_cast<float>(i), 0.f}, kBuyButtonSize, "txtPrice");
        GameObject* button = &entry.buBuy->gameObject();
        SetSprite(button, "UI/Slot");
        // The defender's own picture, above its price.
        engine::Image* picture = AddImage(Child(button, "imaPicture", {0.f, 8.f}), {112.f, 112.f});
        picture->sprite =
            engine::Resources::LoadSprite(std::string("Defenders/") + TheEnumManager::Name(entry.ePlayer));
        picture->raycastTarget = false;
        // The label was created before the picture and the two overlap: the picture reaches down
        // to -48, the price box up to -40. As the last sibling the price is drawn on top.
        button->FindChild("txtPrice")->SetAsLastSibling();
        ShortMark(button->FindChild("txtPrice"));
        entry.imaAirfore = TargetIcon(button, "imaAirfore", {-50.f, 55.f}, "UI/IconAirforce");
        entry.imaInfantry = TargetIcon(button, "imaInfantry", {50.f, 55.f}, "UI/IconInfantry");
        // The list stores a copy, so the entry goes in only once its button and icons are set;
        // later changes to `entry` would not reach the panel.
        panel->LIST_BUTTON_BUY_PLAYER.push_back(entry);
    }
    return panel;
}

// Lays out three zones on the board: name, level and target icons on the left, two columns of
// numbers above the targeting row in the middle, SELL and UPGRADE on the right. Texts other than
// fixed labels start empty.
TrackOfProperties* BuildPropertiesPanel(GameObject* parent) {
    engine::BuildScope scope; // the panel wakes once every field is set
    // Taller and wider than the build bar: a row of targeting buttons under two columns of
    // numbers. Its right edge stays left of the start button.
    constexpr Vector2 kPanelSize{1300.f, 240.f};
    GameObject* root = Child(parent, "TRACK_PROPERTIES_OF_PLAYER", {0.f, -400.f});
    scenes::ui::MakeBoard(root, "Back", {}, kPanelSize);
    auto* panel = root->AddComponent<TrackOfProperties>();
    // The longest name ("ROCKET LAUNCHER") stays on one line down to 800 x 600, where the
    // font's whole pixels make it widest.
    panel->txtNameTower = AddText(root, "txtNameTower", {-480.f, 80.f}, {}, 26, {320.f, 40.f});
    panel->txtLevel = AddText(root, "txtLevel", {-480.f, 40.f}, {}, 24, {200.f, 36.f});
    panel->imaLevel = AddImage(Child(root, "imaLevel", {-560.f, -8.f}), {56.f, 56.f});
    panel->imaIconAirforce = TargetIcon(root, "imaIconAirforce", {-470.f, -8.f}, "UI/IconAirforce");
    panel->imaIconInfantry = TargetIcon(root, "imaIconInfantry", {-405.f, -8.f}, "UI/IconInfantry");
    constexpr Vector2 kLine{290.f, 36.f};
    // The columns are centred at -180 and 115 and fill -325 to -35 and -30 to 260. Wider lines
    // would overlap each other before they reach SELL at 290.
    panel->txtDamage = AddText(root, "txtDamage", {-180.f, 85.f}, {}, 24, kLine);
    panel->txtRange = AddText(root, "txtRange", {-180.f, 50.f}, {}, 24, kLine);
    panel->txtReload = AddText(root, "txtReload", {-180.f, 15.f}, {}, 24, kLine);
    panel->txtKills = AddText(root, "txtKills", {115.f, 85.f}, {}, 24, kLine);
    panel->txtDealt = AddText(root, "txtDealt", {115.f, 50.f}, {}, 24, kLine);
    panel->txtDps = AddText(root, "txtDps", {115.f, 15.f}, {}, 24, kLine);
    AddText(root, "txtTargetTitle", {-530.f, -75.f}, "TARGET", 24, {160.f, 36.f});
    constexpr Vector2 kModeButton{160.f, 56.f};
    // Indexed by targeting mode, like BattleRules::kTargetingNames. The assertion below checks
    // only the number of labels, so a change in the order of the modes has to be repeated here by
    // hand.
    const char* const labels[] = {"NEAREST", "FIRST", "STRONGEST", "AIR FIRST"};
    static_assert(std::size(labels) == BattleRules::kTargetingCount, "a label per mode");
    panel->sprMode = "UI/Button";
    panel->sprChosen = "UI/ButtonStart";
    // The index is the mode. Four buttons stand at -355, -185, -15 and 155, 10 units apart, and
    // the row ends at 235, clear of SELL.
    for (size_t i = 0; i < panel->buTargeting.size(); ++i) {
        const std::string name = std::string("buTarget_") + BattleRules::kTargetingNames[i];
        engine::Button* button =
            AddButton(root, name, {-355.f + 170.f * static_cast<float>(i), -75.f}, kModeButton, "txtLabel", labels[i]);
        SetSprite(&button->gameObject(), panel->sprMode);
        // AddButton set the label near the lower edge, at y -8 for this height. These buttons
        // carry only a word, so it moves to the middle in smaller type.
        if (auto* label = button->gameObject().FindChild("txtLabel")->GetComponent<engine::Text>()) {
            label->transform().localPosition({0.f, 0.f, 0.f});
            label->size = {150.f, 44.f};
            label->fontSize = 20;
        }
        // A dot over the chosen mode, so it differs by shape as well as by colour.
        engine::Image* dot = AddImage(Child(&button->gameObject(), "imaChosen", {0.f, 41.f}), {20.f, 20.f});
        dot->sprite = engine::Resources::LoadSprite("UI/PageDot_On");
        dot->raycastTarget = false;
        dot->gameObject().SetActive(false);
        panel->buTargeting[i] = button;
    }
    panel->buSell = AddButton(root, "buSell", {370.f, 0.f}, kBuyButtonSize, "txtSellLabel", "SELL");
    SetSprite(&panel->buSell->gameObject(), "UI/Button");
    panel->txtSellPrice = AddText(&panel->buSell->gameObject(), "txtSellPrice", {0.f, 20.f});
    panel->buLevelUp = AddButton(root, "buLevelUp", {550.f, 0.f}, kBuyButtonSize, "txtLevelUpLabel", "UPGRADE");
    SetSprite(&panel->buLevelUp->gameObject(), "UI/ButtonStart");
    panel->txtUpgradePrice = AddText(&panel->buLevelUp->gameObject(), "txtUpgradePrice", {0.f, 20.f});
    // Only the upgrade price gets the struck coin: selling pays out, so coins cannot fall short
    // there.
    ShortMark(&panel->txtUpgradePrice->gameObject());
    return panel;
}

Screen_Shop* BuildShopInGameplay(GameObject* parent) {
    engine::BuildScope scope; // the panel wakes once every field is set
    GameObject* root = Child(parent, "shop_in_gameplay", {});
    root->SetActive(false);
    // The shade covers the whole canvas and, unlike the decorative images here, keeps its raycast
    // target. The board is a child and lies over it.
    AddImage(root, {1920.f, 1080.f}, {0.f, 0.f, 0.f, 0.6f}); // keeps presses off the battle
    GameObject* board = &scenes::ui::MakeBoard(root, "board", {}, {760.f, 460.f})->gameObject();
    auto* shop = root->AddComponent<Screen_Shop>();
    shop->m_txtContent_1 = AddText(board, "m_txtContent_1", {0.f, 140.f}, "NOT ENOUGH COINS", 38);
    // Without a size AddText makes a box 220 units wide, in which these long lines would wrap.
    shop->m_txtContent_1->size = {680.f, 60.f};
    shop->m_txtContent_2 = AddText(board, "m_txtContent_2", {0.f, 60.f}, "Pay with gems instead?", 30);
    shop->m_txtContent_2->size = {680.f, 50.f};
    // One line per button, on the same height: "BUY" then the gem and its price, and "BACK".
    constexpr Vector2 kShopButton{260.f, 110.f};
    shop->buBuy = AddButton(board, "buBuy", {-160.f, -110.f}, kShopButton, "txtGem");
    GameObject* buy = &shop->buBuy->gameObject();
    SetSprite(buy, "UI/ButtonStart");
    // The label AddButton made becomes the price: it moves from the lower edge to the right of the
    // gem, while BUY is a separate text.
    engine::Text* price = buy->FindChild("txtGem")->GetComponent<engine::Text>();
    price->transform().localPosition({72.f, 0.f, 0.f});
    price->size = {90.f, 50.f};
    price->fontSize = 30;
    // Left alignment keeps the first digit beside the gem whether the price has one digit or
    // three.
    price->alignment = engine::TextAnchor::MiddleLeft;
    engine::Image* gem = AddImage(Child(buy, "imaGem", {8.f, 0.f}), {48.f, 48.f});
    gem->sprite = engine::Resources::LoadSprite("UI/Gem");
    gem->raycastTarget = false;
    shop->m_txtButGem = AddText(buy, "m_txtButGem", {-62.f, 0.f}, "BUY", 30, {110.f, 50.f});
    shop->buBack = AddButton(board, "buBack", {160.f, -110.f}, kShopButton, "txtBackLabel");
    SetSprite(&shop->buBack->gameObject(), "UI/Button");
    shop->m_txtBack = AddText(&shop->buBack->gameObject(), "m_txtBack", {0.f, 0.f}, "BACK", 30, {200.f, 50.f});
    return shop;
}

TheSkillManager* BuildSupportsBar(GameObject* parent, engine::Image* coinPicture) {
    engine::BuildScope scope; // the panel wakes once every field is set
    GameObject* root = Child(parent, "SupportsBar", {});
    auto* manager = root->AddComponent<TheSkillManager>();
    // Under every piece of the HUD, which stays readable through a freeze.
    GameObject* ice = Child(parent, "m_objScreenSkillIce", {});
    // The frost is a sibling of the bar, not its child, so as the parent's first child it also
    // lies under panels that were built earlier.
    ice->SetAsFirstSibling();
    engine::Image* frost = AddImage(ice, {1920.f, 1080.f}, {1.f, 1.f, 1.f, 1.f});
    frost->sprite = engine::Resources::LoadSprite("Effects/FrostFrame");
    frost->raycastTarget = false;
    ice->SetActive(false);
    manager->m_objScreenSkillIce = ice;
    for (size_t i = 0; i < kSupportsBarItems.size(); ++i) {
        TheSkillManager::SupportElement element;
        element.eSupport = kSupportsBarItems[i];
        const std::string name = std::string("buSupport_") + TheEnumManager::Name(element.eSupport);
        const Vector2 at{kSupportLeft + kSupportStep * static_cast<float>(i), kSupportY};
        element.buSupport = AddButton(root, name, at, kSupportSize, "txtStock");
        const std::string look = std::string("UI/Support_") + TheEnumManager::Name(element.eSupport);
        SetSprite(&element.buSupport->gameObject(), look);
        // The sweep is cut out of the button's own round picture, so it stays inside the disc.
        element.imaBlack =
            AddImage(Child(&element.buSupport->gameObject(), "imaBlack", {}), kSupportSize, {0.f, 0.f, 0.f, 0.6f});
        // Must be the same picture at the same size as the button's, or the dark sweep would not
        // match the disc's outline.
        element.imaBlack->sprite = engine::Resources::LoadSprite(look);
        element.imaBlack->type = engine::Image::Type::Filled;
        element.imaBlack->fillMethod = engine::Image::FillMethod::Radial360;
        element.imaBlack->raycastTarget = false;
        // Starts with no part of the disc shaded.
        element.imaBlack->fillAmount(0.f);
        // The stock sits on a badge of its own at the icon's corner, readable over the overlay.
        AddImage(Child(&element.buSupport->gameObject(), "StockBadge", kStockAt), {40.f, 32.f})->sprite =
            engine::Resources::LoadSprite("UI/Plate");
        GameObject* stock = element.buSupport->gameObject().FindChild("txtStock");
        stock->transform().localPosition({kStockAt.x, kStockAt.y, 0.f});
        if (auto* label = stock->GetComponent<engine::Text>()) {
            label->size = {40.f, 32.f};
            label->fontSize = 22;
        }
        // Label, shade and badge were created in that order, so without this move the badge would
        // cover the number.
        stock->SetAsLastSibling();
        manager->LIST_SUPPORT_UI.push_back(element);
    }
    manager->m_imageTextCoin = coinPicture;
    // Order matters: the plain coin is at index 0, the five-times picture at index 1.
    manager->m_arrSpriteTextCoin = {"UI/Coin", "UI/CoinX5"};
    return manager;
}

NextWavePreview* BuildNextWavePreview(GameObject* parent) {
    engine::BuildScope scope;
    GameObject* root = Child(parent, "NextWavePreview", {});
    auto* preview = root->AddComponent<NextWavePreview>();
    // Sized once, before the loop takes references into it; adding panels inside the loop could
    // leave `panel` referring to freed storage.
    preview->LIST_PANEL.resize(LevelLimits::kRoads);
    for (size_t r = 0; r < preview->LIST_PANEL.size(); ++r) {
        NextWavePreview::Panel& panel = preview->LIST_PANEL[r];
        // Object names count from 1 and the list from 0, so Panel_1 is LIST_PANEL[0]. Panels and
        // entries all get a zero offset; nothing here spreads them out.
        panel.obj = Child(root, "Panel_" + std::to_string(r + 1), {});
        // Presses go through to the field: the panel is no button.
        panel.imaFrame =
            AddImage(panel.obj, {NextWavePreview::kCellWidth, NextWavePreview::kCellHeight}, {0.1f, 0.1f, 0.12f, 0.9f});
        panel.imaFrame->raycastTarget = false;
        panel.imaPlate =
            AddImage(Child(panel.obj, "imaPlate", {}), {NextWavePreview::kCellWidth, NextWavePreview::kCellHeight},
                     {0.97f, 0.95f, 0.88f, 0.92f}); // light, so dark bodies stand out
        panel.imaPlate->raycastTarget = false;
        for (size_t e = 0; e < panel.entries.size(); ++e) {
            NextWavePreview::Entry& entry = panel.entries[e];
            entry.obj = Child(panel.obj, "Entry_" + std::to_string(e + 1), {});
            entry.imaEnemy = AddImage(Child(entry.obj, "imaEnemy", {0.f, 12.f}), {46.f, 46.f});
            entry.imaEnemy->raycastTarget = false;
            engine::Image* mark = AddImage(Child(entry.obj, "imaAirMark", {19.f, 27.f}), {22.f, 22.f});
            mark->sprite = engine::Resources::LoadSprite("UI/IconAirforce");
            mark->raycastTarget = false;
            entry.objAirMark = &mark->gameObject();
            entry.txtCount = AddText(entry.obj, "txtCount", {0.f, -22.f}, {}, 22, {NextWavePreview::kCellWidth, 26.f});
            // AddText makes white text, which would be hard to see on this light plate.
            entry.txtCount->color = {0.12f, 0.12f, 0.14f, 1.f};
        }
        panel.obj->SetActive(false);
    }
    return preview;
}

BattleHints* BuildBattleHints(GameObject* parent, TrackOfBuildingPlayer* build, TrackOfProperties* properties,
                              TheSkillManager* supports) {
    engine::BuildScope scope;
    GameObject* root = Child(parent, "BattleHints", {});
    auto* hints = root->AddComponent<BattleHints>();
    // Plain pointers to panels that must exist before the hints are built and stay alive for as
    // long as the hints use them.
    hints->build = build;
    hints->properties = properties;
    hints->supports = supports;
    GameObject* tip = Child(root, "objTip", {});
    AddImage(tip, BattleHints::kTipSize, {0.08f, 0.08f, 0.1f, 0.88f})->raycastTarget = false;
    const float line = BattleHints::kTipSize.x - 30.f;
    hints->txtTipName = AddText(tip, "txtTipName", {0.f, 40.f}, {}, 30, {line, 44.f});
    hints->txtTipName->color = {1.f, 0.86f, 0.35f, 1.f};
    hints->txtTipRole = AddText(tip, "txtTipRole", {0.f, -2.f}, {}, 24, {line, 40.f});
    hints->txtTipKeys = AddText(tip, "txtTipKeys", {0.f, -42.f}, {}, 20, {line, 34.f});
    hints->txtTipKeys->color = {0.7f, 0.75f, 0.8f, 1.f};
    tip->SetActive(false);
    hints->objTip = tip;

    // Created without a parent, so it lives in the world and not on the canvas. A size of 2 gives
    // a half-width of 1, so a scale of 3 makes the picture reach 3 units from its centre.
    GameObject* preview = engine::CreateObject("objRangePreview");
    auto* circle = preview->AddComponent<engine::SpriteRenderer>();
    circle->sprite = engine::Resources::LoadSprite("Effects/RangeCircle");
    circle->size = {2.f, 2.f};
    circle->color = {0.55f, 0.9f, 1.f, 0.9f}; // a kind not yet bought: not the white of a built one
    preview->SetActive(false);
    hints->objRangePreview = preview;

    using D = TheEnumManager::DEFENDER;
    // Texts are filed under the enum's value, so the order of these calls is free, but a kind left
    // out keeps whatever its entry was initialised with.
    auto role = [&](D kind, const char* word) { hints->ROLE_OF_KIND[static_cast<size_t>(kind)] = word; };
    role(D::soldier_normal, "steady shots");
    role(D::soldier_gun_machine, "rapid fire");
    role(D::soldier_lazer, "piercing beam");
    role(D::cannon, "heavy shells");
    role(D::cannon_airplane, "flak");
    role(D::rocket, "splash");
    using S = TheEnumManager::SUPPORT;
    auto support = [&](S s, const char* name, const char* effect) {
        hints->NAME_OF_SUPPORT[static_cast<size_t>(s)] = name;
        hints->EFFECT_OF_SUPPORT[static_cast<size_t>(s)] = effect;
    };
    support(S::level_up, "LEVEL UP", "Every defender on the field gains a level");
    // The %d here and in the coinX5 text stands for one whole number of seconds, and rewording has
    // to keep it. The other two effects have no such place.
    support(S::freeze, "FREEZE", "Enemies on the field crawl for %d s");
    support(S::coinX5, "COINS X5", "Kills pay five times the coins for %d s");
    support(S::home_defense, "HOME DEFENCE", "Eight blasts strike around the home");
    hints->strSellRole = "Pays back part of what it cost";
    hints->strUpgradeRole = "One level up: more damage per shot";
    // Both lists follow the order of the targeting buttons, so entry 2 is STRONGEST in each. The
    // names repeat the labels in BuildPropertiesPanel and have to be changed together with them.
    hints->NAME_OF_TARGETING = {"NEAREST", "FIRST", "STRONGEST", "AIR FIRST"};
    hints->ROLE_OF_TARGETING = {"Shoots the enemy nearest to it", "Shoots the enemy closest to the home",
                                "Shoots the enemy with the most hit points", "Shoots aircraft before the ground"};
    hints->strMoveKeys = "TAB / SHIFT+TAB: NEXT / PREVIOUS SPOT";
    return hints;
}
