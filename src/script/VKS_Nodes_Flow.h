#pragma once
// Nodes of variables and statements: declaration, read, assignment, if, the four loops,
// break / continue / return, try / catch and throw.
//
// Every node takes the first and last token index and the source lines of those tokens
// (tokenBegin, tokenEnd, lineBegin, lineEnd) as its last constructor arguments; children go
// into listParam() in the order each class states, and an entry may be null where a part
// of the statement is not written. Names are interned once, at construction.
#include <atomic>
#include <cstdint>

#include "script/IVKS_Expression.h"
#include "script/SType.h"
#include "script/VKS_Dele.h"
#include "script/VKS_IntProgram.h"
#include "script/VKS_NumProgram.h"
#include "script/VKS_Symbol.h"
#include "script/VKS_Value.h"

namespace gs {

class VKType;
class VKS_Content;

namespace nodes {
// How each of the first two operands of a node is read (run, literal, local variable):
// looked at on the first run.
struct OperandKinds {
    OperandKinds() = default;
    OperandKinds(const OperandKinds&) = delete;
    OperandKinds& operator=(const OperandKinds&) = delete;
    ~OperandKinds() {
        for (auto& c : lit)
            if (VKS_ContentValue* p = c.load(std::memory_order_relaxed)) p->Release();
    }
    std::atomic<int8_t> k[2] = {-1, -1};
    // A literal operand's type and value as a cell of the node's own, never handed out.
    std::atomic<VKS_ContentValue*> lit[2] = {nullptr, nullptr};
};

// Where a node last found its local variable in a context's table: tried first on the next
// run, so a loop finds its variables without a search. Names are unique in the table, so a
// matching entry is always the variable.
// The name "this", interned once.
VKS_Symbol ThisSymbol();

class SlotHint {
public:
    // The local variable's own cell, or null when the name is no local variable. Defined in
    // VKS_NodeUtil.h so the slot test inlines into the nodes.
    inline VKS_ContentValue* Find(const VKS_Content& content, VKS_Symbol name) const noexcept;

private:
    mutable std::atomic<uint32_t> slot_{0};
};
}  // namespace nodes

// Base of the nodes that keep a child list.
class VKS_ExpressionList : public VKS_ExpressionBase {
public:
    using VKS_ExpressionBase::VKS_ExpressionBase;
    ~VKS_ExpressionList() override;
    VKS_ExprList* listParam() override { return &list_; }
    // Child i, or null when the list is shorter or the entry empty.
    IVKS_Expression* child(std::size_t i) const noexcept { return i < list_.size() ? list_[i].get() : nullptr; }
    std::size_t childCount() const noexcept { return list_.size(); }
    // Appends a child (compiler and test convenience); answers this node.
    VKS_ExpressionList& Add(VKS_ExprPtr e) {
        list_.push_back(std::move(e));
        return *this;
    }

protected:
    VKS_ExprList list_;
};

// `T x;`, `T x = e;`, `var x = e;`; also the loop variable of foreach and the variable of a
// catch clause. [0] the initialiser when written. Text "Define|" + type Name + " " + name,
// followed by "=" with an initialiser. A `var` declaration fixes its type on the first run
// that meets a typed value.
class VKS_Expression_Define final : public VKS_ExpressionList, public IVKS_LambdaParam {
public:
    VKS_Expression_Define(VKType* type, VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                          int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), value_name(name), value_type_(type) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    VKType* value_type() const noexcept { return value_type_.load(std::memory_order_relaxed); }
    void set_value_type(VKType* t) noexcept { value_type_.store(t, std::memory_order_relaxed); }
    // As a lambda parameter (`(int x) => ...`): the name and the declared type.
    VKS_Symbol LambdaParamName() const override { return value_name; }
    VKType* LambdaParamType() const override { return value_type(); }

    const VKS_Symbol value_name;

private:
    std::atomic<VKType*> value_type_;
    nodes::OperandKinds kinds_;
};

// `x`: the variable's own cell (or `this`, a field, a method reference). No children.
// Text "GetValue|" + name.
class VKS_Expression_GetValue final : public VKS_ExpressionBase, public IVKS_LambdaParam {
public:
    explicit VKS_Expression_GetValue(VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                     int32_t lend = 0)
        : VKS_ExpressionBase(tbegin, tend, lbegin, lend), value_name(name), isThis_(name == nodes::ThisSymbol()) {
        nodeKind_ = VKS_NodeKind::GetValue;
    }
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    bool EvalTemp(VKS_Content& content, VKS_TypedValue& out) override;
    String ToString() const override;
    // As a lambda parameter (`x => ...`): the name, no type.
    VKS_Symbol LambdaParamName() const override { return value_name; }
    VKType* LambdaParamType() const override { return nullptr; }
    // The cell ComputeValue would answer when the name is a local variable or an instance
    // field of the running instance, without touching the stacks or its count; null otherwise
    // (then ComputeValue decides). For operators that read it at once. Defined in VKS_NodeUtil.h.
    inline VKS_ContentValue* Peek(VKS_Content& content) const;

    const VKS_Symbol value_name;

private:
    const bool isThis_;   // "this" is never a local variable
    nodes::SlotHint hint_;
    mutable SType::FieldSiteCache field_;
};

// `x = e`: [0] the new value. Answers null. Text "SetValue|" + name + "=".
class VKS_Expression_SetValue final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_SetValue(VKS_Symbol name, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                     int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), value_name(name) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const VKS_Symbol value_name;

private:
    nodes::OperandKinds kinds_;
    nodes::SlotHint hint_;
    SType::FieldSiteCache field_;
    VKS_IntProgramSlot program_;   // of the value, when it is an int expression
};

// `if (cond) A else B`: [0] condition, [1] then-branch, [2] else-branch when written.
class VKS_Expression_LoopIf final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_LoopIf() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("If|"); }
};

// The fast rounds of a for or while loop: the int loop, else the number loop. `at` is the
// statement they stopped at, where the nodes carry on.
struct VKS_FastLoops {
    VKS_IntLoop::Stop Run(IVKS_Expression* loop, VKS_Content& content, std::size_t& at);
    VKS_BuiltOnce<VKS_IntLoop> ints;
    VKS_BuiltOnce<VKS_NumLoop> numbers;   // tried when the int loop does not run
};

// `for (init; cond; step) body`: [0] init, [1] cond, [2] step (each may be null), [3] body.
class VKS_Expression_LoopFor final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_LoopFor() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("For|"); }

private:
    VKS_FastLoops fast_;
};

// The parts of a for loop (init, condition, step, body) or a while loop (condition, body),
// null where not written; false for any other node.
struct VKS_LoopParts {
    IVKS_Expression *init = nullptr, *cond = nullptr, *step = nullptr, *body = nullptr;
};
bool LoopPartsOf(IVKS_Expression* e, VKS_LoopParts& out);

// `foreach (T x in e) body`: [0] the loop variable's VKS_Expression_Define (no initialiser),
// [1] the collection, [2] body.
class VKS_Expression_LoopForEach final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_LoopForEach() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("ForEach|"); }

private:
    VKS_BuiltOnce<VKS_IntLoop> intLoop_;
};

// `while (cond) body`: [0] condition, [1] body.
class VKS_Expression_LoopWhile final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_LoopWhile() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("While|"); }

private:
    VKS_FastLoops fast_;
};

// `do body while (cond)`: [0] body, [1] condition.
class VKS_Expression_LoopDowhile final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_LoopDowhile() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("Do{}While|"); }
};

// `break`: a new cell with breakBlock 2. No children.
class VKS_Expression_LoopBreak final : public VKS_ExpressionBase {
public:
    explicit VKS_Expression_LoopBreak(int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0, int32_t lend = 0)
        : VKS_ExpressionBase(tbegin, tend, lbegin, lend) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("break;"); }
};

// `continue`: a new cell with breakBlock 1. No children.
class VKS_Expression_LoopContinue final : public VKS_ExpressionBase {
public:
    explicit VKS_Expression_LoopContinue(int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0, int32_t lend = 0)
        : VKS_ExpressionBase(tbegin, tend, lbegin, lend) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("continue;"); }
};

// `return e` / `return`: [0] the returned value when written; a new cell with breakBlock 10.
class VKS_Expression_LoopReturn final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_LoopReturn() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("return|"); }

private:
    nodes::OperandKinds kinds_;
};

// `try {..} catch (T e) {..} ...`: [0] the try body; for the k-th clause (k from 1)
// [2k-1] its VKS_Expression_Define (no initialiser) and [2k] its body. Answers null always.
class VKS_Expression_LoopTry final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_LoopTry() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("Try|"); }
};

// `throw e`: [0] the thrown value (no child when nothing follows `throw`).
class VKS_Expression_Throw final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_Throw() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("throw|"); }
};

}  // namespace gs
