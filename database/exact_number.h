// Numbers of the exchange files written so that reading them gives back the same value: the
// shortest decimal text that reads back exactly (1234567.89, 0.1, -960, 1e-09). Readers take
// this form and the older six-digit exponent form ("1.234568e+06") alike.
#pragma once

#include <cstddef>
#include <string>

// The shortest text that reads back as exactly this value.
std::string ExactNumberText(double value);
// The value with two decimals ("1440.00") when those say it exactly, else ExactNumberText.
std::string ExactNumberTextWithCents(double value);
// The most characters that text has (a double's whole digits and two decimals).
inline constexpr std::size_t kExactNumberWithCentsChars = 400;
// The same text written at out (room for kExactNumberWithCentsChars): where it ends.
char* WriteExactNumberWithCents(double value, char* out);
