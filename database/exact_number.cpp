#include "database/exact_number.h"

#include "model/field_text.h"

#include <charconv>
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
    char buffer[kExactNumberWithCentsChars];
    return std::string(buffer, WriteExactNumberWithCents(value, buffer));
}

char* WriteExactNumberWithCents(double value, char* out)
{
    // Two decimals as "%04.2lf" writes them (never shorter than four characters, so never
    // padded); kept when they read back as the value, as whole cents always do.
    if (char* cents = FormatWholeCents(value, out))
        return cents;
    char* const end = out + kExactNumberWithCentsChars;
    const std::to_chars_result written = std::to_chars(out, end, value, std::chars_format::fixed, 2);
    if (written.ec == std::errc()) {
        double back = 0.0;
        const std::from_chars_result read = std::from_chars(out, written.ptr, back);
        if (read.ec == std::errc() && back == value)
            return written.ptr;
    }
    const std::to_chars_result shortest = std::to_chars(out, end, value);
    return shortest.ec == std::errc() ? shortest.ptr : out;
}
