// The JSON reader keeps the last of two equal keys in an object without a word, so a file that
// says one thing twice would be read as half of what it says. Content is checked for that first.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The place of the first key that an object in `text` holds twice, written as the loaders name
// places ("MAX_WAVE", "roads[1].name", "[3].iBaseHP"); nothing when every key is single. Text
// that is not JSON also gives nothing: parsing it reports that fault itself.
std::optional<std::string> FirstRepeatedKey(const std::string& text);

// Parses `text` as json::parse without exceptions does (discarded on a syntax fault) and notes,
// in the same pass, whether some object may hold a key twice; only then does FirstRepeatedKey
// need to read the text again to name the place. `maybeRepeated` is never false for a text
// that repeats a key.
nlohmann::json ParseNotingRepeats(const std::string& text, bool& maybeRepeated);
