/*
 * Builds the run-time type descriptors and answers questions about them. A descriptor is created
 * into a process-wide registry that owns it, filled through the Set and Add methods, and becomes
 * findable by full name once registered. Member queries read flattened lists, which are assembled
 * on demand from the declared members plus the base type's own flattened lists and marked stale by
 * later additions. Array types, closed generic types and closed generic methods are made on first
 * request and cached on the element type or definition they come from. One address therefore
 * stands for one type, and the comparisons of types throughout are plain pointer comparisons.
 */
#include "platform/reflect/HostType.h"

#include <algorithm>
#include <unordered_map>

#include "platform/reflect/Collections.h"
#include "platform/reflect/Invoke.h"
#include "platform/reflect/ReflectionErrors.h"

namespace gs {

// ---- registry ----

namespace {
// One lock guards both containers. `owned` keeps the descriptors alive and nothing removes from
// it, while `byName` holds borrowed pointers to those that were registered. A type can thus exist
// without a name entry, as the generic parameter placeholders do.
struct Registry {
    std::mutex lock;
    std::vector<std::unique_ptr<HostType>> owned;
    std::unordered_map<String, const HostType*, StringHash> byName;
};
// A function-local static is constructed on first use, so types can be created from static
// initialisers of other source files whatever order those run in.
Registry& Reg() {
    static Registry r;
    return r;
}

// An empty namespace gives the bare name without a leading dot: "System" and "Int32" give
// "System.Int32", while "" and "T0" give "T0".
String JoinName(const String& ns, const String& name) {
    if (ns.IsEmpty()) return name;
    std::u16string s(ns.View());
    s += u'.';
    s += name.View();
    return String(std::u16string_view(s));
}
}  // namespace

// The returned pointer stays valid as `owned` grows, because the vector moves the unique_ptrs and
// not the types they point to. The caller finishes the type through this pointer and then calls
// Register if it should be found by name.
HostType* HostType::Create(String name, String ns, TypeFlags flags, const HostType* base) {
    auto t = std::make_unique<HostType>(std::move(name), std::move(ns), flags, base);
    HostType* raw = t.get();
    std::lock_guard<std::mutex> g(Reg().lock);
    Reg().owned.push_back(std::move(t));
    return raw;
}

// The key is a copy of the full name at this moment, so names have to be final before the call; a
// later SetNames or SetFullName leaves the old key in place. Registering a second type under the
// same full name replaces the first in lookups. Null is ignored.
void HostType::Register(const HostType* t) {
    if (!t) return;
    std::lock_guard<std::mutex> g(Reg().lock);
    Reg().byName[t->FullName()] = t;
}

// The standard types are set up before the lock is taken: Create and Register need this same
// non-recursive lock, so a registration made while holding it would block on itself.
const HostType* HostType::Find(const String& fullName) {
    RegisterStandardTypes();
    std::lock_guard<std::mutex> g(Reg().lock);
    auto it = Reg().byName.find(fullName);
    return it == Reg().byName.end() ? nullptr : it->second;
}

std::vector<const HostType*> HostType::Registered(const String& prefix) {
    RegisterStandardTypes();
    std::lock_guard<std::mutex> g(Reg().lock);
    std::vector<const HostType*> out;
    for (const auto& [name, t] : Reg().byName)
        if (name.StartsWith(prefix)) out.push_back(t);
    return out;
}

HostType::HostType(String name, String ns, TypeFlags flags, const HostType* base)
    : name_(std::move(name)), ns_(std::move(ns)), flags_(flags), base_(base) {
    // Reads the members and not the parameters, which have been moved from by now.
    fullName_ = JoinName(ns_, name_);
    if (Has(TypeFlags::Enum)) carrier_ = ValueKind::Enum;
}

// Recomputes the full name from the two parts, which discards one given through SetFullName; a
// special full name has to be set after this call.
void HostType::SetNames(String name, String ns) {
    name_ = std::move(name);
    ns_ = std::move(ns);
    fullName_ = JoinName(ns_, name_);
}

// Replaces the whole value list but adds fields just for names that have none yet. Called first
// with {Red} and then with {Red, Green}, the second call adds the field Green alone. The missing
// setter is what makes these fields read-only. TypeFlags::Enum is not touched here; it comes from
// Create or SetFlags.
void HostType::SetEnum(const HostType* underlying, std::vector<EnumEntry> values) {
    enumUnderlying_ = underlying;
    enumValues_ = std::move(values);
    carrier_ = ValueKind::Enum;
    // Reflection shows each named value as a public static read-only field (Color.Red).
    for (const EnumEntry& e : enumValues_) {
        if (GetField(e.name)) continue;  // bound one value at a time: earlier ones exist
        // The value is captured by copy because enumValues_ is replaced on the next SetEnum, which
        // would leave a captured reference to the entry dangling.
        const int64_t v = e.value;
        AddField(std::make_unique<FieldInfo>(
            e.name, this, true, this, [this, v](const Value&) { return Value::FromEnum(this, v); }, nullptr));
    }
}

void HostType::SetGenericDefinition(int32_t arity, GenericCloser closer) {
    genericArity_ = arity;
    closer_ = std::move(closer);
    flags_ = flags_ | TypeFlags::GenericDefinition;
}

// ---- core types ----

namespace {
// Runs inside the initialisation of the static in MakeCoreTypes, so nothing called from here may
// use CoreTypes(): re-entering that initialisation is undefined behaviour. The order matters too,
// since a base pointer is copied into the derived type and must already be set.
CoreTypeSet MakeCore() {
    CoreTypeSet c{};
    auto mk = [](const char* name, TypeFlags f, const HostType* base, ValueKind carrier) {
        HostType* t = HostType::Create(String(name), String("System"), f, base);
        t->SetCarrierKind(carrier);
        return t;
    };
    using F = TypeFlags;
    c.Object = mk("Object", F::None, nullptr, ValueKind::Object);
    c.ValueType = mk("ValueType", F::Abstract, c.Object, ValueKind::Object);
    // Enum and ValueType describe the abstract bases and carry neither the Enum nor the ValueType
    // flag themselves, so IsEnum and IsValueType answer false for them.
    c.Enum = mk("Enum", F::Abstract, c.ValueType, ValueKind::Object);
    c.Void = mk("Void", F::ValueType, c.ValueType, ValueKind::Null);
    const F prim = F::ValueType | F::Primitive | F::Sealed;
    c.Boolean = mk("Boolean", prim, c.ValueType, ValueKind::Bool);
    c.Char = mk("Char", prim, c.ValueType, ValueKind::Char);
    c.SByte = mk("SByte", prim, c.ValueType, ValueKind::SByte);
    c.Byte = mk("Byte", prim, c.ValueType, ValueKind::Byte);
    c.Int16 = mk("Int16", prim, c.ValueType, ValueKind::Int16);
    c.UInt16 = mk("UInt16", prim, c.ValueType, ValueKind::UInt16);
    c.Int32 = mk("Int32", prim, c.ValueType, ValueKind::Int32);
    c.UInt32 = mk("UInt32", prim, c.ValueType, ValueKind::UInt32);
    c.Int64 = mk("Int64", prim, c.ValueType, ValueKind::Int64);
    c.UInt64 = mk("UInt64", prim, c.ValueType, ValueKind::UInt64);
    c.Single = mk("Single", prim, c.ValueType, ValueKind::Single);
    c.Double = mk("Double", prim, c.ValueType, ValueKind::Double);
    c.Decimal = mk("Decimal", F::ValueType | F::Sealed, c.ValueType, ValueKind::Decimal);
    c.String = mk("String", F::Sealed, c.Object, ValueKind::String);
    c.Array = mk("Array", F::Abstract, c.Object, ValueKind::Object);
    c.Delegate = mk("Delegate", F::Abstract, c.Object, ValueKind::Object);
    c.MulticastDelegate = mk("MulticastDelegate", F::Abstract, c.Delegate, ValueKind::Object);
    for (const HostType* t : {c.Object, c.ValueType, c.Enum, c.Void, c.Boolean, c.Char, c.SByte, c.Byte, c.Int16,
                              c.UInt16, c.Int32, c.UInt32, c.Int64, c.UInt64, c.Single, c.Double, c.Decimal,
                              c.String, c.Array, c.Delegate, c.MulticastDelegate})
        HostType::Register(t);
    return c;
}
}  // namespace

namespace detail {
std::atomic<const CoreTypeSet*> coreTypes{nullptr};

// The static makes concurrent first callers wait for a single set. The release store comes after
// the set is complete, so a thread that reads the pointer in CoreTypes() also sees finished
// descriptors.
const CoreTypeSet& MakeCoreTypes() {
    static const CoreTypeSet core = MakeCore();
    coreTypes.store(&core, std::memory_order_release);
    return core;
}
}  // namespace detail

namespace {
std::atomic<const HostType*> gByKind[16] = {};

const HostType* CoreTypeSlow(ValueKind kind) noexcept {
    const CoreTypeSet& c = CoreTypes();
    switch (kind) {
        case ValueKind::Bool: return c.Boolean;
        case ValueKind::Char: return c.Char;
        case ValueKind::SByte: return c.SByte;
        case ValueKind::Byte: return c.Byte;
        case ValueKind::Int16: return c.Int16;
        case ValueKind::UInt16: return c.UInt16;
        case ValueKind::Int32: return c.Int32;
        case ValueKind::UInt32: return c.UInt32;
        case ValueKind::Int64: return c.Int64;
        case ValueKind::UInt64: return c.UInt64;
        case ValueKind::Single: return c.Single;
        case ValueKind::Double: return c.Double;
        case ValueKind::Decimal: return c.Decimal;
        case ValueKind::String: return c.String;
        case ValueKind::Object: return c.Object;
        default: return nullptr;
    }
}
}  // namespace

// Caches the answer per kind. Kinds without a core type store null, which looks the same as an
// empty slot, so they go through the switch again on the next call. Threads racing on one slot
// store the same pointer, so no lock is needed. The bound matches the size of gByKind.
const HostType* CoreType(ValueKind kind) noexcept {
    auto k = static_cast<std::size_t>(kind);
    if (k >= 16) return nullptr;
    if (const HostType* t = gByKind[k].load(std::memory_order_acquire)) return t;
    const HostType* t = CoreTypeSlow(kind);
    gByKind[k].store(t, std::memory_order_release);
    return t;
}

// ---- enums ----

const String* HostType::EnumName(int64_t value) const noexcept {
    for (const EnumEntry& e : enumValues_)
        if (e.value == value) return &e.name;
    return nullptr;
}

// `value` is left untouched when the name is unknown.
bool HostType::TryEnumValue(const String& name, int64_t& value) const noexcept {
    for (const EnumEntry& e : enumValues_)
        if (e.name == name) {
            value = e.value;
            return true;
        }
    return false;
}

// ---- arrays and generics ----

const HostType* HostType::MakeArrayType(int32_t rank) const {
    // Ranks from 1 to 32 are accepted.
    if (rank < 1 || rank > 32) throw IndexOutOfRangeException();
    if (rank == 1)
        if (const HostType* a = array1_.load(std::memory_order_acquire)) return a;
    {
        // The lock covers the lookup and is dropped before the type is built. The mutex is not
        // recursive, so a request for another array of this same element type during the build
        // would otherwise block on itself.
        std::lock_guard<std::mutex> g(arraysLock_);
        for (auto& [r, t] : arrayTypes_)
            if (r == rank) {
                if (rank == 1) array1_.store(t, std::memory_order_release);
                return t;
            }
    }
    std::u16string suffix = u"[";
    // One comma fewer than the rank: rank 1 gives "[]", rank 3 gives "[,,]".
    for (int32_t i = 1; i < rank; ++i) suffix += u',';
    suffix += u']';
    std::u16string n(name_.View());
    n += suffix;
    HostType* t = Create(String(std::u16string_view(n)), ns_, TypeFlags::Array | TypeFlags::Sealed, CoreTypes().Array);
    // The suffix goes on the element's full name, since the namespace and short name alone would
    // lose generic arguments: an array of "N.List`1[System.Int32]" must be
    // "N.List`1[System.Int32][]", whereas Create computed "N.List`1[]".
    std::u16string full(fullName_.View());
    full += suffix;
    t->SetFullName(String(std::u16string_view(full)));
    t->SetArray(this, rank);
    detail::BuildArrayMembers(*t);
    std::lock_guard<std::mutex> g(arraysLock_);
    for (auto& [r, existing] : arrayTypes_)
        if (r == rank) return existing;   // another thread won the race; ours stays unused
    // The type becomes visible to other threads here, after its members are built, so a caller
    // that finds it in the list or through array1_ gets a complete array type.
    arrayTypes_.emplace_back(rank, t);
    Register(t);
    if (rank == 1) array1_.store(t, std::memory_order_release);
    return t;
}

// Finds or creates the closed type for this exact argument list. Names, flags, base and carrier
// are taken over from the definition; interfaces, members and a default factory are not copied, so
// the closer has to add those it wants.
const HostType* HostType::MakeGenericType(std::span<const HostType* const> args) const {
    if (!IsGenericTypeDefinition())
        throw InvalidOperationException(String(std::u16string_view(
            std::u16string(fullName_.View()) + u" is not a GenericTypeDefinition. MakeGenericType may only be called on a type for which Type.IsGenericTypeDefinition is true.")));
    if (static_cast<int32_t>(args.size()) != genericArity_)
        throw ArgumentException(String("The number of generic arguments provided doesn't equal the arity of the generic type definition."), String("instantiation"));
    for (const HostType* a : args)
        if (!a) throw ArgumentNullException(String("typeArguments"));
    // Held until the members are built, so another thread asking for the same arguments waits and
    // gets a finished type. The thread doing the building may come back in, and then receives the
    // type while it is still being filled.
    std::lock_guard<std::recursive_mutex> g(closedLock_);
    for (const HostType* c : closed_)
        if (std::equal(c->genericArgs_.begin(), c->genericArgs_.end(), args.begin(), args.end())) return c;
    std::u16string full(fullName_.View());
    full += u'[';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) full += u',';
        full += args[i]->FullName().View();
    }
    full += u']';
    // Clearing GenericDefinition keeps the result from being closed a second time. The full name
    // is replaced afterwards: a definition "N.Pair`2" over Int32 and String becomes
    // "N.Pair`2[System.Int32,System.String]".
    HostType* t = Create(name_, ns_, TypeFlags(uint32_t(flags_) & ~uint32_t(TypeFlags::GenericDefinition)) | TypeFlags::ClosedGeneric, base_);
    t->SetFullName(String(std::u16string_view(full)));
    t->genericDef_ = this;
    t->genericArgs_.assign(args.begin(), args.end());
    t->carrier_ = carrier_;
    // Listed before its members are built, so that building them may name it again.
    closed_.push_back(t);
    try {
        if (closer_) closer_(*t, args);
    } catch (...) {
        closed_.pop_back();
        throw;
    }
    Register(t);
    return t;
}

// ---- relations ----

std::vector<const HostType*> HostType::GetInterfaces() const {
    std::vector<const HostType*> out;
    for (const HostType* t = this; t; t = t->base_)
        for (const HostType* i : t->interfaces_) {
            if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
            for (const HostType* j : i->GetInterfaces())
                if (std::find(out.begin(), out.end(), j) == out.end()) out.push_back(j);
        }
    return out;
}

void HostType::AddInterface(const HostType* iface) {
    if (iface && std::find(interfaces_.begin(), interfaces_.end(), iface) == interfaces_.end())
        interfaces_.push_back(iface);
}

// Starts at the base, so a type is not a subclass of itself.
bool HostType::IsSubclassOf(const HostType* other) const noexcept {
    if (!other) return false;
    for (const HostType* t = base_; t; t = t->base_)
        if (t == other) return true;
    return false;
}

// True when a value of type `other` fits a variable of this type. For arrays of equal rank the
// question passes to the elements: Object[] accepts String[], because Object accepts String, but
// refuses Int32[], whose elements are value types with a different representation.
bool HostType::IsAssignableFrom(const HostType* other) const noexcept {
    if (!other) return false;
    if (other == this) return true;
    // Answered before the base walk for two reasons: descriptors with no base, such as a fresh
    // TypeSlot one, still count as objects, and Void must be refused although its base chain does
    // lead to Object.
    if (this == CoreTypes().Object) return other != CoreTypes().Void;
    if (other->IsSubclassOf(this)) return true;
    if (IsInterface()) {
        for (const HostType* t = other; t; t = t->base_)
            for (const HostType* i : t->interfaces_)
                if (i == this || IsAssignableFrom(i)) return true;
        return false;
    }
    // Array covariance for reference elements.
    if (IsArray() && other->IsArray() && rank_ == other->rank_ && element_ && other->element_ &&
        !element_->IsValueType() && !other->element_->IsValueType())
        return element_->IsAssignableFrom(other->element_);
    return false;
}

// Null is an instance of nothing, even of Object.
bool HostType::IsInstanceOfType(const Value& v) const noexcept { return !v.IsNull() && IsAssignableFrom(v.Type()); }

// ---- members ----

bool MethodInfo::IsSpecialName() const noexcept {
    auto n = Name().View();
    // The test goes by the name alone. substr clamps to the length of the name, so a name shorter
    // than the prefix simply compares unequal.
    for (std::u16string_view p : {u"get_", u"set_", u"add_", u"remove_", u"op_"})
        if (n.substr(0, p.size()) == p) return true;
    return false;
}

String MethodInfo::ToString() const {
    std::u16string s(returnType_ ? returnType_->Name().View() : u"Void");
    s += u' ';
    s += IsConstructor() ? std::u16string_view(u".ctor") : Name().View();
    s += u'(';
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (i) s += u", ";
        s += params_[i].type ? params_[i].type->Name().View() : u"?";
    }
    s += u')';
    return String(std::u16string_view(s));
}

// A getter takes just the index values, so one parameter is enough to tell. A setter also takes
// the new value, so it needs at least two: set_Item(Int32, String) is an indexer, set_Name(String)
// is not.
bool PropertyInfo::IsIndexer() const noexcept {
    if (get_) return !get_->Parameters().empty();
    if (set_) return set_->Parameters().size() > 1;
    return false;
}

// The constructed type itself is recorded as the return type. The flattened lists need no
// invalidation, since they do not contain constructors.
const MethodInfo* HostType::AddConstructor(std::vector<ParameterInfo> params, MethodBody body) {
    auto m = std::make_unique<MethodInfo>(MemberKind::Constructor, String(".ctor"), this, false, this,
                                          std::move(params), std::move(body));
    const MethodInfo* raw = m.get();
    owned_.push_back(std::move(m));
    ctors_.push_back(raw);
    return raw;
}

// A null return type is stored as Void. The type owns the method through owned_, so the returned
// pointer remains valid when more members are added. Invalidate makes the next query rebuild the
// flattened lists with the new method in them.
const MethodInfo* HostType::AddMethod(String name, bool isStatic, const HostType* returnType,
                                      std::vector<ParameterInfo> params, MethodBody body) {
    auto m = std::make_unique<MethodInfo>(MemberKind::Method, std::move(name), this, isStatic,
                                          returnType ? returnType : CoreTypes().Void, std::move(params),
                                          std::move(body));
    const MethodInfo* raw = m.get();
    owned_.push_back(std::move(m));
    declaredMethods_.push_back(raw);
    Invalidate();
    return raw;
}

// The definition has no body of its own; the factory produces one for each closed argument list in
// MakeGenericMethod.
const MethodInfo* HostType::AddGenericMethod(String name, bool isStatic, int32_t arity, const HostType* returnType,
                                             std::vector<ParameterInfo> params, MethodInfo::GenericFactory factory) {
    auto m = std::make_unique<MethodInfo>(MemberKind::Method, std::move(name), this, isStatic,
                                          returnType ? returnType : CoreTypes().Void, std::move(params), nullptr);
    m->SetGenericDefinition(arity, std::move(factory));
    const MethodInfo* raw = m.get();
    owned_.push_back(std::move(m));
    declaredMethods_.push_back(raw);
    Invalidate();
    return raw;
}

// Placeholders are shared by position across all generic methods, so T0 in one signature is the
// same pointer as T0 in another. They are not registered by name.
const HostType* GenericParameterType(int32_t position) {
    static std::mutex lock;
    static std::vector<HostType*> params;
    if (position < 0 || position > 64) throw ArgumentOutOfRangeException(String("position"));
    std::lock_guard<std::mutex> g(lock);
    // Fills the gaps up to the requested position, so that index and position stay equal: a first
    // request for 2 creates T0, T1 and T2.
    while (static_cast<int32_t>(params.size()) <= position) {
        std::string n = "T" + std::to_string(params.size());
        HostType* t = HostType::Create(String(n.c_str()), String(), TypeFlags::GenericParameter, CoreTypes().Object);
        t->SetGenericParameterPosition(static_cast<int32_t>(params.size()));
        params.push_back(t);
    }
    return params[static_cast<std::size_t>(position)];
}

void MethodInfo::SetGenericDefinition(int32_t arity, GenericFactory factory) {
    genericArity_ = arity;
    genericFactory_ = std::move(factory);
}

// Finds or creates the method closed over these arguments. The lock is not recursive and stays
// held while the factory runs, so a factory must not close the same definition again.
const MethodInfo* MethodInfo::MakeGenericMethod(std::span<const HostType* const> typeArgs) const {
    if (!IsGenericMethodDefinition())
        throw InvalidOperationException(String(std::u16string_view(std::u16string(ToString().View()) +
                                                                   u" is not a GenericMethodDefinition. MakeGenericMethod may only be called on a method for which MethodBase.IsGenericMethodDefinition is true.")));
    if (static_cast<int32_t>(typeArgs.size()) != genericArity_)
        throw ArgumentException(String("The number of generic arguments provided doesn't equal the arity of the generic method definition."),
                                String("instantiation"));
    for (const HostType* a : typeArgs)
        if (!a) throw ArgumentNullException(String("typeArguments"));
    std::lock_guard<std::mutex> g(closedLock_);
    for (auto& c : closed_)
        if (std::equal(c->genericArgs_.begin(), c->genericArgs_.end(), typeArgs.begin(), typeArgs.end())) return c.get();
    // T itself, and the generic types and arrays built over T (Converter<int, T>, T[]).
    std::function<const HostType*(const HostType*)> subst = [&](const HostType* t) -> const HostType* {
        if (!t) return t;
        int32_t pos = t->GenericParameterPosition();
        // Ordinary types have position -1 and go on to the checks below. A placeholder beyond the
        // supplied arguments is left as it is.
        if (pos >= 0) return pos < static_cast<int32_t>(typeArgs.size()) ? typeArgs[static_cast<std::size_t>(pos)] : t;
        if (t->IsArray() && t->ElementType()) {
            // Works from the inside out: for T0[][] with T0 = String, the innermost element
            // becomes String, then String[], then String[][]. A type in which nothing changed is
            // returned as the same pointer instead of being looked up again.
            const HostType* e = subst(t->ElementType());
            return e == t->ElementType() ? t : e->MakeArrayType(t->ArrayRank());
        }
        if (t->GenericTypeDefinition() && !t->GenericArguments().empty()) {
            std::vector<const HostType*> args;
            bool changed = false;
            // With T0 = String, the arguments [Int32, T0] become [Int32, String], and
            // MakeGenericType then supplies the shared closed type for them.
            for (const HostType* a : t->GenericArguments()) {
                args.push_back(subst(a));
                changed = changed || args.back() != a;
            }
            if (changed) return t->GenericTypeDefinition()->MakeGenericType(args);
        }
        return t;
    };
    // Substitutes in a copy, because the definition has to keep its placeholders for later
    // argument lists.
    std::vector<ParameterInfo> ps = params_;
    for (ParameterInfo& p : ps) p.type = subst(p.type);
    auto m = std::make_unique<MethodInfo>(Kind(), Name(), DeclaringType(), IsStatic(), subst(returnType_), std::move(ps),
                                          genericFactory_ ? genericFactory_(typeArgs) : MethodBody());
    m->genericArity_ = genericArity_;
    // Having an arity and a definition at once marks the method as generic but closed, so it
    // cannot be closed again. The definition owns it through closed_; it is not added to the
    // declaring type's member lists.
    m->genericDef_ = this;
    m->genericArgs_.assign(typeArgs.begin(), typeArgs.end());
    closed_.push_back(std::move(m));
    return closed_.back().get();
}

const FieldInfo* HostType::AddField(std::unique_ptr<FieldInfo> field) {
    const FieldInfo* raw = field.get();
    owned_.push_back(std::move(field));
    declaredFields_.push_back(raw);
    Invalidate();
    return raw;
}

const PropertyInfo* HostType::AddProperty(String name, bool isStatic, const HostType* type,
                                          const MethodInfo* getter, const MethodInfo* setter) {
    // A second registration of one name completes the first (getter and setter bound apart).
    for (const PropertyInfo* p : declaredProps_)
        if (p->Name() == name && p->IsStatic() == isStatic) {
            // The property is changed in place, so flattened lists that already hold this pointer
            // show the new accessor and need no invalidation. The property type from the first
            // registration is kept, and a null accessor leaves the existing one alone.
            auto* mp = const_cast<PropertyInfo*>(p);
            if (getter) mp->get_ = getter;
            if (setter) mp->set_ = setter;
            return p;
        }
    auto p = std::make_unique<PropertyInfo>(std::move(name), this, isStatic, type, getter, setter);
    const PropertyInfo* raw = p.get();
    owned_.push_back(std::move(p));
    declaredProps_.push_back(raw);
    Invalidate();
    return raw;
}

const EventInfo* HostType::AddEvent(String name, bool isStatic, const HostType* handlerType,
                                    const MethodInfo* adder, const MethodInfo* remover) {
    auto e = std::make_unique<EventInfo>(std::move(name), this, isStatic, handlerType, adder, remover);
    const EventInfo* raw = e.get();
    owned_.push_back(std::move(e));
    declaredEvents_.push_back(raw);
    Invalidate();
    return raw;
}

namespace {
// The return type is left out, so a redeclared method with a different result type still hides the
// inherited one.
bool SameSignature(const MethodInfo* a, const MethodInfo* b) {
    if (!(a->Name() == b->Name())) return false;
    auto& pa = a->Parameters();
    auto& pb = b->Parameters();
    if (pa.size() != pb.size()) return false;
    for (std::size_t i = 0; i < pa.size(); ++i)
        if (pa[i].type != pb[i].type) return false;
    return true;
}

// Methods hide by signature, the other member kinds by name. If the derived type declares F(Int32)
// and the base offers F(Int32) and F(String), the result holds the derived F(Int32) and the base's
// F(String). An own static method hides nothing.
template <class M>
void AppendInherited(std::vector<const M*>& out, const std::vector<const M*>& inherited) {
    // Fixed before anything is appended, so inherited members are compared with the type's own and
    // not with each other.
    std::size_t own = out.size();
    for (const M* m : inherited) {
        if (m->IsStatic()) continue;   // static members are the declaring type's only
        bool hidden = false;
        for (std::size_t i = 0; i < own && !hidden; ++i) {
            if constexpr (std::is_same_v<M, MethodInfo>) hidden = !out[i]->IsStatic() && SameSignature(out[i], m);
            else hidden = out[i]->Name() == m->Name();
        }
        if (!hidden) out.push_back(m);
    }
}
}  // namespace

void HostType::BuildFlat() const {
    // The inherited members of System.Object and the collections must exist before any
    // list is frozen.
    RegisterStandardTypes();
    std::lock_guard<std::mutex> g(flatLock_);
    // Another thread may have built the lists while this one waited for the lock.
    if (flatReady_.load(std::memory_order_acquire)) return;
    flatMethods_ = declaredMethods_;
    flatFields_ = declaredFields_;
    flatProps_ = declaredProps_;
    flatEvents_ = declaredEvents_;
    if (base_) {
        // The base's list is itself flattened, so this one call brings in the whole chain. It
        // locks the base's mutex while ours is held, which works because locking always goes from
        // derived to base. The members are copied as they stand now, so a base type should be
        // complete before a type derived from it is first queried.
        AppendInherited(flatMethods_, base_->Methods());
        AppendInherited(flatFields_, base_->Fields());
        AppendInherited(flatProps_, base_->Properties());
        AppendInherited(flatEvents_, base_->Events());
    }
    // Set last: a reader that sees true through its acquire load also sees the four finished
    // lists.
    flatReady_.store(true, std::memory_order_release);
}

// This and the three accessors below return a reference to the cached list itself. Adding a member
// and querying again rewrites that list, so don't hold iterators across a registration.
const std::vector<const MethodInfo*>& HostType::Methods() const {
    if (!flatReady_.load(std::memory_order_acquire)) BuildFlat();
    return flatMethods_;
}
const std::vector<const FieldInfo*>& HostType::Fields() const {
    if (!flatReady_.load(std::memory_order_acquire)) BuildFlat();
    return flatFields_;
}
const std::vector<const PropertyInfo*>& HostType::Properties() const {
    if (!flatReady_.load(std::memory_order_acquire)) BuildFlat();
    return flatProps_;
}
const std::vector<const EventInfo*>& HostType::Events() const {
    if (!flatReady_.load(std::memory_order_acquire)) BuildFlat();
    return flatEvents_;
}

std::vector<const MethodInfo*> HostType::GetMethods(const String& name) const {
    std::vector<const MethodInfo*> out;
    for (const MethodInfo* m : Methods())
        if (m->Name() == name) out.push_back(m);
    return out;
}

// A second match throws even if it is an inherited overload; callers that expect overloads pass
// the argument types or use GetMethods.
const MethodInfo* HostType::GetMethod(const String& name) const {
    const MethodInfo* found = nullptr;
    for (const MethodInfo* m : Methods()) {
        if (!(m->Name() == name)) continue;
        if (found) throw AmbiguousMatchException();
        found = m;
    }
    return found;
}

const MethodInfo* HostType::GetMethod(const String& name, std::span<const HostType* const> types) const {
    for (const HostType* t : types)
        if (!t) throw ArgumentNullException(String("types"));
    return SelectMethod(GetMethods(name), types);
}

// Searches the type's own constructors, as these are not inherited.
const MethodInfo* HostType::GetConstructor(std::span<const HostType* const> types) const {
    for (const HostType* t : types)
        if (!t) throw ArgumentNullException(String("types"));
    return SelectMethod(ctors_, types);
}

// Own fields come first in the flattened list, so the declaring type's field is found before an
// inherited one.
const FieldInfo* HostType::GetField(const String& name) const {
    for (const FieldInfo* f : Fields())
        if (f->Name() == name) return f;
    return nullptr;
}

const PropertyInfo* HostType::GetProperty(const String& name) const {
    const PropertyInfo* found = nullptr;
    for (const PropertyInfo* p : Properties()) {
        if (!(p->Name() == name)) continue;
        if (found) throw AmbiguousMatchException();
        found = p;
    }
    return found;
}

const EventInfo* HostType::GetEvent(const String& name) const {
    for (const EventInfo* e : Events())
        if (e->Name() == name) return e;
    return nullptr;
}

// The carrier kind decides first. What falls through is carried as an object, a string or nothing:
// value types among these get a new value from their factory, and the rest, including a value type
// without a factory, get null.
Value HostType::DefaultValue() const {
    switch (carrier_) {
        case ValueKind::Bool: return Value(false);
        case ValueKind::Char: return Value(char16_t(0));
        case ValueKind::SByte: return Value(int8_t(0));
        case ValueKind::Byte: return Value(uint8_t(0));
        case ValueKind::Int16: return Value(int16_t(0));
        case ValueKind::UInt16: return Value(uint16_t(0));
        case ValueKind::Int32: return Value(int32_t(0));
        case ValueKind::UInt32: return Value(uint32_t(0));
        case ValueKind::Int64: return Value(int64_t(0));
        case ValueKind::UInt64: return Value(uint64_t(0));
        case ValueKind::Single: return Value(0.0f);
        case ValueKind::Double: return Value(0.0);
        case ValueKind::Decimal: return Value::FromDecimalBits({});
        // Zero is the default even when no named value equals it.
        case ValueKind::Enum: return Value::FromEnum(this, 0);
        default: break;
    }
    if (IsValueType() && defaultFactory_) return defaultFactory_();
    return Value();
}

Value HostType::CreateInstance(std::span<const Value> args) const {
    const MethodInfo* ctor = SelectByValues(ctors_, args);
    if (!ctor) {
        // Reached after the constructor search has failed, so a matching parameterless constructor
        // takes precedence over the default value.
        if (args.empty() && IsValueType()) return DefaultValue();
        throw MissingMethodException(String(std::u16string_view(u"Constructor on type '" +
                                                                std::u16string(fullName_.View()) + u"' not found.")));
    }
    // The receiver is null because the instance does not exist until the constructor body returns
    // it.
    return ctor->Invoke(Value(), args);
}

}  // namespace gs
