#pragma once
// Helpers the node implementations share (not for use outside the node files).
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/IVKS_Environment.h"
#include "script/IVKS_Type.h"
#include "script/VKS_Content.h"
#include "script/VKS_Nodes_Flow.h"
#include "script/VKS_Nodes_Ops.h"
#include "script/VKS_Stop.h"
#include "script/VKS_Value.h"
#include "script/VKType.h"

namespace gs {

inline VKS_ContentValue* nodes::SlotHint::Find(const VKS_Content& content, VKS_Symbol name) const noexcept {
    return content.FindLocal(name, slot_);
}

inline VKS_ContentValue* VKS_Expression_GetValue::Peek(VKS_Content& content) const {
    if (isThis_) return nullptr;
    if (VKS_ContentValue* local = hint_.Find(content, value_name)) return local;
    // A field read can fail: once an error left this node on the stack, the node reports it.
    VKS_ContentValue* field = content.FindOwnField(value_name, field_);
    if (field && content.useDebug && !content.stackExpr().empty() && content.stackExpr().back() == this) return nullptr;
    return field;
}

}  // namespace gs

namespace gs::nodes {

// Identities the hot paths compare against, fetched once.
inline VKType* IntId() noexcept {
    static VKType* const id = CoreIds().Int32;
    return id;
}
inline VKType* BoolId() noexcept {
    static VKType* const id = CoreIds().Bool;
    return id;
}
inline VKType* VarId() noexcept {
    static VKType* const id = CoreIds().Var;
    return id;
}

// True when `node` is on top of the node stack: an error left it there, and its next run
// must refuse to start as InStack does.
inline bool LeftOnStack(const VKS_Content& content, const IVKS_Expression* node) noexcept {
    if (!content.useDebug) return false;
    const auto& s = content.stackExpr();
    return !s.empty() && s.back() == node;
}

// A child that must answer a cell: a missing child or a null answer is the null-reference
// error.
inline VKS_CellRef EvalCell(IVKS_Expression* e, VKS_Content& content) {
    if (!e) throw NullReferenceException();
    VKS_CellRef c = e->ComputeValue(content);
    if (!c) throw NullReferenceException();
    return c;
}

// The truth value of a condition: a boxed bool, whatever the cell's type says.
inline bool Truth(const VKS_TypedValue& c) {
    if (c.value.IsNull()) throw NullReferenceException();
    if (c.value.Kind() != ValueKind::Bool) throw InvalidCastException();
    return c.value.AsBool();
}
inline bool Truth(const VKS_ContentValue* c) {
    if (!c) throw NullReferenceException();
    return Truth(*c);
}

inline bool EvalTruth(IVKS_Expression* e, VKS_Content& content) {
    if (!e) throw NullReferenceException();
    // A comparison as condition needs no result cell.
    if (e->nodeKind() == VKS_NodeKind::Logic)
        return static_cast<VKS_Expression_Math2ValueLogic*>(e)->Test(content);
    VKS_CellRef c = e->ComputeValue(content);
    return Truth(c.Get());
}

// ---- operands read in place ----
// Evaluating a literal makes a new cell and reading a variable takes a counted reference;
// an operator that only reads its operand at once can skip both. What that saves cannot be
// told apart from the evaluation: the literal's type and value, the variable's own cell.

// What an operand is: a node to run (its answer kept as a cell), a literal, a local
// variable, or a node whose answer is fresh (read from a temporary, no cell made). kOpQuiet
// marks an operand whose evaluation never changes the context's variable table, so a
// variable's cell read before it is still the variable's cell after it.
enum : int8_t { kOpNode = 0, kOpLiteral = 1, kOpLocal = 2, kOpFresh = 3, kOpKindMask = 3, kOpQuiet = 4 };

// True when evaluating `e` cannot define or remove variables of the context it runs on: it
// is made of literals, variable reads and operators only.
inline bool IsQuiet(IVKS_Expression* e, int depth = 0) {
    if (!e) return true;
    if (e->nodeKind() == VKS_NodeKind::GetValue || dynamic_cast<IVKS_Value*>(e)) return true;
    if (!e->answersFresh() || depth > 32) return false;
    if (VKS_ExprList* list = e->listParam())
        for (const VKS_ExprPtr& c : *list)
            if (!IsQuiet(c.get(), depth + 1)) return false;
    return true;
}

// First run: what operand i is; a literal gets its cell.
[[gnu::noinline]] inline int8_t ClassifyOperand(nodes::OperandKinds& kinds, int i, IVKS_Expression* e) {
    int8_t k;
    if (!e) {
        k = kOpNode;
    } else if (auto* lit = dynamic_cast<IVKS_Value*>(e)) {
        VKS_ContentValue* cell = new VKS_ContentValue(lit->type(), lit->value());
        cell->Retain();
        VKS_ContentValue* expected = nullptr;
        if (!kinds.lit[i].compare_exchange_strong(expected, cell, std::memory_order_acq_rel)) cell->Release();
        k = kOpLiteral;
    } else if (e->nodeKind() == VKS_NodeKind::GetValue) {
        k = kOpLocal;
    } else {
        k = e->answersFresh() ? kOpFresh : kOpNode;
    }
    if (IsQuiet(e)) k |= kOpQuiet;
    kinds.k[i].store(k, std::memory_order_release);
    return k;
}

inline int8_t OperandKind(nodes::OperandKinds& kinds, int i, IVKS_Expression* e) {
    int8_t k = kinds.k[i].load(std::memory_order_acquire);
    return k >= 0 ? k : ClassifyOperand(kinds, i, e);
}

// One operand as an operator reads it: a literal's cell of the node's own, a variable's own
// cell, the fresh answer in a temporary, or the answered cell held. With `keepCell`, a
// variable's cell is held too, for a later operand that may change the table.
class OperandValue {
public:
    const VKS_TypedValue& operator*() const noexcept { return *p_; }
    const VKS_TypedValue* operator->() const noexcept { return p_; }

    [[gnu::always_inline]] void Read(nodes::OperandKinds& kinds, int i, int8_t kind, IVKS_Expression* e,
                                     VKS_Content& content, bool keepCell) {
        switch (kind & kOpKindMask) {
            case kOpLiteral:
                if ((p_ = kinds.lit[i].load(std::memory_order_acquire))) return;
                break;
            case kOpLocal:
                if (VKS_ContentValue* c = static_cast<VKS_Expression_GetValue*>(e)->Peek(content)) {
                    if (keepCell) held_ = VKS_CellRef(c);
                    p_ = c;
                    return;
                }
                break;
            case kOpFresh:
                if (!e->EvalTemp(content, temp_)) throw NullReferenceException();
                p_ = &temp_;
                return;
        }
        held_ = EvalCell(e, content);
        p_ = held_.Get();
    }
    void Read(nodes::OperandKinds& kinds, int i, IVKS_Expression* e, VKS_Content& content) {
        Read(kinds, i, OperandKind(kinds, i, e), e, content, false);
    }

private:
    const VKS_TypedValue* p_ = nullptr;
    VKS_TypedValue temp_;
    VKS_CellRef held_;
};

// Left then right. The left variable's cell is read at the operator's use, as its answered
// cell would be; it is held only when the right side may change the variable table.
[[gnu::always_inline]] inline void ReadOperands(nodes::OperandKinds& kinds, IVKS_Expression* a, IVKS_Expression* b,
                                                VKS_Content& content, OperandValue& l, OperandValue& r) {
    int8_t ka = OperandKind(kinds, 0, a);
    int8_t kb = OperandKind(kinds, 1, b);
    l.Read(kinds, 0, ka, a, content, !(kb & kOpQuiet));
    r.Read(kinds, 1, kb, b, content, false);
}

// An operand whose answered cell may be taken over for the result (see TakeTemp).
class Operand {
public:
    const VKS_ContentValue& operator*() const noexcept { return *cell_; }
    const VKS_ContentValue* operator->() const noexcept { return cell_; }

    // Operand i of a node: a literal or a local variable without running the node; false
    // when the node must run.
    bool TryPeek(nodes::OperandKinds& kinds, int i, int8_t kind, IVKS_Expression* e, VKS_Content& content) {
        if (kind == kOpLiteral) {
            cell_ = kinds.lit[i].load(std::memory_order_acquire);
            return cell_ != nullptr;
        }
        if (kind == kOpLocal) {
            if (VKS_ContentValue* c = static_cast<VKS_Expression_GetValue*>(e)->Peek(content)) {
                cell_ = c;
                return true;
            }
        }
        return false;
    }
    void Eval(IVKS_Expression* e, VKS_Content& content) {
        held_ = EvalCell(e, content);
        cell_ = held_.Get();
    }
    void Read(nodes::OperandKinds& kinds, int i, IVKS_Expression* e, VKS_Content& content) {
        if (!TryPeek(kinds, i, OperandKind(kinds, i, e) & kOpKindMask, e, content)) Eval(e, content);
    }
    // The answered cell when nothing but this operand holds it (a temporary such as another
    // operator's result): it may carry the result instead of a new cell. Only after every
    // read of the operands.
    VKS_CellRef TakeTemp() noexcept {
        if (held_ && held_->RefCount() == 1) return std::move(held_);
        return VKS_CellRef();
    }

private:
    VKS_CellRef held_;
    const VKS_ContentValue* cell_ = nullptr;
};

// A branch or loop body: a block opens its own scope; any other node runs in one made here.
inline VKS_CellRef RunBody(IVKS_Expression* body, VKS_Content& content) {
    VKS_CheckStop();
    if (body->nodeKind() == VKS_NodeKind::Block) return body->ComputeValue(content);
    VKS_ScopeFrame scope(content);
    VKS_CellRef r = body->ComputeValue(content);
    scope.Done();
    return r;
}

// A loop's condition, body and step, looked at once before the first round rather than in
// every round; each runs as EvalTruth / RunBody / a plain evaluation would.
class LoopCond {
public:
    explicit LoopCond(IVKS_Expression* e) noexcept
        : e_(e),
          test_(e && e->nodeKind() == VKS_NodeKind::Logic
                    ? static_cast<VKS_Expression_Math2ValueLogic*>(e)
                    : nullptr) {}
    bool operator()(VKS_Content& content) const {
        VKS_CheckStop();
        if (test_) return test_->Test(content);
        if (!e_) throw NullReferenceException();
        VKS_CellRef c = e_->ComputeValue(content);
        return Truth(c.Get());
    }

private:
    IVKS_Expression* e_;
    VKS_Expression_Math2ValueLogic* test_;
};

class LoopBody {
public:
    // `e` is not null.
    explicit LoopBody(IVKS_Expression* e) noexcept : e_(e), block_(e->nodeKind() == VKS_NodeKind::Block) {}
    VKS_CellRef operator()(VKS_Content& content) const {
        VKS_CheckStop();
        if (block_) return e_->ComputeValue(content);
        VKS_ScopeFrame scope(content);
        VKS_CellRef r = e_->ComputeValue(content);
        scope.Done();
        return r;
    }
    // The rest of one round, from statement `first` of a block body (a lone statement is 0).
    VKS_CellRef From(VKS_Content& content, std::size_t first) const {
        if (block_) return static_cast<VKS_Expression_Block*>(e_)->ComputeFrom(content, first);
        return (*this)(content);
    }

private:
    IVKS_Expression* e_;
    bool block_;
};

// A for loop's step: x++ / x-- updates in place without answering the variable's cell.
class LoopStep {
public:
    explicit LoopStep(IVKS_Expression* e) noexcept
        : e_(e),
          self_(e && e->nodeKind() == VKS_NodeKind::SelfOp ? static_cast<VKS_Expression_SelfOp*>(e) : nullptr) {}
    void operator()(VKS_Content& content) const {
        if (self_) self_->Step(content);
        else if (e_) e_->ComputeValue(content);
    }

private:
    IVKS_Expression* e_;
    VKS_Expression_SelfOp* self_;
};

inline IVKS_Environment& Env(VKS_Content& content) {
    if (!content.environment) throw NullReferenceException();
    return *content.environment;
}

// The script type of a cell's identity (the null type for none); never null.
inline IVKS_Type& ScriptType(VKS_Content& content, VKType* t) {
    IVKS_Type* st = Env(content).GetType(t);
    if (!st) throw NullReferenceException();
    return *st;
}

// The member table of a script type; a type without one supports no member operation.
inline IVKS_TypeFunction& Table(IVKS_Type& t) {
    IVKS_TypeFunction* f = t.function();
    if (!f) throw NotImplementedException();
    return *f;
}

// Argument lists come from a per-thread pool, so a call allocates nothing once the pool
// is warm. Re-entrant calls simply take further lists.
class ArgList {
public:
    ArgList() {
        auto& pool = Pool();
        if (pool.empty()) {
            list_ = new VKS_CellList();
        } else {
            list_ = pool.back();
            pool.pop_back();
        }
    }
    ~ArgList() {
        list_->clear();
        auto& pool = Pool();
        if (list_->capacity() <= 64 && pool.size() < 256) pool.push_back(list_);
        else delete list_;
    }
    ArgList(const ArgList&) = delete;
    ArgList& operator=(const ArgList&) = delete;

    VKS_CellList& operator*() noexcept { return *list_; }
    VKS_CellList* operator->() noexcept { return list_; }
    VKS_CellList* get() noexcept { return list_; }

private:
    struct Holder {
        std::vector<VKS_CellList*> lists;
        ~Holder() {
            for (VKS_CellList* l : lists) delete l;
        }
    };
    static std::vector<VKS_CellList*>& Pool() {
        thread_local Holder h;
        return h.lists;
    }
    VKS_CellList* list_;
};

// Evaluates children [from, end) into `out`, in order; a child answering nothing gives a
// null entry.
inline void EvalArgs(const VKS_ExprList& list, std::size_t from, VKS_Content& content, VKS_CellList& out) {
    out.reserve(list.size() > from ? list.size() - from : 0);
    for (std::size_t i = from; i < list.size(); ++i) {
        IVKS_Expression* e = list[i].get();
        out.push_back(e ? e->ComputeValue(content) : VKS_CellRef());
    }
}

// Trees as deep as a long operator run or else-if chain are evaluated by one native call
// level per tree level; near the end of the thread's stack the evaluation fails as an error
// instead of overflowing it.
namespace detail {
extern thread_local std::uintptr_t stackFloor;
std::uintptr_t FindStackFloor() noexcept;
[[noreturn]] void StackTooDeep(const IVKS_Expression& node);
}  // namespace detail
[[gnu::always_inline]] inline void CheckStack(const IVKS_Expression& node) {
    std::uintptr_t floor = detail::stackFloor;
    if (!floor) [[unlikely]] floor = detail::FindStackFloor();
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < floor) [[unlikely]] detail::StackTooDeep(node);
}

// Nested script calls on one thread. A runaway recursion would otherwise overflow the
// native stack and take the process down; past the limit the call fails as an error.
constexpr int kMaxCallDepth = 1000;

class CallDepth {
public:
    explicit CallDepth(const IVKS_Expression& node) {
        int& d = Depth();
        if (d >= kMaxCallDepth) throw Exception(String("调用嵌套过深:") + node.ToString());
        ++d;
    }
    ~CallDepth() { --Depth(); }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;
    static int& Depth() noexcept {
        thread_local int depth = 0;
        return depth;
    }
};

inline String IntText(int64_t v) { return Value(v).ToString(); }
inline String CharText(char16_t c) { return String(std::u16string_view(&c, 1)); }

}  // namespace gs::nodes
