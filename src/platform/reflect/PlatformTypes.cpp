// Members of the platform's core types that scripts call by reflection: Object, String,
// the numbers, Char, Math.
#include "platform/clr/Char.h"
#include "platform/clr/Format.h"
#include "platform/clr/Math.h"
#include "platform/clr/Number.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Invoke.h"

namespace gs::detail {

template <class T>
T ParseAs(const String& s);
template <> int8_t ParseAs(const String& s) { return Number::ParseSByte(s); }
template <> uint8_t ParseAs(const String& s) { return Number::ParseByte(s); }
template <> int16_t ParseAs(const String& s) { return Number::ParseInt16(s); }
template <> uint16_t ParseAs(const String& s) { return Number::ParseUInt16(s); }
template <> int32_t ParseAs(const String& s) { return Number::ParseInt32(s); }
template <> uint32_t ParseAs(const String& s) { return Number::ParseUInt32(s); }
template <> int64_t ParseAs(const String& s) { return Number::ParseInt64(s); }
template <> uint64_t ParseAs(const String& s) { return Number::ParseUInt64(s); }
template <> float ParseAs(const String& s) { return Number::ParseSingle(s); }
template <> double ParseAs(const String& s) { return Number::ParseDouble(s); }


namespace {

const CoreTypeSet& C() { return CoreTypes(); }

std::vector<ParameterInfo> Ps(std::initializer_list<std::pair<const char*, const HostType*>> ps) {
    std::vector<ParameterInfo> out;
    for (auto& [n, t] : ps) {
        ParameterInfo p;
        p.name = String(n);
        p.type = t;
        out.push_back(std::move(p));
    }
    return out;
}

Value StringArray(const std::vector<String>& parts) {
    std::vector<Value> vals(parts.begin(), parts.end());
    return Value(ArrayObject::FromValues(C().String, std::move(vals)));
}

std::u16string CharsOf(const Value& v) {
    std::u16string out;
    if (auto* a = v.As<ArrayObject>())
        for (int32_t i = 0; i < a->Length(); ++i) {
            Value c = a->Get(i);
            if (c.Kind() == ValueKind::Char) out += c.AsChar();
        }
    return out;
}

const String& Str(const Value& v) {
    static const String empty;
    return v.IsString() ? v.AsString() : empty;
}

FormatArg ToFormatArg(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Null: return FormatArg();
        case ValueKind::Bool: return FormatArg(v.AsBool());
        case ValueKind::Char: return FormatArg(v.AsChar());
        // Each integer keeps its own width: "{0:X}" of an Int32 -1 is "FFFFFFFF".
        case ValueKind::SByte: return FormatArg(static_cast<int8_t>(v.AsInt64()));
        case ValueKind::Int16: return FormatArg(static_cast<int16_t>(v.AsInt64()));
        case ValueKind::Int32: return FormatArg(static_cast<int32_t>(v.AsInt64()));
        case ValueKind::Int64: return FormatArg(v.AsInt64());
        case ValueKind::Byte: return FormatArg(static_cast<uint8_t>(v.AsUInt64()));
        case ValueKind::UInt16: return FormatArg(static_cast<uint16_t>(v.AsUInt64()));
        case ValueKind::UInt32: return FormatArg(static_cast<uint32_t>(v.AsUInt64()));
        case ValueKind::UInt64: return FormatArg(v.AsUInt64());
        case ValueKind::Single: return FormatArg(v.AsSingle());
        case ValueKind::Double: return FormatArg(v.AsDouble());
        case ValueKind::Decimal: return FormatArg(v.AsDecimal());   // "{0:F2}" applies to decimals too
        default: return FormatArg(v.ToString());
    }
}

template <class T>
void NumberMembers() {
    auto b = extend<T>();
    b.static_method("Parse", [](const String& s) { return ParseAs<T>(s); });
    b.method("ToString", [](T v) { return Number::ToString(v); });
    b.method("ToString", [](T v, const String& f) { return Number::ToString(v, f.View()); });
    b.method("CompareTo", [](T a, T o) { return a < o ? -1 : (o < a ? 1 : 0); });
    b.method("Equals", [](T a, const Value& o) { return Value(a).Equals(o); });
    b.method("GetHashCode", [](T a) { return Value(a).GetHashCode(); });
    static const T maxV = std::numeric_limits<T>::max();
    static const T minV = std::numeric_limits<T>::lowest();
    b.static_field("MaxValue", &maxV);
    b.static_field("MinValue", &minV);
    HostType* t = b.mutable_type();
    std::vector<ParameterInfo> ps = Ps({{"s", C().String}, {"result", ValueCellType()}});
    ps[1].isOut = true;
    t->AddMethod(String("TryParse"), true, C().Boolean, ps, [](const Value&, const Value* a) {
        T out{};
        bool ok = a[0].IsString() && Number::TryParse(a[0].AsString(), out);
        if (auto* cell = a[1].As<ValueCell>()) cell->value = Value(ok ? out : T{});
        return Value(ok);
    });
}

}  // namespace

void RegisterPlatformMembers() {
    const CoreTypeSet& c = C();

    extend<Value>()
        .method("ToString", [](const Value& self) { return self.ToString(); })
        .method("Equals", [](const Value& self, const Value& o) { return self.IsNull() ? o.IsNull() : self.Equals(o); })
        .method("GetHashCode", [](const Value& self) { return self.GetHashCode(); })
        .static_method("ReferenceEquals", [](const Value& a, const Value& b) { return a.ReferenceEquals(b); });

    NumberMembers<int8_t>();
    NumberMembers<uint8_t>();
    NumberMembers<int16_t>();
    NumberMembers<uint16_t>();
    NumberMembers<int32_t>();
    NumberMembers<uint32_t>();
    NumberMembers<int64_t>();
    NumberMembers<uint64_t>();
    NumberMembers<float>();
    NumberMembers<double>();
    static const double nan = std::numeric_limits<double>::quiet_NaN();
    static const double pinf = std::numeric_limits<double>::infinity();
    static const double ninf = -std::numeric_limits<double>::infinity();
    static const double eps = std::numeric_limits<double>::denorm_min();
    extend<double>()
        .static_field("NaN", &nan)
        .static_field("PositiveInfinity", &pinf)
        .static_field("NegativeInfinity", &ninf)
        .static_field("Epsilon", &eps)
        .static_method("IsNaN", [](double d) { return d != d; })
        .static_method("IsInfinity", [](double d) { return std::isinf(d); });
    extend<float>().static_method("IsNaN", [](float d) { return d != d; });

    extend<bool>()
        .static_method("Parse", [](const String& s) { return Number::ParseBoolean(s); })
        .method("ToString", [](bool b) { return String(b ? "True" : "False"); })
        .method("CompareTo", [](bool a, bool b) { return a == b ? 0 : (a ? 1 : -1); });

    extend<char16_t>()
        .method("ToString", [](char16_t ch) { return String(&ch, 1); })
        .method("CompareTo", [](char16_t a, char16_t b) { return static_cast<int32_t>(a) - static_cast<int32_t>(b); })
        .static_method("IsDigit", [](char16_t ch) { return Char::IsDigit(ch); })
        .static_method("IsLetter", [](char16_t ch) { return Char::IsLetter(ch); })
        .static_method("IsLetterOrDigit", [](char16_t ch) { return Char::IsLetterOrDigit(ch); })
        .static_method("IsWhiteSpace", [](char16_t ch) { return Char::IsWhiteSpace(ch); })
        .static_method("IsUpper", [](char16_t ch) { return Char::IsUpper(ch); })
        .static_method("IsLower", [](char16_t ch) { return Char::IsLower(ch); })
        .static_method("IsPunctuation", [](char16_t ch) { return Char::IsPunctuation(ch); })
        .static_method("ToUpper", [](char16_t ch) { return Char::ToUpper(ch); })
        .static_method("ToLower", [](char16_t ch) { return Char::ToLower(ch); })
        .static_method("Parse", [](const String& s) { return Number::ParseChar(s); });

    static const String empty;
    auto str = extend<String>();
    str.property("Length", [](const String& s) { return s.Length(); })
        .indexer([](const String& s, int32_t i) { return s[i]; })
        .method("Substring", [](const String& s, int32_t a) { return s.Substring(a); })
        .method("Substring", [](const String& s, int32_t a, int32_t n) { return s.Substring(a, n); })
        .method("IndexOf", [](const String& s, const String& v) { return s.IndexOf(v); })
        .method("IndexOf", [](const String& s, char16_t v) { return s.IndexOf(v); })
        .method("IndexOf", [](const String& s, const String& v, int32_t a) { return s.IndexOf(v, a); })
        .method("IndexOf", [](const String& s, char16_t v, int32_t a) { return s.IndexOf(v, a); })
        .method("LastIndexOf", [](const String& s, const String& v) { return s.LastIndexOf(v); })
        .method("LastIndexOf", [](const String& s, char16_t v) { return s.LastIndexOf(v); })
        .method("Contains", [](const String& s, const String& v) { return s.Contains(v); })
        .method("StartsWith", [](const String& s, const String& v) { return s.StartsWith(v); })
        .method("EndsWith", [](const String& s, const String& v) { return s.EndsWith(v); })
        .method("Replace", [](const String& s, const String& a, const String& b) { return s.Replace(a, b); })
        .method("Replace", [](const String& s, char16_t a, char16_t b) { return s.Replace(a, b); })
        .method("Insert", [](const String& s, int32_t i, const String& v) { return s.Insert(i, v); })
        .method("Remove", [](const String& s, int32_t i) { return s.Remove(i); })
        .method("Remove", [](const String& s, int32_t i, int32_t n) { return s.Remove(i, n); })
        .method("Trim", [](const String& s) { return s.Trim(); })
        .method("TrimStart", [](const String& s) { return s.TrimStart(); })
        .method("TrimEnd", [](const String& s) { return s.TrimEnd(); })
        .method("ToLower", [](const String& s) { return s.ToLower(); })
        .method("ToUpper", [](const String& s) { return s.ToUpper(); })
        .method("PadLeft", [](const String& s, int32_t w) { return s.PadLeft(w); })
        .method("PadRight", [](const String& s, int32_t w) { return s.PadRight(w); })
        .method("ToString", [](const String& s) { return s; })
        .method("Equals", [](const String& s, const Value& o) { return o.IsString() && o.AsString() == s; })
        .method("GetHashCode", [](const String& s) { return Value(s).GetHashCode(); })
        .method("CompareTo", [](const String& s, const String& o) { return String::Compare(s, o); })
        .static_field("Empty", &empty)
        .static_method("IsNullOrEmpty", [](const Value& s) { return s.IsNull() || (s.IsString() && s.AsString().IsEmpty()); })
        .static_method("Concat", [](const Value& a, const Value& b) { return String::Concat({a.ToString(), b.ToString()}); })
        .static_method("Concat", [](const Value& a, const Value& b, const Value& d) {
            return String::Concat({a.ToString(), b.ToString(), d.ToString()});
        })
        .static_method("Compare", [](const String& a, const String& b) { return String::Compare(a, b); })
        .static_method("Format", [](const String& f, const Value& a) { return Format(f, {ToFormatArg(a)}); })
        .static_method("Format", [](const String& f, const Value& a, const Value& b) { return Format(f, {ToFormatArg(a), ToFormatArg(b)}); })
        .static_method("Format", [](const String& f, const Value& a, const Value& b, const Value& d) {
            return Format(f, {ToFormatArg(a), ToFormatArg(b), ToFormatArg(d)});
        });
    HostType* st = str.mutable_type();
    const HostType* chars = c.Char->MakeArrayType(1);
    const HostType* strings = c.String->MakeArrayType(1);
    st->AddMethod(String("Split"), false, strings, Ps({{"separator", chars}}), [](const Value& s, const Value* a) {
        return StringArray(Str(s).Split(std::u16string_view(CharsOf(a[0]))));
    });
    st->AddMethod(String("ToCharArray"), false, chars, {}, [](const Value& s, const Value*) {
        std::vector<Value> vals;
        for (char16_t ch : Str(s).View()) vals.emplace_back(ch);
        return Value(ArrayObject::FromValues(CoreTypes().Char, std::move(vals)));
    });
    st->AddMethod(String("Join"), true, c.String, Ps({{"separator", c.String}, {"value", strings}}), [](const Value&, const Value* a) {
        std::vector<String> parts;
        if (auto* arr = a[1].As<ArrayObject>())
            for (int32_t i = 0; i < arr->Length(); ++i) parts.push_back(arr->Get(i).ToString());
        return Value(String::Join(Str(a[0]), parts));
    });
    st->AddConstructor(Ps({{"c", c.Char}, {"count", c.Int32}}), [](const Value&, const Value* a) {
        return Value(String::Repeat(a[0].AsChar(), a[1].AsInt32()));
    });

    bind_static("System.Math")
        .static_method("Abs", [](int32_t v) { return Math::Abs(v); })
        .static_method("Abs", [](int64_t v) { return Math::Abs(v); })
        .static_method("Abs", [](float v) { return Math::Abs(v); })
        .static_method("Abs", [](double v) { return Math::Abs(v); })
        .static_method("Max", [](int32_t a, int32_t b) { return Math::Max(a, b); })
        .static_method("Max", [](int64_t a, int64_t b) { return Math::Max(a, b); })
        .static_method("Max", [](float a, float b) { return Math::Max(a, b); })
        .static_method("Max", [](double a, double b) { return Math::Max(a, b); })
        .static_method("Min", [](int32_t a, int32_t b) { return Math::Min(a, b); })
        .static_method("Min", [](int64_t a, int64_t b) { return Math::Min(a, b); })
        .static_method("Min", [](float a, float b) { return Math::Min(a, b); })
        .static_method("Min", [](double a, double b) { return Math::Min(a, b); })
        .static_method("Floor", [](double v) { return Math::Floor(v); })
        .static_method("Ceiling", [](double v) { return Math::Ceiling(v); })
        .static_method("Round", [](double v) { return Math::Round(v); })
        .static_method("Round", [](double v, int32_t d) { return Math::Round(v, d); })
        .static_method("Truncate", [](double v) { return Math::Truncate(v); })
        .static_method("Sign", [](double v) { return Math::Sign(v); })
        .static_method("Sign", [](int32_t v) { return Math::Sign(v); })
        .static_method("Pow", [](double x, double y) { return Math::Pow(x, y); })
        .static_method("Sqrt", [](double v) { return Math::Sqrt(v); })
        .static_method("Exp", [](double v) { return Math::Exp(v); })
        .static_method("Log", [](double v) { return Math::Log(v); })
        .static_method("Log10", [](double v) { return Math::Log10(v); })
        .static_method("Sin", [](double v) { return Math::Sin(v); })
        .static_method("Cos", [](double v) { return Math::Cos(v); })
        .static_method("Tan", [](double v) { return Math::Tan(v); })
        .static_method("Atan2", [](double y, double x) { return Math::Atan2(y, x); })
        .static_field("PI", &Math::PI)
        .static_field("E", &Math::E);
}

}  // namespace gs::detail
