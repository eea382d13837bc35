#pragma once
// Call, construction, index, member, static and lambda nodes. They evaluate their operands
// and hand the work to the member table (IVKS_TypeFunction) of the value's script type, or
// of the type fixed at compile time for the static forms. Constructors take the node's own
// fields, then the token and line range (tokenBegin, tokenEnd, lineBegin, lineEnd).
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "script/IVKS_Type.h"
#include "script/RegHelper_TypeFunction.h"
#include "script/SType.h"
#include "script/VKS_IntFunction.h"
#include "script/VKS_MethodCacheSlot.h"
#include "script/VKS_Nodes_Flow.h"

namespace gs {

// How a host call site reads its arguments, settled on the first run: a literal's type and
// value kept, a local variable's cell taken without running its node, a fresh answer taken
// without a cell, anything else run. Immutable once published.
struct VKS_ArgPlan {
    enum Kind : int8_t { Run, Literal, Local, Fresh };
    struct Arg {
        IVKS_Expression* expr;   // the child it was made for: another child is simply run
        Kind kind;
        bool quietAfter;         // no later argument can change the variable table
        VKType* type;
        Value value;
    };
    std::vector<Arg> args;
};

class VKS_ArgPlanSlot {
public:
    VKS_ArgPlanSlot() = default;
    VKS_ArgPlanSlot(const VKS_ArgPlanSlot&) = delete;
    VKS_ArgPlanSlot& operator=(const VKS_ArgPlanSlot&) = delete;
    ~VKS_ArgPlanSlot() { delete plan_.load(std::memory_order_acquire); }
    // The plan for children [from, end) of `list`, made on first use.
    const VKS_ArgPlan& Get(const VKS_ExprList& list, std::size_t from) {
        if (const VKS_ArgPlan* p = plan_.load(std::memory_order_acquire)) [[likely]] return *p;
        return Make(list, from);
    }

private:
    const VKS_ArgPlan& Make(const VKS_ExprList& list, std::size_t from);
    std::atomic<VKS_ArgPlan*> plan_{nullptr};
};

// The host member table a call site met for one cell type, kept while the environment's
// types stay as they were (its epoch). Immutable once published.
struct VKS_HostSite {
    uint64_t epoch;
    VKType* cellType;
    RegHelper_TypeFunction* table;
};

// `f(a, b)` (also `trace`): the arguments. A method of the calling class first, then a
// variable holding a host delegate, then the environment's global function.
// Text "Call|" + funcname + "(params[" + count + ")".
class VKS_Expression_Function final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_Function(VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                     int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), funcname(name) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const VKS_Symbol funcname;

private:
    SType::CallSiteCache method_;   // the calling class's method of that name
    VKS_IntFunctionSite intFunction_;   // that method's int form, when it has one
};

// `new T(a, b)`: the arguments. `type` null (an unknown keyword) fails when run.
// Text "new|" + keyword + "(params[" + count + ")".
class VKS_Expression_FunctionNew final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_FunctionNew(Ref<IVKS_Type> t, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                        int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), type(std::move(t)) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const Ref<IVKS_Type> type;
};

// new T[n], new T[]{a, b}, new T[n]{a, b}: `type` is the type registered as T + "[]";
// [0] the count or null, [1..] the initialisers. Text as VKS_Expression_FunctionNew.
class VKS_Expression_FunctionNewArray final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_FunctionNewArray(Ref<IVKS_Type> t, int32_t tbegin = 0, int32_t tend = 0,
                                             int32_t lbegin = 0, int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), type(std::move(t)) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const Ref<IVKS_Type> type;
};

// a[i]: [0] object, [1] index. Text "IndexFind[]|".
class VKS_Expression_IndexFind final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_IndexFind() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("IndexFind[]|"); }

    // The read, also answering the object and index cells it used (for `a[i] += v`, which
    // writes back to the same element without evaluating a and i again).
    VKS_CellRef Read(VKS_Content& content, VKS_CellRef& object, VKS_CellRef& key);
    ~VKS_Expression_IndexFind() override;

private:
    // The member table for an object cell of type `t`, kept for the site when a host one.
    IVKS_TypeFunction& IndexTable(VKS_Content& content, VKType* t);
    std::atomic<VKS_HostSite*> site_{nullptr};
};

// a[i] = v: [0] object, [1] index, [2] new value. Answers null. Text "IndexSet[]=|".
class VKS_Expression_IndexSetValue final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_IndexSetValue() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("IndexSet[]=|"); }
};

// (x, int y) => body: [0] a VKS_Expression_Block whose children are the parameter nodes
// (VKS_Expression_GetValue or VKS_Expression_Define), [1] the body. Text "()=>{}|".
class VKS_Expression_Lambda final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_Lambda() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("()=>{}|"); }
};

// `a.m`: [0] object. Text "MemberFind|a." + membername.
class VKS_Expression_MemberFind final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_MemberFind(VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                       int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), membername(name) {}
    ~VKS_Expression_MemberFind() override;
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const VKS_Symbol membername;

private:
    // The host member table first met here and how it reads the member; set once.
    struct MemberSite {
        const RegHelper_TypeFunction* table;
        const HostType* host;
        RegHelper_TypeFunction::MemberValueCache entry;
        uint64_t epoch;      // 0: the table is found every time
        VKType* cellType;    // the object cell's type the table was found for
    };
    const MemberSite* BindSite(RegHelper_TypeFunction& table, uint64_t epoch, VKType* cellType);
    std::atomic<MemberSite*> site_{nullptr};
};

// `a.f(x, y)`: [0] object, [1..] the arguments. Keeps one MethodCache for the call site.
// Text "MemberCall|a." + functionName.
class VKS_Expression_MemberFunction final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_MemberFunction(VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                           int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), functionName(name) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;
    const MethodCache* cache() const noexcept { return cache_.Get(); }

    const VKS_Symbol functionName;

private:
    VKS_MethodCacheSlot cache_;
    SType::CallSiteCache method_;   // a script receiver's class's method
    VKS_IntFunctionSite intFunction_;   // that method's int form, when it has one
    VKS_ArgPlanSlot plan_;
    std::atomic<VKS_HostSite*> host_{nullptr};

public:
    ~VKS_Expression_MemberFunction() override;
};

// a.m++ / a.m-- (mathop '+' / '-'): [0] object, [1] a step when present (else One).
// Answers a new cell with the result. Text "VKS_Expression_MemberMath|a." + membername +
// " |" + mathop.
class VKS_Expression_MemberMath final : public VKS_ExpressionList {
public:
    VKS_Expression_MemberMath(VKS_Symbol name, char16_t op, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                              int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), membername(name), mathop(op) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const VKS_Symbol membername;
    const char16_t mathop;
};

// `a.m = v`: [0] object, [1] new value. Answers null. Text "MemberSetvalue|a." + membername.
class VKS_Expression_MemberSetValue final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_MemberSetValue(VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                           int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), membername(name) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const VKS_Symbol membername;
};

// `T.m`: no children. Text "StaticFind|" + keyword + "." + staticmembername.
class VKS_Expression_StaticFind final : public VKS_ExpressionBase {
public:
    VKS_Expression_StaticFind(Ref<IVKS_Type> t, VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0,
                              int32_t lbegin = 0, int32_t lend = 0)
        : VKS_ExpressionBase(tbegin, tend, lbegin, lend), type(std::move(t)), staticmembername(name) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const Ref<IVKS_Type> type;
    const VKS_Symbol staticmembername;
};

// `T.f(x, y)`: the arguments. Keeps one MethodCache for the call site.
// Text "StaticCall|" + keyword + "." + functionName.
class VKS_Expression_StaticFunction final : public VKS_ExpressionList {
public:
    VKS_Expression_StaticFunction(Ref<IVKS_Type> t, VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0,
                                  int32_t lbegin = 0, int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), type(std::move(t)), functionName(name) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;
    const MethodCache* cache() const noexcept { return cache_.Get(); }

    const Ref<IVKS_Type> type;
    const VKS_Symbol functionName;

private:
    VKS_MethodCacheSlot cache_;
    VKS_ArgPlanSlot plan_;
};

// T.m++ / T.m--: [0] a step when present (else One). Answers a new cell with the result.
// Text "StaticMath|" + keyword + "." + staticmembername + " |" + mathop.
class VKS_Expression_StaticMath final : public VKS_ExpressionList {
public:
    VKS_Expression_StaticMath(Ref<IVKS_Type> t, VKS_Symbol name, char16_t op, int32_t tbegin = 0, int32_t tend = 0,
                              int32_t lbegin = 0, int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), type(std::move(t)), staticmembername(name), mathop(op) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const Ref<IVKS_Type> type;
    const VKS_Symbol staticmembername;
    const char16_t mathop;
};

// `T.m = v`: [0] new value. Answers null. Text "StaticSetvalue|" + keyword + "." +
// staticmembername + "=".
class VKS_Expression_StaticSetValue final : public VKS_ExpressionList {
public:
    VKS_Expression_StaticSetValue(Ref<IVKS_Type> t, VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0,
                                  int32_t lbegin = 0, int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), type(std::move(t)), staticmembername(name) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const Ref<IVKS_Type> type;
    const VKS_Symbol staticmembername;
};

}  // namespace gs
