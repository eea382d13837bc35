#include "script/VKS_CompilerNodes.h"

#include <typeinfo>

#include "platform/clr/Exceptions.h"
#include "script/VKS_Content.h"
#include "script/VKS_Literals.h"
#include "script/VKS_Nodes_Call.h"
#include "script/VKS_Nodes_Flow.h"
#include "script/VKS_Nodes_Ops.h"

namespace gs::cnodes {

namespace {

template <class N, class... A>
std::shared_ptr<N> Make(const Place& p, A&&... a) {
    return std::make_shared<N>(std::forward<A>(a)..., p.tb, p.te, p.lb, p.le);
}

template <class N>
VKS_ExprPtr WithKids(std::shared_ptr<N> n, std::initializer_list<VKS_ExprPtr> kids) {
    for (const VKS_ExprPtr& k : kids) n->Add(k);
    return n;
}

template <class N>
VKS_ExprPtr WithList(std::shared_ptr<N> n, VKS_ExprList kids) {
    for (VKS_ExprPtr& k : kids) n->Add(std::move(k));
    return n;
}

VKS_Symbol Sym(const String& s) { return VKS_Symbol::Intern(s); }

// Raises the error of a method whose body did not compile.
class FailedBodyNode final : public VKS_ExpressionBase {
public:
    FailedBodyNode(const Place& p, String message) : VKS_ExpressionBase(p.tb, p.te, p.lb, p.le), message_(std::move(message)) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content&) override { throw Exception(message_); }
    String ToString() const override { return String("CompileFailed|") + message_; }

private:
    String message_;
};

}  // namespace

Info Inspect(const VKS_ExprPtr& node) {
    Info info;
    IVKS_Expression* e = node.get();
    if (!e) return info;
    if (auto* g = dynamic_cast<VKS_Expression_GetValue*>(e)) {
        info.kind = Kind::GetValue;
        info.name = g->value_name.Text();
    } else if (auto* f = dynamic_cast<VKS_Expression_Function*>(e)) {
        info.kind = Kind::Function;
        info.name = f->funcname.Text();
        info.args = *f->listParam();
    } else if (auto* s = dynamic_cast<VKS_Expression_SelfOp*>(e)) {
        info.kind = Kind::SelfOp;
        info.name = s->value_name.Text();
        info.mathop = s->mathop;
    } else if (auto* m = dynamic_cast<VKS_Expression_MemberFind*>(e)) {
        info.kind = Kind::MemberFind;
        info.name = m->membername.Text();
        if (!m->listParam()->empty()) info.object = (*m->listParam())[0];
    } else if (auto* st = dynamic_cast<VKS_Expression_StaticFind*>(e)) {
        info.kind = Kind::StaticFind;
        info.name = st->staticmembername.Text();
        info.type = st->type.Get();
    } else if (auto* ix = dynamic_cast<VKS_Expression_IndexFind*>(e)) {
        info.kind = Kind::IndexFind;
        VKS_ExprList* l = ix->listParam();
        if (l->size() > 0) info.object = (*l)[0];
        if (l->size() > 1) info.index = (*l)[1];
    } else if (auto* m2 = dynamic_cast<VKS_Expression_Math2Value*>(e)) {
        info.kind = Kind::Math2Value;
        info.mathop = m2->mathop;
    } else if (auto* ao = dynamic_cast<VKS_Expression_Math2ValueAndOr*>(e)) {
        info.kind = Kind::Math2ValueAndOr;
        info.mathop = ao->mathop;
    } else if (dynamic_cast<VKS_Expression_Math2ValueLogic*>(e)) {
        info.kind = Kind::Math2ValueLogic;
    } else if (dynamic_cast<VKS_Expression_Math3Value*>(e)) {
        info.kind = Kind::Math3Value;
    } else if (dynamic_cast<IVKS_Value*>(e)) {
        info.kind = Kind::Literal;
    }
    return info;
}

bool IsLiteral(const IVKS_Expression* node) { return node && dynamic_cast<const IVKS_Value*>(node) != nullptr; }

VKS_ExprPtr FirstChild(const VKS_ExprPtr& node) {
    VKS_ExprList* l = node ? node->listParam() : nullptr;
    return l && !l->empty() ? (*l)[0] : nullptr;
}

void SetFirstChild(const VKS_ExprPtr& node, VKS_ExprPtr child) {
    VKS_ExprList* l = node ? node->listParam() : nullptr;
    if (l && !l->empty()) (*l)[0] = std::move(child);
}

void SetEnd(const VKS_ExprPtr& node, int32_t tokenEnd, int32_t lineEnd) {
    if (auto* b = dynamic_cast<VKS_ExpressionBase*>(node.get())) {
        b->SetTokenEnd(tokenEnd);
        b->SetLineEnd(lineEnd);
    }
}

void SetPlace(const VKS_ExprPtr& node, const Place& p) {
    if (auto* b = dynamic_cast<VKS_ExpressionBase*>(node.get())) {
        b->SetTokenBegin(p.tb);
        b->SetTokenEnd(p.te);
        b->SetLineBegin(p.lb);
        b->SetLineEnd(p.le);
    }
}

Place PlaceOf(const IVKS_Expression& node) {
    return {node.tokenBegin(), node.tokenEnd(), node.lineBegin(), node.lineEnd()};
}

VKS_ExprPtr Block(const Place& p, VKS_ExprList children) {
    auto b = Make<VKS_Expression_Block>(p);
    VKS_ExprList* l = b->listParam();
    for (VKS_ExprPtr& c : children) l->push_back(std::move(c));
    return b;
}

VKS_ExprPtr LoopBreak(const Place& p) { return Make<VKS_Expression_LoopBreak>(p); }
VKS_ExprPtr LoopContinue(const Place& p) { return Make<VKS_Expression_LoopContinue>(p); }

VKS_ExprPtr LoopReturn(const Place& p, VKS_ExprPtr value) {
    auto n = Make<VKS_Expression_LoopReturn>(p);
    if (value) n->Add(std::move(value));
    return n;
}

VKS_ExprPtr Throw(const Place& p, VKS_ExprPtr value) {
    auto n = Make<VKS_Expression_Throw>(p);
    if (value) n->Add(std::move(value));
    return n;
}

VKS_ExprPtr LoopFor(const Place& p, VKS_ExprPtr init, VKS_ExprPtr cond, VKS_ExprPtr step, VKS_ExprPtr body) {
    return WithKids(Make<VKS_Expression_LoopFor>(p), {init, cond, step, body});
}

VKS_ExprPtr LoopForEach(const Place& p, VKS_ExprPtr variable, VKS_ExprPtr collection, VKS_ExprPtr body) {
    return WithKids(Make<VKS_Expression_LoopForEach>(p), {variable, collection, body});
}

VKS_ExprPtr LoopWhile(const Place& p, VKS_ExprPtr cond, VKS_ExprPtr body) {
    return WithKids(Make<VKS_Expression_LoopWhile>(p), {cond, body});
}

VKS_ExprPtr LoopDowhile(const Place& p, VKS_ExprPtr body, VKS_ExprPtr cond) {
    return WithKids(Make<VKS_Expression_LoopDowhile>(p), {body, cond});
}

VKS_ExprPtr LoopIf(const Place& p, VKS_ExprPtr cond, VKS_ExprPtr then, VKS_ExprPtr otherwise, bool hasElse) {
    auto n = Make<VKS_Expression_LoopIf>(p);
    n->Add(std::move(cond));
    n->Add(std::move(then));
    if (hasElse) n->Add(std::move(otherwise));
    return n;
}

VKS_ExprPtr LoopTry(const Place& p, VKS_ExprList children) { return WithList(Make<VKS_Expression_LoopTry>(p), std::move(children)); }

VKS_ExprPtr BoolLiteral(bool v) { return std::make_shared<VKS_Value_Value<bool>>(v); }
VKS_ExprPtr NullLiteral() { return std::make_shared<VKS_Value_Null>(); }
VKS_ExprPtr IntLiteral(int32_t v) { return std::make_shared<VKS_Value_Value<int32_t>>(v); }
VKS_ExprPtr LongLiteral(int64_t v) { return std::make_shared<VKS_Value_Value<int64_t>>(v); }
VKS_ExprPtr FloatLiteral(float v) { return std::make_shared<VKS_Value_Value<float>>(v); }
VKS_ExprPtr DoubleLiteral(double v) { return std::make_shared<VKS_Value_Value<double>>(v); }
VKS_ExprPtr CharLiteral(char16_t v) { return std::make_shared<VKS_Value_Value<char16_t>>(v); }
VKS_ExprPtr StringLiteral(const String& v) { return std::make_shared<VKS_Value_Value<String>>(v); }

VKS_ExprPtr GetValue(const Place& p, const String& name) { return Make<VKS_Expression_GetValue>(p, Sym(name)); }

VKS_ExprPtr IndexFind(const Place& p, VKS_ExprPtr object, VKS_ExprPtr index) {
    return WithKids(Make<VKS_Expression_IndexFind>(p), {object, index});
}

VKS_ExprPtr MemberFind(const Place& p, VKS_ExprPtr object, const String& member) {
    return WithKids(Make<VKS_Expression_MemberFind>(p, Sym(member)), {object});
}

VKS_ExprPtr MemberFunction(const Place& p, VKS_ExprPtr object, const String& function, VKS_ExprList args) {
    auto n = Make<VKS_Expression_MemberFunction>(p, Sym(function));
    n->Add(std::move(object));
    return WithList(n, std::move(args));
}

VKS_ExprPtr MemberMath(const Place& p, VKS_ExprPtr object, const String& member, char16_t mathop) {
    return WithKids(Make<VKS_Expression_MemberMath>(p, Sym(member), mathop), {object});
}

VKS_ExprPtr StaticFind(const Place& p, IVKS_Type* type, const String& member) {
    return Make<VKS_Expression_StaticFind>(p, Ref<IVKS_Type>(type), Sym(member));
}

VKS_ExprPtr StaticFunction(const Place& p, IVKS_Type* type, const String& function, VKS_ExprList args) {
    return WithList(Make<VKS_Expression_StaticFunction>(p, Ref<IVKS_Type>(type), Sym(function)), std::move(args));
}

VKS_ExprPtr StaticMath(const Place& p, IVKS_Type* type, const String& member, char16_t mathop) {
    return Make<VKS_Expression_StaticMath>(p, Ref<IVKS_Type>(type), Sym(member), mathop);
}

VKS_ExprPtr MemberSetValue(const Place& p, VKS_ExprPtr object, const String& member, VKS_ExprPtr value) {
    return WithKids(Make<VKS_Expression_MemberSetValue>(p, Sym(member)), {object, value});
}

VKS_ExprPtr StaticSetValue(const Place& p, IVKS_Type* type, const String& member, VKS_ExprPtr value) {
    return WithKids(Make<VKS_Expression_StaticSetValue>(p, Ref<IVKS_Type>(type), Sym(member)), {value});
}

VKS_ExprPtr IndexSetValue(const Place& p, VKS_ExprPtr object, VKS_ExprPtr index, VKS_ExprPtr value) {
    return WithKids(Make<VKS_Expression_IndexSetValue>(p), {object, index, value});
}

VKS_ExprPtr SelfOpWithValue(const Place& p, char16_t mathop, VKS_ExprPtr target, VKS_ExprPtr value) {
    return WithKids(Make<VKS_Expression_SelfOpWithValue>(p, mathop), {target, value});
}

VKS_ExprPtr Math2ValueAndOr(const Place& p, char16_t mathop, VKS_ExprPtr left, VKS_ExprPtr right) {
    return WithKids(Make<VKS_Expression_Math2ValueAndOr>(p, mathop), {left, right});
}

VKS_ExprPtr Math2ValueLogic(const Place& p, logictoken code, VKS_ExprPtr left, VKS_ExprPtr right) {
    return WithKids(Make<VKS_Expression_Math2ValueLogic>(p, code), {left, right});
}

VKS_ExprPtr Math2Value(const Place& p, char16_t mathop, VKS_ExprPtr left, VKS_ExprPtr right) {
    return WithKids(Make<VKS_Expression_Math2Value>(p, mathop), {left, right});
}

VKS_ExprPtr Math3Value(const Place& p, VKS_ExprPtr cond, VKS_ExprPtr a, VKS_ExprPtr b) {
    return WithKids(Make<VKS_Expression_Math3Value>(p), {cond, a, b});
}

VKS_ExprPtr TypeConvert(const Place& p, VKType* target, VKS_ExprPtr operand) {
    return WithKids(Make<VKS_Expression_TypeConvert>(p, target), {operand});
}

VKS_ExprPtr TypeCheck(const Place& p, VKType* target, VKS_ExprPtr operand) {
    return WithKids(Make<VKS_Expression_TypeCheck>(p, target), {operand});
}

VKS_ExprPtr NegativeValue(const Place& p, VKS_ExprPtr operand) {
    return WithKids(Make<VKS_Expression_NegativeValue>(p), {operand});
}

VKS_ExprPtr NegativeLogic(const Place& p, VKS_ExprPtr operand) {
    return WithKids(Make<VKS_Expression_NegativeLogic>(p), {operand});
}

VKS_ExprPtr Define(const Place& p, const String& name, VKType* type, VKS_ExprPtr init) {
    auto n = Make<VKS_Expression_Define>(p, type, Sym(name));
    if (init) n->Add(std::move(init));
    return n;
}

VKS_ExprPtr SetValue(const Place& p, const String& name, VKS_ExprPtr value) {
    return WithKids(Make<VKS_Expression_SetValue>(p, Sym(name)), {value});
}

VKS_ExprPtr SelfOp(const Place& p, const String& name, char16_t mathop) {
    return Make<VKS_Expression_SelfOp>(p, Sym(name), mathop);
}

VKS_ExprPtr Function(const Place& p, const String& name, VKS_ExprList args) {
    return WithList(Make<VKS_Expression_Function>(p, Sym(name)), std::move(args));
}

VKS_ExprPtr FunctionNew(const Place& p, IVKS_Type* type, VKS_ExprList args) {
    return WithList(Make<VKS_Expression_FunctionNew>(p, Ref<IVKS_Type>(type)), std::move(args));
}

VKS_ExprPtr FunctionNewArray(const Place& p, IVKS_Type* type, VKS_ExprPtr count, VKS_ExprList elements) {
    auto n = Make<VKS_Expression_FunctionNewArray>(p, Ref<IVKS_Type>(type));
    n->Add(std::move(count));
    return WithList(n, std::move(elements));
}

VKS_ExprPtr Lambda(const Place& p, VKS_ExprPtr params, VKS_ExprPtr body) {
    return WithKids(Make<VKS_Expression_Lambda>(p), {params, body});
}

VKS_ExprPtr FailedBody(const Place& p, const String& className, const String& method) {
    return std::make_shared<FailedBodyNode>(p, String("方法编译失败:") + className + String(".") + method);
}

}  // namespace gs::cnodes
