#pragma once
// SType: the record and member table of a class declared in script; SInstance: one
// instance of it. A class is a flat record of its own declarations: nothing is inherited
// from the classes of its base list, which serves conversions only.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/Object.h"
#include "script/IVKS_Expression.h"
#include "script/IVKS_Type.h"
#include "script/Token.h"
#include "script/VKS_Symbol.h"
#include "script/VKS_Value.h"

namespace gs {

class VKS_Content;
class IVKS_Environment;
class SInstance;

// Key of a delegate made from a method reference: the environment that made it and the
// delegate type. Apart per environment, so a delegate only runs in the environment of its
// conversion.
struct VKS_DeleKey {
    const IVKS_Environment* env = nullptr;
    const HostType* type = nullptr;
    bool operator==(const VKS_DeleKey& o) const noexcept { return env == o.env && type == o.type; }
};
struct VKS_DeleKeyHash {
    std::size_t operator()(const VKS_DeleKey& k) const noexcept {
        return std::hash<const void*>()(k.env) * 31u ^ std::hash<const void*>()(k.type);
    }
};

class SType : public Object, public IVKS_TypeFunction {
public:
    struct Function {
        bool bPublic = false;
        bool bStatic = false;
        std::vector<VKS_Symbol> _paramnames;
        std::vector<Ref<IVKS_Type>> _paramtypes;
        Ref<IVKS_Type> _returntype;     // the compiler leaves it null
        VKS_ExprPtr expr_runtime;       // null for a body written as ";"
        String GetParamSign() const;
    };
    // The methods by name. Records stay where they are until the table is cleared, and
    // every change gives the table a stamp no table had before: a call site that keeps the
    // stamp and the record's index knows whether the record is still the one to run.
    class FunctionTable {
    public:
        FunctionTable();
        void clear();
        std::size_t count(VKS_Symbol name) const { return index_.count(name); }
        std::size_t size() const noexcept { return records_.size(); }
        bool empty() const noexcept { return records_.empty(); }
        // False (and nothing changed) when the name is taken.
        bool emplace(VKS_Symbol name, Function fn);
        const Function* Find(VKS_Symbol name) const noexcept;
        // The record of `name` to fill in, made empty when absent (host code building a class).
        Function& operator[](VKS_Symbol name);

        // A record's place, to be kept with the stamp; kNoIndex when the name is absent.
        static constexpr uint32_t kNoIndex = UINT32_MAX;
        uint32_t IndexOf(VKS_Symbol name) const noexcept;
        const Function& At(uint32_t i) const noexcept { return *records_[i]; }
        uint64_t stamp() const noexcept { return stamp_; }

    private:
        std::vector<std::unique_ptr<Function>> records_;   // boxed: records never move
        std::unordered_map<VKS_Symbol, uint32_t, VKS_SymbolHash> index_;
        uint64_t stamp_;
    };
    // What a call site remembers of the method it ran: the table stamp and the index, in
    // one word so that it is read and written whole.
    class CallSiteCache {
    public:
        // The record of `name` in `table`, looked up only when the table changed since.
        const Function* Resolve(const FunctionTable& table, VKS_Symbol name) noexcept {
            uint64_t k = word_.load(std::memory_order_relaxed);
            if (k != 0 && (k >> kIndexBits) == (table.stamp() & kStampMask))
                return &table.At(static_cast<uint32_t>(k & kIndexMask));
            return Fill(table, name);
        }

    private:
        static constexpr int kIndexBits = 24;
        static constexpr uint64_t kIndexMask = (uint64_t(1) << kIndexBits) - 1;
        static constexpr uint64_t kStampMask = (uint64_t(1) << (64 - kIndexBits)) - 1;
        const Function* Fill(const FunctionTable& table, VKS_Symbol name) noexcept;
        std::atomic<uint64_t> word_{0};
    };
    struct Member {
        Ref<IVKS_Type> type;
        bool bPublic = false;
        bool bStatic = false;
        bool bReadOnly = false;
        VKS_ExprPtr expr_defvalue;
    };
    using CellMap = std::unordered_map<VKS_Symbol, VKS_CellRef, VKS_SymbolHash>;
    // The entry of `name`, or null. A few entries are walked rather than hashed.
    static VKS_CellRef* FindCell(CellMap& table, VKS_Symbol name) noexcept {
        if (table.size() <= 4) {
            for (auto& kv : table)
                if (kv.first == name) return &kv.second;
            return nullptr;
        }
        auto it = table.find(name);
        return it == table.end() ? nullptr : &it->second;
    }
    using DeleMap = std::unordered_map<VKS_Symbol, std::unordered_map<VKS_DeleKey, Value, VKS_DeleKeyHash>, VKS_SymbolHash>;
    // What a bare-name node remembers of the instance field it resolved to: the stamp of the
    // field table and the field's place among the instance fields, in one word. An instance
    // built from a table with that stamp has the field's cell at that place.
    class FieldSiteCache {
    public:
        // The cell of instance field `name` of `self`, running a method of `cls`; null when
        // the name is no instance field there (the general lookup then decides).
        VKS_ContentValue* Resolve(const SType& cls, const SInstance& self, VKS_Symbol name) noexcept;

    private:
        static constexpr int kIndexBits = 24;
        static constexpr uint64_t kIndexMask = (uint64_t(1) << kIndexBits) - 1;
        static constexpr uint64_t kStampMask = (uint64_t(1) << (64 - kIndexBits)) - 1;
        VKS_ContentValue* Fill(const SType& cls, const SInstance& self, VKS_Symbol name) noexcept;
        std::atomic<uint64_t> word_{0};
    };

    SType(String name, String ns, String filename, bool isInterface);
    ~SType() override;
    const HostType* GetType() const noexcept override;

    String filename;
    bool bInterface;
    std::shared_ptr<const std::vector<Token>> tokenlist;   // set when debug tokens are embedded
    String Namespace;
    String Name;
    Ref<VKS_Content> contentMemberCalc;
    FunctionTable functions;
    DeleMap deles;
    std::unique_ptr<CellMap> staticMemberInstance;   // null until the static storage is built

    // Fields in declaration order, instance and static together.
    void AddMember(VKS_Symbol name, Member member);
    const Member* FindMember(VKS_Symbol name) const noexcept;
    const std::vector<std::pair<VKS_Symbol, Member>>& members() const noexcept { return members_; }
    const Function* FindFunction(VKS_Symbol name) const noexcept;
    // Changes with every change of the fields; no other table ever had the same stamp.
    uint64_t memberStamp() const noexcept { return memberStamp_; }
    // The place of instance field `name` among the instance fields; kNoIndex when absent.
    uint32_t InstanceSlotOf(VKS_Symbol name) const noexcept;

    String FullName() const { return Namespace + String(".") + Name; }
    void EmbDebugToken(std::shared_ptr<const std::vector<Token>> tokens) { tokenlist = std::move(tokens); }

    // ---- IVKS_TypeFunction (the class at run time) ----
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

    // Runs the method record `rec` (this class's record of `name`, found by the caller) as a
    // StaticCall or MemberCall that found it would, after the static storage is built for a
    // static call. `argsTemp`: the argument cells are the caller's temporaries, read by no
    // one after the call, so a parameter may take its argument's cell.
    VKS_CellRef Invoke(VKS_Content& content, const Function& rec, bool isStatic, SInstance* inst, VKS_Symbol name,
                       const VKS_CellList* params, bool argsTemp);
    // Invoke with the arguments in args[0..n), cells of the caller's own that no one reads
    // after the call (a parameter takes its argument's cell when nothing else holds it).
    VKS_CellRef InvokeOwn(VKS_Content& content, const Function& rec, bool isStatic, SInstance* inst, VKS_Symbol name,
                          VKS_CellRef* args, std::size_t n) {
        return Run(content, rec, isStatic, inst, name, nullptr, args, n, true);
    }
    // Builds the static storage when it is not built yet.
    void EnsureStatic(VKS_Content& content) {
        if (!staticReady_.load(std::memory_order_acquire)) NewStatic(content);
    }

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

    // Builds the static storage once (NewStatic): static fields in declaration order.
    void NewStatic(VKS_Content& content);
    // Drops the fields (a recompilation fills them anew); static storage is kept.
    void ClearMembers();

private:
    // Invoke's work: the arguments come from `list` (copied, or taken per `argsTemp`), or
    // from `own` when `list` is null (no list at all when `own` is null too).
    VKS_CellRef Run(VKS_Content& content, const Function& rec, bool isStatic, SInstance* inst, VKS_Symbol name,
                    const VKS_CellList* list, VKS_CellRef* own, std::size_t n, bool argsTemp);
    VKS_CellRef RunMethod(VKS_Content& content, bool isStatic, const Value& object_this, VKS_Symbol name,
                          const VKS_CellList* params, MethodCache* cache);
    // A field's first cell: the declared type's default, or the initialiser's result.
    VKS_CellRef InitialCell(VKS_Content& converter, const Member& m);
    bool WriteField(VKS_Content& content, CellMap& table, VKS_Symbol name, const Value& value);

    VKS_Symbol nameSymbol_;
    // Static storage is built once, by the first thread to need it; others wait for it
    // (bounded: two threads building each other's classes fail rather than hang). The
    // building thread itself sees the table as built so far.
    std::mutex staticLock_;
    std::condition_variable staticBuilt_;
    std::thread::id staticBuilder_;               // under staticLock_
    std::atomic<bool> staticReady_{false};
    // contentMemberCalc serves one thread at a time; another thread's initialisers run in
    // a context of their own.
    std::atomic<std::thread::id> calcOwner_{};
    uint64_t memberStamp_;
    std::vector<std::pair<VKS_Symbol, Member>> members_;
    std::unordered_map<VKS_Symbol, uint32_t, VKS_SymbolHash> memberIndex_;
    std::vector<VKS_Symbol> memberNames_;   // members_'s names: a few are compared faster than hashed
};

class SInstance : public Object {
public:
    explicit SInstance(Ref<SType> type);
    const HostType* GetType() const noexcept override;

    Ref<SType> type;
    SType::CellMap member;   // one cell per instance field, made with the instance
    SType::DeleMap deles;

    VKS_CellRef* FindMember(VKS_Symbol name) noexcept { return SType::FindCell(member, name); }

    // The fields' cells in declaration order, and the stamp of the field table they were made
    // from (0 until all are made, and again once they are dropped).
    uint64_t layout() const noexcept { return layout_; }
    VKS_ContentValue* SlotAt(std::size_t i) const noexcept { return i < slots_.size() ? slots_[i] : nullptr; }

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

private:
    friend class SType;
    std::vector<VKS_ContentValue*> slots_;   // cells `member` owns
    uint64_t layout_ = 0;
};

inline VKS_ContentValue* SType::FieldSiteCache::Resolve(const SType& cls, const SInstance& self,
                                                        VKS_Symbol name) noexcept {
    uint64_t k = word_.load(std::memory_order_relaxed);
    if (k != 0 && self.layout() == cls.memberStamp_ && (k >> kIndexBits) == (cls.memberStamp_ & kStampMask))
        return self.SlotAt(static_cast<std::size_t>(k & kIndexMask));
    return Fill(cls, self, name);
}

}  // namespace gs
