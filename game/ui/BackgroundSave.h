// When the window loses the player's focus, as a phone game going to the background, the enemy
// kinds met in the battle and whatever the store still holds unsaved (a save that failed
// before) are written. Every scene has it (it
// lives on the popup manager's object); the battle pauses itself on the same event.
#pragma once

#include "engine/Component.h"

class BackgroundSave : public engine::Component {
protected:
    void Update() override;
};
