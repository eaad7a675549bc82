/*
 * Builds the splash, menu, world selection and level selection scenes in code, along with the
 * popups the screens open. Each scene builder first ensures the long-lived managers, then creates
 * a camera, a canvas and a controller object whose fields receive the widgets. The two selection
 * scenes arrange their canvas once its widgets exist and add the black fade last, so it lies over
 * everything. Popup builders hang an inactive panel under a given parent, wire its component
 * inside a BuildScope and return it. Buttons are handed over as fields, except those of the quit
 * confirmation and the tutorial, which get their listeners here.
 */
#include "game/scenes/FrontEndScenes.h"

#include <array>
#include <iterator>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "game/battle/SetViewOfCamera.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEnumManager.h"
#include "game/scenes/Managers.h"
#include "game/scenes/RewardScreens.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/MenuLayouts.h"
#include "game/scenes/art/WorldStyles.h"
#include "game/screens/MainCode_Slash.h"
#include "game/screens/Main_LevelSelection.h"
#include "game/screens/Main_Menu.h"
#include "game/screens/Main_WorldSelection.h"
#include "game/screens/Sceen_RateUS.h"
#include "game/screens/Screen_AboutUs.h"
#include "game/screens/Screen_Encyclopedia.h"
#include "game/screens/Screen_Loading.h"
#include "game/screens/Screen_Quit.h"
#include "game/screens/Screen_Reset.h"
#include "game/screens/Screen_Setting.h"
#include "game/screens/Screen_Tutorial.h"
#include "game/screens/TheButtonLevel.h"
#include "game/screens/TheCamera.h"
#include "game/screens/TheWorldSelec.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace scenes {
namespace {

// Equals the width a camera of orthographic size 5.4 sees at 16:9 (10.8 high, 19.2 wide), so each
// half of the board fills one screen and the next begins at its edge.
constexpr float kBoardHalfWidth = 19.2f; // world units between the two camera positions
// Used twice in FadeIn: as Screen_Loading's m_fTime and as the starting alpha of the black image,
// where 1 is opaque. A value below 1 would open the scene partly see-through.
constexpr float kFadeInSeconds = 1.f;
// The gem balance sits top left on both selection screens, beside the quit or back button.
constexpr engine::Vector2 kGemBoardAt{-620.f, 460.f};

// Front-end pictures the asset catalogue does not list yet get an entry of their own, so that
// loading them logs nothing; the art generator may draw them like any other path.
const engine::Sprite* FrontSprite(const std::string& path, int32_t width = 128, int32_t height = 128) {
    // A sprite that is already registered is returned as it is, and the width and height passed
    // here are ignored. They count only for the call that registers the path.
    if (const engine::Sprite* known = engine::Resources::FindSprite(path)) return known;
    engine::Sprite sprite;
    sprite.name = path;
    sprite.width = width;
    sprite.height = height;
    return engine::Resources::RegisterSprite(path, std::move(sprite));
}

// Orthographic size is half the visible height, so 5.4 shows 10.8 world units, or 100 canvas units
// of the 1080 to one world unit. Level selection builds its own camera because it needs more
// components on it.
void MainCamera(Vector3 position = {0.f, 0.f, -10.f}) {
    GameObject* go = engine::CreateObject("Main Camera");
    go->tag("MainCamera");
    go->transform().position(position);
    go->AddComponent<engine::Camera>()->orthographicSize = 5.4f;
}

GameObject* SceneCanvas(const char* name) {
    GameObject* canvas = engine::CreateObject(name);
    ui::MakeCanvas(canvas, 10);
    return canvas;
}

// The black fade that opens a scene; it lets presses through to what lies under it.
void FadeIn(GameObject* canvas) {
    engine::Image* image =
        ui::MakeImage(canvas, "Screen_Loading", {}, {1920.f, 1080.f}, "UI/Dim", {0.f, 0.f, 0.f, kFadeInSeconds});
    image->raycastTarget = false;
    image->gameObject().AddComponent<Screen_Loading>()->m_fTime = kFadeInSeconds;
}

engine::Button* LabelledButton(GameObject* parent, const char* name, Vector2 pos, const char* label,
                               Vector2 size = {220.f, 90.f}, int32_t fontSize = 30) {
    return ui::MakeButton(parent, name, pos, size, "UI/Button", label, fontSize);
}

// The smaller labels of the link row fit their buttons on one line.
engine::Button* LinkButton(GameObject* parent, const char* name, Vector2 pos, const char* label) {
    return LabelledButton(parent, name, pos, label, {220.f, 90.f}, 24);
}

// The quit confirmation: a control opens it, its answers quit, rate the game or close it.
void QuitConfirmation(GameObject* canvas) {
    // The component sits on a holder that stays active while its child, the popup, is hidden, so
    // Screen_Quit does not go inactive together with the panel it shows and hides.
    GameObject* holder = ui::Node(canvas, "Screen_Quit");
    auto* quit = holder->AddComponent<Screen_Quit>();
    GameObject* popup = ui::Node(holder, "QuitConfirm");
    popup->SetActive(false);
    ui::MakeImage(popup, "Dim", {}, {1920.f, 1080.f}, "UI/Dim", {0.f, 0.f, 0.f, 0.6f});
    ui::MakeBoard(popup, "Board", {}, {800.f, 460.f});
    ui::MakeText(popup, "txtContent", {0.f, 110.f}, {700.f, 80.f}, "Do you want to quit?", 44);
    // The listeners outlive this function, so they copy the pointers instead of referring to the
    // locals. Buttons, popup and Screen_Quit all hang under the same canvas.
    LabelledButton(popup, "buYes", {-240.f, -100.f}, "QUIT")->onClick.AddListener([quit] { quit->Button_Quit(); });
    LabelledButton(popup, "buLikeUs", {0.f, -100.f}, "RATE US")->onClick.AddListener([quit] { quit->Button_LikeUs(); });
    LabelledButton(popup, "buNo", {240.f, -100.f}, "STAY")->onClick.AddListener([quit, popup] {
        quit->HidePopup(popup);
    });
    // A child of the canvas and not of the popup, so it can be pressed while the confirmation is
    // closed.
    ui::MakeButton(canvas, "buQuit", {-880.f, 460.f}, {100.f, 100.f}, "UI/ButtonClose", "X")
        ->onClick.AddListener([quit, popup] { quit->ShowPopup(popup); });
}

// The link and popup buttons shared by the world and level selections, along the bottom edge.
struct LinkButtons {
    engine::Button *facebook, *like, *moregame, *spin, *setting;
};
LinkButtons BottomButtons(GameObject* canvas) {
    // The struct is filled by position and its members share one type, so the compiler would not
    // notice if these lines and the member list fell out of step. SETTINGS goes to the top right
    // corner; the room between MORE GAMES and SPIN is left for each scene's own buttons.
    return {LinkButton(canvas, "buFacebook", {-720.f, -470.f}, "FACEBOOK"),
            LinkButton(canvas, "buLike", {-480.f, -470.f}, "LIKE"),
            LinkButton(canvas, "buMoregame", {-240.f, -470.f}, "MORE GAMES"),
            LinkButton(canvas, "buSpin", {720.f, -470.f}, "SPIN"),
            LabelledButton(canvas, "buSetting", {830.f, 460.f}, "SETTINGS", {220.f, 90.f})};
}

void WorldButton(GameObject* canvas, TheEnumManager::MAP map) {
    // The enum counts from 0, while object names and pictures count from 1: map 0 is World_1 at x
    // -600, map 3 is World_4 at 600. A step of 400 leaves 60 units between tiles.
    const int32_t number = static_cast<int32_t>(map) + 1;
    const float x = -600.f + 400.f * static_cast<float>(number - 1);
    engine::Button* button = ui::MakeButton(canvas, "World_" + std::to_string(number), {x, 0.f}, {340.f, 420.f},
                                            "UI/World_" + std::to_string(number));
    GameObject* go = &button->gameObject();
    auto* world = go->AddComponent<TheWorldSelec>();
    world->eMap = map;
    world->thisButton = button;
    world->m_txtNameWorld = ui::MakeText(go, "m_txtNameWorld", {0.f, 160.f}, {320.f, 60.f}, "", 36);
    // Right of the star the tile's plate carries.
    world->m_txtTotalStart = ui::MakeText(go, "m_txtTotalStart", {20.f, -161.f}, {240.f, 60.f}, "", 36);
    // Over the names too, so a locked world reads greyed as a whole.
    world->m_objLock = &ui::MakeImage(go, "m_objLock", {}, {340.f, 420.f}, "UI/WorldLocked")->gameObject();
    // Between the padlock and the star plate, a line and a little apart, so whole pixels of a
    // small window do not run them together.
    world->txtUnlockHint = ui::MakeText(world->m_objLock, "txtUnlockHint", {0.f, -86.f}, {320.f, 30.f}, "", 22);
    // Both unlock texts are children of m_objLock, so hiding the lock hides them too and they need
    // no switch of their own.
    world->txtUnlockWorld = ui::MakeText(world->m_objLock, "txtUnlockWorld", {0.f, -116.f}, {320.f, 30.f}, "", 22);
}

// A level button in the world: its look, the turning ray behind it, the difficulty mark and
// its number.
TheButtonLevel* LevelButton(int32_t index) {
    // The board has two halves of 15 levels, each in three rows of five. Index 22 is half 1 and 7
    // within it, so row 1, column 2: x = 19.2 - 6 + 6 = 19.2 and y = 2.2 - 2.2 = 0, the middle of
    // the second half. Its object is called Level_23.
    const int32_t half = index / 15, inHalf = index % 15;
    const int32_t row = inHalf / 5, column = inHalf % 5;
    const float x = kBoardHalfWidth * static_cast<float>(half) - 6.f + 3.f * static_cast<float>(column);
    const float y = 2.2f - 2.2f * static_cast<float>(row);
    GameObject* go = engine::CreateObject("Level_" + std::to_string(index + 1));
    go->transform().position({x, y, 0.f});
    auto* look = go->AddComponent<engine::SpriteRenderer>();
    look->sprite = FrontSprite("UI/LevelButton_0");
    look->size = {1.6f, 1.6f};
    // The pieces stack by sorting order: ray 5, button 10, difficulty mark 12, number 13, lock 14.
    // A new piece needs a value that fits between them.
    look->sortingOrder = 10;
    go->AddComponent<engine::BoxCollider2D>()->size = {1.6f, 1.6f};

    GameObject* ray = engine::CreateObject("objRay", go);
    auto* rayLook = ray->AddComponent<engine::SpriteRenderer>();
    rayLook->sprite = FrontSprite("UI/Ray", 256, 256);
    rayLook->size = {2.6f, 2.6f};
    rayLook->sortingOrder = 5;

    GameObject* mark = engine::CreateObject("thisDifficuftSpriteRenderer", go);
    // The mark spans -1.25 to -0.65 and so hangs over the button's lower edge at -0.8. The next
    // row's buttons begin at -1.4, which leaves little room for a larger mark.
    mark->transform().localPosition({0.f, -0.95f, 0.f});
    auto* markLook = mark->AddComponent<engine::SpriteRenderer>();
    markLook->size = {0.6f, 0.6f};
    markLook->sortingOrder = 12;
    // Fully transparent, as no difficulty sprite has been given yet.
    markLook->color = {0.f, 0.f, 0.f, 0.f};

    // A badge over the lower right corner, clear of the number; shown for locked levels.
    GameObject* lock = engine::CreateObject("objLock", go);
    lock->transform().localPosition({0.68f, -0.64f, 0.f});
    auto* lockLook = lock->AddComponent<engine::SpriteRenderer>();
    lockLook->sprite = FrontSprite("UI/LevelLock", 96, 96);
    lockLook->size = {0.72f, 0.72f};
    lockLook->sortingOrder = 14;
    // None of the button's fields set below receives the lock, so its object name is what
    // identifies it.
    lock->SetActive(false);

    GameObject* number = engine::CreateObject("txtText", go);
    number->transform().localPosition({0.f, -0.1f, 0.f}); // under the button's row of stars
    auto* label = number->AddComponent<engine::TextMesh>();
    label->characterSize = 0.6f;
    label->sortingOrder = 13;

    // The level's number is not handed to the component. Only the object's name and its place in
    // LIST_BUTTON_LEVEL carry it, so the buttons have to be created in level order.
    auto* button = go->AddComponent<TheButtonLevel>();
    button->thisSpriteRenderer = look;
    button->thisDifficuftSpriteRenderer = markLook;
    button->objRay = ray;
    button->txtText = label;
    return button;
}

void BoardBackground(int32_t world) {
    const std::string land = "BG/Land_" + std::to_string(world);
    for (int half = 0; half < 2; ++half) {
        GameObject* go = engine::CreateObject("Land_" + std::to_string(half + 1));
        // The two lands lie side by side, centred at 0 and 19.2, where the camera stops. Depth 20
        // and sorting order -100 keep them behind the level buttons and their rays.
        go->transform().position({kBoardHalfWidth * static_cast<float>(half), 0.f, 20.f});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Resources::LoadSprite(land);
        const paint::Rgba tint = paint::StyleOfWorld(world).ground; // the world's colour, as in its battles
        r->color = {tint.r, tint.g, tint.b, 1.f};
        r->size = {kBoardHalfWidth, 10.8f};
        r->sortingOrder = -100;
    }
}

// Arrows at the board's edges and a dot per half between the last row and the bottom buttons;
// the controller shows the arrow that leads somewhere and lights the dot of the half shown.
void BoardControls(GameObject* canvas, Main_LevelSelection& main) {
    main.buBoardLeft = ui::MakeButton(canvas, "buBoardLeft", {-860.f, 0.f}, {120.f, 120.f}, "UI/BoardArrow_Left");
    main.buBoardRight = ui::MakeButton(canvas, "buBoardRight", {860.f, 0.f}, {120.f, 120.f}, "UI/BoardArrow_Right");
    main.buBoardLeft->gameObject().SetActive(false); // the board opens on its first half
    main.m_sPageDotOn = FrontSprite("UI/PageDot_On", 48, 48);
    main.m_sPageDotOff = FrontSprite("UI/PageDot_Off", 48, 48);
    // Two dots land at -30 and 30. At y -385 they span -406 to -364, between the difficulty marks
    // of the last level row, which end at about -345, and the link buttons, which begin at -425.
    for (size_t i = 0; i < main.m_arrPageDot.size(); ++i) {
        engine::Image* dot = ui::MakeImage(canvas, "m_imPageDot_" + std::to_string(i + 1),
                                           {-30.f + 60.f * static_cast<float>(i), -385.f}, {42.f, 42.f},
                                           i == 0 ? "UI/PageDot_On" : "UI/PageDot_Off");
        dot->raycastTarget = false; // a swipe may start on it
        main.m_arrPageDot[i] = dot;
    }
}

} // namespace

void BuildSlashScene() {
    EnsureLongLivedManagers();
    MainCamera();
    GameObject* canvas = SceneCanvas("CanvasSlash");
    // The same picture serves as a black shade elsewhere; here a white tint makes it the splash's
    // background.
    ui::MakeImage(canvas, "Background", {}, {1920.f, 1080.f}, "UI/Dim", {1.f, 1.f, 1.f, 1.f});
    auto* splash = engine::CreateObject("MainCode_Slash")->AddComponent<MainCode_Slash>();
    splash->m_imLogoSlash = ui::MakeImage(canvas, "m_imLogoSlash", {0.f, 60.f}, {460.f, 460.f}, "UI/Logo");
    ui::MakeText(canvas, "Title", {0.f, -260.f}, {1000.f, 140.f}, "BULWARK", 110, {0.2f, 0.3f, 0.5f, 1.f});
}

void BuildMenuScene() {
    EnsureLongLivedManagers();
    MainCamera();
    GameObject* canvas = SceneCanvas("CanvasMenu");
    ui::MakeImage(canvas, "Background", {}, {1920.f, 1080.f}, "BG/Menu");
    ui::MakeImage(canvas, "Logo", {0.f, 130.f}, {440.f, 440.f}, "UI/Logo");
    ui::MakeImage(canvas, "BarBack", {0.f, -300.f}, {1000.f, 60.f}, "UI/BarBack");
    engine::Image* bar = ui::MakeImage(canvas, "imaTimeBar", {0.f, -300.f}, {980.f, 44.f}, "UI/BarFill");
    // Filled mode makes the fill amount uncover the bar along its length instead of resizing it.
    // The bar is 20 units narrower and 16 lower than its back, which therefore shows as a rim
    // around it.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillAmount(0.f);
    ui::MakeText(canvas, "txtLoading", {0.f, -380.f}, {600.f, 60.f}, "LOADING...", 36);
    auto* menu = engine::CreateObject("Main_Menu")->AddComponent<Main_Menu>();
    menu->imaTimeBar = bar;
}

void BuildWorldSelectionScene() {
    EnsureLongLivedManagers();
    MainCamera();
    GameObject* canvas = SceneCanvas("CanvasWorldSelection");
    ui::MakeImage(canvas, "Background", {}, {1920.f, 1080.f}, "BG/Menu");
    ui::MakeText(canvas, "Title", {0.f, 450.f}, {1000.f, 90.f}, "SELECT A WORLD", 60);

    auto* main = engine::CreateObject("Main_WorldSelection")->AddComponent<Main_WorldSelection>();
    main->m_sTick = FrontSprite("UI/DifficultyOn", 256, 100);
    main->m_sNoTick = FrontSprite("UI/DifficultyOff", 256, 100);
    // The enum value is the index into m_arrButtonDiffcult and also sets the place: 0, 1 and 2
    // stand at -300, 0 and 300. All start with the unticked picture, and the controller holds both
    // pictures to swap.
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::DIFFICUFT>; ++i) {
        const char* name = TheEnumManager::Name(static_cast<TheEnumManager::DIFFICUFT>(i));
        engine::Button* b = ui::MakeButton(canvas, std::string("m_arrButtonDiffcult_") + name,
                                           {-300.f + 300.f * static_cast<float>(i), 320.f}, {260.f, 100.f},
                                           "UI/DifficultyOff", name, 32);
        b->gameObject().FindChild("Text")->transform().localPosition({28.f, 4.f, 0.f}); // clear of the check mark
        main->m_arrButtonDiffcult[static_cast<size_t>(i)] = b;
    }
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::MAP>; ++i)
        WorldButton(canvas, static_cast<TheEnumManager::MAP>(i));
    LinkButtons links = BottomButtons(canvas);
    main->buFacebook = links.facebook;
    main->buLike = links.like;
    main->buMoregame = links.moregame;
    main->buSpin = links.spin;
    main->buSetting = links.setting;
    main->buEncyclopedia = LabelledButton(canvas, "buEncyclopedia", {240.f, -470.f}, "ENCYCLOPEDIA", {300.f, 90.f}, 24);
    main->txtVersion = ui::MakeText(canvas, "txtVersion", {700.f, -520.f}, {480.f, 40.f}, "", 24);
    BuildGemBoard(canvas, Board::KIND_OF_BOARD::gem, "BoardGem", kGemBoardAt);
    // Built after the scene's other widgets so that its full-screen shade lies over them when the
    // popup opens.
    QuitConfirmation(canvas);
    // Runs when the scene's widgets hang on the canvas. The fade follows, so that it becomes the
    // last child and covers them all; a widget added after it would show through the black.
    ArrangeWorldSelection(*canvas);
    FadeIn(canvas);
}

void BuildLevelSelectionScene() {
    EnsureLongLivedManagers();
    // Built here and not by MainCamera, because TheCamera and SetViewOfCamera are added to it and
    // the controller needs the object itself.
    GameObject* cam = engine::CreateObject("Main Camera");
    cam->tag("MainCamera");
    cam->transform().position({0.f, 0.f, -10.f});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5.4f;
    cam->AddComponent<TheCamera>();
    // Fitted like the canvas, so on a taller screen the page arrow and the page dots keep
    // their places beside the board instead of landing on its buttons.
    cam->AddComponent<SetViewOfCamera>();

    auto* main = engine::CreateObject("Main_LevelSelection")->AddComponent<Main_LevelSelection>();
    main->m_objCamera = cam;
    // The two stops differ only in x, by one half of the board, so the camera ends up centred on
    // either half at the same depth.
    main->m_vCam1 = {0.f, 0.f, -10.f};
    main->m_vCam2 = {kBoardHalfWidth, 0.f, -10.f};
    main->m_arrSpriteDiffcuft = {engine::Resources::LoadSprite("UI/Difficulty_Easy"),
                                 engine::Resources::LoadSprite("UI/Difficulty_Normal"),
                                 engine::Resources::LoadSprite("UI/Difficulty_Hard")};
    // The position in the list is the number of stars, 0 to 3, so the pictures have to be added in
    // this order.
    for (int stars = 0; stars <= 3; ++stars)
        main->m_arrSpiteButtonLevel.push_back(FrontSprite("UI/LevelButton_" + std::to_string(stars)));
    // The list index is the level's index within the world. LevelButton puts 15 on a half, and
    // there are two lands and two camera stops, so the board has room for 30; index 30 would fall
    // into a third half that has neither.
    for (int32_t i = 0; i < kLevelsPerWorld; ++i) main->LIST_BUTTON_LEVEL.push_back(LevelButton(i));
    // Without a data manager the board falls back to world 1. The stored map counts from 0 and the
    // land pictures from 1, hence the added one.
    const TheDataManager* data = DataRoot();
    BoardBackground(data ? static_cast<int32_t>(data->THE_PLAYER.eCurrentMap) + 1 : 1);

    GameObject* canvas = SceneCanvas("CanvasLevelSelection");
    main->m_txtNameWorldBattle = ui::MakeText(canvas, "m_txtNameWorldBattle", {0.f, 470.f}, {900.f, 80.f}, "", 54);
    ui::MakeImage(canvas, "StarIcon", {520.f, 470.f}, {56.f, 56.f}, "UI/Star");
    main->m_txtTotalStar = ui::MakeText(canvas, "m_txtTotalStar", {620.f, 470.f}, {200.f, 60.f}, "", 40);
    main->buBack = ui::MakeButton(canvas, "buBack", {-860.f, 460.f}, {120.f, 100.f}, "UI/Button", "BACK", 28);
    LinkButtons links = BottomButtons(canvas);
    main->buFacebook = links.facebook;
    main->buLike = links.like;
    main->buMoregame = links.moregame;
    main->buSpin = links.spin;
    main->buSetting = links.setting;
    main->buRewardVideo = LinkButton(canvas, "buRewardVideo", {480.f, -470.f}, "FREE GIFT");
    main->objButtonReward = &main->buRewardVideo->gameObject();
    main->objButtonReward->SetActive(false);
    main->buBugReport = LinkButton(canvas, "buBugReport", {0.f, -470.f}, "REPORT A BUG");
    BuildGemBoard(canvas, Board::KIND_OF_BOARD::gem, "BoardGem", kGemBoardAt);
    BoardControls(canvas, *main);
    ArrangeLevelSelection(*canvas);
    FadeIn(canvas);
}

// ---------------------------------------------------------------- popups

namespace {

// A hidden popup panel: a dimmed backdrop that keeps presses off the scene, a board and a title.
GameObject* PopupPanel(GameObject* parent, const char* name, Vector2 boardSize, const std::string& title) {
    // Shared start of most popups: the panel is made inactive, then filled from back to front with
    // shade, board and title. The caller adds the component and the widgets, which lie over these
    // because they come later.
    GameObject* panel = ui::Node(parent, name);
    panel->SetActive(false);
    ui::MakeImage(panel, "Dim", {}, {1920.f, 1080.f}, "UI/Dim", {0.f, 0.f, 0.f, 0.6f});
    ui::MakeBoard(panel, "Board", {}, boardSize);
    ui::MakeText(panel, "Title", {0.f, boardSize.y * 0.5f - 60.f}, {boardSize.x - 100.f, 80.f}, title, 48);
    return panel;
}

engine::Button* CloseButton(GameObject* panel, const char* name, Vector2 boardSize) {
    // The centre is 50 units in from the board's right edge and 40 below its top. On a 900 by 820
    // board that is (400, 370), so the 90-unit button stays 5 inside the right edge and rises 5
    // above the top.
    return ui::MakeButton(panel, name, {boardSize.x * 0.5f - 50.f, boardSize.y * 0.5f - 40.f}, {90.f, 90.f},
                          "UI/ButtonClose", "X");
}

} // namespace

Screen_Setting* BuildSettingPopup(GameObject* parent) {
    engine::BuildScope scope;
    constexpr Vector2 board{900.f, 820.f};
    GameObject* panel = PopupPanel(parent, "setting", board, "SETTINGS");
    auto* s = panel->AddComponent<Screen_Setting>();
    // The music, sound, speed and scale buttons get no caption here; the component receives a
    // pointer to each one's text instead.
    s->m_buMusic = ui::MakeButton(panel, "m_buMusic", {-200.f, 220.f}, {300.f, 100.f}, "UI/Button");
    // MakeButton calls its label "Text". The pointer is taken first and the label then renamed
    // after its field; in the opposite order this lookup would no longer find it. The same pair of
    // steps repeats for the other three.
    s->m_txtMusic = s->m_buMusic->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    s->m_buMusic->gameObject().FindChild("Text")->name("m_txtMusic");
    s->m_buSound = ui::MakeButton(panel, "m_buSound", {200.f, 220.f}, {300.f, 100.f}, "UI/Button");
    s->m_txtSound = s->m_buSound->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    s->m_buSound->gameObject().FindChild("Text")->name("m_txtSound");
    s->m_buFacebook = ui::MakeButton(panel, "m_buFacebook", {-200.f, 100.f}, {300.f, 100.f}, "UI/Button", "FACEBOOK");
    s->m_buLikeUs = ui::MakeButton(panel, "m_buLikeUs", {200.f, 100.f}, {300.f, 100.f}, "UI/Button", "LIKE US");
    s->m_buResetGame =
        ui::MakeButton(panel, "m_buResetGame", {-200.f, -20.f}, {300.f, 100.f}, "UI/Button", "RESET GAME");
    s->buAboutUs = ui::MakeButton(panel, "buAboutUs", {200.f, -20.f}, {300.f, 100.f}, "UI/Button", "ABOUT US");
    // At 700 units this row and the next span both columns above, whose outer edges are at -350
    // and 350.
    s->m_buSpeedThree = ui::MakeButton(panel, "m_buSpeedThree", {0.f, -140.f}, {700.f, 100.f}, "UI/Button");
    s->m_txtSpeedThree = s->m_buSpeedThree->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    s->m_buSpeedThree->gameObject().FindChild("Text")->name("m_txtSpeedThree");
    s->m_buUiScale = ui::MakeButton(panel, "m_buUiScale", {0.f, -260.f}, {700.f, 100.f}, "UI/Button");
    s->m_txtUiScale = s->m_buUiScale->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    s->m_buUiScale->gameObject().FindChild("Text")->name("m_txtUiScale");
    s->buBack = CloseButton(panel, "buBack", board);
    return s;
}

Screen_Tutorial* BuildTutorialPopup(GameObject* parent) {
    engine::BuildScope scope;
    GameObject* panel = ui::Node(parent, "tutorial");
    panel->SetActive(false);
    ui::MakeImage(panel, "Dim", {}, {1920.f, 1080.f}, "UI/Dim", {0.f, 0.f, 0.f, 0.6f});
    // The caption's font is a twentieth of the window's width in pixels: 96 canvas units on a
    // window 1920 pixels wide, the widest this frame must hold, and fewer on narrower ones.
    ui::MakeBoard(panel, "CaptionFrame", {0.f, 392.f}, {1800.f, 136.f});
    // Reaches up to 300, while the caption's frame ends at 324, so the two boards stay 24 units
    // apart. Growing either one has to respect that gap.
    ui::MakeBoard(panel, "Board", {0.f, -110.f}, {1520.f, 820.f});
    auto* t = panel->AddComponent<Screen_Tutorial>();
    for (const char* page : {"UI/Tutorial_1", "UI/Tutorial_2"})
        t->m_arrSpriteTutorial.push_back(FrontSprite(page, 1200, 620));
    // The first picture is set to match CaptionOf(0) below, so the popup opens with picture and
    // caption of the same page.
    t->m_imSprite = ui::MakeImage(panel, "m_imSprite", {0.f, -70.f}, {1200.f, 620.f}, "UI/Tutorial_1");
    t->m_txtContent =
        ui::MakeText(panel, "m_txtContent", {0.f, 392.f}, {1740.f, 120.f}, Screen_Tutorial::CaptionOf(0), 96);
    // The three listeners copy the pointer `t`, which stays valid after this function returns
    // because the component lives on the same panel as the buttons. The arrows start at 620, just
    // outside the picture's edge at 600.
    ui::MakeButton(panel, "buBack", {-680.f, -70.f}, {120.f, 120.f}, "UI/Button", "<")->onClick.AddListener([t] {
        t->Button_Back();
    });
    ui::MakeButton(panel, "buNext", {680.f, -70.f}, {120.f, 120.f}, "UI/Button", ">")->onClick.AddListener([t] {
        t->Button_Next();
    });
    ui::MakeButton(panel, "buSkip", {0.f, -455.f}, {260.f, 90.f}, "UI/Button", "SKIP")->onClick.AddListener([t] {
        t->Button_Skip();
    });
    return t;
}

Sceen_RateUS* BuildRateUsPopup(GameObject* parent) {
    engine::BuildScope scope;
    constexpr Vector2 board{900.f, 560.f};
    GameObject* panel = PopupPanel(parent, "rate_us", board, "RATE US");
    auto* r = panel->AddComponent<Sceen_RateUS>();
    r->txtContent = ui::MakeText(panel, "txtContent", {0.f, 60.f}, {800.f, 160.f}, "", 40);
    r->buYes = ui::MakeButton(panel, "buYes", {-200.f, -150.f}, {300.f, 110.f}, "UI/Button");
    r->buNot = ui::MakeButton(panel, "buNot", {200.f, -150.f}, {300.f, 110.f}, "UI/Button");
    return r;
}

Screen_AboutUs* BuildAboutUsPopup(GameObject* parent) {
    engine::BuildScope scope;
    constexpr Vector2 board{900.f, 700.f};
    GameObject* panel = PopupPanel(parent, "about_us", board, "ABOUT US");
    auto* a = panel->AddComponent<Screen_AboutUs>();
    a->imaLogo = ui::MakeImage(panel, "imaLogo", {0.f, 95.f}, {210.f, 210.f}, "UI/Logo");
    a->txtEmail = ui::MakeText(panel, "txtEmail", {0.f, -55.f}, {800.f, 60.f}, "", 34);
    a->buLikeUs = ui::MakeButton(panel, "buLikeUs", {-200.f, -205.f}, {300.f, 100.f}, "UI/Button", "LIKE US");
    a->buMoreGame = ui::MakeButton(panel, "buMoreGame", {200.f, -205.f}, {300.f, 100.f}, "UI/Button", "MORE GAMES");
    a->buBack = CloseButton(panel, "buBack", board);
    return a;
}

Screen_Reset* BuildResetPopup(GameObject* parent) {
    engine::BuildScope scope;
    constexpr Vector2 board{900.f, 520.f};
    GameObject* panel = PopupPanel(parent, "reset_game", board, "RESET GAME");
    auto* r = panel->AddComponent<Screen_Reset>();
    ui::MakeText(panel, "txtContent", {0.f, 40.f}, {800.f, 160.f}, "All stars, gems and items will be lost.", 36);
    r->buReset = ui::MakeButton(panel, "buReset", {-200.f, -150.f}, {300.f, 110.f}, "UI/Button", "RESET");
    // This popup has no close button in its corner; BACK is the way out without a reset.
    r->buBack = ui::MakeButton(panel, "buBack", {200.f, -150.f}, {300.f, 110.f}, "UI/Button", "BACK");
    return r;
}

Screen_Encyclopedia* BuildEncyclopediaPopup(GameObject* parent) {
    engine::BuildScope scope;
    constexpr Vector2 board{1640.f, 920.f};
    GameObject* panel = PopupPanel(parent, "encyclopedia", board, "ENCYCLOPEDIA");
    auto* e = panel->AddComponent<Screen_Encyclopedia>();
    e->buClose = CloseButton(panel, "buClose", board);
    e->buDefenders = ui::MakeButton(panel, "buDefenders", {-220.f, 290.f}, {400.f, 90.f}, "UI/Button", "DEFENDERS", 32);
    e->buEnemies = ui::MakeButton(panel, "buEnemies", {220.f, 290.f}, {400.f, 90.f}, "UI/Button", "ENEMIES", 32);

    // A defender a page: its picture and what it is on the left, its levels in a table.
    GameObject* page = ui::Node(panel, "objDefenderPage");
    // The defender and enemy pages share the area under the two tab buttons. This one is left
    // active and the enemy page is hidden below, so they do not overlap at the start.
    e->objDefenderPage = page;
    e->imaDefender = ui::MakeImage(page, "imaDefender", {-570.f, 120.f}, {240.f, 240.f}, "Defenders/soldier_normal");
    e->txtDefenderName = ui::MakeText(page, "txtDefenderName", {-570.f, -40.f}, {440.f, 60.f}, "", 34);
    e->txtTargets = ui::MakeText(page, "txtTargets", {-570.f, -110.f}, {400.f, 44.f}, "", 28);
    e->txtRange = ui::MakeText(page, "txtRange", {-570.f, -165.f}, {400.f, 44.f}, "", 28);
    e->txtReload = ui::MakeText(page, "txtReload", {-570.f, -220.f}, {400.f, 44.f}, "", 28);
    ui::MakeImage(page, "TablePlate", {230.f, 20.f}, {1080.f, 420.f}, "UI/Plate", {1.f, 1.f, 1.f, 0.5f});
    // Headings and heights belong together by index. Row 0 is the heading line with the level
    // numbers; rows 1 to 4 hold the values.
    const char* rows[] = {"LEVEL", "DAMAGE", "PER SECOND", "PRICE", "SELL"};
    const float rowY[] = {170.f, 90.f, 10.f, -70.f, -150.f};
    for (size_t r = 0; r < std::size(rows); ++r)
        ui::MakeText(page, std::string("txtRow_") + std::to_string(r), {-170.f, rowY[r]}, {260.f, 50.f}, rows[r], 28);
    // Points at the component's own arrays, one per value row, in the order of the headings after
    // LEVEL. Entry r therefore belongs to row r + 1: txtPerSecond is entry 1, under "PER SECOND"
    // at height 10.
    std::array<engine::Text*, Screen_Encyclopedia::kLevels>* cells[] = {&e->txtDamage, &e->txtPerSecond, &e->txtCost,
                                                                        &e->txtSell};
    for (int32_t l = 0; l < Screen_Encyclopedia::kLevels; ++l) {
        // Columns are 112 apart with cells 104 wide. The first cell begins at -32, just right of
        // the row headings, and the plate ends at 770, so seven columns fit: the seventh is
        // centred at 692 and ends at 744.
        const float x = 20.f + 112.f * static_cast<float>(l);
        const std::string n = std::to_string(l + 1);
        ui::MakeText(page, "txtLevel_" + n, {x, rowY[0]}, {100.f, 50.f}, n, 30);
        for (size_t r = 0; r < std::size(cells); ++r)
            (*cells[r])[static_cast<size_t>(l)] = ui::MakeText(page, std::string("txt") + rows[r + 1][0] + "_" + n,
                                                               {x, rowY[r + 1]}, {104.f, 50.f}, "", 28);
    }
    e->buPrevious = ui::MakeButton(page, "buPrevious", {-170.f, -330.f}, {120.f, 100.f}, "UI/Button", "<", 40);
    e->txtPage = ui::MakeText(page, "txtPage", {0.f, -330.f}, {200.f, 60.f}, "", 34);
    e->buNext = ui::MakeButton(page, "buNext", {170.f, -330.f}, {120.f, 100.f}, "UI/Button", ">", 40);

    // Every enemy kind on one page, in two rows of cards.
    GameObject* enemies = ui::Node(panel, "objEnemyPage");
    e->objEnemyPage = enemies;
    enemies->SetActive(false);
    for (int32_t i = 0; i < Screen_Encyclopedia::kEnemyKinds; ++i) {
        const auto id = static_cast<TheEnumManager::ENEMY_ID>(i);
        // Seven cards to a row, from -645 to 645. Enemy 9 is in column 2 of the second row, at
        // (-215, -265). Cards of 200 by 320 keep 15 units between them both ways. The second row
        // takes indices 7 to 13; a fifteenth card would land on top of the eighth.
        const Vector2 at{-645.f + 215.f * static_cast<float>(i % 7), i < 7 ? 70.f : -265.f};
        GameObject* card = ui::Node(enemies, std::string("Card_") + TheEnumManager::Name(id), at);
        ui::MakeImage(card, "Plate", {}, {200.f, 320.f}, "UI/Plate", {1.f, 1.f, 1.f, 0.5f});
        // The enemy's enum value is the index of its card, so the component can fill the card
        // without searching for it.
        Screen_Encyclopedia::EnemyCard& c = e->cards[static_cast<size_t>(i)];
        c.imaPicture = ui::MakeImage(card, "imaPicture", {0.f, 92.f}, {130.f, 130.f},
                                     std::string("Enemies/") + TheEnumManager::Name(id));
        c.txtName = ui::MakeText(card, "txtName", {0.f, 18.f}, {190.f, 40.f}, "", 28);
        c.txtHp = ui::MakeText(card, "txtHp", {0.f, -24.f}, {190.f, 34.f}, "", 24);
        c.txtSpeed = ui::MakeText(card, "txtSpeed", {0.f, -58.f}, {190.f, 34.f}, "", 24);
        c.txtCoins = ui::MakeText(card, "txtCoins", {0.f, -92.f}, {190.f, 34.f}, "", 24);
        c.txtKind = ui::MakeText(card, "txtKind", {0.f, -126.f}, {190.f, 34.f}, "", 24);
    }
    return e;
}

} // namespace scenes
