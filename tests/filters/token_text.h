// The postfix tokens of a compiled expression written out: numbers as they are, "neg" for a
// unary minus, field names (the related record's for a field inside a scope word), the scope
// words, and typed constants as date(y-m-d h:m), rate(amount,unit,per-unit), units(minutes,unit).
#pragma once

#include <cstdio>
#include <string>

#include "filters/filter.h"
#include "filters/token_list.h"
#include "model/data_record.h"

namespace filtertest {

// The %g format keeps six significant digits and drops trailing zeros, so 2.50 becomes "2.5" and
// 1234567 becomes "1.23457e+06". An expected text has to be written in that form.
inline std::string NumberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

inline std::string TokenText(const std::vector<Token>& tokens, std::size_t i, DataRecord* record,
                             const Filter* filter = nullptr)
{
    const Token& token = tokens[i];
    switch (token.type) {
    case token_types::Number:
    case token_types::Real:
        return NumberText(token.amount);
    case token_types::Operator: {
        static const char* const names[] = {"+", "-", "*", "/", "neg", "and", "or", "xor", "not"};
        // The word is the index into the table, so the order of the names is fixed by the operator
        // numbers: word 4 gives "neg", word 1 the binary "-". A word outside 0 to 8 gives "?"
        // instead of reading past the table.
        return token.word >= 0 && token.word <= 8 ? names[token.word] : "?";
    }
    case token_types::FieldRef: {
        // In postfix the scope word follows its field, so the field looks one token ahead. The
        // scope token is not consumed here; its own turn writes the word after the name.
        const bool scoped = i + 1 < tokens.size() && tokens[i + 1].type == token_types::Scope;
        DataRecord* holder = scoped && record ? record->RelatedRecord() : record;
        // Reached with no record passed in, or when the scoped field's record has no related one.
        // The field number stands in for the name, as in "field7".
        if (!holder)
            return "field" + std::to_string(token.word);
        char name[kFieldNameBuffer] = {};
        holder->GetFieldName(token.word, name);
        return name;
    }
    case token_types::Scope: {
        static const char* const names[] = {"SUM", "AVG", "MIN", "MAX", "self", "Res"};
        return token.word >= 0 && token.word <= 5 ? names[token.word] : "?";
    }
    case token_types::Date: {
        // A negative date has no calendar parts, so it is answered before the conversion.
        if (token.date < 0)
            return "date(none)";
        const DateAndTime parts = MinutesToDateTime(token.date);
        char text[80];
        // Month, day and hour are not padded but the minutes take two digits, so five past eight
        // ends in "8:05".
        std::snprintf(text, sizeof text, "date(%d-%d-%d %d:%02d)", YearIndexToYear(parts.yearIndex), parts.month,
                      parts.day, parts.hour, parts.minute);
        return text;
    }
    case token_types::Rate:
        return "rate(" + NumberText(token.amount) + "," + std::to_string(token.unit) + "," +
               std::to_string(token.perUnit) + ")";
    case token_types::Units:
        return "units(" + NumberText(token.amount) + "," + std::to_string(token.unit) + ")";
    case token_types::Duration:
        return "duration(" + NumberText(token.amount) + "," + std::to_string(token.unit) + ")";
    case token_types::Criterion:
        // A criterion's letter comes from its position in the filter, so without a filter a fixed
        // word is written.
        return filter ? CriterionLetter(filter->IndexOfCriterion(token.criterion)) : "criterion";
    default:
        return "error";
    }
}

inline std::string PostfixText(const TokenList& list, DataRecord* record, const Filter* filter = nullptr)
{
    // A space goes before every token but the first, so the text has none at either end and an
    // empty list gives an empty string.
    std::string text;
    const std::vector<Token>& tokens = list.Tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        text += (i ? " " : "") + TokenText(tokens, i, record, filter);
    return text;
}

}  // namespace filtertest
