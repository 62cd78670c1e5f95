/*
 * Picks login values out of a connection text by a plain, case-sensitive search for each keyword's
 * first occurrence, and cuts a text ahead of its login keywords; both jobs only read their input
 * and pass over an empty keyword.
 */
#include "database/connect_text.h"

namespace {

std::string ValueAfter(const std::string& text, const std::string& keyword)
{
    // find() reports an empty keyword at position 0, so without this check the start of the text
    // would pass for a value.
    if (keyword.empty())
        return {};
    const std::size_t at = text.find(keyword);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + keyword.size();
    if (start < text.size() && text[start] == '{') {
        // A value in braces holds what it needs, ";" included; "}}" stands for "}".
        std::string value;
        for (std::size_t i = start + 1; i < text.size(); ++i) {
            if (text[i] == '}') {
                if (i + 1 < text.size() && text[i + 1] == '}') {
                    value += '}';
                    ++i;
                    continue;
                }
                return value;
            }
            value += text[i];
        }
        return value;
    }
    const std::size_t end = text.find(';', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

LoginValues SplitLoginValues(const std::string& text, const LoginKeywords& keywords)
{
    return {ValueAfter(text, keywords.dsn), ValueAfter(text, keywords.uid), ValueAfter(text, keywords.pwd)};
}

std::string CutBeforeLastLoginKeyword(const std::string& text, const LoginKeywords& keywords)
{
    std::size_t last = std::string::npos;
    for (const std::string* keyword : {&keywords.dsn, &keywords.uid, &keywords.pwd}) {
        if (keyword->empty())
            continue;
        const std::size_t at = text.find(*keyword);
        // In "DSN=a;UID=b;PWD=c" the keywords stand at 0, 6 and 12, so the cut leaves
        // "DSN=a;UID=b;".
        if (at != std::string::npos && (last == std::string::npos || at > last))
            last = at;
    }
    return last == std::string::npos ? text : text.substr(0, last);
}
