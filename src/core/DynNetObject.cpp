#include "core/DynNetObject.h"

#include <algorithm>

#include "core/GlobalData.h"
#include "core/ObfuscationMaps.h"
#include "core/Logger.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"
#include "platform/clr/StringBuilder.h"
#include "platform/reflect/Convert.h"

namespace gs {
namespace {

// Allocated once and never deleted, so it outlives every static destructor that might still reach
// it. It holds strong references: a registered record lives at least until Delete, ClearAll or a
// Register with another ClassID removes it.
std::unordered_map<String, Ref<DynNetObject>, StringHash>& registry() {
    static auto* r = new std::unordered_map<String, Ref<DynNetObject>, StringHash>();
    return *r;
}

String TextOf(const Value& v) { return v.IsNull() ? String() : v.ToString(); }

const DictionaryObject& Table(const Ref<DictionaryObject>& ht) {
    if (!ht) throw NullReferenceException();
    return *ht;
}

// "RPCNetID" as text: null when absent or null, InvalidCastException for anything else.
Value NetIdOf(const DictionaryObject& ht) {
    Value v;
    if (!ht.TryGetValue(Value(String("RPCNetID")), v) || v.IsNull()) return Value();
    if (!v.IsString()) throw InvalidCastException(String("RPCNetID is not a text"));
    return v;
}

// An absent ClassID reads as 0, so two tables without one count as the same class in Register.
int32_t ClassIdOf(const DictionaryObject& ht) {
    Value v;
    if (!ht.TryGetValue(Value(String("ClassID")), v)) return 0;
    return BoxConvert::ToInt32(v);
}

bool IsTable(const Value& v) {
    auto* d = v.As<DictionaryObject>();
    return d && d->IsHashtable();
}

std::vector<String> MaskPieces(const DictionaryObject& data) {
    Value v;
    if (!data.TryGetValue(Value(String("PRCMask")), v) || v.IsNull())
        throw NullReferenceException(String("the record has no \"PRCMask\""));
    return TextOf(v).Split(u',');
}

}  // namespace

DynNetObject::DynNetObject() : RPCNetID(String("0,0")), data_(MakeHashtable()) { GcTrack(); }

// Adopts ht itself rather than a copy, so writes through the record show in the caller's table and
// the other way round. The id and class are read once here; later changes to those table entries
// leave the two members as they were.
DynNetObject::DynNetObject(const Ref<DictionaryObject>& ht) {
    GcTrack();
    const DictionaryObject& t = Table(ht);
    RPCNetID = NetIdOf(t);
    ClassID = ClassIdOf(t);
    data_ = ht;
}

// Returns null for a table without an id. With "7,1" held as class 3, a table for "7,1" of class 3
// is merged and the same object comes back; one of class 4 takes over the entry with a new object,
// and holders of the old record keep it unchanged.
Ref<DynNetObject> DynNetObject::Register(const Ref<DictionaryObject>& ht) {
    const DictionaryObject& t = Table(ht);
    Value id = NetIdOf(t);
    if (id.IsNull() || id.AsString().IsEmpty()) return nullptr;
    // Converted before the registry is touched, so a ClassID that cannot be converted throws with
    // the registry intact.
    const int32_t classId = ClassIdOf(t);
    auto& reg = registry();
    const String key = id.AsString();
    if (auto it = reg.find(key); it != reg.end()) {
        if (it->second->ClassID == classId) {
            Ref<DynNetObject> same = it->second;
            same->Merge(ht);
            return same;
        }
        reg.erase(it);
    }
    Ref<DynNetObject> made = MakeRef<DynNetObject>(ht);
    reg.emplace(key, made);
    return made;
}

// The entry is found by id alone, not by comparing pointers. The registry may hold the last
// reference, so the caller needs its own if it uses dno afterwards.
void DynNetObject::Delete(const DynNetObject* dno) {
    if (!dno) throw NullReferenceException();
    if (dno->RPCNetID.IsString()) registry().erase(dno->RPCNetID.AsString());
}

void DynNetObject::ClearAll() {
    // The records are moved out first and released when old goes out of scope, so the registry is
    // already empty while they are destroyed. The clear is needed because a moved-from map has
    // unspecified contents.
    auto old = std::move(registry());
    registry().clear();
}

Ref<DynNetObject> DynNetObject::Registered(const String& rpcNetId) {
    auto it = registry().find(rpcNetId);
    return it == registry().end() ? nullptr : it->second;
}

std::size_t DynNetObject::RegisteredCount() { return registry().size(); }

// Copies the entries into a table of its own, so unlike the constructor it does not share ht;
// nested tables are still shared. Passing the record's present table works, since that is let go
// only after the copy.
void DynNetObject::ReplaceData(const Ref<DictionaryObject>& ht) {
    const DictionaryObject& t = Table(ht);
    Ref<DictionaryObject> fresh = MakeHashtable();
    t.ForEach([&](const Value& k, const Value& v) { fresh->Set(k, v); });
    data_ = std::move(fresh);
}

// Overlays ht on the present entries: {a=1, b=2} merged with {b=5} gives {a=1, b=5}. Keys absent
// from ht are kept.
void DynNetObject::Merge(const Ref<DictionaryObject>& ht) {
    const DictionaryObject& t = Table(ht);
    // The record may have adopted this very table; without the check the loop would write to the
    // table it is walking.
    if (&t == data_.Get()) return;
    t.ForEach([&](const Value& k, const Value& v) { data_->Set(k, v); });
}

// A shallow copy outside the registry: nested tables are shared with the source. The member id
// becomes "clone", but an "RPCNetID" entry in the table is copied as it is.
Ref<DynNetObject> DynNetObject::Duplicate() const {
    Ref<DynNetObject> copy = MakeRef<DynNetObject>();
    copy->ClassID = ClassID;
    copy->RPCNetID = Value(String("clone"));
    data_->ForEach([&](const Value& k, const Value& v) { copy->data_->Set(k, v); });
    return copy;
}

std::vector<int32_t> DynNetObject::GetRpcMasks() const {
    std::vector<int32_t> out;
    for (const String& piece : MaskPieces(*data_)) out.push_back(Number::ParseInt32(piece));
    return out;
}

// Compares texts, not numbers: mask 1 matches the piece "1" but not "01". Unlike GetRpcMasks it
// parses nothing, so a piece that is no number does not throw.
bool DynNetObject::HasRpcMask(int32_t mask) const {
    const String text = Number::ToString(mask);
    for (const String& piece : MaskPieces(*data_))
        if (piece == text) return true;
    return false;
}

String DynNetObject::DumpText() const {
    StringBuilder sb;
    data_->ForEach([&](const Value& k, const Value& v) {
        sb.Append(String("["));
        sb.Append(TextOf(k));
        sb.Append(String("="));
        sb.Append(TextOf(v));
        sb.Append(String("]\n"));
    });
    return sb.ToString();
}

void DynNetObject::DumpInfo() const { Logger::LogInfo(DumpText()); }

// A missing or null "SortName" compares as the empty text.
int32_t DynNetObject::_SortByNameASC(const DynNetObject& a, const DynNetObject& b) {
    return String::Compare(a.GetString(String("SortName"), String()), b.GetString(String("SortName"), String()));
}

int32_t DynNetObject::_SortByNameDESC(const DynNetObject& a, const DynNetObject& b) { return _SortByNameASC(b, a); }

namespace {

// Names are read first (a bad one throws before anything moves), then the records sorted.
template <class Get>
std::vector<std::size_t> SortedOrder(std::size_t n, Get&& at, bool descending) {
    std::vector<std::pair<String, std::size_t>> keyed;
    keyed.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DynNetObject* o = at(i);
        if (!o) throw NullReferenceException();
        keyed.emplace_back(o->GetString(String("SortName"), String()), i);
    }
    // Both directions use a strict comparison, so equal names are false either way round, as
    // std::sort requires. The sort is not stable: records with equal names may end in any order.
    std::sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        const int32_t c = String::Compare(a.first, b.first);
        return descending ? c > 0 : c < 0;
    });
    std::vector<std::size_t> order;
    order.reserve(n);
    for (const auto& k : keyed) order.push_back(k.second);
    return order;
}

// Each entry of order is the source index for that position: names C, A, B give 1, 2, 0. The list
// is swapped only at the end, so an exception leaves it as it was.
void SortVector(std::vector<Ref<DynNetObject>>& list, bool descending) {
    auto order = SortedOrder(list.size(), [&](std::size_t i) { return list[i].Get(); }, descending);
    std::vector<Ref<DynNetObject>> sorted;
    sorted.reserve(list.size());
    for (std::size_t i : order) sorted.push_back(list[i]);
    list.swap(sorted);
}

void SortList(ListObject& list, bool descending) {
    // A copy is needed because the loop below overwrites the same list; reading from it would pick
    // up values already replaced.
    const std::vector<Value> items = list.Items();
    auto order = SortedOrder(items.size(), [&](std::size_t i) { return items[i].As<DynNetObject>(); }, descending);
    for (std::size_t i = 0; i < order.size(); ++i) list.Set(static_cast<int32_t>(i), items[order[i]]);
}

}  // namespace

void DynNetObject::SortListByNameAsc(std::vector<Ref<DynNetObject>>& list) { SortVector(list, false); }
void DynNetObject::SortListByNameDesc(std::vector<Ref<DynNetObject>>& list) { SortVector(list, true); }
void DynNetObject::SortListByNameAsc(ListObject& list) { SortList(list, false); }
void DynNetObject::SortListByNameDesc(ListObject& list) { SortList(list, true); }

// ---- accessors

bool DynNetObject::Find(const String& key, Value& out) const {
    const Value* v = data_->FindText(key);
    if (!v) return false;
    out = *v;
    return true;
}

void DynNetObject::Put(const String& key, const Value& v) { data_->Set(Value(key), v); }

// The default stands in only for an absent key. A stored null is returned as null.
Value DynNetObject::GetStringValue(const String& key, const Value& strDefault) const {
    Value v;
    if (!Find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetStrings, key), v)) return strDefault;
    if (v.IsNull() || v.IsString()) return v;
    throw InvalidCastException(String("the value of \"") + key + String("\" is not a text"));
}

// A stored null gives the empty text here, not strDefault.
String DynNetObject::GetString(const String& key, const String& strDefault) const {
    Value v = GetStringValue(key, Value(strDefault));
    return v.IsString() ? v.AsString() : String();
}

void DynNetObject::SetString(const String& key, const String& v) { Put(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetStrings, key), Value(v)); }

int32_t DynNetObject::GetInt(const String& key, int32_t iDefault) const {
    const Value* v = data_->FindText(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetInts, key));
    if (!v) return iDefault;
    if (v->Kind() == ValueKind::Int32) return v->AsInt32();   // as stored from a reply
    return BoxConvert::ToInt32(*v);
}

void DynNetObject::SetInt(const String& key, int32_t v) { Put(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetInts, key), Value(v)); }

float DynNetObject::GetFloat(const String& key, float fDefault) const {
    Value v;
    if (!Find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetFloats, key), v)) return fDefault;
    return BoxConvert::ToSingle(v);
}

void DynNetObject::SetFloat(const String& key, float v) { Put(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetFloats, key), Value(v)); }

Value DynNetObject::GetObject(const String& key, const Value& oDefault) const {
    Value v;
    if (!Find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetObjects, key), v)) return oDefault;
    return v;
}

void DynNetObject::SetObject(const String& key, const Value& v) { Put(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetObjects, key), v); }

// An absent key gives the current time, so the caller cannot tell it from a stored one.
DateTime DynNetObject::GetTime(const String& key) const {
    Value v;
    if (!Find(key, v)) return DateTime::Now();
    return GlobalData::ServerTimeToDateTime(BoxConvert::ToUInt32(v));
}

int32_t DynNetObject::GetTimeLeft(const String& key, int32_t iDefault) const {
    Value v;
    if (!Find(key, v)) return iDefault;
    return GlobalData::DiffSeconds(BoxConvert::ToUInt32(v), DateTime::Now());
}

// The mask keeps the shift below 64, since a wider one is undefined in C++; bit 64 therefore reads
// bit 0.
bool DynNetObject::GetBit64(const String& key, int32_t bit, bool bDefault) const {
    Value v;
    if (!Find(key, v)) return bDefault;
    return ((BoxConvert::ToUInt64(v) >> (bit & 63)) & 1u) != 0;
}

// Clearing a bit under an absent key creates no entry. With 5 stored, setting bit 1 gives 7 and
// clearing bit 0 gives 4; the result is stored as an unsigned 64-bit value.
void DynNetObject::SetBit64(const String& key, int32_t bit, bool b) {
    const uint64_t mask = uint64_t(1) << (bit & 63);
    Value v;
    if (!Find(key, v)) {
        if (b) Put(key, Value(mask));
        return;
    }
    const uint64_t old = BoxConvert::ToUInt64(v);
    Put(key, Value(b ? (old | mask) : (old & ~mask)));
}

bool DynNetObject::GetBit32(const String& key, int32_t bit, bool bDefault) const {
    Value v;
    if (!Find(key, v)) return bDefault;
    return ((BoxConvert::ToUInt32(v) >> (bit & 31)) & 1u) != 0;
}

// As SetBit64 but with 32 bits: bit 33 wraps to bit 1, and the value is stored as unsigned 32-bit.
void DynNetObject::SetBit32(const String& key, int32_t bit, bool b) {
    const uint32_t mask = uint32_t(1) << (bit & 31);
    Value v;
    if (!Find(key, v)) {
        if (b) Put(key, Value(mask));
        return;
    }
    const uint32_t old = BoxConvert::ToUInt32(v);
    Put(key, Value(b ? (old | mask) : (old & ~mask)));
}

namespace {
// key1, key2, ... with 63 bits each.
String BitKey(const String& key, int32_t n) { return key + Number::ToString(n / 63 + 1); }
}  // namespace

// Spreads a long run of flags over several entries: n = 62 is bit 62 of key1, n = 63 is bit 0 of
// key2, and n = 130 is bit 4 of key3. Bit 63 of each entry stays unused, and SetBitEx must split n
// the same way.
bool DynNetObject::GetBitEx(const String& key, int32_t n, bool bDefault) const {
    return GetBit64(BitKey(key, n), n % 63, bDefault);
}

void DynNetObject::SetBitEx(const String& key, int32_t n, bool b) { SetBit64(BitKey(key, n), n % 63, b); }

// The default covers an absent or null outer entry and an absent inner key; an inner null is
// returned as null.
Value DynNetObject::GetMapValue(const String& key, const String& key2, const Value& oDefault) const {
    Value v;
    if (!Find(key, v) || v.IsNull()) return oDefault;
    if (!IsTable(v)) throw InvalidCastException(String("the value of \"") + key + String("\" is not a table"));
    Value inner;
    if (!v.As<DictionaryObject>()->TryGetValue(Value(key2), inner)) return oDefault;
    return inner;
}

void DynNetObject::SetMapValue(const String& key, const String& key2, const Value& value) {
    Value v;
    if (Find(key, v) && !v.IsNull()) {
        if (!IsTable(v)) throw InvalidCastException(String("the value of \"") + key + String("\" is not a table"));
        // Changes the nested table in place, so every holder of it sees the change, including
        // shallow copies made by Duplicate.
        v.As<DictionaryObject>()->Set(Value(key2), value);
        return;
    }
    Ref<DictionaryObject> nested = MakeHashtable();
    nested->Set(Value(key2), value);
    Put(key, Value(nested));
}

int32_t DynNetObject::GetMapInt(const String& key, const String& key2, int32_t iDefault) const {
    // Passing null as the default makes an absent value and a stored null look alike, so both give
    // iDefault.
    Value v = GetMapValue(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetMapInts, key), key2, Value());
    return v.IsNull() ? iDefault : BoxConvert::ToInt32(v);
}

void DynNetObject::SetMapInt(const String& key, const String& key2, int32_t v) {
    SetMapValue(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetMapInts, key), key2, Value(v));
}

// Converts other kinds to text, where GetString throws for them.
String DynNetObject::GetMapString(const String& key, const String& key2, const String& strDefault) const {
    Value v = GetMapValue(key, key2, Value());
    return v.IsNull() ? strDefault : v.ToString();
}

void DynNetObject::SetMapString(const String& key, const String& key2, const String& v) {
    SetMapValue(key, key2, Value(v));
}

int32_t DynNetObject::GetMapTimeLeft(const String& key, const String& key2, int32_t iDefault) const {
    const String timeKey = GlobalData::MapMapTimeKey(key);   // a copy: GetMapInt looks up again
    const int32_t t = GetMapInt(timeKey, key2, 0);
    // Zero and negative times count as not set, which also keeps the cast below from changing the
    // value.
    if (t <= 0) return iDefault;
    return GlobalData::DiffSeconds(static_cast<uint32_t>(t), DateTime::Now());
}

String DynNetObject::ToString() const { return String("DynNetObject"); }

void DynNetObject::Traverse(RefVisitor& v) const {
    if (data_) v.Visit(static_cast<const Object*>(data_.Get()));
}

// Puts in an empty table rather than null, because the accessors use data_ without checking it.
void DynNetObject::ClearRefs() { data_ = MakeHashtable(); }

// ---- groups

DynNetGroup::DynNetGroup() { GcTrack(); }

// A null table or missing name leaves the group empty without a message; a value that is no list
// also logs a warning. Null elements and tables without an id are skipped, so the group can be
// shorter than the list. Two elements with the same id and class add the same record twice.
DynNetGroup::DynNetGroup(const Ref<DictionaryObject>& ht, const String& strGrpName) {
    GcTrack();
    Value v;
    if (!ht || !ht->TryGetValue(Value(strGrpName), v)) return;
    auto* list = v.As<ListObject>();
    if (!list) {
        Logger::LogWarning(String("DynNetGroup:ArrayList is null"));
        return;
    }
    const std::vector<Value> items = list->Items();   // a copy: registering may run script-visible code
    for (const Value& item : items) {
        if (item.IsNull()) continue;
        if (!IsTable(item)) throw InvalidCastException(String("a group element is not a table"));
        if (Ref<DynNetObject> r = DynNetObject::Register(Ref<DictionaryObject>(item.As<DictionaryObject>())))
            mDatas.push_back(std::move(r));
    }
}

// Only a negative index throws; one past the end gives null.
Ref<DynNetObject> DynNetGroup::GetChild(int32_t i) const {
    if (i < 0) throw ArgumentOutOfRangeException(String("index"));
    if (static_cast<std::size_t>(i) >= mDatas.size()) return nullptr;
    return mDatas[static_cast<std::size_t>(i)];
}

void DynNetGroup::Add(const Ref<DynNetObject>& obj) { mDatas.push_back(obj); }

void DynNetGroup::Add(const DynNetGroup& dng) {
    const auto copy = dng.mDatas;   // adding a group to itself doubles it once
    mDatas.insert(mDatas.end(), copy.begin(), copy.end());
}

// Removes the first entry that is this very object; a second one stays, and the registry is not
// touched.
void DynNetGroup::Remove(const DynNetObject* obj) {
    auto it = std::find_if(mDatas.begin(), mDatas.end(), [obj](const Ref<DynNetObject>& r) { return r.Get() == obj; });
    if (it != mDatas.end()) mDatas.erase(it);
}

// The group's own references last until the final clear, so each pointer given to Delete stays
// valid even after the registry drops its reference.
void DynNetGroup::Clear(bool bUnregedit) {
    if (bUnregedit)
        for (auto it = mDatas.rbegin(); it != mDatas.rend(); ++it)
            if (*it) DynNetObject::Delete(it->Get());
    mDatas.clear();
}

// Null entries keep their places, and a record listed twice becomes two separate copies.
Ref<DynNetGroup> DynNetGroup::Duplicate() const {
    Ref<DynNetGroup> copy = MakeRef<DynNetGroup>();
    for (const auto& r : mDatas) copy->mDatas.push_back(r ? r->Duplicate() : nullptr);
    return copy;
}

void DynNetGroup::DumpInfo() const {
    Logger::LogInfo(String("DynNetGroup data count=") + Number::ToString(Count()));
    for (const auto& r : mDatas)
        if (r) r->DumpInfo();
}

void DynNetGroup::Traverse(RefVisitor& v) const {
    for (const auto& r : mDatas) v.Visit(static_cast<const Object*>(r.Get()));
}

}  // namespace gs
