// A typed notification list: handlers are (target object, member function) pairs, run in
// subscription order by Post.
//
// The handler list is copy-on-write. Post holds a reference to the list it started with, so
// handlers that subscribe or unsubscribe during a post change a copy and the running post is not
// disturbed. Outside a post the list is edited in place, which keeps the steady battle (an enemy
// subscribes on every spawn) free of allocations once the vector has grown. A copy of an event
// shares the list until either side changes it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

template <class... Args>
class Event {
public:
    constexpr Event() = default;

    // Adds the handler at the end; the same pair may be added more than once and then runs once
    // per appearance. `target` must outlive its subscription.
    template <class T, class Owner>
        requires std::is_base_of_v<Owner, T>
    void Subscribe(T* target, void (Owner::*op)(Args...)) {
        Handler h = MakeHandler<Owner>(static_cast<Owner*>(target), op);
        Writable().push_back(h);
    }

    // Removes the most recently added appearance of the pair; an absent pair changes nothing.
    template <class T, class Owner>
        requires std::is_base_of_v<Owner, T>
    void Unsubscribe(T* target, void (Owner::*op)(Args...)) {
        if (!m_list) return;
        Handler h = MakeHandler<Owner>(static_cast<Owner*>(target), op);
        for (size_t i = m_list->size(); i-- > 0;) {
            if ((*m_list)[i] == h) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // Runs every handler that was subscribed when the post began, in order.
    void Post(Args... args) const {
        std::shared_ptr<const std::vector<Handler>> running = m_list;
        if (!running) return;
        for (const Handler& h : *running) h.invoke(h.target, h.op, args...);
    }

    size_t Count() const { return m_list ? m_list->size() : 0; }

    void Clear() {
        if (m_list && m_list.use_count() == 1)
            m_list->clear();
        else
            m_list.reset();
    }

private:
    // Large enough for a member-function pointer of a class with single or multiple inheritance
    // on the Itanium ABI (function address + this adjustment).
    static constexpr size_t kOpSize = 2 * sizeof(void*);
    static constexpr size_t kInitialCapacity = 128;
    using Invoker = void (*)(void* target, const unsigned char* op, Args... args);

    struct Handler {
        void* target;
        const std::type_info* type;
        Invoker invoke;
        unsigned char op[kOpSize];

        bool operator==(const Handler& o) const {
            return target == o.target && *type == *o.type &&
                   std::memcmp(op, o.op, kOpSize) == 0;
        }
    };

    template <class Owner>
    static Handler MakeHandler(Owner* target, void (Owner::*op)(Args...)) {
        using Op = void (Owner::*)(Args...);
        static_assert(sizeof(Op) <= kOpSize, "member-function pointer larger than expected");
        Handler h{target, &typeid(Owner), &Invoke<Owner>, {}};
        std::memcpy(h.op, &op, sizeof(Op));
        return h;
    }

    // Calls through the member pointer, so a virtual operation dispatches to the override.
    template <class Owner>
    static void Invoke(void* target, const unsigned char* bytes, Args... args) {
        using Op = void (Owner::*)(Args...);
        Op op;
        std::memcpy(&op, bytes, sizeof(Op));
        (static_cast<Owner*>(target)->*op)(args...);
    }

    // The list to edit: in place when no post holds it, otherwise a fresh copy.
    std::vector<Handler>& Writable() {
        if (!m_list) {
            m_list = std::make_shared<std::vector<Handler>>();
            m_list->reserve(kInitialCapacity);  // a battle's enemies subscribe without regrowing it
        } else if (m_list.use_count() > 1) {
            // A post is running over the current list: edit a copy. The list it runs over is kept
            // and becomes the next copy's buffer once that post is over, so this costs no
            // allocation in a steady battle either.
            std::shared_ptr<std::vector<Handler>> fresh;
            if (m_spare && m_spare.use_count() == 1) {
                fresh = std::move(m_spare);
            } else {
                fresh = std::make_shared<std::vector<Handler>>();
                fresh->reserve(m_list->capacity());
            }
            *fresh = *m_list;
            m_spare = std::move(m_list);
            m_list = std::move(fresh);
        }
        return *m_list;
    }

    std::shared_ptr<std::vector<Handler>> m_list;
    std::shared_ptr<std::vector<Handler>> m_spare;
};
