// Small helpers that lay out widgets the way the scenes use them (canvas units, origin at the
// canvas centre, y up).
#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
class Button;
class Image;
class Text;
class Canvas;
} // namespace engine

namespace scenes::ui {

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 pos = {});
engine::Canvas* MakeCanvas(engine::GameObject* go, int32_t sortingOrder);
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                         const std::string& sprite, engine::Color color = engine::Color::white());
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                       const std::string& text, int32_t fontSize = 36, engine::Color color = engine::Color::white());
// A popup board of `size` framed by corner and edge pieces, so the frame keeps its width and
// its corners their roundness at any size. The image returned is the board's fill.
engine::Image* MakeBoard(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                         engine::Vector2 size);
// A button with a background image and a child label "Text".
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size, const std::string& sprite, const std::string& label = "",
                           int32_t fontSize = 34);

} // namespace scenes::ui
