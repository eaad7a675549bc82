// Players for the simulator. A bot looks at what the screen shows and acts through
// PlayerActions only; it never draws random numbers or reads the clock, so a seed fixes a run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

struct LevelDefinition;
struct LevelRoad;

class Bot {
public:
    virtual ~Bot() = default;
    // Called before every frame of the battle.
    virtual void Act(const LevelDefinition& level) = 0;
};

std::unique_ptr<Bot> MakeBot(const std::string& name);
std::vector<std::string> BotNames();

// Length of `road` within `range` of a spot: where a defender there gets the most shots.
float RoadInRange(engine::Vector2 spot, float range, const LevelRoad& road);
