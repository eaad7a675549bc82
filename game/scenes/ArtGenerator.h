// The game's pictures, drawn by code: every sprite of the asset catalogue gets its pixels here
// (plain RGBA, rows top to bottom), so the window needs no image files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenes {

// One picture being drawn. Coordinates are pixels, y down; colours are 0..1 and blend over.
struct Canvas2D {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Canvas2D(int32_t w, int32_t h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    struct Rgba {
        float r, g, b, a = 1.f;
    };
    void Blend(int32_t x, int32_t y, Rgba c, float coverage);
    void Fill(Rgba c);
    void Circle(float cx, float cy, float radius, Rgba c);
    void Ring(float cx, float cy, float radius, float thickness, Rgba c);
    void Ellipse(float cx, float cy, float rx, float ry, Rgba c);
    // A rectangle with rounded corners (radius 0: sharp), from (x0, y0) to (x1, y1).
    void Box(float x0, float y0, float x1, float y1, float radius, Rgba c);
    // A thick segment with round ends.
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    // A convex or concave polygon, points in order.
    void Polygon(const std::vector<float>& xy, Rgba c);
};

// Pixels for the catalogue entry at `path` of the given size; empty when the path is unknown.
std::vector<uint8_t> DrawSprite(const std::string& path, int32_t width, int32_t height);

// Fills every catalogue sprite with its picture (registering each path again with pixels).
void GenerateArt();

}  // namespace scenes
