/*
 * Turns doubles into decimal text that reads back as the same value, with two decimals where the
 * caller wants them and they lose nothing.
 */
#include "database/exact_number.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

std::string ExactNumberText(double value)
{
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (written.ec != std::errc())
        return std::string();
    return std::string(buffer, written.ptr);
}

std::string ExactNumberTextWithCents(double value)
{
    // The largest double has 309 digits before the point, so 400 characters hold it with sign and
    // decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%04.2lf", value);
    if (std::strtod(buffer, nullptr) == value)
        return buffer;
    return ExactNumberText(value);
}
