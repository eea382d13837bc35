#pragma once
// An integer expression run without its nodes. Most arithmetic in scripts is on ints held
// in variables: `(i * j + j) % 7`, `n - 1`, `j < 2000`. An operator tree made only of int
// literals, variable reads, the arithmetic and comparison operators, an int list's Count
// and elements and Math's int Max, Min and Abs has no effect but its answer, so it can be
// tried as a flat program over plain integers: when every variable holds an int and no step
// leaves the int range or divides by zero, that is the answer the nodes would give.
// Otherwise nothing has happened yet and the nodes run as usual, which also reports every
// failure as they do. Int loops (VKS_IntLoop, below) run such programs over variables they
// look up once, and may call int lambdas from them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/reflect/Value.h"
#include "script/IVKS_Type.h"

namespace gs {

class IVKS_Expression;
class ListObject;
class SInstance;
class VKS_Expression_MemberFunction;
class VKS_Expression_Function;
class VKS_Expression_StaticFunction;
class VKS_IntFunction;
class VKS_Content;
class VKS_Expression_GetValue;

// The register of a variable a flat program reads: one per name (the same name is the same
// variable throughout), numbered from `base`; false once `max` are taken.
bool VKS_VariableRegister(std::vector<const VKS_Expression_GetValue*>& vars, const VKS_Expression_GetValue* var,
                          std::size_t max, uint8_t base, uint8_t& reg);

// Whether an error left one of a fast loop's nodes on the debug stack (or a node whose answer
// is still to be read): the nodes then run, so that they report it.
bool VKS_LoopNodesOnStack(VKS_Content& content, const std::vector<const IVKS_Expression*>& nodes);

// The int operators the fast paths compute, with the rules the nodes apply to two ints.
// Max, Min and Abs are Math's int overloads (Abs takes its one operand twice).
enum class VKS_IntOp : uint8_t { Add, Sub, Mul, Div, Mod, Max, Min, Abs, Less, LessEqual, More, MoreEqual, Equal, NotEqual };

// The operator of an arithmetic character ('+', '-', '*', '/', '%') or a comparison.
bool VKS_IntOpOf(char16_t op, VKS_IntOp& out) noexcept;
bool VKS_IntOpOf(logictoken op, VKS_IntOp& out) noexcept;
inline bool VKS_IntOpCompares(VKS_IntOp op) noexcept { return op >= VKS_IntOp::Less; }

// a op b for two values in the int range: false when the nodes would not answer an int
// (division by zero, a result outside the int range), else the int, or 0/1 for a comparison.
[[gnu::always_inline]] inline bool VKS_IntApply(VKS_IntOp op, int64_t a, int64_t b, int64_t& out) noexcept {
    switch (op) {
        case VKS_IntOp::Add: out = a + b; break;
        case VKS_IntOp::Sub: out = a - b; break;
        case VKS_IntOp::Mul: out = a * b; break;
        // Both sides are ints: the narrow division is the same and much faster; only
        // int.MinValue / -1 overflows it, and -1 is handled apart.
        case VKS_IntOp::Div:
            if (b == 0) return false;
            out = b == -1 ? -a : static_cast<int32_t>(a) / static_cast<int32_t>(b);
            break;
        case VKS_IntOp::Mod:
            if (b == 0) return false;
            out = b == -1 ? 0 : static_cast<int32_t>(a) % static_cast<int32_t>(b);
            break;
        case VKS_IntOp::Max: out = a > b ? a : b; break;
        case VKS_IntOp::Min: out = a < b ? a : b; break;
        case VKS_IntOp::Abs: out = a < 0 ? -a : a; break;   // int.MinValue has none
        case VKS_IntOp::Less: out = a < b; return true;
        case VKS_IntOp::LessEqual: out = a <= b; return true;
        case VKS_IntOp::More: out = a > b; return true;
        case VKS_IntOp::MoreEqual: out = a >= b; return true;
        case VKS_IntOp::Equal: out = a == b; return true;
        case VKS_IntOp::NotEqual: out = a != b; return true;
        default: return false;
    }
    return out >= INT32_MIN && out <= INT32_MAX;
}

class VKS_IntProgram {
public:
    // The program of the tree under `root`, or null when the tree is not of that shape.
    // With `leafToo`, a lone literal or variable is a program as well.
    static std::unique_ptr<VKS_IntProgram> Build(IVKS_Expression* root, bool leafToo = false);
    // The program of `left op right` for an arithmetic operator character.
    static std::unique_ptr<VKS_IntProgram> Build(char16_t op, IVKS_Expression* left, IVKS_Expression* right);

    // True with the answer (an int, or 0/1 for a comparison) when the fast rules hold.
    bool Run(VKS_Content& content, int32_t& out) const;

    // The same over variables looked up beforehand: variable i of the program is
    // cells[index(i)] of a table shared by several programs (see Bind), each known to hold
    // an int, and list j is lists[index(j)] of a second table, each an int list (IntList).
    bool RunOn(Value* const* cells, const ListObject* const* lists, int32_t& out) const {
        return RunOn(cells, lists, nullptr, 0, out);
    }
    // With calls of int lambdas held by variables (a loop's `f(x)`): forms[index(k)] is the
    // form call k runs, `depth` the call depth its calls run at.
    bool RunOn(Value* const* cells, const ListObject* const* lists, const VKS_IntFunction* const* forms, int depth,
               int32_t& out) const;
    // Gives every variable and list of the program its place in the tables, adding the
    // names they lack.
    void Bind(std::vector<const VKS_Expression_GetValue*>& table, std::vector<const VKS_Expression_GetValue*>& listTable,
              std::vector<const VKS_Expression_Function*>* callTable = nullptr);

    // The List<int> a variable's cell holds, read as its indexer and Count would read it
    // (the cell typed as the list's own type); null otherwise.
    static const ListObject* IntList(const VKS_ContentValue* cell) noexcept;

    // Whether the answer is a comparison's truth value rather than an int.
    bool IsComparison() const noexcept { return comparison_; }

private:
    // Registers: the literals first, then the variables (one per name), then step answers.
    // A step is an operator on two registers, a list's Count (left: the list) or a list's
    // element (left: the list, right: the register of the index).
    enum class Kind : uint8_t { Operator, Count, Item, Invoke };
    struct Step {
        VKS_IntOp code;
        uint8_t left, right, answer;
        Kind kind = Kind::Operator;
        uint8_t second = 0;   // Invoke: the register of the second argument, if any
        // For Math's Max, Min and Abs: the call site, whose kept overload must be the int one.
        const VKS_Expression_StaticFunction* site = nullptr;
    };
    bool EmitList(IVKS_Expression* e, uint8_t& list);
    [[gnu::noinline]] bool Special(const Step& s, int64_t* r, const ListObject* const* lists,
                                   const VKS_IntFunction* const* forms, int depth) const;
    bool AddStep(Step step, uint8_t& reg);
    bool Emit(IVKS_Expression* e, int depth, uint8_t& reg);
    bool EmitStep(VKS_IntOp code, IVKS_Expression* l, IVKS_Expression* r, int depth, uint8_t& reg);
    bool Finish(uint8_t top);
    template <class ReadVariables>
    bool Compute(ReadVariables&& read, const ListObject* const* lists, const VKS_IntFunction* const* forms, int depth,
                 int32_t& out) const;

    std::vector<int32_t> literals_;
    std::vector<const VKS_Expression_GetValue*> variables_;
    std::vector<uint8_t> bound_;   // variable i's index in the shared table
    std::vector<const VKS_Expression_GetValue*> lists_;   // variables holding int lists
    std::vector<uint8_t> boundLists_;
    std::vector<const VKS_Expression_Function*> invokes_;   // f(x) of a variable's int lambda
    std::vector<uint8_t> boundInvokes_;
    bool boundToTables_ = false;   // Bind has run: steps name the shared tables' places
    std::vector<Step> steps_;
    int32_t result_ = 0;           // register of the answer
    mutable std::atomic<uint32_t> misses_{0};   // runs in a row whose variables were no ints
    // A program of one plain operator on two leaves runs from these, without registers.
    struct Leaf {
        const VKS_Expression_GetValue* variable = nullptr;   // else the literal
        uint8_t cell = 0;                                    // after Bind: its place in the shared table
        int32_t literal = 0;
    };
    Leaf leaves_[2];
    bool single_ = false;
    bool comparison_ = false;
};

// A for loop over int variables: the condition a comparison program, the body and the
// step assignments and increments of int variables. Its variables are looked up once and
// stay the same cells for the whole loop, since nothing it runs can define or remove one;
// they are read and written in place. A statement that cannot be done so (a value leaves
// the int range, a division by zero) stops the fast loop before it has any effect, and the
// loop goes on from that statement through its nodes.
class VKS_IntLoop {
public:
    static std::unique_ptr<VKS_IntLoop> Build(IVKS_Expression* loop);

    enum class Stop : uint8_t { NotRun, Done, AtCondition, AtStatement, AtStep };
    // Where the loop stopped; `statement` is the body statement for AtStatement.
    Stop Run(VKS_Content& content, std::size_t& statement) const;
    // The rounds of a foreach over an int list from element `pos` on, each element stored
    // into the loop variable's cell `var` first. Done at the end of the list; AtStatement
    // with the element at `pos` stored and the body to go on from `statement`; NotRun with
    // the element at `pos` not stored yet (a changed list, an element that is no int, a
    // variable that is no int), for the nodes to take.
    Stop RunEach(VKS_Content& content, const ListObject& list, uint32_t version, VKS_ContentValue& var,
                 std::size_t& pos, std::size_t& statement) const;

private:
    struct Statement {
        std::unique_ptr<VKS_IntProgram> program;   // the new value; null for an increment
        int32_t delta = 0;                          // the increment
        uint8_t variable = 0;                       // the target's place in the table
        // obj.m(args), an int list's Add or a script method with an int form: `variable` is
        // the receiver's place among the calls' receivers, `args` the arguments.
        const VKS_Expression_MemberFunction* call = nullptr;
        std::vector<std::unique_ptr<VKS_IntProgram>> args;
    };
    // What one run of the loop works on, looked up at its start.
    struct Frame {
        Value* cells[32];
        ListObject* lists[32];
        SInstance* receivers[8];
        const VKS_IntFunction* methods[8];
        ListObject* appendTo[8];   // the list of a call that is an int list's Add
        const VKS_IntFunction* forms[8];   // the int lambdas the programs call
        int depth = 0;
    };
    bool AddStatement(IVKS_Expression* e, Statement& out);
    bool AddBody(IVKS_Expression* body);
    bool Seal();
    bool Resolve(VKS_Content& content, Frame& frame) const;
    bool Exec(const Statement& s, Frame& frame) const;
    std::vector<const VKS_Expression_MemberFunction*> calls_;   // calls by receiver place
    std::vector<const VKS_Expression_Function*> invokes_;       // f(x) of int lambdas

    std::unique_ptr<VKS_IntProgram> condition_;
    std::vector<Statement> body_;
    Statement step_;
    bool hasStep_ = false;
    std::vector<const VKS_Expression_GetValue*> variables_;
    std::vector<const VKS_Expression_GetValue*> lists_;   // int lists it reads or appends to
    std::vector<const IVKS_Expression*> nodes_;   // the nodes it runs in place of
};

// What a node builds on its first run and later runs share (also on other threads): T's
// Build of the node, or null when the node has none.
template <class T>
class VKS_BuiltOnce {
public:
    VKS_BuiltOnce() = default;
    VKS_BuiltOnce(const VKS_BuiltOnce&) = delete;
    VKS_BuiltOnce& operator=(const VKS_BuiltOnce&) = delete;
    ~VKS_BuiltOnce() {
        const T* p = built_.load(std::memory_order_relaxed);
        if (p != Pending()) delete p;
    }

    const T* Get(IVKS_Expression* node) {
        const T* p = built_.load(std::memory_order_acquire);
        return p == Pending() ? Make(node) : p;
    }

private:
    static const T* Pending() noexcept { return reinterpret_cast<const T*>(&pendingTag_); }
    [[gnu::noinline]] const T* Make(IVKS_Expression* node) {
        std::unique_ptr<T> made = T::Build(node);
        const T* expected = Pending();
        if (built_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return made.release();
        return expected;   // another thread was first
    }
    static inline const char pendingTag_ = 0;
    std::atomic<const T*> built_{Pending()};
};

using VKS_IntProgramSlot = VKS_BuiltOnce<VKS_IntProgram>;

}  // namespace gs
