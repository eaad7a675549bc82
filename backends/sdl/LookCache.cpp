#include "sdl/LookCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/Resources.h"
#include "sdl/SpriteResample.h"

namespace sdl {

namespace {

constexpr float kPi = 3.14159265f;

int32_t Round(float v) { return static_cast<int32_t>(std::lround(v)); }

} // namespace

size_t LookCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.sprite);
    for (uint32_t v : {static_cast<uint32_t>(k.w), static_cast<uint32_t>(k.h), static_cast<uint32_t>(k.turn),
                       static_cast<uint32_t>(k.pivot), k.tint, static_cast<uint32_t>(k.flip)})
        h = h * 1000003u ^ v;
    return h;
}

LookCache::~LookCache() {
    for (auto& [key, look] : m_looks) SDL_DestroyTexture(look.tex);
}

LookCache::Look* LookCache::Get(const engine::Sprite& sprite, int32_t w, int32_t h, float ox, float oy, float degrees,
                                bool flipX, bool flipY, uint32_t tint, int32_t frame) {
    if (w <= 0 || h <= 0 || sprite.width <= 0 || sprite.height <= 0 ||
        sprite.rgba.size() < static_cast<size_t>(sprite.width) * sprite.height * 4)
        return nullptr;
    const float reach = std::hypot(std::max(ox, static_cast<float>(w) - ox), std::max(oy, static_cast<float>(h) - oy));
    const int32_t steps = std::max(16, static_cast<int32_t>(std::ceil(2.f * kPi * reach)));
    float turns = std::fmod(degrees / 360.f, 1.f);
    if (turns < 0.f) turns += 1.f;
    const int32_t turn = Round(turns * static_cast<float>(steps)) % steps;
    const Key key{&sprite,
                  w,
                  h,
                  turn,
                  turn ? (Round(ox * 4.f) << 16) ^ Round(oy * 4.f) : 0,
                  tint,
                  static_cast<uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    auto [it, added] = m_looks.try_emplace(key);
    Look& look = it->second;
    look.lastFrame = frame;
    if (look.tex && look.data == sprite.rgba.data()) return &look;
    if (look.tex) { // the sprite was registered again with new pixels
        SDL_DestroyTexture(look.tex);
        m_bytes -= look.bytes;
        look.tex = nullptr;
    }
    ResampleSpec spec;
    spec.width = w;
    spec.height = h;
    spec.pivotX = ox;
    spec.pivotY = oy;
    spec.degrees = turn ? 360.f * static_cast<float>(turn) / static_cast<float>(steps) : 0.f;
    spec.flipX = flipX;
    spec.flipY = flipY;
    spec.tint = tint;
    const ResampledImage img = Resample(sprite.rgba.data(), sprite.width, sprite.height, spec);
    SDL_Texture* tex = img.argb.empty() ? nullptr
                                        : SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                            SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!tex) {
        m_looks.erase(it);
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, img.argb.data(), img.width * 4);
    look.tex = tex;
    look.data = sprite.rgba.data();
    look.w = img.width;
    look.h = img.height;
    look.left = img.left;
    look.top = img.top;
    look.turned = turn != 0;
    look.opaque = img.opaque;
    look.bytes = img.argb.size() * 4;
    m_bytes += look.bytes;
    return &look;
}

bool LookCache::Uniform(const engine::Sprite& sprite, uint32_t& rgba) {
    const size_t bytes = static_cast<size_t>(std::max(0, sprite.width)) * std::max(0, sprite.height) * 4;
    if (bytes == 0 || sprite.rgba.size() < bytes) return false;
    Flatness& f = m_flatness[&sprite];
    if (f.data != sprite.rgba.data()) {
        const uint8_t* p = sprite.rgba.data();
        f.data = p;
        f.uniform = true;
        for (size_t i = 4; i < bytes && f.uniform; i += 4) f.uniform = std::equal(p, p + 4, p + i);
        f.rgba = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                 static_cast<uint32_t>(p[2]) << 8 | p[3];
    }
    rgba = f.rgba;
    return f.uniform;
}

bool LookCache::TintSettled(const void* owner, uint32_t tint, int32_t frame) {
    TintState& s = m_tints[owner];
    if (s.seen == 0 || s.tint != tint) {
        s.tint = tint;
        s.since = frame;
    }
    s.seen = frame;
    return frame - s.since >= kTintSettleFrames;
}

void LookCache::Drop(std::unordered_map<Key, Look, KeyHash>::iterator it) {
    SDL_DestroyTexture(it->second.tex);
    m_bytes -= it->second.bytes;
    m_looks.erase(it);
}

void LookCache::Evict(int32_t frame) {
    const bool sweep = frame % 60 == 0;
    if (sweep)
        for (auto it = m_tints.begin(); it != m_tints.end();)
            it = frame - it->second.seen > kKeepFrames ? m_tints.erase(it) : std::next(it);
    if (!sweep && m_bytes <= kBudgetBytes) return;
    std::vector<std::pair<int32_t, Key>> idle;
    for (const auto& [key, look] : m_looks)
        if (look.lastFrame < frame && look.pins == 0) idle.push_back({look.lastFrame, key});
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [last, key] : idle) {
        if (m_bytes <= kBudgetBytes && frame - last <= kKeepFrames) break;
        Drop(m_looks.find(key));
    }
}

} // namespace sdl
