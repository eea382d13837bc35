#pragma once
// Host delegates and events.
//
// A Delegate is a host object of a delegate HostType holding an ordered invocation list of
// (target, operation) entries. An operation is either a host method invoked on the target,
// or a Callable (a handler object: the target is the handler itself and the operation its
// Call). Two single-entry delegates are equal when target and operation are the same;
// Combine and Remove follow the platform (Remove takes off the last occurrence of the
// removed list).
#include <functional>
#include <span>
#include <vector>

#include "platform/reflect/HostType.h"

namespace gs {

// The operation behind a handler delegate: script method references and lambdas, or C++
// functions wrapped with MakeCallable.
class Callable : public Object {
public:
    using Object::Object;
    virtual Value Call(std::span<const Value> args) = 0;
};

// A C++ function as a Callable (each call of MakeCallable makes a new, distinct operation).
Ref<Callable> MakeCallable(std::function<Value(std::span<const Value>)> fn);

class Delegate final : public Object {
public:
    struct Entry {
        Value target;                          // receiver of `method`, or the Callable itself
        const MethodInfo* method = nullptr;    // host method; null for a Callable entry
        Callable* callable = nullptr;          // `target` as a Callable, found once (kept alive by `target`)
        bool operator==(const Entry& o) const;
    };

    // A delegate of `type` (a delegate HostType) over a handler.
    static Ref<Delegate> Create(const HostType* type, Ref<Callable> handler);
    // Over a host method: an instance method with its target, or a static with a null target.
    // ArgumentException when the method's signature does not match the type's Invoke.
    static Ref<Delegate> Create(const HostType* type, const Value& target, const MethodInfo* method);
    // A C++ function as a delegate of `type`.
    static Ref<Delegate> FromFunction(const HostType* type, std::function<Value(std::span<const Value>)> fn);

    // combine(a, b): b when a is null, a when b is null, else a's list followed by b's
    // (ArgumentException "Delegates must be of the same type." on different types).
    static Value Combine(const Value& a, const Value& b);
    // remove(a, b): null when a is null; a when b is null or b's list does not occur in a's;
    // else a without the last occurrence of b's list (null when nothing remains).
    static Value Remove(const Value& a, const Value& b);

    const std::vector<Entry>& InvocationList() const noexcept { return list_; }
    const Value& Target() const noexcept { return list_.back().target; }   // the last entry's
    const MethodInfo* Method() const noexcept { return list_.back().method; }

    // Calls every entry in order with arguments converted to the Invoke signature; answers
    // the last result. Errors of a handler pass through unchanged (as a delegate call).
    Value Invoke(std::span<const Value> args) const;
    Value Invoke(std::initializer_list<Value> args) const {
        return Invoke(std::span<const Value>(args.begin(), args.size()));
    }
    // As reflection's DynamicInvoke: TargetParameterCountException / ArgumentException on
    // bad arguments, errors of a handler wrapped in TargetInvocationException.
    Value DynamicInvoke(std::span<const Value> args) const;

    bool Equals(const Value& other) const override;
    int32_t GetHashCode() const override;
    void Traverse(RefVisitor& v) const override;
    void ClearRefs() override;

private:
    Delegate(const HostType* type, std::vector<Entry> list);
    Value CallEntry(const Entry& e, const Value* args, std::size_t n) const;
    std::vector<Entry> list_;
};

// Defines a delegate type: base System.MulticastDelegate, an "Invoke" method of the given
// signature (its DelegateInvokeMethod), registered under its full name.
// `fullName` as bind() takes it, e.g. "UIEventListener+VoidDelegate".
const HostType* DefineDelegateType(const char* fullName, const HostType* returnType,
                                   std::vector<const HostType*> parameterTypes);
// The delegate type registered under `fullName`, defined as above when there is none yet:
// for a type that two folders name in their signatures, whichever binds first.
const HostType* FindOrDefineDelegateType(const char* fullName, const HostType* returnType,
                                         std::vector<const HostType*> parameterTypes);

// The storage of a host event: a delegate field with add/remove/raise. Bind it with
// .event("onClick", &T::onClick, handlerType).
class Event {
public:
    void Add(const Value& handler) { value_ = Delegate::Combine(value_, handler); }
    void Remove(const Value& handler) { value_ = Delegate::Remove(value_, handler); }
    void Clear() { value_ = Value(); }
    bool IsEmpty() const noexcept { return value_.IsNull(); }
    const Value& Handlers() const noexcept { return value_; }
    // Calls the handlers (none: nothing happens); errors pass through.
    Value Raise(std::span<const Value> args) const;
    Value Raise(std::initializer_list<Value> args) const {
        return Raise(std::span<const Value>(args.begin(), args.size()));
    }
    void Traverse(RefVisitor& v) const { v.Visit(value_); }

private:
    Value value_;
};

}  // namespace gs
