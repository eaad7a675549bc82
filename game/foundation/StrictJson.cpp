#include "game/foundation/StrictJson.h"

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
        if (parent.array) return parent.path + "[" + std::to_string(parent.next++) + "]";
        return Child(parent.path, parent.lastKey);
    }

    bool Value() {
        if (!m_open.empty() && m_open.back().array) ++m_open.back().next;
        return true;
    }
    bool Open(bool array) {
        Frame f;
        f.array = array;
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
