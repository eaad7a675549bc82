/*
 * Keeps at most one hold on a data folder for the whole process, by an flock on a file inside it.
 * Acquire gives up the earlier hold before it tries for the new one, and Release or the end of the
 * process frees the lock. The state sits in one static record without a mutex.
 */
#include "engine/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

// The default values mean that nothing is held; Release goes back to them.
struct Held {
    int fd = -1;
    bool any = false; // a shared hold may have no file behind it
    fs::path folder;
    DataFolderLock::Mode mode = DataFolderLock::Mode::Shared;
};

Held& Current() {
    static Held held;
    return held;
}

// Makes different spellings of a folder compare equal, with links resolved as far as the path
// exists. If that fails, only the text of the path is tidied.
fs::path Normal(const fs::path& folder) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(folder, ec);
    return ec ? folder.lexically_normal() : p;
}

DataFolderLock::Outcome Fail(std::string* error, const std::string& text,
                             DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed) {
    if (error) *error = text;
    return outcome;
}

} // namespace

DataFolderLock::Outcome DataFolderLock::Acquire(const fs::path& folder, Mode mode, std::string* error) {
    const fs::path where = Normal(folder);
    // The same folder in the same mode is a no-op. A change of mode releases first and locks
    // again, so another process can get in between, and a failed attempt leaves nothing held.
    if (Holds(where, mode)) return Outcome::Held;
    Release();
    const fs::path file = where / kFileName;
    // O_NOFOLLOW: a link in place of the lock file could point anywhere; O_CLOEXEC: a spawned
    // browser or helper must not inherit the folder.
    const int flags =
        mode == Mode::Exclusive ? O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC : O_RDONLY | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0) {
        const int err = errno;
        // A shared request does not create the file. If it is missing, the hold is only noted,
        // with no descriptor and no flock behind it.
        if (mode == Mode::Shared && err == ENOENT) {
            Current() = {-1, true, where, mode};
            return Outcome::Held;
        }
        const bool readOnly = err == EROFS || err == EACCES || err == EPERM;
        return Fail(error,
                    "cannot lock the data folder " + where.string() + ": " + file.string() + ": " +
                        (err == ELOOP ? "is a symbolic link" : std::strerror(err)),
                    readOnly ? Outcome::ReadOnly : Outcome::Failed);
    }
    struct stat st {};
    // Examines the opened descriptor rather than the path, so the file checked is the one that
    // gets locked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error,
                    "cannot lock the data folder " + where.string() + ": " + file.string() + " is not a regular file");
    }
    // LOCK_NB makes a conflicting lock fail at once instead of waiting; that case returns InUse
    // without an error text.
    int rc;
    do rc = ::flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Outcome::InUse;
        return Fail(error, "cannot lock the data folder " + where.string() + ": " + std::strerror(err));
    }
    Current() = {fd, true, where, mode};
    return Outcome::Held;
}

// Does nothing harmful when nothing is held. The lock file stays on disk.
void DataFolderLock::Release() {
    Held& held = Current();
    if (held.fd >= 0) ::close(held.fd); // closing the only descriptor drops the flock
    held = Held{};
}

// The mode must match exactly: an exclusive hold does not answer for a shared one.
bool DataFolderLock::Holds(const fs::path& folder, Mode mode) {
    const Held& held = Current();
    return held.any && held.mode == mode && held.folder == Normal(folder);
}

} // namespace engine
