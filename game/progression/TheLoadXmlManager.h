// Reads and writes the star files. A level is one child of the root element; its first child
// holds the difficulty counted from 1, its second the stars. Element names, attributes and the
// declaration come from the initial files and are kept when a file is rewritten.
//
// A star file that is missing, unreadable, not XML, without levels or with a field that is not
// a decimal integer is set aside as "<file>.damaged" and that world is restored from its initial
// copy; the other worlds are left alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/foundation/TheEnumManager.h"
#include "game/progression/MapManager.h"

namespace engine {
class XmlDocument;
}

class TheLoadXmlManager {
public:
    static std::vector<MapManager::InfoLevel> LoadStarWorldfromXml(TheEnumManager::MAP map);
    // Rewrites the player's current world's file from `mapdata`; level elements beyond the model
    // get "1" and "0". False, with a logged reason, when nothing was written.
    static bool SaveStarWorldToXml(const MapManager::Map& mapdata);
    static std::string PathOfDataGame();

    // The levels of a star document, or nothing with *fault saying what is wrong.
    static std::optional<std::vector<MapManager::InfoLevel>> ParseStarDocument(engine::XmlDocument& doc,
                                                                               TheEnumManager::MAP map,
                                                                               std::string* fault);
    // A whole decimal integer, surrounding whitespace allowed.
    static std::optional<int32_t> ParseField(const std::string& text);
};
