/*
 * Sells a build or an upgrade for gems during a battle. SetUpToBuild or SetUpToUpgrade must come
 * first: it stores what is on offer and puts the price on the buy button. Buy then follows eKind,
 * works the price out again and either charges the player and closes the popup or opens the gem
 * shop. The gems are taken only once the checks have passed.
 */
#include "game/battle/Screen_Shop.h"

#include <string>

#include "engine/Button.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/BattleBar.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/ThePlayer.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

Screen_Shop* Screen_Shop::Instance = nullptr;

namespace {

using SCREEN = TheUIManager::SCREEN;

const DefenderData* DataOf(TheEnumManager::DEFENDER kind) {
    const TheCharacterManager* characters = Require(TheCharacterManager::Instance, "TheCharacterManager");
    return characters ? characters->GetDefenderData(kind) : nullptr;
}

int32_t GemsFor(int32_t coins) { return TheDataManager::Instance->GAME_CONFIG.ConvertCoinToGem(coins); }

// Needs a defender with DATA and a loaded TheDataManager; callers check both. The price depends on
// the current level, so it must be read before Upgrade().
int32_t UpgradeGems(const ThePlayer& defender) { return GemsFor(defender.DATA->GetPriceUpgrade(defender.eLevel)); }

} // namespace

void Screen_Shop::Awake() {
    if (!Instance) Instance = this;
}

void Screen_Shop::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Screen_Shop::Start() {
    if (buBuy) buBuy->onClick.AddListener([this] { Buy(); });
    if (buBack) buBack->onClick.AddListener([] { HidePopup(SCREEN::shop_in_gameplay); });
}

void Screen_Shop::OnDisable() {
    // Quiet: the battle controller may go first when the scene unloads.
    if (Main_Gameplay::Instance) Main_Gameplay::Instance->HidePanels();
}

void Screen_Shop::SetPriceText(int32_t gems) { BattleBar::SetButtonText(buBuy, std::to_string(gems)); }

void Screen_Shop::SetUpToBuild(TheEnumManager::DEFENDER kind) {
    eKind = KIND::build_with_gem;
    eBuildingDefender = kind;
    const DefenderData* data = DataOf(kind);
    // Without data the button keeps the price it showed before.
    if (data && DataRoot()) SetPriceText(GemsFor(data->iBuildPrice()));
}

void Screen_Shop::SetUpToUpgrade(ThePlayer* defender) {
    m_upgradeDefender = defender;
    eKind = KIND::upgrade_with_gem;
    if (defender && defender->DATA && DataRoot()) SetPriceText(UpgradeGems(*defender));
}

void Screen_Shop::Buy() {
    if (!DataRoot()) return;
    if (eKind == KIND::upgrade_with_gem) {
        // Being short of gems returns true, so the board event is posted in that case too.
        if (!BuyUpgrade()) return;
    } else {
        BuyBuild();
    }
    TheEventManager::PostEvent_UpdateBoard();
}

bool Screen_Shop::BuyUpgrade() {
    ThePlayer* defender = m_upgradeDefender.Get();
    // The defender is held weakly and may be gone by the time of the click. level_7 is the last
    // level, with nothing left to buy.
    if (!defender || !defender->DATA || defender->eLevel == TheEnumManager::LEVEL::level_7) return false;
    ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    const int32_t gems = UpgradeGems(*defender);
    if (player.iGem() < gems) {
        ShowPopup(SCREEN::shop_iap);
        return true;
    }
    PlaySfx(TheSoundManager::SOUND::properties_level_up);
    player.iGem(player.iGem() - gems);
    defender->Upgrade();
    HidePopup(SCREEN::shop_in_gameplay);
    return true;
}

void Screen_Shop::BuyBuild() {
    const DefenderData* data = DataOf(eBuildingDefender);
    if (!data) return;
    ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    const int32_t gems = GemsFor(data->iBuildPrice());
    if (player.iGem() < gems) {
        ShowPopup(SCREEN::shop_iap);
        return;
    }
    // Nothing is charged when there is nowhere to build.
    Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay");
    // The last check before the charge; from here on the gems are taken and the build is ordered.
    if (!gameplay || !gameplay->HasSelectedSpot() || !data->objPrefab) return;
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    player.iGem(player.iGem() - gems);
    gameplay->BuildOnSelectedSpot(*data);
    HidePopup(SCREEN::shop_in_gameplay);
}
