/*
 * Builds the victory, defeat and pause popups out of plain widgets. Each builder gets a dimmed,
 * titled board from Panel, puts the screen component on that same object, and hands it pointers to
 * the buttons, texts and images it will work with. No press is wired here: the builders only fill
 * the component's fields, then hide the panel and return the component. The victory popup also
 * prepares its star sprite and the firework template.
 */
#include "game/scenes/ResultPopups.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleEffect.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "game/foundation/TheEnumManager.h"
#include "game/scenes/UiKit.h"
#include "game/screens/Screen_Lose.h"
#include "game/screens/Screen_Pause.h"
#include "game/screens/Screen_Win.h"
#include "game/ui/TheUIManager.h"

using engine::GameObject;

namespace scenes {
namespace {

constexpr const char* kStarSprite = "UI/Star";
constexpr const char* kFireworkSprite = "Effects/Firework";

// Sprites of these popups that the art catalogue may not list; the renderer draws them by name.
void EnsureSprite(const char* path, int32_t size) {
    // A sprite that is already registered keeps its own size; `size` counts only for one
    // registered here.
    if (engine::Resources::FindSprite(path)) return;
    engine::Sprite sprite;
    sprite.name = path;
    sprite.width = sprite.height = size;
    engine::Resources::RegisterSprite(path, std::move(sprite));
}

// One burst at the spawn point that removes itself when it ends.
const engine::Template* FireworkTemplate() {
    // Templates are kept by name, so building the popup a second time reuses the first
    // registration.
    if (const engine::Template* t = engine::Templates::Find("Firework")) return t;
    EnsureSprite(kFireworkSprite, 128);
    return engine::Templates::Register("Firework", [](GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::LoadSprite(kFireworkSprite);
        auto* burst = root.AddComponent<engine::ParticleEffect>();
        burst->duration = 1.2f;
        burst->playOnAwake = true;
        burst->stopAction = engine::ParticleEffect::StopAction::Destroy;
    });
}

// Returns the panel still active; each builder hides it after adding its widgets. The screen
// component must go on this object, since the builders reach everything through it.
GameObject* Panel(GameObject* canvas, TheUIManager::SCREEN screen, const std::string& title) {
    GameObject* panel = ui::Node(canvas, TheEnumManager::Name(screen));
    ui::MakeImage(panel, "Dim", {}, {1920.f, 1080.f}, "UI/Dim", {0.f, 0.f, 0.f, 0.6f});
    ui::MakeBoard(panel, "Board", {}, {1000.f, 760.f});
    ui::MakeText(panel, "Title", {0.f, 300.f}, {800.f, 90.f}, title, 56);
    return panel;
}

// At 380 wide, buttons centred at x -210 and 210 reach to -20 and 20, which leaves a gap of 40
// between the two columns.
engine::Button* Wide(GameObject* panel, const char* name, engine::Vector2 pos, const char* label) {
    return ui::MakeButton(panel, name, pos, {380.f, 100.f}, "UI/Button", label);
}

} // namespace

Screen_Win* BuildWinPopup(GameObject* canvas) {
    // Comes before the images and the LoadSprite call below, which ask for this sprite by name.
    EnsureSprite(kStarSprite, 128);
    GameObject* panel = Panel(canvas, TheUIManager::SCREEN::win, "VICTORY");
    auto* win = panel->AddComponent<Screen_Win>();
    // The middle star is larger and 30 higher than its neighbours. It spans -85 to 85 and the side
    // stars begin at 100, so they stay 15 apart.
    win->imaStar1 = ui::MakeImage(panel, "imaStar1", {-170.f, 170.f}, {140.f, 140.f}, kStarSprite);
    win->imaStar2 = ui::MakeImage(panel, "imaStar2", {0.f, 200.f}, {170.f, 170.f}, kStarSprite);
    win->imaStar3 = ui::MakeImage(panel, "imaStar3", {170.f, 170.f}, {140.f, 140.f}, kStarSprite);
    win->sprStarWon = engine::Resources::LoadSprite(kStarSprite);
    win->sprStarNotWon = engine::Resources::LoadSprite("UI/StarEmpty");
    // The result texts start empty; the component keeps the pointers through which they are
    // filled.
    win->txtNamePlace = ui::MakeText(panel, "txtNamePlace", {0.f, 60.f}, {820.f, 60.f}, "", 40);
    win->txtLevel = ui::MakeText(panel, "txtLevel", {0.f, -10.f}, {600.f, 56.f}, "", 38);
    win->txtKill = ui::MakeText(panel, "txtKill", {0.f, -70.f}, {600.f, 56.f}, "", 34);
    win->txtMiss = ui::MakeText(panel, "txtMiss", {0.f, -130.f}, {600.f, 56.f}, "", 34);
    ui::MakeImage(panel, "GemIcon", {-60.f, -195.f}, {60.f, 60.f}, "UI/Gem");
    win->txtGemGift = ui::MakeText(panel, "txtGemGift", {40.f, -195.f}, {200.f, 60.f}, "", 40);
    // Three buttons of 290 at a step of 310 leave gaps of 20 and span -455 to 455, inside the
    // board's half width of 500.
    const engine::Vector2 button{290.f, 100.f};
    win->m_buRestart = ui::MakeButton(panel, "m_buRestart", {-310.f, -300.f}, button, "UI/Button", "REPLAY");
    win->m_buLevelSelection = ui::MakeButton(panel, "m_buLevelSelection", {0.f, -300.f}, button, "UI/Button", "LEVELS");
    win->m_buNextLevel = ui::MakeButton(panel, "m_buNextLevel", {310.f, -300.f}, button, "UI/ButtonStart", "NEXT");
    win->objFireworkPrefab = FireworkTemplate();
    panel->SetActive(false);
    return win;
}

Screen_Lose* BuildGameoverPopup(GameObject* canvas) {
    GameObject* panel = Panel(canvas, TheUIManager::SCREEN::gameover, "DEFEAT");
    auto* lose = panel->AddComponent<Screen_Lose>();
    ui::MakeImage(panel, "Heart", {0.f, 110.f}, {180.f, 180.f}, "UI/Heart", {0.45f, 0.4f, 0.42f, 1.f}); // all spent
    ui::MakeText(panel, "txtReason", {0.f, -45.f}, {920.f, 60.f}, "The enemy broke through to your home", 36);
    const engine::Vector2 button{280.f, 100.f};
    lose->m_buRestart = ui::MakeButton(panel, "m_buRestart", {-300.f, -235.f}, button, "UI/ButtonStart", "REPLAY");
    lose->m_buLevelSelection =
        ui::MakeButton(panel, "m_buLevelSelection", {0.f, -235.f}, button, "UI/Button", "LEVELS");
    lose->m_buMenu = ui::MakeButton(panel, "m_buMenu", {300.f, -235.f}, button, "UI/Button", "WORLDS");
    // The corner cross has a field of its own beside the LEVELS button. It spans x 405 to 495,
    // clear of the title's box, which ends at 400, and 5 inside the board's right edge.
    lose->m_buLevelSelection2 =
        ui::MakeButton(panel, "m_buLevelSelection2", {450.f, 330.f}, {90.f, 90.f}, "UI/ButtonClose", "X");
    panel->SetActive(false);
    return lose;
}

Screen_Pause* BuildPausePopup(GameObject* canvas) {
    GameObject* panel = Panel(canvas, TheUIManager::SCREEN::pause, "PAUSED");
    auto* pause = panel->AddComponent<Screen_Pause>();
    pause->m_buResume = Wide(panel, "m_buResume", {-210.f, 170.f}, "RESUME");
    pause->m_buRestart = Wide(panel, "m_buRestart", {210.f, 170.f}, "RESTART");
    pause->m_buLevelSelection = Wide(panel, "m_buLevelSelection", {-210.f, 40.f}, "LEVELS");
    pause->m_buMenu = Wide(panel, "m_buMenu", {210.f, 40.f}, "WORLDS");
    // Same size as Wide, but made without a label: the text is a separate child, so that the
    // component holds a pointer to it and can change its words. The same goes for the sound
    // button.
    pause->m_buMusic = ui::MakeButton(panel, "m_buMusic", {-210.f, -110.f}, {380.f, 100.f}, "UI/Button");
    // The words are a starting value only; no setting is read while building.
    pause->m_txtMusic = ui::MakeText(&pause->m_buMusic->gameObject(), "m_txtMusic", {}, {360.f, 80.f}, "Music on");
    pause->m_buSound = ui::MakeButton(panel, "m_buSound", {210.f, -110.f}, {380.f, 100.f}, "UI/Button");
    pause->m_txtSound = ui::MakeText(&pause->m_buSound->gameObject(), "m_txtSound", {}, {360.f, 80.f}, "Sound on");
    pause->m_buTutorial = Wide(panel, "m_buTutorial", {-210.f, -250.f}, "HOW TO PLAY");
    pause->m_buEncyclopedia = Wide(panel, "m_buEncyclopedia", {210.f, -250.f}, "ENCYCLOPEDIA");
    panel->SetActive(false);
    return pause;
}

} // namespace scenes
