#include "tools/rc/rc_lexer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace rc {

bool Token::IsKeyword(const char* word) const
{
    return kind == TokenKind::Identifier && ::strcasecmp(text.c_str(), word) == 0;
}

namespace {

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

// Reads the string literal starting at text[pos] == '"'; returns the position after it.
size_t ReadString(const std::string& text, size_t pos, const SourceLocation& where, std::string& out)
{
    ++pos;
    for (;;) {
        if (pos >= text.size())
            throw RcError(where, "string not ended by a quote");
        char c = text[pos];
        if (c == '"') {
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
                out += '"';
                pos += 2;
                continue;
            }
            return pos + 1;
        }
        if (c != '\\') {
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 >= text.size())
            throw RcError(where, "string not ended by a quote");
        char e = text[pos + 1];
        pos += 2;
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case '?': out += '?'; break;
        case 'x':
        case 'X': {
            int value = 0;
            int digits = 0;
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
    if (pos < text.size() && IsIdentChar(text[pos]))
        throw RcError(where, "bad number " + text.substr(start, pos - start + 1));
    value = int64_t(v);
    return pos;
}

}  // namespace

void Lexer::Tokenize(const std::string& text, const SourceLocation& where, std::vector<Token>& out)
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
        if (c == '"' || ((c == 'L' || c == 'l') && pos + 1 < text.size() && text[pos + 1] == '"')) {
            token.kind = TokenKind::String;
            pos = ReadString(text, c == '"' ? pos : pos + 1, where, token.text);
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
            for (const char* two : twoChar) {
                if (text.compare(pos, 2, two) == 0) {
                    token.text = two;
                    break;
                }
            }
            if (token.text.empty()) {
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
