// Integer expressions of resource scripts and #if lines: numbers, symbols, parentheses and the
// C operators with C precedence (unary - + ~ !, * / %, + -, << >>, relations, == !=, &, ^, |,
// &&, ||). Values are computed in 64 bits; callers check the range they need.
#pragma once

#include "tools/rc/token_cursor.h"

#include <functional>

namespace rc {

class ExpressionEvaluator {
public:
    // Gives the value of an identifier, or throws RcError when it has none.
    using SymbolResolver = std::function<int64_t(const Token&)>;

    ExpressionEvaluator(TokenCursor& cursor, SymbolResolver resolver) : cursor_(cursor), resolver_(std::move(resolver))
    {}

    // A whole expression.
    int64_t Evaluate() { return LogicalOr(); }
    // An expression without a top-level '|' (one item of a style list; see StyleParser).
    int64_t EvaluateWithoutOr() { return BitXor(); }

    // True when the next token can start an expression.
    static bool StartsExpression(const Token& token);

private:
    int64_t LogicalOr();
    int64_t LogicalAnd();
    int64_t BitOr();
    int64_t BitXor();
    int64_t BitAnd();
    int64_t Equality();
    int64_t Relation();
    int64_t Shift();
    int64_t Additive();
    int64_t Multiplicative();
    int64_t Unary();
    int64_t Primary();

    TokenCursor& cursor_;
    SymbolResolver resolver_;
    int depth_ = 0;
};

}  // namespace rc
