/*
 * Turns JSON text into host values and back, and exposes both directions to scripts as static
 * methods of a registered type. Reading is event driven: the parser calls a handler that keeps a
 * stack of open containers and attaches each value to the innermost one. Writing recurses over the
 * value and appends UTF-16 text to one shared string. Both directions are bounded by kMaxDepth,
 * and malformed text surfaces as FormatException.
 */
#include "platform/reflect/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/clr/Number.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Invoke.h"

namespace gs::Json {

namespace {

// Handler for sax_parse. A callback that returns false stops the parse, with the reason left in
// error. stack_ and keys_ grow and shrink together, so keys_.back() belongs to stack_.back(); an
// array's slot stays unused.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    Value result;
    String error;

    bool null() override { return Put(Value()); }
    bool boolean(bool v) override { return Put(Value(v)); }
    // Integers become double as well, so magnitudes above 2^53 may round: 9007199254740993 reads
    // as 9007199254740992.
    bool number_integer(number_integer_t v) override { return Put(Value(static_cast<double>(v))); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Value(static_cast<double>(v))); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Value(static_cast<double>(v))); }
    bool string(string_t& v) override { return Put(Value(String::FromUtf8(v))); }
    bool binary(binary_t&) override { return Put(Value()); }
    bool start_object(std::size_t) override {
        Ref<DictionaryObject> d = MakeHashtable();
        return Open(Value(d));
    }
    // Parks the name in the slot of the open object; the value that follows, scalar or container,
    // is stored under it by Put.
    bool key(string_t& k) override {
        keys_.back() = Value(String::FromUtf8(k));
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        Ref<ListObject> l = MakeArrayList();
        return Open(Value(l));
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        // nlohmann's text: "[json.exception.parse_error.101] parse error at line 1, column 3: ..."
        std::size_t p = what.find("parse error");
        // Cuts the bracketed exception id in front. Other errors, such as a number too large for a
        // double, lack this phrase and keep their whole text.
        if (p != std::string::npos) what = what.substr(p);
        error = String(("Invalid JSON at byte " + std::to_string(position) + " near '" + token.substr(0, 40) + "': " + what).c_str());
        return false;
    }

private:
    // Attaches a finished scalar or a newly opened container to the innermost open container. With
    // none open, the value is the document's root.
    bool Put(Value v) {
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Value& top = stack_.back();
        if (auto* l = top.As<ListObject>()) l->Add(v);
        else if (auto* d = top.As<DictionaryObject>()) d->Set(keys_.back(), v);   // a repeated key keeps the last value
        return true;
    }
    bool Open(Value container) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth) {
            error = String(("Invalid JSON: nesting deeper than " + std::to_string(kMaxDepth)).c_str());
            return false;
        }
        // Must come before the push: Put attaches to the top of the stack, which is still the
        // parent here. The parent and the stack then refer to the same container, so children
        // added later show up in both.
        Put(container);
        stack_.push_back(std::move(container));
        keys_.emplace_back();
        return true;
    }
    // Nothing is stored here, since Open has already attached the container to its parent or to
    // result.
    bool Close() {
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }
    std::vector<Value> stack_;
    std::vector<Value> keys_;
};

void Quote(std::u16string& out, std::u16string_view s) {
    out += u'"';
    for (char16_t c : s) {
        switch (c) {
            case u'"': out += u"\\\""; break;
            case u'\\': out += u"\\\\"; break;
            case u'\b': out += u"\\b"; break;
            case u'\f': out += u"\\f"; break;
            case u'\n': out += u"\\n"; break;
            case u'\r': out += u"\\r"; break;
            case u'\t': out += u"\\t"; break;
            default:
                if (c < 0x20) {
                    static const char16_t hex[] = u"0123456789abcdef";
                    out += u"\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += c;
                }
        }
    }
    out += u'"';
}

void Write(std::u16string& out, const Value& v, int depth);

void WriteNumber(std::u16string& out, double d) {
    if (!std::isfinite(d)) {
        out += u"null";   // JSON has no NaN or infinities
        return;
    }
    // The R format asks for text that reads back as the same double, which the default 15 digits
    // cannot promise.
    out += Number::ToString(d, u"R").View();
}

template <class Items>
void WriteArray(std::u16string& out, const Items& items, int depth) {
    out += u'[';
    bool first = true;
    for (const Value& i : items) {
        if (!first) out += u',';
        first = false;
        Write(out, i, depth + 1);
    }
    out += u']';
}

// JSON names must be strings, so another key is written as its text: the integer 1 becomes "1".
void WriteKey(std::u16string& out, const Value& k) { Quote(out, k.IsString() ? k.AsString().View() : k.ToString().View()); }

// The root has depth 0 and each container adds one. With a limit of 512, the innermost container
// Parse accepts sits at depth 511 and its scalars at 512, so parsed nesting can be written again.
// A collection holding itself ends in the exception instead of exhausting the stack.
void Write(std::u16string& out, const Value& v, int depth) {
    if (depth > kMaxDepth) throw InvalidOperationException(String("JSON writer: structure nested too deeply (a collection containing itself?)"));
    switch (v.Kind()) {
        case ValueKind::Null: out += u"null"; return;
        case ValueKind::Bool: out += v.AsBool() ? u"true" : u"false"; return;
        case ValueKind::Char: Quote(out, std::u16string_view(&static_cast<const char16_t&>(v.AsChar()), 1)); return;
        case ValueKind::Single: WriteNumber(out, v.AsSingle()); return;
        case ValueKind::Double: WriteNumber(out, v.AsDouble()); return;
        case ValueKind::String: Quote(out, v.AsString().View()); return;
        case ValueKind::Enum:
        case ValueKind::Decimal:
        case ValueKind::SByte:
        case ValueKind::Byte:
        case ValueKind::Int16:
        case ValueKind::UInt16:
        case ValueKind::Int32:
        case ValueKind::UInt32:
        case ValueKind::Int64:
        case ValueKind::UInt64:
            // An enum is written as its number, not its name.
            if (v.IsEnum()) out += Value(v.EnumValue()).ToString().View();
            else out += v.ToString().View();
            return;
        case ValueKind::Object: break;
    }
    if (auto* d = v.As<DictionaryObject>()) {
        out += u'{';
        bool first = true;
        d->ForEach([&](const Value& k, const Value& val) {
            if (!first) out += u',';
            first = false;
            WriteKey(out, k);
            out += u':';
            Write(out, val, depth + 1);
        });
        out += u'}';
        return;
    }
    if (auto* s = v.As<SortedDictionaryObject>()) {
        out += u'{';
        std::vector<Value> keys = s->Keys(), vals = s->Values();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i) out += u',';
            WriteKey(out, keys[i]);
            out += u':';
            Write(out, vals[i], depth + 1);
        }
        out += u'}';
        return;
    }
    if (auto* l = v.As<ListObject>()) {
        WriteArray(out, l->Items(), depth);
        return;
    }
    if (auto* a = v.As<ArrayObject>()) {
        std::vector<Value> items;
        // The rank test is part of the loop condition, so an array of any other rank adds no items
        // and comes out as [].
        for (int32_t i = 0; i < a->Length() && a->Rank() == 1; ++i) items.push_back(a->Get(i));
        WriteArray(out, items, depth);
        return;
    }
    Quote(out, v.ToString().View());
}

}  // namespace

Value Parse(std::string_view utf8) {
    Builder b;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(utf8, &b);
    } catch (const nlohmann::json::exception& e) {
        throw FormatException(String((std::string("Invalid JSON: ") + e.what()).c_str()));
    }
    // A false result means a callback refused to go on; error then says whether syntax or nesting
    // was the cause.
    if (!ok) throw FormatException(b.error.IsEmpty() ? String("Invalid JSON") : b.error);
    return b.result;
}

Value Parse(const String& text) { return Parse(text.ToUtf8()); }

String Serialize(const Value& v) {
    std::u16string out;
    Write(out, v, 0);
    return String(std::u16string_view(out));
}

}  // namespace gs::Json

namespace gs::detail {

void RegisterJsonType() {
    const CoreTypeSet& c = CoreTypes();
    HostType* t = HostType::Create(String("JsonCodec"), String(), TypeFlags::Static | TypeFlags::Sealed | TypeFlags::Abstract, c.Object);
    ParameterInfo text;
    text.name = String("json");
    text.type = c.String;
    t->AddMethod(String("Decode"), true, c.Object, {text}, [](const Value&, const Value* a) {
        // Null text decodes to null without reaching the parser, whereas Encode turns a null value
        // into the text null.
        if (a[0].IsNull()) return Value();
        return Json::Parse(a[0].AsString());
    });
    ParameterInfo obj;
    obj.name = String("obj");
    obj.type = c.Object;
    t->AddMethod(String("Encode"), true, c.String, {obj}, [](const Value&, const Value* a) { return Value(Json::Serialize(a[0])); });
    HostType::Register(t);
}

}  // namespace gs::detail
