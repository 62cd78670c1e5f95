/*
 * Turns field names into column names and strips literal marks from text. SanitizeColumnName does
 * the name work in a fixed order: it replaces characters by words, removes special characters and
 * sets the case, cuts to the length limit, then tests what is left. The word lists come from the
 * keyword table, the case and length from the rules passed in.
 */
#include "database/column_names.h"

#include "database/imex_tables.h"
#include "database/odbc_forwarding.h"
#include "database/odbc_session.h"
#include "database/odbc_type_choice.h"

#include <algorithm>
#include <cctype>

namespace {

void RemoveAll(std::string& text, const std::string& part)
{
    // An empty part is found at every position and erases nothing, so the loop would never end.
    if (part.empty())
        return;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

ColumnNameRules ColumnNameRulesOf(const OdbcSession& session)
{
    return ColumnNameRules{session.IdentifierCase(), session.MaxColumnNameLength()};
}

ColumnNameRules CurrentColumnNameRules()
{
    const OdbcSession* session = GetOdbcSession();
    return session && session->IsConnected() ? ColumnNameRulesOf(*session) : ColumnNameRules{};
}

bool StripTextLiterals(std::string& text, const OdbcSession& session)
{
    std::string prefix, suffix;
    session.ClassLiterals(ValueClass::Text, prefix, suffix);
    return StripTextLiterals(text, prefix, suffix);
}

void RemoveSpecialCharacters(std::string& name, const ColumnNameRules& rules)
{
    const std::string& special = ImexKeyword(imex_words::SpecialCharacters);
    std::string kept;
    for (const char c : name)
        if (special.find(c) == std::string::npos)
            kept += c;
    if (rules.identifierCase == 1 || rules.identifierCase == 4) {
        // The cast matters: toupper is undefined for the negative values a plain char can hold.
        for (char& c : kept)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    } else if (rules.identifierCase == 2) {
        for (char& c : kept)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    name = kept;
}

bool IsPlainColumnName(const std::string& name)
{
    // Fixed ASCII ranges keep the answer independent of the locale, so accented letters fail.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

bool SanitizeColumnName(std::string& name, bool english, const ColumnNameRules& rules)
{
    const int set = english ? imex_words::EnglishReplacements : imex_words::LocalReplacements;
    // Entries: the three characters, then their three words in the same order.
    for (int i = 0; i < 3; ++i) {
        const std::string& from = ImexKeyword(set + i);
        const std::string& to = ImexKeyword(set + 3 + i);
        if (from.empty())
            continue;
        for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, at)) {
            name.replace(at, from.size(), to);
            // Stepping past the inserted word keeps a word that contains the replaced character
            // from being expanded again without end.
            at += to.size();
        }
    }
    RemoveSpecialCharacters(name, rules);
    // The cut comes last because words lengthen the name: if "%" became "Percent", "Cost%" would
    // grow from 5 to 11 characters and a limit of 10 would leave "CostPercen". Different names can
    // come out equal after it.
    if (rules.maxColumnNameLength > 0 && name.size() > std::size_t(rules.maxColumnNameLength))
        name.resize(std::size_t(rules.maxColumnNameLength));
    return IsPlainColumnName(name);
}

bool StripTextLiterals(std::string& text, const std::string& prefix, const std::string& suffix)
{
    // When prefix and suffix are both a single quote, this pass already turns 'abc' into abc and
    // the next finds nothing.
    RemoveAll(text, prefix);
    RemoveAll(text, suffix);
    return text.find_first_not_of(" \t") != std::string::npos;
}
