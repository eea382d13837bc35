#pragma once
// The self-describing tagged value every script-visible value travels in: null, bool,
// char (UTF-16 unit), the eight integer types, float, double, Decimal, String, enum values
// (type + underlying number) and references to host objects. 24 bytes; primitives and enum
// values never allocate; a copy is a 16-byte copy plus a refcount bump for texts and objects.
// Never unbox by a declared type: ask Kind().
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include <bit>

#include "platform/clr/Decimal.h"
#include "platform/clr/String.h"
#include "platform/reflect/Object.h"

namespace gs {

enum class ValueKind : uint8_t {
    Null,
    Bool,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Decimal,
    String,   // kinds from here on are not trivially copyable
    Object,
    Enum = 0x40,  // trivially copyable; placed apart so range tests below stay simple
};

// "Null", "Bool", "Int32" ...
const char* ValueKindName(ValueKind kind) noexcept;
inline bool IsIntegerKind(ValueKind k) noexcept { return k >= ValueKind::SByte && k <= ValueKind::UInt64; }
inline bool IsNumericKind(ValueKind k) noexcept { return k >= ValueKind::SByte && k <= ValueKind::Decimal; }

// Raw 16-byte payload of the platform decimal (gs::Decimal is trivially copyable, same size).
struct DecimalBits {
    uint64_t lo = 0;
    uint64_t hi = 0;
};
static_assert(sizeof(Decimal) == sizeof(DecimalBits) && std::is_trivially_copyable_v<Decimal>);

class Value {
public:
    Value() noexcept : kind_(ValueKind::Null) { u_.raw = {}; }
    Value(std::nullptr_t) noexcept : Value() {}
    Value(bool v) noexcept : kind_(ValueKind::Bool) { u_.raw = {}; u_.b = v; }
    Value(char16_t v) noexcept : kind_(ValueKind::Char) { u_.raw = {}; u_.c = v; }
    Value(int8_t v) noexcept : kind_(ValueKind::SByte) { u_.raw = {}; u_.i64 = v; }
    Value(uint8_t v) noexcept : kind_(ValueKind::Byte) { u_.raw = {}; u_.u64 = v; }
    Value(int16_t v) noexcept : kind_(ValueKind::Int16) { u_.raw = {}; u_.i64 = v; }
    Value(uint16_t v) noexcept : kind_(ValueKind::UInt16) { u_.raw = {}; u_.u64 = v; }
    Value(int32_t v) noexcept : kind_(ValueKind::Int32) { u_.raw = {}; u_.i64 = v; }
    Value(uint32_t v) noexcept : kind_(ValueKind::UInt32) { u_.raw = {}; u_.u64 = v; }
    Value(int64_t v) noexcept : kind_(ValueKind::Int64) { u_.raw = {}; u_.i64 = v; }
    Value(uint64_t v) noexcept : kind_(ValueKind::UInt64) { u_.raw = {}; u_.u64 = v; }
    template <class T, std::enable_if_t<std::is_same_v<T, long long> && !std::is_same_v<long long, int64_t>, int> = 0>
    Value(T v) noexcept : Value(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_same_v<T, unsigned long long> && !std::is_same_v<unsigned long long, uint64_t>, int> = 0>
    Value(T v) noexcept : Value(static_cast<uint64_t>(v)) {}
    Value(float v) noexcept : kind_(ValueKind::Single) { u_.raw = {}; u_.f = v; }
    Value(double v) noexcept : kind_(ValueKind::Double) { u_.raw = {}; u_.d = v; }
    Value(const String& s) noexcept : kind_(ValueKind::String) { u_.raw = {}; new (&u_.str) String(s); }
    Value(String&& s) noexcept : kind_(ValueKind::String) { u_.raw = {}; new (&u_.str) String(std::move(s)); }
    Value(const char* utf8) : Value(String(utf8)) {}
    Value(const Object* o) noexcept : kind_(o ? ValueKind::Object : ValueKind::Null) {
        u_.raw = {};
        u_.obj = o;
        if (o) o->Retain();
    }
    // A pointer to anything but a host object must not silently become a bool.
    template <class T, std::enable_if_t<!std::is_convertible_v<T*, const Object*>, int> = 0>
    Value(T*) = delete;
    template <class T>
    Value(const Ref<T>& r) noexcept : Value(static_cast<const Object*>(r.Get())) {}
    template <class T>
    Value(Ref<T>&& r) noexcept : kind_(r ? ValueKind::Object : ValueKind::Null) {
        u_.raw = {};
        u_.obj = static_cast<const Object*>(r.Detach());
    }

    Value(const Decimal& d) noexcept : kind_(ValueKind::Decimal) { u_.dec = std::bit_cast<DecimalBits>(d); }
    static Value FromDecimalBits(DecimalBits bits) noexcept {
        Value v;
        v.kind_ = ValueKind::Decimal;
        v.u_.dec = bits;
        return v;
    }
    // An enum value: its enum type and underlying number (sign-extended or zero-extended).
    static Value FromEnum(const HostType* enumType, int64_t underlying) noexcept {
        Value v;
        v.kind_ = ValueKind::Enum;
        v.u_.en.type = enumType;
        v.u_.en.value = underlying;
        return v;
    }

    Value(const Value& o) noexcept : kind_(o.kind_) {
        if (kind_ == ValueKind::String) {
            new (&u_.str) String(o.u_.str);
        } else {
            u_.raw = o.u_.raw;
            if (kind_ == ValueKind::Object) u_.obj->Retain();
        }
    }
    Value(Value&& o) noexcept : kind_(o.kind_) {
        u_.raw = o.u_.raw;   // String and references relocate bitwise
        o.kind_ = ValueKind::Null;
        o.u_.raw = {};
    }
    Value& operator=(const Value& o) noexcept {
        if (this != &o) {
            Value tmp(o);
            Swap(tmp);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            Value tmp(std::move(o));
            Swap(tmp);
        }
        return *this;
    }
    // Becomes the int v; an int stays one in place.
    void SetInt32(int32_t v) noexcept {
        if (kind_ == ValueKind::Int32) {
            u_.i64 = v;
            return;
        }
        Value tmp(v);
        Swap(tmp);
    }
    void Swap(Value& o) noexcept {
        std::swap(kind_, o.kind_);
        std::swap(u_.raw, o.u_.raw);
    }
    ~Value() { ReleasePayload(); }

    ValueKind Kind() const noexcept { return kind_; }
    bool IsNull() const noexcept { return kind_ == ValueKind::Null; }
    // Null, or a reference to an engine object that was destroyed.
    bool IsNone() const noexcept { return kind_ == ValueKind::Null || (kind_ == ValueKind::Object && u_.obj->IsDestroyed()); }
    bool IsObject() const noexcept { return kind_ == ValueKind::Object; }
    bool IsString() const noexcept { return kind_ == ValueKind::String; }
    bool IsEnum() const noexcept { return kind_ == ValueKind::Enum; }
    bool IsNumeric() const noexcept { return IsNumericKind(kind_); }
    bool IsInteger() const noexcept { return IsIntegerKind(kind_); }

    // Unchecked reads: the caller has tested Kind(). For integers and enums the payload is
    // held widened, so AsInt64/AsUInt64 are valid for every integer kind and enums.
    bool AsBool() const noexcept { return u_.b; }
    char16_t AsChar() const noexcept { return u_.c; }
    int64_t AsInt64() const noexcept { return kind_ == ValueKind::Enum ? u_.en.value : u_.i64; }
    uint64_t AsUInt64() const noexcept { return u_.u64; }
    int32_t AsInt32() const noexcept { return static_cast<int32_t>(u_.i64); }
    float AsSingle() const noexcept { return u_.f; }
    double AsDouble() const noexcept { return u_.d; }
    DecimalBits AsDecimalBits() const noexcept { return u_.dec; }
    Decimal AsDecimal() const noexcept { return std::bit_cast<Decimal>(u_.dec); }
    const String& AsString() const noexcept { return u_.str; }
    Object* AsObject() const noexcept { return kind_ == ValueKind::Object ? const_cast<Object*>(u_.obj) : nullptr; }
    const HostType* EnumType() const noexcept { return kind_ == ValueKind::Enum ? u_.en.type : nullptr; }
    int64_t EnumValue() const noexcept { return u_.en.value; }

    // Checked reference read: the object when it is of (or derives from) C++ class T, else null.
    template <class T>
    T* As() const noexcept { return kind_ == ValueKind::Object ? dynamic_cast<T*>(const_cast<Object*>(u_.obj)) : nullptr; }

    // The run-time type: the core type of a primitive kind, the enum type, the object's
    // GetType(); null for Null.
    const HostType* Type() const noexcept;

    // The platform's text of the value ("True", "0.333333333333333", "1E+20", enum names...).
    String ToString() const;
    // The platform's virtual Equals: same type and same value for primitives, Equals of objects.
    bool Equals(const Value& other) const;
    int32_t GetHashCode() const;
    bool ReferenceEquals(const Value& other) const noexcept;

private:
    void ReleasePayload() noexcept {
        if (kind_ == ValueKind::Object) u_.obj->Release();
        else if (kind_ == ValueKind::String) u_.str.~String();
    }

    struct Raw {
        uint64_t a = 0, b = 0;
    };
    struct EnumPayload {
        const HostType* type;
        int64_t value;
    };
    union Payload {
        Payload() noexcept : raw() {}
        ~Payload() {}
        Raw raw;
        bool b;
        char16_t c;
        int64_t i64;
        uint64_t u64;
        float f;
        double d;
        DecimalBits dec;
        String str;
        const Object* obj;
        EnumPayload en;
    };

    ValueKind kind_;
    Payload u_;
};

static_assert(sizeof(String) == sizeof(void*), "Value relies on String being one pointer");
static_assert(sizeof(Value) == 24, "Value must stay 24 bytes");

inline void RefVisitor::Visit(const Value& held) {
    if (Object* o = held.AsObject()) Visit(static_cast<const Object*>(o));
}

// Also take a bare String as a text key, so a table keyed by Value is searched by text
// without making a Value (and a refcount round trip) for it.
struct ValueHash {
    using is_transparent = void;
    std::size_t operator()(const Value& v) const { return static_cast<std::size_t>(static_cast<uint32_t>(v.GetHashCode())); }
    std::size_t operator()(const String& s) const noexcept {
        return static_cast<std::size_t>(static_cast<uint32_t>(static_cast<int32_t>(s.Hash())));
    }
};
struct ValueEq {
    using is_transparent = void;
    bool operator()(const Value& a, const Value& b) const { return a.Equals(b); }
    bool operator()(const String& a, const Value& b) const noexcept { return b.IsString() && b.AsString() == a; }
    bool operator()(const Value& a, const String& b) const noexcept { return a.IsString() && a.AsString() == b; }
};

}  // namespace gs
