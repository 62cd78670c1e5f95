/*
 * Shows a code level as grid cell texts and applies typed texts back to it. SetCodeLevelCell picks
 * a setter by column, and a setter that can refuse checks the whole text before it writes to the
 * level. The setters also keep length and separator in step: dropping the separator makes the
 * length fixed, and turning on varying length supplies a separator.
 */
#include "model/code_format.h"

#include <cctype>
#include <cstdio>

#include "core/res_message.h"
#include "model/code_structure.h"

namespace {

using namespace code_format_strings;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Upper(std::string text)
{
    // std::toupper is undefined for negative values, hence the unsigned char cast.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string SeparatorName(char separator)
{
    switch (separator) {
    case ' ':
        return LoadResText(SpaceName);
    case '.':
        return ".";
    case '-':
        return "-";
    default:
        return LoadResText(NoneName);
    }
}

Result SetStartString(CodeLevel& level, const std::string& typed)
{
    // Longer text is cut before the check, so characters past the maximum are dropped and cannot
    // cause a refusal.
    const std::string text = typed.substr(0, size_t(kCodeTextMaximum));
    if (text.empty())
        return EmptyText;
    bool letters = false;
    bool digits = false;
    for (char c : text) {
        if (IsLetter(c))
            letters = true;
        else if (IsDigit(c))
            digits = true;
        else
            return NotAlphanumeric;
    }
    if (letters && digits)
        return MixedKinds;
    // Only one kind is left here, so the first character decides: "AB" makes the level alphabetic,
    // "10" numeric.
    level.alpha = IsLetter(text[0]) ? 1 : 0;
    level.text = text.c_str();
    return 0;
}

void SetAlpha(CodeLevel& level, const std::string& text)
{
    // Only the first character counts; anything but A or a, empty text included, means numeric.
    const bool alpha = !text.empty() && (text[0] == 'A' || text[0] == 'a');
    if (alpha == (level.alpha != 0))
        return;
    // The start text follows the new kind: "10" turned alphabetic becomes "BA".
    level.text = ConvertLevelText(level.text.Text(), alpha).c_str();
    level.alpha = alpha ? 1 : 0;
}

Result SetSeparator(CodeLevel& level, const std::string& text)
{
    const std::string upper = Upper(text);
    char separator = 0;
    if (upper == Upper(LoadResText(NoneName)))
        separator = kNoCodeSeparator;
    else if (upper == Upper(LoadResText(SpaceName)))
        separator = ' ';
    else if (!text.empty() && (text[0] == kNoCodeSeparator || text[0] == ' ' || text[0] == '.' || text[0] == '-'))
        separator = text[0];
    else
        return BadSeparator;
    level.separator = separator;
    // Without a separator nothing would mark the end of a varying field.
    if (separator == kNoCodeSeparator)
        level.varyLength = 0;
    return 0;
}

void SetVaryLength(CodeLevel& level, const std::string& text)
{
    const std::string yes = Upper(LoadResText(Yes));
    const std::string upper = Upper(text);
    // Any beginning of the Yes text counts: if it is "YES", both "y" and "ye" turn the flag on,
    // while other text turns it off.
    const bool on = !upper.empty() && yes.compare(0, upper.size(), upper) == 0;
    level.varyLength = on ? 1 : 0;
    if (on && !level.HasSeparator())
        level.separator = '.';
}

}  // namespace

std::string ConvertLevelText(const std::string& text, bool toAlpha)
{
    std::string out = text;
    for (char& c : out) {
        if (toAlpha) {
            // 'A' (65) lies 17 above '0' (48), so '3' becomes 'D'.
            if (IsDigit(c))
                c = char(c + 17);
        } else if (c >= 'A' && c <= 'I') {
            c = char(c - 17);
        } else if (IsLetter(c)) {
            // Not reversible: 'K' becomes '9', which converts back to 'J'.
            c = '9';
        }
    }
    return out;
}

std::string CodeLevelCellText(const CodeLevel& level, int16_t levelIndex, int16_t column)
{
    switch (column) {
    case kLevelColumn: {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", levelIndex + 1);
        return number;
    }
    case kStartStringColumn:
        return level.text.Text();
    case kAlphaNumColumn:
        return LoadResText(level.alpha ? Alpha : Numeric);
    case kSeparatorColumn:
        return SeparatorName(level.separator);
    case kVaryLengthColumn:
        return LoadResText(level.varyLength ? Yes : No);
    default:
        return {};
    }
}

Result SetCodeLevelCell(CodeLevel& level, int16_t column, const std::string& text)
{
    switch (column) {
    case kStartStringColumn:
        return SetStartString(level, text);
    case kAlphaNumColumn:
        SetAlpha(level, text);
        return 0;
    case kSeparatorColumn:
        return SetSeparator(level, text);
    case kVaryLengthColumn:
        SetVaryLength(level, text);
        return 0;
    // Text for the level number column is dropped and reported as taken.
    default:
        return 0;
    }
}

std::vector<std::string> CodeLevelChoices(int16_t column)
{
    switch (column) {
    case kAlphaNumColumn:
        return {LoadResText(Alpha), LoadResText(Numeric)};
    case kSeparatorColumn:
        return {LoadResText(NoneName), LoadResText(SpaceName), ".", "-"};
    case kVaryLengthColumn:
        return {LoadResText(Yes), LoadResText(No)};
    default:
        return {};
    }
}
