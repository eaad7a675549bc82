/*
 * Reads, writes, deletes and renames files, taking relative paths from one root folder. A write
 * goes to a temporary file that is then renamed over the target, so a reader sees the old text or
 * the new, not a part. Successful writes, deletes and moves end in NotifyChanged, which runs the
 * listener. The root, the durable switch and the listener are shared by the whole process.
 */
#include "engine/DataFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::optional<fs::path>& RootOverride() {
    static std::optional<fs::path> root;
    return root;
}

bool g_durable = true;

std::function<void()>& ChangeListener() {
    static std::function<void()> listener;
    return listener;
}

std::string ErrnoText(int err) { return std::strerror(err); }

void LogFailure(const char* what, const fs::path& path, int err) {
    Log::Error(std::string(what) + " " + path.string() + ": " + ErrnoText(err));
}

// HOME wins when it is set and not empty, then the user's passwd entry, and the working folder is
// the last resort.
fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

// write may take only part of the text: if it takes 4 of 10 bytes, p moves on by 4 and 6 are left.
// An interrupted call is repeated. On failure errno is left for the caller, and an empty text
// succeeds without a call.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const fs::path& folder) {
    if (!g_durable) return;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is not reported, because the rename has already happened and the new text is in
    // place.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void DataFolder::SetRoot(fs::path root) { RootOverride() = std::move(root); }

void DataFolder::SetDurable(bool durable) { g_durable = durable; }

// The default is worked out on first use and stored, so later changes to the environment have no
// effect. The reference is to the shared value, which SetRoot overwrites.
const fs::path& DataFolder::Root() {
    if (!RootOverride()) RootOverride() = DefaultRoot();
    return *RootOverride();
}

fs::path DataFolder::DefaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and would depend on the working folder.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "bulwark";
    return HomeFolder() / ".local" / "share" / "bulwark";
}

// Trailing slashes are cut, so "/data//" gives "/data", but a lone "/" stays.
std::string DataFolder::PersistentDataPath() {
    std::string text = Root().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

fs::path DataFolder::Resolve(const fs::path& path) { return path.is_absolute() ? path : Root() / path; }

// The error_code overload does not throw on a file system error: a path that cannot be examined
// counts as absent.
bool DataFolder::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(Resolve(path), ec);
}

// A file that cannot be opened is reported only through error, since it may simply not exist,
// while a failed read is logged too. An empty file gives an empty string, not nullopt. On success
// error is left untouched.
std::optional<std::string> DataFolder::ReadAllText(const fs::path& path, int* error) {
    const fs::path full = Resolve(path);
    std::FILE* file = std::fopen(full.c_str(), "rbe");
    if (!file) {
        if (error) *error = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    std::size_t n;
    // Cleared so that a leftover value is not taken for the cause of a read error.
    errno = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int err = errno;
    std::fclose(file);
    if (failed) {
        if (error) *error = err != 0 ? err : EIO;
        Log::Error("cannot read " + full.string() + (err != 0 ? ": " + ErrnoText(err) : std::string()));
        return std::nullopt;
    }
    return text;
}

bool DataFolder::WriteAllText(const fs::path& path, const std::string& text) {
    const fs::path full = Resolve(path);
    const fs::path folder = full.has_parent_path() ? full.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkostemp replaces the X characters inside this string, so afterwards it holds the real name.
    std::string temp = full.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogFailure("cannot create", temp, errno);
        return false;
    }
    // The data is synced before the rename; otherwise a crash could leave the new name on a file
    // whose contents never reached the disk.
    bool ok = WriteAll(fd, text) && (!g_durable || ::fsync(fd) == 0);
    int err = errno;
    // close can report a late write error. It counts only if the earlier steps succeeded, so the
    // first cause is the one logged.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), full.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        LogFailure("cannot write", full, err);
        return false;
    }
    // Reached only after the rename, so the listener finds the new text when it reads the file.
    SyncFolder(folder);
    NotifyChanged();
    return true;
}

// A missing file gives false without a log entry; other failures are logged.
bool DataFolder::Delete(const fs::path& path) {
    const fs::path full = Resolve(path);
    if (::unlink(full.c_str()) == 0) {
        NotifyChanged();
        return true;
    }
    if (errno != ENOENT) LogFailure("cannot delete", full, errno);
    return false;
}

// Must not run while the same file is being written, as that write's temporary file matches the
// pattern and would be removed. A folder that cannot be opened gives 0.
int DataFolder::RemoveUnfinishedWrites(const fs::path& path) {
    const fs::path full = Resolve(path);
    // mkostemp's pattern: the name, ".tmp-" and six characters.
    const std::string prefix = full.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator it(full.has_parent_path() ? full.parent_path() : fs::path("."), ec);
    int removed = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "save.json" the prefix has 14 characters, so only names of exactly 20 that start
        // with it qualify.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        // is_regular_file follows links, hence the separate test that skips them.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
        else
            LogFailure("cannot delete", it->path(), errno);
    }
    return removed;
}

bool DataFolder::MoveNoReplace(const fs::path& from, const fs::path& to) {
    const fs::path src = Resolve(from), dst = Resolve(to);
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so a file created at the target in the meantime
    // is not overwritten.
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) {
        NotifyChanged();
        return true;
    }
    int err = errno;
#else
    // A C library without renameat2 (the browser build's, which has no hard links either):
    // the check and the rename are apart, but there nothing else writes the folder.
    std::error_code ec;
    if (fs::exists(dst, ec)) return false;
    if (::rename(src.c_str(), dst.c_str()) == 0) {
        NotifyChanged();
        return true;
    }
    int err = errno;
#endif
    // Some file systems lack RENAME_NOREPLACE; a hard link fails on an existing name, too.
    if (err == EINVAL || err == ENOSYS) {
        // Until the unlink, the file exists under both names.
        if (::link(src.c_str(), dst.c_str()) == 0) {
            ::unlink(src.c_str());
            NotifyChanged();
            return true;
        }
        err = errno;
    }
    // An existing target is an expected outcome and is left to the caller without a log entry.
    if (err != EEXIST) LogFailure("cannot rename", src, err);
    return false;
}

void DataFolder::SetChangeListener(std::function<void()> listener) { ChangeListener() = std::move(listener); }

void DataFolder::NotifyChanged() {
    if (ChangeListener()) ChangeListener()();
}

// With suffix "bad", "a.json" becomes "a.json.bad", then "a.json.bad-2" and so on up to "-1000".
// Returns the new path, or nullopt if there was nothing to move or the move failed.
std::optional<fs::path> DataFolder::MoveAside(const fs::path& path, const std::string& suffix) {
    const fs::path full = Resolve(path);
    if (!Exists(full)) return std::nullopt;
    for (int n = 1; n <= 1000; ++n) {
        std::string name = full.string() + "." + suffix;
        if (n > 1) name += "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(name, ec)) continue;
        // If another process took the name after the check, the move fails but the name now
        // exists, and the loop tries the next number.
        if (MoveNoReplace(full, name)) return fs::path(name);
        if (!fs::exists(name, ec)) return std::nullopt; // failed for another reason, logged
    }
    Log::Error("no free name to move aside " + full.string());
    return std::nullopt;
}

} // namespace engine
