/*
 * Draws the active scene through an SDL_Renderer. Draw walks the object tree into one sorted list
 * of items, draws that list for the cameras in depth order, and lays the canvases on top. World
 * sprites and unfilled images are described as a QuadSpec, which Quad turns into a texture copy, a
 * cached look (software renderer) or a flat fill. On a software renderer, a camera's leading
 * unchanged sprites are also kept as one ready picture. Textures for texts and fronts live across
 * frames and are dropped by age, measured with the frame counter that Draw advances. Texts appear
 * only after LoadFont has succeeded.
 */
#include "sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ParticleEffect.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "sdl/SpriteResample.h"

namespace sdl {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Insertion sort: stable and without the buffer std::stable_sort takes, for short lists.
template <class T, class Less>
void StableSortFew(std::vector<T>& v, Less less) {
    // The strict less stops the inner loop at an equal element, which is what keeps equal elements
    // in their first order. Lists of no or one element pass through untouched.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

// Both limits are checked on frames divisible by 60, so the real age at removal is 301 to 360
// frames. An entry last drawn in frame 10 survives the check at 300 and goes at 360.
constexpr int32_t kTextKeepFrames = 300;  // texts unseen this long lose their texture
constexpr int32_t kFrontKeepFrames = 300; // and cameras unseen this long their front
constexpr float kPi = 3.14159265f;

// True when the buffer holds at least four bytes for each of width x height pixels, so an upload
// that reads width * 4 bytes a row stays inside it. The cast makes the product size_t from the
// start, which keeps it from overflowing int32_t.
bool HasPixels(const engine::Sprite* sprite) {
    return sprite && sprite->width > 0 && sprite->height > 0 &&
           sprite->rgba.size() >= static_cast<size_t>(sprite->width) * sprite->height * 4;
}

int32_t Round(float v) { return static_cast<int32_t>(std::lround(v)); }

// The pixels whose centres a box covers: edges are rounded, not the size, so boxes that touch
// (the pieces of a framed board) neither overlap nor leave a gap between them.
SDL_Rect Snap(float x, float y, float w, float h) {
    const int32_t x0 = Round(x), y0 = Round(y);
    // With x = 0.4 and w = 10.3 the right edge 10.7 rounds to 11, so the box is 11 wide; a
    // neighbour starting at 10.7 begins at 11 as well and the two meet.
    return {x0, y0, Round(x + w) - x0, Round(y + h) - y0};
}

// A registered sprite whose pixels are still being drawn is left out; a missing one (a
// placeholder) shows as a flat quad.
bool Pending(const engine::Sprite* sprite) { return sprite && !sprite->placeholder && !HasPixels(sprite); }

// Out-of-range channels are clamped first, then rounded to the nearest step: 0.5 gives 128, 1 and
// above give 255, negative values give 0.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// The mods stay on the texture after the draw, so a caller that shares a texture between
// differently coloured draws has to set them before each copy.
void SetMods(SDL_Texture* tex, Color c) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
}

SDL_Vertex Vertex(float x, float y, Color c, float u = 0.f, float v = 0.f) {
    SDL_Vertex out;
    out.position = {x, y};
    out.color = ToSdl(c);
    out.tex_coord = {u, v};
    return out;
}

// Where a text of `w` x `h` pixels sits in `box` for a TextAnchor value.
void Place(int32_t anchor, float bx, float by, float bw, float bh, float w, float h, float& x, float& y) {
    // The anchor counts row by row from the top left, three to a row. Value 5 gives column 2 and
    // row 1: against the right edge, centred vertically. A text larger than its box sticks out on
    // the side away from the anchor, or on both sides when centred.
    const int32_t col = anchor % 3, row = anchor / 3;
    x = col == 0 ? bx : (col == 1 ? bx + (bw - w) * 0.5f : bx + bw - w);
    y = row == 0 ? by : (row == 1 ? by + (bh - h) * 0.5f : by + bh - h);
}

} // namespace

// The SDL_Renderer is borrowed and has to outlive this object, since the destructor still destroys
// textures made with it. The lists are reserved here so that ordinary frames fill them without
// allocating.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer), m_looks(renderer) {
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    // The window's pixel format is what DrawFront gives its textures, so copying a front to the
    // window needs no format conversion. ARGB8888 stands in when the window or its format is
    // unknown.
    m_windowFormat = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    if (m_windowFormat == SDL_PIXELFORMAT_UNKNOWN) m_windowFormat = SDL_PIXELFORMAT_ARGB8888;
    m_items.reserve(1024);
    // This capacity is also the limit on spare entries: EvictTexts stores a node only while the
    // size is below it, so without the reserve no node would be kept for reuse.
    m_spareTexts.reserve(256);
    m_camItems.reserve(1024);
    m_quads.reserve(1024);
    m_canvases.reserve(32);
    m_cameras.reserve(8);
    // Blending is the resting draw mode. Code that switches to SDL_BLENDMODE_NONE for an opaque
    // fill puts it back afterwards, because translucent fills and untextured geometry rely on it.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [s, t] : m_sprites) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : m_texts) {
        SDL_DestroyTexture(t.tex);
        SDL_DestroyTexture(t.shadow);
    }
    for (auto& [c, f] : m_fronts) SDL_DestroyTexture(f.tex);
    for (auto& [px, f] : m_fonts) TTF_CloseFont(f);
}

// Opens the font once at 24 pixels to prove that the file can be read, and keeps that font as the
// first entry of the size cache. On failure m_fontPath stays as it was; while it is empty FontOf
// returns null and BlitText draws nothing.
bool SdlRenderer::LoadFont(const std::string& path) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log::Error(std::string("text: cannot start the font engine: ") + TTF_GetError());
        return false;
    }
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 24);
    if (!probe) {
        engine::Log::Error("text: cannot open the font \"" + path + "\"; texts are not drawn");
        return false;
    }
    m_fontPath = path;
    m_fonts[24] = probe;
    return true;
}

// Both pointers are borrowed and may be null. Tint compares them with a button's address and does
// not follow them.
void SdlRenderer::SetPointerState(const engine::Button* hovered, const engine::Button* pressed) {
    m_hovered = hovered;
    m_pressed = pressed;
}

// Converts between the engine's y, counted up from the bottom, and SDL's, counted down from the
// top: at a height of 600, 450 becomes 150. For a box, pass its upper edge (y + height) to get
// SDL's top-left corner.
float SdlRenderer::SdlY(float screenY) const { return static_cast<float>(engine::Screen::height()) - screenY; }

TTF_Font* SdlRenderer::FontOf(int32_t px) {
    if (m_fontPath.empty()) return nullptr;
    auto it = m_fonts.find(px);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(m_fontPath.c_str(), px);
    // A failed open is stored too, as null, so a size that cannot be opened is not tried again on
    // later frames.
    m_fonts[px] = f;
    return f;
}

SDL_Texture* SdlRenderer::TextureOf(const engine::Sprite* sprite) {
    if (!HasPixels(sprite)) return nullptr;
    SpriteTex& t = m_sprites[sprite];
    // The texture is reused while the pixel buffer's address and the size are the same; the
    // contents are not compared. If creating the texture failed, t.tex is null, so the next call
    // tries again.
    if (t.tex && t.data == sprite->rgba.data() && t.w == sprite->width && t.h == sprite->height) return t.tex;
    if (t.tex) SDL_DestroyTexture(t.tex); // registered again with new pixels
    t.tex =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
    if (t.tex) {
        SDL_UpdateTexture(t.tex, nullptr, sprite->rgba.data(), sprite->width * 4);
        SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    }
    t.data = sprite->rgba.data();
    t.w = sprite->width;
    t.h = sprite->height;
    return t.tex;
}

// Draws one complete frame, without presenting it. The order matters: the output size is read
// before SetClip uses it, the items are collected before the cameras draw them, and eviction comes
// last, when whatever was drawn already carries this frame's number.
void SdlRenderer::Draw() {
    ++m_frame;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH);
    // DrawFront adds to this for each camera that reuses a front, so it has to start from zero
    // each frame.
    m_keptLastFrame = 0;

    m_items.clear();
    m_canvases.clear();
    m_seq = 0;
    for (engine::GameObject* root : engine::Runtime::Current().roots()) Collect(*root);
    // The sequence number makes the order total, so a plain sort (which needs no buffer) gives
    // what a stable one would.
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });

    // The cameras are copied so that sorting leaves the engine's own list as it is. Lower depth
    // draws first and therefore lies underneath; cameras of equal depth keep their listed order.
    m_cameras.assign(engine::Camera::allCameras().begin(), engine::Camera::allCameras().end());
    StableSortFew(m_cameras, [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    for (engine::Camera* cam : m_cameras) DrawCamera(*cam);
    SetClip(nullptr);

    // Canvases with the same sortingOrder stay in the order Collect met them, so one later in the
    // tree lies on top.
    StableSortFew(m_canvases,
                  [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (engine::Canvas* c : m_canvases) DrawCanvas(*c);
    EvictTexts();
    m_looks.Evict(m_frame);
    EvictFronts();
}

// Walks the tree parent first, so m_seq grows from parent to child and an object lies over its
// parent when order and z are equal. An inactive object ends the walk for its whole subtree, while
// a disabled component is skipped alone. Nested canvases are listed here too, which is why
// DrawWidgets can stop at them.
void SdlRenderer::Collect(engine::GameObject& go) {
    if (!go.activeInHierarchy()) return;
    const float z = go.transform().position().z;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c.get())) {
            m_items.push_back({Item::Kind::Sprite, r->sortingOrder, z, m_seq++, r, go.layer()});
        } else if (auto* t = dynamic_cast<engine::TextMesh*>(c.get())) {
            m_items.push_back({Item::Kind::TextMesh, t->sortingOrder, z, m_seq++, t, go.layer()});
        } else if (auto* p = dynamic_cast<engine::ParticleEffect*>(c.get())) {
            // Bursts have no order of their own: they sit over the sprites of the field.
            if (p->isPlaying()) m_items.push_back({Item::Kind::Particle, 1000, z, m_seq++, p, go.layer()});
        } else if (auto* cv = dynamic_cast<engine::Canvas*>(c.get())) {
            m_canvases.push_back(cv);
        }
    }
    for (engine::GameObject* child : go.children()) Collect(*child);
}

// Sets SDL's clip and keeps a copy in m_clipX to m_clipH, which OnTarget tests against. Setting
// the clip directly would leave that copy stale and make SoftQuad drop or keep the wrong pictures.
// Null means the whole output.
void SdlRenderer::SetClip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(m_renderer, clip);
    const SDL_Rect all{0, 0, m_outW, m_outH};
    const SDL_Rect& r = clip ? *clip : all;
    m_clipX = r.x;
    m_clipY = r.y;
    m_clipW = r.w;
    m_clipH = r.h;
}

// Draws the items on this camera's layers inside its pixelRect. With a software renderer and a
// solid background the sprites are planned first, so that DrawFront can compare them with the last
// frame. A camera that does not clear skips this, since copying a front would cover what earlier
// cameras drew.
void SdlRenderer::DrawCamera(const engine::Camera& cam) {
    const engine::Rect pr = cam.pixelRect();
    const SDL_Rect clip{Round(pr.x), Round(SdlY(pr.y + pr.height)), Round(pr.width), Round(pr.height)};
    SetClip(&clip);
    m_camItems.clear();
    m_quads.clear();
    // An item is taken when its layer's bit is set in the mask: layer 3 needs bit value 8. The &
    // 31 keeps the shift within the mask's 32 bits.
    if (cam.cullingMask != 0)
        for (const Item& it : m_items)
            if (cam.cullingMask & (1 << (it.layer & 31))) m_camItems.push_back(&it);
    const bool solid = cam.clearFlags == engine::Camera::ClearFlags::SolidColor;
    const SDL_Color bg = ToSdl(cam.backgroundColor);
    size_t done = 0;
    if (m_software && solid) {
        // Plan every sprite first: the front of those unchanged since the last frame is kept.
        for (const Item* it : m_camItems) {
            // m_quads runs parallel to m_camItems, one entry per item, texts and bursts included.
            // Their null owner ends the run of still sprites in DrawFront, so nothing behind a
            // text or burst gets into the front ahead of it.
            QuadSpec q;
            if (it->kind != Item::Kind::Sprite ||
                !PlanSprite(cam, *static_cast<const engine::SpriteRenderer*>(it->component), q))
                q.owner = nullptr;
            m_quads.push_back(q);
        }
        // Packed as 0xRRGGBB, so 16, 32, 48 becomes 0x102030. Alpha is left out because the
        // background is filled opaque.
        const uint32_t clear = static_cast<uint32_t>(bg.r) << 16 | static_cast<uint32_t>(bg.g) << 8 | bg.b;
        done = DrawFront(cam, clip, clear, m_quads);
    }
    // A front in use already contains the background, and filling here would wipe it out. The
    // items from index done on are then drawn over it.
    if (done == 0 && solid) {
        SDL_SetRenderDrawColor(m_renderer, bg.r, bg.g, bg.b, 255);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE); // opaque: a plain fill
        SDL_RenderFillRect(m_renderer, &clip);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    for (size_t i = done; i < m_camItems.size(); ++i)
        DrawItem(cam, *m_camItems[i], m_quads.empty() ? nullptr : &m_quads[i]);
}

// A planned quad is drawn as it is, which saves working out the sprite's place twice in a frame.
// Without a plan the sprite is planned here; texts and bursts ignore the plan.
void SdlRenderer::DrawItem(const engine::Camera& cam, const Item& it, const QuadSpec* planned) {
    switch (it.kind) {
    case Item::Kind::Sprite: {
        if (planned) {
            if (planned->sprite) Quad(*planned);
            break;
        }
        QuadSpec q;
        if (PlanSprite(cam, *static_cast<const engine::SpriteRenderer*>(it.component), q)) Quad(q);
        break;
    }
    case Item::Kind::TextMesh:
        DrawTextMesh(cam, *static_cast<const engine::TextMesh*>(it.component));
        break;
    case Item::Kind::Particle:
        DrawParticles(cam, *static_cast<const engine::ParticleEffect*>(it.component));
        break;
    }
}

// The front: the leading sprites that were drawn alike in the last frame. It is drawn into the
// camera's own texture once, grown when more sprites behind it hold still, and drawn again
// from the start when one of them changes; each frame copies it in place of the clear.
size_t SdlRenderer::DrawFront(const engine::Camera& cam, const SDL_Rect& clip, uint32_t clear,
                              const std::vector<QuadSpec>& quads) {
    auto [slot, made] = m_fronts.try_emplace(&cam);
    Front& f = slot->second;
    if (made) { // room for a late wave's still sprites, so the front grows without allocating
        f.kept.reserve(1024);
        f.looks.reserve(1024);
        f.last.reserve(1024);
    }
    f.lastFrame = m_frame;
    size_t still = 0;
    // Counts how many leading quads equal last frame's. If quads 0 to 2 match and quad 3 moved,
    // still is 3, and later quads stay out even if they match, because they may lie over the moved
    // one. On a camera's first frame f.last is empty, so a front begins with the second frame at
    // the earliest.
    while (still < quads.size() && quads[still].owner && still < f.last.size() && quads[still] == f.last[still])
        ++still;
    f.last = quads;
    const bool sameView = f.tex && f.texW == m_outW && f.texH == m_outH && f.clear == clear && f.clip[0] == clip.x &&
                          f.clip[1] == clip.y && f.clip[2] == clip.w && f.clip[3] == clip.h;
    // The kept quads must all be among the still ones. With 2 kept and 3 still, the picture holds
    // and quad 2 is added on top; with 4 kept and 3 still, one of them changed and the picture
    // starts over.
    const bool keptHolds = sameView && f.kept.size() <= still;
    if (!keptHolds) {
        f.kept.clear();
        Unpin(f);
    }
    if (still > f.kept.size()) {
        if (!sameView) {
            if (f.tex) SDL_DestroyTexture(f.tex);
            f.tex = SDL_CreateTexture(m_renderer, m_windowFormat, SDL_TEXTUREACCESS_TARGET, m_outW, m_outH);
            f.texW = m_outW;
            f.texH = m_outH;
            f.clear = clear;
            f.clip[0] = clip.x;
            f.clip[1] = clip.y;
            f.clip[2] = clip.w;
            f.clip[3] = clip.h;
            if (f.tex) SDL_SetTextureBlendMode(f.tex, SDL_BLENDMODE_NONE);
        }
        // Returning 0 makes DrawCamera fill the background and draw all the items itself, so a
        // failed texture costs speed and not the picture. The pins are given back because nothing
        // is kept.
        if (!f.tex || SDL_SetRenderTarget(m_renderer, f.tex) != 0) {
            f.kept.clear();
            Unpin(f);
            return 0;
        }
        // The clip belongs to the current render target, so it is set again after the switch to
        // the texture, and once more after the switch back to the window.
        SetClip(&clip);
        if (f.kept.empty()) {
            SDL_SetRenderDrawColor(m_renderer, static_cast<Uint8>(clear >> 16), static_cast<Uint8>(clear >> 8),
                                   static_cast<Uint8>(clear), 255);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(m_renderer, &clip);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        }
        // While this is set, SoftQuad pins the looks it draws and records them in f.looks. It must
        // be null again before ordinary drawing, or looks outside the front would be pinned as
        // well.
        m_pinning = &f.looks;
        for (size_t i = f.kept.size(); i < still; ++i)
            if (quads[i].sprite) Quad(quads[i]);
        m_pinning = nullptr;
        f.kept.assign(quads.begin(), quads.begin() + static_cast<std::ptrdiff_t>(still));
        SDL_SetRenderTarget(m_renderer, nullptr);
        SetClip(&clip);
    }
    if (f.kept.empty()) return 0;
    // Looks inside the front are not asked for again while the picture holds, so they are marked
    // as used here. The list holds plain pointers, and the pins stand for this use of them.
    for (LookCache::Look* look : f.looks) look->lastFrame = m_frame;
    SDL_RenderCopy(m_renderer, f.tex, &clip, &clip);
    m_keptLastFrame += f.kept.size();
    return f.kept.size();
}

// Takes back one pin per recorded use; a look drawn three times into the front is listed three
// times and loses three pins. Call it before the front's picture is given up, or its looks stay
// pinned.
void SdlRenderer::Unpin(Front& f) {
    for (LookCache::Look* look : f.looks) --look->pins;
    f.looks.clear();
}

// The camera pointer serves as a key and is not followed here, so the camera itself may be long
// gone. The pins are released before the entry that lists them is erased.
void SdlRenderer::EvictFronts() {
    if (m_frame % 60 != 0) return;
    for (auto it = m_fronts.begin(); it != m_fronts.end();) {
        if (m_frame - it->second.lastFrame > kFrontKeepFrames) {
            Unpin(it->second);
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = m_fronts.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws a quad whose pivot lies at (cx, cy). A software renderer with pixels at hand goes to
// SoftQuad, another renderer copies the sprite's texture, and a missing sprite, a placeholder
// without pixels or a failed texture becomes a flat quad in the tint. Empty, fully transparent and
// still pending quads draw nothing.
void SdlRenderer::Quad(const QuadSpec& q) {
    if (q.w <= 0.f || q.h <= 0.f || q.c.a <= 0.f || Pending(q.sprite)) return;
    // A pivot of (0.5, 0) on a 40 x 20 quad gives ox = 20 and oy = 20, the middle of the bottom
    // edge, since pivots count up from the bottom.
    const float ox = q.pivotX * q.w, oy = (1.f - q.pivotY) * q.h; // pivot from the top-left corner
    if (m_software && HasPixels(q.sprite)) {
        SoftQuad(q, ox, oy);
        return;
    }
    if (SDL_Texture* tex = m_software ? nullptr : TextureOf(q.sprite)) {
        SetMods(tex, q.c);
        SDL_FRect dst{q.cx - ox, q.cy - oy, q.w, q.h};
        SDL_FPoint centre{ox, oy};
        const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(m_renderer, tex, nullptr, &dst, q.angle, &centre, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    FlatQuad(q.cx, q.cy, q.w, q.h, ox, oy, q.angle, q.c);
}

void SdlRenderer::FlatQuad(float cx, float cy, float w, float h, float ox, float oy, float angle, Color c) {
    if (w <= 0.f || h <= 0.f || c.a <= 0.f) return;
    const SDL_Color k = ToSdl(c);
    if (angle == 0.f) {
        const SDL_Rect r = Snap(cx - ox, cy - oy, w, h);
        if (r.w <= 0 || r.h <= 0) return;
        SDL_SetRenderDrawColor(m_renderer, k.r, k.g, k.b, k.a);
        if (k.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE); // the same pixels, a plain fill
        SDL_RenderFillRect(m_renderer, &r);
        if (k.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    // With y pointing down, a positive angle turns clockwise: at 90 degrees a corner to the right
    // of the pivot ends up below it. The same sense as SDL_RenderCopyExF keeps flat and textured
    // quads alike.
    const float rad = angle * kPi / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    const float xs[4] = {-ox, w - ox, w - ox, -ox}, ys[4] = {-oy, -oy, h - oy, h - oy};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex(cx + xs[i] * cs - ys[i] * sn, cy + xs[i] * sn + ys[i] * cs, c);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, idx, 6);
}

// Draws a sprite as a picture already scaled and turned to its final size, taken from m_looks.
// Sprites of a single colour become flat quads and need no look, so they are not pinned either.
void SdlRenderer::SoftQuad(const QuadSpec& q, float ox, float oy) {
    const SDL_Rect box = Snap(q.cx - ox, q.cy - oy, q.w, q.h);
    const bool flat = q.angle == 0.f;
    // An upright look takes the snapped size, so that neighbours still meet; a turned one takes
    // its own rounded size, at least one pixel each way.
    const int32_t iw = flat ? box.w : std::max(1, Round(q.w)), ih = flat ? box.h : std::max(1, Round(q.h));
    // Skip what lies off the drawn area before making a look for it.
    const float reach = std::hypot(std::max(ox, q.w - ox), std::max(oy, q.h - oy));
    // For a turned quad, reach is the distance from the pivot to the farthest corner, so the
    // square around the pivot holds it at whatever angle. A 40 x 40 quad about its centre has a
    // reach of 28.28 and gets a square of 60.
    const SDL_Rect bounds = flat ? box
                                 : SDL_Rect{Round(q.cx - reach) - 1, Round(q.cy - reach) - 1, Round(2.f * reach) + 3,
                                            Round(2.f * reach) + 3};
    if (!OnTarget(bounds)) return;
    uint32_t same = 0;
    if (m_looks.Uniform(*q.sprite, same)) {
        // The colour is packed with red in the top byte and alpha in the lowest; it is multiplied
        // by the tint as a blended texture would be.
        const Color px{static_cast<float>(same >> 24) / 255.f, static_cast<float>((same >> 16) & 255u) / 255.f,
                       static_cast<float>((same >> 8) & 255u) / 255.f, static_cast<float>(same & 255u) / 255.f};
        FlatQuad(q.cx, q.cy, q.w, q.h, ox, oy, q.angle, {px.r * q.c.r, px.g * q.c.g, px.b * q.c.b, px.a * q.c.a});
        return;
    }
    // A tint that holds still is baked into the look: a plain blit is several times faster
    // than a tinted one.
    const SDL_Color k = ToSdl(q.c);
    const uint32_t tint =
        static_cast<uint32_t>(k.r) << 24 | static_cast<uint32_t>(k.g) << 16 | static_cast<uint32_t>(k.b) << 8 | k.a;
    // Baking needs an owner, because TintSettled follows the tint per owner. A tint that keeps
    // changing would otherwise ask for a new look with each change.
    const bool bake = tint != LookCache::kNoTint && q.owner && m_looks.TintSettled(q.owner, tint, m_frame);
    // The pivot is scaled along with the rounded size: ox = 10.2 in a width of 20.4 becomes 10 in
    // a look 20 wide.
    LookCache::Look* look =
        m_looks.Get(*q.sprite, iw, ih, ox * static_cast<float>(iw) / q.w, oy * static_cast<float>(ih) / q.h, q.angle,
                    q.flipX, q.flipY, bake ? tint : LookCache::kNoTint, m_frame);
    if (!look) return;
    if (m_pinning) {
        ++look->pins;
        m_pinning->push_back(look);
    }
    // A turned look is placed by its offset from the rounded pivot, an upright one at the corner
    // of the snapped box.
    const SDL_Rect dst = look->turned ? SDL_Rect{Round(q.cx) + look->left, Round(q.cy) + look->top, look->w, look->h}
                                      : SDL_Rect{box.x, box.y, look->w, look->h};
    // A baked tint is already in the pixels, so white is passed; passing q.c again would apply it
    // twice.
    Blit(*look, nullptr, dst, bake ? Color::white() : q.c);
}

void SdlRenderer::Blit(LookCache::Look& look, const SDL_Rect* src, const SDL_Rect& dst, Color c) {
    // A fully covered picture drawn opaque is a copy, no blending.
    const bool copy = look.opaque && Byte(c.a) == 255;
    SDL_SetTextureBlendMode(look.tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SetMods(look.tex, c);
    // The picture is the top-left part of its texture.
    const SDL_Rect whole{0, 0, look.w, look.h};
    SDL_RenderCopy(m_renderer, look.tex, src ? src : &whole, &dst);
}

// Edges that merely touch do not count: with the clip starting at x = 100, a box from 90 with
// width 10 is off the target. Empty boxes are off it too.
bool SdlRenderer::OnTarget(const SDL_Rect& r) const {
    return r.w > 0 && r.h > 0 && r.x < m_clipX + m_clipW && r.y < m_clipY + m_clipH && r.x + r.w > m_clipX &&
           r.y + r.h > m_clipY;
}

// Works out where a sprite lands without drawing it. It returns false and leaves q untouched when
// the renderer has no sprite.
bool SdlRenderer::PlanSprite(const engine::Camera& cam, const engine::SpriteRenderer& r, QuadSpec& q) const {
    if (!r.sprite) return false;
    const engine::Transform& tr = r.transform();
    const Vector3 scale = tr.lossyScale();
    const Vector2 ws = r.worldSize();
    const engine::Rect pr = cam.pixelRect();
    // Pixels per world unit: a view 600 pixels high with orthographicSize 5 shows 10 units, so k
    // is 60. A size of zero or less gives k = 0, hence an empty quad that Quad skips.
    const float k = cam.orthographicSize > 0.f ? pr.height / (2.f * cam.orthographicSize) : 0.f;
    const Vector3 s = cam.WorldToScreenPoint(tr.position());
    q.owner = &r;
    q.sprite = r.sprite;
    // Records which buffer the plan was made with, so two plans can be told apart when a sprite's
    // pixels arrive or are replaced while nothing else changes.
    q.pixels = r.sprite->rgba.data();
    q.cx = s.x;
    q.cy = SdlY(s.y);
    q.w = ws.x * std::fabs(scale.x) * k;
    q.h = ws.y * std::fabs(scale.y) * k;
    q.pivotX = r.sprite->pivot.x;
    q.pivotY = r.sprite->pivot.y;
    // World angles turn anticlockwise with y up; SDL turns clockwise with y down.
    q.angle = -tr.rotation().eulerZ();
    // A negative scale mirrors the sprite and the flag mirrors it again, so the two together
    // cancel out. The size above uses the scale without its sign.
    q.flipX = r.flipX != (scale.x < 0.f);
    q.flipY = r.flipY != (scale.y < 0.f);
    q.c = r.color;
    return true;
}

void SdlRenderer::DrawTextMesh(const engine::Camera& cam, const engine::TextMesh& t) {
    if (t.text().empty()) return;
    const engine::Rect pr = cam.pixelRect();
    const float k = cam.orthographicSize > 0.f ? pr.height / (2.f * cam.orthographicSize) : 0.f;
    // A line is characterSize world units tall at fontSize 0, scaled by fontSize / 10 otherwise.
    const float line = t.characterSize * (t.fontSize > 0 ? static_cast<float>(t.fontSize) / 10.f : 1.f) *
                       std::fabs(t.transform().lossyScale().y);
    // With characterSize 0.5, fontSize 20 and scale 1 a line is 1 unit tall, which is 60 pixels at
    // k = 60. Sizes below 4 pixels are not drawn.
    const auto px = static_cast<int32_t>(std::lround(line * k));
    if (px < 4) return;
    const Vector3 s = cam.WorldToScreenPoint(t.transform().position());
    // A box without size makes Place hang the text on the point itself: a centred anchor puts half
    // the width on each side. The wrap width of 0 passed below turns wrapping off.
    const Box anchorPoint{s.x, SdlY(s.y), 0.f, 0.f};
    BlitText(&t, t.text(), t.revision(), px, 0, static_cast<int32_t>(t.anchor) % 3, anchorPoint,
             static_cast<int32_t>(t.anchor), t.color);
}

// A burst of sparks flying outward and fading over the effect's duration.
void SdlRenderer::DrawParticles(const engine::Camera& cam, const engine::ParticleEffect& p) {
    const float d = p.duration > 0.f ? p.duration : 1.f;
    // The whole picture follows from the elapsed time and the spark's index, so no state is kept
    // per spark. A looping effect takes the fraction, 2.5 durations giving 0.5; one that does not
    // loop stays at 1, where the sparks are fully transparent.
    float t = p.elapsed() / d;
    if (p.loop) t -= std::floor(t);
    t = std::clamp(t, 0.f, 1.f);
    const engine::Rect pr = cam.pixelRect();
    const float k = cam.orthographicSize > 0.f ? pr.height / (2.f * cam.orthographicSize) : 0.f;
    const Vector3 s = cam.WorldToScreenPoint(p.transform().position());
    const float scale = std::fabs(p.transform().lossyScale().x);
    // The square root makes the burst fast at first: a quarter of the way through the time, the
    // sparks have covered half the distance.
    const float reach = 1.6f * scale * k * std::sqrt(t);
    const Color tones[3] = {p.color, {1.f, 0.85f, 0.3f, 1.f}, {1.f, 0.45f, 0.3f, 1.f}};
    for (int i = 0; i < 28; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / 28.f + 0.37f * static_cast<float>(i % 3);
        // (i * 7) % 5 runs through 0 to 4, spreading the sparks between 60 and 100 percent of the
        // reach in a pattern that is the same each frame.
        const float r = reach * (0.6f + 0.4f * static_cast<float>((i * 7) % 5) / 4.f);
        const float x = s.x + std::cos(a) * r, y = SdlY(s.y) - std::sin(a) * r + 0.4f * k * t * t; // sparks sag
        const float size = std::max(2.f, (1.f - t) * 0.12f * scale * k);
        Color c = tones[i % 3];
        c.a *= 1.f - t;
        FlatQuad(x, y, size, size, size * 0.5f, size * 0.5f, 0.f, c);
    }
}

void SdlRenderer::DrawCanvas(engine::Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return;
    DrawWidgets(canvas.gameObject(), canvas, true);
}

// Draws an object's images and texts before its children, so children lie on top. isRoot is true
// for the canvas's own object, which would otherwise be taken for a nested canvas and skipped.
void SdlRenderer::DrawWidgets(engine::GameObject& go, engine::Canvas& canvas, bool isRoot) {
    if (!go.activeInHierarchy()) return;
    if (!isRoot && go.GetComponent<engine::Canvas>()) return; // a nested canvas draws by itself
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<engine::Image*>(c.get()))
            DrawImage(*img, canvas);
        else if (auto* txt = dynamic_cast<engine::Text*>(c.get()))
            DrawText(*txt, canvas);
    }
    for (engine::GameObject* child : go.children()) DrawWidgets(*child, canvas, false);
}

// Turns a layout rectangle (y up) into a pixel box with its top-left corner in SDL's y, and gives
// the pixels per layout unit for font sizes. World canvases use their own camera or else the main
// one, with the rectangle taken at z = 0. It returns false, and the widget is not drawn, without a
// camera or for an empty box.
bool SdlRenderer::LayoutBox(const engine::Rect& r, engine::Canvas& canvas, Box& out, float& pxPerUnit) const {
    Vector2 bl, tr;
    if (canvas.renderMode == engine::Canvas::RenderMode::ScreenSpace) {
        bl = engine::Canvas::CanvasToScreen({r.x, r.y});
        tr = engine::Canvas::CanvasToScreen({r.x + r.width, r.y + r.height});
        pxPerUnit = engine::Canvas::ScaleFactor();
    } else {
        const engine::Camera* cam = canvas.worldCamera.Get();
        if (!cam) cam = engine::Camera::main();
        if (!cam) return false;
        bl = cam->WorldToScreenPoint({r.x, r.y, 0.f}).xy();
        tr = cam->WorldToScreenPoint({r.x + r.width, r.y + r.height, 0.f}).xy();
        pxPerUnit = cam->orthographicSize > 0.f ? cam->pixelRect().height / (2.f * cam->orthographicSize) : 0.f;
    }
    // With corners (100, 50) and (300, 150) on a screen 600 high, the box is x 100, y 450, 200
    // wide and 100 high.
    out = {bl.x, SdlY(tr.y), tr.x - bl.x, tr.y - bl.y};
    return out.w > 0.f && out.h > 0.f;
}

// Hover and press darken a button's picture a little; a button that takes no clicks is dimmed.
Color SdlRenderer::Tint(const engine::Image& img) const {
    const engine::Button* b = img.gameObject().GetComponent<engine::Button>();
    if (!b) return img.color;
    const engine::Image* target = b->targetGraphic.Get();
    // A button that names another picture as its target leaves this one in its own colour; with no
    // target named, the image on the button's own object reacts.
    if (target && target != &img) return img.color;
    float k = 1.f;
    if (!b->interactable)
        k = 0.78f;
    else if (b == m_pressed && b == m_hovered)
        k = 0.72f;
    else if (b == m_hovered && !m_pressed)
        k = 0.9f;
    // While one button is held, hovering over another does not darken it, and the held one returns
    // to normal when the pointer leaves it. Alpha stays as it was, so the darkening changes no
    // transparency.
    return {img.color.r * k, img.color.g * k, img.color.b * k, img.color.a};
}

void SdlRenderer::DrawImage(const engine::Image& img, engine::Canvas& canvas) {
    Box b;
    float k = 0.f;
    if (!LayoutBox(img.layoutRect(), canvas, b, k)) return;
    const Color c = Tint(img);
    if (c.a <= 0.f) return;
    // When a list is attached, images with a sprite that are nearly opaque are recorded in drawing
    // order along with the texts from BlitText; the last field tells the two apart.
    if (m_placed && c.a >= 0.9f && img.sprite)
        m_placed->push_back({&img, 0.f, 0.f, 0.f, 0.f, b.x, b.y, b.w, b.h, false, true});
    if (img.type == engine::Image::Type::Filled) {
        DrawFilled(img, b, c);
        return;
    }
    // A turned image (the spin wheel) turns about its centre; the others lie flat as laid out.
    QuadSpec q;
    q.owner = &img;
    q.sprite = img.sprite;
    q.w = b.w;
    q.h = b.h;
    q.c = c;
    const float turn = img.transform().rotation().eulerZ();
    if (turn != 0.f) {
        q.cx = b.x + b.w * 0.5f;
        q.cy = b.y + b.h * 0.5f;
        q.pivotX = q.pivotY = 0.5f;
        q.angle = -turn;
    } else {
        q.cx = b.x;
        q.cy = b.y;
        // A pivotY of 1 makes oy zero in Quad, so cy is the top edge of the box.
        q.pivotY = 1.f;
    }
    Quad(q);
}

// Draws the filled share of an image: a sweep for Radial360, from the left for Horizontal, and
// from the bottom for the remaining case. Amounts above 1 count as 1, which DrawRadial's fixed
// arrays depend on.
void SdlRenderer::DrawFilled(const engine::Image& img, const Box& b, Color c) {
    const engine::Sprite* sprite = img.sprite;
    if (Pending(sprite)) return;
    const float f = std::min(img.fillAmount(), 1.f);
    if (f <= 0.f) return;
    const bool horizontal = img.fillMethod == engine::Image::FillMethod::Horizontal;
    const bool radial = img.fillMethod == engine::Image::FillMethod::Radial360;
    if (m_software) {
        const SDL_Rect box = Snap(b.x, b.y, b.w, b.h);
        const int32_t w = box.w, h = box.h, x = box.x, y = box.y;
        if (!OnTarget(box)) return;
        LookCache::Look* look =
            HasPixels(sprite) ? m_looks.Get(*sprite, w, h, 0.f, 0.f, 0.f, false, false, LookCache::kNoTint, m_frame)
                              : nullptr;
        if (radial) {
            // The picture covers just the top-left part of its texture, so the texture coordinates
            // are scaled down: 100 pixels in a texture 128 wide give 0.78125. Going up to 1 would
            // show what lies beyond the picture.
            if (look)
                DrawRadial(look->tex, b, f, c, static_cast<float>(look->w) / static_cast<float>(look->texW),
                           static_cast<float>(look->h) / static_cast<float>(look->texH));
            else
                DrawRadial(nullptr, b, f, c);
            return;
        }
        // The filled part of a look of the whole box, as it lies: no scaling.
        const int32_t fw = horizontal ? Round(static_cast<float>(w) * f) : w,
                      fh = horizontal ? h : Round(static_cast<float>(h) * f);
        // A vertical fill of 0.25 in a box 40 high takes the lowest 10 rows of the look, from row
        // 30, and puts them 30 below the top. For a horizontal fill fh equals h, so the offset is
        // zero.
        const SDL_Rect part{0, h - fh, fw, fh}, dst{x, y + h - fh, fw, fh};
        if (look)
            Blit(*look, &part, dst, c);
        else
            FlatQuad(static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(fw),
                     static_cast<float>(fh), 0.f, 0.f, 0.f, c);
        return;
    }
    SDL_Texture* tex = TextureOf(sprite);
    if (radial) {
        DrawRadial(tex, b, f, c);
        return;
    }
    // Texture coordinates run top to bottom; a vertical fill grows from the bottom.
    const float u1 = horizontal ? f : 1.f, v0 = horizontal ? 0.f : 1.f - f;
    const float x0 = b.x, x1 = b.x + b.w * u1, y0 = b.y + b.h * v0, y1 = b.y + b.h;
    SDL_Vertex v[4] = {Vertex(x0, y0, c, 0.f, v0), Vertex(x1, y0, c, u1, v0), Vertex(x1, y1, c, u1, 1.f),
                       Vertex(x0, y1, c, 0.f, 1.f)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (tex) SetMods(tex, Color::white());
    SDL_RenderGeometry(m_renderer, tex, v, 4, idx, 6);
}

// A clockwise sweep from 12 o'clock covering `amount` of the full turn, as a triangle fan.
void SdlRenderer::DrawRadial(SDL_Texture* tex, const Box& b, float amount, Color c, float uMax, float vMax) {
    constexpr int kSteps = 48;
    // Room for the centre and kSteps + 1 points on the edge, enough for an amount up to 1.
    SDL_Vertex v[kSteps + 2];
    int idx[kSteps * 3];
    v[0] = Vertex(b.x + b.w * 0.5f, b.y + b.h * 0.5f, c, 0.5f * uMax, 0.5f * vMax);
    // The number of triangles grows with the amount: 0.25 takes 12 of the 48. The last point falls
    // exactly on the amount, so the sweep moves smoothly and not in whole steps.
    const int n = std::max(1, static_cast<int>(std::ceil(amount * kSteps)));
    for (int i = 0; i <= n; ++i) {
        const float a = 2.f * kPi * amount * static_cast<float>(i) / static_cast<float>(n);
        // Project the ray onto the square's edge so corners are covered.
        float dx = std::sin(a), dy = -std::cos(a);
        // The larger of the two is at least about 0.7, so the division cannot be by zero. At 45
        // degrees both parts become 1 in size, which is the corner of the box.
        const float m = std::max(std::fabs(dx), std::fabs(dy));
        dx /= m;
        dy /= m;
        const float u = 0.5f + dx * 0.5f, w = 0.5f + dy * 0.5f;
        v[i + 1] = Vertex(b.x + b.w * u, b.y + b.h * w, c, u * uMax, w * vMax);
    }
    for (int i = 0; i < n; ++i) {
        idx[i * 3] = 0;
        idx[i * 3 + 1] = i + 1;
        idx[i * 3 + 2] = i + 2;
    }
    if (tex) {
        SetMods(tex, Color::white());
        // A look's texture may still be in copy mode from an opaque Blit, which would lose the
        // transparency here.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(m_renderer, tex, v, n + 2, idx, n * 3);
}

void SdlRenderer::DrawText(const engine::Text& t, engine::Canvas& canvas) {
    if (t.text().empty()) return;
    Box b;
    float k = 0.f;
    if (!LayoutBox(t.layoutRect(), canvas, b, k)) return;
    // A fontSize of 24 at 1.5 pixels per unit and scale 1 gives 36 pixels. The font is opened at
    // that size, so the text is not stretched afterwards.
    const auto px =
        static_cast<int32_t>(std::lround(static_cast<float>(t.fontSize) * k * std::fabs(t.transform().lossyScale().y)));
    if (px < 4) return;
    const auto anchor = static_cast<int32_t>(t.alignment);
    BlitText(&t, t.text(), t.revision(), px, static_cast<int32_t>(b.w), anchor % 3, b, anchor, t.color);
}

// Draws a text with its shadow from two textures cached per component. The glyphs are rendered in
// white and coloured by the texture mods, so a change of colour or fade needs no new rendering; a
// change of text, size, wrap width or alignment does.
void SdlRenderer::BlitText(const engine::Component* key, const std::string& text, uint32_t revision, int32_t px,
                           int32_t wrap, int32_t align, const Box& box, int32_t anchor, Color c) {
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        if (m_spareTexts.empty()) {
            found = m_texts.try_emplace(key).first;
        } else {
            // A spare map node is used again under the new key, which avoids an allocation. Its
            // texture pointers are left over from before and already destroyed in EvictTexts, so
            // they must be nulled before the check below reads them.
            auto node = std::move(m_spareTexts.back());
            m_spareTexts.pop_back();
            node.key() = key;
            TextTex& fresh = node.mapped();
            fresh.tex = fresh.shadow = nullptr;
            fresh.revision = 0;
            fresh.text.clear();
            fresh.px = fresh.wrap = fresh.align = fresh.w = fresh.h = fresh.lastFrame = 0;
            fresh.wrapped = false;
            found = m_texts.insert(std::move(node)).position;
        }
    }
    TextTex& e = found->second;
    e.lastFrame = m_frame;
    // The cheap comparisons come first. The text itself is compared as well, because a new
    // component can sit at an old one's address and bring the same revision.
    if (!e.tex || e.revision != revision || e.px != px || e.wrap != wrap || e.align != align || e.text != text) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        if (e.shadow) SDL_DestroyTexture(e.shadow);
        e.tex = e.shadow = nullptr;
        e.revision = revision;
        e.text = text;
        e.px = px;
        e.wrap = wrap;
        e.align = align;
        TTF_Font* font = FontOf(px);
        // On this early return e.tex stays null, so the next draw of this text tries again.
        if (!font) return;
        // The alignment is a setting of the font, which is shared by the texts of that size, so it
        // is set again before each rendering.
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        int tw = 0, th = 0;
        TTF_SizeUTF8(font, text.c_str(), &tw, &th);
        // Only text wider than its box wraps; a single line keeps its natural width.
        const bool wraps = wrap > 0 && tw > wrap;
        SDL_Surface* surf =
            wraps ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrap))
                  : TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
        if (!surf) return;
        e.tex = SDL_CreateTextureFromSurface(m_renderer, surf);
        e.shadow = SDL_CreateTextureFromSurface(m_renderer, surf);
        e.w = surf->w;
        e.h = surf->h;
        e.wrapped = wraps;
        SDL_FreeSurface(surf);
        for (SDL_Texture* t : {e.tex, e.shadow})
            if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    if (!e.tex || !e.shadow || c.a <= 0.f) return;
    float x = 0.f, y = 0.f;
    Place(anchor, box.x, box.y, box.w, box.h, static_cast<float>(e.w), static_cast<float>(e.h), x, y);
    if (m_placed)
        m_placed->push_back({key, box.x, box.y, box.w, box.h, x, y, static_cast<float>(e.w), static_cast<float>(e.h),
                             e.wrapped, false});
    // A soft drop shadow keeps light text readable on light ground.
    const float off = std::max(1.f, static_cast<float>(px) / 18.f);
    // The shadow's alpha follows the text's, so both fade together.
    SetMods(e.shadow, {0.f, 0.f, 0.f, c.a * 0.45f});
    SDL_FRect shadow{x + off, y + off, static_cast<float>(e.w), static_cast<float>(e.h)};
    SDL_RenderCopyF(m_renderer, e.shadow, nullptr, &shadow);
    SetMods(e.tex, c);
    SDL_FRect dst{x, y, static_cast<float>(e.w), static_cast<float>(e.h)};
    SDL_RenderCopyF(m_renderer, e.tex, nullptr, &dst);
}

void SdlRenderer::EvictTexts() {
    if (m_frame % 60 != 0) return;
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (m_frame - it->second.lastFrame > kTextKeepFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            if (it->second.shadow) SDL_DestroyTexture(it->second.shadow);
            // The iterator moves on before extract takes the entry out, because extract makes an
            // iterator to that entry unusable for the walk.
            const auto gone = it++;
            auto node = m_texts.extract(gone);
            // Staying within the reserved capacity means push_back does not allocate; a node that
            // finds no room is freed at the end of this block.
            if (m_spareTexts.size() < m_spareTexts.capacity()) m_spareTexts.push_back(std::move(node));
        } else {
            ++it;
        }
    }
}

} // namespace sdl
