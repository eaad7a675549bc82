#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The rollback journal with synchronous=FULL: one file plus a short-lived journal, and a
// committed Save survives a power cut. WAL would buy concurrency the game does not need.
constexpr const char* kSetup =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"  // 'int' or 'string'
    " int_value INTEGER,"
    " text_value TEXT);";

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() { return stmt_; }

    void BindText(int index, const std::string& text) {
        if (ok()) rc_ = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                          SQLITE_TRANSIENT);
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
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

struct OpenFailure {
    bool damaged = false;
    std::string reason;
};

void MoveSidecar(const fs::path& file, const fs::path& aside, const char* ending) {
    const fs::path sidecar = file.string() + ending;
    if (DataFolder::Exists(sidecar)) DataFolder::MoveNoReplace(sidecar, aside.string() + ending);
}

// A journal left beside the damaged file must go with it: SQLite would otherwise replay it
// into the fresh database.
std::optional<fs::path> MoveDamaged(const fs::path& file) {
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = file.string() + ".damaged-" + std::to_string(n);
        if (DataFolder::Exists(aside)) continue;
        if (!DataFolder::MoveNoReplace(file, aside)) {
            if (DataFolder::Exists(aside)) continue;
            return std::nullopt;
        }
        MoveSidecar(file, aside, "-journal");
        MoveSidecar(file, aside, "-wal");
        DataFolder::Delete(file.string() + "-shm");
        return aside;
    }
    return std::nullopt;
}

}  // namespace

struct StoreIo {
    using Values = std::map<std::string, KeyValueStore::Value>;

    static bool Fail(sqlite3* db, int rc, OpenFailure& failure) {
        failure.damaged = IsDamage(rc);
        failure.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return false;
    }

    static bool QuickCheck(sqlite3* db, OpenFailure& failure) {
        Statement check(db, "PRAGMA quick_check(1)");
        if (!check.Step()) return Fail(db, check.rc(), failure);
        const std::string verdict = check.Text(0);
        if (verdict == "ok") return true;
        failure = {true, verdict};
        return false;
    }

    static void LoadRow(Statement& rows, Values& values) {
        sqlite3_stmt* s = rows.get();
        const std::string key = rows.Text(0), type = rows.Text(1);
        KeyValueStore::Value value;
        if (type == "int" && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
            const int64_t n = sqlite3_column_int64(s, 2);
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
                value.number = static_cast<int32_t>(n);
                values[key] = value;
                return;
            }
        } else if (type == "string") {
            value.isInt = false;
            value.text = rows.Text(3);
            values[key] = value;
            return;
        }
        Log::Error("key-value store: ignoring key \"" + key + "\" with a malformed value");
    }

    static bool Load(sqlite3* db, Values& values, OpenFailure& failure) {
        Statement rows(db, "SELECT key, type, int_value, text_value FROM prefs");
        while (rows.Step()) LoadRow(rows, values);
        if (rows.rc() == SQLITE_DONE) return true;
        Fail(db, rows.rc(), failure);
        // A prefs table without our columns is another program's file, as unusable as a
        // damaged one; leaving it in place would lose every later save.
        if ((rows.rc() & 0xff) == SQLITE_ERROR) failure.damaged = true;
        return false;
    }

    static sqlite3* Open(const fs::path& file, Values& values, OpenFailure& failure) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        bool ok = rc == SQLITE_OK || Fail(db, rc, failure);
        if (ok) {
            sqlite3_busy_timeout(db, 2000);
            rc = sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr);
            ok = (rc == SQLITE_OK || Fail(db, rc, failure)) && QuickCheck(db, failure) &&
                 Load(db, values, failure);
        }
        if (ok) return db;
        sqlite3_close(db);
        values.clear();
        return nullptr;
    }

    static bool Exec(sqlite3* db, const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    static bool WriteKey(sqlite3* db, const std::string& key, const Values& values) {
        auto it = values.find(key);
        if (it == values.end()) {
            Statement del(db, "DELETE FROM prefs WHERE key = ?1");
            del.BindText(1, key);
            del.Step();
            return del.rc() == SQLITE_DONE;
        }
        Statement put(db, "INSERT OR REPLACE INTO prefs (key, type, int_value, text_value) "
                          "VALUES (?1, ?2, ?3, ?4)");
        put.BindText(1, key);
        if (it->second.isInt) {
            put.BindText(2, "int");
            put.BindInt(3, it->second.number);
            put.BindNull(4);
        } else {
            put.BindText(2, "string");
            put.BindNull(3);
            put.BindText(4, it->second.text);
        }
        put.Step();
        return put.rc() == SQLITE_DONE;
    }
};

KeyValueStore& KeyValueStore::Instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const fs::path& path) {
    Close();
    const fs::path file = DataFolder::Resolve(path);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    OpenFailure failure;
    db_ = StoreIo::Open(file, values_, failure);
    if (!db_ && failure.damaged) {
        std::optional<fs::path> aside = MoveDamaged(file);
        if (aside) {
            Log::Error("key-value store " + file.string() + " is damaged (" + failure.reason +
                       "); moved to " + aside->string() + ", starting empty");
            db_ = StoreIo::Open(file, values_, failure);
        }
    }
    if (!db_) {
        Log::Error("cannot open key-value store " + file.string() + ": " + failure.reason);
        return false;
    }
    file_ = file;
    return true;
}

void KeyValueStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
    values_.clear();
    dirty_.clear();
    deleteAll_ = false;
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
    if (db_ && !WritePending()) return false;
    dirty_.clear();
    deleteAll_ = false;
    return true;
}

bool KeyValueStore::WritePending() {
    bool ok = StoreIo::Exec(db_, "BEGIN IMMEDIATE");
    if (!ok) {
        Log::Error("key-value store: save failed: " + std::string(sqlite3_errmsg(db_)));
        return false;
    }
    ok = !deleteAll_ || StoreIo::Exec(db_, "DELETE FROM prefs");
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it)
        ok = StoreIo::WriteKey(db_, *it, values_);
    if (ok && StoreIo::Exec(db_, "COMMIT")) return true;
    // Keep the reason of the first failure for the log line; ROLLBACK would overwrite it.
    const std::string reason = sqlite3_errmsg(db_);
    StoreIo::Exec(db_, "ROLLBACK");
    Log::Error("key-value store: save failed, nothing written: " + reason);
    return false;
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::Entries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_)
        entries.emplace_back(key, value.isInt ? std::to_string(value.number) : value.text);
    return entries;
}

}  // namespace engine
