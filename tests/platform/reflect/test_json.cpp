/*
 * Checks JSON in both directions. Json::Parse turns text into trees of hashtables, array lists,
 * doubles, strings, booleans and nulls; Json::Serialize writes such trees, and typed collections
 * too, back as text. Malformed text must end in FormatException, and a list that contains itself
 * in InvalidOperationException.
 */
#include <gtest/gtest.h>

#include "platform/reflect/Collections.h"
#include "platform/reflect/Json.h"
#include "platform/clr/Exceptions.h"

using namespace gs;

TEST(Json, ReadsIntoHashtableArrayListDouble) {
    Value v = Json::Parse(String("{\"ret\":0,\"name\":\"勇者之剑\",\"list\":[1,2.5,true,null,\"\\u4e2d\"],\"o\":{}}"));
    auto* h = v.As<DictionaryObject>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetType(), HashtableType());
    // Even a whole number such as 0 is read as a double, so callers must not expect Int32.
    EXPECT_EQ(h->Get(Value("ret")).Kind(), ValueKind::Double);
    EXPECT_EQ(h->Get(Value("name")).AsString(), String("勇者之剑"));
    auto* l = h->Get(Value("list")).As<ListObject>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetType(), ArrayListType());
    ASSERT_EQ(l->Count(), 5);
    EXPECT_EQ(l->Get(1).AsDouble(), 2.5);
    EXPECT_TRUE(l->Get(2).AsBool());
    EXPECT_TRUE(l->Get(3).IsNull());
    EXPECT_EQ(l->Get(4).AsString(), String("中"));
    EXPECT_TRUE(Json::Parse(String("null")).IsNull());
    // The number exceeds the Int32 maximum of 2147483647 but is below 2^53, so a double holds it
    // exactly.
    EXPECT_EQ(Json::Parse(String("12345678901")).AsDouble(), 12345678901.0);
}

TEST(Json, RoundTripsChineseAndKeepsOrder) {
    const char* texts[] = {
        "{\"玩家\":\"张三\",\"等级\":12,\"装备\":[\"剑\",\"盾\"],\"金币\":1.5}",
        "[\"a\\\"b\\\\c\\n\",-0.001,1e+20,{}]",
        "{\"z\":1,\"a\":{\"y\":[[]],\"b\":false}}",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        Value first = Json::Parse(String(t));
        String once = Json::Serialize(first);
        String twice = Json::Serialize(Json::Parse(once));
        // Two outputs are compared, not output with input: the first write may respell a number,
        // but the second must then repeat it.
        EXPECT_EQ(once, twice);
    }
    // Here the text must come back unchanged, which also proves that the keys keep their order.
    EXPECT_EQ(Json::Serialize(Json::Parse(String(texts[0]))).ToUtf8(),
              "{\"玩家\":\"张三\",\"等级\":12,\"装备\":[\"剑\",\"盾\"],\"金币\":1.5}");
}

TEST(Json, WritesGenericCollections) {
    Ref<DictionaryObject> d = MakeDictionary(CoreTypes().String, CoreTypes().Int32);
    d->Add(Value("键"), Value(int32_t(3)));
    Ref<ListObject> l = MakeList(CoreTypes().Single);
    l->Add(Value(0.5f));
    Ref<DictionaryObject> h = MakeHashtable();
    h->Set(Value("d"), Value(d));
    h->Set(Value("l"), Value(l));
    h->Set(Value("n"), Value());
    h->Set(Value("ctl"), Value(String(u"\x01")));
    EXPECT_EQ(Json::Serialize(Value(h)).ToUtf8(), "{\"d\":{\"键\":3},\"l\":[0.5],\"n\":null,\"ctl\":\"\\u0001\"}");
    // A collection that contains itself is refused, not a crash.
    Ref<ListObject> self = MakeArrayList();
    self->Add(Value(self));
    EXPECT_THROW(Json::Serialize(Value(self)), InvalidOperationException);
    // The list holds a reference to itself; clearing it breaks the cycle so that reference
    // counting can free it.
    self->Clear();
}

TEST(Json, BadTextIsAClearError) {
    const char* bad[] = {"", "{", "{\"a\":}", "[1,2", "{'a':1}", "tru", "[1] x", "{\"a\" 1}"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        try {
            Json::Parse(String(b));
            FAIL() << "accepted";
        } catch (const FormatException& e) {
            EXPECT_NE(e.Message().ToUtf8().find("Invalid JSON"), std::string::npos);
        }
    }
    std::string deep(100000, '[');
    EXPECT_THROW(Json::Parse(std::string_view(deep)), FormatException);
}
