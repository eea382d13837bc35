#include "script/VKS_Nodes_Call.h"

#include <typeinfo>
#include <vector>

#include "platform/reflect/Delegate.h"
#include "script/RegHelper_Dele.h"
#include "script/RegHelper_TypeFunction.h"
#include "script/SType.h"
#include "script/VKS_Dele.h"
#include "script/VKS_Environment.h"
#include "script/VKS_IntFunction.h"
#include "script/VKS_Literals.h"
#include "script/VKS_NodeUtil.h"
#include "script/VKType.h"

namespace gs {

using namespace nodes;

namespace {

String Keyword(const Ref<IVKS_Type>& t) { return t ? t->keyword() : String(); }

String Params(std::size_t n) { return String("(params[") + IntText(static_cast<int64_t>(n)) + String(")"); }

// The object operand of an index or member node: a node that answers no cell at all is
// reported with both texts.
VKS_CellRef EvalObject(IVKS_Expression* objExpr, const IVKS_Expression& self, VKS_Content& content) {
    VKS_CellRef obj = objExpr ? objExpr->ComputeValue(content) : VKS_CellRef();
    if (!obj) {
        String objText = objExpr ? objExpr->ToString() : String();
        throw Exception(String("调用空对象的方法:") + objText + String(":") + self.ToString());
    }
    return obj;
}

// A local variable's own cell, as its node answers it, without running the node; null
// when the operand is no local variable read.
inline VKS_ContentValue* LocalCell(IVKS_Expression* e, VKS_Content& content) {
    return e && e->nodeKind() == VKS_NodeKind::GetValue ? static_cast<VKS_Expression_GetValue*>(e)->Peek(content)
                                                        : nullptr;
}

// EvalObject / EvalCell with a local variable's cell taken directly.
inline VKS_CellRef ObjectOperand(IVKS_Expression* e, const IVKS_Expression& self, VKS_Content& content) {
    if (VKS_ContentValue* c = LocalCell(e, content)) return VKS_CellRef(c);
    return EvalObject(e, self, content);
}
inline VKS_CellRef CellOperand(IVKS_Expression* e, VKS_Content& content) {
    if (VKS_ContentValue* c = LocalCell(e, content)) return VKS_CellRef(c);
    return EvalCell(e, content);
}

// The script instance a value holds, if any. An SInstance always reports the instance
// type, so that test comes first: it is cheaper than a failing type-info comparison.
inline SInstance* InstanceOf(const Value& v) noexcept {
    Object* o = v.AsObject();
    if (!o) return nullptr;
    if (o->GetType() != EngineTypes().SInstance) return nullptr;
    if (typeid(*o) == typeid(SInstance)) return static_cast<SInstance*>(o);
    return dynamic_cast<SInstance*>(o);
}

// The host delegate a value holds, if any (Delegate is final: its exact class suffices).
inline Delegate* DelegateOf(const Value& v) noexcept {
    Object* o = v.AsObject();
    return o && typeid(*o) == typeid(Delegate) ? static_cast<Delegate*>(o) : nullptr;
}

// The host member table a table is, if it is one (exact type: the class is final). The
// type-info objects are compared by address: a miss would only take the general path,
// and a full comparison costs a string compare for every other table.
inline RegHelper_TypeFunction* HostTable(IVKS_TypeFunction& t) noexcept {
    return &typeid(t) == &typeid(RegHelper_TypeFunction) ? static_cast<RegHelper_TypeFunction*>(&t) : nullptr;
}

// The table a host site keeps for a cell of type `t`, while the environment's types are as
// they were when it was kept; null otherwise.
inline RegHelper_TypeFunction* SiteTable(const VKS_HostSite* s, VKType* t, VKS_Content& content) noexcept {
    return s && t == s->cellType && VKS_Environment::TypesEpochOf(content.environment.Get()) == s->epoch ? s->table
                                                                                                     : nullptr;
}

// True when `v` is an object of exactly host type `t` (then no script instance).
inline bool IsOwnObject(const Value& v, const HostType* t) noexcept {
    Object* o = v.AsObject();
    return o && o->GetType() == t;
}

// The epoch a site may keep a host table for a cell of type `t` under (0: none), read once
// the table has been found for it.
inline uint64_t SiteEpoch(VKS_Content& content, VKType* t, const RegHelper_TypeFunction& table) noexcept {
    if (!t || table.type == EngineTypes().SInstance) return 0;
    return VKS_Environment::TypesEpochOf(content.environment.Get());
}

// Keeps the first host table a site meets (once: the record is immutable).
void BindHostSite(std::atomic<VKS_HostSite*>& slot, VKS_Content& content, VKType* t, RegHelper_TypeFunction& table) {
    if (slot.load(std::memory_order_acquire)) return;
    const uint64_t epoch = SiteEpoch(content, t, table);
    if (!epoch) return;
    auto* site = new VKS_HostSite{epoch, t, &table};
    VKS_HostSite* expected = nullptr;
    if (!slot.compare_exchange_strong(expected, site, std::memory_order_acq_rel)) delete site;
}

// The arguments of a host call as values: host members take values, so no argument list is
// kept. An argument's cell that someone else may still change (a variable's, a shared
// answer) is read after all arguments have run, as the list form reads it; a fresh answer
// is read at once. A few arguments fit in place, more on the heap.
class HostArgs {
public:
    HostArgs(const VKS_ExprList& list, std::size_t from, const VKS_ArgPlan& plan, VKS_Content& content) {
        const std::size_t n = list.size() > from ? list.size() - from : 0;
        const VKS_ArgPlan::Arg* pa = plan.args.data();
        const std::size_t pn = plan.args.size();
        if (n > kInPlace) {
            heap_.reset(new Heap(n));
            values_ = heap_->values;
            types_ = heap_->types.get();
            answered_ = heap_->answered.get();
            src_ = heap_->src.get();
        } else {
            values_ = reinterpret_cast<Value*>(raw_);
            types_ = inTypes_;
            answered_ = inAnswered_;
            src_ = inSrc_;
        }
        try {
            for (std::size_t i = 0; i < n; ++i) {
                IVKS_Expression* e = list[from + i].get();
                const VKS_ArgPlan::Arg* p = i < pn && pa[i].expr == e ? &pa[i] : nullptr;
                Read(i, e, p, i + 1 == n, content);
                built_ = i + 1;
            }
        } catch (...) {
            Clear();   // no destructor runs for a constructor that throws
            throw;
        }
        if (late_) {
            for (std::size_t i = 0; i < n; ++i) {
                if (const VKS_ContentValue* c = src_[i]) {
                    types_[i] = c->type;
                    values_[i] = c->value;
                }
            }
        }
    }
    ~HostArgs() { Clear(); }
    HostArgs(const HostArgs&) = delete;
    HostArgs& operator=(const HostArgs&) = delete;
    RegHelper_TypeFunction::ArgValues view() const noexcept {
        RegHelper_TypeFunction::ArgValues a;
        a.values = values_;
        a.types = types_;
        a.answered = answered_;
        a.n = built_;
        return a;
    }

private:
    void Clear() noexcept {
        for (std::size_t i = 0; i < built_; ++i) values_[i].~Value();
        built_ = 0;
        for (; held_; held_ &= held_ - 1) src_[__builtin_ctz(held_)]->Release();
    }
    // Keeps the cell of argument i alive until the end (one reference, taken over).
    void Hold(std::size_t i, VKS_CellRef&& c) {
        if (heap_) {
            heap_->holds[i] = std::move(c);
        } else {
            c.Detach();
            held_ |= 1u << i;
        }
    }
    // Argument i as its node would answer it, its value made in raw slot i (also when the
    // node answers no cell: then a null value, and answered false). Nothing is made when
    // the node throws.
    void Read(std::size_t i, IVKS_Expression* e, const VKS_ArgPlan::Arg* p, bool last, VKS_Content& content) {
        Value* slot = &values_[i];
        src_[i] = nullptr;
        if (e) {
            if (p) {
                switch (p->kind) {
                    case VKS_ArgPlan::Literal:
                        types_[i] = p->type;
                        answered_[i] = true;
                        new (slot) Value(p->value);
                        return;
                    case VKS_ArgPlan::Local:
                        if (VKS_ContentValue* c = static_cast<VKS_Expression_GetValue*>(e)->Peek(content)) {
                            if (last) {
                                // Nothing runs after the last argument: read now is read late.
                                types_[i] = c->type;
                                answered_[i] = true;
                                new (slot) Value(c->value);
                                return;
                            }
                            // Held when a later argument may change the table it lives in.
                            Late(i, c, slot);
                            if (!p->quietAfter) Hold(i, VKS_CellRef(c));
                            return;
                        }
                        break;
                    case VKS_ArgPlan::Fresh: {
                        VKS_TypedValue t;
                        bool got = e->EvalTemp(content, t);
                        types_[i] = got ? t.type : nullptr;
                        answered_[i] = got;
                        new (slot) Value(std::move(t.value));
                        return;
                    }
                    case VKS_ArgPlan::Run:
                        break;
                }
            }
            VKS_CellRef c = e->ComputeValue(content);
            if (c) {
                if (c->RefCount() == 1) {
                    // Nothing else holds it: no one can change it before the end.
                    types_[i] = c->type;
                    answered_[i] = true;
                    new (slot) Value(std::move(c->value));
                    return;
                }
                Late(i, c.Get(), slot);
                Hold(i, std::move(c));
                return;
            }
        }
        types_[i] = nullptr;
        answered_[i] = false;
        new (slot) Value();
    }
    void Late(std::size_t i, const VKS_ContentValue* c, Value* slot) {
        src_[i] = c;
        late_ = true;
        types_[i] = nullptr;
        answered_[i] = true;
        new (slot) Value();
    }

    static constexpr std::size_t kInPlace = 6;
    struct Heap {
        explicit Heap(std::size_t n)
            : raw(new unsigned char[n * sizeof(Value)]), values(reinterpret_cast<Value*>(raw.get())),
              types(new VKType*[n]), answered(new bool[n]), src(new const VKS_ContentValue*[n]),
              holds(new VKS_CellRef[n]) {}
        std::unique_ptr<unsigned char[]> raw;   // operator new[] storage suits any fundamental alignment
        Value* values;
        std::unique_ptr<VKType*[]> types;
        std::unique_ptr<bool[]> answered;
        std::unique_ptr<const VKS_ContentValue*[]> src;
        std::unique_ptr<VKS_CellRef[]> holds;
    };
    Value* values_ = nullptr;
    VKType** types_ = nullptr;
    bool* answered_ = nullptr;
    const VKS_ContentValue** src_ = nullptr;
    uint32_t held_ = 0;   // in place: the arguments whose src_ cell is held
    std::size_t built_ = 0;
    bool late_ = false;
    alignas(Value) unsigned char raw_[kInPlace * sizeof(Value)];
    VKType* inTypes_[kInPlace];
    bool inAnswered_[kInPlace];
    const VKS_ContentValue* inSrc_[kInPlace];
    std::unique_ptr<Heap> heap_;
};

// Member table for a.m, a.f() and a.m = v: a script instance answers with its own class.
IVKS_TypeFunction& MemberTable(VKS_Content& content, const VKS_ContentValue& obj) {
    if (obj.type) {
        if (SInstance* inst = InstanceOf(obj.value)) {
            if (!inst->type) throw NullReferenceException();
            return *inst->type;
        }
    }
    return Table(ScriptType(content, obj.type));
}

// A call through a member table's record interface: a full call when the site has no record,
// else the cached call on a copy (which a miss refills); what changed is published.
template <class F>
VKS_CellRef CallThrough(VKS_MethodCacheSlot& slot, const MethodCache* rec, F&& call) {
    VKS_MethodCacheSlot::Fill fill(slot);
    if (!rec || rec->cachefail) return call(&fill.rec, true);
    MethodCache copy = *rec;
    VKS_CellRef out;
    try {
        out = call(&copy, false);
    } catch (...) {
        if (copy.cachefail != rec->cachefail || copy.info != rec->info) fill.rec = copy;
        throw;
    }
    if (copy.cachefail != rec->cachefail || copy.info != rec->info || copy.slow != rec->slow) fill.rec = copy;
    return out;
}

// The arguments of a script method call, evaluated in order into the caller's frame.
constexpr std::size_t kArgsInPlace = 4;

struct InPlaceArgs {
    VKS_CellRef cells[kArgsInPlace];
    std::size_t n = 0;
    bool evaluated = false;

    // Children [from, end) of `list`, which has at most kArgsInPlace of them; a child
    // answering nothing gives a null entry.
    [[gnu::always_inline]] void Eval(const VKS_ExprList& list, std::size_t from, VKS_Content& content) {
        for (std::size_t i = from; i < list.size(); ++i, ++n) {
            IVKS_Expression* e = list[i].get();
            if (e) cells[n] = e->ComputeValue(content);
        }
        evaluated = true;
    }
    void MoveTo(VKS_CellList& out) {
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) out.push_back(std::move(cells[i]));
    }
};

// A call of a method's int form with the argument cells: false, with nothing done, when an
// argument is no plain int or bool of the parameter's kind or the call cannot finish on
// plain values.
bool TryIntCall(const VKS_IntFunction& fast, const VKS_CellRef* args, std::size_t n, VKS_CellRef& out,
                SInstance* self = nullptr) {
    const std::size_t want = fast.arity();
    if (n < want || want > kArgsInPlace) return false;
    int64_t values[kArgsInPlace];
    for (std::size_t i = 0; i < want; ++i) {
        const VKS_ContentValue* c = args[i].Get();
        if (!c) return false;
        if (fast.paramIsBool(i)) {
            if (c->type != BoolId() || c->value.Kind() != ValueKind::Bool) return false;
            values[i] = c->value.AsBool();
        } else {
            if (c->type != IntId() || c->value.Kind() != ValueKind::Int32) return false;
            values[i] = c->value.AsInt32();
        }
    }
    int64_t r = 0;
    if (self ? !fast.CallOn(*self, values, CallDepth::Depth(), r) : !fast.Call(values, CallDepth::Depth(), r))
        return false;
    if (fast.answersNothing()) out = VKS_CellRef();
    else if (fast.answersBool()) out = VKS_ContentValue::New(BoolId(), Value(r != 0));
    else out = VKS_ContentValue::New(IntId(), Value(static_cast<int32_t>(r)));
    return true;
}

}  // namespace

const VKS_ArgPlan& VKS_ArgPlanSlot::Make(const VKS_ExprList& list, std::size_t from) {
    auto* plan = new VKS_ArgPlan();
    for (std::size_t i = from; i < list.size(); ++i) {
        IVKS_Expression* e = list[i].get();
        bool quietAfter = true;
        for (std::size_t j = i + 1; j < list.size() && quietAfter; ++j) quietAfter = IsQuiet(list[j].get());
        VKS_ArgPlan::Arg a{e, VKS_ArgPlan::Run, quietAfter, nullptr, Value()};
        if (!e) {
            // stays Run: a missing child answers no cell
        } else if (auto* lit = dynamic_cast<IVKS_Value*>(e); lit && typeid(*lit) != typeid(VKS_Value_Object)) {
            // (a host object literal's value is open to its adapter: it is run every time)
            a.kind = VKS_ArgPlan::Literal;
            a.type = lit->type();
            a.value = lit->value();
        } else if (e->nodeKind() == VKS_NodeKind::GetValue) {
            a.kind = VKS_ArgPlan::Local;
        } else if (e->answersFresh()) {
            a.kind = VKS_ArgPlan::Fresh;
        }
        plan->args.push_back(std::move(a));
    }
    VKS_ArgPlan* expected = nullptr;
    if (!plan_.compare_exchange_strong(expected, plan, std::memory_order_acq_rel)) {
        delete plan;
        return *expected;
    }
    return *plan;
}

// ---- call by bare name ----

String VKS_Expression_Function::ToString() const {
    return String("Call|") + funcname.Text() + Params(childCount());
}

VKS_CellRef VKS_Expression_Function::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    CallDepth depth(*this);
    SType* cls = content.CallType.Get();
    InPlaceArgs pre;
    const SType::Function* method = cls && list_.size() <= kArgsInPlace ? method_.Resolve(cls->functions, funcname) : nullptr;
    if (method) {
        // A method of the calling class (the usual case): the argument cells go straight to
        // the parameters. The class stays alive through the caller's context, which holds it.
        const uint64_t stamp = cls->functions.stamp();
        pre.Eval(list_, 0, content);
        if (cls->functions.stamp() != stamp) method = cls->FindFunction(funcname);   // the arguments changed the class
        if (method) {
            VKS_CellRef out;
            if (method->bStatic) {
                cls->EnsureStatic(content);
                if (const VKS_IntFunction* fast = intFunction_.Get(*cls, *method)) {
                    if (TryIntCall(*fast, pre.cells, pre.n, out)) {
                        frame.Done();
                        return out;
                    }
                }
                out = cls->InvokeOwn(content, *method, true, nullptr, funcname, pre.cells, pre.n);
            } else {
                out = cls->InvokeOwn(content, *method, false, content.CallThis.Get(), funcname, pre.cells, pre.n);
            }
            frame.Done();
            return out;
        }
    }
    ArgList args;
    if (pre.evaluated) pre.MoveTo(*args);
    else EvalArgs(list_, 0, content, *args);
    VKS_CellRef out;
    method = cls ? cls->FindFunction(funcname) : nullptr;
    if (method) {
        // StaticCall / MemberCall of the record just found; the argument cells are ours. The
        // class stays alive through the caller's context, which holds it.
        if (method->bStatic) {
            cls->NewStatic(content);
            out = cls->Invoke(content, *method, true, nullptr, funcname, args.get(), true);
        } else {
            out = cls->Invoke(content, *method, false, content.CallThis.Get(), funcname, args.get(), true);
        }
    } else {
        VKS_CellRef var = content.GetQuiet(funcname);
        Delegate* dele = var ? DelegateOf(var->value) : nullptr;
        if (dele) {
            Ref<Object> keep(dele);
            // A lambda from ints to an int that computes on its parameters alone, on plain ints.
            const VKS_IntFunction* fast = IntFormOfDelegate(var->value);
            if (!fast || args->size() != fast->arity() || !TryIntCall(*fast, args->data(), args->size(), out))
                out = CallHostDelegate(*dele, *args);
        } else {
            IVKS_Function* f = Env(content).GetFunction(funcname.Text());
            if (!f) throw Exception(String("找不到函数:") + funcname.Text());
            out = f->Call(content, *args);
        }
    }
    frame.Done();
    return out;
}

// ---- construction ----

String VKS_Expression_FunctionNew::ToString() const { return String("new|") + Keyword(type) + Params(childCount()); }

VKS_CellRef VKS_Expression_FunctionNew::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    if (!type) throw NullReferenceException();
    CallDepth depth(*this);
    ArgList args;
    EvalArgs(list_, 0, content, *args);
    VKS_CellRef out = Table(*type).New(content, args.get());
    frame.Done();
    return out;
}

String VKS_Expression_FunctionNewArray::ToString() const {
    return String("new|") + Keyword(type) + Params(childCount());
}

VKS_CellRef VKS_Expression_FunctionNewArray::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    if (!type) throw NullReferenceException();
    int32_t count;
    if (IVKS_Expression* n = child(0)) {
        VKS_CellRef c = EvalCell(n, content);
        if (c->value.IsNull()) throw NullReferenceException();
        if (c->value.Kind() != ValueKind::Int32) throw InvalidCastException();
        count = c->value.AsInt32();
    } else {
        count = childCount() > 0 ? static_cast<int32_t>(childCount() - 1) : 0;
    }
    if (count == 0) throw Exception(String("不能创建0长度数组"));
    std::vector<Value> inits;
    if (childCount() > 1) inits.reserve(childCount() - 1);
    for (std::size_t i = 1; i < childCount(); ++i) inits.push_back(EvalCell(child(i), content)->value);
    IVKS_TypeFunction& table = Table(*type);
    ArgList args;
    args->push_back(VKS_ContentValue::New(CoreIds().Int32, Value(count)));
    VKS_CellRef array = table.New(content, args.get());
    if (!inits.empty()) {
        if (!array) throw NullReferenceException();
        for (std::size_t i = 0; i < inits.size(); ++i)
            table.IndexSet(content, array->value, Value(static_cast<int32_t>(i)), inits[i]);
    }
    content.OutStack(this);
    return array;
}

// ---- index ----

VKS_CellRef VKS_Expression_IndexFind::Read(VKS_Content& content, VKS_CellRef& object, VKS_CellRef& key) {
    VKS_NodeFrame frame(content, this);
    object = ObjectOperand(child(0), *this, content);
    key = CellOperand(child(1), content);
    VKS_CellRef out = IndexTable(content, object->type).IndexGet(content, object->value, key->value);
    frame.Done();
    return out;
}

IVKS_TypeFunction& VKS_Expression_IndexFind::IndexTable(VKS_Content& content, VKType* t) {
    if (RegHelper_TypeFunction* kept = SiteTable(site_.load(std::memory_order_acquire), t, content)) return *kept;
    IVKS_TypeFunction& table = Table(ScriptType(content, t));
    if (RegHelper_TypeFunction* host = HostTable(table)) BindHostSite(site_, content, t, *host);
    return table;
}

VKS_Expression_IndexFind::~VKS_Expression_IndexFind() { delete site_.load(std::memory_order_acquire); }

VKS_CellRef VKS_Expression_IndexFind::ComputeValue(VKS_Content& content) {
    // `a[i]` over two local variables reads both in place: nothing runs between the reads.
    IVKS_Expression* a = child(0);
    IVKS_Expression* b = child(1);
    if (a && b && a->nodeKind() == VKS_NodeKind::GetValue && b->nodeKind() == VKS_NodeKind::GetValue) {
        const VKS_ContentValue* obj = LocalCell(a, content);
        const VKS_ContentValue* key = obj ? LocalCell(b, content) : nullptr;
        if (key) {
            VKS_NodeFrame frame(content, this);
            // Copies: the indexer may run code that assigns the variables.
            const Value self = obj->value;
            const Value k = key->value;
            VKS_CellRef out = IndexTable(content, obj->type).IndexGet(content, self, k);
            frame.Done();
            return out;
        }
    }
    VKS_CellRef object, key;
    return Read(content, object, key);
}

VKS_CellRef VKS_Expression_IndexSetValue::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef object = ObjectOperand(child(0), *this, content);
    VKS_CellRef key = CellOperand(child(1), content);
    VKS_CellRef value = CellOperand(child(2), content);
    Table(ScriptType(content, object->type)).IndexSet(content, object->value, key->value, value->value);
    frame.Done();
    return nullptr;
}

// ---- lambda ----

VKS_CellRef VKS_Expression_Lambda::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    IVKS_Expression* params = child(0);
    VKS_ExprList* plist = params ? params->listParam() : nullptr;
    if (!plist) throw NullReferenceException();
    VKS_ExprPtr body = list_.size() > 1 ? list_[1] : VKS_ExprPtr();
    Ref<DeleLambda> lambda = MakeRef<DeleLambda>(content, *plist, std::move(body));
    VKS_CellRef out = VKS_ContentValue::New(VKType::From(EngineTypes().DeleLambda), Value(std::move(lambda)));
    content.OutStack(this);
    return out;
}

// ---- members ----

String VKS_Expression_MemberFind::ToString() const { return String("MemberFind|a.") + membername.Text(); }

VKS_CellRef VKS_Expression_MemberFind::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    // A local variable is read in place (a copy of its value: the member may run code that
    // assigns the variable).
    IVKS_Expression* a = child(0);
    VKS_CellRef held;
    const VKS_ContentValue* obj = LocalCell(a, content);
    if (!obj) {
        held = EvalObject(a, *this, content);
        obj = held.Get();
    }
    const Value self = obj->value;
    const MemberSite* site = site_.load(std::memory_order_acquire);
    if (site && site->epoch && obj->type == site->cellType && IsOwnObject(self, site->host) &&
        VKS_Environment::TypesEpochOf(content.environment.Get()) == site->epoch) {
        // The same cell type over an object of the table's own type: the table and entry kept.
        VKS_CellRef out = RegHelper_TypeFunction::ReadMember(site->entry, self);
        frame.Done();
        return out;
    }
    IVKS_TypeFunction& table = MemberTable(content, *obj);
    VKS_CellRef out;
    if (RegHelper_TypeFunction* host = HostTable(table)) {
        // The member's entry kept for the site, checked against the table it came from.
        if (!site) site = BindSite(*host, SiteEpoch(content, obj->type, *host), obj->type);
        if (site->table == host && site->host == host->type)
            out = RegHelper_TypeFunction::ReadMember(site->entry, self);
        else
            out = host->MemberValueGet(content, self, membername);
    } else {
        out = table.MemberValueGet(content, self, membername);
    }
    frame.Done();
    return out;
}

VKS_Expression_MemberFind::~VKS_Expression_MemberFind() { delete site_.load(std::memory_order_acquire); }

const VKS_Expression_MemberFind::MemberSite* VKS_Expression_MemberFind::BindSite(RegHelper_TypeFunction& table,
                                                                                uint64_t epoch, VKType* cellType) {
    auto* site = new MemberSite{&table, table.type, table.GetEntry(membername), epoch, cellType};
    MemberSite* expected = nullptr;
    if (!site_.compare_exchange_strong(expected, site, std::memory_order_acq_rel)) {
        delete site;
        return expected;
    }
    return site;
}

String VKS_Expression_MemberFunction::ToString() const { return String("MemberCall|a.") + functionName.Text(); }

VKS_CellRef VKS_Expression_MemberFunction::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    VKS_CellRef obj = ObjectOperand(child(0), *this, content);
    // A host receiver of the cell type met before, an object of the table's own type: the
    // table kept for the site.
    RegHelper_TypeFunction* kept = SiteTable(host_.load(std::memory_order_acquire), obj->type, content);
    if (kept && !IsOwnObject(obj->value, kept->type)) kept = nullptr;
    IVKS_TypeFunction& table = kept ? *kept : MemberTable(content, *obj);
    if (!kept && obj->type)
        if (RegHelper_TypeFunction* host = HostTable(table)) BindHostSite(host_, content, obj->type, *host);
    CallDepth depth(*this);
    InPlaceArgs pre;
    if (typeid(table) == typeid(SType) && list_.size() <= kArgsInPlace + 1) {
        pre.Eval(list_, 1, content);
        const MethodCache* kept_rec = cache_.Get();
        if (!kept_rec || kept_rec->cachefail) {
            // A script class's MemberCall, as below, the argument cells going straight to the
            // parameters.
            SType& cls = static_cast<SType&>(table);
            cache_.MarkFailed();
            if (const SType::Function* rec = method_.Resolve(cls.functions, functionName)) {
                SInstance* self = InstanceOf(obj->value);
                VKS_CellRef out;
                const VKS_IntFunction* fast = self && !rec->bStatic ? intFunction_.Get(cls, *rec) : nullptr;
                if (!fast || !TryIntCall(*fast, pre.cells, pre.n, out, self))
                    out = cls.InvokeOwn(content, *rec, false, self, functionName, pre.cells, pre.n);
                frame.Done();
                return out;
            }
            ArgList args;
            pre.MoveTo(*args);
            MethodCache local;   // the class marks it failed; the site's record already is
            VKS_CellRef out = cls.MemberCall(content, obj->value, functionName, args.get(), &local);
            frame.Done();
            return out;
        }
    }
    if (RegHelper_TypeFunction* host = HostTable(table)) {
        HostArgs args(list_, 1, plan_.Get(list_, 1), content);
        VKS_CellRef out;
        const MethodCache* rec = cache_.Get();
        if (!rec || rec->cachefail) {
            // A search fills the call's own record, published when it leaves (a failed call
            // publishes the failed record: the next run searches again).
            VKS_MethodCacheSlot::Fill fill(cache_);
            VKS_CellList cells = args.view().Cells();
            out = host->MemberCall(content, obj->value, functionName, &cells, &fill.rec);
        } else {
            out = host->CachedCall(content, &obj->value, args.view(), *rec, cache_);
        }
        frame.Done();
        return out;
    }
    ArgList args;
    if (pre.evaluated) pre.MoveTo(*args);
    else EvalArgs(list_, 1, content, *args);
    VKS_CellRef out;
    const MethodCache* kept_rec = cache_.Get();
    if (typeid(table) == typeid(SType) && (!kept_rec || kept_rec->cachefail)) {
        // A script class's MemberCall, its record looked up once; the argument cells are ours.
        // The site's record is the failed one.
        SType& cls = static_cast<SType&>(table);
        cache_.MarkFailed();
        if (const SType::Function* rec = cls.FindFunction(functionName)) {
            out = cls.Invoke(content, *rec, false, InstanceOf(obj->value), functionName, args.get(), true);
        } else {
            MethodCache local;
            out = cls.MemberCall(content, obj->value, functionName, args.get(), &local);
        }
        frame.Done();
        return out;
    }
    out = CallThrough(cache_, kept_rec, [&](MethodCache* c, bool full) {
        return full ? table.MemberCall(content, obj->value, functionName, args.get(), c)
                    : table.MemberCallCache(content, obj->value, args.get(), c);
    });
    frame.Done();
    return out;
}

VKS_Expression_MemberFunction::~VKS_Expression_MemberFunction() { delete host_.load(std::memory_order_acquire); }

String VKS_Expression_MemberMath::ToString() const {
    return String("VKS_Expression_MemberMath|a.") + membername.Text() + String(" |") + CharText(mathop);
}

VKS_CellRef VKS_Expression_MemberMath::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    VKS_CellRef obj = EvalObject(child(0), *this, content);
    // No switch to a script instance's class here: the table of the cell's type.
    IVKS_TypeFunction& table = Table(ScriptType(content, obj->type));
    VKS_CellRef cur = table.MemberValueGet(content, obj->value, membername);
    if (!cur) throw NullReferenceException();
    VKS_CellRef step = child(1) ? EvalCell(child(1), content) : VKS_ContentValue::One();
    VKType* rt = nullptr;
    Value v = ScriptType(content, cur->type).Math2Value(content, mathop, cur->value, *step, rt);
    VKS_CellRef out = VKS_ContentValue::New(rt, std::move(v));
    table.MemberValueSet(content, obj->value, membername, out->value);
    content.OutStack(this);
    return out;
}

String VKS_Expression_MemberSetValue::ToString() const { return String("MemberSetvalue|a.") + membername.Text(); }

VKS_CellRef VKS_Expression_MemberSetValue::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    VKS_CellRef obj = EvalObject(child(0), *this, content);
    VKS_CellRef value = EvalCell(child(1), content);
    MemberTable(content, *obj).MemberValueSet(content, obj->value, membername, value->value);
    content.OutStack(this);
    return nullptr;
}

// ---- statics ----

String VKS_Expression_StaticFind::ToString() const {
    return String("StaticFind|") + Keyword(type) + String(".") + staticmembername.Text();
}

VKS_CellRef VKS_Expression_StaticFind::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    if (!type) throw NullReferenceException();
    VKS_CellRef out = Table(*type).StaticValueGet(content, staticmembername);
    frame.Done();
    return out;
}

String VKS_Expression_StaticFunction::ToString() const {
    return String("StaticCall|") + Keyword(type) + String(".") + functionName.Text();
}

VKS_CellRef VKS_Expression_StaticFunction::ComputeValue(VKS_Content& content) {
    VKS_NodeFrame frame(content, this);
    if (!type) throw NullReferenceException();
    IVKS_TypeFunction& table = Table(*type);
    CallDepth depth(*this);
    if (RegHelper_TypeFunction* host = HostTable(table)) {
        HostArgs args(list_, 0, plan_.Get(list_, 0), content);
        VKS_CellRef out;
        const MethodCache* rec = cache_.Get();
        if (!rec || rec->cachefail) {
            VKS_MethodCacheSlot::Fill fill(cache_);
            VKS_CellList cells = args.view().Cells();
            out = host->StaticCall(content, functionName, &cells, &fill.rec);
        } else {
            out = host->CachedCall(content, nullptr, args.view(), *rec, cache_);
        }
        frame.Done();
        return out;
    }
    ArgList args;
    EvalArgs(list_, 0, content, *args);
    VKS_CellRef out;
    const MethodCache* kept_rec = cache_.Get();
    if (typeid(table) == typeid(SType) && (!kept_rec || kept_rec->cachefail)) {
        // A script class's StaticCall, its record looked up once; the argument cells are ours.
        SType& cls = static_cast<SType&>(table);
        cache_.MarkFailed();
        cls.NewStatic(content);
        if (const SType::Function* rec = cls.FindFunction(functionName)) {
            out = cls.Invoke(content, *rec, true, nullptr, functionName, args.get(), true);
        } else {
            MethodCache local;
            out = cls.StaticCall(content, functionName, args.get(), &local);
        }
        frame.Done();
        return out;
    }
    out = CallThrough(cache_, kept_rec, [&](MethodCache* c, bool full) {
        return full ? table.StaticCall(content, functionName, args.get(), c) : table.StaticCallCache(content, args.get(), c);
    });
    frame.Done();
    return out;
}

String VKS_Expression_StaticMath::ToString() const {
    return String("StaticMath|") + Keyword(type) + String(".") + staticmembername.Text() + String(" |") +
           CharText(mathop);
}

VKS_CellRef VKS_Expression_StaticMath::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    if (!type) throw NullReferenceException();
    IVKS_TypeFunction& table = Table(*type);
    VKS_CellRef cur = table.StaticValueGet(content, staticmembername);
    if (!cur) throw NullReferenceException();
    VKS_CellRef step = child(0) ? EvalCell(child(0), content) : VKS_ContentValue::One();
    VKType* rt = nullptr;
    Value v = ScriptType(content, cur->type).Math2Value(content, mathop, cur->value, *step, rt);
    VKS_CellRef out = VKS_ContentValue::New(rt, std::move(v));
    table.StaticValueSet(content, staticmembername, out->value);
    content.OutStack(this);
    return out;
}

String VKS_Expression_StaticSetValue::ToString() const {
    return String("StaticSetvalue|") + Keyword(type) + String(".") + staticmembername.Text() + String("=");
}

VKS_CellRef VKS_Expression_StaticSetValue::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    if (!type) throw NullReferenceException();
    VKS_CellRef value = EvalCell(child(0), content);
    Table(*type).StaticValueSet(content, staticmembername, value->value);
    content.OutStack(this);
    return nullptr;
}

}  // namespace gs
