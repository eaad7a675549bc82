// A typed notification list: handlers are (target object, member function) pairs, run in
// subscription order by Post.
//
// The handler list is copy-on-write. Post holds a reference to the list it started with, so
// handlers that subscribe or unsubscribe during a post change a copy and the running post is not
// disturbed. Outside a post the list is edited in place, which keeps the steady battle (an enemy
// subscribes on every spawn) free of allocations once the vector has grown. A copy of an event
// shares the list until either side changes it.
//
// Unsubscribing leaves a hole that posts skip, found through a hash of the pairs, so removing a
// handler costs the same however long the list is; the holes are squeezed out, order kept, once
// they outnumber the handlers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The slot table of an event: the part of a vector's interface it uses, on a plain array whose
// empty state is constexpr in every standard library (libc++ 14's std::vector's is not), so the
// events stay constant-initialised there too.
class EventSlots {
public:
    constexpr EventSlots() = default;
    EventSlots(const EventSlots& o) : m_data(o.m_size ? new int32_t[o.m_size] : nullptr), m_size(o.m_size) {
        std::copy(o.begin(), o.end(), begin());
    }
    EventSlots& operator=(const EventSlots& o) {
        if (this != &o) *this = EventSlots(o);
        return *this;
    }
    EventSlots(EventSlots&&) noexcept = default;
    EventSlots& operator=(EventSlots&&) noexcept = default;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int32_t* begin() const { return m_data.get(); }
    int32_t* end() const { return m_size ? m_data.get() + m_size : m_data.get(); }
    int32_t& operator[](size_t i) const { return m_data[i]; }
    void assign(size_t size, int32_t value) {
        if (size != m_size) {
            m_data.reset(size ? new int32_t[size] : nullptr);
            m_size = size;
        }
        std::fill(begin(), end(), value);
    }

private:
    std::unique_ptr<int32_t[]> m_data;
    size_t m_size = 0;
};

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
        auto& list = Writable();
        const int32_t index = static_cast<int32_t>(list.size());
        h.previous = Latest(h);
        list.push_back(h);
        ++m_live;
        SetLatest(list.back(), index);
    }

    // Removes the most recently added appearance of the pair; an absent pair changes nothing.
    template <class T, class Owner>
        requires std::is_base_of_v<Owner, T>
    void Unsubscribe(T* target, void (Owner::*op)(Args...)) {
        if (!m_list) return;
        const Handler h = MakeHandler<Owner>(static_cast<Owner*>(target), op);
        const int32_t index = Latest(h);
        if (index < 0) return;
        auto& list = Writable();
        Handler& gone = list[static_cast<size_t>(index)];
        const int32_t previous = gone.previous;
        if (previous >= 0)
            SetLatest(gone, previous);
        else
            ForgetLatest(gone);
        gone.invoke = nullptr;
        --m_live;
        if (list.size() >= kCompactAt && list.size() > 2 * m_live) Compact(list);
    }

    // Runs every handler that was subscribed when the post began, in order.
    void Post(Args... args) const {
        std::shared_ptr<const std::vector<Handler>> running = m_list;
        if (!running) return;
        for (const Handler& h : *running)
            if (h.invoke) h.invoke(h.target, h.op, args...);
    }

    size_t Count() const { return m_live; }

    void Clear() {
        if (m_list && m_list.use_count() == 1)
            m_list->clear();
        else
            m_list.reset();
        std::fill(m_slots.begin(), m_slots.end(), -1);
        m_live = 0;
    }

private:
    // Large enough for a member-function pointer of a class with single or multiple inheritance
    // on the Itanium ABI (function address + this adjustment).
    static constexpr size_t kOpSize = 2 * sizeof(void*);
    static constexpr size_t kInitialCapacity = 128;
    static constexpr size_t kCompactAt = 64;
    using Invoker = void (*)(void* target, const unsigned char* op, Args... args);

    struct Handler {
        void* target;
        const std::type_info* type;
        Invoker invoke;  // null once unsubscribed
        unsigned char op[kOpSize];
        int32_t previous = -1;  // the earlier appearance of the same pair still in the list

        bool operator==(const Handler& o) const {
            return target == o.target && *type == *o.type &&
                   std::memcmp(op, o.op, kOpSize) == 0;
        }
    };

    // The pair's hash ignores the type, whose name decides equality across libraries.
    static size_t HashOf(const Handler& h) {
        uint64_t k = reinterpret_cast<uintptr_t>(h.target) * 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < kOpSize; i += sizeof(uint64_t)) {
            uint64_t w;
            std::memcpy(&w, h.op + i, sizeof w);
            k = (k ^ w) * 0xBF58476D1CE4E5B9ull;
        }
        return static_cast<size_t>(k ^ (k >> 31));
    }

    // Open addressing with linear probing over m_slots (indices into the list; -1 is empty):
    // the slot of the most recent appearance of each subscribed pair.
    size_t SlotOf(const Handler& h) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t s = HashOf(h) & mask;; s = (s + 1) & mask) {
            const int32_t i = m_slots[s];
            if (i < 0 || (*m_list)[static_cast<size_t>(i)] == h) return s;
        }
    }
    int32_t Latest(const Handler& h) const {
        if (m_slots.empty() || !m_list) return -1;
        return m_slots[SlotOf(h)];
    }
    // `h` is already at `index` of the list.
    void SetLatest(const Handler& h, int32_t index) {
        if (2 * (m_live + 1) > m_slots.size()) Rehash(std::max<size_t>(kInitialCapacity * 2, m_slots.size() * 2));
        m_slots[SlotOf(h)] = index;
    }
    void ForgetLatest(const Handler& h) {
        const size_t mask = m_slots.size() - 1;
        size_t hole = SlotOf(h);
        m_slots[hole] = -1;
        // Shift later members of the probe run back over the hole.
        for (size_t s = (hole + 1) & mask; m_slots[s] >= 0; s = (s + 1) & mask) {
            const size_t home = HashOf((*m_list)[static_cast<size_t>(m_slots[s])]) & mask;
            if (((s - home) & mask) >= ((s - hole) & mask)) {
                m_slots[hole] = m_slots[s];
                m_slots[s] = -1;
                hole = s;
            }
        }
    }
    void Rehash(size_t size) {
        m_slots.assign(size, -1);
        if (!m_list) return;
        const auto& list = *m_list;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].invoke) m_slots[SlotOf(list[i])] = static_cast<int32_t>(i);
    }
    // Squeezes out the holes in order and renumbers the appearances.
    void Compact(std::vector<Handler>& list) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].invoke) list[kept++] = list[i];
        list.resize(kept);
        std::fill(m_slots.begin(), m_slots.end(), -1);
        for (size_t i = 0; i < kept; ++i) {
            const size_t s = SlotOf(list[i]);
            list[i].previous = m_slots[s];
            m_slots[s] = static_cast<int32_t>(i);
        }
    }

    template <class Owner>
    static Handler MakeHandler(Owner* target, void (Owner::*op)(Args...)) {
        using Op = void (Owner::*)(Args...);
        static_assert(sizeof(Op) <= kOpSize, "member-function pointer larger than expected");
        Handler h{target, &typeid(Owner), &Invoke<Owner>, {}, -1};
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
    EventSlots m_slots;
    size_t m_live = 0;
};
