#pragma once
// The preferences store: int, float and text values by key, kept in SQLite
// ("playerprefs.sqlite" under the data folder). Writes go to memory; Save() commits them in
// one durable transaction, so a write survives a crash of the process once Save returned.
// A read of a key stored with another kind answers the default, as the platform does.
#include <filesystem>
#include <map>
#include <set>
#include <variant>

#include "platform/clr/String.h"

struct sqlite3;

namespace gs::engine {

class PlayerPrefsStore {
public:
    explicit PlayerPrefsStore(std::filesystem::path folder);
    ~PlayerPrefsStore();
    PlayerPrefsStore(const PlayerPrefsStore&) = delete;
    PlayerPrefsStore& operator=(const PlayerPrefsStore&) = delete;

    void SetInt(const String& key, int32_t value);
    void SetFloat(const String& key, float value);
    void SetString(const String& key, const String& value);
    int32_t GetInt(const String& key, int32_t def = 0) const;
    float GetFloat(const String& key, float def = 0) const;
    String GetString(const String& key, const String& def = String()) const;
    bool HasKey(const String& key) const;
    void DeleteKey(const String& key);
    void DeleteAll();
    // False (and logged) when the store could not be written.
    bool Save();
    void Close();
    bool persistent() const noexcept { return db_ != nullptr; }

private:
    using Entry = std::variant<int32_t, float, String>;
    bool Open();
    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    std::map<String, Entry> values_;
    std::set<String> dirty_;
    std::set<String> deleted_;
    bool wipe_ = false;
};

// The platform's static view of the running engine's store.
struct PlayerPrefs {
    static void SetInt(const String& key, int32_t value);
    static void SetFloat(const String& key, float value);
    static void SetString(const String& key, const String& value);
    static int32_t GetInt(const String& key, int32_t def = 0);
    static float GetFloat(const String& key, float def = 0);
    static String GetString(const String& key, const String& def = String());
    static bool HasKey(const String& key);
    static void DeleteKey(const String& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace gs::engine
