// Reads a token list front to back; past the end it gives an End token at the last place.
#pragma once

#include "tools/rc/rc_token.h"

#include <vector>

namespace rc {

class TokenCursor {
public:
    explicit TokenCursor(const std::vector<Token>& tokens) : tokens_(tokens) {}

    const Token& Peek(size_t ahead = 0) const;
    const Token& Next();
    bool AtEnd() const { return pos_ >= tokens_.size(); }
    // Where an error about the next token is reported (the last token's place at the end).
    const SourceLocation& Where() const { return Peek().where; }

    bool TakePunct(const char* punct);
    bool TakeKeyword(const char* word);
    void ExpectPunct(const char* punct, const char* context);

private:
    const std::vector<Token>& tokens_;
    size_t pos_ = 0;
    mutable Token end_;
};

// How a token reads in an error message.
std::string Describe(const Token& token);

}  // namespace rc
