// The database column-name rule: field names become column names that a data source accepts.
// What a data source answers about its names (the case of its identifiers and the longest
// column name) comes from the connection; until one is made, names keep their case and length.
#pragma once

#include <cstdint>
#include <string>

struct ColumnNameRules {
    // 1 or 4 upper case, 2 lower case, anything else unchanged.
    int16_t identifierCase = 0;
    // The longest column name; 0 when the data source sets no limit.
    int16_t maxColumnNameLength = 0;
};

class OdbcSession;

// The rules a connected session answers.
ColumnNameRules ColumnNameRulesOf(const OdbcSession& session);
// The rules of the program's connected ODBC session; the defaults while none is connected.
ColumnNameRules CurrentColumnNameRules();

// Replaces "#", "%" and "$" by their words (English set when english), removes the special
// characters, changes the case and cuts the name to the data source's longest column name.
// False when what is left is no column name: a letter or "_", then letters, digits and "_".
[[nodiscard]] bool SanitizeColumnName(std::string& name, bool english, const ColumnNameRules& rules);
// Whether a name is a column name every data source takes without quoting.
bool IsPlainColumnName(const std::string& name);
// Removes every special character of the keyword table, then changes the case.
void RemoveSpecialCharacters(std::string& name, const ColumnNameRules& rules);
// Removes the text type's literal prefix and suffix wherever they occur; true when a character
// other than a blank or tab remains.
bool StripTextLiterals(std::string& text, const std::string& prefix, const std::string& suffix);
// The same with the literals of the session's text type.
bool StripTextLiterals(std::string& text, const OdbcSession& session);
