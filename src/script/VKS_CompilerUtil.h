#pragma once
// Bounds-checked token access and the nesting guard the compiler files share.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clr/String.h"
#include "script/Token.h"
#include "script/VKS_Expression_Compiler.h"

namespace gs {

// Counts one level of compiler recursion; past kMaxNesting it raises a compile error
// naming the token where the nesting went too deep.
struct VKS_CompilerNesting {
    VKS_CompilerNesting(VKS_Expression_Compiler& c, const VKS_TokenList& t, int32_t pos);
    ~VKS_CompilerNesting() { --c_.nesting_; }
    VKS_CompilerNesting(const VKS_CompilerNesting&) = delete;
    VKS_CompilerNesting& operator=(const VKS_CompilerNesting&) = delete;

private:
    VKS_Expression_Compiler& c_;
};

namespace compiler_util {

// Indexes outside the list read as an empty UNKNOWN token.
inline const Token& TokenAt(const VKS_TokenList& t, int32_t i) {
    static const Token empty;
    if (i < 0 || static_cast<std::size_t>(i) >= t.size()) return empty;
    return t[static_cast<std::size_t>(i)];
}
inline std::u16string_view Text(const VKS_TokenList& t, int32_t i) { return TokenAt(t, i).text.View(); }
inline bool Is(const Token& tok, std::u16string_view x) { return tok.text.View() == x; }
inline bool IsPunct(const Token& tok, std::u16string_view x) {
    return tok.type == TokenType::PUNCTUATION && tok.text.View() == x;
}
inline bool IsPunct(const VKS_TokenList& t, int32_t i, std::u16string_view x) { return IsPunct(TokenAt(t, i), x); }
inline bool IsKeyword(const VKS_TokenList& t, int32_t i, std::u16string_view x) {
    const Token& tok = TokenAt(t, i);
    return tok.type == TokenType::KEYWORD && tok.text.View() == x;
}
inline int32_t LineAt(const VKS_TokenList& t, int32_t i) { return TokenAt(t, i).line; }
inline int32_t ClampEnd(const VKS_TokenList& t, int32_t posend) {
    int32_t last = static_cast<int32_t>(t.size()) - 1;
    return posend > last ? last : posend;
}
inline String Num(int64_t v) { return String(std::to_string(v).c_str()); }

}  // namespace compiler_util
}  // namespace gs
