/*
 * Turns parameter rows into the text an ODBC driver is given, and the driver's answer back into
 * rows. BuildConnectString walks the rows in order and asks for the login at most once;
 * ParseConnectResult hands the answer to ConnectResultReader, which works through it by position
 * and undoes the brace quoting. A row holds keyword, label and value, then its choices from
 * kParameterFirstChoice on. A "*" before the keyword marks an optional parameter, a "?" a value
 * still to be given. The remaining functions edit lists of rows and wipe the texts of those they
 * remove or replace.
 */
#include "database/connection_string.h"

#include "core/res_message.h"
#include "database/odbc_forwarding.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// The static empty string lets a row without a keyword cell still yield a valid reference.
const std::string& Keyword(const ParameterRow& row)
{
    static const std::string none;
    return row.size() > kParameterKeyword ? row[kParameterKeyword] : none;
}

const std::string& ValueOf(const ParameterRow& row)
{
    static const std::string none;
    return row.size() > kParameterValue ? row[kParameterValue] : none;
}

std::string WithoutMarker(const std::string& keyword)
{
    return !keyword.empty() && keyword[0] == '*' ? keyword.substr(1) : keyword;
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A value as the connection string carries it: in braces when it could be read as more than
// one attribute.
std::string Attribute(const std::string& value)
{
    // An outer space needs braces as well, since it could otherwise be trimmed away as padding.
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos ||
                             (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needsBraces)
        return value;
    std::string braced = "{";
    // Each "}" is doubled so that it does not end the quoting: "a;b}" becomes "{a;b}}}".
    for (char c : value) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    return braced + "}";
}

// Braces can protect a value but not a keyword, so a name with one of these characters would
// change how the whole text is split.
bool UsableKeyword(const std::string& keyword)
{
    return !keyword.empty() && keyword.find_first_of("=;{}") == std::string::npos;
}

}  // namespace


// The indexes are the first matches, or -1. The search is for a part of the keyword, so "*UID" is
// found without removing its marker.
bool FindUserAndPasswordRows(const ImexConnection& connection, int16_t& userRow, int16_t& passwordRow)
{
    userRow = -1;
    passwordRow = -1;
    for (std::size_t i = 0; i < connection.rows.size(); ++i) {
        const std::string& keyword = Keyword(connection.rows[i]);
        // Tested first, so a keyword that contains both parts counts as a user row and never as
        // the password row.
        if (Contains(keyword, "UID")) {
            if (userRow < 0)
                userRow = int16_t(i);
        } else if (Contains(keyword, "PWD") && passwordRow < 0) {
            passwordRow = int16_t(i);
        }
    }
    return userRow >= 0 || passwordRow >= 0;
}

// Builds "name=value" pairs joined by ";". loginId receives the user name that goes into the text,
// typed or stored. An empty result alone does not tell a cancelled prompt from a connection with
// nothing to send; *cancelled does.
std::string BuildConnectString(const ImexConnection& connection, win::HWND owner, bool withDsn, std::string& loginId,
                               const LoginPrompt& prompt, bool* cancelled)
{
    std::string text;
    loginId.clear();
    if (cancelled)
        *cancelled = false;
    if (withDsn && !connection.dataSourceName.empty())
        text += "DSN=" + Attribute(connection.dataSourceName) + ";";

    int16_t userRow = -1;
    int16_t passwordRow = -1;
    FindUserAndPasswordRows(connection, userRow, passwordRow);
    bool asked = false;
    std::string typedLogin;
    std::string typedPassword;
    for (std::size_t i = 0; i < connection.rows.size(); ++i) {
        const ParameterRow& row = connection.rows[i];
        const std::string& keyword = Keyword(row);
        const std::string name = WithoutMarker(keyword);
        if (!UsableKeyword(name))
            continue;
        const bool isUser = int16_t(i) == userRow;
        const bool isPassword = int16_t(i) == passwordRow;
        if (connection.prompt && (isUser || isPassword)) {
            // The first login row reached brings up the prompt, and its answers serve the other
            // one too, whichever order the two rows stand in.
            if (!asked) {
                if (prompt && !prompt(owner, typedLogin, typedPassword)) {
                    // A cancel gives up the whole text, so what was gathered so far is wiped and
                    // loginId is emptied again.
                    WipeText(typedPassword);
                    WipeText(text);
                    loginId.clear();
                    if (cancelled)
                        *cancelled = true;
                    return {};
                }
                asked = true;
            }
            text += name + "=" + Attribute(isUser ? typedLogin : typedPassword) + ";";
            // Set at the password row as well, so the typed name is reported even when the
            // connection has no user row.
            loginId = typedLogin;
            continue;
        }
        const std::string& value = ValueOf(row);
        const bool optional = !keyword.empty() && keyword[0] == '*';
        // An optional row is left out while it is empty or begins with "?"; a required one is sent
        // as it stands. With an empty value "*DATABASE" adds nothing, while "DATABASE" adds
        // "DATABASE=;".
        if (!optional || (!value.empty() && value[0] != '?')) {
            text += name + "=" + Attribute(value) + ";";
            if (isUser)
                loginId = value;
        }
    }
    WipeText(typedPassword);
    // This ";" is the separator written last: a value that ends in ";" is in braces and so closes
    // with "}".
    if (!text.empty() && text.back() == ';')
        text.pop_back();
    return text;
}

namespace {

// Reads the driver's text segment by segment.
class ConnectResultReader {
public:
    // Keeps references to the text and the copy, so both must outlive the reader; the copy is also
    // written to.
    ConnectResultReader(const std::string& text, ConnectTextKind kind, ParameterRows& copy, bool prompt)
        : text_(text), kind_(kind), copy_(copy), prompt_(prompt)
    {
    }

    // Splits off a keyword and an optional label, then leaves the value to Segment, which moves
    // at_ past it. In "*DB:Database=?" the keyword is "*DB", the label "Database", and the value
    // starts at "?".
    void Read()
    {
        while (at_ < text_.size()) {
            while (at_ < text_.size() && text_[at_] == ';')
                ++at_;
            if (at_ >= text_.size())
                break;
            const std::size_t split = text_.find_first_of(":=", at_);
            if (split == std::string::npos) {
                // A segment without "=": the rest of the text is its keyword.
                Segment(text_.substr(at_), std::nullopt, std::string::npos);
                break;
            }
            const std::string keyword = text_.substr(at_, split - at_);
            std::optional<std::string> display;
            std::size_t valueAt = split;
            if (text_[split] == ':') {
                // Searched from behind the colon. If no "=" follows, the label takes the rest of
                // the text and there is no value.
                const std::size_t equals = text_.find('=', split + 1);
                display = text_.substr(split + 1, (equals == std::string::npos ? text_.size() : equals) - split - 1);
                valueAt = equals;
            }
            Segment(keyword, display, valueAt == std::string::npos ? std::string::npos : valueAt + 1);
        }
    }

    bool namedDataSource = false;
    std::string dataSourceName;
    ParameterRows rows;

private:
    // The segment of keyword, whose value starts at valueAt (npos: there is none); moves past it.
    void Segment(const std::string& keyword, const std::optional<std::string>& display, std::size_t valueAt)
    {
        const bool braced = valueAt != std::string::npos && valueAt < text_.size() && text_[valueAt] == '{';
        // The data source goes into its own member and never becomes a row. In a browse result a
        // braced list names no single source, so it is skipped and the name held before stays.
        if (SameNoCase(keyword, "DSN")) {
            if (braced && kind_ == ConnectTextKind::Completed) {
                dataSourceName = BracedValue(valueAt);
                namedDataSource = true;
            } else if (valueAt != std::string::npos && valueAt < text_.size() && !braced) {
                dataSourceName = UpTo(valueAt, ';');
                namedDataSource = true;
                SkipTo(valueAt, ';');
            } else {
                SkipTo(valueAt, ';');
            }
            return;
        }
        // The copy remembers what earlier answers said about this keyword. This reference holds
        // only until copy_ grows, which nothing below causes.
        ParameterRow& copyRow = CopyRowFor(keyword);
        copyRow.resize(std::max<std::size_t>(copyRow.size(), kParameterFirstChoice));
        // A text without labels, such as "UID=x", takes over the label remembered from an earlier
        // browse result.
        ParameterRow row = {keyword, display ? *display : copyRow[kParameterDisplayName], ""};
        if (display)
            copyRow[kParameterDisplayName] = *display;

        bool gaveChoices = false;
        if (IsPassword(keyword)) {
            // Whatever the driver echoes, the password stays out of the rows.
            const bool given = valueAt != std::string::npos && valueAt < text_.size() && text_[valueAt] != ';';
            // "?" records that a value was present without keeping it; "PWD=;" gives an empty
            // cell.
            row[kParameterValue] = given ? "?" : "";
            if (braced)
                SkipBraced(valueAt);
            else
                SkipTo(valueAt, ';');
        } else if (braced && kind_ == ConnectTextKind::Completed) {
            row[kParameterValue] = BracedValue(valueAt);
            MaskUser(keyword, row[kParameterValue]);
        } else if (braced) {
            const std::size_t close = text_.find('}', valueAt + 1);
            const std::string items =
                text_.substr(valueAt + 1, (close == std::string::npos ? text_.size() : close) - valueAt - 1);
            // No choice is made yet: "{x,y}" gives the value "?" and the choices "x" and "y".
            row[kParameterValue] = "?";
            std::size_t from = 0;
            for (;;) {
                const std::size_t comma = items.find(',', from);
                row.push_back(items.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
            // The remembered choices are cut off first, so that a new list replaces the old one
            // instead of adding to it.
            copyRow.resize(kParameterFirstChoice);
            copyRow.insert(copyRow.end(), row.begin() + kParameterFirstChoice, row.end());
            gaveChoices = true;
            SkipTo(close == std::string::npos ? std::string::npos : close, ';');
        } else {
            std::string value = valueAt == std::string::npos ? std::string() : UpTo(valueAt, ';');
            MaskUser(keyword, value);
            row[kParameterValue] = value;
            SkipTo(valueAt, ';');
        }
        // A segment that brought no list gets the remembered choices, so they are still offered
        // after a completed text has come back.
        if (!gaveChoices)
            row.insert(row.end(), copyRow.begin() + kParameterFirstChoice, copyRow.end());
        rows.push_back(std::move(row));
    }

    // With the prompt flag on, the first user id is asked for at every connection.
    void MaskUser(const std::string& keyword, std::string& value)
    {
        // userMasked_ limits this to the first matching user id that has a value; later ones keep
        // theirs.
        if (prompt_ && !value.empty() && !userMasked_ && Contains(keyword, "UID")) {
            userMasked_ = true;
            value = "?";
        }
    }

    static bool IsPassword(const std::string& keyword)
    {
        std::string upper = keyword;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return Contains(upper, "PWD");
    }

    // The value in braces that starts at from ("{"), "}}" read as "}"; moves past its ";".
    std::string BracedValue(std::size_t from)
    {
        std::string value;
        std::size_t i = from + 1;
        for (; i < text_.size(); ++i) {
            if (text_[i] == '}') {
                // A doubled "}" is one character of the value and a single one ends it: "{a}}b;c}"
                // is read as "a}b;c".
                if (i + 1 < text_.size() && text_[i + 1] == '}') {
                    value += '}';
                    ++i;
                    continue;
                }
                break;
            }
            value += text_[i];
        }
        // Searching from the closing brace on keeps a ";" inside the value from being taken for
        // the segment's end.
        SkipTo(i, ';');
        return value;
    }

    // Reads the value just to find its end by the same rules, then wipes it.
    void SkipBraced(std::size_t from)
    {
        std::string value = BracedValue(from);
        WipeText(value);
    }

    // Markers are left out of the comparison, so "*UID" and "UID" share one row. A keyword not met
    // before gets a new row with empty label and value.
    ParameterRow& CopyRowFor(const std::string& keyword)
    {
        const std::string wanted = WithoutMarker(keyword);
        for (ParameterRow& row : copy_) {
            if (!row.empty() && SameNoCase(WithoutMarker(row[kParameterKeyword]), wanted))
                return row;
        }
        copy_.push_back({keyword, "", ""});
        return copy_.back();
    }

    std::string UpTo(std::size_t from, char end) const
    {
        if (from >= text_.size())
            return {};
        const std::size_t stop = text_.find(end, from);
        return text_.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
    }

    // npos and positions at or beyond the end put at_ at the end, which finishes the loop in Read.
    void SkipTo(std::size_t from, char end)
    {
        if (from == std::string::npos || from >= text_.size()) {
            at_ = text_.size();
            return;
        }
        const std::size_t stop = text_.find(end, from);
        at_ = stop == std::string::npos ? text_.size() : stop + 1;
    }

    const std::string& text_;
    ConnectTextKind kind_;
    ParameterRows& copy_;
    bool prompt_;
    // Index of the next unread character. Segment moves it behind the ";" or to the end on each of
    // its paths, so Read always gets further.
    std::size_t at_ = 0;
    bool userMasked_ = false;
};

}  // namespace

// The new rows are gathered in the reader and replace the old ones only after the whole text is
// read. The data source name changes only if the text gave one; dialogCopy picks up new labels and
// choices.
void ParseConnectResult(const std::string& driverText, ConnectTextKind kind, ParameterRows& dialogCopy,
                        ImexConnection& working)
{
    ConnectResultReader reader(driverText, kind, dialogCopy, working.prompt != 0);
    reader.Read();
    if (reader.namedDataSource)
        working.dataSourceName = reader.dataSourceName;
    for (ParameterRow& row : working.rows) {
        for (std::string& text : row)
            WipeText(text);
    }
    working.rows = std::move(reader.rows);
}

bool ConnectWithSettings(const ImexConnection& saved, win::HWND owner, std::string& loginId, const LoginPrompt& prompt)
{
    bool cancelled = false;
    std::string text = BuildConnectString(saved, owner, true, loginId, prompt, &cancelled);
    // A cancelled prompt ends quietly; the error message is kept for a connect that was tried and
    // failed.
    if (cancelled)
        return false;
    std::string completed;
    const int16_t result = DbConnect(owner, text, completed, false, true);
    WipeText(text);
    WipeText(completed);
    if (result != 0) {
        ShowError(kConnectFailedId);
        return false;
    }
    return true;
}

std::string ParameterLabel(const ParameterRow& row)
{
    const std::string& keyword = Keyword(row);
    const std::string display = row.size() > kParameterDisplayName ? row[kParameterDisplayName] : std::string();
    if (display.empty())
        return keyword;
    // The marker is carried over to the label: "*DB" with the label "Database" is shown as
    // "*Database". The bare keyword above still has its own.
    return (!keyword.empty() && keyword[0] == '*' ? "*" : "") + display;
}

// A position outside the list means the end. The position really used is returned, and callers
// must take the new slot from there.
int16_t InsertParameterSlots(ParameterRows& rows, int16_t position, int16_t count)
{
    if (position < 0 || std::size_t(position) > rows.size())
        position = int16_t(rows.size());
    // Each slot gets empty keyword, label and value cells, so they can be indexed at once.
    rows.insert(rows.begin() + position, std::size_t(std::max<int16_t>(count, 0)), ParameterRow(kParameterFirstChoice));
    return position;
}

void RemoveParameters(ParameterRows& rows, int16_t position, int16_t count)
{
    // A negative position counts from the end: with 5 rows, -1 is row 4.
    int32_t from = position < 0 ? int32_t(rows.size()) + position : position;
    if (from < 0 || std::size_t(from) >= rows.size() || count <= 0)
        return;
    // A count that runs past the end is cut back: from row 3 of 5, a count of 10 removes rows 3
    // and 4.
    const std::size_t last = std::min(rows.size(), std::size_t(from) + std::size_t(count));
    for (std::size_t i = std::size_t(from); i < last; ++i) {
        for (std::string& text : rows[i])
            WipeText(text);
    }
    rows.erase(rows.begin() + from, rows.begin() + std::ptrdiff_t(last));
}

void FreeParameters(ParameterRows& rows) { RemoveParameters(rows, 0, int16_t(std::min<std::size_t>(rows.size(), 32767))); rows.clear(); }

ParameterRows CopyParameters(const ParameterRows& rows) { return rows; }

namespace {

// Empties only a value that is exactly "?"; a longer text that begins with "?" stays.
void EmptyUnknownValues(ParameterRows& rows)
{
    for (ParameterRow& row : rows) {
        if (row.size() > kParameterValue && row[kParameterValue] == "?")
            row[kParameterValue].clear();
    }
}

}  // namespace

ParameterRows CopyRowsForDialog(const ParameterRows& rows)
{
    ParameterRows copy = rows;
    EmptyUnknownValues(copy);
    return copy;
}

// Rows are matched by keyword, here with the marker included. A match is overwritten whole,
// choices too; an unmatched row is appended, and copy rows that working lacks are kept.
void MergeRowsIntoCopy(const ParameterRows& working, ParameterRows& copy)
{
    for (const ParameterRow& row : working) {
        const auto same = std::find_if(copy.begin(), copy.end(), [&](const ParameterRow& candidate) {
            return SameNoCase(Keyword(candidate), Keyword(row));
        });
        if (same == copy.end()) {
            copy.push_back(row);
            continue;
        }
        for (std::string& text : *same)
            WipeText(text);
        *same = row;
    }
    EmptyUnknownValues(copy);
}

// Only ever grows the row: 3 cells and index 5 give 6 cells, while an index already present or
// below 0 changes nothing.
void AppendChoiceSlot(ParameterRow& row, int16_t index)
{
    if (index >= 0 && row.size() <= std::size_t(index))
        row.resize(std::size_t(index) + 1);
}

void WipeText(std::string& text)
{
    // Writes through a volatile pointer may not be dropped as useless, though the text is cleared
    // right after. The zeros must come first, because clear() sets the size the loop runs to back
    // to 0.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}
