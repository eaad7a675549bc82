// The textures of sprites under the software renderer, one per look: the size, mirroring, angle
// and (for a tint that holds still) tint a sprite is drawn with. That renderer blits an
// unscaled, unturned, untinted texture several times faster than it scales, turns or tints
// one, so each look is resampled once (SpriteResample) and reused while it is drawn.
//
// Angles are rounded to steps that move the corner farthest from the pivot by about a pixel,
// so a turned look is off by half a pixel at most. Looks not drawn for kKeepFrames frames are
// dropped, and past kBudgetBytes the least recently drawn ones (never those of this frame, nor
// pinned ones: a pointer to a look stays valid while it is pinned).
//
// Once the looks of a scene have been made, making more allocates nothing: the textures of
// dropped looks (sized up to whole blocks of pixels) are kept for new looks of the same block
// size, the map's entries are reused, and the resample works in buffers kept here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdl/SpriteResample.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
struct Sprite;
}

namespace sdl {

class LookCache {
public:
    static constexpr int32_t kKeepFrames = 300;
    static constexpr size_t kBudgetBytes = size_t{12} << 20;
    // A tint is baked into a look once it has stayed the same this many frames.
    static constexpr int32_t kTintSettleFrames = 10;
    static constexpr uint32_t kNoTint = 0xffffffffu;

    // Texture sides are whole blocks of this many pixels, so a texture fits many looks.
    static constexpr int32_t kBlock = 8;
    // Textures of dropped looks kept for new ones, at most.
    static constexpr size_t kSpareBytes = size_t{2} << 20;

    struct Look {
        SDL_Texture* tex = nullptr;    // SDL_PIXELFORMAT_ARGB8888, texW x texH
        const uint8_t* data = nullptr; // the sprite pixels it was made from
        int32_t w = 0, h = 0;          // the picture, at the top-left of the texture
        int32_t texW = 0, texH = 0;
        int32_t left = 0, top = 0; // a turned look's top-left corner from the pivot, pixels
        bool turned = false;
        bool opaque = false; // every pixel fully covered
        size_t bytes = 0;
        int32_t lastFrame = 0;
        int32_t pins = 0; // a pinned look is never dropped
    };

    explicit LookCache(SDL_Renderer* renderer);
    ~LookCache();
    LookCache(const LookCache&) = delete;
    LookCache& operator=(const LookCache&) = delete;

    // The look of `sprite` drawn `w` x `h` pixels with its pivot `ox`, `oy` pixels from the
    // drawn rectangle's top-left corner, turned `degrees` clockwise about it and mirrored first;
    // `tint` (0xRRGGBBAA) is multiplied in, kNoTint for none. Null when the sprite has no pixels.
    Look* Get(const engine::Sprite& sprite, int32_t w, int32_t h, float ox, float oy, float degrees, bool flipX,
              bool flipY, uint32_t tint, int32_t frame);
    // True when every pixel of the sprite is the same, that colour in `rgba` (0xRRGGBBAA): such a
    // sprite is drawn as a flat quad, at any size. Remembered in the sprite itself.
    static bool Uniform(const engine::Sprite& sprite, uint32_t& rgba);
    // True once `owner` has been drawn with the same `tint` for kTintSettleFrames frames.
    bool TintSettled(const void* owner, uint32_t tint, int32_t frame);
    // Drops what the rules above say; call once a frame, after drawing.
    void Evict(int32_t frame);

    size_t size() const { return m_looks.size(); }

private:
    struct Key {
        const engine::Sprite* sprite;
        int32_t w, h;
        int32_t turn;  // angle step, 0 for unturned
        int32_t pivot; // quarter pixels, for turned looks only
        uint32_t tint;
        uint8_t flip; // bit 0: x, bit 1: y
        bool operator==(const Key& o) const {
            return sprite == o.sprite && w == o.w && h == o.h && turn == o.turn && pivot == o.pivot && tint == o.tint &&
                   flip == o.flip;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct TintState {
        uint32_t tint = 0;
        int32_t since = 0, seen = 0;
    };

    using Looks = std::unordered_map<Key, Look, KeyHash>;
    using Tints = std::unordered_map<const void*, TintState>;
    struct SpareTexture {
        SDL_Texture* tex;
        int32_t w, h;
    };

    void Drop(Looks::iterator it);
    Looks::iterator Insert(const Key& key);
    // A texture of exactly `w` x `h` pixels: a kept one, or a new one.
    SDL_Texture* TextureOfSize(int32_t w, int32_t h);
    void Keep(SDL_Texture* tex, int32_t w, int32_t h);
    void ReleaseLargeBuffers();

    SDL_Renderer* m_renderer;
    Looks m_looks;
    Tints m_tints;
    size_t m_bytes = 0;
    // Kept for reuse: map entries, textures, the resample's buffers and the upload's.
    std::vector<Looks::node_type> m_spareLooks;
    std::vector<Tints::node_type> m_spareTints;
    std::vector<SpareTexture> m_spareTextures;
    size_t m_spareBytes = 0;
    ResampledImage m_image;
    ResampleWork m_work;
    std::vector<uint32_t> m_upload;
    std::vector<std::pair<int32_t, Key>> m_idle;
};

} // namespace sdl
