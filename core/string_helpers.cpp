// The free functions that go with String: comparisons and character classes of C texts, the
// words for true and false, the decimal separator, random identifiers and numbered names.
#include "core/string.h"

#include "core/international_settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

char decimalSeparator = '.';

// Takes an unsigned byte so that the result can be subtracted safely in a comparison. Bytes from
// 0x80 up come back unchanged, so accented letters keep their case.
unsigned char FoldAsciiCase(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

const String& TrueText()
{
    static const String text(ResID(kTrueTextId), kBoolTextMaximum);
    return text;
}

const String& FalseText()
{
    static const String text(ResID(kFalseTextId), kBoolTextMaximum);
    return text;
}

void ReadDecimalSeparator() { decimalSeparator = GetDecimalSeparator(true); }

char DecimalSeparator() { return decimalSeparator; }

int CompareCase(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    // When b ends first, its NUL differs from the nonzero *x and stops the loop, so neither text
    // is read past its end. Unsigned bytes put 0xE9 after 'z'; as signed chars it would come
    // before.
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return int(*x) - int(*y);
}

int CompareNoCase(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && FoldAsciiCase(*x) == FoldAsciiCase(*y)) {
        ++x;
        ++y;
    }
    // Folding goes to upper case, which also decides the order against the characters between 'Z'
    // and 'a': "a" against "_" gives 65 - 95, below zero, where CompareCase gives 97 - 95, above
    // zero.
    return int(FoldAsciiCase(*x)) - int(FoldAsciiCase(*y));
}

bool IsLetterChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    // Every byte from 0x80 up counts as a letter, whatever character it stands for.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

bool IsBlankFrom(const char* text, int start)
{
    if (!text)
        return true;
    const std::size_t length = std::strlen(text);
    // A negative start means the whole text; a start at or past the end leaves nothing to test and
    // answers true.
    for (std::size_t i = std::size_t(std::max(start, 0)); i < length; ++i) {
        if (!IsBlankChar(text[i]))
            return false;
    }
    return true;
}

bool IsAllBlank(const char* text) { return IsBlankFrom(text, 0); }

bool IsIdentifier(const char* text)
{
    if (!text || !text[0])
        return false;
    if (text[0] != '_' && !IsLetterChar(text[0]))
        return false;
    for (const char* p = text + 1; *p; ++p) {
        // Blanks may follow the first character but tabs may not: "A 1" passes, "1A" and " A"
        // fail.
        if (!IsLetterChar(*p) && !IsDigitChar(*p) && *p != '_' && *p != ' ')
            return false;
    }
    return true;
}

void String::MakeRandomId()
{
    static bool seeded = false;
    // Seeding once matters: time counts whole seconds, so seeding again within the same second
    // would restart the same sequence.
    if (!seeded) {
        std::srand(unsigned(std::time(nullptr)));
        seeded = true;
    }
    const int32_t first = int16_t(uint16_t(std::rand()));
    const int32_t second = int16_t(uint16_t(std::rand()));
    // The second draw is sign-extended, so a negative one borrows from the upper half: 1 and -1
    // give 65535.
    const uint32_t drawn = uint32_t(first) * 65536u + uint32_t(second);
    const uint32_t address = uint32_t(reinterpret_cast<uintptr_t>(this));
    // Multiplying by 65537 adds the address's low half to its upper half, 0x00012340 becoming
    // 0x23412340, so the object's place affects both halves of the number.
    FormatBase32(drawn ^ (address * 65537u));
}

void MakeNumberedName(String& name, const char* infix, int32_t number, int maximumSize, bool blank)
{
    char digitsBuffer[16];
    String digits(15, digitsBuffer);
    digits.FormatLong(number);
    const int infixLength = infix ? int(std::strlen(infix)) : 0;
    // The 2 or 1 covers the NUL and the optional blank. With size 20, a blank, no infix and number
    // 12345, keep is 15, then 13 for the two extra digits: 13 + 1 + 5 = 19 characters.
    int keep = maximumSize - 3 - (blank ? 2 : 1) - infixLength;
    // Three places are kept for the number; a longer number takes its room from the name.
    keep -= std::max(0, int(digits.Length()) - 3);
    // SetLength reads a negative count as "measure the buffer", so without this floor a tiny
    // maximumSize would leave the name uncut.
    keep = std::max(keep, 0);
    if (name.Length() > keep)
        name.SetLength(keep);
    if (infix) {
        String shortInfix(infix);
        if (shortInfix.Length() > 12)
            shortInfix.SetLength(12);
        name += shortInfix;
    }
    if (blank)
        name += ' ';
    name += digits;
    // Whatever the sizes, the name stays within maximumSize - 1 characters.
    if (name.Length() > maximumSize - 1)
        name.SetLength(std::max(maximumSize - 1, 0));
}
