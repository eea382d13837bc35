#include "script/Token.h"

#include <string>

namespace gs {

String TokenTypeName(TokenType type) {
    switch (type) {
        case TokenType::UNKNOWN: return String("UNKNOWN");
        case TokenType::KEYWORD: return String("KEYWORD");
        case TokenType::PUNCTUATION: return String("PUNCTUATION");
        case TokenType::IDENTIFIER: return String("IDENTIFIER");
        case TokenType::TYPE: return String("TYPE");
        case TokenType::COMMENT: return String("COMMENT");
        case TokenType::VALUE: return String("VALUE");
        case TokenType::STRING: return String("STRING");
    }
    return String(std::to_string(static_cast<int32_t>(type)).c_str());
}

String Token::ToString() const {
    std::u16string out(TokenTypeName(type).View());
    out += u'|';
    out += text.View();
    out += u'|';
    for (char c : std::to_string(pos)) out += static_cast<char16_t>(c);
    return String(std::u16string_view(out));
}

String Token::SourcePos() const {
    std::string s = "@line" + std::to_string(line) + ",pos" + std::to_string(pos);
    return String(s.c_str());
}

}  // namespace gs
