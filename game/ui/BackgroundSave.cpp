#include "game/ui/BackgroundSave.h"

#include "engine/Input.h"
#include "engine/KeyValueStore.h"

void BackgroundSave::Update() {
    if (!engine::Input::GetFocusLost()) return;
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    if (store.HasUnsavedChanges()) store.Save();
}
