/*
 * Turns a summary value into the text of a cell. SummaryFormatOf picks the format from the cell's
 * index, and FormatSummaryNumber then scales, rounds, groups and marks the number in a fixed
 * order, since later steps look for characters that earlier ones wrote. ApplyCurrencyFormat comes
 * last and places the symbol and sign around the finished digits.
 */
#include "report/summary_format.h"

#include "core/international_settings.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

bool IsDm(const std::string& symbol) { return ::strcasecmp(symbol.c_str(), "DM") == 0; }

// The thousands separator between each group of three digits of the integer part.
std::string GroupThousands(const std::string& text, char decimalSeparator, char separator)
{
    // Skips a leading sign, so that no separator can land between it and the first digit.
    size_t digitsBegin = 0;
    while (digitsBegin < text.size() && (text[digitsBegin] < '0' || text[digitsBegin] > '9'))
        ++digitsBegin;
    size_t digitsEnd = text.find(decimalSeparator, digitsBegin);
    if (digitsEnd == std::string::npos)
        digitsEnd = text.size();
    std::string grouped = text.substr(0, digitsBegin);
    for (size_t i = digitsBegin; i < digitsEnd; ++i) {
        // Counts the integer digits still to come: in "-1234567.89" it is 6 before the 2 and 3
        // before the 5, giving "-1,234,567.89".
        const size_t left = digitsEnd - i;
        if (i > digitsBegin && left % 3 == 0)
            grouped += separator;
        grouped += text[i];
    }
    grouped += text.substr(digitsEnd);
    return grouped;
}

}  // namespace

SummaryNumberFormat SummaryFormatOf(int16_t formatIndex, bool costField)
{
    static constexpr SummaryNumberFormat kFormats[10] = {
        {false, 2, false, false, false}, {false, 0, false, false, false}, {true, 2, false, false, false},
        {true, 0, false, false, false},  {false, 1, true, false, false},  {false, 2, false, true, false},
        {false, 0, false, true, false},  {true, 2, false, true, false},   {true, 0, false, true, false},
        {false, 1, true, true, false},
    };
    // Indexes repeat after ten: 12 has the separators and two decimals of 2, with currency added
    // for a cost field. A negative index counts as 0.
    const int16_t index = formatIndex < 0 ? 0 : formatIndex;
    SummaryNumberFormat format = kFormats[index % 10];
    format.currency = costField && index > 9;
    return format;
}

CurrencyForm CurrentCurrencyForm()
{
    CurrencyForm form;
    char symbol[8] = {};
    GetCurrencySymbol(symbol, sizeof symbol);
    form.symbol = symbol;
    form.placement = GetCurrencyFormat();
    form.negativeForm = GetNegativeCurrencyFormat();
    return form;
}

std::string ApplyCurrencyFormat(const std::string& text, bool negative, bool thousands, const CurrencyForm& form)
{
    std::string n = text;
    std::string s = form.symbol;
    // With "DM", "12K" becomes "12" and the symbol "TDM"; a text without a K keeps its symbol.
    if (thousands && IsDm(s)) {
        const size_t k = n.find('K');
        if (k != std::string::npos) {
            n.erase(k, 1);
            s = "TDM";
        }
    }
    // The text must come without a sign, because the negative forms add their own: "5" and "$" in
    // form 8 give "-5 $". Unlisted values fall back to "$5" and "($5)".
    if (!negative) {
        switch (form.placement) {
        case 1:
            return n + s;
        case 2:
            return s + " " + n;
        case 3:
            return n + " " + s;
        default:
            return s + n;
        }
    }
    switch (form.negativeForm) {
    case 1:
        return "-" + s + n;
    case 2:
        return s + "-" + n;
    case 3:
        return s + n + "-";
    case 4:
        return "(" + n + s + ")";
    case 5:
        return "-" + n + s;
    case 6:
        return n + "-" + s;
    case 7:
        return n + s + "-";
    case 8:
        return "-" + n + " " + s;
    case 9:
        return "-" + s + " " + n;
    case 10:
        return n + " " + s + "-";
    default:
        return "(" + s + n + ")";
    }
}

std::string ApplyCurrencyFormat(const std::string& text, bool negative, bool thousands)
{
    return ApplyCurrencyFormat(text, negative, thousands, CurrentCurrencyForm());
}

std::string FormatSummaryNumber(double value, const SummaryNumberFormat& format, char decimalSeparator,
                                char thousandSeparator, const CurrencyForm& currency)
{
    if (format.inThousands)
        value /= 1000.0;
    // Tests the value before rounding, so 0.3 with no decimals still prints as "0".
    if (value == 0.0 && format.zeroHidden)
        return {};
    const bool negative = value < 0.0;
    const double shown = format.currency ? std::fabs(value) : value;
    // Holds the largest double, which has 309 integer digits, with its sign and decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", int(format.decimals), shown);
    std::string text = buffer;
    // A value that rounds to zero shows no sign.
    const bool nonZero = text.find_first_of("123456789") != std::string::npos;
    // At two decimals -0.004 prints as "-0.00" and becomes "0.00"; as a cost it also takes the
    // positive form below.
    if (!nonZero && !text.empty() && text[0] == '-')
        text.erase(0, 1);
    const size_t point = text.find('.');
    // Done before grouping, which finds the end of the integer part by this separator.
    if (point != std::string::npos)
        text[point] = decimalSeparator;
    if (format.thousandsSeparators)
        text = GroupThousands(text, decimalSeparator, thousandSeparator);
    // Added before the currency step, which looks for the K when it forms "TDM".
    if (format.inThousands)
        text += 'K';
    if (format.currency)
        text = ApplyCurrencyFormat(text, negative && nonZero, format.inThousands, currency);
    return text;
}
