// A popup manager for tests that build part of a scene: one panel per popup identifier, in
// identifier order, each an empty hidden object unless `build` makes the real one.
#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/foundation/TheEnumManager.h"
#include "game/ui/TheUIManager.h"

namespace test_support {

// Returns the panel for a popup, or null for an empty stand-in.
using PopupBuilder = std::function<engine::GameObject*(TheUIManager::SCREEN, engine::GameObject* root)>;

inline TheUIManager* MakePopupManager(const PopupBuilder& build = {}) {
    engine::BuildScope scope; // the manager checks its registry when it wakes
    engine::GameObject* root = engine::CreateObject("UI");
    auto* ui = root->AddComponent<TheUIManager>();
    for (int32_t i = 0; i < TheEnumManager::Count<TheUIManager::SCREEN>; ++i) {
        const auto screen = static_cast<TheUIManager::SCREEN>(i);
        engine::GameObject* panel = build ? build(screen, root) : nullptr;
        if (!panel) {
            panel = engine::CreateObject(TheEnumManager::Name(screen), root);
            panel->SetActive(false);
        }
        ui->LIST_POP_UP.push_back({screen, panel});
    }
    return ui;
}

} // namespace test_support
