#pragma once
// RegHelper_TypeFunction: the member table of a host type (construction, static and
// instance calls, fields and properties, events, indexers), reached by reflection.
//
// Reflection searches are slow, so every answer is kept: per table (methods by name for the
// slow search, closed generic methods, member accessors, the indexer) and per call site
// (MethodCache). The caches only grow; a table belongs to one environment, whose script
// threads may share it: every cache is filled by one writer at a time and read without a
// lock, and an entry is published whole (never seen half made).
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/reflect/HostType.h"
#include "platform/reflect/Collections.h"
#include "script/IVKS_Type.h"
#include "script/VKS_MethodCacheSlot.h"
#include "script/VKS_PublishedMap.h"
#include "script/VKS_Symbol.h"

namespace gs {

class RegHelper_TypeFunction final : public IVKS_TypeFunction {
public:
    // How a member name is read or written: 1 field, 2 accessor method, 3 event, -1 no such member.
    struct MemberValueCache {
        int32_t type = 0;
        const FieldInfo* finfo = nullptr;
        const MethodInfo* minfo = nullptr;
        const EventInfo* einfo = nullptr;
        bool listCount = false;   // a list type's own Count: read straight from the list
    };

    // The arguments of one call as reflection takes them.
    struct Collected;

    explicit RegHelper_TypeFunction(const HostType* type);
    ~RegHelper_TypeFunction() override;

    VKS_CellRef New(VKS_Content& content, const VKS_CellList* params) override;
    VKS_CellRef StaticCall(VKS_Content& content, VKS_Symbol function, const VKS_CellList* params) override;
    VKS_CellRef StaticCall(VKS_Content& content, VKS_Symbol function, const VKS_CellList* params,
                           MethodCache* cache) override;
    VKS_CellRef StaticCallCache(VKS_Content& content, const VKS_CellList* params, MethodCache* cache) override;
    VKS_CellRef StaticValueGet(VKS_Content& content, VKS_Symbol valuename) override;
    bool StaticValueSet(VKS_Content& content, VKS_Symbol valuename, const Value& value) override;
    bool hasMemberCall(VKS_Symbol func) override;
    VKS_CellRef MemberCall(VKS_Content& content, const Value& object_this, VKS_Symbol func,
                           const VKS_CellList* params) override;
    VKS_CellRef MemberCall(VKS_Content& content, const Value& object_this, VKS_Symbol func,
                           const VKS_CellList* params, MethodCache* cache) override;
    VKS_CellRef MemberValueGet(VKS_Content& content, const Value& object_this, VKS_Symbol valuename) override;
    VKS_CellRef MemberCallCache(VKS_Content& content, const Value& object_this, const VKS_CellList* params,
                                MethodCache* cache) override;
    bool MemberValueSet(VKS_Content& content, const Value& object_this, VKS_Symbol valuename,
                        const Value& value) override;
    VKS_CellRef IndexGet(VKS_Content& content, const Value& object_this, const Value& key) override;
    void IndexSet(VKS_Content& content, const Value& object_this, const Value& key, const Value& value) override;

    const HostType* const type;

    // The arguments of a call already evaluated (the call nodes' form, no cells): value and
    // cell identity of each, and whether the argument answered a cell at all.
    struct ArgValues {
        const Value* values = nullptr;
        VKType* const* types = nullptr;
        const bool* answered = nullptr;
        std::size_t n = 0;
        // The cells the list form of the same call would have been given.
        VKS_CellList Cells() const;
    };
    // MemberCallCache / StaticCallCache (object_this null) over evaluated arguments: the
    // same results and errors. `cache` is the call site's published record, valid (not
    // cachefail), never written; a receiver it does not fit gets a full call whose record
    // is published to `site`.
    VKS_CellRef CachedCall(VKS_Content& content, const Value* object_this, const ArgValues& args,
                           const MethodCache& cache, VKS_MethodCacheSlot& site);
    // The entry MemberValueGet reads a name by (made on first use), and that read.
    const MemberValueCache& GetEntry(VKS_Symbol name) { return GetCacheFor(name); }
    static VKS_CellRef ReadMember(const MemberValueCache& e, const Value& object_this);

    // For tests and diagnostics: how much has been cached so far.
    bool SlowCacheBuilt() const noexcept { return slowCache_.load(std::memory_order_acquire) != nullptr; }
    std::size_t GenericCacheSize() const noexcept { return cacheT_.size(); }
    const MemberValueCache* FindGetCache(VKS_Symbol name) const;
    const MemberValueCache* FindSetCache(VKS_Symbol name) const;

private:
    VKS_CellRef FullCall(VKS_Content& content, bool isStatic, const Value* object_this, VKS_Symbol function,
                         const VKS_CellList* params, MethodCache* cache);
    const MethodInfo* FindStatic(VKS_Content& content, const String& function, const VKS_CellList* params,
                                 Collected& c, bool& slow, VKS_CellRef& answered, MethodCache* cache);
    const MethodInfo* FindMember(VKS_Content& content, const String& function, const VKS_CellList* params,
                                 Collected& c, bool& slow);
    VKS_CellRef CachedCall(VKS_Content& content, const Value* object_this, const VKS_CellList* params,
                           MethodCache* cache);
    const MethodInfo* FindTMethod(const String& func, const VKS_CellList* params,
                                  const std::vector<const HostType*>& gtypes);
    const MethodInfo* GetMethodSlow(VKS_Content& content, bool bStatic, const String& funcname,
                                    const std::vector<const HostType*>& types, std::vector<Value>& values);
    std::vector<const HostType*> TypeArguments(VKS_Content& content, const String& function, String& name) const;
    const MemberValueCache& GetCacheFor(VKS_Symbol name);
    const MemberValueCache& SetCacheFor(VKS_Symbol name);

    using SlowMap = std::unordered_map<String, std::vector<const MethodInfo*>, StringHash>;
    // The indexer, found on first use.
    struct IndexGetEntry {
        const MethodInfo* m;
        const HostType* keyType;
        const HostType* elemType;
        VKType* elemId;
    };
    struct IndexSetEntry {
        const MethodInfo* m;
        const HostType* type1;
        const HostType* type2;
        bool keyfirst;
    };
    const IndexGetEntry& IndexGetFor() {
        if (const IndexGetEntry* kept = indexGet_.load(std::memory_order_acquire)) [[likely]] return *kept;
        return MakeIndexGet();
    }
    const IndexSetEntry& IndexSetFor() {
        if (const IndexSetEntry* kept = indexSet_.load(std::memory_order_acquire)) [[likely]] return *kept;
        return MakeIndexSet();
    }
    const IndexGetEntry& MakeIndexGet();
    const IndexSetEntry& MakeIndexSet();

    VKS_PublishedMap<String, const MethodInfo*, StringHash> cacheT_;
    std::atomic<const SlowMap*> slowCache_{nullptr};   // built whole, then published once
    VKS_PublishedMap<VKS_Symbol, MemberValueCache, VKS_SymbolHash> memberValuegetCaches_;
    VKS_PublishedMap<VKS_Symbol, MemberValueCache, VKS_SymbolHash> memberValuesetCaches_;
    std::atomic<const IndexGetEntry*> indexGet_{nullptr};
    std::atomic<const IndexSetEntry*> indexSet_{nullptr};
    // List<T> / ArrayList: their own members are run straight on the list when the
    // receiver is one of this type and the arguments need no conversion (found at
    // construction, so never written afterwards).
    bool isList_ = false;
    bool arrayList_ = false;
    const MethodInfo* listAdd_ = nullptr;
    const HostType* listElem_ = nullptr;
    void ScanList();
};

// A new member table for a host type; what every RegHelper_Type holds as its `function`.
std::unique_ptr<IVKS_TypeFunction> MakeRegHelperTypeFunction(const HostType* type);

// The text of a host type as the engine's messages write it (its full name).
String VKS_HostTypeText(const HostType* type);

}  // namespace gs
