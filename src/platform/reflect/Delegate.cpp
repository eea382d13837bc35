/*
 * Implements multicast delegates: ordered lists of entries that are called in turn, each one a
 * host method with its target or a Callable. Combine and Remove build a new Delegate and leave
 * their inputs as they were, so an Event changes its handlers by replacing one value. Invoke and
 * DynamicInvoke both convert the arguments to the type's Invoke signature and run the entries
 * through CallEntry, but differ in how a handler's error leaves. DefineDelegateType supplies the
 * host types, whose reflected Invoke method leads back to Delegate::Invoke.
 */
#include "platform/reflect/Delegate.h"

#include <mutex>

#include "platform/reflect/Bind.h"
#include "platform/reflect/Invoke.h"
#include "platform/reflect/ReflectionErrors.h"

namespace gs {

namespace {
// Owns the function, so its captures live as long as this object. The argument span is passed on
// unchecked; count and types are settled earlier, in Delegate::Invoke or DynamicInvoke.
class FunctionCallable final : public Callable {
public:
    explicit FunctionCallable(std::function<Value(std::span<const Value>)> fn) : fn_(std::move(fn)) {}
    Value Call(std::span<const Value> args) override { return fn_(args); }

private:
    std::function<Value(std::span<const Value>)> fn_;
};

void CheckDelegateType(const HostType* type) {
    // The last test lets the rest of the class use DelegateInvokeMethod without a null check,
    // since both Create overloads come through here.
    if (!type || !type->IsDelegate() || !type->DelegateInvokeMethod())
        throw ArgumentException(String("Type must derive from Delegate."), String("type"));
}
}  // namespace

Ref<Callable> MakeCallable(std::function<Value(std::span<const Value>)> fn) {
    return Ref<Callable>(new FunctionCallable(std::move(fn)));
}

// Object targets count as equal only when they are the same object, even if their own Equals would
// say more; other targets compare by value. `callable` is left out because it is derived from
// `target`.
bool Delegate::Entry::operator==(const Entry& o) const {
    if (method != o.method) return false;
    if (target.IsObject() || o.target.IsObject()) return target.ReferenceEquals(o.target);
    return target.Equals(o.target);
}

Delegate::Delegate(const HostType* type, std::vector<Entry> list) : Object(type), list_(std::move(list)) { GcTrack(); }

Ref<Delegate> Delegate::Create(const HostType* type, Ref<Callable> handler) {
    CheckDelegateType(type);
    if (!handler) throw ArgumentNullException(String("method"));
    std::vector<Entry> l(1);
    // A borrowed pointer; the Value on the next line holds the reference that keeps it valid.
    // `method` stays null, which is how CallEntry recognizes a handler entry.
    l[0].callable = handler.Get();
    l[0].target = Value(handler);
    return Ref<Delegate>(new Delegate(type, std::move(l)));
}

Ref<Delegate> Delegate::Create(const HostType* type, const Value& target, const MethodInfo* method) {
    CheckDelegateType(type);
    if (!method) throw ArgumentNullException(String("method"));
    const MethodInfo* inv = type->DelegateInvokeMethod();
    auto& want = inv->Parameters();
    auto& have = method->Parameters();
    // The return type may be more derived than the delegate's if it is a reference type: a method
    // returning String suits a delegate returning Object. Value types must match exactly.
    bool ok = want.size() == have.size() && (inv->ReturnType() == method->ReturnType() ||
                                             (!inv->ReturnType()->IsValueType() &&
                                              inv->ReturnType()->IsAssignableFrom(method->ReturnType())));
    // Parameters vary the other way: a method taking Object suits a delegate passing String, but
    // not one passing Int32. When the counts differ, `ok` is already false and the loop never
    // indexes the shorter list.
    for (std::size_t i = 0; ok && i < want.size(); ++i)
        ok = want[i].type == have[i].type || (!want[i].type->IsValueType() && have[i].type->IsAssignableFrom(want[i].type));
    if (!ok) throw ArgumentException(String("Error binding to target method."));
    if (!method->IsStatic()) {
        if (target.IsNull()) throw ArgumentException(String("Delegate to an instance method cannot have null 'this'."));
        if (!method->DeclaringType()->IsInstanceOfType(target)) throw ArgumentException(String("Error binding to target method."));
    }
    std::vector<Entry> l(1);
    // The target given with a static method is dropped, so two delegates over the same static
    // method are equal whatever was passed.
    l[0].target = method->IsStatic() ? Value() : target;
    l[0].method = method;
    return Ref<Delegate>(new Delegate(type, std::move(l)));
}

Ref<Delegate> Delegate::FromFunction(const HostType* type, std::function<Value(std::span<const Value>)> fn) {
    return Create(type, MakeCallable(std::move(fn)));
}

Value Delegate::Combine(const Value& a, const Value& b) {
    if (a.IsNull()) return b;
    if (b.IsNull()) return a;
    auto* da = a.As<Delegate>();
    auto* db = b.As<Delegate>();
    if (!da || !db || da->GetType() != db->GetType()) throw ArgumentException(String("Delegates must be of the same type."));
    // Works on a copy, and duplicates are kept: [A, B] combined with [A] gives [A, B, A].
    std::vector<Entry> l = da->list_;
    l.insert(l.end(), db->list_.begin(), db->list_.end());
    return Value(Ref<Delegate>(new Delegate(da->GetType(), std::move(l))));
}

Value Delegate::Remove(const Value& a, const Value& b) {
    if (a.IsNull()) return Value();
    if (b.IsNull()) return a;
    auto* da = a.As<Delegate>();
    auto* db = b.As<Delegate>();
    if (!da || !db || da->GetType() != db->GetType()) throw ArgumentException(String("Delegates must be of the same type."));
    const auto& la = da->list_;
    const auto& lb = db->list_;
    // Also keeps the unsigned subtraction in the loop below from wrapping.
    if (lb.size() > la.size()) return a;
    // Tries the last possible position first. For [A, B, A, B] without [A, B], `start` begins at
    // 3, is lowered to 2 before the first comparison and matches there, leaving the first pair.
    // Only an unbroken run counts: [A, C] is not found in [A, B, C].
    for (std::size_t start = la.size() - lb.size() + 1; start-- > 0;) {
        bool match = true;
        for (std::size_t k = 0; k < lb.size() && match; ++k) match = la[start + k] == lb[k];
        if (!match) continue;
        std::vector<Entry> rest(la.begin(), la.begin() + static_cast<std::ptrdiff_t>(start));
        rest.insert(rest.end(), la.begin() + static_cast<std::ptrdiff_t>(start + lb.size()), la.end());
        // An empty list becomes null, because Target and Method read the last entry without
        // checking that there is one.
        if (rest.empty()) return Value();
        return Value(Ref<Delegate>(new Delegate(da->GetType(), std::move(rest))));
    }
    return a;
}

Value Delegate::CallEntry(const Entry& e, const Value* args, std::size_t n) const {
    if (e.method) {
        try {
            return e.method->Invoke(e.target, std::span<const Value>(args, n));
        } catch (const TargetInvocationException& w) {
            // A delegate call reports the method's own error, not the reflection wrapper.
            if (w.InnerException()) w.InnerException()->Rethrow();
            // Reached only when the wrapper holds no inner error, since Rethrow does not return.
            throw;
        }
    }
    // Found at creation: no type test per call. Null once the references are cleared.
    if (!e.callable) throw NullReferenceException();
    return e.callable->Call(std::span<const Value>(args, n));
}

Value Delegate::Invoke(std::span<const Value> args) const {
    const MethodInfo* inv = GetType()->DelegateInvokeMethod();
    auto& ps = inv->Parameters();
    if (args.size() != ps.size()) throw TargetParameterCountException();
    std::vector<Value> conv;
    // Arguments that all fit are passed straight from the caller's array, without a copy.
    const Value* use = args.data();
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (!FitsExactly(args[i], ps[i].type)) {
            conv.assign(args.begin(), args.end());
            // Arguments before `i` were already found to fit, so conversion starts at the first
            // misfit: with three arguments and a misfit in the second, the first is only copied.
            for (std::size_t j = i; j < ps.size(); ++j) conv[j] = CoerceArgumentOrThrow(args[j], ps[j].type);
            use = conv.data();
            break;
        }
    // The list may change while a handler runs (a handler removing itself): call a snapshot.
    Ref<const Delegate> keep(this);
    Value result;
    // An error from a handler ends the loop, so later entries are not called. With several entries
    // only the last result survives.
    for (const Entry& e : list_) result = CallEntry(e, use, args.size());
    return result;
}

Value Delegate::DynamicInvoke(std::span<const Value> args) const {
    const MethodInfo* inv = GetType()->DelegateInvokeMethod();
    auto& ps = inv->Parameters();
    const std::size_t n = args.size();
    if (n != ps.size()) throw TargetParameterCountException();
    // Delegate signatures are short: convert into a buffer on the stack, not the heap.
    constexpr std::size_t kSmall = 4;
    Value small[kSmall];
    std::vector<Value> big;
    Value* conv = small;
    if (n > kSmall) {
        big.resize(n);
        conv = big.data();
    }
    // Stays outside the try block: a bad argument must surface as its own error, and only what the
    // handlers throw gets wrapped.
    for (std::size_t i = 0; i < n; ++i) conv[i] = CoerceArgumentOrThrow(args[i], ps[i].type);
    try {
        Value result;
        for (const Entry& e : list_) result = CallEntry(e, conv, n);
        return result;
    } catch (...) {
        throw TargetInvocationException(CaptureCurrentException());
    }
}

bool Delegate::Equals(const Value& other) const {
    auto* d = other.As<Delegate>();
    if (!d) return false;
    if (d == this) return true;
    // Entries are compared in order, so [A, B] and [B, A] differ.
    return d->GetType() == GetType() && d->list_ == list_;
}

// Uses the type name only, so delegates that are equal have the same hash. The mask keeps it
// non-negative.
int32_t Delegate::GetHashCode() const { return GetType()->FullName().Hash() & 0x7fffffff; }

void Delegate::Traverse(RefVisitor& v) const {
    // `callable` is not visited, because it is the same object as `target` and holds no reference
    // of its own.
    for (const Entry& e : list_) v.Visit(e.target);
}

void Delegate::ClearRefs() {
    for (Entry& e : list_) {
        // The borrowed pointer is cleared before the reference behind it, so it is never left
        // dangling. The entries themselves stay in the list.
        e.callable = nullptr;
        e.target = Value();
    }
}

const HostType* DefineDelegateType(const char* fullName, const HostType* returnType,
                                   std::vector<const HostType*> parameterTypes) {
    String name, ns, full;
    bind_detail::SplitFullName(fullName, name, ns, full);
    HostType* t = HostType::Create(name, ns, TypeFlags::Delegate | TypeFlags::Sealed, CoreTypes().MulticastDelegate);
    t->SetFullName(full);
    std::vector<ParameterInfo> ps;
    for (std::size_t i = 0; i < parameterTypes.size(); ++i) {
        ParameterInfo p;
        std::string n = "arg" + std::to_string(i);
        p.name = String(n.c_str());
        // A null parameter type stands for Object, just as a null return type below stands for
        // Void.
        p.type = parameterTypes[i] ? parameterTypes[i] : CoreTypes().Object;
        ps.push_back(std::move(p));
    }
    const MethodInfo* inv = t->AddMethod(String("Invoke"), false, returnType ? returnType : CoreTypes().Void, ps,
                                         [](const Value& target, const Value* args) -> Value {
                                             auto* d = target.As<Delegate>();
                                             if (!d) throw ArgumentRefused(String("Object does not match target type."));
                                             // The reflected call hands over a bare pointer
                                             // without a count, so the length comes from the
                                             // signature of the delegate's own type.
                                             std::size_t n = d->GetType()->DelegateInvokeMethod()->Parameters().size();
                                             return d->Invoke(std::span<const Value>(args, n));
                                         });
    // Must be set before delegates of this type are created; CheckDelegateType refuses a type
    // without it.
    t->SetDelegateInvoke(inv);
    HostType::Register(t);
    return t;
}

const HostType* FindOrDefineDelegateType(const char* fullName, const HostType* returnType,
                                         std::vector<const HostType*> parameterTypes) {
    static std::mutex once;
    // The lock spans lookup and definition, so two threads asking for the same name cannot both
    // find nothing and define it twice. A type that already exists is returned without comparing
    // its signature.
    std::lock_guard<std::mutex> g(once);
    String name, ns, full;
    bind_detail::SplitFullName(fullName, name, ns, full);
    if (const HostType* t = HostType::Find(full); t && t->IsDelegate()) return t;
    return DefineDelegateType(fullName, returnType, std::move(parameterTypes));
}

Value Event::Raise(std::span<const Value> args) const {
    Value snapshot = value_;   // handlers may add or remove while raised
    // The copy keeps the raised delegate alive while handlers change the event; a handler added
    // meanwhile is first called at the next raise.
    if (auto* d = snapshot.As<Delegate>()) return d->Invoke(args);
    return Value();
}

}  // namespace gs
