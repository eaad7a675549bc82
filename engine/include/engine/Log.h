// The process log. Every message becomes one line: it is echoed to stderr (unless silenced),
// kept in a bounded ring of the most recent lines for tests and diagnostics, and handed to an
// optional sink (the game uses it to write a log file). Safe to call from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Error };
    // Receives each finished line (errors already carry the "[error] " prefix).
    using Sink = std::function<void(Level level, const std::string& line)>;

    static constexpr std::size_t kCapacity = 1000; // lines kept in the ring

    static void Info(const std::string& message);
    static void Error(const std::string& message); // line is "[error] " + message

    static void SetEcho(bool echo); // stderr echo, on by default
    static bool Echo();
    static void SetSink(Sink sink); // an empty function removes the sink

    // Oldest first, at most kCapacity lines.
    static std::vector<std::string> Lines();
    static bool Contains(const std::string& needle);
    static void Clear();
};

} // namespace engine
