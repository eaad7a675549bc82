// A full level in its steady state allocates nothing per frame: enemies come from pools,
// effects from effect pools, routines from recycled frames, and every list is reserved.
// Its own executable, because it replaces the global allocator to count.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/InputRecorder.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/battle/BattleDigest.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/isRoad.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/Event.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/foundation/TheEventManager.h"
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

// The registry's roster and target grid have room for as many enemies as the pools hold, holes
// of departed enemies included: a field churning at its fullest, more slots in use than it has
// ever had, registers and searches without allocating.
TEST(SteadyState, AFieldAsFullAsItsPoolsChurnsWithoutAllocating) {
    using TheEnumManager::ENEMY_ID;
    engine::Runtime::Reset();
    TheEventManager::ClearAll();
    FoundationContext::Reset();
    engine::Log::SetEcho(false);
    auto* characters = engine::CreateObject("Characters")->AddComponent<TheCharacterManager>();
    characters->LIST_ENEMY.resize(TheEnumManager::Count<ENEMY_ID>);
    for (size_t v = 0; v < characters->LIST_ENEMY.size(); ++v)
        characters->LIST_ENEMY[v].eEnemy = static_cast<ENEMY_ID>(v);
    EnemyConfigData& soldier = characters->LIST_ENEMY[static_cast<size_t>(ENEMY_ID::Soldier)];
    soldier.iBaseHP = 100;
    soldier.fSpeedMove = 1.f;
    soldier.objPrefab = engine::Templates::Register("T_steady_soldier", [&soldier](engine::GameObject& root) {
        auto* enemy = root.AddComponent<TheEnemy>();
        enemy->DATA = &soldier;
        enemy->m_tranRender = &engine::CreateObject("Render", &root)->transform();
        enemy->m_tranBarHeart = &engine::CreateObject("Bar", &root)->transform();
        enemy->m_tranShadow = &engine::CreateObject("Shadow", &root)->transform();
    });
    engine::CreateObject("Status")->AddComponent<TheGameStatus>()->CURRENT_STATUS = TheGameStatus::GAME_STATUS::Playing;
    TheEnemyManager* registry = nullptr;
    {
        engine::BuildScope scope;
        registry = engine::CreateObject("EnemyManager")->AddComponent<TheEnemyManager>();
    }
    isRoad* road = engine::CreateObject("Road")->AddComponent<isRoad>();
    road->LIST_ROAD = {{0.f, 0.f}, {5.f, 0.f}, {10.f, 0.f}};
    road->iTotalPoint = 3;
    registry->ENEMY_POOL.CreatePool({ENEMY_ID::Soldier});
    auto spawn = [&] {
        engine::GameObject* obj = registry->ENEMY_POOL.GetUnitPool(ENEMY_ID::Soldier)->GetEnemy();
        obj->SetActive(true);
        auto* enemy = obj->GetComponent<TheEnemy>();
        enemy->Init(road);
        return enemy;
    };
    // The pools grow to the most enemies on the field at once.
    constexpr size_t kField = 300;
    std::vector<TheEnemy*> field;
    for (size_t i = 0; i < kField; ++i) field.push_back(spawn());
    ASSERT_EQ(registry->iTotalEnemy, static_cast<int32_t>(kField));
    ASSERT_NE(registry->GetEnemyTarget(TheEnumManager::DEFENDER_CAN_KILL::all, {0.f, 0.f}, 3.f), nullptr);
    size_t found = 0;
    g_allocations = 0;
    g_counting = true;
    // The first registered leaves, one from the pool takes its place: holes pile up behind.
    for (size_t i = 0; i < 3 * kField; ++i) {
        TheEnemy* gone = field[i % kField];
        TheEventManager::PostEnemyEvent_OnEnemyDestroy(gone);
        gone->gameObject().SetActive(false);
        field[i % kField] = spawn();
        found += registry->GetEnemyTarget(TheEnumManager::DEFENDER_CAN_KILL::all, {0.f, 0.f}, 3.f) != nullptr;
    }
    g_counting = false;
    EXPECT_EQ(found, 3 * kField);
    EXPECT_EQ(registry->iTotalEnemy, static_cast<int32_t>(kField));
    EXPECT_EQ(registry->ENEMY_POOL.GetUnitPool(ENEMY_ID::Soldier)->LIST_ENEMY.size(), kField)
        << "the pool grew while churning";
    EXPECT_EQ(g_allocations.load(), 0);
    engine::Runtime::Reset();
    TheEventManager::ClearAll();
    engine::Log::SetEcho(true);
}

// An event's handler list edited while a post runs over it (an enemy killed by a post leaves
// it) is edited in a spare copy made beforehand.
TEST(SteadyState, LeavingAnEventDuringItsFirstPostAllocatesNothing) {
    struct Listener {
        Connection connection;
        Listener* other = nullptr;
        int heard = 0;
        void Hear(int) {
            ++heard;
            if (other) other->connection.Disconnect();
        }
    };
    Event<int> event;
    Listener first, second;
    first.other = &second;
    first.connection = event.Connect(&first, &Listener::Hear);
    second.connection = event.Connect(&second, &Listener::Hear);
    g_allocations = 0;
    g_counting = true;
    event.Post(1);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(event.Count(), 1u);
    event.Post(2);
    EXPECT_EQ(first.heard, 2);
    EXPECT_EQ(second.heard, 1) << "left after the first post";
}

// Whether a sprite is one flat colour is remembered in the sprite: a sprite drawn for the
// first time costs no table entry.
TEST(SteadyState, ASpriteFirstDrawnAsFlatAllocatesNothing) {
    engine::Sprite flat, picture;
    flat.width = picture.width = 4;
    flat.height = picture.height = 2;
    for (int i = 0; i < 8; ++i) {
        flat.rgba.insert(flat.rgba.end(), {10, 20, 30, 255});
        picture.rgba.insert(picture.rgba.end(), {static_cast<uint8_t>(i), 20, 30, 255});
    }
    uint32_t rgba = 0;
    g_allocations = 0;
    g_counting = true;
    const bool flatIsFlat = sdl::LookCache::Uniform(flat, rgba);
    const bool pictureIsFlat = sdl::LookCache::Uniform(picture, rgba);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_TRUE(flatIsFlat);
    EXPECT_FALSE(pictureIsFlat);
    ASSERT_TRUE(sdl::LookCache::Uniform(flat, rgba));
    EXPECT_EQ(rgba, 0x0a141effu);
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
