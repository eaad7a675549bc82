// Build spots are named PlayerPos_1, PlayerPos_2, ... in the level file's order; a defender built
// on PlayerPos_3 is Defender_3, and the spot its sale leaves is PlayerPos_3 again, so scripts and
// tests can find them by name.
#pragma once

#include <string>

namespace SpotNames {

// `fallback` for a name without a number (objects placed by hand keep their own names).
inline std::string Renumber(const std::string& name, const std::string& from, const std::string& to,
                            const std::string& fallback) {
    if (name.rfind(from, 0) != 0) return fallback;
    return to + name.substr(from.size());
}
inline std::string DefenderOnSpot(const std::string& spot, const std::string& fallback) {
    return Renumber(spot, "PlayerPos_", "Defender_", fallback);
}
inline std::string SpotOfDefender(const std::string& defender, const std::string& fallback) {
    return Renumber(defender, "Defender_", "PlayerPos_", fallback);
}

} // namespace SpotNames
