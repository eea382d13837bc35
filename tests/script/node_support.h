#pragma once
// Builders for hand-made node trees in the node tests: each returns a shared node so that
// trees read roughly like the script they stand for.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "bridge_support.h"
#include "script/VKS_Literals.h"
#include "script/VKS_Nodes_Call.h"
#include "script/VKS_Nodes_Flow.h"
#include "script/VKS_Nodes_Ops.h"

namespace gs::node_test {

using namespace gs::bridge_test;

inline VKS_ExprPtr I(int32_t v) { return std::make_shared<VKS_Value_Value<int32_t>>(v); }
inline VKS_ExprPtr L(int64_t v) { return std::make_shared<VKS_Value_Value<int64_t>>(v); }
inline VKS_ExprPtr D(double v) { return std::make_shared<VKS_Value_Value<double>>(v); }
inline VKS_ExprPtr B(bool v) { return std::make_shared<VKS_Value_Value<bool>>(v); }
inline VKS_ExprPtr S(const char* v) { return std::make_shared<VKS_Value_Value<String>>(String(v)); }
inline VKS_ExprPtr Null() { return std::make_shared<VKS_Value_Null>(); }

template <class N>
std::shared_ptr<N> With(std::shared_ptr<N> n, std::initializer_list<VKS_ExprPtr> kids) {
    for (const auto& k : kids) n->listParam()->push_back(k);
    return n;
}

inline std::shared_ptr<VKS_Expression_Block> Blk(std::initializer_list<VKS_ExprPtr> kids) {
    return With(std::make_shared<VKS_Expression_Block>(0, 0, 0, 0), kids);
}
inline std::shared_ptr<VKS_Expression_Define> Def(VKType* t, const char* n, VKS_ExprPtr init = nullptr) {
    auto d = std::make_shared<VKS_Expression_Define>(t, Sym(n));
    if (init) d->Add(init);
    return d;
}
inline VKS_ExprPtr Get(const char* n) { return std::make_shared<VKS_Expression_GetValue>(Sym(n)); }
inline VKS_ExprPtr Set(const char* n, VKS_ExprPtr v) { return With(std::make_shared<VKS_Expression_SetValue>(Sym(n)), {v}); }
inline VKS_ExprPtr If(VKS_ExprPtr c, VKS_ExprPtr a, VKS_ExprPtr b = nullptr) {
    auto n = With(std::make_shared<VKS_Expression_LoopIf>(), {c, a});
    if (b) n->Add(b);
    return n;
}
inline VKS_ExprPtr For(VKS_ExprPtr init, VKS_ExprPtr cond, VKS_ExprPtr step, VKS_ExprPtr body) {
    return With(std::make_shared<VKS_Expression_LoopFor>(), {init, cond, step, body});
}
inline VKS_ExprPtr ForEach(VKS_ExprPtr decl, VKS_ExprPtr coll, VKS_ExprPtr body) {
    return With(std::make_shared<VKS_Expression_LoopForEach>(), {decl, coll, body});
}
inline VKS_ExprPtr While(VKS_ExprPtr c, VKS_ExprPtr body) { return With(std::make_shared<VKS_Expression_LoopWhile>(), {c, body}); }
inline VKS_ExprPtr DoWhile(VKS_ExprPtr body, VKS_ExprPtr c) {
    return With(std::make_shared<VKS_Expression_LoopDowhile>(), {body, c});
}
inline VKS_ExprPtr Break() { return std::make_shared<VKS_Expression_LoopBreak>(); }
inline VKS_ExprPtr Continue() { return std::make_shared<VKS_Expression_LoopContinue>(); }
inline VKS_ExprPtr Return(VKS_ExprPtr v = nullptr) {
    auto n = std::make_shared<VKS_Expression_LoopReturn>();
    if (v) n->Add(v);
    return n;
}
inline VKS_ExprPtr Throw(VKS_ExprPtr v) { return With(std::make_shared<VKS_Expression_Throw>(), {v}); }
inline VKS_ExprPtr Math(char16_t op, VKS_ExprPtr a, VKS_ExprPtr b) {
    return With(std::make_shared<VKS_Expression_Math2Value>(op), {a, b});
}
inline VKS_ExprPtr Cmp(logictoken op, VKS_ExprPtr a, VKS_ExprPtr b) {
    return With(std::make_shared<VKS_Expression_Math2ValueLogic>(op), {a, b});
}
inline VKS_ExprPtr Lt(VKS_ExprPtr a, VKS_ExprPtr b) { return Cmp(logictoken::less, a, b); }
inline VKS_ExprPtr Eq(VKS_ExprPtr a, VKS_ExprPtr b) { return Cmp(logictoken::equal, a, b); }
inline VKS_ExprPtr Inc(const char* n) { return std::make_shared<VKS_Expression_SelfOp>(Sym(n), u'+'); }
inline VKS_ExprPtr AddTo(VKS_ExprPtr target, VKS_ExprPtr v, char16_t op = u'+') {
    return With(std::make_shared<VKS_Expression_SelfOpWithValue>(op), {target, v});
}

// A node that counts its runs and answers what `f` gives (nothing by default).
struct Probe {
    int runs = 0;
    VKS_ExprPtr Node(std::function<VKS_CellRef(VKS_Content&)> f = nullptr) {
        return Fn([this, f](VKS_Content& c) {
            ++runs;
            return f ? f(c) : VKS_CellRef();
        });
    }
};

inline std::string Msg(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message().ToUtf8();
    }
    return "<no error>";
}

// The host class name of the error `f` raises.
inline std::string ErrClass(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.ClassName();
    }
    return "<no error>";
}

inline int32_t IntOf(const VKS_CellRef& c) {
    EXPECT_TRUE(c);
    EXPECT_EQ(c ? c->value.Kind() : ValueKind::Null, ValueKind::Int32);
    return c ? c->value.AsInt32() : 0;
}

}  // namespace gs::node_test
