#include "game/battle/TrackOfBuildingPlayer.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "game/battle/BattleBar.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/Screen_Shop.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

// Objects going away with the scene are left alone (a panel is disabled while it is torn down).
void SetActive(engine::GameObject* obj, bool value) {
    if (obj && !obj->pendingDestroy()) obj->SetActive(value);
}

} // namespace

void TrackOfBuildingPlayer::Active(bool value) { gameObject().SetActive(value); }

void TrackOfBuildingPlayer::Start() {
    for (size_t i = 0; i < LIST_BUTTON_BUY_PLAYER.size(); ++i) {
        ConfigBuyConfig& entry = LIST_BUTTON_BUY_PLAYER[i];
        if (const TheCharacterManager* characters = Require(TheCharacterManager::Instance, "TheCharacterManager"))
            entry.DATA = characters->GetDefenderData(entry.ePlayer);
        if (!entry.buBuy) continue;
        if (entry.DATA) BattleBar::SetButtonText(entry.buBuy, BattleBar::PriceText(entry.DATA->iBuildPrice()));
        entry.buBuy->onClick.AddListener([this, i] { LIST_BUTTON_BUY_PLAYER[i].Buy(); });
        if (entry.DATA) BattleBar::ColourTargetIcons(entry.DATA->eDefenderCanKill, entry.imaAirfore, entry.imaInfantry);
    }
}

void TrackOfBuildingPlayer::OnEnable() {
    // Quiet: the controller does not exist yet while the scene is built, nor any more while it unloads.
    if (Main_Gameplay::Instance) SetActive(Main_Gameplay::Instance->objColliderBg_Building, false);
}

void TrackOfBuildingPlayer::OnDisable() {
    // Quiet: the controller does not exist yet while the scene is built, nor any more while it unloads.
    if (!Main_Gameplay::Instance) return;
    SetActive(Main_Gameplay::Instance->m_objCircle, false);
    SetActive(Main_Gameplay::Instance->objColliderBg_Building, true);
}

void TrackOfBuildingPlayer::ConfigBuyConfig::Buy() {
    if (!DATA) return;
    ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel");
    if (!level) return;
    const int32_t price = DATA->iBuildPrice();
    if (level->COIN() < price) {
        ShowPopup(TheUIManager::SCREEN::shop_in_gameplay);
        if (Screen_Shop* shop = Require(Screen_Shop::Instance, "Screen_Shop")) shop->SetUpToBuild(DATA->eDefender);
        return;
    }
    // Nothing is charged when there is nowhere to build.
    Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay");
    if (!gameplay || !gameplay->HasSelectedSpot() || !DATA->objPrefab) return;
    level->COIN(level->COIN() - price);
    gameplay->BuildOnSelectedSpot(*DATA);
}
