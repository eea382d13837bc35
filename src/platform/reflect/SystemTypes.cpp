// Host types of the standard library beyond the core ones: Thread, DateTime, TimeSpan,
// DayOfWeek, Buffer, FileStream with FileMode/FileAccess.
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/clr/DateTime.h"
#include "platform/clr/Thread.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/SystemTypes.h"

namespace gs {

namespace {

// CurrentThread is the one way bound here to obtain a thread object; no constructor or factory is
// registered. IsAlive and IsThreadPoolThread answer with constants, and SpinWait returns at once
// without waiting.
void RegisterThread() {
    bind<ThreadObject>("System.Threading.Thread")
        .static_method("Sleep", [](int32_t ms) { Thread::Sleep(ms); })
        .static_method("Sleep", [](TimeSpan t) {
            // Integer division drops the fraction towards zero, so a span of 1.9 ms sleeps as 1
            // and one of -1.9 ms passes the check below as -1.
            int64_t ms = t.Ticks() / TimeSpan::TicksPerMillisecond;
            // The bounds are tested while the value is still 64-bit, so the narrowing cast to
            // int32_t below can't change it.
            if (ms < -1 || ms > INT32_MAX)
                throw ArgumentOutOfRangeException(String("timeout"), String("Number must be either non-negative and less than or equal to Int32.MaxValue or -1."));
            Thread::Sleep(static_cast<int32_t>(ms));
        })
        .static_method("SpinWait", [](int32_t) {})
        .static_property("CurrentThread", [] { return ThreadObject::Current(); })
        .property("ManagedThreadId", [](ThreadObject& t) { return t.id; })
        .property("Name", [](ThreadObject& t) { return t.nameSet ? Value(t.name) : Value(); }, [](ThreadObject& t, const String& n) {
            // The name can be written once per thread object. A separate flag records this instead
            // of testing for an empty name, so setting an empty string also counts as the one
            // allowed write, and the getter returns an empty Value until then.
            if (t.nameSet) throw InvalidOperationException(String("This property has already been set and cannot be modified."));
            t.name = n;
            t.nameSet = true;
        })
        .property("IsBackground", [](ThreadObject& t) { return t.background; },
                  [](ThreadObject& t, bool b) { t.background = b; })
        .property("IsAlive", [](ThreadObject&) { return true; })
        .property("IsThreadPoolThread", [](ThreadObject&) { return false; });
}


// Registers the two enums first, then TimeSpan, then DateTime, whose members take or return all
// three. Each struct gets its TryParse added by hand after the fluent chain, because its result
// travels through an out parameter.
void RegisterDates() {
    bind_enum<DayOfWeek>("System.DayOfWeek")
        .value("Sunday", DayOfWeek::Sunday)
        .value("Monday", DayOfWeek::Monday)
        .value("Tuesday", DayOfWeek::Tuesday)
        .value("Wednesday", DayOfWeek::Wednesday)
        .value("Thursday", DayOfWeek::Thursday)
        .value("Friday", DayOfWeek::Friday)
        .value("Saturday", DayOfWeek::Saturday);
    // The numeric values of this enum matter beyond naming: ToBinary and FromBinary below cast it
    // to and from a two-bit field, so renumbering it would change how stored values decode.
    bind_enum<DateTimeKind>("System.DateTimeKind")
        .value("Unspecified", DateTimeKind::Unspecified)
        .value("Utc", DateTimeKind::Utc)
        .value("Local", DateTimeKind::Local);

    // The static_field calls below receive the addresses of these constants. Static storage keeps
    // those addresses valid after this function returns, which plain locals would not.
    static const int64_t tpms = TimeSpan::TicksPerMillisecond, tps = TimeSpan::TicksPerSecond,
                         tpm = TimeSpan::TicksPerMinute, tph = TimeSpan::TicksPerHour, tpd = TimeSpan::TicksPerDay;
    // Same rule as the tick constants: these are bound by address, so they must be static objects
    // and not temporaries returned by the calls.
    static const TimeSpan tsZero = TimeSpan::Zero(), tsMax = TimeSpan::MaxValue(), tsMin = TimeSpan::MinValue();
    using TS = const TimeSpan&;
    // CompareTo and Compare build their result from operator< alone: -1 if a is less, 1 if b is
    // less, otherwise 0. Callers therefore get exactly these three values, not a difference in
    // ticks.
    bind<TimeSpan>("System.TimeSpan")
        .ctor<int64_t>()
        .ctor<int32_t, int32_t, int32_t>()
        .factory([](int32_t d, int32_t h, int32_t m, int32_t s) { return TimeSpan(d, h, m, s); })
        .factory([](int32_t d, int32_t h, int32_t m, int32_t s, int32_t ms) { return TimeSpan(d, h, m, s, ms); })
        .property("Ticks", [](TS t) { return t.Ticks(); })
        .property("Days", [](TS t) { return t.Days(); })
        .property("Hours", [](TS t) { return t.Hours(); })
        .property("Minutes", [](TS t) { return t.Minutes(); })
        .property("Seconds", [](TS t) { return t.Seconds(); })
        .property("Milliseconds", [](TS t) { return t.Milliseconds(); })
        .property("TotalDays", [](TS t) { return t.TotalDays(); })
        .property("TotalHours", [](TS t) { return t.TotalHours(); })
        .property("TotalMinutes", [](TS t) { return t.TotalMinutes(); })
        .property("TotalSeconds", [](TS t) { return t.TotalSeconds(); })
        .property("TotalMilliseconds", [](TS t) { return t.TotalMilliseconds(); })
        .method("Add", [](TS a, TS b) { return a.Add(b); })
        .method("Subtract", [](TS a, TS b) { return a.Subtract(b); })
        .method("Negate", [](TS a) { return a.Negate(); })
        .method("Duration", [](TS a) { return a.Duration(); })
        .method("CompareTo", [](TS a, TS b) { return a < b ? -1 : (b < a ? 1 : 0); })
        .method("Equals", [](TS a, TS b) { return a == b; })
        .method("ToString", [](TS a) { return a.ToString(); })
        .static_field("Zero", &tsZero)
        .static_field("MaxValue", &tsMax)
        .static_field("MinValue", &tsMin)
        .static_field("TicksPerMillisecond", &tpms)
        .static_field("TicksPerSecond", &tps)
        .static_field("TicksPerMinute", &tpm)
        .static_field("TicksPerHour", &tph)
        .static_field("TicksPerDay", &tpd)
        .static_method("FromDays", [](double v) { return TimeSpan::FromDays(v); })
        .static_method("FromHours", [](double v) { return TimeSpan::FromHours(v); })
        .static_method("FromMinutes", [](double v) { return TimeSpan::FromMinutes(v); })
        .static_method("FromSeconds", [](double v) { return TimeSpan::FromSeconds(v); })
        .static_method("FromMilliseconds", [](double v) { return TimeSpan::FromMilliseconds(v); })
        .static_method("FromTicks", [](int64_t v) { return TimeSpan::FromTicks(v); })
        .static_method("Compare", [](TS a, TS b) { return a < b ? -1 : (b < a ? 1 : 0); })
        .static_method("Equals", [](TS a, TS b) { return a == b; })
        .static_method("Parse", [](const StringOrNull& s) { return TimeSpan::Parse(s.Required("s")); })
        .op("op_Addition", [](TS a, TS b) { return a + b; })
        .op("op_Subtraction", [](TS a, TS b) { return a - b; })
        .op("op_UnaryNegation", [](TS a) { return -a; })
        .op("op_UnaryPlus", [](TS a) { return a; })
        .op("op_Equality", [](TS a, TS b) { return a == b; })
        .op("op_Inequality", [](TS a, TS b) { return a != b; })
        .op("op_LessThan", [](TS a, TS b) { return a < b; })
        .op("op_LessThanOrEqual", [](TS a, TS b) { return a <= b; })
        .op("op_GreaterThan", [](TS a, TS b) { return a > b; })
        .op("op_GreaterThanOrEqual", [](TS a, TS b) { return a >= b; });
    // TimeSpan.TryParse(string, out TimeSpan)
    HostType* tst = const_cast<HostType*>(TypeOf<TimeSpan>());
    // This parameter list describes TryParse(s, out result). The same vector is used again for
    // DateTime.TryParse further down, so a change to its names or flags here affects both methods.
    std::vector<ParameterInfo> tp(2);
    tp[0].name = String("s");
    tp[0].type = CoreTypes().String;
    tp[1].name = String("result");
    // The out argument is declared as a value cell, a holder that the method writes into, because
    // the return value is already taken by the success flag.
    tp[1].type = ValueCellType();
    tp[1].isOut = true;
    // The argument array follows the order of the parameter list: a[0] is the text and a[1] the
    // cell for the result. The first lambda parameter goes unused since the method is static.
    tst->AddMethod(String("TryParse"), true, CoreTypes().Boolean, tp, [](const Value&, const Value* a) {
        TimeSpan out;
        bool ok = false;
        // Anything that isn't a string skips parsing and leaves ok false, so such input is
        // reported as a failed parse and not as an exception.
        if (a[0].IsString()) {
            // TimeSpan parsing is reached through the throwing Parse, so a failure has to be
            // turned into false here. Exceptions not derived from Exception still pass through to
            // the caller.
            try {
                out = TimeSpan::Parse(a[0].AsString());
                ok = true;
            } catch (const Exception&) {
                ok = false;
            }
        }
        // The cell is written on failure too, with a default TimeSpan, so the caller never keeps a
        // stale value from before the call. If the second argument holds no cell, the write is
        // skipped and the flag is still returned.
        if (auto* cell = a[1].As<ValueCell>()) cell->value = Value(Ref<Object>(new Boxed<TimeSpan>(ok ? out : TimeSpan())));
        return Value(ok);
    });

    // Static for the same reason as the TimeSpan limits: MinValue and MaxValue are bound by
    // address.
    static const DateTime dtMin = DateTime::MinValue(), dtMax = DateTime::MaxValue();
    using DT = const DateTime&;
    // The short and long date and time methods are thin wrappers that call ToString with a
    // one-letter format. GetHashCode folds the 64-bit tick count by XORing its halves: ticks
    // 0x100000002 give 2 ^ 1 = 3. Kind takes no part in the hash.
    bind<DateTime>("System.DateTime")
        .ctor<int64_t>()
        .factory([](int64_t ticks, DateTimeKind k) { return DateTime(ticks, k); })
        .factory([](int32_t y, int32_t m, int32_t d) { return DateTime(y, m, d); })
        .factory([](int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s) { return DateTime(y, m, d, h, mi, s); })
        .factory([](int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, DateTimeKind k) {
            return DateTime(y, m, d, h, mi, s, k);
        })
        .factory([](int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms) {
            return DateTime(y, m, d, h, mi, s, ms);
        })
        .factory([](int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms, DateTimeKind k) {
            return DateTime(y, m, d, h, mi, s, ms, k);
        })
        .property("Ticks", [](DT d) { return d.Ticks(); })
        .property("Kind", [](DT d) { return d.Kind(); })
        .property("Date", [](DT d) { return d.Date(); })
        .property("TimeOfDay", [](DT d) { return d.TimeOfDay(); })
        .property("Year", [](DT d) { return d.Year(); })
        .property("Month", [](DT d) { return d.Month(); })
        .property("Day", [](DT d) { return d.Day(); })
        .property("DayOfYear", [](DT d) { return d.DayOfYear(); })
        .property("DayOfWeek", [](DT d) { return d.DayOfWeek(); })
        .property("Hour", [](DT d) { return d.Hour(); })
        .property("Minute", [](DT d) { return d.Minute(); })
        .property("Second", [](DT d) { return d.Second(); })
        .property("Millisecond", [](DT d) { return d.Millisecond(); })
        .method("Add", [](DT d, TS t) { return d.Add(t); })
        .method("AddTicks", [](DT d, int64_t v) { return d.AddTicks(v); })
        .method("AddMilliseconds", [](DT d, double v) { return d.AddMilliseconds(v); })
        .method("AddSeconds", [](DT d, double v) { return d.AddSeconds(v); })
        .method("AddMinutes", [](DT d, double v) { return d.AddMinutes(v); })
        .method("AddHours", [](DT d, double v) { return d.AddHours(v); })
        .method("AddDays", [](DT d, double v) { return d.AddDays(v); })
        .method("AddMonths", [](DT d, int32_t v) { return d.AddMonths(v); })
        .method("AddYears", [](DT d, int32_t v) { return d.AddYears(v); })
        .method("Subtract", [](DT d, DT o) { return d.Subtract(o); })
        .method("Subtract", [](DT d, TS t) { return d.Subtract(t); })
        .method("ToLocalTime", [](DT d) { return d.ToLocalTime(); })
        .method("ToUniversalTime", [](DT d) { return d.ToUniversalTime(); })
        .method("ToString", [](DT d) { return d.ToString(); })
        .method("ToString", [](DT d, const String& f) { return d.ToString(f.View()); })
        .method("ToShortDateString", [](DT d) { return d.ToString(u"d"); })
        .method("ToLongDateString", [](DT d) { return d.ToString(u"D"); })
        .method("ToShortTimeString", [](DT d) { return d.ToString(u"t"); })
        .method("ToLongTimeString", [](DT d) { return d.ToString(u"T"); })
        .method("ToBinary", [](DT d) { return d.Ticks() | (static_cast<int64_t>(d.Kind()) << 62); })
        .method("ToFileTime", [](DT d) { return d.ToUniversalTime().Ticks() - 504911232000000000LL; })
        .method("CompareTo", [](DT a, DT b) { return a < b ? -1 : (b < a ? 1 : 0); })
        .method("Equals", [](DT a, DT b) { return a == b; })
        .method("GetHashCode", [](DT d) { return static_cast<int32_t>(d.Ticks()) ^ static_cast<int32_t>(d.Ticks() >> 32); })
        .static_property("Now", [] { return DateTime::Now(); })
        .static_property("UtcNow", [] { return DateTime::UtcNow(); })
        .static_property("Today", [] { return DateTime::Today(); })
        .static_field("MinValue", &dtMin)
        .static_field("MaxValue", &dtMax)
        .static_method("IsLeapYear", [](int32_t y) { return DateTime::IsLeapYear(y); })
        .static_method("DaysInMonth", [](int32_t y, int32_t m) { return DateTime::DaysInMonth(y, m); })
        .static_method("SpecifyKind", [](DT d, DateTimeKind k) { return DateTime::SpecifyKind(d, k); })
        .static_method("Compare", [](DT a, DT b) { return a < b ? -1 : (b < a ? 1 : 0); })
        .static_method("Equals", [](DT a, DT b) { return a == b; })
        .static_method("Parse", [](const StringOrNull& s) { return DateTime::Parse(s.Required("s")); })
        .static_method("FromBinary", [](int64_t v) {
            // Reverses the packing done by ToBinary: the low 62 bits are the ticks and the top two
            // bits the kind. For example, 0x4000000000000005 splits into ticks 5 and kind value 1.
            // The mask and the shift of 62 must stay in step with ToBinary.
            return DateTime(v & 0x3FFFFFFFFFFFFFFFLL, static_cast<DateTimeKind>((static_cast<uint64_t>(v) >> 62) & 3));
        })
        .static_method("FromFileTime", [](int64_t v) {
            // Negative file times are rejected before the offset is added, so the smallest
            // accepted input, 0, maps to exactly the offset constant in ticks.
            if (v < 0) throw ArgumentOutOfRangeException(String("fileTime"));
            // The sum is a UTC instant, so it is tagged Utc before ToLocalTime converts it.
            // ToFileTime goes the other way, converting to universal time and subtracting the same
            // constant; the two must use the same number for a round trip to work.
            return DateTime(v + 504911232000000000LL, DateTimeKind::Utc).ToLocalTime();
        })
        .static_method("FromFileTimeUtc", [](int64_t v) {
            if (v < 0) throw ArgumentOutOfRangeException(String("fileTime"));
            // Same arithmetic as FromFileTime, but the value stays in UTC with no conversion to
            // local time.
            return DateTime(v + 504911232000000000LL, DateTimeKind::Utc);
        })
        .op("op_Addition", [](DT d, TS t) { return d + t; })
        .op("op_Subtraction", [](DT d, TS t) { return d - t; })
        .op("op_Subtraction", [](DT a, DT b) { return a - b; })
        .op("op_Equality", [](DT a, DT b) { return a == b; })
        .op("op_Inequality", [](DT a, DT b) { return !(a == b); })
        .op("op_LessThan", [](DT a, DT b) { return a < b; })
        .op("op_LessThanOrEqual", [](DT a, DT b) { return a <= b; })
        .op("op_GreaterThan", [](DT a, DT b) { return a > b; })
        .op("op_GreaterThanOrEqual", [](DT a, DT b) { return a >= b; });
    // TypeOf yields a pointer to const, while AddMethod changes the type, hence the cast. It
    // follows the bind chain, so TryParse joins the type that was just filled in.
    HostType* dtt = const_cast<HostType*>(TypeOf<DateTime>());
    tp[1].type = ValueCellType();
    dtt->AddMethod(String("TryParse"), true, CoreTypes().Boolean, tp, [](const Value&, const Value* a) {
        DateTime out;
        // DateTime has its own TryParse that reports failure by its return value, so no try block
        // is needed as for TimeSpan. The && order matters: AsString runs only once the argument is
        // known to be a string.
        bool ok = a[0].IsString() && DateTime::TryParse(a[0].AsString(), out);
        // As with TimeSpan, a failed parse stores a default DateTime, whatever TryParse may have
        // left in the local variable.
        if (auto* cell = a[1].As<ValueCell>()) cell->value = Value(Ref<Object>(new Boxed<DateTime>(ok ? out : DateTime())));
        return Value(ok);
    });
}


// ---- Buffer ----

// Bytes of a primitive array as the platform lays them out (little-endian).
std::vector<uint8_t> RawBytes(const ArrayObject& a, int32_t& elemSize) {
    const HostType* e = a.ElementType();
    elemSize = 0;
    // Arrays of references or of structs that aren't primitive have no byte image here and are
    // refused. An array with no element type is treated the same way.
    if (!e || !e->IsPrimitive()) throw ArgumentException(String("Object must be an array of primitives."), String("array"));
    // Byte arrays already hold their elements as a plain vector, so they skip the per-element
    // conversion. The return is by value, so the caller gets a copy and changes to it don't reach
    // the array until StoreBytes is called.
    if (a.IsBytes()) {
        elemSize = 1;
        return a.Bytes();
    }
    // The width comes from the declared element type and not from the values, so it is also set
    // for an empty array. The default branch gives 8 bytes, which covers the 64-bit integers and
    // Double.
    switch (e->CarrierKind()) {
        case ValueKind::Bool: case ValueKind::SByte: case ValueKind::Byte: elemSize = 1; break;
        case ValueKind::Char: case ValueKind::Int16: case ValueKind::UInt16: elemSize = 2; break;
        case ValueKind::Int32: case ValueKind::UInt32: case ValueKind::Single: elemSize = 4; break;
        default: elemSize = 8; break;
    }
    // The length is widened before the multiplication, so the product is not computed in 32 bits.
    std::vector<uint8_t> out(static_cast<std::size_t>(a.Length()) * elemSize);
    for (int32_t i = 0; i < a.Length(); ++i) {
        Value v = a.Get(i);
        uint64_t bits = 0;
        switch (v.Kind()) {
            case ValueKind::Bool: bits = v.AsBool() ? 1 : 0; break;
            case ValueKind::Char: bits = v.AsChar(); break;
            // memcpy takes the bit pattern instead of converting the number: 1.0f becomes
            // 0x3F800000 and is laid out as 00 00 80 3F. A cast to an integer would give 1 and
            // lose any fraction.
            case ValueKind::Single: { float f = v.AsSingle(); uint32_t u; std::memcpy(&u, &f, 4); bits = u; break; }
            case ValueKind::Double: { double d = v.AsDouble(); std::memcpy(&bits, &d, 8); break; }
            // Signed values are sign-extended to 64 bits, and the byte loop below then keeps just
            // the low elemSize bytes. An Int16 of -2 becomes FF..FE and is written as FE FF. A
            // value of an unexpected kind is written as zeros.
            default: bits = v.IsInteger() ? static_cast<uint64_t>(v.AsInt64()) : 0; break;
        }
        // Bytes are taken from the lowest upwards by shifting, so the layout is little-endian
        // whatever the byte order of the host. Int32 258 gives 02 01 00 00.
        for (int32_t k = 0; k < elemSize; ++k) out[static_cast<std::size_t>(i) * elemSize + k] = static_cast<uint8_t>(bits >> (8 * k));
    }
    return out;
}

// The inverse of RawBytes. The caller must pass the width that RawBytes reported for this same
// array, and at least Length times that many bytes, because neither is checked here.
void StoreBytes(ArrayObject& a, const std::vector<uint8_t>& bytes, int32_t elemSize) {
    if (a.IsBytes()) {
        // Replaces the whole contents, length included. The callers below pass a vector that came
        // from RawBytes on the same array, so the length doesn't change.
        a.Bytes() = bytes;
        return;
    }
    // The kind comes from the element type, so each stored Value has the array's declared type,
    // regardless of what the slot held before.
    ValueKind k = a.ElementType()->CarrierKind();
    for (int32_t i = 0; i < a.Length(); ++i) {
        uint64_t bits = 0;
        // Each byte is widened to 64 bits before the shift. For eight-byte elements the shift
        // reaches 56, which is beyond the width of the int a byte would otherwise promote to.
        for (int32_t b = 0; b < elemSize; ++b) bits |= static_cast<uint64_t>(bytes[static_cast<std::size_t>(i) * elemSize + b]) << (8 * b);
        Value v;
        switch (k) {
            // Any nonzero byte becomes true, so a raw byte of 2 copied into a bool array reads
            // back as 1 in the byte image.
            case ValueKind::Bool: v = Value(bits != 0); break;
            case ValueKind::Char: v = Value(static_cast<char16_t>(bits)); break;
            case ValueKind::SByte: v = Value(static_cast<int8_t>(bits)); break;
            case ValueKind::Byte: v = Value(static_cast<uint8_t>(bits)); break;
            // Narrowing brings the sign back: bytes FE FF assemble to 0xFFFE, which is -2 as
            // int16_t and would be 65534 as uint16_t.
            case ValueKind::Int16: v = Value(static_cast<int16_t>(bits)); break;
            case ValueKind::UInt16: v = Value(static_cast<uint16_t>(bits)); break;
            case ValueKind::Int32: v = Value(static_cast<int32_t>(bits)); break;
            case ValueKind::UInt32: v = Value(static_cast<uint32_t>(bits)); break;
            case ValueKind::Int64: v = Value(static_cast<int64_t>(bits)); break;
            case ValueKind::UInt64: v = Value(bits); break;
            case ValueKind::Single: { uint32_t u = static_cast<uint32_t>(bits); float f; std::memcpy(&f, &u, 4); v = Value(f); break; }
            // Double is the kind expected here, and the copy reads all 8 bytes of bits. This
            // matches the 8-byte default width in RawBytes; a new narrower kind would need its own
            // case in both switches.
            default: { double d; std::memcpy(&d, &bits, 8); v = Value(d); break; }
        }
        a.Set(i, v);
    }
}

// Turns an argument into a one-dimensional array or throws with the parameter's name. A value that
// doesn't hold an array is reported as a null argument. The element type is not checked here;
// RawBytes does that afterwards.
ArrayObject& ArrayArg(const Value& v, const char* name) {
    auto* a = v.As<ArrayObject>();
    if (!a) throw ArgumentNullException(String(name));
    if (a->Rank() != 1) throw ArgumentException(String("Object must be an array of primitives."), String(name));
    return *a;
}

// The four methods share one scheme: RawBytes makes a byte image of the array, the method reads or
// edits that image, and the writing methods hand it back through StoreBytes. Cost therefore grows
// with the whole array, even for a single byte.
void RegisterBuffer() {
    const HostType* arr = CoreTypes().Array;
    auto b = bind_static("System.Buffer");
    HostType* t = b.mutable_type();
    auto P = [](const char* n, const HostType* ty) {
        ParameterInfo p;
        p.name = String(n);
        p.type = ty;
        return p;
    };
    const HostType* I = CoreTypes().Int32;
    t->AddMethod(String("BlockCopy"), true, CoreTypes().Void,
                 {P("src", arr), P("srcOffset", I), P("dst", arr), P("dstOffset", I), P("count", I)},
                 [](const Value&, const Value* a) {
                     ArrayObject& src = ArrayArg(a[0], "src");
                     ArrayObject& dst = ArrayArg(a[2], "dst");
                     // Offsets and count are in bytes, not elements. To start at the third element
                     // of an Int32 array, srcOffset must be 8.
                     int32_t so = a[1].AsInt32(), dO = a[3].AsInt32(), n = a[4].AsInt32();
                     if (so < 0) throw ArgumentOutOfRangeException(String("srcOffset"), String("Non-negative number required."));
                     if (dO < 0) throw ArgumentOutOfRangeException(String("dstOffset"), String("Non-negative number required."));
                     if (n < 0) throw ArgumentOutOfRangeException(String("count"), String("Non-negative number required."));
                     int32_t ss = 0, ds = 0;
                     // Both images are copies taken before anything is written. If src and dst are
                     // the same array with overlapping ranges, the source bytes are still the old
                     // ones, so the copy behaves as if it went through a temporary buffer.
                     std::vector<uint8_t> sb = RawBytes(src, ss);
                     std::vector<uint8_t> db = RawBytes(dst, ds);
                     // Subtracting in 64 bits avoids the overflow that offset + count could cause
                     // in 32 bits. With 8 bytes, offset 6 and count 4, 2 bytes remain, 2 < 4 holds
                     // and the call throws. A count of 0 at the very end is accepted.
                     if (static_cast<int64_t>(sb.size()) - so < n || static_cast<int64_t>(db.size()) - dO < n)
                         throw ArgumentException(String("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection."));
                     std::memmove(db.data() + dO, sb.data() + so, static_cast<std::size_t>(n));
                     // The whole destination is written back, not just the copied range. Bytes
                     // outside the range keep their values because db began as the full image of
                     // dst. All checks come earlier, so a rejected call leaves dst untouched.
                     StoreBytes(dst, db, ds);
                     return Value();
                 });
    t->AddMethod(String("ByteLength"), true, I, {P("array", arr)}, [](const Value&, const Value* a) {
        int32_t es = 0;
        // The length is found by building the full byte image and measuring it, so arrays that
        // aren't primitive are refused here as well. Three Int16 elements give 6.
        return Value(static_cast<int32_t>(RawBytes(ArrayArg(a[0], "array"), es).size()));
    });
    t->AddMethod(String("GetByte"), true, CoreTypes().Byte, {P("array", arr), P("index", I)}, [](const Value&, const Value* a) {
        int32_t es = 0;
        std::vector<uint8_t> bytes = RawBytes(ArrayArg(a[0], "array"), es);
        int32_t i = a[1].AsInt32();
        // The index counts bytes of the image, so for an Int32 array of 2 elements the valid range
        // is 0 to 7.
        if (i < 0 || i >= static_cast<int32_t>(bytes.size())) throw ArgumentOutOfRangeException(String("index"));
        return Value(bytes[static_cast<std::size_t>(i)]);
    });
    t->AddMethod(String("SetByte"), true, CoreTypes().Void, {P("array", arr), P("index", I), P("value", CoreTypes().Byte)},
                 [](const Value&, const Value* a) {
                     ArrayObject& dst = ArrayArg(a[0], "array");
                     int32_t es = 0;
                     std::vector<uint8_t> bytes = RawBytes(dst, es);
                     int32_t i = a[1].AsInt32();
                     if (i < 0 || i >= static_cast<int32_t>(bytes.size())) throw ArgumentOutOfRangeException(String("index"));
                     // Changes one byte of the image while its neighbours in the same element stay
                     // as they were. Setting byte 1 of the Int32 value 1 to 1 gives 01 01 00 00,
                     // which is 257.
                     bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(a[2].AsUInt64());
                     // Without this call the edit would be lost, since it was made on a copy.
                     StoreBytes(dst, bytes, es);
                     return Value();
                 });
}

// ---- FileStream ----

[[noreturn]] void Disposed() { throw ObjectDisposedException(String("Cannot access a closed file.")); }

// The bindings are mostly direct calls into FileStreamObject, which does the checking and
// throwing. Close and Dispose do the same thing, and setting Position is a Seek from the
// beginning, so it shares the rule against negative positions.
void RegisterFiles() {
    bind_enum<FileMode>("System.IO.FileMode")
        .value("CreateNew", FileMode::CreateNew)
        .value("Create", FileMode::Create)
        .value("Open", FileMode::Open)
        .value("OpenOrCreate", FileMode::OpenOrCreate)
        .value("Truncate", FileMode::Truncate)
        .value("Append", FileMode::Append);
    bind_enum<FileAccess>("System.IO.FileAccess")
        .value("Read", FileAccess::Read)
        .value("Write", FileAccess::Write)
        .value("ReadWrite", FileAccess::ReadWrite);
    bind_enum<SeekOrigin>("System.IO.SeekOrigin")
        .value("Begin", SeekOrigin::Begin)
        .value("Current", SeekOrigin::Current)
        .value("End", SeekOrigin::End);
    using FS = FileStreamObject*;
    // Requires an array with byte storage, because Read and Write work on its vector by reference.
    // Read can thus fill the caller's array in place, with no copying back.
    auto bytesOf = [](const Value& v) -> ArrayObject& {
        auto* a = v.As<ArrayObject>();
        if (!a) throw ArgumentNullException(String("array"));
        if (!a->IsBytes()) throw ArgumentException(String("The array must be a byte array."), String("array"));
        return *a;
    };
    bind<FileStreamObject>("System.IO.FileStream")
        .factory([](const StringOrNull& p, FileMode m) {
            // With no access given, Append gets Write because the constructor rejects Append with
            // any other access; the remaining modes get ReadWrite.
            return Ref<FileStreamObject>(new FileStreamObject(p.Required("path"), m, m == FileMode::Append ? FileAccess::Write : FileAccess::ReadWrite));
        })
        .factory([](const StringOrNull& p, FileMode m, FileAccess a) { return Ref<FileStreamObject>(new FileStreamObject(p.Required("path"), m, a)); })
        .method("Read", [bytesOf](FS f, const Value& buf, int32_t off, int32_t n) { return f->Read(bytesOf(buf).Bytes(), off, n); })
        .method("Write", [bytesOf](FS f, const Value& buf, int32_t off, int32_t n) { f->Write(bytesOf(buf).Bytes(), off, n); })
        .method("ReadByte", [](FS f) {
            // The byte is widened to int32_t, so a data byte of 255 stays distinct from the -1
            // that marks the end of the file.
            std::vector<uint8_t> one(1);
            return f->Read(one, 0, 1) == 1 ? static_cast<int32_t>(one[0]) : -1;
        })
        .method("WriteByte", [](FS f, uint8_t b) { f->Write(std::vector<uint8_t>{b}, 0, 1); })
        .method("Seek", [](FS f, int64_t off, SeekOrigin o) { return f->Seek(off, o); })
        .method("SetLength", [](FS f, int64_t n) { f->SetLength(n); })
        .method("Flush", [](FS f) { f->Flush(); })
        .method("Close", [](FS f) { f->Close(); })
        .method("Dispose", [](FS f) { f->Close(); })
        .property("Length", [](FS f) { return f->Length(); })
        .property("Position", [](FS f) { return f->Position(); }, [](FS f, int64_t p) { f->Seek(p, SeekOrigin::Begin); })
        .property("CanRead", [](FS f) { return f->CanRead(); })
        .property("CanWrite", [](FS f) { return f->CanWrite(); })
        .property("CanSeek", [](FS f) { return f->CanRead() || f->CanWrite(); })
        .property("Name", [](FS f) { return f->Name(); });
}

using TO = TypeObject*;
// Lets a null type argument reach IsSubclassOf and IsAssignableFrom as a null host type, where
// calling Type() on it directly would dereference a null pointer.
const HostType* H(TO t) { return t ? t->Type() : nullptr; }

// Equality below compares pointers. That is enough because TypeObject::Of hands out one object per
// host type, so type objects must not be created by any other route. Lookups without a result,
// such as the base of a type that has none, come back as an empty reference.
void RegisterType() {
    bind<TypeObject>("System.Type")
        .property("Name", [](TO t) { return t->Type()->Name(); })
        .property("FullName", [](TO t) { return t->Type()->FullName(); })
        .property("Namespace", [](TO t) { return t->Type()->Namespace(); })
        .property("BaseType", [](TO t) { return TypeObject::Of(t->Type()->BaseType()); })
        .property("IsValueType", [](TO t) { return t->Type()->IsValueType(); })
        .property("IsEnum", [](TO t) { return t->Type()->IsEnum(); })
        .property("IsArray", [](TO t) { return t->Type()->IsArray(); })
        .property("IsClass", [](TO t) { return !t->Type()->IsValueType() && !t->Type()->IsInterface(); })
        .property("IsInterface", [](TO t) { return t->Type()->IsInterface(); })
        .property("IsPrimitive", [](TO t) { return t->Type()->IsPrimitive(); })
        .property("IsGenericType", [](TO t) { return t->Type()->IsGenericType(); })
        .property("IsAbstract", [](TO t) { return t->Type()->Has(TypeFlags::Abstract); })
        .property("IsSealed", [](TO t) { return t->Type()->Has(TypeFlags::Sealed); })
        .method("GetElementType", [](TO t) { return TypeObject::Of(t->Type()->ElementType()); })
        .method("IsSubclassOf", [](TO t, TO o) { return t->Type()->IsSubclassOf(H(o)); })
        .method("IsAssignableFrom", [](TO t, TO o) { return t->Type()->IsAssignableFrom(H(o)); })
        .method("IsInstanceOfType", [](TO t, const Value& v) { return t->Type()->IsInstanceOfType(v); })
        .method("ToString", [](TO t) { return t->Type()->FullName(); })
        .static_method("GetType", [](const StringOrNull& n) {
            // When Find returns null for a name, Of turns that into an empty reference, so an
            // unknown type gives null here and not an exception.
            return TypeObject::Of(HostType::Find(n.Required("typeName")));
        })
        .op("op_Equality", [](TO a, TO b) { return a == b; })
        .op("op_Inequality", [](TO a, TO b) { return a != b; });
    // GetType is attached to Value and not to System.Type, and it answers from the type the value
    // carries at run time.
    extend<Value>().method("GetType", [](const Value& self) { return TypeObject::Of(self.Type()); });
}

}  // namespace

// Keeps one TypeObject for each host type and creates it on first request. The map holds a
// reference to each, so an object stays alive and its address keeps identifying the type, which
// the pointer comparison in op_Equality depends on.
Ref<TypeObject> TypeObject::Of(const HostType* t) {
    if (!t) return Ref<TypeObject>();
    static std::mutex lock;
    // The map is allocated and never deleted, so it is not destroyed during static destruction and
    // stays usable by code that still runs at exit.
    static auto* all = new std::unordered_map<const HostType*, Ref<TypeObject>>();   // process lifetime
    std::lock_guard<std::mutex> g(lock);
    // operator[] inserts an empty slot when the type is new, and the next line fills it. Both
    // happen under the lock, as does the copy made by the return, so two threads can't create
    // rival objects for one type.
    Ref<TypeObject>& slot = (*all)[t];
    if (!slot) slot = Ref<TypeObject>(new TypeObject(t));
    return slot;
}

String TypeObject::ToString() const { return type_->FullName(); }

// A null value gives a null host type without complaint, while a value that holds something other
// than a TypeObject throws. Callers have to handle the null result themselves.
const HostType* HostTypeOfTypeObject(const Value& v) {
    if (v.IsNull()) return nullptr;
    auto* t = v.As<TypeObject>();
    if (!t) throw ArgumentException(String("Type must be a type provided by the runtime."), String("type"));
    return t->Type();
}


// Arguments are checked before the disk is touched, so a bad combination never creates or
// truncates a file. Once fopen succeeds nothing more throws, which matters because the destructor
// doesn't run for an object whose constructor threw.
FileStreamObject::FileStreamObject(const String& path, FileMode mode, FileAccess access) : path_(path), access_(access) {
    if (path.IsEmpty()) throw ArgumentException(String("Empty path name is not legal."), String("path"));
    if (static_cast<int>(access) < 1 || static_cast<int>(access) > 3)
        throw ArgumentOutOfRangeException(String("access"), String("Enum value was out of legal range."));
    bool writes = access != FileAccess::Read;
    // Read access can only go with the modes that need no writing. Create, CreateNew, Truncate and
    // Append with Read all end here.
    if (!writes && mode != FileMode::Open && mode != FileMode::OpenOrCreate)
        throw ArgumentException(String("Combining FileMode and FileAccess is invalid."));
    if (mode == FileMode::Append && access != FileAccess::Write)
        throw ArgumentException(String("Append access can be requested only in write-only mode."));
    std::string p = path.ToUtf8();
    std::error_code ec;
    // The overload with an error code reports a failed lookup as false instead of throwing. A
    // directory also counts as not existing here, since the test is for a regular file.
    bool exists = std::filesystem::is_regular_file(p, ec);
    const char* how = nullptr;
    switch (mode) {
        case FileMode::CreateNew:
            // The second test catches paths that exist but aren't regular files, such as a
            // directory, which the first one misses.
            if (exists || std::filesystem::exists(p, ec)) throw IOException(String("The file '") + path + String("' already exists."));
            how = "w+b";
            break;
        case FileMode::Create: how = "w+b"; break;
        case FileMode::Open:
            if (!exists) throw IOException(String("Could not find file '") + path + String("'."));
            // Both modes keep the existing contents and fail if the file is missing; "r+b" also
            // permits writing.
            how = writes ? "r+b" : "rb";
            break;
        // An existing file must not be opened with "w+b", as that would empty it. A missing one is
        // created with "w+b" even for Read access, because "rb" can't create a file.
        case FileMode::OpenOrCreate: how = exists ? (writes ? "r+b" : "rb") : "w+b"; break;
        case FileMode::Truncate:
            if (!exists) throw IOException(String("Could not find file '") + path + String("'."));
            // "w+b" empties the file on opening. It would also create a missing one, so the check
            // above is what makes Truncate fail for a file that doesn't exist.
            how = "w+b";
            break;
        case FileMode::Append:
            how = exists ? "r+b" : "w+b";
            append_ = true;
            break;
        default: throw ArgumentOutOfRangeException(String("mode"), String("Enum value was out of legal range."));
    }
    file_ = std::fopen(p.c_str(), how);
    if (!file_) throw IOException(String("Could not open file '") + path + String("'."));
    // "r+b" starts at position 0, so without this step the first appended bytes would overwrite
    // the start of the file.
    if (append_) std::fseek(file_, 0, SEEK_END);
}

FileStreamObject::~FileStreamObject() { Close(); }

// The gate for the operations below: each fetches its handle here, so using a closed stream throws
// instead of passing a null FILE to the C library.
std::FILE* FileStreamObject::Open() const {
    if (!file_) Disposed();
    return file_;
}

// Returns the number of bytes read, which is less than count near the end of the file and 0 at the
// end. Bytes of the buffer past that number are left as they were.
int32_t FileStreamObject::Read(std::vector<uint8_t>& buffer, int32_t offset, int32_t count) {
    std::FILE* f = Open();
    if (!CanRead()) throw NotSupportedException(String("Stream does not support reading."));
    if (offset < 0 || count < 0) throw ArgumentOutOfRangeException(String(offset < 0 ? "offset" : "count"), String("Non-negative number required."));
    // The space left after offset is computed in 64 bits: a buffer of 10 with offset 8 leaves 2,
    // so a count of 3 throws. This must come before fread, which has no knowledge of the buffer's
    // size.
    if (static_cast<int64_t>(buffer.size()) - offset < count)
        throw ArgumentException(String("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection."));
    std::fflush(f);   // a read after a write needs the stream repositioned
    // Moves nowhere, but a successful fseek clears the end-of-file mark, so a stream that once hit
    // the end can read data added since.
    std::fseek(f, 0, SEEK_CUR);
    return static_cast<int32_t>(std::fread(buffer.data() + offset, 1, static_cast<std::size_t>(count), f));
}

void FileStreamObject::Write(const std::vector<uint8_t>& buffer, int32_t offset, int32_t count) {
    std::FILE* f = Open();
    if (!CanWrite()) throw NotSupportedException(String("Stream does not support writing."));
    if (offset < 0 || count < 0) throw ArgumentOutOfRangeException(String(offset < 0 ? "offset" : "count"), String("Non-negative number required."));
    if (static_cast<int64_t>(buffer.size()) - offset < count)
        throw ArgumentException(String("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection."));
    // C requires a repositioning call between a read and a following write on the same stream, and
    // this seek by zero provides it. Read does the matching step, so callers may mix the two
    // freely.
    std::fseek(f, 0, SEEK_CUR);
    // A short count means that not all bytes were accepted, and it becomes an exception. Data may
    // still sit in the C library's buffer after success; Flush or Close pushes it out.
    if (std::fwrite(buffer.data() + offset, 1, static_cast<std::size_t>(count), f) != static_cast<std::size_t>(count))
        throw IOException(String("Could not write to '") + path_ + String("'."));
}

// Turns each origin into an absolute position, checks it, then seeks from the start. In a 10-byte
// file, End with -3 gives 10 - 3 = 7. The result is the new position, and a target past the end is
// not refused.
int64_t FileStreamObject::Seek(int64_t offset, SeekOrigin origin) {
    std::FILE* f = Open();
    int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    std::fflush(f);
    // For End, the comma expression first moves to the end of the file and then reads that
    // position as the base.
    long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? std::ftell(f) : (std::fseek(f, 0, SEEK_END), std::ftell(f));
    if (base + offset < 0) throw IOException(String("An attempt was made to move the position before the beginning of the stream."));
    std::fseek(f, static_cast<long>(base + offset), SEEK_SET);
    return std::ftell(f);
}

// Measures by seeking to the end and then returns to the saved position, so reading Length between
// two reads or writes doesn't disturb them.
int64_t FileStreamObject::Length() {
    std::FILE* f = Open();
    std::fflush(f);
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end;
}

int64_t FileStreamObject::Position() {
    std::FILE* f = Open();
    return std::ftell(f);
}

void FileStreamObject::SetLength(int64_t length) {
    std::FILE* f = Open();
    if (!CanWrite()) throw NotSupportedException(String("Stream does not support writing."));
    if (length < 0) throw ArgumentOutOfRangeException(String("value"), String("Non-negative number required."));
    // The resize below works on the path and not on this handle, so buffered writes have to reach
    // the file first. Otherwise they could be written after the resize and undo a cut.
    std::fflush(f);
    long here = std::ftell(f);
    std::error_code ec;
    std::filesystem::resize_file(path_.ToUtf8(), static_cast<std::uintmax_t>(length), ec);
    if (ec) throw IOException(String("Could not set the length of '") + path_ + String("'."));
    // Keeps the position unless the cut removed it: at 100 with a new length of 40 it becomes 40,
    // while at 10 it stays 10.
    std::fseek(f, here > length ? static_cast<long>(length) : here, SEEK_SET);
}

void FileStreamObject::Flush() { std::fflush(Open()); }

// May be called repeatedly, since the handle is cleared after the first time. The destructor
// relies on this when the stream was already closed by hand, as a second fclose on the same handle
// would be undefined behaviour.
void FileStreamObject::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// The object is built on a thread's first call and reused for later calls on that thread, so a
// name or background flag set through it persists. The id is read inside the initializer, which
// runs on the thread that the object describes.
Ref<ThreadObject> ThreadObject::Current() {
    thread_local Ref<ThreadObject> me = [] {
        Ref<ThreadObject> t(new ThreadObject());
        t->id = Thread::CurrentManagedThreadId();
        return t;
    }();
    // Returns a new reference, so a caller that keeps it can still use the object after the
    // thread's own reference is gone.
    return me;
}

namespace detail {
// The single entry point to the registration functions above, which have internal linkage. The
// date and buffer steps read CoreTypes() while they register, so the core types must be set up
// before this is called.
void RegisterSystemTypes() {
    RegisterType();
    RegisterDates();
    RegisterBuffer();
    RegisterFiles();
    RegisterThread();
}
}  // namespace detail

}  // namespace gs
