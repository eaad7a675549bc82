// The software renderer's path: resampled sprite looks, their cache, and the camera's kept
// front of still sprites, which must draw exactly what a full draw shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/WindowBoot.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/battle/TheEnemyManager.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "sdl/LookCache.h"
#include "sdl/SdlRenderer.h"
#include "sdl/SdlWindow.h"
#include "sdl/SpriteResample.h"

namespace fs = std::filesystem;

namespace {

using sdl::ResampledImage;
using sdl::ResampleSpec;

constexpr uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// An image of opaque pixels that all differ: pixel i is (10 i, 200 - 10 i, 7 i).
std::vector<uint8_t> Distinct(int32_t w, int32_t h) {
    std::vector<uint8_t> rgba;
    for (int32_t i = 0; i < w * h; ++i)
        for (int v : {10 * i, 200 - 10 * i, 7 * i, 255}) rgba.push_back(static_cast<uint8_t>(v));
    return rgba;
}
uint32_t DistinctArgb(int32_t i) {
    return Argb(255, static_cast<uint8_t>(10 * i), static_cast<uint8_t>(200 - 10 * i), static_cast<uint8_t>(7 * i));
}

ResampleSpec Spec(int32_t w, int32_t h) {
    ResampleSpec s;
    s.width = w;
    s.height = h;
    return s;
}

TEST(SpriteResample, SameSizeAndMirrorsMoveWholePixels) {
    const std::vector<uint8_t> src = Distinct(3, 2);
    struct Case {
        bool flipX, flipY;
        int32_t from[6]; // source pixel shown at each output pixel
    };
    for (const Case& c : {Case{false, false, {0, 1, 2, 3, 4, 5}}, Case{true, false, {2, 1, 0, 5, 4, 3}},
                          Case{false, true, {3, 4, 5, 0, 1, 2}}, Case{true, true, {5, 4, 3, 2, 1, 0}}}) {
        ResampleSpec s = Spec(3, 2);
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        const ResampledImage img = sdl::Resample(src.data(), 3, 2, s);
        ASSERT_EQ(img.argb.size(), 6u);
        EXPECT_TRUE(img.opaque);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(img.argb[i], DistinctArgb(c.from[i])) << c.flipX << c.flipY << " pixel " << i;
    }
}

// A quarter turn clockwise about a pivot on the pixel grid: the left column becomes the top row.
TEST(SpriteResample, QuarterTurnAboutThePivot) {
    const std::vector<uint8_t> src = Distinct(4, 2);
    ResampleSpec s = Spec(4, 2);
    s.pivotX = 2.f;
    s.pivotY = 1.f;
    s.degrees = 90.f;
    const ResampledImage img = sdl::Resample(src.data(), 4, 2, s);
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 4);
    EXPECT_EQ(img.left, -1);
    EXPECT_EQ(img.top, -2);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(img.argb[static_cast<size_t>(y * 2 + x)], DistinctArgb((1 - x) * 4 + y)) << x << "," << y;
}

// Shrinking averages colour weighted by coverage, so a half-covered edge keeps its colour
// instead of darkening towards the transparent black around it.
TEST(SpriteResample, ShrinkingAveragesPremultipliedColour) {
    // 4 x 4: the left half opaque orange, the right half transparent black.
    const uint8_t orange[4] = {240, 120, 0, 255}, clear[4] = {0, 0, 0, 0};
    std::vector<uint8_t> src;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) src.insert(src.end(), x < 2 ? orange : clear, (x < 2 ? orange : clear) + 4);
    const ResampledImage half = sdl::Resample(src.data(), 4, 4, Spec(2, 2));
    EXPECT_EQ(half.argb[0], Argb(255, 240, 120, 0));
    EXPECT_EQ(half.argb[1], 0u);
    const ResampledImage one = sdl::Resample(src.data(), 4, 4, Spec(1, 1)); // halved twice
    EXPECT_EQ(one.argb[0], Argb(128, 240, 120, 0));
    EXPECT_FALSE(one.opaque);
}

TEST(SpriteResample, TintMultipliesEveryChannel) {
    const std::vector<uint8_t> src = {200, 100, 50, 255};
    ResampleSpec s = Spec(1, 1);
    s.tint = 0x80ff00ffu; // r 0.5, g 1, b 0, a 1
    EXPECT_EQ(sdl::Resample(src.data(), 1, 1, s).argb[0], Argb(255, 100, 100, 0));
    s.tint = 0xffffff80u;
    const ResampledImage faded = sdl::Resample(src.data(), 1, 1, s);
    EXPECT_EQ(faded.argb[0], Argb(128, 200, 100, 50));
    EXPECT_FALSE(faded.opaque);
}

// ---- the look cache, on a renderer that draws into a plain surface --------------------------

class LookCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
        m_sprite.width = 8;
        m_sprite.height = 4;
        m_sprite.rgba = Distinct(8, 4);
    }
    void TearDown() override {
        m_cache.reset();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    sdl::LookCache& cache() {
        if (!m_cache) m_cache = std::make_unique<sdl::LookCache>(m_renderer);
        return *m_cache;
    }
    sdl::LookCache::Look* Get(float degrees, int32_t frame, int32_t w = 16) {
        return cache().Get(m_sprite, w, 8, static_cast<float>(w) / 2.f, 4.f, degrees, false, false,
                           sdl::LookCache::kNoTint, frame);
    }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<sdl::LookCache> m_cache;
    engine::Sprite m_sprite;
};

TEST_F(LookCacheTest, AnglesWithinHalfAStepShareALook) {
    // 16 x 8 about its centre: the far corner lies 8.9 px out, so a step is 360 / 57 degrees.
    const float step = 360.f / 57.f;
    sdl::LookCache::Look* a = Get(3.f * step, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->turned);
    EXPECT_EQ(Get(3.f * step + 0.45f * step, 1), a);
    EXPECT_EQ(Get(3.f * step - 0.45f * step - 360.f, 1), a);
    EXPECT_NE(Get(4.f * step, 1), a);
    EXPECT_NE(Get(3.f * step, 1, 18), a); // another size
    sdl::LookCache::Look* flat = Get(0.2f * step, 1);
    EXPECT_FALSE(flat->turned);
    EXPECT_EQ(flat->w, 16);
    EXPECT_EQ(cache().size(), 4u);
}

TEST_F(LookCacheTest, IdleLooksAreDroppedButNotPinnedOnesAndNewPixelsMakeANewLook) {
    sdl::LookCache::Look* kept = Get(0.f, 1);
    kept->pins = 1;
    Get(90.f, 1);
    const int32_t later = 1 + sdl::LookCache::kKeepFrames + 60;
    cache().Evict(later - later % 60); // sweeps run every 60 frames
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(Get(0.f, later), kept);
    const uint8_t* before = kept->data;
    m_sprite.rgba = Distinct(8, 4); // registered again: new pixels
    EXPECT_NE(Get(0.f, later)->data, before);
    EXPECT_EQ(cache().size(), 1u);
}

// A dropped look's texture (whole blocks of pixels) serves the next look of the same block
// size; the picture sits at its top left and the rest of the blocks is clear, whatever the
// texture held before.
TEST_F(LookCacheTest, ADroppedLooksTextureServesTheNextLookOfItsBlockSizeCleared) {
    sdl::LookCache::Look* big = Get(0.f, 1, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->texW % sdl::LookCache::kBlock, 0);
    SDL_Texture* tex = big->tex;
    const int32_t later = 1 + sdl::LookCache::kKeepFrames + 60;
    cache().Evict(later - later % 60);
    ASSERT_EQ(cache().size(), 0u);
    sdl::LookCache::Look* small = Get(0.f, later, 13);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->tex, tex);
    EXPECT_EQ(small->w, 13);
    EXPECT_EQ(small->texW, 16);

    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_SetTextureBlendMode(small->tex, SDL_BLENDMODE_BLEND);
    const SDL_Rect whole{0, 0, small->texW, small->texH};
    SDL_RenderCopy(m_renderer, small->tex, nullptr, &whole);
    SDL_RenderPresent(m_renderer);
    auto at = [&](int x, int y) {
        return static_cast<const uint32_t*>(m_surface->pixels)[y * (m_surface->pitch / 4) + x] & 0xffffffu;
    };
    EXPECT_NE(at(6, 4), 0u);  // the picture
    EXPECT_EQ(at(14, 4), 0u); // past its width: clear, not the old look
}

TEST_F(LookCacheTest, UniformSpritesAreRecognised) {
    uint32_t rgba = 0;
    EXPECT_FALSE(cache().Uniform(m_sprite, rgba));
    std::vector<uint8_t> flat;
    for (int i = 0; i < 8 * 4; ++i) flat.insert(flat.end(), {10, 20, 30, 40});
    m_sprite.rgba = std::move(flat); // registered again: new pixels
    ASSERT_TRUE(cache().Uniform(m_sprite, rgba));
    EXPECT_EQ(rgba, 0x0a141e28u);
}

// ---- the kept front: a warmed renderer draws what a fresh one draws ------------------------

class KeptFrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_boot.Start({.game = {.contentDir = BULWARK_CONTENT_DIR},
                           .width = 960,
                           .height = 540,
                           .software = true,
                           .offscreen = true,
                           .art = WindowArt::Pictures}))
            GTEST_SKIP() << "no software window: " << m_boot.error();
        engine::Random::InitState(5);
        engine::SceneManager::LoadSceneNow("Slash");
        engine::Runtime::Current().Step(1.f / 60.f);
        TheDataManager::Instance->THE_PLAYER.eCurrentMap = TheEnumManager::MAP::map1;
        TheDataManager::Instance->THE_PLAYER.iCurrentLevel = 2;
        engine::SceneManager::LoadSceneNow("Gameplay");
        engine::Runtime::Current().Advance(0.5f);
    }

    std::vector<uint8_t> Frame(sdl::SdlRenderer& r) {
        r.Draw();
        std::vector<uint8_t> px(static_cast<size_t>(960) * 540 * 4);
        EXPECT_EQ(SDL_RenderReadPixels(m_window.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 960 * 4), 0);
        return px;
    }
    // Drawn alike, but for the rounding of a tint baked into a look.
    static void ExpectAlike(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        ASSERT_EQ(a.size(), b.size());
        int worst = 0;
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const int d = std::abs(a[i] - b[i]);
            worst = std::max(worst, d);
            differing += d > 0;
        }
        EXPECT_LE(worst, 3);
        EXPECT_LT(differing, a.size() / 50);
    }

    WindowBoot m_boot;
    sdl::SdlWindow& m_window = m_boot.window();
};

TEST_F(KeptFrontTest, KeptFrontDrawsWhatAFullDrawShowsAndFollowsAChange) {
    // A wave under way: enemies move over the still ground.
    engine::GameObject* start = engine::FindObject("m_buStartGame");
    ASSERT_TRUE(start && start->GetComponent<engine::Button>()->Click());
    engine::Runtime::Current().Advance(6.f);
    ASSERT_GT(TheEnemyManager::Instance->iTotalEnemy, 0);
    sdl::SdlRenderer warmed(m_window.sdlRenderer());
    for (int i = 0; i < 30; ++i) {
        Frame(warmed);
        engine::Runtime::Current().Step(1.f / 60.f);
    }
    const std::vector<uint8_t> kept = Frame(warmed);
    EXPECT_GT(warmed.keptSprites(), 3u) << "the ground and the roads hold still";
    sdl::SdlRenderer fresh(m_window.sdlRenderer());
    ExpectAlike(kept, Frame(fresh));
    EXPECT_EQ(fresh.keptSprites(), 0u);

    // A still sprite that moves is drawn where it went, at once.
    engine::GameObject* spot = engine::FindObject("PlayerPos_1");
    ASSERT_NE(spot, nullptr);
    spot->transform().position(spot->transform().position() + engine::Vector3{1.5f, 0.5f, 0.f});
    const std::vector<uint8_t> moved = Frame(warmed);
    sdl::SdlRenderer again(m_window.sdlRenderer());
    ExpectAlike(moved, Frame(again));
    ASSERT_EQ(moved.size(), kept.size());
    EXPECT_FALSE(std::equal(moved.begin(), moved.end(), kept.begin()));
}

} // namespace
