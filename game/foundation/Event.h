// A typed notification list: handlers are (target object, member function) pairs, run in
// subscription order by Post.
//
// The handler list is copy-on-write. Post holds a reference to the list it started with, so
// handlers that subscribe or unsubscribe during a post change a copy and the running post is not
// disturbed. Outside a post the list is edited in place, which keeps the steady battle (an enemy
// subscribes on every spawn) free of allocations once the vector has grown. A copy of an event
// shares the list until either side changes it.
//
// Removing a handler leaves a hole that posts skip, so it costs the same however long the list
// is; the holes are squeezed out, order kept, once they outnumber the handlers. A connection
// remembers where its appearance stands and goes straight to it; Unsubscribe finds the pair's
// latest appearance through a hash of the pairs, made the first time it is asked for, so
// events whose listeners only connect keep no hash.
//
// Connect returns a Connection that owns one appearance: it removes that appearance when it is
// disconnected or destroyed, so an owner that holds its connections as members can never be
// called once it is gone. Destroying a connection during a post also keeps the running posts
// from calling its handler; Disconnect, replacing a connection and Unsubscribe leave the running
// post as it is (a listener disabled by an earlier handler still receives that post). The
// connection holds a weak token of its event, so it may outlive the event.
//
// A handler that only ever acts on posts about one object it keeps an eye on (a defender and
// the enemy it aims at) can be connected as a watcher of that object: watchers are kept apart,
// filed by the object they watch, so a post does not even visit those it does not concern. A
// post calls the watchers of its first argument, as they stood when it began, in their places
// among the other handlers (subscription order holds across both); a post about nothing (a null
// first argument) calls no watcher.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// The slot table of an event: the part of a vector's interface it uses, on a plain array whose
// empty state is constexpr in every standard library (libc++ 14's std::vector's is not), so the
// events stay constant-initialised there too.
template <class T>
class BasicEventSlots {
public:
    constexpr BasicEventSlots() = default;
    BasicEventSlots(const BasicEventSlots& o) : m_data(o.m_size ? new T[o.m_size] : nullptr), m_size(o.m_size) {
        std::copy(o.begin(), o.end(), begin());
    }
    BasicEventSlots& operator=(const BasicEventSlots& o) {
        if (this != &o) *this = BasicEventSlots(o);
        return *this;
    }
    // A moved-from table is empty, so its size never counts slots it no longer has.
    BasicEventSlots(BasicEventSlots&& o) noexcept : m_data(std::move(o.m_data)), m_size(std::exchange(o.m_size, 0)) {}
    BasicEventSlots& operator=(BasicEventSlots&& o) noexcept {
        m_data = std::move(o.m_data);
        m_size = std::exchange(o.m_size, 0);
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* begin() const { return m_data.get(); }
    T* end() const { return m_size ? m_data.get() + m_size : m_data.get(); }
    T& operator[](size_t i) const { return m_data[i]; }
    void assign(size_t size, const T& value) {
        if (size != m_size) {
            m_data.reset(size ? new T[size] : nullptr);
            m_size = size;
        }
        std::fill(begin(), end(), value);
    }

private:
    std::unique_ptr<T[]> m_data;
    size_t m_size = 0;
};
using EventSlots = BasicEventSlots<int32_t>;

namespace event_detail {
// Large enough for a member-function pointer of a class with single or multiple inheritance
// on the Itanium ABI (function address + this adjustment).
inline constexpr size_t kOpSize = 2 * sizeof(void*);

// One appearance of a (target, operation) pair; the serial tells repeated appearances apart.
struct HandlerKey {
    void* target;
    const std::type_info* type;
    unsigned char op[kOpSize];
    uint64_t serial;

    bool SamePair(const HandlerKey& o) const {
        return target == o.target && *type == *o.type && std::memcmp(op, o.op, kOpSize) == 0;
    }
};
} // namespace event_detail

// Owns one subscription; movable, not copyable.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept { Take(o); }
    // Replacing a connection disconnects the old one (its owner is still there).
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            Take(o);
        }
        return *this;
    }
    ~Connection() { Release(); }

    // Removes the appearance as Unsubscribe does: a post already running still calls it.
    void Disconnect() {
        if (m_connected && !m_alive.expired()) m_remove(m_event, *this);
        m_connected = false;
    }

    // A watcher's connection: from now on the handler is called by posts about `object`
    // (posts already running keep the watchers they began with). Nothing for other connections.
    void Watch(const void* object) {
        if (m_connected && m_rewatch && !m_alive.expired()) m_rewatch(m_event, m_key, m_watcher, object);
    }

private:
    template <class...>
    friend class Event;
    using Remove = void (*)(void* event, const Connection& c);
    using Rewatch = void (*)(void* event, const event_detail::HandlerKey& key, int32_t watcher, const void* object);

    Connection(void* event, std::weak_ptr<void> alive, const event_detail::HandlerKey& key, Remove remove,
               Remove silence, int32_t watcher = -1, Rewatch rewatch = nullptr, int32_t place = -1, uint32_t layout = 0)
        : m_event(event), m_alive(std::move(alive)), m_key(key), m_remove(remove), m_silence(silence),
          m_rewatch(rewatch), m_watcher(watcher), m_place(place), m_layout(layout), m_connected(true) {}

    // The owner is going: besides removing the appearance, running posts must skip it.
    void Release() {
        Disconnect();
        if (m_event && !m_alive.expired()) m_silence(m_event, *this);
    }
    void Take(Connection& o) {
        m_event = std::exchange(o.m_event, nullptr);
        m_alive = std::move(o.m_alive);
        m_key = o.m_key;
        m_remove = o.m_remove;
        m_silence = o.m_silence;
        m_rewatch = o.m_rewatch;
        m_watcher = o.m_watcher;
        m_place = o.m_place;
        m_layout = o.m_layout;
        m_connected = std::exchange(o.m_connected, false);
    }

    void* m_event = nullptr;
    std::weak_ptr<void> m_alive;
    event_detail::HandlerKey m_key{};
    Remove m_remove = nullptr;
    Remove m_silence = nullptr;
    Rewatch m_rewatch = nullptr;
    int32_t m_watcher = -1; // the watcher's place in its event's table; -1 for a plain handler
    int32_t m_place = -1;   // a plain handler's place in its event's list when connected
    uint32_t m_layout = 0;  // the list's layout then (see Event::m_layout)
    bool m_connected = false;
};

template <class... Args>
class Event {
public:
    constexpr Event() = default;
    // A copy shares the handler list but is another event: connections stay with the original.
    Event(const Event& o)
        : m_list(o.m_list), m_slots(o.m_slots), m_live(o.m_live), m_pairs(o.m_pairs), m_indexed(o.m_indexed),
          m_serial(o.m_serial), m_watch(o.m_watch ? std::make_unique<WatchTable>(*o.m_watch) : nullptr) {}
    // Assigning replaces the handlers and keeps this event's identity, so connections made to
    // it still find their appearances if the assigned list holds them.
    Event& operator=(const Event& o) {
        if (this != &o) {
            m_list = o.m_list;
            m_slots = o.m_slots;
            m_live = o.m_live;
            m_pairs = o.m_pairs;
            m_indexed = o.m_indexed;
            m_serial = std::max(m_serial, o.m_serial);
            ForgetPlaces();
            m_watch = o.m_watch ? std::make_unique<WatchTable>(*o.m_watch) : nullptr;
        }
        return *this;
    }

    // Adds the handler at the end; the same pair may be added more than once and then runs once
    // per appearance. `target` must outlive its subscription (Connect lifts that).
    template <class T, class Owner>
    requires std::is_base_of_v<Owner, T>
    void Subscribe(T* target, void (Owner::*op)(Args...)) { Add(MakeHandler<Owner>(static_cast<Owner*>(target), op)); }

    // Subscribes as Subscribe does and hands back the connection that owns this appearance.
    template <class T, class Owner>
    requires std::is_base_of_v<Owner, T>
    [[nodiscard]] Connection Connect(T* target, void (Owner::*op)(Args...)) {
        const int32_t place = Add(MakeHandler<Owner>(static_cast<Owner*>(target), op));
        if (!m_alive) m_alive = std::make_shared<char>();
        return Connection(this, m_alive, (*m_list)[static_cast<size_t>(place)].key, &RemoveThunk, &SilenceThunk, -1,
                          nullptr, place, m_layout);
    }

    // Connects a handler that acts only on posts whose first argument is `object` (or the
    // object given later to the connection's Watch); posts about anything else skip it, and a
    // watcher of null is called by no post.
    template <class T, class Owner>
    requires std::is_base_of_v<Owner, T>
    [[nodiscard]] Connection ConnectWatching(T* target, void (Owner::*op)(Args...), const void* object) {
        static_assert(kFirstIsPointer, "a watcher needs an event whose first argument is a pointer");
        Handler h = MakeHandler<Owner>(static_cast<Owner*>(target), op);
        h.key.serial = ++m_serial;
        if (!m_watch) m_watch = std::make_unique<WatchTable>();
        const int32_t slot = m_watch->Add(h, object);
        if (!m_alive) m_alive = std::make_shared<char>();
        return Connection(this, m_alive, h.key, &RemoveThunk, &SilenceThunk, slot, &RewatchThunk);
    }

    // Removes the most recently added appearance of the pair; an absent pair changes nothing.
    template <class T, class Owner>
    requires std::is_base_of_v<Owner, T>
    void Unsubscribe(T* target, void (Owner::*op)(Args...)) {
        if (!m_list && !m_watch) return;
        const Handler h = MakeHandler<Owner>(static_cast<Owner*>(target), op);
        if (!m_indexed) Index();
        int32_t index = Latest(h);
        // Holes stay in their pair's chain: the latest appearance still listed.
        while (index >= 0 && !(*m_list)[static_cast<size_t>(index)].invoke)
            index = (*m_list)[static_cast<size_t>(index)].previous;
        const uint64_t listed = index < 0 ? 0 : (*m_list)[static_cast<size_t>(index)].key.serial;
        if (m_watch && m_watch->RemoveLatest(h, listed)) return;
        if (index < 0) return;
        RemoveAt(index);
    }

    // Runs every handler that was subscribed when the post began, in order.
    void Post(Args... args) const {
        std::shared_ptr<const std::vector<Handler>> running = m_list;
        if (!m_watch || m_watch->live == 0) {
            if (!running) return;
            const RunningPost frame(*this, running.get(), nullptr);
            for (const Handler& h : *running)
                if (h.invoke) h.invoke(h.key.target, h.key.op, args...);
            return;
        }
        // The watchers of the first argument, taken now and called in serial order among the rest.
        std::vector<Handler>& picked = m_watch->Pick(FirstObject(args...), m_depth);
        const RunningPost frame(*this, running.get(), &picked);
        size_t w = 0;
        if (running)
            for (const Handler& h : *running) {
                for (; w < picked.size() && picked[w].key.serial < h.key.serial; ++w)
                    if (picked[w].invoke) picked[w].invoke(picked[w].key.target, picked[w].key.op, args...);
                if (h.invoke) h.invoke(h.key.target, h.key.op, args...);
            }
        for (; w < picked.size(); ++w)
            if (picked[w].invoke) picked[w].invoke(picked[w].key.target, picked[w].key.op, args...);
    }

    size_t Count() const { return m_live + (m_watch ? m_watch->live : 0); }

    // Room for `handlers` subscribed at once (plain handlers, not watchers), the holes of those
    // gone included, so subscribing and leaving allocate nothing, also during a post. A list a
    // post or a copy holds gets its room when it is next copied.
    void Reserve(size_t handlers) {
        const size_t entries = std::max(2 * handlers, kCompactAt) + 1;
        if (!m_list) Writable();
        if (m_list.use_count() == 1 && m_list->capacity() < entries)
            m_list->reserve(std::max(entries, 2 * m_list->capacity())); // reserved often, a little more each time
        KeepSpareFor(m_list->capacity());
        const size_t slots = std::bit_ceil(std::max(kInitialCapacity * 2, 2 * (handlers + 1)));
        if (m_slots.size() < slots) Rehash(slots);
    }

    void Clear() {
        if (m_watch) m_watch->Clear();
        if (m_list && m_list.use_count() == 1)
            m_list->clear();
        else
            m_list.reset();
        std::fill(m_slots.begin(), m_slots.end(), kNoSlot);
        m_live = 0;
        m_pairs = 0;
        ForgetPlaces();
    }

private:
    static constexpr size_t kOpSize = event_detail::kOpSize;
    static constexpr size_t kInitialCapacity = 128;
    static constexpr size_t kCompactAt = 64;
    using Invoker = void (*)(void* target, const unsigned char* op, Args... args);

    struct Handler {
        event_detail::HandlerKey key;
        Invoker invoke;        // null once unsubscribed
        int32_t previous = -1; // the earlier appearance of the same pair still in the list

        bool operator==(const Handler& o) const { return key.SamePair(o.key); }
    };

    // A post in progress; the innermost is m_running. A connection destroyed during posts
    // silences its appearance in the lists they run over.
    struct RunningPost {
        RunningPost(const Event& e, const std::vector<Handler>* l, std::vector<Handler>* w)
            : event(e), list(l), watchers(w), outer(e.m_running) {
            e.m_running = this;
            ++e.m_depth;
        }
        ~RunningPost() {
            event.m_running = outer;
            --event.m_depth;
        }
        RunningPost(const RunningPost&) = delete;
        RunningPost& operator=(const RunningPost&) = delete;
        const Event& event;
        const std::vector<Handler>* list;
        std::vector<Handler>* watchers; // the watchers this post calls, or null
        const RunningPost* outer;
    };

    static constexpr bool kFirstIsPointer = [] {
        if constexpr (sizeof...(Args) == 0)
            return false;
        else
            return std::is_pointer_v<std::tuple_element_t<0, std::tuple<Args...>>>;
    }();
    template <class First, class... Rest>
    static const void* FirstObject(First first, Rest...) {
        if constexpr (std::is_pointer_v<First>)
            return static_cast<const void*>(first);
        else
            return nullptr;
    }
    static const void* FirstObject() { return nullptr; }

    // Watchers in slots filed under the object they watch (doubly linked chains from a
    // power-of-two table of heads); a watcher of no object is in no chain and no post calls it.
    // A free slot has no invoker; serials are never reused, so a stale connection cannot touch
    // a slot that was given to another watcher.
    struct WatchTable {
        struct Slot {
            Handler handler;
            const void* object = nullptr;
            int32_t next = -1; // in the object's chain, or in the free list
            int32_t prev = -1; // in the object's chain; -1 at its head
        };
        std::vector<Slot> slots;
        std::vector<int32_t> heads;
        int32_t free = -1;
        size_t live = 0;
        std::vector<std::unique_ptr<std::vector<Handler>>> picks; // one per nesting depth

        WatchTable() = default;
        // A copy files the same watchers; what running posts picked stays with the original.
        WatchTable(const WatchTable& o) : slots(o.slots), heads(o.heads), free(o.free), live(o.live) {}
        WatchTable& operator=(const WatchTable&) = delete;

        Slot& at(int32_t i) { return slots[static_cast<size_t>(i)]; }
        int32_t& HeadOf(const void* object) {
            const uint64_t k = reinterpret_cast<uintptr_t>(object) * 0x9E3779B97F4A7C15ull;
            return heads[static_cast<size_t>(k ^ (k >> 29)) & (heads.size() - 1)];
        }
        void Link(int32_t i) {
            Slot& s = at(i);
            s.prev = -1;
            s.next = -1;
            if (!s.object) return;
            int32_t& head = HeadOf(s.object);
            s.next = head;
            if (head >= 0) at(head).prev = i;
            head = i;
        }
        void Unlink(int32_t i) {
            Slot& s = at(i);
            if (!s.object) return;
            if (s.prev >= 0)
                at(s.prev).next = s.next;
            else
                HeadOf(s.object) = s.next;
            if (s.next >= 0) at(s.next).prev = s.prev;
        }
        int32_t Add(const Handler& h, const void* object) {
            if (2 * (live + 1) > heads.size()) {
                heads.assign(std::max<size_t>(64, heads.size() * 2), -1);
                for (size_t i = 0; i < slots.size(); ++i)
                    if (slots[i].handler.invoke) Link(static_cast<int32_t>(i));
            }
            int32_t i = free;
            if (i >= 0) {
                free = at(i).next;
            } else {
                i = static_cast<int32_t>(slots.size());
                slots.emplace_back();
            }
            at(i).handler = h;
            at(i).object = object;
            Link(i);
            ++live;
            return i;
        }
        // The slot of the watcher with this serial: `hint` when it still holds it.
        int32_t Find(int32_t hint, uint64_t serial) const {
            auto holds = [&](size_t i) { return slots[i].handler.invoke && slots[i].handler.key.serial == serial; };
            if (hint >= 0 && static_cast<size_t>(hint) < slots.size() && holds(static_cast<size_t>(hint))) return hint;
            for (size_t i = 0; i < slots.size(); ++i)
                if (holds(i)) return static_cast<int32_t>(i);
            return -1;
        }
        void Remove(int32_t i) {
            Unlink(i);
            Slot& s = at(i);
            s.handler.invoke = nullptr;
            s.object = nullptr;
            s.next = free;
            free = i;
            --live;
        }
        void Rewatch(int32_t i, const void* object) {
            if (at(i).object == object) return;
            Unlink(i);
            at(i).object = object;
            Link(i);
        }
        // Removes the pair's latest watcher when it is later than the listed appearance `after`.
        bool RemoveLatest(const Handler& h, uint64_t after) {
            int32_t latest = -1;
            for (size_t i = 0; i < slots.size(); ++i)
                if (slots[i].handler.invoke && slots[i].handler == h && slots[i].handler.key.serial > after &&
                    (latest < 0 || slots[i].handler.key.serial > slots[static_cast<size_t>(latest)].handler.key.serial))
                    latest = static_cast<int32_t>(i);
            if (latest < 0) return false;
            Remove(latest);
            return true;
        }
        std::vector<Handler>& Pick(const void* object, size_t depth) {
            while (picks.size() <= depth) picks.push_back(std::make_unique<std::vector<Handler>>());
            std::vector<Handler>& out = *picks[depth];
            out.clear();
            if (heads.empty() || !object) return out;
            for (int32_t i = HeadOf(object); i >= 0; i = at(i).next)
                if (at(i).object == object) out.push_back(at(i).handler);
            std::sort(out.begin(), out.end(),
                      [](const Handler& a, const Handler& b) { return a.key.serial < b.key.serial; });
            return out;
        }
        void Clear() {
            slots.clear();
            std::fill(heads.begin(), heads.end(), -1);
            free = -1;
            live = 0;
        }
    };

    // Appends the handler and returns its place in the list.
    int32_t Add(Handler h) {
        h.key.serial = ++m_serial;
        auto& list = Writable();
        const int32_t index = static_cast<int32_t>(list.size());
        h.previous = m_indexed ? Latest(h) : -1;
        list.push_back(h);
        KeepSpareFor(list.capacity());
        ++m_live;
        if (m_indexed) SetLatest(list.back(), index);
        return index;
    }

    // Leaves a hole at `index`. A hole keeps its key and its place in its pair's chain, which
    // those walking the chain step over.
    void RemoveAt(int32_t index) {
        auto& list = Writable();
        list[static_cast<size_t>(index)].invoke = nullptr;
        --m_live;
        if (list.size() >= kCompactAt && list.size() > 2 * m_live) Compact(list);
    }

    // Where the appearance with the key's serial stands: where its connection found it, where
    // the last squeeze moved it from there (the list has not been replaced since either, so the
    // serial alone names it), or else found by its serial (the list is in serial order) when
    // the pair matches too; -1 once it is gone.
    int32_t PlaceOf(const event_detail::HandlerKey& key, int32_t place, uint32_t layout) const {
        const std::vector<Handler>& list = *m_list;
        const auto holds = [&](int32_t i) {
            return i >= 0 && static_cast<size_t>(i) < list.size() &&
                   list[static_cast<size_t>(i)].key.serial == key.serial;
        };
        if (layout == m_layout && holds(place)) return place;
        if (layout + 1 == m_layout && place >= 0 && static_cast<size_t>(place) < m_movedCount &&
            holds(m_moved[static_cast<size_t>(place)]))
            return m_moved[static_cast<size_t>(place)];
        const auto at = std::lower_bound(list.begin(), list.end(), key.serial,
                                         [](const Handler& h, uint64_t serial) { return h.key.serial < serial; });
        if (at == list.end() || at->key.serial != key.serial || !at->key.SamePair(key)) return -1;
        return static_cast<int32_t>(at - list.begin());
    }

    void RemoveKey(const Connection& c) {
        if (c.m_watcher >= 0) {
            if (!m_watch) return;
            const int32_t slot = m_watch->Find(c.m_watcher, c.m_key.serial);
            if (slot >= 0) m_watch->Remove(slot);
            return;
        }
        if (!m_list) return;
        const int32_t i = PlaceOf(c.m_key, c.m_place, c.m_layout);
        if (i >= 0 && (*m_list)[static_cast<size_t>(i)].invoke) RemoveAt(i);
    }

    // Places handed out before now say nothing about the list from here on.
    void ForgetPlaces() {
        ++m_layout;
        m_movedCount = 0;
    }

    // The lists of running posts are never the one edited (Writable copies while a post holds
    // it), so clearing an entry there only stops those posts from reaching it.
    void Silence(const event_detail::HandlerKey& key) {
        auto silence = [&](const Handler& h) {
            if (h.key.serial == key.serial && h.key.SamePair(key)) const_cast<Handler&>(h).invoke = nullptr;
        };
        for (const RunningPost* p = m_running; p; p = p->outer) {
            if (p->list)
                for (const Handler& h : *p->list) silence(h);
            if (p->watchers)
                for (const Handler& h : *p->watchers) silence(h);
        }
    }

    static void RemoveThunk(void* event, const Connection& c) { static_cast<Event*>(event)->RemoveKey(c); }
    static void SilenceThunk(void* event, const Connection& c) { static_cast<Event*>(event)->Silence(c.m_key); }
    static void RewatchThunk(void* event, const event_detail::HandlerKey& key, int32_t watcher, const void* object) {
        Event& e = *static_cast<Event*>(event);
        if (!e.m_watch) return;
        const int32_t slot = e.m_watch->Find(watcher, key.serial);
        if (slot >= 0) e.m_watch->Rewatch(slot, object);
    }

    // The pair's hash ignores the type, whose name decides equality across libraries.
    static size_t HashOf(const Handler& h) {
        uint64_t k = reinterpret_cast<uintptr_t>(h.key.target) * 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < kOpSize; i += sizeof(uint64_t)) {
            uint64_t w;
            std::memcpy(&w, h.key.op + i, sizeof w);
            k = (k ^ w) * 0xBF58476D1CE4E5B9ull;
        }
        return static_cast<size_t>(k ^ (k >> 31));
    }

    // Open addressing with linear probing over m_slots, kept once Unsubscribe has asked for it:
    // the list index of the most recent appearance of each pair in the list (-1 is empty) with
    // the low bits of the pair's hash, so a probe passes other pairs without reading the list.
    // A pair stays filed while only holes are left of it, until the next squeeze. Indices are
    // 32-bit, so the table never outgrows what the stored bits can place.
    struct Slot {
        int32_t index;
        uint32_t hash;
    };
    static constexpr Slot kNoSlot{-1, 0};
    size_t SlotOf(const Handler& h) const { return SlotOf(h, HashOf(h)); }
    size_t SlotOf(const Handler& h, size_t hash) const {
        const size_t mask = m_slots.size() - 1;
        const uint32_t tag = static_cast<uint32_t>(hash);
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const Slot& slot = m_slots[s];
            if (slot.index < 0 || (slot.hash == tag && (*m_list)[static_cast<size_t>(slot.index)] == h)) return s;
        }
    }
    int32_t Latest(const Handler& h) const {
        if (m_slots.empty() || !m_list) return -1;
        return m_slots[SlotOf(h)].index;
    }
    // `h` is already at `index` of the list.
    void SetLatest(const Handler& h, int32_t index) {
        if (2 * (m_pairs + 1) > m_slots.size()) Rehash(std::max<size_t>(kInitialCapacity * 2, m_slots.size() * 2));
        const size_t hash = HashOf(h);
        Slot& slot = m_slots[SlotOf(h, hash)];
        if (slot.index < 0) ++m_pairs;
        slot = {index, static_cast<uint32_t>(hash)};
    }
    void Rehash(size_t size) {
        m_slots.assign(size, kNoSlot);
        m_pairs = 0;
        if (!m_list || !m_indexed) return;
        const auto& list = *m_list;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].invoke) {
                const size_t hash = HashOf(list[i]);
                Slot& slot = m_slots[SlotOf(list[i], hash)];
                if (slot.index < 0) ++m_pairs;
                slot = {static_cast<int32_t>(i), static_cast<uint32_t>(hash)};
            }
    }
    // Files every pair listed and chains its appearances (holes left out), from now on kept.
    void Index() {
        m_indexed = true;
        if (!m_list) return;
        std::vector<Handler>& list = Writable();
        const size_t size = std::bit_ceil(std::max(kInitialCapacity * 2, 2 * (m_live + 1)));
        if (m_slots.size() < size)
            m_slots.assign(size, kNoSlot);
        else
            std::fill(m_slots.begin(), m_slots.end(), kNoSlot);
        m_pairs = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Handler& h = list[i];
            h.previous = -1;
            if (!h.invoke) continue;
            const size_t hash = HashOf(h);
            Slot& slot = m_slots[SlotOf(h, hash)];
            if (slot.index < 0)
                ++m_pairs;
            else
                h.previous = slot.index;
            slot = {static_cast<int32_t>(i), static_cast<uint32_t>(hash)};
        }
    }
    // Squeezes out the holes in order, noting where each appearance went, and renumbers the
    // pairs' chains when they are kept.
    void Compact(std::vector<Handler>& list) {
        const bool noted = m_moved.size() >= list.size();
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const bool stays = list[i].invoke != nullptr;
            if (noted) m_moved[i] = stays ? static_cast<int32_t>(kept) : -1;
            if (stays) list[kept++] = list[i];
        }
        m_movedCount = noted ? list.size() : 0;
        list.resize(kept);
        ++m_layout;
        if (m_indexed) Index();
    }

    template <class Owner>
    static Handler MakeHandler(Owner* target, void (Owner::*op)(Args...)) {
        using Op = void (Owner::*)(Args...);
        static_assert(sizeof(Op) <= kOpSize, "member-function pointer larger than expected");
        Handler h{{target, &typeid(Owner), {}, 0}, &Invoke<Owner>, -1};
        std::memcpy(h.key.op, &op, sizeof(Op));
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
            m_list->reserve(kInitialCapacity); // a battle's enemies subscribe without regrowing it
            KeepSpareFor(kInitialCapacity);
        } else if (m_list.use_count() > 1) {
            // A post is running over the current list: edit a copy, made in the spare. The list
            // the post runs over becomes the next spare once that post is over.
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
    // The spare list has room for a copy of a list of `capacity` entries, so the first edit
    // during a post (a handler leaving while the post runs) does not allocate in a later frame
    // either: it is made with the list and grows when the list grows, both moments that
    // allocate anyway. A spare still held by a running post is left alone.
    void KeepSpareFor(size_t capacity) {
        if (!m_spare) m_spare = std::make_shared<std::vector<Handler>>();
        if (m_spare.use_count() == 1 && m_spare->capacity() < capacity) m_spare->reserve(capacity);
        if (m_moved.size() < capacity) {
            m_moved.assign(capacity, -1);
            m_movedCount = 0;
        }
    }

    std::shared_ptr<std::vector<Handler>> m_list;
    std::shared_ptr<std::vector<Handler>> m_spare;
    BasicEventSlots<Slot> m_slots;
    EventSlots m_moved;      // per place before the last squeeze, the place it moved to (-1: gone)
    size_t m_movedCount = 0; // how many of m_moved the last squeeze wrote
    uint32_t m_layout = 0;   // counts the squeezes and replacements of the list
    size_t m_live = 0;
    size_t m_pairs = 0;            // pairs in m_slots
    bool m_indexed = false;        // m_slots and the chains are kept
    uint64_t m_serial = 0;         // never reused, so a connection cannot remove a later appearance
    std::shared_ptr<char> m_alive; // connections hold it weakly
    std::unique_ptr<WatchTable> m_watch;
    mutable const RunningPost* m_running = nullptr;
    mutable size_t m_depth = 0; // posts running, nested
};
