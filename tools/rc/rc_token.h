// One token of a resource script after preprocessing.
#pragma once

#include "tools/rc/rc_error.h"

#include <cstdint>
#include <string>

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;   // identifier, punctuation, or the decoded bytes of a string
    int64_t value = 0;  // a number's value
    SourceLocation where;

    bool Is(TokenKind k, const char* t) const { return kind == k && text == t; }
    bool IsPunct(const char* t) const { return Is(TokenKind::Punct, t); }
    // Keywords are matched without regard to case, as the resource language does.
    bool IsKeyword(const char* word) const;
};

}  // namespace rc
