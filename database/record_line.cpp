#include "database/record_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

RecordLineSplit SplitRecordLine(const std::string& line, const std::vector<bool>& quotable, char separator,
                                std::vector<std::string>& values)
{
    RecordLineSplit split;
    // (The values keep their room from line to line.)
    values.resize(quotable.size());
    for (std::string& value : values)
        value.clear();
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos) {
        split.result = record_line::Empty;
        return split;
    }
    const std::size_t end = line.size();
    bool more = true;  // the previous value ended at a separator (or the line begins)
    for (std::size_t column = 0; column < quotable.size() && more; ++column) {
        std::string& value = values[column];
        if (quotable[column] && p < end && line[p] == '"') {
            // The value ends at the first quote that is not doubled; a doubled one gives one.
            std::size_t close = p + 1;
            for (;;) {
                const std::size_t quote = line.find('"', close);
                if (quote == std::string::npos) {
                    value.clear();
                    split.result = record_line::Mismatch;
                    split.badColumn = column;
                    split.restAt = p + 1;
                    return split;
                }
                value.append(line, close, quote - close);
                if (quote + 1 < end && line[quote + 1] == '"') {
                    value += '"';
                    close = quote + 2;
                    continue;
                }
                close = quote;
                break;
            }
            const std::size_t next = line.find(separator, close + 1);
            more = next != std::string::npos;
            p = more ? next + 1 : end;
        } else {
            const std::size_t next = p < end ? line.find(separator, p) : std::string::npos;
            const std::size_t stop = next == std::string::npos ? end : next;
            std::size_t first = p;
            while (first < stop && IsBlank(line[first]))
                ++first;
            value.assign(line, first, stop - first);
            more = next != std::string::npos;
            p = more ? next + 1 : end;
        }
    }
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

char* WriteQuotedRecordValue(const std::string& value, char* out)
{
    *out++ = '"';
    for (const char c : value) {
        *out++ = c;
        if (c == '"')
            *out++ = '"';
    }
    *out++ = '"';
    return out;
}
