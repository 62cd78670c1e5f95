#include "database/record_line.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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
                // (Looked for character by character: a value is mostly a few characters long,
                // shorter than a library search pays off for.)
                const char* quote = from;
                while (quote < end && *quote != '"')
                    ++quote;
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
            while (p < end && *p != separator)
                ++p;
        } else {
            while (p < end && *p != separator && IsBlank(*p))
                ++p;
            const char* const first = p;
            while (p < end && *p != separator)
                ++p;
            value.assign(first, std::size_t(p - first));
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
