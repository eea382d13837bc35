/*
 * Drives the reflected collection types both through reflection and through their C++ objects,
 * checking that the two views agree. Call is the reflective route: it resolves a method from the
 * runtime types of its arguments and invokes it on the target. Direct calls on the same object
 * then inspect or change its contents. Errors differ by route: one raised inside a method comes
 * wrapped in TargetInvocationException through Call, and as itself from a direct C++ call.
 */
#include <gtest/gtest.h>

#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

namespace {
// Looks the method up on the target's own type, then invokes it. A null argument has no type, and
// GetMethod rejects null entries, so it is described as Object. No matching overload becomes
// MissingMethodException, which keeps a failed lookup apart from an argument refused by invoke.
Value Call(const Value& target, const char* name, std::vector<Value> args = {}) {
    std::vector<const HostType*> types;
    for (auto& a : args) types.push_back(a.Type() ? a.Type() : CoreTypes().Object);
    const MethodInfo* m = target.Type()->GetMethod(String(name), std::span<const HostType* const>(types));
    if (!m) throw MissingMethodException(String(name));
    return m->Invoke(target, args);
}
}  // namespace

TEST(Collections, ListOfIntClosedAtRunTime) {
    const HostType* def = ListDefinition();
    EXPECT_TRUE(def->IsGenericTypeDefinition());
    const HostType* li = def->MakeGenericType({CoreTypes().Int32});
    EXPECT_EQ(li, ListType(CoreTypes().Int32));   // one closed type per argument list
    EXPECT_EQ(li->FullName(), String("System.Collections.Generic.List`1[System.Int32]"));
    EXPECT_EQ(li->GenericTypeDefinition(), def);
    ASSERT_EQ(li->GenericArguments().size(), 1u);

    Value list = li->CreateInstance({});
    for (int32_t v : {5, 3, 9}) Call(list, "Add", {Value(v)});
    Call(list, "Add", {Value(uint8_t(1))});   // widened to Int32 on the way in
    EXPECT_EQ(Call(list, "get_Count").AsInt32(), 4);
    // Index 3 is the element added as a byte. Its kind shows that the list stores the converted
    // Int32 and not the original value.
    EXPECT_EQ(Call(list, "get_Item", {Value(int32_t(3))}).Kind(), ValueKind::Int32);
    EXPECT_THROW(Call(list, "Add", {Value("x")}), MissingMethodException);          // no overload for a string
    // Fetching the method by name skips overload matching, so the next two calls reach the
    // argument checks of invoke itself.
    const MethodInfo* add = li->GetMethod(String("Add"));
    EXPECT_THROW(add->Invoke(list, {Value("x")}), ArgumentException);               // refused by invoke
    EXPECT_THROW(add->Invoke(list, {Value(int64_t(1))}), ArgumentException);        // no narrowing
    Call(list, "Sort");
    auto* l = list.As<ListObject>();
    ASSERT_NE(l, nullptr);
    std::vector<int32_t> got;
    for (auto& v : l->Items()) got.push_back(v.AsInt32());
    EXPECT_EQ(got, (std::vector<int32_t>{1, 3, 5, 9}));
    // After sorting, the list is 1, 3, 5, 9, so 5 sits at index 2.
    EXPECT_EQ(Call(list, "IndexOf", {Value(int32_t(5))}).AsInt32(), 2);
    EXPECT_TRUE(Call(list, "Contains", {Value(int32_t(9))}).AsBool());
    EXPECT_TRUE(Call(list, "Remove", {Value(int32_t(3))}).AsBool());
    // The first call removed the sole 3, so the second finds nothing and reports false without
    // throwing.
    EXPECT_FALSE(Call(list, "Remove", {Value(int32_t(3))}).AsBool());
    try {
        Call(list, "get_Item", {Value(int32_t(7))});
        FAIL();
    } catch (const TargetInvocationException& e) {
        // Three elements remain (1, 5, 9), so index 7 is out of range and the error comes from
        // inside get_Item.
        EXPECT_STREQ(e.InnerException()->ClassName(), "System.ArgumentOutOfRangeException");
    }
    Value arr = Call(list, "ToArray");
    EXPECT_EQ(arr.Type()->FullName(), String("System.Int32[]"));
    // The array is typed by the list's element type and holds 1, 5, 9, which gives length 3 and 1
    // as its first element.
    EXPECT_EQ(Call(arr, "get_Length").AsInt32(), 3);
    EXPECT_EQ(Call(arr, "GetValue", {Value(int32_t(0))}).AsInt32(), 1);

    // Enumeration, and the platform's error when the list changes under it.
    Value en = Call(list, "GetEnumerator");
    int32_t sum = 0;
    while (Call(en, "MoveNext").AsBool()) sum += Call(en, "get_Current").AsInt32();
    EXPECT_EQ(sum, 15);
    Ref<Enumerator> e2 = l->GetEnumerator();
    // The enumerator has to be started before the list changes; the Add then makes its next
    // MoveNext fail instead of walking altered data.
    e2->MoveNext();
    l->Add(Value(int32_t(4)));
    EXPECT_THROW(e2->MoveNext(), InvalidOperationException);

    // Sort with a Comparison<int> delegate: descending.
    const HostType* cmpType = li->GetMethods(String("Sort"))[1]->Parameters()[0].type;
    EXPECT_TRUE(cmpType->IsDelegate());
    // Subtracting the first argument from the second reverses the order: for 9 and 5 it gives -4,
    // so 9 goes first. Plain subtraction suffices because the values here are small and cannot
    // overflow.
    Value cmp = Value(Delegate::FromFunction(cmpType, [](std::span<const Value> a) {
        return Value(int32_t(a[1].AsInt32() - a[0].AsInt32()));
    }));
    // The list is 1, 5, 9, 4 at this point, including the 4 added during the enumerator check, and
    // ends up as 9, 5, 4, 1.
    Call(list, "Sort", {cmp});
    EXPECT_EQ(l->Items().front().AsInt32(), 9);
}

TEST(Collections, DictionaryInsertionOrderAndTryGetValue) {
    Ref<DictionaryObject> d = MakeDictionary(CoreTypes().String, CoreTypes().Int32);
    Value dv(d);
    // Each value is the character code of its key, so "m" maps to 109 and "z" to 122, which the
    // later checks rely on.
    for (const char* k : {"z", "a", "m"}) d->Add(Value(k), Value(int32_t(k[0])));
    // Removing "a" frees the middle slot. "b" takes it and "c" goes to the end, giving z, b, m, c.
    d->Remove(Value("a"));
    d->Add(Value("b"), Value(int32_t(2)));
    d->Add(Value("c"), Value(int32_t(3)));
    std::string order;
    d->ForEach([&](const Value& k, const Value&) { order += k.AsString().ToUtf8(); });
    EXPECT_EQ(order, "zbmc");   // the freed slot is reused, as the platform does
    EXPECT_THROW(d->Add(Value("z"), Value(int32_t(0))), ArgumentException);
    EXPECT_THROW(d->Get(Value("nope")), KeyNotFoundException);
    EXPECT_THROW(d->Add(Value(), Value(int32_t(0))), ArgumentNullException);

    const MethodInfo* tryGet = dv.Type()->GetMethod(String("TryGetValue"));
    ASSERT_NE(tryGet, nullptr);
    EXPECT_TRUE(tryGet->Parameters()[1].isOut);
    // An out parameter is passed as a cell that the method writes into, so the caller keeps its
    // own reference to read the result afterwards.
    Ref<ValueCell> cell(new ValueCell());
    EXPECT_TRUE(tryGet->Invoke(dv, {Value("m"), Value(cell)}).AsBool());
    EXPECT_EQ(cell->value.AsInt32(), 'm');
    EXPECT_FALSE(tryGet->Invoke(dv, {Value("q"), Value(cell)}).AsBool());
    // A miss overwrites the cell with the value type's default. Without that the 109 from the
    // previous hit would still be there.
    EXPECT_EQ(cell->value.AsInt32(), 0);

    Value keys = Call(dv, "get_Keys");
    // The refused additions above left nothing behind, so four keys remain.
    EXPECT_EQ(Call(keys, "get_Count").AsInt32(), 4);
    Value en = Call(dv, "GetEnumerator");
    ASSERT_TRUE(Call(en, "MoveNext").AsBool());
    Value pair = Call(en, "get_Current");
    // Closed pair types are shared per argument list, so the type of an enumerated pair can be
    // compared by pointer.
    EXPECT_EQ(pair.Type(), KeyValuePairType(CoreTypes().String, CoreTypes().Int32));
    EXPECT_EQ(Call(pair, "get_Key").AsString(), String("z"));
    EXPECT_EQ(pair.ToString(), String("[z, 122]"));
}

TEST(Collections, HashtableArrayListSorted) {
    Ref<DictionaryObject> h = MakeHashtable();
    Value hv(h);
    Call(hv, "set_Item", {Value("k"), Value(1.5)});
    Call(hv, "set_Item", {Value(int32_t(7)), Value("seven")});
    EXPECT_TRUE(Call(hv, "get_Item", {Value("missing")}).IsNull());   // Hashtable answers null
    EXPECT_EQ(Call(hv, "get_Item", {Value(int32_t(7))}).AsString(), String("seven"));
    EXPECT_TRUE(Call(hv, "ContainsKey", {Value("k")}).AsBool());
    // An Int64 7 is a different key from the Int32 7 stored above, even though the numbers are
    // equal.
    EXPECT_FALSE(Call(hv, "ContainsKey", {Value(int64_t(7))}).AsBool());   // keys compare with their type
    Value en = Call(hv, "GetEnumerator");
    ASSERT_TRUE(Call(en, "MoveNext").AsBool());
    EXPECT_EQ(Call(en, "get_Current").Type(), DictionaryEntryType());

    Ref<ListObject> al = MakeArrayList();
    Value av(al);
    // The untyped list's Add returns the index of the new element, hence 0 and then 1, and it
    // accepts elements of mixed types.
    EXPECT_EQ(Call(av, "Add", {Value("x")}).AsInt32(), 0);
    EXPECT_EQ(Call(av, "Add", {Value(int32_t(2))}).AsInt32(), 1);
    EXPECT_EQ(al->Count(), 2);

    const HostType* st = SortedDictionaryType(CoreTypes().Int32, CoreTypes().String);
    Value sd = st->CreateInstance({});
    // The keys go in out of order so that the ascending result cannot come from insertion order.
    for (int32_t k : {30, 10, 20}) Call(sd, "Add", {Value(k), Value("v")});
    std::vector<int32_t> keys;
    for (auto& k : sd.As<SortedDictionaryObject>()->Keys()) keys.push_back(k.AsInt32());
    EXPECT_EQ(keys, (std::vector<int32_t>{10, 20, 30}));
}

TEST(Collections, Arrays) {
    const HostType* i2 = CoreTypes().Int32->MakeArrayType(2);
    EXPECT_EQ(i2->FullName(), String("System.Int32[,]"));
    EXPECT_EQ(i2, CoreTypes().Int32->MakeArrayType(2));
    // For an array type the constructor arguments are the lengths of its dimensions, here 2 rows
    // by 3 columns, which gives a total length of 6.
    Value a = i2->CreateInstance(std::vector<Value>{Value(int32_t(2)), Value(int32_t(3))});
    // SetValue takes the value first and the indices after it, so this stores 42 at [1, 2], the
    // last element.
    Call(a, "SetValue", {Value(int32_t(42)), Value(int32_t(1)), Value(int32_t(2))});
    EXPECT_EQ(Call(a, "GetValue", {Value(int32_t(1)), Value(int32_t(2))}).AsInt32(), 42);
    EXPECT_EQ(Call(a, "GetValue", {Value(int32_t(0)), Value(int32_t(0))}).AsInt32(), 0);
    EXPECT_EQ(Call(a, "GetLength", {Value(int32_t(1))}).AsInt32(), 3);
    EXPECT_EQ(Call(a, "get_Length").AsInt32(), 6);
    try {
        // The first dimension has length 2, so its valid indices are 0 and 1.
        Call(a, "GetValue", {Value(int32_t(2)), Value(int32_t(0))});
        FAIL();
    } catch (const TargetInvocationException& e) {
        EXPECT_STREQ(e.InnerException()->ClassName(), "System.IndexOutOfRangeException");
    }
    EXPECT_THROW(i2->CreateInstance(std::vector<Value>{Value(int32_t(-1)), Value(int32_t(1))}), TargetInvocationException);

    const uint8_t raw[] = {1, 2, 255};
    Ref<ArrayObject> b = ArrayObject::FromBytes(raw, 3);
    EXPECT_EQ(b->GetType()->FullName(), String("System.Byte[]"));
    EXPECT_TRUE(b->IsBytes());
    EXPECT_EQ(b->Get(2).Kind(), ValueKind::Byte);
    EXPECT_EQ(b->Get(2).AsUInt64(), 255u);
    EXPECT_THROW(b->Set(0, Value(int32_t(300))), InvalidCastException);   // no narrowing into byte[]
    // A value that is already a byte is accepted, and the raw view from Bytes shows the write at
    // once.
    b->Set(0, Value(uint8_t(9)));
    EXPECT_EQ(b->Bytes()[0], 9);

    Ref<ArrayObject> s(new ArrayObject(CoreTypes().String, {2}));
    // Elements of a reference type start as null, where the Int32 array above started with zeros.
    EXPECT_TRUE(s->Get(0).IsNull());
    EXPECT_THROW(s->Set(0, Value(int32_t(1))), InvalidCastException);
}
