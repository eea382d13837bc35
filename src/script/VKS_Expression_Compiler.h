#pragma once
// VKS_Expression_Compiler: token lists to node trees, files to script classes.
//
// Everything works on inclusive index ranges [pos, posend] of one token list. A builder
// either logs a message and answers no node (its callers then fail too), or raises a
// compile error (gs::Exception) that passes through every level to the caller.
//
// Unlike the tolerant original behaviour, a piece of code that fails to compile is never
// dropped while the compile answers success: the failure is logged with its token range
// and counted (FailureCount), and a method whose body failed raises an error naming the
// method when it is called.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clr/String.h"
#include "script/IVKS_Environment.h"
#include "script/Token.h"

namespace gs {

class VKS_Type_Class;
class VKType;

class VKS_Expression_Compiler : public IVKS_Expression_Compiler {
public:
    explicit VKS_Expression_Compiler(IVKS_Logger* logger) : logger_(logger) {}

    // Makes every environment created afterwards use this compiler.
    static void Install();

    // ---- IVKS_Expression_Compiler ----
    VKS_ExprPtr Compile(const VKS_TokenList& tlist, IVKS_Environment& env) override;
    VKS_ExprPtr Compile_NoBlock(const VKS_TokenList& tlist, IVKS_Environment& env) override;
    VKS_ExprPtr Optimize(const VKS_ExprPtr& value, IVKS_Environment& env) override;
    std::vector<Ref<IVKS_Type>> FileCompile(IVKS_Environment& env, const String& filename, const VKS_TokenList& tlist,
                                            bool embDebugToken) override;
    std::vector<Ref<IVKS_Type>> FilePreCompile(IVKS_Environment& env, const String& filename,
                                               const VKS_TokenList& tlist) override;

    // Failures logged since construction (or the last reset): a caller that needs to know
    // whether a project compiled cleanly compares the count before and after.
    int32_t FailureCount() const noexcept { return failures_; }
    void ResetFailureCount() noexcept { failures_ = 0; }

    // Told the token list and range of every logged failure, after the log line (the
    // runner turns the range into a file and line).
    using ErrorObserver = std::function<void(const VKS_TokenList& tlist, int32_t pos, int32_t posend)>;
    void SetErrorObserver(ErrorObserver observer) { errorObserver_ = std::move(observer); }
    const ErrorObserver& errorObserver() const noexcept { return errorObserver_; }

    // Deeper recursion than this (nested brackets, long operator chains, nested statements)
    // is a compile error instead of a stack overflow.
    static constexpr int32_t kMaxNesting = 1000;

    // ---- internal operations, public for tests ----
    enum class FinderKind { Any, InBlock, AnyInFunc, WithoutKeyword };

    void LogError(const VKS_TokenList& tlist, const String& text, int32_t pos, int32_t posend);
    bool Compiler_Expression_Block(const VKS_TokenList& tlist, IVKS_Environment& env, int32_t pos, int32_t posend,
                                   VKS_ExprPtr& value);
    bool Compiler_Expression(const VKS_TokenList& tlist, IVKS_Environment& env, int32_t pos, int32_t posend,
                             VKS_ExprPtr& value);

    // A scan still at depth 0 two tokens past `limit` ends there (an answer past the caller's
    // range, which the caller clamps to it): a long run of operands is not rescanned to its
    // end for every operand.
    int32_t FindCode(const VKS_TokenList& t, int32_t& pos, int32_t& depstyle, FinderKind kind,
                     int32_t limit = INT32_MAX);
    int32_t FindCodeAny(const VKS_TokenList& t, int32_t& pos, int32_t& depstyle) {
        return FindCode(t, pos, depstyle, FinderKind::Any);
    }
    int32_t FindCodeAny(const VKS_TokenList& t, int32_t pos) {
        int32_t ds = 0;
        return FindCode(t, pos, ds, FinderKind::Any);
    }
    int32_t FindCodeInBlock(const VKS_TokenList& t, int32_t& pos, int32_t& depstyle) {
        return FindCode(t, pos, depstyle, FinderKind::InBlock);
    }
    int32_t FindCodeAnyInFunc(const VKS_TokenList& t, int32_t& pos, int32_t& depstyle) {
        return FindCode(t, pos, depstyle, FinderKind::AnyInFunc);
    }
    int32_t FindCodeAnyWithoutKeyword(const VKS_TokenList& t, int32_t& pos, int32_t& depstyle) {
        return FindCode(t, pos, depstyle, FinderKind::WithoutKeyword);
    }
    static int32_t FindCodeBlock(const VKS_TokenList& t, int32_t pos);
    static int32_t FindBlock(IVKS_Environment& env, const VKS_TokenList& t, int32_t start);

    // Operator expressions and value forms.
    std::vector<int32_t> SplitExpressionWithOp(const VKS_TokenList& t, int32_t pos, int32_t posend, bool& broken);
    int32_t GetLowestMathOp(const VKS_TokenList& t, const std::vector<int32_t>& list);
    VKS_ExprPtr Compiler_Expression_Math(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    // A run of left-associative operators of one priority, compiled without recursing per operator.
    VKS_ExprPtr Compiler_Expression_Chain(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend,
                                          const std::vector<int32_t>& cands, int32_t priority);
    VKS_ExprPtr Compiler_Expression_Value(const Token& value, int32_t pos);
    VKS_ExprPtr Compiler_Expression_SubValue(const Token& value);
    VKS_ExprPtr Compiler_Expression_NegativeValue(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                  int32_t posend);
    VKS_ExprPtr Compiler_Expression_NegativeLogic(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                  int32_t posend);
    VKS_ExprPtr Compiler_Expression_Define(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    VKS_ExprPtr Compiler_Expression_DefineAndSet(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                 int32_t posend);
    VKS_ExprPtr Compiler_Expression_DefineArray(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                int32_t posend);
    VKS_ExprPtr Compiler_Expression_DefineAndSetArray(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                      int32_t posend);
    VKS_ExprPtr Compiler_Expression_Set(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    // The value after "=" of a declaration or assignment over [first, posend]; null, with the
    // error logged over [pos, posend], when it does not compile.
    VKS_ExprPtr CompileAssignedValue(const VKS_TokenList& t, IVKS_Environment& env, int32_t first, int32_t pos,
                                     int32_t posend);
    VKS_ExprPtr Compiler_Expression_MathSelf(const VKS_TokenList& t, int32_t pos, int32_t posend);
    // An integer literal (or its negation) over [first, last] that initialises a variable of
    // an integer type must fit that type (a compile error naming it otherwise); a 64-bit
    // variable gets the literal's own value where the int reading would have wrapped it.
    void CheckDeclaredLiteral(const VKS_TokenList& t, int32_t first, int32_t last, VKType* type, VKS_ExprPtr& init);
    VKS_ExprPtr Compiler_Expression_Function(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                             int32_t posend);
    VKS_ExprPtr Compiler_Expression_FunctionNew(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                int32_t posend);
    VKS_ExprPtr Compiler_Expression_Lambda(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                           int32_t posend);

    // Files and classes.
    std::vector<Ref<IVKS_Type>> _FileCompiler(const String& filename, const VKS_TokenList& tokens, bool embDebugToken,
                                              IVKS_Environment& env, bool onlyGotType);
    Ref<IVKS_Type> Compiler_Class(IVKS_Environment& env, const String& classname, bool bInterface,
                                  const std::vector<String>* basetype, const String& filename,
                                  const VKS_TokenList& tokens, int32_t ibegin, int32_t iend,
                                  const std::shared_ptr<const VKS_TokenList>& debugTokens, bool onlyGotType);

private:
    // Keyword statements.
    VKS_ExprPtr Build_Return(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend, bool isThrow);
    VKS_ExprPtr Build_For(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    VKS_ExprPtr Build_ForEach(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    VKS_ExprPtr Build_While(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    VKS_ExprPtr Build_DoWhile(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    VKS_ExprPtr Build_If(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    VKS_ExprPtr Build_Try(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    VKS_ExprPtr Build_Trace(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos, int32_t posend);
    // The loop body after a head ending at h; the body's last index goes to `bodyEnd`.
    bool Build_Body(const VKS_TokenList& t, IVKS_Environment& env, int32_t h, VKS_ExprPtr& body, int32_t& bodyEnd);
    int32_t KeywordEnd(const VKS_TokenList& t, int32_t k, FinderKind kind);
    // Argument lists of calls and `new`: from the first token after "(".
    bool CompileArguments(const VKS_TokenList& t, IVKS_Environment& env, int32_t from, int32_t posend,
                          VKS_ExprList& args, int32_t& lastEnd);
    VKS_ExprPtr Optimize(const VKS_ExprPtr& value, VKS_Content& content, IVKS_Environment& env, int32_t depth);
    // Every UNKNOWN token is logged with its source position; answers whether there was one.
    bool ReportUnknownTokens(const VKS_TokenList& t);

    friend struct VKS_CompilerNesting;
    IVKS_Logger* logger_;
    ErrorObserver errorObserver_;
    int32_t nesting_ = 0;
    int32_t failures_ = 0;
};

}  // namespace gs
