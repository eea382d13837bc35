#pragma once
// A number expression with a double or float in it, run without its nodes. Script maths on
// positions and rates is trees of `+ - * /` over locals and literals: `(i + 0.5) * h`,
// `sum + 4.0 / (1.0 + x * x)`. Such a tree has no effect but its answer, so it is tried as a
// flat program whose steps are the operators' own fast forms (two ints by the int rule, a
// double or float operand by the short-decimal route): when every step has its answer there,
// that is the answer the nodes give. A step that would need the general route (a decimal that
// rounds, a division it declines, an overflow, a variable that is no local number) stops the
// program before anything has happened, and the nodes run as usual, reporting every failure.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/reflect/Value.h"

namespace gs {

class IVKS_Expression;
class VKS_Content;
class VKS_Expression_GetValue;
class VKType;
struct VKS_TypedValue;

class VKS_NumProgram {
public:
    // The program of the operator tree under `root`, or null when it is not of that shape.
    static std::unique_ptr<VKS_NumProgram> Build(IVKS_Expression* root);

    // True with the typed answer when every step has its fast answer.
    bool Run(VKS_Content& content, VKS_TypedValue& out) const;

private:
    static constexpr std::size_t kMax = 32;
    struct Step {
        char16_t op;
        uint8_t left, right;   // registers; the answer of step k is register leaves + k
    };
    bool Emit(IVKS_Expression* e, int depth, uint8_t& reg);
    void Finish();

    // Registers: the literals (types and values fixed), then the variables (one per name),
    // then the step answers.
    std::vector<VKType*> literalTypes_;
    std::vector<const Value*> literalValues_;
    std::vector<const VKS_Expression_GetValue*> variables_;
    std::vector<Step> steps_;
    mutable std::atomic<uint32_t> misses_{0};   // runs in a row that had to give way
};

}  // namespace gs
