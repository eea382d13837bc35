/*
 * Backs the game-wide store with code for named values, localised text and CSV tables. Values are
 * written and read through the key map of their kind, so both sides must pass the same unmapped
 * key. Localised text comes from a table that GetMsg loads on first use unless Initialize or
 * LoadLocalization has put one in place, and each replacement takes a new edition that
 * MsgGeneration reports. Other tables must be loaded with loadCsv before the typed readers find
 * anything; until then those readers answer with empty or default values.
 */
#include "core/GlobalData.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/ObfuscationMaps.h"
#include "core/Settings.h"
#include "net/NetSettings.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"
#include "platform/engine/AssetBundle.h"

namespace gs {

String ServerList::DumpInfo() const {
    return HostName + String("id=") + Number::ToString(Id) + String("state=") + Number::ToString(state) +
           String("IP=") + Host;
}

Ref<ServerList> ServerListMap::Find(int32_t id) const {
    for (const auto& [k, v] : items_)
        if (k == id) return v;
    return nullptr;
}

// Removing before appending keeps ids unique, which lets Find and Remove stop at the first match.
// With ids 5, 7 stored, setting 5 again leaves 7, 5. The server is taken by value, so it stays
// alive even when it is the very entry being removed.
void ServerListMap::Set(int32_t id, Ref<ServerList> server) {
    Remove(id);
    items_.emplace_back(id, std::move(server));
}

bool ServerListMap::Remove(int32_t id) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->first == id) {
            // Erasing invalidates the iterator, so the loop must end here and not advance it.
            items_.erase(it);
            return true;
        }
    return false;
}

// These are references, not copies: a write through either class is seen through the other.
std::atomic<int64_t>& GlobalData::loginClientTime = NetSession::loginClientTime;
std::atomic<int64_t>& GlobalData::serverTimeOffset = NetSession::serverTimeOffset;

namespace {

String SettingText(const char* key, const char* def) { return String::FromUtf8(Settings::GetString(key, def)); }

Ref<ListObject> NewTextList() { return MakeList(CoreTypes().String); }

}  // namespace

// The reference members are bound here for good, so the session object has to outlive this one.
// The three addresses differ: they are copied from the settings once, with the given defaults as
// fallback.
GlobalData::GlobalData()
    : connection(NetSession::Get().connection),
      gContext(NetSession::Get().gContext),
      player(NetSession::Get().player),
      messageService(NetSession::Get().messageService),
      acctType(NetSession::Get().acctType),
      loginServerId(NetSession::Get().loginServerId),
      horseLightMsgList(NewTextList()),
      horseLightMsgListLoop(NewTextList()),
      serverHost(NetSession::Get().serverHost),
      serverPort(NetSession::Get().serverPort),
      horseLightConfigList(NewTextList()),
      serverURL(SettingText("web.serverURL", "https://127.0.0.1:9999/GatewayWbx.php")),
      loginURL(SettingText("web.loginURL", "https://127.0.0.1:9998/Service.asmx/")),
      serverStateURL(SettingText("web.serverStateURL", "https://127.0.0.1:9999/ServerStateWbx.php")),
      gSecretMap(NetSession::Get().gSecretMap) {}

uint32_t GlobalData::GetSecret(uint16_t rpcID) const { return NetSession::Get().GetSecret(rpcID); }

// ---- value stores

String GlobalData::GetString(const String& key, const String& def) const {
    // The lookup key is mapped just as in SetString. If the key maps change between the two calls,
    // the value may sit under a name that is no longer asked for.
    auto it = gString.find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetStrings, key));
    // Reading with find and not with operator[] keeps a missing key from being added, so asking
    // never changes the store.
    return it == gString.end() ? def : it->second;
}
void GlobalData::SetString(const String& key, const String& value) { gString[ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetStrings, key)] = value; }

int32_t GlobalData::GetInt(const String& key, int32_t def) const {
    auto it = gInt.find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetInts, key));
    return it == gInt.end() ? def : it->second;
}
void GlobalData::SetInt(const String& key, int32_t value) { gInt[ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetInts, key)] = value; }

float GlobalData::GetFloat(const String& key, float def) const {
    auto it = gFloat.find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetFloats, key));
    return it == gFloat.end() ? def : it->second;
}
void GlobalData::SetFloat(const String& key, float value) { gFloat[ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetFloats, key)] = value; }

Value GlobalData::GetObject(const String& key, const Value& def) const {
    auto it = gObject.find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetObjects, key));
    // The default stands in for a missing key only; a null that was stored is returned as it is.
    return it == gObject.end() ? def : it->second;
}
void GlobalData::SetObject(const String& key, const Value& value) { gObject[ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetObjects, key)] = value; }

void GlobalData::ClearValues() {
    gString.clear();
    gInt.clear();
    gFloat.clear();
    gObject.clear();
}

Value GlobalData::GetThreadObject(const String& key) const {
    std::lock_guard l(mTheadLock);
    auto it = gTheadObject.find(key);
    // The result is copied while the guard is still held, so a concurrent SetThreadObject cannot
    // change it halfway. A missing key gives an empty Value.
    return it == gTheadObject.end() ? Value() : it->second;
}

void GlobalData::SetThreadObject(const String& key, const Value& value) {
    // Declared before the inner block so that it outlives the guard. Its destructor may run other
    // code, and if that came back to this store under the lock it would deadlock, since std::mutex
    // is not recursive.
    Value old;
    {
        std::lock_guard l(mTheadLock);
        // A new key gets an empty slot first, so old then holds nothing.
        Value& slot = gTheadObject[key];
        old = std::exchange(slot, value);
    }
    // A replaced object is released outside the lock.
}

// ---- localisation and constants

String GlobalData::GetMsg(const String& key) {
    String mapped = MapMsgKey(key);
    try {
        // Loads the table on first need. After a failure the flag stops further attempts, so a
        // missing file is not read again for every message; Initialize and LoadLocalization clear
        // it.
        if (!gLocalization && !lazyLoadFailed_) {
            gLocalization = MakeRef<CsvTable>(String("ST_Localization"), String("MSG_KEY"));
            localisationEdition_ = NextDataEdition();
            // Constants read through LoadConstValues stay.
            if (!gConstValue) gConstValue = MakeRef<CsvTable>(String("ST_ValueConst"), String("name"));
        }
        // With no table, the mapped key itself serves as the text.
        if (!gLocalization) return mapped;
        String text = gLocalization->GetCell(mapped, String("MSG_CONTENT"));
        // An empty cell counts as missing, so a label shows its key and not a blank.
        return text.IsEmpty() ? mapped : text;
    } catch (const std::exception& e) {
        // Only the first failure is logged; later ones fall back to the key silently until the
        // flag is cleared.
        if (!lazyLoadFailed_) {
            lazyLoadFailed_ = true;
            // Platform exceptions carry their message as a String, other standard exceptions only
            // as narrow text, so the two are read differently.
            const auto* platform = dynamic_cast<const Exception*>(&e);
            Logger::LogError(String("GetMsg: the localisation table could not be read: ") +
                             (platform ? platform->Message() : String::FromUtf8(e.what())));
        }
        return mapped;
    }
}

uint64_t GlobalData::MsgGeneration() const noexcept {
    const uint64_t table = gLocalization ? gLocalization->Edition() : 0;
    // Taking the largest works as a change mark as long as every new edition is higher than all
    // earlier ones. Editions 4, 6 and 5 give 6; a new key-map set with edition 7 then gives 7.
    return std::max({localisationEdition_, table, ObfuscationMaps::Edition()});
}

// Replaces both tables even when they are already loaded. The text table is published before the
// constants are read, so an exception from the second read leaves the new texts in place and the
// failure flag as it was.
void GlobalData::Initialize() {
    gLocalization = MakeRef<CsvTable>(String("ST_Localization"), String("MSG_KEY"));
    localisationEdition_ = NextDataEdition();
    gConstValue = MakeRef<CsvTable>(String("ST_ValueConst"), String("name"));
    lazyLoadFailed_ = false;
}

// The table is built before it is assigned, so a read that throws keeps the previous constants.
void GlobalData::LoadConstValues(const String& fileName) { gConstValue = MakeRef<CsvTable>(fileName, String("name")); }

String GlobalData::GetConstString(const String& name) const {
    return gConstValue ? gConstValue->GetCell(name, String("value")) : String();
}

// Gives 0 while no constants are loaded, which a caller cannot tell from a stored 0.
int32_t GlobalData::GetConstInt(const String& name) const {
    return gConstValue ? gConstValue->GetCellInt(name, String("value")) : 0;
}

void GlobalData::LoadLocalization(const String& fileName) {
    gLocalization = MakeRef<CsvTable>(fileName, String("MSG_KEY"));
    // Taken after the new table is in place, so words cached under the old generation are fetched
    // again.
    localisationEdition_ = NextDataEdition();
    lazyLoadFailed_ = false;
    Ref<engine::AssetBundle> bundle = LookupAssetBundle(BundleType::Cs);
    engine::TextAsset* asset = bundle ? bundle->LoadAsset<engine::TextAsset>(String("ObfuscationMaps")) : nullptr;
    if (!asset) {
        // Without the asset, maps from an earlier load are dropped and do not linger beside the
        // new table.
        ObfuscationMaps::Clear();
        return;
    }
    // Holds a reference to the asset for as long as its bytes are being read.
    Ref<engine::TextAsset> hold(asset);
    ObfuscationMaps::LoadFile(hold->bytes(), GetNetSettings().dataFileSecret);
}

// ---- tables

void GlobalData::loadCsv(const String& fileName, const String& keyName) { loadCsv(fileName, keyName, keyName); }

void GlobalData::loadCsv(const String& fileName, const String& keyName, const String& keyName2) {
    Ref<CsvTable> table = MakeRef<CsvTable>(fileName, keyName, keyName2);   // read in full first
    // Only the map entry is replaced; a caller still holding the old table from GetCsv keeps
    // reading the old data.
    gCsvs[fileName] = std::move(table);
}

Ref<CsvTable> GlobalData::GetCsv(const String& fileName) const { return TableFor(fileName); }

// Gives null for a table that was not loaded; the readers below turn that into their own default.
Ref<CsvTable> GlobalData::TableFor(const String& fileName) const {
    auto it = gCsvs.find(fileName);
    return it == gCsvs.end() ? nullptr : it->second;
}

// An unloaded table and one without keys both give an empty list; GetCsv tells them apart.
std::vector<int32_t> GlobalData::GetIntKeys(const String& fileName) const {
    Ref<CsvTable> t = TableFor(fileName);
    return t ? t->GetIntKeys() : std::vector<int32_t>();
}

std::vector<std::pair<int32_t, int32_t>> GlobalData::GetKeyPairs(const String& fileName) const {
    Ref<CsvTable> t = TableFor(fileName);
    return t ? t->GetKeyPairs() : std::vector<std::pair<int32_t, int32_t>>();
}

String GlobalData::CellText(const String& fileName, const String& row, const String& column) const {
    Ref<CsvTable> t = TableFor(fileName);
    return t ? t->GetCell(row, column) : String();
}

namespace {

std::vector<String> Pieces(const String& text, char16_t sep) { return text.Split(sep); }

// Takes the first N parts of a piece split at colons and ignores the rest: with N = 2, "1:2:9"
// gives {1, 2}, while "1" throws.
template <std::size_t N>
std::array<float, N> VectorPiece(const String& piece) {
    std::vector<String> parts = piece.Split(u':');
    if (parts.size() < N)
        throw FormatException(String("\"") + piece + String("\" has fewer parts than the vector has components"));
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = Number::ParseSingle(parts[i]);
    return out;
}

}  // namespace

String GlobalData::GetCsvString(const String& fileName, const String& row, const String& column) const {
    return CellText(fileName, row, column);
}

int32_t GlobalData::GetCsvInt(const String& fileName, const String& row, const String& column) const {
    Ref<CsvTable> t = TableFor(fileName);
    return t ? t->GetCellInt(row, column) : 0;
}

bool GlobalData::GetCsvBool(const String& fileName, const String& row, const String& column) const {
    String text = CellText(fileName, row, column);
    // Any number above zero is true, so "2" is true while "0" and "-1" are false. The emptiness
    // test comes first so that the parser never gets empty text.
    return !text.IsEmpty() && Number::ParseInt32(text) > 0;
}

float GlobalData::GetCsvFloat(const String& fileName, const String& row, const String& column) const {
    String text = CellText(fileName, row, column);
    return text.IsEmpty() ? 0.0f : Number::ParseSingle(text);
}

engine::Rect GlobalData::GetCsvRect(const String& fileName, const String& row, const String& column) const {
    std::vector<String> p = Pieces(CellText(fileName, row, column), u'|');
    // Anything but exactly four pieces gives the unit rectangle, an empty cell included.
    // "0|0|0.5|1" gives Rect(0, 0, 0.5, 1).
    if (p.size() != 4) return engine::Rect(0, 0, 1, 1);
    return engine::Rect(Number::ParseSingle(p[0]), Number::ParseSingle(p[1]), Number::ParseSingle(p[2]),
                        Number::ParseSingle(p[3]));
}

std::vector<engine::Vector2> GlobalData::GetCsvVector2List(const String& fileName, const String& row,
                                                           const String& column) const {
    std::vector<engine::Vector2> out;
    String text = CellText(fileName, row, column);
    // An empty cell means an empty list. Without this test an empty piece could reach VectorPiece,
    // which throws on too few parts.
    if (text.IsEmpty()) return out;
    // Bars separate vectors and colons their components: "1:2|3:4" gives (1, 2) and (3, 4). One
    // malformed piece throws away the whole list.
    for (const String& piece : Pieces(text, u'|')) {
        auto v = VectorPiece<2>(piece);
        out.emplace_back(v[0], v[1]);
    }
    return out;
}

std::vector<engine::Vector3> GlobalData::GetCsvVector3List(const String& fileName, const String& row,
                                                           const String& column) const {
    std::vector<engine::Vector3> out;
    String text = CellText(fileName, row, column);
    if (text.IsEmpty()) return out;
    for (const String& piece : Pieces(text, u'|')) {
        auto v = VectorPiece<3>(piece);
        out.emplace_back(v[0], v[1], v[2]);
    }
    return out;
}

std::vector<int32_t> GlobalData::GetCsvIntList(const String& fileName, const String& row, const String& column) const {
    std::vector<int32_t> out;
    String text = CellText(fileName, row, column);
    if (text.IsEmpty()) return out;
    // "3|5|8" gives 3, 5, 8 in the order of the cell.
    for (const String& piece : Pieces(text, u'|')) out.push_back(Number::ParseInt32(piece));
    return out;
}

std::vector<float> GlobalData::GetCsvFloatList(const String& fileName, const String& row, const String& column) const {
    std::vector<float> out;
    String text = CellText(fileName, row, column);
    if (text.IsEmpty()) return out;
    for (const String& piece : Pieces(text, u'|')) out.push_back(Number::ParseSingle(piece));
    return out;
}

std::vector<String> GlobalData::GetCsvStringList(const String& fileName, const String& row,
                                                 const String& column) const {
    String text = CellText(fileName, row, column);
    if (text.IsEmpty()) return {};
    // The pieces are returned as text with no parsing, so their content cannot make this step
    // fail.
    return Pieces(text, u'|');
}

}  // namespace gs
