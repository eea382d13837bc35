/*
 * Converts a boxed value to a requested primitive, Decimal or String, and publishes those
 * conversions to reflection as the host type System.Convert. Integer targets share one path: Whole
 * turns the source into a 128-bit integer, and Ranged checks it against the target's limits before
 * narrowing. Boolean, floating point and Decimal targets switch on the source kind themselves, and
 * ChangeType picks the conversion from a host type. RegisterConvertType wraps these functions as
 * static methods and adds the Base64 and number base methods, whose logic lives in its own
 * lambdas. Nothing here keeps state between calls; failures leave as exceptions.
 */
#include "platform/reflect/Convert.h"

#include "platform/clr/Encoding.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/SystemTypes.h"

#include <cmath>

#include "platform/clr/Number.h"
#include "platform/reflect/Invoke.h"
#include "platform/reflect/ReflectionErrors.h"

namespace gs::BoxConvert {

namespace {

using I128 = __int128;

// `what` carries its own article because it ends the sentence: "an Int32" gives "... too large or
// too small for an Int32."
[[noreturn]] void Overflow(const char* what) {
    std::string m = std::string("Value was either too large or too small for ") + what + ".";
    throw OverflowException(String(m.c_str()));
}

// For a source kind that converts to some targets but not to this one, such as a Char to
// System.Double. The message names both types; a value without a host type is shown as 'null'.
[[noreturn]] void CannotCast(const Value& v, const char* to) {
    const HostType* t = v.Type();
    std::string m = "Invalid cast from '" + (t ? t->FullName().ToUtf8() : std::string("null")) + "' to '" + to + "'.";
    throw InvalidCastException(String(m.c_str()));
}

// For plain objects, which have no conversion at all, so the message names only the source type
// and not the target.
[[noreturn]] void NotConvertible(const Value& v) {
    const HostType* t = v.Type();
    std::string m = "Unable to cast object of type '" + (t ? t->FullName().ToUtf8() : std::string("null")) +
                    "' to type 'System.IConvertible'.";
    throw InvalidCastException(String(m.c_str()));
}

// Integer targets: the value as a 128-bit integer, rounded half to even from floating point.
I128 Whole(const Value& v, const char* what, const char* castName, bool charAllowed = true) {
    // 128 bits hold the whole signed and the whole unsigned 64-bit range at once, so one function
    // serves targets from int8_t to uint64_t. The result is not yet checked against the target;
    // Ranged does that.
    switch (v.Kind()) {
        case ValueKind::Null: return 0;
        case ValueKind::Bool: return v.AsBool() ? 1 : 0;
        case ValueKind::Char:
            if (!charAllowed) CannotCast(v, castName);
            return v.AsChar();
        case ValueKind::UInt64:
        case ValueKind::UInt32:
        case ValueKind::UInt16:
        // Unsigned kinds are read as unsigned, so a UInt64 above the Int64 maximum stays positive
        // when widened.
        case ValueKind::Byte: return static_cast<I128>(v.AsUInt64());
        case ValueKind::SByte:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::Enum: return v.AsInt64();
        case ValueKind::Single:
        case ValueKind::Double: {
            double d = v.Kind() == ValueKind::Single ? v.AsSingle() : v.AsDouble();
            // NaN needs its own test: it compares false with both limits below and would otherwise
            // reach the integer cast.
            if (std::isnan(d)) Overflow(what);
            // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, and for a byte
            // target 255.4 fits as 255 while 255.5 becomes 256 and overflows.
            double r = std::nearbyint(d);   // default rounding mode: half to even
            // The limits are -2^63, included, and 2^64, excluded, both exact as doubles.
            // Infinities fail here too. Casting a double outside the integer type's range is
            // undefined in C++, so this must stay ahead of the casts.
            if (r < -9223372036854775808.0 || r >= 18446744073709551616.0) Overflow(what);
            // Negative results go through int64_t and the rest through uint64_t, since neither
            // type alone covers the range let through above.
            if (r < 0) return static_cast<I128>(static_cast<int64_t>(r));
            return static_cast<I128>(static_cast<uint64_t>(r));
        }
        case ValueKind::Decimal: {
            Decimal r = Decimal::Round(v.AsDecimal());
            // The sign picks the 64-bit type in the same way as for floating point; a rounded
            // value that fits neither raises the overflow error.
            if (r.IsNegative()) {
                int64_t i;
                if (!r.TryToInteger(i)) Overflow(what);
                return i;
            }
            uint64_t u;
            if (!r.TryToInteger(u)) Overflow(what);
            return u;
        }
        case ValueKind::String: {
            const String& s = v.AsString();
            // Parse as the widest type of the right sign, then range-check.
            if (!s.IsEmpty() && s.View().find(u'-') != std::u16string_view::npos) return Number::ParseInt64(s);
            return Number::ParseUInt64(s);
        }
        case ValueKind::Object: NotConvertible(v);
    }
    NotConvertible(v);
}

// Narrows the result of Whole to T. Example: 300 for uint8_t passes Whole as 300, exceeds 255 and
// raises OverflowException; -1 for uint16_t fails at the lower limit.
template <class T>
T Ranged(const Value& v, const char* what, const char* castName, bool charAllowed = true) {
    I128 w;
    try {
        w = Whole(v, what, castName, charAllowed);
    } catch (const OverflowException&) {
        // The number parsers know only the 64-bit type they parse. Raising the error anew makes
        // the message name the type the caller asked for.
        Overflow(what);
    }
    // Both limits are widened to 128 bits first, so the comparison is signed throughout; mixing a
    // 64-bit signed and unsigned operand would misjudge negative values.
    if (w < static_cast<I128>(std::numeric_limits<T>::min()) || w > static_cast<I128>(std::numeric_limits<T>::max())) Overflow(what);
    return static_cast<T>(w);
}

}  // namespace

bool ToBoolean(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Null: return false;
        case ValueKind::Bool: return v.AsBool();
        case ValueKind::Char: CannotCast(v, "System.Boolean");
        // Floating point is compared without rounding, so 0.3 is true here although ToInt32 gives
        // 0 for it. NaN differs from zero and is therefore true.
        case ValueKind::Single: return v.AsSingle() != 0.0f;
        case ValueKind::Double: return v.AsDouble() != 0.0;
        case ValueKind::Decimal: return !v.AsDecimal().IsZero();
        case ValueKind::String: return Number::ParseBoolean(v.AsString());
        case ValueKind::Object: NotConvertible(v);
        default: return v.AsUInt64() != 0;   // integers and enums
    }
}

// Fractional and Bool sources are refused before Ranged, which would accept them. Texts have their
// own parser, because Whole would read "7" as the number 7 and not as the character '7'.
char16_t ToChar(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Bool:
        case ValueKind::Single:
        case ValueKind::Double:
        case ValueKind::Decimal: CannotCast(v, "System.Char");
        case ValueKind::String: return Number::ParseChar(v.AsString());
        // Null gives the character 0, integers are taken as UTF-16 code units, so 65 gives 'A' and
        // 65536 overflows. A plain object is refused inside Whole.
        default: return Ranged<char16_t>(v, "a character", "System.Char");
    }
}

int8_t ToSByte(const Value& v) { return Ranged<int8_t>(v, "a signed byte", "System.SByte"); }
uint8_t ToByte(const Value& v) { return Ranged<uint8_t>(v, "an unsigned byte", "System.Byte"); }
int16_t ToInt16(const Value& v) { return Ranged<int16_t>(v, "an Int16", "System.Int16"); }
uint16_t ToUInt16(const Value& v) { return Ranged<uint16_t>(v, "a UInt16", "System.UInt16"); }
int32_t ToInt32(const Value& v) { return Ranged<int32_t>(v, "an Int32", "System.Int32"); }
uint32_t ToUInt32(const Value& v) { return Ranged<uint32_t>(v, "a UInt32", "System.UInt32"); }
int64_t ToInt64(const Value& v) { return Ranged<int64_t>(v, "an Int64", "System.Int64"); }
uint64_t ToUInt64(const Value& v) { return Ranged<uint64_t>(v, "a UInt64", "System.UInt64"); }

double ToDouble(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Null: return 0.0;
        case ValueKind::Bool: return v.AsBool() ? 1.0 : 0.0;
        case ValueKind::Char: CannotCast(v, "System.Double");
        case ValueKind::Single: return v.AsSingle();
        case ValueKind::Double: return v.AsDouble();
        case ValueKind::Decimal: return v.AsDecimal().ToDouble();
        case ValueKind::String: return Number::ParseDouble(v.AsString());
        case ValueKind::UInt64:
        case ValueKind::UInt32:
        case ValueKind::UInt16:
        case ValueKind::Byte: return static_cast<double>(v.AsUInt64());
        case ValueKind::Object: NotConvertible(v);
        // What remains is signed integers and enums; the unsigned kinds are listed above so that
        // large UInt64 values are not read as signed.
        default: return static_cast<double>(v.AsInt64());
    }
}

float ToSingle(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Char: CannotCast(v, "System.Single");
        case ValueKind::Single: return v.AsSingle();
        case ValueKind::String: return Number::ParseSingle(v.AsString());
        default: return static_cast<float>(ToDouble(v));
    }
}

Decimal ToDecimal(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Null: return Decimal();
        case ValueKind::Bool: return Decimal(v.AsBool() ? 1 : 0);
        case ValueKind::Char: CannotCast(v, "System.Decimal");
        // Single and Double use separate factories, so a Single is not widened to double in this
        // function first.
        case ValueKind::Single: return Decimal::FromSingle(v.AsSingle());
        case ValueKind::Double: return Decimal::FromDouble(v.AsDouble());
        case ValueKind::Decimal: return v.AsDecimal();
        case ValueKind::String: return Decimal::Parse(v.AsString().View(), true);
        case ValueKind::UInt64:
        case ValueKind::UInt32:
        case ValueKind::UInt16:
        case ValueKind::Byte: return Decimal(v.AsUInt64());
        case ValueKind::Object: NotConvertible(v);
        default: return Decimal(v.AsInt64());
    }
}

String ToString(const Value& v) { return v.ToString(); }

Value ChangeType(const Value& v, const HostType* target) {
    if (!target) throw ArgumentNullException(String("conversionType"));
    // Null is settled before any conversion runs, because the functions above would turn it into
    // zero or false. ToInt32 of null gives 0, but ChangeType of null to Int32 throws.
    if (v.IsNull()) {
        if (target->IsValueType()) throw InvalidCastException(String("Null object cannot be converted to a value type."));
        return v;
    }
    // Tested before the carrier kind so that the result carries the enum type and not a bare
    // integer. The source follows the integer rules: 2.5 is rounded to 2 and then boxed as the
    // enum.
    if (target->IsEnum()) return Value::FromEnum(target, ToInt64(v));
    switch (target->CarrierKind()) {
        case ValueKind::Bool: return Value(ToBoolean(v));
        case ValueKind::Char: return Value(ToChar(v));
        case ValueKind::SByte: return Value(ToSByte(v));
        case ValueKind::Byte: return Value(ToByte(v));
        case ValueKind::Int16: return Value(ToInt16(v));
        case ValueKind::UInt16: return Value(ToUInt16(v));
        case ValueKind::Int32: return Value(ToInt32(v));
        case ValueKind::UInt32: return Value(ToUInt32(v));
        case ValueKind::Int64: return Value(ToInt64(v));
        case ValueKind::UInt64: return Value(ToUInt64(v));
        case ValueKind::Single: return Value(ToSingle(v));
        case ValueKind::Double: return Value(ToDouble(v));
        case ValueKind::Decimal: return Value(ToDecimal(v));
        case ValueKind::String: return Value(ToString(v));
        default: break;
    }
    // Reached for targets without a conversion of their own, where the value can only be passed on
    // as it is.
    if (target->IsInstanceOfType(v)) return v;
    const HostType* t = v.Type();
    // The general text stays only when the source has no host type to name.
    std::string m = "Object must implement IConvertible.";
    if (t) m = "Invalid cast from '" + t->FullName().ToUtf8() + "' to '" + target->FullName().ToUtf8() + "'.";
    throw InvalidCastException(String(m.c_str()));
}

}  // namespace gs::BoxConvert

namespace gs::detail {

void RegisterConvertType() {
    const CoreTypeSet& c = CoreTypes();
    HostType* t = HostType::Create(String("Convert"), String("System"), TypeFlags::Static | TypeFlags::Sealed | TypeFlags::Abstract, c.Object);
    // Adds a static method with a single Object parameter. `fn` is a plain function pointer, so
    // the lambdas passed in below must not capture anything. The stored wrapper copies `fn` alone,
    // ignores the receiver and reads the first argument; the pointers captured here are used only
    // during registration.
    auto add = [t, &c](const char* name, const HostType* ret, Value (*fn)(const Value&)) {
        ParameterInfo p;
        p.name = String("value");
        p.type = c.Object;
        t->AddMethod(String(name), true, ret, {p}, [fn](const Value&, const Value* a) { return fn(a[0]); });
    };
    add("ToBoolean", c.Boolean, [](const Value& v) { return Value(BoxConvert::ToBoolean(v)); });
    add("ToChar", c.Char, [](const Value& v) { return Value(BoxConvert::ToChar(v)); });
    add("ToSByte", c.SByte, [](const Value& v) { return Value(BoxConvert::ToSByte(v)); });
    add("ToByte", c.Byte, [](const Value& v) { return Value(BoxConvert::ToByte(v)); });
    add("ToInt16", c.Int16, [](const Value& v) { return Value(BoxConvert::ToInt16(v)); });
    add("ToUInt16", c.UInt16, [](const Value& v) { return Value(BoxConvert::ToUInt16(v)); });
    add("ToInt32", c.Int32, [](const Value& v) { return Value(BoxConvert::ToInt32(v)); });
    add("ToUInt32", c.UInt32, [](const Value& v) { return Value(BoxConvert::ToUInt32(v)); });
    add("ToInt64", c.Int64, [](const Value& v) { return Value(BoxConvert::ToInt64(v)); });
    add("ToUInt64", c.UInt64, [](const Value& v) { return Value(BoxConvert::ToUInt64(v)); });
    add("ToSingle", c.Single, [](const Value& v) { return Value(BoxConvert::ToSingle(v)); });
    add("ToDouble", c.Double, [](const Value& v) { return Value(BoxConvert::ToDouble(v)); });
    add("ToDecimal", c.Decimal, [](const Value& v) { return Value(BoxConvert::ToDecimal(v)); });
    add("ToString", c.String, [](const Value& v) { return Value(BoxConvert::ToString(v)); });
    auto P = [](const char* n, const HostType* ty) {
        ParameterInfo p;
        p.name = String(n);
        p.type = ty;
        return p;
    };
    const HostType* bytes = c.Byte->MakeArrayType(1);
    t->AddMethod(String("ToBase64String"), true, c.String, {P("inArray", bytes)}, [](const Value&, const Value* a) {
        auto* arr = a[0].As<ArrayObject>();
        // A null array is reported under the parameter's name before its bytes are touched.
        if (!arr) throw ArgumentNullException(String("inArray"));
        return Value(Convert::ToBase64String(arr->Bytes()));
    });
    t->AddMethod(String("FromBase64String"), true, bytes, {P("s", c.String)}, [](const Value&, const Value* a) {
        if (!a[0].IsString()) throw ArgumentNullException(String("s"));
        std::vector<uint8_t> b = Convert::FromBase64String(a[0].AsString());
        return Value(ArrayObject::FromBytes(b.data(), b.size()));
    });
    // Texts in base 2, 8, 10 or 16, as the platform reads and writes them.
    auto checkBase = [](int32_t base) {
        // Shared by parsing and formatting, so both accept the same four bases and fail with the
        // same message.
        if (base != 2 && base != 8 && base != 10 && base != 16) throw ArgumentException(String("Invalid Base."));
    };
    // Returns the bits of the number in the low `bits` bits; the callers cast them to their signed
    // type. The helper is captured by value because the registered methods outlive this function
    // call.
    auto parseBase = [checkBase](const Value& s, int32_t base, int bits) -> uint64_t {
        checkBase(base);
        // A null text gives 0, but only after the base was checked, so null with base 7 still
        // throws.
        if (s.IsNull()) return 0;
        std::u16string_view v = s.AsString().View();
        bool neg = false;
        std::size_t i = 0;
        // A sign is accepted in base 10 only. In the other bases '-' is no digit and ends in the
        // FormatException below; negative numbers are written there as bit patterns.
        if (base == 10 && i < v.size() && v[i] == u'-') { neg = true; ++i; }
        if (base == 16 && v.size() >= i + 2 && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X')) i += 2;
        // Catches texts with no digits left: an empty one, "-" in base 10 and "0x" in base 16.
        if (i >= v.size()) throw FormatException(String("Could not find any recognizable digits."));
        unsigned __int128 acc = 0;
        for (; i < v.size(); ++i) {
            char16_t ch = v[i];
            // 99 is above every allowed base, so the one test below rejects both foreign
            // characters and digits too large for the base, such as '8' in base 8.
            int d = ch >= u'0' && ch <= u'9' ? ch - u'0' : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10 : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10 : 99;
            if (d >= base) throw FormatException(String("Could not find any recognizable digits."));
            acc = acc * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            // Stops long texts early. A value kept here is at most 2^bits, so multiplying by 16 in
            // the next round cannot wrap the 128-bit accumulator. The exact limits are checked
            // after the loop.
            if (acc > (static_cast<unsigned __int128>(1) << bits)) throw OverflowException();
        }
        if (base == 10) {
            unsigned __int128 lim = static_cast<unsigned __int128>(1) << (bits - 1);
            // Base 10 is a signed number, and the negative side reaches one further. With 32 bits,
            // "-2147483648" is accepted and "2147483648" overflows.
            if (neg ? acc > lim : acc >= lim) throw OverflowException();
            return neg ? static_cast<uint64_t>(-static_cast<int64_t>(static_cast<uint64_t>(acc))) : static_cast<uint64_t>(acc);
        }
        // The other bases may fill all bits, including the sign bit: "FFFFFFFF" in base 16 gives
        // 4294967295, which the ToInt32 caller turns into -1.
        if (acc >= (static_cast<unsigned __int128>(1) << bits)) throw OverflowException();
        return static_cast<uint64_t>(acc);
    };
    t->AddMethod(String("ToInt32"), true, c.Int32, {P("value", c.String), P("fromBase", c.Int32)}, [parseBase](const Value&, const Value* a) {
        return Value(static_cast<int32_t>(static_cast<uint32_t>(parseBase(a[0], a[1].AsInt32(), 32))));
    });
    t->AddMethod(String("ToInt64"), true, c.Int64, {P("value", c.String), P("fromBase", c.Int32)}, [parseBase](const Value&, const Value* a) {
        return Value(static_cast<int64_t>(parseBase(a[0], a[1].AsInt32(), 64)));
    });
    // Takes the number twice: base 10 prints the signed value, the other bases print the bit
    // pattern in `u`.
    auto toBase = [checkBase](uint64_t u, int64_t signedValue, int32_t base) {
        checkBase(base);
        if (base == 10) return String(std::to_string(signedValue).c_str());
        std::string out;
        // The body runs at least once so that zero gives "0". Digits come out lowest first and are
        // therefore inserted at the front: 10 in base 2 yields 0, 1, 0, 1 and reads "1010".
        do {
            out.insert(out.begin(), "0123456789abcdef"[u % static_cast<uint64_t>(base)]);
            u /= static_cast<uint64_t>(base);
        } while (u);
        return String(out.c_str());
    };
    t->AddMethod(String("ToString"), true, c.String, {P("value", c.Int32), P("toBase", c.Int32)}, [toBase](const Value&, const Value* a) {
        int32_t v = a[0].AsInt32();
        // Going through uint32_t keeps the pattern at 32 bits: -1 in base 16 gives eight f digits.
        // A direct cast to uint64_t would extend the sign and give sixteen.
        return Value(toBase(static_cast<uint32_t>(v), v, a[1].AsInt32()));
    });
    t->AddMethod(String("ToString"), true, c.String, {P("value", c.Int64), P("toBase", c.Int32)}, [toBase](const Value&, const Value* a) {
        int64_t v = a[0].AsInt64();
        return Value(toBase(static_cast<uint64_t>(v), v, a[1].AsInt32()));
    });
    t->AddMethod(String("ChangeType"), true, c.Object, {P("value", c.Object), P("conversionType", TypeOf<TypeObject>())},
                 [](const Value&, const Value* a) {
                     const HostType* target = HostTypeOfTypeObject(a[1]);
                     if (!target) throw ArgumentNullException(String("conversionType"));
                     return BoxConvert::ChangeType(a[0], target);
                 });
    // Registered last, when all methods are in place.
    HostType::Register(t);
}

}  // namespace gs::detail
