/*
 * Implements the garbage-collected values behind method references, lambdas and host events. Each
 * constructor that takes arguments registers its object with the collector as its last step;
 * Traverse then reports the references held and ClearRefs drops references so cycles can be
 * broken. Method references also share a cache of finished delegates, kept on the instance or
 * class and guarded by one lock.
 */
#include "script/VKS_Dele.h"

#include <mutex>

#include "platform/clr/Exceptions.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKType.h"

namespace gs {

// ---- DeleFunction ----

DeleFunction::DeleFunction(Ref<SType> t, Ref<SInstance> i, VKS_Symbol f)
    : calltype(std::move(t)), callthis(std::move(i)), function(f) {
    GcTrack();
}
DeleFunction::~DeleFunction() = default;
const HostType* DeleFunction::GetType() const noexcept { return EngineTypes().DeleFunction; }

void DeleFunction::Traverse(RefVisitor& visitor) const {
    if (calltype) visitor.Visit(static_cast<const Object*>(calltype.Get()));
    if (callthis) visitor.Visit(static_cast<const Object*>(callthis.Get()));
}

// Only the instance is released; calltype and function keep their values.
void DeleFunction::ClearRefs() { callthis = nullptr; }

// A class's or instance's delegates are made by whichever script thread asks first; the
// collector reads the maps only while no script runs.
static std::mutex& DeleCacheLock() {
    // One mutex serves the tables of all classes and instances. A function-local static is
    // initialised once even when threads race to the first call.
    static std::mutex m;
    return m;
}

// A null dele means look up, a non-null one means store. Delegates are built outside the lock, so
// two threads may both miss and build A and B; if A is stored first, the second store returns A.
// Callers must therefore use the returned value, not the one they passed in.
Value DeleFunction::cacheFunction(const IVKS_Environment* env, const HostType* deletype, const Value& dele) {
    SType::DeleMap* table = nullptr;
    if (callthis) table = &callthis->deles;
    else if (calltype) table = &calltype->deles;
    else throw NullReferenceException();
    VKS_DeleKey key{env, deletype};
    std::lock_guard<std::mutex> lock(DeleCacheLock());
    if (!dele.IsNull()) {
        // Another thread's delegate made meanwhile is the one every caller gets.
        auto [it, added] = (*table)[function].try_emplace(key, dele);
        return it->second;
    }
    // Uses find, not operator[], so a miss leaves no empty entry in the table.
    auto it = table->find(function);
    if (it == table->end()) return Value();
    auto jt = it->second.find(key);
    return jt == it->second.end() ? Value() : jt->second;
}

// ---- DeleLambda ----

DeleLambda::DeleLambda(VKS_Content& c, const VKS_ExprList& param, VKS_ExprPtr func) {
    content = c.Clone();
    expr_func = std::move(func);
    for (const VKS_ExprPtr& p : param) {
        auto* lp = dynamic_cast<const IVKS_LambdaParam*>(p.get());
        if (!lp) throw Exception(String("DeleLambda 参数不正确"));
        // Types and names are pushed in pairs, so the same index in both lists describes the same
        // parameter.
        paramTypes.push_back(VKType::ToHostType(lp->LambdaParamType()));
        paramNames.push_back(lp->LambdaParamName());
    }
    GcTrack();   // only once the value is complete: a refused lambda is never watched
}

DeleLambda::~DeleLambda() = default;
const HostType* DeleLambda::GetType() const noexcept { return EngineTypes().DeleLambda; }

void DeleLambda::Traverse(RefVisitor& visitor) const {
    if (content) visitor.Visit(static_cast<const Object*>(content.Get()));
}

// Parameters and body stay, so GetKey still works afterwards.
void DeleLambda::ClearRefs() { content = nullptr; }

// Without a body the four numbers stay 0, so a lone parameter x gives "x_0_0_0_0". Parameter types
// and the context take no part in the key.
String DeleLambda::GetKey() const {
    String key;
    for (VKS_Symbol n : paramNames) key = key + n.Text() + String("_");
    auto num = [](int32_t v) { return Value(v).ToString(); };
    int32_t tb = 0, te = 0, lb = 0, le = 0;
    if (expr_func) {
        tb = expr_func->tokenBegin();
        te = expr_func->tokenEnd();
        lb = expr_func->lineBegin();
        le = expr_func->lineEnd();
    }
    return key + num(tb) + String("_") + num(te) + String("_") + num(lb) + String("_") + num(le);
}

// ---- DeleEvent ----

DeleEvent::DeleEvent(const Value& s, const EventInfo* e) : source(s), _event(e) {
    // Throws before GcTrack, so an event without its EventInfo is never registered.
    if (!e) throw ArgumentNullException(String("_event"));
    GcTrack();
}
DeleEvent::~DeleEvent() = default;
const HostType* DeleEvent::GetType() const noexcept { return EngineTypes().DeleEvent; }
// Only the owner is reported; _event is a plain pointer that this object does not own.
void DeleEvent::Traverse(RefVisitor& visitor) const { visitor.Visit(source); }
void DeleEvent::ClearRefs() { source = Value(); }

}  // namespace gs
