/*
 * Marks a build spot with the level's sprite and passes nearby background clicks to the battle
 * controller, which gets the spot itself as argument. Clicks are heard only between OnEnable and
 * OnDisable, and POS needs the transform cached in Awake.
 */
#include "game/battle/ThePlayerPos.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/TheEventManager.h"
#include "game/foundation/Require.h"

void ThePlayerPos::Awake() { thisTranform = &transform(); }

void ThePlayerPos::Start() {
    sprSpriteRenderder = GetComponent<engine::SpriteRenderer>();
    if (!sprSpriteRenderder) return;
    if (const ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel"))
        sprSpriteRenderder->sprite = engine::Resources::LoadSprite(level->sprPlayerPos);
}

void ThePlayerPos::OnEnable() {
    m_connections = {TheEventManager::OnClickBG.Connect(this, &ThePlayerPos::HandleClickBG)};
}

void ThePlayerPos::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

engine::Vector2 ThePlayerPos::POS() const { return thisTranform->position().xy(); }

void ThePlayerPos::HandleClickBG(engine::Vector2 pos) {
    // Exactly 0.5 units away is already a miss: an offset of (0.3, 0.3) is about 0.42 and selects
    // the spot, (0.3, 0.4) does not.
    if (engine::Vector2::Distance(pos, POS()) >= 0.5f) return;
    if (Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay")) gameplay->ClickPlayerPos(this);
}
