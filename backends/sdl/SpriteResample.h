// Sprite pixels brought to the size, mirroring and angle they are drawn at, for the software
// renderer: it blits an image of the final size fast, but scales and turns through temporary
// surfaces on every call, so the renderer resamples each look once and keeps it.
#pragma once

#include <cstdint>
#include <vector>

namespace sdl {

struct ResampledImage {
    int32_t width = 0, height = 0;
    // Where the image's top-left pixel lies from the pivot, in pixels (turned images only).
    int32_t left = 0, top = 0;
    bool opaque = false;        // every pixel fully covered
    std::vector<uint32_t> argb; // 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888), rows top to bottom
};

struct ResampleSpec {
    int32_t width = 0, height = 0;     // drawn size in pixels
    float pivotX = 0.f, pivotY = 0.f;  // pixels from the drawn rectangle's top-left corner
    float degrees = 0.f;               // clockwise on screen, about the pivot
    bool flipX = false, flipY = false; // mirrored inside the rectangle, before turning
    uint32_t tint = 0xffffffffu;       // 0xRRGGBBAA multiplied into every pixel
};

// Bilinear taps along one axis: the drawn pixel `i` of `n` reads source pixels `i0` and `i1`
// (clamped to the edge) of `m`, the second with weight `t`.
struct ResampleTap {
    int32_t i0, i1;
    float t;
};

// The buffers a resample works in. Kept by the caller between calls, so resampling allocates
// nothing once they have grown to the largest look.
struct ResampleWork {
    std::vector<uint8_t> reduced[2];
    std::vector<ResampleTap> tapsX, tapsY;
};

// `rgba`: srcW * srcH * 4 bytes (r, g, b, a straight alpha), rows top to bottom. Filtering is
// bilinear on premultiplied colour, after halving the source while it is more than twice the
// drawn size. Unturned images keep their edges (width x height exactly); turned ones get a
// bounding box with soft edges.
ResampledImage Resample(const uint8_t* rgba, int32_t srcW, int32_t srcH, const ResampleSpec& spec);
// The same into `out`, whose buffer is reused, with the caller's working buffers.
void Resample(const uint8_t* rgba, int32_t srcW, int32_t srcH, const ResampleSpec& spec, ResampledImage& out,
              ResampleWork& work);

} // namespace sdl
