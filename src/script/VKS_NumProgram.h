#pragma once
// A number expression with a double or float in it, run without its nodes. Script maths on
// positions and rates is trees of `+ - * /` over locals and literals: `(i + 0.5) * h`,
// `sum + 4.0 / (1.0 + x * x)`, `x * x < r2`. Such a tree has no effect but its answer, so it
// is tried as a flat program whose steps are the operators' own fast forms (two ints by the
// int rule, a double or float operand by the short-decimal route): when every step has its
// answer there, that is the answer the nodes give. A step that would need the general route
// (a decimal that rounds, a division it declines, an overflow, a variable that is no local
// number) stops the program before anything has happened, and the nodes run as usual,
// reporting every failure. Loops over such numbers (VKS_NumLoop, below) run these programs
// on their variables in place.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/clr/DecimalFast.h"
#include "platform/reflect/Value.h"
#include "script/VKS_IntProgram.h"

namespace gs {

class IVKS_Expression;
class VKS_Content;
class VKS_Expression_GetValue;
class VKType;
struct VKS_TypedValue;

// A number as a program holds it: its rank (NumericTypeUtils) and payload. A double or float
// also keeps the short decimal the route takes it as once that is known (`taken`), so a value
// read again, or one the previous step made exactly, is not rounded again. Such an exact
// double may be `owed`: its double is made from the short decimal only when it is asked for
// (Double()), as a local of the round that only feeds the next steps never is.
struct VKS_Num {
    union {
        int64_t i;
        uint64_t u;
        double d;
        float f;
    };
    int8_t rank = -1;
    bool taken = false;
    bool owed = false;   // a double whose `d` is not made yet (then taken)
    DecimalFast::Scaled s;

    VKS_Num() noexcept : i(0) {}
    // The number a cell of that rank holds; false when its payload is of another kind.
    bool Load(int rank, const Value& v) noexcept;
    // Takes the short decimal of a double or float now, when it has one.
    void Take() noexcept;
    // The double of a double-ranked number, made now when it was owed.
    double Double() const noexcept {
        return owed ? DecimalFast::ToDouble(DecimalFast::Wide{s.coef, s.scale, s.neg}) : d;
    }
    // Into a cell of rank int, double or float (what programs answer).
    void Store(Value& cell) const noexcept;
    // Field by field: a number a step has just written one field at a time is read back the
    // same way, not as a wider load that has to wait for those stores to reach the cache.
    [[gnu::always_inline]] void CopyTo(VKS_Num& to) const noexcept {
        to.u = u;
        to.rank = rank;
        to.taken = taken;
        to.owed = owed;
        CopyScaled(s, to.s);
    }
    [[gnu::always_inline]] static void CopyScaled(const DecimalFast::Scaled& from, DecimalFast::Scaled& to) noexcept {
        to.coef = from.coef;
        to.scale = from.scale;
        // As bytes: the short decimal of a number that has none is left unmade, and a bool
        // holding no value must not be read as one.
        std::memcpy(&to.neg, &from.neg, sizeof to.neg);
    }
};

class VKS_NumProgram {
public:
    // The program of the operator tree under `root`, or null when it is not of that shape.
    // With `leafToo`, a lone literal or variable is a program as well.
    static std::unique_ptr<VKS_NumProgram> Build(IVKS_Expression* root, bool leafToo = false);

    // True with the typed answer (a bool for a comparison) when every step has its fast answer.
    bool Run(VKS_Content& content, VKS_TypedValue& out) const;

    // Gives every variable its place in a table of names shared by several programs, adding
    // the names it lacks; then RunOn reads variable i from regs[place(i)].
    void Bind(std::vector<VKS_Symbol>& table);
    const std::vector<uint8_t>& Places() const noexcept { return bound_; }
    const std::vector<const VKS_Expression_GetValue*>& Variables() const noexcept { return variables_; }
    // The answer (a comparison's truth as the int 0 or 1) over registers looked up beforehand.
    bool RunOn(const VKS_Num* regs, VKS_Num& out) const;

    bool IsComparison() const noexcept { return comparison_; }

    static constexpr std::size_t kMax = 32;
    // Room for a program's step answers, left unmade: a step writes all of its answer that is read.
    struct Answers {
        alignas(VKS_Num) unsigned char raw[kMax * sizeof(VKS_Num)];
        VKS_Num* At(std::size_t k) noexcept { return reinterpret_cast<VKS_Num*>(raw) + k; }
    };

    // One step of two numbers as the operator nodes compute it on their fast forms: false
    // where they would take the general route. `op` is the operator character ('+' ...) for
    // arithmetic; comparisons answer the int 0 or 1.
    static bool Apply(VKS_IntOp code, char16_t op, const VKS_Num& a, const VKS_Num& b, VKS_Num& out) noexcept;

private:
    friend class VKS_NumLoop;   // runs the programs of its statements inline
    struct Step {
        VKS_IntOp code;
        char16_t op;
        uint8_t left, right;   // registers while building; the answer of step k is register 128 + k
        // Where the operands are: 0 a literal, 1 a variable, 2 an earlier answer; the index
        // there, and for a variable its place in the shared table after Bind.
        uint8_t leftKind = 0, rightKind = 0, leftPlace = 0, rightPlace = 0;
    };
    bool Emit(IVKS_Expression* e, int depth, uint8_t& reg);
    bool AddLiteral(int rank, const Value& v, uint8_t& reg);
    void Finish(uint8_t top);
    // The answer, in `answers` or one of the operands (the program's leaf); null where a step
    // has no fast answer.
    template <bool Bound>
    const VKS_Num* Compute(const VKS_Num* vars, Answers& answers) const;

    // Registers: the literals (values fixed, taken once), then the variables (one per name),
    // then the step answers.
    std::vector<VKS_Num> literals_;
    std::vector<const VKS_Expression_GetValue*> variables_;
    std::vector<uint8_t> bound_;   // variable i's place in the shared table
    std::vector<Step> steps_;
    uint8_t result_ = 0, resultKind_ = 0, resultPlace_ = 0;
    bool comparison_ = false;
    mutable std::atomic<uint32_t> misses_{0};   // runs in a row that had to give way
};

// A for or while loop over number variables: the condition a comparison program, the body
// statements that define or set int, double and float locals from number programs (`double
// x = ...;`, `sum = sum + ...;`, `s += ...;`, `x++;`), the step one such statement. Its
// variables are looked up once and stay the same cells for the whole loop; they are read
// from registers and written through to their cells, so the cells hold every round's state.
// The locals a round defines live in registers only. A statement that has no fast answer
// stops the loop before it has any effect: the nodes go on from that statement, or, when a
// local of the round was defined before it, the round is put back as it was at its start
// and the nodes run it whole.
class VKS_NumLoop {
public:
    static std::unique_ptr<VKS_NumLoop> Build(IVKS_Expression* loop);

    using Stop = VKS_IntLoop::Stop;
    // Where the loop stopped; `statement` is the body statement for AtStatement.
    Stop Run(VKS_Content& content, std::size_t& statement) const;

private:
    enum class Kind : uint8_t { Define, Set, Increment, Compound };
    struct Statement {
        Kind kind = Kind::Set;
        std::unique_ptr<VKS_NumProgram> program;   // the value; null for an increment
        uint8_t target = 0;                         // the target's place in the table
        VKS_IntOp code = VKS_IntOp::Add;            // increment and compound: the operator
        char16_t op = u'+';
    };
    struct Entry {
        VKS_Symbol name;                                // looked for by the programs; none once hidden
        const VKS_Expression_GetValue* get = nullptr;   // a read of it, to look it up by
        int8_t definedRank = -1;                        // a local the round defines...
        VKS_Symbol local;                               // ...under this name
    };
    struct Frame {
        VKS_Num regs[32];
        Value* cells[32];   // null for a local of the round
        VKS_NumProgram::Answers answers;   // of the program running
    };
    uint8_t Place(VKS_Symbol name, const VKS_Expression_GetValue* get);
    bool BindProgram(VKS_NumProgram& p);
    bool AddStatement(IVKS_Expression* e, Statement& out);
    bool Resolve(VKS_Content& content, Frame& frame) const;
    bool Exec(const Statement& s, Frame& frame) const;

    std::vector<Entry> table_;
    std::vector<VKS_Symbol> names_;   // table_'s names, for the programs' Bind
    std::unique_ptr<VKS_NumProgram> condition_;
    std::vector<Statement> body_;
    Statement step_;
    bool hasStep_ = false;
    std::size_t firstDefine_ = SIZE_MAX;   // body index of the first local of the round
    std::vector<uint8_t> written_;         // variables the body writes (put back on a stop)
    std::vector<uint8_t> stored_;          // variables the body or step writes, kept in registers
                                           // and written to their cells when the loop stops
    std::vector<const IVKS_Expression*> nodes_;   // the nodes it runs in place of
};

}  // namespace gs
