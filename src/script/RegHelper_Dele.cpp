#include "script/RegHelper_Dele.h"

#include "platform/clr/Exceptions.h"
#include "script/IVKS_Environment.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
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

// The result step of the result shapes: null, or a value of the delegate's result type.
Value resultOf(const VKS_CellRef& cell, const HostType* returnType) {
    if (!cell) throw NullReferenceException();
    if (cell->value.IsNull()) return Value();
    if (returnType->IsInstanceOfType(cell->value)) return cell->value;
    throw InvalidCastException();
}

class DeleFunctionHandler final : public Callable {
public:
    DeleFunctionHandler(Ref<DeleFunction> f, Ref<IVKS_Environment> e, const RegHelper_Dele& shape)
        : _func(std::move(f)), env(std::move(e)), hasResult_(shape.HasResult()), returnType_(shape.ReturnType()),
          count_(shape.ParamTypes().size()) {
        GcTrack();
    }

    Value Call(std::span<const Value> args) override {
        DeleFunction& f = *_func;
        if (!f.calltype) throw NullReferenceException();
        const SType::Function* rec = f.calltype->FindFunction(f.function);
        if (!rec) throw KeyNotFoundException();
        if (!rec->expr_runtime) return Value();
        Ref<VKS_Content> ctx = MakeRef<VKS_Content>(env, true);
        try {
            ctx->DepthAdd();
            ctx->CallThis = f.callthis;
            ctx->CallType = f.calltype;
            ctx->function = f.function.Text();
            for (std::size_t i = 0; i < count_; ++i) {
                if (i >= rec->_paramnames.size()) throw ArgumentOutOfRangeException(String("index"));
                VKType* t = i < rec->_paramtypes.size() && rec->_paramtypes[i] ? rec->_paramtypes[i]->type() : nullptr;
                ctx->DefineAndSet(rec->_paramnames[i], t, i < args.size() ? args[i] : Value());
            }
            VKS_CellRef r = rec->expr_runtime->ComputeValue(*ctx);
            ctx->DepthRemove();
            if (hasResult_) return resultOf(r, returnType_);
            return Value();
        } catch (...) {
            String text("Dump Call in:");
            if (f.calltype) text = text + f.calltype->Name + String("::");
            if (!f.function.IsNull()) text = text + f.function.Text();
            logPlain(env.Get(), text + String("\n") + ctx->Dump());
            throw;
        }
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
    bool hasResult_;
    const HostType* returnType_;
    std::size_t count_;
};

class DeleLambdaHandler final : public Callable {
public:
    DeleLambdaHandler(const DeleLambda& lambda, Ref<IVKS_Environment> e, const RegHelper_Dele& shape)
        : expr(lambda.expr_func), content(lambda.content ? lambda.content->Clone() : nullptr),
          pnames(lambda.paramNames), env(std::move(e)), hasResult_(shape.HasResult()),
          returnType_(shape.ReturnType()), paramTypes_(shape.ParamTypes()),
          swallow_(shape.Shape() == VKS_DeleShape::Action0) {
        GcTrack();
    }

    Value Call(std::span<const Value> args) override {
        if (!expr) return Value();
        if (!content) throw NullReferenceException();
        VKS_ContentMark mark = content->Record();
        const auto& nodes = content->stackExpr();
        const IVKS_Expression* top = nodes.empty() ? nullptr : nodes.back();
        try {
            content->DepthAdd();
            if (!swallow_) {
                for (std::size_t i = 0; i < paramTypes_.size(); ++i) {
                    if (i >= pnames.size()) throw ArgumentOutOfRangeException(String("index"));
                    content->DefineAndSet(pnames[i], VKType::From(paramTypes_[i]), i < args.size() ? args[i] : Value());
                }
            }
            VKS_CellRef r = expr->ComputeValue(*content);
            content->DepthRemove();
            if (hasResult_) return resultOf(r, returnType_);
            return Value();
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
            content->Restore(mark, top);
            if (swallow_) return Value();
            throw;
        }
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
    bool hasResult_;
    const HostType* returnType_;
    std::vector<const HostType*> paramTypes_;
    bool swallow_;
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

Ref<RegHelper_Type> MakeDelegateAdapter(const VKS_DeleShapeInfo& shape, const HostType* type,
                                        const std::optional<String>& keyword) {
    return Ref<RegHelper_Type>(new RegHelper_Dele(type, keyword, shape));
}

}  // namespace gs
