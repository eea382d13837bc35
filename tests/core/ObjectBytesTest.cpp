// The hub's binary form of script values: what goes in comes back, shared and cyclic
// references included, and malformed input is a SerializationException with its offset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Main.h"
#include "core/ObjectBytes.h"
#include "platform/clr/DateTime.h"
#include "platform/clr/Decimal.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"

namespace gs {
namespace {

// Write followed by Read with nothing in between, so an exception from either side escapes to the
// calling test and fails it.
Value RoundTrip(const Value& v) { return objectbytes::Read(objectbytes::Write(v)); }

TEST(ObjectBytes, ScalarsComeBackWithTheirKind) {
    // The numbers sit at or near the edge of their width, so a wrong size or sign shows up: 250
    // does not fit a signed byte, 65000 does not fit a signed 16-bit integer, and INT64_MIN has no
    // positive counterpart. The decimal is built from a low part of 12345, a negative sign and
    // scale 3, which is -12.345.
    const Value cases[] = {
        Value(),
        Value(true),
        Value(char16_t(u'中')),
        Value(int8_t(-5)),
        Value(uint8_t(250)),
        Value(int16_t(-30000)),
        Value(uint16_t(65000)),
        Value(int32_t(INT32_MIN)),
        Value(uint32_t(4000000000u)),
        Value(int64_t(INT64_MIN)),
        Value(uint64_t(UINT64_MAX)),
        Value(1.5f),
        Value(-0.1),
        Value(Decimal::FromParts(12345, 0, 0, true, 3)),
        Value(String("hé 中文")),
        Value(String("")),
    };
    for (const auto& v : cases) {
        const Value back = RoundTrip(v);
        // The kind is compared apart from the value, so a number that returns in another width
        // fails here whatever ValueEq makes of mixed kinds.
        EXPECT_EQ(back.Kind(), v.Kind()) << v.ToString().ToUtf8();
        EXPECT_TRUE(ValueEq{}(back, v)) << v.ToString().ToUtf8();
    }
    const DateTime when(2026, 12, 30, 12, 0, 0, DateTimeKind::Utc);
    const Value dt = RoundTrip(Value(Ref<Object>(new Boxed<DateTime>(when))));
    ASSERT_NE(dt.As<Boxed<DateTime>>(), nullptr);
    // Ticks and kind are checked separately, because the same tick count can stand for UTC, local
    // or unspecified time.
    EXPECT_EQ(dt.As<Boxed<DateTime>>()->value.Ticks(), when.Ticks());
    EXPECT_EQ(dt.As<Boxed<DateTime>>()->value.Kind(), DateTimeKind::Utc);
}

// Builds one graph holding each collection kind, sends it through a single round trip and then
// inspects the copy by position. The order of the Add calls on the outer list therefore fixes the
// indices used below: 0 the table, 1 the list itself, 2 the bytes, 3 the grid, 4 the sorted
// dictionary.
TEST(ObjectBytes, CollectionsKeepTypesSharingAndCycles) {
    const auto& core = CoreTypes();
    Ref<ListObject> ints(new ListObject(ListType(core.Int32)));
    ints->Add(Value(1));
    ints->Add(Value(2));
    Ref<DictionaryObject> table(new DictionaryObject(HashtableType()));
    table->Add(Value(String("a")), Value(ints));
    table->Add(Value(String("b")), Value(ints));   // the same list twice
    Ref<ListObject> outer(new ListObject(ArrayListType()));
    outer->Add(Value(table));
    outer->Add(Value(outer));                       // a cycle
    const uint8_t raw[] = {0, 1, 255};
    outer->Add(Value(ArrayObject::FromBytes(raw, 3)));
    Ref<ArrayObject> grid(new ArrayObject(core.Double, {2, 2}));
    // Off the diagonal on purpose: if the two dimensions were swapped on the way, 2.5 would land
    // at {0, 1} and the read at {1, 0} would miss it.
    const int32_t at[2] = {1, 0};
    grid->Set(std::span<const int32_t>(at, 2), Value(2.5));
    outer->Add(Value(grid));
    Ref<SortedDictionaryObject> sorted(new SortedDictionaryObject(SortedDictionaryType(core.String, core.Int64)));
    sorted->Add(Value(String("z")), Value(int64_t(9)));
    outer->Add(Value(sorted));

    const Value back = RoundTrip(Value(outer));
    auto* l = back.As<ListObject>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetType(), ArrayListType());
    // Fatal when it fails, since the lines below index Items() up to 4 without a check of their
    // own.
    ASSERT_EQ(l->Count(), 5);
    // Compares pointers: the inner reference has to lead to the rebuilt list itself, not to a
    // second copy of it.
    EXPECT_EQ(l->Items()[1].As<ListObject>(), l);
    auto* t = l->Items()[0].As<DictionaryObject>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsHashtable());
    auto* a = t->Get(Value(String("a"))).As<ListObject>();
    ASSERT_NE(a, nullptr);
    // Both keys must yield one object, as before the trip; two equal lists would not pass.
    EXPECT_EQ(a, t->Get(Value(String("b"))).As<ListObject>());
    EXPECT_EQ(a->GetType(), ListType(core.Int32));
    EXPECT_EQ(a->Items()[1].AsInt64(), 2);
    auto* bytes = l->Items()[2].As<ArrayObject>();
    ASSERT_TRUE(bytes && bytes->IsBytes());
    EXPECT_EQ(bytes->Bytes(), std::vector<uint8_t>(raw, raw + 3));
    auto* g = l->Items()[3].As<ArrayObject>();
    ASSERT_TRUE(g && g->Rank() == 2);
    EXPECT_EQ(g->Get(std::span<const int32_t>(at, 2)).AsDouble(), 2.5);
    auto* s = l->Items()[4].As<SortedDictionaryObject>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Get(Value(String("z"))).AsInt64(), 9);
}

TEST(ObjectBytes, NullAndUnsupportedValues) {
    EXPECT_EQ(Main::ObjectToBytes(Value()).Get(), nullptr);
    EXPECT_TRUE(Main::BytesToObject(nullptr).IsNull());
    Ref<ListObject> objects(new ListObject(ListType(CoreTypes().Object)));
    objects->Add(Value(Ref<Object>(new ValueCell(Value(1)))));   // no serialisable type
    EXPECT_THROW(objectbytes::Write(Value(objects)), SerializationException);
    // A chain of 601 lists, each inside the one before, which is past the nesting limit of 512
    // that the reader's message names further down.
    Ref<ListObject> deep(new ListObject(ArrayListType()));
    Ref<ListObject> cur = deep;
    for (int i = 0; i < 600; ++i) {
        Ref<ListObject> next(new ListObject(ArrayListType()));
        cur->Add(Value(next));
        cur = next;
    }
    EXPECT_THROW(objectbytes::Write(Value(deep)), SerializationException);
}

TEST(ObjectBytes, MalformedInputNamesTheOffset) {
    const std::vector<uint8_t> head = {'G', 'S', 'O', 'B', 1};
    // Puts the body behind the five header bytes, so a position in a message is the body index
    // plus 5: the first tag is at offset 5 and its payload starts at 6.
    auto with = [&](std::vector<uint8_t> body) {
        auto b = head;
        b.insert(b.end(), body.begin(), body.end());
        return b;
    };
    std::vector<uint8_t> nested = head;
    for (int i = 0; i < 600; ++i) nested.insert(nested.end(), {19, 1, 1, 0, 0, 0});   // ArrayList of one
    nested.push_back(0);
    // Most offsets point at the start of the field that failed, not at the byte where input ran
    // out: the integer with two of its four bytes is reported at 6. The dangling reference and the
    // wrongly typed item are reported at 5, the tag of the enclosing value. In the decimal row
    // 0xFF is the scale byte, far above the 28 a decimal allows.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* offset;
    } cases[] = {
        {"empty", {}, "offset 0"},
        {"no magic", {'X', 'S', 'O', 'B', 1, 0}, "offset 0"},
        {"unknown version", {'G', 'S', 'O', 'B', 9, 0}, "offset 4"},
        {"unknown tag", with({99}), "offset 5"},
        {"truncated int", with({7, 1, 2}), "offset 6"},
        {"trailing bytes", with({0, 0}), "offset 6"},
        {"string count past the input", with({14, 0xFF, 0xFF, 0xFF, 0x7F}), "offset 6"},
        {"list count past the input", with({19, 1, 0x00, 0x00, 0x00, 0x10}), "offset 7"},
        {"negative count", with({19, 1, 0xFF, 0xFF, 0xFF, 0xFF}), "offset 7"},
        {"reference to nothing", with({17, 0, 0, 0, 0}), "offset 5"},
        {"bad element type", with({18, 77, 1, 0, 0, 0, 0}), "offset 6"},
        {"bad decimal scale", with({13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0}), "offset 6"},
        {"wrong item type", with({19, 0, 7, 1, 0, 0, 0, 14, 0, 0, 0, 0}), "offset 5"},
        {"too deep", nested, "deeper than 512"},
    };
    for (const auto& c : cases) {
        try {
            objectbytes::Read(c.bytes);
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const SerializationException& e) {
            EXPECT_NE(e.Message().ToUtf8().find(c.offset), std::string::npos) << c.name << ": " << e.Message().ToUtf8();
        }
    }
}

}  // namespace
}  // namespace gs
