#pragma once

#include <cstdint>

namespace engine {

// Index plus generation: a stale id resolves to nothing instead of dangling.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 is never a live generation
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool valid() const { return generation != 0; }
};

} // namespace engine
