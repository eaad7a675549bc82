// One process at a time owns a data folder: an advisory lock (flock) on "bulwark.lock" inside
// it, held until Release or the end of the process. A game takes it exclusively, a command
// that only reads takes it shared, so readers may run beside each other but never beside a
// game. The lock file is never removed: removing it would let two processes lock two files.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class Outcome {
        Held,     // this process may go on (a shared lock on a folder without a lock file
                  // means no process has ever locked it, and nothing is created for it)
        InUse,    // another process holds the folder
        ReadOnly, // the lock file cannot be made for want of write access: nothing can
                  // be saved in the folder either, so two processes cannot clash in it
        Failed,   // anything else (a link or a folder in place of the lock file)
    };

    static constexpr const char* kFileName = "bulwark.lock";

    // Never waits. Holding the lock already for `folder` in `mode` is Held at once; `error` says why for ReadOnly and Failed; a lock
    // on another folder, or in the other mode, is released first.
    static Outcome Acquire(const std::filesystem::path& folder, Mode mode, std::string* error = nullptr);
    static void Release();
    static bool Holds(const std::filesystem::path& folder, Mode mode);
};

} // namespace engine
