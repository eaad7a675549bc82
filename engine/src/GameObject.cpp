/*
 * Keeps the tree of named objects and the components each one owns. A link is stored on both
 * sides, as the child's m_parent and in the parent's m_children, and the transform has its own
 * parent pointer, so SetParent changes all three together. Changes of name, activity, components
 * and place are passed to Lifecycle.
 */
#include "engine/GameObject.h"

#include "Lifecycle.h"

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::name(std::string n) {
    m_name = std::move(n);
    Runtime::Lifecycle::ShapeChanged(Runtime::Current(), *this);
}

// Compares only the object's own flag, so under an inactive parent the flag still changes and is
// reported.
void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Runtime::Lifecycle::ActiveChanged(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // Taken before the move, which leaves c null.
    Component& ref = *c;
    m_components.push_back(std::move(c));
    Runtime::Lifecycle::ComponentAttached(*this, ref);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    // The walk starts at newParent itself, so making an object its own parent is refused as well.
    for (GameObject* p = newParent; p; p = p->m_parent)
        if (p == this) return; // would make a cycle
    // World values are read while the old parent is still linked, since they depend on it.
    Vector3 pos = m_transform.position();
    Quaternion rot = m_transform.rotation();
    Vector3 scale = m_transform.lossyScale();
    GameObject* old = m_parent;
    if (old) std::erase(old->m_children, this);
    m_parent = newParent;
    m_transform.m_parent = newParent ? &newParent->m_transform : nullptr;
    if (newParent) newParent->m_children.push_back(this);
    if (worldPositionStays) {
        m_transform.position(pos);
        m_transform.rotation(rot);
        if (newParent) {
            Vector3 ps = newParent->transform().lossyScale();
            // A world scale of 6 under a parent scaled by 3 needs a local scale of 2. Where the
            // parent's scale is 0, the world value is used as it is.
            auto div = [](float a, float b) { return b == 0.f ? a : a / b; };
            m_transform.localScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
        } else {
            m_transform.localScale(scale);
        }
    }
    Runtime::Lifecycle::ParentChanged(*this, old);
}

// An object without a parent is left alone, as its place is not kept in a child list.
void GameObject::SetAsLastSibling() {
    if (!m_parent) return;
    Runtime::Lifecycle::ShapeChanged(Runtime::Current(), *this);
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    siblings.push_back(this);
}

void GameObject::SetAsFirstSibling() {
    if (!m_parent) return;
    Runtime::Lifecycle::ShapeChanged(Runtime::Current(), *this);
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    siblings.insert(siblings.begin(), this);
}

// Walks down one name at a time and takes the first child that matches. An empty path gives this
// object, and "a/" gives the same as "a".
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* ch : cur->m_children)
            if (ch->m_name == part) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    if (!m_parent) return m_name;
    return m_parent->Path() + "/" + m_name;
}

// The recursion reaches the root first, which clears out; each level then appends its name. The
// string's existing capacity is reused, unlike in Path.
void GameObject::PathInto(std::string& out) const {
    if (m_parent) {
        m_parent->PathInto(out);
        out += '/';
    } else {
        out.clear();
    }
    out += m_name;
}

// Compares without building a string. For C under B under A, "A/B/C" shrinks to "A/B", then "A",
// then nothing, which is a match; "xA/B/C" leaves "x" at the root and fails.
bool GameObject::HasPath(std::string_view path) const {
    // From the end: this name, then the parent's path before a '/'.
    const GameObject* at = this;
    for (;;) {
        const std::string& name = at->m_name;
        if (path.size() < name.size() || path.substr(path.size() - name.size()) != name) return false;
        path.remove_suffix(name.size());
        if (!at->m_parent) return path.empty();
        if (path.empty() || path.back() != '/') return false;
        path.remove_suffix(1);
        at = at->m_parent;
    }
}

} // namespace engine
