// Finders, block compiler, dispatcher and the keyword statements.
#include "script/VKS_Expression_Compiler.h"

#include <memory>
#include <string>

#include "platform/clr/Exceptions.h"
#include "script/VKS_CompilerNodes.h"
#include "script/VKS_CompilerUtil.h"
#include "script/VKS_Environment.h"

namespace gs {

using namespace compiler_util;

// Replaces the process-wide factory. Environments made later through the one-argument constructor
// get this compiler; existing ones keep theirs.
void VKS_Expression_Compiler::Install() {
    VKS_Environment::SetCompilerFactory(
        [](IVKS_Logger* logger) -> std::unique_ptr<IVKS_Expression_Compiler> {
            return std::make_unique<VKS_Expression_Compiler>(logger);
        });
}

VKS_CompilerNesting::VKS_CompilerNesting(VKS_Expression_Compiler& c, const VKS_TokenList& t, int32_t pos) : c_(c) {
    // One counter serves the finder, the block compiler and the expression compiler, so their
    // mutual recursion is limited as a whole and deep input ends in an exception, not a stack
    // overflow. The increment is undone by hand because no destructor runs for an object whose
    // constructor throws.
    if (++c_.nesting_ > VKS_Expression_Compiler::kMaxNesting) {
        --c_.nesting_;
        ++c_.failures_;
        const Token& tok = TokenAt(t, pos);
        throw Exception(String("嵌套过深:") + tok.ToString() + tok.SourcePos());
    }
}

// ---- messages ----

void VKS_Expression_Compiler::LogError(const VKS_TokenList& tlist, const String& text, int32_t pos, int32_t posend) {
    // Counts the failure even when there is no logger. For the text "X" and the tokens a , b at 0
    // to 2 the message is "X:a , b (0-2)"; indices outside the list are skipped in the text but
    // printed as given in the range.
    ++failures_;
    std::u16string out(text.View());
    out += u':';
    int32_t n = static_cast<int32_t>(tlist.size());
    for (int32_t i = pos < 0 ? 0 : pos; i <= posend && i < n; ++i) {
        out += tlist[static_cast<std::size_t>(i)].text.View();
        out += u' ';
    }
    out += u'(';
    out += Num(pos).View();
    out += u'-';
    out += Num(posend).View();
    out += u')';
    if (logger_) logger_->Log_Error(String(std::u16string_view(out)));
    if (errorObserver_) errorObserver_(tlist, pos, posend);
}

// Goes through the whole list instead of stopping at the first hit, so one attempt reports each
// unrecognized token with its source position.
bool VKS_Expression_Compiler::ReportUnknownTokens(const VKS_TokenList& t) {
    bool any = false;
    for (const Token& tok : t) {
        if (tok.type != TokenType::UNKNOWN) continue;
        any = true;
        ++failures_;
        if (logger_) logger_->Log_Error(String("无法识别的符号:") + tok.ToString() + tok.SourcePos());
    }
    return any;
}

// ---- finders ----

int32_t VKS_Expression_Compiler::KeywordEnd(const VKS_TokenList& t, int32_t k, FinderKind kind) {
    // Answers the index of the last token of the construct whose keyword stands at k, -1 when a
    // part of it cannot be found, and -2 for a word without a rule. A closing ";" is not part of
    // the answer.
    const Token& kw = TokenAt(t, k);
    // Takes the start by value, so a finder that moves its start index leaves the caller's
    // untouched.
    auto any = [&](int32_t from) { return FindCodeAny(t, from); };
    int32_t n = static_cast<int32_t>(t.size());
    // The search starts at k + 2, past the type name. For "new int [ 3 ] ;" it stops on "]" at 4,
    // and the next search begins on ";" at 5 and answers 4 again. For "new int [ ] { 1 , 2 }" that
    // second search takes in the initializer and ends on "}" at 8.
    if (kind == FinderKind::Any && Is(kw, u"new")) {
        int32_t e = any(k + 2);
        if (e < 0) return -1;
        if (Text(t, e) == u"]") return any(e + 1);
        return e;
    }
    // Head, then body: in "while ( a ) { b ; }" the head ends at 3 and the body, found from 4, at
    // 7.
    if (Is(kw, u"for") || Is(kw, u"foreach") || Is(kw, u"while")) {
        int32_t h = any(k + 1);
        if (h < k) return -1;
        return any(h + 1);
    }
    // The second search starts on the trailing "while" and so goes through the loop rule above. In
    // "do { a ; } while ( c ) ;" the body ends at 4, the condition at 8, and the search for a loop
    // body meets ";" at 9 and answers 8. That ";" is what ends the statement there.
    if (Is(kw, u"do")) {
        int32_t b = any(k + 1);
        if (b < k) return -1;
        return any(b + 1);
    }
    if (Is(kw, u"if")) {
        // An else-if chain is walked arm by arm rather than one finder level per arm.
        for (int32_t arm = k;;) {
            int32_t h = any(arm + 1);
            if (h < arm) return -1;
            int32_t from = h + 1, s = 0;
            int32_t then = FindCodeAny(t, from, s);
            if (then < 0) return -1;
            // A bracketed branch ends on its closer, so else can come right after it; a plain one
            // ends before its ";", which has to be stepped over. In "if ( a ) b ; else c ;" the
            // branch ends at 4 and else is looked for at 6. Build_If finds else in the same way,
            // and the two must agree.
            int32_t cand = s != 0 ? then + 1 : then + 2;
            while (cand < n && t[static_cast<std::size_t>(cand)].type == TokenType::COMMENT) ++cand;
            if (!(cand < n && IsKeyword(t, cand, u"else"))) return then;
            int32_t next = cand + 1;
            while (next < n && t[static_cast<std::size_t>(next)].type == TokenType::COMMENT) ++next;
            if (!IsKeyword(t, next, u"if")) return any(cand + 1);
            arm = next;
        }
    }
    if (Is(kw, u"return")) {
        if (IsPunct(t, k + 1, u";")) return k;
        // The search starts on return itself but with keyword rules off. With them on, FindCode
        // would come straight back here for the same token and never finish.
        int32_t from = k, ds = 0;
        return FindCodeAnyWithoutKeyword(t, from, ds);
    }
    if (Is(kw, u"try")) {
        int32_t b = any(k + 1);
        // Each round takes one catch with its head and block; an end that does not move forward
        // means a part is absent, and the whole statement is refused.
        while (b > k && IsKeyword(t, b + 1, u"catch")) {
            int32_t h = any(b + 2);
            if (h <= b) return -1;
            int32_t nb = any(h + 1);
            if (nb <= h) return -1;
            b = nb;
        }
        return b;
    }
    return -2;   // no rule
}

namespace {
// Has to name the same words as KeywordEnd: FindCode returns that method's answer as it is, so a
// word listed here without a rule there would hand -2 to the callers. "new" counts only for the
// Any finder.
bool HasKeywordRule(const Token& tok, VKS_Expression_Compiler::FinderKind kind) {
    using FK = VKS_Expression_Compiler::FinderKind;
    if (tok.type != TokenType::KEYWORD || kind == FK::WithoutKeyword) return false;
    if (Is(tok, u"new")) return kind == FK::Any;
    return Is(tok, u"for") || Is(tok, u"foreach") || Is(tok, u"while") || Is(tok, u"do") || Is(tok, u"if") ||
           Is(tok, u"return") || Is(tok, u"try");
}
}  // namespace

// Answers the last index of the unit that starts at pos, and moves pos past leading comments.
// depstyle tells how the unit opens: 2 for "{", 1 for "(" or "[", 0 for anything else. The answer
// is -1 when a bracket stays open, and one before pos when the unit starts on a closer, a "," or a
// ";", so callers have to compare the end with the start.
int32_t VKS_Expression_Compiler::FindCode(const VKS_TokenList& t, int32_t& pos, int32_t& depstyle, FinderKind kind,
                                          int32_t limit) {
    VKS_CompilerNesting guard(*this, t, pos);
    const int32_t n = static_cast<int32_t>(t.size());
    depstyle = 0;
    if (pos < 0) pos = 0;
    int32_t depth = 0;
    bool started = false;
    bool squareStart = false;
    for (int32_t i = pos; i < n; ++i) {
        const Token& tok = t[static_cast<std::size_t>(i)];
        // Saves reading to the end of the list once the caller's range is passed. The answer is
        // then at least limit + 1, so the caller can still tell a unit that runs beyond its range
        // from one that ends exactly there. The sum is 64-bit so that the largest int32 limit does
        // not overflow.
        if (started && depth == 0 && depstyle == 0 && i > int64_t{limit} + 1) return i - 1;
        if (tok.type == TokenType::COMMENT) continue;
        if (!started) {
            started = true;
            pos = i;
            if (tok.type == TokenType::PUNCTUATION) {
                if (Is(tok, u"{")) {
                    depstyle = 2;
                } else if (Is(tok, u"(")) {
                    depstyle = 1;
                } else if (Is(tok, u"[") && kind != FinderKind::WithoutKeyword) {
                    depstyle = 1;
                    squareStart = true;
                }
            }
            // Only the first token can bring in a keyword rule; a keyword met later is passed like
            // an ordinary token.
            if (HasKeywordRule(tok, kind)) return KeywordEnd(t, i, kind);
        }
        if (tok.type != TokenType::PUNCTUATION) continue;
        const std::u16string_view x = tok.text.View();
        if (x == u"{") {
            ++depth;
        } else if (x == u"}") {
            --depth;
            if (depth == 0 && depstyle == 2) return i;
            // A closer with no opener in this unit belongs to the enclosing construct, so the unit
            // ends just before it. The same holds for ")" and "]" below.
            if (depth < 0) return i - 1;
        } else if (x == u"(") {
            ++depth;
        } else if (x == u")") {
            --depth;
            if (depth == 0 && depstyle == 1 && !squareStart) {
                // For "( a ) + b" the Any finder stops on ")" and leaves it to the caller to
                // notice the rest. InBlock goes on only when "." follows, as in "( a ) . b ( )".
                // AnyInFunc goes on to the next "," or ";", so the text stays one argument.
                // Resetting depstyle lets those separators end the unit and keeps the caller from
                // treating it as bracketed.
                switch (kind) {
                    case FinderKind::Any:
                    case FinderKind::WithoutKeyword:
                        return i;
                    case FinderKind::InBlock:
                        if (i + 1 < n && Text(t, i + 1) == u".") {
                            depstyle = 0;
                            break;
                        }
                        return i;
                    case FinderKind::AnyInFunc:
                        depstyle = 0;
                        break;
                }
            }
            if (depth < 0) return i - 1;
        } else if (kind != FinderKind::WithoutKeyword && x == u"[") {
            ++depth;
        } else if (kind != FinderKind::WithoutKeyword && x == u"]") {
            --depth;
            if (depth == 0 && depstyle == 1 && squareStart) return i;
            if (depth < 0) return i - 1;
        } else if (depstyle == 0 && depth == 0 && (x == u"," || x == u";")) {
            // Separators count only outside brackets, so the commas in "f ( a , b )" do not split
            // the call.
            return i - 1;
        }
    }
    // Running out of tokens is a regular end as long as no bracket is open.
    return depth != 0 ? -1 : n - 1;
}

// Counts braces alone. A surplus "}" gives the index before it and an open "{" gives -1; only
// balanced braces reach the last index. Compile uses this as its check: "a ; }" answers 1 where
// the last index is 2.
int32_t VKS_Expression_Compiler::FindCodeBlock(const VKS_TokenList& t, int32_t pos) {
    const int32_t n = static_cast<int32_t>(t.size());
    int32_t depth = 0;
    for (int32_t i = pos < 0 ? 0 : pos; i < n; ++i) {
        const Token& tok = t[static_cast<std::size_t>(i)];
        if (tok.type != TokenType::PUNCTUATION) continue;
        if (Is(tok, u"{")) {
            ++depth;
        } else if (Is(tok, u"}")) {
            if (--depth < 0) return i - 1;
        }
    }
    return depth != 0 ? -1 : n - 1;
}

// Finds the partner of the bracket at start, counting only that kind: in "( a ( b ) )" the one at
// 0 is matched at 5. A start outside the list or a bracket left open gives -1. A start token that
// is no punctuation is logged, but the search still goes on, looking for "}".
int32_t VKS_Expression_Compiler::FindBlock(IVKS_Environment& env, const VKS_TokenList& t, int32_t start) {
    const int32_t n = static_cast<int32_t>(t.size());
    if (start < 0 || start >= n) return -1;
    const Token& open = t[static_cast<std::size_t>(start)];
    if (open.type != TokenType::PUNCTUATION && env.logger())
        env.logger()->Log_Error(String("(script)FindBlock 没有从符号开始"));
    std::u16string_view opener = open.text.View();
    std::u16string_view closer = opener == u"[" ? u"]" : opener == u"(" ? u")" : u"}";
    int32_t depth = 0;
    for (int32_t i = start; i < n; ++i) {
        const Token& tok = t[static_cast<std::size_t>(i)];
        if (tok.type != TokenType::PUNCTUATION) continue;
        std::u16string_view x = tok.text.View();
        if (x == opener) {
            ++depth;
        } else if (x == closer) {
            if (depth == 1) return i;
            --depth;
        }
    }
    return -1;
}

// ---- entry points ----

VKS_ExprPtr VKS_Expression_Compiler::Compile(const VKS_TokenList& tlist, IVKS_Environment& env) {
    const int32_t last = static_cast<int32_t>(tlist.size()) - 1;
    // Unrecognized tokens are refused before any structure is looked at, so they are reported as
    // such and not as a misplaced expression.
    if (ReportUnknownTokens(tlist)) {
        LogError(tlist, String("编译失败:"), 0, last);
        return nullptr;
    }
    int32_t posend = FindCodeBlock(tlist, 0);
    if (posend != last) {
        LogError(tlist, String("CodeBlock 识别问题,异常结尾"), 0, posend);
        return nullptr;
    }
    VKS_ExprPtr value;
    if (!Compiler_Expression_Block(tlist, env, 0, posend, value)) {
        LogError(tlist, String("编译失败:"), 0, posend);
        return nullptr;
    }
    // Null is the answer both for a failure and for code with nothing to run; the second only
    // warns and does not add to failures_.
    if (!value) {
        if (logger_) logger_->Log_Warn(String("编译为null:"));
        return nullptr;
    }
    return value;
}

// Takes the whole list as one expression, without the brace check of Compile; a list that holds
// two statements fails in Compiler_Expression.
VKS_ExprPtr VKS_Expression_Compiler::Compile_NoBlock(const VKS_TokenList& tlist, IVKS_Environment& env) {
    const int32_t last = static_cast<int32_t>(tlist.size()) - 1;
    VKS_ExprPtr value;
    if (ReportUnknownTokens(tlist) || !Compiler_Expression(tlist, env, 0, last, value)) {
        LogError(tlist, String("编译失败:"), 0, last);
        return nullptr;
    }
    if (!value) {
        if (logger_) logger_->Log_Warn(String("编译为null:"));
        return nullptr;
    }
    return value;
}

// ---- block compiler ----

namespace {
// Whether index i follows the start of the list, a ";" or a brace: a statement of its own,
// not the tail of a form such as "(int)a" or "=> a".
bool StartsStatement(const VKS_TokenList& t, int32_t i) {
    int32_t p = i - 1;
    while (p >= 0 && t[static_cast<std::size_t>(p)].type == TokenType::COMMENT) --p;
    return p < 0 || IsPunct(t, p, u";") || IsPunct(t, p, u"{") || IsPunct(t, p, u"}");
}
}  // namespace

bool VKS_Expression_Compiler::Compiler_Expression_Block(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                        int32_t posend, VKS_ExprPtr& value) {
    // Blocks within blocks recurse through here, so each level counts toward the nesting limit.
    VKS_CompilerNesting guard(*this, t, pos);
    value = nullptr;
    posend = ClampEnd(t, posend);
    VKS_ExprList list;
    int32_t cursor = pos < 0 ? 0 : pos;
    int32_t lastEnd = -1;
    while (cursor <= posend) {
        const Token& tok = t[static_cast<std::size_t>(cursor)];
        if (tok.type == TokenType::COMMENT || IsPunct(tok, u";")) {
            ++cursor;
            continue;
        }
        int32_t ds = 0;
        int32_t end = FindCodeInBlock(t, cursor, ds);
        // The finder can run past the block when a statement has no ";" before the closing brace;
        // the range given by the caller wins.
        if (end > posend) end = posend;
        if (cursor > posend) break;   // only comments were left
        if (end < cursor) {
            // A statement that begins with "," or a closer, or a bracket left open: nothing
            // after this point could be placed, so the block fails instead of losing it.
            LogError(t, String("无法识别的表达式:"), cursor, posend);
            return false;
        }
        if (end == cursor && tok.type == TokenType::IDENTIFIER && StartsStatement(t, cursor)) {
            // A lone name does nothing: most likely the rest of a statement went missing.
            LogError(t, String("无法识别的表达式:"), cursor, end);
            return false;
        }
        VKS_ExprPtr node;
        // A braced statement is compiled without its braces as a block of its own. In "f ( ) ; { g
        // ( ) ; }" the first statement is 0 to 2, the ";" is skipped by the loop, and the block at
        // 4 to 9 is compiled as 5 to 8.
        bool ok = ds == 2 ? Compiler_Expression_Block(t, env, cursor + 1, end - 1, node)
                          : Compiler_Expression(t, env, cursor, end, node);
        if (!ok) {
            LogError(t, String("表达式编译失败"), cursor, end);
            return false;
        }
        // Empty inner blocks succeed without a node and leave nothing in the list.
        if (node) list.push_back(std::move(node));
        lastEnd = end;
        cursor = end + 1;
    }
    // Success with a null value means the range held nothing to run, so callers must test the
    // result and the value separately. A single statement is handed up as it is, with no block
    // node around it.
    if (list.empty()) return true;
    if (list.size() == 1) {
        value = std::move(list[0]);
        return true;
    }
    // The place ends at the last statement, not at posend, so trailing comments and ";" do not
    // stretch it.
    cnodes::Place p{pos, lastEnd, LineAt(t, pos), LineAt(t, lastEnd)};
    value = cnodes::Block(p, std::move(list));
    return true;
}

// ---- dispatcher ----

bool VKS_Expression_Compiler::Compiler_Expression(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                  int32_t posend, VKS_ExprPtr& value) {
    // Compiles a range that should hold one expression or statement. True with a null value means
    // there was nothing to build, as with comments only. An empty range fails without a message,
    // which leaves the report to the caller.
    value = nullptr;
    posend = ClampEnd(t, posend);
    if (pos < 0) pos = 0;
    if (posend < pos) return false;
    VKS_CompilerNesting guard(*this, t, pos);
    VKS_ExprList results;
    int32_t cursor = pos;
    while (cursor <= posend) {
        const Token& tok0 = t[static_cast<std::size_t>(cursor)];
        if (tok0.type == TokenType::COMMENT || IsPunct(tok0, u";")) {
            ++cursor;
            continue;
        }
        int32_t first = cursor, ds = 0;
        // The range end is passed as the limit, so a short range does not cost a scan of the whole
        // list. Braces are not split into blocks here; that is done by Compiler_Expression_Block.
        int32_t end = FindCode(t, first, ds, FinderKind::Any, posend);
        if (first > posend) break;
        if (end > posend) {
            end = posend;
        } else if (end < posend && end >= first) {
            // The unit is followed by more of the same expression unless a ";" ends it.
            int32_t after = end + 1;
            while (after <= posend && t[static_cast<std::size_t>(after)].type == TokenType::COMMENT) ++after;
            // In "( a ) + b" the unit ends at 2 and "+" follows, so 0 to 4 goes to the operator
            // compiler as one piece, casts like "( int ) a" included. In "a ;" only the separator
            // follows, and the unit is handled below.
            if (after <= posend && !IsPunct(t, after, u";")) {
                // The unit does not cover the range: the whole rest is one operator expression.
                if (!results.empty()) {
                    LogError(t, String("异常表达式"), pos, posend);
                    return false;
                }
                value = Compiler_Expression_Math(t, env, first, posend);
                if (!value) {
                    LogError(t, String("表达式编译失败"), first, posend);
                    return false;
                }
                return true;
            }
        }
        // Reached when a bracket in the unit is never closed, or when the unit starts with a
        // closer or a ",".
        if (end < first) {
            LogError(t, String("无法识别的表达式:"), first, posend);
            return false;
        }
        const Token& f = t[static_cast<std::size_t>(first)];
        VKS_ExprPtr node;
        const cnodes::Place here{first, end, LineAt(t, first), LineAt(t, end)};
        if (end == first) {
            if (f.type == TokenType::KEYWORD) {
                // The same builder serves the bare and the full form; with equal start and end it
                // makes a node without an operand.
                if (Is(f, u"return")) {
                    node = Build_Return(t, env, first, first, false);
                } else if (Is(f, u"break")) {
                    node = cnodes::LoopBreak(here);
                } else if (Is(f, u"continue")) {
                    node = cnodes::LoopContinue(here);
                } else if (Is(f, u"true") || Is(f, u"false")) {
                    node = cnodes::BoolLiteral(Is(f, u"true"));
                } else if (Is(f, u"null")) {
                    node = cnodes::NullLiteral();
                } else if (Is(f, u"throw")) {
                    // A bare throw is kept (the node rethrows), never dropped.
                    node = Build_Return(t, env, first, first, true);
                }
                // any other lone keyword is passed over
            } else {
                node = Compiler_Expression_Value(f, first);
                if (!node) return false;
            }
        } else {
            const Token& next = TokenAt(t, first + 1);
            bool handled = false;
            if (ds == 1) {
                // The brackets cover the whole unit here, so they are dropped and the inside is
                // compiled alone. Empty brackets leave an empty range, which fails.
                if (!Compiler_Expression(t, env, first + 1, end - 1, node)) {
                    LogError(t, String("表达式编译失败"), first + 1, end - 1);
                    return false;
                }
                handled = true;
            } else if (IsPunct(f, u"-")) {
                // The last token picks the way: "- 5" becomes a negative literal, while a longer
                // run ending in a literal, such as "- a * 2", goes to the operator compiler with
                // its minus sign.
                const Token& last = t[static_cast<std::size_t>(end)];
                if (last.type != TokenType::VALUE) {
                    node = Compiler_Expression_NegativeValue(t, env, first + 1, end);
                    if (!node) {
                        LogError(t, String("表达式编译失败"), first + 1, end);
                        return false;
                    }
                } else if (end == first + 1) {
                    node = Compiler_Expression_SubValue(last);
                    if (!node) return false;
                } else {
                    node = Compiler_Expression_Math(t, env, first, posend);
                    if (!node) {
                        LogError(t, String("表达式编译失败"), first, posend);
                        return false;
                    }
                }
                handled = true;
            } else if (IsPunct(f, u"!")) {
                node = Compiler_Expression_NegativeLogic(t, env, first + 1, end);
                if (!node) {
                    LogError(t, String("表达式编译失败"), first + 1, end);
                    return false;
                }
                handled = true;
            } else if (f.type == TokenType::TYPE) {
                handled = true;
                if (next.type == TokenType::IDENTIFIER) {
                    // "int a" only declares. "int a = 1" needs "=" at first + 2 and at least one
                    // token after it, so "int a =" is refused.
                    if (end == first + 1) {
                        node = Compiler_Expression_Define(t, env, first, end);
                        if (!node) return false;
                    } else if (first + 2 < end && IsPunct(t, first + 2, u"=")) {
                        node = Compiler_Expression_DefineAndSet(t, env, first, end);
                        if (!node) return false;
                    } else {
                        LogError(t, String("无法识别的表达式:"), first, end);
                        return false;
                    }
                } else if (IsPunct(next, u"[") && IsPunct(t, first + 2, u"]") &&
                           TokenAt(t, first + 3).type == TokenType::IDENTIFIER) {
                    // The brackets shift the name to first + 3 and "=" to first + 4; otherwise the
                    // rules are those of the plain declaration.
                    if (end == first + 3) {
                        node = Compiler_Expression_DefineArray(t, env, first, end);
                    } else if (first + 4 < end && IsPunct(t, first + 4, u"=")) {
                        node = Compiler_Expression_DefineAndSetArray(t, env, first, end);
                    } else {
                        LogError(t, String("无法识别的表达式:"), first, end);
                        return false;
                    }
                    if (!node) {
                        LogError(t, String("无法识别的数组:"), first, end);
                        return false;
                    }
                } else if (IsPunct(next, u".")) {
                    // A type followed by "." is a use of the type, as in "int . Parse ( s )", not
                    // a declaration, so it is compiled like any other operator expression.
                    node = Compiler_Expression_Math(t, env, first, end);
                    if (!node) {
                        LogError(t, String("无法识别的表达式:"), first, end);
                        return false;
                    }
                } else {
                    LogError(t, String("无法识别的表达式:"), first, end);
                    return false;
                }
            } else if (f.type == TokenType::IDENTIFIER && (end == first + 1 || IsPunct(next, u"="))) {
                // Two tokens, as in "i ++", change the variable itself. An assignment is taken
                // here only when "=" directly follows the name; "a . b = 1" and "a [ 0 ] = 1" fall
                // through to the operator compiler below.
                node = end == first + 1 ? Compiler_Expression_MathSelf(t, first, end)
                                        : Compiler_Expression_Set(t, env, first, end);
                if (!node) {
                    LogError(t, String("无法识别的表达式:"), first, end);
                    return false;
                }
                handled = true;
            } else if (f.type == TokenType::IDENTIFIER || f.type == TokenType::VALUE || f.type == TokenType::STRING) {
                node = Compiler_Expression_Math(t, env, first, end);
                if (!node) {
                    LogError(t, String("无法识别的表达式:"), first, end);
                    return false;
                }
                handled = true;
            }
            if (!handled && f.type == TokenType::KEYWORD) {
                // Stays null for builders whose failure is only counted here; the text is then
                // written by the enclosing level, so the cause is not reported twice at this one.
                const char16_t* message = nullptr;
                if (Is(f, u"for")) {
                    node = Build_For(t, env, first, end);
                    message = u"不可识别的For头:";
                } else if (Is(f, u"foreach")) {
                    node = Build_ForEach(t, env, first, end);
                    message = u"不可识别的ForEach头:";
                } else if (Is(f, u"while")) {
                    node = Build_While(t, env, first, end);
                    message = u"不可识别的while头:";
                } else if (Is(f, u"do")) {
                    node = Build_DoWhile(t, env, first, end);
                } else if (Is(f, u"if")) {
                    node = Build_If(t, env, first, end);
                    message = u"不可识别的if判断:";
                } else if (Is(f, u"try")) {
                    node = Build_Try(t, env, first, end);
                } else if (Is(f, u"return") || Is(f, u"throw")) {
                    node = Build_Return(t, env, first, end, Is(f, u"throw"));
                    // Leaves at once: Build_Return has already logged and counted its failure, and
                    // going on would count it again.
                    if (!node) return false;   // the operand's failure is logged
                } else if (Is(f, u"trace")) {
                    node = Build_Trace(t, env, first, end);
                } else if (Is(f, u"true") || Is(f, u"false") || Is(f, u"null")) {
                    // A literal that begins a longer run, such as "true && a", is an operand and
                    // not a statement.
                    node = Compiler_Expression_Math(t, env, first, end);
                    message = u"无法识别的表达式:";
                } else if (Is(f, u"new") && next.type == TokenType::TYPE) {
                    node = Compiler_Expression_FunctionNew(t, env, first, end);
                } else {
                    message = u"无法识别的表达式:";
                }
                if (!node) {
                    // Builders without a message of their own leave it to the enclosing block.
                    if (message) LogError(t, String(std::u16string_view(message)), first, end);
                    else ++failures_;
                    return false;
                }
                handled = true;
            }
            if (!handled) {
                LogError(t, String("无法识别的表达式:"), first, end);
                return false;
            }
        }
        if (node) results.push_back(std::move(node));
        // The ";" after the unit is not consumed here; the top of the loop skips it on the next
        // round.
        cursor = end + 1;
    }
    // With no result at all the value stays null and the call still succeeds.
    if (results.size() == 1) {
        value = std::move(results[0]);
    } else if (results.size() > 1) {
        // Two statements where one was expected: neither is kept, so the range fails.
        LogError(t, String("异常表达式"), pos, posend);
        return false;
    }
    return true;
}

// ---- keyword statements ----

VKS_ExprPtr VKS_Expression_Compiler::Build_Return(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                  int32_t posend, bool isThrow) {
    cnodes::Place p{pos, posend, LineAt(t, pos), LineAt(t, posend)};
    VKS_ExprPtr operand;
    // Only a keyword with something behind it has an operand; otherwise the node is made with a
    // null one.
    if (posend > pos) {
        if (!Compiler_Expression(t, env, pos + 1, posend, operand)) {
            // A bad operand would leave a bare return or throw behind: the statement fails.
            LogError(t, String("表达式编译失败"), pos + 1, posend);
            return nullptr;
        }
    }
    return isThrow ? cnodes::Throw(p, operand) : cnodes::LoopReturn(p, operand);
}

// h is the last token of the loop's head. The body keeps its braces, and the block compiler strips
// them as it would for any braced statement. An empty body succeeds with a null node: for "while (
// a ) ;" the finder meets ";" and answers h itself, so the range is empty. bodyEnd is written only
// when an end was found.
bool VKS_Expression_Compiler::Build_Body(const VKS_TokenList& t, IVKS_Environment& env, int32_t h, VKS_ExprPtr& body,
                                         int32_t& bodyEnd) {
    int32_t from = h + 1;
    int32_t b = FindCodeAny(t, from);
    if (b < 0) return false;
    bodyEnd = b;
    return Compiler_Expression_Block(t, env, h + 1, b, body);
}

VKS_ExprPtr VKS_Expression_Compiler::Build_For(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                               int32_t posend) {
    int32_t open = pos + 1, ds = 0;
    int32_t h = FindCodeAny(t, open, ds);
    // The head has to start with "(" and have something before its ")"; otherwise the statement is
    // refused.
    if (ds != 1 || h <= open) return nullptr;
    VKS_ExprList parts;
    int32_t from = open + 1;
    // For "for ( i = 0 ; i < 3 ; i ++ )" the head ends at 12 and the parts are 2 to 4, 6 to 8 and
    // 10 to 11; p + 2 steps over each separator. The test includes h so that an empty last part
    // still gets its turn: in "for ( ; ; )" with h = 4, from takes the values 2, 3 and 4, which
    // makes three null parts.
    while (from <= h) {
        int32_t start = from;
        int32_t pds = 0;
        int32_t p = FindCodeAny(t, start, pds);
        if (p > h - 1) p = h - 1;
        VKS_ExprPtr part;
        if (p >= start) {
            if (!Compiler_Expression(t, env, start, p, part)) return nullptr;
        } else {
            // Setting the end one before the start makes the step below pass only the ";" itself.
            p = start - 1;   // an empty part
        }
        parts.push_back(part);
        if (parts.size() > 3) return nullptr;
        from = p + 2;
    }
    // Empty parts count as well, so a head has exactly two separators. Null entries tell the loop
    // node which parts were left out.
    if (parts.size() != 3) return nullptr;
    VKS_ExprPtr body;
    int32_t b = h;
    if (!Build_Body(t, env, h, body, b)) return nullptr;
    cnodes::Place pl{pos, b, LineAt(t, pos), LineAt(t, b)};
    (void)posend;
    return cnodes::LoopFor(pl, parts[0], parts[1], parts[2], body);
}

VKS_ExprPtr VKS_Expression_Compiler::Build_ForEach(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                   int32_t posend) {
    (void)posend;
    int32_t open = pos + 1, ds = 0;
    int32_t h = FindCodeAny(t, open, ds);
    if (ds != 1 || h <= open) return nullptr;
    int32_t in = -1;
    // The first "in" splits the head: in "foreach ( int a in b )" the variable is 2 to 3 and the
    // collection 5 to 5.
    for (int32_t i = open + 1; i < h; ++i) {
        if (IsKeyword(t, i, u"in")) {
            in = i;
            break;
        }
    }
    if (in < 0) return nullptr;   // a loop without variable and collection cannot run
    VKS_ExprPtr var, coll;
    // Each half must give a node as well as succeed, since a range holding only comments succeeds
    // with null.
    if (!Compiler_Expression(t, env, open + 1, in - 1, var) || !var) return nullptr;
    if (!Compiler_Expression(t, env, in + 1, h - 1, coll) || !coll) return nullptr;
    VKS_ExprPtr body;
    int32_t b = h;
    if (!Build_Body(t, env, h, body, b)) return nullptr;
    cnodes::Place pl{pos, b, LineAt(t, pos), LineAt(t, b)};
    return cnodes::LoopForEach(pl, var, coll, body);
}

VKS_ExprPtr VKS_Expression_Compiler::Build_While(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                 int32_t posend) {
    (void)posend;
    int32_t open = pos + 1, ds = 0;
    int32_t h = FindCodeAny(t, open, ds);
    if (h < open) return nullptr;
    VKS_ExprPtr cond;
    // The range includes the parentheses, which Compiler_Expression drops; a condition that yields
    // no node is refused.
    if (!Compiler_Expression(t, env, open, h, cond) || !cond) return nullptr;
    VKS_ExprPtr body;
    int32_t b = h;
    if (!Build_Body(t, env, h, body, b)) return nullptr;
    cnodes::Place pl{pos, b, LineAt(t, pos), LineAt(t, b)};
    return cnodes::LoopWhile(pl, cond, body);
}

VKS_ExprPtr VKS_Expression_Compiler::Build_DoWhile(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                   int32_t posend) {
    (void)posend;
    int32_t from = pos + 1;
    int32_t b = FindCodeAny(t, from);
    if (b < from) return nullptr;
    VKS_ExprPtr body;
    if (!Compiler_Expression_Block(t, env, pos + 1, b, body)) return nullptr;
    // The word has to follow the body's last token directly. A braced body ends on "}" and passes;
    // after an unbraced "f ( ) ;" the next token is ";", and the statement is refused.
    if (Text(t, b + 1) != u"while") return nullptr;
    int32_t hstart = b + 2;
    int32_t w = FindCodeAny(t, hstart);
    if (w < hstart) return nullptr;
    VKS_ExprPtr cond;
    // The body may be null, as for "{ }", but the condition may not.
    if (!Compiler_Expression(t, env, b + 2, w, cond) || !cond) return nullptr;
    cnodes::Place pl{pos, w, LineAt(t, pos), LineAt(t, w)};
    return cnodes::LoopDowhile(pl, body, cond);
}

VKS_ExprPtr VKS_Expression_Compiler::Build_If(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                              int32_t posend) {
    const int32_t n = static_cast<int32_t>(t.size());
    // An else branch that is one "if" statement is the next arm of the loop, not a nested
    // compile; the arms are joined from the last one back, as the nesting would have done.
    struct Arm {
        int32_t pos, posend;
        VKS_ExprPtr cond, thenBranch;
    };
    std::vector<Arm> arms;
    int32_t armPos = pos, armEnd = posend;
    VKS_ExprPtr node;
    bool failed = false;
    for (;;) {
        int32_t open = armPos + 1, ds = 0;
        int32_t h = FindCodeAny(t, open, ds);
        VKS_ExprPtr cond;
        // The condition is compiled with its parentheses, and all three checks end in the same
        // failed state, so that the arms collected so far are still reported below.
        if (ds != 1 || h <= open || !Compiler_Expression(t, env, open, h, cond) || !cond) {
            failed = true;
            break;
        }
        int32_t from = h + 1, s = 0;
        int32_t then = FindCodeAny(t, from, s);
        VKS_ExprPtr thenBranch, elseBranch;
        if (then < 0 || !Compiler_Expression_Block(t, env, h + 1, then, thenBranch)) {
            failed = true;
            break;
        }
        // Steps over the ";" of an unbraced branch, as KeywordEnd does when it measures the
        // statement.
        int32_t cand = s != 0 ? then + 1 : then + 2;
        while (cand < n && t[static_cast<std::size_t>(cand)].type == TokenType::COMMENT) ++cand;
        bool hasElse = false;
        // An else beyond armEnd is outside the range this statement was given and is not taken.
        if (cand < n && cand <= armEnd && IsKeyword(t, cand, u"else")) {
            int32_t efrom = cand + 1;
            int32_t e = FindCodeAny(t, efrom);
            if (e < 0) {
                failed = true;
                break;
            }
            if (IsKeyword(t, efrom, u"if") && e > efrom) {
                // The arm waits in the list with its condition and branch already compiled, while
                // the loop goes on with the "if" after else. A long chain therefore adds no
                // nesting level per arm.
                arms.push_back({armPos, armEnd, std::move(cond), std::move(thenBranch)});
                armPos = efrom;
                armEnd = e;
                continue;
            }
            if (!Compiler_Expression_Block(t, env, cand + 1, e, elseBranch)) {
                failed = true;
                break;
            }
            hasElse = true;
        }
        // The arm that ends the chain. hasElse is passed apart from the branch because "else { }"
        // compiles to a null branch and would otherwise look like no else at all.
        cnodes::Place pl{armPos, armEnd, LineAt(t, armPos), LineAt(t, armEnd)};
        node = cnodes::LoopIf(pl, cond, thenBranch, elseBranch, hasElse);
        break;
    }
    // Joins from the back: for "if a … else if b … else …" the list holds a, node starts as the if
    // on b, and the round for a takes that node as its else branch. After a failure the same order
    // reports the innermost arm first, with two messages for each arm in the list.
    for (std::size_t i = arms.size(); i-- > 0;) {
        const Arm& a = arms[i];
        if (failed) {
            // A failed arm is reported by each enclosing one as its statement and else block would.
            const int32_t innerPos = i + 1 < arms.size() ? arms[i + 1].pos : armPos;
            const int32_t innerEnd = i + 1 < arms.size() ? arms[i + 1].posend : armEnd;
            LogError(t, String("不可识别的if判断:"), innerPos, innerEnd);
            LogError(t, String("表达式编译失败"), innerPos, innerEnd);
            continue;
        }
        cnodes::Place pl{a.pos, a.posend, LineAt(t, a.pos), LineAt(t, a.posend)};
        node = cnodes::LoopIf(pl, a.cond, a.thenBranch, node, true);
    }
    return failed ? nullptr : node;
}

VKS_ExprPtr VKS_Expression_Compiler::Build_Try(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                               int32_t posend) {
    // The children are laid out as block, then declaration and block for each catch: two catches
    // give five entries. Null entries from empty blocks are kept, because the position tells what
    // an entry is.
    VKS_ExprList children;
    int32_t from = pos + 1;
    for (;;) {
        int32_t start = from, ds = 0;
        int32_t b = FindCodeAny(t, start, ds);
        // The body of try and of each catch has to be braced; a single statement is refused.
        if (ds != 2 || b < start) return nullptr;
        VKS_ExprPtr block;
        if (!Compiler_Expression_Block(t, env, start, b, block)) return nullptr;
        children.push_back(block);
        // Stops at the end of the statement's own range, so a catch beyond posend is not read.
        if (b >= posend || Text(t, b + 1) != u"catch") break;
        int32_t hs = b + 2, hds = 0;
        int32_t h = FindCodeAny(t, hs, hds);
        if (hds != 1 || h < hs) return nullptr;
        VKS_ExprPtr decl;
        // The head is compiled together with its parentheses, which are dropped on the way; "catch
        // ( )" leaves an empty range and fails.
        if (!Compiler_Expression(t, env, hs, h, decl)) return nullptr;
        children.push_back(decl);
        if (h + 1 <= from) return nullptr;
        from = h + 1;
    }
    cnodes::Place pl{pos, posend, LineAt(t, pos), LineAt(t, posend)};
    return cnodes::LoopTry(pl, std::move(children));
}

VKS_ExprPtr VKS_Expression_Compiler::Build_Trace(const VKS_TokenList& t, IVKS_Environment& env, int32_t pos,
                                                 int32_t posend) {
    // With a parenthesis after the word it is compiled as an ordinary function call. Otherwise the
    // rest is one argument, so "trace a + b" logs a single value.
    if (IsPunct(t, pos + 1, u"(")) return Compiler_Expression_Function(t, env, pos, posend);
    int32_t from = pos + 1, ds = 0;
    int32_t e = FindCodeAnyInFunc(t, from, ds);
    // The argument must reach exactly to the end of the statement; a "," before that would leave
    // tokens nobody compiles.
    if (e != posend) return nullptr;
    VKS_ExprList args;
    VKS_ExprPtr arg;
    if (!Compiler_Expression(t, env, pos + 1, posend, arg)) return nullptr;
    // An operand that gives no node, such as a lone comment, makes a call with no arguments. The
    // node refers to the function by the name under which the environment registers it.
    if (arg) args.push_back(arg);
    cnodes::Place pl{pos, posend, LineAt(t, pos), LineAt(t, posend)};
    return cnodes::Function(pl, String("trace"), std::move(args));
}

}  // namespace gs
