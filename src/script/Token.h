#pragma once
// One token of script text and its kind. A plain value record: copies share the text buffer.
#include <cstdint>
#include <utility>

#include "platform/clr/String.h"

namespace gs {

// The numbers are stored in token-list records: never renumber.
enum class TokenType : int32_t {
    UNKNOWN = 0,
    KEYWORD = 1,
    PUNCTUATION = 2,
    IDENTIFIER = 3,
    TYPE = 4,
    COMMENT = 5,
    VALUE = 6,
    STRING = 7,
};

// "KEYWORD", ...; a value outside the eight kinds (possible from a record) gives its number.
String TokenTypeName(TokenType type);

struct Token {
    String text;        // literals: with their quotes, escapes resolved; merged names: whole text
    int32_t pos = 0;    // UTF-16 index of the first character; 0 when read from a record
    int32_t line = 0;   // 1-based line; 0 when a record carried no line table
    TokenType type = TokenType::UNKNOWN;

    Token() = default;
    Token(String text_, int32_t pos_, int32_t line_, TokenType type_)
        : text(std::move(text_)), pos(pos_), line(line_), type(type_) {}

    // kind + "|" + text + "|" + pos
    String ToString() const;
    // "@line{line},pos{pos}"
    String SourcePos() const;
};

}  // namespace gs
