#pragma once
// The compiler's view of the node classes: construction with placement, fields and
// children, and the few inspections the compiler makes of a compiled operand (is it a
// name, a call, an increment, a member use ...). Kept apart so the builders read as the
// grammar and the node classes stay free of compiler concerns.
#include <cstdint>

#include "platform/clr/String.h"
#include "script/IVKS_Expression.h"
#include "script/IVKS_Type.h"

namespace gs {

class VKType;

namespace cnodes {

struct Place {
    int32_t tb = 0, te = 0, lb = 0, le = 0;
};

enum class Kind {
    Other,
    GetValue,
    Function,
    SelfOp,
    MemberFind,
    StaticFind,
    IndexFind,
    Math2Value,
    Math2ValueAndOr,
    Math2ValueLogic,
    Math3Value,
    Literal,
};

// What the compiler reads back from a compiled operand.
struct Info {
    Kind kind = Kind::Other;
    String name;              // value_name, funcname, membername, staticmembername
    char16_t mathop = 0;      // SelfOp, Math2Value
    VKS_ExprList args;        // Function: its arguments
    VKS_ExprPtr object;       // MemberFind, IndexFind: the object
    VKS_ExprPtr index;        // IndexFind
    IVKS_Type* type = nullptr;   // StaticFind
};
Info Inspect(const VKS_ExprPtr& node);
bool IsLiteral(const IVKS_Expression* node);
// The first child of a two-operand node; its replacement.
VKS_ExprPtr FirstChild(const VKS_ExprPtr& node);
void SetFirstChild(const VKS_ExprPtr& node, VKS_ExprPtr child);
// Moves the end of a node's placement.
void SetEnd(const VKS_ExprPtr& node, int32_t tokenEnd, int32_t lineEnd);
void SetPlace(const VKS_ExprPtr& node, const Place& p);
Place PlaceOf(const IVKS_Expression& node);

// ---- construction ----
VKS_ExprPtr Block(const Place& p, VKS_ExprList children);
VKS_ExprPtr LoopBreak(const Place& p);
VKS_ExprPtr LoopContinue(const Place& p);
VKS_ExprPtr LoopReturn(const Place& p, VKS_ExprPtr value);   // value may be null
VKS_ExprPtr Throw(const Place& p, VKS_ExprPtr value);
VKS_ExprPtr LoopFor(const Place& p, VKS_ExprPtr init, VKS_ExprPtr cond, VKS_ExprPtr step, VKS_ExprPtr body);
VKS_ExprPtr LoopForEach(const Place& p, VKS_ExprPtr variable, VKS_ExprPtr collection, VKS_ExprPtr body);
VKS_ExprPtr LoopWhile(const Place& p, VKS_ExprPtr cond, VKS_ExprPtr body);
VKS_ExprPtr LoopDowhile(const Place& p, VKS_ExprPtr body, VKS_ExprPtr cond);
VKS_ExprPtr LoopIf(const Place& p, VKS_ExprPtr cond, VKS_ExprPtr then, VKS_ExprPtr otherwise, bool hasElse);
// Children: the try block, then per catch clause its declaration and its block.
VKS_ExprPtr LoopTry(const Place& p, VKS_ExprList children);

VKS_ExprPtr BoolLiteral(bool v);
VKS_ExprPtr NullLiteral();
VKS_ExprPtr IntLiteral(int32_t v);
VKS_ExprPtr LongLiteral(int64_t v);
VKS_ExprPtr FloatLiteral(float v);
VKS_ExprPtr DoubleLiteral(double v);
VKS_ExprPtr CharLiteral(char16_t v);
VKS_ExprPtr StringLiteral(const String& v);

VKS_ExprPtr GetValue(const Place& p, const String& name);
VKS_ExprPtr IndexFind(const Place& p, VKS_ExprPtr object, VKS_ExprPtr index);
VKS_ExprPtr MemberFind(const Place& p, VKS_ExprPtr object, const String& member);
VKS_ExprPtr MemberFunction(const Place& p, VKS_ExprPtr object, const String& function, VKS_ExprList args);
VKS_ExprPtr MemberMath(const Place& p, VKS_ExprPtr object, const String& member, char16_t mathop);
VKS_ExprPtr StaticFind(const Place& p, IVKS_Type* type, const String& member);
VKS_ExprPtr StaticFunction(const Place& p, IVKS_Type* type, const String& function, VKS_ExprList args);
VKS_ExprPtr StaticMath(const Place& p, IVKS_Type* type, const String& member, char16_t mathop);
VKS_ExprPtr MemberSetValue(const Place& p, VKS_ExprPtr object, const String& member, VKS_ExprPtr value);
VKS_ExprPtr StaticSetValue(const Place& p, IVKS_Type* type, const String& member, VKS_ExprPtr value);
VKS_ExprPtr IndexSetValue(const Place& p, VKS_ExprPtr object, VKS_ExprPtr index, VKS_ExprPtr value);
VKS_ExprPtr SelfOpWithValue(const Place& p, char16_t mathop, VKS_ExprPtr target, VKS_ExprPtr value);
VKS_ExprPtr Math2ValueAndOr(const Place& p, char16_t mathop, VKS_ExprPtr left, VKS_ExprPtr right);
VKS_ExprPtr Math2ValueLogic(const Place& p, logictoken code, VKS_ExprPtr left, VKS_ExprPtr right);
VKS_ExprPtr Math2Value(const Place& p, char16_t mathop, VKS_ExprPtr left, VKS_ExprPtr right);
VKS_ExprPtr Math3Value(const Place& p, VKS_ExprPtr cond, VKS_ExprPtr a, VKS_ExprPtr b);
VKS_ExprPtr TypeConvert(const Place& p, VKType* target, VKS_ExprPtr operand);
VKS_ExprPtr TypeCheck(const Place& p, VKType* target, VKS_ExprPtr operand);
VKS_ExprPtr NegativeValue(const Place& p, VKS_ExprPtr operand);
VKS_ExprPtr NegativeLogic(const Place& p, VKS_ExprPtr operand);
VKS_ExprPtr Define(const Place& p, const String& name, VKType* type, VKS_ExprPtr init);   // init may be null
VKS_ExprPtr SetValue(const Place& p, const String& name, VKS_ExprPtr value);
VKS_ExprPtr SelfOp(const Place& p, const String& name, char16_t mathop);
VKS_ExprPtr Function(const Place& p, const String& name, VKS_ExprList args);
VKS_ExprPtr FunctionNew(const Place& p, IVKS_Type* type, VKS_ExprList args);
VKS_ExprPtr FunctionNewArray(const Place& p, IVKS_Type* type, VKS_ExprPtr count, VKS_ExprList elements);
VKS_ExprPtr Lambda(const Place& p, VKS_ExprPtr params, VKS_ExprPtr body);

// The body of a method that failed to compile: calling it raises
// "方法编译失败:" + class + "." + method.
VKS_ExprPtr FailedBody(const Place& p, const String& className, const String& method);

}  // namespace cnodes
}  // namespace gs
