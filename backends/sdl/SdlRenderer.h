// Draws the engine's scene into an SDL renderer: it reads objects and widgets and changes
// nothing of the game.
//
// A frame: the screen is cleared black; every camera, in increasing depth, clears its viewport
// (solid colour) and draws the sprites, world texts and particle bursts of the objects its
// culling mask takes, ordered by sortingOrder, then by z (farther first), then by hierarchy;
// then the screen-space canvases are drawn in increasing sortingOrder, their widgets in
// hierarchy order (parents under children), laid out from the 1920 x 1080 canvas area.
// Textures are made once per sprite (again when a sprite is registered anew) and once per
// text until its revision changes.
//
// Under the software renderer sprites are drawn from a LookCache (textures of the drawn size,
// angle and settled tint), and a camera that clears to a colour keeps what it drew under its
// first moving item in a texture of its own: while that front of still sprites (the ground,
// the roads, range circles) stays the same, a frame starts by copying it instead of drawing it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "sdl/LookCache.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Button;
class Component;
class Camera;
class Canvas;
class GameObject;
class Image;
class ParticleEffect;
class SpriteRenderer;
class Text;
class TextMesh;
struct Sprite;
} // namespace engine

namespace sdl {

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Opens the font; without it texts are skipped (one log line says so).
    bool LoadFont(const std::string& path);
    // The button under the pointer and the one held down, for their tint (may be null).
    void SetPointerState(const engine::Button* hovered, const engine::Button* pressed);
    // Draws one frame into the renderer's target (no present).
    void Draw();

    // A text as a frame laid it out, or an opaque widget image drawn over what came before it,
    // in SDL pixels (top-left origin), in drawing order.
    struct PlacedText {
        const engine::Component* owner; // the Text, TextMesh or Image
        float boxX, boxY, boxW, boxH;   // a text's layout box (a world text has none: zero size)
        float x, y, w, h;               // a text's lines as drawn; an image's rectangle
        bool wrapped;                   // the text was broken into lines to fit its box's width
        bool cover;                     // an opaque image, not a text
    };
    // Every text and opaque image drawn by the following frames is appended to `out` (null:
    // none kept).
    void RecordTexts(std::vector<PlacedText>* out) { m_placed = out; }

    // Sprites of the cameras' kept fronts that the last frame copied rather than drew.
    size_t keptSprites() const { return m_keptLastFrame; }

private:
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        const uint8_t* data = nullptr; // the pixels the texture was made from
        int32_t w = 0, h = 0;
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        // The same picture for the drop shadow: a texture keeps its own tint, and changing a
        // tint's kind makes the software renderer map its blit anew (which allocates).
        SDL_Texture* shadow = nullptr;
        uint32_t revision = 0;
        std::string text;
        int32_t px = 0, wrap = 0, align = 0;
        int32_t w = 0, h = 0;
        bool wrapped = false;
        int32_t lastFrame = 0;
    };
    struct Item {
        enum class Kind : uint8_t { Sprite, TextMesh, Particle } kind;
        int32_t order;
        float z;
        int32_t seq;
        const void* component;
        int32_t layer;
    };
    struct Box {
        float x, y, w, h; // SDL pixels, top-left origin
    };
    // One quad as it is drawn this frame; two equal ones draw the same pixels.
    struct QuadSpec {
        const void* owner = nullptr; // the component, null for a quad that is never kept
        const engine::Sprite* sprite = nullptr;
        const uint8_t* pixels = nullptr;
        float cx = 0.f, cy = 0.f, w = 0.f, h = 0.f; // pivot position and size, SDL pixels
        float pivotX = 0.f, pivotY = 0.f;           // fractions of the size, from the bottom-left
        float angle = 0.f;                          // degrees clockwise
        bool flipX = false, flipY = false;
        engine::Color c;
        bool operator==(const QuadSpec&) const = default;
    };
    // What a camera kept of its last frames.
    struct Front {
        SDL_Texture* tex = nullptr; // the window's pixel format, the whole output's size
        int32_t texW = 0, texH = 0;
        int32_t clip[4] = {0, 0, 0, 0};
        uint32_t clear = 0;
        std::vector<QuadSpec> kept;          // the quads drawn into it, in order
        std::vector<LookCache::Look*> looks; // pinned: their textures are drawn again on a rebuild
        std::vector<QuadSpec> last;          // every quad of the camera's last frame
        int32_t lastFrame = 0;
    };

    void Collect(engine::GameObject& go);
    void DrawCamera(const engine::Camera& cam);
    void DrawItem(const engine::Camera& cam, const Item& it, const QuadSpec* planned);
    // Keeps and copies the camera's front; returns how many of its items that covered.
    size_t DrawFront(const engine::Camera& cam, const SDL_Rect& clip, uint32_t clear,
                     const std::vector<QuadSpec>& quads);
    bool PlanSprite(const engine::Camera& cam, const engine::SpriteRenderer& r, QuadSpec& out) const;
    void DrawTextMesh(const engine::Camera& cam, const engine::TextMesh& t);
    void DrawParticles(const engine::Camera& cam, const engine::ParticleEffect& p);
    void DrawCanvas(engine::Canvas& canvas);
    void DrawWidgets(engine::GameObject& go, engine::Canvas& canvas, bool isRoot);
    void DrawImage(const engine::Image& img, engine::Canvas& canvas);
    void DrawText(const engine::Text& t, engine::Canvas& canvas);
    bool LayoutBox(const engine::Rect& r, engine::Canvas& canvas, Box& out, float& pxPerUnit) const;
    void DrawFilled(const engine::Image& img, const Box& b, engine::Color c);
    // `uMax`, `vMax`: how much of the texture across and down the picture takes.
    void DrawRadial(SDL_Texture* tex, const Box& b, float amount, engine::Color c, float uMax = 1.f, float vMax = 1.f);
    // A sprite's quad, or a flat one when the sprite has no pixels.
    void Quad(const QuadSpec& q);
    // `ox`, `oy`: the pivot in pixels from the quad's top-left corner.
    void FlatQuad(float cx, float cy, float w, float h, float ox, float oy, float angle, engine::Color c);
    // The software renderer's path: a look of the drawn size blitted without scaling.
    void SoftQuad(const QuadSpec& q, float ox, float oy);
    void Blit(LookCache::Look& look, const SDL_Rect* src, const SDL_Rect& dst, engine::Color c);
    bool OnTarget(const SDL_Rect& r) const;
    void SetClip(const SDL_Rect* clip);
    void BlitText(const engine::Component* key, const std::string& text, uint32_t revision, int32_t px, int32_t wrap,
                  int32_t align, const Box& box, int32_t anchor, engine::Color c);
    SDL_Texture* TextureOf(const engine::Sprite* sprite);
    TTF_Font* FontOf(int32_t px);
    engine::Color Tint(const engine::Image& img) const;
    float SdlY(float screenY) const;
    void EvictTexts();
    void EvictFronts();
    static void Unpin(Front& f);

    SDL_Renderer* m_renderer;
    bool m_software = false;
    uint32_t m_windowFormat = 0;
    int32_t m_outW = 0, m_outH = 0;
    int32_t m_clipX = 0, m_clipY = 0, m_clipW = 0, m_clipH = 0; // the area drawn now
    std::string m_fontPath;
    std::map<int32_t, TTF_Font*> m_fonts;
    std::unordered_map<const engine::Sprite*, SpriteTex> m_sprites;
    LookCache m_looks;
    std::unordered_map<const void*, TextTex> m_texts;
    std::vector<PlacedText>* m_placed = nullptr;
    // Entries of texts gone from the screen, reused for new ones (their string buffers too).
    std::vector<std::unordered_map<const void*, TextTex>::node_type> m_spareTexts;
    std::unordered_map<const engine::Camera*, Front> m_fronts;
    std::vector<Item> m_items;
    std::vector<const Item*> m_camItems;
    std::vector<QuadSpec> m_quads;
    std::vector<engine::Canvas*> m_canvases;
    std::vector<engine::Camera*> m_cameras;
    const engine::Button* m_hovered = nullptr;
    const engine::Button* m_pressed = nullptr;
    int32_t m_frame = 0;
    int32_t m_seq = 0;
    size_t m_keptLastFrame = 0;
    std::vector<LookCache::Look*>* m_pinning = nullptr; // looks drawn now go into a front
};

} // namespace sdl
