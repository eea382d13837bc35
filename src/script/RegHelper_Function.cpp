/*
 * Makes one host delegate callable from script as a function with a bare name. The constructor
 * reads the delegate's signature once into parallel lists of parameter types, defaults and default
 * flags. Call then fits the argument cells of each run to those lists and hands the finished
 * values to DynamicInvoke. The three lists must stay equal in length, since Call walks them with
 * one index.
 */
#include "script/RegHelper_Function.h"

#include "platform/clr/Exceptions.h"
#include "script/VKS_Content.h"
#include "script/VKType.h"

namespace gs {
namespace {

// Prefers the signature of the method the delegate holds and falls back to the invoke signature of
// its type, so a delegate without a method of its own still gets parameter types.
const MethodInfo* signatureOf(const Delegate& d) {
    if (d.Method()) return d.Method();
    const HostType* t = d.GetType();
    const MethodInfo* invoke = t ? t->DelegateInvokeMethod() : nullptr;
    if (!invoke) throw ArgumentException(String("The delegate has no invoke signature."), String("dele"));
    return invoke;
}

}  // namespace

RegHelper_Function::RegHelper_Function(Ref<Delegate> d) : RegHelper_Function(std::move(d), std::nullopt) {}

RegHelper_Function::RegHelper_Function(Ref<Delegate> d, const std::optional<String>& setkeyword) : dele(std::move(d)) {
    if (!dele) throw ArgumentNullException(String("dele"));
    const MethodInfo* m = signatureOf(*dele);
    returntype = m->ReturnType() ? m->ReturnType() : CoreTypes().Void;
    for (const ParameterInfo& p : m->Parameters()) {
        paramtype.push_back(p.type);
        defvalues.push_back(p.defaultValue);
        hasdefault.push_back(p.hasDefault);
    }
    keyword_ = setkeyword ? *setkeyword : m->Name();
}

VKS_CellRef RegHelper_Function::Call(VKS_Content& content, const VKS_CellList& params) {
    std::vector<Value> args;
    args.reserve(paramtype.size());
    for (std::size_t i = 0; i < paramtype.size(); ++i) {
        if (i < params.size()) {
            const VKS_CellRef& a = params[i];
            if (!a) throw NullReferenceException();
            // Equal host types pass the value through untouched, so a call whose arguments all
            // match needs no environment.
            if (paramtype[i] == VKType::ToHostType(a->type)) {
                args.push_back(a->value);
            } else {
                if (!content.environment) throw NullReferenceException();
                IVKS_Type* t = content.environment->GetType(a->type);
                args.push_back(t->ConvertTo(content, a->value, VKType::From(paramtype[i])));
            }
        } else {
            // The flag decides here, not the stored value, because a declared default may itself
            // be null.
            if (!hasdefault[i])
                throw ArgumentException(String("Object of type 'System.DBNull' cannot be converted to type '") +
                                        (paramtype[i] ? paramtype[i]->FullName() : String()) + String("'."));
            args.push_back(defvalues[i]);
        }
    }
    Value r = dele->DynamicInvoke(std::span<const Value>(args.data(), args.size()));
    return VKS_ContentValue::New(VKType::From(returntype), std::move(r));
}

}  // namespace gs
