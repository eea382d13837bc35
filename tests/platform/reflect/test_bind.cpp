/*
 * Binds a few small C++ types to host types and checks what reflection then does with them:
 * naming, overload choice, checked invocation, boxing, events, enums and generic methods. The
 * fixture runs BindOnce before each test body, so the tests share one set of bindings and create
 * their own receiver objects. A call goes from a member found on the host type, through Value
 * arguments, into the bound C++ function. The generic method test adds two more methods to the
 * shared Counter type, under names the other tests do not use.
 */
#include <gtest/gtest.h>

#include "platform/reflect/Bind.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

namespace {

// The value-type case: it has no Object base, so instances travel boxed inside a Value. ToString
// is not registered in BindOnce, yet a boxed Vec3 still answers its text, which ValueTypesCopy
// checks on the sum.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float a, float b, float c) : x(a), y(b), z(c) {}
    float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    void Scale(float f) { x *= f; y *= f; z *= f; }
    bool operator==(const Vec3&) const = default;
    String ToString() const { return String("V"); }
};

// The reference-type case. Its overload pairs are chosen to probe the binder: Add, Name and Pick
// each have one overload that is more specific than the other, while Amb has two that can tie.
class Counter : public Object {
public:
    GS_HOST_OBJECT(Counter)
    Counter() = default;
    explicit Counter(int32_t start) : count(start) {}
    int32_t count = 0;
    int32_t Add(int32_t n) { return count += n; }
    // The argument is cut to 32 bits before it is added, since count is an int32_t; the result is
    // widened again on return.
    int64_t Add(int64_t n) { return count += static_cast<int32_t>(n); }
    String Name(double) { return String("double"); }
    String Name(int64_t) { return String("long"); }
    String Pick(float) { return String("float"); }
    String Pick(double) { return String("double"); }
    String Amb(int64_t, double) { return String("a"); }
    String Amb(double, int64_t) { return String("b"); }
    void Fail() { throw InvalidOperationException(String("broken")); }
    // The factor of ten keeps the result distinct from the index, so a getter that merely echoed
    // its argument would be noticed.
    int32_t Get(int32_t i) const { return i * 10; }
    Event changed;
};

class SubCounter : public Counter {
public:
    GS_HOST_OBJECT(SubCounter)
};

// Shares only the Object base with Counter, which makes it a valid object but a wrong receiver and
// a wrong argument for Counter's methods.
class Unrelated : public Object {
public:
    GS_HOST_OBJECT(Unrelated)
};

enum class Color : int32_t { Red = 1, Green = 2 };

// The static local defines the delegate type on the first call and hands out the same pointer
// afterwards. The event test compares handler types by pointer, so it depends on that.
const HostType* ChangedType() {
    static const HostType* t = DefineDelegateType("Test.Counter+Changed", CoreTypes().Void, {CoreTypes().Int32});
    return t;
}

// Initialising a static local runs the lambda exactly once however many tests call this, so no
// member is registered twice. A second registration would add duplicate overloads or names.
void BindOnce() {
    static bool done = [] {
        bind<Vec3>("Test.Vec3")
            .ctor<float, float, float>()
            .field("x", &Vec3::x)
            .field("y", &Vec3::y)
            .method("Dot", &Vec3::Dot)
            .method("Scale", &Vec3::Scale)
            .property("len2", [](const Vec3& v) { return v.Dot(v); })
            .op("op_Addition", [](const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); })
            .static_property("zero", [] { return Vec3(0, 0, 0); })
            .explicit_conversion([](const Vec3& v) { return v.x; });
        // Overloaded members need the static_cast to select one member function pointer. Twice and
        // Make are lambdas: Twice takes the receiver as its first parameter, which is not listed
        // among its reflected parameters, while Make is static and has no receiver. The indexer is
        // published as the property Item with the getter get_Item.
        bind<Counter>("Test.Counter")
            .ctor<>()
            .ctor<int32_t>()
            .field("count", &Counter::count)
            .method("Add", static_cast<int32_t (Counter::*)(int32_t)>(&Counter::Add))
            .method("Add", static_cast<int64_t (Counter::*)(int64_t)>(&Counter::Add))
            .method("Name", static_cast<String (Counter::*)(double)>(&Counter::Name))
            .method("Name", static_cast<String (Counter::*)(int64_t)>(&Counter::Name))
            .method("Pick", static_cast<String (Counter::*)(float)>(&Counter::Pick))
            .method("Pick", static_cast<String (Counter::*)(double)>(&Counter::Pick))
            .method("Amb", static_cast<String (Counter::*)(int64_t, double)>(&Counter::Amb))
            .method("Amb", static_cast<String (Counter::*)(double, int64_t)>(&Counter::Amb))
            .method("Fail", &Counter::Fail)
            .method("Twice", [](Counter& c, int32_t n) { return n * 2 + c.count; }, {arg("n") = 5})
            .indexer(&Counter::Get)
            .static_method("Make", [](int32_t n) { return Ref<Counter>(new Counter(n)); })
            .event("changed", &Counter::changed, ChangedType());
        // Naming the base is what links the two host types, so that Counter's instance members
        // appear on SubCounter and a SubCounter is accepted as a receiver.
        bind<SubCounter>("Test.SubCounter").base<Counter>().ctor<>();
        bind<Unrelated>("Test.Unrelated").ctor<>();
        bind_enum<Color>("Test.Color").value("Red", Color::Red).value("Green", Color::Green);
        return true;
    }();
    (void)done;
}

class BindTest : public ::testing::Test {
protected:
    void SetUp() override { BindOnce(); }
    // This initialiser runs when the fixture is constructed, before SetUp, so for the first test
    // the pointer is taken before the type is bound. It must be the very object that bind fills
    // in; NamesAndRelations compares it with the type found by name.
    const HostType* counter = TypeOf<Counter>();
};

}  // namespace

TEST_F(BindTest, NamesAndRelations) {
    EXPECT_EQ(counter->FullName(), String("Test.Counter"));
    EXPECT_EQ(counter->Name(), String("Counter"));
    EXPECT_EQ(counter->Namespace(), String("Test"));
    // The simple name starts after the plus sign of a nested type, not just after the last dot,
    // while the full name keeps both parts.
    EXPECT_EQ(ChangedType()->Name(), String("Changed"));
    EXPECT_EQ(ChangedType()->FullName(), String("Test.Counter+Changed"));
    EXPECT_TRUE(counter->IsAssignableFrom(TypeOf<SubCounter>()));
    EXPECT_FALSE(TypeOf<SubCounter>()->IsAssignableFrom(counter));
    // Vec3 has no C++ base class, so this relation comes from the host type system and not from
    // C++ inheritance.
    EXPECT_TRUE(CoreTypes().Object->IsAssignableFrom(TypeOf<Vec3>()));
    EXPECT_TRUE(TypeOf<Vec3>()->IsValueType());
    EXPECT_EQ(HostType::Find(String("Test.Counter")), counter);
    // Instance lists include inherited members; statics stay with the declaring type.
    auto sub = TypeOf<SubCounter>();
    EXPECT_NE(sub->GetMethod(String("Fail")), nullptr);
    EXPECT_EQ(sub->GetMethod(String("Make")), nullptr);
    EXPECT_NE(counter->GetMethod(String("Make")), nullptr);
    EXPECT_NE(sub->GetField(String("count")), nullptr);
}

TEST_F(BindTest, OverloadChoice) {
    struct Case {
        const char* method;
        std::vector<const HostType*> args;
        // Only the first parameter's type name is compared. That is enough because the two
        // overloads of each tested name differ in their first parameter.
        const char* expect;   // parameter type names, or "ambiguous" / "none"
    };
    auto& c = CoreTypes();
    std::vector<Case> cases = {
        {"Add", {c.Int32}, "Int32"},      // exact beats widening to Int64
        {"Add", {c.Int64}, "Int64"},
        {"Add", {c.Int16}, "Int32"},      // both widen: Int32 is the more specific
        {"Add", {c.Double}, "none"},      // no narrowing
        {"Name", {c.Int32}, "Int64"},     // Int64 is more specific than Double
        {"Pick", {c.Int32}, "Single"},    // Single widens to Double
        {"Amb", {c.Int32, c.Int32}, "ambiguous"},
        {"Amb", {c.Int64, c.Double}, "Int64"},
        {"Add", {c.String}, "none"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " " + k.expect);
        // The ambiguous case has to be handled before the ordinary lookup, because GetMethod
        // throws there instead of returning null. For Amb with two Int32 arguments, each overload
        // is more specific in one position and less specific in the other, so neither wins. With
        // Int64 and Double only the first overload fits, as the second would have to narrow Double
        // to Int64.
        if (std::string(k.expect) == "ambiguous") {
            EXPECT_THROW(counter->GetMethod(String(k.method), std::span<const HostType* const>(k.args)), AmbiguousMatchException);
            continue;
        }
        const MethodInfo* m = counter->GetMethod(String(k.method), std::span<const HostType* const>(k.args));
        if (std::string(k.expect) == "none") {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Parameters()[0].type->Name(), String(k.expect));
    }
    // A lookup by name alone succeeds only when the name is unique: Add has two overloads, Fail
    // has one.
    EXPECT_THROW(counter->GetMethod(String("Add")), AmbiguousMatchException);
    EXPECT_NE(counter->GetMethod(String("Fail")), nullptr);
    // A null entry in the type list is an error of the caller, reported as such and not treated as
    // a wildcard.
    std::vector<const HostType*> withNull = {nullptr};
    EXPECT_THROW(counter->GetMethod(String("Add"), std::span<const HostType* const>(withNull)), ArgumentNullException);
}

TEST_F(BindTest, CheckedInvoke) {
    // The calls below share this object, so the expected results build on each other: count starts
    // at 3, becomes 7 after adding 4, and 8 after adding the byte 1.
    Value obj = counter->CreateInstance(std::vector<Value>{Value(int32_t(3))});
    ASSERT_TRUE(obj.IsObject());
    const MethodInfo* add = counter->GetMethod(String("Add"), {CoreTypes().Int32});
    EXPECT_EQ(add->Invoke(obj, {Value(int32_t(4))}).AsInt32(), 7);
    // Widening at invoke: a byte passes to the Int32 parameter.
    EXPECT_EQ(add->Invoke(obj, {Value(uint8_t(1))}).AsInt32(), 8);
    // Wrong receiver, missing receiver, wrong count, wrong type: clean errors.
    Value other = TypeOf<Unrelated>()->CreateInstance({});
    // The refused calls must fail before Add runs. The count therefore stays at 8 through all of
    // them, which the null-argument check further down confirms by adding 0 and reading 8.
    EXPECT_THROW(add->Invoke(other, {Value(int32_t(1))}), TargetException);
    EXPECT_THROW(add->Invoke(Value(), {Value(int32_t(1))}), TargetException);
    EXPECT_THROW(add->Invoke(Value(int32_t(5)), {Value(int32_t(1))}), TargetException);
    EXPECT_THROW(add->Invoke(obj, {}), TargetParameterCountException);
    EXPECT_THROW(add->Invoke(obj, {Value(int32_t(1)), Value(int32_t(2))}), TargetParameterCountException);
    // The overload was chosen earlier, so invoke itself has to check the argument. This is
    // ArgumentException and not TargetInvocationException, because the bound function was never
    // entered.
    EXPECT_THROW(add->Invoke(obj, {Value("x")}), ArgumentException);
    EXPECT_THROW(add->Invoke(obj, {Value(2.5)}), ArgumentException);
    EXPECT_THROW(add->Invoke(obj, {other}), ArgumentException);
    // Null for a value-type parameter gives its default.
    EXPECT_EQ(add->Invoke(obj, {Value()}).AsInt32(), 8);
    // A derived receiver is fine.
    Value sub = TypeOf<SubCounter>()->CreateInstance({});
    // The new SubCounter has its own inherited count starting at 0, so adding 2 gives 2.
    EXPECT_EQ(add->Invoke(sub, {Value(int32_t(2))}).AsInt32(), 2);
    // Lambda with the receiver first, default value declared.
    const MethodInfo* twice = counter->GetMethod(String("Twice"));
    ASSERT_EQ(twice->Parameters().size(), 1u);
    EXPECT_TRUE(twice->Parameters()[0].hasDefault);
    EXPECT_EQ(twice->Parameters()[0].defaultValue.AsInt32(), 5);
    // The argument 1 overrides the default of 5, and count is still 8, so the result is 1 * 2 + 8
    // = 10.
    EXPECT_EQ(twice->Invoke(obj, {Value(int32_t(1))}).AsInt32(), 10);
}

TEST_F(BindTest, ErrorsInsideAreWrapped) {
    Value obj = counter->CreateInstance({});
    const MethodInfo* fail = counter->GetMethod(String("Fail"));
    try {
        // An error thrown by the bound function arrives wrapped, unlike the receiver and argument
        // errors in CheckedInvoke, which are thrown directly. A caller can thus tell a bad call
        // from a failure inside the method.
        fail->Invoke(obj, {});
        FAIL() << "no error";
    } catch (const TargetInvocationException& e) {
        ASSERT_TRUE(e.InnerException());
        EXPECT_STREQ(e.InnerException()->ClassName(), "System.InvalidOperationException");
        EXPECT_EQ(e.InnerException()->Message(), String("broken"));
    }
}

TEST_F(BindTest, ValueTypesCopy) {
    const HostType* vt = TypeOf<Vec3>();
    Value a = vt->CreateInstance(std::vector<Value>{Value(1.0f), Value(2.0f), Value(3.0f)});
    // Copying the Value alone is not relied on to separate the boxes; CopyIfBoxed gives b its own
    // storage, so the write of 9 to b leaves a at 1.
    Value b = CopyIfBoxed(a);
    vt->GetField(String("x"))->SetValue(b, Value(9.0f));
    EXPECT_EQ(vt->GetField(String("x"))->GetValue(a).AsSingle(), 1.0f);
    EXPECT_EQ(vt->GetField(String("x"))->GetValue(b).AsSingle(), 9.0f);
    // Methods on a boxed value type work on that box.
    vt->GetMethod(String("Scale"))->Invoke(a, {Value(2.0f)});
    // Scale by 2 turned a from (1, 2, 3) into (2, 4, 6), so y reads 4 and the squared length is 4
    // + 16 + 36 = 56.
    EXPECT_EQ(vt->GetField(String("y"))->GetValue(a).AsSingle(), 4.0f);
    EXPECT_EQ(vt->GetProperty(String("len2"))->GetValue(a).AsSingle(), 4.0f + 16.0f + 36.0f);
    // Operators are published as static methods under their op_ names, so both operands are
    // ordinary arguments and the receiver is an empty Value.
    const MethodInfo* plus = vt->GetMethod(String("op_Addition"), {vt, vt});
    ASSERT_NE(plus, nullptr);
    EXPECT_TRUE(plus->IsStatic());
    Value sum = plus->Invoke(Value(), {a, b});
    // The box a was scaled and b was not, so the sum of the x fields is 2 + 9 = 11.
    EXPECT_EQ(vt->GetField(String("x"))->GetValue(sum).AsSingle(), 2.0f + 9.0f);
    EXPECT_EQ(sum.ToString(), String("V"));
    EXPECT_TRUE(vt->DefaultValue().IsObject());
    EXPECT_THROW(vt->GetField(String("x"))->SetValue(a, Value("no")), ArgumentException);
    // Static property and a conversion operator found by its result type.
    EXPECT_TRUE(vt->GetProperty(String("zero"))->IsStatic());
    Value zero = vt->GetProperty(String("zero"))->GetValue(Value());
    EXPECT_EQ(vt->GetField(String("x"))->GetValue(zero).AsSingle(), 0.0f);
    // Conversion operators share one name and may differ only in result type, which a lookup by
    // parameter types cannot tell apart, so the list is searched by return type.
    const MethodInfo* conv = nullptr;
    for (const MethodInfo* m : vt->Methods())
        if (m->Name() == String("op_Explicit") && m->ReturnType() == CoreTypes().Single) conv = m;
    ASSERT_NE(conv, nullptr);
    // The value is still 2 from the scaling, which also shows that the refused SetValue with a
    // string left the field unchanged.
    EXPECT_EQ(conv->Invoke(Value(), {a}).AsSingle(), 2.0f);
}

TEST_F(BindTest, IndexerAndEvent) {
    Value obj = counter->CreateInstance({});
    const PropertyInfo* item = counter->GetProperty(String("Item"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsIndexer());
    EXPECT_EQ(counter->GetMethod(String("get_Item"))->Invoke(obj, {Value(int32_t(4))}).AsInt32(), 40);
    const EventInfo* ev = counter->GetEvent(String("changed"));
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->EventHandlerType(), ChangedType());
    // Captured by reference in the handler, so it must outlive every Raise that can still reach
    // the handler; the handler is removed before the test ends.
    int32_t seen = 0;
    Value handler = Value(Delegate::FromFunction(ChangedType(), [&](std::span<const Value> a) {
        seen += a[0].AsInt32();
        return Value();
    }));
    ev->AddEventHandler(obj, handler);
    // Raised from the C++ side on the same object the handler was added to through reflection, so
    // both views must share one event.
    obj.As<Counter>()->changed.Raise({Value(int32_t(5))});
    EXPECT_EQ(seen, 5);
    // Removal uses the same delegate Value that was added. The second Raise then leaves the total
    // at 5; a handler still attached would make it 10.
    ev->RemoveEventHandler(obj, handler);
    obj.As<Counter>()->changed.Raise({Value(int32_t(5))});
    EXPECT_EQ(seen, 5);
    // A handler of another delegate type is refused.
    const HostType* otherType = DefineDelegateType("Test.Other", CoreTypes().Void, {});
    Value wrong = Value(Delegate::FromFunction(otherType, [](std::span<const Value>) { return Value(); }));
    EXPECT_THROW(ev->AddEventHandler(obj, wrong), ArgumentException);
}

// An enum value keeps its type along with its number. Undefined numbers are allowed and print as
// digits, so 7 gives "7", and Red is not equal to a plain Int32 of 1.
TEST_F(BindTest, Enums) {
    const HostType* ct = TypeOf<Color>();
    EXPECT_TRUE(ct->IsEnum());
    EXPECT_EQ(ct->EnumUnderlyingType(), CoreTypes().Int32);
    Value red = Value::FromEnum(ct, 1);
    EXPECT_EQ(red.ToString(), String("Red"));
    EXPECT_EQ(Value::FromEnum(ct, 7).ToString(), String("7"));
    EXPECT_EQ(red.Type(), ct);
    EXPECT_TRUE(red.Equals(Value::FromEnum(ct, 1)));
    EXPECT_FALSE(red.Equals(Value(int32_t(1))));
    // The number comes back as int64_t whatever the underlying type is, here Int32.
    int64_t v = 0;
    EXPECT_TRUE(ct->TryEnumValue(String("Green"), v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(CoreTypes().Enum->IsAssignableFrom(ct));
}

TEST_F(BindTest, GenericMethodClosesOverTypeArguments) {
    // GetComponent<T>()-style: answers the name of its type argument.
    static bool bound = [this] {
        // The type was already bound by BindOnce, so a Binder is put directly on it to add
        // members. The cast is needed because the fixture holds a pointer to const.
        HostType* t = const_cast<HostType*>(counter);
        Binder<Counter>(t).generic_method("NameOf", 1, CoreTypes().String, {}, [](std::span<const HostType* const> targs) -> MethodBody {
            const HostType* arg = targs[0];
            // The type argument is captured by value as a pointer. The body runs long after the
            // factory returns, when the span targs may no longer be valid.
            return [arg](const Value&, const Value*) { return Value(arg->Name()); };
        });
        ParameterInfo p;
        p.name = String("value");
        // Placeholder for the first type argument; closing the method replaces it, so Echo closed
        // over Int32 reports Int32 for both its parameter and its result.
        p.type = GenericParameterType(0);
        Binder<Counter>(t).generic_method("Echo", 1, GenericParameterType(0), {p}, [](std::span<const HostType* const>) -> MethodBody {
            return [](const Value&, const Value* a) { return a[0]; };
        });
        return true;
    }();
    (void)bound;
    Value obj = counter->CreateInstance({});
    const MethodInfo* def = counter->GetMethod(String("NameOf"));
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->IsGenericMethodDefinition());
    // An open definition has no body to run, since the factory builds one only from type
    // arguments.
    EXPECT_THROW(def->Invoke(obj, {}), InvalidOperationException);
    const MethodInfo* closed = def->MakeGenericMethod({TypeOf<Vec3>()});
    // Closing twice over the same arguments must give the same pointer, so closed methods can be
    // compared by address.
    EXPECT_EQ(closed, def->MakeGenericMethod({TypeOf<Vec3>()}));
    EXPECT_FALSE(closed->IsGenericMethodDefinition());
    EXPECT_EQ(closed->GetGenericMethodDefinition(), def);
    EXPECT_EQ(closed->Invoke(obj, {}).AsString(), String("Vec3"));
    // The definition was registered with one type parameter, so two arguments are refused.
    EXPECT_THROW(def->MakeGenericMethod({TypeOf<Vec3>(), TypeOf<Vec3>()}), ArgumentException);
    const MethodInfo* echo = counter->GetMethod(String("Echo"))->MakeGenericMethod({CoreTypes().Int32});
    EXPECT_EQ(echo->Parameters()[0].type, CoreTypes().Int32);
    EXPECT_EQ(echo->ReturnType(), CoreTypes().Int32);
    EXPECT_EQ(echo->Invoke(obj, {Value(int16_t(4))}).Kind(), ValueKind::Int32);   // widened to the closed type
    EXPECT_THROW(echo->Invoke(obj, {Value("x")}), ArgumentException);
    // The exact lookup does not pick a definition.
    EXPECT_EQ(counter->GetMethod(String("Echo"), {CoreTypes().Int32}), nullptr);
}
