// A full level in its steady state allocates nothing per frame: enemies come from pools,
// effects from effect pools, routines from recycled frames, and every list is reserved.
// Its own executable, because it replaces the global allocator to count.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <SDL.h>

#include "engine/InputRecorder.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "game/battle/BattleDigest.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/GameBoot.h"
#include "engine/Resources.h"
#include "headless/HeadlessBackend.h"
#include "sdl/LookCache.h"
#include "tools/Bots.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Boots the game headless into a battle of world `world`, level `level` (both from 1).
const LevelDefinition& EnterBattle(const engine::TempDir& data, uint32_t seed, int32_t world, int32_t level,
                                   TheEnumManager::DIFFICUFT difficulty) {
    headless::Install();
    BootGame({data.path(), BULWARK_CONTENT_DIR});
    engine::Random::InitState(seed);
    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime::Current().Step(1.f / 60.f);
    ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    player.eCurrentMap = static_cast<TheEnumManager::MAP>(world - 1);
    player.iCurrentLevel = level - 1;
    player.eDifficuft = difficulty;
    engine::SceneManager::LoadSceneNow("Gameplay");
    return LevelLibrary::Definition(LevelResourcePath(world - 1, level - 1));
}

TEST(SteadyState, AFullBattleAllocatesNothingPerFrame) {
    const engine::TempDir data("bulwark-alloc");
    const LevelDefinition& level = EnterBattle(data, 3, 1, 1, TheEnumManager::DIFFICUFT::Easy);
    engine::Runtime& rt = engine::Runtime::Current();
    auto bot = MakeBot("basic");

    // Warm up: the bot builds, the first waves fill the pools to their working size.
    while (ThePrefabLevel::Instance == nullptr || ThePrefabLevel::Instance->CURRENT_WAVE() < 4) {
        bot->Act(level);
        rt.Step(1.f / 60.f);
        ASSERT_LT(rt.time, 600.0) << "the battle never reached wave 4";
    }
    long frames = 0, busyFrames = 0;
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 60 * 20; ++i) { // twenty seconds of play, the bot idle
        rt.Step(1.f / 60.f);
        ++frames;
        busyFrames += TheEnemyManager::Instance && TheEnemyManager::Instance->iTotalEnemy > 0;
    }
    g_counting = false;
    EXPECT_GT(busyFrames, 600) << "too few frames had enemies on the field to prove anything";
    EXPECT_EQ(g_allocations.load(), 0) << "over " << frames << " frames";
    ShutdownGame();
}

// The same with the strong bot acting all the while: it taps defenders and upgrades them, so
// range circles pile up, the properties panel refills its texts and the replay recorder keeps
// each clicked button's path.
TEST(SteadyState, ABattleWithTheBotActingAllocatesNothingPerFrame) {
    const engine::TempDir data("bulwark-alloc");
    // A late level: by half its waves the bot has built on every spot and only upgrades.
    const LevelDefinition& level = EnterBattle(data, 1, 4, 30, TheEnumManager::DIFFICUFT::Normal);
    engine::Runtime& rt = engine::Runtime::Current();
    auto bot = MakeBot("strong");
    // Half the waves play every sound and fill the routine and effect pools (one-offs).
    auto warm = [] {
        const ThePrefabLevel* p = ThePrefabLevel::Instance;
        return p && p->MAX_WAVE > 0 && p->CURRENT_WAVE() >= std::max(4, p->MAX_WAVE / 2);
    };
    while (!warm()) {
        bot->Act(level);
        rt.Step(1.f / 60.f);
        ASSERT_LT(rt.time, 1200.0) << "the battle never reached half its waves";
    }
    long frames = 0, clicks = 0;
    const size_t eventsBefore = engine::InputRecorder::events().size();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 60 * 30 && !BattleFinished(); ++i) { // half a minute
        bot->Act(level);
        rt.Step(1.f / 60.f);
        ++frames;
    }
    g_counting = false;
    for (size_t i = eventsBefore; i < engine::InputRecorder::events().size(); ++i)
        clicks += engine::InputRecorder::events()[i].type == engine::RecordedEvent::Type::Click;
    EXPECT_GT(clicks, 3) << "the bot hardly acted: nothing proven";
    EXPECT_EQ(g_allocations.load(), 0) << "over " << frames << " frames";
    ShutdownGame();
}

// The software renderer's looks: once a turning sprite's looks have been made and dropped,
// making them again reuses map entries, textures and buffers.
TEST(SteadyState, LooksMadeAgainAfterBeingDroppedAllocateNothing) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    engine::Sprite sprite;
    sprite.width = 48;
    sprite.height = 24;
    for (int i = 0; i < 48 * 24; ++i)
        sprite.rgba.insert(sprite.rgba.end(), {static_cast<uint8_t>(i), 90, static_cast<uint8_t>(i * 7), 200});
    {
        sdl::LookCache looks(renderer);
        auto turn = [&](int32_t frame) {
            for (int degrees = 0; degrees < 360; degrees += 9)
                ASSERT_NE(looks.Get(sprite, 30, 15, 15.f, 7.5f, static_cast<float>(degrees), false, false,
                                    sdl::LookCache::kNoTint, frame),
                          nullptr);
            ASSERT_NE(
                looks.Get(sprite, 20 + frame % 7, 15, 0.f, 0.f, 0.f, false, false, sdl::LookCache::kNoTint, frame),
                nullptr);
        };
        turn(1);
        const int32_t later = 1 + sdl::LookCache::kKeepFrames + 60;
        looks.Evict(later - later % 60);
        ASSERT_EQ(looks.size(), 0u);
        g_allocations = 0;
        g_counting = true;
        turn(1);
        g_counting = false;
        EXPECT_EQ(g_allocations.load(), 0);
        EXPECT_GT(looks.size(), 30u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
