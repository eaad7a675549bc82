#include "engine/KeyValueStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/TempDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using Values = std::map<std::string, KeyValueStore::Value>;

constexpr const char* kTable = "CREATE TABLE IF NOT EXISTS prefs ("
                               " key TEXT PRIMARY KEY NOT NULL,"
                               " type TEXT NOT NULL," // 'int' or 'string'
                               " int_value INTEGER,"
                               " text_value TEXT);";

// The write-ahead log with synchronous=NORMAL: a commit is one write() into the log, no
// fsync, so a save costs the frame tens of microseconds and survives a killed process. The
// log is never checkpointed on the game thread: the syncer thread flushes it to the disk after
// each save and folds it into the database once it grows (see Syncer).
constexpr const char* kGameThreadSetup = "PRAGMA synchronous=NORMAL;"
                                         "PRAGMA wal_autocheckpoint=0;";

// The sidecar files SQLite keeps beside a database.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
constexpr const char* kNewSuffix = ".new-";
constexpr const char* kReadySuffix = ".ready";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() { return stmt_; }

    void BindText(int index, const std::string& text) {
        if (ok()) rc_ = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, int64_t value) {
        if (ok()) rc_ = sqlite3_bind_int64(stmt_, index, value);
    }
    void BindNull(int index) {
        if (ok()) rc_ = sqlite3_bind_null(stmt_, index);
    }
    // Returns true while a row is ready.
    bool Step() {
        if (!ok()) return false;
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_ROW;
    }
    std::string Text(int column) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool WriteVersion(sqlite3* db, int64_t version) {
    return Exec(db, ("PRAGMA user_version=" + std::to_string(version)).c_str());
}

// ---- files, never through a link -----------------------------------------------------------

enum class Kind { Missing, Regular, Link, Other };

Kind KindOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

const char* KindText(Kind kind) { return kind == Kind::Link ? "a symbolic link" : "not a plain file"; }

fs::path Sidecar(const fs::path& file, const char* ending) { return file.string() + ending; }

// The path SQLite opens: the folder resolved (the player may keep the data folder behind a
// link), the file's own name not, so SQLITE_OPEN_NOFOLLOW refuses a link in its place.
fs::path OpenPath(const fs::path& file) {
    std::error_code ec;
    const fs::path folder = fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    return ec ? file : folder / file.filename();
}

bool SyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void SyncFolderOf(const fs::path& file) { SyncPath(file.parent_path(), O_RDONLY | O_DIRECTORY); }

// Copies a plain file into `to`, which must not exist yet.
bool CopyFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += w;
        }
        if (!ok) break;
    }
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    ok = ::close(out) == 0 && ok;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Keeps the damaged store as the first free <file>.damaged-<n>: a plain file is copied with
// its log (so what it held stays readable beside it), anything else is moved there as it is.
std::optional<fs::path> KeepAside(const fs::path& file, Kind kind) {
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = file.string() + ".damaged-" + std::to_string(n);
        if (KindOf(aside) != Kind::Missing) continue;
        if (kind != Kind::Regular) {
            if (DataFolder::MoveNoReplace(file, aside)) return aside;
            if (KindOf(aside) != Kind::Missing) continue;
            return std::nullopt;
        }
        if (!CopyFile(file, aside)) {
            if (KindOf(aside) != Kind::Missing && errno == EEXIST) continue;
            return std::nullopt;
        }
        for (const char* ending : {"-wal", "-journal"})
            if (KindOf(Sidecar(file, ending)) == Kind::Regular) CopyFile(Sidecar(file, ending), Sidecar(aside, ending));
        SyncFolderOf(file);
        return aside;
    }
    return std::nullopt;
}

// A link or a folder in place of a log file is never the store's own: SQLite would refuse to
// write (it opens logs without following links), so it is removed or moved out of the way.
void ClearStrangeSidecars(const fs::path& file) {
    for (const char* ending : kSidecars) {
        const fs::path sidecar = Sidecar(file, ending);
        const Kind kind = KindOf(sidecar);
        if (kind == Kind::Missing || kind == Kind::Regular) continue;
        if (kind == Kind::Link ? DataFolder::Delete(sidecar) : DataFolder::MoveAside(sidecar, "damaged").has_value())
            Log::Error("key-value store: " + sidecar.string() + " was " + KindText(kind) + "; removed it");
    }
}

// New stores are built under a temporary name and renamed into place, so a kill leaves either
// no store or a whole one; a temporary file left by a killed process goes here.
void RemoveLeftoverBuilds(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + kNewSuffix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && KindOf(folder / name) == Kind::Regular)
            ::unlink((folder / name).c_str());
    }
    ::closedir(dir);
}

// ---- reading --------------------------------------------------------------------------------

// What a store file holds, as far as it can be read.
struct Snapshot {
    Values values;
    std::vector<std::string> malformed; // keys whose rows cannot be read
    std::string damage;                 // why the file is not a sound store; empty when it is
    int64_t version = 0;                // the number of the last journal record written into it
};

sqlite3* OpenDatabase(const fs::path& path, int flags, std::string* error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

void ReadRow(Statement& rows, Snapshot& snap) {
    sqlite3_stmt* s = rows.get();
    const std::string key = rows.Text(0), type = rows.Text(1);
    KeyValueStore::Value value;
    if (type == "int" && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
        const int64_t n = sqlite3_column_int64(s, 2);
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
            value.number = static_cast<int32_t>(n);
            snap.values[key] = value;
            return;
        }
    } else if (type == "string") {
        value.isInt = false;
        value.text = rows.Text(3);
        snap.values[key] = value;
        return;
    }
    snap.malformed.push_back(key);
}

// Every row that can be read, then SQLite's own check of the pages the rows did not touch.
void ReadStore(sqlite3* db, Snapshot& snap) {
    {
        Statement rows(db, "SELECT key, type, int_value, text_value FROM prefs");
        while (rows.Step()) ReadRow(rows, snap);
        // A prefs table without our columns is another program's file, as unusable as a
        // damaged one.
        if (rows.rc() != SQLITE_DONE) {
            snap.damage = sqlite3_errmsg(db);
            return;
        }
    }
    {
        Statement version(db, "PRAGMA user_version");
        if (version.Step()) snap.version = sqlite3_column_int64(version.get(), 0);
    }
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check.Step()) {
        snap.damage = sqlite3_errmsg(db);
        return;
    }
    if (const std::string verdict = check.Text(0); verdict != "ok") snap.damage = verdict;
}

// Reads the store at `path` in place; the connection stays open for the caller when the file
// is a sound store that can be written, else it is closed and the reason is in `damage`.
sqlite3* OpenForGame(const fs::path& path, Snapshot& snap) {
    std::string error;
    sqlite3* db = OpenDatabase(path, SQLITE_OPEN_READWRITE, &error);
    if (!db) {
        snap.damage = error;
        return nullptr;
    }
    ReadStore(db, snap);
    if (snap.damage.empty() && snap.malformed.empty()) {
        // A store that takes no write is as lost as a torn one: every later reward would be.
        Statement mode(db, "PRAGMA journal_mode=WAL");
        const bool wal = mode.Step() && mode.Text(0) == "wal";
        if (!wal || !Exec(db, kGameThreadSetup) || !WriteVersion(db, snap.version))
            snap.damage = std::string("cannot be written: ") + (wal ? sqlite3_errmsg(db) : "the log cannot be made");
    }
    if (snap.damage.empty() && snap.malformed.empty()) return db;
    sqlite3_close(db);
    return nullptr;
}

// Writes `key` as `value`, or deletes it without one.
bool WriteRow(sqlite3* db, const std::string& key, const KeyValueStore::Value* value) {
    if (!value) {
        Statement del(db, "DELETE FROM prefs WHERE key = ?1");
        del.BindText(1, key);
        del.Step();
        return del.rc() == SQLITE_DONE;
    }
    Statement put(db, "INSERT OR REPLACE INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)");
    put.BindText(1, key);
    if (value->isInt) {
        put.BindText(2, "int");
        put.BindInt(3, value->number);
        put.BindNull(4);
    } else {
        put.BindText(2, "string");
        put.BindNull(3);
        put.BindText(4, value->text);
    }
    put.Step();
    return put.rc() == SQLITE_DONE;
}

const KeyValueStore::Value* Find(const Values& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Writes what `rows` writes and, unless `version` is negative, the number of the last record
// in the store, as one transaction. False with the reason of the first failure (a rollback
// would overwrite SQLite's message).
template <class Rows>
bool InTransaction(sqlite3* db, int64_t version, const Rows& rows, std::string& reason) {
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    if (rows() && (version < 0 || WriteVersion(db, version)) && Exec(db, "COMMIT")) return true;
    reason = sqlite3_errmsg(db);
    Exec(db, "ROLLBACK");
    return false;
}

// Puts the waiting new store (<file>.ready) in place of `file`, after the old file's logs.
bool FinishSwap(const fs::path& file, std::string* error) {
    const fs::path ready = Sidecar(file, kReadySuffix);
    for (const char* ending : kSidecars)
        if (KindOf(Sidecar(file, ending)) == Kind::Regular) ::unlink(Sidecar(file, ending).c_str());
    if (::rename(ready.c_str(), file.c_str()) != 0) {
        *error = std::string("cannot rename ") + ready.string() + ": " + std::strerror(errno);
        return false;
    }
    SyncFolderOf(file);
    return true;
}

// A whole new store holding `values`, made under a temporary name beside `file`, synced, then
// renamed over it. The logs of the file it replaces go first: SQLite would replay them into
// the new one.
bool PutNewStore(const fs::path& file, const Values& values, std::string* error) {
    std::string temp = file.string() + kNewSuffix + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot create ") + temp + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    sqlite3* db = OpenDatabase(temp, SQLITE_OPEN_READWRITE, error);
    // No log of its own: a torn temporary file is never renamed into place.
    bool ok =
        db && Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL;") && Exec(db, kTable) && Exec(db, "BEGIN");
    for (auto it = values.begin(); ok && it != values.end(); ++it) ok = WriteRow(db, it->first, &it->second);
    ok = ok && Exec(db, "COMMIT");
    if (!ok && db) *error = sqlite3_errmsg(db);
    if (db) sqlite3_close(db);
    ok = ok && SyncPath(temp, O_RDONLY);
    // The new store waits under a fixed name while the old one's logs go, so a kill in between
    // leaves it for the next start to finish the swap; the old file without its log is never
    // read again.
    const fs::path ready = Sidecar(file, kReadySuffix);
    if (ok && ::rename(temp.c_str(), ready.c_str()) != 0) {
        *error = std::string("cannot rename ") + temp + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(file);
    return FinishSwap(file, error);
}

std::string TooShort(off_t size) {
    if (size == 0) return "the file is empty";
    return "the file holds only " + std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

std::string Joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "\"" : ", \"") + key + "\"";
    return text;
}

// ---- the journal of saves not yet in the store ----------------------------------------------

// A file in shared memory (a killed process leaves it; a reboot does not, as it does not leave
// the disk's caches either): a header naming the store, then one record per save, appended by
// the game thread and cleared by the writer once the store holds them all. A record:
//   u32 size of the whole record, u64 number (rising), u8 delete-all, u32 changes,
//   per change: u8 kind (0 deleted, 1 integer, 2 string), u32 key size, the key,
//               then the integer as u32, or u32 text size and the text;
//   u64 checksum of all that.
// A kill while a record is written leaves a tail that is short or fails its checksum; reading
// stops there (that save had not returned).
constexpr char kJournalMagic[8] = {'b', 'w', 'k', 'v', 'j', 'r', 'n', '1'};
constexpr std::size_t kRecordFrame = 4 + 8 + 1 + 4 + 8;
enum : uint8_t { kDeleted = 0, kInteger = 1, kString = 2 };

uint64_t Checksum(const char* data, std::size_t size) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (std::size_t i = 0; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return h;
}

void PutU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
void PutU64(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

class Cursor {
public:
    Cursor(const char* data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    bool Read(T& v) {
        if (size_ - at_ < sizeof v) return false;
        std::memcpy(&v, data_ + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool Text(std::string& out) {
        uint32_t n = 0;
        if (!Read(n) || size_ - at_ < n) return false;
        out.assign(data_ + at_, n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == size_; }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct JournalRecord {
    int64_t number = 0;
    bool deleteAll = false;
    std::vector<std::pair<std::string, std::optional<KeyValueStore::Value>>> changes;
};

void EncodeRecord(std::string& out, int64_t number, bool deleteAll, const std::set<std::string>& keys,
                  const Values& values) {
    out.clear();
    PutU32(out, 0); // the size, once known
    PutU64(out, static_cast<uint64_t>(number));
    out.push_back(deleteAll ? 1 : 0);
    PutU32(out, static_cast<uint32_t>(keys.size()));
    for (const std::string& key : keys) {
        const KeyValueStore::Value* value = Find(values, key);
        out.push_back(static_cast<char>(!value ? kDeleted : value->isInt ? kInteger : kString));
        PutU32(out, static_cast<uint32_t>(key.size()));
        out += key;
        if (value && value->isInt) {
            PutU32(out, static_cast<uint32_t>(value->number));
        } else if (value) {
            PutU32(out, static_cast<uint32_t>(value->text.size()));
            out += value->text;
        }
    }
    const auto size = static_cast<uint32_t>(out.size() + 8);
    std::memcpy(out.data(), &size, sizeof size);
    PutU64(out, Checksum(out.data(), out.size()));
}

// Appends the whole records of `bytes` from `at` on to `out`, in order; stops at the first
// one that is torn, does not add up or does not come after the one before.
void DecodeRecords(const std::string& bytes, std::size_t at, std::vector<JournalRecord>& out) {
    int64_t last = std::numeric_limits<int64_t>::min();
    while (bytes.size() - at >= kRecordFrame) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at, sizeof size);
        uint64_t sum = 0;
        if (size < kRecordFrame || size > bytes.size() - at) return;
        std::memcpy(&sum, bytes.data() + at + size - 8, sizeof sum);
        if (sum != Checksum(bytes.data() + at, size - 8)) return;
        Cursor in(bytes.data() + at + 4, size - 12);
        JournalRecord record;
        uint64_t number = 0;
        uint8_t all = 0;
        uint32_t count = 0;
        if (!in.Read(number) || !in.Read(all) || !in.Read(count) || all > 1) return;
        record.number = static_cast<int64_t>(number);
        record.deleteAll = all == 1;
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t kind = 0;
            std::string key;
            if (!in.Read(kind) || !in.Text(key) || kind > kString) return;
            std::optional<KeyValueStore::Value> value;
            if (kind == kInteger) {
                value.emplace();
                if (!in.Read(value->number)) return;
            } else if (kind == kString) {
                value.emplace();
                value->isInt = false;
                if (!in.Text(value->text)) return;
            }
            record.changes.emplace_back(std::move(key), std::move(value));
        }
        if (!in.AtEnd() || record.number <= last) return;
        last = record.number;
        out.push_back(std::move(record));
        at += size;
    }
}

fs::path& JournalFolder() {
#ifdef __EMSCRIPTEN__
    static fs::path folder; // the page's memory is gone with the page
#else
    static fs::path folder = "/dev/shm";
#endif
    return folder;
}

std::string JournalHeader(const fs::path& store) {
    std::string header(kJournalMagic, sizeof kJournalMagic);
    PutU32(header, static_cast<uint32_t>(store.string().size()));
    header += store.string();
    PutU64(header, Checksum(header.data(), header.size()));
    return header;
}

fs::path JournalPath(const fs::path& folder, const fs::path& store) {
    char name[40];
    std::snprintf(name, sizeof name, "bulwark-store-%016llx",
                  static_cast<unsigned long long>(Checksum(store.c_str(), store.string().size())));
    return folder / name;
}

// Only a plain file of this user that no one else may write is taken for a journal: the
// shared-memory folder is open to every user.
bool OwnJournal(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

bool ReadWhole(int fd, std::string& out) {
    out.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

bool WriteWhole(int fd, const char* data, std::size_t size, off_t at) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The records of a journal file of `store`; none when it names another store.
std::vector<JournalRecord> RecordsIn(int fd, const fs::path& store) {
    std::vector<JournalRecord> records;
    std::string bytes;
    const std::string header = JournalHeader(store);
    if (ReadWhole(fd, bytes) && bytes.compare(0, header.size(), header) == 0)
        DecodeRecords(bytes, header.size(), records);
    return records;
}

class Journal {
public:
    // The journal of `store`, made when missing; null where none can be kept.
    static std::unique_ptr<Journal> Open(const fs::path& store) {
        if (JournalFolder().empty()) return nullptr;
        const fs::path path = JournalPath(JournalFolder(), store);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return nullptr;
        if (!OwnJournal(fd)) {
            ::close(fd);
            Log::Error("key-value store: " + path.string() + " is not this user's own file; saves are not journalled");
            return nullptr;
        }
        return std::unique_ptr<Journal>(new Journal(fd, path, store));
    }
    // What a journal left for `store` holds, read without changing it.
    static std::vector<JournalRecord> Peek(const fs::path& store) {
        if (JournalFolder().empty()) return {};
        const int fd = ::open(JournalPath(JournalFolder(), store).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return {};
        std::vector<JournalRecord> records;
        if (OwnJournal(fd)) records = RecordsIn(fd, store);
        ::close(fd);
        return records;
    }
    ~Journal() { ::close(fd_); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Empties the journal, header written anew (a kill before it leaves an empty file, which
    // holds no records either).
    bool Reset() {
        end_ = 0;
        if (::ftruncate(fd_, 0) != 0 || !WriteWhole(fd_, header_.data(), header_.size(), 0)) return false;
        end_ = static_cast<off_t>(header_.size());
        return true;
    }
    bool Append(const std::string& record) {
        if (end_ == 0 || !WriteWhole(fd_, record.data(), record.size(), end_)) return false;
        end_ += static_cast<off_t>(record.size());
        return true;
    }
    // Drops every record: the store holds them all.
    void Clear() {
        if (end_ > static_cast<off_t>(header_.size()) && ::ftruncate(fd_, static_cast<off_t>(header_.size())) == 0)
            end_ = static_cast<off_t>(header_.size());
    }
    void Remove() { ::unlink(path_.c_str()); }

private:
    Journal(int fd, fs::path path, const fs::path& store)
        : fd_(fd), path_(std::move(path)), header_(JournalHeader(store)) {}

    int fd_;
    fs::path path_;
    std::string header_;
    off_t end_ = 0; // 0: not usable until Reset
};

// Applies `record` to `values`, noting what changed in `dirty` and `deleteAll` as Set/Delete do.
void Apply(const JournalRecord& record, Values& values, std::set<std::string>& dirty, bool& deleteAll) {
    if (record.deleteAll) {
        values.clear();
        dirty.clear();
        deleteAll = true;
    }
    for (const auto& [key, value] : record.changes) {
        if (value)
            values[key] = *value;
        else
            values.erase(key);
        dirty.insert(key);
    }
}

constexpr int kFoldPages = 1000; // about 4 MB
// Saves come in bursts (a victory, the first run); a flush while the log is written makes the
// writes wait for the disk, so it waits for a quiet spell.
constexpr std::chrono::milliseconds kQuiet{30};

// Applies the records past `version` (the ones written before a kill are not), the number of
// the last in `last`; returns how many.
int ApplyUnwritten(const std::vector<JournalRecord>& records, int64_t version, Values& values,
                   std::set<std::string>& dirty, bool& deleteAll, int64_t& last) {
    int applied = 0;
    for (const JournalRecord& record : records) {
        if (record.number <= version) continue;
        Apply(record, values, dirty, deleteAll);
        last = record.number;
        ++applied;
    }
    return applied;
}

std::string UnwrittenLine(const fs::path& file, int count, bool written) {
    const bool one = count == 1;
    return "key-value store " + file.string() + ": " + std::to_string(count) + (one ? " save" : " saves") +
           " of a game stopped before writing " + (one ? "it" : "them") +
           (written ? " written now" : " cannot be written yet");
}

void FlushLog(const fs::path& wal) {
    const int fd = ::open(wal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

// Folds the log into the database; once all of it is in, the first write into the restarted
// log (which syncs its header) is made here too.
void FoldLog(sqlite3* db, int64_t version) {
    int logged = -1, folded = -2;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded);
    if (rc == SQLITE_OK && logged == folded) WriteVersion(db, version);
}

} // namespace

// ---- the syncer -----------------------------------------------------------------------------

// Brings the disk up to date off the game thread. After each burst of saves it flushes the log file
// (fdatasync on its own descriptor: no SQLite lock, so the game thread never waits for it);
// once the log has grown past a few megabytes it folds it into the database through its own
// connection and makes the first write into the restarted log itself, because that write
// syncs the log's header while it holds the write lock.
class KeyValueStore::Syncer {
public:
    // Where no thread can be started (the browser build has none), each save does the work
    // itself, folding through the game's own connection `game`.
    Syncer(const fs::path& path, sqlite3* game, int64_t version)
        : path_(path), wal_(Sidecar(path, "-wal")), game_(game), version_(version) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {}
    }
    ~Syncer() {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stop_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        sqlite3_close(db_);
    }
    Syncer(const Syncer&) = delete;
    Syncer& operator=(const Syncer&) = delete;

    void Saved() {
        if (!thread_.joinable()) {
            Flush();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_ = true;
        }
        wake_.notify_one();
    }

    // SQLite's commit hook of the game thread's connection: the pages in the log now.
    static int Committed(void* self, sqlite3*, const char*, int pages) {
        static_cast<Syncer*>(self)->logged_.store(pages, std::memory_order_relaxed);
        return SQLITE_OK;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stop_; });
            while (pending_ && !stop_) {
                pending_ = false;
                wake_.wait_for(lock, kQuiet, [this] { return pending_ || stop_; });
            }
            if (stop_) break;
            lock.unlock();
            Flush();
            lock.lock();
        }
    }

    void Flush() {
        FlushLog(wal_);
        if (logged_.load(std::memory_order_relaxed) > kFoldPages) Fold();
    }

    void Fold() {
        if (!thread_.joinable()) {
            FoldLog(game_, version_);
            return;
        }
        if (!db_) db_ = OpenDatabase(path_, SQLITE_OPEN_READWRITE, nullptr);
        if (!db_) return;
        Exec(db_, "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;");
        // Saves arriving meanwhile leave the log partly folded; the next wake tries again.
        FoldLog(db_, version_);
    }

    fs::path path_;
    fs::path wal_; // made once: a flush allocates nothing
    sqlite3* game_;
    int64_t version_; // saves here are never journalled: the version stays
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false, stop_ = false;
    std::atomic<int> logged_{0};
    std::thread thread_;
};

// ---- the writer -----------------------------------------------------------------------------

// Writes the journalled saves into the store off the game thread, through the game's own
// connection (nothing else uses it while the writer runs), then brings the disk up to date as
// the syncer does: the log flushed after a quiet spell, folded once it grows.
class KeyValueStore::Writer {
public:
    // Null where no thread can be started.
    static std::unique_ptr<Writer> Start(const fs::path& path, sqlite3* db, std::unique_ptr<Journal>& journal,
                                         int64_t version) {
        std::unique_ptr<Writer> writer(new Writer(path, db, version));
        writer->journal_ = std::move(journal);
        sqlite3_wal_hook(db, &Writer::Committed, writer.get());
        try {
            writer->thread_ = std::thread([w = writer.get()] { w->Run(); });
        } catch (const std::system_error&) {
            sqlite3_wal_hook(db, nullptr, nullptr);
            journal = std::move(writer->journal_);
            writer->stop_ = true;
            return nullptr;
        }
        return writer;
    }
    ~Writer() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_wal_hook(db_, nullptr, nullptr);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Keeps `record` (numbered `number`) in the journal and hands it to the thread; when the
    // journal cannot take it, waits until it is in the store instead. False when it is not.
    bool Hand(const std::string& record, int64_t number) {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool journalled = journal_->Append(record);
        pending_ += record;
        handed_ = number;
        lock.unlock();
        wake_.notify_one();
        if (journalled) return true;
        if (!journalFailing_) Log::Error("key-value store: the journal of saves cannot be written; saving directly");
        journalFailing_ = true;
        return WaitUntilWritten();
    }

    bool WaitUntilWritten() {
        std::unique_lock<std::mutex> lock(mutex_);
        const int64_t target = handed_;
        const uint64_t tries = tries_;
        written_.wait(lock, [&] { return committed_ >= target || (failed_ && tries_ != tries); });
        return committed_ >= target;
    }

private:
    static constexpr std::chrono::milliseconds kRetry{1000};

    Writer(const fs::path& path, sqlite3* db, int64_t version)
        : wal_(Sidecar(path, "-wal")), db_(db), handed_(version), committed_(version) {}

    static int Committed(void* self, sqlite3*, const char*, int pages) {
        static_cast<Writer*>(self)->logged_ = pages;
        return SQLITE_OK;
    }

    void Run() {
#if defined(SCHED_BATCH) && !defined(__EMSCRIPTEN__) // the browser build has no threads
        // Woken by a save, it should not put the game thread aside on its core (the frame would
        // pay for the commit); batch threads do not preempt on waking.
        const sched_param param{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
        std::unique_lock<std::mutex> lock(mutex_);
        bool unsynced = false;
        for (;;) {
            wake_.wait(lock, [&] { return !pending_.empty() || stop_ || unsynced; });
            if (!pending_.empty()) {
                batch_.swap(pending_);
                pending_.clear();
                const int64_t last = handed_;
                lock.unlock();
                const bool ok = Commit(batch_, last);
                lock.lock();
                ++tries_;
                failed_ = !ok;
                if (ok) {
                    committed_ = last;
                    unsynced = true;
                    if (handed_ == committed_) journal_->Clear();
                    batch_.clear();
                } else {
                    // Tried again later; the journal keeps them meanwhile, for the next start.
                    batch_ += pending_;
                    pending_.swap(batch_);
                    batch_.clear();
                }
                written_.notify_all();
                if (!ok && (stop_ || wake_.wait_for(lock, kRetry, [this] { return stop_; }))) break;
                continue;
            }
            if (stop_) break;
            if (wake_.wait_for(lock, kQuiet, [this] { return !pending_.empty() || stop_; })) continue;
            unsynced = false;
            const int64_t version = committed_;
            lock.unlock();
            FlushLog(wal_);
            if (logged_ > kFoldPages) FoldLog(db_, version);
            lock.lock();
        }
        if (committed_ == handed_) journal_->Remove();
    }

    // Writes the records of `batch` in one transaction, with the number of the last.
    bool Commit(const std::string& batch, int64_t last) {
        records_.clear();
        DecodeRecords(batch, 0, records_);
        std::string reason;
        const auto rows = [this] {
            bool ok = true;
            for (auto r = records_.begin(); ok && r != records_.end(); ++r) {
                ok = !r->deleteAll || Exec(db_, "DELETE FROM prefs");
                for (auto c = r->changes.begin(); ok && c != r->changes.end(); ++c)
                    ok = WriteRow(db_, c->first, c->second ? &*c->second : nullptr);
            }
            return ok;
        };
        if (InTransaction(db_, last, rows, reason)) {
            failing_ = false;
            return true;
        }
        if (!failing_) Log::Error("key-value store: cannot write the saves into the store yet: " + reason);
        failing_ = true;
        return false;
    }

    fs::path wal_;
    sqlite3* db_;
    std::unique_ptr<Journal> journal_;
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::string pending_, batch_; // records handed on; the ones being written
    std::vector<JournalRecord> records_;
    int64_t handed_, committed_; // the numbers of the last record handed on and written
    uint64_t tries_ = 0;
    bool stop_ = false, failed_ = false;
    bool failing_ = false;        // the writer's: the last commit failed and said so
    bool journalFailing_ = false; // the game thread's
    std::atomic<int> logged_{0};
    std::thread thread_;
};

// ---- the store ------------------------------------------------------------------------------

KeyValueStore& KeyValueStore::Instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const fs::path& path) {
    Close();
    const fs::path file = DataFolder::Resolve(path);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path where = OpenPath(file);
    RemoveLeftoverBuilds(where);
    ClearStrangeSidecars(where);
    if (KindOf(Sidecar(where, kReadySuffix)) == Kind::Regular) {
        std::string error;
        if (FinishSwap(where, &error))
            Log::Error("key-value store " + file.string() +
                       ": the replacement of a damaged store was cut short; finished it");
        else
            Log::Error("key-value store " + file.string() + ": " + error);
    }

    // Saves a killed game journalled but did not write; a store made anew never saw them.
    std::vector<JournalRecord> records;
    const Kind kind = KindOf(where);
    if (kind != Kind::Missing) records = Journal::Peek(where);

    Snapshot snap;
    if (kind == Kind::Regular) {
        struct stat st {};
        // Shorter than SQLite's header: no store of ours was ever that (new ones are renamed
        // into place whole), so it is what is left of one.
        if (::lstat(where.c_str(), &st) == 0 && st.st_size < 100)
            snap.damage = TooShort(st.st_size);
        else
            db_ = OpenForGame(where, snap);
    } else if (kind != Kind::Missing) {
        snap.damage = std::string("it is ") + KindText(kind) + ", not followed";
    }

    if (!db_) {
        std::string error;
        std::optional<fs::path> aside;
        const bool damaged = kind != Kind::Missing;
        repaired_ = damaged;
        if (damaged) aside = KeepAside(where, kind);
        if (damaged && !aside) {
            error = "cannot keep a copy of it beside";
        } else if (PutNewStore(where, snap.values, &error)) {
            Snapshot fresh;
            db_ = OpenForGame(where, fresh);
            // The records are all written again: which of them the damaged store held is unknown.
            snap.version = fresh.version;
            if (!db_) error = fresh.damage.empty() ? "the new store cannot be read" : fresh.damage;
        }
        if (damaged) {
            const std::string what =
                snap.damage.empty() ? "rows that cannot be read (" + Joined(snap.malformed) + ")" : snap.damage;
            if (db_)
                Log::Error("key-value store " + file.string() + " is damaged (" + what + "); kept as " +
                           aside->string() + ", " + std::to_string(snap.values.size()) + " readable keys carried over");
            else
                Log::Error("key-value store " + file.string() + " is damaged (" + what + ") and cannot be replaced (" +
                           error + "); playing on without saving");
        } else if (!db_) {
            Log::Error("cannot open key-value store " + file.string() + ": " + error + "; playing on without saving");
        }
    }
    // What could be read is played with even when nothing can be saved.
    values_ = std::move(snap.values);
    repaired_ = repaired_ && !values_.empty();
    version_ = snap.version;
    const int replayed = ApplyUnwritten(records, version_, values_, dirty_, deleteAll_, pendingVersion_);
    if (!db_) {
        // Played with; the journal stays for a start that can write them.
        dirty_.clear();
        deleteAll_ = false;
        pendingVersion_ = -1;
        return false;
    }
    file_ = file;
    if (replayed > 0) {
        version_ = pendingVersion_;
        if (WritePending(pendingVersion_)) {
            dirty_.clear();
            deleteAll_ = false;
            pendingVersion_ = -1;
        }
        Log::Info(UnwrittenLine(file, replayed, !HasUnsavedChanges()));
    }
    // Records still unwritten stay in the journal until a save writes them.
    std::unique_ptr<Journal> journal = HasUnsavedChanges() ? nullptr : Journal::Open(where);
    if (journal && journal->Reset()) writer_ = Writer::Start(where, db_, journal, version_);
    if (!writer_) {
        if (journal) journal->Remove();
        syncer_ = std::make_unique<Syncer>(where, db_, version_);
        sqlite3_wal_hook(db_, &Syncer::Committed, syncer_.get());
    }
    return true;
}

void KeyValueStore::Close() {
    writer_.reset(); // first: it writes what it was handed
    syncer_.reset(); // first: the game thread's connection is the last and removes the log
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
    values_.clear();
    dirty_.clear();
    deleteAll_ = false;
    repaired_ = false;
    failing_ = false;
    version_ = 0;
    pendingVersion_ = -1;
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isInt ? it->second.number : def;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    Value& v = values_[key];
    v.isInt = true;
    v.number = value;
    v.text.clear();
    dirty_.insert(key);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isInt ? it->second.text : def;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Value& v = values_[key];
    v.isInt = false;
    v.number = 0;
    v.text = value;
    dirty_.insert(key);
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAll_ = true;
}

bool KeyValueStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (writer_) {
        // The record is all the game thread writes: into memory that outlives the process.
        const int64_t number = version_ + 1;
        EncodeRecord(record_, number, deleteAll_, dirty_, values_);
        version_ = number;
        if (!writer_->Hand(record_, number)) return false;
    } else if (db_) {
        if (!WritePending(pendingVersion_)) return false;
        // The records a start could not write are in the store now; the journal kept for them
        // would otherwise be written again over what is saved from here on.
        if (pendingVersion_ >= 0) ::unlink(JournalOf(file_).c_str());
        pendingVersion_ = -1;
    }
    dirty_.clear();
    deleteAll_ = false;
    failing_ = false;
    if (syncer_) syncer_->Saved();
    if (db_) DataFolder::NotifyChanged();
    return true;
}

bool KeyValueStore::WaitUntilWritten() { return !writer_ || writer_->WaitUntilWritten(); }

void KeyValueStore::SetJournalFolder(const fs::path& folder) { JournalFolder() = folder; }

fs::path KeyValueStore::JournalOf(const fs::path& file) {
    return JournalFolder().empty() ? fs::path() : JournalPath(JournalFolder(), OpenPath(DataFolder::Resolve(file)));
}

bool KeyValueStore::WritePending(int64_t version) {
    std::string reason;
    const auto rows = [this] {
        bool ok = !deleteAll_ || Exec(db_, "DELETE FROM prefs");
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) ok = WriteRow(db_, *it, Find(values_, *it));
        return ok;
    };
    if (InTransaction(db_, version, rows, reason)) return true;
    if (!failing_) Log::Error("key-value store: save failed, nothing written: " + reason);
    failing_ = true;
    return false;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_)
        entries.emplace_back(key, value.isInt ? std::to_string(value.number) : value.text);
    return entries;
}

KeyValueStore::Contents KeyValueStore::Inspect(const fs::path& path) {
    Contents contents;
    const fs::path file = DataFolder::Resolve(path);
    const Kind kind = KindOf(file);
    if (kind == Kind::Missing) return contents;
    contents.found = true;
    if (kind != Kind::Regular) {
        contents.faults.push_back(file.string() + " is " + KindText(kind) + ", not followed");
        return contents;
    }
    // SQLite would replay a log or roll back a journal into the file itself, and make an index
    // beside it: it reads a private copy instead.
    int error = 0;
    const std::optional<TempDir> folder = TempDir::Make("bulwark-prefs", &error);
    if (!folder) {
        contents.faults.push_back(std::string("cannot make a temporary folder: ") + std::strerror(error));
        return contents;
    }
    const fs::path copy = folder->path() / "prefs.sqlite";
    // The journal first: a record the writer clears is in the store file before it goes.
    const std::vector<JournalRecord> records = Journal::Peek(OpenPath(file));
    Snapshot snap;
    if (!CopyFile(file, copy)) {
        snap.damage = std::string("cannot be read: ") + std::strerror(errno);
    } else {
        for (const char* ending : {"-wal", "-journal"})
            if (KindOf(Sidecar(file, ending)) == Kind::Regular) CopyFile(Sidecar(file, ending), Sidecar(copy, ending));
        struct stat st {};
        std::string error;
        if (::stat(copy.c_str(), &st) == 0 && st.st_size < 100) {
            snap.damage = TooShort(st.st_size);
        } else if (sqlite3* db = OpenDatabase(copy, SQLITE_OPEN_READWRITE, &error)) {
            ReadStore(db, snap);
            sqlite3_close(db);
        } else {
            snap.damage = error;
        }
    }
    std::set<std::string> dirty;
    bool deleteAll = false;
    int64_t last = 0;
    ApplyUnwritten(records, snap.version, snap.values, dirty, deleteAll, last);
    for (const auto& [key, value] : snap.values)
        contents.entries.emplace_back(key, value.isInt ? std::to_string(value.number) : value.text);
    for (const std::string& key : snap.malformed)
        contents.faults.push_back("key \"" + key + "\" holds a value that cannot be read");
    if (!snap.damage.empty()) contents.faults.push_back(file.string() + " is damaged: " + snap.damage);
    return contents;
}

} // namespace engine
