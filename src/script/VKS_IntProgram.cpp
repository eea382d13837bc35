#include "script/VKS_IntProgram.h"

#include <limits>

#include "script/VKS_Literals.h"
#include "script/VKS_NodeUtil.h"

namespace gs {

namespace {

constexpr std::size_t kMaxRegisters = 32;
constexpr int kMaxDepth = 16;

inline bool InIntRange(int64_t v) noexcept {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Register numbers are given out in three ranges while the tree is walked; the literal and
// variable ranges are only known at the end, so they start high and are moved down after.
constexpr uint8_t kLiteralBase = 0;
constexpr uint8_t kVariableBase = 64;
constexpr uint8_t kAnswerBase = 128;

}  // namespace

bool VKS_IntProgram::Emit(IVKS_Expression* e, int depth, uint8_t& reg) {
    if (!e || depth > kMaxDepth || steps_.size() >= kMaxRegisters) return false;
    if (auto* lit = dynamic_cast<VKS_Value_Value<int32_t>*>(e)) {
        if (lit->type() != nodes::IntId() || literals_.size() >= kMaxRegisters) return false;
        reg = static_cast<uint8_t>(kLiteralBase + literals_.size());
        literals_.push_back(lit->value_value);
        return true;
    }
    if (auto* var = dynamic_cast<VKS_Expression_GetValue*>(e)) {
        // One register per name: the same name is the same variable throughout.
        for (std::size_t i = 0; i < variables_.size(); ++i) {
            if (variables_[i]->value_name == var->value_name) {
                reg = static_cast<uint8_t>(kVariableBase + i);
                return true;
            }
        }
        if (variables_.size() >= kMaxRegisters) return false;
        reg = static_cast<uint8_t>(kVariableBase + variables_.size());
        variables_.push_back(var);
        return true;
    }
    Code code;
    IVKS_Expression *l, *r;
    if (auto* m = dynamic_cast<VKS_Expression_Math2Value*>(e)) {
        switch (m->mathop) {
            case u'+': code = Code::Add; break;
            case u'-': code = Code::Sub; break;
            case u'*': code = Code::Mul; break;
            case u'/': code = Code::Div; break;
            case u'%': code = Code::Mod; break;
            default: return false;
        }
        l = m->child(0);
        r = m->child(1);
    } else if (auto* c = dynamic_cast<VKS_Expression_Math2ValueLogic*>(e)) {
        // A comparison answers a bool: only at the top.
        if (depth != 0) return false;
        switch (c->mathop) {
            case logictoken::less: code = Code::Less; break;
            case logictoken::less_equal: code = Code::LessEqual; break;
            case logictoken::more: code = Code::More; break;
            case logictoken::more_equal: code = Code::MoreEqual; break;
            case logictoken::equal: code = Code::Equal; break;
            case logictoken::not_equal: code = Code::NotEqual; break;
            default: return false;
        }
        l = c->child(0);
        r = c->child(1);
        comparison_ = true;
    } else {
        return false;
    }
    Step step{code, 0, 0, 0};
    if (!Emit(l, depth + 1, step.left) || !Emit(r, depth + 1, step.right)) return false;
    step.answer = static_cast<uint8_t>(kAnswerBase + steps_.size());
    steps_.push_back(step);
    reg = step.answer;
    return true;
}

std::unique_ptr<VKS_IntProgram> VKS_IntProgram::Build(IVKS_Expression* root) {
    auto p = std::unique_ptr<VKS_IntProgram>(new VKS_IntProgram());
    uint8_t top = 0;
    if (!p->Emit(root, 0, top) || top < kAnswerBase) return nullptr;
    // Registers in one row: literals, variables, answers.
    const auto nl = static_cast<uint8_t>(p->literals_.size());
    const auto nv = static_cast<uint8_t>(p->variables_.size());
    auto place = [&](uint8_t r) -> uint8_t {
        if (r >= kAnswerBase) return static_cast<uint8_t>(nl + nv + (r - kAnswerBase));
        if (r >= kVariableBase) return static_cast<uint8_t>(nl + (r - kVariableBase));
        return r;
    };
    for (Step& s : p->steps_) {
        s.left = place(s.left);
        s.right = place(s.right);
        s.answer = place(s.answer);
    }
    return p;
}

bool VKS_IntProgram::Run(VKS_Content& content, int32_t& out) const {
    // An operator node on top of the node stack was left there by an error: the nodes must
    // run to report it as they do.
    if (content.useDebug) {
        const auto& s = content.stackExpr();
        if (!s.empty() && s.back()->answersFresh()) return false;
    }
    int64_t r[3 * kMaxRegisters];
    int64_t* p = r;
    for (int32_t v : literals_) *p++ = v;
    VKType* const intId = nodes::IntId();
    for (const VKS_Expression_GetValue* var : variables_) {
        const VKS_ContentValue* c = var->Peek(content);
        if (!c || c->type != intId || c->value.Kind() != ValueKind::Int32) return false;
        *p++ = c->value.AsInt32();
    }
    int64_t a = 0;
    for (const Step& s : steps_) {
        a = r[s.left];
        const int64_t b = r[s.right];
        switch (s.code) {
            case Code::Add: a += b; break;
            case Code::Sub: a -= b; break;
            case Code::Mul: a *= b; break;
            case Code::Div:
                if (b == 0) return false;
                a /= b;
                break;
            case Code::Mod:
                if (b == 0) return false;
                a %= b;
                break;
            case Code::Less: a = a < b; break;
            case Code::LessEqual: a = a <= b; break;
            case Code::More: a = a > b; break;
            case Code::MoreEqual: a = a >= b; break;
            case Code::Equal: a = a == b; break;
            case Code::NotEqual: a = a != b; break;
        }
        if (!InIntRange(a)) return false;
        r[s.answer] = a;
    }
    out = static_cast<int32_t>(a);
    return true;
}

const char VKS_IntProgramSlot::pendingTag_ = 0;

VKS_IntProgramSlot::~VKS_IntProgramSlot() {
    const VKS_IntProgram* p = program_.load(std::memory_order_relaxed);
    if (p != Pending()) delete p;
}

const VKS_IntProgram* VKS_IntProgramSlot::Make(IVKS_Expression* node) {
    std::unique_ptr<VKS_IntProgram> built = VKS_IntProgram::Build(node);
    const VKS_IntProgram* expected = Pending();
    if (program_.compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel)) return built.release();
    return expected;   // another thread was first
}

}  // namespace gs
