#pragma once
// SType: the record and member table of a class declared in script; SInstance: one
// instance of it. A class is a flat record of its own declarations: nothing is inherited
// from the classes of its base list, which serves conversions only.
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
    struct Member {
        Ref<IVKS_Type> type;
        bool bPublic = false;
        bool bStatic = false;
        bool bReadOnly = false;
        VKS_ExprPtr expr_defvalue;
    };
    using CellMap = std::unordered_map<VKS_Symbol, VKS_CellRef, VKS_SymbolHash>;
    using DeleMap = std::unordered_map<VKS_Symbol, std::unordered_map<VKS_DeleKey, Value, VKS_DeleKeyHash>, VKS_SymbolHash>;

    SType(String name, String ns, String filename, bool isInterface);
    ~SType() override;
    const HostType* GetType() const noexcept override;

    String filename;
    bool bInterface;
    std::shared_ptr<const std::vector<Token>> tokenlist;   // set when debug tokens are embedded
    String Namespace;
    String Name;
    Ref<VKS_Content> contentMemberCalc;
    std::unordered_map<VKS_Symbol, Function, VKS_SymbolHash> functions;
    DeleMap deles;
    std::unique_ptr<CellMap> staticMemberInstance;   // null until the static storage is built

    // Fields in declaration order, instance and static together.
    void AddMember(VKS_Symbol name, Member member);
    const Member* FindMember(VKS_Symbol name) const noexcept;
    const std::vector<std::pair<VKS_Symbol, Member>>& members() const noexcept { return members_; }
    const Function* FindFunction(VKS_Symbol name) const noexcept;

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

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

    // Builds the static storage once (NewStatic): static fields in declaration order.
    void NewStatic(VKS_Content& content);
    // Drops the fields (a recompilation fills them anew); static storage is kept.
    void ClearMembers();

private:
    VKS_CellRef RunMethod(VKS_Content& content, bool isStatic, const Value& object_this, VKS_Symbol name,
                          const VKS_CellList* params, MethodCache* cache);
    // A field's first cell: the declared type's default, or the initialiser's result.
    VKS_CellRef InitialCell(VKS_Content& converter, const Member& m);
    bool WriteField(VKS_Content& content, CellMap& table, VKS_Symbol name, const Value& value);

    VKS_Symbol nameSymbol_;
    std::vector<std::pair<VKS_Symbol, Member>> members_;
    std::unordered_map<VKS_Symbol, uint32_t, VKS_SymbolHash> memberIndex_;
};

class SInstance : public Object {
public:
    explicit SInstance(Ref<SType> type);
    const HostType* GetType() const noexcept override;

    Ref<SType> type;
    SType::CellMap member;   // one cell per instance field, made with the instance
    SType::DeleMap deles;

    VKS_CellRef* FindMember(VKS_Symbol name) noexcept {
        auto it = member.find(name);
        return it == member.end() ? nullptr : &it->second;
    }

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;
};

}  // namespace gs
