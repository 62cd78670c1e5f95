/*
 * Edits one database connection and lets its rows be tried against the driver before they are
 * kept. Edits go straight into the settings' working connection, and the list is filled from it in
 * row order, so a list line and its row share one index. copy_ is a second set of rows that
 * carries labels, choices and typed values from test to test and is put back when a test fails.
 * driverConnect_ and withDsn_ tell the next test whether to try a full connect first and whether
 * to name the data source. OK commits the edit, Cancel discards it.
 */
#include "database/connection_dialog.h"

#include "core/res_message.h"
#include "database/add_parameter_dialog.h"
#include "database/connection_string.h"
#include "database/database_info_dialog.h"
#include "database/imex_session.h"
#include "database/imex_settings.h"
#include "database/login_dialog.h"
#include "database/odbc_forwarding.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <cctype>

namespace ids = connection_dialog_ids;

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads b as far as a runs. The casts keep
    // negative char values away from toupper, which is undefined for them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// A row may be shorter than the cell asked for; the static empty string gives the returned
// reference something lasting to refer to.
const std::string& Cell(const ParameterRow& row, std::size_t index)
{
    static const std::string none;
    return row.size() > index ? row[index] : none;
}

}  // namespace

ConnectionDialog::ConnectionDialog(::Window* parent, ImexSettings& settings)
    : StandardDialog(parent, ids::Dialog), settings_(settings), dataSourceBox_(this, ids::DataSource),
      valueBox_(this, ids::Value), parameterList_(this, ids::Parameters), valueLabel_(this, ids::ValueLabel),
      promptBox_(this, ids::Prompt)
{
    // The edit is begun before Working() is first read, and the session is opened before the data
    // sources are asked for.
    settings_.BeginConnectionEdit();
    copy_ = CopyRowsForDialog(Working().rows);
    OpenOdbcSession();
    dataSources_ = DbDataSources();
    FillDataSourceList();
    FillParameterList();
    promptBox_.SetCheck(Working().prompt ? 1 : 0);
    EnableHelp(true);
}

ConnectionDialog::~ConnectionDialog()
{
    for (ParameterRow& row : copy_)
        for (std::string& text : row)
            WipeText(text);
    (void)DbDisconnect(false);  // closing always disconnects; nothing is left to tell
}

ImexConnection& ConnectionDialog::Working() { return settings_.Connection(0); }

void ConnectionDialog::FillDataSourceList()
{
    dataSourceBox_.Clear();
    if (!dataSources_)
        return;
    // With no name chosen yet, the first source goes into the working connection, so that the
    // source shown as selected is also the one a test names.
    if (Working().dataSourceName.empty() && !dataSources_->empty())
        Working().dataSourceName = dataSources_->front().name;
    for (const DataSourceEntry& source : *dataSources_) {
        const int16_t index = dataSourceBox_.AddString((source.name + "=" + source.description).c_str());
        if (SameNoCase(source.name, Working().dataSourceName))
            dataSourceBox_.ChangeSelection(index);
    }
}

// Just the first user row and the first password row count; a second "PWD" row is an ordinary
// parameter here.
bool ConnectionDialog::IsLoginRow(std::size_t row) const
{
    int16_t user = -1;
    int16_t password = -1;
    (void)FindUserAndPasswordRows(settings_.Connection(0), user, password);  // -1 answers none
    return int16_t(row) == user || int16_t(row) == password;
}

std::string ConnectionDialog::ShownValue(std::size_t row) const
{
    const ImexConnection& working = settings_.Connection(0);
    const std::string& value = Cell(working.rows[row], kParameterValue);
    int16_t user = -1;
    int16_t password = -1;
    (void)FindUserAndPasswordRows(working, user, password);  // -1 answers none
    // "abc" is shown as "***", while a lone "?" stays readable because it marks a value still to
    // be given.
    if (int16_t(row) == password && value != "?")
        return std::string(value.size(), '*');
    return value;
}

void ConnectionDialog::FillParameterList()
{
    parameterList_.Clear();
    valueLabel_.SetText("");
    valueBox_.Clear();
    valueBox_.SetText("");
    int16_t first = -1;
    const ImexConnection& working = Working();
    for (std::size_t i = 0; i < working.rows.size(); ++i) {
        parameterList_.AddString((ParameterLabel(working.rows[i]) + "=" + ShownValue(i)).c_str());
        // With the prompt flag on, login rows hold "?" on purpose, so they are passed over when
        // the first row to fill in is looked for.
        const bool asked = working.prompt && IsLoginRow(i);
        if (first < 0 && !asked && Cell(working.rows[i], kParameterValue).rfind("?", 0) == 0)
            first = int16_t(i);
    }
    // The blank last line has the index rows.size(). ShowParameter shows nothing for it, and
    // AddParameter uses it to insert after the last row.
    parameterList_.AddString("");
    if (first >= 0) {
        parameterList_.ChangeSelection(first);
        ShowParameter(first);
    }
}

void ConnectionDialog::ShowParameter(int16_t index)
{
    valueBox_.Clear();
    // Covers both -1, used to show no parameter, and the blank last line.
    if (index < 0 || std::size_t(index) >= Working().rows.size()) {
        valueLabel_.SetText("");
        valueBox_.SetText("");
        return;
    }
    const ParameterRow& row = Working().rows[std::size_t(index)];
    valueLabel_.SetText((ParameterLabel(row) + ":").c_str());
    for (std::size_t i = kParameterFirstChoice; i < row.size(); ++i) {
        const int16_t at = valueBox_.AddString(row[i].c_str());
        if (SameNoCase(row[i], Cell(row, kParameterValue)))
            valueBox_.ChangeSelection(at);
    }
    // Set after the choices, so that the box ends with the row's own value even when that is none
    // of them.
    valueBox_.SetText(ShownValue(std::size_t(index)).c_str());
}

// Stores the value box's text in the selected row, rewrites that row's list line and moves on to
// the next row that waits for a value.
void ConnectionDialog::AcceptParameterValue()
{
    const int16_t selected = parameterList_.GetSelection();
    if (selected < 0 || std::size_t(selected) >= Working().rows.size())
        return;
    ParameterRow& row = Working().rows[std::size_t(selected)];
    // A short row grows until its value cell exists; the maximum keeps the choices of a longer one
    // from being cut off.
    row.resize(std::max<std::size_t>(row.size(), kParameterFirstChoice));
    std::string typed = valueBox_.GetText();
    // A password row shows asterisks: what stands there unchanged is the value already held.
    if (typed != ShownValue(std::size_t(selected)) || !IsLoginRow(std::size_t(selected)))
        row[kParameterValue] = typed.substr(0, 255);
    WipeText(typed);
    // The line is replaced at its own index, which keeps list lines and rows aligned.
    parameterList_.DeleteString(selected);
    parameterList_.InsertString(selected, (ParameterLabel(row) + "=" + ShownValue(std::size_t(selected))).c_str());
    valueBox_.SetText(ShownValue(std::size_t(selected)).c_str());
    // With the values "a", "?", "b", "?" and row 1 just accepted, row 3 is shown next. Rows above
    // are not searched; when none follows, the accepted row is selected again, as its line was
    // deleted and reinserted.
    for (std::size_t i = std::size_t(selected) + 1; i < Working().rows.size(); ++i) {
        if (Cell(Working().rows[i], kParameterValue) == "?") {
            parameterList_.ChangeSelection(int16_t(i));
            ShowParameter(int16_t(i));
            return;
        }
    }
    parameterList_.ChangeSelection(selected);
}

void ConnectionDialog::ResetRows()
{
    settings_.MakeDefaultParameters();
    copy_ = CopyRowsForDialog(Working().rows);
    FillParameterList();
    // The next test skips the full connect and starts browsing with the data source named, so that
    // the driver can say which parameters it wants.
    driverConnect_ = 0;
    withDsn_ = 1;
}

long ConnectionDialog::ListBoxSel(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::DataSource: {
        const int16_t chosen = dataSourceBox_.GetSelection();
        if (!dataSources_ || chosen < 0 || std::size_t(chosen) >= dataSources_->size())
            break;
        const std::string& name = (*dataSources_)[std::size_t(chosen)].name;
        // Picking the source already in use keeps the edited rows; a different one replaces them
        // with the defaults.
        if (!SameNoCase(name, Working().dataSourceName)) {
            Working().dataSourceName = name;
            ResetRows();
        }
        break;
    }
    case ids::Parameters: {
        const int16_t selected = parameterList_.GetSelection();
        if (Working().prompt && selected >= 0 && IsLoginRow(std::size_t(selected))) {
            // Those are asked for at connection time.
            parameterList_.ChangeSelection(-1);
            ShowParameter(-1);
        } else {
            ShowParameter(selected);
        }
        break;
    }
    case ids::Value: {
        const int16_t chosen = valueBox_.GetSelection();
        // The chosen entry is copied into the box's text first, because AcceptParameterValue reads
        // the text and not the selection.
        if (chosen >= 0)
            valueBox_.SetText(valueBox_.GetString(chosen).c_str());
        AcceptParameterValue();
        break;
    }
    default:
        break;
    }
    return 0;
}

void ConnectionDialog::AddParameter()
{
    const int16_t selected = parameterList_.GetSelection();
    if (selected < 0)
        return;
    const int16_t slot = InsertParameterSlots(Working().rows, selected, 1);
    AddConnectionParameterDialog dialog(this, Working().rows, std::size_t(slot));
    (void)dialog.Show();  // whether it filled the slot is read from the slot
    // A slot left without a keyword is taken out again, so that no nameless row stays in the
    // connection.
    if (Working().rows[std::size_t(slot)].empty() || Working().rows[std::size_t(slot)][0].empty())
        RemoveParameters(Working().rows, slot, 1);
    FillParameterList();
}

// One round of the connection dialogue with the driver. A full connect is tried if driverConnect_
// allows it, then browsing; the outcome is failure (-1), a finished connection (0), or a request
// for more values, which the user fills in before testing again.
void ConnectionDialog::TestConnection()
{
    if (connected_ && DbDisconnect(true))
        connected_ = 0;
    std::string text = BuildConnectString(Working(), Handle(), withDsn_ != 0, settings_.LoginId(), DialogLoginPrompt());
    // copy_ takes over the rows as they are sent, before the driver's answer replaces them; the
    // failure branch below restores from it.
    MergeRowsIntoCopy(Working().rows, copy_);
    std::string out;
    // Starts as a failure, so that a test which skips DbConnect goes on to browsing.
    int16_t result = -1;
    if (driverConnect_)
        result = DbConnect(Handle(), text, out, false, false);
    if (result != 0) {
        WipeText(out);
        result = DbBrowseConnect(Handle(), text, out);
    }
    WipeText(text);
    if (result == -1) {
        WipeText(out);
        ParameterRows restored = copy_;
        // Wipes the old texts before the restored rows take their place.
        FreeParameters(Working().rows);
        Working().rows = std::move(restored);
        copy_ = CopyRowsForDialog(Working().rows);
        FillParameterList();
        driverConnect_ = 1;
        withDsn_ = 1;
        ShowWarning(ids::TestFailed, Handle());
        return;
    }
    // The two kinds differ in what braces mean: one quoted value in a completed text, a list of
    // choices in a browse result.
    ParseConnectResult(out, result == 0 ? ConnectTextKind::Completed : ConnectTextKind::BrowseResult, copy_, Working());
    WipeText(out);
    if (result == 0) {
        // The reader makes no row from a "DSN" segment, so an answer such as "DSN=x" leaves none,
        // and the defaults fill the list instead.
        if (Working().rows.empty())
            settings_.MakeDefaultParameters();
        FillParameterList();
        connected_ = 1;
        copy_ = CopyRowsForDialog(Working().rows);
        driverConnect_ = 1;
        withDsn_ = 1;
        ShowWarning(ids::TestSucceeded, Handle());
        return;
    }
    FillParameterList();
    // Browsing goes on in the next test: it skips the full connect and sends the rows alone, the
    // data source having been named in an earlier round.
    driverConnect_ = 0;
    withDsn_ = 0;
    ShowWarning(ids::FillIn, Handle());
}

// Uses the connection a successful test left open, or makes one that names the data source. The
// driver's completed text is wiped unread, so the rows stay as they were edited.
void ConnectionDialog::ShowInformation()
{
    if (!connected_) {
        std::string text = BuildConnectString(Working(), Handle(), true, settings_.LoginId(), DialogLoginPrompt());
        std::string out;
        const int16_t result = DbConnect(Handle(), text, out, false, true);
        WipeText(text);
        WipeText(out);
        if (result != 0) {
            ShowWarning(ids::ConnectFailed, Handle());
            return;
        }
        connected_ = 1;
    }
    (void)DbLoadTypeInfo();  // the information answers do not depend on the type table
    DatabaseInfoDialog dialog(this, DatabaseInfoAnswersOf(*GetOdbcSession()));
    (void)dialog.Show();  // it has only OK
}

long ConnectionDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::Accept:
        AcceptParameterValue();
        break;
    case ids::Add:
        AddParameter();
        break;
    case ids::Delete: {
        const int16_t selected = parameterList_.GetSelection();
        if (selected >= 0 && std::size_t(selected) < Working().rows.size()) {
            RemoveParameters(Working().rows, selected, 1);
            FillParameterList();
        }
        break;
    }
    case ids::Prompt: {
        Working().prompt = promptBox_.isChecked() ? 1 : 0;
        if (Working().prompt) {
            // Login values already held are wiped and become "?". Clearing the check box later
            // does not bring them back.
            for (std::size_t i = 0; i < Working().rows.size(); ++i) {
                if (IsLoginRow(i)) {
                    Working().rows[i].resize(std::max<std::size_t>(Working().rows[i].size(), kParameterFirstChoice));
                    WipeText(Working().rows[i][kParameterValue]);
                    Working().rows[i][kParameterValue] = "?";
                }
            }
        }
        FillParameterList();
        break;
    }
    case ids::Reset:
        ResetRows();
        break;
    case ids::Test:
        TestConnection();
        break;
    case ids::DbInfo:
        ShowInformation();
        break;
    case win::IDOK:
        settings_.CommitConnectionEdit();
        EndDlg(win::IDOK);
        break;
    case win::IDCANCEL:
        settings_.DiscardConnectionEdit();
        EndDlg(win::IDCANCEL);
        break;
    case ids::HelpButton:
        return HelpRequest(event);
    default:
        break;
    }
    return 0;
}

long ConnectionDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

int16_t RunConnectionDialog(::Window* owner)
{
    ImexSettings* settings = GetImexSettings();
    if (!settings)
        return 0;
    // Undo recording is off, and the history before it gone, while the session lives.
    ImexSession session(true);
    // Declared after the session and so destroyed before it: the dialog's destructor disconnects
    // while the session still lives.
    ConnectionDialog dialog(owner, *settings);
    return dialog.Show();
}
