// Host type adapter: keywords, MakeType's delegate shapes, conversions, operator methods;
// host functions by bare name.
#include <gtest/gtest.h>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Delegate.h"
#include "script/RegHelper_Function.h"
#include "script/RegHelper_Type.h"
#include "script/SType.h"
#include "script/VKS_Environment.h"
#include "script/VKType.h"

using namespace gs;

namespace {

// The test value. ToString yields text such as "P(1,2)", which the tests compare instead of
// reading the fields back out of a boxed value.
struct HostPoint {
    int x = 0, y = 0;
    String ToString() const {
        return String("P(") + Value(int32_t(x)).ToString() + String(",") + Value(int32_t(y)).ToString() + String(")");
    }
    bool operator==(const HostPoint&) const = default;
};

enum class HostMood : int32_t { Calm = 0, Angry = 3 };

// The type is bound once, in a function-local static, so each call returns the same pointer and
// tests may compare types by address. The operator set is partial on purpose for the tests below:
// there is no subtraction, no less-or-equal and no equality operator, and adding one would change
// what Operators expects.
const HostType* pointType() {
    static const HostType* t = [] {
        auto b = bind<HostPoint>("Tests.HostPoint");
        b.template ctor<int, int>();
        b.op("op_Addition", [](const HostPoint& a, const HostPoint& c) { return HostPoint{a.x + c.x, a.y + c.y}; });
        b.op("op_LessThan", [](const HostPoint& a, const HostPoint& c) { return a.x < c.x; });
        b.op("op_GreaterThan", [](const HostPoint&, const HostPoint&) { return int32_t(1); });   // not a bool
        // The only implicit conversion goes to int and yields x, so P(4,5) becomes 4. Conversions
        // relies on there being none to double.
        b.implicit_conversion([](const HostPoint& a) { return int32_t(a.x); });
        return b.type();
    }();
    return t;
}

// The values 0 and 3 leave a gap, so a test that sees 3 knows it got the underlying value and not
// the position of the member in the list.
const HostType* moodType() {
    static const HostType* t = bind_enum<HostMood>("Tests.HostMood").value("Calm", HostMood::Calm).value("Angry", HostMood::Angry).type();
    return t;
}

// Each call boxes a new object. Two points with equal coordinates are therefore different objects,
// and an equality test on them cannot pass by reference identity alone.
Value point(int x, int y) { return Value(Ref<Object>(new Boxed<HostPoint>(HostPoint{x, y}))); }

class NullLogger : public IVKS_Logger {
public:
    void Log(const String&) override {}
    void Log_Warn(const String&) override {}
    void Log_Error(const String&) override {}
};

// Members are initialized in declaration order, and content is created from env, so env has to
// stay first.
struct Fixture {
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<NullLogger>());
    Ref<VKS_Content> content = env->CreateContent();
    // A null value has no type to look up, so its cell gets a null type pointer. A test that needs
    // a null with a declared type must build the cell itself, as Operators does with nullText.
    static VKS_CellRef cell(const Value& v) { return VKS_ContentValue::New(v.IsNull() ? nullptr : VKType::From(v.Type()), v); }
};

// Runs f and returns the message of the Exception it throws. If nothing is thrown, the marker text
// comes back, so a missing failure shows up as a text mismatch. Other exception types pass through
// to the test framework.
String message(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return String("<no error>");
}

}  // namespace

TEST(HostTypeAdapter, Keywords) {
    Ref<RegHelper_Type> a = RegHelper_Type::MakeType(pointType(), String("Dictionary<string, IList<Token>>"));
    // An explicit keyword is kept except for its blanks: the one after the comma is gone. The host
    // type does not have to match the keyword, as pointType() is used here for a dictionary name.
    EXPECT_EQ(a->keyword(), String("Dictionary<string,IList<Token>>"));
    Ref<RegHelper_Type> b = RegHelper_Type::MakeType(pointType(), std::nullopt);
    // Without a keyword the adapter splits the bound name: "Tests.HostPoint" gives the keyword
    // "HostPoint" and the namespace "Tests".
    EXPECT_EQ(b->keyword(), String("HostPoint"));
    EXPECT_EQ(b->_namespace(), String("Tests"));
    EXPECT_EQ(b->type(), VKType::From(pointType()));
    EXPECT_EQ(b->_type, pointType());
    EXPECT_TRUE(b->DefValue().IsNull());
    EXPECT_EQ(RegHelper_Type(pointType()).keyword(), String("HostPoint"));
    auto lit = b->MakeValue(point(1, 2));
    EXPECT_EQ(lit->type(), VKType::From(pointType()));
    EXPECT_EQ(lit->value().ToString(), String("P(1,2)"));
}

TEST(HostTypeAdapter, DelegateShapes) {
    const CoreTypeSet& c = CoreTypes();
    // The return type is passed before the parameter list, so this is a delegate taking (int,
    // bool) and returning string.
    const HostType* f2 = DefineDelegateType("Tests.Func2", c.String, {c.Int32, c.Boolean});
    const HostType* a0 = DefineDelegateType("Tests.Action0", c.Void, {});
    const HostType* a3 = DefineDelegateType("Tests.Action3", c.Void, {c.Int32, c.Single, c.String});
    const HostType* a4 = DefineDelegateType("Tests.Action4", c.Void, {c.Int32, c.Int32, c.Int32, c.Int32});
    const HostType* r0 = DefineDelegateType("Tests.Func0", c.Double, {});

    VKS_DeleShapeInfo s = RegHelper_Type::DelegateShapeOf(f2);
    EXPECT_EQ(s.shape, VKS_DeleShape::NonVoidAction2);
    // For a delegate with a result, typeArgs starts with the return type and the parameters
    // follow. For a void delegate, as with Action3 below, it holds the parameters only.
    EXPECT_EQ(s.typeArgs, (std::vector<const HostType*>{c.String, c.Int32, c.Boolean}));
    EXPECT_EQ(RegHelper_Type::DelegateShapeOf(a0).shape, VKS_DeleShape::Action0);
    EXPECT_TRUE(RegHelper_Type::DelegateShapeOf(a0).typeArgs.empty());
    s = RegHelper_Type::DelegateShapeOf(a3);
    EXPECT_EQ(s.shape, VKS_DeleShape::Action3);
    EXPECT_EQ(s.typeArgs, (std::vector<const HostType*>{c.Int32, c.Single, c.String}));
    s = RegHelper_Type::DelegateShapeOf(r0);
    EXPECT_EQ(s.shape, VKS_DeleShape::NonVoidAction0);
    // With no parameters the return type is still listed, so typeArgs has one entry here, while
    // Action0 has none.
    EXPECT_EQ(s.typeArgs, (std::vector<const HostType*>{c.Double}));
    // A type that is no delegate is reported through the shape, not by an exception.
    EXPECT_EQ(RegHelper_Type::DelegateShapeOf(c.Int32).shape, VKS_DeleShape::NotDelegate);

    // Three parameters still have a shape, as Action3 shows; with four, MakeType throws.
    EXPECT_EQ(message([&] { RegHelper_Type::MakeType(a4, String("A4")); }), String("还没有支持这么多参数的委托"));
    // The constructor refuses a delegate type, so delegates have to go through MakeType, which
    // accepts the same type two lines further down.
    EXPECT_EQ(message([&] { RegHelper_Type t(f2, String("F2")); }), String("你想注册的Type是一个Delegate，需要用特别的注册方法"));
    Ref<RegHelper_Type> made = RegHelper_Type::MakeType(f2, String("F2"));
    EXPECT_EQ(made->keyword(), String("F2"));
    EXPECT_EQ(made->_type, f2);
}

TEST(HostTypeAdapter, Conversions) {
    Fixture f;
    Ref<RegHelper_Type> mood = RegHelper_Type::MakeType(moodType(), std::nullopt);
    Value angry = Value::FromEnum(moodType(), 3);
    Value toLong = mood->ConvertTo(*f.content, angry, CoreIds().Int64);
    ASSERT_EQ(toLong.Kind(), ValueKind::Int32);   // enums convert to int unless the target is (u)short/uint
    EXPECT_EQ(toLong.AsInt32(), 3);
    EXPECT_EQ(mood->ConvertTo(*f.content, angry, CoreIds().UInt32).Kind(), ValueKind::UInt32);
    EXPECT_EQ(mood->ConvertTo(*f.content, angry, CoreIds().Int16).Kind(), ValueKind::Int16);
    // A string target gives the number as well, not the member name "Angry".
    EXPECT_EQ(mood->ConvertTo(*f.content, angry, CoreIds().String).Kind(), ValueKind::Int32);
    // Asking for the enum's own type keeps the value an enum instead of reducing it to int.
    Value same = mood->ConvertTo(*f.content, angry, VKType::From(moodType()));
    EXPECT_TRUE(same.IsEnum());

    Ref<RegHelper_Type> pt = RegHelper_Type::MakeType(pointType(), std::nullopt);
    // The adapter here belongs to HostPoint, yet an int becomes an enum: the enum target decides
    // this conversion, not the type the adapter was made for.
    Value asMood = pt->ConvertTo(*f.content, Value(int32_t(3)), VKType::From(moodType()));
    ASSERT_TRUE(asMood.IsEnum());
    EXPECT_EQ(asMood.EnumType(), moodType());
    EXPECT_EQ(asMood.EnumValue(), 3);
    // A script class, a null target type and Object all hand back the very object that went in; no
    // conversion operator is run.
    Ref<SType> cls = MakeRef<SType>(String("C"), String(), String(), false);
    Value p = point(4, 5);
    EXPECT_EQ(pt->ConvertTo(*f.content, p, VKType::From(cls)).AsObject(), p.AsObject());
    EXPECT_EQ(pt->ConvertTo(*f.content, p, nullptr).AsObject(), p.AsObject());
    EXPECT_EQ(pt->ConvertTo(*f.content, p, CoreIds().Object).AsObject(), p.AsObject());
    Value implicit = pt->ConvertTo(*f.content, p, CoreIds().Int32);
    ASSERT_EQ(implicit.Kind(), ValueKind::Int32);
    EXPECT_EQ(implicit.AsInt32(), 4);
    // The conversion to int is not chained on to double. With no matching operator the result is a
    // null value and nothing is thrown, so a caller has to look at the result.
    EXPECT_TRUE(pt->ConvertTo(*f.content, p, CoreIds().Double).IsNull());
}

TEST(HostTypeAdapter, Operators) {
    Fixture f;
    Ref<RegHelper_Type> pt = RegHelper_Type::MakeType(pointType(), std::nullopt);
    VKType* rt = nullptr;
    // A string on the right turns '+' into concatenation of the point's text, although op_Addition
    // is bound. The result type comes back through rt.
    Value cat = pt->Math2Value(*f.content, u'+', point(1, 2), *f.cell(Value(String("x"))), rt);
    EXPECT_EQ(cat.AsString(), String("P(1,2)x"));
    EXPECT_EQ(rt, CoreIds().String);
    // Built directly because Fixture::cell would drop the type of a null value. The cell's
    // declared string type is what selects concatenation here, and the null text adds nothing.
    VKS_CellRef nullText = VKS_ContentValue::New(CoreIds().String, Value());
    EXPECT_EQ(pt->Math2Value(*f.content, u'+', point(1, 2), *nullText, rt).AsString(), String("P(1,2)"));

    Value sum = pt->Math2Value(*f.content, u'+', point(1, 2), *f.cell(point(10, 20)), rt);
    EXPECT_EQ(rt, VKType::From(pointType()));
    // From op_Addition: 1+10 and 2+20.
    EXPECT_EQ(sum.ToString(), String("P(11,22)"));
    EXPECT_THROW(pt->Math2Value(*f.content, u'-', point(1, 2), *f.cell(point(1, 1)), rt), NotSupportedException);
    EXPECT_THROW(pt->Math2Value(*f.content, u'^', point(1, 2), *f.cell(point(1, 1)), rt), NotSupportedException);

    EXPECT_TRUE(pt->MathLogic(*f.content, logictoken::less, point(1, 0), *f.cell(point(2, 0))));
    // Less-or-equal is not put together from op_LessThan and equality; it needs an operator of its
    // own.
    EXPECT_THROW(pt->MathLogic(*f.content, logictoken::less_equal, point(1, 0), *f.cell(point(2, 0))),
                 NotSupportedException);
    // op_GreaterThan is bound but returns the int 1, and a result that is not a bool is rejected
    // rather than read as true.
    EXPECT_THROW(pt->MathLogic(*f.content, logictoken::more, point(1, 0), *f.cell(point(2, 0))), InvalidCastException);
    // Equality without op_Equality: the value's Equals; a null side: reference identity.
    EXPECT_TRUE(pt->MathLogic(*f.content, logictoken::equal, point(1, 2), *f.cell(point(1, 2))));
    EXPECT_FALSE(pt->MathLogic(*f.content, logictoken::not_equal, point(1, 2), *f.cell(point(1, 2))));
    EXPECT_TRUE(pt->MathLogic(*f.content, logictoken::equal, Value(), *f.cell(Value())));
    EXPECT_FALSE(pt->MathLogic(*f.content, logictoken::equal, Value(), *f.cell(point(1, 2))));
    EXPECT_TRUE(pt->MathLogic(*f.content, logictoken::not_equal, point(1, 2), *f.cell(Value())));
}

TEST(HostFunction, CallConvertsAndDefaults) {
    Fixture f;
    const CoreTypeSet& c = CoreTypes();
    HostType* holder = HostType::Create(String("FnHolder"), String("Tests"), TypeFlags::Static, c.Object);
    std::vector<ParameterInfo> params(2);
    params[0].name = String("a");
    params[0].type = c.Int64;
    params[1].name = String("b");
    params[1].type = c.String;
    // Only the second parameter has a default, so a call may leave out b but not a.
    params[1].hasDefault = true;
    params[1].defaultValue = Value(String("dflt"));
    // The callback ignores its receiver because the method is static, and it reads args[0] and
    // args[1] without a count. It depends on the caller to fill both slots, defaults included.
    const MethodInfo* m = holder->AddMethod(String("Describe"), true, c.String, params,
                                            [](const Value&, const Value* args) {
                                                return Value(args[0].ToString() + String("/") + args[1].ToString());
                                            });
    const HostType* dt = DefineDelegateType("Tests.DescribeFn", c.String, {c.Int64, c.String});
    // The target is a null value because the method is static.
    Ref<Delegate> d = Delegate::Create(dt, Value(), m);
    Ref<RegHelper_Function> fn(new RegHelper_Function(d));
    EXPECT_EQ(fn->keyword(), String("Describe"));
    // Unlike a type keyword, a function keyword given explicitly keeps its blank.
    EXPECT_EQ(Ref<RegHelper_Function>(new RegHelper_Function(d, String("de scribe")))->keyword(), String("de scribe"));
    f.env->RegFunction(fn);

    // An int argument is converted to the long parameter by the int type; the text is missing.
    VKS_CellRef r = f.env->GetFunction(String("Describe"))->Call(*f.content, {f.cell(Value(int32_t(7)))});
    EXPECT_EQ(r->type, CoreIds().String);
    EXPECT_EQ(r->value.AsString(), String("7/dflt"));
    // Extra arguments are ignored.
    r = fn->Call(*f.content, {f.cell(Value(int64_t(1))), f.cell(Value(String("z"))), f.cell(Value(true))});
    EXPECT_EQ(r->value.AsString(), String("1/z"));
    // A parameter without default and no argument fails.
    EXPECT_THROW(fn->Call(*f.content, {}), ArgumentException);
}
