/*
 * Keeps sprites as ready-made SDL textures, one for each combination of size, angle, flip and tint
 * asked for. Get finds or makes a look, and Evict drops those idle too long or over the memory
 * budget. Dropped textures and map entries go to spare lists, from which later looks are made
 * without new allocations. The cache owns looks and spares alike and destroys them at its end, so
 * the renderer must still exist then.
 */
#include "sdl/LookCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Resources.h"
#include "sdl/SpriteResample.h"

namespace sdl {

namespace {

constexpr float kPi = 3.14159265f;

int32_t Round(float v) { return static_cast<int32_t>(std::lround(v)); }

// Keeps a map entry for reuse while there is room reserved for it.
template <class Node>
void Spare(std::vector<Node>& spares, Node node) {
    // Past the reserved room the node is simply freed, so the list itself does not reallocate.
    if (spares.size() < spares.capacity()) spares.push_back(std::move(node));
}

// Rounds up to whole blocks: if a block were 32, 33 would become 64 and 64 would stay. Looks of
// nearly equal size thus get equal textures, which TextureOfSize needs for its exact match.
int32_t Blocks(int32_t v) { return (v + LookCache::kBlock - 1) / LookCache::kBlock * LookCache::kBlock; }

} // namespace

LookCache::LookCache(SDL_Renderer* renderer) : m_renderer(renderer) {
    m_spareLooks.reserve(1024);
    m_spareTints.reserve(1024);
    // The same 1024 is the limit in Keep, so this list stays within its reservation.
    m_spareTextures.reserve(1024);
    m_idle.reserve(1024);
}

size_t LookCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.sprite);
    for (uint32_t v : {static_cast<uint32_t>(k.w), static_cast<uint32_t>(k.h), static_cast<uint32_t>(k.turn),
                       static_cast<uint32_t>(k.pivot), k.tint, static_cast<uint32_t>(k.flip)})
        h = h * 1000003u ^ v;
    return h;
}

LookCache::~LookCache() {
    for (auto& [key, look] : m_looks) SDL_DestroyTexture(look.tex);
    for (const SpareTexture& t : m_spareTextures) SDL_DestroyTexture(t.tex);
}

// The key must not be in the map yet. A spare node's key can be changed only while it is outside
// the map, and the fresh Look makes Get treat the entry as new.
LookCache::Looks::iterator LookCache::Insert(const Key& key) {
    if (m_spareLooks.empty()) return m_looks.try_emplace(key).first;
    Looks::node_type node = std::move(m_spareLooks.back());
    m_spareLooks.pop_back();
    node.key() = key;
    node.mapped() = Look{};
    return m_looks.insert(std::move(node)).position;
}

SDL_Texture* LookCache::TextureOfSize(int32_t w, int32_t h) {
    for (size_t i = m_spareTextures.size(); i-- > 0;) {
        const SpareTexture t = m_spareTextures[i];
        if (t.w != w || t.h != h) continue;
        // The last spare fills the gap, so nothing has to shift. The texture still holds its old
        // picture, which the caller must overwrite completely.
        m_spareTextures[i] = m_spareTextures.back();
        m_spareTextures.pop_back();
        m_spareBytes -= static_cast<size_t>(w) * h * 4;
        return t.tex;
    }
    return SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
}

// Takes over the texture, which ends up pooled or destroyed; the caller must not use it
// afterwards.
void LookCache::Keep(SDL_Texture* tex, int32_t w, int32_t h) {
    if (!tex) return;
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    // Past the room kept, the oldest spare goes first.
    while (!m_spareTextures.empty() && (m_spareBytes + bytes > kSpareBytes || m_spareTextures.size() == 1024)) {
        const SpareTexture old = m_spareTextures.front();
        m_spareTextures.erase(m_spareTextures.begin());
        m_spareBytes -= static_cast<size_t>(old.w) * old.h * 4;
        SDL_DestroyTexture(old.tex);
    }
    // Bigger than the whole allowance, so it would not fit even in an empty pool.
    if (bytes > kSpareBytes) {
        SDL_DestroyTexture(tex);
        return;
    }
    m_spareTextures.push_back({tex, w, h});
    m_spareBytes += bytes;
}

LookCache::Look* LookCache::Get(const engine::Sprite& sprite, int32_t w, int32_t h, float ox, float oy, float degrees,
                                bool flipX, bool flipY, uint32_t tint, int32_t frame) {
    if (w <= 0 || h <= 0 || sprite.width <= 0 || sprite.height <= 0 ||
        sprite.rgba.size() < static_cast<size_t>(sprite.width) * sprite.height * 4)
        return nullptr;
    // The distance from the pivot to the farthest corner: for 40x30 turned about its centre,
    // hypot(20, 15) = 25.
    const float reach = std::hypot(std::max(ox, static_cast<float>(w) - ox), std::max(oy, static_cast<float>(h) - oy));
    // One step for each pixel of the circle that corner travels: 2 * pi * 25 = 157.08 gives 158
    // steps, so neighbouring steps differ by less than a pixel.
    const int32_t steps = std::max(16, static_cast<int32_t>(std::ceil(2.f * kPi * reach)));
    float turns = std::fmod(degrees / 360.f, 1.f);
    if (turns < 0.f) turns += 1.f;
    // With 158 steps, -90 degrees becomes 0.75 of a turn, 118.5, and so step 119. 359.9 degrees
    // rounds to 158, which the remainder brings back to 0, the upright look.
    const int32_t turn = Round(turns * static_cast<float>(steps)) % steps;
    // The pivot counts only for a turned look and in quarter pixels, so 20.0 and 20.1 share one;
    // upright looks are shared whatever the pivot.
    const Key key{&sprite,
                  w,
                  h,
                  turn,
                  turn ? (Round(ox * 4.f) << 16) ^ Round(oy * 4.f) : 0,
                  tint,
                  static_cast<uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    auto it = m_looks.find(key);
    if (it == m_looks.end()) it = Insert(key);
    Look& look = it->second;
    // Evict spares looks of the current frame, so the returned pointer outlasts an Evict with the
    // same frame number.
    look.lastFrame = frame;
    if (look.tex && look.data == sprite.rgba.data()) return &look;
    if (look.tex) { // the sprite was registered again with new pixels
        Keep(look.tex, look.texW, look.texH);
        // Taken off here because the new texture's bytes are added below; the entry can then also
        // be removed on failure without further accounting.
        m_bytes -= look.bytes;
        look.tex = nullptr;
    }
    ResampleSpec spec;
    spec.width = w;
    spec.height = h;
    spec.pivotX = ox;
    spec.pivotY = oy;
    // The angle of the step, not the one asked for, since other angles that round to this step get
    // the same picture.
    spec.degrees = turn ? 360.f * static_cast<float>(turn) / static_cast<float>(steps) : 0.f;
    spec.flipX = flipX;
    spec.flipY = flipY;
    spec.tint = tint;
    const ResampledImage& img = m_image;
    Resample(sprite.rgba.data(), sprite.width, sprite.height, spec, m_image, m_work);
    const int32_t texW = Blocks(img.width), texH = Blocks(img.height);
    SDL_Texture* tex = img.argb.empty() ? nullptr : TextureOfSize(texW, texH);
    // An entry without a texture must not stay in the map. Its bytes are not counted yet, and the
    // next Get tries again.
    if (!tex) {
        Spare(m_spareLooks, m_looks.extract(it));
        return nullptr;
    }
    // The picture at the top left, the rest of the blocks clear.
    m_upload.assign(static_cast<size_t>(texW) * texH, 0u);
    for (int32_t y = 0; y < img.height; ++y)
        std::copy_n(&img.argb[static_cast<size_t>(y) * img.width], img.width, &m_upload[static_cast<size_t>(y) * texW]);
    // The null rectangle replaces the whole texture, including what a reused one held before; the
    // pitch is in bytes.
    SDL_UpdateTexture(tex, nullptr, m_upload.data(), texW * 4);
    look.tex = tex;
    look.data = sprite.rgba.data();
    look.w = img.width;
    look.h = img.height;
    look.texW = texW;
    look.texH = texH;
    look.left = img.left;
    look.top = img.top;
    look.turned = turn != 0;
    look.opaque = img.opaque;
    look.bytes = static_cast<size_t>(texW) * texH * 4;
    m_bytes += look.bytes;
    ReleaseLargeBuffers();
    return &look;
}

// A large look (a background) is made once: its buffers are not worth keeping.
void LookCache::ReleaseLargeBuffers() {
    constexpr size_t kKeptBytes = size_t{1} << 20;
    auto release = [](auto& v) {
        // clear() would keep the capacity, so the buffer is swapped with an empty one. 512x512
        // pixels of 4 bytes come to exactly 1 MiB and are still kept.
        if (v.capacity() * sizeof(v[0]) > kKeptBytes) std::vector<std::decay_t<decltype(v[0])>>().swap(v);
    };
    release(m_upload);
    release(m_image.argb);
    release(m_work.reduced[0]);
    release(m_work.reduced[1]);
}

// Tells whether all pixels are alike, remembering the answer in the sprite until its pixel buffer
// has another address. `rgba` gets the first pixel even when the answer is false, but stays
// untouched if there are too few pixels.
bool LookCache::Uniform(const engine::Sprite& sprite, uint32_t& rgba) {
    const size_t bytes = static_cast<size_t>(std::max(0, sprite.width)) * std::max(0, sprite.height) * 4;
    if (bytes == 0 || sprite.rgba.size() < bytes) return false;
    engine::Sprite::Flatness& f = sprite.flatness;
    if (f.of != sprite.rgba.data()) {
        const uint8_t* p = sprite.rgba.data();
        f.of = p;
        f.uniform = true;
        for (size_t i = 4; i < bytes && f.uniform; i += 4) f.uniform = std::equal(p, p + 4, p + i);
        // First byte on top: 255, 128, 0, 255 gives 0xFF8000FF.
        f.rgba = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                 static_cast<uint32_t>(p[2]) << 8 | p[3];
    }
    rgba = f.rgba;
    return f.uniform;
}

bool LookCache::TintSettled(const void* owner, uint32_t tint, int32_t frame) {
    auto it = m_tints.find(owner);
    if (it == m_tints.end()) {
        if (m_spareTints.empty()) {
            it = m_tints.try_emplace(owner).first;
        } else {
            Tints::node_type node = std::move(m_spareTints.back());
            m_spareTints.pop_back();
            node.key() = owner;
            node.mapped() = TintState{};
            it = m_tints.insert(std::move(node)).position;
        }
    }
    TintState& s = it->second;
    // `seen` is 0 in a new entry, so its wait starts now even if the tint equals the initial
    // value. A tint changed at frame 100 settles at 100 + kTintSettleFrames, if it does not change
    // again.
    if (s.seen == 0 || s.tint != tint) {
        s.tint = tint;
        s.since = frame;
    }
    s.seen = frame;
    return frame - s.since >= kTintSettleFrames;
}

void LookCache::Drop(Looks::iterator it) {
    // Texture and size are read before the extraction, which takes the entry out of the map.
    Keep(it->second.tex, it->second.texW, it->second.texH);
    m_bytes -= it->second.bytes;
    Spare(m_spareLooks, m_looks.extract(it));
}

void LookCache::Evict(int32_t frame) {
    const bool sweep = frame % 60 == 0;
    if (sweep)
        for (auto it = m_tints.begin(); it != m_tints.end();) {
            if (frame - it->second.seen <= kKeepFrames) {
                ++it;
                continue;
            }
            // Stepped forward first, because the extracted element can no longer lead to the next
            // one.
            const auto gone = it++;
            Spare(m_spareTints, m_tints.extract(gone));
        }
    // Between the sweeps, one frame in 60, looks are gone through only when over budget.
    if (!sweep && m_bytes <= kBudgetBytes) return;
    std::vector<std::pair<int32_t, Key>>& idle = m_idle;
    idle.clear();
    for (const auto& [key, look] : m_looks)
        if (look.lastFrame < frame && look.pins == 0) idle.push_back({look.lastFrame, key});
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [last, key] : idle) {
        // The oldest come first, so once the budget is met and one look is recent enough, the rest
        // are too. Looks pinned or used this frame are not in the list, so the cache can stay over
        // budget.
        if (m_bytes <= kBudgetBytes && frame - last <= kKeepFrames) break;
        Drop(m_looks.find(key));
    }
}

} // namespace sdl
