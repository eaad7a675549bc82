// Editor content of the front end: the splash, loading, world-selection and level-selection
// scenes, and the settings and information popups. Widgets are named after the fields they
// fill (buSetting, m_txtMusic, ...); world buttons are "World_1".."World_4" and level buttons
// "Level_1".."Level_30". Popup builders create their panel inactive under `parent`, named
// after its popup identifier, and return its component with every field wired.
#pragma once

#include <cstdint>

#include "game/screens/Sceen_RateUS.h"
#include "game/screens/Screen_AboutUs.h"
#include "game/screens/Screen_Encyclopedia.h"
#include "game/screens/Screen_Reset.h"
#include "game/screens/Screen_Setting.h"
#include "game/screens/Screen_Tutorial.h"

namespace engine {
class GameObject;
}

namespace scenes {

// Level buttons per world: the star total is shown against 3 stars for each of them.
inline constexpr int32_t kLevelsPerWorld = 30;

void BuildSlashScene();
void BuildMenuScene();
void BuildWorldSelectionScene();
void BuildLevelSelectionScene();

Screen_Setting* BuildSettingPopup(engine::GameObject* parent);
Screen_Tutorial* BuildTutorialPopup(engine::GameObject* parent);
Sceen_RateUS* BuildRateUsPopup(engine::GameObject* parent);
Screen_AboutUs* BuildAboutUsPopup(engine::GameObject* parent);
Screen_Reset* BuildResetPopup(engine::GameObject* parent);
Screen_Encyclopedia* BuildEncyclopediaPopup(engine::GameObject* parent);

} // namespace scenes
