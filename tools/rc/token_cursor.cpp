/*
 * Walks a token list by a position that only Next advances: the Take and Expect methods test with
 * Peek and consume on a match alone, so a failed test leaves the token for another try.
 */
#include "tools/rc/token_cursor.h"

namespace rc {

const Token& TokenCursor::Peek(size_t ahead) const
{
    if (pos_ + ahead < tokens_.size())
        return tokens_[pos_ + ahead];
    // Shared by all reads past the end; with an empty list its place is left as constructed.
    end_.kind = TokenKind::End;
    end_.text.clear();
    if (!tokens_.empty())
        end_.where = tokens_.back().where;
    return end_;
}

const Token& TokenCursor::Next()
{
    const Token& token = Peek();
    // Stops at the end, so further calls keep giving End.
    if (pos_ < tokens_.size())
        ++pos_;
    return token;
}

bool TokenCursor::TakePunct(const char* punct)
{
    if (!Peek().IsPunct(punct))
        return false;
    Next();
    return true;
}

bool TokenCursor::TakeKeyword(const char* word)
{
    if (!Peek().IsKeyword(word))
        return false;
    Next();
    return true;
}

void TokenCursor::ExpectPunct(const char* punct, const char* context)
{
    if (!TakePunct(punct))
        throw RcError(Where(), std::string("expected '") + punct + "' " + context + ", found " + Describe(Peek()));
}

std::string Describe(const Token& token)
{
    switch (token.kind) {
    case TokenKind::End:
        return "the end of the file";
    case TokenKind::String:
        return "a string";
    case TokenKind::Number:
        return "'" + token.text + "'";
    default:
        return "'" + token.text + "'";
    }
}

}  // namespace rc
