/*
 * Reads and parses a script file, boots the game headless, plays the lines and turns the outcome
 * into an exit status. Parsing comes first, so a malformed script is reported before the game is
 * started.
 */
#include "tools/ScriptCommand.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "engine/BoundedFile.h"
#include "headless/HeadlessBackend.h"
#include "tools/ScriptRunner.h"

int LoadScriptCommand(const std::string& file, std::vector<script::ScriptLine>& lines) {
    std::string why;
    std::optional<std::string> text = engine::ReadBoundedFile(file, kMaxScriptBytes, why);
    if (!text) {
        std::fprintf(stderr, "bulwark: script %s %s\n", file.c_str(), why.c_str());
        return 1;
    }
    script::ParseResult parsed = script::ParseScript(*text);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), parsed.errorLine, parsed.error.c_str());
        return 1;
    }
    lines = std::move(parsed.lines);
    return 0;
}

int RunScriptCommand(const std::string& file, uint32_t seed, const BootOptions& boot) {
    std::vector<script::ScriptLine> lines;
    if (int status = LoadScriptCommand(file, lines)) return status;
    // Installed before BootGame, so that the boot already runs on the headless backend.
    headless::Install();
    BootGame(boot);
    script::HeadlessDriver driver;
    script::RunResult r = script::RunScript(lines, driver, std::cout, seed);
    // Sends out what the script printed before a failure line goes to stderr, which keeps the two
    // in order on a shared terminal.
    std::cout.flush();
    ShutdownGame();
    if (!r.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), r.failedLine, r.message.c_str());
        return 1;
    }
    return 0;
}
