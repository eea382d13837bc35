// params arrays and optional parameters through the binder and the checked invoke.
#include <gtest/gtest.h>

#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

namespace {

struct Sink {};

// "n:<count of the array or null>", and which overload ran.
String Describe(const char* which, const Value& arr) {
    auto* a = arr.As<ArrayObject>();
    std::string s = std::string(which) + ":" + (a ? std::to_string(a->Length()) : std::string("null"));
    return String(s.c_str());
}

const HostType* SinkType() {
    static const HostType* t = [] {
        RegisterStandardTypes();
        const HostType* ints = CoreTypes().Int32->MakeArrayType(1);
        auto b = bind_static("InvokeTest.Sink");
        HostType* h = b.mutable_type();
        auto P = [](const char* n, const HostType* ty, bool params = false) {
            ParameterInfo p;
            p.name = String(n);
            p.type = ty;
            p.isParams = params;
            return p;
        };
        h->AddMethod(String("Sum"), true, CoreTypes().String, {P("values", ints, true)},
                     [](const Value&, const Value* a) { return Value(Describe("params", a[0])); });
        // A plain overload of the same name wins over the expanded form.
        h->AddMethod(String("Sum"), true, CoreTypes().String, {P("a", CoreTypes().Int32)},
                     [](const Value&, const Value*) { return Value(String("one")); });
        h->AddMethod(String("Tag"), true, CoreTypes().String, {P("name", CoreTypes().String), P("values", ints, true)},
                     [](const Value&, const Value* a) { return Value(a[0].ToString() + Describe("", a[1])); });
        b.static_method("Greet", [](const String& who, int32_t times) { return who + String(std::to_string(times).c_str()); },
                        {arg("who"), arg("times") = Value(int32_t(2))});
        return h;
    }();
    return t;
}

std::string Call(const char* name, std::vector<Value> args) {
    std::vector<const HostType*> types;
    for (auto& a : args) types.push_back(a.Type() ? a.Type() : CoreTypes().Object);
    const MethodInfo* m = SinkType()->GetMethod(String(name), std::span<const HostType* const>(types));
    if (!m) m = SelectByValues(SinkType()->GetMethods(String(name)), args);
    if (!m) return "none";
    return m->Invoke(Value(), args).AsString().ToUtf8();
}

}  // namespace

TEST(Invoke, ParamsArraysInExpandedAndNormalForm) {
    Value three(ArrayObject::FromValues(CoreTypes().Int32, {Value(1), Value(2), Value(3)}));
    struct Case {
        const char* name;
        std::vector<Value> args;
        const char* expect;
    } cases[] = {
        {"Sum", {Value(1)}, "one"},                        // the normal overload keeps its calls
        {"Sum", {Value(1), Value(2)}, "params:2"},          // expanded
        {"Sum", {}, "params:0"},                           // zero extra: an empty array
        {"Sum", {three}, "params:3"},                      // an array passed as the array
        {"Sum", {Value(int16_t(1)), Value(uint8_t(2))}, "params:2"},   // elements widened
        {"Tag", {Value("t")}, "t:0"},
        {"Tag", {Value("t"), Value(4), Value(5), Value(6)}, "t:3"},
        {"Tag", {Value("t"), Value()}, "t:null"},          // null is the array itself
        {"Tag", {Value("t"), Value("x")}, "none"},          // no element fits
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.name, c.args), c.expect) << c.expect;
}

TEST(Invoke, CheckedInvokeSpreadsAndFillsDefaults) {
    const MethodInfo* tag = SinkType()->GetMethods(String("Tag"))[0];
    EXPECT_EQ(tag->Invoke(Value(), {Value("a"), Value(1), Value(2)}).AsString().ToUtf8(), "a:2");
    // An element of the wrong type is refused as any argument is.
    EXPECT_THROW(tag->Invoke(Value(), {Value("a"), Value(1), Value("b")}), ArgumentException);
    const MethodInfo* greet = SinkType()->GetMethods(String("Greet"))[0];
    EXPECT_EQ(greet->Invoke(Value(), {Value("hi")}).AsString().ToUtf8(), "hi2");
    EXPECT_EQ(greet->Invoke(Value(), {Value("hi"), Value(5)}).AsString().ToUtf8(), "hi5");
    EXPECT_THROW(greet->Invoke(Value(), {}), TargetParameterCountException);
    EXPECT_THROW(greet->Invoke(Value(), {Value("a"), Value(1), Value(2)}), TargetParameterCountException);
    // The lookup by types leaves defaults to the script side's slow search; by values it fills them.
    EXPECT_EQ(SinkType()->GetMethod(String("Greet"), {CoreTypes().String}), nullptr);
    EXPECT_EQ(Call("Greet", {Value("yo")}), "yo2");
}
