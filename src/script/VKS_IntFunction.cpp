/*
 * Compiles script methods that work only on ints and bools into a flat array of nodes and runs
 * them on an array of int64_t slots. VKS_IntFunction::For looks a method up in a locked registry
 * and on a miss has VKS_IntFunctionBuilder compile it together with the static methods it calls;
 * Own does the same for a record its caller keeps. Call and CallOn then walk the nodes, through
 * Exec for statements and Eval for values. What the compile does not accept gives a null form, and
 * a run that cannot finish returns false, having changed no field of the instance.
 */
#include "script/VKS_IntFunction.h"

#include <limits>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "script/VKS_Literals.h"
#include "script/VKS_NodeUtil.h"
#include "script/VKS_Nodes_Call.h"

namespace gs {

namespace {

// Length of the fixed arrays on the native stack: one level of CallNode and Call takes two of
// them, 2 * 64 * 8 = 1024 bytes. Parameters, locals and fields all draw on this one budget.
constexpr int32_t kMaxSlots = 64;
constexpr std::size_t kMaxNodes = 4096;
// Bounds the native recursion of Expr and Statement, which share one depth count within a method;
// a called method starts again at 0.
constexpr int kMaxNesting = 64;
constexpr std::size_t kMaxMethods = 64;   // methods compiled together (a method and those it calls)

enum class Kind : uint8_t { Int, Bool };

// Every fast form made, by method record and table stamp; null for a method that has none.
struct Registry {
    std::mutex lock;
    // The stamp is part of the key because a body is compiled against one state of the function
    // table; under another stamp the method is compiled again. A stored null is an answer too: it
    // keeps a method without a form from being compiled again and again. No code here erases an
    // entry, which keeps the callee pointers inside nodes valid.
    std::map<std::pair<const SType::Function*, uint64_t>, std::unique_ptr<VKS_IntFunction>> forms;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Compiles one method and the methods it calls; any that cannot be compiled makes the whole
// set fail, since the others may call it.
class VKS_IntFunctionBuilder {
public:
    VKS_IntFunctionBuilder(const SType& cls, Registry& reg) : cls_(cls), reg_(reg), stamp_(cls.functions.stamp()) {}

    const VKS_IntFunction* Build(const SType::Function& rec) {
        VKS_IntFunction* f = Get(rec);
        const bool ok = f && !failed_;
        // Moving the unique_ptr leaves the form at its address, so callee pointers between forms
        // of this set stay good. On failure each method of the set is stored as null, even one
        // whose own body compiled; forms registered earlier are not touched.
        for (auto& [r, made] : building_)
            reg_.forms[{r, stamp_}] = ok ? std::move(made) : nullptr;
        return ok ? reg_.forms[{&rec, stamp_}].get() : nullptr;
    }

    // The form of a record the caller owns (a lambda's body): kept by the caller, not
    // registered; the methods it calls are.
    std::unique_ptr<VKS_IntFunction> BuildOwn(const SType::Function& rec) {
        VKS_IntFunction* f = Get(rec);
        const bool ok = f && !failed_;
        std::unique_ptr<VKS_IntFunction> own;
        // The own form points at the callees it uses, so these move to the registry rather than
        // die with the builder.
        for (auto& [r, made] : building_) {
            if (r == &rec) own = std::move(made);
            else reg_.forms[{r, stamp_}] = ok ? std::move(made) : nullptr;
        }
        if (!ok) own.reset();
        return own;
    }

private:
    struct Var {
        VKS_Symbol name;
        int32_t slot;
        Kind kind;
    };

    // Finds a method's form in the registry or in the set being compiled, or compiles it now. The
    // form returned may still lack its body; null means that the method has none.
    VKS_IntFunction* Get(const SType::Function& rec) {
        auto known = reg_.forms.find({&rec, stamp_});
        if (known != reg_.forms.end()) return known->second.get();
        auto in = building_.find(&rec);
        if (in != building_.end()) return in->second.get();
        // Each method called compiles inside its caller's compile: a long chain of calls
        // (hostile or not) gets no form rather than a deep native recursion.
        if (building_.size() >= kMaxMethods) {
            failed_ = true;
            return nullptr;
        }
        auto made = std::make_unique<VKS_IntFunction>();
        VKS_IntFunction* f = made.get();
        // Entered before Compile, so a method that calls itself, or two that call each other, find
        // the entry above rather than compile without end.
        building_.emplace(&rec, std::move(made));
        f->record_ = &rec;
        f->stamp_ = stamp_;
        if (!Compile(*f, rec)) {
            failed_ = true;
            return nullptr;
        }
        return f;
    }

    bool Compile(VKS_IntFunction& f, const SType::Function& rec) {
        if (!rec.expr_runtime || rec._paramnames.size() != rec._paramtypes.size()) return false;
        f.isStatic_ = rec.bStatic;
        f.class_ = &cls_;
        f.layout_ = cls_.memberStamp();
        Scope scope(this, &f);
        // Parameters are defined before anything else, so parameter i gets slot i; Call and CallOn
        // copy the arguments by that rule.
        for (std::size_t i = 0; i < rec._paramtypes.size(); ++i) {
            Kind k;
            if (!KindOf(rec._paramtypes[i] ? rec._paramtypes[i]->type() : nullptr, k)) return false;
            // Filled in before the body is compiled, since a recursive call in the body checks its
            // arguments against it.
            f.params_.push_back(k == Kind::Bool);
            if (!scope.Define(rec._paramnames[i], k)) return false;
        }
        f.body_ = scope.Statement(rec.expr_runtime.get(), 0);
        if (f.body_ < 0 || f.nodes_.size() > kMaxNodes) return false;
        // One return anywhere is enough here. A path that falls off the end is caught at run time,
        // when Exec gives Next instead of Returned. Without a return a static method gets no form,
        // as Call would have no answer to give.
        if (scope.returns) return true;
        // A method without return: the call answers what its body's last statement answers,
        // which is nothing for an assignment, a declaration or a loop.
        if (rec.bStatic) return false;
        IVKS_Expression* last = rec.expr_runtime.get();   // a body of one statement is that statement
        if (last->nodeKind() == VKS_NodeKind::Block) {
            VKS_ExprList* list = last->listParam();
            if (!list || list->empty() || !list->back()) return false;
            last = list->back().get();
        }
        if (!dynamic_cast<VKS_Expression_SetValue*>(last) && !dynamic_cast<VKS_Expression_Define*>(last) &&
            !dynamic_cast<VKS_Expression_SelfOpWithValue*>(last) && !dynamic_cast<VKS_Expression_LoopFor*>(last) &&
            !dynamic_cast<VKS_Expression_LoopWhile*>(last))
            return false;
        f.answersNothing_ = true;
        return true;
    }

    static bool KindOf(VKType* t, Kind& k) {
        if (t && t == nodes::IntId()) k = Kind::Int;
        else if (t && t == nodes::BoolId()) k = Kind::Bool;
        else return false;
        return true;
    }

    // The compile of one method body: its variables by scope and the kind of its answer.
    struct Scope {
        Scope(VKS_IntFunctionBuilder* builder, VKS_IntFunction* fn) : b(builder), f(fn) {}
        VKS_IntFunctionBuilder* b;
        VKS_IntFunction* f;
        std::vector<Var> vars;
        std::deque<Var> fields;   // stable: Find hands out pointers
        bool returns = false;
        Kind answer = Kind::Int;

        // Nodes refer to each other by index, not by address, because this vector may move as it
        // grows. Children are added first, so a parent has the higher index.
        int32_t Add(VKS_IntFunction::Node n) {
            f->nodes_.push_back(std::move(n));
            return static_cast<int32_t>(f->nodes_.size() - 1);
        }
        const Var* FindLocal(VKS_Symbol name) const {
            for (auto it = vars.rbegin(); it != vars.rend(); ++it)
                if (it->name == name) return &*it;
            return nullptr;
        }
        // A bare name: a local, else an int or bool field of the instance an instance method
        // runs on (one slot per field for the whole call).
        const Var* Find(VKS_Symbol name) {
            if (const Var* v = FindLocal(name)) return v;
            for (const Var& v : fields)
                if (v.name == name) return &v;
            if (f->isStatic_) return nullptr;
            // First use of a field: it gets a slot and an entry in fields_, from which CallOn
            // loads the slot before the run and writes it back after. A static member, one of
            // another type or one without a place in the instance gives null, as an unknown name
            // does.
            const SType::Member* m = b->cls_.FindMember(name);
            Kind k;
            if (!m || m->bStatic || !m->type || !KindOf(m->type->type(), k) || f->slots_ >= kMaxSlots) return nullptr;
            const uint32_t place = b->cls_.InstanceSlotOf(name);
            if (place == SType::FunctionTable::kNoIndex) return nullptr;
            fields.push_back(Var{name, f->slots_++, k});
            f->fields_.push_back(VKS_IntFunction::Field{fields.back().slot, place, k == Kind::Bool});
            return &fields.back();
        }
        // A name visible already is the "defined twice" error of the nodes, and a local
        // named as a field would hide it: neither is compiled.
        bool Define(VKS_Symbol name, Kind k) {
            if (Find(name) || f->slots_ >= kMaxSlots) return false;
            // Slots are not given back when a scope ends, so two loops in a row that each declare
            // i use two of the 64 slots.
            vars.push_back(Var{name, f->slots_++, k});
            return true;
        }

        static VKS_IntFunction::Node Leaf(VKS_IntFunction::Op op, int32_t slot, int64_t literal) {
            VKS_IntFunction::Node n{op};
            n.slot = slot;
            n.literal = literal;
            return n;
        }
        static VKS_IntFunction::Node Binary(VKS_IntOp op, int32_t a, int32_t b) {
            VKS_IntFunction::Node n{VKS_IntFunction::Op::Binary, op};
            n.a = a;
            n.b = b;
            return n;
        }
        // An arithmetic operator on two ints, or a comparison of two ints or (for equality)
        // of two bools.
        int32_t Binary(VKS_IntOp op, IVKS_Expression* l, IVKS_Expression* r, int depth, Kind& k) {
            Kind ka, kb;
            int32_t a = Expr(l, depth + 1, ka), b = Expr(r, depth + 1, kb);
            if (a < 0 || b < 0 || ka != kb) return -1;
            if (ka == Kind::Bool && op != VKS_IntOp::Equal && op != VKS_IntOp::NotEqual) return -1;
            // For n < 2 the two Int operands give a Bool node; for n - 1 they give an Int.
            k = VKS_IntOpCompares(op) ? Kind::Bool : Kind::Int;
            return Add(Binary(op, a, b));
        }

        // !a of a bool, -a of an int.
        int32_t Unary(VKS_IntFunction::Op op, IVKS_Expression* child, Kind kind, int depth, Kind& k) {
            Kind ka;
            int32_t a = Expr(child, depth + 1, ka);
            if (a < 0 || ka != kind) return -1;
            k = kind;
            VKS_IntFunction::Node n{op};
            n.a = a;
            return Add(std::move(n));
        }

        // Compiles an expression and returns the index of its node, or -1 if it has no fast form;
        // k is set only on success, so callers test the index first. Nothing accepted here writes
        // a slot of this method: no case is an assignment, and a called method runs on slots of
        // its own.
        int32_t Expr(IVKS_Expression* e, int depth, Kind& k) {
            using Op = VKS_IntFunction::Op;
            if (!e || depth > kMaxNesting) return -1;
            if (auto* lit = dynamic_cast<VKS_Value_Value<int32_t>*>(e)) {
                if (lit->type() != nodes::IntId()) return -1;
                k = Kind::Int;
                return Add(Leaf(Op::Literal, 0, lit->value_value));
            }
            if (auto* lit = dynamic_cast<VKS_Value_Value<bool>*>(e)) {
                if (lit->type() != nodes::BoolId()) return -1;
                k = Kind::Bool;
                return Add(Leaf(Op::Literal, 0, lit->value_value ? 1 : 0));
            }
            if (auto* get = dynamic_cast<VKS_Expression_GetValue*>(e)) {
                const Var* v = Find(get->value_name);
                if (!v) return -1;
                k = v->kind;
                return Add(Leaf(Op::Slot, v->slot, 0));
            }
            VKS_IntOp op;
            if (auto* m = dynamic_cast<VKS_Expression_Math2Value*>(e)) {
                if (!VKS_IntOpOf(m->mathop, op)) return -1;
                return Binary(op, m->child(0), m->child(1), depth, k);
            }
            if (auto* m = dynamic_cast<VKS_Expression_Math2ValueLogic*>(e)) {
                if (!VKS_IntOpOf(m->mathop, op)) return -1;
                return Binary(op, m->child(0), m->child(1), depth, k);
            }
            if (auto* m = dynamic_cast<VKS_Expression_Math2ValueAndOr*>(e)) {
                Kind ka, kb;
                int32_t a = Expr(m->child(0), depth + 1, ka), c = Expr(m->child(1), depth + 1, kb);
                if (a < 0 || c < 0 || ka != Kind::Bool || kb != Kind::Bool) return -1;
                k = Kind::Bool;
                VKS_IntFunction::Node n{m->mathop == u'|' ? Op::Or : Op::And};
                n.a = a;
                n.b = c;
                return Add(std::move(n));
            }
            if (auto* m = dynamic_cast<VKS_Expression_NegativeLogic*>(e)) return Unary(Op::Not, m->child(0), Kind::Bool, depth, k);
            if (auto* m = dynamic_cast<VKS_Expression_NegativeValue*>(e)) return Unary(Op::Negate, m->child(0), Kind::Int, depth, k);
            if (auto* m = dynamic_cast<VKS_Expression_Math3Value*>(e)) {
                Kind kc, ka, kb;
                int32_t c = Expr(m->child(0), depth + 1, kc);
                int32_t a = Expr(m->child(1), depth + 1, ka);
                int32_t x = Expr(m->child(2), depth + 1, kb);
                // Both branches must have the same kind, since the kind of the answer is fixed at
                // compile time while the branch is chosen at run time.
                if (c < 0 || a < 0 || x < 0 || kc != Kind::Bool || ka != kb) return -1;
                k = ka;
                VKS_IntFunction::Node n{Op::Choose};
                n.a = c;
                n.b = a;
                n.c = x;
                return Add(std::move(n));
            }
            if (auto* call = dynamic_cast<VKS_Expression_Function*>(e)) {
                // A method of this class by bare name (a local of that name would not be
                // called: methods are looked up first).
                const SType::Function* rec = b->cls_.functions.Find(call->funcname);
                // Only static callees are taken. They cannot reach the instance, so the copies of
                // its fields in this method's slots stay current across the call. Too few
                // arguments give no form, as the remaining parameters would have no value.
                if (!rec || !rec->bStatic || call->childCount() < rec->_paramtypes.size()) return -1;
                VKS_IntFunction* callee = b->Get(*rec);
                if (!callee) return -1;
                VKS_IntFunction::Node n{Op::Call};
                n.callee = callee;
                // Every argument runs, extras too, in order; the callee takes the first ones.
                for (std::size_t i = 0; i < call->childCount(); ++i) {
                    Kind ka;
                    int32_t a = Expr(call->child(i), depth + 1, ka);
                    if (a < 0) return -1;
                    if (i < callee->params_.size() && (ka == Kind::Bool) != callee->params_[i]) return -1;
                    n.list.push_back(a);
                }
                // The callee's answer kind is known once its body is compiled; a method still
                // being compiled (recursion) answers what its first return answered.
                if (!callee->kindKnown_) return -1;
                // For an int F(int n), "if (n < 2) return n; return F(n - 1);" gets here, since
                // the first return has set the kind to Int before F(n - 1) is compiled. "return n
                // < 2 ? n : F(n - 1);" does not: the call is compiled before its return records a
                // kind.
                k = callee->answersBool_ ? Kind::Bool : Kind::Int;
                return Add(std::move(n));
            }
            return -1;
        }

        // A branch or loop body: a scope of its own, as the nodes open one.
        int32_t Body(IVKS_Expression* e, int depth) {
            // Dropping back to mark hides the names declared inside, so a later sibling scope may
            // declare them again.
            std::size_t mark = vars.size();
            int32_t s = Statement(e, depth);
            vars.resize(mark);
            return s;
        }

        int32_t Statement(IVKS_Expression* e, int depth) {
            using Op = VKS_IntFunction::Op;
            if (!e || depth > kMaxNesting) return -1;
            if (e->nodeKind() == VKS_NodeKind::Block) {
                std::size_t mark = vars.size();
                VKS_IntFunction::Node n{Op::Block};
                for (const VKS_ExprPtr& c : *e->listParam()) {
                    if (!c) continue;
                    int32_t s = Statement(c.get(), depth + 1);
                    if (s < 0) return -1;
                    n.list.push_back(s);
                }
                vars.resize(mark);
                // A block of one statement runs as that statement (the scope is this
                // compile's only).
                if (n.list.size() == 1) return n.list[0];
                return Add(std::move(n));
            }
            if (auto* r = dynamic_cast<VKS_Expression_LoopReturn*>(e)) {
                Kind k;
                int32_t a = Expr(r->child(0), depth + 1, k);
                if (a < 0) return -1;
                if (!returns) {
                    returns = true;
                    answer = k;
                    f->answersBool_ = k == Kind::Bool;
                    f->kindKnown_ = true;
                } else if (answer != k) {
                    return -1;
                }
                VKS_IntFunction::Node n{Op::Return};
                n.a = a;
                return Add(std::move(n));
            }
            if (auto* i = dynamic_cast<VKS_Expression_LoopIf*>(e)) {
                Kind k;
                int32_t c = Expr(i->child(0), depth + 1, k);
                if (c < 0 || k != Kind::Bool || !i->child(1)) return -1;
                int32_t t = Body(i->child(1), depth + 1);
                // Stays -1 without an else branch; Exec then goes on to the next statement.
                int32_t x = -1;
                if (i->childCount() >= 3 && i->child(2)) {
                    x = Body(i->child(2), depth + 1);
                    if (x < 0) return -1;
                }
                if (t < 0) return -1;
                VKS_IntFunction::Node n{Op::If};
                n.a = c;
                n.b = t;
                n.c = x;
                return Add(std::move(n));
            }
            if (auto* d = dynamic_cast<VKS_Expression_Define*>(e)) {
                Kind k, kv;
                if (!KindOf(d->value_type(), k) || !d->child(0)) return -1;
                // The initialiser is compiled before the name is defined, so int x = x + 1 cannot
                // read the new x. A declaration without an initialiser gets no form, so a local's
                // slot is written before it is read.
                int32_t v = Expr(d->child(0), depth + 1, kv);
                if (v < 0 || kv != k || !Define(d->value_name, k)) return -1;
                VKS_IntFunction::Node n{Op::Store};
                n.slot = vars.back().slot;
                n.a = v;
                return Add(std::move(n));
            }
            if (auto* s = dynamic_cast<VKS_Expression_SetValue*>(e)) {
                // This pointer stays valid across the call to Expr below: an expression may add to
                // fields, a deque whose elements stay put, but not to vars.
                const Var* target = Find(s->value_name);
                Kind kv;
                int32_t v = Expr(s->child(0), depth + 1, kv);
                if (!target || v < 0 || kv != target->kind) return -1;
                VKS_IntFunction::Node n{Op::Store};
                n.slot = target->slot;
                n.a = v;
                return Add(std::move(n));
            }
            if (auto* s = dynamic_cast<VKS_Expression_SelfOp*>(e)) {
                const Var* target = Find(s->value_name);
                if (!target || target->kind != Kind::Int) return -1;
                // x++ becomes the nodes of x = x + 1: a slot, a literal 1, their sum and a store.
                // A mathop other than '+' subtracts.
                int32_t self = Add(Leaf(Op::Slot, target->slot, 0));
                int32_t one = Add(Leaf(Op::Literal, 0, 1));
                int32_t v = Add(Binary(s->mathop == u'+' ? VKS_IntOp::Add : VKS_IntOp::Sub, self, one));
                VKS_IntFunction::Node n{Op::Store};
                n.slot = target->slot;
                n.a = v;
                return Add(std::move(n));
            }
            if (auto* s = dynamic_cast<VKS_Expression_SelfOpWithValue*>(e)) {
                auto* get = dynamic_cast<VKS_Expression_GetValue*>(s->child(0));
                const Var* target = get ? Find(get->value_name) : nullptr;
                VKS_IntOp op;
                Kind kv;
                if (!target || target->kind != Kind::Int || !VKS_IntOpOf(s->mathop, op)) return -1;
                int32_t v = Expr(s->child(1), depth + 1, kv);
                if (v < 0 || kv != Kind::Int) return -1;
                // For x -= 3 this is a Binary node over the slot of x and the literal 3; the store
                // below puts its result back in x.
                int32_t r = Add(Binary(op, Add(Leaf(Op::Slot, target->slot, 0)), v));
                VKS_IntFunction::Node n{Op::Store};
                n.slot = target->slot;
                n.a = r;
                return Add(std::move(n));
            }
            VKS_LoopParts loop;
            if (!LoopPartsOf(e, loop)) return -1;
            IVKS_Expression *init = loop.init, *cond = loop.cond, *step = loop.step, *body = loop.body;
            // The loop's own scope holds what its initialiser declares.
            std::size_t mark = vars.size();
            VKS_IntFunction::Node n{Op::Loop};
            if (init && (n.a = Statement(init, depth + 1)) < 0) return -1;
            Kind kc;
            // The condition is required: a loop without one is not compiled.
            if (!cond || (n.b = Expr(cond, depth + 1, kc)) < 0 || kc != Kind::Bool) return -1;
            // Compiled before the body and outside its scope, so the step sees what the
            // initialiser declared but nothing the body declares.
            if (step && (n.c = Statement(step, depth + 1)) < 0) return -1;
            if (body && (n.d = Body(body, depth + 1)) < 0) return -1;
            vars.resize(mark);
            return Add(std::move(n));
        }
    };

    const SType& cls_;
    Registry& reg_;
    uint64_t stamp_;
    std::map<const SType::Function*, std::unique_ptr<VKS_IntFunction>> building_;
    // Once set it stays set: a method that failed remains in building_, and a later Get would
    // return it as if it had a form.
    bool failed_ = false;
};

// Compiles anew on each call and registers no failure for rec itself, so it is for the caller to
// keep the result, null included.
std::unique_ptr<VKS_IntFunction> VKS_IntFunction::Own(const SType& cls, const SType::Function& rec) {
    Registry& reg = registry();
    std::lock_guard<std::mutex> hold(reg.lock);
    return VKS_IntFunctionBuilder(cls, reg).BuildOwn(rec);
}

const VKS_IntFunction* VKS_IntFunction::For(const SType& cls, const SType::Function& rec) {
    Registry& reg = registry();
    // Held over the whole compile. The builder reads the registry directly and must not call For
    // or Own, which would lock the same mutex again.
    std::lock_guard<std::mutex> hold(reg.lock);
    auto known = reg.forms.find({&rec, cls.functions.stamp()});
    if (known != reg.forms.end()) return known->second.get();
    return VKS_IntFunctionBuilder(cls, reg).Build(rec);
}

// A child's value: variables and literals read in place, the rest evaluated.
[[gnu::always_inline]] inline bool VKS_IntFunction::Operand(int32_t i, int64_t* slots, int depth, int64_t& v) const {
    const Node& leaf = nodes_[static_cast<std::size_t>(i)];
    if (leaf.op == Op::Slot) {
        v = slots[leaf.slot];
        return true;
    }
    if (leaf.op == Op::Literal) {
        v = leaf.literal;
        return true;
    }
    // An operator on two leaves (n - 1, n < 2) without a call of its own.
    if (leaf.op == Op::Binary) {
        const Node& a = nodes_[static_cast<std::size_t>(leaf.a)];
        const Node& b = nodes_[static_cast<std::size_t>(leaf.b)];
        // Both operands are at hand, so n - 1 costs one VKS_IntApply and no recursion. A deeper
        // operand, as a + b in (a + b) * c - 1, goes through Eval.
        if ((a.op == Op::Slot || a.op == Op::Literal) && (b.op == Op::Slot || b.op == Op::Literal))
            return VKS_IntApply(leaf.binary, a.op == Op::Slot ? slots[a.slot] : a.literal,
                                b.op == Op::Slot ? slots[b.slot] : b.literal, v);
    }
    return Eval(i, slots, depth, v);
}

// Evaluates a value node into out. False means that no value can be given here; callers pass it
// straight up, which ends the whole run.
bool VKS_IntFunction::Eval(int32_t index, int64_t* slots, int depth, int64_t& out) const {
    const Node& n = nodes_[static_cast<std::size_t>(index)];
    int64_t a, b;
    switch (n.op) {
        case Op::Literal: out = n.literal; return true;
        case Op::Slot: out = slots[n.slot]; return true;
        case Op::And:
            if (!Eval(n.a, slots, depth, a)) return false;
            // The right side is not run when the left is 0, so nothing in it can fail the call.
            // Otherwise the right side's own 0 or 1 is the answer.
            if (!a) {
                out = 0;
                return true;
            }
            return Eval(n.b, slots, depth, out);
        case Op::Or:
            if (!Eval(n.a, slots, depth, a)) return false;
            if (a) {
                out = 1;
                return true;
            }
            return Eval(n.b, slots, depth, out);
        case Op::Not:
            if (!Eval(n.a, slots, depth, a)) return false;
            out = !a;
            return true;
        case Op::Negate:
            // The negative of -2147483648 is 2147483648, one more than an int32_t can hold, so
            // that one value is refused.
            if (!Eval(n.a, slots, depth, a) || a == std::numeric_limits<int32_t>::min()) return false;
            out = -a;
            return true;
        case Op::Choose:
            if (!Eval(n.a, slots, depth, a)) return false;
            // Only the chosen branch runs, which is what lets a recursive call inside the other
            // one come to an end.
            return Eval(a ? n.b : n.c, slots, depth, out);
        case Op::Call: return CallNode(n, slots, depth, out);
        default: break;
    }
    if (n.op != Op::Binary || !Operand(n.a, slots, depth, a) || !Operand(n.b, slots, depth, b)) return false;
    return VKS_IntApply(n.binary, a, b, out);
}

bool VKS_IntFunction::CallNode(const Node& n, int64_t* slots, int depth, int64_t& out) const {
    // The nodes would fail at the call depth limit: they are left to report it.
    if (depth + 1 >= nodes::kMaxCallDepth) return false;
    int64_t args[kMaxSlots];
    const std::size_t want = n.callee->params_.size();
    // The compile made sure that the list has at least want entries, so each parameter is set. An
    // extra argument that fails still ends the call.
    for (std::size_t i = 0; i < n.list.size(); ++i) {
        int64_t v;
        if (!Operand(n.list[i], slots, depth, v)) return false;
        if (i < want) args[i] = v;
    }
    return n.callee->Call(args, depth + 1, out);
}

// Runs one statement. Returned means that out holds the answer, Next that the following statement
// is due, and Failed that the run is given up. Block and Loop pass anything but Next straight up,
// so a return inside nested loops ends the method at once.
VKS_IntFunction::Flow VKS_IntFunction::Exec(int32_t index, int64_t* slots, int depth, int64_t& out) const {
    const Node& n = nodes_[static_cast<std::size_t>(index)];
    int64_t v;
    switch (n.op) {
        case Op::Block:
            for (int32_t s : n.list) {
                Flow f = Exec(s, slots, depth, out);
                if (f != Flow::Next) return f;
            }
            return Flow::Next;
        case Op::Return:
            return Operand(n.a, slots, depth, out) ? Flow::Returned : Flow::Failed;
        case Op::Store:
            if (!Operand(n.a, slots, depth, v)) return Flow::Failed;
            // Locals and fields both live in slots, so a store to a field reaches the instance
            // only when CallOn writes it back.
            slots[n.slot] = v;
            return Flow::Next;
        case Op::If:
            if (!Operand(n.a, slots, depth, v)) return Flow::Failed;
            if (v) return Exec(n.b, slots, depth, out);
            return n.c >= 0 ? Exec(n.c, slots, depth, out) : Flow::Next;
        case Op::Loop: {
            if (n.a >= 0) {
                Flow f = Exec(n.a, slots, depth, out);
                if (f != Flow::Next) return f;
            }
            for (;;) {
                // Reached once per round, before the condition, so a loop with no body meets it
                // too.
                VKS_CheckStop();
                if (!Operand(n.b, slots, depth, v)) return Flow::Failed;
                if (!v) return Flow::Next;
                if (n.d >= 0) {
                    Flow f = Exec(n.d, slots, depth, out);
                    if (f != Flow::Next) return f;
                }
                if (n.c >= 0) {
                    Flow f = Exec(n.c, slots, depth, out);
                    if (f != Flow::Next) return f;
                }
            }
        }
        default: return Flow::Failed;
    }
}

// Runs a static method on args, which must hold params_.size() values. An instance form is
// refused, since nothing here fills its field slots.
bool VKS_IntFunction::Call(const int64_t* args, int depth, int64_t& out) const {
    VKS_CheckStop();
    int64_t slots[kMaxSlots];
    for (std::size_t i = 0; i < params_.size(); ++i) slots[i] = args[i];
    // Falling off the end answers nothing, which the nodes report where it is used.
    return isStatic_ && Exec(body_, slots, depth, out) == Flow::Returned;
}

// Runs an instance method on copies of its fields: they are loaded into slots and written back
// only after a full run. False therefore leaves the instance as it was, and the call can be made
// again another way.
bool VKS_IntFunction::CallOn(SInstance& self, const int64_t* args, int depth, int64_t& out) const {
    // The class must be the very one compiled against, so an instance of a derived class is
    // refused too. The layout must match because fields_ holds places in it.
    if (isStatic_ || self.type.Get() != class_ || self.layout() != layout_) return false;
    VKS_CheckStop();
    int64_t slots[kMaxSlots];
    for (std::size_t i = 0; i < params_.size(); ++i) slots[i] = args[i];
    VKS_ContentValue* cells[kMaxSlots];
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& fd = fields_[i];
        VKS_ContentValue* c = self.SlotAt(fd.place);
        if (!c) return false;
        if (fd.isBool) {
            // The cell's type and the value it holds must both match, or the slot would not stand
            // for what the field contains.
            if (c->type != nodes::BoolId() || c->value.Kind() != ValueKind::Bool) return false;
            slots[fd.slot] = c->value.AsBool();
        } else {
            if (c->type != nodes::IntId() || c->value.Kind() != ValueKind::Int32) return false;
            slots[fd.slot] = c->value.AsInt32();
        }
        cells[i] = c;
    }
    const Flow f = Exec(body_, slots, depth, out);
    // A method marked answersNothing_ has no return, must run to its end and leaves out unset; the
    // others must reach a return.
    if (answersNothing_ ? f != Flow::Next : f != Flow::Returned) return false;
    // Fields that were only read are written back as well, with the value they had.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const int64_t v = slots[fields_[i].slot];
        if (fields_[i].isBool) cells[i]->value = Value(v != 0);
        else cells[i]->value.SetInt32(static_cast<int32_t>(v));
    }
    return true;
}


// Remembers for a call site that rec has no form, so later calls under the same stamp get null
// without taking the registry lock.
const VKS_IntFunction* VKS_IntFunctionSite::Refresh(const SType& cls, const SType::Function& rec) {
    if (none_.load(std::memory_order_acquire) == &rec && noneStamp_.load(std::memory_order_acquire) == cls.functions.stamp())
        return nullptr;
    const VKS_IntFunction* f = VKS_IntFunction::For(cls, rec);
    if (f) {
        last_.store(f, std::memory_order_release);
    } else {
        // The stamp is stored before none_ and read after it above, so a reader that sees rec in
        // none_ also sees a stamp at least as new as the one stored with it.
        noneStamp_.store(cls.functions.stamp(), std::memory_order_release);
        none_.store(&rec, std::memory_order_release);
    }
    return f;
}

}  // namespace gs
