// Splits one logical line of a resource script into tokens, decoding string literals:
// "" and \" give a quote; \n \t \r \a \b \f \v \\ \' \? their characters; \ooo (up to three
// octal digits) and \xhh (up to two hex digits) a byte; any other \c keeps both characters.
// Bytes 0x80-0xFF (Windows-1252 text) are kept as they are.
#pragma once

#include "tools/rc/rc_token.h"

#include <string>
#include <vector>

namespace rc {

class Lexer {
public:
    // Appends the tokens of text to out; throws RcError at where on a malformed token.
    static void Tokenize(const std::string& text, const SourceLocation& where, std::vector<Token>& out);
};

}  // namespace rc
