#include "script/VKS_IntProgram.h"

#include <limits>

#include "platform/reflect/Collections.h"
#include "script/VKS_Literals.h"
#include "script/RegHelper_Dele.h"
#include "script/VKS_IntFunction.h"
#include "script/VKS_Nodes_Call.h"
#include "script/VKS_NodeUtil.h"

namespace gs {

namespace {

constexpr std::size_t kMaxRegisters = 32;
constexpr int kMaxDepth = 16;
// Misses in a row after which a program is tried only once in kRetryEvery runs.
constexpr uint32_t kGiveUp = 16;
constexpr uint32_t kRetryEvery = 256;

// Register numbers are given out in three ranges while the tree is walked; the literal and
// variable ranges are only known at the end, so they start high and are moved down after.
constexpr uint8_t kLiteralBase = 0;
constexpr uint8_t kVariableBase = 64;
constexpr uint8_t kAnswerBase = 128;

}  // namespace

bool VKS_LoopNodesOnStack(VKS_Content& content, const std::vector<const IVKS_Expression*>& nodes) {
    if (!content.useDebug) return false;
    const auto& s = content.stackExpr();
    if (s.empty()) return false;
    if (s.back()->answersFresh()) return true;
    for (const IVKS_Expression* n : nodes)
        if (s.back() == n) return true;
    return false;
}

bool VKS_VariableRegister(std::vector<const VKS_Expression_GetValue*>& vars, const VKS_Expression_GetValue* var,
                          std::size_t max, uint8_t base, uint8_t& reg) {
    for (std::size_t i = 0; i < vars.size(); ++i) {
        if (vars[i]->value_name == var->value_name) {
            reg = static_cast<uint8_t>(base + i);
            return true;
        }
    }
    if (vars.size() >= max) return false;
    reg = static_cast<uint8_t>(base + vars.size());
    vars.push_back(var);
    return true;
}

bool VKS_IntOpOf(char16_t op, VKS_IntOp& out) noexcept {
    switch (op) {
        case u'+': out = VKS_IntOp::Add; return true;
        case u'-': out = VKS_IntOp::Sub; return true;
        case u'*': out = VKS_IntOp::Mul; return true;
        case u'/': out = VKS_IntOp::Div; return true;
        case u'%': out = VKS_IntOp::Mod; return true;
        default: return false;
    }
}

bool VKS_IntOpOf(logictoken op, VKS_IntOp& out) noexcept {
    switch (op) {
        case logictoken::less: out = VKS_IntOp::Less; return true;
        case logictoken::less_equal: out = VKS_IntOp::LessEqual; return true;
        case logictoken::more: out = VKS_IntOp::More; return true;
        case logictoken::more_equal: out = VKS_IntOp::MoreEqual; return true;
        case logictoken::equal: out = VKS_IntOp::Equal; return true;
        case logictoken::not_equal: out = VKS_IntOp::NotEqual; return true;
    }
    return false;
}

bool VKS_IntProgram::Emit(IVKS_Expression* e, int depth, uint8_t& reg) {
    if (!e || depth > kMaxDepth) return false;
    if (auto* lit = dynamic_cast<VKS_Value_Value<int32_t>*>(e)) {
        if (lit->type() != nodes::IntId() || literals_.size() >= kMaxRegisters) return false;
        reg = static_cast<uint8_t>(kLiteralBase + literals_.size());
        literals_.push_back(lit->value_value);
        return true;
    }
    if (auto* var = dynamic_cast<VKS_Expression_GetValue*>(e))
        return VKS_VariableRegister(variables_, var, kMaxRegisters, kVariableBase, reg);
    if (auto* m = dynamic_cast<VKS_Expression_MemberFind*>(e)) {
        // list.Count
        static const VKS_Symbol count = VKS_Symbol::Intern(String("Count"));
        Step step{VKS_IntOp::Add, 0, 0, 0, Kind::Count};
        if (m->membername != count || !EmitList(m->child(0), step.left)) return false;
        return AddStep(step, reg);
    }
    if (auto* x = dynamic_cast<VKS_Expression_IndexFind*>(e)) {
        // list[i]
        Step step{VKS_IntOp::Add, 0, 0, 0, Kind::Item};
        if (!EmitList(x->child(0), step.left) || !Emit(x->child(1), depth + 1, step.right)) return false;
        return AddStep(step, reg);
    }
    if (auto* call = dynamic_cast<VKS_Expression_Function*>(e)) {
        // f(x) or f(x, y) where f is a variable holding an int lambda: found when a loop starts.
        if (call->childCount() < 1 || call->childCount() > 2) return false;
        Step step{VKS_IntOp::Add, 0, 0, 0, Kind::Invoke};
        if (!Emit(call->child(0), depth + 1, step.right)) return false;
        if (call->childCount() == 2 && !Emit(call->child(1), depth + 1, step.second)) return false;
        std::size_t k = 0;
        while (k < invokes_.size() && invokes_[k]->funcname != call->funcname) ++k;
        if (k == invokes_.size()) {
            if (invokes_.size() >= 8) return false;
            invokes_.push_back(call);
        }
        step.left = static_cast<uint8_t>(k);
        return AddStep(step, reg);
    }
    if (auto* call = dynamic_cast<VKS_Expression_StaticFunction*>(e)) {
        // Math.Max(a, b), Math.Min(a, b), Math.Abs(a) of ints: the int overloads.
        static const VKS_Symbol max = VKS_Symbol::Intern(String("Max")), min = VKS_Symbol::Intern(String("Min")),
                                abs = VKS_Symbol::Intern(String("Abs"));
        const HostType* host = call->type ? VKType::ToHostType(call->type->type()) : nullptr;
        if (!host || host->FullName() != String("System.Math")) return false;
        Step step{VKS_IntOp::Add, 0, 0, 0};
        step.site = call;
        if ((call->functionName == max || call->functionName == min) && call->childCount() == 2) {
            step.code = call->functionName == max ? VKS_IntOp::Max : VKS_IntOp::Min;
            if (!Emit(call->child(0), depth + 1, step.left) || !Emit(call->child(1), depth + 1, step.right)) return false;
        } else if (call->functionName == abs && call->childCount() == 1) {
            step.code = VKS_IntOp::Abs;
            if (!Emit(call->child(0), depth + 1, step.left)) return false;
            step.right = step.left;
        } else {
            return false;
        }
        return AddStep(step, reg);
    }
    VKS_IntOp code;
    if (auto* m = dynamic_cast<VKS_Expression_Math2Value*>(e))
        return VKS_IntOpOf(m->mathop, code) && EmitStep(code, m->child(0), m->child(1), depth, reg);
    if (auto* c = dynamic_cast<VKS_Expression_Math2ValueLogic*>(e)) {
        // A comparison answers a bool: only at the top.
        if (depth != 0 || !VKS_IntOpOf(c->mathop, code)) return false;
        comparison_ = true;
        return EmitStep(code, c->child(0), c->child(1), depth, reg);
    }
    return false;
}

bool VKS_IntProgram::EmitStep(VKS_IntOp code, IVKS_Expression* l, IVKS_Expression* r, int depth, uint8_t& reg) {
    Step step{code, 0, 0, 0};
    if (!Emit(l, depth + 1, step.left) || !Emit(r, depth + 1, step.right)) return false;
    return AddStep(step, reg);
}

bool VKS_IntProgram::AddStep(Step step, uint8_t& reg) {
    if (steps_.size() >= kMaxRegisters) return false;
    step.answer = static_cast<uint8_t>(kAnswerBase + steps_.size());
    steps_.push_back(step);
    reg = step.answer;
    return true;
}

// A list operand: a variable, one place per name.
bool VKS_IntProgram::EmitList(IVKS_Expression* e, uint8_t& list) {
    auto* var = dynamic_cast<VKS_Expression_GetValue*>(e);
    if (!var) return false;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        if (lists_[i]->value_name == var->value_name) {
            list = static_cast<uint8_t>(i);
            return true;
        }
    }
    if (lists_.size() >= kMaxRegisters) return false;
    list = static_cast<uint8_t>(lists_.size());
    lists_.push_back(var);
    return true;
}

bool VKS_IntProgram::Finish(uint8_t top) {
    // Registers in one row: literals, variables, answers.
    const auto nl = static_cast<uint8_t>(literals_.size());
    const auto nv = static_cast<uint8_t>(variables_.size());
    auto place = [&](uint8_t r) -> uint8_t {
        if (r >= kAnswerBase) return static_cast<uint8_t>(nl + nv + (r - kAnswerBase));
        if (r >= kVariableBase) return static_cast<uint8_t>(nl + (r - kVariableBase));
        return r;
    };
    for (Step& s : steps_) {
        if (s.kind == Kind::Operator) s.left = place(s.left);
        if (s.kind != Kind::Count) s.right = place(s.right);
        if (s.kind == Kind::Invoke) s.second = place(s.second);
        s.answer = place(s.answer);
    }
    result_ = place(top);
    if (steps_.size() == 1 && steps_[0].kind == Kind::Operator && !steps_[0].site) {
        single_ = true;
        auto leaf = [&](uint8_t r, Leaf& out) {
            if (r < nl) out.literal = literals_[r];
            else if (r < nl + nv) out.variable = variables_[r - nl];
        };
        leaf(steps_[0].left, leaves_[0]);
        leaf(steps_[0].right, leaves_[1]);
    }
    return true;
}

std::unique_ptr<VKS_IntProgram> VKS_IntProgram::Build(IVKS_Expression* root, bool leafToo) {
    auto p = std::unique_ptr<VKS_IntProgram>(new VKS_IntProgram());
    uint8_t top = 0;
    if (!p->Emit(root, 0, top) || (top < kAnswerBase && !leafToo)) return nullptr;
    p->Finish(top);
    return p;
}

std::unique_ptr<VKS_IntProgram> VKS_IntProgram::Build(char16_t op, IVKS_Expression* left, IVKS_Expression* right) {
    auto p = std::unique_ptr<VKS_IntProgram>(new VKS_IntProgram());
    VKS_IntOp code;
    uint8_t top = 0;
    if (!VKS_IntOpOf(op, code) || !p->EmitStep(code, left, right, 0, top)) return nullptr;
    p->Finish(top);
    return p;
}

void VKS_IntProgram::Bind(std::vector<const VKS_Expression_GetValue*>& table,
                          std::vector<const VKS_Expression_GetValue*>& listTable,
                          std::vector<const VKS_Expression_Function*>* callTable) {
    auto place = [](const std::vector<const VKS_Expression_GetValue*>& mine,
                    std::vector<const VKS_Expression_GetValue*>& shared, std::vector<uint8_t>& out) {
        out.clear();
        for (const VKS_Expression_GetValue* v : mine) {
            std::size_t i = 0;
            while (i < shared.size() && shared[i]->value_name != v->value_name) ++i;
            if (i == shared.size()) shared.push_back(v);
            out.push_back(static_cast<uint8_t>(i));
        }
    };
    place(variables_, table, bound_);
    place(lists_, listTable, boundLists_);
    boundInvokes_.clear();
    if (callTable) {
        for (const VKS_Expression_Function* f : invokes_) {
            std::size_t i = 0;
            while (i < callTable->size() && (*callTable)[i]->funcname != f->funcname) ++i;
            if (i == callTable->size()) callTable->push_back(f);
            boundInvokes_.push_back(static_cast<uint8_t>(i));
        }
    }
    // From here on the steps name the shared tables' places (the program runs by RunOn only).
    for (Step& st : steps_) {
        if (st.kind == Kind::Count || st.kind == Kind::Item) st.left = boundLists_[st.left];
        else if (st.kind == Kind::Invoke && st.left < boundInvokes_.size()) st.left = boundInvokes_[st.left];
    }
    boundToTables_ = true;
    for (Leaf& leaf : leaves_) {
        for (std::size_t i = 0; single_ && leaf.variable && i < variables_.size(); ++i)
            if (variables_[i] == leaf.variable) leaf.cell = bound_[i];
    }
}

// A call site of Math that has kept no overload yet or the int one: what its next call
// would pick for int arguments.
static bool IntOverloadKept(const VKS_Expression_StaticFunction& site) noexcept {
    const MethodCache* kept = site.cache();
    if (!kept || !kept->info) return true;
    const HostType* i = CoreTypes().Int32;
    if (kept->info->ReturnType() != i) return false;
    for (const ParameterInfo& p : kept->info->Parameters())
        if (p.type != i) return false;
    return true;
}

const ListObject* VKS_IntProgram::IntList(const VKS_ContentValue* cell) noexcept {
    if (!cell) return nullptr;
    Object* o = cell->value.AsObject();
    if (!o || typeid(*o) != typeid(ListObject)) return nullptr;
    auto* list = static_cast<const ListObject*>(o);
    if (list->ElementType() != CoreTypes().Int32 || cell->type != VKType::From(list->GetType())) return nullptr;
    return list;
}

// The steps other than a plain operator: list reads, lambda calls, Math's int overloads.
bool VKS_IntProgram::Special(const Step& s, int64_t* r, const ListObject* const* lists,
                             const VKS_IntFunction* const* forms, int depth) const {
    switch (s.kind) {
        case Kind::Operator:
            return IntOverloadKept(*s.site) && VKS_IntApply(s.code, r[s.left], r[s.right], r[s.answer]);
        case Kind::Count: r[s.answer] = lists[s.left]->Count(); return true;
        case Kind::Invoke: {
            const int64_t args[2] = {r[s.right], r[s.second]};
            return forms && forms[s.left]->Call(args, depth, r[s.answer]);
        }
        case Kind::Item: {
            // In range and an int, as the list's indexer reads it; else the nodes report.
            const auto& items = lists[s.left]->Items();
            const int64_t i = r[s.right];
            if (i < 0 || static_cast<uint64_t>(i) >= items.size()) return false;
            const Value& v = items[static_cast<std::size_t>(i)];
            if (v.Kind() != ValueKind::Int32) return false;
            r[s.answer] = v.AsInt32();
            return true;
        }
    }
    return false;
}

template <class ReadVariables>
[[gnu::always_inline]] inline bool VKS_IntProgram::Compute(ReadVariables&& read, const ListObject* const* lists,
                                                           const VKS_IntFunction* const* forms, int depth,
                                                           int32_t& out) const {
    int64_t r[3 * kMaxRegisters];
    int64_t* p = r;
    for (int32_t v : literals_) *p++ = v;
    if (!read(p)) return false;
    for (const Step& s : steps_) {
        if (s.kind == Kind::Operator && !s.site) [[likely]] {
            if (!VKS_IntApply(s.code, r[s.left], r[s.right], r[s.answer])) return false;
        } else if (!Special(s, r, lists, forms, depth)) {
            return false;
        }
    }
    out = static_cast<int32_t>(r[result_]);
    return true;
}

bool VKS_IntProgram::Run(VKS_Content& content, int32_t& out) const {
    // A program whose variables keep being no local ints (fields, longs) is tried only now
    // and then: the nodes do the work anyway.
    uint32_t misses = misses_.load(std::memory_order_relaxed);
    if (misses >= kGiveUp) {
        if (++misses < kGiveUp + kRetryEvery) {
            misses_.store(misses, std::memory_order_relaxed);
            return false;
        }
        misses = kGiveUp - 1;   // one more try; a miss gives up again
    }
    // An operator node on top of the node stack was left there by an error: the nodes must
    // run to report it as they do.
    if (content.useDebug) {
        const auto& s = content.stackExpr();
        if (!s.empty() && s.back()->answersFresh()) return false;
    }
    VKType* const intId = nodes::IntId();
    bool typed = true;
    bool done;
    if (single_) {
        // One operator on two leaves, the most common program: no registers.
        int64_t v[2];
        for (int i = 0; i < 2; ++i) {
            if (const VKS_Expression_GetValue* var = leaves_[i].variable) {
                const VKS_ContentValue* c = var->Peek(content);
                if (!c || c->type != intId || c->value.Kind() != ValueKind::Int32) {
                    misses_.store(misses + 1, std::memory_order_relaxed);
                    return false;
                }
                v[i] = c->value.AsInt32();
            } else {
                v[i] = leaves_[i].literal;
            }
        }
        int64_t r = 0;
        done = VKS_IntApply(steps_[0].code, v[0], v[1], r);
        out = static_cast<int32_t>(r);
        if (misses) misses_.store(0, std::memory_order_relaxed);
        return done;
    }
    // Calls of lambdas are looked up by the loops that run them.
    if (!invokes_.empty() || boundToTables_) return false;
    const ListObject* lists[kMaxRegisters];
    for (std::size_t j = 0; j < lists_.size(); ++j) {
        if (!(lists[j] = IntList(lists_[j]->Peek(content)))) {
            misses_.store(misses + 1, std::memory_order_relaxed);
            return false;
        }
    }
    done = Compute(
        [&](int64_t* p) {
            for (const VKS_Expression_GetValue* var : variables_) {
                const VKS_ContentValue* c = var->Peek(content);
                if (!c || c->type != intId || c->value.Kind() != ValueKind::Int32) return typed = false;
                *p++ = c->value.AsInt32();
            }
            return true;
        },
        lists, nullptr, 0, out);
    if (!typed) misses_.store(misses + 1, std::memory_order_relaxed);
    else if (misses) misses_.store(0, std::memory_order_relaxed);
    return done;
}

bool VKS_IntProgram::RunOn(Value* const* cells, const ListObject* const* lists, const VKS_IntFunction* const* forms,
                           int depth, int32_t& out) const {
    if (single_ && boundToTables_) {
        const Leaf& a = leaves_[0];
        const Leaf& b = leaves_[1];
        int64_t r;
        if (!VKS_IntApply(steps_[0].code, a.variable ? cells[a.cell]->AsInt32() : a.literal,
                          b.variable ? cells[b.cell]->AsInt32() : b.literal, r))
            return false;
        out = static_cast<int32_t>(r);
        return true;
    }
    if (!boundToTables_ || (!invokes_.empty() && (!forms || boundInvokes_.size() != invokes_.size()))) return false;
    return Compute(
        [&](int64_t* p) {
            for (uint8_t i : bound_) *p++ = cells[i]->AsInt32();
            return true;
        },
        lists, forms, depth, out);
}

// ---- loops ----

bool VKS_IntLoop::AddStatement(IVKS_Expression* e, Statement& out) {
    const VKS_Expression_GetValue* target = nullptr;
    VKS_Symbol name;
    if (auto* set = dynamic_cast<VKS_Expression_SetValue*>(e)) {
        out.program = VKS_IntProgram::Build(set->child(0), true);
        if (!out.program || out.program->IsComparison()) return false;
        name = set->value_name;
        nodes_.push_back(set);
    } else if (auto* inc = dynamic_cast<VKS_Expression_SelfOp*>(e)) {
        out.delta = inc->mathop == u'+' ? 1 : -1;
        name = inc->value_name;
        nodes_.push_back(inc);
    } else if (auto* call = dynamic_cast<VKS_Expression_MemberFunction*>(e)) {
        // obj.m(args): found when the loop starts, either an int list's Add of an int (as the
        // list's Add stores it) or a script method with an int form.
        if (!dynamic_cast<VKS_Expression_GetValue*>(call->child(0))) return false;
        for (std::size_t i = 1; i < call->childCount(); ++i) {
            out.args.push_back(VKS_IntProgram::Build(call->child(i), true));
            if (!out.args.back() || out.args.back()->IsComparison()) return false;
            out.args.back()->Bind(variables_, lists_, &invokes_);
        }
        if (calls_.size() >= 8 || out.args.size() > 4) return false;
        out.call = call;
        out.variable = static_cast<uint8_t>(calls_.size());
        calls_.push_back(call);
        nodes_.push_back(call);
        return variables_.size() <= kMaxRegisters && lists_.size() <= kMaxRegisters;
    } else if (auto* op = dynamic_cast<VKS_Expression_SelfOpWithValue*>(e)) {
        target = dynamic_cast<VKS_Expression_GetValue*>(op->child(0));
        if (!target) return false;
        out.program = VKS_IntProgram::Build(op->mathop, op->child(0), op->child(1));
        if (!out.program) return false;
        name = target->value_name;
        nodes_.push_back(op);
    } else {
        return false;
    }
    if (out.program) out.program->Bind(variables_, lists_, &invokes_);
    // The target joins the table as well; a name no program reads needs a node to look it up by.
    std::size_t i = 0;
    while (i < variables_.size() && variables_[i]->value_name != name) ++i;
    if (i == variables_.size()) {
        if (!target) {
            // Borrow any read of that name in the loop, else give up.
            return false;
        }
        variables_.push_back(target);
    }
    out.variable = static_cast<uint8_t>(i);
    return variables_.size() <= kMaxRegisters;
}

bool VKS_IntLoop::AddBody(IVKS_Expression* body) {
    if (!body) return false;
    std::vector<IVKS_Expression*> statements;
    if (body->nodeKind() == VKS_NodeKind::Block) {
        nodes_.push_back(body);
        VKS_ExprList* list = body->listParam();
        // Statement i of the list is body_[i]: an empty entry would shift them.
        if (!list) return false;
        for (const VKS_ExprPtr& e : *list) {
            if (!e) return false;
            statements.push_back(e.get());
        }
    } else {
        statements.push_back(body);
    }
    for (IVKS_Expression* e : statements) {
        Statement s;
        if (!AddStatement(e, s)) return false;
        body_.push_back(std::move(s));
    }
    return true;
}

std::unique_ptr<VKS_IntLoop> VKS_IntLoop::Build(IVKS_Expression* node) {
    auto l = std::unique_ptr<VKS_IntLoop>(new VKS_IntLoop());
    l->nodes_.push_back(node);
    if (auto* each = dynamic_cast<VKS_Expression_LoopForEach*>(node)) {
        // The rounds only; the list and the loop variable are the loop's own.
        return l->AddBody(each->child(2)) && l->Seal() ? std::move(l) : nullptr;
    }
    VKS_LoopParts parts;
    if (!LoopPartsOf(node, parts)) return nullptr;
    IVKS_Expression *cond = parts.cond, *step = parts.step, *body = parts.body;
    l->condition_ = VKS_IntProgram::Build(cond);
    if (!l->condition_ || !l->condition_->IsComparison()) return nullptr;
    l->condition_->Bind(l->variables_, l->lists_, &l->invokes_);
    l->nodes_.push_back(cond);
    if (!l->AddBody(body)) return nullptr;
    if (step) {
        if (!l->AddStatement(step, l->step_)) return nullptr;
        l->hasStep_ = true;
    }
    return l->Seal() ? std::move(l) : nullptr;
}

// Within the frame's room; the lambda calls join the nodes whose leftovers refuse the loop.
bool VKS_IntLoop::Seal() {
    if (variables_.size() > kMaxRegisters || lists_.size() > kMaxRegisters || invokes_.size() > 8) return false;
    nodes_.insert(nodes_.end(), invokes_.begin(), invokes_.end());
    return true;
}

bool VKS_IntLoop::Exec(const Statement& s, Frame& frame) const {
    int32_t v;
    if (s.call) {
        // The call as its node makes it: arguments in order, then the list's Add, or the
        // method, which writes the receiver's fields back only when it finishes.
        int64_t args[4];
        for (std::size_t i = 0; i < s.args.size(); ++i) {
            if (!s.args[i]->RunOn(frame.cells, frame.lists, frame.forms, frame.depth, v)) return false;
            args[i] = v;
        }
        if (ListObject* list = frame.appendTo[s.variable]) {
            list->Add(Value(static_cast<int32_t>(args[0])));
            return true;
        }
        const VKS_IntFunction& m = *frame.methods[s.variable];
        int64_t ignored = 0;
        return s.args.size() >= m.arity() && m.answersNothing() &&
               m.CallOn(*frame.receivers[s.variable], args, frame.depth, ignored);
    }
    if (s.program) {
        if (!s.program->RunOn(frame.cells, frame.lists, frame.forms, frame.depth, v)) return false;
    } else {
        int64_t n;
        if (!VKS_IntApply(VKS_IntOp::Add, frame.cells[s.variable]->AsInt32(), s.delta, n)) return false;
        v = static_cast<int32_t>(n);
    }
    frame.cells[s.variable]->SetInt32(v);
    return true;
}

// The loop's variables and lists as they are at its start: false when one is not what the
// fast rounds need (no int, no int list), or one of its nodes was left on the stack by an
// error (the nodes report that).
bool VKS_IntLoop::Resolve(VKS_Content& content, Frame& frame) const {
    if (VKS_LoopNodesOnStack(content, nodes_)) return false;
    VKType* const intId = nodes::IntId();
    for (std::size_t i = 0; i < variables_.size(); ++i) {
        VKS_ContentValue* c = variables_[i]->Peek(content);
        if (!c || c->type != intId || c->value.Kind() != ValueKind::Int32) return false;
        frame.cells[i] = &c->value;
    }
    // The variables keep their cells through the loop: its statements write ints only.
    for (std::size_t j = 0; j < lists_.size(); ++j)
        if (!(frame.lists[j] = const_cast<ListObject*>(VKS_IntProgram::IntList(lists_[j]->Peek(content))))) return false;
    // A receiver is an int list (for Add with one argument), or a script instance whose own
    // class has the method with an int form.
    static const VKS_Symbol add = VKS_Symbol::Intern(String("Add"));
    for (std::size_t k = 0; k < calls_.size(); ++k) {
        auto* get = static_cast<const VKS_Expression_GetValue*>(calls_[k]->child(0));
        const VKS_ContentValue* c = get->Peek(content);
        frame.appendTo[k] = nullptr;
        if (calls_[k]->functionName == add && calls_[k]->childCount() == 2) {
            if (const ListObject* list = VKS_IntProgram::IntList(c)) {
                frame.appendTo[k] = const_cast<ListObject*>(list);
                continue;
            }
        }
        Object* o = c && c->type ? c->value.AsObject() : nullptr;
        auto* self = o && typeid(*o) == typeid(SInstance) ? static_cast<SInstance*>(o) : nullptr;
        SType* cls = self ? self->type.Get() : nullptr;
        const SType::Function* rec = cls ? cls->FindFunction(calls_[k]->functionName) : nullptr;
        if (!rec || rec->bStatic || cls->bInterface) return false;
        if (!(frame.methods[k] = VKS_IntFunction::For(*cls, *rec))) return false;
        frame.receivers[k] = self;
    }
    // f(x): f is no method of the running class (that would be called instead) and holds a
    // delegate of an int lambda that takes that many arguments.
    SType* running = content.CallType.Get();
    for (std::size_t k = 0; k < invokes_.size(); ++k) {
        const VKS_Expression_Function* f = invokes_[k];
        if (running && running->FindFunction(f->funcname)) return false;
        VKS_CellRef cell = content.GetQuiet(f->funcname);
        const VKS_IntFunction* form = cell ? IntFormOfDelegate(cell->value) : nullptr;
        if (!form || form->arity() != f->childCount()) return false;
        frame.forms[k] = form;
    }
    // Each call runs one deeper than the loop, as the call node counts it.
    frame.depth = nodes::CallDepth::Depth() + 1;
    return true;
}

VKS_IntLoop::Stop VKS_IntLoop::Run(VKS_Content& content, std::size_t& statement) const {
    Frame frame;
    if (!condition_ || !Resolve(content, frame)) return Stop::NotRun;
    for (;;) {
        VKS_CheckStop();
        int32_t go;
        if (!condition_->RunOn(frame.cells, frame.lists, frame.forms, frame.depth, go)) return Stop::AtCondition;
        if (!go) return Stop::Done;
        for (std::size_t k = 0; k < body_.size(); ++k) {
            if (!Exec(body_[k], frame)) {
                statement = k;
                return Stop::AtStatement;
            }
        }
        if (hasStep_ && !Exec(step_, frame)) return Stop::AtStep;
    }
}

VKS_IntLoop::Stop VKS_IntLoop::RunEach(VKS_Content& content, const ListObject& list, uint32_t version,
                                       VKS_ContentValue& var, std::size_t& pos, std::size_t& statement) const {
    Frame frame;
    if (condition_ || var.type != nodes::IntId()) return Stop::NotRun;
    bool resolved = false;
    for (;; ++pos) {
        // As the nodes walk the list: the change check, the end test, the element stored.
        if (list.Version() != version) return Stop::NotRun;
        const std::vector<Value>& items = list.Items();
        if (pos >= items.size()) return Stop::Done;
        const Value& element = items[pos];
        if (element.Kind() != ValueKind::Int32) return Stop::NotRun;
        var.value.SetInt32(element.AsInt32());
        // Looked up once the loop variable holds an int.
        VKS_CheckStop();
        if (!resolved && !(resolved = Resolve(content, frame))) {
            statement = 0;
            return Stop::AtStatement;
        }
        for (std::size_t k = 0; k < body_.size(); ++k) {
            if (!Exec(body_[k], frame)) {
                statement = k;
                return Stop::AtStatement;
            }
        }
    }
}

}  // namespace gs
