#include "database/record_line.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first c from p on, or end. Sixteen characters are compared at once where the line has
// them: a value is mostly a few characters long, and a search character by character paid
// for a mispredicted branch at nearly every value's end.
const char* FindInLine(const char* p, const char* end, char c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const auto found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted))))
            return p + __builtin_ctz(found);
    }
#endif
    while (p < end && *p != c)
        ++p;
    return p;
}

}  // namespace

RecordLineSplit SplitRecordLine(const std::string& line, const std::vector<bool>& quotable, char separator,
                                std::vector<std::string>& values)
{
    // (The values keep their room from line to line.)
    values.resize(quotable.size());
    std::vector<std::string*> into(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        into[i] = &values[i];
    return SplitRecordLine(line, quotable, separator, into.data());
}

RecordLineSplit SplitRecordLine(const std::string& line, const std::vector<bool>& quotable, char separator,
                                std::string* const* values)
{
    RecordLineSplit split;
    const std::size_t count = quotable.size();
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* p = begin;
    while (p < end && *p == ' ')
        ++p;
    // (Columns from `from` on get no value of the line.)
    const auto emptyFrom = [&](std::size_t from) {
        for (std::size_t column = from; column < count; ++column)
            values[column]->clear();
    };
    if (p == end) {
        emptyFrom(0);
        split.result = record_line::Empty;
        return split;
    }
    std::size_t column = 0;
    bool more = true;  // the previous value ended at a separator (or the line begins)
    for (; column < count && more; ++column) {
        std::string& value = *values[column];
        if (quotable[column] && p < end && *p == '"') {
            // The value ends at the first quote that is not doubled; a doubled one gives one.
            const char* from = p + 1;
            value.clear();
            for (;;) {
                const char* quote = FindInLine(from, end, '"');
                if (quote == end) {
                    emptyFrom(column);
                    split.result = record_line::Mismatch;
                    split.badColumn = column;
                    split.restAt = std::size_t(p + 1 - begin);
                    return split;
                }
                value.append(from, std::size_t(quote - from));
                if (quote + 1 < end && quote[1] == '"') {
                    value += '"';
                    from = quote + 2;
                    continue;
                }
                p = quote + 1;
                break;
            }
            // Whatever stands between the closing quote and the next separator is passed over.
            if (p < end && *p != separator)
                p = FindInLine(p, end, separator);
        } else {
            while (p < end && *p != separator && IsBlank(*p))
                ++p;
            const char* const first = p;
            p = FindInLine(p, end, separator);
            // (Emptied and appended to: cheaper than an assign, which allows for a value
            // that lies in the string itself.)
            value.clear();
            value.append(first, std::size_t(p - first));
        }
        more = p < end;
        if (more)
            ++p;
    }
    emptyFrom(column);
    return split;
}

std::string QuotedRecordValue(const std::string& value)
{
    std::string out;
    out.reserve(value.size() + 2);
    AppendQuotedRecordValue(out, value);
    return out;
}

void AppendQuotedRecordValue(std::string& line, const std::string& value)
{
    const std::size_t used = line.size();
    line.resize(used + QuotedRecordValueRoom(value.size()));
    char* const start = line.data();
    line.resize(std::size_t(WriteQuotedRecordValue(value, start + used) - start));
}

char* WriteQuotedRecordValue(std::string_view value, char* out)
{
    *out++ = '"';
    // The characters up to and with each quote go at once, then the quote again.
    while (!value.empty()) {
        const auto* quote = static_cast<const char*>(std::memchr(value.data(), '"', value.size()));
        const std::size_t run = quote ? std::size_t(quote - value.data()) + 1 : value.size();
        std::memcpy(out, value.data(), run);
        out += run;
        if (quote)
            *out++ = '"';
        value.remove_prefix(run);
    }
    *out++ = '"';
    return out;
}
