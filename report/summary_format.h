// The number forms of report summary cells: the ten formats a cell's format index chooses
// (separators, decimals, thousands, hidden zeros; the second ten in currency form), and the
// currency form itself after the international settings.
#pragma once

#include <cstdint>
#include <string>

struct SummaryNumberFormat {
    bool thousandsSeparators = false;
    int16_t decimals = 2;
    bool inThousands = false;  // the value divided by 1000 and "K" appended
    bool zeroHidden = false;
    bool currency = false;  // cost fields with an index above 9 only
};

// The format of a cell's index; units fields use the first ten only.
SummaryNumberFormat SummaryFormatOf(int16_t formatIndex, bool costField);

// The symbol and its placement for positive (iCurrency) and negative (iNegCurr) values.
struct CurrencyForm {
    std::string symbol = "$";
    int16_t placement = 0;
    int16_t negativeForm = 0;
};
// The form of WIN.INI's [intl] section.
CurrencyForm CurrentCurrencyForm();

// The number text in currency form: the symbol placed as the placement (or, for a negative
// value, the negative form) says; with the thousands flag a "DM" symbol and a "K" in the text
// become "TDM" without the "K".
std::string ApplyCurrencyFormat(const std::string& text, bool negative, bool thousands, const CurrencyForm& form);
std::string ApplyCurrencyFormat(const std::string& text, bool negative, bool thousands);

// The value as the format shows it, with the decimal and thousands separators given; empty
// for a hidden zero. A currency format takes the magnitude and puts the sign into the form.
std::string FormatSummaryNumber(double value, const SummaryNumberFormat& format, char decimalSeparator,
                                char thousandSeparator, const CurrencyForm& currency);
