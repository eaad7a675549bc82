/*
 * Shows one world's stars, name and lock, and opens its level selection when clicked. Refresh does
 * all the drawing and can be called again whenever the progression changes; Clicked checks the
 * same Unlocked test that drives the lock picture, so what is shown shut cannot be entered.
 */
#include "game/screens/TheWorldSelec.h"

#include <cctype>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"

namespace {
MapManager::Map* LookUp(TheEnumManager::MAP map) {
    TheDataManager* data = DataRoot();
    return data ? data->MAP_MANAGER.GetMap(map) : nullptr;
}
} // namespace

void TheWorldSelec::Awake() { thisMap = LookUp(eMap); }

void TheWorldSelec::Start() {
    if (thisButton) thisButton->onClick.AddListener([this] { Clicked(); });
    Refresh();
}

// A world whose progression is not loaded stays shut: there is nothing to play in it yet.
bool TheWorldSelec::Unlocked() const { return thisMap && thisMap->IsUnlocked(); }

void TheWorldSelec::Refresh() {
    // Looked up again on each refresh, since the pointer taken in Awake may be null or out of
    // date.
    thisMap = LookUp(eMap);
    if (m_txtTotalStart) m_txtTotalStart->text(std::to_string(thisMap ? thisMap->iTotalStar() : 0) + " / 90");
    if (m_txtNameWorld && thisMap) m_txtNameWorld->text(thisMap->DATA.strName);
    if (m_objLock) m_objLock->SetActive(!Unlocked());
    // The world before is found by subtracting one from the enum value, so the MAP values must
    // stay consecutive in unlock order. The first world has none before it, and its two lock lines
    // are blanked.
    const MapManager::Map* previous = eMap == TheEnumManager::MAP::map1
                                          ? nullptr
                                          : LookUp(static_cast<TheEnumManager::MAP>(static_cast<int32_t>(eMap) - 1));
    if (txtUnlockHint) txtUnlockHint->text(previous ? UnlockHint(*previous) : std::string());
    if (txtUnlockWorld) txtUnlockWorld->text(previous ? UnlockWorld(*previous) : std::string());
}

std::string TheWorldSelec::UnlockHint(const MapManager::Map& previous) {
    return "WIN LEVEL " + std::to_string(previous.iTotalLevel()) + " OF";
}

std::string TheWorldSelec::UnlockWorld(const MapManager::Map& previous) {
    std::string name = previous.DATA.strName;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void TheWorldSelec::Clicked() {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (!Unlocked()) return;
    TheDataManager* data = DataRoot();
    if (!data) return;
    // Set before the scene opens, so the level selection can read which world was picked.
    data->THE_PLAYER.eCurrentMap = eMap;
    OpenScene(TheUIManager::SCENE::LevelSelection);
}
