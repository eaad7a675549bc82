// Effect pools and the small components that end an effect by themselves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "engine/World.h"
#include "game/audio_effects/ExplosionShadow.h"
#include "game/audio_effects/ModuleAboutTranform.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/audio_effects/TheTimeLife.h"
#include "game/audio_effects/TimeLife.h"
#include "game/scenes/GameBoot.h"

using engine::GameObject;
using TheEnumManager::POOL;

namespace {

// One simulated frame, a sixtieth of a second. The tolerances below are chosen against it: a timer
// can end up to one frame late, about 0.017 s.
constexpr float kDt = 1.f / 60.f;

// Calls ResetGlobals on both sides of each test, and gtest still runs TearDown when a test stops
// early at a failed ASSERT. Nothing here waits on a real clock: time moves only when a test calls
// Frames or Seconds.
class Effects : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
    // Runs exactly n steps, for checks that depend on the number of frames. Seconds is for checks
    // where only the elapsed time matters.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Current().Step(kDt);
    }
    static void Seconds(float s) { engine::Runtime::Current().Advance(s, kDt); }
};

// ---- pools ----

const engine::Template* Spark() {
    // MakePolling calls this once for each pool, so the same name is registered again and again.
    // The SpriteRenderer gives the copies something the tests can recognise them by.
    return engine::Templates::Register("Tests/Spark",
                                       [](GameObject& root) { root.AddComponent<engine::SpriteRenderer>(); });
}

// Builds the pools with chosen sizes for two kinds and one object for each other kind. Both lists
// are filled while the BuildScope is still open, because the tests expect full pools as soon as
// this returns.
ObjectPolling* MakePolling(int32_t circles, int32_t smoke) {
    GameObject* go = nullptr;
    {
        engine::BuildScope scope;
        go = engine::CreateObject("ObjectPolling");
        auto* polling = go->AddComponent<ObjectPolling>();
        for (int32_t i = 0; i < TheEnumManager::Count<POOL>; ++i) {
            auto kind = static_cast<POOL>(i);
            // MakePolling(3, 2) gives three circles, two smoke objects and one of each remaining
            // kind.
            int32_t size = kind == POOL::circle_distance_of_player    ? circles
                           : kind == POOL::eff_smock_of_build_soldier ? smoke
                                                                      : 1;
            polling->LIST_POOL.emplace_back(kind, Spark(), size);
        }
        polling->LIST_LEVEL_SPRITE = {"Lv/1", "Lv/2", "Lv/3", "Lv/4", "Lv/5", "Lv/6", "Lv/7"};
    }
    return go->GetComponent<ObjectPolling>();
}

TEST_F(Effects, PoolsAreFilledWithDistinctInactiveCopiesWhenCreated) {
    ObjectPolling* polling = MakePolling(3, 2);
    EXPECT_EQ(ObjectPolling::Instance, polling);
    // A set drops repeated pointers, so its size equals the number of slots only if no two slots
    // share an object.
    std::set<GameObject*> all;
    for (const auto& pool : polling->LIST_POOL) {
        for (const auto& slot : *pool.LIST_OBJ) {
            // Stops the test at an empty slot, since the next checks dereference it.
            ASSERT_TRUE(slot);
            EXPECT_FALSE(slot->activeSelf());
            EXPECT_NE(slot->GetComponent<engine::SpriteRenderer>(), nullptr);
            all.insert(slot.Get());
        }
    }
    EXPECT_EQ(polling->GetPool(POOL::circle_distance_of_player).LIST_OBJ->size(), 3u);
    EXPECT_EQ(polling->GetPool(POOL::eff_smock_of_build_soldier).LIST_OBJ->size(), 2u);
    // Each pool counts one except the two sized ones: they are taken out with - 2 and put back as
    // 3 and 2.
    EXPECT_EQ(all.size(), static_cast<size_t>(TheEnumManager::Count<POOL> - 2 + 3 + 2));
}

// GetObj only finds an object and leaves it inactive. The caller's SetActive(true) is what marks
// it as taken, so two calls without an activation between them give the same object.
TEST_F(Effects, GetObjHandsOutTheFirstFreeObjectAndGrowsWhenAllAreInUse) {
    ObjectPolling* polling = MakePolling(2, 1);
    // This is a copy of the record, taken before the pool grows. Its LIST_OBJ leads to the same
    // list as later copies, so it can still be used below to grow the pool and to reuse an object.
    auto pool = polling->GetPool(POOL::circle_distance_of_player);
    GameObject* a = pool.GetObj();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetObj(), a) << "nothing was activated in between";

    a->SetActive(true);
    GameObject* b = polling->GetPool(POOL::circle_distance_of_player).GetObj();
    EXPECT_NE(b, a);
    b->SetActive(true);

    // Both original objects are active now, so the third request has to add one, again handed out
    // inactive.
    GameObject* grown = pool.GetObj();
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, a);
    EXPECT_NE(grown, b);
    EXPECT_FALSE(grown->activeSelf());
    // The grown object stays in the shared list: later copies of the record see it.
    const auto& list = *polling->GetPool(POOL::circle_distance_of_player).LIST_OBJ;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[2].Is(grown));
    grown->SetActive(true);
    // With b and the grown object still active, a is the only free one, so the list must stay at
    // three.
    a->SetActive(false);
    EXPECT_EQ(pool.GetObj(), a) << "a returned object is reused before growing again";
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(Effects, HideClearsEveryActiveObjectOfOnePool) {
    ObjectPolling* polling = MakePolling(2, 2);
    std::vector<GameObject*> circles;
    // The pool starts with two, so the third and fourth requests find no free object. Hide has to
    // reach those late additions as well as the objects built at the start.
    for (int i = 0; i < 4; ++i) { // two of them grown
        GameObject* c = polling->GetPool(POOL::circle_distance_of_player).GetObj();
        c->SetActive(true);
        circles.push_back(c);
    }
    GameObject* smoke = polling->GetPool(POOL::eff_smock_of_build_soldier).GetObj();
    smoke->SetActive(true);

    polling->GetPool(POOL::circle_distance_of_player).Hide();
    for (GameObject* c : circles) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(smoke->activeSelf()) << "another pool is left alone";
}

// A slot whose object was destroyed elsewhere must not be handed out. GetObj puts a new copy in
// its place, so content that destroys a pooled effect does not shrink the pool.
TEST_F(Effects, APooledCopyDestroyedByContentIsReplaced) {
    ObjectPolling* polling = MakePolling(1, 1);
    auto pool = polling->GetPool(POOL::eff_level_up);
    GameObject* first = pool.GetObj();
    engine::Destroy(first);
    GameObject* replacement = pool.GetObj();
    ASSERT_NE(replacement, nullptr);
    // Only the address of the destroyed object is compared; it is not dereferenced after the
    // Destroy call.
    EXPECT_NE(replacement, first);
    // A whole step passes after the destroy, and the replacement must still be the free object.
    // The size of one below shows that the dead slot was refilled and no second one was added.
    Frames(1);
    EXPECT_EQ(pool.GetObj(), replacement);
    EXPECT_EQ(pool.LIST_OBJ->size(), 1u);
}

TEST_F(Effects, LevelSpriteFollowsTheLevelValue) {
    ObjectPolling* polling = MakePolling(1, 1);
    // The first and last levels are checked, so a shift by one in the lookup would show at either
    // end.
    EXPECT_EQ(polling->GetLevelSprite(TheEnumManager::LEVEL::level_1), "Lv/1");
    EXPECT_EQ(polling->GetLevelSprite(TheEnumManager::LEVEL::level_7), "Lv/7");
}

// ---- life timers ----

struct LifeCase {
    const char* name;
    TimeLife::ACTIVE mode;
    bool unscaled;
    float timeScale;
    float aliveAt, goneAt; // seconds of real time after enabling
};

TEST_F(Effects, TimeLifeEndsItsObjectAfterItsLife) {
    // With a life of 1 s, double speed ends it after 0.5 s of real time, between the checks at
    // 0.45 and 0.55. Unscaled at double speed, the life becomes 1 * 2 = 2 scaled seconds, which is
    // 1 s of real time again. Unscaled while paused it becomes 1 * 0 = 0, so the object goes
    // almost at once, whereas the scaled timer stands still under a pause.
    const LifeCase cases[] = {
        {"deactivate", TimeLife::ACTIVE::ACTIVE, false, 1.f, 0.9f, 1.1f},
        {"destroy", TimeLife::ACTIVE::DESTROY, false, 1.f, 0.9f, 1.1f},
        {"double speed", TimeLife::ACTIVE::ACTIVE, false, 2.f, 0.45f, 0.55f},
        {"paused", TimeLife::ACTIVE::ACTIVE, false, 0.f, 5.f, -1.f},
        // Unscaled: the life is stretched by the speed it started at, so it keeps to real time.
        {"unscaled at double speed", TimeLife::ACTIVE::ACTIVE, true, 2.f, 0.9f, 1.1f},
        {"unscaled at half speed", TimeLife::ACTIVE::ACTIVE, true, 0.5f, 0.9f, 1.1f},
        {"unscaled while paused", TimeLife::ACTIVE::ACTIVE, true, 0.f, 0.f, 0.05f},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Reset();
        // The speed is set after the reset and before the object is built, because an unscaled
        // life is worked out from the speed at which it starts.
        engine::Time::timeScale(c.timeScale);
        GameObject* go = nullptr;
        {
            engine::BuildScope scope;
            go = engine::CreateObject("Effect");
            auto* life = go->AddComponent<TimeLife>();
            life->eActive = c.mode;
            life->fTimelife = 1.f;
            life->bUnscaleTime = c.unscaled;
        }
        // In the DESTROY case the raw pointer no longer leads to an object at the end, so the weak
        // reference is tested before go is used.
        engine::Weak<GameObject> ref(go);
        Seconds(c.aliveAt);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(go->activeSelf());
        // A negative goneAt marks a case that never ends, so only the first half of the check
        // applies.
        if (c.goneAt < 0.f) continue;
        // Only the rest is run, for example 1.1 - 0.9 = 0.2 s, as the time up to aliveAt has
        // already passed.
        Seconds(c.goneAt - c.aliveAt);
        if (c.mode == TimeLife::ACTIVE::DESTROY) {
            EXPECT_FALSE(ref);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(go->activeSelf());
        }
    }
}

TEST_F(Effects, ReusedTimeLifeStartsAFullLifeAgain) {
    GameObject* go = engine::CreateObject("Effect");
    auto* life = go->AddComponent<TimeLife>();
    // Switched off while the fields are set, so that the life under test begins at the
    // SetActive(true) below with its final values.
    go->SetActive(false);
    life->eActive = TimeLife::ACTIVE::ACTIVE;
    life->fTimelife = 1.f;
    go->SetActive(true);
    Seconds(0.6f);
    go->SetActive(false); // handed back early, e.g. by Hide
    go->SetActive(true);
    // By now 1.2 s have passed since the first enabling, more than the life of 1 s, but only 0.6 s
    // since the second. A wait left over from the first life would have hidden the object here.
    // The next 0.5 s bring the second life to 1.1 s and end it.
    Seconds(0.6f);
    EXPECT_TRUE(go->activeSelf()) << "the first life's wait must not carry over";
    Seconds(0.5f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(Effects, TheTimeLifeCountsScaledFrameTime) {
    struct Case {
        TheTimeLife::TYPE type;
        float timeScale;
        bool ends;
    };
    for (Case c : {Case{TheTimeLife::TYPE::Actice, 1.f, true}, Case{TheTimeLife::TYPE::Destroy, 1.f, true},
                   Case{TheTimeLife::TYPE::Actice, 0.f, false}}) {
        // Type times ten plus the speed puts both parts of the case into one number for the
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.timeScale));
        engine::Runtime::Reset();
        engine::Time::timeScale(c.timeScale);
        GameObject* go = engine::CreateObject("Beam");
        auto* life = go->AddComponent<TheTimeLife>();
        life->m_eType = c.type;
        // Set after AddComponent and without a BuildScope, yet the countdown checked below must
        // start from this value.
        life->m_fTimeLife = 0.5f;
        engine::Weak<GameObject> ref(go);
        Seconds(0.4f);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(go->activeSelf());
        // m_fTime counts down: 0.5 - 0.4 leaves 0.1, while at speed zero it stays at 0.5. The
        // tolerance is a little over one frame.
        EXPECT_NEAR(life->m_fTime, c.ends ? 0.1f : 0.5f, 0.02f);
        // This brings the total to 0.6 s, past the life of 0.5 s.
        Seconds(0.2f);
        if (!c.ends) {
            EXPECT_TRUE(go->activeSelf());
        } else if (c.type == TheTimeLife::TYPE::Destroy) {
            EXPECT_FALSE(ref);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(go->activeSelf());
            go->SetActive(true);
            EXPECT_EQ(life->m_fTime, 0.5f) << "enabling rewinds the timer";
        }
    }
}

// ---- fading shadow ----

ExplosionShadow* MakeShadow(float seconds) {
    // The renderer is added before the shadow component and the duration is set inside the scope,
    // so both are in place when the scope closes.
    GameObject* go = nullptr;
    {
        engine::BuildScope scope;
        go = engine::CreateObject("Shadow");
        go->AddComponent<engine::SpriteRenderer>();
        go->AddComponent<ExplosionShadow>()->m_fTime = seconds;
    }
    return go->GetComponent<ExplosionShadow>();
}

TEST_F(Effects, ShadowDarkensAndFadesThenHidesReadyForReuse) {
    ExplosionShadow* shadow = MakeShadow(3.f);
    auto* sprite = shadow->gameObject().GetComponent<engine::SpriteRenderer>();
    Seconds(1.5f);
    // m_fSetTime keeps the full duration while m_fTime runs down. The colour is the share that is
    // left: 1.5 / 3 = 0.5, in all four channels alike.
    EXPECT_EQ(shadow->m_fSetTime, 3.f);
    EXPECT_NEAR(sprite->color.r, 0.5f, 0.01f);
    EXPECT_EQ(sprite->color.r, sprite->color.a);
    EXPECT_EQ(sprite->color.g, sprite->color.b);

    // At 3.1 s the fade is over. Hiding also puts m_fTime back to 3 so that the object can be used
    // again, and the last frame's overshoot must not leave a negative alpha.
    Seconds(1.6f);
    EXPECT_FALSE(shadow->gameObject().activeSelf());
    EXPECT_EQ(shadow->m_fTime, 3.f);
    EXPECT_GE(sprite->color.a, 0.f);

    // Reused: white and opaque from its first drawn frame, then fading anew.
    shadow->gameObject().SetActive(true);
    EXPECT_EQ(sprite->color, engine::Color::white());
    Frames(1);
    // One frame takes (1/60) / 3, about 0.0056, off the alpha.
    EXPECT_NEAR(sprite->color.a, 1.f - kDt / 3.f, 1e-4f);
}

TEST_F(Effects, ShadowStandsStillWhilePaused) {
    ExplosionShadow* shadow = MakeShadow(3.f);
    auto* sprite = shadow->gameObject().GetComponent<engine::SpriteRenderer>();
    Seconds(1.f);
    engine::Color before = sprite->color;
    engine::Time::timeScale(0.f);
    // Five seconds are more than the two still left of the fade, so a timer running in real time
    // would have hidden the shadow.
    Seconds(5.f);
    EXPECT_EQ(sprite->color, before);
    EXPECT_TRUE(shadow->gameObject().activeSelf());
}

// ---- spin and fade ----

ModuleAboutTranform* MakeModule(ModuleAboutTranform::TYLE_TRANFORM mode, float speed) {
    GameObject* go = nullptr;
    {
        engine::BuildScope scope;
        go = engine::CreateObject("Module");
        go->AddComponent<engine::SpriteRenderer>();
        auto* m = go->AddComponent<ModuleAboutTranform>();
        // Mode, speed and colour are set before the scope closes. Green and blue get different
        // values, so a fade that touched more than the alpha would show.
        m->m_eTyleTranform = mode;
        m->m_fSetSpeed = speed;
        m->m_cColor = {1.f, 0.5f, 0.25f, 1.f};
    }
    return go->GetComponent<ModuleAboutTranform>();
}

// The turn is a fixed step per frame and does not use the frame time: 6 frames at 5 degrees give
// 30, whether the game runs at speed 1, 2 or 0.
TEST_F(Effects, RotationSpinsTheSameDegreesPerFrameAtAnyGameSpeed) {
    for (float scale : {1.f, 2.f, 0.f}) {
        SCOPED_TRACE(scale);
        engine::Runtime::Reset();
        engine::Time::timeScale(scale);
        ModuleAboutTranform* m = MakeModule(ModuleAboutTranform::TYLE_TRANFORM::Rotation, 5.f);
        Frames(6);
        EXPECT_NEAR(m->transform().localEulerZ(), 30.f, 1e-3f);
    }
}

TEST_F(Effects, ColorModeFadesInScaledTimeThenHides) {
    ModuleAboutTranform* m = MakeModule(ModuleAboutTranform::TYLE_TRANFORM::Color, 2.f);
    auto* sprite = m->gameObject().GetComponent<engine::SpriteRenderer>();
    Seconds(1.f);
    // In this mode the speed acts as a duration in seconds: one of two seconds has passed, so half
    // the alpha is left.
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.01f);
    EXPECT_EQ(sprite->color.g, 0.5f);
    EXPECT_EQ(sprite->color.b, 0.25f);

    engine::Time::timeScale(0.f);
    // The pause outlasts the one second that remains, so the fade would be over if it ran in real
    // time.
    Seconds(3.f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.01f);
    EXPECT_TRUE(m->gameObject().activeSelf());

    engine::Time::timeScale(1.f);
    Seconds(1.1f);
    EXPECT_FALSE(m->gameObject().activeSelf());
    // Hiding restores the countdown to its full 2 s, and enabling the object again brings the
    // alpha back to 1.
    EXPECT_EQ(m->m_fSpeed, 2.f);
    m->gameObject().SetActive(true);
    EXPECT_EQ(sprite->color.a, 1.f);
}

TEST_F(Effects, MoveModeLeavesTheObjectAlone) {
    ModuleAboutTranform* m = MakeModule(ModuleAboutTranform::TYLE_TRANFORM::Move, 5.f);
    auto* sprite = m->gameObject().GetComponent<engine::SpriteRenderer>();
    // A colour unlike m_cColor, so that any write by the component would be noticed. In Rotation
    // mode the ten frames would have turned the object by 50 degrees.
    sprite->color = {0.2f, 0.3f, 0.4f, 0.5f};
    Frames(10);
    EXPECT_EQ(m->transform().localEulerZ(), 0.f);
    EXPECT_EQ(sprite->color, engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_TRUE(m->gameObject().activeSelf());
}

} // namespace
