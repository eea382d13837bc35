/*
 * Checks that engine classes can be used purely by name, as a script would use them. A type is
 * looked up by its full name, a constructor, method, property or field is taken from it, and
 * arguments and results travel as Value. Static members get an empty Value as their target.
 * Results are compared with the C++ objects behind them or with their text, so both the lookup and
 * the conversion of values are covered. The bindings must be registered before the first lookup,
 * which SetUp takes care of.
 */
#include "EngineTestSupport.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/ReflectionErrors.h"
#include "platform/reflect/Value.h"

namespace gs::engine::test {
namespace {

class BindingsTest : public EngineTest {
protected:
    // Runs before each test, so the registration has to tolerate being repeated when several tests
    // share a process.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineBindings();
    }
    // ASSERT macros work only in functions returning void, so a missing type is reported with
    // EXPECT and null is still returned. Callers need a non-null result before they use it.
    static const HostType* T(const char* name) {
        const HostType* t = HostType::Find(String(name));
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    // Chooses the overload from the run-time types of the arguments, so a literal's type matters:
    // Value(2.0f) and Value(int32_t(2)) may select different methods. An unknown method fails the
    // expectation and yields an empty Value.
    static Value Call(const HostType* t, const char* name, const Value& target, std::initializer_list<Value> args) {
        std::vector<Value> a(args);
        const MethodInfo* m = SelectByValues(t->GetMethods(String(name)), a);
        EXPECT_NE(m, nullptr) << name;
        return m ? m->Invoke(target, a) : Value();
    }
};

TEST_F(BindingsTest, ScriptsReachObjectsByThePlatformsNames) {
    const HostType* goT = T("UnityEngine.GameObject");
    const HostType* trT = T("UnityEngine.Transform");
    const HostType* v3T = T("UnityEngine.Vector3");
    ASSERT_TRUE(goT && trT && v3T);
    EXPECT_TRUE(T("UnityEngine.Object")->IsAssignableFrom(goT));
    EXPECT_TRUE(T("UnityEngine.Component")->IsAssignableFrom(trT));

    Value hub = goT->CreateInstance(std::vector<Value>{Value("Hub")});
    ASSERT_NE(hub.As<GameObject>(), nullptr);
    // Finding the object by name through the C++ side proves that the scripted constructor made a
    // real scene object and not just a wrapper.
    EXPECT_EQ(GameObject::Find(String("Hub")), hub.As<GameObject>());
    Value tr = Call(goT, "get_transform", hub, {});
    ASSERT_NE(tr.As<Transform>(), nullptr);

    Value v = v3T->CreateInstance(std::vector<Value>{Value(1.0f), Value(2.0f), Value(3.0f)});
    // Operators are static methods under their metadata names. Here v + v gives (2, 4, 6), and the
    // C++ transform must show that after the set call.
    Value sum = Call(v3T, "op_Addition", Value(), {v, v});
    Call(trT, "set_localPosition", tr, {sum});
    EXPECT_EQ(hub.As<GameObject>()->transform()->localPosition(), (Vector3{2, 4, 6}));
    // Hub has no parent, so its world position equals the local one and x is 2.
    Value x = v3T->GetField(String("x"))->GetValue(Call(trT, "get_position", tr, {}));
    EXPECT_FLOAT_EQ(x.AsSingle(), 2.0f);

    Value found = Call(goT, "Find", Value(), {Value("Hub")});
    EXPECT_EQ(found.As<GameObject>(), hub.As<GameObject>());
    const HostType* objT = T("UnityEngine.Object");
    EXPECT_TRUE(Call(objT, "op_Implicit", Value(), {hub}).AsBool());
    // The Value keeps referring to the destroyed object, yet the engine's own conversion to bool
    // and its equality treat it as none.
    Call(objT, "DestroyImmediate", Value(), {hub});
    EXPECT_FALSE(Call(objT, "op_Implicit", Value(), {hub}).AsBool());   // destroyed compares as none
    EXPECT_TRUE(Call(objT, "op_Equality", Value(), {hub, Value()}).AsBool());
}

TEST_F(BindingsTest, StaticServices) {
    const HostType* time = T("UnityEngine.Time");
    time->GetProperty(String("timeScale"))->SetValue(Value(), Value(0.0f));
    EXPECT_EQ(engine->timeScale(), 0.0);
    const HostType* prefs = T("UnityEngine.PlayerPrefs");
    Call(prefs, "SetInt", Value(), {Value("kvopSE"), Value(int32_t{1})});
    // The fallback is 0, so an answer of 1 can only come from the stored entry.
    EXPECT_EQ(Call(prefs, "GetInt", Value(), {Value("kvopSE"), Value(int32_t{0})}).AsInt64(), 1);
    const HostType* screen = T("UnityEngine.Screen");
    EXPECT_EQ(screen->GetProperty(String("width"))->GetValue(Value()).AsInt64(), 960);
    const HostType* color = T("UnityEngine.Color");
    // The colour itself comes from a static property, so the target is empty; g is an instance
    // field and needs the colour as its target.
    Value white = color->GetProperty(String("white"))->GetValue(Value());
    EXPECT_FLOAT_EQ(color->GetField(String("g"))->GetValue(white).AsSingle(), 1.0f);
    EXPECT_NE(T("UnityEngine.AssetBundle"), nullptr);
    EXPECT_NE(T("UnityEngine.Networking.UnityWebRequest"), nullptr);
}

// The engine's value types: constructor arguments, a member, and the text of the result.
TEST_F(BindingsTest, ValueTypesAnswerWithTheEnginesTexts) {
    auto make = [&](const char* type, std::vector<Value> args) { return T(type)->CreateInstance(args); };
    Value v3 = make("UnityEngine.Vector3", {Value(1.0f), Value(2.0f), Value(3.0f)});
    // Also the second factor of the Cross row: (2*0 + 3*0.05, 3*1.25 - 1*0, -1*0.05 - 2*1.25) is
    // (0.15, 3.75, -2.55), which prints with one decimal as (0.2, 3.8, -2.6).
    Value half = make("UnityEngine.Vector3", {Value(1.25f), Value(-0.05f), Value(0.0f)});
    // Some rows fix more than the format. A colour built from three numbers gets alpha 1, and
    // Bounds takes a full size, so size 2 prints as extents 1. RoundToInt sends 2.5 to the even 2,
    // Repeat wraps 7 by 3 to 1, and DeltaAngle takes the short way from 10 to 350, which is -20.
    struct Case {
        Value got;
        const char* text;
    } cases[] = {
        {v3, "(1.0, 2.0, 3.0)"},
        {Call(T("UnityEngine.Vector3"), "ToString", half, {Value("F3")}), "(1.250, -0.050, 0.000)"},
        {make("UnityEngine.Vector2", {Value(0.5f), Value(-1.0f)}), "(0.5, -1.0)"},
        {make("UnityEngine.Vector4", {Value(1.0f), Value(2.0f), Value(3.0f), Value(4.0f)}), "(1.0, 2.0, 3.0, 4.0)"},
        {make("UnityEngine.Color", {Value(1.0f), Value(0.5f), Value(0.0f)}), "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {T("UnityEngine.Color")->GetProperty(String("yellow"))->GetValue(Value()), "RGBA(1.000, 0.922, 0.016, 1.000)"},
        {make("UnityEngine.Color32", {Value(uint8_t(255)), Value(uint8_t(128)), Value(uint8_t(0)), Value(uint8_t(255))}),
         "RGBA(255, 128, 0, 255)"},
        {T("UnityEngine.Quaternion")->GetProperty(String("identity"))->GetValue(Value()), "(0.0, 0.0, 0.0, 1.0)"},
        {make("UnityEngine.Rect", {Value(1.0f), Value(2.0f), Value(3.0f), Value(4.0f)}), "(x:1.00, y:2.00, width:3.00, height:4.00)"},
        {make("UnityEngine.Bounds", {v3, make("UnityEngine.Vector3", {Value(2.0f), Value(2.0f), Value(2.0f)})}),
         "Center: (1.0, 2.0, 3.0), Extents: (1.0, 1.0, 1.0)"},
        {Call(T("UnityEngine.Matrix4x4"), "GetRow", T("UnityEngine.Matrix4x4")->GetProperty(String("identity"))->GetValue(Value()),
              {Value(int32_t(1))}), "(0.0, 1.0, 0.0, 0.0)"},
        {Call(T("UnityEngine.Vector3"), "op_Multiply", Value(), {v3, Value(2.0f)}), "(2.0, 4.0, 6.0)"},
        {Call(T("UnityEngine.Vector3"), "Cross", Value(), {v3, half}), "(0.2, 3.8, -2.6)"},
        {Call(T("UnityEngine.Mathf"), "RoundToInt", Value(), {Value(2.5f)}), "2"},
        {Call(T("UnityEngine.Mathf"), "Clamp", Value(), {Value(int32_t(15)), Value(int32_t(0)), Value(int32_t(10))}), "10"},
        {Call(T("UnityEngine.Mathf"), "Max", Value(), {Value(1.0f), Value(7.5f), Value(3.0f)}), "7.5"},
        {Call(T("UnityEngine.Mathf"), "Repeat", Value(), {Value(7.0f), Value(3.0f)}), "1"},
        {Call(T("UnityEngine.Mathf"), "DeltaAngle", Value(), {Value(10.0f), Value(350.0f)}), "-20"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.ToString().ToUtf8(), c.text);
    Value m = T("UnityEngine.Matrix4x4")->GetProperty(String("identity"))->GetValue(Value());
    // The first row is 32 characters long: four numbers of seven, three tabs and a newline.
    EXPECT_EQ(m.ToString().ToUtf8().substr(0, 32), "1.00000\t0.00000\t0.00000\t0.00000\n");
    // The platform's == is approximate for vectors, Equals exact.
    Value near = make("UnityEngine.Vector3", {Value(1.0f), Value(2.0f), Value(3.000001f)});
    // The z values differ by 0.000001, which is still a distinct float close to 3. The operator
    // accepts that difference and Equals does not.
    EXPECT_TRUE(Call(T("UnityEngine.Vector3"), "op_Equality", Value(), {v3, near}).AsBool());
    EXPECT_FALSE(v3.Equals(near));
    // Valid indexes are 0 to 2. An exception raised inside an invoked method arrives wrapped, so
    // the test catches it by hand to inspect the inner one; EXPECT_THROW would show just the
    // wrapper.
    try {
        Call(T("UnityEngine.Vector3"), "get_Item", v3, {Value(int32_t(3))});
        FAIL();
    } catch (const TargetInvocationException& e) {
        EXPECT_STREQ(e.InnerException()->ClassName(), "System.IndexOutOfRangeException");
    }
}

TEST_F(BindingsTest, ComponentsByTypeObject) {
    const HostType* goT = T("UnityEngine.GameObject");
    Value go = goT->CreateInstance(std::vector<Value>{Value("Hero")});
    Value tr = Call(goT, "get_transform", go, {});
    // GetType is declared on the root object type, yet it reports the run-time type of its target.
    // The name read from it is the short one, without the namespace.
    Value type = Call(CoreTypes().Object, "GetType", tr, {});
    EXPECT_EQ(Call(T("System.Type"), "get_Name", type, {}).AsString().ToUtf8(), "Transform");
    EXPECT_EQ(Call(goT, "GetComponent", go, {type}).As<Transform>(), tr.As<Transform>());
    // An object has a single Transform, so the array holds one element.
    EXPECT_EQ(Call(goT, "GetComponents", go, {type}).As<ArrayObject>()->Length(), 1);
    // A type object of a non-component, or none at all, is refused as the platform does.
    Value strType = Call(CoreTypes().Object, "GetType", Value("x"), {});
    EXPECT_THROW(Call(goT, "AddComponent", go, {strType}), TargetInvocationException);
    // An empty Value carries no type to choose an overload by, so the method is fetched by its
    // declared parameter type. The null is then refused inside the call and arrives wrapped.
    const MethodInfo* byType = goT->GetMethod(String("GetComponent"), {T("System.Type")});
    ASSERT_NE(byType, nullptr);
    EXPECT_THROW(byType->Invoke(go, {Value()}), TargetInvocationException);
}

}  // namespace
}  // namespace gs::engine::test
