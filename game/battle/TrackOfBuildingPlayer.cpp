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
        if (TheCharacterManager::Instance) entry.DATA = TheCharacterManager::Instance->GetDefenderData(entry.ePlayer);
        if (!entry.buBuy) continue;
        if (entry.DATA) BattleBar::SetButtonText(entry.buBuy, BattleBar::PriceText(entry.DATA->iBuildPrice()));
        entry.buBuy->onClick.AddListener([this, i] { LIST_BUTTON_BUY_PLAYER[i].Buy(); });
        if (entry.DATA) BattleBar::ColourTargetIcons(entry.DATA->eDefenderCanKill, entry.imaAirfore, entry.imaInfantry);
    }
}

void TrackOfBuildingPlayer::OnEnable() {
    if (Main_Gameplay::Instance) SetActive(Main_Gameplay::Instance->objColliderBg_Building, false);
}

void TrackOfBuildingPlayer::OnDisable() {
    if (!Main_Gameplay::Instance) return;
    SetActive(Main_Gameplay::Instance->m_objCircle, false);
    SetActive(Main_Gameplay::Instance->objColliderBg_Building, true);
}

void TrackOfBuildingPlayer::ConfigBuyConfig::Buy() {
    ThePrefabLevel* level = ThePrefabLevel::Instance;
    if (!DATA || !level) return;
    const int32_t price = DATA->iBuildPrice();
    if (level->COIN() < price) {
        ShowPopup(TheUIManager::SCREEN::shop_in_gameplay);
        if (Screen_Shop::Instance) Screen_Shop::Instance->SetUpToBuild(DATA->eDefender);
        return;
    }
    // Nothing is charged when there is nowhere to build.
    Main_Gameplay* gameplay = Main_Gameplay::Instance;
    if (!gameplay || !gameplay->HasSelectedSpot() || !DATA->objPrefab) return;
    level->COIN(level->COIN() - price);
    gameplay->BuildOnSelectedSpot(*DATA);
}
