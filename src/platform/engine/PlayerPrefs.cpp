// Preferences in SQLite. Keys and values are bound as parameters, never spliced into SQL.
#include "platform/engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"

namespace gs::engine {

namespace {
// Mirrors the prefs table in a map: opening the store reads the rows into values_, gets and sets
// then touch only memory, and Save sends the differences back. Those differences are shared state:
// dirty_ holds keys to write, deleted_ holds keys to remove, and wipe_ asks for the table to be
// cleared first. Without a database the map still works and Save returns false. The static
// PlayerPrefs calls go to the running engine's store.
constexpr int kInt = 0, kFloat = 1, kString = 2;

void LogError(const std::string& t) { log::Error(String::FromUtf8(t)); }

// Owns one prepared statement and finalizes it on scope exit. A failed prepare leaves s null,
// which the bool test shows and sqlite3_finalize accepts. A copy would finalize the same statement
// twice, so keep it local.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// For fixed SQL only, since nothing is bound here. SQLite allocates the error text, so it is freed
// once logged.
bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        LogError(std::string("PlayerPrefs: ") + (err ? err : "error") + " in " + sql);
        sqlite3_free(err);
        return false;
    }
    return true;
}
}  // namespace

PlayerPrefsStore::PlayerPrefsStore(std::filesystem::path folder) : folder_(std::move(folder)) { Open(); }

PlayerPrefsStore::~PlayerPrefsStore() { Close(); }

// The constructor ignores the result: on false db_ is null and the store runs on from memory.
bool PlayerPrefsStore::Open() {
    if (folder_.empty()) {
        log::Warning(String("PlayerPrefs: no data folder; preferences are kept in memory only"));
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string file = (folder_ / "playerprefs.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        LogError("PlayerPrefs: cannot open " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL") ||
        !Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, "
                   "fval REAL, sval TEXT)")) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    Stmt q(db_, "SELECT key, kind, ival, fval, sval FROM prefs");
    if (!q) return true;
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(q.s, 0);
        if (!k) continue;
        String key = String::FromUtf8(reinterpret_cast<const char*>(k));
        // The kind numbers are stored on disk, so changing them would misread existing files. A
        // row of an unlisted kind is skipped.
        switch (sqlite3_column_int(q.s, 1)) {
            case kInt: values_[key] = static_cast<int32_t>(sqlite3_column_int(q.s, 2)); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(q.s, 3)); break;
            case kString: {
                const unsigned char* v = sqlite3_column_text(q.s, 4);
                values_[key] = String::FromUtf8(v ? reinterpret_cast<const char*>(v) : "");
                break;
            }
            default: break;
        }
    }
    return true;
}

// The setters and DeleteKey keep a key in at most one of dirty_ and deleted_, so the last change
// wins. Setting a key again may also change its kind, as the map entry is replaced whole.
void PlayerPrefsStore::SetInt(const String& key, int32_t value) {
    values_[key] = value;
    dirty_.insert(key);
    deleted_.erase(key);
}
void PlayerPrefsStore::SetFloat(const String& key, float value) {
    values_[key] = value;
    dirty_.insert(key);
    deleted_.erase(key);
}
void PlayerPrefsStore::SetString(const String& key, const String& value) {
    values_[key] = value;
    dirty_.insert(key);
    deleted_.erase(key);
}

// get_if gives null for another kind and no conversion is tried: after SetFloat("a", 1.5),
// GetInt("a", 7) returns 7 although HasKey("a") is true.
int32_t PlayerPrefsStore::GetInt(const String& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}
float PlayerPrefsStore::GetFloat(const String& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}
String PlayerPrefsStore::GetString(const String& key, const String& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const String* v = std::get_if<String>(&it->second);
    return v ? *v : def;
}
bool PlayerPrefsStore::HasKey(const String& key) const { return values_.count(key) != 0; }

// A key set and deleted before any Save is still recorded; its DELETE then matches no row, which
// counts as success.
void PlayerPrefsStore::DeleteKey(const String& key) {
    if (values_.erase(key)) {
        dirty_.erase(key);
        deleted_.insert(key);
    }
}

void PlayerPrefsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleted_.clear();
    wipe_ = true;
}

bool PlayerPrefsStore::Save() {
    if (!db_) return false;
    if (!wipe_ && dirty_.empty() && deleted_.empty()) return true;
    if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    // The order wipe, deletes, writes matters: DeleteAll followed by SetInt("a", 1) must clear the
    // table and then insert the row, or the new value would be lost.
    if (wipe_) ok = Exec(db_, "DELETE FROM prefs");
    {
        Stmt del(db_, "DELETE FROM prefs WHERE key = ?1");
        for (const String& k : deleted_) {
            if (!ok || !del) break;
            std::string u = k.ToUtf8();
            sqlite3_bind_text(del.s, 1, u.c_str(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(del.s) == SQLITE_DONE;
            sqlite3_reset(del.s);
        }
        Stmt put(db_, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const String& k : dirty_) {
            if (!ok || !put) break;
            auto it = values_.find(k);
            if (it == values_.end()) continue;
            std::string u = k.ToUtf8();
            sqlite3_bind_text(put.s, 1, u.c_str(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
            // Bindings survive sqlite3_reset, so without this an int row after a string row would
            // still carry the old text in sval.
            for (int i = 3; i <= 5; ++i) sqlite3_bind_null(put.s, i);
            std::string sv;
            if (auto* iv = std::get_if<int32_t>(&it->second)) {
                sqlite3_bind_int(put.s, 2, kInt);
                sqlite3_bind_int(put.s, 3, *iv);
            } else if (auto* fv = std::get_if<float>(&it->second)) {
                sqlite3_bind_int(put.s, 2, kFloat);
                sqlite3_bind_double(put.s, 4, *fv);
            } else {
                sv = std::get<String>(it->second).ToUtf8();
                sqlite3_bind_int(put.s, 2, kString);
                sqlite3_bind_text(put.s, 5, sv.c_str(), static_cast<int>(sv.size()), SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(put.s) == SQLITE_DONE;
            sqlite3_reset(put.s);
        }
        // A failed prepare only breaks out of its loop, so it is turned into a failure here.
        ok = ok && del && put;
    }
    // dirty_, deleted_ and wipe_ are left as they are, so the next Save tries the same changes
    // again.
    if (!ok) {
        LogError(std::string("PlayerPrefs: save failed: ") + sqlite3_errmsg(db_));
        Exec(db_, "ROLLBACK");
        return false;
    }
    if (!Exec(db_, "COMMIT")) return false;
    dirty_.clear();
    deleted_.clear();
    wipe_ = false;
    return true;
}

// Does not save: pending changes stay in memory, and Save returns false from here on. Gets and
// sets go on working, and a second call does nothing.
void PlayerPrefsStore::Close() {
    if (!db_) return;
    sqlite3_close(db_);
    db_ = nullptr;
}

void PlayerPrefs::SetInt(const String& key, int32_t value) { Engine::Get().prefs().SetInt(key, value); }
void PlayerPrefs::SetFloat(const String& key, float value) { Engine::Get().prefs().SetFloat(key, value); }
void PlayerPrefs::SetString(const String& key, const String& value) { Engine::Get().prefs().SetString(key, value); }
int32_t PlayerPrefs::GetInt(const String& key, int32_t def) { return Engine::Get().prefs().GetInt(key, def); }
float PlayerPrefs::GetFloat(const String& key, float def) { return Engine::Get().prefs().GetFloat(key, def); }
String PlayerPrefs::GetString(const String& key, const String& def) { return Engine::Get().prefs().GetString(key, def); }
bool PlayerPrefs::HasKey(const String& key) { return Engine::Get().prefs().HasKey(key); }
void PlayerPrefs::DeleteKey(const String& key) { Engine::Get().prefs().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::Get().prefs().DeleteAll(); }
void PlayerPrefs::Save() { Engine::Get().prefs().Save(); }

}  // namespace gs::engine
