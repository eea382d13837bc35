#include "script/VKS_NumProgram.h"

#include <new>

#include "script/NumericTypeUtils.h"
#include "script/VKS_IntProgram.h"
#include "script/VKS_Nodes_Flow.h"
#include "script/VKS_Nodes_Ops.h"
#include "script/VKS_NodeUtil.h"

namespace gs {

namespace {

constexpr int kMaxDepth = 16;
constexpr uint32_t kGiveUp = 16;
constexpr uint32_t kRetryEvery = 256;
// While the tree is walked registers are numbered by range; Finish puts them in one row.
constexpr uint8_t kVariableBase = 64;
constexpr uint8_t kAnswerBase = 128;

}  // namespace

bool VKS_NumProgram::Emit(IVKS_Expression* e, int depth, uint8_t& reg) {
    if (!e || depth > kMaxDepth) return false;
    if (auto* lit = dynamic_cast<IVKS_Value*>(e)) {
        // A number literal, read in place as the operator reads it.
        VKType* t = lit->type();
        if (NumericTypeUtils::RankOf(t) < 0 || literalTypes_.size() >= kMax) return false;
        reg = static_cast<uint8_t>(literalTypes_.size());
        literalTypes_.push_back(t);
        literalValues_.push_back(&lit->value());
        return true;
    }
    if (auto* var = dynamic_cast<VKS_Expression_GetValue*>(e)) {
        for (std::size_t i = 0; i < variables_.size(); ++i) {
            if (variables_[i]->value_name == var->value_name) {
                reg = static_cast<uint8_t>(kVariableBase + i);
                return true;
            }
        }
        if (variables_.size() >= kMax) return false;
        reg = static_cast<uint8_t>(kVariableBase + variables_.size());
        variables_.push_back(var);
        return true;
    }
    auto* m = dynamic_cast<VKS_Expression_Math2Value*>(e);
    VKS_IntOp code;
    if (!m || !VKS_IntOpOf(m->mathop, code) || m->childCount() != 2) return false;
    Step s{m->mathop, 0, 0};
    if (!Emit(m->child(0), depth + 1, s.left) || !Emit(m->child(1), depth + 1, s.right)) return false;
    if (steps_.size() >= kMax) return false;
    reg = static_cast<uint8_t>(kAnswerBase + steps_.size());
    steps_.push_back(s);
    return true;
}

void VKS_NumProgram::Finish() {
    const auto nl = static_cast<uint8_t>(literalTypes_.size());
    const auto nv = static_cast<uint8_t>(variables_.size());
    auto place = [&](uint8_t r) -> uint8_t {
        if (r >= kAnswerBase) return static_cast<uint8_t>(nl + nv + (r - kAnswerBase));
        if (r >= kVariableBase) return static_cast<uint8_t>(nl + (r - kVariableBase));
        return r;
    };
    for (Step& s : steps_) {
        s.left = place(s.left);
        s.right = place(s.right);
    }
}

std::unique_ptr<VKS_NumProgram> VKS_NumProgram::Build(IVKS_Expression* root) {
    auto p = std::unique_ptr<VKS_NumProgram>(new VKS_NumProgram());
    uint8_t top = 0;
    // The answer is the last step's.
    if (!p->Emit(root, 0, top) || top < kAnswerBase || top != kAnswerBase + p->steps_.size() - 1) return nullptr;
    p->Finish();
    return p;
}

namespace {

// Answers of the steps, built only as far as the program got.
struct Answers {
    alignas(Value) unsigned char raw[32 * sizeof(Value)];
    std::size_t made = 0;
    Value* At(std::size_t k) noexcept { return std::launder(reinterpret_cast<Value*>(raw)) + k; }
    Value& Next() { return *new (raw + made++ * sizeof(Value)) Value(); }
    ~Answers() {
        for (std::size_t k = 0; k < made; ++k) At(k)->~Value();
    }
};

}  // namespace

bool VKS_NumProgram::Run(VKS_Content& content, VKS_TypedValue& out) const {
    uint32_t misses = misses_.load(std::memory_order_relaxed);
    if (misses >= kGiveUp) {
        if (++misses < kGiveUp + kRetryEvery) {
            misses_.store(misses, std::memory_order_relaxed);
            return false;
        }
        misses = kGiveUp - 1;
    }
    // An operator node left on top of the stack by an error: the nodes report it.
    if (content.useDebug) {
        const auto& s = content.stackExpr();
        if (!s.empty() && s.back()->answersFresh()) return false;
    }
    const Value* val[3 * kMax];
    VKType* type[3 * kMax];
    std::size_t n = 0;
    for (std::size_t i = 0; i < literalTypes_.size(); ++i, ++n) {
        val[n] = literalValues_[i];
        type[n] = literalTypes_[i];
    }
    for (const VKS_Expression_GetValue* var : variables_) {
        const VKS_ContentValue* c = var->Peek(content);
        if (!c || NumericTypeUtils::RankOf(c->type) < 0) {
            misses_.store(misses + 1, std::memory_order_relaxed);
            return false;
        }
        val[n] = &c->value;
        type[n++] = c->type;
    }
    VKType* const intId = nodes::IntId();
    Answers answers;
    for (const Step& s : steps_) {
        const Value& l = *val[s.left];
        const Value& r = *val[s.right];
        VKType* lt = type[s.left];
        VKType* rt = type[s.right];
        Value& a = answers.Next();
        if (lt == intId && rt == intId && l.Kind() == ValueKind::Int32 && r.Kind() == ValueKind::Int32) {
            // The int rule, as the operator applies it to two ints.
            VKS_IntOp code;
            int64_t v;
            if (!VKS_IntOpOf(s.op, code) || !VKS_IntApply(code, l.AsInt32(), r.AsInt32(), v)) return false;
            a.SetInt32(static_cast<int32_t>(v));
            type[n] = intId;
        } else {
            int rank;
            if (!NumericTypeUtils::FastMath2(NumericTypeUtils::RankOf(lt), NumericTypeUtils::RankOf(rt), s.op, l, r, a,
                                             rank))
                return false;
            type[n] = NumericTypeUtils::IdOf(rank);
        }
        val[n++] = &a;
    }
    if (misses) misses_.store(0, std::memory_order_relaxed);
    out.type = type[n - 1];
    out.value = std::move(*answers.At(answers.made - 1));
    return true;
}

}  // namespace gs
