// Objects and components made in an ArenaScope: side by side in the order made, released and
// reused safely whatever the order, and everything else left on the heap.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/ObjectArena.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Weak.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Copies a two-object template inside an ArenaScope and judges packing, alignment and reuse by
// comparing raw addresses. Copy stamps an id into both components of a new copy, and ExpectIntact
// reads the stamps back later, so storage handed out twice would show as a wrong value.
// Walker::Update appends to a shared list, which lets a Step reveal which copies still run and in
// what order.
std::vector<int> g_updated;

// The large alignment can force padding in front of a walker, so the alignment check and the room
// allowed between copies are put to real use.
struct alignas(64) Walker : Component {
    int id = 0;
    void Update() override { g_updated.push_back(id); }
};

struct Plain : Component {
    int id = 0;
    std::array<int32_t, 5> payload{};
};

// Too large for the arena's size classes: served by the heap even inside a scope.
struct Bulky : Component {
    std::array<char, 8192> room{};
};

auto Addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

class ObjectArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        // The list is global, so ids left by an earlier test would otherwise end up in this test's
        // comparison.
        g_updated.clear();
        m_template = Templates::Register("T_arena_copy", [](GameObject& root) {
            root.AddComponent<Walker>();
            CreateObject("Body", &root)->AddComponent<Plain>();
        });
    }
    void TearDown() override { Runtime::Reset(); }

    // The scope lasts until the return, so all that Instantiate makes falls inside it. The id is
    // written across the whole payload, not just one field, to catch a partial overlap too.
    GameObject* Copy(int id) {
        ArenaScope scope;
        GameObject* root = Instantiate(*m_template, {}, Quaternion::identity());
        root->GetComponent<Walker>()->id = id;
        Plain* plain = root->children().front()->GetComponent<Plain>();
        plain->id = id;
        plain->payload.fill(id);
        return root;
    }
    // A failed ASSERT_EQ leaves this helper only; the calling test goes on.
    static void ExpectIntact(GameObject* root, int id) {
        ASSERT_EQ(root->GetComponent<Walker>()->id, id);
        const Plain* plain = root->children().front()->GetComponent<Plain>();
        EXPECT_EQ(plain->id, id);
        for (int32_t v : plain->payload) EXPECT_EQ(v, id);
    }

    const Template* m_template = nullptr;
};

TEST_F(ObjectArenaTest, CopiesLieSideBySideInTheOrderMadeAndStartFromTheFrontOnceAllAreGone) {
    constexpr int kCopies = 40;
    std::vector<GameObject*> roots;
    for (int i = 0; i < kCopies; ++i) roots.push_back(Copy(i));
    // Copy's scope ended with its return, so this object is made outside any scope.
    GameObject* outside = CreateObject("Outside");
    const Plain* outsidePlain = outside->AddComponent<Plain>();
    EXPECT_FALSE(detail::InObjectArena(outside));
    EXPECT_FALSE(detail::InObjectArena(outsidePlain));

    // Upper bound from one root to the next: two objects, one of each component, and 64 bytes for
    // alignment padding.
    const std::uintptr_t stride = 2 * sizeof(GameObject) + sizeof(Walker) + sizeof(Plain) + 64;
    for (int i = 0; i < kCopies; ++i) {
        GameObject* root = roots[static_cast<size_t>(i)];
        GameObject* body = root->children().front();
        const void* walker = root->GetComponent<Walker>();
        const void* plain = body->GetComponent<Plain>();
        for (const void* p : {static_cast<const void*>(root), walker, static_cast<const void*>(body), plain})
            EXPECT_TRUE(detail::InObjectArena(p)) << "copy " << i;
        EXPECT_EQ(Addr(root) % alignof(GameObject), 0u);
        EXPECT_EQ(Addr(walker) % alignof(Walker), 0u);
        // The copy's pieces follow each other, and the next copy follows it with nothing between.
        EXPECT_LT(Addr(root), Addr(walker));
        EXPECT_LT(Addr(walker), Addr(body));
        EXPECT_LT(Addr(body), Addr(plain));
        if (i + 1 < kCopies) {
            const GameObject* nextRoot = roots[static_cast<size_t>(i) + 1];
            EXPECT_GT(Addr(nextRoot), Addr(plain));
            EXPECT_LE(Addr(nextRoot) - Addr(root), stride) << "copy " << i;
        }
    }
    Runtime::Current().Step(1.f / 60.f);
    std::vector<int> order(kCopies);
    for (int i = 0; i < kCopies; ++i) order[static_cast<size_t>(i)] = i;
    EXPECT_EQ(g_updated, order);

    // Kept as a number because the object is gone after the reset. Copy still reads m_template
    // afterwards, so the registered template has to outlast a reset.
    const std::uintptr_t first = Addr(roots.front());
    Runtime::Reset();
    EXPECT_EQ(Addr(Copy(7)), first);
}

TEST_F(ObjectArenaTest, ReleasedCopiesAreReusedSafelyWhateverTheOrder) {
    std::vector<GameObject*> roots;
    std::vector<Weak<GameObject>> refs;
    for (int i = 0; i < 12; ++i) {
        roots.push_back(Copy(i));
        refs.emplace_back(roots.back());
    }
    // A component added later, outside any scope, stays on the heap and goes with its object.
    Plain* late = roots[3]->AddComponent<Plain>();
    EXPECT_FALSE(detail::InObjectArena(late));
    {
        ArenaScope scope;
        Bulky* bulky = roots[5]->AddComponent<Bulky>();
        EXPECT_FALSE(detail::InObjectArena(bulky));
    }

    std::set<std::uintptr_t> freed;
    // Destroys copies 1, 3, 5, 7, 9 and 11. Copies 3 and 5 also own a heap component, so both
    // kinds of storage are released together.
    for (size_t i = 1; i < roots.size(); i += 2) {
        freed.insert(Addr(roots[i]));
        Destroy(roots[i]);
    }
    Runtime::Current().DestroyImmediate(roots[4]); // one released at once, from the middle, before the others
    freed.insert(Addr(roots[4]));
    Runtime::Current().Step(1.f / 60.f);
    for (size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(refs[i].Get() != nullptr, i % 2 == 0 && i != 4) << "copy " << i;

    std::vector<GameObject*> again;
    // Six new copies against seven released places (the six odd ones and copy 4), so none should
    // need fresh room.
    for (int i = 100; i < 106; ++i) again.push_back(Copy(i));
    for (GameObject* root : again) EXPECT_TRUE(freed.count(Addr(root))) << "a new copy took fresh room";
    for (size_t i = 0; i < roots.size(); i += 2)
        if (i != 4) ExpectIntact(roots[i], static_cast<int>(i));
    for (size_t k = 0; k < again.size(); ++k) ExpectIntact(again[k], 100 + static_cast<int>(k));
    g_updated.clear();
    Runtime::Current().Step(1.f / 60.f);
    EXPECT_EQ(g_updated.size(), 5u + again.size()); // copies 0, 2, 6, 8, 10 and the new ones
}

} // namespace
