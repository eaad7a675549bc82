/*
 * Sells packs of one support item for gems and keeps the row's texts and colour in step with the
 * player's balance. Buy moves the gems and the stock, then posts the shop event; SetColor listens
 * to that event, so a purchase in one row repaints the other enabled rows as well. The numbers are
 * refreshed only by SetText, which OnEnable and Buy call directly.
 */
#include "game/screens/TrackIAP.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/ItemSupportData.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheFirebaseManager.h"
#include "game/screens/Screen_IAP.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

using SCREEN = TheUIManager::SCREEN;
using SUPPORT = TheEnumManager::SUPPORT;

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

// A value outside the four supports has no stock to add to.
void AddToStock(ThePlayerData& player, SUPPORT support, int32_t amount) {
    // The setters take the new total, not a difference, so the pack is added to the value just
    // read.
    switch (support) {
    case SUPPORT::level_up:
        player.iSupport_LevelUp(player.iSupport_LevelUp() + amount);
        break;
    case SUPPORT::freeze:
        player.iSupport_Freeze(player.iSupport_Freeze() + amount);
        break;
    case SUPPORT::coinX5:
        player.iSupport_CoinX5(player.iSupport_CoinX5() + amount);
        break;
    case SUPPORT::home_defense:
        player.iSupport_HomeDefense(player.iSupport_HomeDefense() + amount);
        break;
    }
}

// Switches the shop popup to its m_objCOINS panel; if the manager, the popup or its Screen_IAP is
// not there, nothing happens.
void ShowGemPanel() {
    const TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager");
    if (!ui) return;
    engine::GameObject* popup = ui->GetPoup(SCREEN::shop_iap);
    Screen_IAP* shop = popup ? popup->GetComponent<Screen_IAP>() : nullptr;
    if (shop) shop->CallPanel(shop->m_objCOINS);
}

void Paint(engine::Text* text, engine::Color color) {
    if (text) text->color = color;
}

} // namespace

void TrackIAP::Start() {
    if (buBuy) buBuy->onClick.AddListener([this] { Buy(); });
}

void TrackIAP::OnEnable() {
    // Connected before the event is posted below, because that post is what gives this row its
    // first colour.
    m_connections = {TheEventManager::OnBuyItemInShop.Connect(this, &TrackIAP::SetColor)};
    SetText();
    TheEventManager::PostEvent_BuyItemInShop();
}

void TrackIAP::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void TrackIAP::SetText() {
    if (!m_ItemSupportData) return;
    const TheDataManager* data = DataRoot();
    if (!data) return;
    const int32_t stock = data->THE_PLAYER.GetCurrentSupportValue(m_ItemSupportData->eSupport);
    // A negative stock leaves the price text untouched. With 3 in stock and a pack of 5 it reads
    // "3 + 5".
    if (m_txtPrice && stock >= 0)
        m_txtPrice->text(std::to_string(stock) + " + " + std::to_string(m_ItemSupportData->iValueToAdd));
    if (m_txtGem) m_txtGem->text(std::to_string(m_ItemSupportData->iPriceInShop));
}

void TrackIAP::SetColor() {
    if (!m_ItemSupportData) return;
    const TheDataManager* data = DataRoot();
    if (!data) return;
    // A balance equal to the price is enough, matching the strict comparison in Buy; the two tests
    // must agree or a grey row could still sell.
    const bool affordable = data->THE_PLAYER.iGem() >= m_ItemSupportData->iPriceInShop;
    const engine::Color color = affordable ? engine::Color::white() : kGrey;
    Paint(m_txtGem, color);
    Paint(m_txtPrice, color);
    Paint(m_txtContent, color);
    if (auto* background = GetComponent<engine::Image>()) background->color = color;
}

void TrackIAP::Buy() {
    if (!m_ItemSupportData) return;
    TheDataManager* data = DataRoot();
    if (!data) return;
    ThePlayerData& player = data->THE_PLAYER;
    const ItemSupportData& item = *m_ItemSupportData;
    if (player.iGem() < item.iPriceInShop) {
        PlaySfx(TheSoundManager::SOUND::ClickNext);
        ShowGemPanel();
    } else {
        // The check above guarantees that the balance does not drop below zero here.
        player.iGem(player.iGem() - item.iPriceInShop);
        PlaySfx(TheSoundManager::SOUND::coin);
        AddToStock(player, item.eSupport, item.iValueToAdd);
        SetText();
        if (TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager")) {
            // Hidden first, so that a popup still up from the previous purchase goes through a
            // full show again.
            ui->HidePopup(SCREEN::success);
            ui->ShowPopup(SCREEN::success);
        }
        // Posted after the gems are taken, since SetColor reads the new balance.
        TheEventManager::PostEvent_BuyItemInShop();
        // Quiet: the analytics report changes nothing in the game, and tests of the shop go without.
        if (TheFirebaseManager* firebase = TheFirebaseManager::Instance)
            firebase->PostEvent_BuyItemInShop(TheEnumManager::Name(item.eSupport));
    }
    // Runs after a refused purchase as well as a completed one.
    TheEventManager::PostEvent_UpdateBoard();
}
