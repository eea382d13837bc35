#pragma once
// A static script method that only computes on ints and bools: its parameters and locals
// are ints or bools, its statements declare, assign, branch, loop and return, and its
// expressions are literals, its own variables, the arithmetic, comparison and logic
// operators and calls of other such methods of its class. Such a method has no effect but
// its answer, so a call of it can be tried on plain integers, recursion included, without
// call contexts or cells. When a step cannot be done so (a value leaves the int range, a
// division by zero, the call depth limit) nothing has happened yet, and the call runs
// through the nodes, which give the same answer or report the failure as they always do.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "script/SType.h"
#include "script/VKS_IntProgram.h"

namespace gs {

class IVKS_Expression;
class SInstance;

class VKS_IntFunction {
public:
    // The fast form of `rec`, a method of `cls`, or null when it has none. Built once per
    // method and table stamp; kept for the life of the process (a few bytes per method).
    static const VKS_IntFunction* For(const SType& cls, const SType::Function& rec);
    // The same for a record `rec` the caller owns and keeps alive (a lambda's body seen as a
    // static method of `cls`): the form is the caller's to keep.
    static std::unique_ptr<VKS_IntFunction> Own(const SType& cls, const SType::Function& rec);

    // True with the answer when the call ran to a return on plain values. `depth` is the
    // number of script calls running on this thread, this one included.
    bool Call(const int64_t* args, int depth, int64_t& out) const;
    // An instance method's call on `self`: its int and bool fields are read at the start and
    // written back only when the call has run to its end, so a call that cannot finish on
    // plain values has changed nothing. A method without a result answers through `out`
    // nothing at all (answersNothing()).
    bool CallOn(SInstance& self, const int64_t* args, int depth, int64_t& out) const;
    bool isStatic() const noexcept { return isStatic_; }
    bool answersNothing() const noexcept { return answersNothing_; }

    std::size_t arity() const noexcept { return params_.size(); }
    // Whether parameter i and the answer are bools (else ints).
    bool paramIsBool(std::size_t i) const noexcept { return params_[i]; }
    bool answersBool() const noexcept { return answersBool_; }
    uint64_t stamp() const noexcept { return stamp_; }
    const SType::Function* record() const noexcept { return record_; }

    // What the compiler makes of a method body; public for the builder in the .cpp.
    enum class Op : uint8_t {
        Literal, Slot, Binary, And, Or, Not, Negate, Choose, Call,
        // statements
        Block, If, Return, Store, Loop,
    };
    struct Node {
        explicit Node(Op o, VKS_IntOp bin = VKS_IntOp::Add) noexcept : op(o), binary(bin) {}
        Op op;
        VKS_IntOp binary;          // Binary: the operator
        int32_t slot = 0;          // Slot, Store: the variable
        int64_t literal = 0;
        int32_t a = -1, b = -1, c = -1, d = -1;   // child nodes by index (meaning per op)
        std::vector<int32_t> list;               // Block statements, Call arguments
        const VKS_IntFunction* callee = nullptr;
    };

private:
    friend class VKS_IntFunctionBuilder;
    enum class Flow : uint8_t { Next, Returned, Failed };
    bool Eval(int32_t node, int64_t* slots, int depth, int64_t& out) const;
    bool Operand(int32_t node, int64_t* slots, int depth, int64_t& out) const;
    [[gnu::noinline]] bool CallNode(const Node& n, int64_t* slots, int depth, int64_t& out) const;
    Flow Exec(int32_t node, int64_t* slots, int depth, int64_t& out) const;

    // A field of the instance a method works on: its slot here and its place in the instance.
    struct Field {
        int32_t slot;
        uint32_t place;
        bool isBool;
    };
    std::vector<Field> fields_;
    const SType* class_ = nullptr;
    uint64_t layout_ = 0;          // the class's field table the places belong to
    bool isStatic_ = true;
    bool answersNothing_ = false;
    std::vector<Node> nodes_;
    int32_t body_ = -1;
    std::vector<bool> params_;
    int32_t slots_ = 0;
    bool answersBool_ = false;
    bool kindKnown_ = false;   // answersBool_ is settled (its first return is compiled)
    uint64_t stamp_ = 0;
    const SType::Function* record_ = nullptr;
};

// A call site's last fast form, checked against the method it resolved and the table stamp.
class VKS_IntFunctionSite {
public:
    const VKS_IntFunction* Get(const SType& cls, const SType::Function& rec) {
        const VKS_IntFunction* f = last_.load(std::memory_order_acquire);
        if (f && f->record() == &rec && f->stamp() == cls.functions.stamp()) return f;
        return Refresh(cls, rec);
    }

private:
    const VKS_IntFunction* Refresh(const SType& cls, const SType::Function& rec);
    std::atomic<const VKS_IntFunction*> last_{nullptr};
    std::atomic<const SType::Function*> none_{nullptr};   // the record last found to have none
    std::atomic<uint64_t> noneStamp_{0};
};

}  // namespace gs
