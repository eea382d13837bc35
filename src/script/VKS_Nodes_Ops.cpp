/*
 * Evaluates the operator nodes: arithmetic, logic, comparisons, conditional, negation, increments,
 * compound assignment, type test and cast. Where a node has them, an int program and then a number
 * program are tried before its children are run. On the node route, helpers handle int pairs and
 * then floating pairs, and the left operand's script type takes the rest and reports failures.
 * Each quick route answers false without touching the result, so the next one can start from
 * scratch. Results come back as cells or through a VKS_TypedValue, which saves making a cell,
 * while assignments write into the target's cell.
 */
#include "script/VKS_Nodes_Ops.h"

#include <cstdint>
#include <limits>

#include "script/NumericTypeUtils.h"
#include "script/VKS_NodeUtil.h"
#include "script/VKS_Nodes_Call.h"
#include "script/VKType.h"

namespace gs {

using namespace nodes;

namespace {

String TypeName(VKType* t) { return t ? t->Name() : String(); }

// Both cells hold a plain int: the case the int type computes exactly, done here without
// the type lookup. Anything else (overflow, division by zero, other types) takes the
// general way through the left type, which also reports the failures.
inline bool BothInt(const VKS_TypedValue& l, const VKS_TypedValue& r) noexcept {
    // Both the cell's type and the kind of its stored value are tested, because callers go on to
    // AsInt32 on the strength of this answer alone.
    VKType* i = IntId();
    return l.type == i && r.type == i && l.value.Kind() == ValueKind::Int32 && r.value.Kind() == ValueKind::Int32;
}

// Operands arrive as 64-bit numbers so that a result outside the int range can be noticed:
// 2147483647 + 1 is 2147483648 here, not a wrapped value. `out` is written only on success.
inline bool IntMath(char16_t op, int64_t a, int64_t b, int32_t& out) noexcept {
    VKS_IntOp code;
    int64_t r;
    if (!VKS_IntOpOf(op, code) || !VKS_IntApply(code, a, b, r)) return false;
    out = static_cast<int32_t>(r);
    return true;
}

// Comparisons go through the same operator table as arithmetic and come back as a number, where
// nonzero means true. False as the return value means not handled, which is separate from the
// outcome in `out`.
inline bool IntLogic(logictoken op, int32_t a, int32_t b, bool& out) noexcept {
    VKS_IntOp code;
    int64_t r;
    if (!VKS_IntOpOf(op, code) || !VKS_IntApply(code, a, b, r)) return false;
    out = r != 0;
    return true;
}

// Two numbers, one a double or float: the short-decimal route of the number types, without
// the type lookup; false leaves it to the left type, which also reports every failure.
inline bool FloatMath(char16_t op, const VKS_TypedValue& l, const VKS_TypedValue& r, VKS_TypedValue& out) noexcept {
    int rank;
    Value v;
    // The helper works on type ranks, not on VKType pointers, and reports the rank of the result,
    // which becomes the result's type below. On refusal `out` is untouched.
    if (!NumericTypeUtils::FastMath2(NumericTypeUtils::RankOf(l.type), NumericTypeUtils::RankOf(r.type), op, l.value,
                                     r.value, v, rank))
        return false;
    out.type = NumericTypeUtils::IdOf(rank);
    out.value = v;
    return true;
}

inline bool FloatLogic(logictoken op, const VKS_TypedValue& l, const VKS_TypedValue& r, bool& out) noexcept {
    int c;
    // The comparison yields an ordering in `c`, and LogicOf turns it into the answer for this
    // operator. If either step declines, the whole comparison is left to the left operand's type.
    return NumericTypeUtils::FastCompare(NumericTypeUtils::RankOf(l.type), NumericTypeUtils::RankOf(r.type), l.value,
                                         r.value, c) &&
           NumericTypeUtils::LogicOf(op, c, out);
}

// left op right by the left cell's type, without the conversion back.
inline Value Arith(VKS_Content& content, char16_t op, const VKS_TypedValue& l, const VKS_TypedValue& r,
                   VKType*& rt) {
    // The left operand's type decides how the operation is done, and `rt` receives the type of the
    // result. Callers must therefore read `rt` only after this call.
    return ScriptType(content, l.type).Math2Value(content, op, l.value, r, rt);
}

}  // namespace

// ---- arithmetic ----

String VKS_Expression_Math2Value::ToString() const {
    return String("Math2Value|a") + CharText(mathop) + String("b");
}

// Tries the int program, then the number program, then the nodes. A program that declines leaves
// the full evaluation, including any error, to the next route.
bool VKS_Expression_Math2Value::EvalTemp(VKS_Content& content, VKS_TypedValue& out) {
    if (const VKS_IntProgram* p = program_.Get(this)) {
        int32_t v;
        if (p->Run(content, v)) {
            out.type = IntId();
            out.value.SetInt32(v);
            return true;
        }
    }
    if (const VKS_NumProgram* p = numeric_.Get(this); p && p->Run(content, out)) return true;
    return EvalNodes(content, out);
}

bool VKS_Expression_Math2Value::EvalNodes(VKS_Content& content, VKS_TypedValue& out) {
    // A long run such as a + b + c + d nests one node per operator and recurses once for each, so
    // the stack is tested before the operands are read.
    CheckStack(*this);
    VKS_NodeFrame frame(content, this);
    OperandValue l, r;
    ReadOperands(kinds_, child(0), child(1), content, l, r);
    int32_t fast;
    // For 2147483647 + 1 both operands are ints but IntMath refuses the result; FloatMath needs a
    // double or float and declines as well, so the int type's own Math2Value decides what happens.
    if (BothInt(*l, *r) && IntMath(mathop, l->value.AsInt32(), r->value.AsInt32(), fast)) {
        out.type = IntId();
        out.value.SetInt32(fast);
    } else if (!FloatMath(mathop, *l, *r, out)) {
        VKType* rt = nullptr;
        // Computed into a local first, so `out` is still unchanged if the type throws.
        Value v = Arith(content, mathop, *l, *r, rt);
        out.type = rt;
        out.value = std::move(v);
    }
    frame.Done();
    return true;
}

// When the int program succeeds, its number goes directly into a new cell. Otherwise EvalTemp
// works out type and value, and the cell is made only at the end.
VKS_CellRef VKS_Expression_Math2Value::ComputeValue(VKS_Content& content) {
    if (const VKS_IntProgram* p = program_.Get(this)) {
        int32_t v;
        if (p->Run(content, v)) return VKS_ContentValue::New(IntId(), Value(v));
    }
    VKS_TypedValue t;
    EvalTemp(content, t);
    return VKS_ContentValue::New(t.type, std::move(t.value));
}

// ---- && and || ----

String VKS_Expression_Math2ValueAndOr::ToString() const {
    return String("Math2ValueAndOr|a") + CharText(mathop) + String("b");
}

// Gives operand `i` as a bool. Whether the child is a literal is found out once and remembered in
// literal_, where a negative value means not looked at yet.
bool VKS_Expression_Math2ValueAndOr::Operand(VKS_Content& content, std::size_t i) {
    IVKS_Expression* e = child(i);
    if (!e) throw NullReferenceException();
    int8_t kind = literal_[i].load(std::memory_order_relaxed);
    if (kind < 0) {
        kind = dynamic_cast<IVKS_Value*>(e) ? 1 : 0;
        // Relaxed order is enough: threads that get here together work out the same answer from
        // the same child, so it doesn't matter whose store lands last.
        literal_[i].store(kind, std::memory_order_relaxed);
    }
    if (kind == 1) {
        // A literal is read in place instead of making a cell of it.
        const Value& v = static_cast<IVKS_Value*>(e)->value();
        // A literal skips the Truth call below, so a null or a value that isn't bool has to be
        // refused here.
        if (v.IsNull()) throw NullReferenceException();
        if (v.Kind() != ValueKind::Bool) throw InvalidCastException();
        return v.AsBool();
    }
    VKS_CellRef c = e->ComputeValue(content);
    return Truth(c.Get());
}

VKS_CellRef VKS_Expression_Math2ValueAndOr::ComputeValue(VKS_Content& content) {
    CheckStack(*this);
    VKS_NodeFrame frame(content, this);
    bool left = Operand(content, 0);
    bool result;
    // The operator is held as one character: '|' means ||, and anything else is treated as &&. The
    // right operand runs only when the left one hasn't settled the result, so in `false && f()`
    // the call is never made.
    if (mathop == u'|') result = left || Operand(content, 1);
    else result = left && Operand(content, 1);
    VKS_CellRef out = VKS_ContentValue::New(BoolId(), Value(result));
    frame.Done();
    return out;
}

// ---- comparisons ----

String VKS_Expression_Math2ValueLogic::ToString() const {
    return String("Math2ValueLogic|a") + LogicTokenName(mathop) + String("b");
}

// Shared by ComputeValue, EvalTemp and Test, which open the frame around it. The answer is a bool
// value, or a null Value for an order comparison against an untyped null, so callers must be ready
// for both.
Value VKS_Expression_Math2ValueLogic::Compare(VKS_Content& content) {
    CheckStack(*this);
    OperandValue l, r;
    ReadOperands(kinds_, child(0), child(1), content, l, r);
    VKType* boolId = BoolId();
    Value result;
    bool b = false;
    if (BothInt(*l, *r) && IntLogic(mathop, l->value.AsInt32(), r->value.AsInt32(), b)) {
        result = Value(b);
    } else if (FloatLogic(mathop, *l, *r, b)) {
        result = Value(b);
    } else if (l->type && r->type) {
        // Two bools support only equality. `x` says whether they differ: for true and false it is
        // true, so != gives true and == gives false.
        if (l->type == boolId && r->type == boolId) {
            if (mathop == logictoken::equal || mathop == logictoken::not_equal) {
                bool x = Truth(*l) != Truth(*r);
                result = Value(mathop == logictoken::not_equal ? x : !x);
            } else {
                throw Exception(String("bool 不支持此运算符"));
            }
        } else {
            // Reached by pairs the quick routes declined, such as two strings; the left operand's
            // type defines the comparison or reports that it has none.
            result = Value(ScriptType(content, l->type).MathLogic(content, mathop, l->value, *r));
        }
    } else if (mathop == logictoken::equal || mathop == logictoken::not_equal) {
        // The null literal on either side: identity of the two values.
        bool same = l->value.ReferenceEquals(r->value);
        // Used when at least one side has no type, so no script type is there to ask.
        result = Value(mathop == logictoken::equal ? same : !same);
    }
    // An order comparison with the null literal has no value at all.
    return result;
}

VKS_CellRef VKS_Expression_Math2ValueLogic::ComputeValue(VKS_Content& content) {
    if (const VKS_IntProgram* p = program_.Get(this)) {
        int32_t v;
        if (p->Run(content, v)) return VKS_ContentValue::New(BoolId(), Value(v != 0));
    }
    // The number program is asked only after the int program has declined, and both come before
    // the frame is opened, so a quick result never touches the node stack.
    if (VKS_TypedValue t; numeric_.Get(this) && numeric_.Get(this)->Run(content, t))
        return VKS_ContentValue::New(BoolId(), std::move(t.value));
    VKS_NodeFrame frame(content, this);
    VKS_CellRef out = VKS_ContentValue::New(BoolId(), Compare(content));
    frame.Done();
    return out;
}

bool VKS_Expression_Math2ValueLogic::EvalTemp(VKS_Content& content, VKS_TypedValue& out) {
    if (const VKS_IntProgram* p = program_.Get(this)) {
        int32_t v;
        if (p->Run(content, v)) {
            out.type = BoolId();
            out.value = Value(v != 0);
            return true;
        }
    }
    if (const VKS_NumProgram* p = numeric_.Get(this); p && p->Run(content, out)) return true;
    VKS_NodeFrame frame(content, this);
    out.value = Compare(content);
    // The type is bool even when Compare gave no value, so a reader can't conclude from the type
    // alone that a value is present.
    out.type = BoolId();
    frame.Done();
    return true;
}

// Gives conditions a plain bool without making a cell, by the same routes and in the same order as
// EvalTemp.
bool VKS_Expression_Math2ValueLogic::Test(VKS_Content& content) {
    if (const VKS_IntProgram* p = program_.Get(this)) {
        int32_t v;
        if (p->Run(content, v)) return v != 0;
    }
    if (VKS_TypedValue t; numeric_.Get(this) && numeric_.Get(this)->Run(content, t)) return t.value.AsBool();
    VKS_NodeFrame frame(content, this);
    // For an order comparison with null this holds a null Value. ComputeValue would wrap that in a
    // cell, but a condition needs a real answer, so the test below throws.
    Value v = Compare(content);
    frame.Done();
    // What the condition would make of the bool cell.
    if (v.IsNull()) throw NullReferenceException();
    return v.AsBool();
}

// ---- conditional, !, unary minus ----

VKS_CellRef VKS_Expression_Math3Value::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef k = EvalCell(child(0), content);
    // The condition's type must be bool itself; numbers or objects aren't taken as true or false.
    if (k->type != BoolId()) throw Exception(String("三元表达式要求条件为bool型"));
    IVKS_Expression* chosen = Truth(k.Get()) ? child(1) : child(2);
    if (!chosen) throw NullReferenceException();
    // Only the chosen side is evaluated, and its cell is handed on as it is. For `c ? a : b` that
    // can be the variable's own cell, not a copy.
    VKS_CellRef out = chosen->ComputeValue(content);
    frame.Done();
    return out;
}

VKS_CellRef VKS_Expression_NegativeLogic::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef v = EvalCell(child(0), content);
    // The result goes into a new cell, because `v` may be a variable's own cell and must keep its
    // value. Its type is taken over from the operand.
    VKS_CellRef out = VKS_ContentValue::New(v->type, Value(!Truth(v.Get())));
    frame.Done();
    return out;
}

VKS_CellRef VKS_Expression_NegativeValue::ComputeValue(VKS_Content& content) {
    if (VKS_TypedValue t; numeric_.Get(this) && numeric_.Get(this)->Run(content, t))
        return VKS_ContentValue::New(t.type, std::move(t.value));
    VKS_NodeFrame frame(content, this);
    VKS_CellRef v = EvalCell(child(0), content);
    VKS_CellRef out;
    // The smallest int is left out because its negation, 2147483648, doesn't fit in an int. It
    // goes on to the multiplication by minus one below, where the int type handles the overflow.
    if (v->type == IntId() && v->value.Kind() == ValueKind::Int32 &&
        v->value.AsInt32() != std::numeric_limits<int32_t>::min()) {
        out = VKS_ContentValue::New(IntId(), Value(static_cast<int32_t>(-v->value.AsInt32())));
    } else if (VKS_TypedValue t; FloatMath(u'*', *v, *VKS_ContentValue::OneMinus(), t)) {
        out = VKS_ContentValue::New(t.type, std::move(t.value));
    } else {
        VKType* rt = nullptr;
        // Last resort for operands the quick routes declined: the operand's own type multiplies by
        // minus one, or reports that it can't.
        Value p = Arith(content, u'*', *v, *VKS_ContentValue::OneMinus(), rt);
        out = VKS_ContentValue::New(rt, std::move(p));
    }
    frame.Done();
    return out;
}

// ---- x++ / x-- ----

String VKS_Expression_SelfOp::ToString() const {
    return String("MathSelfOp|") + value_name.Text() + CharText(mathop);
}

VKS_CellRef VKS_Expression_SelfOp::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    // A local variable through the hint ("this" never is one), anything else by the context.
    VKS_ContentValue* local = hint_.Find(content, value_name);
    VKS_CellRef t = local ? VKS_CellRef(local) : content.Get(value_name);
    int32_t fast;
    // The constant cell One only supplies the int 1, so this really tests the variable. An
    // increment past the int range makes IntMath decline and takes the general way.
    if (BothInt(*t, *VKS_ContentValue::One()) && IntMath(mathop, t->value.AsInt32(), 1, fast)) {
        // Get answered the variable's (or field's) own cell, which is what Set would write.
        t->value = Value(fast);
    } else {
        IVKS_Type& type = ScriptType(content, t->type);
        VKType* ignored = nullptr;
        Value r = type.Math2Value(content, mathop, t->value, *VKS_ContentValue::One(), ignored);
        // The operation may yield another type than the variable's, so the result is converted
        // back before it is stored.
        r = type.ConvertTo(content, r, t->type);
        content.Set(value_name, r);
        // Read again after the Set, so the returned cell is the one the context now holds for the
        // name.
        t = content.Get(value_name);
    }
    frame.Done();
    return t;
}

// Same effect as ComputeValue for callers that don't use the result, such as a statement or a loop
// step. The quick way handles a local int whose new value still fits.
void VKS_Expression_SelfOp::Step(VKS_Content& content) {
    VKS_ContentValue* local = hint_.Find(content, value_name);
    int32_t fast;
    if (local && local->type == IntId() && local->value.Kind() == ValueKind::Int32 &&
        IntMath(mathop, local->value.AsInt32(), 1, fast) && !LeftOnStack(content, this)) {
        // Nothing here can fail, so the node never needs its stack entry.
        local->value.SetInt32(fast);
        return;
    }
    // Nothing has been written yet at this point, so the full version starts from the unchanged
    // variable: at 2147483647, x++ arrives here with x still at that value.
    ComputeValue(content);
}

// ---- compound assignment ----

String VKS_Expression_SelfOpWithValue::ToString() const { return String("MathSelfOp|") + CharText(mathop); }

namespace {

// Tells how the result gets back to the target. For kPlain, writing the cell is the whole
// assignment; the other kinds also go through a setter of the owning type.
enum TargetKind : int8_t { kUnknown = -1, kPlain = 0, kMember = 1, kStatic = 2, kIndex = 3 };

// Costs up to three dynamic casts, so the caller stores the answer in the node and asks only once.
TargetKind KindOf(IVKS_Expression* e) {
    if (dynamic_cast<VKS_Expression_MemberFind*>(e)) return kMember;
    if (dynamic_cast<VKS_Expression_StaticFind*>(e)) return kStatic;
    if (dynamic_cast<VKS_Expression_IndexFind*>(e)) return kIndex;
    return kPlain;
}

// res = l op r brought back to l's type.
Value Combine(VKS_Content& content, char16_t op, const VKS_ContentValue& l, const VKS_ContentValue& r) {
    int32_t fast;
    // Both operands and the result are ints here, so no conversion back is needed.
    if (BothInt(l, r) && IntMath(op, l.value.AsInt32(), r.value.AsInt32(), fast)) return Value(fast);
    if (VKS_TypedValue t; FloatMath(op, l, r, t)) {
        // Back to the target's type as its ConvertTo would: the result taken as a value of
        // the target's type (a kind that needs the general conversion goes the long way).
        Value back;
        const int target = NumericTypeUtils::RankOf(l.type);
        // If this conversion is refused or gives null, the floating result is dropped and the
        // operation is redone from `l` and `r`, which are still unchanged.
        if (NumericTypeUtils::FastConvert(target, t.value, target, back) && !back.IsNull()) return back;
    }
    IVKS_Type& type = ScriptType(content, l.type);
    VKType* ignored = nullptr;
    Value res = type.Math2Value(content, op, l.value, r, ignored);
    return type.ConvertTo(content, res, l.type);
}

}  // namespace

// Reads the target, evaluates the right side, combines the two and writes back, in that order. The
// right side therefore runs after the old value's cell was fetched.
VKS_CellRef VKS_Expression_SelfOpWithValue::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    IVKS_Expression* target = child(0);
    if (!target) throw NullReferenceException();
    auto kind = static_cast<TargetKind>(targetKind_.load(std::memory_order_relaxed));
    if (kind == kUnknown) {
        kind = KindOf(target);
        targetKind_.store(kind, std::memory_order_relaxed);
    }
    if (kind == kIndex) {
        // a[i] op= v: read and write the same element, a and i evaluated once.
        VKS_CellRef object, key;
        // Besides the element, Read hands back the object and key it evaluated, and the write
        // below reuses them. In `a[f()] += 1` the call to f therefore happens once.
        VKS_CellRef l = static_cast<VKS_Expression_IndexFind*>(target)->Read(content, object, key);
        if (!l) throw NullReferenceException();
        VKS_CellRef r = EvalCell(child(1), content);
        Value res = Combine(content, mathop, *l, *r);
        l->value = res;
        // Setting the cell isn't enough for an indexed target; the object's type must store the
        // value under the key as well.
        Table(ScriptType(content, object->type)).IndexSet(content, object->value, key->value, res);
        frame.Done();
        return nullptr;
    }
    VKS_CellRef l = EvalCell(target, content);
    Operand r;
    // Slot 1 of kinds_ is used because this is child 1; slot 0 belongs to the target, which is
    // read as a cell since it must be written.
    r.Read(kinds_, 1, child(1), content);
    Value res = Combine(content, mathop, *l, *r);
    // For a plain variable `l` is its own cell, so this line completes the assignment.
    l->value = res;
    if (kind == kMember) {
        auto* member = static_cast<VKS_Expression_MemberFind*>(target);
        IVKS_Expression* objExpr = member->child(0);
        VKS_CellRef obj = objExpr ? objExpr->ComputeValue(content) : VKS_CellRef();
        if (!obj) {
            String objText = objExpr ? objExpr->ToString() : String();
            // The message names the object expression, so a script author can see which part was
            // null.
            throw Exception(String("调用空对象的方法:") + objText + String(":") + ToString());
        }
        Table(ScriptType(content, obj->type)).MemberValueSet(content, obj->value, member->membername, res);
    } else if (kind == kStatic) {
        auto* st = static_cast<VKS_Expression_StaticFind*>(target);
        if (!st->type) throw NullReferenceException();
        // A static member belongs to the type named in the node, so no object is evaluated for it.
        Table(*st->type).StaticValueSet(content, st->staticmembername, res);
    }
    frame.Done();
    return nullptr;
}

// ---- is, casts ----

String VKS_Expression_TypeCheck::ToString() const { return String("convert<") + TypeName(targettype) + String(">"); }

VKS_CellRef VKS_Expression_TypeCheck::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef v = EvalCell(child(0), content);
    // The test is a trial conversion: the answer is true exactly when it gives a non-null value,
    // and an error thrown by the conversion passes through to the script.
    Value c = ScriptType(content, v->type).ConvertTo(content, v->value, targettype);
    VKS_CellRef out = VKS_ContentValue::New(BoolId(), Value(!c.IsNull()));
    frame.Done();
    return out;
}

String VKS_Expression_TypeConvert::ToString() const {
    return String("convert<") + TypeName(targettype) + String(">");
}

VKS_CellRef VKS_Expression_TypeConvert::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef v = EvalCell(child(0), content);
    Value c = ScriptType(content, v->type).ConvertTo(content, v->value, targettype);
    // The new cell carries the target type even when the converted value is null, so later
    // assignments and operators see the type named in the cast.
    VKS_CellRef out = VKS_ContentValue::New(targettype, std::move(c));
    frame.Done();
    return out;
}

}  // namespace gs
