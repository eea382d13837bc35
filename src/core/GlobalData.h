#pragma once
// The one game-wide data object. Its network members are views of what the network client
// owns (NetSession), under the names scripts use. Beside them: the addresses and server list,
// the CSV tables with typed cell readers, four value stores shared by host and scripts, and a
// locked object store for worker threads. Everything but the thread store and the
// cipher-number lookup is main-thread only.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BundleType.h"
#include "core/CsvTable.h"
#include "core/ObfuscationMaps.h"
#include "net/NetSession.h"
#include "net/PacketBuff.h"
#include "net/SharedSlot.h"
#include "platform/clr/DateTime.h"
#include "platform/clr/String.h"
#include "platform/engine/Math.h"
#include "platform/reflect/Collections.h"

namespace gs {

class ServiceConnection;
class Player;
class MessageService;

namespace engine {
class AssetBundle;
class TextAsset;
class Transform;
class GameObject;
}  // namespace engine

// One game server of the server-info reply.
class ServerList final : public Object {
public:
    GS_HOST_OBJECT(ServerList)
    std::optional<std::vector<int32_t>> Port;   // none until the reply names ports
    String Host = String("127.0.0.1");
    String HostName = String("testServer");
    int32_t Id = 0;
    int32_t state = 0;
    // HostName + "id=" + Id + "state=" + state + "IP=" + Host.
    String DumpInfo() const;
};

// Servers by id in the order of insertion (a replaced id goes to the end).
class ServerListMap {
public:
    Ref<ServerList> Find(int32_t id) const;
    void Set(int32_t id, Ref<ServerList> server);   // replaces an entry of that id
    bool Remove(int32_t id);
    void Clear() { items_.clear(); }
    int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
    const std::vector<std::pair<int32_t, Ref<ServerList>>>& Items() const noexcept { return items_; }

private:
    std::vector<std::pair<int32_t, Ref<ServerList>>> items_;
};

class GlobalData final : public Object {
public:
    GS_HOST_OBJECT(GlobalData)
    GlobalData();
    GlobalData(const GlobalData&) = delete;
    GlobalData& operator=(const GlobalData&) = delete;

    static constexpr int32_t DesignWidth = 960;
    static constexpr int32_t DesignHeight = 640;

    // Views of the network session.
    SharedSlot<ServiceConnection>& connection;
    RPCContext& gContext;
    SharedSlot<Player>& player;
    std::shared_ptr<MessageService>& messageService;

    // Localisation ("MSG_KEY" → "MSG_CONTENT") and constants ("name" → "value"); none until read.
    Ref<CsvTable> gLocalization;
    Ref<CsvTable> gConstValue;
    std::unordered_map<String, Ref<CsvTable>, StringHash> gCsvs;

    String extraText1;
    String extraText2;
    int32_t& acctType;
    int32_t& loginServerId;
    Ref<ListObject> horseLightMsgList;       // List<string>, for the scripts
    Ref<ListObject> horseLightMsgListLoop;
    ServerListMap gServerList;
    String& serverHost;
    int32_t& serverPort;
    Ref<ListObject> horseLightConfigList;    // List<string>: marquee texts of the server-info reply
    String serverURL;
    String loginURL;
    String serverStateURL;

    // Filled by the stubs at the hub's first start, before any connection; read-only after.
    std::map<uint16_t, uint32_t>& gSecretMap;
    uint32_t GetSecret(uint16_t rpcID) const;

    // Value stores; keys pass the key map of their kind. A stored null is a stored value.
    String GetString(const String& key, const String& def) const;
    void SetString(const String& key, const String& value);
    int32_t GetInt(const String& key, int32_t def) const;
    void SetInt(const String& key, int32_t value);
    float GetFloat(const String& key, float def) const;
    void SetFloat(const String& key, float value);
    Value GetObject(const String& key, const Value& def) const;
    void SetObject(const String& key, const Value& value);
    // Empties the four value stores; the thread store, tables and maps stay.
    void ClearValues();
    // The only members worker threads may call. Keys are not mapped.
    Value GetThreadObject(const String& key) const;
    void SetThreadObject(const String& key, const Value& value);

    // Localised text of a message key (mapped first); the mapped key when there is no text.
    // Never throws.
    String GetMsg(const String& key);
    // Changes whenever a GetMsg answer may change (the localisation table replaced or edited,
    // a new key-map set), so callers may keep localised words until it moves.
    uint64_t MsgGeneration() const noexcept;
    void Initialize();
    void LoadConstValues(const String& fileName);
    String GetConstString(const String& name) const;
    int32_t GetConstInt(const String& name) const;
    // Reads the localisation table, then the key-renaming maps from the script bundle's
    // "ObfuscationMaps" (IOException for a section past the end, after publishing the
    // sections before it).
    void LoadLocalization(const String& fileName);

    // Tables by file name. A read that fails leaves the previous table in place.
    void loadCsv(const String& fileName, const String& keyName);
    void loadCsv(const String& fileName, const String& keyName, const String& keyName2);
    Ref<CsvTable> GetCsv(const String& fileName) const;
    std::vector<int32_t> GetIntKeys(const String& fileName) const;
    std::vector<std::pair<int32_t, int32_t>> GetKeyPairs(const String& fileName) const;
    String GetCsvString(const String& fileName, const String& row, const String& column) const;
    int32_t GetCsvInt(const String& fileName, const String& row, const String& column) const;
    bool GetCsvBool(const String& fileName, const String& row, const String& column) const;
    float GetCsvFloat(const String& fileName, const String& row, const String& column) const;
    engine::Rect GetCsvRect(const String& fileName, const String& row, const String& column) const;
    std::vector<engine::Vector2> GetCsvVector2List(const String& fileName, const String& row, const String& column) const;
    std::vector<engine::Vector3> GetCsvVector3List(const String& fileName, const String& row, const String& column) const;
    std::vector<int32_t> GetCsvIntList(const String& fileName, const String& row, const String& column) const;
    std::vector<float> GetCsvFloatList(const String& fileName, const String& row, const String& column) const;
    std::vector<String> GetCsvStringList(const String& fileName, const String& row, const String& column) const;

    // The eight key-renaming lookups: the mapped name, or name itself.
    // Inline, so an empty section answers with no call.
    static String MapMsgKey(const String& name) { return ObfuscationMaps::Lookup(ObfuscationMaps::Msgs, name); }
    static String MapIntKey(const String& name) { return ObfuscationMaps::Lookup(ObfuscationMaps::GetSetInts, name); }
    static String MapObjectKey(const String& name) {
        return ObfuscationMaps::Lookup(ObfuscationMaps::GetSetObjects, name);
    }
    static String MapStringKey(const String& name) {
        return ObfuscationMaps::Lookup(ObfuscationMaps::GetSetStrings, name);
    }
    static String MapBoolKey(const String& name) { return ObfuscationMaps::Lookup(ObfuscationMaps::GetSetBools, name); }
    static String MapFloatKey(const String& name) {
        return ObfuscationMaps::Lookup(ObfuscationMaps::GetSetFloats, name);
    }
    static String MapMapIntKey(const String& name) {
        return ObfuscationMaps::Lookup(ObfuscationMaps::GetSetMapInts, name);
    }
    static String MapMapTimeKey(const String& name) {
        return ObfuscationMaps::Lookup(ObfuscationMaps::GetSetMapTimes, name);
    }

    // Local time of the last successful login and the server clock offset (device minus
    // server), in 100 ns ticks.
    static std::atomic<int64_t>& loginClientTime;
    static std::atomic<int64_t>& serverTimeOffset;

    // Server clock. A date outside the calendar throws ArgumentOutOfRangeException.
    static DateTime ServerTimeToDateTime(uint32_t t);
    static DateTime GetServerNow();
    static int32_t DiffSeconds(uint32_t t, const DateTime& d);
    static int32_t DiffSeconds(const DateTime& d, uint32_t t);
    static int32_t DiffSeconds(const DateTime& d1, const DateTime& d2);
    static int32_t GetMonthIndex(int32_t t);
    static int32_t GetDaysInMonth(int32_t t);
    static int32_t GetYear(int32_t t);
    static int32_t GetDay(int32_t t);

    // Formatting.
    static String FormatHMS(int32_t s);
    static String FormatMS(int32_t s);
    static String FormatDayHMS(int32_t s);
    static String FormatBigNumber(int32_t n);
    static String ColorToTag(const engine::Color& c);
    static String JoinToString(const std::vector<int32_t>& list);
    static String JoinToString(const std::vector<String>& list);
    static int32_t GetDisplayLength(const String& text);
    static String BytesToUtf8(const std::vector<uint8_t>& bytes);

    // Parsing, sums and game formulas (32-bit, wrapping).
    static std::vector<int32_t> ParseIntList(const String& text);
    static std::vector<std::pair<int32_t, int32_t>> ParseIntMap(const String& text);
    static int32_t SumScores(const std::vector<int32_t>& list);
    static int32_t AverageScore(const std::vector<int32_t>& list);
    static int32_t CalcRankUpCost(int32_t shengping, int32_t cost);
    static int32_t CalcAwakenCost(int32_t juexing, int32_t cost);
    static int32_t CalcLevelUpCost(int32_t shengji, int32_t cost);

    // Bit operations; only the low five bits of a shift count count.
    static int32_t BitAnd(int32_t a, int32_t b) { return a & b; }
    static uint32_t BitAnd(uint32_t a, uint32_t b) { return a & b; }
    static int32_t BitOr(int32_t a, int32_t b) { return a | b; }
    static uint32_t BitOr(uint32_t a, uint32_t b) { return a | b; }
    static int32_t BitNot(int32_t a) { return ~a; }
    static uint32_t BitNot(uint32_t a) { return ~a; }
    static int32_t ShiftLeft(int32_t a, int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31)); }
    static uint32_t ShiftLeft(uint32_t a, int32_t n) { return a << (n & 31); }
    static int32_t ShiftRight(int32_t a, int32_t n) { return a >> (n & 31); }
    static uint32_t ShiftRight(uint32_t a, int32_t n) { return a >> (n & 31); }

    // One process-wide generator: [from, to) for integers, [from, to] for floats.
    static int32_t RandomRange(int32_t from, int32_t to);
    static float RandomRange(float from, float to);
    static void SetRandomSeed(int32_t seed);

    // Scene and asset helpers.
    static void DestroyChildren(engine::Transform* transform);
    static void DestroyChildrenImmediate(engine::Transform* transform);
    // Labels on root and below (inactive ones too when asked): a name holding "MSG_" gives the
    // text GetMsg(name), else a text holding "MSG_" becomes GetMsg(text).
    static void LocalizeLabels(engine::GameObject* root, bool includeInactive);
    // The digits of fromInt on the sprites under toSprites, the rest hidden; the row moves right by
    // oneLength for every hidden sprite, added to where it stands.
    static void ShowDigitSprites(engine::GameObject* toSprites, int32_t fromInt, float oneLength);
    // None when the bundle has no text asset.
    static std::optional<std::vector<Ref<engine::TextAsset>>> LoadAllTextAssets(engine::AssetBundle* bundle);
    static Ref<Object> NewStringArray(int32_t length);
    // The last address of the host's own name, or "" (with one warning) when it has none.
    static String GetLocalIP();

private:
    Ref<CsvTable> TableFor(const String& fileName) const;
    String CellText(const String& fileName, const String& row, const String& column) const;

    std::unordered_map<String, String, StringHash> gString;
    std::unordered_map<String, int32_t, StringHash> gInt;
    std::unordered_map<String, float, StringHash> gFloat;
    std::unordered_map<String, Value, StringHash> gObject;
    std::unordered_map<String, Value, StringHash> gTheadObject;
    mutable std::mutex mTheadLock;
    bool lazyLoadFailed_ = false;
    uint64_t localisationEdition_ = 0;   // taken whenever gLocalization is replaced here
};

}  // namespace gs
