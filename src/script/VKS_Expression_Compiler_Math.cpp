// Operator expressions, value forms, declarations, calls, creation, lambdas, folding.
#include <climits>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"
#include "script/IVKS_Type.h"
#include "script/VKS_CompilerNodes.h"
#include "script/VKS_CompilerUtil.h"
#include "script/VKS_Content.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKType.h"

namespace gs {

using namespace compiler_util;

namespace {

// Candidates carry a flag in the top bit: a "(" recorded as a cast.
constexpr int32_t kCastFlag = 0x40000000;

int32_t Priority(std::u16string_view op, bool cast) {
    if (cast) return 9;
    if (op == u"?") return -1;
    if (op == u"&&" || op == u"||") return 3;
    if (op == u"==" || op == u"!=") return 4;
    if (op == u"<" || op == u">" || op == u"<=" || op == u">=") return 5;
    if (op == u"+" || op == u"-") return 6;
    if (op == u"*" || op == u"/" || op == u"%") return 7;
    if (op == u"=>") return 8;
    if (op == u"is" || op == u"as") return 9;
    if (op == u"." || op == u"[") return 10;
    return 0;
}

cnodes::Place Span(const VKS_TokenList& t, int32_t a, int32_t b) { return {a, b, LineAt(t, a), LineAt(t, b)}; }

[[noreturn]] void CompileError(const String& head, const Token& tok) {
    throw Exception(head + tok.ToString() + tok.SourcePos());
}

// The first non-comment index from i on.
int32_t SkipComments(const VKS_TokenList& t, int32_t i) {
    const int32_t n = static_cast<int32_t>(t.size());
    while (i >= 0 && i < n && t[static_cast<std::size_t>(i)].type == TokenType::COMMENT) ++i;
    return i;
}

VKType* TypeIdOf(IVKS_Type* type) { return type ? type->type() : nullptr; }

// An integer literal its type cannot hold would wrap round silently.
[[noreturn]] void OutOfRange(const Token& tok, bool negative = false) {
    throw Exception(String("数值超出范围:") + (negative ? String("-") : String()) + tok.text + tok.SourcePos());
}

}  // namespace

// ---- operator candidates ----

std::vector<int32_t> VKS_Expression_Compiler::SplitExpressionWithOp(const VKS_TokenList& t, int32_t pos,
                                                                    int32_t posend, bool& broken) {
    broken = false;
    std::vector<int32_t> main, statics;
    int32_t depth = 0;
    int32_t last = 0;
    posend = ClampEnd(t, posend);
    for (int32_t i = pos < 0 ? 0 : pos; i <= posend; ++i) {
        const Token& tok = t[static_cast<std::size_t>(i)];
        const bool punct = tok.type == TokenType::PUNCTUATION;
        const bool opLike = punct || (tok.type == TokenType::KEYWORD && (Is(tok, u"is") || Is(tok, u"as")));
        if (!opLike) continue;
        std::u16string_view x = tok.text.View();
        if (punct && x == u"(") {
            if (depth == 0 && i + 1 <= posend && TokenAt(t, i + 1).type == TokenType::TYPE &&
                (i == pos || TokenAt(t, i - 1).type == TokenType::PUNCTUATION))
                main.push_back(i | kCastFlag);
            ++depth;
            last = i + 1;
        } else if (punct && x == u"{") {
            ++depth;
            last = i + 1;
        } else if (punct && x == u"[") {
            if (depth == 0) main.push_back(i);
            ++depth;
            last = i + 1;
        } else if (punct && (x == u")" || x == u"}" || x == u"]")) {
            if (--depth < 0) {
                broken = true;
                return {};
            }
        } else {
            if (depth == 0 && i != pos && i != posend && i != last) {
                if (x == u"." && TokenAt(t, i - 1).type == TokenType::TYPE) statics.push_back(i);
                else main.push_back(i);
            }
            last = i + 1;
        }
    }
    return main.empty() ? statics : main;
}

int32_t VKS_Expression_Compiler::GetLowestMathOp(const VKS_TokenList& t, const std::vector<int32_t>& list) {
    int32_t best = -1;
    int32_t bestPri = INT_MAX;
    for (int32_t c : list) {
        const bool cast = (c & kCastFlag) != 0;
        const int32_t idx = c & ~kCastFlag;
        const int32_t pri = Priority(Text(t, idx), cast);
        if (cast ? pri < bestPri : pri <= bestPri) {
            best = c;
            bestPri = pri;
        }
    }
    return best;
}

// ---- operator expression ----

namespace {

// Left-associative operators whose long flat runs (a + b + ... + z) are compiled in a loop.
bool Chainable(std::u16string_view x) {
    const int32_t p = Priority(x, false);
    return p >= 3 && p <= 7;
}

// The node of a chainable operator (none for any other).
VKS_ExprPtr ChainNode(std::u16string_view x, const cnodes::Place& whole, VKS_ExprPtr left, VKS_ExprPtr right) {
    if (x == u"&&" || x == u"||") return cnodes::Math2ValueAndOr(whole, x[0], left, right);
    if (x == u"<" || x == u"<=" || x == u">" || x == u">=" || x == u"==" || x == u"!=") {
        logictoken code = x == u"<"    ? logictoken::less
                          : x == u"<=" ? logictoken::less_equal
                          : x == u">"  ? logictoken::more
                          : x == u">=" ? logictoken::more_equal
                          : x == u"==" ? logictoken::equal
                                       : logictoken::not_equal;
        return cnodes::Math2ValueLogic(whole, code, left, right);
    }
    if (x == u"+" || x == u"-" || x == u"*" || x == u"/" || x == u"%") return cnodes::Math2Value(whole, x[0], left, right);
    return nullptr;
}

}  // namespace

// The operator expression splits at the last operator of the lowest priority and compiles its
// left part the same way again, so a flat run of n operators would recurse n levels deep.
// The loop below builds the same tree, with the same messages, bottom-up: level k is the
// expression up to just before operator k+1 of the run, split at operator k.
VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_Chain(const VKS_TokenList& t, IVKS_Environment& env,
                                                               int32_t pos, int32_t posend,
                                                               const std::vector<int32_t>& cands, int32_t priority) {
    std::vector<int32_t> ops;
    for (int32_t c : cands)
        if (!(c & kCastFlag) && Priority(Text(t, c), false) == priority) ops.push_back(c);
    const int32_t m = static_cast<int32_t>(ops.size());

    // How the dispatcher compiles a left part [pos, e]: 0 not as an operator expression,
    // 1 as "the rest is one operator expression", 2 as a single unit handed to it.
    const Token& f = TokenAt(t, pos);
    int32_t first = pos, ds = 0;
    const bool plainStart = f.type == TokenType::IDENTIFIER || f.type == TokenType::VALUE ||
                            f.type == TokenType::STRING || IsPunct(f, u"(");
    const int32_t end0 = plainStart ? FindCodeAny(t, first, ds) : -1;
    auto route = [&](int32_t e) -> int {
        if (end0 < pos || first != pos) return 0;
        if (end0 >= e) {
            if (ds != 0 || IsPunct(f, u"(")) return 0;
            if (f.type == TokenType::IDENTIFIER && IsPunct(t, pos + 1, u"=")) return 0;
            return 2;
        }
        int32_t after = end0 + 1;
        while (after <= e && t[static_cast<std::size_t>(after)].type == TokenType::COMMENT) ++after;
        return after <= e && !IsPunct(t, after, u";") ? 1 : 0;
    };
    int32_t s = m - 1;
    while (s > 0 && route(ops[static_cast<std::size_t>(s)] - 1) != 0) --s;

    VKS_ExprPtr node;
    bool ok = Compiler_Expression(t, env, pos, ops[static_cast<std::size_t>(s)] - 1, node);
    for (int32_t k = s; k < m; ++k) {
        const int32_t op = ops[static_cast<std::size_t>(k)];
        const int32_t e = k + 1 < m ? ops[static_cast<std::size_t>(k + 1)] - 1 : posend;
        if (k > s) {
            // node is level k-1's answer as the dispatcher would have handed it on.
            ok = node != nullptr;
            if (!ok) LogError(t, String(route(op - 1) == 2 ? "无法识别的表达式:" : "表达式编译失败"), pos, op - 1);
        }
        VKS_ExprPtr right;
        const bool rightOk = Compiler_Expression(t, env, op + 1, e, right);
        if (!ok || !node || !rightOk || !right) {
            LogError(t, String("编译表达式失败"), op + 1, e);
            node = nullptr;
            continue;
        }
        node = ChainNode(Text(t, op), Span(t, pos, e), node, right);
    }
    return node;
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_Math(const VKS_TokenList& t, IVKS_Environment& env,
                                                              int32_t pos, int32_t posend) {
    VKS_CompilerNesting guard(*this, t, pos);
    posend = ClampEnd(t, posend);
    if (posend < pos) return nullptr;
    bool broken = false;
    std::vector<int32_t> cands = SplitExpressionWithOp(t, pos, posend, broken);
    if (broken) return nullptr;
    const int32_t chosen = GetLowestMathOp(t, cands);
    const cnodes::Place whole = Span(t, pos, posend);
    if (chosen < 0) {
        if (IsPunct(t, pos + 1, u"(")) return Compiler_Expression_Function(t, env, pos, posend);
        return nullptr;
    }
    const bool cast = (chosen & kCastFlag) != 0;
    const int32_t op = chosen & ~kCastFlag;
    const Token& opTok = t[static_cast<std::size_t>(op)];
    const std::u16string_view x = opTok.text.View();

    if (!cast && x == u"=>") return Compiler_Expression_Lambda(t, env, pos, posend);
    // An increment with operands on both sides is no operator: "x++ y" would lose the "++".
    if (!cast && (x == u"++" || x == u"--")) return nullptr;

    if (!cast && x == u"." && op == pos + 1 && TokenAt(t, pos).type == TokenType::TYPE) {
        VKS_ExprPtr r;
        bool ok = Compiler_Expression(t, env, op + 1, posend, r);
        IVKS_Type* type = env.GetTypeByKeyword(t[static_cast<std::size_t>(pos)].text);
        if (ok && r) {
            if (!type) return nullptr;   // logged by the lookup
            cnodes::Info info = cnodes::Inspect(r);
            switch (info.kind) {
                case cnodes::Kind::GetValue:
                    return cnodes::StaticFind(whole, type, info.name);
                case cnodes::Kind::Function:
                    return cnodes::StaticFunction(whole, type, info.name, std::move(info.args));
                case cnodes::Kind::SelfOp:
                    return cnodes::StaticMath(whole, type, info.name, info.mathop);
                default:
                    break;
            }
        }
        ++failures_;
        CompileError(String("不可识别的表达式:"), opTok);
    }

    if (cast) {
        VKS_ExprPtr operand;
        if (!Compiler_Expression(t, env, op + 3, posend, operand) || !operand) {
            LogError(t, String("编译表达式失败"), op + 1, posend);
            return nullptr;
        }
        IVKS_Type* type = env.GetTypeByKeyword(TokenAt(t, op + 1).text);
        if (!type || !type->type()) return nullptr;
        return cnodes::TypeConvert(whole, type->type(), operand);
    }

    if (!cast && opTok.type == TokenType::PUNCTUATION && Chainable(x))
        return Compiler_Expression_Chain(t, env, pos, posend, cands, Priority(x, false));

    VKS_ExprPtr left;
    bool leftOk = Compiler_Expression(t, env, pos, op - 1, left);
    if (x == u"[") {
        VKS_ExprPtr index;
        if (!Compiler_Expression(t, env, op + 1, posend - 1, index) || !index) {
            LogError(t, String("编译表达式失败"), op + 1, posend - 1);
            return nullptr;
        }
        if (!leftOk || !left) {
            LogError(t, String("编译表达式失败"), pos, op - 1);
            return nullptr;
        }
        return cnodes::IndexFind(Span(t, pos, posend - 1), left, index);
    }
    if (opTok.type == TokenType::KEYWORD && (x == u"as" || x == u"is")) {
        if (!leftOk || !left) {
            LogError(t, String("编译表达式失败"), pos, op - 1);
            return nullptr;
        }
        IVKS_Type* type = env.GetTypeByKeyword(TokenAt(t, op + 1).text);
        if (!type || !type->type()) return nullptr;
        const cnodes::Place p = Span(t, pos, op + 1);
        return x == u"as" ? cnodes::TypeConvert(p, type->type(), left) : cnodes::TypeCheck(p, type->type(), left);
    }
    VKS_ExprPtr right;
    bool rightOk = Compiler_Expression(t, env, op + 1, posend, right);
    if (!leftOk || !left || !rightOk || !right) {
        LogError(t, String("编译表达式失败"), op + 1, posend);
        return nullptr;
    }
    if (VKS_ExprPtr chained = ChainNode(x, whole, left, right)) return chained;
    if (x == u"=") {
        cnodes::Info l = cnodes::Inspect(left);
        switch (l.kind) {
            case cnodes::Kind::MemberFind:
                return cnodes::MemberSetValue(whole, l.object, l.name, right);
            case cnodes::Kind::StaticFind:
                return cnodes::StaticSetValue(whole, l.type, l.name, right);
            case cnodes::Kind::IndexFind:
                return cnodes::IndexSetValue(whole, l.object, l.index, right);
            default:
                ++failures_;
                throw Exception(String("非法的Member Set表达式") + left->ToString());
        }
    }
    if (x == u".") {
        cnodes::Info r = cnodes::Inspect(right);
        switch (r.kind) {
            case cnodes::Kind::GetValue:
                return cnodes::MemberFind(whole, left, r.name);
            case cnodes::Kind::Function:
                return cnodes::MemberFunction(whole, left, r.name, std::move(r.args));
            case cnodes::Kind::SelfOp:
                return cnodes::MemberMath(whole, left, r.name, r.mathop);
            default:
                ++failures_;
                throw Exception(String("不可识别的表达式") + left->ToString() + String(".") + right->ToString());
        }
    }
    if (x == u"+=" || x == u"-=" || x == u"*=" || x == u"/=" || x == u"%=")
        return cnodes::SelfOpWithValue(whole, x[0], left, right);
    if (x == u"?") {
        cnodes::Info r = cnodes::Inspect(right);
        if (r.kind == cnodes::Kind::Math2Value && r.mathop == u':') {
            VKS_ExprList* kids = right->listParam();
            if (kids && kids->size() >= 2) return cnodes::Math3Value(whole, left, (*kids)[0], (*kids)[1]);
        }
        ++failures_;
        CompileError(String("三元表达式异常"), opTok);
    }
    return cnodes::Math2Value(whole, x.empty() ? u'\0' : x[0], left, right);
}

// ---- one-token values ----

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_Value(const Token& value, int32_t pos) {
    switch (value.type) {
        case TokenType::IDENTIFIER:
            return cnodes::GetValue({pos, pos, value.line, value.line}, value.text);
        case TokenType::TYPE: {
            int32_t dot = value.text.LastIndexOf(u'.');
            return cnodes::GetValue({pos, pos, value.line, value.line},
                                    dot < 0 ? value.text : value.text.Substring(dot + 1));
        }
        case TokenType::VALUE: {
            const String& s = value.text;
            try {
                if (s.EndsWith(String("f"))) return cnodes::FloatLiteral(Number::ParseSingle(s.Substring(0, s.Length() - 1)));
                if (s.Contains(u'\'')) {
                    if (s.Length() < 2) throw FormatException();
                    return cnodes::CharLiteral(s[1]);
                }
                if (s.Contains(u'.')) return cnodes::DoubleLiteral(Number::ParseDouble(s));
                uint64_t u = Number::ParseUInt64(s);
                // Upper 32 bits 0: the int of the lower 32 (4294967295 is -1); else a long, which
                // must hold it (a declared type is checked by CheckDeclaredLiteral).
                if ((u >> 32) == 0) return cnodes::IntLiteral(static_cast<int32_t>(static_cast<uint32_t>(u)));
                if (u > INT64_MAX) OutOfRange(value);
                return cnodes::LongLiteral(static_cast<int64_t>(u));
            } catch (const Exception&) {
                ++failures_;
                throw;
            }
        }
        case TokenType::STRING: {
            const String& s = value.text;
            return cnodes::StringLiteral(s.Length() >= 2 ? s.Substring(1, s.Length() - 2) : String());
        }
        default:
            ++failures_;
            if (logger_) logger_->Log_Error(String("无法识别的简单表达式") + value.ToString());
            return nullptr;
    }
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_SubValue(const Token& value) {
    if (value.type != TokenType::VALUE) {
        ++failures_;
        if (logger_) logger_->Log_Error(String("无法识别的简单表达式") + value.ToString());
        return nullptr;
    }
    const String& s = value.text;
    try {
        if (s.EndsWith(String("f"))) return cnodes::FloatLiteral(-Number::ParseSingle(s.Substring(0, s.Length() - 1)));
        if (s.Contains(u'.')) return cnodes::DoubleLiteral(-Number::ParseDouble(s));
        uint64_t u = Number::ParseUInt64(s);
        if ((u >> 32) == 0) return cnodes::IntLiteral(static_cast<int32_t>(0u - static_cast<uint32_t>(u)));
        if (u > uint64_t{1} << 63) OutOfRange(value, true);
        return cnodes::LongLiteral(static_cast<int64_t>(0ull - u));
    } catch (const Exception&) {
        ++failures_;
        throw;
    }
}

// ---- negation ----

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_NegativeValue(const VKS_TokenList& t, IVKS_Environment& env,
                                                                       int32_t pos, int32_t posend) {
    int32_t first = pos;
    int32_t end = FindCodeAny(t, first);
    if (end > posend) end = posend;   // the scan runs on past the range
    VKS_ExprPtr node;
    if (end != posend || !Compiler_Expression(t, env, first, posend, node) || !node) {
        LogError(t, String("无法识别的负号表达式:"), first, posend);
        return nullptr;
    }
    return cnodes::NegativeValue(Span(t, pos, posend), node);
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_NegativeLogic(const VKS_TokenList& t, IVKS_Environment& env,
                                                                       int32_t pos, int32_t posend) {
    int32_t first = pos;
    int32_t end = FindCodeAny(t, first);
    if (end > posend) end = posend;   // the scan runs on past the range
    VKS_ExprPtr node;
    if (end != posend || !Compiler_Expression(t, env, first, posend, node) || !node) {
        LogError(t, String("无法识别的取反表达式:"), first, posend);
        return nullptr;
    }
    cnodes::Kind k = cnodes::Inspect(node).kind;
    if (k == cnodes::Kind::Math2Value || k == cnodes::Kind::Math2ValueAndOr || k == cnodes::Kind::Math2ValueLogic) {
        VKS_ExprPtr firstChild = cnodes::FirstChild(node);
        if (firstChild) {
            cnodes::Place p = cnodes::PlaceOf(*firstChild);
            cnodes::SetFirstChild(node, cnodes::NegativeLogic(p, firstChild));
            return node;
        }
    }
    return cnodes::NegativeLogic(Span(t, pos, posend), node);
}

// ---- declarations, assignment, increment ----

namespace {
VKType* DeclaredType(IVKS_Environment& env, const String& text) {
    if (text == String("bool")) return CoreIds().Bool;
    return TypeIdOf(env.GetTypeByKeyword(text));
}
}  // namespace

VKS_ExprPtr VKS_Expression_Compiler::CompileAssignedValue(const VKS_TokenList& t, IVKS_Environment& env,
                                                          int32_t first, int32_t pos, int32_t posend) {
    VKS_ExprPtr value;
    if (!Compiler_Expression(t, env, first, posend, value) || !value) {
        LogError(t, String("不正确的定义表达式:"), pos, posend);
        return nullptr;
    }
    return value;
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_Define(const VKS_TokenList& t, IVKS_Environment& env,
                                                                int32_t pos, int32_t posend) {
    VKType* type = DeclaredType(env, TokenAt(t, pos).text);
    if (!type) return nullptr;
    return cnodes::Define(Span(t, pos, posend), TokenAt(t, pos + 1).text, type, nullptr);
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_DefineAndSet(const VKS_TokenList& t, IVKS_Environment& env,
                                                                      int32_t pos, int32_t posend) {
    const int32_t first = SkipComments(t, pos + 3);
    VKS_ExprPtr init = CompileAssignedValue(t, env, first, pos, posend);
    if (!init) return nullptr;
    VKType* type = DeclaredType(env, TokenAt(t, pos).text);
    if (!type) return nullptr;
    CheckDeclaredLiteral(t, first, posend, type, init);
    return cnodes::Define(Span(t, pos, posend), TokenAt(t, pos + 1).text, type, init);
}

void VKS_Expression_Compiler::CheckDeclaredLiteral(const VKS_TokenList& t, int32_t first, int32_t last, VKType* type,
                                                   VKS_ExprPtr& init) {
    const bool negative = IsPunct(t, first, u"-") && last == first + 1;
    const Token& lit = TokenAt(t, negative ? first + 1 : first);
    if ((!negative && last != first) || lit.type != TokenType::VALUE) return;
    const String& s = lit.text;
    if (s.IsEmpty() || s.EndsWith(String("f")) || s.Contains(u'\'') || s.Contains(u'.')) return;
    const VKS_CoreIds& ids = CoreIds();
    struct Range {
        VKType* type;
        int64_t min;
        uint64_t max;
    } const ranges[] = {
        {ids.SByte, INT8_MIN, INT8_MAX},   {ids.Byte, 0, UINT8_MAX},       {ids.Int16, INT16_MIN, INT16_MAX},
        {ids.UInt16, 0, UINT16_MAX},       {ids.Int32, INT32_MIN, INT32_MAX}, {ids.UInt32, 0, UINT32_MAX},
        {ids.Int64, INT64_MIN, INT64_MAX}, {ids.UInt64, 0, INT64_MAX},
    };
    const Range* r = nullptr;
    for (const Range& c : ranges)
        if (c.type == type) r = &c;
    if (!r) return;
    const uint64_t u = Number::ParseUInt64(s);   // read once already by the value builder
    const bool fits = negative ? (u == 0 || (r->min < 0 && u <= static_cast<uint64_t>(-(r->min + 1)) + 1)) : u <= r->max;
    if (!fits) {
        ++failures_;
        OutOfRange(lit, negative);
    }
    // A 64-bit variable takes the number itself, not the int its lower 32 bits make.
    if ((type == ids.Int64 || type == ids.UInt64) && (u >> 31) != 0 && (u >> 32) == 0)
        init = cnodes::LongLiteral(negative ? -static_cast<int64_t>(u) : static_cast<int64_t>(u));
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_DefineArray(const VKS_TokenList& t, IVKS_Environment& env,
                                                                     int32_t pos, int32_t posend) {
    VKType* type = TypeIdOf(env.GetTypeByKeyword(TokenAt(t, pos).text + String("[]")));
    if (!type) return nullptr;
    return cnodes::Define(Span(t, pos, posend), TokenAt(t, pos + 3).text, type, nullptr);
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_DefineAndSetArray(const VKS_TokenList& t,
                                                                           IVKS_Environment& env, int32_t pos,
                                                                           int32_t posend) {
    VKS_ExprPtr init = CompileAssignedValue(t, env, SkipComments(t, pos + 5), pos, posend);
    if (!init) return nullptr;
    VKType* type = TypeIdOf(env.GetTypeByKeyword(TokenAt(t, pos).text + String("[]")));
    if (!type) return nullptr;
    return cnodes::Define(Span(t, pos, posend), TokenAt(t, pos + 3).text, type, init);
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_Set(const VKS_TokenList& t, IVKS_Environment& env,
                                                             int32_t pos, int32_t posend) {
    VKS_ExprPtr value = CompileAssignedValue(t, env, SkipComments(t, pos + 2), pos, posend);
    if (!value) return nullptr;
    return cnodes::SetValue(Span(t, pos, posend), TokenAt(t, pos).text, value);
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_MathSelf(const VKS_TokenList& t, int32_t pos,
                                                                  int32_t posend) {
    // Only x++ and x--: "a b" is no increment.
    const Token& op = TokenAt(t, pos + 1);
    if (!IsPunct(op, u"++") && !IsPunct(op, u"--")) return nullptr;
    return cnodes::SelfOp(Span(t, pos, posend), TokenAt(t, pos).text, op.text[0]);
}

// ---- calls, creation, lambdas ----

bool VKS_Expression_Compiler::CompileArguments(const VKS_TokenList& t, IVKS_Environment& env, int32_t from,
                                               int32_t posend, VKS_ExprList& args, int32_t& lastEnd) {
    int32_t ds = 0;
    int32_t a = FindCodeAnyInFunc(t, from, ds);
    for (;;) {
        if (a < from) break;   // an empty list (or nothing after a trailing ",")
        VKS_ExprPtr arg;
        if (!Compiler_Expression(t, env, from, a, arg) || !arg) {
            // An argument is never left out: the call would run with the others shifted.
            LogError(t, String("表达式编译失败"), from, a);
            return false;
        }
        args.push_back(std::move(arg));
        lastEnd = a;
        from = a + 2;
        a = FindCodeAnyInFunc(t, from, ds);
        if (!(a < posend && a >= from)) break;
    }
    return true;
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_Function(const VKS_TokenList& t, IVKS_Environment& env,
                                                                  int32_t pos, int32_t posend) {
    if (!IsPunct(t, pos + 1, u"(")) return nullptr;
    // Tokens after the argument list would be lost: f(a) b is no call.
    const int32_t close = FindBlock(env, t, pos + 1);
    if (close != posend) {
        LogError(t, String("无法识别的表达式:"), pos, posend);
        return nullptr;
    }
    VKS_ExprList args;
    int32_t lastEnd = posend;
    if (!CompileArguments(t, env, pos + 2, posend, args, lastEnd)) return nullptr;
    cnodes::Place p = Span(t, pos, posend);
    if (!args.empty()) p = Span(t, pos, lastEnd);
    return cnodes::Function(p, TokenAt(t, pos).text, std::move(args));
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_FunctionNew(const VKS_TokenList& t, IVKS_Environment& env,
                                                                     int32_t pos, int32_t posend) {
    const Token& typeTok = TokenAt(t, pos + 1);
    const cnodes::Place whole = Span(t, pos, posend);
    if (IsPunct(t, pos + 2, u"(")) {
        IVKS_Type* type = env.GetTypeByKeyword(typeTok.text);
        VKS_ExprList args;
        int32_t lastEnd = posend;
        if (!CompileArguments(t, env, pos + 3, posend, args, lastEnd)) return nullptr;
        if (!type) return nullptr;
        return cnodes::FunctionNew(whole, type, std::move(args));
    }
    if (IsPunct(t, pos + 2, u"[")) {
        IVKS_Type* type = env.GetTypeByKeyword(typeTok.text + String("[]"));
        VKS_ExprPtr count;
        int32_t init;
        if (Text(t, pos + 3) == u"]") {
            init = pos + 4;
        } else {
            int32_t first = pos + 3;
            int32_t n = FindCodeAny(t, first);
            if (n < first || !Compiler_Expression(t, env, first, n, count) || !count) {
                ++failures_;
                CompileError(String("数组数量无法识别:"), TokenAt(t, pos));
            }
            init = n + 2;
        }
        VKS_ExprList elements;
        if (Text(t, init) == u"{") {
            int32_t from = init + 1;
            while (from >= pos && from < posend) {
                int32_t first = from;
                int32_t e = FindCodeAny(t, first);
                if (e < first) break;   // "{}" or a trailing ","
                VKS_ExprPtr el;
                if (!Compiler_Expression(t, env, first, e, el) || !el) {
                    LogError(t, String("表达式编译失败"), first, e);
                    return nullptr;
                }
                elements.push_back(std::move(el));
                if (Text(t, e + 1) != u",") break;
                from = e + 2;
            }
        }
        if (!type) return nullptr;
        return cnodes::FunctionNewArray(whole, type, count, std::move(elements));
    }
    return nullptr;
}

VKS_ExprPtr VKS_Expression_Compiler::Compiler_Expression_Lambda(const VKS_TokenList& t, IVKS_Environment& env,
                                                                int32_t pos, int32_t posend) {
    int32_t open = pos, ds = 0;
    int32_t h = FindCodeAny(t, open, ds);
    if (ds != 1 || h < open || !IsPunct(t, open, u"(")) return nullptr;
    VKS_ExprList params;
    int32_t from = open + 1;
    for (;;) {
        int32_t first = from;
        int32_t e = FindCodeAny(t, first);
        if (e > h - 1) e = h - 1;
        if (e < first) break;   // "()" or a trailing ","
        VKS_ExprPtr param;
        if (!Compiler_Expression(t, env, first, e, param) || !param) {
            LogError(t, String("表达式编译失败"), first, e);
            return nullptr;
        }
        params.push_back(std::move(param));
        if (!(e + 2 <= h)) break;
        from = e + 2;
    }
    VKS_ExprPtr paramBlock = cnodes::Block(Span(t, open, h), std::move(params));
    int32_t bstart = h + 2;
    int32_t b = FindCodeAny(t, bstart);
    if (b > posend) b = posend;
    VKS_ExprPtr body;
    if (b < bstart || !Compiler_Expression_Block(t, env, h + 2, b, body)) return nullptr;
    return cnodes::Lambda(Span(t, pos, posend), paramBlock, body);
}

// ---- constant folding ----

VKS_ExprPtr VKS_Expression_Compiler::Optimize(const VKS_ExprPtr& value, IVKS_Environment& env) {
    if (!value) return nullptr;
    Ref<VKS_Content> content = MakeRef<VKS_Content>(Ref<IVKS_Environment>(&env), false);
    return Optimize(value, *content, env, 0);
}

VKS_ExprPtr VKS_Expression_Compiler::Optimize(const VKS_ExprPtr& value, VKS_Content& content, IVKS_Environment& env,
                                              int32_t depth) {
    if (depth > kMaxNesting) throw Exception(String("嵌套过深:") + value->ToString());
    if (VKS_ExprList* kids = value->listParam()) {
        for (VKS_ExprPtr& k : *kids)
            if (k) k = Optimize(k, content, env, depth + 1);
    }
    cnodes::Kind kind = cnodes::Inspect(value).kind;
    VKS_ExprList* kids = value->listParam();
    if ((kind == cnodes::Kind::Math2Value || kind == cnodes::Kind::Math2ValueAndOr ||
         kind == cnodes::Kind::Math2ValueLogic) &&
        kids && kids->size() >= 2 && cnodes::IsLiteral((*kids)[0].get()) && cnodes::IsLiteral((*kids)[1].get())) {
        VKS_CellRef r = value->ComputeValue(content);
        if (!r) return value;
        VKS_ExprPtr lit;
        if (r->type == CoreIds().Bool && r->value.Kind() == ValueKind::Bool) {
            lit = cnodes::BoolLiteral(r->value.AsBool());
        } else {
            IVKS_Type* type = env.GetType(r->type);
            if (!type) return value;
            std::shared_ptr<IVKS_Value> made = type->MakeValue(r->value);
            if (!made) return value;
            lit = made;
        }
        const IVKS_Expression& a = *(*kids)[0];
        const IVKS_Expression& b = *(*kids)[1];
        cnodes::SetPlace(lit, {a.tokenBegin(), b.tokenEnd(), a.lineBegin(), b.lineEnd()});
        return lit;
    }
    if (kind == cnodes::Kind::Math3Value && kids && kids->size() >= 3 && cnodes::IsLiteral((*kids)[0].get())) {
        VKS_CellRef c = (*kids)[0]->ComputeValue(content);
        if (c && c->value.Kind() == ValueKind::Bool) return c->value.AsBool() ? (*kids)[1] : (*kids)[2];
    }
    return value;
}

}  // namespace gs
