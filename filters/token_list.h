// TokenList: a compiled expression, its tokens in postfix order, with the text it was
// compiled from and the type of the value it yields. One compiler serves formulas and filter
// logic; what an operand is and which characters are operators of which binding level are the
// derived lists' own.
//
// The compiler splits a text at the operator of the weakest level that stands outside
// parentheses, taking the rightmost one so that binary operators are left-associative, and
// compiles the right part before the left one, pushing every token at the head: the finished
// list reads left operand, right operand, operator. A '-' after another operator character
// (or at the start) is a unary minus, of the strongest level. Dates such as 1/2/93 are
// protected first, so that their separators are not taken for division or subtraction; a '/'
// whose right side is no operand (50/h) is taken back into the operand, where it makes a rate.
#pragma once

#include "core/result.h"
#include "filters/token.h"

#include <cstdint>
#include <string>
#include <vector>

class ErrorReport;

// Messages of the compiler.
namespace compile_messages {
inline constexpr uint16_t ImproperSyntax = 486;  // Improper expression syntax: "%s".
inline constexpr uint16_t InvalidText = 123;     // The text is invalid.
}  // namespace compile_messages

class TokenList {
public:
    // The longest text a list compiles and keeps.
    static constexpr int kSourceChars = 80;

    TokenList() = default;
    TokenList(const TokenList&) = delete;
    TokenList& operator=(const TokenList&) = delete;
    virtual ~TokenList() = default;

    const std::vector<Token>& Tokens() const { return tokens_; }
    bool IsEmpty() const { return tokens_.empty(); }
    const char* SourceText() const { return source_.c_str(); }
    // Keeps a text without compiling it (a library text that did not compile is kept so).
    void SetSourceText(const char* text);
    int16_t ResultType() const { return resultType_; }
    void SetResultType(int16_t type) { resultType_ = type; }

    void Flush();
    // Copies of the other list's tokens in order, and its source text and result type.
    void Assign(const TokenList& other);
    void Append(const Token& token);

protected:
    // Compiles the text: 0, or 486 or 123 (also stored in the report with the text from where
    // the failing piece starts). A refused text leaves the list empty and the source text as
    // it was.
    Result CompileText(const char* text, ErrorReport& report);

    // The operator token of an operator character (or 'N' for a unary minus), at the head.
    virtual void AddOperator(char c) = 0;
    // Adds the token of an operand text (blanks trimmed) at the head and answers its type, or
    // answers token_types::Error when the text is no operand.
    virtual int16_t ParseOperand(const std::string& text) = 0;
    // The operator characters of the three binding levels, weakest first; "N" at the last
    // level stands for the unary minus.
    virtual const char* const* OperatorLevels() const = 0;
    // The operands inside a scope word's parentheses are read in the context's related record;
    // false when the list has no such context.
    virtual bool EnterRelatedContext() { return false; }
    virtual void LeaveRelatedContext() {}

    // Told after every change of the tokens.
    virtual void TokensChanged() {}
    std::vector<Token>& MutableTokens() { return tokens_; }

    // For ParseOperand and AddOperator: the compile's tokens, the last one being the head.
    void PushHead(const Token& token) { building_.push_back(token); }
    const Token* Head() const { return building_.empty() ? nullptr : &building_.back(); }

private:
    Result ParsePiece(int begin, int end);
    Result ParseOperatorPiece(int begin, int level, int at);
    Result ParseParenthesisPiece(int begin, int end);
    int FindOperator(int level, int begin, int end);
    void ProtectDates();
    Result Fail(uint16_t id, int at);

    std::vector<Token> tokens_;
    std::string source_;
    int16_t resultType_ = token_types::Number;

    // The compile in progress.
    char work_[kSourceChars + 1] = {};
    int length_ = 0;
    int errorAt_ = 0;
    std::vector<Token> building_;
};
