#pragma once
// An integer expression run without its nodes. Most arithmetic in scripts is on ints held
// in local variables: `(i * j + j) % 7`, `n - 1`, `j < 2000`. An operator tree made only of
// int literals, local variable reads and the arithmetic and comparison operators has no
// effect but its answer, so it can be tried as a flat program over plain integers: when
// every variable holds an int and no step leaves the int range or divides by zero, that is
// the answer the nodes would give. Otherwise nothing has happened yet and the nodes run as
// usual, which also reports every failure as they do.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace gs {

class IVKS_Expression;
class VKS_Content;
class VKS_Expression_GetValue;

class VKS_IntProgram {
public:
    // The program of the tree under `root`, or null when the tree is not of that shape.
    static std::unique_ptr<VKS_IntProgram> Build(IVKS_Expression* root);

    // True with the answer (an int, or 0/1 for a comparison) when the fast rules hold.
    bool Run(VKS_Content& content, int32_t& out) const;

    // Whether the answer is a comparison's truth value rather than an int.
    bool IsComparison() const noexcept { return comparison_; }

private:
    enum class Code : uint8_t { Add, Sub, Mul, Div, Mod, Less, LessEqual, More, MoreEqual, Equal, NotEqual };
    // Registers: the literals first, then the variables (one per name), then step answers.
    struct Step {
        Code code;
        uint8_t left, right, answer;
    };
    bool Emit(IVKS_Expression* e, int depth, uint8_t& reg);

    std::vector<int32_t> literals_;
    std::vector<const VKS_Expression_GetValue*> variables_;
    std::vector<Step> steps_;
    bool comparison_ = false;
};

// The program of one node, built on its first run and shared by later runs (also on other
// threads).
class VKS_IntProgramSlot {
public:
    VKS_IntProgramSlot() = default;
    VKS_IntProgramSlot(const VKS_IntProgramSlot&) = delete;
    VKS_IntProgramSlot& operator=(const VKS_IntProgramSlot&) = delete;
    ~VKS_IntProgramSlot();

    // The program, or null when the node has none.
    const VKS_IntProgram* Get(IVKS_Expression* node) {
        const VKS_IntProgram* p = program_.load(std::memory_order_acquire);
        if (p == Pending()) return Make(node);
        return p;
    }

private:
    static const VKS_IntProgram* Pending() noexcept { return reinterpret_cast<const VKS_IntProgram*>(&pendingTag_); }
    const VKS_IntProgram* Make(IVKS_Expression* node);
    static const char pendingTag_;
    std::atomic<const VKS_IntProgram*> program_{Pending()};
};

}  // namespace gs
