#include "script/VKS_NumProgram.h"

#include "script/NumericTypeUtils.h"
#include "script/VKS_Literals.h"
#include "script/VKS_Nodes_Flow.h"
#include "script/VKS_Nodes_Ops.h"
#include "script/VKS_NodeUtil.h"

namespace gs {

using namespace NumericTypeUtils;

namespace {

constexpr int kMaxDepth = 16;
constexpr uint32_t kGiveUp = 16;
constexpr uint32_t kRetryEvery = 256;
// While the tree is walked registers are numbered by range; Finish puts them in one row.
constexpr uint8_t kVariableBase = 64;
constexpr uint8_t kAnswerBase = 128;

static_assert(T_Double < T_Float, "a step takes the lower float rank as its result");

constexpr bool IsSigned(int r) { return r == T_Long || r == T_Int || r == T_Short || r == T_SByte; }

// The short decimal the route takes a number as: the one it holds, or one made in `tmp`;
// null where it has none (then the general route decides).
[[gnu::always_inline]] inline const DecimalFast::Scaled* TakenOf(const VKS_Num& n, DecimalFast::Scaled& tmp) noexcept {
    if (n.taken) return &n.s;
    switch (n.rank) {
        case T_Double: return DecimalFast::FromDouble(n.d, tmp) == DecimalFast::Take::Ok ? &tmp : nullptr;
        case T_Float: return DecimalFast::FromSingle(n.f, tmp) == DecimalFast::Take::Ok ? &tmp : nullptr;
        case T_Char:
        case T_ULong:
        case T_UInt:
        case T_UShort:
        case T_Byte: tmp.Set(n.u, 0, false); return &tmp;
        default: tmp.Set(n.i < 0 ? 0 - n.u : n.u, 0, n.i < 0); return &tmp;   // FromInt64, in place
    }
}
[[gnu::always_inline]] inline bool TakeOf(const VKS_Num& n, DecimalFast::Scaled& out) noexcept {
    const DecimalFast::Scaled* s = TakenOf(n, out);
    if (s && s != &out) VKS_Num::CopyScaled(*s, out);
    return s != nullptr;
}

// Room for a short decimal a step makes, left unmade (every use writes it first).
struct Scratch {
    union {
        DecimalFast::Scaled s;
    };
    Scratch() noexcept {}
};

inline bool Holds(VKS_IntOp code, int c) noexcept {
    switch (code) {
        case VKS_IntOp::Less: return c < 0;
        case VKS_IntOp::LessEqual: return c <= 0;
        case VKS_IntOp::More: return c > 0;
        case VKS_IntOp::MoreEqual: return c >= 0;
        case VKS_IntOp::Equal: return c == 0;
        default: return c != 0;
    }
}

// A double or float brought back to its own type as the conversion does (x++ and the
// compound assignments store that): through its short decimal.
inline bool BackToOwnType(VKS_Num& n) noexcept {
    // An exact short result is its own short decimal: the same value, the same double.
    if (n.rank == T_Double && n.taken) return true;
    DecimalFast::Scaled s;
    if (!TakeOf(n, s)) return false;
    const DecimalFast::Wide w{s.coef, s.scale, s.neg};
    if (n.rank == T_Double) {
        n.d = DecimalFast::ToDouble(w);
    } else {
        n.f = DecimalFast::ToSingle(w);
    }
    n.taken = false;
    return true;
}

}  // namespace

// ---- numbers ----

bool VKS_Num::Load(int r, const Value& v) noexcept {
    if (r < 0 || v.Kind() != KindOf(r)) return false;
    rank = static_cast<int8_t>(r);
    taken = false;
    owed = false;
    switch (r) {
        case T_Double: d = v.AsDouble(); break;
        case T_Float: f = v.AsSingle(); break;
        case T_Char: u = v.AsChar(); break;
        case T_Int: i = v.AsInt32(); break;
        default:
            if (IsSigned(r)) i = v.AsInt64();
            else u = v.AsUInt64();
    }
    return true;
}

namespace {
// Take, inline where a loop statement stores its answer.
[[gnu::always_inline]] inline void TakeNow(VKS_Num& n) noexcept {
    if (n.taken || !IsFloatRank(n.rank)) return;
    n.taken = TakeOf(n, n.s);
}
}  // namespace

void VKS_Num::Take() noexcept { TakeNow(*this); }

void VKS_Num::Store(Value& cell) const noexcept {
    switch (rank) {
        case T_Int: cell.SetInt32(static_cast<int32_t>(i)); break;
        case T_Double: cell = Value(Double()); break;
        default: cell = Value(f); break;
    }
}

namespace {

[[gnu::always_inline]] inline bool ApplyStep(VKS_IntOp code, char16_t op, const VKS_Num& a, const VKS_Num& b,
                                             VKS_Num& out) noexcept {
    // Ranks as unsigned: an unloaded -1 is past every number rank.
    const unsigned ra = static_cast<uint8_t>(a.rank), rb = static_cast<uint8_t>(b.rank);
    const unsigned lo = ra < rb ? ra : rb, hi = ra < rb ? rb : ra;
    if (lo > T_Float || hi >= kCount) {
        // No double or float: two ints by the int rule, as the operators apply it.
        if (ra != T_Int || rb != T_Int) return false;
        int64_t v;
        if (!VKS_IntApply(code, a.i, b.i, v)) return false;
        out.i = v;
        out.rank = T_Int;
        out.taken = false;
        out.owed = false;
        return true;
    }
    Scratch ta, tb;
    const DecimalFast::Scaled* sa = TakenOf(a, ta.s);
    if (!sa) return false;
    const DecimalFast::Scaled* sb = TakenOf(b, tb.s);
    if (!sb) return false;
    if (VKS_IntOpCompares(code)) {
        out.i = Holds(code, DecimalFast::Compare(*sa, *sb));
        out.rank = T_Int;
        out.taken = false;
        out.owed = false;
        return true;
    }
    // A double operand makes the result a double, else it is a float (T_Double < T_Float).
    const int R = static_cast<int>(lo);
    double d;
    bool exact;
    bool owed = false;
    if (!FastMathTaken(R, op, *sa, *sb, d, &out.s, exact, &owed)) return false;
    out.rank = static_cast<int8_t>(R);
    out.taken = exact;
    out.owed = owed;
    if (owed) return true;
    if (R == T_Double) out.d = d;
    else out.f = static_cast<float>(d);
    return true;
}

}  // namespace

bool VKS_NumProgram::Apply(VKS_IntOp code, char16_t op, const VKS_Num& a, const VKS_Num& b, VKS_Num& out) noexcept {
    return ApplyStep(code, op, a, b, out);
}

// ---- building ----

bool VKS_NumProgram::AddLiteral(int rank, const Value& v, uint8_t& reg) {
    VKS_Num n;
    if (literals_.size() >= kMax || !n.Load(rank, v)) return false;
    n.Take();
    reg = static_cast<uint8_t>(literals_.size());
    literals_.push_back(n);
    return true;
}

bool VKS_NumProgram::Emit(IVKS_Expression* e, int depth, uint8_t& reg) {
    if (!e || depth > kMaxDepth) return false;
    if (auto* lit = dynamic_cast<IVKS_Value*>(e)) {
        // A number literal, as the operator reads it in place.
        return AddLiteral(RankOf(lit->type()), lit->value(), reg);
    }
    if (auto* var = dynamic_cast<VKS_Expression_GetValue*>(e))
        return VKS_VariableRegister(variables_, var, kMax, kVariableBase, reg);
    Step s{VKS_IntOp::Mul, u'*', 0, 0};
    if (auto* m = dynamic_cast<VKS_Expression_Math2Value*>(e)) {
        if (!VKS_IntOpOf(m->mathop, s.code) || m->childCount() != 2) return false;
        s.op = m->mathop;
        if (!Emit(m->child(0), depth + 1, s.left) || !Emit(m->child(1), depth + 1, s.right)) return false;
    } else if (auto* c = dynamic_cast<VKS_Expression_Math2ValueLogic*>(e)) {
        // A comparison answers a bool: only at the top.
        if (depth != 0 || c->childCount() != 2 || !VKS_IntOpOf(c->mathop, s.code)) return false;
        comparison_ = true;
        if (!Emit(c->child(0), depth + 1, s.left) || !Emit(c->child(1), depth + 1, s.right)) return false;
    } else if (auto* neg = dynamic_cast<VKS_Expression_NegativeValue*>(e)) {
        // -a is a times the int -1 (an int's own negation is the same, int.MinValue aside,
        // which the int rule refuses as the node does).
        if (neg->childCount() != 1 || !Emit(neg->child(0), depth + 1, s.left)) return false;
        if (!AddLiteral(T_Int, Value(int32_t{-1}), s.right)) return false;
    } else {
        return false;
    }
    if (steps_.size() >= kMax) return false;
    reg = static_cast<uint8_t>(kAnswerBase + steps_.size());
    steps_.push_back(s);
    return true;
}

void VKS_NumProgram::Finish(uint8_t top) {
    auto split = [](uint8_t r, uint8_t& kind, uint8_t& index) {
        kind = r >= kAnswerBase ? 2 : r >= kVariableBase ? 1 : 0;
        index = static_cast<uint8_t>(r - (kind == 2 ? kAnswerBase : kind == 1 ? kVariableBase : 0));
    };
    for (Step& s : steps_) {
        split(s.left, s.leftKind, s.left);
        split(s.right, s.rightKind, s.right);
        s.leftPlace = s.left;
        s.rightPlace = s.right;
    }
    split(top, resultKind_, result_);
    resultPlace_ = result_;
}

std::unique_ptr<VKS_NumProgram> VKS_NumProgram::Build(IVKS_Expression* root, bool leafToo) {
    auto p = std::unique_ptr<VKS_NumProgram>(new VKS_NumProgram());
    uint8_t top = 0;
    if (!p->Emit(root, 0, top)) return nullptr;
    // The answer is the last step's, or the leaf's.
    if (top >= kAnswerBase ? top != kAnswerBase + p->steps_.size() - 1 : !leafToo) return nullptr;
    p->Finish(top);
    return p;
}

void VKS_NumProgram::Bind(std::vector<VKS_Symbol>& table) {
    bound_.clear();
    for (const VKS_Expression_GetValue* v : variables_) {
        std::size_t i = 0;
        while (i < table.size() && table[i] != v->value_name) ++i;
        if (i == table.size()) table.push_back(v->value_name);
        bound_.push_back(static_cast<uint8_t>(i));
    }
    for (Step& s : steps_) {
        if (s.leftKind == 1) s.leftPlace = bound_[s.left];
        if (s.rightKind == 1) s.rightPlace = bound_[s.right];
    }
    if (resultKind_ == 1) resultPlace_ = bound_[result_];
}

// ---- running ----

template <bool Bound>
[[gnu::always_inline]] inline const VKS_Num* VKS_NumProgram::Compute(const VKS_Num* vars, Answers& answers) const {
    VKS_Num* a = answers.At(0);
    // One load for every kind of operand (a literal's and an answer's place is its index).
    const VKS_Num* const base[3] = {literals_.data(), vars, a};
    auto at = [&](uint8_t kind, uint8_t index, uint8_t place) -> const VKS_Num& {
        return base[kind][Bound ? place : index];
    };
    std::size_t k = 0;
    for (const Step& s : steps_) {
        if (!ApplyStep(s.code, s.op, at(s.leftKind, s.left, s.leftPlace), at(s.rightKind, s.right, s.rightPlace), a[k]))
            return nullptr;
        ++k;
    }
    return &at(resultKind_, result_, resultPlace_);
}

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
    Answers read;   // the variables' numbers
    VKS_Num* vars = read.At(0);
    for (std::size_t i = 0; i < variables_.size(); ++i) {
        const VKS_ContentValue* c = variables_[i]->Peek(content);
        if (!c || !vars[i].Load(RankOf(c->type), c->value)) {
            misses_.store(misses + 1, std::memory_order_relaxed);
            return false;
        }
    }
    Answers answers;
    const VKS_Num* answer = Compute<false>(vars, answers);
    if (!answer) return false;
    const VKS_Num& a = *answer;
    if (misses) misses_.store(0, std::memory_order_relaxed);
    if (comparison_) {
        out.type = nodes::BoolId();
        out.value = Value(a.i != 0);
    } else {
        out.type = IdOf(a.rank);
        switch (a.rank) {
            case T_Int: out.value.SetInt32(static_cast<int32_t>(a.i)); break;
            case T_Double: out.value = Value(a.Double()); break;
            default: out.value = Value(a.f); break;
        }
    }
    return true;
}

bool VKS_NumProgram::RunOn(const VKS_Num* regs, VKS_Num& out) const {
    Answers answers;
    const VKS_Num* a = Compute<true>(regs, answers);
    if (!a) return false;
    a->CopyTo(out);
    return true;
}

// ---- loops ----

uint8_t VKS_NumLoop::Place(VKS_Symbol name, const VKS_Expression_GetValue* get) {
    std::size_t i = 0;
    while (i < table_.size() && table_[i].name != name) ++i;
    if (i == table_.size()) {
        table_.push_back(Entry{name, get, -1, {}});
        names_.push_back(name);
    } else if (!table_[i].get) {
        table_[i].get = get;
    }
    return static_cast<uint8_t>(i);
}

// A program's names join the table; its own reads look them up where none did yet.
bool VKS_NumLoop::BindProgram(VKS_NumProgram& p) {
    const std::size_t had = names_.size();
    p.Bind(names_);
    for (std::size_t i = had; i < names_.size(); ++i) table_.push_back(Entry{names_[i], nullptr, -1, {}});
    for (std::size_t k = 0; k < p.Places().size(); ++k) {
        Entry& e = table_[p.Places()[k]];
        if (!e.get && e.definedRank < 0) e.get = p.Variables()[k];
    }
    return table_.size() <= 32;
}

bool VKS_NumLoop::AddStatement(IVKS_Expression* e, Statement& out) {
    if (auto* def = dynamic_cast<VKS_Expression_Define*>(e)) {
        // `T x = value` of an int, double or float: a local of the round. The declared type
        // is read once; a `var` gets its type on the first run and is left to the nodes.
        const int rank = RankOf(def->value_type());
        if ((rank != T_Int && rank != T_Double && rank != T_Float) || !def->child(0)) return false;
        out.kind = Kind::Define;
        out.program = VKS_NumProgram::Build(def->child(0), true);
        if (!out.program || out.program->IsComparison() || !BindProgram(*out.program)) return false;
        for (const Entry& en : table_)
            if (en.name == def->value_name) return false;   // read before, or defined twice
        table_.push_back(Entry{def->value_name, nullptr, static_cast<int8_t>(rank), def->value_name});
        names_.push_back(def->value_name);
        out.target = static_cast<uint8_t>(table_.size() - 1);
        if (firstDefine_ == SIZE_MAX) firstDefine_ = body_.size();
        nodes_.push_back(def);
        return table_.size() <= 32;
    }
    if (auto* set = dynamic_cast<VKS_Expression_SetValue*>(e)) {
        out.kind = Kind::Set;
        out.program = VKS_NumProgram::Build(set->child(0), true);
        if (!out.program || out.program->IsComparison() || !BindProgram(*out.program)) return false;
        out.target = Place(set->value_name, nullptr);
        nodes_.push_back(set);
    } else if (auto* inc = dynamic_cast<VKS_Expression_SelfOp*>(e)) {
        out.kind = Kind::Increment;
        out.op = inc->mathop;
        if (!VKS_IntOpOf(out.op, out.code)) return false;
        out.target = Place(inc->value_name, nullptr);
        nodes_.push_back(inc);
    } else if (auto* op = dynamic_cast<VKS_Expression_SelfOpWithValue*>(e)) {
        auto* target = dynamic_cast<VKS_Expression_GetValue*>(op->child(0));
        if (!target || !VKS_IntOpOf(op->mathop, out.code)) return false;
        out.kind = Kind::Compound;
        out.op = op->mathop;
        out.program = VKS_NumProgram::Build(op->child(1), true);
        if (!out.program || out.program->IsComparison() || !BindProgram(*out.program)) return false;
        out.target = Place(target->value_name, target);
        nodes_.push_back(op);
    } else {
        return false;
    }
    return table_.size() <= 32;
}

std::unique_ptr<VKS_NumLoop> VKS_NumLoop::Build(IVKS_Expression* node) {
    VKS_LoopParts parts;
    if (!LoopPartsOf(node, parts) || !parts.body) return nullptr;
    auto l = std::unique_ptr<VKS_NumLoop>(new VKS_NumLoop());
    l->nodes_.push_back(node);
    l->condition_ = VKS_NumProgram::Build(parts.cond);
    if (!l->condition_ || !l->condition_->IsComparison() || !l->BindProgram(*l->condition_)) return nullptr;
    l->nodes_.push_back(parts.cond);
    std::vector<IVKS_Expression*> statements;
    if (parts.body->nodeKind() == VKS_NodeKind::Block) {
        l->nodes_.push_back(parts.body);
        VKS_ExprList* list = parts.body->listParam();
        // Statement i of the list is body_[i]: an empty entry would shift them.
        if (!list) return nullptr;
        for (const VKS_ExprPtr& e : *list) {
            if (!e) return nullptr;
            statements.push_back(e.get());
        }
    } else {
        // A lone statement runs in a scope of its own as well; a define there is pointless.
        if (dynamic_cast<VKS_Expression_Define*>(parts.body)) return nullptr;
        statements.push_back(parts.body);
    }
    for (IVKS_Expression* e : statements) {
        Statement s;
        if (!l->AddStatement(e, s)) return nullptr;
        l->body_.push_back(std::move(s));
    }
    if (parts.step) {
        // The step runs after the round's scope has closed: the round's locals are hidden
        // from it (a name of theirs there is another variable).
        for (std::size_t i = 0; i < l->table_.size(); ++i)
            if (l->table_[i].definedRank >= 0) l->table_[i].name = l->names_[i] = VKS_Symbol();
        if (dynamic_cast<VKS_Expression_Define*>(parts.step) || !l->AddStatement(parts.step, l->step_)) return nullptr;
        l->hasStep_ = true;
    }
    // The variables the body writes, put back when a round must be run again from its start.
    auto add = [](std::vector<uint8_t>& to, uint8_t w) {
        for (uint8_t seen : to)
            if (seen == w) return;
        to.push_back(w);
    };
    for (const Statement& s : l->body_)
        if (s.kind != Kind::Define) {
            add(l->written_, s.target);
            add(l->stored_, s.target);
        }
    if (l->hasStep_) add(l->stored_, l->step_.target);
    return l->table_.size() <= 32 ? std::move(l) : nullptr;
}

// The loop's variables as they are at its start: false when one is no int, double or float
// local (or own field), a local of the round is defined already (the nodes report that), or
// one of its nodes was left on the stack by an error.
bool VKS_NumLoop::Resolve(VKS_Content& content, Frame& frame) const {
    if (VKS_LoopNodesOnStack(content, nodes_)) return false;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const Entry& e = table_[i];
        VKS_Num& r = frame.regs[i];
        if (e.definedRank >= 0) {
            if (content.FindLocal(e.local)) return false;
            r.rank = e.definedRank;
            frame.cells[i] = nullptr;
            continue;
        }
        VKS_ContentValue* c = e.get ? e.get->Peek(content) : content.FindLocal(e.name);
        if (!c) return false;
        const int rank = RankOf(c->type);
        if ((rank != T_Int && rank != T_Double && rank != T_Float) || !r.Load(rank, c->value)) return false;
        r.Take();
        frame.cells[i] = &c->value;
    }
    return true;
}

bool VKS_NumLoop::Exec(const Statement& s, Frame& frame) const {
    VKS_Num& target = frame.regs[s.target];
    VKS_Num v;
    switch (s.kind) {
        case Kind::Define:
        case Kind::Set: {
            // The value in the target's own type; another needs the conversion the nodes make.
            const VKS_Num* r = s.program->Compute<true>(frame.regs, frame.answers);
            if (!r || r->rank != target.rank) return false;
            r->CopyTo(target);
            TakeNow(target);
            return true;
        }
        case Kind::Increment: {
            // x++ is x + the int 1, brought back to x's type.
            VKS_Num one;
            one.rank = T_Int;
            one.i = 1;
            if (!ApplyStep(s.code, s.op, target, one, v)) return false;
            if (target.rank != T_Int && !BackToOwnType(v)) return false;
            if (v.rank != target.rank) return false;
            break;
        }
        case Kind::Compound: {
            const VKS_Num* r = s.program->Compute<true>(frame.regs, frame.answers);
            if (!r || !ApplyStep(s.code, s.op, target, *r, v) || v.rank != target.rank) return false;
            if (v.rank != T_Int && !BackToOwnType(v)) return false;
            break;
        }
    }
    TakeNow(v);
    v.CopyTo(target);
    return true;
}

VKS_NumLoop::Stop VKS_NumLoop::Run(VKS_Content& content, std::size_t& statement) const {
    Frame frame;
    if (!Resolve(content, frame)) return Stop::NotRun;
    // The variables live in registers while the loop runs; their cells get them however it
    // stops (a stop request throws), before the nodes or anyone else reads them.
    struct WriteBack {
        const VKS_NumLoop& loop;
        Frame& frame;
        ~WriteBack() {
            for (uint8_t w : loop.stored_)
                if (Value* cell = frame.cells[w]) frame.regs[w].Store(*cell);
        }
    } writeBack{*this, frame};
    VKS_Num saved[32];
    const bool putBack = firstDefine_ != SIZE_MAX && firstDefine_ + 1 < body_.size();
    for (;;) {
        VKS_CheckStop();
        const VKS_Num* go = condition_->Compute<true>(frame.regs, frame.answers);
        if (!go) return Stop::AtCondition;
        if (!go->i) return Stop::Done;
        if (putBack)
            for (uint8_t w : written_) frame.regs[w].CopyTo(saved[w]);
        for (std::size_t k = 0; k < body_.size(); ++k) {
            if (!Exec(body_[k], frame)) {
                if (k > firstDefine_) {
                    // The round's locals exist only here: the round again from its start.
                    for (uint8_t w : written_) saved[w].CopyTo(frame.regs[w]);
                    k = 0;
                }
                statement = k;
                return Stop::AtStatement;
            }
        }
        if (hasStep_ && !Exec(step_, frame)) return Stop::AtStep;
    }
}

}  // namespace gs
