// The scene a screenshot shows, staged the same way wherever the picture is taken (the native
// `bulwark shot` and the browser page).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/foundation/TheEnumManager.h"
#include "game/ui/TheUIManager.h"

// The world, level and difficulty a shot shows: "world=2 level=7 difficulty=hard".
struct ShotPlace {
    int32_t world = 1, level = 1;
    TheEnumManager::DIFFICUFT difficulty = TheEnumManager::DIFFICUFT::Easy;
};

bool ParseShotPlace(const std::vector<std::string>& args, ShotPlace& place, std::string& error);

// On a booted game with its art made: opens `scene` at `place` as the game gets there, with
// `popup` alone over it when one is named, and lets the scene settle. Random choices start from
// a fixed seed, so the same scene gives the same picture.
void StageShot(const std::string& scene, const ShotPlace& place, std::optional<TheUIManager::SCREEN> popup);
