/*
 * Turns the JSON text of the configuration files into checked records of a GameContent. LoadConfig
 * reads the files one after another and hands each text to ParseConfigText, which picks the record
 * reader and the checks across records by file name. Every JSON object is wrapped in an
 * ObjectReader that knows its file and field path, so a broken rule ends in Fail with the exact
 * place. Parsing leaves objPrefab null; ResolvePrefabs fills it in a later step of its own.
 */
#include "game/foundation/ConfigLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/BoundedFile.h"
#include "engine/Template.h"
#include "game/foundation/StrictJson.h"

using nlohmann::json;
namespace E = TheEnumManager;

namespace {

// Being noreturn lets a function such as ParseJson end in a catch block that calls this, without a
// return value after it.
[[noreturn]] void Fail(std::string_view file, std::string_view path, std::string_view rule) {
    std::string message;
    message.append(file).append(": ").append(path).append(": ").append(rule);
    throw ConfigError(message);
}

std::string Quoted(std::string_view text) {
    std::string s = "\"";
    s.append(text).append("\"");
    return s;
}

// An empty path stands for the root object, whose fields get no leading dot: "COIN_PER_WAVE" at
// the root, but "[3].fSpeedMove" inside the fourth element of an array.
std::string Child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// With an empty path this names an element of the root array, "[3]"; with "[2].POWER" and 4 it
// gives "[2].POWER[4]".
std::string Element(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

int32_t AsInt(std::string_view file, const std::string& path, const json& v) {
    // Unsigned values go first because is_number_integer is true for them as well. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Fail(file, path, "integer out of the 32-bit range");
        return static_cast<int32_t>(v.get<uint64_t>());
    }
    // A number written with a fraction is refused even when it is whole, such as 5.0. Integers too
    // long for 64 bits also end here, since the parser stores them as floating point.
    if (!v.is_number_integer()) Fail(file, path, "expected an integer");
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        Fail(file, path, "integer out of the 32-bit range");
    return static_cast<int32_t>(i);
}

// Both bounds are allowed values: with 0 and 1000, 1000 passes and 1001 fails with "must be at
// most 1000".
int32_t InRange(std::string_view file, const std::string& path, int32_t v, int32_t minimum, int32_t maximum) {
    if (v < minimum) Fail(file, path, "must be at least " + std::to_string(minimum));
    if (v > maximum) Fail(file, path, "must be at most " + std::to_string(maximum));
    return v;
}

// %g keeps the limits short in messages: 3600.f reads "3600", where std::to_string would give
// "3600.000000".
std::string Number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

// Reads the fields of one JSON object, remembering which keys were used so that Done() can
// refuse the ones no record field takes.
class ObjectReader {
public:
    // Keeps a view of the file name and a reference to the object, copying neither, so both must
    // outlive the reader.
    ObjectReader(std::string_view file, std::string path, const json& object)
        : m_file(file), m_path(std::move(path)), m_object(object) {
        if (!m_object.is_object()) Fail(m_file, m_path.empty() ? "(root)" : m_path, "expected an object");
    }

    int32_t Int(const char* key) { return AsInt(m_file, Child(m_path, key), Get(key)); }

    // An integer from `minimum` to `maximum`: the battle's sums of these stay in range.
    int32_t IntBetween(const char* key, int32_t minimum, int32_t maximum) {
        // Int runs first, so a missing field or a wrong type is reported before the range is
        // looked at.
        return InRange(m_file, Child(m_path, key), Int(key), minimum, maximum);
    }

    // A number above 0 and at most `maximum`.
    float PositiveFloat(const char* key, float maximum) {
        const json& v = Get(key);
        // Integers count as numbers here, so 3 is as good as 3.0.
        if (!v.is_number()) Fail(m_file, Child(m_path, key), "expected a number");
        const auto f = v.get<float>();
        // 1e39 fits a double, and so gets through the parser, but becomes infinity as a float.
        if (!std::isfinite(f)) Fail(m_file, Child(m_path, key), "out of the float range");
        // Tested after the conversion, so a value like 1e-50, which rounds to 0 as a float, is
        // refused too.
        if (!(f > 0.f)) Fail(m_file, Child(m_path, key), "must be above 0");
        if (f > maximum) Fail(m_file, Child(m_path, key), "must be at most " + Number(maximum));
        return f;
    }

    std::string String(const char* key) {
        const json& v = Get(key);
        if (!v.is_string()) Fail(m_file, Child(m_path, key), "expected a string");
        auto s = v.get<std::string>();
        if (s.empty()) Fail(m_file, Child(m_path, key), "must not be empty");
        return s;
    }

    template <class Enum>
    Enum Name(const char* key) {
        const json& v = Get(key);
        if (!v.is_string()) Fail(m_file, Child(m_path, key), "expected a string");
        const auto text = v.get<std::string>();
        auto value = E::Parse<Enum>(text);
        // The message gives both the enumeration's name and the text found, so a name from the
        // wrong enumeration is easy to spot.
        if (!value)
            Fail(m_file, Child(m_path, key),
                 std::string("unknown ") + E::EnumNames<Enum>::typeName + " name " + Quoted(text));
        return *value;
    }

    // A list of exactly `count` integers, each from `minimum` to `maximum`.
    std::vector<int32_t> IntList(const char* key, size_t count, int32_t minimum, int32_t maximum) {
        const json& v = Get(key);
        const std::string path = Child(m_path, key);
        if (!v.is_array()) Fail(m_file, path, "expected an array");
        // Checked before any element is read, so v[i] below stays inside the array and callers get
        // one entry for each index up to `count`.
        if (v.size() != count)
            Fail(m_file, path, "expected " + std::to_string(count) + " entries, found " + std::to_string(v.size()));
        std::vector<int32_t> list;
        list.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            list.push_back(InRange(m_file, Element(path, i), AsInt(m_file, Element(path, i), v[i]), minimum, maximum));
        }
        return list;
    }

    // Call this after the last field has been read: a key that has not been asked for by then
    // counts as unknown.
    void Done() const {
        for (const auto& item : m_object.items()) {
            bool used = false;
            // item.key() is a std::string, so this compares the characters and not the addresses
            // of the stored pointers.
            for (const char* key : m_used) used = used || item.key() == key;
            if (!used) Fail(m_file, Child(m_path, item.key()), "unknown field");
        }
    }

    // Path and File let the record readers report rules of their own, such as one between two
    // fields, in the same message form.
    std::string Path(const char* key) const { return Child(m_path, key); }
    std::string_view File() const { return m_file; }

private:
    // Every field read passes through here, which is what makes m_used complete for Done. The
    // lookup uses find because operator[] on a const json object has undefined behaviour for a
    // missing key.
    const json& Get(const char* key) {
        m_used.push_back(key);
        auto it = m_object.find(key);
        if (it == m_object.end()) Fail(m_file, Child(m_path, key), "missing field");
        return *it;
    }

    std::string_view m_file;
    std::string m_path;
    const json& m_object;
    // Holds bare pointers, so the keys passed in must live as long as the reader; the callers here
    // pass string literals.
    std::vector<const char*> m_used;
};

std::string ReadText(const std::filesystem::path& dir, const char* file) {
    const std::filesystem::path path = dir / file;
    std::string why;
    std::optional<std::string> text = engine::ReadBoundedFile(path, kMaxContentFileBytes, why);
    if (!text) Fail(file, "(file)", why + " at " + path.string());
    // `text` is an optional, so without the move its string would be copied on return.
    return std::move(*text);
}

json ParseJson(const char* file, const std::string& text) {
    // Looked for in the raw text before parsing, because the parsed object holds one value per key
    // and no longer shows that a key was repeated.
    if (auto key = FirstRepeatedKey(text)) Fail(file, *key, "key given twice");
    try {
        return json::parse(text);
    } catch (const json::exception& e) { // also a number beyond the double range
        // Turned into a ConfigError so that callers have one exception type to handle for bad
        // content.
        Fail(file, "(file)", std::string("malformed JSON: ") + e.what());
    }
}

// Without this check a root of null, whose size is 0, would pass for an empty list.
const json& RootArray(const char* file, const json& root) {
    if (!root.is_array()) Fail(file, "(root)", "expected an array");
    return root;
}

// One record per value of the key enumeration: no duplicate, none missing.
template <class Enum, class Record, class KeyOf>
void CheckEveryKeyOnce(const char* file, const char* keyField, const std::vector<Record>& records, KeyOf keyOf) {
    // Compares each record with those before it, so the later one is reported as the duplicate:
    // with the same key at 0 and 2, the error is at [2] and says "first at [0]".
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (keyOf(records[j]) == keyOf(records[i]))
                Fail(file, Element("", i) + "." + keyField,
                     "duplicate record for " + Quoted(E::Name(keyOf(records[i]))) + " (first at " + Element("", j) +
                         ")");
    // Casts each number from 0 to Count - 1 to the enumeration, so its values must run from 0
    // without gaps.
    for (int32_t v = 0; v < E::Count<Enum>; ++v) {
        bool found = false;
        for (const Record& r : records) found = found || keyOf(r) == static_cast<Enum>(v);
        if (!found) Fail(file, keyField, "no record for " + Quoted(E::Name(static_cast<Enum>(v))));
    }
}

// Fields are checked in the order they are read, so a record with several faults reports the first
// one in this order.
DefenderData ReadDefender(ObjectReader& r) {
    DefenderData d;
    d.eDefender = r.Name<E::DEFENDER>("eDefender");
    d.eDefenderCanKill = r.Name<E::DEFENDER_CAN_KILL>("eDefenderCanKill");
    d.eRange = r.Name<E::RANGE>("eRange");
    d.eReload = r.Name<E::RELOAD>("eReload");
    d.strPrefab = r.String("strPrefab");
    d.strName = r.String("strName");
    d.LIST_DAMAGE = r.IntList("LIST_DAMAGE", E::Count<E::LEVEL>, 0, 100000);
    d.iBienThienSpeed = r.IntBetween("iBienThienSpeed", 0, 1000);
    d.BASE_POWER = r.IntBetween("BASE_POWER", 1, 10000);
    // The check below accepts equal neighbours: powers starting 10, 10, 15 pass, while 10, 15, 12
    // fail at POWER[2].
    d.POWER = r.IntList("POWER", E::Count<E::LEVEL>, 1, 10000);
    // A falling power would make an upgrade pay the player.
    for (size_t i = 1; i < d.POWER.size(); ++i)
        if (d.POWER[i] < d.POWER[i - 1])
            Fail(r.File(), Element(r.Path("POWER"), i), "must not be below the previous level");
    r.Done();
    return d;
}

EnemyConfigData ReadEnemy(ObjectReader& r) {
    EnemyConfigData e;
    e.eEnemyGroup = r.Name<E::GROUP_ENEMY>("eEnemyGroup");
    e.eEnemy = r.Name<E::ENEMY_ID>("eEnemy");
    e.eKindOfEnemy = r.Name<E::KIND_OF_ENEMY>("eKindOfEnemy");
    e.strPrefab = r.String("strPrefab");
    e.iBaseHP = r.IntBetween("iBaseHP", 1, 1000000);
    e.fSpeedMove = r.PositiveFloat("fSpeedMove", 100.f);
    e.fSpeedRoationOfBody = r.PositiveFloat("fSpeedRoationOfBody", 100000.f);
    e.iDamage = r.IntBetween("iDamage", 0, 1000);
    e.iCoin = r.IntBetween("iCoin", 0, 100000);
    e.iSoldierToBring = r.IntBetween("iSoldierToBring", 0, 100);
    r.Done();
    // The registry tells aircraft by identifier, the roads by kind: the two must agree.
    const bool aircraftId = E::IsAirforceId(e.eEnemy);
    // Fails in both directions: an AirPlane identifier of another kind, and a ground identifier of
    // kind airforce. The identifier is taken as given, so the message asks for the kind to change.
    if (aircraftId != (e.eKindOfEnemy == E::KIND_OF_ENEMY::airforce))
        Fail(r.File(), r.Path("eKindOfEnemy"),
             aircraftId ? "must be airforce for an AirPlane identifier" : "must be infantry for a ground identifier");
    // A ground identifier may be in any group but Airplane; which one is not checked further.
    if ((e.eEnemyGroup == E::GROUP_ENEMY::Airplane) != aircraftId)
        Fail(r.File(), r.Path("eEnemyGroup"),
             aircraftId ? "must be Airplane for an AirPlane identifier"
                        : "must not be Airplane for a ground identifier");
    return e;
}

ItemSupportData ReadSupport(ObjectReader& r) {
    ItemSupportData s;
    s.eSupport = r.Name<E::SUPPORT>("eSupport");
    // A price of 0 is allowed, but the value to add must be at least 1 and the reset time above 0.
    s.iPriceInShop = r.IntBetween("iPriceInShop", 0, 100000);
    s.iValueToAdd = r.IntBetween("iValueToAdd", 1, 1000);
    s.fTimeReset = r.PositiveFloat("fTimeReset", 3600.f);
    r.Done();
    return s;
}

// One record cannot tell its place in the list, so the world order is checked in ParseConfigText.
MapData ReadWorld(ObjectReader& r) {
    MapData m;
    m.eMap = r.Name<E::MAP>("eMap");
    m.strName = r.String("strName");
    r.Done();
    return m;
}

// substr stops at the end of `s`, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The engine opens only http, https and mailto links.
std::string Link(ObjectReader& r, const char* key, bool mailAllowed) {
    std::string link = r.String(key);
    const bool web = StartsWith(link, "https://") || StartsWith(link, "http://");
    const bool mail = mailAllowed && StartsWith(link, "mailto:");
    if (!web && !mail)
        Fail(r.File(), r.Path(key),
             mailAllowed ? "expected an http, https or mailto link" : "expected an http or https link");
    return link;
}

InfoGame ReadPlatform(ObjectReader& r) {
    InfoGame g;
    g.ePlatform = r.Name<E::PLATFORM>("ePlatform");
    g.NAME_GAME = r.String("NAME_GAME");
    g.strLinkMoreGame = Link(r, "strLinkMoreGame", false);
    g.strLinkLike = Link(r, "strLinkLike", false);
    g.strFacebook = Link(r, "strFacebook", false);
    g.sprLogoPNG = r.String("sprLogoPNG");
    // The one link that may also be a mailto; the others must open a web page.
    g.strEmailReport = Link(r, "strEmailReport", true);
    g.strEmailUser = r.String("strEmailUser");
    // A bare address and not a link, so it gets its own test: an '@' somewhere and no space.
    if (g.strEmailUser.find('@') == std::string::npos || g.strEmailUser.find(' ') != std::string::npos)
        Fail(r.File(), r.Path("strEmailUser"), "expected an e-mail address");
    g.strAdmob_Id_Banner = r.String("strAdmob_Id_Banner");
    g.strAdmob_Id_Interstitital = r.String("strAdmob_Id_Interstitital");
    g.strAdmob_Id_VideoReward = r.String("strAdmob_Id_VideoReward");
    g.strVistraAdsId = r.String("strVistraAdsId");
    r.Done();
    return g;
}

// Prices and rewards may be 0, but the starting hearts and both UNIT_ values must be at least 1.
GameConfgData ReadGameConfig(ObjectReader& r) {
    GameConfgData c;
    c.COIN_PER_WAVE = r.IntBetween("COIN_PER_WAVE", 0, 100000);
    c.ORIGINAL_HEART = r.IntBetween("ORIGINAL_HEART", 1, 1000);
    // Divides the coins of ConvertCoinToGem.
    c.UNIT_GEM_TO_COIN = r.IntBetween("UNIT_GEM_TO_COIN", 1, 100000);
    c.UNIT_COIN_PER_DEFENDER_POWER = r.IntBetween("UNIT_COIN_PER_DEFENDER_POWER", 1, 1000);
    c.PRICE_GEM_TO_SPIN_THE_WHEEL = r.IntBetween("PRICE_GEM_TO_SPIN_THE_WHEEL", 0, 100000);
    c.FREE_COIN_WHEN_COMPLETE_VIDEO_ADS = r.IntBetween("FREE_COIN_WHEN_COMPLETE_VIDEO_ADS", 0, 100000);
    r.Done();
    return c;
}

template <class Record, class Reader>
std::vector<Record> ReadList(const char* file, const std::string& text, Reader read) {
    // The readers below refer into `root`, so it has to stay alive for the whole loop. The records
    // copy their values out and need nothing of it afterwards.
    const json root = ParseJson(file, text);
    std::vector<Record> list;
    // An empty array gives an empty list without an error; the checks ParseConfigText runs next
    // refuse it for lack of the required records.
    for (size_t i = 0; i < RootArray(file, root).size(); ++i) {
        ObjectReader r(file, Element("", i), root[i]);
        list.push_back(read(r));
    }
    return list;
}

template <class Record>
void Resolve(const char* file, std::vector<Record>& records) {
    for (size_t i = 0; i < records.size(); ++i) {
        // Records are updated one by one, so when one fails, those before it already have their
        // pointer set.
        records[i].objPrefab = engine::Templates::Find(records[i].strPrefab);
        if (!records[i].objPrefab)
            Fail(file, Element("", i) + ".strPrefab", "no template named " + Quoted(records[i].strPrefab));
    }
}

} // namespace

// Each list is stored in `c` before the checks across its records run, so after a ConfigError `c`
// can hold records that failed them.
void ParseConfigText(const std::string& fileName, const std::string& text, GameContent& c) {
    namespace F = ConfigFiles;
    if (fileName == F::kDefenders) {
        c.LIST_DEFENDER = ReadList<DefenderData>(F::kDefenders, text, ReadDefender);
        CheckEveryKeyOnce<E::DEFENDER>(F::kDefenders, "eDefender", c.LIST_DEFENDER,
                                       [](const DefenderData& d) { return d.eDefender; });
    } else if (fileName == F::kEnemies) {
        c.LIST_ENEMY = ReadList<EnemyConfigData>(F::kEnemies, text, ReadEnemy);
        CheckEveryKeyOnce<E::ENEMY_ID>(F::kEnemies, "eEnemy", c.LIST_ENEMY,
                                       [](const EnemyConfigData& e) { return e.eEnemy; });
    } else if (fileName == F::kSupports) {
        c.LIST_ITEM_CONFIG = ReadList<ItemSupportData>(F::kSupports, text, ReadSupport);
        CheckEveryKeyOnce<E::SUPPORT>(F::kSupports, "eSupport", c.LIST_ITEM_CONFIG,
                                      [](const ItemSupportData& s) { return s.eSupport; });
    } else if (fileName == F::kWorlds) {
        c.LIST_MAP_CONFIG = ReadList<MapData>(F::kWorlds, text, ReadWorld);
        // Runs before the order check, so by then each world is present once and every index `i`
        // below names a real one. A list starting with the second world then fails at "[0].eMap".
        CheckEveryKeyOnce<E::MAP>(F::kWorlds, "eMap", c.LIST_MAP_CONFIG, [](const MapData& m) { return m.eMap; });
        // The progression lists worlds in this order, so it must be world order.
        for (size_t i = 0; i < c.LIST_MAP_CONFIG.size(); ++i)
            if (static_cast<size_t>(c.LIST_MAP_CONFIG[i].eMap) != i)
                Fail(F::kWorlds, Element("", i) + ".eMap",
                     "expected " + Quoted(E::Name(static_cast<E::MAP>(i))) + " (worlds are listed in world order)");
    } else if (fileName == F::kGameConfig) {
        const json root = ParseJson(F::kGameConfig, text);
        // The root is a single object, so there are no keys to compare; the reader's constructor
        // refuses an array.
        ObjectReader r(F::kGameConfig, "", root);
        c.GAME_CONFIG = ReadGameConfig(r);
    } else if (fileName == F::kPlatforms) {
        c.LIST_INFO_GAME = ReadList<InfoGame>(F::kPlatforms, text, ReadPlatform);
        // CheckEveryKeyOnce does not fit here, since it would demand a record for every platform.
        // Duplicates are refused the same way, but only android has to be present.
        for (size_t i = 0; i < c.LIST_INFO_GAME.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (c.LIST_INFO_GAME[j].ePlatform == c.LIST_INFO_GAME[i].ePlatform)
                    Fail(F::kPlatforms, Element("", i) + ".ePlatform",
                         "duplicate record for " + Quoted(E::Name(c.LIST_INFO_GAME[i].ePlatform)) + " (first at " +
                             Element("", j) + ")");
        bool android = false;
        for (const InfoGame& g : c.LIST_INFO_GAME) android = android || g.ePlatform == E::PLATFORM::android;
        if (!android) Fail(F::kPlatforms, "ePlatform", "no record for \"android\"");
    } else {
        Fail(fileName, "(file)", "not a configuration file");
    }
}

// Builds the content in a local, so a caller gets either all of it or a ConfigError, never a part.
GameContent LoadConfig(const std::filesystem::path& contentDir) {
    namespace F = ConfigFiles;
    const std::filesystem::path dir = contentDir / "Data" / "Config";
    GameContent c;
    // No file's checks look at another file's records, so the order only decides which error is
    // reported first.
    for (const char* file : {F::kDefenders, F::kEnemies, F::kSupports, F::kWorlds, F::kGameConfig, F::kPlatforms})
        ParseConfigText(file, ReadText(dir, file), c);
    return c;
}

// Defenders go first, so an unknown template there is reported before any enemy is looked at.
void ResolvePrefabs(GameContent& content) {
    Resolve(ConfigFiles::kDefenders, content.LIST_DEFENDER);
    Resolve(ConfigFiles::kEnemies, content.LIST_ENEMY);
}
