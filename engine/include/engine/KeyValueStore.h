// The persistent key-value store: string keys mapped to 32-bit integers or to strings, kept
// in one SQLite file. Reads come from memory; changes stay in memory until Save(), which
// writes all of them in one transaction, so after a crash the file holds either the state of
// the previous Save or of the last one. Close() does not save: the game saves explicitly
// after every write, and unsaved changes are dropped. Before Open and after Close the store
// lives in memory only (and starts empty). Game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    static KeyValueStore& Instance();

    // Loads `file`, replacing whatever the store held; a relative path is under
    // DataFolder::Root(). Missing folders and a missing database are created. A file that is
    // not a sound database is renamed to <file>.damaged-<n>, logged, and replaced by a fresh
    // empty store. Returns false (keeping an empty in-memory store) only when no database
    // can be opened at all.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

    // A key holding the other kind reads as the default, as a missing key does.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetInt(const std::string& key, int32_t value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the pending changes; returns false (keeping them pending) when the write failed.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAll_ || !dirty_.empty(); }

    // Every key with its value as text (integers in decimal), sorted by key.
    std::vector<std::pair<std::string, std::string>> Entries() const;

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    friend struct StoreIo;  // the SQLite side, in the source file

    struct Value {
        bool isInt = true;
        int32_t number = 0;
        std::string text;
    };

    KeyValueStore() = default;
    ~KeyValueStore();

    bool WritePending();

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // keys set or deleted since the last Save
    bool deleteAll_ = false;       // a DeleteAll waits for the next Save
};

}  // namespace engine
