/*
 * Cuts text into identifier, number, string and punctuation tokens, turning string literals and
 * numbers into their final values on the way. Tokenize picks the token kind from the first
 * character and hands literals to ReadString or ReadNumber, which return the position just past
 * what they read so that the loop continues there. For UTF-8 scripts ReadString uses Utf8Sequence
 * and Windows1252Of to make each character one byte. Malformed input throws RcError at the
 * location the caller passed in, which also goes into each token.
 */
#include "tools/rc/rc_lexer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace rc {

// A quoted "MENU" is a String token and so never counts as a keyword; bare words match in any
// letter case.
bool Token::IsKeyword(const char* word) const
{
    return kind == TokenKind::Identifier && ::strcasecmp(text.c_str(), word) == 0;
}

namespace {

// The cast matters for bytes from 0x80 up: a negative char given to the ctype functions is
// undefined behaviour.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The Windows-1252 byte of a Unicode character, or -1 when it has none.
int Windows1252Of(uint32_t code)
{
    // ASCII and 0xA0 to 0xFF have the same code in both sets. U+0080 to U+009F fall through to the
    // table, which does not hold them, and give -1.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // An entry's index is its distance from 0x80: U+20AC sits at index 0 and gives 0x80. The zeros
    // mark bytes without a character and are skipped.
    for (int i = 0; i < 32; ++i) {
        if (high[i] != 0 && high[i] == code)
            return 0x80 + i;
    }
    return -1;
}

// Length of the well-formed UTF-8 sequence at text[pos] (2 to 4), or 0; its character in code.
size_t Utf8Sequence(const std::string& text, size_t pos, uint32_t& code)
{
    // Leads 0xC0 and 0xC1 are left out because they could only spell characters below 0x80, which
    // have a one-byte form.
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    size_t length;
    uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) | 0x29
        // = 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms, such as E0 80 80 for 0; surrogates and codes above
    // 0x10FFFF are no characters either.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Reads the string literal starting at text[pos] == '"'; returns the position after it.
size_t ReadString(const std::string& text, size_t pos, const SourceLocation& where, CodePage codePage, std::string& out)
{
    ++pos;
    for (;;) {
        if (pos >= text.size())
            throw RcError(where, "string not ended by a quote");
        char c = text[pos];
        if (c == '"') {
            // A doubled quote is tested first, as otherwise the literal would end at its first
            // half and a second one begin.
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
                out += '"';
                pos += 2;
                continue;
            }
            return pos + 1;
        }
        if (c != '\\') {
            // Only bytes written directly are converted; a byte given as \xE9 takes the escape
            // path below and goes out unchanged under either code page.
            if (codePage == CodePage::Utf8 && static_cast<unsigned char>(c) >= 0x80) {
                uint32_t code = 0;
                const size_t length = Utf8Sequence(text, pos, code);
                if (length == 0)
                    throw RcError(where, "the text is not UTF-8, as #pragma code_page(65001) says");
                const int byte = Windows1252Of(code);
                if (byte < 0) {
                    char shown[16];
                    std::snprintf(shown, sizeof shown, "U+%04X", unsigned(code));
                    throw RcError(where, std::string("character ") + shown + " has no Windows-1252 form");
                }
                out += char(byte);
                pos += length;
                continue;
            }
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 >= text.size())
            throw RcError(where, "string not ended by a quote");
        char e = text[pos + 1];
        pos += 2;
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case '\'':
            out += '\'';
            break;
        case '?':
            out += '?';
            break;
        case 'x':
        case 'X': {
            int value = 0;
            int digits = 0;
            // Stops after two digits, so \x41B gives the byte 0x41 and then a plain B.
            while (digits < 2 && pos < text.size() && HexDigit(text[pos]) >= 0) {
                value = value * 16 + HexDigit(text[pos++]);
                ++digits;
            }
            if (digits == 0)
                throw RcError(where, "\\x in a string needs hexadecimal digits");
            out += char(value);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                // \377 is 3*64 + 7*8 + 7 = 255, the largest byte; \400 would be 256 and is
                // refused.
                int value = e - '0';
                int digits = 1;
                while (digits < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7') {
                    value = value * 8 + (text[pos++] - '0');
                    ++digits;
                }
                if (value > 0xFF)
                    throw RcError(where, "octal escape in a string is above \\377");
                out += char(value);
            } else {
                // Not an escape the language knows: both characters stay.
                out += '\\';
                out += e;
            }
        }
    }
}

size_t ReadNumber(const std::string& text, size_t pos, const SourceLocation& where, int64_t& value)
{
    const size_t start = pos;
    uint64_t v = 0;
    // The check after every digit keeps v within 32 bits before the next multiplication, so the
    // 64-bit sum cannot wrap.
    auto add = [&](int base, int digit) {
        v = v * uint64_t(base) + uint64_t(digit);
        if (v > 0xFFFFFFFFull)
            throw RcError(where, "number " + text.substr(start, pos - start + 1) + " is too large");
    };
    if (text[pos] == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        pos += 2;
        if (pos >= text.size() || HexDigit(text[pos]) < 0)
            throw RcError(where, "hexadecimal number without digits");
        while (pos < text.size() && HexDigit(text[pos]) >= 0)
            add(16, HexDigit(text[pos++]));
    } else if (text[pos] == '0') {
        // A leading 0 means octal, as in C: 010 is 8 and 08 is an error, while a lone 0 ends here
        // with v still 0.
        ++pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            if (text[pos] > '7')
                throw RcError(where, "bad octal number " + text.substr(start, pos - start + 1));
            add(8, text[pos++] - '0');
        }
    } else {
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            add(10, text[pos++] - '0');
    }
    while (pos < text.size() && std::strchr("uUlL", text[pos]))
        ++pos;
    // Catches letters run into the number, such as 12ab, which would otherwise become a number and
    // an identifier.
    if (pos < text.size() && IsIdentChar(text[pos]))
        throw RcError(where, "bad number " + text.substr(start, pos - start + 1));
    // 0xFFFFFFFF stays 4294967295; a minus sign is a token of its own and never part of the
    // number.
    value = int64_t(v);
    return pos;
}

}  // namespace

bool Lexer::LooksLikeUtf8(const std::string& text)
{
    uint32_t code = 0;
    // One valid sequence is enough; plain ASCII gives false, and a high byte that starts no valid
    // sequence is stepped over.
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (static_cast<unsigned char>(text[pos]) >= 0x80 && Utf8Sequence(text, pos, code) != 0)
            return true;
    }
    return false;
}

void Lexer::Tokenize(const std::string& text, const SourceLocation& where, std::vector<Token>& out, CodePage codePage)
{
    static const char* const twoChar[] = {"<<", ">>", "==", "!=", "<=", ">=", "&&", "||"};
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n' || c == '\x1a') {
            ++pos;
            continue;
        }
        Token token;
        token.where = where;
        // Has to come before the identifier test, which would take the L as a name. The prefix is
        // dropped, and L"x" gives the same token as "x".
        if (c == '"' || ((c == 'L' || c == 'l') && pos + 1 < text.size() && text[pos + 1] == '"')) {
            token.kind = TokenKind::String;
            pos = ReadString(text, c == '"' ? pos : pos + 1, where, codePage, token.text);
        } else if (IsIdentStart(c)) {
            size_t end = pos;
            while (end < text.size() && IsIdentChar(text[end]))
                ++end;
            token.kind = TokenKind::Identifier;
            token.text = text.substr(pos, end - pos);
            pos = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            token.kind = TokenKind::Number;
            const size_t end = ReadNumber(text, pos, where, token.value);
            token.text = text.substr(pos, end - pos);
            pos = end;
        } else {
            token.kind = TokenKind::Punct;
            const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
            // Pairs are tried before single characters, or << would come out as two < tokens.
            for (const char* two : twoChar) {
                if (two[0] == c && two[1] == next) {
                    token.text = two;
                    break;
                }
            }
            if (token.text.empty()) {
                // strchr also finds the terminating zero of its string, so a NUL character needs a
                // test of its own.
                if (!std::strchr(",|&+-*/%~!(){}<>=^", c) || c == '\0') {
                    const unsigned char u = static_cast<unsigned char>(c);
                    char shown[8];
                    std::snprintf(shown, sizeof shown, std::isprint(u) ? "%c" : "\\x%02X", u);
                    throw RcError(where, std::string("unexpected character '") + shown + "'");
                }
                token.text = std::string(1, c);
            }
            pos += token.text.size();
        }
        out.push_back(std::move(token));
    }
}

}  // namespace rc
