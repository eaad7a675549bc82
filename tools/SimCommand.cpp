/*
 * Runs simulated battles for the command line, turning each result into output and an exit status.
 * One entry plays a single battle; the other loops over standard input, laying each line's fields
 * over a copy of the shared options. Both leave the playing to RunSimulation and the text to
 * FormatSimResult, and neither prints a result for an interrupted battle.
 */
#include "tools/SimCommand.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/StopSignal.h"

int RunSimCommand(SimOptions opts, bool json, const BootOptions& boot) {
    opts.contentDir = boot.contentDir;
    const SimResult r = RunSimulation(opts);
    if (r.interrupted) {
        std::fprintf(stderr, "bulwark: sim stopped by signal %d before the battle ended\n", stop::Signal());
        return stop::ExitStatus();
    }
    std::printf("%s\n", FormatSimResult(r, json).c_str());
    return 0;
}

namespace {

// Control characters are dropped rather than escaped, so a message with a line break still makes
// one line of JSON. The cast keeps bytes from 0x80 up, which a signed char would hold as negative
// numbers.
std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out;
}

} // namespace

int RunSimBatchCommand(SimOptions opts, const BootOptions& boot) {
    opts.contentDir = boot.contentDir;
    std::string line;
    while (!stop::Requested() && std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string difficulty;
        int64_t world = 0, level = 0, seed = 0;
        if (!(in >> world >> level >> difficulty >> seed)) {
            std::printf("{\"error\": \"a battle is named by WORLD LEVEL DIFFICULTY SEED\"}\n");
            // Output to a pipe is held back in a buffer, so without the flush a parent waiting for
            // this answer could wait forever.
            std::fflush(stdout);
            continue;
        }
        // A fresh copy for each line: a bot named on one line does not carry over to the next.
        SimOptions battle = opts;
        if (std::string bot; in >> bot) battle.bot = bot;
        battle.world = static_cast<int32_t>(world);
        battle.level = static_cast<int32_t>(level);
        battle.seed = static_cast<uint32_t>(seed);
        std::string answer;
        try {
            if (difficulty == "easy")
                battle.difficulty = TheEnumManager::DIFFICUFT::Easy;
            else if (difficulty == "normal")
                battle.difficulty = TheEnumManager::DIFFICUFT::Normal;
            else if (difficulty == "hard")
                battle.difficulty = TheEnumManager::DIFFICUFT::Hard;
            else
                throw std::runtime_error("the difficulty must be easy, normal or hard");
            const SimResult r = RunSimulation(battle);
            // Leaves before the print below, so the stopped battle gets no answer line.
            if (r.interrupted) break;
            answer = FormatSimResult(r, true);
        } catch (const std::exception& e) {
            answer = "{\"error\": \"" + JsonEscaped(e.what()) + "\"}";
        }
        std::printf("%s\n", answer.c_str());
        std::fflush(stdout);
    }
    return stop::Requested() ? stop::ExitStatus() : 0;
}
