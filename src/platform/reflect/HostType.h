#pragma once
// HostType: what reflection reports about a registered type — names, base, interfaces,
// flags, assignability — and its ordered member lists: constructors, methods (instance
// lists include inherited ones, static lists only the declaring type's), fields, properties
// (get_X/set_X), indexers (get_Item/set_Item), operators (static op_Addition ...,
// op_Implicit/op_Explicit) and events (add_X/remove_X).
//
// Types live for the whole process. Register them (Bind.h) before scripts use them; the
// flattened member lists are built on first query.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/reflect/Value.h"

namespace gs {

class HostType;
class MethodInfo;

enum class TypeFlags : uint32_t {
    None = 0,
    ValueType = 1u << 0,
    Enum = 1u << 1,
    Delegate = 1u << 2,
    Array = 1u << 3,
    GenericDefinition = 1u << 4,   // open generic: closes at run time over type arguments
    ClosedGeneric = 1u << 5,       // closed generic with its arguments
    Interface = 1u << 6,
    Abstract = 1u << 7,
    Primitive = 1u << 8,           // bool, char, the integers, float, double
    Sealed = 1u << 9,
    Static = 1u << 10,             // static class: no instances
    GenericParameter = 1u << 11,   // the T of a generic method definition's signature
};
constexpr TypeFlags operator|(TypeFlags a, TypeFlags b) { return TypeFlags(uint32_t(a) | uint32_t(b)); }
constexpr TypeFlags operator&(TypeFlags a, TypeFlags b) { return TypeFlags(uint32_t(a) & uint32_t(b)); }

struct ParameterInfo {
    String name;
    const HostType* type = nullptr;
    bool hasDefault = false;      // a declared default value exists (defaultValue)
    Value defaultValue;
    bool optional = false;
    bool isOut = false;           // out parameter: the caller passes a ValueCell (Collections.h)
    bool isParams = false;        // `params T[]` (last parameter only): also takes the elements one by one
};

enum class MemberKind : uint8_t { Constructor, Method, Field, Property, Event };

class MemberInfo {
public:
    virtual ~MemberInfo() = default;
    MemberKind Kind() const noexcept { return kind_; }
    const String& Name() const noexcept { return name_; }
    const HostType* DeclaringType() const noexcept { return declaring_; }
    bool IsStatic() const noexcept { return static_; }

protected:
    MemberInfo(MemberKind k, String name, const HostType* declaring, bool isStatic)
        : kind_(k), name_(std::move(name)), declaring_(declaring), static_(isStatic) {}

private:
    MemberKind kind_;
    String name_;
    const HostType* declaring_;
    bool static_;
};

// The body of a method or constructor. `target` is the receiver (null for statics and
// constructors); `args` holds exactly one value per parameter, already of the parameter's
// type or convertible to it by the invocation rules. The body still refuses what it cannot
// take (ArgumentException), never undefined behaviour.
using MethodBody = std::function<Value(const Value& target, const Value* args)>;

class MethodInfo : public MemberInfo {
public:
    MethodInfo(MemberKind kind, String name, const HostType* declaring, bool isStatic,
               const HostType* returnType, std::vector<ParameterInfo> params, MethodBody body)
        : MemberInfo(kind, std::move(name), declaring, isStatic), returnType_(returnType),
          params_(std::move(params)), body_(std::move(body)) {}

    bool IsConstructor() const noexcept { return Kind() == MemberKind::Constructor; }
    const HostType* ReturnType() const noexcept { return returnType_; }   // System.Void for none
    const std::vector<ParameterInfo>& Parameters() const noexcept { return params_; }
    bool IsSpecialName() const noexcept;   // get_/set_/add_/remove_/op_ names
    String ToString() const;               // "Int32 Add(Int32, Int32)"

    // Checked invoke as reflection does it: a receiver of the declaring type for instance
    // members (TargetException), exactly one argument per parameter
    // (TargetParameterCountException), arguments of the parameter types or widened to them
    // (ArgumentException; null gives a value type's default). Whatever the member itself
    // throws arrives wrapped in TargetInvocationException with the original as inner.
    Value Invoke(const Value& target, std::span<const Value> args) const;
    Value Invoke(const Value& target, std::initializer_list<Value> args) const {
        return Invoke(target, std::span<const Value>(args.begin(), args.size()));
    }
    // Invoke for a caller that has already made sure of the receiver: `target` is an
    // instance of the declaring type (or the member is static). Everything else as Invoke.
    Value InvokeOnInstance(const Value& target, std::span<const Value> args) const;

    // Generic methods (GetComponent<T>()): a definition closes over type arguments into a
    // method of its own, made once per argument list. Invoking a definition raises
    // InvalidOperationException.
    using GenericFactory = std::function<MethodBody(std::span<const HostType* const> typeArgs)>;
    bool IsGenericMethodDefinition() const noexcept { return genericArity_ > 0 && !genericDef_; }
    bool IsGenericMethod() const noexcept { return genericArity_ > 0; }
    int32_t GenericArity() const noexcept { return genericArity_; }
    const MethodInfo* GetGenericMethodDefinition() const noexcept { return genericDef_; }
    const std::vector<const HostType*>& GetGenericArguments() const noexcept { return genericArgs_; }
    // ArgumentException when the count differs; InvalidOperationException on a non-definition.
    const MethodInfo* MakeGenericMethod(std::span<const HostType* const> typeArgs) const;
    const MethodInfo* MakeGenericMethod(std::initializer_list<const HostType*> typeArgs) const {
        return MakeGenericMethod(std::span<const HostType* const>(typeArgs.begin(), typeArgs.size()));
    }
    void SetGenericDefinition(int32_t arity, GenericFactory factory);

private:
    Value InvokeArgs(const Value& target, std::span<const Value> args) const;

    const HostType* returnType_;
    std::vector<ParameterInfo> params_;
    MethodBody body_;
    int32_t genericArity_ = 0;
    GenericFactory genericFactory_;
    const MethodInfo* genericDef_ = nullptr;
    std::vector<const HostType*> genericArgs_;
    mutable std::mutex closedLock_;
    mutable std::vector<std::unique_ptr<MethodInfo>> closed_;
};

// The type standing for generic parameter `position` (T0, T1 ...) in a generic method's
// parameter and result types; closing substitutes the type arguments for it.
const HostType* GenericParameterType(int32_t position);

class FieldInfo : public MemberInfo {
public:
    using Getter = std::function<Value(const Value& target)>;
    using Setter = std::function<void(const Value& target, const Value& value)>;
    FieldInfo(String name, const HostType* declaring, bool isStatic, const HostType* fieldType, Getter get,
              Setter set)
        : MemberInfo(MemberKind::Field, std::move(name), declaring, isStatic), type_(fieldType),
          get_(std::move(get)), set_(std::move(set)) {}

    const HostType* FieldType() const noexcept { return type_; }
    bool IsReadOnly() const noexcept { return !set_; }
    // Checked like MethodInfo::Invoke (receiver; value type). Setting a read-only field
    // raises FieldAccessException.
    Value GetValue(const Value& target) const;
    void SetValue(const Value& target, const Value& value) const;

private:
    const HostType* type_;
    Getter get_;
    Setter set_;
};

class PropertyInfo : public MemberInfo {
public:
    PropertyInfo(String name, const HostType* declaring, bool isStatic, const HostType* propertyType,
                 const MethodInfo* getter, const MethodInfo* setter)
        : MemberInfo(MemberKind::Property, std::move(name), declaring, isStatic), type_(propertyType),
          get_(getter), set_(setter) {}
    const HostType* PropertyType() const noexcept { return type_; }
    const MethodInfo* GetGetMethod() const noexcept { return get_; }
    const MethodInfo* GetSetMethod() const noexcept { return set_; }
    bool IsIndexer() const noexcept;   // "Item" with index parameters
    Value GetValue(const Value& target) const;
    void SetValue(const Value& target, const Value& value) const;

private:
    friend class HostType;
    const HostType* type_;
    const MethodInfo* get_;
    const MethodInfo* set_;
};

class EventInfo : public MemberInfo {
public:
    EventInfo(String name, const HostType* declaring, bool isStatic, const HostType* handlerType,
              const MethodInfo* adder, const MethodInfo* remover)
        : MemberInfo(MemberKind::Event, std::move(name), declaring, isStatic), handler_(handlerType),
          add_(adder), remove_(remover) {}
    const HostType* EventHandlerType() const noexcept { return handler_; }
    const MethodInfo* GetAddMethod() const noexcept { return add_; }
    const MethodInfo* GetRemoveMethod() const noexcept { return remove_; }
    void AddEventHandler(const Value& target, const Value& handler) const;
    void RemoveEventHandler(const Value& target, const Value& handler) const;

private:
    const HostType* handler_;
    const MethodInfo* add_;
    const MethodInfo* remove_;
};

struct EnumEntry {
    String name;
    int64_t value;
};

// Builds the members of a generic type closed over `args` (the closed type is passed in with
// its names, base and arguments already set).
using GenericCloser = std::function<void(HostType& closed, std::span<const HostType* const> args)>;

class HostType {
public:
    HostType(String name, String ns, TypeFlags flags, const HostType* base);
    HostType(const HostType&) = delete;
    HostType& operator=(const HostType&) = delete;

    // Names as reflection writes them: Name "Int32" / "List`1" / "Int32[]", Namespace
    // "System", FullName "System.Int32" / "System.Collections.Generic.List`1[System.Int32]".
    const String& Name() const noexcept { return name_; }
    const String& Namespace() const noexcept { return ns_; }
    const String& FullName() const noexcept { return fullName_; }
    const String& ToString() const noexcept { return fullName_; }

    TypeFlags Flags() const noexcept { return flags_; }
    bool Has(TypeFlags f) const noexcept { return (flags_ & f) != TypeFlags::None; }
    bool IsValueType() const noexcept { return Has(TypeFlags::ValueType); }
    bool IsEnum() const noexcept { return Has(TypeFlags::Enum); }
    bool IsDelegate() const noexcept { return Has(TypeFlags::Delegate); }
    bool IsArray() const noexcept { return Has(TypeFlags::Array); }
    bool IsInterface() const noexcept { return Has(TypeFlags::Interface); }
    bool IsPrimitive() const noexcept { return Has(TypeFlags::Primitive); }
    bool IsGenericTypeDefinition() const noexcept { return Has(TypeFlags::GenericDefinition); }
    bool IsGenericType() const noexcept { return Has(TypeFlags::ClosedGeneric) || IsGenericTypeDefinition(); }
    // The Value kind that carries values of this type exactly: Int32 for System.Int32,
    // String for System.String, Enum for enums, Object for reference and boxed types.
    ValueKind CarrierKind() const noexcept { return carrier_; }

    const HostType* BaseType() const noexcept { return base_; }
    // Interfaces in declaration order, then those of the base types (each once).
    std::vector<const HostType*> GetInterfaces() const;

    // Enums.
    const HostType* EnumUnderlyingType() const noexcept { return enumUnderlying_; }
    const std::vector<EnumEntry>& EnumValues() const noexcept { return enumValues_; }
    const String* EnumName(int64_t value) const noexcept;   // first name with that value
    bool TryEnumValue(const String& name, int64_t& value) const noexcept;

    // Delegates: the "Invoke" signature.
    const MethodInfo* DelegateInvokeMethod() const noexcept { return delegateInvoke_; }

    // Arrays.
    const HostType* ElementType() const noexcept { return element_; }
    int32_t ArrayRank() const noexcept { return rank_; }
    const HostType* MakeArrayType(int32_t rank = 1) const;

    // Generics.
    const HostType* GenericTypeDefinition() const noexcept { return genericDef_; }
    const std::vector<const HostType*>& GenericArguments() const noexcept { return genericArgs_; }
    // Closes a generic definition (ArgumentException when this is none or the count differs).
    // One closed type per argument list for the life of the process; thread-safe.
    const HostType* MakeGenericType(std::span<const HostType* const> args) const;
    const HostType* MakeGenericType(std::initializer_list<const HostType*> args) const {
        return MakeGenericType(std::span<const HostType* const>(args.begin(), args.size()));
    }

    // Relations as reflection answers them (null answers false).
    bool IsAssignableFrom(const HostType* other) const noexcept;
    bool IsSubclassOf(const HostType* other) const noexcept;
    bool IsInstanceOfType(const Value& v) const noexcept;

    // Member lists in reflection order. Methods(): public instance methods declared here and
    // inherited (a redeclared signature hides the base's), then this type's own statics.
    const std::vector<const MethodInfo*>& Constructors() const noexcept { return ctors_; }
    const std::vector<const MethodInfo*>& Methods() const;
    const std::vector<const FieldInfo*>& Fields() const;
    const std::vector<const PropertyInfo*>& Properties() const;
    const std::vector<const EventInfo*>& Events() const;
    const std::vector<const MethodInfo*>& DeclaredMethods() const noexcept { return declaredMethods_; }

    // By name alone: null when there is none; AmbiguousMatchException when overloaded.
    const MethodInfo* GetMethod(const String& name) const;
    // By name and argument types with the platform's binder: identical types, an `object`
    // parameter, assignable references, the implicit numeric widenings; the most specific
    // candidate wins, a tie raises AmbiguousMatchException. A null entry in `types` raises
    // ArgumentNullException.
    const MethodInfo* GetMethod(const String& name, std::span<const HostType* const> types) const;
    const MethodInfo* GetMethod(const String& name, std::initializer_list<const HostType*> types) const {
        return GetMethod(name, std::span<const HostType* const>(types.begin(), types.size()));
    }
    const MethodInfo* GetConstructor(std::span<const HostType* const> types) const;
    const FieldInfo* GetField(const String& name) const;
    const PropertyInfo* GetProperty(const String& name) const;
    const EventInfo* GetEvent(const String& name) const;
    // Every public method of that name (instance ones including inherited, own statics).
    std::vector<const MethodInfo*> GetMethods(const String& name) const;

    // The value a variable of this type starts with: 0/false/'\0' for primitives, a new box
    // for other value types (their parameterless constructor), the first-valued zero for
    // enums, null for reference types.
    Value DefaultValue() const;

    // Construction by argument values (constructor chosen by the argument types as the
    // binder does); a value type without constructors gives its default.
    // MissingMethodException when nothing fits.
    Value CreateInstance(std::span<const Value> args) const;

    // ---- registration (Bind.h and the runtime type factories use these) ----
    const MethodInfo* AddConstructor(std::vector<ParameterInfo> params, MethodBody body);
    const MethodInfo* AddMethod(String name, bool isStatic, const HostType* returnType,
                                std::vector<ParameterInfo> params, MethodBody body);
    // A generic method definition of `arity` type parameters; parameter and result types
    // may be GenericParameterType(i).
    const MethodInfo* AddGenericMethod(String name, bool isStatic, int32_t arity, const HostType* returnType,
                                       std::vector<ParameterInfo> params, MethodInfo::GenericFactory factory);
    int32_t GenericParameterPosition() const noexcept { return genericPos_; }
    void SetGenericParameterPosition(int32_t p) noexcept { genericPos_ = p; }
    const FieldInfo* AddField(std::unique_ptr<FieldInfo> field);
    const PropertyInfo* AddProperty(String name, bool isStatic, const HostType* type, const MethodInfo* getter,
                                    const MethodInfo* setter);
    const EventInfo* AddEvent(String name, bool isStatic, const HostType* handlerType, const MethodInfo* adder,
                              const MethodInfo* remover);
    void AddInterface(const HostType* iface);
    void SetBase(const HostType* base) noexcept { base_ = base; }
    void SetFlags(TypeFlags f) noexcept { flags_ = f; }
    void SetNames(String name, String ns);
    void SetFullName(String fullName) { fullName_ = std::move(fullName); }
    void SetCarrierKind(ValueKind k) noexcept { carrier_ = k; }
    void SetEnum(const HostType* underlying, std::vector<EnumEntry> values);
    void SetDelegateInvoke(const MethodInfo* invoke) noexcept { delegateInvoke_ = invoke; }
    void SetArray(const HostType* element, int32_t rank) noexcept { element_ = element; rank_ = rank; }
    void SetGenericDefinition(int32_t arity, GenericCloser closer);
    void SetDefaultFactory(std::function<Value()> f) { defaultFactory_ = std::move(f); }
    int32_t GenericArity() const noexcept { return genericArity_; }

    // Process-wide registry of named types (by FullName).
    static void Register(const HostType* t);
    static const HostType* Find(const String& fullName);
    // Every named type whose full name begins with `prefix`, in no particular order.
    static std::vector<const HostType*> Registered(const String& prefix);
    // New process-lifetime type (owned by the registry, not yet registered by name).
    static HostType* Create(String name, String ns, TypeFlags flags, const HostType* base);

private:
    void BuildFlat() const;
    void Invalidate() noexcept { flatReady_.store(false, std::memory_order_release); }

    String name_, ns_, fullName_;
    TypeFlags flags_;
    ValueKind carrier_ = ValueKind::Object;
    const HostType* base_;
    std::vector<const HostType*> interfaces_;

    const HostType* enumUnderlying_ = nullptr;
    std::vector<EnumEntry> enumValues_;
    const MethodInfo* delegateInvoke_ = nullptr;
    const HostType* element_ = nullptr;
    int32_t rank_ = 0;
    mutable std::mutex arraysLock_;
    mutable std::vector<std::pair<int32_t, const HostType*>> arrayTypes_;
    mutable std::atomic<const HostType*> array1_{nullptr};   // T[], read without the lock

    const HostType* genericDef_ = nullptr;
    std::vector<const HostType*> genericArgs_;
    int32_t genericArity_ = 0;
    int32_t genericPos_ = -1;
    GenericCloser closer_;
    // Recursive: a closer may close its own definition again (List<T>.ConvertAll answers List<TOutput>).
    mutable std::recursive_mutex closedLock_;
    mutable std::vector<const HostType*> closed_;
    std::function<Value()> defaultFactory_;

    std::vector<std::unique_ptr<MemberInfo>> owned_;
    std::vector<const MethodInfo*> ctors_;
    std::vector<const MethodInfo*> declaredMethods_;
    std::vector<const FieldInfo*> declaredFields_;
    std::vector<const PropertyInfo*> declaredProps_;
    std::vector<const EventInfo*> declaredEvents_;

    mutable std::mutex flatLock_;
    mutable std::atomic<bool> flatReady_{false};
    mutable std::vector<const MethodInfo*> flatMethods_;
    mutable std::vector<const FieldInfo*> flatFields_;
    mutable std::vector<const PropertyInfo*> flatProps_;
    mutable std::vector<const EventInfo*> flatEvents_;
};

// The core types of the platform.
struct CoreTypeSet {
    const HostType* Object;
    const HostType* ValueType;
    const HostType* Enum;
    const HostType* Void;
    const HostType* Boolean;
    const HostType* Char;
    const HostType* SByte;
    const HostType* Byte;
    const HostType* Int16;
    const HostType* UInt16;
    const HostType* Int32;
    const HostType* UInt32;
    const HostType* Int64;
    const HostType* UInt64;
    const HostType* Single;
    const HostType* Double;
    const HostType* Decimal;
    const HostType* String;
    const HostType* Array;
    const HostType* Delegate;
    const HostType* MulticastDelegate;
};
namespace detail {
// Set once the set is made; the inline read below then skips the call and its guard.
extern std::atomic<const CoreTypeSet*> coreTypes;
const CoreTypeSet& MakeCoreTypes();
}  // namespace detail
inline const CoreTypeSet& CoreTypes() {
    if (const CoreTypeSet* c = detail::coreTypes.load(std::memory_order_acquire)) [[likely]] return *c;
    return detail::MakeCoreTypes();
}
// The core type carrying values of `kind` (null for Null and Enum).
const HostType* CoreType(ValueKind kind) noexcept;

// The HostType of a C++ type: core types for the primitives, String, Value (object) and
// void; Ref<T> and T* map to T; any other T gets one descriptor for the process, filled in
// when bind<T>() registers it.
namespace detail {
template <class T>
struct TypeSlot {
    static HostType* Get() {
        static HostType* t = HostType::Create(String(typeid(T).name()), String(), TypeFlags::None, nullptr);
        return t;
    }
};
}  // namespace detail

template <class T>
const HostType* TypeOf();

namespace detail {
template <class T>
struct TypeOfImpl {
    static const HostType* Get() { return TypeSlot<T>::Get(); }
};
template <class T>
struct TypeOfImpl<Ref<T>> {
    static const HostType* Get() { return TypeOf<T>(); }
};
template <class T>
struct TypeOfImpl<T*> {
    static const HostType* Get() { return TypeOf<T>(); }
};
#define GS_CORE_TYPEOF(CppType, Member) \
    template <>                         \
    struct TypeOfImpl<CppType> {        \
        static const HostType* Get() { return CoreTypes().Member; } \
    };
GS_CORE_TYPEOF(void, Void)
GS_CORE_TYPEOF(bool, Boolean)
GS_CORE_TYPEOF(char16_t, Char)
GS_CORE_TYPEOF(int8_t, SByte)
GS_CORE_TYPEOF(uint8_t, Byte)
GS_CORE_TYPEOF(int16_t, Int16)
GS_CORE_TYPEOF(uint16_t, UInt16)
GS_CORE_TYPEOF(int32_t, Int32)
GS_CORE_TYPEOF(uint32_t, UInt32)
GS_CORE_TYPEOF(int64_t, Int64)
GS_CORE_TYPEOF(uint64_t, UInt64)
GS_CORE_TYPEOF(float, Single)
GS_CORE_TYPEOF(double, Double)
GS_CORE_TYPEOF(String, String)
GS_CORE_TYPEOF(Decimal, Decimal)
GS_CORE_TYPEOF(Value, Object)
GS_CORE_TYPEOF(Object, Object)
#undef GS_CORE_TYPEOF
}  // namespace detail

template <class T>
const HostType* TypeOf() {
    return detail::TypeOfImpl<std::remove_cv_t<std::remove_reference_t<T>>>::Get();
}

// In a class bound with bind<T>(): reports the bound type as the object's run-time type.
#define GS_HOST_OBJECT(Class) \
    const ::gs::HostType* GetType() const noexcept override { return ::gs::TypeOf<Class>(); }

}  // namespace gs
