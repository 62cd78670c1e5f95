/*
 * Evaluates an integer expression while parsing it, by recursive descent with one method per
 * precedence level. Each binary level gets its operands from the next tighter level and loops over
 * its own operators, so equal operators group from the left. All levels share the cursor and leave
 * the first token they cannot use to their caller.
 */
#include "tools/rc/expression_evaluator.h"

namespace rc {

// Must stay in step with the tokens Unary and Primary accept. An identifier counts even if the
// resolver later finds no value for it.
bool ExpressionEvaluator::StartsExpression(const Token& token)
{
    return token.kind == TokenKind::Number || token.kind == TokenKind::Identifier || token.IsPunct("(") ||
           token.IsPunct("-") || token.IsPunct("+") || token.IsPunct("~") || token.IsPunct("!");
}

int64_t ExpressionEvaluator::LogicalOr()
{
    int64_t value = LogicalAnd();
    while (cursor_.TakePunct("||")) {
        // Read into a variable first: in value || LogicalAnd() a true left side would skip the
        // call and leave the right operand's tokens unread.
        const int64_t right = LogicalAnd();
        value = (value || right) ? 1 : 0;
    }
    return value;
}

int64_t ExpressionEvaluator::LogicalAnd()
{
    int64_t value = BitOr();
    while (cursor_.TakePunct("&&")) {
        const int64_t right = BitOr();
        value = (value && right) ? 1 : 0;
    }
    return value;
}

int64_t ExpressionEvaluator::BitOr()
{
    int64_t value = BitXor();
    while (cursor_.TakePunct("|"))
        value |= BitXor();
    return value;
}

int64_t ExpressionEvaluator::BitXor()
{
    int64_t value = BitAnd();
    while (cursor_.TakePunct("^"))
        value ^= BitAnd();
    return value;
}

int64_t ExpressionEvaluator::BitAnd()
{
    // Equality binds tighter than &, as in C: 6 & 2 == 2 is 6 & 1, which gives 0.
    int64_t value = Equality();
    while (cursor_.TakePunct("&"))
        value &= Equality();
    return value;
}

int64_t ExpressionEvaluator::Equality()
{
    int64_t value = Relation();
    for (;;) {
        if (cursor_.TakePunct("=="))
            value = value == Relation();
        else if (cursor_.TakePunct("!="))
            value = value != Relation();
        else
            return value;
    }
}

int64_t ExpressionEvaluator::Relation()
{
    int64_t value = Shift();
    for (;;) {
        if (cursor_.TakePunct("<"))
            value = value < Shift();
        else if (cursor_.TakePunct(">"))
            value = value > Shift();
        else if (cursor_.TakePunct("<="))
            value = value <= Shift();
        else if (cursor_.TakePunct(">="))
            value = value >= Shift();
        else
            return value;
    }
}

int64_t ExpressionEvaluator::Shift()
{
    int64_t value = Additive();
    for (;;) {
        const bool left = cursor_.Peek().IsPunct("<<");
        if (!left && !cursor_.Peek().IsPunct(">>"))
            return value;
        const SourceLocation where = cursor_.Next().where;
        const int64_t count = Additive();
        if (count < 0 || count > 31)
            throw RcError(where, "shift count " + std::to_string(count) + " is out of range");
        // The left shift goes through uint64_t because shifting a negative signed value is
        // undefined before C++20.
        value = left ? int64_t(uint64_t(value) << count) : value >> count;
    }
}

int64_t ExpressionEvaluator::Additive()
{
    int64_t value = Multiplicative();
    for (;;) {
        const SourceLocation where = cursor_.Where();
        if (cursor_.TakePunct("+"))
            value += Multiplicative();
        else if (cursor_.TakePunct("-"))
            value -= Multiplicative();
        else
            return value;
        // Tested after each step, so 0xFFFFFFFF + 1 - 1 throws at the +, although the final value
        // would fit.
        if (value > 0xFFFFFFFFll || value < -0xFFFFFFFFll)
            throw RcError(where, "value out of range");
    }
}

int64_t ExpressionEvaluator::Multiplicative()
{
    int64_t value = Unary();
    for (;;) {
        const Token& op = cursor_.Peek();
        if (!op.IsPunct("*") && !op.IsPunct("/") && !op.IsPunct("%"))
            return value;
        // A copy, since Unary moves the cursor on before the operator's text and location are
        // used.
        const Token opToken = cursor_.Next();
        const int64_t right = Unary();
        if (opToken.text == "*") {
            value *= right;
        } else {
            if (right == 0)
                throw RcError(opToken.where, "division by zero");
            value = opToken.text == "/" ? value / right : value % right;
        }
        if (value > 0xFFFFFFFFll || value < -0xFFFFFFFFll)
            throw RcError(opToken.where, "value out of range");
    }
}

int64_t ExpressionEvaluator::Unary()
{
    // depth_ counts the Unary calls in progress, and each prefix operator or parenthesis adds one.
    // A number inside 64 parentheses passes and one inside 65 throws, which bounds the recursion.
    if (depth_ > 64)
        throw RcError(cursor_.Where(), "expression nests too deeply");
    struct Nest {
        int& depth;
        explicit Nest(int& d) : depth(d) { ++depth; }
        ~Nest() { --depth; }
    } nest(depth_);
    if (cursor_.TakePunct("-"))
        return -Unary();
    if (cursor_.TakePunct("+"))
        return Unary();
    // The complement covers all 64 bits, so ~0 is -1 and not 0xFFFFFFFF.
    if (cursor_.TakePunct("~"))
        return ~Unary();
    if (cursor_.TakePunct("!"))
        return Unary() == 0 ? 1 : 0;
    return Primary();
}

int64_t ExpressionEvaluator::Primary()
{
    const Token& token = cursor_.Peek();
    if (token.kind == TokenKind::Number)
        return cursor_.Next().value;
    if (token.kind == TokenKind::Identifier) {
        const Token symbol = cursor_.Next();
        return resolver_(symbol);
    }
    if (token.IsPunct("(")) {
        cursor_.Next();
        // Starts again at the loosest level, so | is accepted inside parentheses even under
        // EvaluateWithoutOr.
        const int64_t value = LogicalOr();
        cursor_.ExpectPunct(")", "to close the parenthesis");
        return value;
    }
    throw RcError(cursor_.Where(), "expected a number, found " + Describe(token));
}

}  // namespace rc
