// Files in the writable data folder. A relative path given to any function here is taken
// relative to Root(); an absolute path is used as it stands. Failures are logged and reported
// through the return value, never thrown.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
public:
    // Overrides the data folder (tests use a temporary one). Until set, Root() is DefaultRoot().
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Whether a write is brought to the disk before it counts as done (true until set). A folder
    // that is thrown away after the run (the simulator's) has no use for it.
    static void SetDurable(bool durable);
    // $XDG_DATA_HOME/bulwark when that variable is an absolute path, else
    // $HOME/.local/share/bulwark (the home folder comes from the user database if HOME is unset).
    static std::filesystem::path DefaultRoot();
    // Root() as text without a trailing separator; callers append "/name".
    static std::string PersistentDataPath();

    static std::filesystem::path Resolve(const std::filesystem::path& path);

    static bool Exists(const std::filesystem::path& path);
    // The whole file, or nothing when it is missing or unreadable; *error (when given) then
    // holds the errno value (ENOENT, EACCES, EISDIR, ...).
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path, int* error = nullptr);
    // Atomic replace: the file holds either its old content or `text`, even after a crash.
    // Creates missing parent folders. New files are private to the user (mode 0600).
    static bool WriteAllText(const std::filesystem::path& path, const std::string& text);
    // True when the file was removed; false when it was missing or could not be removed.
    static bool Delete(const std::filesystem::path& path);
    // Removes the temporary files that a killed WriteAllText of `path` left behind
    // (<path>.tmp-XXXXXX) and returns how many went. Only for a folder no other process writes.
    static int RemoveUnfinishedWrites(const std::filesystem::path& path);
    // Renames `from` to `to` unless `to` already exists.
    static bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames the file to the first free name of <path>.<suffix>, <path>.<suffix>-2, ...
    // and returns that name; nothing when the file is missing or the rename failed.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const std::string& suffix);

    // Called after each change that reached the folder (a file written, deleted or moved, the
    // key-value store saved): where the folder lives in memory, the platform copies it to
    // lasting storage then. One listener; an empty function removes it.
    static void SetChangeListener(std::function<void()> listener);
    static void NotifyChanged();
};

} // namespace engine
