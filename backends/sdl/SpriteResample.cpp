/*
 * Makes a picture of exactly the drawn size, angle and tint from straight-alpha RGBA bytes, as
 * 32-bit ARGB pixels that need no further scaling. Large sources are first halved until neither
 * side is more than twice the target, then sampled bilinearly, either upright or turned about a
 * pivot, and tinted last. Colours are mixed premultiplied by alpha and divided back afterwards.
 * The caller's ResampleWork holds the sample positions and halved pictures, so repeated calls can
 * reuse its memory.
 */
#include "sdl/SpriteResample.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {

// A view that owns nothing: rows run top to bottom without padding, four bytes a pixel, and the
// bytes must outlive it.
struct Source {
    const uint8_t* px;
    int32_t w, h;
};

// Premultiplied colour of one pixel, 0..255 per channel.
struct Premul {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    // Colour counts in proportion to alpha, so the hidden colour of transparent pixels does not
    // bleed in. Opaque red and a transparent pixel at weight 0.5 each give r = 127.5 and a =
    // 127.5; dividing back yields full red at half alpha, not dark red.
    void Add(const uint8_t* p, float weight) {
        const float wa = weight * static_cast<float>(p[3]) * (1.f / 255.f);
        r += static_cast<float>(p[0]) * wa;
        g += static_cast<float>(p[1]) * wa;
        b += static_cast<float>(p[2]) * wa;
        a += static_cast<float>(p[3]) * weight;
    }
};

// Clamping comes before the rounding half, so the largest value is 255.5, which still cuts to 255
// instead of wrapping.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f) + 0.5f); }

uint32_t ToArgb(const Premul& c) {
    // An alpha that would round to 0 gives an all-zero pixel, which also keeps the division below
    // away from 0.
    if (c.a < 0.5f) return 0;
    const float k = 255.f / c.a;
    return static_cast<uint32_t>(ToByte(c.a)) << 24 | static_cast<uint32_t>(ToByte(c.r * k)) << 16 |
           static_cast<uint32_t>(ToByte(c.g * k)) << 8 | ToByte(c.b * k);
}

// Which sides a box-filter pass halves.
struct Halves {
    bool x = false, y = false;
};

// Halves the width and/or height with a box filter; straight alpha in and out.
void Halve(const Source& s, Halves halves, std::vector<uint8_t>& out) {
    const bool halfX = halves.x, halfY = halves.y;
    // Odd sizes round up: 5 columns become 3, and the last one reads column 4 twice through the
    // clamp below.
    const int32_t w = halfX ? (s.w + 1) / 2 : s.w, h = halfY ? (s.h + 1) / 2 : s.h;
    out.resize(static_cast<size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t x0 = halfX ? 2 * x : x, y0 = halfY ? 2 * y : y;
            const int32_t x1 = halfX ? std::min(x0 + 1, s.w - 1) : x0, y1 = halfY ? std::min(y0 + 1, s.h - 1) : y0;
            Premul c;
            // A side that is not halved has both its indices equal and reads the same pixel twice,
            // so the four weights of 0.25 add up to 1 in every case.
            for (int32_t yy : {y0, y1})
                for (int32_t xx : {x0, x1}) c.Add(&s.px[(static_cast<size_t>(yy) * s.w + xx) * 4], 0.25f);
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            const float k = c.a > 0.f ? 255.f / c.a : 0.f;
            o[0] = ToByte(c.r * k);
            o[1] = ToByte(c.g * k);
            o[2] = ToByte(c.b * k);
            o[3] = ToByte(c.a);
        }
}

void Taps(int32_t n, int32_t m, std::vector<ResampleTap>& taps) {
    taps.resize(static_cast<size_t>(n));
    const float k = static_cast<float>(m) / static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i) {
        // Lines up pixel centres rather than corners. For 4 source pixels onto 2, k is 2 and s is
        // 0.5 then 2.5, mixing pixels 0 and 1, then 2 and 3, evenly. For 2 onto 4, the first s is
        // -0.25 and both indices clamp to 0, so the edge pixel is repeated.
        const float s = (static_cast<float>(i) + 0.5f) * k - 0.5f;
        const float f = std::floor(s);
        const auto i0 = static_cast<int32_t>(f);
        taps[static_cast<size_t>(i)] = {std::clamp(i0, 0, m - 1), std::clamp(i0 + 1, 0, m - 1), s - f};
    }
}

// Positions are worked out once per column and row, then shared by all pixels. Expects out.argb to
// be sized already. A flip only reads the positions backwards.
void Straight(const Source& s, const ResampleSpec& spec, ResampledImage& out, ResampleWork& work) {
    std::vector<ResampleTap>& tx = work.tapsX;
    std::vector<ResampleTap>& ty = work.tapsY;
    Taps(spec.width, s.w, tx);
    Taps(spec.height, s.h, ty);
    bool opaque = true;
    for (int32_t y = 0; y < spec.height; ++y) {
        const ResampleTap& v = ty[static_cast<size_t>(spec.flipY ? spec.height - 1 - y : y)];
        const uint8_t* row0 = &s.px[static_cast<size_t>(v.i0) * s.w * 4];
        const uint8_t* row1 = &s.px[static_cast<size_t>(v.i1) * s.w * 4];
        uint32_t* dst = &out.argb[static_cast<size_t>(y) * spec.width];
        for (int32_t x = 0; x < spec.width; ++x) {
            const ResampleTap& u = tx[static_cast<size_t>(spec.flipX ? spec.width - 1 - x : x)];
            Premul c;
            c.Add(row0 + u.i0 * 4, (1.f - u.t) * (1.f - v.t));
            c.Add(row0 + u.i1 * 4, u.t * (1.f - v.t));
            c.Add(row1 + u.i0 * 4, (1.f - u.t) * v.t);
            c.Add(row1 + u.i1 * 4, u.t * v.t);
            dst[x] = ToArgb(c);
            opaque = opaque && (dst[x] >> 24) == 255;
        }
    }
    out.opaque = opaque;
}

// Pixels outside the source count as transparent, so a turned picture gets soft edges.
Premul SampleSoft(const Source& s, float x, float y) {
    // Pixel centres lie at halves, so x = 0 falls midway between pixel 0 and the missing one to
    // its left, and the edge gets half its alpha.
    const float fx = std::floor(x - 0.5f), fy = std::floor(y - 0.5f);
    const float tx = x - 0.5f - fx, ty = y - 0.5f - fy;
    const auto x0 = static_cast<int32_t>(fx), y0 = static_cast<int32_t>(fy);
    Premul c;
    for (int32_t j = 0; j < 2; ++j) {
        const int32_t yy = y0 + j;
        if (yy < 0 || yy >= s.h) continue;
        const float wy = j ? ty : 1.f - ty;
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t xx = x0 + i;
            if (xx < 0 || xx >= s.w) continue;
            c.Add(&s.px[(static_cast<size_t>(yy) * s.w + xx) * 4], wy * (i ? tx : 1.f - tx));
        }
    }
    return c;
}

// Works in coordinates with the pivot at the origin and y downwards, so positive degrees turn
// clockwise. left and top give the box's corner relative to the pivot; on the upright path they
// stay 0.
void Turned(const Source& s, const ResampleSpec& spec, ResampledImage& out) {
    const float rad = spec.degrees * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    const auto w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    // The bounding box of the turned rectangle around the pivot.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float cx : {0.f, w})
        for (float cy : {0.f, h}) {
            const float dx = cx - spec.pivotX, dy = cy - spec.pivotY;
            const float rx = dx * cs - dy * sn, ry = dx * sn + dy * cs;
            x0 = std::min(x0, rx);
            x1 = std::max(x1, rx);
            y0 = std::min(y0, ry);
            y1 = std::max(y1, ry);
        }
    // A corner a rounding error past a pixel edge does not widen the box.
    constexpr float kSnap = 1e-3f;
    out.left = static_cast<int32_t>(std::floor(x0 + kSnap));
    out.top = static_cast<int32_t>(std::floor(y0 + kSnap));
    out.width = static_cast<int32_t>(std::ceil(x1 - kSnap)) - out.left;
    out.height = static_cast<int32_t>(std::ceil(y1 - kSnap)) - out.top;
    out.argb.assign(static_cast<size_t>(out.width) * out.height, 0u);
    const float kx = static_cast<float>(s.w) / w, ky = static_cast<float>(s.h) / h;
    for (int32_t y = 0; y < out.height; ++y) {
        const float dy = static_cast<float>(out.top + y) + 0.5f;
        for (int32_t x = 0; x < out.width; ++x) {
            const float dx = static_cast<float>(out.left + x) + 0.5f;
            // Back from the screen to the unturned rectangle, then into the source.
            float px = dx * cs + dy * sn + spec.pivotX, py = -dx * sn + dy * cs + spec.pivotY;
            // The margin of one pixel keeps the soft rim that SampleSoft can still reach. Anything
            // farther out stays at the zero it was filled with.
            if (px < -1.f || py < -1.f || px > w + 1.f || py > h + 1.f) continue;
            // Flipping after the turn is undone mirrors the picture inside its own rectangle and
            // leaves the turned outline where it was.
            if (spec.flipX) px = w - px;
            if (spec.flipY) py = h - py;
            out.argb[static_cast<size_t>(y) * out.width + x] = ToArgb(SampleSoft(s, px * kx, py * ky));
        }
    }
    out.opaque = false;
}

// Integer scaling that rounds down: 200 tinted by 128 gives 200 * 128 / 255 = 100, while 255
// leaves a channel unchanged. Opacity is worked out afresh, since a tint's alpha can end it.
void Tint(ResampledImage& img, uint32_t rgba) {
    const uint32_t k[4] = {rgba >> 24, (rgba >> 16) & 255u, (rgba >> 8) & 255u, rgba & 255u}; // r, g, b, a
    bool opaque = true;
    for (uint32_t& p : img.argb) {
        const uint32_t a = (p >> 24) * k[3] / 255u, r = ((p >> 16) & 255u) * k[0] / 255u;
        const uint32_t g = ((p >> 8) & 255u) * k[1] / 255u, b = (p & 255u) * k[2] / 255u;
        p = a ? (a << 24 | r << 16 | g << 8 | b) : 0u;
        opaque = opaque && a == 255u;
    }
    img.opaque = opaque;
}

} // namespace

ResampledImage Resample(const uint8_t* rgba, int32_t srcW, int32_t srcH, const ResampleSpec& spec) {
    ResampledImage out;
    ResampleWork work;
    Resample(rgba, srcW, srcH, spec, out, work);
    return out;
}

void Resample(const uint8_t* rgba, int32_t srcW, int32_t srcH, const ResampleSpec& spec, ResampledImage& out,
              ResampleWork& work) {
    // The result is reset before the input is checked, so a missing picture or an empty size
    // leaves a 0 x 0 image, not the previous one.
    out.width = out.height = out.left = out.top = 0;
    out.opaque = false;
    out.argb.clear();
    if (!rgba || srcW <= 0 || srcH <= 0 || spec.width <= 0 || spec.height <= 0) return;
    Source s{rgba, srcW, srcH};
    // Bilinear sampling mixes only two pixels per side and would skip some beyond a 2:1 reduction.
    // From 1000 to 100 the width goes 500, 250, 125 and stops, as 125 is within 200. Each side
    // halves only while it is too large, and k alternates the two buffers.
    for (int k = 0; s.w > 2 * spec.width || s.h > 2 * spec.height; k ^= 1) {
        std::vector<uint8_t>& reduced = work.reduced[k]; // never the one `s` reads
        Halve(s, {.x = s.w > 2 * spec.width, .y = s.h > 2 * spec.height}, reduced);
        // The right side is evaluated from the old s before the assignment, so these sizes agree
        // with the ones Halve just wrote.
        s = {reduced.data(), s.w > 2 * spec.width ? (s.w + 1) / 2 : s.w, s.h > 2 * spec.height ? (s.h + 1) / 2 : s.h};
    }
    if (spec.degrees == 0.f) {
        out.width = spec.width;
        out.height = spec.height;
        out.argb.resize(static_cast<size_t>(out.width) * out.height);
        Straight(s, spec, out, work);
    } else {
        Turned(s, spec, out);
    }
    if (spec.tint != 0xffffffffu) Tint(out, spec.tint);
}

} // namespace sdl
