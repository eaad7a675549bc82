/*
 * A small software painter for the game's generated pictures. Most shapes describe themselves as a
 * signed distance function; Shape evaluates it at the pixel centres of a bounding box, turns the
 * distance into edge coverage and passes that to Blend, which composites onto the RGBA bytes.
 * Later shapes therefore cover earlier ones, and call order is layer order. The paint helpers add
 * repeatable noise and a burst built from the same shapes, with the seed as their sole source of
 * variation.
 */
#include "game/scenes/art/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scenes {

using paint::Clamp01;
using Rgba = Canvas2D::Rgba;

namespace paint {
namespace {

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

float Hash01(uint32_t a, uint32_t b, uint32_t seed) {
    // Keeping 24 bits lets the integer fit a float exactly, and dividing by the largest such value
    // gives 0 to 1 with both ends included.
    return static_cast<float>(Hash(a * 73856093U ^ b * 19349663U ^ seed * 83492791U) & 0xffffff) / 16777215.f;
}

float ValueNoise(float x, float y, float cell, uint32_t seed) {
    float fx = x / cell, fy = y / cell;
    // The offset keeps cell numbers positive down to 4096 cells left of the origin. With a cell of
    // 8, x = -4 gives fx = -0.5, cell 4095 and tx = 0.5.
    auto ix = static_cast<uint32_t>(static_cast<int32_t>(std::floor(fx)) + 4096);
    auto iy = static_cast<uint32_t>(static_cast<int32_t>(std::floor(fy)) + 4096);
    float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
    // Smoothing the fraction makes the slope zero at cell borders, so no creases show along the
    // grid.
    tx = tx * tx * (3.f - 2.f * tx);
    ty = ty * ty * (3.f - 2.f * ty);
    float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Drawn for a picture 100 * s pixels on a side, centred at 50 * s. Outline points alternate
// between a tip at radius 38 to 46 and a notch at 22, so 8 spikes make 16 points 22.5 degrees
// apart. The first disc has the notch radius and joins the spikes into one body.
void Burst(Canvas2D& cv, float s, Rgba outer, Rgba inner, int32_t spikes, uint32_t seed) {
    float c = 50.f * s;
    std::vector<float> pts;
    for (int32_t i = 0; i < spikes * 2; ++i) {
        float a = kPi * static_cast<float>(i) / static_cast<float>(spikes);
        float r = (i % 2 ? 22.f : 38.f + 8.f * Hash01(static_cast<uint32_t>(i), 5, seed)) * s;
        pts.push_back(c + std::cos(a) * r);
        pts.push_back(c + std::sin(a) * r);
    }
    cv.Polygon(pts, outer);
    cv.Circle(c, c, 22.f * s, Mix(outer, inner, 0.5f));
    cv.Circle(c, c, 13.f * s, inner);
}

} // namespace paint

namespace {

// Runs `shape(x, y)` (a signed distance in pixels, negative inside) over a bounding box.
template <class F>
void Shape(Canvas2D& cv, float x0, float y0, float x1, float y1, Rgba c, F sdf) {
    // The box is widened by a pixel for the soft edge and clipped to the canvas; a shape wholly
    // outside leaves an empty range and draws nothing.
    int32_t ax = std::max(0, static_cast<int32_t>(std::floor(x0)) - 1);
    int32_t ay = std::max(0, static_cast<int32_t>(std::floor(y0)) - 1);
    int32_t bx = std::min(cv.width - 1, static_cast<int32_t>(std::ceil(x1)) + 1);
    int32_t by = std::min(cv.height - 1, static_cast<int32_t>(std::ceil(y1)) + 1);
    for (int32_t y = ay; y <= by; ++y)
        for (int32_t x = ax; x <= bx; ++x) {
            float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Coverage falls from 1 to 0 across one pixel: a centre half a pixel inside gets 1,
            // one on the outline 0.5, and one half a pixel outside 0.
            float cov = Clamp01(0.5f - d);
            if (cov > 0.f) cv.Blend(x, y, c, cov);
        }
}

} // namespace

// Source-over blending on colours that are not premultiplied, hence the division by the resulting
// alpha. Half-transparent red over opaque blue gives oa = 1 and red and blue of 0.5, stored as
// 128. Pixels off the canvas are ignored.
void Canvas2D::Blend(int32_t x, int32_t y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    float sa = Clamp01(c.a * coverage);
    float da = p[3] / 255.f;
    float oa = sa + da * (1.f - sa);
    // Both layers are fully transparent here, and going on would divide by zero.
    if (oa <= 0.f) return;
    auto mixc = [&](uint8_t d, float s) {
        float v = (s * sa + (d / 255.f) * da * (1.f - sa)) / oa;
        return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f);
    };
    p[0] = mixc(p[0], c.r);
    p[1] = mixc(p[1], c.g);
    p[2] = mixc(p[2], c.b);
    p[3] = static_cast<uint8_t>(oa * 255.f + 0.5f);
}

// Overwrites the pixels, alpha included, so a transparent colour clears the canvas.
void Canvas2D::Fill(Rgba c) {
    const uint8_t px[4] = {static_cast<uint8_t>(Clamp01(c.r) * 255.f), static_cast<uint8_t>(Clamp01(c.g) * 255.f),
                           static_cast<uint8_t>(Clamp01(c.b) * 255.f), static_cast<uint8_t>(Clamp01(c.a) * 255.f)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

void Canvas2D::Circle(float cx, float cy, float r, Rgba c) {
    Shape(*this, cx - r, cy - r, cx + r, cy + r, c,
          [=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; });
}

// `r` is the middle of the band and `t` its full width: r = 20 and t = 4 paint from 18 to 22.
void Canvas2D::Ring(float cx, float cy, float r, float t, Rgba c) {
    Shape(*this, cx - r - t, cy - r - t, cx + r + t, cy + r + t, c, [=](float x, float y) {
        return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - t * 0.5f;
    });
}

void Canvas2D::Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    Shape(*this, cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        // An approximate distance, exact when the radii are equal. Scaling by the smaller radius
        // keeps the edge sharp on the short axis and makes it softer towards the ends of the long
        // one. Both radii divide, so neither may be zero.
        return (std::sqrt(nx * nx + ny * ny) - 1.f) * std::min(rx, ry);
    });
}

void Canvas2D::Box(float x0, float y0, float x1, float y1, float radius, Rgba c) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The half sizes shrink by the radius and the distance gives it back, which rounds the
    // corners. For a 20 by 10 box with radius 2, hx = 8 and hy = 3; the middle of the right side
    // has qx = 2, so its distance is 0. Keep the radius within half the shorter side, or these go
    // negative.
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    Shape(*this, x0, y0, x1, y1, c, [=](float x, float y) {
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
    });
}

void Canvas2D::Line(float x0, float y0, float x1, float y1, float t, Rgba c) {
    float r = t * 0.5f;
    Shape(*this, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
          [=](float x, float y) {
              float px = x - x0, py = y - y0, dx = x1 - x0, dy = y1 - y0;
              float len2 = dx * dx + dy * dy;
              // Clamping to the segment gives the line round ends, and a line of no length becomes
              // a dot of diameter `t`.
              float h = len2 > 0.f ? Clamp01((px * dx + py * dy) / len2) : 0.f;
              float ex = px - dx * h, ey = py - dy * h;
              return std::sqrt(ex * ex + ey * ey) - r;
          });
}

// Takes x, y pairs and closes the outline itself by starting `j` at the last point. Fewer than
// three points draw nothing.
void Canvas2D::Polygon(const std::vector<float>& xy, Rgba c) {
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    Shape(*this, x0, y0, x1, y1, c, [&](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
            // Even-odd test: the point is inside if a ray towards larger x crosses an odd number
            // of edges, so doubly overlapped areas stay empty. The first condition skips
            // horizontal edges, which keeps the division from meeting zero.
            if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx) inside = !inside;
            float dx = ax - bx, dy = ay - by, px = x - bx, py = y - by;
            float len2 = dx * dx + dy * dy;
            float h = len2 > 0.f ? Clamp01((px * dx + py * dy) / len2) : 0.f;
            float ex = px - dx * h, ey = py - dy * h;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
        return inside ? -best : best;
    });
}

void Canvas2D::Star(float cx, float cy, float r, Rgba c) {
    std::vector<float> pts;
    for (int32_t i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, the first at (cx, cy - r), alternate between the full
        // radius and 0.45 of it.
        float a = -paint::kPi * 0.5f + paint::kPi * static_cast<float>(i) / 5.f;
        float rr = i % 2 ? r * 0.45f : r;
        pts.push_back(cx + std::cos(a) * rr);
        pts.push_back(cy + std::sin(a) * rr);
    }
    Polygon(pts, c);
}

} // namespace scenes
