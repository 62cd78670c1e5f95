// Splits one logical line of a resource script into tokens, decoding string literals:
// "" and \" give a quote; \n \t \r \a \b \f \v \\ \' \? their characters; \ooo (up to three
// octal digits) and \xhh (up to two hex digits) a byte; any other \c keeps both characters.
// Bytes 0x80-0xFF (Windows-1252 text) are kept as they are; in a file marked
// "#pragma code_page(65001)" the text is UTF-8 and is turned into Windows-1252.
#pragma once

#include "tools/rc/rc_token.h"

#include <string>
#include <vector>

namespace rc {

// How the bytes of a script are to be read.
enum class CodePage { Windows1252, Utf8 };

class Lexer {
public:
    // Appends the tokens of text to out; throws RcError at where on a malformed token.
    static void Tokenize(const std::string& text, const SourceLocation& where, std::vector<Token>& out,
                         CodePage codePage = CodePage::Windows1252);

    // True when text holds a well-formed UTF-8 sequence of two or more bytes, which in a
    // Windows-1252 script most likely means the file was saved as UTF-8.
    static bool LooksLikeUtf8(const std::string& text);
};

}  // namespace rc
