// Layout (little-endian): "GSOB", version 1, then one value. A value is a tag byte and its body:
//   0 null | 1 bool u8 | 2 char u16 | 3..12 sbyte byte int16 uint16 int32 uint32 int64 uint64 single double
//   13 decimal: lo, mid, hi, flags u32 | 14 string u32 count + UTF-16 units | 15 DateTime i64 ticks + u8 kind
//   16 TimeSpan i64 ticks | 17 reference u32 (an array or collection read before: shared and cyclic)
//   18 array: element type, u8 rank, i32 lengths, elements (byte[]: the raw bytes)
//   19 List / ArrayList: u8 arrayList, [element type], i32 count, values
//   20 Dictionary / Hashtable: u8 hashtable, [key type, value type], i32 count, key and value pairs
//   21 SortedDictionary: key type, value type, i32 count, pairs
// Types are one byte: 0 object, 1 bool, 2 char, 3..12 the numbers, 13 decimal, 14 string, 15 DateTime, 16 TimeSpan.
#include "core/ObjectBytes.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/clr/DateTime.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/HostType.h"

namespace gs::objectbytes {

namespace {

// Turns a value tree into a self-describing byte stream and back. Write puts down the header and
// then lets a Writer recurse through the value; Read hands the bytes to a Reader, which checks the
// header, rebuilds the value and insists that the input ends there. Both sides number arrays and
// collections in the order they are first met, before their contents, so a repeated or cyclic
// object becomes a short reference. That shared numbering, the tags and the type codes must stay
// in step between the two classes. Unsupported values and malformed input end in a
// SerializationException.
constexpr uint8_t kMagic[4] = {'G', 'S', 'O', 'B'};
constexpr uint8_t kVersion = 1;
// The outermost value has depth 0, so depth 512 is still accepted and 513 is refused. Writer and
// Reader share the limit, which bounds the recursion on the stack.
constexpr int kMaxDepth = 512;

// The position in this list is the number in the stream, from TNull at 0 to TSorted at 21.
// Inserting or reordering a tag would change the meaning of existing data; a new one belongs at
// the end.
enum Tag : uint8_t {
    TNull = 0, TBool, TChar, TSByte, TByte, TInt16, TUInt16, TInt32, TUInt32, TInt64, TUInt64, TSingle, TDouble,
    TDecimal, TString, TDateTime, TTimeSpan, TRef, TArray, TList, TDict, TSorted,
};

// Being noreturn lets callers such as the default case of Reader::Value_ end without returning a
// value.
[[noreturn]] void Fail(const std::string& what, size_t offset) {
    throw SerializationException(String::FromUtf8(what + " at offset " + std::to_string(offset)));
}

// Codes 1 to 16 equal the tags of the same types, but 0 means object here and null as a tag. An
// unknown code gives null, which Reader::Type turns into an error.
const HostType* TypeForCode(uint8_t code) {
    const auto& c = CoreTypes();
    switch (code) {
        case 0: return c.Object;
        case 1: return c.Boolean;
        case 2: return c.Char;
        case 3: return c.SByte;
        case 4: return c.Byte;
        case 5: return c.Int16;
        case 6: return c.UInt16;
        case 7: return c.Int32;
        case 8: return c.UInt32;
        case 9: return c.Int64;
        case 10: return c.UInt64;
        case 11: return c.Single;
        case 12: return c.Double;
        case 13: return c.Decimal;
        case 14: return c.String;
        case 15: return TypeOf<DateTime>();
        case 16: return TypeOf<TimeSpan>();
        default: return nullptr;
    }
}

// Searches TypeForCode instead of keeping a second table, so the two directions cannot drift
// apart. A new code needs the loop's upper bound raised as well. The result is -1 for a type
// without a code.
int CodeForType(const HostType* t) {
    for (uint8_t code = 0; code <= 16; ++code)
        if (TypeForCode(code) == t) return code;
    return -1;
}

// Appends to one buffer while recursing. Value_ handles scalars itself and passes objects to Obj,
// which calls Value_ again for the contents at depth + 1. An exception leaves a partial buffer
// behind, which Write discards with its local Writer.
class Writer {
public:
    std::vector<uint8_t> out;

    void Value_(const Value& v, int depth) {
        if (depth > kMaxDepth) throw SerializationException(String("ObjectToBytes: nesting deeper than 512"));
        switch (v.Kind()) {
            case ValueKind::Null: return U8(TNull);
            case ValueKind::Bool: U8(TBool); return U8(v.AsBool() ? 1 : 0);
            case ValueKind::Char: U8(TChar); return Raw<uint16_t>(v.AsChar());
            case ValueKind::SByte: U8(TSByte); return Raw<int8_t>(static_cast<int8_t>(v.AsInt64()));
            case ValueKind::Byte: U8(TByte); return Raw<uint8_t>(static_cast<uint8_t>(v.AsUInt64()));
            case ValueKind::Int16: U8(TInt16); return Raw<int16_t>(static_cast<int16_t>(v.AsInt64()));
            case ValueKind::UInt16: U8(TUInt16); return Raw<uint16_t>(static_cast<uint16_t>(v.AsUInt64()));
            case ValueKind::Int32: U8(TInt32); return Raw<int32_t>(static_cast<int32_t>(v.AsInt64()));
            case ValueKind::UInt32: U8(TUInt32); return Raw<uint32_t>(static_cast<uint32_t>(v.AsUInt64()));
            case ValueKind::Int64: U8(TInt64); return Raw<int64_t>(v.AsInt64());
            case ValueKind::UInt64: U8(TUInt64); return Raw<uint64_t>(v.AsUInt64());
            case ValueKind::Single: U8(TSingle); return Raw<float>(v.AsSingle());
            case ValueKind::Double: U8(TDouble); return Raw<double>(v.AsDouble());
            case ValueKind::Decimal: {
                U8(TDecimal);
                // The four words go out in the order lo, mid, hi, flags, the order in which the
                // Reader passes them to TryFromBits.
                for (int32_t word : v.AsDecimal().GetBits()) Raw<int32_t>(word);
                return;
            }
            case ValueKind::String: U8(TString); return Str(v.AsString());
            // The depth is passed on unchanged because the object is this same value; its contents
            // are what count as one level deeper.
            case ValueKind::Object: return Obj(v, depth);
            default: break;
        }
        throw SerializationException(String("ObjectToBytes: a value of kind ") + String(ValueKindName(v.Kind())) +
                                     String(" cannot be written"));
    }

private:
    void U8(uint8_t b) { out.push_back(b); }
    template <class T>
    void Raw(T v) {
        // Copies the value's memory as it is, so the host's byte order must be the little-endian
        // one of the layout: int32 258 becomes 02 01 00 00.
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.insert(out.end(), b, b + sizeof(T));
    }
    void Str(const String& s) {
        // The count is in UTF-16 units, not bytes: "AB" is written as 2 followed by four bytes.
        Raw<uint32_t>(static_cast<uint32_t>(s.Length()));
        for (char16_t c : s.View()) Raw<uint16_t>(c);
    }
    void TypeCode(const HostType* t) {
        const int code = CodeForType(t);
        if (code < 0)
            throw SerializationException(String("ObjectToBytes: element type ") + (t ? t->FullName() : String("?")) +
                                         String(" cannot be written"));
        U8(static_cast<uint8_t>(code));
    }
    // True (and the reference written) when the object was written before.
    bool Seen(const Object* o) {
        // The size is taken before the insertion, so the first object gets 0, the next 1, and so
        // on. If the address is already present, emplace changes nothing and yields the earlier
        // id. A list that contains itself is thus written as list 0 holding a reference to 0, and
        // the recursion stops there.
        auto [it, added] = ids_.emplace(o, static_cast<uint32_t>(ids_.size()));
        if (added) return false;
        U8(TRef);
        Raw<uint32_t>(it->second);
        return true;
    }
    void Obj(const Value& v, int depth) {
        Object* o = v.AsObject();
        // Boxed dates and time spans are written in full at each occurrence and take no id.
        // Passing them through Seen would shift the ids of later objects, since the Reader does
        // not register them. A null pointer fails all these casts and reaches the exception at the
        // end.
        if (auto* dt = dynamic_cast<Boxed<DateTime>*>(o)) {
            U8(TDateTime);
            Raw<int64_t>(dt->value.Ticks());
            return U8(static_cast<uint8_t>(dt->value.Kind()));
        }
        if (auto* ts = dynamic_cast<Boxed<TimeSpan>*>(o)) {
            U8(TTimeSpan);
            return Raw<int64_t>(ts->value.Ticks());
        }
        if (auto* a = dynamic_cast<ArrayObject*>(o)) {
            // Seen must run before the contents are written, both to break cycles and to give the
            // container a lower id than anything inside it.
            if (Seen(o)) return;
            U8(TArray);
            TypeCode(a->ElementType());
            U8(static_cast<uint8_t>(a->Rank()));
            for (int32_t d = 0; d < a->Rank(); ++d) Raw<int32_t>(a->GetLength(d));
            // Raw bytes carry no tag per element. The Reader expects this form for rank 1 with
            // element type byte, so both sides must choose it for the same arrays.
            if (a->IsBytes()) {
                out.insert(out.end(), a->Bytes().begin(), a->Bytes().end());
                return;
            }
            if (a->Rank() == 1) {
                for (int32_t i = 0; i < a->Length(); ++i) Value_(a->Get(i), depth + 1);
            } else {
                // Rows come first, then columns: a 2 by 3 array writes (0,0), (0,1), (0,2), (1,0),
                // (1,1), (1,2). The Reader fills its array in the same order.
                for (int32_t i = 0; i < a->GetLength(0); ++i)
                    for (int32_t j = 0; j < a->GetLength(1); ++j) {
                        const int32_t idx[2] = {i, j};
                        Value_(a->Get(std::span<const int32_t>(idx, 2)), depth + 1);
                    }
            }
            return;
        }
        if (auto* l = dynamic_cast<ListObject*>(o)) {
            if (Seen(o)) return;
            U8(TList);
            // An ArrayList is marked by the flag alone and has no type byte after it; the Reader
            // skips the type on the same condition.
            const bool arrayList = l->GetType() == ArrayListType();
            U8(arrayList ? 1 : 0);
            if (!arrayList) TypeCode(l->ElementType());
            Raw<int32_t>(l->Count());
            for (const auto& item : l->Items()) Value_(item, depth + 1);
            return;
        }
        if (auto* d = dynamic_cast<DictionaryObject*>(o)) {
            if (Seen(o)) return;
            U8(TDict);
            U8(d->IsHashtable() ? 1 : 0);
            if (!d->IsHashtable()) {
                TypeCode(d->KeyType());
                TypeCode(d->ValueType());
            }
            // The count is of pairs, not of values, and the Reader relies on it matching what
            // ForEach visits.
            Raw<int32_t>(d->Count());
            d->ForEach([&](const Value& k, const Value& val) {
                Value_(k, depth + 1);
                Value_(val, depth + 1);
            });
            return;
        }
        if (auto* s = dynamic_cast<SortedDictionaryObject*>(o)) {
            if (Seen(o)) return;
            U8(TSorted);
            TypeCode(s->KeyType());
            TypeCode(s->ValueType());
            Raw<int32_t>(s->Count());
            // Keys and values are fetched as two sequences and paired by index, so both must come
            // in the same order.
            const auto keys = s->Keys();
            const auto values = s->Values();
            for (size_t i = 0; i < keys.size(); ++i) {
                Value_(keys[i], depth + 1);
                Value_(values[i], depth + 1);
            }
            return;
        }
        const HostType* t = o ? o->GetType() : nullptr;
        throw SerializationException(String("ObjectToBytes: type ") + (t ? t->FullName() : String("?")) +
                                     String(" is not serializable"));
    }

    // Keyed by address, so identity decides and not equality: two equal lists are written twice,
    // one list reached twice is written once.
    std::unordered_map<const Object*, uint32_t> ids_;
};

// Walks the input with a single position and reads values recursively. It holds a reference to the
// bytes, which must outlive it. One instance serves one Read, because the registered objects are
// not cleared between calls.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : in_(b) {}

    Value Read() {
        // Five bytes are the magic and the version; testing the size first keeps memcmp and in_[4]
        // inside the input.
        if (in_.size() < 5 || std::memcmp(in_.data(), kMagic, 4) != 0) Fail("BytesToObject: not an object stream", 0);
        if (in_[4] != kVersion) Fail("BytesToObject: unknown version " + std::to_string(in_[4]), 4);
        pos_ = 5;
        Value v = Value_(0);
        // The stream holds exactly one value, so leftover bytes mean the input is not what Write
        // produced.
        if (pos_ != in_.size()) Fail("BytesToObject: trailing bytes", pos_);
        return v;
    }

private:
    // Cannot wrap below zero, because pos_ moves forward after a check against what is left.
    size_t Left() const { return in_.size() - pos_; }
    void Need(size_t n) {
        // Compares with the remainder rather than adding n to pos_, which could overflow for a
        // large n.
        if (Left() < n) Fail("BytesToObject: truncated", pos_);
    }
    uint8_t U8() {
        Need(1);
        return in_[pos_++];
    }
    template <class T>
    T Raw() {
        Need(sizeof(T));
        T v;
        // memcpy is used because values sit at arbitrary offsets and may not be aligned for T.
        std::memcpy(&v, in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    // A count of items each at least `minBytes` long, checked against what is left.
    int32_t Count(size_t minBytes) {
        const size_t at = pos_;
        const int32_t n = Raw<int32_t>();
        // Rejects an impossible count before looping over it: 1000 pairs of at least 2 bytes need
        // 2000 bytes, so with 10 left this fails at once. The product is computed in 64 bits.
        if (n < 0 || static_cast<uint64_t>(n) * minBytes > Left()) Fail("BytesToObject: count past the input", at);
        return n;
    }
    const HostType* Type() {
        const size_t at = pos_;
        const HostType* t = TypeForCode(U8());
        if (!t) Fail("BytesToObject: unknown type code", at);
        return t;
    }
    // An object's index here is its reference id, so calls must follow the order in which
    // Writer::Seen hands out ids: a container before its contents.
    void Register(const Value& v) { objects_.push_back(v); }

    Value Value_(int depth) {
        // Remembered before the tag is consumed, so that errors point at the start of the value.
        const size_t at = pos_;
        if (depth > kMaxDepth) Fail("BytesToObject: nesting deeper than 512", at);
        const uint8_t tag = U8();
        switch (tag) {
            case TNull: return Value();
            case TBool: {
                const uint8_t b = U8();
                if (b > 1) Fail("BytesToObject: bad bool", at + 1);
                return Value(b == 1);
            }
            case TChar: return Value(static_cast<char16_t>(Raw<uint16_t>()));
            case TSByte: return Value(Raw<int8_t>());
            case TByte: return Value(Raw<uint8_t>());
            case TInt16: return Value(Raw<int16_t>());
            case TUInt16: return Value(Raw<uint16_t>());
            case TInt32: return Value(Raw<int32_t>());
            case TUInt32: return Value(Raw<uint32_t>());
            case TInt64: return Value(Raw<int64_t>());
            case TUInt64: return Value(Raw<uint64_t>());
            case TSingle: return Value(Raw<float>());
            case TDouble: return Value(Raw<double>());
            case TDecimal: {
                uint32_t w[4];
                for (auto& x : w) x = Raw<uint32_t>();
                Decimal d;
                if (!Decimal::TryFromBits(w[0], w[1], w[2], w[3], d)) Fail("BytesToObject: bad decimal", at + 1);
                return Value(d);
            }
            case TString: {
                const size_t cat = pos_;
                const uint32_t n = Raw<uint32_t>();
                // The product is widened to 64 bits; in 32 bits a count of 0x80000000 would double
                // to 0 and pass. The check also precedes the allocation of the string.
                if (static_cast<uint64_t>(n) * 2 > Left()) Fail("BytesToObject: count past the input", cat);
                std::u16string s(n, u'\0');
                for (uint32_t i = 0; i < n; ++i) s[i] = static_cast<char16_t>(Raw<uint16_t>());
                return Value(String(s.data(), s.size()));
            }
            case TDateTime: {
                const int64_t ticks = Raw<int64_t>();
                const uint8_t kind = U8();
                // The range is checked before the DateTime is built from these numbers.
                if (ticks < 0 || ticks > DateTime::MaxTicks || kind > 2) Fail("BytesToObject: bad DateTime", at + 1);
                return Value(Ref<Object>(new Boxed<DateTime>(DateTime(ticks, static_cast<DateTimeKind>(kind)))));
            }
            case TTimeSpan: return Value(Ref<Object>(new Boxed<TimeSpan>(TimeSpan::FromTicks(Raw<int64_t>()))));
            case TRef: {
                const uint32_t id = Raw<uint32_t>();
                // References point backwards only. A container still being filled is already
                // registered, so its own contents may refer to it.
                if (id >= objects_.size()) Fail("BytesToObject: reference to nothing read", at);
                return objects_[id];
            }
            case TArray: return Array(depth, at);
            case TList: return List(depth);
            case TDict: return Dict(depth);
            case TSorted: return Sorted(depth);
            default: Fail("BytesToObject: unknown tag " + std::to_string(tag), at);
        }
    }

    Value Array(int depth, size_t at) {
        const HostType* element = Type();
        const uint8_t rank = U8();
        if (rank != 1 && rank != 2) Fail("BytesToObject: bad array rank", pos_ - 1);
        std::vector<int32_t> lengths;
        uint64_t total = 1;
        for (uint8_t d = 0; d < rank; ++d) {
            const size_t lat = pos_;
            const int32_t n = Raw<int32_t>();
            if (n < 0) Fail("BytesToObject: negative array length", lat);
            lengths.push_back(n);
            total *= static_cast<uint64_t>(n);
            // An element takes at least one byte, so the product is held against the remaining
            // input before the array is allocated. Testing after each length also keeps the
            // product small before the next multiplication.
            if (total > Left()) Fail("BytesToObject: count past the input", lat);
        }
        // Raw bytes contain no nested values, so registering after the copy still gives the array
        // the right id.
        if (element == CoreTypes().Byte && rank == 1) {
            Need(static_cast<size_t>(total));
            auto a = ArrayObject::FromBytes(in_.data() + pos_, static_cast<size_t>(total));
            pos_ += static_cast<size_t>(total);
            Value v(a);
            Register(v);
            return v;
        }
        Ref<ArrayObject> a(new ArrayObject(element, lengths));
        Value v(a);
        // Registration comes before the elements, so that an element can refer back to this array
        // and nested containers get higher ids.
        Register(v);
        try {
            if (rank == 1) {
                for (int32_t i = 0; i < lengths[0]; ++i) a->Set(i, Value_(depth + 1));
            } else {
                for (int32_t i = 0; i < lengths[0]; ++i)
                    for (int32_t j = 0; j < lengths[1]; ++j) {
                        const int32_t idx[2] = {i, j};
                        a->Set(std::span<const int32_t>(idx, 2), Value_(depth + 1));
                    }
            }
        } catch (const SerializationException&) {
            // An error from a nested value already names its own offset and passes through
            // unchanged. Other exceptions, such as a refused element, are reported below at the
            // array's tag.
            throw;
        } catch (const Exception& e) {
            Fail("BytesToObject: array element of the wrong type (" + e.Message().ToUtf8() + ")", at);
        }
        return v;
    }

    Value List(int depth) {
        // The tag has just been read, so one byte back is where this value starts.
        const size_t at = pos_ - 1;
        const bool arrayList = U8() != 0;
        // Type() runs only for a typed list, as the Writer leaves the code out for an ArrayList.
        const HostType* type = arrayList ? ArrayListType() : ListType(Type());
        const int32_t n = Count(1);
        Ref<ListObject> l(new ListObject(type));
        Value v(l);
        Register(v);
        try {
            for (int32_t i = 0; i < n; ++i) l->Add(Value_(depth + 1));
        } catch (const SerializationException&) {
            throw;
        } catch (const Exception& e) {
            Fail("BytesToObject: list item of the wrong type (" + e.Message().ToUtf8() + ")", at);
        }
        return v;
    }

    Value Dict(int depth) {
        const size_t at = pos_ - 1;
        const bool hashtable = U8() != 0;
        const HostType* type = HashtableType();
        if (!hashtable) {
            // The key type is read in its own statement because C++ does not fix the order in
            // which arguments are evaluated; two Type() calls in one argument list could swap key
            // and value.
            const HostType* k = Type();
            type = DictionaryType(k, Type());
        }
        return Pairs(Ref<DictionaryObject>(new DictionaryObject(type)), depth, at);
    }

    Value Sorted(int depth) {
        const size_t at = pos_ - 1;
        const HostType* k = Type();
        const HostType* type = SortedDictionaryType(k, Type());
        return Pairs(Ref<SortedDictionaryObject>(new SortedDictionaryObject(type)), depth, at);
    }

    // The count and key-value pairs of a dictionary registered before its entries.
    template <class D>
    Value Pairs(Ref<D> d, int depth, size_t at) {
        // A pair takes at least two bytes, one tag for the key and one for the value.
        const int32_t n = Count(2);
        Value v(d);
        Register(v);
        try {
            for (int32_t i = 0; i < n; ++i) {
                // Read separately from the value for the same reason as the types: within one
                // call, the value could be read first.
                Value key = Value_(depth + 1);
                d->Add(key, Value_(depth + 1));
            }
        } catch (const SerializationException&) {
            throw;
        } catch (const Exception& e) {
            Fail("BytesToObject: bad dictionary entry (" + e.Message().ToUtf8() + ")", at);
        }
        return v;
    }

    const std::vector<uint8_t>& in_;
    size_t pos_ = 0;
    // Holds the containers in id order and keeps them available to later references while reading.
    std::vector<Value> objects_;
};

}  // namespace

// The header must be in the buffer before the first value, since the Writer does not add it
// itself.
std::vector<uint8_t> Write(const Value& v) {
    Writer w;
    w.out.assign(kMagic, kMagic + 4);
    w.out.push_back(kVersion);
    w.Value_(v, 0);
    // A member of a local is not moved implicitly on return, so without std::move the whole buffer
    // would be copied.
    return std::move(w.out);
}

Value Read(const std::vector<uint8_t>& bytes) { return Reader(bytes).Read(); }

}  // namespace gs::objectbytes
