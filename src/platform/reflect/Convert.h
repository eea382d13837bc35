#pragma once
// The platform's general conversion of a boxed value (Convert.ToInt32 and friends):
// null gives zero / false / '\0'; numbers are range-checked (OverflowException); floating
// point and decimals round half to even first; texts are parsed with the invariant culture
// (FormatException); enums convert through their underlying value; bool gives 1 / 0;
// anything else raises InvalidCastException.
#include "platform/reflect/HostType.h"

namespace gs::BoxConvert {

bool ToBoolean(const Value& v);
char16_t ToChar(const Value& v);
int8_t ToSByte(const Value& v);
uint8_t ToByte(const Value& v);
int16_t ToInt16(const Value& v);
uint16_t ToUInt16(const Value& v);
int32_t ToInt32(const Value& v);
uint32_t ToUInt32(const Value& v);
int64_t ToInt64(const Value& v);
uint64_t ToUInt64(const Value& v);
float ToSingle(const Value& v);
double ToDouble(const Value& v);
Decimal ToDecimal(const Value& v);
String ToString(const Value& v);   // null gives the empty text

// Convert.ChangeType: to a primitive, Decimal or String type as above; to an enum type
// through its underlying value; unchanged when already an instance of the target;
// otherwise InvalidCastException (also for null to a value type).
Value ChangeType(const Value& v, const HostType* target);

}  // namespace gs::BoxConvert
