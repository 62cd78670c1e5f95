// Reads bytes as a driver's answer to a connection into the working connection's parameters,
// with the login prompt on or off (the first byte), and checks what comes of it: every row
// holds a keyword, a display name and a value; the connection string built from the rows ends
// in no ";"; the login values taken from the bytes for SQLConnect come from the bytes; and the
// bytes read as the default data source's completed string come back under its name.
#include "database/connect_text.h"
#include "database/connection_string.h"
#include "database/default_data_source.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool prompt = (data[0] & 1) != 0;
    const ConnectTextKind kind = (data[0] & 2) != 0 ? ConnectTextKind::BrowseResult : ConnectTextKind::Completed;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    ImexConnection working;
    working.prompt = prompt ? 1 : 0;
    working.dataSourceName = "Before";
    working.rows = {{"UID", "Login ID", "?"}, {"PWD", "Password", "?"}};
    ParameterRows copy = working.rows;
    ParseConnectResult(text, kind, copy, working);
    for (const ParameterRow& row : working.rows) {
        Check(row.size() >= 3);
        // No password the driver echoes comes back into the rows.
        std::string keyword = row[0];
        for (char& c : keyword)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (keyword.find("PWD") != std::string::npos)
            Check(row[2].empty() || row[2] == "?");
    }
    for (const ParameterRow& row : copy)
        Check(row.size() >= 3);
    if (prompt) {
        int16_t user = -1;
        int16_t password = -1;
        FindUserAndPasswordRows(working, user, password);
        // With the prompt on, no typed-in login value is kept.
        if (user >= 0)
            Check(working.rows[std::size_t(user)][2].empty() || working.rows[std::size_t(user)][2] == "?");
    }

    std::string login;
    const std::string built = BuildConnectString(working, 0, true, login, [](win::HWND, std::string& l, std::string& p) {
        l = "fuzz";
        p = "pw";
        return true;
    });
    Check(built.empty() || built.back() != ';');
    for (const ParameterRow& row : working.rows)
        Check(!ParameterLabel(row).empty() || row[0].empty());

    const LoginKeywords keywords;
    const LoginValues values = SplitLoginValues(text, keywords);
    Check(values.dsn.size() <= text.size() && values.uid.size() <= text.size() && values.pwd.size() <= text.size());
    const std::string cut = CutBeforeLastLoginKeyword(text, keywords);
    Check(text.compare(0, cut.size(), cut) == 0);

    (void)DefaultDataSource::NamedIn(text);
    const std::string completed = DefaultDataSource::CompletedText(text);
    Check(completed.rfind(std::string("DSN=") + DefaultDataSource::kName, 0) == 0);
    Check(DefaultDataSource::NamedIn(completed));
    return 0;
}
