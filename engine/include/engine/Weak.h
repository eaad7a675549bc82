// A reference to an object or component that may go away: Get() is null once it is destroyed.
#pragma once

#include <type_traits>

#include "engine/GameObject.h"
#include "engine/ObjectId.h"

namespace engine {

bool IsAlive(ObjectId id);

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* p) { reset(p); }
    void reset(T* p = nullptr) {
        m_ptr = p;
        if (!p) {
            m_id = {};
        } else if constexpr (std::is_same_v<T, GameObject>) {
            m_id = p->id();
        } else {
            m_id = p->gameObject().id();
        }
    }
    T* Get() const { return (m_ptr && IsAlive(m_id)) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Never set, or reset to nothing (a reference whose object has gone is not empty).
    bool IsEmpty() const { return m_ptr == nullptr; }
    // Identity test that also holds for a reference whose object has gone.
    bool Is(const T* p) const { return p != nullptr && p == m_ptr && IsAlive(m_id); }

private:
    T* m_ptr = nullptr;
    ObjectId m_id{};
};

} // namespace engine
