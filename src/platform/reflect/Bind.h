/*
 * Turns C++ functions, members and lambdas into type-erased method bodies and describes them on a
 * HostType through chained builder calls. At registration, traits read a callable's signature,
 * ParamTypes lists its parameters, and a body builder wraps it in a closure. At call time the
 * closure finds a receiver with Self where one is needed, converts the arguments with FromValue
 * into a local tuple, runs the callable and turns the result back with ToValue. Binder and
 * EnumBinder write to the HostType at once, so there is no final build step.
 */
#pragma once
// The binding builder: registers a C++ class as a host type with a few lines per member.
//
//   gs::bind<Vector3>("UnityEngine.Vector3")
//       .ctor<float, float, float>()
//       .field("x", &Vector3::x)
//       .method("Normalize", &Vector3::Normalize)
//       .static_method("Dot", &Vector3::Dot)
//       .property("magnitude", &Vector3::Magnitude)
//       .op("op_Addition", [](const Vector3& a, const Vector3& b) { return a + b; });
//
// Classes deriving from gs::Object are reference types (add GS_HOST_OBJECT(Class) to the
// class); any other copyable class is a value type, boxed in Boxed<T> with copy semantics.
// Every generated thunk checks receiver, argument count and argument types (through
// MethodInfo::Invoke) and never reaches undefined behaviour.
#include <functional>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/reflect/Delegate.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Invoke.h"

namespace gs {

// A value type instance as a host object. Copies are explicit (CloneBox).
template <class T>
class Boxed final : public Object {
public:
    explicit Boxed(const T& v) : value(v) {}
    explicit Boxed(T&& v) : value(std::move(v)) {}
    const HostType* GetType() const noexcept override { return TypeOf<T>(); }
    // Hands out a raw new object; the caller takes ownership by wrapping it in a Ref, as
    // CopyIfBoxed does.
    Object* CloneBox() const override { return new Boxed<T>(value); }
    String ToString() const override {
        if constexpr (requires(const T& t) { { t.ToString() } -> std::convertible_to<String>; }) return value.ToString();
        else return Object::ToString();
    }
    bool Equals(const Value& other) const override {
        // A value that does not hold a Boxed<T> compares unequal. When T has no operator==, a box
        // equals itself alone, even if another box has the same contents.
        auto* o = other.As<Boxed<T>>();
        if (!o) return false;
        if constexpr (std::equality_comparable<T>) return value == o->value;
        else return o == this;
    }
    int32_t GetHashCode() const override {
        // Equal values must hash equally. When T has no GetHashCode, the hash of the type name
        // serves for every box of T, which keeps that rule at the price of putting them all in one
        // bucket. The mask clears the sign bit, so the fallback is never negative.
        if constexpr (requires(const T& t) { { t.GetHashCode() } -> std::convertible_to<int32_t>; }) return value.GetHashCode();
        else return TypeOf<T>()->FullName().Hash() & 0x7fffffff;
    }
    T value;
};

// Copy of a boxed value type (a new box); other values unchanged. Scripts assigning a
// struct variable use this to keep value semantics.
inline Value CopyIfBoxed(const Value& v) {
    // A null from CloneBox marks an object that is shared, not copied; the original value is then
    // returned. The Ref takes over the new box.
    if (Object* o = v.AsObject())
        if (Object* c = o->CloneBox()) return Value(Ref<Object>(c));
    return v;
}

// Parameter description for method(..., {arg("name"), arg("count") = 1}).
struct Arg {
    explicit Arg(const char* n) : name(n) {}
    Arg& operator=(Value v) {
        def = std::move(v);
        hasDefault = true;
        return *this;
    }
    String name;
    bool hasDefault = false;
    Value def;
};
inline Arg arg(const char* name) { return Arg(name); }

// A text parameter that tells null from "": members of the platform raise
// ArgumentNullException for a null text where "" is fine. Binds as System.String.
struct StringOrNull {
    String value;
    bool isNull = true;
    // The text; ArgumentNullException naming `param` when null.
    const String& Required(const char* param) const;
};
namespace detail {
template <>
struct TypeOfImpl<StringOrNull> {
    static const HostType* Get() { return CoreTypes().String; }
};
}  // namespace detail

namespace bind_detail {

template <class T> using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
template <class T> struct IsRefT : std::false_type {};
template <class T> struct IsRefT<Ref<T>> : std::true_type { using Elem = T; };

// Reports a failed conversion. ThrowCannotConvert builds the message, which is then rethrown as
// ArgumentRefused, so a value refused inside a thunk can be told by type from a plain
// ArgumentException raised by the bound function. Exceptions of unrelated types pass through
// unchanged.
[[noreturn]] inline void Refuse(const Value& v, const HostType* to) {
    try {
        ThrowCannotConvert(v, to);
    } catch (const ArgumentException& e) {
        throw ArgumentRefused(e.Message());
    }
}

// The carrier kind of a fixed-width integer's core type (as MakeCore sets it), known at
// compile time; Null for any other type.
template <class U>
constexpr ValueKind FixedIntKind() {
    // Compares exact types, not widths: where int64_t is long, long long gets Null here although
    // it has 64 bits, and FromValue then asks its HostType for the kind.
    if constexpr (std::is_same_v<U, int8_t>) return ValueKind::SByte;
    else if constexpr (std::is_same_v<U, uint8_t>) return ValueKind::Byte;
    else if constexpr (std::is_same_v<U, int16_t>) return ValueKind::Int16;
    else if constexpr (std::is_same_v<U, uint16_t>) return ValueKind::UInt16;
    else if constexpr (std::is_same_v<U, int32_t>) return ValueKind::Int32;
    else if constexpr (std::is_same_v<U, uint32_t>) return ValueKind::UInt32;
    else if constexpr (std::is_same_v<U, int64_t>) return ValueKind::Int64;
    else if constexpr (std::is_same_v<U, uint64_t>) return ValueKind::UInt64;
    else return ValueKind::Null;
}

// Reads one argument as a C++ value of type U. Numbers are not widened: an Int32 value is refused
// by a double or int64_t parameter, so conversions must have happened before the thunk runs. Null
// becomes an empty String, a null pointer or Ref, or a default-built enum or struct; for bool,
// char and numbers it is refused. The order of branches matters, because bool and char16_t are
// integral types too and would otherwise fall into the integer branch.
template <class U>
U FromValue(const Value& v) {
    if constexpr (std::is_same_v<U, Value>) {
        return v;
    } else if constexpr (std::is_same_v<U, bool>) {
        if (v.Kind() != ValueKind::Bool) Refuse(v, TypeOf<U>());
        return v.AsBool();
    } else if constexpr (std::is_same_v<U, char16_t>) {
        if (v.Kind() != ValueKind::Char) Refuse(v, TypeOf<U>());
        return v.AsChar();
    } else if constexpr (std::is_integral_v<U>) {
        if constexpr (FixedIntKind<U>() != ValueKind::Null) {
            if (v.Kind() != FixedIntKind<U>()) Refuse(v, TypeOf<U>());
        } else {
            if (v.Kind() != TypeOf<U>()->CarrierKind()) Refuse(v, TypeOf<U>());
        }
        // Reads through the accessor of matching signedness; for fixed-width types the kind check
        // has already settled the range, so the cast loses nothing.
        if constexpr (std::is_signed_v<U>) return static_cast<U>(v.AsInt64());
        else return static_cast<U>(v.AsUInt64());
    } else if constexpr (std::is_same_v<U, float>) {
        if (v.Kind() != ValueKind::Single) Refuse(v, TypeOf<U>());
        return v.AsSingle();
    } else if constexpr (std::is_same_v<U, double>) {
        if (v.Kind() != ValueKind::Double) Refuse(v, TypeOf<U>());
        return v.AsDouble();
    } else if constexpr (std::is_same_v<U, Decimal>) {
        if (v.Kind() != ValueKind::Decimal) Refuse(v, TypeOf<U>());
        return v.AsDecimal();
    } else if constexpr (std::is_same_v<U, String>) {
        if (v.IsNull()) return String();
        if (!v.IsString()) Refuse(v, TypeOf<U>());
        return v.AsString();
    } else if constexpr (std::is_same_v<U, StringOrNull>) {
        if (v.IsNull()) return StringOrNull{};
        if (!v.IsString()) Refuse(v, TypeOf<String>());
        return StringOrNull{v.AsString(), false};
    } else if constexpr (std::is_enum_v<U>) {
        // The number is cast without a look at the declared entries, so combined flags such as 1 |
        // 2 = 3 pass.
        if (v.IsEnum()) return static_cast<U>(v.EnumValue());
        if (v.IsInteger()) return static_cast<U>(v.AsInt64());
        if (v.IsNull()) return U{};
        Refuse(v, TypeOf<U>());
    } else if constexpr (IsRefT<U>::value) {
        using E = typename IsRefT<U>::Elem;
        if (v.IsNull()) return U();
        E* p = v.As<E>();
        if (!p) Refuse(v, TypeOf<E>());
        return U(p);
    } else if constexpr (std::is_pointer_v<U>) {
        using E = std::remove_cv_t<std::remove_pointer_t<U>>;
        static_assert(std::is_base_of_v<Object, E>, "pointer parameters must be host objects");
        if (v.IsNull()) return nullptr;
        E* p = v.As<E>();
        if (!p) Refuse(v, TypeOf<E>());
        // A bare pointer adds no reference, so a function that stores it beyond the call must take
        // a Ref of its own.
        return p;
    } else {
        static_assert(!std::is_base_of_v<Object, U>, "pass host objects by pointer or Ref<>");
        // Null for a struct gives U{}, so a struct used as a parameter needs a default
        // constructor.
        if (v.IsNull()) return U{};
        auto* b = v.As<Boxed<U>>();
        if (!b) Refuse(v, TypeOf<U>());
        return b->value;
    }
}

// Wraps a result as a Value. R is given explicitly so that its reference kind survives: with const
// FM&, as the field getters use, a struct is copied into a new box, while a struct returned by
// value is moved into it.
template <class R>
Value ToValue(R&& r) {
    using U = Bare<R>;
    if constexpr (std::is_same_v<U, Value>) {
        return std::forward<R>(r);
    } else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, char16_t> || std::is_arithmetic_v<U> ||
                         std::is_same_v<U, String> || std::is_same_v<U, Decimal>) {
        return Value(r);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return Value(String(r));
    } else if constexpr (std::is_enum_v<U>) {
        return Value::FromEnum(TypeOf<U>(), static_cast<int64_t>(r));
    } else if constexpr (IsRefT<U>::value) {
        return Value(std::forward<R>(r));
    } else if constexpr (std::is_pointer_v<U>) {
        return Value(static_cast<const Object*>(r));
    } else {
        static_assert(!std::is_base_of_v<Object, U>, "return host objects by pointer or Ref<>");
        return Value(Ref<Object>(new Boxed<U>(std::forward<R>(r))));
    }
}

// Function traits: result and parameter types of functions, member functions and lambdas.
template <class F> struct Fn : Fn<decltype(&F::operator())> {};
template <class R, class... A> struct Fn<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr bool member = false;
};
template <class R, class... A> struct Fn<R (*)(A...) noexcept> : Fn<R (*)(A...)> {};
template <class R, class... A> struct Fn<R(A...)> : Fn<R (*)(A...)> {};
// A member function pointer's type includes const and noexcept, so each combination needs its own
// specialisation. Ref-qualified members match none of them.
#define GS_FN_MEMBER(QUAL)                                                    \
    template <class R, class C, class... A> struct Fn<R (C::*)(A...) QUAL> {  \
        using Result = R;                                                      \
        using Args = std::tuple<A...>;                                         \
        using Class = C;                                                       \
        static constexpr bool member = true;                                   \
    };
GS_FN_MEMBER()
GS_FN_MEMBER(const)
GS_FN_MEMBER(noexcept)
GS_FN_MEMBER(const noexcept)
#undef GS_FN_MEMBER
// Lambdas: the call operator's class is the closure; report it as a plain function.
template <class R, class C, class... A> struct LambdaFn { using Result = R; using Args = std::tuple<A...>; static constexpr bool member = false; };
template <class F> struct Callee;
template <class F> requires requires { &F::operator(); }
struct Callee<F> {
    // Declared but never defined: pick is used inside decltype alone, where overload resolution
    // takes the operator() signature apart. A generic lambda or an overloaded operator() has no
    // single address, fails the requires test and so cannot be bound this way.
    template <class R, class C, class... A> static LambdaFn<R, C, A...> pick(R (C::*)(A...) const);
    template <class R, class C, class... A> static LambdaFn<R, C, A...> pick(R (C::*)(A...));
    template <class R, class C, class... A> static LambdaFn<R, C, A...> pick(R (C::*)(A...) const noexcept);
    template <class R, class C, class... A> static LambdaFn<R, C, A...> pick(R (C::*)(A...) noexcept);
    using Traits = decltype(pick(&F::operator()));
};
template <class F> requires (!requires { &F::operator(); })
struct Callee<F> { using Traits = Fn<F>; };
template <class F> using Traits = typename Callee<std::decay_t<F>>::Traits;

template <class Tuple> struct ParamTypes;
template <class... A> struct ParamTypes<std::tuple<A...>> {
    // Builds the parameter list from the C++ types, taking names and defaults from `names` by
    // position. `skip` leaves out leading C++ parameters that are not passed as arguments: with
    // skip 1, a lambda (Vector3&, float) lists one parameter, and names[0] describes the float.
    static std::vector<ParameterInfo> Make(std::initializer_list<Arg> names, std::size_t skip = 0) {
        std::vector<ParameterInfo> out;
        // The trailing nullptr keeps the array from having zero length when the function takes no
        // parameters.
        const HostType* types[] = {TypeOf<Bare<A>>()..., nullptr};
        std::size_t n = sizeof...(A);
        for (std::size_t i = skip; i < n; ++i) {
            ParameterInfo p;
            p.type = types[i];
            std::size_t k = i - skip;
            // Names beyond the parameter count are ignored; parameters beyond the names are called
            // by position, so the third becomes "arg2".
            if (k < names.size()) {
                const Arg& a = names.begin()[k];
                p.name = a.name;
                p.hasDefault = a.hasDefault;
                p.optional = a.hasDefault;
                p.defaultValue = a.def;
            } else {
                std::u16string nm = u"arg";
                nm += static_cast<char16_t>(u'0' + (k % 10));
                p.name = String(std::u16string_view(nm));
            }
            out.push_back(std::move(p));
        }
        return out;
    }
};

// Finds the C++ object behind a receiver. Host objects and boxed structs are answered in place, so
// a member that writes changes the very object the caller passed. A receiver that does not hold a
// T is refused.
template <class T>
T& Self(const Value& target) {
    if constexpr (std::is_same_v<T, Value>) {
        return const_cast<Value&>(target);   // members of System.Object take any receiver
    } else if constexpr (std::is_base_of_v<Object, T>) {
        // Fast path: an object reporting exactly T's bound type is a T (GS_HOST_OBJECT).
        if constexpr (requires(Object* o) { static_cast<T*>(o); }) {
            // A class with Object as a virtual base cannot be cast down with static_cast, so the
            // requires test drops this path for it and As<T> decides.
            Object* o = target.AsObject();
            if (o && o->GetType() == TypeOf<T>()) return *static_cast<T*>(o);
        }
        T* p = target.As<T>();
        if (!p) Refuse(target, TypeOf<T>());
        return *p;
    } else if constexpr (std::is_same_v<T, String>) {
        if (!target.IsString()) Refuse(target, TypeOf<T>());
        return const_cast<String&>(target.AsString());   // texts are immutable: only const members run
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, Decimal> || std::is_enum_v<T>) {
        // Primitive receivers live inside the Value: members get a per-thread copy.
        thread_local T copy{};
        // The copy is filled again on each call and shared by calls for the same T on this thread;
        // what a member writes to it does not reach the caller's Value.
        copy = FromValue<T>(target);
        return copy;
    } else {
        // Unlike FromValue, which copies, this answers a reference into the box, so a Normalize
        // that rewrites its fields changes the caller's own vector.
        auto* b = target.As<Boxed<T>>();
        if (!b) Refuse(target, TypeOf<T>());
        return b->value;
    }
}

template <class R, class Call>
Value Finish(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return Value();
    } else {
        return ToValue<R>(call());
    }
}

// Body of a static function / lambda taking all its parameters from the arguments.
template <class F, class R, class... A, std::size_t... I>
MethodBody StaticBody(F f, std::tuple<A...>*, std::index_sequence<I...>) {
    // The closure does not check the argument count itself: args must point to at least as many
    // values as the function has parameters. The null tuple pointer passed in serves to deduce A
    // and is never read.
    return [f](const Value&, const Value* args) -> Value {
        (void)args;
        // The converted arguments live in this tuple until the call returns, so reference
        // parameters have something to bind to. Braces make the conversions run from left to
        // right, so the first bad argument is the one reported.
        std::tuple<Bare<A>...> a{FromValue<Bare<A>>(args[I])...};
        // forward restores the declared parameter kind: a String parameter is moved out of the
        // tuple, a const String& one refers to it. decltype(auto) keeps a returned reference a
        // reference, so ToValue sees the real R.
        return Finish<R>([&]() -> decltype(auto) { return std::invoke(f, std::forward<A>(std::get<I>(a))...); });
    };
}

// Body of a member function pointer, or a lambda whose first parameter is the receiver.
template <class T, class F, class R, class... A, std::size_t... I>
MethodBody MemberBody(F f, std::tuple<A...>*, std::index_sequence<I...>) {
    return [f](const Value& target, const Value* args) -> Value {
        (void)args;
        // The receiver is resolved before the arguments, so a bad receiver is the error reported
        // when both are wrong.
        T& self = Self<T>(target);
        std::tuple<Bare<A>...> a{FromValue<Bare<A>>(args[I])...};
        return Finish<R>([&]() -> decltype(auto) { return std::invoke(f, self, std::forward<A>(std::get<I>(a))...); });
    };
}

template <class T, class F, class R, class Self_, class... A, std::size_t... I>
MethodBody LambdaMemberBody(F f, std::tuple<Self_, A...>*, std::index_sequence<I...>) {
    return [f](const Value& target, const Value* args) -> Value {
        (void)args;
        T& self = Self<T>(target);
        std::tuple<Bare<A>...> a{FromValue<Bare<A>>(args[I])...};
        return Finish<R>([&]() -> decltype(auto) {
            // The lambda may take its receiver as T* or T&; one that takes it by value works on a
            // copy.
            if constexpr (std::is_pointer_v<Bare<Self_>>) return f(&self, std::forward<A>(std::get<I>(a))...);
            else return f(self, std::forward<A>(std::get<I>(a))...);
        });
    };
}

template <class Tuple> struct FirstArg { using type = void; };
template <class A0, class... A> struct FirstArg<std::tuple<A0, A...>> { using type = Bare<A0>; };

template <class T, class F>
constexpr bool TakesReceiver() {
    using Tr = Traits<F>;
    if constexpr (Tr::member) return true;
    else {
        using A0 = typename FirstArg<typename Tr::Args>::type;
        // Bare has removed references, so T& and const T& both count as T. A receiver typed as a
        // base class of T does not match.
        return std::is_same_v<A0, T> || std::is_same_v<A0, T*> || std::is_same_v<A0, const T*>;
    }
}

// Pairs a body with its parameter list, and both must agree on where the receiver is: a member
// function has it outside its parameters, while a lambda has it as the first of them, hence n - 1
// indices and a skip of 1. For (Vector3&, float, float), n is 3 and the caller passes two
// arguments.
template <class T, class F>
std::pair<MethodBody, std::vector<ParameterInfo>> Instance(F f, std::initializer_list<Arg> names) {
    using Tr = Traits<F>;
    using R = typename Tr::Result;
    constexpr std::size_t n = std::tuple_size_v<typename Tr::Args>;
    if constexpr (Tr::member) {
        return {MemberBody<T, F, R>(f, static_cast<typename Tr::Args*>(nullptr), std::make_index_sequence<n>()),
                ParamTypes<typename Tr::Args>::Make(names)};
    } else {
        static_assert(n >= 1, "an instance lambda takes the receiver first");
        return {LambdaMemberBody<T, F, R>(f, static_cast<typename Tr::Args*>(nullptr), std::make_index_sequence<n - 1>()),
                ParamTypes<typename Tr::Args>::Make(names, 1)};
    }
}

template <class F>
std::pair<MethodBody, std::vector<ParameterInfo>> Static(F f, std::initializer_list<Arg> names) {
    using Tr = Traits<F>;
    using R = typename Tr::Result;
    constexpr std::size_t n = std::tuple_size_v<typename Tr::Args>;
    return {StaticBody<F, R>(f, static_cast<typename Tr::Args*>(nullptr), std::make_index_sequence<n>()),
            ParamTypes<typename Tr::Args>::Make(names)};
}

template <class F> using ResultOf = Bare<typename Traits<F>::Result>;

String Prefixed(const char* prefix, const char* name);
void SplitFullName(const char* fullName, String& name, String& ns, String& full);

}  // namespace bind_detail

template <class T>
class Binder {
public:
    explicit Binder(HostType* t) : t_(t) {}
    const HostType* type() const noexcept { return t_; }
    HostType* mutable_type() const noexcept { return t_; }

    template <class B>
    Binder& base() {
        t_->SetBase(TypeOf<B>());
        return *this;
    }
    Binder& base(const HostType* b) {
        t_->SetBase(b);
        return *this;
    }
    template <class I>
    Binder& interface_() {
        t_->AddInterface(TypeOf<I>());
        return *this;
    }
    Binder& interface_(const HostType* i) {
        t_->AddInterface(i);
        return *this;
    }

    // Constructor from the listed parameter types (T must be constructible from them).
    template <class... A>
    Binder& ctor(std::initializer_list<Arg> names = {}) {
        // The lambda spells out the parameter types, so the factory path can read them through
        // Traits like those of a hand-written factory. By-value arguments are moved on into Make.
        return factory([](A... a) { return Make(std::forward<A>(a)...); }, names);
    }
    // Constructor through a factory function answering T (value types) or Ref<T>/T*.
    template <class F>
    Binder& factory(F f, std::initializer_list<Arg> names = {}) {
        auto [body, params] = bind_detail::Static(std::move(f), names);
        t_->AddConstructor(std::move(params), std::move(body));
        return *this;
    }

    // Instance method: a member function pointer, or a callable taking T& / T* first.
    // Several registrations of one name are overloads.
    template <class F>
    Binder& method(const char* name, F f, std::initializer_list<Arg> names = {}) {
        // Stops a lambda without a receiver at compile time; its first parameter would otherwise
        // be taken for one.
        static_assert(bind_detail::TakesReceiver<T, F>(), "instance methods take the receiver first; use static_method");
        auto [body, params] = bind_detail::Instance<T>(std::move(f), names);
        t_->AddMethod(String(name), false, TypeOf<bind_detail::ResultOf<F>>(), std::move(params), std::move(body));
        return *this;
    }
    template <class F>
    Binder& static_method(const char* name, F f, std::initializer_list<Arg> names = {}) {
        auto [body, params] = bind_detail::Static(std::move(f), names);
        t_->AddMethod(String(name), true, TypeOf<bind_detail::ResultOf<F>>(), std::move(params), std::move(body));
        return *this;
    }

    // Generic method definition: `factory(typeArgs)` answers the body of the method closed
    // over those type arguments; parameter and result types may be GenericParameterType(i).
    //   .generic_method("GetComponent", 1, GenericParameterType(0), {}, [](auto targs) { ... })
    Binder& generic_method(const char* name, int32_t arity, const HostType* returnType,
                           std::vector<ParameterInfo> params, MethodInfo::GenericFactory factory, bool isStatic = false) {
        // No body exists yet: the factory makes it once the type arguments are known. The
        // parameters are given ready-made because there is no C++ signature to read them from.
        t_->AddGenericMethod(String(name), isStatic, arity, returnType, std::move(params), std::move(factory));
        return *this;
    }

    // Public field (a const member is read-only).
    template <class M, class C>
    Binder& field(const char* name, M C::*pm) {
        using FM = std::remove_cv_t<M>;
        FieldInfo::Setter set;
        // The write goes through Self, so for a struct it lands in the caller's own box. The new
        // value is converted before the assignment, and a refused one leaves the field as it was.
        if constexpr (!std::is_const_v<M>)
            set = [pm](const Value& target, const Value& v) { bind_detail::Self<T>(target).*pm = bind_detail::FromValue<FM>(v); };
        // The getter passes const FM&, so a struct field is answered as a new box: changing that
        // box leaves the owner's field alone until it is assigned back.
        t_->AddField(std::make_unique<FieldInfo>(
            String(name), t_, false, TypeOf<FM>(),
            [pm](const Value& target) { return bind_detail::ToValue<const FM&>(bind_detail::Self<T>(target).*pm); },
            std::move(set)));
        return *this;
    }
    template <class M>
    Binder& static_field(const char* name, M* p) {
        using FM = std::remove_cv_t<M>;
        // The closures hold the bare pointer p, so the variable must live as long as the type can
        // be used; globals and static members do.
        FieldInfo::Setter set;
        if constexpr (!std::is_const_v<M>)
            set = [p](const Value&, const Value& v) { *p = bind_detail::FromValue<FM>(v); };
        t_->AddField(std::make_unique<FieldInfo>(String(name), t_, true, TypeOf<FM>(),
                                                 [p](const Value&) { return bind_detail::ToValue<const FM&>(*p); },
                                                 std::move(set)));
        return *this;
    }

    // Property X: get_X (and set_X when a setter is given) plus the PropertyInfo.
    template <class G, class S = std::nullptr_t>
    Binder& property(const char* name, G getter, S setter = nullptr) {
        // The accessors are added as ordinary methods first, since the property is given pointers
        // to them; "magnitude" also yields a method get_magnitude. The property takes its type
        // from the getter's result.
        const MethodInfo* g = AddInstance(bind_detail::Prefixed("get_", name), std::move(getter));
        const MethodInfo* s = nullptr;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) s = AddInstance(bind_detail::Prefixed("set_", name), std::move(setter));
        t_->AddProperty(String(name), false, g->ReturnType(), g, s);
        return *this;
    }
    // Write-only or separately bound setter.
    template <class S>
    Binder& setter(const char* name, S setter) {
        const MethodInfo* s = AddInstance(bind_detail::Prefixed("set_", name), std::move(setter));
        // With no getter to ask, the property's type is that of the last setter parameter, so the
        // setter must take a value besides the receiver.
        t_->AddProperty(String(name), false, s->Parameters().back().type, nullptr, s);
        return *this;
    }
    template <class G, class S = std::nullptr_t>
    Binder& static_property(const char* name, G getter, S setter = nullptr) {
        const MethodInfo* g = AddStatic(bind_detail::Prefixed("get_", name), std::move(getter));
        const MethodInfo* s = nullptr;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) s = AddStatic(bind_detail::Prefixed("set_", name), std::move(setter));
        t_->AddProperty(String(name), true, g->ReturnType(), g, s);
        return *this;
    }
    // Indexer: get_Item(index...) and set_Item(index..., value).
    template <class G, class S = std::nullptr_t>
    Binder& indexer(G getter, S setter = nullptr) {
        const MethodInfo* g = AddInstance(String("get_Item"), std::move(getter));
        const MethodInfo* s = nullptr;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) s = AddInstance(String("set_Item"), std::move(setter));
        t_->AddProperty(String("Item"), false, g->ReturnType(), g, s);
        return *this;
    }

    // Operator as the platform names it: "op_Addition", "op_Equality", "op_LessThan" ...
    template <class F>
    Binder& op(const char* opName, F f) {
        return static_method(opName, std::move(f));
    }
    // Conversions: static op_Implicit / op_Explicit taking one argument.
    template <class F>
    Binder& implicit_conversion(F f) {
        return static_method("op_Implicit", std::move(f));
    }
    template <class F>
    Binder& explicit_conversion(F f) {
        return static_method("op_Explicit", std::move(f));
    }

    // Event X stored in an Event member: add_X/remove_X taking `handlerType` and the EventInfo.
    template <class C>
    Binder& event(const char* name, Event C::*pm, const HostType* handlerType) {
        // The list is copied into both AddMethod calls, not moved, because add and remove need the
        // same parameter.
        std::vector<ParameterInfo> ps(1);
        ps[0].name = String("value");
        ps[0].type = handlerType;
        const MethodInfo* add = t_->AddMethod(bind_detail::Prefixed("add_", name), false, CoreTypes().Void, ps,
                                              [pm](const Value& target, const Value* a) {
                                                  (bind_detail::Self<T>(target).*pm).Add(a[0]);
                                                  return Value();
                                              });
        const MethodInfo* rem = t_->AddMethod(bind_detail::Prefixed("remove_", name), false, CoreTypes().Void, ps,
                                              [pm](const Value& target, const Value* a) {
                                                  (bind_detail::Self<T>(target).*pm).Remove(a[0]);
                                                  return Value();
                                              });
        t_->AddEvent(String(name), false, handlerType, add, rem);
        return *this;
    }
    Binder& static_event(const char* name, Event* e, const HostType* handlerType) {
        std::vector<ParameterInfo> ps(1);
        ps[0].name = String("value");
        ps[0].type = handlerType;
        const MethodInfo* add = t_->AddMethod(bind_detail::Prefixed("add_", name), true, CoreTypes().Void, ps,
                                              [e](const Value&, const Value* a) { e->Add(a[0]); return Value(); });
        const MethodInfo* rem = t_->AddMethod(bind_detail::Prefixed("remove_", name), true, CoreTypes().Void, ps,
                                              [e](const Value&, const Value* a) { e->Remove(a[0]); return Value(); });
        t_->AddEvent(String(name), true, handlerType, add, rem);
        return *this;
    }

private:
    template <class... A>
    static auto Make(A&&... a) {
        // A host object is held by a Ref from the start; a struct is returned by value and boxed
        // later by ToValue.
        if constexpr (std::is_base_of_v<Object, T>) return Ref<T>(new T(std::forward<A>(a)...));
        else return T(std::forward<A>(a)...);
    }
    template <class F>
    const MethodInfo* AddInstance(String name, F f) {
        auto [body, params] = bind_detail::Instance<T>(std::move(f), {});
        return t_->AddMethod(std::move(name), false, TypeOf<bind_detail::ResultOf<F>>(), std::move(params), std::move(body));
    }
    template <class F>
    const MethodInfo* AddStatic(String name, F f) {
        auto [body, params] = bind_detail::Static(std::move(f), {});
        return t_->AddMethod(std::move(name), true, TypeOf<bind_detail::ResultOf<F>>(), std::move(params), std::move(body));
    }

    HostType* t_;
};

// Registers C++ type T under `fullName` ("UnityEngine.Vector3"; a nested type as
// "UIWidget+Pivot"). Reference type when T derives from Object, else a value type.
// Binding the same T again extends the same HostType.
template <class T>
Binder<T> bind(const char* fullName) {
    HostType* t = const_cast<HostType*>(TypeOf<T>());
    String name, ns, full;
    bind_detail::SplitFullName(fullName, name, ns, full);
    t->SetNames(name, ns);
    t->SetFullName(full);
    if constexpr (std::is_base_of_v<Object, T>) {
        // A base set earlier is kept, so binding T a second time does not undo base<B>(). Object
        // itself gets none, which ends the chain.
        if (!t->BaseType() && !std::is_same_v<T, Object>) t->SetBase(CoreTypes().Object);
    } else {
        static_assert(std::is_copy_constructible_v<T>, "value types must be copyable");
        t->SetFlags(t->Flags() | TypeFlags::ValueType | TypeFlags::Sealed);
        t->SetBase(CoreTypes().ValueType);
        // The factory makes a new box per call, so two default values never share one. A T without
        // a default constructor gets no factory here.
        if constexpr (std::is_default_constructible_v<T>)
            t->SetDefaultFactory([] { return Value(Ref<Object>(new Boxed<T>(T{}))); });
    }
    // Registered after names, flags and base are set, so they are in place once the type can be
    // looked up; members follow through the returned binder.
    HostType::Register(t);
    return Binder<T>(t);
}

// Adds members to an already described type (the core types: String, Int32 ...) without
// touching its names, flags or base.
template <class T>
Binder<T> extend() {
    return Binder<T>(const_cast<HostType*>(TypeOf<T>()));
}

// A static class (no instances), e.g. bind_static("System.Math").static_method("Abs", ...).
struct StaticClass {};
Binder<StaticClass> bind_static(const char* fullName);

// Enums: bind_enum<Pivot>("UIWidget+Pivot").value("TopLeft", Pivot::TopLeft) ...
template <class E>
class EnumBinder {
public:
    explicit EnumBinder(HostType* t) : t_(t) {}
    EnumBinder& value(const char* name, E v) {
        // SetEnum takes the whole list, so the entries are gathered here and handed over again
        // after each addition, which leaves the type usable after every call. Entries go through
        // int64_t, so a uint64_t enumerator above the signed range is kept as a negative number.
        entries_.push_back({String(name), static_cast<int64_t>(v)});
        t_->SetEnum(t_->EnumUnderlyingType(), entries_);
        return *this;
    }
    const HostType* type() const noexcept { return t_; }

private:
    HostType* t_;
    std::vector<EnumEntry> entries_;
};

template <class E>
EnumBinder<E> bind_enum(const char* fullName) {
    static_assert(std::is_enum_v<E>);
    HostType* t = const_cast<HostType*>(TypeOf<E>());
    String name, ns, full;
    bind_detail::SplitFullName(fullName, name, ns, full);
    t->SetNames(name, ns);
    t->SetFullName(full);
    t->SetFlags(TypeFlags::ValueType | TypeFlags::Enum | TypeFlags::Sealed);
    t->SetBase(CoreTypes().Enum);
    // Sets the underlying type with no entries yet; value() reads it back from the type when it
    // adds them.
    t->SetEnum(TypeOf<std::underlying_type_t<E>>(), {});
    HostType::Register(t);
    return EnumBinder<E>(t);
}

// An enum type known only at run time (no C++ enum behind it).
HostType* DefineEnumType(const char* fullName, const HostType* underlying, std::vector<EnumEntry> values);

}  // namespace gs
