// Scripts are text files written by hand: any text must parse or give a line-numbered error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    script::ParseResult r = script::ParseScript(text);
    if (!r.error.empty() && r.errorLine <= 0) __builtin_trap(); // an error must say where
    return 0;
}
