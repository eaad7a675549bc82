// A scene object: name, tag, layer, active flag, parent and ordered children, a transform and
// its components. Objects are made and destroyed through the functions of engine/World.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectArena.h"
#include "engine/ObjectId.h"
#include "engine/Transform.h"

namespace engine {

class alignas(64) GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();
    // In the object arena while an ArenaScope is open (engine/ObjectArena.h), else on the heap.
    static void* operator new(std::size_t size, std::align_val_t al) { return detail::ObjectNew(size, al); }
    static void operator delete(void* p, std::size_t size, std::align_val_t al) noexcept {
        detail::ObjectDelete(p, size, al);
    }

    const std::string& name() const { return m_name; }
    // A new name changes the paths below it, so it counts as a change of the tree's shape.
    void name(std::string n);
    const std::string& tag() const { return m_tag; }
    void tag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return m_tag == t; }
    int32_t layer() const { return m_layer; }
    void layer(int32_t l) { m_layer = l; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }
    // Re-parents this object; with `worldPositionStays` its world position is kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Moves this object to the end of its parent's children (drawn above its siblings).
    void SetAsLastSibling();
    // Moves this object to the front of its parent's children (drawn under its siblings).
    void SetAsFirstSibling();
    // Child by relative path "a/b/c" (includes inactive children).
    GameObject* FindChild(std::string_view path) const;
    // "Root/Child/This".
    std::string Path() const;
    // On a root object: the runtime's treeVersion when its tree last changed shape (an object
    // made, released or moved in it, a component attached). Unused on other objects.
    uint64_t shapeVersion() const { return m_shapeVersion; }
    // On a root object: the runtime's activityVersion when an object of its tree last became
    // active or inactive in the hierarchy or was marked for destruction. Unused on other objects.
    uint64_t activityVersion() const { return m_activityVersion; }
    // Writes Path() into `out` (its room kept) / tells whether Path() would equal `path`,
    // neither building a string of its own.
    void PathInto(std::string& out) const;
    bool HasPath(std::string_view path) const;

    ObjectId id() const { return m_id; }
    // True from Destroy until the end of the frame, when the object goes away.
    bool pendingDestroy() const { return m_pendingDestroy; }
    bool dontDestroyOnLoad() const { return m_dontDestroyOnLoad; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // A component without an Update of its own stays out of the frame loop's list, which
        // would otherwise call the empty one every frame.
        if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            raw->m_usesUpdate = false;
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* ch : m_children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Runtime;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> c);

    // What a frame reads of every object, its activity and its transform, comes first and
    // fits one cache line (the class is aligned to one); names, lists and ids follow.
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false; // becomes true when its lifecycle starts
    bool m_lifecycleDeferred = false; // built inside a template or scene build
    bool m_pendingDestroy = false;
    bool m_dontDestroyOnLoad = false;
    bool m_leftRoots = false; // taken out of the root list ahead of its release
    Transform m_transform{*this};
    int32_t m_layer = 0;
    ObjectId m_id{};
    uint64_t m_shapeVersion = 0;
    uint64_t m_activityVersion = 0;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_name;
    std::string m_tag = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

} // namespace engine
