// Cached host calls keep a few argument values in place and the rest on the heap: calls
// with more arguments than fit in place, exact and converted, must see every argument.
#include "bridge_support.h"
#include "script/VKS_Literals.h"
#include "script/VKS_Nodes_Call.h"

using namespace gs;
using namespace gs::bridge_test;

namespace {

const HostType* WideType() {
    static const HostType* t = [] {
        bind_static("BridgeTest.Wide")
            .static_method("Sum8", [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
                return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
            })
            // The last argument needs the int -> byte conversion of the slow search.
            .static_method("Bytes7", [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, uint8_t g) {
                return a + b + c + d + e + f + 100 * static_cast<int32_t>(g);
            });
        return HostType::Find(String("BridgeTest.Wide"));
    }();
    return t;
}

VKS_CellList Ints(std::initializer_list<int32_t> vs) {
    VKS_CellList l;
    for (int32_t v : vs) l.push_back(IntCell(v));
    return l;
}

}  // namespace

TEST(BridgeWideCalls, ArgumentsBeyondTheInPlaceOnesReachTheMethod) {
    BridgeEnv e;
    e.Reg(WideType(), "Wide");
    IVKS_TypeFunction& table = e.Table(WideType());

    struct Case {
        const char* fn;
        VKS_CellList first, again;
        int32_t firstResult, againResult;
        bool slow;
    };
    const Case cases[] = {
        {"Sum8", Ints({1, 1, 1, 1, 1, 1, 1, 1}), Ints({1, 2, 3, 4, 5, 6, 7, 8}), 36, 204, false},
        {"Bytes7", Ints({1, 1, 1, 1, 1, 1, 2}), Ints({1, 2, 3, 4, 5, 6, 3}), 206, 321, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        MethodCache cache;
        VKS_CellList first = c.first;
        EXPECT_EQ(table.StaticCall(*e.ctx, Sym(c.fn), &first, &cache)->value.AsInt32(), c.firstResult);
        ASSERT_NE(cache.info, nullptr);
        EXPECT_EQ(cache.slow, c.slow);
        VKS_CellList again = c.again;
        EXPECT_EQ(table.StaticCallCache(*e.ctx, &again, &cache)->value.AsInt32(), c.againResult);
    }
}

// The same through a call node, whose arguments are evaluated straight to values: literals,
// variables and a nested call's answer, first run (full call) and again (cached).
TEST(BridgeWideCalls, CallNodeWithArgumentsBeyondTheInPlaceOnes) {
    BridgeEnv e;
    e.Reg(WideType(), "Wide");
    Ref<IVKS_Type> wide(e.env->GetType(VKType::From(WideType())));
    e.ctx->DefineAndSet(Sym("x"), CoreIds().Int32, Value(int32_t(2)));
    auto lit = [](int32_t v) { return std::make_shared<VKS_Value_Value<int32_t>>(v); };
    auto var = [] { return std::make_shared<VKS_Expression_GetValue>(Sym("x")); };
    // Bytes7(1, 1, 1, 1, 1, 1, 2) = 206 is the nested argument.
    struct Case {
        const char* fn;
        int32_t result;
    };
    const Case cases[] = {
        {"Sum8", 1 + 2 * 2 + 3 * 3 + 4 * 206 + 5 * 5 + 6 * 6 + 7 * 2 + 8 * 1},
        {"Bytes7", 1 + 2 + 3 + 206 + 5 + 6 + 100 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        auto inner = std::make_shared<VKS_Expression_StaticFunction>(wide, Sym("Bytes7"));
        for (int32_t v : {1, 1, 1, 1, 1, 1, 2}) inner->Add(lit(v));
        auto call = std::make_shared<VKS_Expression_StaticFunction>(wide, Sym(c.fn));
        call->Add(lit(1)).Add(var()).Add(lit(3)).Add(inner).Add(lit(5)).Add(lit(6)).Add(var());
        if (std::string(c.fn) == "Sum8") call->Add(lit(1));
        for (int run = 0; run < 2; ++run) {
            VKS_CellRef r = call->ComputeValue(*e.ctx);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->value.AsInt32(), c.result) << "run " << run;
        }
    }
}
