/*
 * Detects JSON objects that hold one key twice, in two stages. ParseNotingRepeats builds the
 * document and compares keys on the way, raising a flag that can be a false alarm for a very wide
 * object. FirstRepeatedKey walks the text with a SAX handler that tracks paths and can name the
 * place. Both work with a stack that grows when an object opens and shrinks when it closes.
 */
#include "game/foundation/StrictJson.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

namespace {

using nlohmann::json;

// Walks the text without building it, keeping the place of every open object and array.
class RepeatedKeyFinder final : public nlohmann::json_sax<json> {
public:
    std::optional<std::string> repeated;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    // A key event comes only inside an object, so m_open has a frame here. Returning false stops
    // the walk, which makes the first repeat in text order the one reported.
    bool key(string_t& name) override {
        Frame& object = m_open.back();
        if (!object.keys.insert(name).second) {
            repeated = Child(object.path, name);
            return false;
        }
        object.lastKey = name;
        return true;
    }

private:
    struct Frame {
        bool array = false;
        size_t next = 0; // index of the next element of an array
        std::string path;
        std::string lastKey;
        std::unordered_set<std::string> keys;
    };

    static std::string Child(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // The place of the value that starts now.
    std::string Here() {
        if (m_open.empty()) return {};
        Frame& parent = m_open.back();
        // The container starting now takes the current index and moves the counter on: in [5, {}]
        // the scalar has raised next to 1, so the object's place is [1].
        if (parent.array) return parent.path + "[" + std::to_string(parent.next++) + "]";
        return Child(parent.path, parent.lastKey);
    }

    bool Value() {
        // A scalar needs no path, but it must still be counted, or containers after it in the
        // array would get too low an index.
        if (!m_open.empty() && m_open.back().array) ++m_open.back().next;
        return true;
    }
    bool Open(bool array) {
        Frame f;
        f.array = array;
        // Here() reads the enclosing frame, so it has to run before the new frame is pushed.
        f.path = Here();
        m_open.push_back(std::move(f));
        return true;
    }
    bool Close() {
        m_open.pop_back();
        return true;
    }

    std::vector<Frame> m_open;
};

} // namespace

std::optional<std::string> FirstRepeatedKey(const std::string& text) {
    RepeatedKeyFinder finder;
    json::sax_parse(text, &finder);
    return finder.repeated;
}

nlohmann::json ParseNotingRepeats(const std::string& text, bool& maybeRepeated) {
    // The keys of the open objects, one after another; each object's start is on the stack. An
    // object with many keys is left to FirstRepeatedKey rather than searched key by key.
    constexpr size_t kSearchedKeys = 64;
    std::vector<std::string> keys;
    std::vector<size_t> starts;
    maybeRepeated = false;
    auto watch = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            starts.push_back(keys.size());
            break;
        case json::parse_event_t::object_end:
            if (!starts.empty()) {
                // Drops the closed object's keys so that its parent compares only its own. For
                // {"a":{"b":1},"c":2} the list holds a, then a b, then a, then a c.
                keys.resize(std::min(keys.size(), starts.back()));
                starts.pop_back();
            }
            break;
        case json::parse_event_t::key: {
            if (starts.empty() || !parsed.is_string()) {
                maybeRepeated = true;
                break;
            }
            const auto& name = parsed.get_ref<const std::string&>();
            const size_t start = starts.back();
            // The 65th key of an object raises the flag without a search, which bounds the
            // comparisons made for each key.
            if (keys.size() - start >= kSearchedKeys) {
                maybeRepeated = true;
                break;
            }
            for (size_t i = start; i < keys.size(); ++i)
                if (keys[i] == name) maybeRepeated = true;
            keys.push_back(name);
            break;
        }
        default:
            break;
        }
        // False would make the parser discard the value, so the watcher accepts everything and
        // only observes.
        return true;
    };
    return json::parse(text, watch, false);
}
