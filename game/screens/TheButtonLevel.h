// One level button of the level selection: its number, star look, difficulty mark and the
// turning ray behind the next level; a tap on an open level starts its battle.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/progression/MapManager.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TextMesh;
class Transform;
} // namespace engine

class TheButtonLevel : public engine::Component {
public:
    MapManager::InfoLevel* thisLevelData = nullptr;
    engine::SpriteRenderer* thisSpriteRenderer = nullptr;
    engine::SpriteRenderer* thisDifficuftSpriteRenderer = nullptr;
    engine::GameObject* objRay = nullptr;
    engine::Transform* thisRayTran = nullptr;
    engine::Vector3 vRotaion; // degrees
    engine::TextMesh* txtText = nullptr;
    engine::Vector2 m_vMouseDown, m_vMouseUp; // world units

    void Init(MapManager::InfoLevel* level);
    // What a tap on the button does: the click sound, then the level's battle if it is open.
    void Press();

protected:
    void Awake() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    bool m_bPressed = false; // the press on this button was taken (no popup was open)
};
