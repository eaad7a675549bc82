/*
 * Checks for lost focus every frame and writes pending progress when it happens.
 */
#include "game/ui/BackgroundSave.h"

#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "game/progression/EnemyJournal.h"

void BackgroundSave::Update() {
    if (!engine::Input::GetFocusLost()) return;
    EnemyJournal::Save();
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    // Checked after the journal is saved, so anything that step leaves unsaved in the store is
    // written too.
    if (store.HasUnsavedChanges()) store.Save();
}
