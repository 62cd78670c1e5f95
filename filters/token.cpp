/*
 * Builds the tokens of compiled expressions and converts amounts between duration units. Apart
 * from Error, each factory starts from a default token, sets its type and fills just the fields
 * that type uses, so the rest keep defaults such as a date of -1.
 */
#include "filters/token.h"

double UnitAmount::Minutes() const { return amount * double(MinutesPerDurationUnit(unit)); }

// Goes through minutes: with 480 minutes to a day and 60 to an hour, 3 days become 1440 minutes,
// then 24 hours.
double UnitAmount::In(DurationUnit other) const { return Minutes() / double(MinutesPerDurationUnit(other)); }

Token Token::Operator(int16_t subKind)
{
    Token t;
    t.type = token_types::Operator;
    t.word = subKind;
    return t;
}

Token Token::Field(int16_t index)
{
    Token t;
    t.type = token_types::FieldRef;
    t.word = index;
    return t;
}

Token Token::Scope(int16_t scope)
{
    Token t;
    t.type = token_types::Scope;
    t.word = scope;
    return t;
}

Token Token::Number(double value)
{
    Token t;
    t.type = token_types::Number;
    t.amount = value;
    return t;
}

Token Token::Duration(double amount, DurationUnit unit)
{
    Token t;
    t.type = token_types::Duration;
    t.amount = amount;
    t.unit = unit;
    return t;
}

Token Token::Date(int32_t date)
{
    Token t;
    t.type = token_types::Date;
    t.date = date;
    return t;
}

Token Token::Rate(double amount, DurationUnit unit, DurationUnit perUnit)
{
    Token t;
    t.type = token_types::Rate;
    t.amount = amount;
    t.unit = unit;
    t.perUnit = perUnit;
    return t;
}

// The amount must already be in minutes; nothing is converted here, the unit is just recorded.
Token Token::Units(double amount, DurationUnit unit)
{
    Token t;
    t.type = token_types::Units;
    t.amount = amount;
    t.unit = unit;
    return t;
}

Token Token::Criterion(FilterCriterion* criterion)
{
    Token t;
    t.type = token_types::Criterion;
    t.criterion = criterion;
    return t;
}

Token Token::Error() { return Token{}; }
