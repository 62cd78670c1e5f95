/*
 * Scrambles and restores a string in place with a running sum modulo 224, in which each scrambled
 * character feeds the next. Both directions check the whole text first, so a refused text is left
 * unchanged.
 */
#include "core/scramble.h"

namespace {

// The allowed characters are kOffset .. kOffset + kRange - 1, the space up to 255.
constexpr int kOffset = 32;
constexpr int kRange = 256 - kOffset;
// Stands for the character before the first one.
constexpr int kStartValue = 113;

bool AllInRange(const String& text)
{
    for (int16_t i = 0; i < text.Length(); ++i) {
        if (static_cast<unsigned char>(text[i]) < kOffset)
            return false;
    }
    return true;
}

}  // namespace

bool ScrambleText(String& text)
{
    if (!AllInRange(text))
        return false;
    char* chars = text.Buffer();
    int previous = kStartValue;
    for (int16_t i = 0; i < text.Length(); ++i) {
        // "AB" gives 33 + 113 = 146, stored as 178, then 34 + 146 = 180, stored as 212. A sum is
        // at most 446, so one subtraction brings it back into range.
        int value = static_cast<unsigned char>(chars[i]) - kOffset + previous;
        if (value >= kRange)
            value -= kRange;
        chars[i] = static_cast<char>(value + kOffset);
        previous = value;
    }
    return true;
}

bool UnscrambleText(String& text)
{
    if (!AllInRange(text))
        return false;
    char* chars = text.Buffer();
    // Runs backwards because each step needs the preceding character still scrambled.
    for (int16_t i = int16_t(text.Length() - 1); i >= 0; --i) {
        const int previous = i > 0 ? static_cast<unsigned char>(chars[i - 1]) - kOffset : kStartValue;
        int value = static_cast<unsigned char>(chars[i]) - kOffset - previous;
        if (value < 0)
            value += kRange;
        chars[i] = static_cast<char>(value + kOffset);
    }
    return true;
}
