// Point queries over circles and boxes, top-most choice, layer masks, and trigger areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Places circles and boxes in an otherwise empty world, then checks what point queries find and
// what trigger areas report. Queries answer at once from the colliders' current state, while enter
// and exit callbacks are looked for after a Frame, so the trigger tests move or switch something,
// step, and then compare the recorded events. The fixture's helpers build the colliders, and a
// reset on either side of each test keeps colliders and ignored layer pairs from leaking into the
// next.
struct TriggerLog : Component {
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("exit " + other.gameObject().name()); }
};

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    void Frame() { Runtime::Current().Step(1.f / 60.f); }

    // The radius is set after the component has been added, so a query has to work from the
    // current value, not from one taken when the collider was enabled.
    static CircleCollider2D* Circle(const char* name, Vector3 pos, float radius) {
        GameObject* go = CreateObject(name);
        go->transform().position(pos);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = radius;
        return c;
    }
    static BoxCollider2D* Box(const char* name, Vector3 pos, Vector2 size) {
        GameObject* go = CreateObject(name);
        go->transform().position(pos);
        auto* b = go->AddComponent<BoxCollider2D>();
        b->size = size;
        return b;
    }
    // A trigger area (a 4 x 4 box at the origin) that logs what enters and leaves it.
    static TriggerLog* Area() {
        BoxCollider2D* area = Box("Area", {0, 0, 0}, {4, 4});
        area->isTrigger(true);
        return area->gameObject().AddComponent<TriggerLog>();
    }
    // The dynamic flag is what makes a trigger notice this collider; a plain Circle in the same
    // place goes unreported.
    static CircleCollider2D* Mover(const char* name, Vector3 pos) {
        CircleCollider2D* c = Circle(name, pos, 0.25f);
        c->dynamic = true;
        return c;
    }
};

TEST_F(Physics2DTest, PointQueryFollowsPositionScaleRotationAndOffset) {
    CircleCollider2D* circle = Circle("circle", {10, 0, 0}, 0.5f);
    // World radius is 0.5 * 2 = 1, so x = 10.9 hits and 11.1 misses. The point 0.95 above the
    // centre hits as well, although the y scale is 1.
    circle->gameObject().transform().localScale({2, 1, 1}); // radius grows with the larger axis
    BoxCollider2D* box = Box("box", {0, 10, 0}, {2, 1});
    // Half extents become 0.5 across and 1 up: (0, 10.9) hits and (0.9, 10) misses, the reverse of
    // the unturned box.
    box->gameObject().transform().localEulerZ(90.f); // now 1 wide and 2 tall
    GameObject* parent = CreateObject("parent");
    parent->transform().position({-10, 0, 0});
    parent->transform().localScale({3, 3, 1});
    GameObject* child = CreateObject("child", parent);
    auto* offsetBox = child->AddComponent<BoxCollider2D>();
    offsetBox->size = {1, 1};
    // The parent's scale of 3 applies to offset and size alike, giving a span from -8.5 to -5.5.
    // Hence -5.6 hits, -5.4 misses, and so does the object's own origin at -10.
    offsetBox->offset = {1, 0}; // local: centre at world x = -10 + 3, 3 units wide

    struct Case {
        Vector2 point;
        Collider2D* expected;
    } cases[] = {
        {{10.9f, 0}, circle},  {{11.1f, 0}, nullptr}, {{10, 0.95f}, circle}, {{0, 10.9f}, box},
        {{0.9f, 10}, nullptr}, {{0.45f, 10}, box},    {{-7, 0}, offsetBox},  {{-5.6f, 0}, offsetBox},
        {{-5.4f, 0}, nullptr}, {{-10, 0}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics2D::OverlapPoint(c.point), c.expected) << c.point.x << ", " << c.point.y;
}

TEST_F(Physics2DTest, DisabledAndInactiveCollidersAreNotFound) {
    CircleCollider2D* a = Circle("a", {0, 0, 0}, 1.f);
    a->enabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->enabled(true);
    // The collider itself is enabled again by now, so this miss comes from the inactive object
    // alone.
    a->gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->gameObject().SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
    Destroy(&a->gameObject());
    // Destroy takes effect at the end of a frame; after it the collider list must hold no pointer
    // to the dead component.
    Frame();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::colliders().empty());
}

TEST_F(Physics2DTest, TopMostIsNearestThenMostRecentlyEnabled) {
    CircleCollider2D* back = Circle("back", {0, 0, 5}, 1.f);
    // Smaller z counts as nearer, so -1 lies on top of 5.
    CircleCollider2D* front = Circle("front", {0, 0, -1}, 1.f);
    CircleCollider2D* sameZ = Circle("sameZ", {0, 0, 5}, 1.f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), front);

    std::vector<Collider2D*> all{nullptr}; // overwritten, not appended to
    ASSERT_EQ(Physics2D::OverlapPointAll({0, 0}, all), 3u);
    // The two at z = 5 are ordered by when they were enabled, newest first, which puts sameZ ahead
    // of back.
    EXPECT_EQ(all, (std::vector<Collider2D*>{front, sameZ, back}));

    front->gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), sameZ);
    back->enabled(false);
    back->enabled(true); // now the most recently enabled of the two at z = 5
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), back);
}

TEST_F(Physics2DTest, LayerMaskSelectsLayers) {
    CircleCollider2D* ground = Circle("ground", {0, 0, 0}, 1.f);
    CircleCollider2D* top = Circle("top", {0, 0, -1}, 1.f);
    top->gameObject().layer(5);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), top);
    // Bit n of the mask stands for layer n. Clearing bit 5 hides the nearer circle, and the query
    // falls through to the one behind it.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, ~(1 << 5)), ground);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), top);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), nullptr);
}

TEST_F(Physics2DTest, TriggerReportsEnterAndExitOnceForAMovingCollider) {
    TriggerLog* log = Area();
    // The circle's near edge is at 5 - 0.25 = 4.75, well clear of the area's edge at 2.
    CircleCollider2D* plane = Mover("plane", {5, 0, 0});
    Frame();
    EXPECT_TRUE(log->events.empty());

    plane->transform().position({1.5f, 0, 0});
    Frame();
    // A second frame with nothing moved must not repeat the enter.
    Frame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter plane"}));

    plane->transform().position({2.3f, 0, 0}); // edges still touch (2 + 0.25)
    Frame();
    plane->transform().position({3, 0, 0});
    Frame();
    Frame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter plane", "exit plane"}));
}

TEST_F(Physics2DTest, StaticCollidersAndOwnCollidersAreNotNoticed) {
    TriggerLog* log = Area();
    CircleCollider2D* spot = Circle("spot", {0, 0, 0}, 0.5f); // not dynamic
    // Dynamic and overlapping, yet on the area's own object, which is enough to leave it out.
    auto* own = log->gameObject().AddComponent<CircleCollider2D>();
    own->dynamic = true;
    Frame();
    // Moving the static circle out shows that it causes no exit either.
    spot->transform().position({9, 0, 0});
    Frame();
    EXPECT_TRUE(log->events.empty());
}

TEST_F(Physics2DTest, ColliderDeactivatedInsideLeavesSilently) {
    TriggerLog* log = Area();
    CircleCollider2D* killed = Mover("killed", {0, 0, 0});
    CircleCollider2D* disabled = Mover("disabled", {0, 1, 0});
    Frame();
    // Only the number of enters is checked, so the order in which the two are reported stays open.
    ASSERT_EQ(log->events.size(), 2u);
    log->events.clear();

    // A killed unit is parked far away and deactivated in the same frame.
    killed->transform().position({100, 0, 0});
    killed->gameObject().SetActive(false);
    // This one stays where it is, so its overlap ends through the switch alone, and that too must
    // pass without an exit.
    disabled->enabled(false);
    Frame();
    // Had the area kept it as inside while it was inactive, coming back far away would now produce
    // a late exit.
    killed->gameObject().SetActive(true); // reused from its pool, still far away
    Frame();
    EXPECT_TRUE(log->events.empty());

    disabled->enabled(true); // back, and still inside
    Frame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter disabled"}));
}

// Areas report in the order of the collider list whatever order they became triggers in; one
// that stops being a trigger forgets what was inside without reporting it.
TEST_F(Physics2DTest, AreasReportInColliderOrderAndATriggerTurnedOffForgetsSilently) {
    // Member functions of a local class cannot use the enclosing function's automatic variables,
    // so the list is static. It therefore outlives the test body and is cleared before use.
    static std::vector<std::string> seen;
    struct Named : Component {
        void OnTriggerEnter2D(Collider2D& o) override {
            seen.push_back(gameObject().name() + " " + o.gameObject().name());
        }
        void OnTriggerExit2D(Collider2D& o) override {
            seen.push_back(gameObject().name() + " lost " + o.gameObject().name());
        }
    };
    seen.clear();
    BoxCollider2D* first = Box("first", {0, 0, 0}, {4, 4});
    first->gameObject().AddComponent<Named>();
    BoxCollider2D* second = Box("second", {0, 0, 0}, {4, 4});
    second->gameObject().AddComponent<Named>();
    second->isTrigger(true);
    first->isTrigger(true); // a trigger after the second, still listed before it
    CircleCollider2D* mover = Mover("mover", {0, 0, 0});
    Frame();
    // Turned off with the mover inside. When the mover leaves later, only the second area reports
    // it.
    first->isTrigger(false);
    Frame();
    mover->transform().position({9, 0, 0});
    Frame();
    // Being a trigger again starts from nothing inside, so the returning mover counts as a new
    // enter for both areas.
    first->isTrigger(true);
    mover->transform().position({0, 0, 0});
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"first mover", "second mover", "second lost mover", "first mover",
                                              "second mover"}));
}

TEST_F(Physics2DTest, ExitCallbackMayDeactivateAnotherLeavingCollider) {
    // Two colliders leave in the same frame; the first exit deactivates the other one, whose
    // exit is then dropped instead of reaching a collider that is no longer there.
    struct Killer : TriggerLog {
        GameObject* pair[2] = {};
        // Whichever exit comes first is logged, then the other collider is switched off. Both
        // entries of pair must be filled before anything leaves, because a null one would be
        // called through.
        void OnTriggerExit2D(Collider2D& other) override {
            TriggerLog::OnTriggerExit2D(other);
            for (GameObject* go : pair)
                if (go != &other.gameObject()) go->SetActive(false);
        }
    };
    BoxCollider2D* area = Box("Area", {0, 0, 0}, {4, 4});
    area->isTrigger(true);
    auto* log = area->gameObject().AddComponent<Killer>();
    CircleCollider2D* a = Mover("a", {0, 0, 0});
    CircleCollider2D* b = Mover("b", {0, 1, 0});
    Frame();
    log->events.clear();
    log->pair[0] = &a->gameObject();
    log->pair[1] = &b->gameObject();
    a->transform().position({50, 0, 0});
    b->transform().position({60, 0, 0});
    Frame();
    ASSERT_EQ(log->events.size(), 1u);
    // Just the prefix is compared, since either collider may be the first to leave.
    EXPECT_EQ(log->events[0].substr(0, 5), "exit ");
}

TEST_F(Physics2DTest, IgnoredLayerPairsAreNotNoticedByTriggers) {
    TriggerLog* log = Area();
    log->gameObject().layer(10);
    CircleCollider2D* plane = Mover("plane", {0, 0, 0});
    plane->gameObject().layer(8);
    Physics2D::IgnoreLayerCollision(8, 10);
    // Set as (8, 10) and read as (10, 8): a pair has no direction, and other pairs of the same
    // layer are unaffected.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 9));
    Frame();
    EXPECT_TRUE(log->events.empty());

    // Nothing moves here; lifting the ignore on an existing overlap is enough to bring an enter on
    // the next frame.
    Physics2D::IgnoreLayerCollision(10, 8, false);
    Frame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter plane"}));

    Physics2D::IgnoreLayerCollision(8, 10); // ignoring a pair that is inside counts as leaving
    Frame();
    EXPECT_EQ(log->events.back(), "exit plane");

    Runtime::Reset();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 10));
}

} // namespace
