/*
 * Star files are read leniently and repaired where possible, while the initial copies they are
 * repaired from are checked strictly. Loading and saving both go through OpenOrRestore, which
 * reads the player's file, completes or replaces it from the initial copy, and reports whether the
 * world may be written to disk. Loading turns the resulting document into levels. Saving puts the
 * new values into that document and writes it back, so elements the game does not use survive.
 * Even a plain load can therefore write to the data folder.
 */
#include "game/progression/TheLoadXmlManager.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Xml.h"
#include "game/progression/TheDataManager.h"
#include "game/progression/ThePathDataManager.h"

namespace {

using TheEnumManager::MAP;
namespace fs = std::filesystem;

// Shared by reading, saving and the check of the initial copies, so the three agree on the range.
constexpr int32_t kMaxStars = 3;
// A world of 30 levels takes about 2 KiB; anything near this size was not written by the game.
constexpr std::uintmax_t kMaxStarFileBytes = 1u << 20;
// Surplus level elements are kept (a file from a game with more levels), within reason.
constexpr size_t kSurplusFactor = 10;

// Without a data root the first world stands in.
TheEnumManager::MAP CurrentMap() {
    const TheDataManager* data = DataRoot();
    return data ? data->THE_PLAYER.eCurrentMap : MAP::map1;
}

std::string WorldName(MAP map) { return TheEnumManager::Name(map); }

// The difference decides what happens to the file: a damaged one, which includes a missing one,
// may be replaced, while an unreadable one is left untouched.
enum class Read { ok, damaged, unreadable };

// Loads and checks a star file; otherwise *fault says why.
Read LoadStarFile(const std::string& path, MAP map, size_t maxLevels, engine::XmlDocument& doc, size_t* levels,
                  std::string* fault) {
    std::error_code ec;
    // The link itself is examined here, so a link to nowhere counts as present and ends up as
    // unreadable below instead of being replaced as missing. The later status call follows links,
    // so a link to a regular file is accepted.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) {
        *fault = "is missing";
        return Read::damaged;
    }
    // Whatever stands in the file's place and is no file is the player's business, not damage.
    if (!fs::is_regular_file(fs::status(path, ec))) {
        *fault = "is not a regular file";
        return Read::unreadable;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before reading, so an oversized file is not pulled into memory. If the
    // size cannot be found, the read below gets to report the reason.
    if (!ec && size > kMaxStarFileBytes) {
        *fault = "is " + std::to_string(size) + " bytes, far more than a star file holds";
        return Read::damaged;
    }
    int err = 0;
    const std::optional<std::string> text = engine::DataFolder::ReadAllText(path, &err);
    if (!text) {
        *fault = std::string("cannot be read (") + std::strerror(err) + ")";
        return Read::unreadable;
    }
    std::string error;
    if (!doc.LoadFromString(*text, &error)) {
        *fault = "is not valid XML (" + error + ")";
        return Read::damaged;
    }
    const auto parsed = TheLoadXmlManager::ParseStarDocument(doc, map, fault);
    if (!parsed) return Read::damaged;
    // For a world of 30 levels the limit is 300: a file with 300 passes, one with 301 is damaged.
    // Dividing the limit by the factor gives the 30 back for the message.
    if (parsed->size() > maxLevels) {
        *fault = "holds " + std::to_string(parsed->size()) + " levels, far more than the world's " +
                 std::to_string(maxLevels / kSurplusFactor);
        return Read::damaged;
    }
    *levels = parsed->size();
    return Read::ok;
}

// The text is kept beside the parsed document because a restore writes the text to disk while the
// document is moved out to the caller.
struct Initial {
    std::string text;
    engine::XmlDocument doc;
    size_t levels = 0;
};

// The initial copy of a world, parsed; false (logged) when it is unusable.
bool LoadInitial(MAP map, Initial& initial) {
    const fs::path path = ThePathDataManager::GetPath_InitialUserData(map);
    std::optional<std::string> text = engine::DataFolder::ReadAllText(path);
    std::string fault = "cannot be read";
    if (text) {
        if (const auto place = TheLoadXmlManager::InitialFileFault(*text)) {
            fault = *place;
        } else {
            initial.text = std::move(*text);
            // InitialFileFault has just parsed the same text successfully, so the result is not
            // checked again.
            initial.doc.LoadFromString(initial.text);
            initial.levels = initial.doc.Root().ChildCount();
            return true;
        }
    }
    engine::Log::Error("the initial star file " + path.string() + " is unusable: " + fault);
    return false;
}

// Only on_disk lets WriteStarWorld go on to save. With memory_only the world can be played but its
// file must not be written; with failed there is no usable document.
enum class Opened { failed, memory_only, on_disk };

// Puts the damaged file aside and writes the initial copy in its place.
Opened RestoreFromInitial(MAP map, const std::string& fault, const std::string& initialText) {
    const std::string path = ThePathDataManager::GetPath_UserData(map);
    std::string kept;
    // A missing file is restored this way too, and then there is nothing to set aside.
    if (engine::DataFolder::Exists(path)) {
        const auto aside = engine::DataFolder::MoveAside(path, "damaged");
        if (!aside) {
            // Never overwrite the only copy of what the player had; play on from memory.
            engine::Log::Error("star file " + path + " " + fault +
                               ": cannot set it aside, playing from the initial copy without saving");
            return Opened::memory_only;
        }
        kept = ", damaged file kept as " + aside->string();
    }
    const bool written = engine::DataFolder::WriteAllText(path, initialText);
    engine::Log::Error("star file " + path + " " + fault + ": " +
                       (written ? "restored from the initial copy" : "could not be restored") + kept);
    return Opened::on_disk;
}

// `doc` ends up holding the world's star document: the file as it is, a short file completed
// from the initial copy, or the initial copy itself.
Opened OpenOrRestore(MAP map, engine::XmlDocument& doc) {
    // The initial copy completes, bounds or replaces the file; a sound file is used without it.
    Initial initial;
    const bool haveInitial = LoadInitial(map, initial);
    // Stays 0 when the initial copy is unusable, so the completion step at the end is skipped and
    // a sound file is used as it is.
    const size_t worldLevels = initial.levels;

    const std::string path = ThePathDataManager::GetPath_UserData(map);
    std::string fault;
    size_t levels = 0;
    // Without an initial copy the world's size is unknown, so the number of levels is not limited.
    const size_t maxLevels = haveInitial ? worldLevels * kSurplusFactor : std::numeric_limits<size_t>::max();
    const Read read = LoadStarFile(path, map, maxLevels, doc, &levels, &fault);
    // Past this check a file that is not ok implies a usable initial copy, which the switch relies
    // on when it moves the document out.
    if (read != Read::ok && !haveInitial) {
        engine::Log::Error("star file " + path + " " + fault + ", and there is no initial copy to play from");
        return Opened::failed;
    }
    switch (read) {
    case Read::ok:
        break;
    case Read::unreadable:
        // Not damaged: the file stays as it is, untouched, and the world is not saved.
        engine::Log::Error("star file " + path + " " + fault + ": " + WorldName(map) +
                           " plays from its initial copy and its stars are not saved");
        doc = std::move(initial.doc);
        return Opened::memory_only;
    case Read::damaged:
        doc = std::move(initial.doc);
        // Moving the document leaves initial.text intact, so the restore can still write it.
        return RestoreFromInitial(map, fault, initial.text);
    }
    if (levels < worldLevels) {
        // Levels the file lacks are taken from the initial copy; what it has is kept as it is.
        const std::vector<engine::XmlNode> more = initial.doc.Root().Children();
        engine::XmlNode root = doc.Root();
        // If the file holds 20 levels and the initial copy 30, positions 20 to 29 are appended.
        // Order matters because a level is known only by its position.
        for (size_t i = levels; i < worldLevels; ++i) root.AppendCopy(more[i]);
        const bool written = doc.SaveFile(path);
        engine::Log::Error("star file " + path + " holds " + std::to_string(levels) + " of the world's " +
                           std::to_string(worldLevels) + " levels: " +
                           (written ? "completed from the initial copy" : "completed in memory, could not be written"));
    }
    return Opened::on_disk;
}

} // namespace

// Accepts one whole int32_t with blanks around it: " 3 " gives 3. Empty or blank text, "3x", "2
// 3", "+3" and a number out of range give nothing.
std::optional<int32_t> TheLoadXmlManager::ParseField(const std::string& text) {
    const char* ws = " \t\r\n";
    const size_t first = text.find_first_not_of(ws);
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(ws);
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Stopping short of the end means something follows the number, so the field is refused rather
    // than half read.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::vector<MapManager::InfoLevel>> TheLoadXmlManager::ParseStarDocument(engine::XmlDocument& doc,
                                                                                       MAP map, std::string* fault) {
    engine::XmlNode root = doc.Root();
    const std::vector<engine::XmlNode> nodes = root.Children();
    if (nodes.empty()) {
        *fault = "holds no level";
        return std::nullopt;
    }
    std::vector<MapManager::InfoLevel> levels;
    levels.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::vector<engine::XmlNode> fields = nodes[i].Children();
        const std::string where = "level " + std::to_string(i + 1);
        // Further fields are tolerated and ignored, unlike in an initial copy, which must hold
        // exactly two. WriteStarWorld relies on this minimum when it indexes the fields.
        if (fields.size() < 2) {
            *fault = "has no two fields in " + where;
            return std::nullopt;
        }
        const std::optional<int32_t> difficulty = ParseField(fields[0].InnerText());
        const std::optional<int32_t> stars = ParseField(fields[1].InnerText());
        if (!difficulty || !stars) {
            *fault = "has a field that is not an integer in " + where + ": \"" +
                     (difficulty ? fields[1] : fields[0]).InnerText() + "\"";
            return std::nullopt;
        }
        MapManager::InfoLevel level;
        level.eMap = map;
        // The level's number is its position in the file; nothing in the file states it.
        level.iLevel = static_cast<int32_t>(i);
        // Below Easy reads as Easy; above Hard as Hard, so the value always names a difficulty.
        const int32_t hardest = TheEnumManager::Count<TheEnumManager::DIFFICUFT> - 1;
        // The file counts difficulties from 1 and the enum from 0. With three difficulties, "1"
        // gives 0, "3" gives 2, "0" is raised to 1 and gives 0, and "9" is lowered to 3 and gives
        // 2.
        level.eDifficuft = static_cast<TheEnumManager::DIFFICUFT>(std::clamp(*difficulty, 1, hardest + 1) - 1);
        // No victory gives more than three stars; a hand-edited count must not open worlds.
        level.iStar = std::clamp(*stars, 0, kMaxStars);
        levels.push_back(level);
    }
    return levels;
}

// Returns nothing for a good file, else the place and the rule that was broken. Values out of
// range are faults here, where ParseStarDocument would clamp them, because this copy is what
// damaged files are restored from.
std::optional<std::string> TheLoadXmlManager::InitialFileFault(const std::string& text) {
    engine::XmlDocument doc;
    std::string error;
    if (!doc.LoadFromString(text, &error)) {
        // error reads "line L, column C: what".
        const size_t colon = error.find(": ");
        return colon == std::string::npos
                   ? error
                   : error.substr(0, colon) + ": not valid XML (" + error.substr(colon + 2) + ")";
    }
    const std::vector<engine::XmlNode> nodes = doc.Root().Children();
    if (nodes.empty()) return "root element: must hold at least one level";
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::vector<engine::XmlNode> fields = nodes[i].Children();
        const std::string where = "level " + std::to_string(i + 1);
        if (fields.size() != 2) return where + ": must hold two fields, the difficulty and the stars";
        const std::optional<int32_t> difficulty = ParseField(fields[0].InnerText());
        if (!difficulty || *difficulty < 1 || *difficulty > TheEnumManager::Count<TheEnumManager::DIFFICUFT>)
            return where + ", difficulty: must be a whole number from 1 to 3";
        const std::optional<int32_t> stars = ParseField(fields[1].InnerText());
        if (!stars || *stars < 0 || *stars > kMaxStars) return where + ", stars: must be a whole number from 0 to 3";
    }
    return std::nullopt;
}

std::vector<MapManager::InfoLevel> TheLoadXmlManager::LoadStarWorldfromXml(MAP map) {
    engine::XmlDocument doc;
    // A world that plays from memory still gets its levels; only a world with neither a usable
    // file nor an initial copy comes back empty.
    if (OpenOrRestore(map, doc) == Opened::failed) return {};
    std::string fault;
    return ParseStarDocument(doc, map, &fault).value_or(std::vector<MapManager::InfoLevel>{});
}

bool TheLoadXmlManager::SaveStarWorldToXml(const MapManager::Map& mapdata) {
    // The target is the player's current world, whatever mapdata holds. MapManager::Save picks its
    // world by the same value, so the two agree there.
    return WriteStarWorld(CurrentMap(), mapdata);
}

bool TheLoadXmlManager::WriteStarWorld(MAP map, const MapManager::Map& mapdata) {
    engine::XmlDocument doc;
    // The file is opened afresh for each save, so one that went missing or was damaged since
    // loading is repaired before the new stars go in.
    if (OpenOrRestore(map, doc) != Opened::on_disk) {
        engine::Log::Error("stars of " + WorldName(map) + " not saved");
        return false;
    }
    const std::vector<engine::XmlNode> nodes = doc.Root().Children();
    // Indexing two fields is sound here: the document has either passed ParseStarDocument or comes
    // from an initial copy, and appended levels have exactly two.
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::vector<engine::XmlNode> fields = nodes[i].Children();
        // The document decides how many levels are written. A level mapdata lacks is written as
        // Easy with no stars, and levels beyond the document's end are not written.
        const MapManager::InfoLevel* level = mapdata.GetLevel(static_cast<int32_t>(i));
        // Adding 1 undoes the shift made when reading, so the enum value 2 is stored as "3".
        fields[0].SetInnerText(level ? std::to_string(static_cast<int32_t>(level->eDifficuft) + 1) : "1");
        fields[1].SetInnerText(level ? std::to_string(std::clamp(level->iStar, 0, kMaxStars)) : "0");
    }
    const std::string path = ThePathDataManager::GetPath_UserData(map);
    if (!doc.SaveFile(path)) {
        engine::Log::Error("stars of " + WorldName(map) + " not saved: cannot write " + path);
        return false;
    }
    engine::Log::Info("SAVE STAR DONE !");
    return true;
}

std::string TheLoadXmlManager::PathOfDataGame() {
    // Follows the player's current world, so the answer changes when another world is chosen.
    return ThePathDataManager::GetPathWorld(static_cast<int32_t>(CurrentMap()));
}
