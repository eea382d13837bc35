#pragma once
// One record of server data: a class id, a network-id text and the record's hash table,
// with typed, bit, nested-map and time accessors; and the process-wide registry by network
// id, so that a later reply for the same record updates the object the scripts hold.
// Main thread only, as the tables are.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/clr/DateTime.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/HostType.h"

namespace gs {

class DynNetObject final : public Object {
public:
    GS_HOST_OBJECT(DynNetObject)

    int32_t ClassID = 0;
    // A text, or null for a table without "RPCNetID".
    Value RPCNetID;

    // "0,0", class 0, a new empty table.
    DynNetObject();
    // Keeps ht itself (no copy). A "RPCNetID" that is not text throws InvalidCastException;
    // a null table, NullReferenceException.
    explicit DynNetObject(const Ref<DictionaryObject>& ht);

    // Get-or-create by network id: a registered record of the same class merges ht and is
    // returned; none for a table without an id.
    static Ref<DynNetObject> Register(const Ref<DictionaryObject>& ht);
    static void Delete(const DynNetObject* dno);
    static void ClearAll();
    static Ref<DynNetObject> Registered(const String& rpcNetId);
    static std::size_t RegisteredCount();

    void ReplaceData(const Ref<DictionaryObject>& ht);
    void Merge(const Ref<DictionaryObject>& ht);
    Ref<DynNetObject> Duplicate() const;
    const Ref<DictionaryObject>& mData() const noexcept { return data_; }

    std::vector<int32_t> GetRpcMasks() const;
    bool HasRpcMask(int32_t mask) const;
    // One info line: "[key=value]\n" per entry, in the table's order.
    void DumpInfo() const;
    String DumpText() const;

    // Culture-aware by "SortName"; equal names keep no particular order.
    static void SortListByNameAsc(std::vector<Ref<DynNetObject>>& list);
    static void SortListByNameDesc(std::vector<Ref<DynNetObject>>& list);
    static void SortListByNameAsc(ListObject& list);
    static void SortListByNameDesc(ListObject& list);
    static int32_t _SortByNameASC(const DynNetObject& a, const DynNetObject& b);
    static int32_t _SortByNameDESC(const DynNetObject& a, const DynNetObject& b);

    // The stored text or null (a value that is not text throws InvalidCastException).
    Value GetStringValue(const String& key, const Value& strDefault) const;
    String GetString(const String& key, const String& strDefault) const;
    void SetString(const String& key, const String& v);
    int32_t GetInt(const String& key, int32_t iDefault) const;
    void SetInt(const String& key, int32_t v);
    float GetFloat(const String& key, float fDefault) const;
    void SetFloat(const String& key, float v);
    Value GetObject(const String& key, const Value& oDefault) const;
    void SetObject(const String& key, const Value& v);
    DateTime GetTime(const String& key) const;
    int32_t GetTimeLeft(const String& key, int32_t iDefault) const;
    bool GetBit64(const String& key, int32_t bit, bool bDefault) const;
    void SetBit64(const String& key, int32_t bit, bool b);
    bool GetBit32(const String& key, int32_t bit, bool bDefault) const;
    void SetBit32(const String& key, int32_t bit, bool b);
    bool GetBitEx(const String& key, int32_t n, bool bDefault) const;
    void SetBitEx(const String& key, int32_t n, bool b);
    Value GetMapValue(const String& key, const String& key2, const Value& oDefault) const;
    void SetMapValue(const String& key, const String& key2, const Value& v);
    int32_t GetMapInt(const String& key, const String& key2, int32_t iDefault) const;
    void SetMapInt(const String& key, const String& key2, int32_t v);
    String GetMapString(const String& key, const String& key2, const String& strDefault) const;
    void SetMapString(const String& key, const String& key2, const String& v);
    int32_t GetMapTimeLeft(const String& key, const String& key2, int32_t iDefault) const;

    String ToString() const override;
    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override;

private:
    // The stored value; false when the key is absent.
    bool Find(const String& key, Value& out) const;
    void Put(const String& key, const Value& v);
    Ref<DictionaryObject> data_;
};

class DynNetGroup final : public Object {
public:
    GS_HOST_OBJECT(DynNetGroup)

    DynNetGroup();
    // The records of the array under strGrpName, each registered; a value that is not a list
    // logs "DynNetGroup:ArrayList is null"; an element that is not a table throws
    // InvalidCastException.
    DynNetGroup(const Ref<DictionaryObject>& ht, const String& strGrpName);

    std::vector<Ref<DynNetObject>> mDatas;

    int32_t Count() const noexcept { return static_cast<int32_t>(mDatas.size()); }
    // None at Count or past it; a negative index throws ArgumentOutOfRangeException.
    Ref<DynNetObject> GetChild(int32_t i) const;
    void Add(const Ref<DynNetObject>& obj);
    void Add(const DynNetGroup& dng);
    void Remove(const DynNetObject* obj);
    void Clear(bool bUnregedit);
    Ref<DynNetGroup> Duplicate() const;
    void DumpInfo() const;

    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override { mDatas.clear(); }
};

}  // namespace gs
