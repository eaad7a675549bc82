// The registry's list of enemies on the field, in order of registration. Removing an enemy
// leaves a hole that reading skips, so a death costs the same however full the field is; holes
// are squeezed out, order kept, once they outnumber the enemies. Each enemy remembers its place
// in the one roster it joined first, so finding it takes no search; that roster also keeps
// where each of its enemies stands, written as the enemy moves, so reading every position does
// not visit every enemy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/Math.h"
#include "engine/Weak.h"

class TheEnemy;

class EnemyRoster {
public:
    using Ref = engine::Weak<TheEnemy>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ref;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ref*;
        using reference = const Ref&;

        const_iterator() = default;
        const_iterator(const Ref* at, const Ref* end) : m_at(at), m_end(end) { Skip(); }
        reference operator*() const { return *m_at; }
        pointer operator->() const { return m_at; }
        const_iterator& operator++() {
            ++m_at;
            Skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }

    private:
        void Skip() {
            while (m_at != m_end && IsHole(*m_at)) ++m_at;
        }
        const Ref* m_at = nullptr;
        const Ref* m_end = nullptr;
    };

    EnemyRoster() = default;
    ~EnemyRoster();
    EnemyRoster(const EnemyRoster&) = delete;
    EnemyRoster& operator=(const EnemyRoster&) = delete;

    // Below this many slots the holes are left alone.
    static constexpr size_t kCompactAt = 64;
    // The most slots, holes included, a roster of at most `enemies` at once can take up: holes
    // are squeezed out once they outnumber the enemies.
    static size_t MostSlots(size_t enemies) { return std::max(2 * enemies, kCompactAt) + 1; }

    // Room for `enemies` at once, so registering them does not allocate.
    void MakeRoomFor(size_t enemies);
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The i-th enemy in order of registration.
    const Ref& operator[](size_t i) const;
    const_iterator begin() const { return {m_items.data(), m_items.data() + m_items.size()}; }
    const_iterator end() const { return {m_items.data() + m_items.size(), m_items.data() + m_items.size()}; }

    bool Contains(const TheEnemy* enemy) const { return Find(enemy) >= 0; }
    // Appends an enemy that is not in the roster yet.
    void Add(TheEnemy* enemy);
    // False when the enemy was not in the roster.
    bool Remove(const TheEnemy* enemy);

    // The slots behind the reading order, holes included (a hole is an empty reference), and a
    // count that changes whenever a slot changes place.
    const std::vector<Ref>& slots() const { return m_items; }
    uint64_t layout() const { return m_layout; }
    // Where the enemy of slot `i` stands, when the roster follows it (it is the roster the
    // enemy joined first); otherwise false, and the enemy itself must be asked.
    bool PositionOf(size_t i, engine::Vector2& at) const {
        if (!m_follows[i]) return false;
        at = m_at[i];
        return true;
    }

private:
    friend class TheEnemy;
    // The enemy linked to `slot` was put at `at`.
    void Moved(int32_t slot, engine::Vector2 at) const {
        if (static_cast<size_t>(slot) < m_at.size()) m_at[static_cast<size_t>(slot)] = at;
    }
    static bool IsHole(const Ref& r) { return r.IsEmpty(); }
    int64_t Find(const TheEnemy* enemy) const;
    void Compact() const;

    mutable std::vector<Ref> m_items;
    mutable std::vector<engine::Vector2> m_at; // per slot, for the enemies linked here
    mutable std::vector<uint8_t> m_follows;    // per slot: 1 when `m_at` is kept up to date
    mutable uint64_t m_layout = 0;
    size_t m_count = 0; // enemies, holes left out
};
