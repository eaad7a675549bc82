#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/Event.h"
#include "game/foundation/TheEventManager.h"

namespace {

using engine::Vector2;

std::vector<std::string> g_log;

// A listener that logs "<name>.<op>(<arg>)".
struct Listener {
    std::string name;
    std::function<void()> onF; // extra action run inside F, for re-entrancy cases

    explicit Listener(std::string n) : name(std::move(n)) {}
    void F(int x) {
        g_log.push_back(name + ".F(" + std::to_string(x) + ")");
        if (onF) onF();
    }
    void G(int x) { g_log.push_back(name + ".G(" + std::to_string(x) + ")"); }
    void Ping() { g_log.push_back(name + ".Ping"); }
};

// The bus is process-wide and other suites' long-lived objects may be subscribed: each test
// starts from an empty bus and puts the previous lists back afterwards (copying an event shares
// its copy-on-write list, so the saved copy is untouched by what the test does).
class EventBus : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        using M = TheEventManager;
        Save(M::OnUpdateBoard);
        Save(M::OnStartScene);
        Save(M::OnShowPopup);
        Save(M::OnHidePopup);
        Save(M::OnSoundTurnOnOff);
        Save(M::OnBuyItemInShop);
        Save(M::OnChangeTimeScale);
        Save(M::OnAdsOpened);
        Save(M::OnAdsClosed);
        Save(M::OnVictoty);
        Save(M::OnGameover);
        Save(M::OnStartLevel);
        Save(M::OnSupportActived_Freeze);
        Save(M::OnSupportActived_CoinX5);
        Save(M::OnSupportActived_LevelUp);
        Save(M::OnSupportActived_HomeDefense);
        Save(M::OnClickBG);
        Save(M::OnRocketExplosion);
        Save(M::OnEnemyBorned);
        Save(M::OnEnemyCompletedRoad);
        Save(M::OnEnemyWasKilled);
        Save(M::OnEnemyDestroy);
        TheEventManager::ClearAll();
    }
    void TearDown() override {
        for (auto& restore : restorers_) restore();
    }

    Event<int> event;

private:
    template <class Ev>
    void Save(Ev& ev) {
        restorers_.push_back([&ev, saved = ev] { ev = saved; });
    }
    std::vector<std::function<void()>> restorers_;
};

using Log = std::vector<std::string>;

// What a post of `step` logs when a plain list holds the model's (who, F or G) in order.
template <class Model>
Log Posted(const Model& model, int step) {
    Log out;
    for (const auto& e : model) out.push_back(e.who->name + (e.f ? ".F(" : ".G(") + std::to_string(step) + ")");
    return out;
}

// What Unsubscribe does to the model: its latest (who, F or G) goes.
template <class Model>
void DropLatest(Model& model, const Listener* who, bool f) {
    for (size_t i = model.size(); i-- > 0;)
        if (model[i].who == who && model[i].f == f) {
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

TEST_F(EventBus, PostWithoutHandlersAndRemovingAnAbsentHandlerChangeNothing) {
    Listener a("a");
    event.Post(1);
    event.Unsubscribe(&a, &Listener::F);
    EXPECT_EQ(event.Count(), 0u);
    event.Subscribe(&a, &Listener::F);
    event.Unsubscribe(&a, &Listener::G);
    event.Post(2);
    EXPECT_EQ(g_log, (Log{"a.F(2)"}));
}

TEST_F(EventBus, DoubleSubscriptionRunsTwiceUntilOneIsRemoved) {
    Listener a("a");
    event.Subscribe(&a, &Listener::F);
    event.Subscribe(&a, &Listener::F);
    event.Post(1);
    event.Unsubscribe(&a, &Listener::F);
    event.Post(2);
    event.Unsubscribe(&a, &Listener::F);
    event.Post(3);
    EXPECT_EQ(g_log, (Log{"a.F(1)", "a.F(1)", "a.F(2)"}));
}

TEST_F(EventBus, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesTheLatestAppearance) {
    Listener a("a"), b("b");
    event.Subscribe(&a, &Listener::F);
    event.Subscribe(&b, &Listener::F);
    event.Subscribe(&a, &Listener::F);
    event.Unsubscribe(&a, &Listener::F);
    event.Post(7);
    EXPECT_EQ(g_log, (Log{"a.F(7)", "b.F(7)"}));
}

// Long runs of subscriptions and removals in a shuffled order, pairs repeated: every post runs
// exactly what a plain list with erase-the-latest would run, in its order.
TEST_F(EventBus, ManyRemovalsKeepTheOrderOfAPlainList) {
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < 300; ++i) listeners.push_back(std::make_unique<Listener>("l" + std::to_string(i)));
    struct Pair {
        Listener* who;
        bool f;
    };
    std::vector<Pair> model;
    uint32_t rng = 12345;
    auto next = [&rng] { return rng = rng * 1664525u + 1013904223u, rng >> 8; };
    for (int step = 0; step < 4000; ++step) {
        Listener* who = listeners[next() % listeners.size()].get();
        const bool f = next() % 4 != 0;
        if (next() % 5 < 3) {
            f ? event.Subscribe(who, &Listener::F) : event.Subscribe(who, &Listener::G);
            model.push_back({who, f});
        } else {
            f ? event.Unsubscribe(who, &Listener::F) : event.Unsubscribe(who, &Listener::G);
            DropLatest(model, who, f);
        }
        if (step % 97 == 0 || step > 3900) {
            g_log.clear();
            event.Post(step);
            ASSERT_EQ(g_log, Posted(model, step)) << "after step " << step;
        }
        ASSERT_EQ(event.Count(), model.size());
    }
}

TEST_F(EventBus, HandlerIdentityIsTargetAndOperation) {
    Listener a("a"), b("b");
    event.Subscribe(&a, &Listener::F);
    event.Subscribe(&b, &Listener::F);
    event.Subscribe(&a, &Listener::G);
    event.Unsubscribe(&b, &Listener::F); // same op, other target stays
    event.Unsubscribe(&a, &Listener::G); // same target, other op stays
    event.Post(1);
    EXPECT_EQ(g_log, (Log{"a.F(1)"}));
}

struct Base {
    virtual ~Base() = default;
    virtual void On(int x) { g_log.push_back("Base.On(" + std::to_string(x) + ")"); }
};
struct Derived : Base {
    void On(int x) override { g_log.push_back("Derived.On(" + std::to_string(x) + ")"); }
};

TEST_F(EventBus, VirtualOperationsDispatchToTheOverride) {
    Derived d;
    event.Subscribe(&d, &Base::On);
    event.Post(4);
    event.Unsubscribe(&d, &Base::On);
    event.Post(5);
    EXPECT_EQ(g_log, (Log{"Derived.On(4)"}));
}

// The listener part is not the first base, so its address differs from the object's.
struct Padding {
    virtual ~Padding() = default;
    int junk = 0;
};
struct SecondBase {
    std::string tag = "second";
    void Hit(int x) { g_log.push_back(tag + ".Hit(" + std::to_string(x) + ")"); }
};
struct Combined : Padding, SecondBase {};

TEST_F(EventBus, OperationOfASecondBaseSeesItsOwnSubobject) {
    Combined c;
    c.tag = "combined";
    event.Subscribe(&c, &SecondBase::Hit);
    event.Post(2);
    event.Unsubscribe(&c, &Combined::Hit); // names the same inherited operation
    event.Post(3);
    EXPECT_EQ(g_log, (Log{"combined.Hit(2)"}));
}

TEST_F(EventBus, SubscribingDuringAPostWaitsForTheNextPost) {
    Listener a("a"), b("b");
    a.onF = [&] { event.Subscribe(&b, &Listener::F); };
    event.Subscribe(&a, &Listener::F);
    event.Post(1);
    a.onF = nullptr;
    event.Post(2);
    EXPECT_EQ(g_log, (Log{"a.F(1)", "a.F(2)", "b.F(2)"}));
}

// A handler removed by an earlier handler of the same post (an enemy killed by another enemy's
// explosion handler) still receives that post, and only that one.
TEST_F(EventBus, RemovalDuringAPostTakesEffectFromTheNextPost) {
    Listener a("a"), b("b"), c("c");
    a.onF = [&] {
        event.Unsubscribe(&b, &Listener::F);
        event.Unsubscribe(&a, &Listener::F);
    };
    event.Subscribe(&a, &Listener::F);
    event.Subscribe(&b, &Listener::F);
    event.Subscribe(&c, &Listener::F);
    event.Post(1);
    event.Post(2);
    EXPECT_EQ(g_log, (Log{"a.F(1)", "b.F(1)", "c.F(1)", "c.F(2)"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventBus, ClearDuringAPostLetsThePostFinish) {
    Listener a("a"), b("b");
    a.onF = [&] { event.Clear(); };
    event.Subscribe(&a, &Listener::F);
    event.Subscribe(&b, &Listener::F);
    event.Post(1);
    event.Post(2);
    EXPECT_EQ(g_log, (Log{"a.F(1)", "b.F(1)"}));
    EXPECT_EQ(event.Count(), 0u);
}

// A kill handler that spawns an enemy: the spawn's post completes inside the handler, before the
// outer post moves on; a nested post of the same event uses the list as it is at that moment.
TEST_F(EventBus, NestedPostsRunToCompletionFirst) {
    Event<int> other;
    Listener a("a"), b("b"), n("n");
    other.Subscribe(&n, &Listener::G);
    bool nested = false;
    a.onF = [&] {
        if (nested) return;
        nested = true;
        other.Post(9);
        event.Subscribe(&n, &Listener::F);
        event.Post(5);
    };
    event.Subscribe(&a, &Listener::F);
    event.Subscribe(&b, &Listener::F);
    event.Post(1);
    EXPECT_EQ(g_log, (Log{"a.F(1)", "n.G(9)", "a.F(5)", "b.F(5)", "n.F(5)", "b.F(1)"}));
}

// A listener that owns its connection, as the game's components do.
struct Owned {
    Listener listener;
    Connection connection;
    Owned(Event<int>& e, std::string name) : listener(std::move(name)) {
        connection = e.Connect(&listener, &Listener::F);
    }
};

TEST_F(EventBus, ConnectionsKeepSubscriptionOrderAndRemoveTheirOwnAppearance) {
    Listener a("a"), b("b");
    Connection first = event.Connect(&a, &Listener::F);
    event.Subscribe(&b, &Listener::F);
    Connection second = event.Connect(&a, &Listener::F);
    event.Post(1);
    first.Disconnect(); // the earlier appearance goes, not the latest
    event.Post(2);
    Connection moved = std::move(second);
    second.Disconnect(); // the moved-from connection owns nothing
    event.Post(3);
    moved = Connection();
    event.Post(4);
    EXPECT_EQ(g_log, (Log{"a.F(1)", "b.F(1)", "a.F(1)", "b.F(2)", "a.F(2)", "b.F(3)", "a.F(3)", "b.F(4)"}));
    EXPECT_EQ(event.Count(), 1u);
}

// Connections made and dropped in any order while the holes are squeezed out many times (some
// outlive one squeeze, some several), the same pair connected more than once, and Unsubscribe
// arriving late: every post runs what a plain list would, and a connection whose appearance
// Unsubscribe took changes nothing when it lets go.
TEST_F(EventBus, ConnectionsFindTheirAppearanceAcrossSqueezes) {
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < 40; ++i) listeners.push_back(std::make_unique<Listener>("l" + std::to_string(i)));
    struct Entry {
        Listener* who;
        bool f;
        int id; // the connection that owns it
    };
    std::vector<Entry> model;
    std::vector<std::pair<int, Connection>> held;
    uint32_t rng = 99;
    auto next = [&rng] { return rng = rng * 1664525u + 1013904223u, rng >> 8; };
    for (int step = 0, id = 0; step < 6000; ++step) {
        const uint32_t roll = next() % 16;
        if (roll < 8 || held.empty()) {
            Listener* who = listeners[next() % listeners.size()].get();
            const bool f = next() % 3 != 0;
            held.emplace_back(id, f ? event.Connect(who, &Listener::F) : event.Connect(who, &Listener::G));
            model.push_back({who, f, id++});
        } else if (roll < 15 || step < 3000) {
            // Mostly a recent one, now and then one that has waited through squeezes.
            const size_t k =
                next() % 4 == 0 ? next() % held.size() : held.size() - 1 - next() % std::min<size_t>(held.size(), 8);
            held[k].second.Disconnect();
            std::erase_if(model, [&](const Entry& e) { return e.id == held[k].first; });
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            const Entry taken = model[next() % model.size()];
            taken.f ? event.Unsubscribe(taken.who, &Listener::F) : event.Unsubscribe(taken.who, &Listener::G);
            DropLatest(model, taken.who, taken.f);
        }
        if (step % 89 == 0 || step > 5950) {
            g_log.clear();
            event.Post(step);
            ASSERT_EQ(g_log, Posted(model, step)) << "after step " << step;
        }
        ASSERT_EQ(event.Count(), model.size()) << "after step " << step;
    }
}

TEST_F(EventBus, ADestroyedOwnerIsNeverCalled) {
    auto gone = std::make_unique<Owned>(event, "gone");
    Owned kept(event, "kept");
    event.Post(1);
    gone.reset();
    event.Post(2);
    EXPECT_EQ(g_log, (Log{"gone.F(1)", "kept.F(1)", "kept.F(2)"}));
}

// A moved-from slot table is empty and usable again; the moved-to one holds the slots.
TEST(EventSlotsTest, MovingLeavesAnEmptyTable) {
    EventSlots slots;
    slots.assign(3, 7);
    EventSlots built(std::move(slots));
    EventSlots assigned;
    assigned.assign(1, 0);
    assigned = std::move(built);
    for (const EventSlots* from : {&slots, &built}) {
        EXPECT_EQ(from->size(), 0u);
        EXPECT_TRUE(from->empty());
        EXPECT_EQ(from->begin(), from->end());
    }
    ASSERT_EQ(assigned.size(), 3u);
    EXPECT_EQ(std::vector<int32_t>(assigned.begin(), assigned.end()), (std::vector<int32_t>{7, 7, 7}));
    slots.assign(2, 5);
    EXPECT_EQ(std::vector<int32_t>(slots.begin(), slots.end()), (std::vector<int32_t>{5, 5}));
}

// Disconnecting during a post acts as Unsubscribe does (the running post still delivers), but
// an owner destroyed during a post, however deeply nested, is skipped by every running post.
TEST_F(EventBus, DisconnectAndDestructionDuringAPost) {
    Listener a("a");
    Connection ca = event.Connect(&a, &Listener::F);
    auto b = std::make_unique<Owned>(event, "b");
    auto c = std::make_unique<Owned>(event, "c");
    auto d = std::make_unique<Owned>(event, "d");
    int calls = 0;
    a.onF = [&] {
        if (++calls == 1) {
            event.Post(2); // the inner post destroys c and d before the outer reaches them
        } else if (calls == 2) {
            b->connection.Disconnect();
            c.reset();
            d->connection.Disconnect();
            d.reset(); // disconnected first, then its owner goes
        }
    };
    event.Post(1);
    event.Post(3);
    EXPECT_EQ(g_log, (Log{"a.F(1)", "a.F(2)", "b.F(2)", "b.F(1)", "a.F(3)"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventBus, ConnectionsOutliveTheirEventAndIgnoreAClear) {
    Listener a("a");
    Connection stale;
    {
        Event<int> shortLived;
        stale = shortLived.Connect(&a, &Listener::F);
    }
    stale.Disconnect(); // the event is gone: nothing to touch

    Connection cleared = event.Connect(&a, &Listener::F);
    event.Clear();
    event.Subscribe(&a, &Listener::F); // the same pair again, not the connection's appearance
    cleared = Connection();
    event.Post(5);

    Connection onBus = TheEventManager::OnStartLevel.Connect(&a, &Listener::Ping);
    TheEventManager::ClearAll();
    onBus.Disconnect();
    TheEventManager::PostEvent_OnStartLevel();
    EXPECT_EQ(g_log, (Log{"a.F(5)"}));
}

// Watchers are called only by posts about the object they watch, in their places among the
// plain handlers; what a post calls is fixed when it begins, and an owner destroyed during a
// post is skipped as for plain handlers.
struct Thing {
    std::string name;
};
struct Spotter {
    explicit Spotter(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> onSeen;
    void Seen(Thing* t) {
        g_log.push_back(name + "(" + (t ? t->name : "none") + ")");
        if (onSeen) onSeen();
    }
};

TEST_F(EventBus, WatchersRunOnlyForTheirObjectInSubscriptionOrder) {
    Thing a{"a"}, b{"b"};
    Spotter p1{"p1"}, p2{"p2"}, w1{"w1"}, w2{"w2"}, w3{"w3"};
    Event<Thing*> ev;
    ev.Subscribe(&p1, &Spotter::Seen);
    Connection c1 = ev.ConnectWatching(&w1, &Spotter::Seen, &a);
    ev.Subscribe(&p2, &Spotter::Seen);
    Connection c2 = ev.ConnectWatching(&w2, &Spotter::Seen, &b);
    auto c3 = std::make_unique<Connection>(ev.ConnectWatching(&w3, &Spotter::Seen, &a));
    Connection idle = ev.ConnectWatching(&w1, &Spotter::Seen, nullptr);
    EXPECT_EQ(ev.Count(), 6u);
    ev.Post(&a);
    ev.Post(&b);
    ev.Post(nullptr); // watchers of nothing are not called
    idle.Disconnect();
    EXPECT_EQ(g_log, (Log{"p1(a)", "w1(a)", "p2(a)", "w3(a)", "p1(b)", "p2(b)", "w2(b)", "p1(none)", "p2(none)"}));

    // Changed during a post: that post keeps what it picked, the next one follows the change;
    // a disconnected watcher is still called by the post running, a destroyed one is not.
    g_log.clear();
    p1.onSeen = [&] {
        c1.Watch(&b);
        c2.Watch(&a);
        c3->Disconnect();
    };
    ev.Post(&a);
    p1.onSeen = [&] { c3.reset(); };
    ev.Post(&b);
    p1.onSeen = nullptr;
    ev.Post(&a);
    EXPECT_EQ(g_log, (Log{"p1(a)", "w1(a)", "p2(a)", "w3(a)", "p1(b)", "w1(b)", "p2(b)", "p1(a)", "p2(a)", "w2(a)"}));

    // Nested posts pick their own watchers; Unsubscribe takes the latest appearance of a pair,
    // watcher or not; a copy of the event keeps its watchers.
    g_log.clear();
    c3.reset();
    auto again = ev.ConnectWatching(&w2, &Spotter::Seen, &b);
    bool nested = false;
    w1.onSeen = [&] {
        if (!std::exchange(nested, true)) ev.Post(&a);
    };
    ev.Post(&b);
    ev.Unsubscribe(&w2, &Spotter::Seen);
    ev.Post(&b);
    const Event<Thing*> copy = ev;
    ev.Clear();
    ev.Post(&a);
    copy.Post(&a);
    EXPECT_EQ(g_log, (Log{"p1(b)", "w1(b)", "p1(a)", "p2(a)", "w2(a)", "p2(b)", "w2(b)", "p1(b)", "w1(b)", "p2(b)",
                          "p1(a)", "p2(a)", "w2(a)"}));
    EXPECT_EQ(ev.Count(), 0u);
    EXPECT_EQ(copy.Count(), 4u);
}

// Records which bus event reached it and with what.
struct BusProbe {
    std::vector<std::string> seen;
    void Game() { seen.push_back("game"); }
    void Flag(bool b) { seen.push_back(b ? "true" : "false"); }
    void Pos(Vector2 p) { seen.push_back("pos " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void Rocket(Vector2 p, int32_t dmg) { seen.push_back("rocket " + std::to_string(p.x) + " " + std::to_string(dmg)); }
    void Enemy(TheEnemy* e) { seen.push_back(e ? "enemy" : "null"); }
};

TEST_F(EventBus, EveryPostOperationReachesOnlyItsOwnEvent) {
    using M = TheEventManager;
    auto* fakeEnemy = reinterpret_cast<TheEnemy*>(&g_log); // only its identity is passed on
    struct Case {
        const char* name;
        std::function<void(BusProbe&)> subscribe;
        std::function<void()> post;
        std::string expected;
    };
    auto game = [](Event<>& e) { return [&e](BusProbe& p) { e.Subscribe(&p, &BusProbe::Game); }; };
    auto flag = [](Event<bool>& e) { return [&e](BusProbe& p) { e.Subscribe(&p, &BusProbe::Flag); }; };
    auto pos = [](Event<Vector2>& e) { return [&e](BusProbe& p) { e.Subscribe(&p, &BusProbe::Pos); }; };
    auto enemy = [](Event<TheEnemy*>& e) { return [&e](BusProbe& p) { e.Subscribe(&p, &BusProbe::Enemy); }; };
    const std::vector<Case> cases = {
        {"UpdateBoard", game(M::OnUpdateBoard), M::PostEvent_UpdateBoard, "game"},
        {"StartScene", game(M::OnStartScene), M::PostEvent_StartScene, "game"},
        {"ShowPopup", game(M::OnShowPopup), M::PostEvent_ShowPopup, "game"},
        {"HidePopup", game(M::OnHidePopup), M::PostEvent_HidePopup, "game"},
        {"SoundTurnOnOff", game(M::OnSoundTurnOnOff), M::PostEvent_SoundTurnOnOff, "game"},
        {"BuyItemInShop", game(M::OnBuyItemInShop), M::PostEvent_BuyItemInShop, "game"},
        {"ChangeTimeScale", game(M::OnChangeTimeScale), M::PostEvent_ChangeTimeScale, "game"},
        {"AdsOpened", game(M::OnAdsOpened), M::PostEvent_OnAdsOpened, "game"},
        {"AdsClosed", game(M::OnAdsClosed), M::PostEvent_OnAdsClosed, "game"},
        {"Victoty", game(M::OnVictoty), M::PostEvent_OnVictoty, "game"},
        {"Gameover", game(M::OnGameover), M::PostEvent_OnGameover, "game"},
        {"StartLevel", game(M::OnStartLevel), M::PostEvent_OnStartLevel, "game"},
        {"Freeze", flag(M::OnSupportActived_Freeze), [] { M::PostSupportEvent_Freeze(true); }, "true"},
        {"CoinX5", flag(M::OnSupportActived_CoinX5), [] { M::PostSupportEvent_CoinX5(false); }, "false"},
        {"LevelUp", flag(M::OnSupportActived_LevelUp), [] { M::PostSupportEvent_LevelUp(true); }, "true"},
        {"HomeDefense", pos(M::OnSupportActived_HomeDefense),
         [] {
             M::PostSupportEvent_HomeDefense({1.5f, -2.f});
         },
         "pos 1.500000,-2.000000"},
        {"ClickBG", pos(M::OnClickBG),
         [] {
             M::PostEvent_OnClickBG({0.25f, 3.f});
         },
         "pos 0.250000,3.000000"},
        {"RocketExplosion", [](BusProbe& p) { M::OnRocketExplosion.Subscribe(&p, &BusProbe::Rocket); },
         [] {
             M::PostRocketEvent_OnRocketExplosion({2.f, 0.f}, 17);
         },
         "rocket 2.000000 17"},
        {"EnemyBorned", enemy(M::OnEnemyBorned), [=] { M::PostEnemyEvent_OnEnemyBorned(fakeEnemy); }, "enemy"},
        {"EnemyCompletedRoad", enemy(M::OnEnemyCompletedRoad), [=] { M::PostEnemyEvent_CompletedRoad(fakeEnemy); },
         "enemy"},
        {"EnemyWasKilled", enemy(M::OnEnemyWasKilled), [=] { M::PostEnemyEvent_OnEnemyWasKilled(fakeEnemy); }, "enemy"},
        {"EnemyDestroy", enemy(M::OnEnemyDestroy), [=] { M::PostEnemyEvent_OnEnemyDestroy(nullptr); }, "null"},
    };
    std::vector<BusProbe> probes(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) cases[i].subscribe(probes[i]);
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].post();
        for (size_t j = 0; j < cases.size(); ++j) {
            const std::vector<std::string> expected =
                j == i ? std::vector<std::string>{cases[i].expected} : std::vector<std::string>{};
            EXPECT_EQ(probes[j].seen, expected) << "posting " << cases[i].name;
        }
        probes[i].seen.clear();
    }

    TheEventManager::ClearAll();
    for (const Case& c : cases) c.post();
    for (const BusProbe& p : probes) EXPECT_TRUE(p.seen.empty());
}

} // namespace
