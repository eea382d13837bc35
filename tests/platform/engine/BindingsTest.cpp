#include "EngineTestSupport.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Value.h"

namespace gs::engine::test {
namespace {

class BindingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineBindings();
    }
    static const HostType* T(const char* name) {
        const HostType* t = HostType::Find(String(name));
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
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
    EXPECT_EQ(GameObject::Find(String("Hub")), hub.As<GameObject>());
    Value tr = Call(goT, "get_transform", hub, {});
    ASSERT_NE(tr.As<Transform>(), nullptr);

    Value v = v3T->CreateInstance(std::vector<Value>{Value(1.0f), Value(2.0f), Value(3.0f)});
    Value sum = Call(v3T, "op_Addition", Value(), {v, v});
    Call(trT, "set_localPosition", tr, {sum});
    EXPECT_EQ(hub.As<GameObject>()->transform()->localPosition(), (Vector3{2, 4, 6}));
    Value x = v3T->GetField(String("x"))->GetValue(Call(trT, "get_position", tr, {}));
    EXPECT_FLOAT_EQ(x.AsSingle(), 2.0f);

    Value found = Call(goT, "Find", Value(), {Value("Hub")});
    EXPECT_EQ(found.As<GameObject>(), hub.As<GameObject>());
    const HostType* objT = T("UnityEngine.Object");
    EXPECT_TRUE(Call(objT, "op_Implicit", Value(), {hub}).AsBool());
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
    EXPECT_EQ(Call(prefs, "GetInt", Value(), {Value("kvopSE"), Value(int32_t{0})}).AsInt64(), 1);
    const HostType* screen = T("UnityEngine.Screen");
    EXPECT_EQ(screen->GetProperty(String("width"))->GetValue(Value()).AsInt64(), 960);
    const HostType* color = T("UnityEngine.Color");
    Value white = color->GetProperty(String("white"))->GetValue(Value());
    EXPECT_FLOAT_EQ(color->GetField(String("g"))->GetValue(white).AsSingle(), 1.0f);
    EXPECT_NE(T("UnityEngine.AssetBundle"), nullptr);
    EXPECT_NE(T("UnityEngine.Networking.UnityWebRequest"), nullptr);
}

}  // namespace
}  // namespace gs::engine::test
