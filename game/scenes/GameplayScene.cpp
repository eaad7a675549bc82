/*
 * Builds the battle scene and the object tree of a level. BuildGameplayScene creates the
 * long-lived managers, the recorder, the camera and ground, the enemy registry and the pools, then
 * the HUD, and ends with the Main_Gameplay controller, which receives pointers to the HUD pieces.
 * BuildLevel works apart from that: it turns a LevelDefinition into roads, pictures, a home and
 * build spots under one root. The two meet through names and draw orders, such as the ground
 * object Land, which the level's dressing looks up to tint.
 */
#include "game/scenes/GameplayScene.h"

#include <cmath>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/audio_effects/TimeLife.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/BattleField.h"
#include "game/battle/LevelDefinition.h"
#include "game/battle/BattleControls.h"
#include "game/battle/BattleRecorder.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/NextWavePreview.h"
#include "game/battle/SetViewOfCamera.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/TheHomeOfLevel.h"
#include "game/battle/ThePlayerPos.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/TheSkillManager.h"
#include "game/battle/TrackOfBuildingPlayer.h"
#include "game/battle/TrackOfProperties.h"
#include "game/battle/isRoad.h"
#include "game/scenes/BattleLayout.h"
#include "game/scenes/BattlePanels.h"
#include "game/scenes/LevelDressing.h"
#include "game/scenes/Managers.h"
#include "game/scenes/Templates.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/art/WorldStyles.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace scenes {
namespace {

constexpr float kFieldWidth = BattleField::kWidth;
constexpr float kFieldHeight = BattleField::kHeight;

GameObject* WorldSprite(const char* name, const std::string& sprite, Vector3 pos, Vector2 size, int32_t order) {
    GameObject* go = engine::CreateObject(name);
    go->transform().position(pos);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Resources::LoadSprite(sprite);
    r->size = size;
    r->sortingOrder = order;
    return go;
}

void BuildCamera() {
    GameObject* go = engine::CreateObject("Main Camera");
    go->tag("MainCamera");
    go->transform().position({0.f, 0.f, -10.f});
    auto* cam = go->AddComponent<engine::Camera>();
    // Orthographic size runs from the centre of the view to its top edge, so half the field's
    // height makes the view as tall as the field.
    cam->orthographicSize = kFieldHeight * 0.5f;
    cam->backgroundColor = {0.f, 0.f, 0.f, 1.f};
    go->AddComponent<SetViewOfCamera>();
}

// The touch areas lie nearest the camera, so a touch anywhere on the field reaches them.
GameObject* TouchArea(const char* name) {
    GameObject* go = engine::CreateObject(name);
    // Both touch areas carry this tag and cover the same rectangle, so only their names and the
    // pointers handed to Main_Gameplay tell them apart.
    go->tag("isColliderBg");
    go->transform().position({0.f, 0.f, -5.f});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->size = {kFieldWidth, kFieldHeight};
    return go;
}

GameObject* EngineSound(GameObject* parent, const char* name, const char* clip) {
    GameObject* go = engine::CreateObject(name, parent);
    auto* src = go->AddComponent<engine::AudioSource>();
    src->clip = engine::Resources::LoadAudioClip(clip);
    src->loop = true;
    src->playOnAwake = true;
    src->volume(0.7f);
    return go;
}

void BuildRegistry() {
    GameObject* go = engine::CreateObject("TheEnemyManager");
    auto* reg = go->AddComponent<TheEnemyManager>();
    reg->objAudioOfTank = EngineSound(go, "objAudioOfTank", "Sounds/tank_moving");
    reg->objAudioOfCar = EngineSound(go, "objAudioOfCar", "Sounds/tank_moving");
    reg->objAudioOfAirplane = EngineSound(go, "objAudioOfAirplane", "Sounds/airplane_moving");
}

void BuildPools() {
    GameObject* go = engine::CreateObject("ObjectPolling");
    auto* pools = go->AddComponent<ObjectPolling>();
    // Walks the POOL values by casting 0 to Count - 1, which needs the enumeration to start at
    // zero and have no gaps. Each kind gets one pool, whose template is found through
    // PoolTemplateName.
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::POOL>; ++i) {
        auto kind = static_cast<TheEnumManager::POOL>(i);
        int32_t size = kind == TheEnumManager::POOL::circle_distance_of_player ? 4 : 8;
        pools->LIST_POOL.emplace_back(kind, engine::Templates::Find(PoolTemplateName(kind)), size);
    }
    pools->m_objPlayerPos = engine::Templates::Find(kPlayerPosTemplate);
    pools->m_objLight = engine::Templates::Find(kHomeLightTemplate);
    // List position is the level minus one: Level_1 lands at index 0 and Level_7 at index 6, so
    // the push order matters to anything that indexes by level.
    for (int i = 1; i <= 7; ++i) pools->LIST_LEVEL_SPRITE.push_back("Defenders/Level_" + std::to_string(i));
    for (const char* d : {"UI/Difficulty_Easy", "UI/Difficulty_Normal", "UI/Difficulty_Hard"})
        pools->LIST_DIFFICUFT_SPRITE.push_back(d);
}

// The parts of the battle bar that BuildGameplayScene still has to hand on: the texts and the
// difficulty picture to Main_Gameplay, the coin picture to the supports bar, the strip and the
// wave board to the next wave preview as places to keep clear. It holds plain pointers and owns
// nothing; the objects belong to the scene.
struct Bar {
    engine::Text* wave;
    engine::Text* coin;
    engine::Text* heart;
    engine::Image* coinPicture;
    engine::Image* difficulty;
    GameObject* board;
    GameObject* top;
};

// Builds the top strip, the START button, the build hint and the wave board on one canvas. The
// buttons and the hint go straight into fields of TheGameStatus, so status must exist beforehand;
// the rest is returned in a Bar.
Bar BuildBattleBar(GameObject* canvas, TheGameStatus* status) {
    Bar bar{};
    // A thin strip along the top edge, where no level lays a road, a spot or its home.
    GameObject* top = ui::Node(canvas, "TopBar", {0.f, 500.f});
    bar.top = top;
    ui::MakeImage(top, "WaveBoard", {-700.f, 0.f}, {300.f, 70.f}, "UI/Plate");
    ui::MakeImage(top, "WaveIcon", {-800.f, 0.f}, {54.f, 54.f}, "UI/IconInfantry");
    bar.wave = ui::MakeText(top, "m_txtWave", {-670.f, 0.f}, {200.f, 60.f}, "", 36);
    GameObject* coinBoard = ui::Node(top, "CoinBoard", {-350.f, 0.f});
    ui::MakeImage(coinBoard, "Plate", {}, {300.f, 70.f}, "UI/Plate");
    bar.coinPicture = ui::MakeImage(coinBoard, "m_imageTextCoin", {-100.f, 0.f}, {54.f, 54.f}, "UI/Coin");
    bar.coin = ui::MakeText(coinBoard, "m_txtCurrentCoin", {30.f, 0.f}, {200.f, 60.f}, "", 36);
    GameObject* heartBoard = ui::Node(top, "HeartBoard", {0.f, 0.f});
    ui::MakeImage(heartBoard, "Plate", {}, {240.f, 70.f}, "UI/Plate");
    ui::MakeImage(heartBoard, "Icon", {-70.f, 0.f}, {54.f, 54.f}, "UI/Heart");
    bar.heart = ui::MakeText(heartBoard, "m_txtCurrentHeart", {30.f, 0.f}, {140.f, 60.f}, "", 36);
    bar.difficulty = ui::MakeImage(top, "imaDifficuftIcon", {250.f, 0.f}, {70.f, 70.f}, "UI/Difficulty_Easy");

    status->m_buPause = ui::MakeButton(top, "m_buPause", {860.f, 0.f}, {90.f, 70.f}, "UI/ButtonPause");
    status->m_buFastSpeed = ui::MakeButton(top, "m_buFastSpeed", {740.f, 0.f}, {90.f, 70.f}, "UI/SpeedNormal");
    status->m_spSpeedNormal = "UI/SpeedNormal";
    status->m_spSpeedFast = "UI/SpeedFast";
    auto* three =
        ui::MakeText(&status->m_buFastSpeed->gameObject(), "txtSpeedThree", {30.f, -28.f}, {60.f, 40.f}, "3x", 30);
    status->m_objSpeedThree = &three->gameObject();
    status->m_objSpeedThree->SetActive(false);
    // The START button fills its corner of the HUD, which the levels keep clear.
    constexpr BattleField::Area start = BattleField::kStartButton;
    // Turns the area's edges into the centre and size that MakeButton takes. With edges at 600 and
    // 900, for instance, the centre would be 750 and the width 300.
    status->m_buStartGame =
        ui::MakeButton(canvas, "m_buStartGame", {(start.left + start.right) / 2.f, (start.bottom + start.top) / 2.f},
                       {start.right - start.left, start.top - start.bottom}, "UI/ButtonStart", "START", 44);
    status->m_spPause = "UI/ButtonPause";
    // Along the bottom edge on a plate of its own, clear of the field's middle.
    GameObject* hint = &ui::MakeImage(canvas, "m_objTextPause", {0.f, -492.f}, {700.f, 64.f}, "UI/Plate")->gameObject();
    hint->GetComponent<engine::Image>()->raycastTarget = false;
    ui::MakeText(hint, "Text", {}, {680.f, 54.f}, "Build defenders, then press START", 32);
    status->m_objTextPause = hint;

    // On the bottom edge, clear of every level's roads and spots.
    bar.board = ui::Node(canvas, "m_objBoardWave", {0.f, -480.f});
    ui::MakeImage(bar.board, "Board", {}, {500.f, 90.f}, "UI/Ribbon");
    ui::MakeText(bar.board, "Text", {}, {440.f, 70.f}, "", 48);
    auto* life = bar.board->AddComponent<TimeLife>();
    life->eActive = TimeLife::ACTIVE::ACTIVE;
    life->fTimelife = 2.f;
    bar.board->SetActive(false);
    return bar;
}

GameObject* SelectionRing() {
    GameObject* ring = WorldSprite("m_objCircle", "Effects/SelectionRing", {0.f, 0.f, 0.f}, {2.f, 2.f}, 2);
    ring->SetActive(false);
    return ring;
}

// The floating numbers over the field, above every sprite of the battle.
void BuildFeedback(engine::Text* heart) {
    auto* feedback = engine::CreateObject("BattleFeedback")->AddComponent<BattleFeedback>();
    // Fills each slot of LIST_FLOATER up to kFloaters with a text made in advance. The texts are
    // children of the feedback object, so they go when it goes.
    for (size_t i = 0; i < BattleFeedback::kFloaters; ++i) {
        GameObject* go = engine::CreateObject("Floater_" + std::to_string(i), &feedback->gameObject());
        auto* text = go->AddComponent<engine::TextMesh>();
        text->characterSize = 0.5f;
        text->sortingOrder = 40;
        feedback->LIST_FLOATER[i] = text;
    }
    feedback->txtHeart = heart;
}

} // namespace

// Order matters here: the status exists before the bar fills its fields, the panels before the
// hints and controls that use them, and Main_Gameplay comes last, when the HUD pieces it refers to
// are built.
void BuildGameplayScene() {
    EnsureLongLivedManagers();
    // First, so it seeds the battle's randomness before anything of the battle draws from it.
    engine::CreateObject("BattleRecorder")->AddComponent<BattleRecorder>();
    BuildCamera();
    // DressLevel finds this object by the name Land, so renaming it would leave the ground
    // untinted. Order -100 keeps it beneath the road rims, which are drawn at -64.
    WorldSprite("Land", "BG/Land_1", {0.f, 0.f, 20.f}, {kFieldWidth, kFieldHeight}, -100);
    // Thin clouds over the ground and the roads, under every piece of the battle, so they never
    // hide a build spot, a defender or an enemy.
    WorldSprite("Sky", "BG/Sky", {0.f, 0.f, 19.f}, {kFieldWidth, kFieldHeight}, -50)
        ->GetComponent<engine::SpriteRenderer>()
        ->color = {1.f, 1.f, 1.f, 0.35f};
    GameObject* bgBuilding = TouchArea("objColliderBg_Building");
    GameObject* bgProperties = TouchArea("objColliderBg_Properties");
    BuildRegistry();
    BuildPools();

    GameObject* canvas = engine::CreateObject("CanvasGameplay");
    ui::MakeCanvas(canvas, 10);
    auto* status = engine::CreateObject("TheGameStatus")->AddComponent<TheGameStatus>();
    Bar bar = BuildBattleBar(canvas, status);
    // The next wave's panels belong to the field: a canvas of their own that the interface size
    // leaves alone (their places are worked out on the field), under the battle bar's.
    GameObject* previewCanvas = engine::CreateObject("CanvasNextWave");
    previewCanvas->AddComponent<engine::Canvas>()->sortingOrder = 9;
    NextWavePreview* preview = BuildNextWavePreview(previewCanvas);
    TrackOfBuildingPlayer* buildPanel = BuildBuildPanel(canvas);
    TrackOfProperties* propertiesPanel = BuildPropertiesPanel(canvas);
    TheSkillManager* supports = BuildSupportsBar(canvas, bar.coinPicture);
    BuildBattleHints(canvas, buildPanel, propertiesPanel, supports);
    ArrangeBattleHud(*canvas);
    // Filled after the HUD is built, since it needs the finished objects. Support buttons are
    // added one by one below, and an element without a button is skipped rather than stored as
    // null.
    preview->LIST_KEEP_CLEAR = {bar.top, bar.board, &status->m_buStartGame->gameObject(), status->m_objTextPause};
    for (const TheSkillManager::SupportElement& element : supports->LIST_SUPPORT_UI)
        if (element.buSupport) preview->LIST_KEEP_CLEAR.push_back(&element.buSupport->gameObject());
    auto* controls = canvas->AddComponent<BattleControls>();
    controls->build = buildPanel;
    controls->properties = propertiesPanel;
    controls->supports = supports;
    BuildFeedback(bar.heart);

    auto* main = engine::CreateObject("Main_Gameplay")->AddComponent<Main_Gameplay>();
    main->m_txtWave = bar.wave;
    main->m_txtCurrentCoin = bar.coin;
    main->m_txtCurrentHeart = bar.heart;
    main->imaDifficuftIcon = bar.difficulty;
    main->m_objBoardWave = bar.board;
    main->TRACK_BUTTON_BUILDING_PLAYER = buildPanel;
    main->TRACK_PROPERTIES_OF_PLAYER = propertiesPanel;
    main->objColliderBg_Building = bgBuilding;
    main->objColliderBg_Properties = bgProperties;
    main->m_objCircle = SelectionRing();
}

// Fills an existing root from the definition. Positions are local to that root, so the tree keeps
// its layout wherever the root stands.
void BuildLevel(GameObject& root, const LevelDefinition& def) {
    root.name("Level");
    auto* level = root.AddComponent<ThePrefabLevel>();
    level->MAX_WAVE = def.MAX_WAVE;
    level->iDEBUG_PLAY_LEVEL = def.iDEBUG_PLAY_LEVEL;
    level->sprPlayerPos = def.sprPlayerPos;
    // Each row of kEnemyFlags pairs a member pointer with an enemy id, so the loop sets each
    // listed flag from def.Enables without naming it. A flag missing from the table is not set
    // here.
    for (const auto& f : ThePrefabLevel::kEnemyFlags) level->*(f.flag) = def.Enables(f.id);

    for (const LevelRoad& r : def.roads) {
        GameObject* road = engine::CreateObject(r.name, &root);
        // Points become children P0, P1 and so on in path order. The isRoad component follows only
        // when they are all in place.
        for (size_t i = 0; i < r.points.size(); ++i) {
            GameObject* p = engine::CreateObject("P" + std::to_string(i), road);
            p->transform().localPosition({r.points[i].x, r.points[i].y, 0.f});
        }
        road->AddComponent<isRoad>();
    }
    DressLevel(root, def);

    GameObject* home = engine::CreateObject("Home", &root);
    home->tag("isHome");
    home->transform().localPosition({def.homePosition.x, def.homePosition.y, 0.f});
    // The picture on a child of its own: a lost heart shakes it, never the home's trigger area.
    auto* homeSprite = engine::CreateObject("HomeLook", home)->AddComponent<engine::SpriteRenderer>();
    // The level's source path gives the world, the world gives the style, and the style's key
    // completes the sprite name, so each style key needs a home picture of that name.
    homeSprite->sprite =
        engine::Resources::LoadSprite(std::string("Level/Home_") + paint::StyleOfWorld(WorldOfLevel(def)).key);
    // The picture is 1.6 wide on a paved yard of 2.1, which leaves 0.25 of paving on each side.
    homeSprite->size = {1.6f, 1.6f};
    homeSprite->sortingOrder = 2;
    auto* area = home->AddComponent<engine::BoxCollider2D>();
    area->size = def.homeTriggerSize;
    area->isTrigger(true);
    home->AddComponent<TheHomeOfLevel>();

    for (size_t i = 0; i < def.buildSpots.size(); ++i) {
        GameObject* spot = engine::CreateObject("PlayerPos_" + std::to_string(i + 1), &root);
        spot->transform().localPosition({def.buildSpots[i].x, def.buildSpots[i].y, 0.f});
        auto* r = spot->AddComponent<engine::SpriteRenderer>();
        // Only size and order are set here, no sprite. Order 1 lies over the roads and props and
        // under the selection ring at 2.
        r->size = {0.9f, 0.9f};
        r->sortingOrder = 1;
        spot->AddComponent<ThePlayerPos>();
    }
}

} // namespace scenes
