// Reads and writes the star files. A level is one child of the root element; its first child
// holds the difficulty counted from 1, its second the stars. Element names, attributes and the
// declaration come from the initial files and are kept when a file is rewritten.
//
// A star file that is missing, not XML, without levels, with a field that is not a decimal
// integer, or far larger than its world is set aside as "<file>.damaged" and that world is
// restored from its initial copy; the other worlds are left alone. A file with fewer levels than
// the initial copy keeps its levels and gets the missing ones from that copy. A file that exists
// but cannot be read (permissions, a folder in its place) is not damaged: it is left untouched,
// and that world plays from its initial copy without saving. Stars read as 0 to 3 whatever the
// file holds.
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
    // The same for a given world's file.
    static bool WriteStarWorld(TheEnumManager::MAP map, const MapManager::Map& mapdata);
    static std::string PathOfDataGame();

    // The levels of a star document, or nothing with *fault saying what is wrong.
    static std::optional<std::vector<MapManager::InfoLevel>>
    ParseStarDocument(engine::XmlDocument& doc, TheEnumManager::MAP map, std::string* fault);
    // What is wrong with the text of an initial star file, as "place: rule", or nothing. Initial
    // files are content and are held to the rules, where a player's file is read leniently.
    static std::optional<std::string> InitialFileFault(const std::string& text);
    // A whole decimal integer, surrounding whitespace allowed.
    static std::optional<int32_t> ParseField(const std::string& text);
};
