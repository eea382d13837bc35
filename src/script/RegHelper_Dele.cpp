#include "script/RegHelper_Dele.h"

#include <typeinfo>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Invoke.h"
#include "platform/reflect/ReflectionErrors.h"
#include "script/IVKS_Environment.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_IntFunction.h"
#include "script/VKS_NodeUtil.h"
#include "script/VKType.h"

namespace gs {

// ---- handlers ----

namespace {

String errorText(const std::exception& e) {
    if (auto* ge = dynamic_cast<const Exception*>(&e)) return ge->ToString();
    return String::FromUtf8(e.what());
}

void logPlain(IVKS_Environment* env, const String& text) {
    if (env && env->logger()) env->logger()->Log(text);
}

const Value kNoValue;
const VKS_CellRef kNoCell;

inline const Value& ValueOf(const VKS_CellRef& cell) noexcept { return cell ? cell->value : kNoValue; }
inline const VKS_CellRef& NoCell() noexcept { return kNoCell; }

bool KindNamesType(ValueKind k) noexcept {
    return k != ValueKind::Null && k != ValueKind::Object && k != ValueKind::Enum;
}

// FitsExactly, the common case (a primitive or text of the parameter's own kind) first.
inline bool Fits(const Value& v, const HostType* param) noexcept {
    const ValueKind k = v.Kind();
    return (k == param->CarrierKind() && KindNamesType(k)) || FitsExactly(v, param);
}

// True when the argument cells can be passed to `inv` without any change.
bool ArgumentsFit(const MethodInfo& inv, const VKS_CellList& args) noexcept {
    const auto& ps = inv.Parameters();
    if (args.size() != ps.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!Fits(ValueOf(args[i]), ps[i].type)) return false;
    return true;
}

// The result step of the result shapes (null, or a value of the delegate's result type),
// and the result of a call from script code in a cell of the value's own type. A primitive
// kind always names the same type: what was learnt of one is kept.
class ResultStep {
public:
    ResultStep(bool hasResult, const HostType* returnType) : hasResult_(hasResult), returnType_(returnType) {}
    bool HasResult() const noexcept { return hasResult_; }
    const HostType* ReturnType() const noexcept { return returnType_; }

    // The body's result cell checked; null for a null value.
    VKS_CellRef Check(VKS_CellRef r) {
        if (!r) throw NullReferenceException();
        if (r->value.IsNull()) return VKS_CellRef();
        const ValueKind k = r->value.Kind();
        if (k == okKind_) return r;
        if (!returnType_->IsInstanceOfType(r->value)) throw InvalidCastException();
        if (KindNamesType(k)) okKind_ = k;
        return r;
    }

    // A checked result (null: none) as the call's result cell.
    [[gnu::always_inline]] VKS_CellRef Cell(VKS_CellRef r) {
        if (!r) return VKS_ContentValue::New(nullptr, Value());
        const ValueKind k = r->value.Kind();
        VKType* rt;
        if (k == cellKind_) {
            rt = cellId_;
        } else {
            const HostType* t = r->value.Type();
            rt = t ? VKType::From(t) : nullptr;
            if (KindNamesType(k)) {
                cellKind_ = k;
                cellId_ = rt;
            }
        }
        if (r->RefCount() == 1) {
            // The body's own temporary: nothing else can see it become the call's result.
            r->type = rt;
            r->breakBlock = VKS_ContentValue::kNone;
            return r;
        }
        return VKS_ContentValue::New(rt, r->value);
    }

private:
    bool hasResult_;
    const HostType* returnType_;
    ValueKind okKind_ = ValueKind::Null;     // a kind known to pass the check
    ValueKind cellKind_ = ValueKind::Null;   // a kind and its identity
    VKType* cellId_ = nullptr;
};

class DeleFunctionHandler final : public Callable {
public:
    DeleFunctionHandler(Ref<DeleFunction> f, Ref<IVKS_Environment> e, const RegHelper_Dele& shape)
        : _func(std::move(f)), env(std::move(e)), result_(shape.HasResult(), shape.ReturnType()),
          count_(shape.ParamTypes().size()) {
        GcTrack();
    }

    Value Call(std::span<const Value> args) override {
        VKS_CellRef r = Run([&](VKS_Content& ctx, const SType::Function& rec, std::size_t i, VKType* t) {
            ctx.DefineAndSet(rec._paramnames[i], t, i < args.size() ? args[i] : Value());
        });
        return r ? r->value : Value();
    }

    // A call from script code whose argument cells fit the signature (ArgumentsFit): an
    // argument cell only the call site holds becomes the parameter's cell. Errors come
    // unwrapped.
    VKS_CellRef CallCells(const VKS_CellList& args) {
        return result_.Cell(Run([&](VKS_Content& ctx, const SType::Function& rec, std::size_t i, VKType* t) {
            ctx.BindArgument(rec._paramnames[i], t, i < args.size() ? args[i] : NoCell(), true);
        }));
    }

    void Traverse(RefVisitor& visitor) const override {
        visitor.Visit(static_cast<const Object*>(_func.Get()));
        visitor.Visit(static_cast<const Object*>(env.Get()));
    }
    void ClearRefs() override {
        _func = nullptr;
        env = nullptr;
    }

    Ref<DeleFunction> _func;
    Ref<IVKS_Environment> env;

private:
    // Runs the method in a call context of its own with parameter i bound by `bind`; answers
    // the checked result cell (null: none).
    template <class Bind>
    VKS_CellRef Run(Bind&& bind) {
        if (!_func) throw NullReferenceException();   // references cleared by the collector
        DeleFunction& f = *_func;
        if (!f.calltype) throw NullReferenceException();
        const SType::Function* rec = f.calltype->FindFunction(f.function);
        if (!rec) throw KeyNotFoundException();
        if (!rec->expr_runtime) return VKS_CellRef();
        Ref<VKS_Content> ctx = VKS_Content::ForCall(env);
        VKS_CellRef r;
        try {
            VKS_ScopeFrame scope(*ctx);
            ctx->CallThis = f.callthis;
            ctx->CallType = f.calltype;
            ctx->function = f.function.Text();
            for (std::size_t i = 0; i < count_; ++i) {
                if (i >= rec->_paramnames.size()) throw ArgumentOutOfRangeException(String("index"));
                VKType* t = i < rec->_paramtypes.size() && rec->_paramtypes[i] ? rec->_paramtypes[i]->type() : nullptr;
                bind(*ctx, *rec, i, t);
            }
            r = rec->expr_runtime->ComputeValue(*ctx);
            scope.Done();
            r = result_.HasResult() ? result_.Check(std::move(r)) : VKS_CellRef();
        } catch (...) {
            String text("Dump Call in:");
            if (f.calltype) text = text + f.calltype->Name + String("::");
            if (!f.function.IsNull()) text = text + f.function.Text();
            logPlain(env.Get(), text + String("\n") + ctx->Dump());
            throw;
        }
        VKS_Content::EndCall(std::move(ctx));
        return r;
    }

    ResultStep result_;
    std::size_t count_;
};

class DeleLambdaHandler final : public Callable {
public:
    DeleLambdaHandler(const DeleLambda& lambda, Ref<IVKS_Environment> e, const RegHelper_Dele& shape)
        : expr(lambda.expr_func), content(lambda.content ? lambda.content->Clone() : nullptr),
          pnames(lambda.paramNames), env(std::move(e)), result_(shape.HasResult(), shape.ReturnType()),
          paramTypes_(shape.ParamTypes()),
          swallow_(shape.Shape() == VKS_DeleShape::Action0) {
        // Identities are never freed: look them up once. A null type is looked up (and
        // refused) at each call, as before.
        paramIds_.reserve(paramTypes_.size());
        for (const HostType* t : paramTypes_) paramIds_.push_back(t ? VKType::From(t) : nullptr);
        GcTrack();
    }

    Value Call(std::span<const Value> args) override {
        // A host caller (a sort's comparison, say) of an int lambda: on plain ints when the
        // body can finish on them, else the full call below, which does everything again.
        if (const VKS_IntFunction* f = IntForm()) {
            Value v;
            if (TryIntCall(*f, args, v)) return v;
        }
        VKS_CellRef r = Run([&](VKS_Content& c) { BindValues(c, args.data(), args.size()); });
        return r ? r->value : Value();
    }

    // A call from script code with the argument cells of the call site: what DynamicInvoke
    // of their values does (count check, conversion to `inv`'s parameters, errors of the
    // call wrapped), without an argument array; an argument cell only the call site holds
    // becomes the parameter's cell.
    VKS_CellRef CallCells(const MethodInfo& inv, const VKS_CellList& args) {
        const auto& ps = inv.Parameters();
        const std::size_t n = args.size();
        if (n != ps.size()) throw TargetParameterCountException();
        for (std::size_t i = 0; i < n; ++i)
            if (!Fits(ValueOf(args[i]), ps[i].type)) return CallConverted(ps, args);
        VKS_CellRef r;
        try {
            r = Run([&](VKS_Content& c) {
                BindParams(
                    c, [&](std::size_t i) { c.BindUnseenArgument(pnames[i], ParamId(i), i < n ? args[i] : NoCell()); },
                    [&](std::size_t i) {
                        if (i < n) c.BindArgument(pnames[i], ParamId(i), args[i], true);
                        else c.DefineAndSet(pnames[i], ParamId(i), Value());
                    });
            });
        } catch (...) {
            throw TargetInvocationException(CaptureCurrentException());
        }
        return result_.Cell(std::move(r));
    }

    // The int form of the lambda for a delegate from ints to an int whose body computes on
    // its parameters alone (no captured variable): null otherwise. Made again when the
    // methods of the class it runs in change.
    const VKS_IntFunction* IntForm() {
        SType* cls = content ? content->CallType.Get() : nullptr;
        if (!cls || !env || !expr) return nullptr;
        if (formTried_ && formStamp_ == cls->functions.stamp()) return form_.get();
        formTried_ = true;
        formStamp_ = cls->functions.stamp();
        form_.reset();
        const HostType* i = CoreTypes().Int32;
        if (!result_.HasResult() || result_.ReturnType() != i || paramTypes_.size() != pnames.size()) return nullptr;
        formRecord_ = SType::Function();
        formRecord_.bStatic = true;
        for (std::size_t k = 0; k < paramTypes_.size(); ++k) {
            IVKS_Type* t = paramTypes_[k] == i ? env->GetType(paramIds_[k]) : nullptr;
            // A parameter named as a variable the lambda sees fails as defined twice: the
            // nodes report that. (The lambda's own table only changes within its calls.)
            if (!t || content->GetQuiet(pnames[k])) return nullptr;
            formRecord_._paramnames.push_back(pnames[k]);
            formRecord_._paramtypes.push_back(Ref<IVKS_Type>(t));
        }
        formRecord_.expr_runtime = expr;
        form_ = VKS_IntFunction::Own(*cls, formRecord_);
        return form_.get();
    }

    void Traverse(RefVisitor& visitor) const override {
        if (content) visitor.Visit(static_cast<const Object*>(content.Get()));
        visitor.Visit(static_cast<const Object*>(env.Get()));
    }
    void ClearRefs() override {
        content = nullptr;
        env = nullptr;
    }

    VKS_ExprPtr expr;
    Ref<VKS_Content> content;
    std::vector<VKS_Symbol> pnames;
    Ref<IVKS_Environment> env;

private:
    std::unique_ptr<VKS_IntFunction> form_;
    SType::Function formRecord_;   // the body seen as a static method, for form_
    uint64_t formStamp_ = 0;
    bool formTried_ = false;
    // The int form's call with argument values of exactly its parameters' kinds; false,
    // with nothing done, otherwise.
    static bool TryIntCall(const VKS_IntFunction& f, std::span<const Value> args, Value& out) {
        constexpr std::size_t kMax = 6;
        const std::size_t n = f.arity();
        if (args.size() != n || n > kMax || f.answersNothing()) return false;
        int64_t in[kMax];
        for (std::size_t i = 0; i < n; ++i) {
            const Value& a = args[i];
            if (f.paramIsBool(i)) {
                if (a.Kind() != ValueKind::Bool) return false;
                in[i] = a.AsBool();
            } else {
                if (a.Kind() != ValueKind::Int32) return false;
                in[i] = a.AsInt32();
            }
        }
        int64_t r = 0;
        try {
            if (!f.Call(in, nodes::CallDepth::Depth(), r)) return false;
        } catch (...) {
            return false;   // a stop request: the full call raises it, with its dump
        }
        out = f.answersBool() ? Value(r != 0) : Value(static_cast<int32_t>(r));
        return true;
    }

    VKType* ParamId(std::size_t i) const {
        VKType* t = paramIds_[i];
        return t ? t : VKType::From(paramTypes_[i]);
    }

    // Binds the parameters, `fresh(i)` or `checked(i)` each. Only this handler's calls change
    // its table, and each takes back what it added: an outermost call finds the table as the
    // last one left it, so the names are free where they were found free at that size.
    template <class Fresh, class Checked>
    void BindParams(VKS_Content& c, Fresh&& fresh, Checked&& checked) {
        const std::size_t size = c.values().size();
        if (active_ == 1 && size == namesFreeAt_) {
            for (std::size_t i = 0; i < paramTypes_.size(); ++i) fresh(i);
            return;
        }
        for (std::size_t i = 0; i < paramTypes_.size(); ++i) {
            if (i >= pnames.size()) throw ArgumentOutOfRangeException(String("index"));
            checked(i);
        }
        if (active_ == 1) namesFreeAt_ = size;
    }

    // The parameters from argument values (null past the `n` given).
    void BindValues(VKS_Content& c, const Value* args, std::size_t n) {
        BindParams(
            c,
            [&](std::size_t i) {
                VKType* t = ParamId(i);
                c.BindUnseenArgument(pnames[i], t, VKS_ContentValue::New(t, i < n ? args[i] : Value()));
            },
            [&](std::size_t i) { c.DefineAndSet(pnames[i], ParamId(i), i < n ? args[i] : Value()); });
    }

    // Some argument needs a change (widening, a value type's default for null): all of them
    // converted first, as DynamicInvoke does, then bound as values.
    [[gnu::noinline]] VKS_CellRef CallConverted(const std::vector<ParameterInfo>& ps, const VKS_CellList& args) {
        const std::size_t n = args.size();
        std::vector<Value> conv(n);
        for (std::size_t i = 0; i < n; ++i) conv[i] = CoerceArgumentOrThrow(ValueOf(args[i]), ps[i].type);
        VKS_CellRef r;
        try {
            r = Run([&](VKS_Content& c) { BindValues(c, conv.data(), n); });
        } catch (...) {
            throw TargetInvocationException(CaptureCurrentException());
        }
        return result_.Cell(std::move(r));
    }

    // Counts the calls running (a lambda may call itself through a captured variable).
    struct Active {
        explicit Active(uint32_t& n) noexcept : n_(n) { ++n_; }
        ~Active() { --n_; }
        Active(const Active&) = delete;
        Active& operator=(const Active&) = delete;
        uint32_t& n_;
    };

    // Runs the body in a scope of the lambda's context with the parameters `bind` defines.
    // Answers the body's result cell checked against the result type (null for a null
    // result, the shapes without result, a swallowed failure and no body).
    template <class Bind>
    VKS_CellRef Run(Bind&& bind) {
        if (!expr) return VKS_CellRef();
        if (!content) throw NullReferenceException();
        Active active(active_);
        VKS_ContentMark mark = content->Record();
        try {
            // The parameters' scope, entered on the table only if an error leaves it open.
            VKS_ScopeFrame scope(*content);
            if (!swallow_) bind(*content);
            VKS_CellRef r = expr->ComputeValue(*content);
            scope.Done();
            return result_.HasResult() ? result_.Check(std::move(r)) : VKS_CellRef();
        } catch (const std::exception& e) {
            String text("Dump Call lambda in:");
            if (content->CallType) text = text + content->CallType->Name + String("::");
            text = text + String("\n");
            if (swallow_) {
                // Scripts rely on this shape not failing its host caller; the failure is still
                // logged where it can be seen.
                text = text + errorText(e) + content->Dump();
                if (env && env->logger()) env->logger()->Log_Warn(text);
            } else {
                logPlain(env.Get(), text + content->Dump());
            }
            // A failed call closes what it opened, so the next call can define its names again.
            content->Restore(mark);
            if (swallow_) return VKS_CellRef();
            throw;
        }
    }

    ResultStep result_;
    std::vector<const HostType*> paramTypes_;
    std::vector<VKType*> paramIds_;
    bool swallow_;
    uint32_t active_ = 0;
    std::size_t namesFreeAt_ = SIZE_MAX;   // table size at which the parameter names were found free
};

}  // namespace

// ---- adapters ----

RegHelper_Dele::RegHelper_Dele(const HostType* type, const std::optional<String>& setkeyword, VKS_DeleShapeInfo shape)
    : RegHelper_Type(type, setkeyword, DeleTag{}), shape_(std::move(shape)) {
    switch (shape_.shape) {
        case VKS_DeleShape::NonVoidAction0:
        case VKS_DeleShape::NonVoidAction1:
        case VKS_DeleShape::NonVoidAction2:
        case VKS_DeleShape::NonVoidAction3:
            hasResult_ = true;
            break;
        case VKS_DeleShape::NotDelegate:
            throw ArgumentException(String("not a delegate type"), String("type"));
        default:
            break;
    }
    std::size_t first = 0;
    if (hasResult_) {
        if (shape_.typeArgs.empty()) throw ArgumentException(String("missing result type"), String("shape"));
        returnType_ = shape_.typeArgs[0];
        first = 1;
    }
    paramTypes_.assign(shape_.typeArgs.begin() + static_cast<std::ptrdiff_t>(first), shape_.typeArgs.end());
}

Value RegHelper_Dele::CreateDelegate(IVKS_Environment& env, DeleFunction& delefunc) {
    Value hit = delefunc.cacheFunction(&env, _type, Value());
    if (!hit.IsNull()) return hit;
    Ref<Callable> h(new DeleFunctionHandler(Ref<DeleFunction>(&delefunc), Ref<IVKS_Environment>(&env), *this));
    Value made(Delegate::Create(_type, std::move(h)));
    return delefunc.cacheFunction(&env, _type, made);
}

Value RegHelper_Dele::CreateDelegate(IVKS_Environment& env, DeleLambda& lambda) {
    Ref<Callable> h(new DeleLambdaHandler(lambda, Ref<IVKS_Environment>(&env), *this));
    return Value(Delegate::Create(_type, std::move(h)));
}

Value RegHelper_Dele::Math2Value(VKS_Content& content, char16_t code, const Value& left,
                                 const VKS_TypedValue& right, VKType*& returntype) {
    returntype = nullptr;
    if (code != u'+' && code != u'-') throw NotSupportedException();
    DeleEvent* ev = left.As<DeleEvent>();
    if (!ev && !left.IsNull() && !left.As<Delegate>()) throw NotSupportedException();
    Value d;
    if (DeleFunction* f = right.value.As<DeleFunction>()) d = CreateDelegate(*content.environment, *f);
    else if (DeleLambda* l = right.value.As<DeleLambda>()) d = CreateDelegate(*content.environment, *l);
    else if (right.value.As<Delegate>()) d = right.value;
    if (ev) {
        if (code == u'+') ev->_event->AddEventHandler(ev->source, d);
        else ev->_event->RemoveEventHandler(ev->source, d);
        return left;
    }
    return code == u'+' ? Delegate::Combine(left, d) : Delegate::Remove(left, d);
}

const VKS_IntFunction* IntFormOfDelegate(const Value& v) {
    Object* o = v.AsObject();
    if (!o || typeid(*o) != typeid(Delegate)) return nullptr;
    const auto& list = static_cast<Delegate*>(o)->InvocationList();
    if (list.size() != 1 || !list[0].callable || list[0].method) return nullptr;
    Callable* h = list[0].callable;
    return typeid(*h) == typeid(DeleLambdaHandler) ? static_cast<DeleLambdaHandler*>(h)->IntForm() : nullptr;
}

VKS_CellRef CallHostDelegate(Delegate& dele, const VKS_CellList& args) {
    const MethodInfo* inv = dele.GetType()->DelegateInvokeMethod();
    const auto& list = dele.InvocationList();
    if (list.size() == 1 && list[0].callable && !list[0].method) {
        Callable* h = list[0].callable;
        if (typeid(*h) == typeid(DeleLambdaHandler)) return static_cast<DeleLambdaHandler*>(h)->CallCells(*inv, args);
        if (typeid(*h) == typeid(DeleFunctionHandler) && ArgumentsFit(*inv, args)) {
            try {
                return static_cast<DeleFunctionHandler*>(h)->CallCells(args);
            } catch (...) {
                throw TargetInvocationException(CaptureCurrentException());
            }
        }
    }
    // The raw argument values; a few in place, more on the heap.
    constexpr std::size_t kInPlace = 6;
    std::size_t n = args.size();
    Value inPlace[kInPlace];
    std::vector<Value> heap;
    Value* raw = inPlace;
    if (n > kInPlace) {
        heap.resize(n);
        raw = heap.data();
    }
    for (std::size_t i = 0; i < n; ++i)
        if (const VKS_CellRef& a = args[i]) raw[i] = a->value;
    Value r = dele.DynamicInvoke(std::span<const Value>(raw, n));
    const HostType* rt = r.Type();
    return VKS_ContentValue::New(rt ? VKType::From(rt) : nullptr, std::move(r));
}

Ref<RegHelper_Type> MakeDelegateAdapter(const VKS_DeleShapeInfo& shape, const HostType* type,
                                        const std::optional<String>& keyword) {
    return Ref<RegHelper_Type>(new RegHelper_Dele(type, keyword, shape));
}

}  // namespace gs
