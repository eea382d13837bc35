#pragma once
// Operator nodes: arithmetic, && and ||, comparisons, the conditional, ! and unary minus,
// x++ / x--, the compound assignments, `is` and the conversions. The arithmetic itself
// belongs to the script type of the left operand; the nodes pick which operand runs when
// and where the result goes. Constructors take the node's own fields, then the token and
// line range (tokenBegin, tokenEnd, lineBegin, lineEnd).
#include <atomic>
#include <cstdint>

#include "script/IVKS_Type.h"
#include "script/VKS_IntProgram.h"
#include "script/VKS_NumProgram.h"
#include "script/VKS_Nodes_Flow.h"

namespace gs {

class VKType;

// `a + b`, `a - b`, `a * b`, `a / b`, `a % b`: [0] left, [1] right.
// Text "Math2Value|a" + mathop + "b".
class VKS_Expression_Math2Value final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_Math2Value(char16_t op, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                       int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), mathop(op) {
        answersFresh_ = true;
    }
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    bool EvalTemp(VKS_Content& content, VKS_TypedValue& out) override;
    String ToString() const override;

    const char16_t mathop;

private:
    bool EvalNodes(VKS_Content& content, VKS_TypedValue& out);
    nodes::OperandKinds kinds_;
    VKS_IntProgramSlot program_;
    VKS_BuiltOnce<VKS_NumProgram> numeric_;   // tried when the int program has no answer
};

// `a && b` (mathop '&') and `a || b` (mathop '|'): [0] left, [1] right; the right side runs
// only when the left does not decide. Text "Math2ValueAndOr|a" + mathop + "b".
class VKS_Expression_Math2ValueAndOr final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_Math2ValueAndOr(char16_t op, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                            int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), mathop(op) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const char16_t mathop;

private:
    bool Operand(VKS_Content& content, std::size_t i);
    // Per operand: -1 not looked at yet, 0 a node to evaluate, 1 a literal read in place.
    std::atomic<int8_t> literal_[2] = {-1, -1};
};

// `<`, `<=`, `>`, `>=`, `==`, `!=`: [0] left, [1] right.
// Text "Math2ValueLogic|a" + logictoken name + "b".
class VKS_Expression_Math2ValueLogic final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_Math2ValueLogic(logictoken op, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                            int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), mathop(op) {
        nodeKind_ = VKS_NodeKind::Logic;
        answersFresh_ = true;
    }
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    bool EvalTemp(VKS_Content& content, VKS_TypedValue& out) override;
    String ToString() const override;
    // The comparison as a condition: its truth value without making the result cell.
    bool Test(VKS_Content& content);

    const logictoken mathop;

private:
    Value Compare(VKS_Content& content);
    nodes::OperandKinds kinds_;
    VKS_IntProgramSlot program_;
    VKS_BuiltOnce<VKS_NumProgram> numeric_;   // tried when the int program has no answer
};

// `cond ? a : b`: [0] condition, [1] when true, [2] when false. Answers the chosen child's
// own cell. Text "Math3Value|a?b:c".
class VKS_Expression_Math3Value final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_Math3Value() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("Math3Value|a?b:c"); }
};

// `!a`: [0] operand. Text "(!)|".
class VKS_Expression_NegativeLogic final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_NegativeLogic() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("(!)|"); }
};

// `-a` (a times the int -1): [0] operand. Text "(-)|".
class VKS_Expression_NegativeValue final : public VKS_ExpressionList {
public:
    using VKS_ExpressionList::VKS_ExpressionList;
    VKS_Expression_NegativeValue() : VKS_ExpressionList(0, 0, 0, 0) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override { return String("(-)|"); }

private:
    VKS_BuiltOnce<VKS_NumProgram> numeric_;
};

// x++ (mathop '+') and x-- (mathop '-') on a variable name; answers the variable's own cell
// after the update. No children. Text "MathSelfOp|" + name + mathop.
class VKS_Expression_SelfOp final : public VKS_ExpressionBase {
public:
    VKS_Expression_SelfOp(VKS_Symbol name, char16_t op, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                          int32_t lend = 0)
        : VKS_ExpressionBase(tbegin, tend, lbegin, lend), value_name(name), mathop(op) {
        nodeKind_ = VKS_NodeKind::SelfOp;
    }
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;
    // The update alone, its answer unused (a for loop's step): no counted reference to the
    // variable's cell is taken.
    void Step(VKS_Content& content);

    const VKS_Symbol value_name;
    const char16_t mathop;

private:
    nodes::SlotHint hint_;
};

// `t += v` and the other four (mathop the operator's first character): [0] target, [1] value.
// The result goes into the target's cell and, for a member, static member or indexed target,
// back through the member table. Answers null. Text "MathSelfOp|" + mathop.
class VKS_Expression_SelfOpWithValue final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_SelfOpWithValue(char16_t op, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                            int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), mathop(op) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    const char16_t mathop;

private:
    std::atomic<int8_t> targetKind_{-1};   // what the target is, looked at on the first run
    nodes::OperandKinds kinds_;
};

// `a is T`: [0] operand; true when the value converts to T. Text "convert<" + T's Name + ">".
class VKS_Expression_TypeCheck final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_TypeCheck(VKType* target, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                      int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), targettype(target) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    VKType* const targettype;
};

// (T)a and `a as T`: [0] operand; a cell of type T holding the converted value (null when it
// does not convert). Text "convert<" + T's Name + ">".
class VKS_Expression_TypeConvert final : public VKS_ExpressionList {
public:
    explicit VKS_Expression_TypeConvert(VKType* target, int32_t tbegin = 0, int32_t tend = 0, int32_t lbegin = 0,
                                        int32_t lend = 0)
        : VKS_ExpressionList(tbegin, tend, lbegin, lend), targettype(target) {}
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    String ToString() const override;

    VKType* const targettype;
};

}  // namespace gs
