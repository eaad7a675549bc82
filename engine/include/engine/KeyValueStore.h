// The persistent key-value store: string keys mapped to 32-bit integers or to strings, kept
// in one SQLite file. Reads come from memory; changes stay in memory until Save(), which
// hands all of them to a writer thread as one record. The record is first put into a small
// journal in shared memory (/dev/shm), which outlives a killed process, so a Save costs the
// frame no disk write and a killed process loses nothing saved: the next Open writes into the
// store whatever the journal holds that the store does not. The writer commits each record
// in one transaction a moment later, and the disk is brought up to date after it (a power cut
// may cost those last milliseconds, never a torn store). Where no journal can be kept (no
// /dev/shm, the browser build) or no thread started, a Save commits on the calling thread
// and is in the file once it returns.
// Close() does not save: the game saves explicitly after every write, and unsaved changes are
// dropped. Before Open and after Close the store lives in memory only (and starts empty).
// Game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    using Entry = std::pair<std::string, std::string>;

    static KeyValueStore& Instance();

    // Loads `file`, replacing whatever the store held; a relative path is under
    // DataFolder::Root(). Missing folders and a missing store are created. A store that is
    // damaged in any way - not a database, torn, a row that cannot be read, a file that cannot
    // be written, a link or anything but a plain file in its place - is kept beside as
    // <file>.damaged-<n> and replaced by a sound store holding every key that could be read,
    // with one log line. Links are never followed, for the store nor for its log files.
    // Returns false when no sound store can be put in place: the store then lives in memory
    // with whatever could be read, and nothing is saved.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    // True when the store opened was damaged and at least one of its keys was carried over into
    // its replacement: a key missing from it may have been lost, not never written.
    bool Repaired() const { return repaired_; }

    // A key holding the other kind reads as the default, as a missing key does.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetInt(const std::string& key, int32_t value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the pending changes; returns false (keeping them pending) when the write failed.
    // A failure is logged once until a save succeeds again.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAll_ || !dirty_.empty(); }
    // Waits until every save returned so far is in the store file itself, for readers of the
    // file; false when the writer cannot write it (the saves stay in the journal then).
    bool WaitUntilWritten();

    // Where the journals of saves not yet written are kept; empty: nowhere, every save is
    // written on the calling thread (as on a machine without /dev/shm). Takes effect at the
    // next Open.
    static void SetJournalFolder(const std::filesystem::path& folder);
    // The journal file that the store at `file` would use, empty without a journal folder.
    static std::filesystem::path JournalOf(const std::filesystem::path& file);

    // Every key with its value as text (integers in decimal), sorted by key.
    std::vector<Entry> Entries() const;

    struct Value;
    // Every key with its typed value, sorted by key.
    const std::map<std::string, Value>& values() const { return values_; }

    // What a store file holds, read without changing anything on disk: the file and its log
    // are copied into a private temporary folder and read there.
    struct Contents {
        bool found = false;              // false: nothing (or not a plain file) at that path
        std::vector<Entry> entries;      // every readable key, sorted
        std::vector<std::string> faults; // one line per unreadable key or damage
    };
    static Contents Inspect(const std::filesystem::path& file);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // One stored value: an integer or a string.
    struct Value {
        bool isInt = true;
        int32_t number = 0;
        std::string text;
    };

private:
    class Syncer;
    class Writer;

    KeyValueStore();
    ~KeyValueStore();

    bool WritePending(int64_t version);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Syncer> syncer_;
    std::unique_ptr<Writer> writer_;
    std::string record_;          // the journal record being made, kept for its room
    int64_t version_ = 0;         // the number of the last journal record made or written
    int64_t pendingVersion_ = -1; // the number to write with the next save, when records wait
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_; // keys set or deleted since the last Save
    bool deleteAll_ = false;      // a DeleteAll waits for the next Save
    bool repaired_ = false;
    bool failing_ = false; // the last Save failed and said so
};

} // namespace engine
