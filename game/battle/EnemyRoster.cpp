/*
 * Keeps three parallel arrays with one entry per slot: the reference, the last reported position
 * and whether that position is followed. Add appends to all three, Remove empties a slot in place,
 * and Compact moves the survivors down and rewrites the slot numbers held by the enemies linked
 * here. Find relies on those numbers, so the arrays and the links must change together.
 */
#include "game/battle/EnemyRoster.h"

#include <algorithm>

#include "game/battle/TheEnemy.h"

// Enemies that outlive the roster must not keep a pointer to it.
EnemyRoster::~EnemyRoster() {
    for (const Ref& r : m_items)
        if (TheEnemy* e = r.Get(); e && e->m_roster == this) e->m_roster = nullptr;
}

const EnemyRoster::Ref& EnemyRoster::operator[](size_t i) const {
    // The index counts enemies, not slots, so holes have to go first. Slots can therefore move
    // even through a const roster.
    if (m_items.size() != m_count) Compact();
    return m_items[i];
}

int64_t EnemyRoster::Find(const TheEnemy* enemy) const {
    if (!enemy || !enemy->m_roster) return -1; // in no roster at all
    if (enemy->m_roster == this) {
        const size_t slot = static_cast<size_t>(enemy->m_rosterSlot);
        if (slot < m_items.size() && m_items[slot].Is(enemy)) return static_cast<int64_t>(slot);
    }
    // Linked to another roster (or a stale link): look.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Is(enemy)) return static_cast<int64_t>(i);
    return -1;
}

void EnemyRoster::MakeRoomFor(size_t enemies) {
    const size_t slots = MostSlots(enemies);
    if (slots <= m_items.capacity()) return;
    // Pools grow one enemy at a time: at least double, so that costs few reallocations.
    const size_t room = std::max(slots, 2 * m_items.capacity());
    m_items.reserve(room);
    m_at.reserve(room);
    m_follows.reserve(room);
}

void EnemyRoster::Add(TheEnemy* enemy) {
    const bool linked = !enemy->m_roster;
    if (linked) {
        enemy->m_roster = this;
        enemy->m_rosterSlot = static_cast<int32_t>(m_items.size());
    }
    m_items.emplace_back(enemy);
    // An enemy already linked to another roster gets a placeholder position, which PositionOf
    // refuses to hand out because its m_follows is 0.
    m_at.push_back(linked ? enemy->POS() : engine::Vector2{});
    m_follows.push_back(linked ? 1 : 0);
    ++m_count;
}

bool EnemyRoster::Remove(const TheEnemy* enemy) {
    const int64_t slot = Find(enemy);
    if (slot < 0) return false;
    m_items[static_cast<size_t>(slot)].reset();
    m_follows[static_cast<size_t>(slot)] = 0;
    --m_count;
    if (enemy->m_roster == this) const_cast<TheEnemy*>(enemy)->m_roster = nullptr;
    // With 64 slots, 32 remaining enemies leave the holes alone (64 > 64 fails), while 31 trigger
    // the squeeze.
    if (m_items.size() >= kCompactAt && m_items.size() > 2 * m_count) Compact();
    return true;
}

void EnemyRoster::Compact() const {
    size_t kept = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (IsHole(m_items[i])) continue;
        if (TheEnemy* e = m_items[i].Get(); e && e->m_roster == this) e->m_rosterSlot = static_cast<int32_t>(kept);
        m_at[kept] = m_at[i];
        m_follows[kept] = m_follows[i];
        // kept never exceeds i, so copying down in place overwrites no slot that is still to be
        // read.
        m_items[kept++] = m_items[i];
    }
    m_items.resize(kept);
    m_at.resize(kept);
    m_follows.resize(kept);
    ++m_layout;
}
