#include "platform/reflect/Invoke.h"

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

Value MethodInfo::InvokeArgs(const Value& target, std::span<const Value> args) const {
    const std::size_t n = params_.size();
    if (args.size() != n) throw TargetParameterCountException();
    std::size_t i = 0;
    while (i < n && Fits(args[i], params_[i].type)) ++i;
    if (i == n) return CallBody(body_, target, args.data());
    // Some argument needs a change (widening, a value type's default for null).
    struct Buffer {
        alignas(Value) unsigned char raw[6 * sizeof(Value)];
        Value* vals = nullptr;
        std::size_t built = 0;
        std::vector<Value> heap;
        ~Buffer() {
            for (std::size_t k = 0; k < built; ++k) vals[k].~Value();
        }
    } buf;
    if (n <= 6) {
        buf.vals = reinterpret_cast<Value*>(buf.raw);
        for (std::size_t k = 0; k < i; ++k, ++buf.built) new (&buf.vals[k]) Value(args[k]);
        for (std::size_t k = i; k < n; ++k, ++buf.built) new (&buf.vals[k]) Value(CoerceArgumentOrThrow(args[k], params_[k].type));
        return CallBody(body_, target, buf.vals);
    }
    buf.heap.assign(args.begin(), args.end());
    for (; i < n; ++i) buf.heap[i] = CoerceArgumentOrThrow(args[i], params_[i].type);
    return CallBody(body_, target, buf.heap.data());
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
