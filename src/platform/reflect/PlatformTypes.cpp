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
    b.method("CompareTo", [](T a, const Value& o) {
        if (o.IsNull()) return 1;
        if (o.Kind() != Value(T{}).Kind()) throw ArgumentException(String("Object must be of the same type."));
        T v = bind_detail::FromValue<T>(o);
        return a < v ? -1 : (v < a ? 1 : 0);
    });
    b.method("Equals", [](T a, T o) { return a == o || (a != a && o != o); });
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


// ---- String ----

std::u16string CharsOrNone(const Value& v) { return v.IsNull() ? std::u16string() : CharsOf(v); }

// A host object under a composite format item ("{0:yyyy-MM-dd}"): its own ToString(format)
// when the type has one.
struct ObjectFormat {
    Value v;
    String ToString(std::u16string_view f) const {
        if (!f.empty())
            if (const HostType* t = v.Type())
                if (const MethodInfo* m = t->GetMethod(String("ToString"), {CoreTypes().String}))
                    if (!m->IsStatic()) {
                        Value r = m->Invoke(v, {Value(String(f))});
                        if (r.IsString()) return r.AsString();
                    }
        return v.ToString();
    }
};

FormatArg ToFormatArgFull(const Value& v) {
    if (v.Kind() == ValueKind::Object && !v.IsNull()) return FormatArg(ObjectFormat{v});
    return ToFormatArg(v);
}

String FormatValues(const StringOrNull& f, const Value* args, std::size_t n) {
    const String& fmt = f.Required("format");
    std::vector<FormatArg> fa;
    fa.reserve(n);
    for (std::size_t i = 0; i < n; ++i) fa.push_back(ToFormatArgFull(args[i]));
    return Format(fmt, fa);
}

std::vector<Value> ArrayItems(const Value& v, const char* param) {
    auto* a = v.As<ArrayObject>();
    if (!a) throw ArgumentNullException(String(param));
    std::vector<Value> out;
    out.reserve(a->Length());
    for (int32_t i = 0; i < a->Length(); ++i) out.push_back(a->Get(i));
    return out;
}

String TextOf(const Value& v) { return v.IsNull() ? String() : v.ToString(); }

Value CharArray(std::u16string_view units) {
    std::vector<Value> vals;
    vals.reserve(units.size());
    for (char16_t ch : units) vals.emplace_back(ch);
    return Value(ArrayObject::FromValues(CoreTypes().Char, std::move(vals)));
}

void CheckCount(int32_t count, const char* name = "count") {
    if (count < 0) throw ArgumentOutOfRangeException(String(name), String("Count cannot be less than zero."));
}

const MethodInfo* AddP(HostType* t, const char* name, bool isStatic, const HostType* ret,
                       std::initializer_list<std::pair<const char*, const HostType*>> ps, MethodBody body,
                       bool lastIsParams = false) {
    std::vector<ParameterInfo> v = Ps(ps);
    if (lastIsParams && !v.empty()) v.back().isParams = true;
    return t->AddMethod(String(name), isStatic, ret, std::move(v), std::move(body));
}

void RegisterStringMembers() {
    const CoreTypeSet& c = C();
    bind_enum<StringComparison>("System.StringComparison")
        .value("CurrentCulture", StringComparison::InvariantCulture)
        .value("CurrentCultureIgnoreCase", StringComparison::InvariantCultureIgnoreCase)
        .value("InvariantCulture", StringComparison::InvariantCulture)
        .value("InvariantCultureIgnoreCase", StringComparison::InvariantCultureIgnoreCase)
        .value("Ordinal", StringComparison::Ordinal)
        .value("OrdinalIgnoreCase", StringComparison::OrdinalIgnoreCase);
    bind_enum<StringSplitOptions>("System.StringSplitOptions")
        .value("None", StringSplitOptions::None)
        .value("RemoveEmptyEntries", StringSplitOptions::RemoveEmptyEntries);

    static const String empty;
    using SN = const StringOrNull&;
    auto str = extend<String>();
    str.property("Length", [](const String& s) { return s.Length(); })
        .indexer([](const String& s, int32_t i) {
            if (i < 0 || i >= s.Length()) throw IndexOutOfRangeException();
            return s[i];
        })
        .method("Substring", [](const String& s, int32_t a) { return s.Substring(a); })
        .method("Substring", [](const String& s, int32_t a, int32_t n) { return s.Substring(a, n); })
        .method("IndexOf", [](const String& s, char16_t v) { return s.IndexOf(v); })
        .method("IndexOf", [](const String& s, SN v) { return s.IndexOf(v.Required("value")); })
        .method("IndexOf", [](const String& s, char16_t v, int32_t a) { return s.IndexOf(v, a); })
        .method("IndexOf", [](const String& s, SN v, int32_t a) { return s.IndexOf(v.Required("value"), a); })
        .method("IndexOf", [](const String& s, char16_t v, int32_t a, int32_t n) { return s.IndexOf(v, a, n); })
        .method("IndexOf", [](const String& s, SN v, int32_t a, int32_t n) { return s.IndexOf(v.Required("value"), a, n); })
        .method("IndexOf", [](const String& s, SN v, StringComparison k) {
            const String& x = v.Required("value");
            if (k == StringComparison::Ordinal || k == StringComparison::InvariantCulture) return s.IndexOf(x);
            return s.ToUpperInvariant().IndexOf(x.ToUpperInvariant());
        })
        .method("LastIndexOf", [](const String& s, char16_t v) { return s.LastIndexOf(v); })
        .method("LastIndexOf", [](const String& s, SN v) { return s.LastIndexOf(v.Required("value")); })
        .method("LastIndexOf", [](const String& s, char16_t v, int32_t a) { return s.LastIndexOf(v, a); })
        .method("LastIndexOf", [](const String& s, SN v, int32_t a) { return s.LastIndexOf(v.Required("value"), a); })
        .method("Contains", [](const String& s, SN v) { return s.Contains(v.Required("value")); })
        .method("StartsWith", [](const String& s, SN v) { return s.StartsWith(v.Required("value")); })
        .method("StartsWith", [](const String& s, SN v, StringComparison k) { return s.StartsWith(v.Required("value"), k); })
        .method("EndsWith", [](const String& s, SN v) { return s.EndsWith(v.Required("value")); })
        .method("EndsWith", [](const String& s, SN v, StringComparison k) { return s.EndsWith(v.Required("value"), k); })
        .method("Replace", [](const String& s, SN a, const StringOrNull& b) { return s.Replace(a.Required("oldValue"), b.value); })
        .method("Replace", [](const String& s, char16_t a, char16_t b) { return s.Replace(a, b); })
        .method("Insert", [](const String& s, int32_t i, SN v) { return s.Insert(i, v.Required("value")); })
        .method("Remove", [](const String& s, int32_t i) { return s.Remove(i); })
        .method("Remove", [](const String& s, int32_t i, int32_t n) { return s.Remove(i, n); })
        .method("Trim", [](const String& s) { return s.Trim(); })
        .method("ToLower", [](const String& s) { return s.ToLower(); })
        .method("ToUpper", [](const String& s) { return s.ToUpper(); })
        .method("ToLowerInvariant", [](const String& s) { return s.ToLowerInvariant(); })
        .method("ToUpperInvariant", [](const String& s) { return s.ToUpperInvariant(); })
        .method("PadLeft", [](const String& s, int32_t w) { return s.PadLeft(w); })
        .method("PadLeft", [](const String& s, int32_t w, char16_t ch) { return s.PadLeft(w, ch); })
        .method("PadRight", [](const String& s, int32_t w) { return s.PadRight(w); })
        .method("PadRight", [](const String& s, int32_t w, char16_t ch) { return s.PadRight(w, ch); })
        .method("ToString", [](const String& s) { return s; })
        .method("Clone", [](const String& s) { return Value(s); })
        .method("Equals", [](const String& s, const Value& o) { return o.IsString() && o.AsString() == s; })
        .method("Equals", [](const String& s, SN o) { return !o.isNull && o.value == s; })
        .method("Equals", [](const String& s, SN o, StringComparison k) { return !o.isNull && s.Equals(o.value, k); })
        .method("GetHashCode", [](const String& s) { return Value(s).GetHashCode(); })
        .method("CompareTo", [](const String& s, SN o) { return o.isNull ? 1 : String::Compare(s, o.value); })
        .method("CompareTo", [](const String& s, const Value& o) {
            if (o.IsNull()) return 1;
            if (!o.IsString()) throw ArgumentException(String("Object must be of type String."));
            return String::Compare(s, o.AsString());
        })
        .static_field("Empty", &empty)
        .static_method("IsNullOrEmpty", [](SN s) { return s.isNull || s.value.IsEmpty(); })
        .static_method("Copy", [](SN s) { return s.Required("str"); })
        .static_method("Intern", [](SN s) { return s.Required("str"); })
        .static_method("IsInterned", [](SN s) { return s.Required("str"); })
        .static_method("Concat", [](const Value& a) { return TextOf(a); })
        .static_method("Concat", [](const Value& a, const Value& b) { return String::Concat({TextOf(a), TextOf(b)}); })
        .static_method("Concat", [](const Value& a, const Value& b, const Value& d) {
            return String::Concat({TextOf(a), TextOf(b), TextOf(d)});
        })
        .static_method("Concat", [](const String& a, const String& b) { return String::Concat({a, b}); })
        .static_method("Concat", [](const String& a, const String& b, const String& d) { return String::Concat({a, b, d}); })
        .static_method("Concat", [](const String& a, const String& b, const String& d, const String& e) {
            return String::Concat({a, b, d, e});
        })
        .static_method("Compare", [](SN a, SN b) {
            if (a.isNull || b.isNull) return a.isNull == b.isNull ? 0 : (a.isNull ? -1 : 1);
            return String::Compare(a.value, b.value);
        })
        .static_method("Compare", [](SN a, SN b, bool ignoreCase) {
            if (a.isNull || b.isNull) return a.isNull == b.isNull ? 0 : (a.isNull ? -1 : 1);
            return String::Compare(a.value, b.value, ignoreCase);
        })
        .static_method("Compare", [](SN a, SN b, StringComparison k) {
            if (a.isNull || b.isNull) return a.isNull == b.isNull ? 0 : (a.isNull ? -1 : 1);
            return String::Compare(a.value, b.value, k);
        })
        .static_method("Compare", [](SN a, int32_t ia, SN b, int32_t ib, int32_t n) {
            CheckCount(n, "length");
            if (a.isNull || b.isNull) return a.isNull == b.isNull ? 0 : (a.isNull ? -1 : 1);
            if (ia < 0 || ib < 0) throw ArgumentOutOfRangeException(String(ia < 0 ? "indexA" : "indexB"));
            auto part = [n](const String& s, int32_t i) { return i >= s.Length() ? String() : s.Substring(i, std::min(n, s.Length() - i)); };
            return String::Compare(part(a.value, ia), part(b.value, ib));
        })
        .static_method("CompareOrdinal", [](SN a, SN b) {
            if (a.isNull || b.isNull) return a.isNull == b.isNull ? 0 : (a.isNull ? -1 : 1);
            return String::CompareOrdinal(a.value, b.value);
        })
        .static_method("Equals", [](SN a, SN b) { return a.isNull || b.isNull ? a.isNull == b.isNull : a.value == b.value; })
        .static_method("Equals", [](SN a, SN b, StringComparison k) {
            return a.isNull || b.isNull ? a.isNull == b.isNull : a.value.Equals(b.value, k);
        })
        .op("op_Equality", [](SN a, SN b) { return a.isNull || b.isNull ? a.isNull == b.isNull : a.value == b.value; })
        .op("op_Inequality", [](SN a, SN b) { return !(a.isNull || b.isNull ? a.isNull == b.isNull : a.value == b.value); })
        .static_method("Format", [](SN f, const Value& a) { return FormatValues(f, &a, 1); })
        .static_method("Format", [](SN f, const Value& a, const Value& b) {
            Value v[2] = {a, b};
            return FormatValues(f, v, 2);
        })
        .static_method("Format", [](SN f, const Value& a, const Value& b, const Value& d) {
            Value v[3] = {a, b, d};
            return FormatValues(f, v, 3);
        });
    HostType* st = str.mutable_type();
    const HostType* chars = c.Char->MakeArrayType(1);
    const HostType* strings = c.String->MakeArrayType(1);
    const HostType* objects = c.Object->MakeArrayType(1);
    const HostType* splitOpts = TypeOf<StringSplitOptions>();
    auto S = [](const Value& v) -> const String& { return Str(v); };
    AddP(st, "Format", true, c.String, {{"format", c.String}, {"args", objects}}, [](const Value&, const Value* a) {
        if (a[0].IsNull()) throw ArgumentNullException(String("format"));
        std::vector<Value> items = ArrayItems(a[1], "args");
        return Value(FormatValues(StringOrNull{a[0].AsString(), false}, items.data(), items.size()));
    }, true);
    AddP(st, "Concat", true, c.String, {{"args", objects}}, [](const Value&, const Value* a) {
        std::vector<String> parts;
        for (const Value& v : ArrayItems(a[0], "args")) parts.push_back(TextOf(v));
        return Value(String::Concat(parts));
    }, true);
    AddP(st, "Concat", true, c.String, {{"values", strings}}, [](const Value&, const Value* a) {
        std::vector<String> parts;
        for (const Value& v : ArrayItems(a[0], "values")) parts.push_back(TextOf(v));
        return Value(String::Concat(parts));
    }, true);
    AddP(st, "Split", false, strings, {{"separator", chars}}, [S](const Value& s, const Value* a) {
        return StringArray(S(s).Split(std::u16string_view(CharsOrNone(a[0]))));
    }, true);
    AddP(st, "Split", false, strings, {{"separator", chars}, {"count", c.Int32}}, [S](const Value& s, const Value* a) {
        CheckCount(a[1].AsInt32());
        return StringArray(S(s).Split(std::u16string_view(CharsOrNone(a[0])), a[1].AsInt32()));
    });
    AddP(st, "Split", false, strings, {{"separator", chars}, {"options", splitOpts}}, [S](const Value& s, const Value* a) {
        return StringArray(S(s).Split(std::u16string_view(CharsOrNone(a[0])), StringSplitOptions(a[1].EnumValue())));
    });
    AddP(st, "Split", false, strings, {{"separator", chars}, {"count", c.Int32}, {"options", splitOpts}},
         [S](const Value& s, const Value* a) {
             CheckCount(a[1].AsInt32());
             return StringArray(S(s).Split(std::u16string_view(CharsOrNone(a[0])), a[1].AsInt32(), StringSplitOptions(a[2].EnumValue())));
         });
    AddP(st, "Split", false, strings, {{"separator", strings}, {"options", splitOpts}}, [S](const Value& s, const Value* a) {
        std::vector<String> seps;
        if (!a[0].IsNull())
            for (const Value& v : ArrayItems(a[0], "separator")) seps.push_back(TextOf(v));
        return StringArray(S(s).Split(seps, StringSplitOptions(a[1].EnumValue())));
    });
    AddP(st, "Trim", false, c.String, {{"trimChars", chars}}, [S](const Value& s, const Value* a) {
        return a[0].IsNull() ? Value(S(s).Trim()) : Value(S(s).Trim(std::u16string_view(CharsOf(a[0]))));
    }, true);
    AddP(st, "TrimStart", false, c.String, {{"trimChars", chars}}, [S](const Value& s, const Value* a) {
        auto cs = CharsOf(a[0]);
        return Value(cs.empty() ? S(s).TrimStart() : S(s).TrimStart(std::u16string_view(cs)));
    }, true);
    AddP(st, "TrimEnd", false, c.String, {{"trimChars", chars}}, [S](const Value& s, const Value* a) {
        auto cs = CharsOf(a[0]);
        return Value(cs.empty() ? S(s).TrimEnd() : S(s).TrimEnd(std::u16string_view(cs)));
    }, true);
    AddP(st, "IndexOfAny", false, c.Int32, {{"anyOf", chars}}, [S](const Value& s, const Value* a) {
        if (a[0].IsNull()) throw ArgumentNullException(String("anyOf"));
        return Value(S(s).IndexOfAny(std::u16string_view(CharsOf(a[0]))));
    });
    AddP(st, "IndexOfAny", false, c.Int32, {{"anyOf", chars}, {"startIndex", c.Int32}}, [S](const Value& s, const Value* a) {
        if (a[0].IsNull()) throw ArgumentNullException(String("anyOf"));
        return Value(S(s).IndexOfAny(std::u16string_view(CharsOf(a[0])), a[1].AsInt32()));
    });
    AddP(st, "LastIndexOfAny", false, c.Int32, {{"anyOf", chars}}, [S](const Value& s, const Value* a) {
        if (a[0].IsNull()) throw ArgumentNullException(String("anyOf"));
        return Value(S(s).LastIndexOfAny(std::u16string_view(CharsOf(a[0]))));
    });
    AddP(st, "ToCharArray", false, chars, {}, [S](const Value& s, const Value*) { return CharArray(S(s).View()); });
    AddP(st, "ToCharArray", false, chars, {{"startIndex", c.Int32}, {"length", c.Int32}}, [S](const Value& s, const Value* a) {
        int32_t i = a[0].AsInt32(), n = a[1].AsInt32();
        if (i < 0 || n < 0 || i > S(s).Length() - n) throw ArgumentOutOfRangeException(String("startIndex"));
        return CharArray(S(s).View().substr(i, n));
    });
    AddP(st, "CopyTo", false, c.Void, {{"sourceIndex", c.Int32}, {"destination", chars}, {"destinationIndex", c.Int32}, {"count", c.Int32}},
         [S](const Value& s, const Value* a) {
             auto* dst = a[1].As<ArrayObject>();
             if (!dst) throw ArgumentNullException(String("destination"));
             int32_t si = a[0].AsInt32(), di = a[2].AsInt32(), n = a[3].AsInt32();
             CheckCount(n);
             if (si < 0 || si > S(s).Length() - n) throw ArgumentOutOfRangeException(String("sourceIndex"));
             if (di < 0 || di > dst->Length() - n) throw ArgumentOutOfRangeException(String("destinationIndex"));
             for (int32_t k = 0; k < n; ++k) dst->Set(di + k, Value(S(s)[si + k]));
             return Value();
         });
    AddP(st, "Join", true, c.String, {{"separator", c.String}, {"value", strings}}, [](const Value&, const Value* a) {
        std::vector<String> parts;
        for (const Value& v : ArrayItems(a[1], "value")) parts.push_back(TextOf(v));
        return Value(String::Join(Str(a[0]), parts));
    }, true);
    AddP(st, "Join", true, c.String, {{"separator", c.String}, {"value", strings}, {"startIndex", c.Int32}, {"count", c.Int32}},
         [](const Value&, const Value* a) {
             std::vector<Value> items = ArrayItems(a[1], "value");
             int32_t i = a[2].AsInt32(), n = a[3].AsInt32();
             if (i < 0 || n < 0 || i > static_cast<int32_t>(items.size()) - n) throw ArgumentOutOfRangeException(String("startIndex"));
             std::vector<String> parts;
             for (int32_t k = i; k < i + n; ++k) parts.push_back(TextOf(items[k]));
             return Value(String::Join(Str(a[0]), parts));
         });
    st->AddConstructor(Ps({{"c", c.Char}, {"count", c.Int32}}), [](const Value&, const Value* a) {
        CheckCount(a[1].AsInt32());
        return Value(String::Repeat(a[0].AsChar(), a[1].AsInt32()));
    });
    st->AddConstructor(Ps({{"value", chars}}), [](const Value&, const Value* a) {
        std::u16string u = CharsOrNone(a[0]);
        return Value(String(std::u16string_view(u)));
    });
    st->AddConstructor(Ps({{"value", chars}, {"startIndex", c.Int32}, {"length", c.Int32}}), [](const Value&, const Value* a) {
        std::u16string u = CharsOrNone(a[0]);
        int32_t i = a[1].AsInt32(), n = a[2].AsInt32();
        if (i < 0 || n < 0 || i > static_cast<int32_t>(u.size()) - n) throw ArgumentOutOfRangeException(String("startIndex"));
        return Value(String(std::u16string_view(u).substr(i, n)));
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
    static const float fnan = std::numeric_limits<float>::quiet_NaN();
    static const float fpinf = std::numeric_limits<float>::infinity();
    static const float fninf = -std::numeric_limits<float>::infinity();
    static const float feps = std::numeric_limits<float>::denorm_min();
    extend<float>()
        .static_field("NaN", &fnan)
        .static_field("PositiveInfinity", &fpinf)
        .static_field("NegativeInfinity", &fninf)
        .static_field("Epsilon", &feps)
        .static_method("IsNaN", [](float d) { return d != d; })
        .static_method("IsInfinity", [](float d) { return std::isinf(d); })
        .static_method("IsPositiveInfinity", [](float d) { return std::isinf(d) && d > 0; })
        .static_method("IsNegativeInfinity", [](float d) { return std::isinf(d) && d < 0; });
    extend<double>()
        .static_method("IsPositiveInfinity", [](double d) { return std::isinf(d) && d > 0; })
        .static_method("IsNegativeInfinity", [](double d) { return std::isinf(d) && d < 0; });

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
        .static_method("Parse", [](const String& s) { return Number::ParseChar(s); })
        .static_method("IsNumber", [](char16_t ch) { return Char::IsNumber(ch); })
        .static_method("IsSeparator", [](char16_t ch) { return Char::IsSeparator(ch); })
        .static_method("IsSymbol", [](char16_t ch) { return Char::IsSymbol(ch); })
        .static_method("IsControl", [](char16_t ch) { return Char::IsControl(ch); })
        .static_method("IsSurrogate", [](char16_t ch) { return Char::IsSurrogate(ch); })
        .static_method("IsHighSurrogate", [](char16_t ch) { return Char::IsHighSurrogate(ch); })
        .static_method("IsLowSurrogate", [](char16_t ch) { return Char::IsLowSurrogate(ch); })
        .static_method("ToUpperInvariant", [](char16_t ch) { return Char::ToUpper(ch); })
        .static_method("ToLowerInvariant", [](char16_t ch) { return Char::ToLower(ch); })
        .static_method("ToString", [](char16_t ch) { return String(&ch, 1); })
        .static_method("IsDigit", [](const StringOrNull& s, int32_t i) { return Char::IsDigit(s.Required("s"), i); })
        .static_method("IsLetter", [](const StringOrNull& s, int32_t i) { return Char::IsLetter(s.Required("s"), i); })
        .static_method("IsLetterOrDigit", [](const StringOrNull& s, int32_t i) { return Char::IsLetterOrDigit(s.Required("s"), i); })
        .static_method("IsNumber", [](const StringOrNull& s, int32_t i) { return Char::IsNumber(s.Required("s"), i); })
        .static_method("IsPunctuation", [](const StringOrNull& s, int32_t i) { return Char::IsPunctuation(s.Required("s"), i); })
        .static_method("IsWhiteSpace", [](const StringOrNull& s, int32_t i) { return Char::IsWhiteSpace(s.Required("s"), i); })
        .static_method("GetNumericValue", [](char16_t ch) { return ch >= u'0' && ch <= u'9' ? double(ch - u'0') : -1.0; })
        .method("Equals", [](char16_t a, char16_t b) { return a == b; })
        .method("Equals", [](char16_t a, const Value& o) { return o.Kind() == ValueKind::Char && o.AsChar() == a; })
        .method("GetHashCode", [](char16_t a) { return static_cast<int32_t>(a) | (static_cast<int32_t>(a) << 16); });
    static const char16_t chMax = 0xFFFF, chMin = 0;
    extend<char16_t>().static_field("MaxValue", &chMax).static_field("MinValue", &chMin);
    extend<bool>()
        .method("Equals", [](bool a, bool b) { return a == b; })
        .method("GetHashCode", [](bool a) { return a ? 1 : 0; })
        .static_field("TrueString", []() -> const String* { static const String t("True"); return &t; }())
        .static_field("FalseString", []() -> const String* { static const String f("False"); return &f; }());
    {
        HostType* bt = const_cast<HostType*>(c.Boolean);
        std::vector<ParameterInfo> ps = Ps({{"value", C().String}, {"result", ValueCellType()}});
        ps[1].isOut = true;
        bt->AddMethod(String("TryParse"), true, C().Boolean, ps, [](const Value&, const Value* a) {
            bool out = false;
            bool ok = a[0].IsString() && Number::TryParse(a[0].AsString(), out);
            if (auto* cell = a[1].As<ValueCell>()) cell->value = Value(ok && out);
            return Value(ok);
        });
    }

    RegisterStringMembers();

    bind_enum<MidpointRounding>("System.MidpointRounding")
        .value("ToEven", MidpointRounding::ToEven)
        .value("AwayFromZero", MidpointRounding::AwayFromZero);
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
        .static_method("Abs", [](int8_t v) { return Math::Abs(v); })
        .static_method("Abs", [](int16_t v) { return Math::Abs(v); })
        .static_method("Abs", [](Decimal v) { return v.IsNegative() ? -v : v; })
        .static_method("Max", [](uint8_t a, uint8_t b) { return Math::Max(a, b); })
        .static_method("Max", [](int8_t a, int8_t b) { return Math::Max(a, b); })
        .static_method("Max", [](int16_t a, int16_t b) { return Math::Max(a, b); })
        .static_method("Max", [](uint16_t a, uint16_t b) { return Math::Max(a, b); })
        .static_method("Max", [](uint32_t a, uint32_t b) { return Math::Max(a, b); })
        .static_method("Max", [](uint64_t a, uint64_t b) { return Math::Max(a, b); })
        .static_method("Min", [](uint8_t a, uint8_t b) { return Math::Min(a, b); })
        .static_method("Min", [](int8_t a, int8_t b) { return Math::Min(a, b); })
        .static_method("Min", [](int16_t a, int16_t b) { return Math::Min(a, b); })
        .static_method("Min", [](uint16_t a, uint16_t b) { return Math::Min(a, b); })
        .static_method("Min", [](uint32_t a, uint32_t b) { return Math::Min(a, b); })
        .static_method("Min", [](uint64_t a, uint64_t b) { return Math::Min(a, b); })
        .static_method("Round", [](double v, MidpointRounding m) { return Math::Round(v, m); })
        .static_method("Round", [](double v, int32_t d, MidpointRounding m) { return Math::Round(v, d, m); })
        .static_method("Sign", [](float v) { return Math::Sign(v); })
        .static_method("Sign", [](int64_t v) { return Math::Sign(v); })
        .static_method("Sign", [](int16_t v) { return Math::Sign(v); })
        .static_method("Sign", [](int8_t v) { return Math::Sign(v); })
        .static_method("Log", [](double v, double b) { return Math::Log(v, b); })
        .static_method("Asin", [](double v) { return Math::Asin(v); })
        .static_method("Acos", [](double v) { return Math::Acos(v); })
        .static_method("Atan", [](double v) { return Math::Atan(v); })
        .static_method("Sinh", [](double v) { return std::sinh(v); })
        .static_method("Cosh", [](double v) { return std::cosh(v); })
        .static_method("Tanh", [](double v) { return std::tanh(v); })
        .static_method("IEEERemainder", [](double x, double y) { return Math::IEEERemainder(x, y); })
        .static_method("BigMul", [](int32_t a, int32_t b) { return static_cast<int64_t>(a) * b; })
        .static_field("PI", &Math::PI)
        .static_field("E", &Math::E);
}

}  // namespace gs::detail
