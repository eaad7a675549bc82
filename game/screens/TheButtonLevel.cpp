/*
 * Dresses a level-selection button from its level record and turns a tap on it into a battle
 * start. Init picks the look from the record, and Update only turns the ray. The pointer handlers
 * drop swipes and presses made under a popup, then hand over to Press, which stores the level in
 * the player data and opens the gameplay scene.
 */
#include "game/screens/TheButtonLevel.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/Require.h"
#include "game/progression/TheDataManager.h"
#include "game/screens/Main_LevelSelection.h"
#include "game/ui/TheUIManager.h"

namespace {

constexpr engine::Color kClear{0.f, 0.f, 0.f, 0.f};

engine::Vector2 PointerInWorld() {
    engine::Camera* cam = engine::Camera::main();
    // With no main camera both ends of a tap give the same default point, so the release counts as
    // a tap without movement.
    if (!cam) return {};
    engine::Vector3 w = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    return {w.x, w.y};
}

const engine::Color kLocked{0.5f, 0.5f, 0.5f, 1.f};

// Out-of-range indices give no sprite rather than reading past the list.
template <class List>
const engine::Sprite* SpriteAt(const List& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}

} // namespace

void TheButtonLevel::Awake() {
    if (objRay) thisRayTran = &objRay->transform();
}

// A null level is kept as null: the ray is hidden, the rest of the look stays as it was, and Press
// then does no more than click.
void TheButtonLevel::Init(MapManager::InfoLevel* level) {
    if (objRay) objRay->SetActive(false);
    thisLevelData = level;
    if (!level) return;
    // Levels count from zero in the data and from one on the label: iLevel 0 shows "1".
    if (txtText) txtText->text(std::to_string(level->iLevel + 1));
    // Only the level selection lays its buttons out, from its Start.
    const Main_LevelSelection* screen = Require(Main_LevelSelection::Instance, "Main_LevelSelection");
    auto mark = [&](const engine::Sprite* sprite, engine::Color color) {
        if (!thisDifficuftSpriteRenderer) return;
        if (sprite) thisDifficuftSpriteRenderer->sprite = sprite;
        thisDifficuftSpriteRenderer->color = color;
    };
    // A locked level is drawn greyed, an open one in full colour.
    if (thisSpriteRenderer) thisSpriteRenderer->color = level->isUnlocked() ? engine::Color::white() : kLocked;
    if (!level->isUnlocked()) {
        mark(nullptr, kClear);
    } else if (level->iStar > 0) {
        // The star count is itself the index into the looks, so three stars take element 3; a
        // missing look leaves the sprite as it was.
        if (screen && thisSpriteRenderer)
            if (const engine::Sprite* look = SpriteAt(screen->m_arrSpiteButtonLevel, level->iStar))
                thisSpriteRenderer->sprite = look;
        mark(screen ? SpriteAt(screen->m_arrSpriteDiffcuft, static_cast<int32_t>(level->eDifficuft)) : nullptr,
             engine::Color::white());
    } else if (level->isNextLevel()) {
        if (objRay) objRay->SetActive(true);
        // The next level has no stars yet, so its mark shows the difficulty the player has chosen
        // now, or entry 0 without player data.
        const TheDataManager* data = DataRoot();
        const auto chosen = data ? static_cast<int32_t>(data->THE_PLAYER.eDifficuft) : 0;
        mark(screen ? SpriteAt(screen->m_arrSpriteDiffcuft, chosen) : nullptr, engine::Color::white());
    } else {
        mark(nullptr, kClear);
    }
}

void TheButtonLevel::Update() {
    // A fixed step per frame, whatever the time scale.
    vRotaion.z -= 0.05f;
    if (thisRayTran) thisRayTran->localEulerZ(vRotaion.z);
}

void TheButtonLevel::OnPointerDown() {
    m_bPressed = !PopUpIsShowing();
    if (m_bPressed) m_vMouseDown = PointerInWorld();
}

void TheButtonLevel::OnPointerUp() {
    // A release whose press was ignored would measure from a stale press position.
    const bool pressed = std::exchange(m_bPressed, false);
    if (PopUpIsShowing() || !pressed) return;
    m_vMouseUp = PointerInWorld();
    // Only sideways travel counts, in world units: from x 2.00 to 2.06 is a tap, to 2.15 a swipe.
    // Each end is converted with the camera as it stands at that moment, so a camera moving in
    // between adds to the distance.
    if (std::fabs(m_vMouseUp.x - m_vMouseDown.x) >= 0.1f) return; // a swipe of the board
    Press();
}

void TheButtonLevel::Press() {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (!thisLevelData || !thisLevelData->isUnlocked()) return;
    TheDataManager* data = DataRoot();
    if (!data) return;
    // Stored before the scene is opened, so the choice is already in the player data when the
    // battle loads.
    data->THE_PLAYER.iCurrentLevel = thisLevelData->iLevel;
    OpenScene(TheUIManager::SCENE::Gameplay);
}
