/*
 * Turns a session's answers about its data source into ten display texts and shows them in a
 * dialog. The answers are first copied into a plain structure, so the dialog needs no session once
 * it is built. Numeric answers become words from the resources, and the finished texts go to
 * controls with consecutive ids, which ties the order of the lines to the dialog's layout.
 */
#include "database/database_info_dialog.h"

#include "core/res_message.h"
#include "database/odbc_session.h"
#include "frame/services/frame_services.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

#include <cctype>

namespace ids = database_info_ids;

namespace {

// A message with "%d" in it, the number put there.
std::string WithNumber(uint16_t id, int16_t number)
{
    std::string text = LoadResText(id);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

// The word of a value in a table of words by value; "Unknown %d" (or the fallback) past it.
std::string Level(int16_t value, std::initializer_list<uint16_t> words, uint16_t beyond = ids::Unknown)
{
    // The value is the position in the list: with Core, Level1 and Level2, a 2 gives the Level2
    // text, while 3 or -1 falls through to the numbered text, such as "Unknown 3".
    if (value >= 0 && std::size_t(value) < words.size())
        return LoadResText(*(words.begin() + value));
    return WithNumber(beyond, value);
}

// Takes a leading part of YES or NO in either case, so "y", "Ye" and "YES" give the same text. An
// answer that is neither comes back in capitals.
std::string IntegrityText(const std::string& answer)
{
    std::string upper = answer;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto leadingPartOf = [&](const char* word) { return std::string(word).compare(0, upper.size(), upper) == 0; };
    // An empty text is a leading part of every word, so it has to be kept out here; below it
    // counts as NO.
    if (!upper.empty() && leadingPartOf("YES"))
        return LoadResText(ids::IntegrityYes);
    if (upper.empty() || leadingPartOf("NO"))
        return LoadResText(ids::IntegrityNo);
    return upper;
}

}  // namespace

DatabaseInfoAnswers DatabaseInfoAnswersOf(const OdbcSession& session)
{
    DatabaseInfoAnswers answers;
    session.OdbcVersion(answers.odbcVersion);
    session.DriverVersion(answers.driverVersion);
    session.DbmsName(answers.dbmsName);
    session.DbmsVersion(answers.dbmsVersion);
    answers.activeStatements = session.ActiveStatements();
    answers.apiConformance = session.ApiConformance();
    answers.sagCliConformance = session.SagCliConformance();
    answers.sqlConformance = session.SqlConformance();
    answers.transactionCapable = session.TransactionCapable();
    session.IntegrityEnhancement(answers.integrityEnhancement);
    return answers;
}

std::array<std::string, kDatabaseInfoLines> DatabaseInfoLines(const DatabaseInfoAnswers& answers)
{
    // The position in this list decides the control that shows the text, so the order must stay
    // that of the ids from FirstText on.
    return {
        answers.odbcVersion,
        answers.driverVersion,
        answers.dbmsName,
        answers.dbmsVersion,
        answers.activeStatements == 0 ? LoadResText(ids::NoLimit) : std::to_string(answers.activeStatements),
        Level(answers.apiConformance, {ids::Core, ids::Level1, ids::Level2}),
        Level(answers.sagCliConformance, {ids::No, ids::Yes}, ids::YesNumber),
        Level(answers.sqlConformance, {ids::Minimum, ids::Core, ids::Extended}),
        Level(answers.transactionCapable, {ids::TransactionsNone, ids::TransactionsPartial, ids::TransactionsFull}),
        IntegrityText(answers.integrityEnhancement),
    };
}

DatabaseInfoDialog::DatabaseInfoDialog(::Window* parent, const DatabaseInfoAnswers& answers)
    : StandardDialog(parent, ids::Dialog), lines_(DatabaseInfoLines(answers))
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        win::SetDlgItemText(Handle(), int16_t(ids::FirstText + i), lines_[i].c_str());
    EnableHelp(true);
}

long DatabaseInfoDialog::ButtonClick(const ControlEvt& event)
{
    // Cancel also ends the dialog with IDOK, so the caller gets the same result either way.
    if (event.GetControlID() == win::IDOK || event.GetControlID() == win::IDCANCEL)
        EndDlg(win::IDOK);
    else if (event.GetControlID() == ids::HelpButton)
        return HelpRequest(event);
    return 0;
}

long DatabaseInfoDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}
