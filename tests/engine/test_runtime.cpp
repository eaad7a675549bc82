// Lifecycle order, deferred destruction, time scale, delayed calls and routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Steps the runtime by hand and checks when its effects become visible: lifecycle callbacks,
// destruction, delayed calls, routines, scene changes and transforms. Probes write to one shared
// log that the fixture empties before each test, whereas timers and waiters keep their results in
// themselves. Awake and OnEnable come at creation, but Start, Update, Destroy and a requested
// scene load need a frame, so tests arrange objects, step with Frames or Advance, and then look.
std::vector<std::string> g_log;

// Update is counted and not logged, which keeps the log to lifecycle events. Start writes the
// count it finds, so "u=0" proves that no Update came before it.
struct Probe : Component {
    std::string id;
    int updates = 0;
    explicit Probe(std::string name = "p") : id(std::move(name)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start(u=" + std::to_string(updates) + ")"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        // Cleared after the reset, so anything that leftover probes log while being reset is
        // dropped too.
        g_log.clear();
    }
    void TearDown() override { Runtime::Reset(); }
    // Looked up on each call and not stored, so tests that reset midway still reach the current
    // runtime.
    Runtime& rt() { return Runtime::Current(); }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) rt().Step(dt);
    }
};

TEST_F(RuntimeTest, AwakeAndEnableRunAtCreationStartBeforeFirstUpdate) {
    GameObject* go = CreateObject("A");
    Probe* p = go->AddComponent<Probe>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_log.back(), "a.Start(u=0)");
    EXPECT_EQ(p->updates, 1);
}

// PathInto writes what Path() returns and HasPath agrees with comparing Path(), slashes in
// names included, without building strings.
TEST_F(RuntimeTest, PathIntoAndHasPathAgreeWithPath) {
    GameObject* root = CreateObject("Canvas");
    GameObject* panel = CreateObject("pause panel", root);
    // With a slash inside the name, "m_bu" looks like a parent but is none, so a path cannot be
    // matched by counting slashes as levels.
    GameObject* button = CreateObject("m_bu/Resume", panel);
    // A root whose name equals the tail of the button's path; the two must still be told apart.
    GameObject* lone = CreateObject("pause panel/m_bu/Resume");
    // Starts with text in it to show that PathInto replaces the string and does not append.
    std::string into = "left over";
    for (GameObject* o : {root, panel, button, lone}) {
        o->PathInto(into);
        EXPECT_EQ(into, o->Path());
    }
    // Besides the real paths these are near misses: bare tails, a slash too many at either end,
    // the empty string, and a root name with one letter more in front.
    const char* paths[] = {"Canvas",
                           "Canvas/pause panel",
                           "Canvas/pause panel/m_bu/Resume",
                           "pause panel/m_bu/Resume",
                           "Resume",
                           "m_bu/Resume",
                           "/Canvas",
                           "",
                           "Canvas/",
                           "XCanvas/pause panel/m_bu/Resume"};
    for (GameObject* o : {root, panel, button, lone})
        for (const char* p : paths) EXPECT_EQ(o->HasPath(p), o->Path() == p) << o->Path() << " against " << p;
}

TEST_F(RuntimeTest, TemplateFieldsAreSetBeforeAwake) {
    struct Reader : Component {
        // seen starts at -1 so that an Awake that never ran differs from one that read the default
        // 0.
        int value = 0, seen = -1;
        void Awake() override { seen = value; }
    };
    const Template* t = Templates::Register("T_reader", [](GameObject& root) {
        // The value is written after AddComponent has returned, so Awake must be held back until
        // the whole template is built for the test to read 7.
        root.AddComponent<Reader>()->value = 7;
        CreateObject("child", &root)->AddComponent<Probe>("child");
    });
    GameObject* go = Instantiate(*t, {1, 2, 0});
    EXPECT_EQ(go->GetComponent<Reader>()->seen, 7);
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

TEST_F(RuntimeTest, InactiveObjectWakesOnFirstActivation) {
    // On the heap so that its end can be placed by hand. Awake waits while the scope lives, and
    // the object is already inactive when it ends, so nothing wakes at that point either.
    BuildScope* scope = new BuildScope;
    GameObject* go = CreateObject("A");
    go->AddComponent<Probe>("a");
    go->SetActive(false);
    delete scope;
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(RuntimeTest, DeactivatingDisablesChildrenAndReactivatingReenables) {
    GameObject* parent = CreateObject("P");
    GameObject* child = CreateObject("C", parent);
    child->AddComponent<Probe>("c");
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays set; only its effective state follows the parent. That is why it
    // comes back on without a call of its own.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // Awake is absent: it runs once in a component's life, while the enable pair repeats.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(RuntimeTest, DestructionIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        bool victimAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            Destroy(victim);
            // Asked within the same Update, right after Destroy, when the victim must still
            // resolve.
            victimAliveAfterDestroy = IsAlive(victim->id());
            // Dropped at once, since the pointer dangles after this frame.
            victim = nullptr;
        }
    };
    GameObject* victim = CreateObject("V");
    victim->AddComponent<Probe>("v");
    Weak<GameObject> weak(victim);
    auto* k = CreateObject("K")->AddComponent<Killer>();
    k->victim = victim;
    Frames(1);
    EXPECT_TRUE(k->victimAliveAfterDestroy);
    EXPECT_FALSE(weak);
    ASSERT_GE(g_log.size(), 2u);
    // Just the last two entries are compared; the victim's earlier Awake, OnEnable and Start
    // precede them.
    EXPECT_EQ(g_log[g_log.size() - 2], "v.OnDisable");
    EXPECT_EQ(g_log.back(), "v.OnDestroy");
}

TEST_F(RuntimeTest, ObjectsReleasedTogetherLeaveTheOthersInOrder) {
    const auto names = [](const std::vector<GameObject*>& list) {
        std::string all;
        for (const GameObject* go : list) all += go->name() + " ";
        return all;
    };
    std::vector<GameObject*> roots;
    for (int r = 0; r < 6; ++r) roots.push_back(CreateObject("R" + std::to_string(r)));
    std::vector<GameObject*> children;
    for (int c = 0; c < 5; ++c) children.push_back(CreateObject("c" + std::to_string(c), roots[0]));
    // First, middle and last of each list, in one frame.
    for (GameObject* go : {roots[5], roots[1], roots[3], children[4], children[0], children[2]}) Destroy(go);
    Frames(1);
    EXPECT_EQ(names(rt().roots()), "R0 R2 R4 ");
    EXPECT_EQ(names(roots[0]->children()), "c1 c3 ");
    // Unlike Destroy this needs no frame: the list is already shorter on the next line.
    rt().DestroyImmediate(roots[2]);
    EXPECT_EQ(names(rt().roots()), "R0 R4 ");
    Runtime::Reset();
    EXPECT_TRUE(rt().roots().empty());
    EXPECT_EQ(CreateObject("again")->name(), "again");
    EXPECT_EQ(names(rt().roots()), "again ");
}

TEST_F(RuntimeTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Probe* made = nullptr;
        void Update() override {
            // The null check limits this to one creation, so the second frame measures the same
            // probe.
            if (!made) made = CreateObject("N")->AddComponent<Probe>("n");
        }
    };
    auto* s = CreateObject("S")->AddComponent<Spawner>();
    Frames(1);
    ASSERT_NE(s->made, nullptr);
    // The new probe joined while the frame's updates were running, but must not be picked up by
    // that same pass.
    EXPECT_EQ(s->made->updates, 0);
    Frames(1);
    EXPECT_EQ(s->made->updates, 1);
}

// Whether a component has an Update of its own is told from its type as it is added: one
// declared private, or only in a base between it and Component, still runs every frame; one
// without any is left out of the frame loop yet still starts.
TEST_F(RuntimeTest, EveryUpdateRunsWhereverItIsDeclared) {
    struct Counting : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    // Declares no Update, so a check of this type's own members alone would wrongly leave it out
    // of the loop.
    struct Inherits : Counting {};
    class Hidden : public Component {
    public:
        int updates = 0;

    private:
        void Update() override { ++updates; }
    };
    struct Idle : Component {
        bool started = false;
        void Start() override { started = true; }
    };
    GameObject* go = CreateObject("Mixed");
    auto* idle = go->AddComponent<Idle>();
    auto* counting = go->AddComponent<Counting>();
    auto* inherits = CreateObject("Derived")->AddComponent<Inherits>();
    auto* hidden = go->AddComponent<Hidden>();
    // Three frames give exactly three updates, the first frame included, so starting costs no
    // update.
    Frames(3);
    EXPECT_TRUE(idle->started);
    EXPECT_EQ(counting->updates, 3);
    EXPECT_EQ(inherits->updates, 3);
    EXPECT_EQ(hidden->updates, 3);
}

// The frame loop skips idle components without reading them, yet runs the rest in list order
// and sees what an Update switches on or off later in the list, across more than one word of
// the list's bits and after destroyed entries have been squeezed out.
TEST_F(RuntimeTest, UpdatesFollowTheListAsEarlierUpdatesSwitchLaterObjects) {
    std::vector<int> order;
    struct Counted : Component {
        std::vector<int>* order = nullptr;
        int index = 0;
        std::vector<GameObject*> wake, sleep;
        // Logs first, then switches the others. The lists are emptied afterwards so that each
        // switch happens once and later frames run undisturbed.
        void Update() override {
            order->push_back(index);
            for (GameObject* go : wake) go->SetActive(true);
            for (GameObject* go : sleep) go->SetActive(false);
            wake.clear();
            sleep.clear();
        }
    };
    std::vector<Counted*> all;
    // With 64 bits to a word, 150 entries spread over three words.
    for (int i = 0; i < 150; ++i) {
        auto* c = CreateObject("U" + std::to_string(i))->AddComponent<Counted>();
        c->order = &order;
        c->index = i;
        all.push_back(c);
    }
    Frames(1); // every one starts
    for (int i : {3, 70, 71, 140}) all[static_cast<size_t>(i)]->gameObject().SetActive(false);
    all[2]->wake = {&all[3]->gameObject(), &all[140]->gameObject()}; // same word, and two words on
    all[5]->sleep = {&all[6]->gameObject(), &all[130]->gameObject()};
    all[69]->wake = {&all[71]->gameObject()};
    order.clear();
    Frames(1);
    std::vector<int> expected;
    // Objects 3, 71 and 140 are switched on before the loop reaches them and so run in this very
    // frame. 70 stays off, and 6 and 130 are switched off ahead of their turn, leaving 147
    // entries.
    for (int i = 0; i < 150; ++i)
        if (i != 6 && i != 70 && i != 130) expected.push_back(i);
    EXPECT_EQ(order, expected);

    // Taking out 0, 1, 64 and 100 shifts the later entries by differing amounts, so their bits
    // have to move along with them.
    for (int i : {0, 1, 64, 100}) Destroy(&all[static_cast<size_t>(i)]->gameObject());
    Frames(1); // destroyed at its end
    // Switched back on after the shift, so the change must reach the entry's new position. The
    // next frame then runs 150 - 6 = 144 updates.
    all[130]->gameObject().SetActive(true);
    order.clear();
    Frames(1);
    expected.clear();
    for (int i = 0; i < 150; ++i)
        if (i != 0 && i != 1 && i != 64 && i != 100 && i != 6 && i != 70) expected.push_back(i);
    EXPECT_EQ(order, expected);
}

// A root's shape version moves with every change of where things sit in its own tree, and
// only then: switching objects on and off is not a change of shape.
TEST_F(RuntimeTest, ARootsShapeVersionMovesWithItsOwnTreeOnly) {
    GameObject* a = CreateObject("A");
    GameObject* b = CreateObject("B");
    GameObject* child = CreateObject("C", a);
    GameObject* grandchild = CreateObject("G", child);
    GameObject* sibling = CreateObject("S", a);
    uint64_t va = a->shapeVersion(), vb = b->shapeVersion(), tree = rt().treeVersion;
    // Compares the versions with those of the previous call and then stores the new ones, so each
    // call judges the changes since the last. Calling it after every change keeps two changes from
    // being taken for one. The runtime-wide version must move exactly when one of the two roots
    // does.
    auto moved = [&](bool aMoved, bool bMoved) {
        const bool ok = (a->shapeVersion() != va) == aMoved && (b->shapeVersion() != vb) == bMoved &&
                        (rt().treeVersion != tree) == (aMoved || bMoved);
        va = a->shapeVersion();
        vb = b->shapeVersion();
        tree = rt().treeVersion;
        return ok;
    };
    child->SetActive(false);
    child->SetActive(true);
    Frames(1);
    EXPECT_TRUE(moved(false, false));
    grandchild->AddComponent<Probe>("g");
    EXPECT_TRUE(moved(true, false));
    CreateObject("N", grandchild);
    EXPECT_TRUE(moved(true, false));
    sibling->SetAsFirstSibling();
    EXPECT_TRUE(moved(true, false));
    sibling->SetAsLastSibling();
    EXPECT_TRUE(moved(true, false));
    // The old root loses a branch and the new one gains it, so both move. The grandchild goes
    // along, which is why its destruction later counts for b alone.
    child->SetParent(b);
    EXPECT_TRUE(moved(true, true));
    Destroy(grandchild);
    EXPECT_TRUE(moved(false, false)); // still there until the end of the frame
    Frames(1);
    EXPECT_TRUE(moved(false, true));
    child->SetParent(nullptr);
    EXPECT_TRUE(moved(false, true));
    // Now a root itself, the child must carry a version of its own.
    EXPECT_NE(child->shapeVersion(), 0u);
}

TEST_F(RuntimeTest, StaleIdResolvesToNothingAfterSlotReuse) {
    GameObject* a = CreateObject("A");
    ObjectId old = a->id();
    Destroy(a);
    // The slot is freed at the end of the frame; without this step the new object could not take
    // it.
    Frames(1);
    GameObject* b = CreateObject("B");
    EXPECT_EQ(b->id().index, old.index);
    // Both ids share one index, so the lookup must rely on more than the index to refuse the old
    // one.
    EXPECT_EQ(rt().Resolve(old), nullptr);
    EXPECT_EQ(rt().Resolve(b->id()), b);
}

struct Timer : Component {
    int ticks = 0, once = 0;
    void Tick() { ++ticks; }
    void Once() { ++once; }
};

TEST_F(RuntimeTest, RepeatingCallFollowsTimeScaleWithoutDrift) {
    auto* t = CreateObject("T")->AddComponent<Timer>();
    t->InvokeRepeating(&Timer::Tick, 1.0f, 0.4f);
    rt().Advance(1.0f);
    EXPECT_EQ(t->ticks, 1);
    rt().Advance(4.0f); // 1.0 + 10 * 0.4 = 5.0
    // The first tick plus ten repeats. The last falls exactly on the end of the span, so a small
    // drift in the due time would lose it.
    EXPECT_EQ(t->ticks, 11);
    Time::timeScale(0.f);
    rt().Advance(3.0f);
    EXPECT_EQ(t->ticks, 11);
    Time::timeScale(2.f);
    rt().Advance(1.0f); // two seconds of game time
    // Game time goes from 5.0 to 7.0, which brings ticks at 5.4, 5.8, 6.2, 6.6 and 7.0: five more
    // than 11.
    EXPECT_EQ(t->ticks, 16);
    t->CancelInvoke(&Timer::Tick);
    EXPECT_FALSE(t->IsInvoking(&Timer::Tick));
    rt().Advance(1.0f);
    EXPECT_EQ(t->ticks, 16);
}

// A call runs at its own time whatever is scheduled or cancelled around it: one that a call
// schedules, one after a cancelled earlier call, while a slow repeating call waits.
TEST_F(RuntimeTest, CallsRunOnTimeWhateverIsScheduledOrCancelledAroundThem) {
    struct Chain : Component {
        std::vector<std::pair<std::string, double>> ran;
        void Note(const char* what) { ran.emplace_back(what, Runtime::Current().time); }
        void First() {
            Note("first");
            // Scheduled from inside a running call, so the set of waiting calls changes while it
            // is being worked through. It is due at 1.0 + 0.05 = 1.05.
            Invoke(&Chain::Second, 0.05f);
        }
        void Second() { Note("second"); }
        void Cancelled() { Note("cancelled"); }
        void Late() { Note("late"); }
        void Slow() { Note("slow"); }
    };
    auto* c = CreateObject("C")->AddComponent<Chain>();
    // Due at 10, beyond the 3 seconds played, so it waits throughout and never appears in the
    // record.
    c->InvokeRepeating(&Chain::Slow, 10.f, 10.f);
    c->Invoke(&Chain::First, 1.f);
    c->Invoke(&Chain::Cancelled, 0.5f);
    // Had it stayed, this would have been the earliest call; removing it must not upset the time
    // of the next one.
    c->CancelInvoke(&Chain::Cancelled);
    c->Invoke(&Chain::Late, 2.f);
    rt().Advance(3.f);
    // Stops the test on a wrong count, because the loop below reads three entries.
    ASSERT_EQ(c->ran.size(), 3u);
    const std::pair<const char*, double> expected[] = {{"first", 1.0}, {"second", 1.05}, {"late", 2.0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c->ran[i].first, expected[i].first);
        // A call runs in the first frame that reaches its time, so it may be late by up to one
        // frame of 1/60 second.
        EXPECT_NEAR(c->ran[i].second, expected[i].second, 1.0 / 60.0 + 1e-6);
    }
}

TEST_F(RuntimeTest, CancelOneCallKeepsTheOthersAndDestroyEndsAll) {
    GameObject* go = CreateObject("T");
    auto* t = go->AddComponent<Timer>();
    t->Invoke(&Timer::Once, 0.5f);
    t->InvokeRepeating(&Timer::Tick, 0.1f, 0.1f);
    // Cancelling goes by member function, so the pending Once on the same component is left alone.
    t->CancelInvoke(&Timer::Tick);
    EXPECT_TRUE(t->IsInvoking(&Timer::Once));
    rt().Advance(1.f);
    EXPECT_EQ(t->once, 1);
    EXPECT_EQ(t->ticks, 0);
    // Scheduled afresh, then its owner is destroyed after a single frame, well before the first
    // tick is due at 0.1.
    t->InvokeRepeating(&Timer::Tick, 0.1f, 0.1f);
    Destroy(go);
    Frames(1);
    rt().Advance(1.f); // would crash under the sanitizer if the call outlived its owner
    SUCCEED();
}

struct Waiter : Component {
    std::vector<std::string> marks;
    // The wait length is taken by value, so the suspended routine holds its own copy and needs
    // nothing from the caller.
    Routine Scaled(float s) {
        marks.push_back("begin");
        co_await WaitForSeconds(s);
        marks.push_back("scaled");
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back("real");
    }
    Routine Frames() {
        co_await NextFrame{};
        marks.push_back("next");
    }
    bool flag = false;
    Routine Until() {
        // The condition reads flag through the component each time it is tested, so setting it
        // from outside is enough to let the routine go on.
        co_await WaitUntil([this] { return flag; });
        marks.push_back("until");
    }
};

// Routines resume when due whatever else waits beside them: one started from inside another
// with a short wait, then a wait for a condition, while a third waits a long time.
TEST_F(RuntimeTest, RoutinesResumeWhenDueBesideALongWait) {
    struct Chain : Waiter {
        Routine Outer() {
            co_await WaitForSeconds(1.f);
            marks.push_back("outer");
            StartCoroutine(Inner());
        }
        Routine Inner() {
            co_await WaitForSeconds(0.25f);
            marks.push_back("inner");
            co_await WaitUntil([this] { return flag; });
            marks.push_back("until");
        }
    };
    auto* w = CreateObject("W")->AddComponent<Chain>();
    // Ten seconds is longer than the test plays, so this wait stays pending beside the others and
    // must not hold them up.
    w->StartCoroutine(w->Scaled(10.f));
    w->StartCoroutine(w->Outer());
    // Outer resumes at about 1.0 and starts Inner, which is then due near 1.25, still ahead of
    // 1.1.
    rt().Advance(1.1f);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin", "outer"}));
    // Brings the time to 1.35, past Inner's wait; Inner then stops again at its condition.
    rt().Advance(0.25f);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin", "outer", "inner"}));
    // Five frames with the flag still false must leave the routine waiting.
    Frames(5);
    w->flag = true;
    Frames(1);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin", "outer", "inner", "until"}));
}

TEST_F(RuntimeTest, ScaledWaitStopsAtZeroAndRunsDoubleAtTwoRealWaitDoesNot) {
    auto* w = CreateObject("W")->AddComponent<Waiter>();
    Time::timeScale(0.f);
    w->StartCoroutine(w->Scaled(1.f));
    w->StartCoroutine(w->Real(1.f));
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin"})); // ran synchronously to the wait
    rt().Advance(1.05f);
    // More than a real second has passed, while the scaled wait has counted nothing at scale 0.
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin", "real"}));
    Time::timeScale(2.f);
    // At scale 2 this adds 0.9 seconds of game time, just short of the 1 second asked for. The
    // next 0.1 brings the total to 1.1.
    rt().Advance(0.45f);
    EXPECT_EQ(w->marks.size(), 2u);
    rt().Advance(0.1f);
    EXPECT_EQ(w->marks.back(), "scaled");
}

TEST_F(RuntimeTest, NextFrameAndWaitUntilResumeOnLaterFrames) {
    auto* w = CreateObject("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Frames());
    w->StartCoroutine(w->Until());
    // Both routines reach their wait before writing anything, so starting them leaves no mark.
    EXPECT_TRUE(w->marks.empty());
    Frames(1);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"next"}));
    // The extra frames show that the condition keeps being waited for; the flag set afterwards is
    // seen on the next frame.
    Frames(3);
    w->flag = true;
    Frames(1);
    EXPECT_EQ(w->marks.back(), "until");
}

TEST_F(RuntimeTest, DeactivationStopsRoutinesButKeepsDelayedCalls) {
    GameObject* go = CreateObject("W");
    auto* w = go->AddComponent<Waiter>();
    auto* t = go->AddComponent<Timer>();
    w->StartCoroutine(w->Scaled(0.5f));
    t->Invoke(&Timer::Once, 0.5f);
    go->SetActive(false);
    rt().Advance(1.f);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin"}));
    // The delayed call belongs to the same inactive object and still runs, unlike the routine next
    // to it.
    EXPECT_EQ(t->once, 1);
    // The routine is gone, not paused, so reactivating the object would have nothing to resume.
    EXPECT_EQ(rt().routineCount(), 0u);
}

TEST_F(RuntimeTest, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    struct SelfOff : Component {
        int after = 0;
        Routine Run() {
            co_await WaitForSeconds(0.1f);
            // The routine is itself executing when its object goes inactive, so its frame has to
            // stay valid until the next co_await suspends it. After that it is never resumed, and
            // the counter stays 0.
            gameObject().SetActive(false);
            co_await WaitForSeconds(0.1f);
            ++after;
        }
    };
    auto* s = CreateObject("S")->AddComponent<SelfOff>();
    s->StartCoroutine(s->Run());
    rt().Advance(1.f);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(rt().routineCount(), 0u);
}

TEST_F(RuntimeTest, SceneLoadKeepsSurvivorsAndBuildsTheNewScene) {
    SceneManager::Register("TestA", [] { CreateObject("inA")->AddComponent<Probe>("a"); });
    SceneManager::Register("TestB", [] { CreateObject("inB")->AddComponent<Probe>("b"); });
    // Builds the scene at once, so the keeper made next is added to a world where it is already
    // active.
    SceneManager::LoadSceneNow("TestA");
    GameObject* keep = CreateObject("keeper");
    DontDestroyOnLoad(keep);
    // Drops TestA's Awake and OnEnable, so the comparison at the end starts with the frame of the
    // switch.
    g_log.clear();
    SceneManager::LoadScene("TestB");
    EXPECT_NE(FindObject("inA"), nullptr); // not before the end of the frame
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestB");
    EXPECT_EQ(FindObject("inA"), nullptr);
    EXPECT_NE(FindObject("inB"), nullptr);
    EXPECT_EQ(FindObject("keeper"), keep);
    // The old scene still gets its Start in the frame that ends it, is then taken down, and the
    // new one is built after that. No "b.Start" appears, because b came into being once the
    // frame's starts were over.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start(u=0)", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
}

TEST_F(RuntimeTest, FindByPathSuffixAndTag) {
    GameObject* canvas = CreateObject("Canvas");
    GameObject* panel = CreateObject("Panel", canvas);
    GameObject* button = CreateObject("m_buStart", panel);
    button->tag("isButton");
    // A path may begin partway down the tree, but each name it gives must match: "Other" in place
    // of the parent finds nothing.
    EXPECT_EQ(FindObject("Panel/m_buStart"), button);
    EXPECT_EQ(FindObject("Canvas/Panel/m_buStart"), button);
    EXPECT_EQ(FindObject("Other/m_buStart"), nullptr);
    EXPECT_EQ(FindWithTag("isButton"), button);
    // The button's own flag stays on; its inactive parent is enough to hide it from a search that
    // does not ask for inactive objects.
    panel->SetActive(false);
    EXPECT_EQ(FindObject("m_buStart"), nullptr);
    EXPECT_EQ(FindObject("m_buStart", true), button);
}

TEST_F(RuntimeTest, ChildWorldPositionFollowsParent) {
    GameObject* p = CreateObject("P");
    p->transform().position({2, 0, 0});
    p->transform().localRotation(Quaternion::AngleZ(90));
    GameObject* c = CreateObject("C", p);
    // Turned by 90 degrees, the local (1, 0) becomes (0, 1); added to the parent's (2, 0) it gives
    // (2, 1).
    c->transform().localPosition({1, 0, 0});
    Vector3 w = c->transform().position();
    EXPECT_NEAR(w.x, 2.f, 1e-5f);
    EXPECT_NEAR(w.y, 1.f, 1e-5f);
    c->SetParent(nullptr);
    // Detaching keeps the world position. Had the local one been kept instead, y would be 0.
    EXPECT_NEAR(c->transform().position().y, 1.f, 1e-5f);
}

// Only turned ancestors take part in a world rotation, and one that stops turning drops out.
TEST_F(RuntimeTest, WorldRotationMultipliesTheTurnedAncestorsOnly) {
    // Exact comparison without a tolerance, so the rotations must be multiplied in the same order
    // as in the expected products.
    auto same = [](Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    GameObject* root = CreateObject("Root");
    GameObject* arm = CreateObject("Arm", root);
    GameObject* joint = CreateObject("Joint", arm);
    GameObject* hand = CreateObject("Hand", joint);
    const Quaternion armTurn = Quaternion::AngleZ(30.f), handTurn = Quaternion::AngleZ(20.f);
    arm->transform().localRotation(armTurn);
    hand->transform().localRotation(handTurn);
    // The joint has no turn of its own, so it shows its parent's exactly.
    EXPECT_TRUE(same(joint->transform().rotation(), armTurn));
    EXPECT_TRUE(same(hand->transform().rotation(), armTurn * handTurn));
    // Setting a world rotation under a turned ancestor stores what is left of it locally.
    const Quaternion want = Quaternion::AngleZ(75.f);
    hand->transform().rotation(want);
    // Undoing the arm's 30 degrees leaves 45 of the wanted 75 to be stored locally.
    EXPECT_TRUE(same(hand->transform().localRotation(), armTurn.inverse() * want));
    // Read back through a multiplication, the angle picks up rounding, hence a tolerance here.
    EXPECT_NEAR(hand->transform().rotation().eulerZ(), 75.f, 1e-3f);
    // The arm turned back to none: the hand's world rotation is its own again, set or read.
    arm->transform().localEulerZ(0.f);
    EXPECT_TRUE(same(hand->transform().rotation(), hand->transform().localRotation()));
    hand->transform().rotation(handTurn);
    // With no turned ancestor left, the value is stored as given, without any arithmetic on it.
    EXPECT_TRUE(same(hand->transform().localRotation(), handTurn));
    // A turned root counts as much as any ancestor.
    root->transform().rotation(armTurn);
    EXPECT_TRUE(same(hand->transform().rotation(), armTurn * handTurn));
    hand->SetParent(nullptr);
    EXPECT_TRUE(same(hand->transform().rotation(), hand->transform().localRotation()));
    // Detached, the hand keeps its world rotation, so the root's 30 degrees and its own 20 both
    // end up in the local one.
    EXPECT_NEAR(hand->transform().localEulerZ(), 50.f, 1e-3f);
}

} // namespace
