// The lookup of defender and enemy records (LIST_DEFENDER, LIST_ENEMY, GetDefenderData,
// GetEnemyData): one instance serves the whole run; a copy arriving with a later scene removes itself.
#pragma once

#include "engine/Component.h"
#include "game/foundation/CharacterLists.h"

class TheCharacterManager : public engine::Component, public CharacterLists {
public:
    TheCharacterManager() { m_usesUpdate = false; }

    static TheCharacterManager* Instance;

protected:
    void Awake() override;
    void OnDestroy() override;
};
