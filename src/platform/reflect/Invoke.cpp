#include "platform/reflect/Invoke.h"

#include "platform/reflect/Collections.h"
#include "platform/reflect/ReflectionErrors.h"

namespace gs {

namespace {
constexpr uint32_t Bit(ValueKind k) { return 1u << static_cast<uint32_t>(k); }
using K = ValueKind;
// Row: kinds the source kind widens to (the CLR's primitive widening table).
uint32_t WidenRow(ValueKind from) {
    switch (from) {
        case K::Bool: return Bit(K::Bool);
        case K::Char:
            return Bit(K::Char) | Bit(K::UInt16) | Bit(K::UInt32) | Bit(K::Int32) | Bit(K::UInt64) | Bit(K::Int64) |
                   Bit(K::Single) | Bit(K::Double);
        case K::SByte:
            return Bit(K::SByte) | Bit(K::Int16) | Bit(K::Int32) | Bit(K::Int64) | Bit(K::Single) | Bit(K::Double);
        case K::Byte:
            return Bit(K::Byte) | Bit(K::Char) | Bit(K::UInt16) | Bit(K::Int16) | Bit(K::UInt32) | Bit(K::Int32) |
                   Bit(K::UInt64) | Bit(K::Int64) | Bit(K::Single) | Bit(K::Double);
        case K::Int16: return Bit(K::Int16) | Bit(K::Int32) | Bit(K::Int64) | Bit(K::Single) | Bit(K::Double);
        case K::UInt16:
            return Bit(K::UInt16) | Bit(K::Char) | Bit(K::UInt32) | Bit(K::Int32) | Bit(K::UInt64) | Bit(K::Int64) |
                   Bit(K::Single) | Bit(K::Double);
        case K::Int32: return Bit(K::Int32) | Bit(K::Int64) | Bit(K::Single) | Bit(K::Double);
        case K::UInt32: return Bit(K::UInt32) | Bit(K::UInt64) | Bit(K::Int64) | Bit(K::Single) | Bit(K::Double);
        case K::Int64: return Bit(K::Int64) | Bit(K::Single) | Bit(K::Double);
        case K::UInt64: return Bit(K::UInt64) | Bit(K::Single) | Bit(K::Double);
        case K::Single: return Bit(K::Single) | Bit(K::Double);
        case K::Double: return Bit(K::Double);
        default: return 0;
    }
}

// Primitive kind of a type for widening purposes: enums count as their underlying type.
ValueKind PrimKind(const HostType* t) {
    if (!t) return K::Null;
    if (t->IsEnum()) t = t->EnumUnderlyingType();
    if (!t || !t->IsPrimitive()) return K::Null;
    return t->CarrierKind();
}

Value Widen(const Value& v, ValueKind from, ValueKind to, const HostType* target) {
    if (target->IsEnum()) return Value::FromEnum(target, v.IsEnum() ? v.EnumValue() : v.AsInt64());
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    bool isSigned = false, isFloat = false;
    switch (from) {
        case K::Char: u = v.AsChar(); break;
        case K::SByte:
        case K::Int16:
        case K::Int32:
        case K::Int64: i = v.IsEnum() ? v.EnumValue() : v.AsInt64(); isSigned = true; break;
        case K::Byte:
        case K::UInt16:
        case K::UInt32:
        case K::UInt64: u = v.IsEnum() ? static_cast<uint64_t>(v.EnumValue()) : v.AsUInt64(); break;
        case K::Single: d = v.AsSingle(); isFloat = true; break;
        case K::Double: d = v.AsDouble(); isFloat = true; break;
        case K::Bool: return Value(v.AsBool());
        default: break;
    }
    auto asI = [&]() -> int64_t { return isSigned ? i : static_cast<int64_t>(u); };
    auto asU = [&]() -> uint64_t { return isSigned ? static_cast<uint64_t>(i) : u; };
    auto asD = [&]() -> double { return isFloat ? d : isSigned ? static_cast<double>(i) : static_cast<double>(u); };
    switch (to) {
        case K::Char: return Value(static_cast<char16_t>(asU()));
        case K::SByte: return Value(static_cast<int8_t>(asI()));
        case K::Byte: return Value(static_cast<uint8_t>(asU()));
        case K::Int16: return Value(static_cast<int16_t>(asI()));
        case K::UInt16: return Value(static_cast<uint16_t>(asU()));
        case K::Int32: return Value(static_cast<int32_t>(asI()));
        case K::UInt32: return Value(static_cast<uint32_t>(asU()));
        case K::Int64: return Value(asI());
        case K::UInt64: return Value(asU());
        case K::Single: return Value(static_cast<float>(asD()));
        case K::Double: return Value(asD());
        default: return v;
    }
}
}  // namespace

bool CanWidenPrimitive(ValueKind from, ValueKind to) noexcept {
    if (static_cast<uint32_t>(to) >= 32) return false;
    return (WidenRow(from) & Bit(to)) != 0;
}

bool BinderAccepts(const HostType* param, const HostType* arg) noexcept {
    if (!param || !arg) return false;
    if (param == arg || param == CoreTypes().Object) return true;
    if (param->IsAssignableFrom(arg)) return true;
    // The binder widens primitives only (an enum is not primitive here).
    if (param->IsPrimitive() && arg->IsPrimitive()) return CanWidenPrimitive(arg->CarrierKind(), param->CarrierKind());
    return false;
}

namespace {
// -1: a more specific than b for argument type `arg`; 1: b more specific; 0: neither.
int CompareParam(const HostType* a, const HostType* b, const HostType* arg) {
    if (a == b) return 0;
    if (arg) {
        if (a == arg) return -1;
        if (b == arg) return 1;
    }
    if (b->IsAssignableFrom(a)) return -1;
    if (a->IsAssignableFrom(b)) return 1;
    if (a->IsPrimitive() && b->IsPrimitive()) {
        bool ab = CanWidenPrimitive(a->CarrierKind(), b->CarrierKind());
        bool ba = CanWidenPrimitive(b->CarrierKind(), a->CarrierKind());
        if (ab && !ba) return -1;
        if (ba && !ab) return 1;
    }
    return 0;
}

int Depth(const HostType* t) {
    int d = 0;
    for (; t; t = t->BaseType()) ++d;
    return d;
}

// -1 when m1 is more specific, 1 when m2, 0 when neither.
int CompareMethods(const MethodInfo* m1, const MethodInfo* m2, const std::vector<const HostType*>& args) {
    bool better1 = false, better2 = false;
    auto& p1 = m1->Parameters();
    auto& p2 = m2->Parameters();
    for (std::size_t i = 0; i < p1.size(); ++i) {
        int c = CompareParam(p1[i].type, p2[i].type, args[i]);
        if (c < 0) better1 = true;
        if (c > 0) better2 = true;
    }
    if (better1 && !better2) return -1;
    if (better2 && !better1) return 1;
    if (!better1 && !better2) {
        // Same parameter types: the more derived declaring type wins (a redeclaration).
        int d1 = Depth(m1->DeclaringType()), d2 = Depth(m2->DeclaringType());
        if (d1 > d2) return -1;
        if (d2 > d1) return 1;
    }
    return 0;
}

const MethodInfo* MostSpecific(const std::vector<const MethodInfo*>& fits, const std::vector<const HostType*>& args) {
    if (fits.empty()) return nullptr;
    const MethodInfo* best = fits[0];
    bool tie = false;
    for (std::size_t i = 1; i < fits.size(); ++i) {
        int c = CompareMethods(best, fits[i], args);
        if (c > 0) {
            best = fits[i];
            tie = false;
        } else if (c == 0) {
            tie = true;
        }
    }
    if (tie) {
        // A tie only counts when nothing beats both.
        for (const MethodInfo* m : fits)
            if (m != best && CompareMethods(best, m, args) >= 0) throw AmbiguousMatchException();
    }
    return best;
}
}  // namespace

namespace {
// A candidate that fits only with its optional parameters left out or its `params` array
// spread: the parameter type each argument meets.
struct Spread {
    const MethodInfo* m;
    std::vector<const HostType*> slots;
    bool expanded;
};

// Whether an argument of type `arg` (null: a null value, when `nullFits`) binds to `param`.
bool Accepts(const HostType* param, const HostType* arg, bool nullFits) {
    if (!arg) return nullFits && !param->IsValueType();
    return BinderAccepts(param, arg);
}

// `m` taking `types` with defaults for the missing trailing parameters, or with its params
// array in expanded form (the extra arguments, possibly none, as its elements).
bool SpreadFits(const MethodInfo* m, std::span<const HostType* const> types, bool nullFits, bool defaults, Spread& out) {
    const auto& ps = m->Parameters();
    const std::size_t n = ps.size(), c = types.size();
    out.m = m;
    out.slots.clear();
    out.expanded = false;
    if (n && ps[n - 1].isParams && ps[n - 1].type && ps[n - 1].type->ElementType() && c + 1 >= n) {
        const HostType* elem = ps[n - 1].type->ElementType();
        bool ok = true;
        for (std::size_t i = 0; i < c && ok; ++i) {
            const HostType* p = i + 1 < n ? ps[i].type : elem;
            ok = Accepts(p, types[i], nullFits);
            out.slots.push_back(p);
        }
        if (ok) {
            out.expanded = true;
            return true;
        }
        out.slots.clear();
    }
    if (c >= n || !defaults) return false;
    for (std::size_t i = c; i < n; ++i)
        if (!ps[i].hasDefault && !ps[i].optional && !ps[i].isParams) return false;
    for (std::size_t i = 0; i < c; ++i) {
        if (!Accepts(ps[i].type, types[i], nullFits)) return false;
        out.slots.push_back(ps[i].type);
    }
    return true;
}

int CompareSpread(const Spread& a, const Spread& b, std::span<const HostType* const> args) {
    bool better1 = false, better2 = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        int c = CompareParam(a.slots[i], b.slots[i], args[i]);
        if (c < 0) better1 = true;
        if (c > 0) better2 = true;
    }
    if (better1 != better2) return better1 ? -1 : 1;
    if (better1) return 0;
    // Equal on the arguments: the normal form beats the expanded one, then fewer defaults.
    if (a.expanded != b.expanded) return a.expanded ? 1 : -1;
    std::size_t na = a.m->Parameters().size(), nb = b.m->Parameters().size();
    if (na != nb) return na < nb ? -1 : 1;
    return 0;
}

// Second round of the binder, when no candidate takes the arguments as they are: params
// arrays in expanded form, and (lookups by values only) left-out optional parameters. The
// lookup by types leaves optional parameters to the script side's slow search.
const MethodInfo* SelectSpread(const std::vector<const MethodInfo*>& candidates, std::span<const HostType* const> types,
                               bool nullFits, bool defaults) {
    std::vector<Spread> fits;
    Spread s;
    for (const MethodInfo* m : candidates) {
        if (m->IsGenericMethodDefinition()) continue;
        if (SpreadFits(m, types, nullFits, defaults, s)) fits.push_back(s);
    }
    if (fits.empty()) return nullptr;
    std::size_t best = 0;
    for (std::size_t i = 1; i < fits.size(); ++i)
        if (CompareSpread(fits[i], fits[best], types) < 0) best = i;
    for (std::size_t i = 0; i < fits.size(); ++i)
        if (i != best && CompareSpread(fits[best], fits[i], types) >= 0) throw AmbiguousMatchException();
    return fits[best].m;
}
}  // namespace

const MethodInfo* SelectMethod(const std::vector<const MethodInfo*>& candidates, std::span<const HostType* const> types) {
    std::vector<const MethodInfo*> fits;
    for (const MethodInfo* m : candidates) {
        auto& ps = m->Parameters();
        if (ps.size() != types.size() || m->IsGenericMethodDefinition()) continue;
        bool ok = true;
        for (std::size_t i = 0; i < ps.size() && ok; ++i) ok = BinderAccepts(ps[i].type, types[i]);
        if (ok) fits.push_back(m);
    }
    std::vector<const HostType*> args(types.begin(), types.end());
    if (fits.empty()) return SelectSpread(candidates, types, false, false);
    return MostSpecific(fits, args);
}

const MethodInfo* SelectByValues(const std::vector<const MethodInfo*>& candidates, std::span<const Value> values) {
    std::vector<const MethodInfo*> fits;
    std::vector<const HostType*> args;
    for (const Value& v : values) args.push_back(v.Type());
    for (const MethodInfo* m : candidates) {
        auto& ps = m->Parameters();
        if (ps.size() != values.size() || m->IsGenericMethodDefinition()) continue;
        bool ok = true;
        for (std::size_t i = 0; i < ps.size() && ok; ++i) {
            if (!args[i]) ok = !ps[i].type->IsValueType();
            else ok = BinderAccepts(ps[i].type, args[i]);
        }
        if (ok) fits.push_back(m);
    }
    if (fits.empty()) return SelectSpread(candidates, args, true, true);
    return MostSpecific(fits, args);
}

bool FitsExactly(const Value& v, const HostType* param) noexcept {
    // Primitives and texts carry their type in the kind: no type lookup needed.
    ValueKind k = v.Kind();
    if (k == param->CarrierKind() && k != ValueKind::Object && k != ValueKind::Enum && k != ValueKind::Null) return true;
    const HostType* t = v.Type();
    if (t == param) return true;
    if (!t) return !param->IsValueType();
    if (param->CarrierKind() == ValueKind::Object || param->CarrierKind() == ValueKind::String)
        return param->IsAssignableFrom(t) && !(t->IsValueType() && param->IsValueType());
    return false;
}

Value CoerceArgument(const Value& v, const HostType* param, bool& ok) {
    ok = true;
    if (!param) {
        ok = false;
        return v;
    }
    const HostType* t = v.Type();
    if (!t) {
        if (param->IsValueType()) return param->DefaultValue();
        return v;
    }
    if (t == param || param->IsAssignableFrom(t)) return v;
    ValueKind from = PrimKind(t), to = PrimKind(param);
    if (from != K::Null && to != K::Null && CanWidenPrimitive(from, to)) return Widen(v, from, to, param);
    ok = false;
    return v;
}

void ThrowCannotConvert(const Value& v, const HostType* to) {
    const HostType* t = v.Type();
    std::u16string m = u"Object of type '";
    m += t ? t->FullName().View() : u"null";
    m += u"' cannot be converted to type '";
    m += to ? to->FullName().View() : u"?";
    m += u"'.";
    throw ArgumentException(String(std::u16string_view(m)));
}

Value CoerceArgumentOrThrow(const Value& v, const HostType* param) {
    bool ok;
    Value r = CoerceArgument(v, param, ok);
    if (!ok) ThrowCannotConvert(v, param);
    return r;
}

namespace {
void CheckTarget(const MemberInfo& m, const Value& target) {
    if (m.IsStatic() || m.Kind() == MemberKind::Constructor) return;
    if (target.IsNull()) {
        if (m.Kind() == MemberKind::Field) throw TargetException(String("Non-static field requires a target."));
        throw TargetException(String("Non-static method requires a target."));
    }
    if (!m.DeclaringType()->IsInstanceOfType(target)) {
        if (m.Kind() == MemberKind::Field) {
            std::u16string s = u"Field '";
            s += m.Name().View();
            s += u"' defined on type '";
            s += m.DeclaringType()->FullName().View();
            s += u"' is not a field on the target object which is of type '";
            s += target.Type()->FullName().View();
            s += u"'.";
            throw ArgumentException(String(std::u16string_view(s)));
        }
        throw TargetException(String("Object does not match target type."));
    }
}
}  // namespace

namespace {
Value CallBody(const MethodBody& body, const Value& target, const Value* args) {
    try {
        return body(target, args);
    } catch (const ArgumentRefused& e) {
        throw ArgumentException(e.Message());
    } catch (...) {
        throw TargetInvocationException(CaptureCurrentException());
    }
}

[[noreturn]] void ThrowOpenGeneric() {
    throw InvalidOperationException(String("Late bound operations cannot be performed on types or methods for which ContainsGenericParameters is true."));
}

// FitsExactly, its common case first: a primitive or text already of the parameter's kind.
inline bool Fits(const Value& v, const HostType* param) noexcept {
    ValueKind k = v.Kind();
    if (k == param->CarrierKind() && k != ValueKind::Object && k != ValueKind::Enum && k != ValueKind::Null) return true;
    return FitsExactly(v, param);
}
}  // namespace

Value MethodInfo::Invoke(const Value& target, std::span<const Value> args) const {
    if (IsGenericMethodDefinition() || !body_) ThrowOpenGeneric();
    CheckTarget(*this, target);
    return InvokeArgs(target, args);
}

Value MethodInfo::InvokeOnInstance(const Value& target, std::span<const Value> args) const {
    if (IsGenericMethodDefinition() || !body_) ThrowOpenGeneric();
    return InvokeArgs(target, args);
}

namespace {
// Argument values built for a call: a few in place, more on the heap.
class ArgBuffer {
public:
    explicit ArgBuffer(std::size_t n) {
        if (n > kInline) {
            heap_.reserve(n);
            vals_ = nullptr;
        } else {
            vals_ = reinterpret_cast<Value*>(raw_);
        }
    }
    ArgBuffer(const ArgBuffer&) = delete;
    ArgBuffer& operator=(const ArgBuffer&) = delete;
    ~ArgBuffer() {
        if (vals_)
            for (std::size_t k = 0; k < built_; ++k) vals_[k].~Value();
    }
    void push(Value v) {
        if (vals_) new (&vals_[built_]) Value(std::move(v));
        else heap_.push_back(std::move(v));
        ++built_;
    }
    const Value* data() const noexcept { return vals_ ? vals_ : heap_.data(); }

private:
    static constexpr std::size_t kInline = 6;
    alignas(Value) unsigned char raw_[kInline * sizeof(Value)];
    Value* vals_;
    std::size_t built_ = 0;
    std::vector<Value> heap_;
};
}  // namespace

Value MethodInfo::InvokeArgs(const Value& target, std::span<const Value> args) const {
    const std::size_t n = params_.size();
    const bool spread = n && params_[n - 1].isParams && params_[n - 1].type && params_[n - 1].type->ElementType();
    if (args.size() == n) {
        std::size_t i = 0;
        while (i < n && Fits(args[i], params_[i].type)) ++i;
        if (i == n) return CallBody(body_, target, args.data());
        bool normal = true;
        if (spread) {
            // An array (or null) passed as the params array itself: the normal form.
            bool ok;
            CoerceArgument(args[n - 1], params_[n - 1].type, ok);
            normal = ok;
        }
        if (normal) {
            // Some argument needs a change (widening, a value type's default for null).
            ArgBuffer buf(n);
            for (std::size_t k = 0; k < i; ++k) buf.push(args[k]);
            for (std::size_t k = i; k < n; ++k) buf.push(CoerceArgumentOrThrow(args[k], params_[k].type));
            return CallBody(body_, target, buf.data());
        }
    }
    ArgBuffer buf(n);
    if (spread && args.size() + 1 >= n) {
        // Expanded form: the arguments from the last parameter on become its array.
        for (std::size_t k = 0; k + 1 < n; ++k) buf.push(CoerceArgumentOrThrow(args[k], params_[k].type));
        const HostType* elem = params_[n - 1].type->ElementType();
        Ref<ArrayObject> arr(new ArrayObject(elem, {static_cast<int32_t>(args.size() + 1 - n)}));
        for (std::size_t k = n - 1; k < args.size(); ++k)
            arr->Set(static_cast<int32_t>(k + 1 - n), CoerceArgumentOrThrow(args[k], elem));
        buf.push(Value(Ref<Object>(arr.Get())));
        return CallBody(body_, target, buf.data());
    }
    if (args.size() > n) throw TargetParameterCountException();
    // Trailing parameters left out take their declared defaults.
    for (std::size_t k = args.size(); k < n; ++k)
        if (!params_[k].hasDefault && !params_[k].optional && !params_[k].isParams) throw TargetParameterCountException();
    for (std::size_t k = 0; k < args.size(); ++k) buf.push(CoerceArgumentOrThrow(args[k], params_[k].type));
    for (std::size_t k = args.size(); k < n; ++k) {
        if (params_[k].isParams && !params_[k].hasDefault && params_[k].type->ElementType())
            buf.push(Value(Ref<Object>(new ArrayObject(params_[k].type->ElementType(), {0}))));
        else
            buf.push(params_[k].defaultValue);
    }
    return CallBody(body_, target, buf.data());
}

Value FieldInfo::GetValue(const Value& target) const {
    CheckTarget(*this, target);
    return get_(target);
}

void FieldInfo::SetValue(const Value& target, const Value& value) const {
    CheckTarget(*this, target);
    if (!set_) throw FieldAccessException(String("Cannot set a constant field."));
    set_(target, CoerceArgumentOrThrow(value, type_));
}

Value PropertyInfo::GetValue(const Value& target) const {
    if (!get_) throw ArgumentException(String("Property get method not found."));
    return get_->Invoke(target, std::span<const Value>());
}

void PropertyInfo::SetValue(const Value& target, const Value& value) const {
    if (!set_) throw ArgumentException(String("Property set method not found."));
    set_->Invoke(target, std::span<const Value>(&value, 1));
}

void EventInfo::AddEventHandler(const Value& target, const Value& handler) const {
    if (!add_) throw InvalidOperationException(String("Cannot add the event handler since no public add method exists for the event."));
    add_->Invoke(target, std::span<const Value>(&handler, 1));
}

void EventInfo::RemoveEventHandler(const Value& target, const Value& handler) const {
    if (!remove_) throw InvalidOperationException(String("Cannot remove the event handler since no public remove method exists for the event."));
    remove_->Invoke(target, std::span<const Value>(&handler, 1));
}

}  // namespace gs
