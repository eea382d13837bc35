// Dynamic records: the value bag, server records with their accessors and registry, groups.
#include <gtest/gtest.h>

#include "core/DynNetObject.h"
#include "core/DynObject.h"
#include "core/GlobalData.h"
#include "core/ObfuscationMaps.h"
#include "platform/clr/Clock.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/reflect/Gc.h"
#include "platform/reflect/Json.h"

namespace gs {
namespace {

// Exercises the value bag DynObject, the server record DynNetObject with its registry by RPCNetID,
// and DynNetGroup, which turns a list in a reply into registered records. Records are mostly built
// from JSON text, then read through typed accessors whose conversions, defaults and exceptions are
// checked. The registry and the key-renaming maps are shared by the whole process, so the fixture
// clears both after each test. Groups and single registrations meet in that registry: a later
// reply with the same id and class updates the record that earlier holders already have.
std::string S(const String& s) { return s.ToUtf8(); }

// The text must hold a JSON object. The returned Ref keeps the table alive after the local Value
// is gone.
Ref<DictionaryObject> Json(const char* text) {
    Value v = Json::Parse(String::FromUtf8(text));
    return Ref<DictionaryObject>(v.As<DictionaryObject>());
}

class DynRecordsTest : public ::testing::Test {
protected:
    // Without this, an id such as "1,2" or the renaming of "lv" would carry over into the next
    // test.
    void TearDown() override {
        DynNetObject::ClearAll();
        ObfuscationMaps::Clear();
    }
};

TEST_F(DynRecordsTest, DynObjectStoresDuplicateAndDump) {
    // The type given at construction doesn't limit what can be stored: a DT_INT or DT_NONE bag
    // takes strings and floats too.
    for (auto dt : {DynObjectDataType::DT_INT, DynObjectDataType::DT_NONE}) {
        DynObject o(dt);
        o.SetString(String("s"), String("x"));
        o.SetFloat(String("f"), 1.5f);
        EXPECT_EQ(o.GetFloat(String("f"), 0), 1.5f);
    }
    std::array<ObfuscationMaps::Map, ObfuscationMaps::SectionCount> maps;
    // Renames the int key "lv" to "q". Setter and getter both go through the map, so callers keep
    // using "lv", while the dump below shows the stored name.
    maps[ObfuscationMaps::GetSetInts].emplace(String("lv"), String("q"));
    ObfuscationMaps::Publish(std::move(maps));
    DynObject o(DynObjectDataType::DT_ALL);
    o.SetInt(String("lv"), 6);
    o.SetObject(String("o"), Value());
    o.SetString(String("s"), String("t"));
    o.SetFloat(String("f"), 0.5f);
    o.SetInt(String("b"), 2);
    EXPECT_EQ(o.GetInt(String("lv"), 0), 6);
    // A stored null counts as present, so the default of 1 isn't returned.
    EXPECT_TRUE(o.GetObject(String("o"), Value(int32_t(1))).IsNull());
    // The value 6 is 110 in binary. Argument 2 finds a set bit and argument 1 the clear lowest
    // one; taken as a zero-based bit number, 1 would have given true.
    EXPECT_TRUE(o.getMask(String("lv"), 2));
    EXPECT_FALSE(o.getMask(String("lv"), 1));
    // The dump goes store by store, ints, strings, objects, floats, and not in the order of the
    // calls: "b" was set last but comes second.
    EXPECT_EQ(S(o.DumpText()), "[q=6][b=2][s=t][o=][f=0.5]");
    Ref<DynObject> copy = o.Duplicate();
    EXPECT_EQ(S(copy->DumpText()), S(o.DumpText()));

    // A value outside the named types creates no stores. Reads and writes then throw instead of
    // giving the default, while Duplicate still works and yields another bag without stores.
    DynObject none(static_cast<DynObjectDataType>(-1));
    EXPECT_THROW(none.GetInt(String("a"), 0), NullReferenceException);
    EXPECT_THROW(none.SetObject(String("a"), Value()), NullReferenceException);
    Ref<DynObject> noneCopy = none.Duplicate();
    EXPECT_FALSE(noneCopy->HasStores());
}

TEST_F(DynRecordsTest, RegisterMergesReplacesAndDeletes) {
    // A missing or empty id is refused quietly with null. An id of the wrong type, or a ClassID
    // that isn't a number, throws.
    EXPECT_EQ(DynNetObject::Register(Json(R"({"ClassID": 1})")), nullptr);
    EXPECT_EQ(DynNetObject::Register(Json(R"({"RPCNetID": "", "ClassID": 1})")), nullptr);
    EXPECT_THROW(DynNetObject::Register(Json(R"({"RPCNetID": 5})")), InvalidCastException);
    EXPECT_THROW(DynNetObject::Register(Json(R"({"RPCNetID": "1,2", "ClassID": "x"})")), FormatException);
    auto ht = Json(R"({"RPCNetID": "1,2", "ClassID": 7, "hp": 10})");
    Ref<DynNetObject> a = DynNetObject::Register(ht);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mData(), ht);   // the caller's table itself
    // Same id and same ClassID: the existing record is returned with the new fields merged in, so
    // hp goes from 10 to 12 and mp appears.
    Ref<DynNetObject> same = DynNetObject::Register(Json(R"({"RPCNetID": "1,2", "ClassID": 7, "hp": 12, "mp": 3})"));
    EXPECT_EQ(same, a);
    EXPECT_EQ(a->GetInt(String("hp"), 0), 12);
    EXPECT_EQ(a->GetInt(String("mp"), 0), 3);
    // A different ClassID under the same id makes a new record that takes over the registry entry.
    // The old one lives on through the reference held here.
    Ref<DynNetObject> other = DynNetObject::Register(Json(R"({"RPCNetID": "1,2", "ClassID": 8})"));
    EXPECT_NE(other, a);
    EXPECT_EQ(DynNetObject::Registered(String("1,2")), other);
    // The copy takes the id "clone" but isn't entered in the registry.
    Ref<DynNetObject> clone = other->Duplicate();
    EXPECT_EQ(S(clone->RPCNetID.AsString()), "clone");
    EXPECT_EQ(clone->ClassID, 8);
    DynNetObject::Delete(clone.Get());   // removes whatever is under "clone": nothing
    EXPECT_EQ(DynNetObject::RegisteredCount(), 1u);
    DynNetObject::Delete(a.Get());       // by id: the newer record goes
    EXPECT_EQ(DynNetObject::RegisteredCount(), 0u);
}

TEST_F(DynRecordsTest, AccessorsConvertAndFail) {
    DynNetObject r(Json(R"({"RPCNetID": "n", "nul": null, "d": 2.5, "d3": 3.5, "t": "12", "b": true,
                           "big": 1e12, "neg": -1, "obj": {"k": 4}, "list": [1], "PRCMask": "1,3,5"})"));
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A null reads as 0; the
    // default of 9 is for an absent key.
    const std::pair<const char*, int32_t> ints[] = {{"nul", 0}, {"d", 2}, {"d3", 4}, {"t", 12}, {"b", 1}, {"absent", 9}};
    for (auto [k, want] : ints) EXPECT_EQ(r.GetInt(String(k), 9), want) << k;
    EXPECT_THROW(r.GetInt(String("big"), 0), OverflowException);
    EXPECT_THROW(r.GetInt(String("obj"), 0), InvalidCastException);
    // The bits are read from an unsigned value, which -1 can't be converted to.
    EXPECT_THROW(r.GetBit32(String("neg"), 0, false), OverflowException);
    EXPECT_TRUE(r.GetStringValue(String("nul"), Value(String("d"))).IsNull());
    EXPECT_EQ(S(r.GetString(String("absent"), String("d"))), "d");
    // GetString casts and doesn't convert, so the number 2.5 throws, whereas GetFloat below does
    // parse the text "12".
    EXPECT_THROW(r.GetString(String("d"), String()), InvalidCastException);
    EXPECT_EQ(r.GetFloat(String("t"), 0), 12.0f);
    EXPECT_EQ(r.GetObject(String("nul"), Value(int32_t(1))).IsNull(), true);

    EXPECT_TRUE(r.HasRpcMask(3));
    EXPECT_EQ(r.GetRpcMasks(), (std::vector<int32_t>{1, 3, 5}));
    DynNetObject single(Json(R"({"PRCMask": "13"})"));
    // The mask is compared entry by entry: "13" contains the character 3 but not the number 3.
    EXPECT_FALSE(single.HasRpcMask(3));
    DynNetObject noMask;
    // A record without the mask field throws; it isn't treated as an empty mask.
    EXPECT_THROW(noMask.HasRpcMask(1), NullReferenceException);
    DynNetObject badMask(Json(R"({"PRCMask": "1,x"})"));
    EXPECT_THROW(badMask.GetRpcMasks(), FormatException);
}

TEST_F(DynRecordsTest, BitsAndNestedMaps) {
    DynNetObject r;
    r.SetBit64(String("f"), 3, false);
    // Clearing a bit in an absent field doesn't create the field, so the default comes back. Once
    // a bit has been set, clearing it leaves a stored 0.
    EXPECT_TRUE(r.GetObject(String("f"), Value(String("absent"))).IsString());
    r.SetBit64(String("f"), 3, true);
    EXPECT_EQ(r.GetObject(String("f"), Value()).AsUInt64(), 8u);
    r.SetBit64(String("f"), 67, true);   // bit & 63
    EXPECT_EQ(r.GetObject(String("f"), Value()).AsUInt64(), 8u);
    r.SetBit64(String("f"), 3, false);
    EXPECT_EQ(r.GetObject(String("f"), Value()).AsUInt64(), 0u);
    r.SetBitEx(String("m"), 63, true);
    // SetBitEx spreads bits over numbered fields of 63 bits, counted from 1: bit 63 is the lowest
    // bit of "m2", and bit 62 the last of "m1".
    EXPECT_EQ(r.GetObject(String("m2"), Value()).AsUInt64(), 1u);
    EXPECT_TRUE(r.GetBitEx(String("m"), 63, false));
    EXPECT_TRUE(r.GetBitEx(String("m"), 62, true));   // "m1" is absent: the default
    r.SetBit32(String("w"), 33, true);
    // The bit number wraps at 32: 33 & 31 is 1, which gives the value 2.
    EXPECT_EQ(r.GetObject(String("w"), Value()).AsUInt64(), 2u);
    EXPECT_TRUE(r.GetBit32(String("w"), 1, false));

    // The first write creates the inner table under "a"; the second adds to it and keeps "b".
    r.SetMapValue(String("a"), String("b"), Value(int32_t(1)));
    r.SetMapValue(String("a"), String("c"), Value(int32_t(2)));
    EXPECT_EQ(r.GetMapValue(String("a"), String("c"), Value()).AsInt32(), 2);
    EXPECT_EQ(r.GetMapInt(String("a"), String("b"), 9), 1);
    EXPECT_EQ(r.GetMapInt(String("a"), String("z"), 9), 9);
    r.SetObject(String("n"), Value());
    r.SetMapString(String("n"), String("k"), String("v"));   // a null value is replaced
    EXPECT_EQ(S(r.GetMapString(String("n"), String("k"), String("d"))), "v");
    r.SetInt(String("i"), 3);
    // Unlike a null, a value of another type isn't replaced by a new table: both writing and
    // reading through it throw.
    EXPECT_THROW(r.SetMapValue(String("i"), String("k"), Value()), InvalidCastException);
    EXPECT_THROW(r.GetMapValue(String("i"), String("k"), Value()), InvalidCastException);
    r.SetMapInt(String("t"), String("zero"), 0);
    r.SetMapInt(String("t"), String("neg"), -5);
    // A stored time of zero or less counts as not set and gives the default, not a time long past.
    EXPECT_EQ(r.GetMapTimeLeft(String("t"), String("zero"), 77), 77);
    EXPECT_EQ(r.GetMapTimeLeft(String("t"), String("neg"), 77), 77);
}

TEST_F(DynRecordsTest, TimesAgainstTheDeviceClock) {
    // The clock stands still, so no second can pass between storing a time and reading it, and the
    // differences are exact.
    auto clock = std::make_shared<FixedClock>(DateTime(2026, 1, 1, 0, 0, 0).Ticks(), 8 * TimeSpan::TicksPerHour);
    ScopedClock scoped(clock);
    const int64_t nowUnix = (clock->UtcTicks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    DynNetObject r;
    r.SetObject(String("end"), Value(static_cast<double>(nowUnix + 90)));
    EXPECT_EQ(r.GetTimeLeft(String("end"), -1), 90);
    EXPECT_EQ(r.GetTimeLeft(String("none"), -1), -1);
    EXPECT_EQ(r.GetTime(String("none")), DateTime::Now());
    // The later time goes first: end minus now gives +90.
    EXPECT_EQ(GlobalData::DiffSeconds(r.GetTime(String("end")), DateTime::Now()), 90);
    // The cast is in range: Unix seconds for 2026 are about 1.77 billion, below the int32 limit of
    // about 2.15 billion.
    r.SetMapInt(String("cd"), String("k"), static_cast<int32_t>(nowUnix + 5));
    EXPECT_EQ(r.GetMapTimeLeft(String("cd"), String("k"), -1), 5);
}

TEST_F(DynRecordsTest, NameSortAndDump) {
    std::vector<Ref<DynNetObject>> list;
    for (const char* n : {"b", "A", "a", "c"}) {
        auto r = MakeRef<DynNetObject>();
        r->SetString(String("SortName"), String(n));
        list.push_back(r);
    }
    list.push_back(MakeRef<DynNetObject>());   // no name sorts as ""
    DynNetObject::SortListByNameAsc(list);
    std::string order;
    for (auto& r : list) order += S(r->GetString(String("SortName"), String("-"))) + ".";
    EXPECT_EQ(order, "-.a.A.b.c.");   // culture order: lower case before upper case
    DynNetObject::SortListByNameDesc(list);
    EXPECT_EQ(S(list.front()->GetString(String("SortName"), String())), "c");
    auto bad = MakeRef<DynNetObject>();
    // A SortName that isn't a string makes the comparison throw in mid-sort. The list must still
    // hold its six records afterwards: four named, one nameless and this one.
    bad->SetInt(String("SortName"), 1);
    list.push_back(bad);
    EXPECT_THROW(DynNetObject::SortListByNameAsc(list), InvalidCastException);
    EXPECT_EQ(list.size(), 6u);   // nothing lost

    DynNetObject r(Json(R"({"a": 1, "b": "x", "c": null})"));
    EXPECT_EQ(S(r.DumpText()), "[a=1]\n[b=x]\n[c=]\n");
}

TEST_F(DynRecordsTest, GroupsFromReplies) {
    log::ScopedCapture capture;
    auto reply = Json(R"({"items": [{"RPCNetID": "1", "ClassID": 2, "v": 1}, null, {"RPCNetID": "2"}, {"ClassID": 1}],
                          "num": 5, "nul": null, "bad": [{"RPCNetID": "3"}, 4]})");
    DynNetGroup g(reply, String("items"));
    // The null entry and the one without an id are skipped without a log line. A missing ClassID
    // is no obstacle, so record "2" counts.
    EXPECT_EQ(g.Count(), 2);
    EXPECT_EQ(g.GetChild(2), nullptr);
    EXPECT_THROW(g.GetChild(-1), ArgumentOutOfRangeException);
    EXPECT_TRUE(capture.Entries().empty());
    // An absent key is a normal empty reply and logs nothing; a key whose value isn't a list,
    // number or null alike, logs one line.
    EXPECT_EQ(DynNetGroup(reply, String("missing")).Count(), 0);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(DynNetGroup(reply, String("num")).Count(), 0);
    EXPECT_EQ(DynNetGroup(reply, String("nul")).Count(), 0);
    ASSERT_EQ(capture.Entries().size(), 2u);
    // The prefix is 33 characters long and the remainder is taken from the logged text itself, so
    // just the prefix is compared.
    EXPECT_EQ(S(capture.Entries()[0].text), "DynNetGroup:ArrayList is null at " + S(capture.Entries()[0].text).substr(33));
    EXPECT_THROW(DynNetGroup(reply, String("bad")), InvalidCastException);
    EXPECT_THROW(DynNetGroup(Json(R"({"g": [{"RPCNetID": 1}]})"), String("g")), InvalidCastException);

    // A second reply merges into the same records.
    DynNetGroup again(Json(R"({"items": [{"RPCNetID": "1", "ClassID": 2, "v": 9}]})"), String("items"));
    // Both groups hold the same record object, which is why g sees v become 9 without being
    // touched.
    EXPECT_EQ(again.GetChild(0), g.GetChild(0));
    EXPECT_EQ(g.GetChild(0)->GetInt(String("v"), 0), 9);

    Ref<DynNetGroup> copy = g.Duplicate();
    EXPECT_NE(copy->GetChild(0), g.GetChild(0));
    // Adding a group to itself must take in the two children it had at the start, and not keep
    // going as the list grows.
    g.Add(g);
    EXPECT_EQ(g.Count(), 4);
    // Record "1" is now in the group twice; Remove takes out one occurrence, leaving three
    // children.
    g.Remove(g.GetChild(0).Get());
    EXPECT_EQ(g.Count(), 3);
    const std::size_t before = DynNetObject::RegisteredCount();
    g.Clear(true);
    EXPECT_EQ(g.Count(), 0);
    // Clear(true) also deletes the children from the registry. The three entries stand for two
    // ids, hence a drop of 2.
    EXPECT_EQ(DynNetObject::RegisteredCount(), before - 2);
}

TEST_F(DynRecordsTest, CyclesThroughRecordsAreCollected) {
    int before = 0;
    {
        auto o = MakeRef<DynObject>(DynObjectDataType::DT_ALL);
        // The bag holds a reference to itself, so its count can't reach zero by release alone. The
        // record and the group below form a second loop through each other.
        o->SetObject(String("self"), Value(o));
        auto r = MakeRef<DynNetObject>();
        r->SetObject(String("self"), Value(r));
        auto grp = MakeRef<DynNetGroup>();
        grp->Add(r);
        r->SetObject(String("group"), Value(grp));
        // Two references: the local handle and the one stored inside.
        before = o->RefCount();
    }
    EXPECT_EQ(before, 2);
    // Once the handles are gone the three objects are held by their loops alone. The collector may
    // count further objects, so this is a lower bound.
    EXPECT_GE(CollectCycles(), 3u);
}

}  // namespace
}  // namespace gs
