#include "tools/ScriptCommand.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "headless/HeadlessBackend.h"
#include "tools/ScriptRunner.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

bool ParseSeed(const std::map<std::string, std::string>& options, uint32_t& seed) {
    auto it = options.find("--seed");
    if (it == options.end()) return true;
    char* end = nullptr;
    unsigned long long v = std::strtoull(it->second.c_str(), &end, 10);
    if (it->second.empty() || *end != '\0' || it->second[0] == '-' || v > 0xFFFFFFFFull) return false;
    seed = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

int LoadScriptCommand(const std::map<std::string, std::string>& options, const std::vector<std::string>& positional,
                      std::vector<script::ScriptLine>& lines, uint32_t& seed) {
    if (positional.size() != 1) {
        std::fprintf(stderr, "bulwark: script needs exactly one script file\n");
        return 2;
    }
    seed = 1;
    if (!ParseSeed(options, seed)) {
        std::fprintf(stderr, "bulwark: --seed needs a whole number from 0 to 4294967295\n");
        return 2;
    }
    const std::string& file = positional.front();
    std::string text;
    if (!ReadFile(file, text)) {
        std::fprintf(stderr, "bulwark: cannot read script %s\n", file.c_str());
        return 1;
    }
    script::ParseResult parsed = script::ParseScript(text);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), parsed.errorLine, parsed.error.c_str());
        return 1;
    }
    lines = std::move(parsed.lines);
    return 0;
}

int RunScriptCommand(const std::map<std::string, std::string>& options, const std::vector<std::string>& positional,
                     const BootOptions& boot) {
    std::vector<script::ScriptLine> lines;
    uint32_t seed = 1;
    if (int status = LoadScriptCommand(options, positional, lines, seed)) return status;
    headless::Install();
    BootGame(boot);
    script::HeadlessDriver driver;
    script::RunResult r = script::RunScript(lines, driver, std::cout, seed);
    std::cout.flush();
    ShutdownGame();
    if (!r.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", positional.front().c_str(), r.failedLine, r.message.c_str());
        return 1;
    }
    return 0;
}
