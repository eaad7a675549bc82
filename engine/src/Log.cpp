/*
 * Keeps recent log messages in a bounded in-memory list, echoes them to stderr and hands them to
 * an optional sink. Both severities go through Write, which cleans the text, stores it under the
 * mutex and calls the sink last. The other calls take the same mutex to read or change that state.
 */
#include "engine/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool echo = true;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

// One message is one line: embedded line breaks and other control characters would let a
// logged value forge extra lines.
std::string OneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is -61 and would pass the < 0x20 test;
        // the cast keeps it intact.
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) c = ' ';
    }
    return line;
}

void Write(Log::Level level, const std::string& message) {
    std::string line = (level == Log::Level::Error ? "[error] " : "") + OneLine(message);
    Log::Sink sink;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.lines.size() == Log::kCapacity) s.lines.pop_front();
        s.lines.push_back(line);
        if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
        // Copied under the lock, so a concurrent SetSink can't alter it mid-call; a replaced sink
        // may still get this line.
        sink = s.sink;
    }
    // Called unlocked so a sink may itself log without deadlocking.
    if (sink) sink(level, line);
}

} // namespace

void Log::Info(const std::string& message) { Write(Level::Info, message); }
void Log::Error(const std::string& message) { Write(Level::Error, message); }

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

bool Log::Echo() {
    std::lock_guard lock(State().mutex);
    return State().echo;
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(State().mutex);
    return {State().lines.begin(), State().lines.end()};
}

bool Log::Contains(const std::string& needle) {
    std::lock_guard lock(State().mutex);
    // Searches stored text, so "[error] " matches but a needle containing a newline never does.
    for (const std::string& line : State().lines)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

} // namespace engine
