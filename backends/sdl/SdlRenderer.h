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
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class ParticleEffect;
class SpriteRenderer;
class Text;
class TextMesh;
struct Sprite;
}  // namespace engine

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

    size_t cachedTextures() const { return m_sprites.size(); }
    size_t cachedTexts() const { return m_texts.size(); }

private:
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        const uint8_t* data = nullptr;  // the pixels the texture was made from
        int32_t w = 0, h = 0;
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        uint32_t revision = 0;
        std::string text;
        int32_t px = 0, wrap = 0, align = 0;
        int32_t w = 0, h = 0;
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
        float x, y, w, h;  // SDL pixels, top-left origin
    };

    void Collect(engine::GameObject& go);
    void DrawCamera(const engine::Camera& cam);
    void DrawSprite(const engine::Camera& cam, const engine::SpriteRenderer& r);
    void DrawTextMesh(const engine::Camera& cam, const engine::TextMesh& t);
    void DrawParticles(const engine::Camera& cam, const engine::ParticleEffect& p);
    void DrawCanvas(engine::Canvas& canvas);
    void DrawWidgets(engine::GameObject& go, engine::Canvas& canvas, bool isRoot);
    void DrawImage(const engine::Image& img, engine::Canvas& canvas);
    void DrawText(const engine::Text& t, engine::Canvas& canvas);
    bool LayoutBox(const engine::Rect& r, engine::Canvas& canvas, Box& out, float& pxPerUnit) const;
    void DrawFilled(SDL_Texture* tex, const engine::Image& img, const Box& b, engine::Color c);
    void DrawRadial(SDL_Texture* tex, const Box& b, float amount, engine::Color c);
    // A textured (or, without texture, flat) quad centred at `cx`, `cy` (SDL pixels).
    void Quad(SDL_Texture* tex, float cx, float cy, float w, float h, float pivotX, float pivotY, float angle,
              bool flipX, bool flipY, engine::Color c);
    void BlitText(const void* key, const std::string& text, uint32_t revision, int32_t px, int32_t wrap, int32_t align,
                  const Box& box, int32_t anchor, engine::Color c);
    SDL_Texture* TextureOf(const engine::Sprite* sprite);
    TTF_Font* FontOf(int32_t px);
    engine::Color Tint(const engine::Image& img) const;
    float SdlY(float screenY) const;
    void EvictTexts();

    SDL_Renderer* m_renderer;
    std::string m_fontPath;
    std::map<int32_t, TTF_Font*> m_fonts;
    std::unordered_map<const engine::Sprite*, SpriteTex> m_sprites;
    std::unordered_map<const void*, TextTex> m_texts;
    std::vector<Item> m_items;
    std::vector<engine::Canvas*> m_canvases;
    std::vector<engine::Camera*> m_cameras;
    const engine::Button* m_hovered = nullptr;
    const engine::Button* m_pressed = nullptr;
    int32_t m_frame = 0;
    int32_t m_seq = 0;
};

}  // namespace sdl
