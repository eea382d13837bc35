/*
 * Gives a tagged value its type, text, equality and hash by switching on the kind tag and reading
 * the union member that goes with it. The tag must therefore agree with the stored member before
 * any of these methods runs. Object values hand the work to the object they point to, while number
 * formatting and decimal work go to helper functions. Equality and hashing have to change
 * together, since values that compare equal are expected to hash alike.
 */
#include "platform/reflect/Value.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/reflect/HostType.h"
#include "platform/reflect/NumberText.h"

namespace gs {

const char* ValueKindName(ValueKind kind) noexcept {
    switch (kind) {
        case ValueKind::Null: return "Null";
        case ValueKind::Bool: return "Bool";
        case ValueKind::Char: return "Char";
        case ValueKind::SByte: return "SByte";
        case ValueKind::Byte: return "Byte";
        case ValueKind::Int16: return "Int16";
        case ValueKind::UInt16: return "UInt16";
        case ValueKind::Int32: return "Int32";
        case ValueKind::UInt32: return "UInt32";
        case ValueKind::Int64: return "Int64";
        case ValueKind::UInt64: return "UInt64";
        case ValueKind::Single: return "Single";
        case ValueKind::Double: return "Double";
        case ValueKind::Decimal: return "Decimal";
        case ValueKind::String: return "String";
        case ValueKind::Object: return "Object";
        case ValueKind::Enum: return "Enum";
    }
    // Reached only when the tag holds a number outside the listed kinds.
    return "?";
}

// The kind alone settles the type except for objects, which are asked for theirs, and enums, which
// carry it beside the number. Callers must allow for a null result, which a Null value gives.
const HostType* Value::Type() const noexcept {
    switch (kind_) {
        case ValueKind::Null: return nullptr;
        case ValueKind::Object: return u_.obj->GetType();
        case ValueKind::Enum: return u_.en.type;
        default: return CoreType(kind_);
    }
}

String Value::ToString() const {
    switch (kind_) {
        case ValueKind::Null: return String();
        case ValueKind::Bool: return String(u_.b ? "True" : "False");
        // A single character has no terminator, so the length of 1 is passed explicitly.
        case ValueKind::Char: return String(&u_.c, 1);
        case ValueKind::SByte:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64: return FormatInt64(u_.i64);
        case ValueKind::Byte:
        case ValueKind::UInt16:
        case ValueKind::UInt32:
        case ValueKind::UInt64: return FormatUInt64(u_.u64);
        case ValueKind::Single: return FormatSingle(u_.f);
        case ValueKind::Double: return FormatDouble(u_.d);
        case ValueKind::Decimal: return FormatDecimalBits(u_.dec);
        case ValueKind::String: return u_.str;
        case ValueKind::Object: return u_.obj->ToString();
        case ValueKind::Enum: {
            // An enum without a type, or whose number has no name in that type, falls through to
            // its decimal text.
            if (const String* n = u_.en.type ? u_.en.type->EnumName(u_.en.value) : nullptr) return *n;
            return FormatInt64(u_.en.value);
        }
    }
    return String();
}

// Identity holds only between two objects at the same address or two nulls; two String values give
// false even when their text matches.
bool Value::ReferenceEquals(const Value& o) const noexcept {
    if (kind_ == ValueKind::Object && o.kind_ == ValueKind::Object) return u_.obj == o.u_.obj;
    return kind_ == ValueKind::Null && o.kind_ == ValueKind::Null;
}

bool Value::Equals(const Value& o) const {
    // Runs before the kind check so that an object's own Equals decides, even against a value of
    // another kind.
    if (kind_ == ValueKind::Object) return u_.obj->Equals(o);
    // No numeric conversion takes place: an Int32 5 and an Int64 5 are unequal.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case ValueKind::Null: return true;
        case ValueKind::Bool: return u_.b == o.u_.b;
        case ValueKind::Char: return u_.c == o.u_.c;
        case ValueKind::Single: {
            // The platform's Equals: NaN equals NaN, 0 equals -0.
            if (std::isnan(u_.f)) return std::isnan(o.u_.f);
            return u_.f == o.u_.f;
        }
        case ValueKind::Double: {
            if (std::isnan(u_.d)) return std::isnan(o.u_.d);
            return u_.d == o.u_.d;
        }
        case ValueKind::Decimal: return DecimalBitsEqual(u_.dec, o.u_.dec);
        case ValueKind::String: return u_.str == o.u_.str;
        case ValueKind::Enum: return u_.en.type == o.u_.en.type && u_.en.value == o.u_.en.value;
        default: return u_.u64 == o.u_.u64;   // integers, held widened
    }
}

int32_t Value::GetHashCode() const {
    switch (kind_) {
        case ValueKind::Null: return 0;
        case ValueKind::Bool: return u_.b ? 1 : 0;
        // Repeats the code in both halves: 'A' (0x41) gives 0x00410041.
        case ValueKind::Char: return static_cast<int32_t>(u_.c) | (static_cast<int32_t>(u_.c) << 16);
        case ValueKind::SByte:
        case ValueKind::Byte:
        case ValueKind::Int16:
        case ValueKind::UInt16:
        case ValueKind::Int32:
        case ValueKind::UInt32: return static_cast<int32_t>(u_.i64);
        case ValueKind::Int64:
        // Folds the high half into the low one, so 0x100000000 hashes to 1 rather than 0.
        case ValueKind::UInt64: return static_cast<int32_t>(u_.u64 ^ (u_.u64 >> 32));
        case ValueKind::Single: {
            // Negative zero compares equal to 0.0f and is replaced by it, because Equals treats
            // the two as equal but their sign bits differ.
            float f = u_.f == 0.0f ? 0.0f : u_.f;
            int32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            return bits;
        }
        case ValueKind::Double: {
            double d = u_.d == 0.0 ? 0.0 : u_.d;
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            // For 1.0 the bits are 0x3FF0000000000000, which fold to 0x3FF00000.
            return static_cast<int32_t>(bits ^ (bits >> 32));
        }
        case ValueKind::Decimal: return DecimalBitsHash(u_.dec);
        case ValueKind::String: return static_cast<int32_t>(u_.str.Hash());
        case ValueKind::Object: return u_.obj->GetHashCode();
        case ValueKind::Enum: return static_cast<int32_t>(u_.en.value ^ (u_.en.value >> 32));
    }
    return 0;
}

}  // namespace gs
