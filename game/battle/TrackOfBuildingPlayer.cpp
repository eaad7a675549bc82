#include "game/battle/TrackOfBuildingPlayer.h"

#include "game/battle/SpotNames.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/ThePlayerPos.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/screens/Screen_Shop.h"
#include "game/ui/TheUIManager.h"

namespace {

// Objects going away with the scene are left alone (a panel is disabled while it is torn down).
void SetActive(engine::GameObject* obj, bool value) {
    if (obj && !obj->pendingDestroy()) obj->SetActive(value);
}

void ShowPopup(TheUIManager::SCREEN popup) {
    if (TheUIManager::Instance) TheUIManager::Instance->ShowPopup(popup);
}

// The spot to build on; one already built on this frame no longer counts.
ThePlayerPos* SelectedSpot() {
    if (!Main_Gameplay::Instance) return nullptr;
    ThePlayerPos* spot = Main_Gameplay::Instance->_thePlayerPos.Get();
    if (!spot || spot->gameObject().pendingDestroy()) return nullptr;
    return spot;
}

// The defender takes the spot's number as its name.
void SpawnDefender(const DefenderData& data, engine::Vector3 position, const std::string& spotName) {
    if (engine::GameObject* defender = data.Build(position)) defender->name(SpotNames::DefenderOnSpot(spotName, defender->name()));
}

}  // namespace

void TrackOfBuildingPlayer::ColourTargetIcons(TheEnumManager::DEFENDER_CAN_KILL canKill,
                                              engine::Image* airforce, engine::Image* infantry) {
    using TheEnumManager::DEFENDER_CAN_KILL;
    engine::Color air, inf;
    switch (canKill) {
        case DEFENDER_CAN_KILL::all: air = kColourOn; inf = kColourOn; break;
        case DEFENDER_CAN_KILL::airforce_only: air = kColourOn; inf = kColourIconOff; break;
        case DEFENDER_CAN_KILL::infantry_only: air = kColourIconOff; inf = kColourOn; break;
        default: return;
    }
    if (airforce) airforce->color = air;
    if (infantry) infantry->color = inf;
}

std::string TrackOfBuildingPlayer::PriceText(int32_t coins) { return std::to_string(coins) + "$"; }

void TrackOfBuildingPlayer::SetButtonText(engine::Button* button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) label->text(text);
}

void TrackOfBuildingPlayer::Active(bool value) { gameObject().SetActive(value); }

void TrackOfBuildingPlayer::Start() {
    for (size_t i = 0; i < LIST_BUTTON_BUY_PLAYER.size(); ++i) {
        ConfigBuyConfig& entry = LIST_BUTTON_BUY_PLAYER[i];
        if (TheCharacterManager::Instance) entry.DATA = TheCharacterManager::Instance->GetDefenderData(entry.ePlayer);
        if (!entry.buBuy) continue;
        if (entry.DATA) SetButtonText(entry.buBuy, PriceText(entry.DATA->iBuildPrice()));
        entry.buBuy->onClick.AddListener([this, i] { LIST_BUTTON_BUY_PLAYER[i].Buy(); });
        if (entry.DATA) ColourTargetIcons(entry.DATA->eDefenderCanKill, entry.imaAirfore, entry.imaInfantry);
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

bool TrackOfBuildingPlayer::HasSelectedSpot() { return SelectedSpot() != nullptr; }

bool TrackOfBuildingPlayer::BuildOnSelectedSpot(const DefenderData& data) {
    ThePlayerPos* spot = SelectedSpot();
    if (!spot || !data.objPrefab) return false;
    engine::Vector2 p = spot->POS();
    SpawnDefender(data, {p.x, p.y, 0.f}, spot->gameObject().name());
    engine::Destroy(&spot->gameObject());
    Main_Gameplay* gameplay = Main_Gameplay::Instance;
    if (gameplay->TRACK_BUTTON_BUILDING_PLAYER) gameplay->TRACK_BUTTON_BUILDING_PLAYER->Active(false);
    SetActive(gameplay->m_objCircle, false);
    return true;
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
    if (!HasSelectedSpot() || !DATA->objPrefab) return;
    level->COIN(level->COIN() - price);
    BuildOnSelectedSpot(*DATA);
}
