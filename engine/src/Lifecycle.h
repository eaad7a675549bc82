// The runtime's side of the object and component lifecycle (see engine/Component.h for the
// order of the calls): what GameObject and Component report, and the steps the frame loop,
// scene loads and resets share.
#pragma once

#include <span>

#include "engine/Runtime.h"

namespace engine {

struct Runtime::Lifecycle {
    // Reported by GameObject and Component.
    static void ComponentAttached(GameObject& go, Component& c);
    static void ActiveChanged(GameObject& go);
    static void ParentChanged(GameObject& go, GameObject* oldParent);
    static void SetComponentEnabled(Component& c, bool value);
    // The tree that holds `go` changed shape: counted in treeVersion and on its root.
    static void ShapeChanged(Runtime& rt, GameObject& go);
    // An object of the tree that holds `go` became active or inactive or was marked for
    // destruction: counted in activityVersion and on its root.
    static void ActivityChanged(Runtime& rt, GameObject& go);

    static void ActivateTree(Runtime& rt, GameObject& go);
    static void DeactivateTree(Runtime& rt, GameObject& go);
    static void EnableComponent(Runtime& rt, Component& c);
    static void DisableComponent(Component& c);

    // Destroying is two passes: first every tree named runs OnDisable and OnDestroy and loses
    // its calls and routines, then, once no more callbacks can run, the trees still there are
    // freed. Nothing is freed while an OnDestroy could still reach it.
    static void DestroyThenRelease(Runtime& rt, std::span<const ObjectId> ids);
    static void DestroyTrees(Runtime& rt, std::span<const ObjectId> ids);
    static void ReleaseTrees(Runtime& rt, std::span<const ObjectId> ids);

    static void DestroyTree(Runtime& rt, GameObject& go);
    static void ReleaseObject(Runtime& rt, GameObject& go);
    static void CompactLists(Runtime& rt);
};

} // namespace engine
