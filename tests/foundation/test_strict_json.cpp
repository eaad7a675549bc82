// The one-pass parse may only skip the duplicate-key search when no object repeats a key: a
// repeat anywhere (nested, in an array, after a nested object closed) must be noted, and keys
// of sibling objects are not repeats.
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/StrictJson.h"

namespace {

struct Case {
    const char* text;
    bool repeats;
    const char* place; // what FirstRepeatedKey names, when a key repeats
};

std::string ManyKeys(size_t n) {
    std::string text = "{";
    for (size_t i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

TEST(StrictJson, TheOnePassParseNotesEveryRepeatedKey) {
    const Case cases[] = {
        {R"({"a":1,"b":2})", false, ""},
        {R"({"a":1,"a":2})", true, "a"},
        {R"({"x":{"a":1},"y":{"a":2}})", false, ""},
        {R"({"a":{"b":1},"a":2})", true, "a"},
        {R"({"roads":[{"name":"r","points":[]},{"name":"s","name":"t"}]})", true, "roads[1].name"},
        {R"([{"a":1},{"a":1,"b":{"c":[1,{"d":0,"d":1}]}}])", true, "[1].b.c[1].d"},
        {R"({"a":[{"b":1}],"b":[{"b":2}]})", false, ""},
    };
    for (const Case& c : cases) {
        bool maybe = false;
        const nlohmann::json doc = ParseNotingRepeats(c.text, maybe);
        EXPECT_FALSE(doc.is_discarded()) << c.text;
        EXPECT_EQ(doc, nlohmann::json::parse(c.text)) << c.text;
        EXPECT_EQ(maybe, c.repeats) << c.text;
        EXPECT_EQ(FirstRepeatedKey(c.text).value_or(""), c.place) << c.text;
    }
    // An object with many keys is left to the full search, which finds none here.
    bool maybe = false;
    ParseNotingRepeats(ManyKeys(200), maybe);
    EXPECT_TRUE(maybe);
    EXPECT_FALSE(FirstRepeatedKey(ManyKeys(200)));
    EXPECT_TRUE(ParseNotingRepeats("{\"a\":", maybe).is_discarded());
}

} // namespace
