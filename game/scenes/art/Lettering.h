// Words drawn into a picture as strokes, for pictures that teach: capital letters, digits and
// a few signs (+ - / ! . : = < >), any other character a space.
#pragma once

#include <string_view>

#include "game/scenes/art/Canvas2D.h"

namespace scenes::paint {

// Width in pixels of `s` with capitals `cap` pixels tall.
float WordsWidth(std::string_view s, float cap);
// Draws `s` centred on (cx, cy); an `edge` with alpha above 0 rings every stroke, so the words
// read on any ground.
void Words(Canvas2D& cv, float cx, float cy, float cap, std::string_view s, Rgba fill, Rgba edge = {0, 0, 0, 0});
// The same, starting at x.
void WordsFrom(Canvas2D& cv, float x, float cy, float cap, std::string_view s, Rgba fill, Rgba edge = {0, 0, 0, 0});

} // namespace scenes::paint
