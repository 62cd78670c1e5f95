/*
 * Lets the user pick a catalog and a repository in a database and move projects between that
 * repository and the open projects. The constructor connects, then OpenCatalog finds the catalog
 * and goes on to OpenRepository, which fills the project list and decides which buttons work. The
 * two project lists share selectedId_, the id that the delete, input and output steps act on. The
 * names in use live in the settings, at index 0, as part of an edit that is committed or discarded
 * when the dialog ends. After any change of connection, catalog or repository, the later openings
 * must run again.
 */
#include "database/access_database_dialog.h"

#include "core/change_codes.h"
#include "core/res_message.h"
#include "database/connection_string.h"
#include "database/imex_fields_dialog.h"
#include "database/imex_settings.h"
#include "database/odbc_forwarding.h"
#include "database/project_transfer.h"
#include "database/repository_tables.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_fields.h"
#include "model/project_list.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <algorithm>

namespace ids = access_database_ids;

namespace {

constexpr uint16_t kCreateCatalogId = 5089;
constexpr uint16_t kDeleteRepositoryId = 5095;
constexpr uint16_t kDeleteProjectId = 5097;
constexpr uint16_t kCreateCatalogFailedId = 5098;
constexpr uint16_t kDeleteResourcesId = 5106;
constexpr uint16_t kExistenceUnknownId = 5110;
// Limits typing in both name fields and is applied again by Cut when a name is read back.
constexpr int16_t kNameChars = 20;

// The busy pointer over the dialog while a step runs.
class BusyWhile {
public:
    // Keeps what SetBusyPointer answered and hands it back at the end, so an inner BusyWhile does
    // not end the busy pointer of an outer one.
    explicit BusyWhile(Window* window) : window_(window), was_(WindowHelpers::SetBusyPointer(window, true)) {}
    ~BusyWhile() { WindowHelpers::SetBusyPointer(window_, was_); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    Window* window_;
    bool was_;
};

std::string Cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Compares the whole text, case included, and gives the first match, or -1 when there is none or
// the list is empty.
int16_t IndexOf(const BaseListBox& list, const std::string& text)
{
    for (int16_t i = 0; i < list.GetCount(); ++i)
        if (list.GetString(i) == text)
            return i;
    return -1;
}

}  // namespace

AccessDatabaseDialog::AccessDatabaseDialog(::Window* parent, ImexSettings& settings)
    : StandardDialog(parent, ids::Dialog), settings_(settings), lists_(true), catalogField_(this, ids::CatalogName),
      repositories_(this, ids::RepositoryName), repositoryProjects_(this, ids::RepositoryProjects),
      openProjects_(this, ids::OpenProjects)
{
    BusyWhile busy(this);
    EnableHelp(true);
    OpenOdbcSession();
    // Starts the edit that OK commits and Cancel discards, so it has to come before the default
    // catalog name is written.
    settings_.BeginRepositoryEdit();
    // An unset name and an empty one both get the default, so OpenCatalog has a name to fall back
    // on.
    if (!settings_.Catalog(0) || settings_.Catalog(0)->empty())
        settings_.Catalog(0) = std::string(kDefaultCatalogName);
    catalogField_.SetTextLimit(kNameChars);
    repositories_.SetTextLimit(kNameChars);
    catalogField_.SetText(PendingCatalog().c_str());
    repositories_.SetText(PendingRepository().c_str());
    // These four need an open repository, and three of them a chosen project as well; there is
    // neither yet.
    for (const uint16_t id : {ids::DeleteProject, ids::DeleteResources, ids::Input, ids::Output})
        Enable(id, false);

    settings_.RefreshTaskAndResourceLists();
    // On failure the lists stay unfilled, and canWork_ tells RunAccessDatabaseDialog not to show
    // the dialog.
    canWork_ = Connect();
    if (!canWork_) {
        EndDlg(0);
        return;
    }
    // The field was just filled with the pending name, so without force OpenCatalog would see no
    // change and return at once.
    OpenCatalog(true);
    FillProjectIdList();
}

// Makes the connection and then prepares the settings for it; used at the start and again after
// the Fields dialog. The settings are touched only when the type information has loaded.
bool AccessDatabaseDialog::Connect()
{
    if (!ConnectWithSettings(settings_.Connection(1), Handle(), settings_.LoginId(), DialogLoginPrompt()))
        return false;
    // Set before the type information is loaded, so that the destructor still disconnects when
    // that load fails.
    connected_ = true;
    if (!DbLoadTypeInfo())
        return false;
    settings_.SetKeyTableFromFieldLists();
    settings_.NameAllDatabaseItems();
    return true;
}

AccessDatabaseDialog::~AccessDatabaseDialog()
{
    // The catalog object was built on the session, so it goes before the connection ends.
    catalog_.reset();
    if (connected_)
        (void)DbDisconnect(true);
}

// An unset name reads as empty, so callers need to test only for an empty string.
std::string AccessDatabaseDialog::PendingCatalog() const { return settings_.Catalog(0).value_or(std::string()); }
std::string AccessDatabaseDialog::PendingRepository() const { return settings_.Repository(0).value_or(std::string()); }

void AccessDatabaseDialog::Enable(uint16_t id, bool enabled) { (void)win::EnableWindow(ControlHandle(id), enabled); }

void AccessDatabaseDialog::SetTransferStatus(int16_t tableCode, const std::string& task, const std::string& resource)
{
    (void)win::SetWindowText(ControlHandle(ids::Status), TransferStatusText(tableCode, task, resource).c_str());
}

void AccessDatabaseDialog::FillProjectIdList()
{
    openProjects_.Clear();
    ProjectList* projects = OpenProjects();
    for (Project* project = projects ? projects->first : nullptr; project; project = project->next) {
        char text[kFieldTextBuffer] = {};
        project->FieldText(ProjectField::ProjectId, text, 0);
        // A project whose id is empty or all spaces is left out, because the transfer steps find a
        // project by its id.
        if (std::string(text).find_first_not_of(' ') != std::string::npos)
            openProjects_.AddString(text);
    }
}

// Settles which catalog is in use and then opens the repository in it. Without force an unchanged
// name does nothing. A new name must pass AcceptRepositoryName, and the user may have a missing
// catalog created; if it still does not exist, the pending catalog is tried instead. When that one
// is not there either, catalog_ stays null and OpenRepository turns the repository controls off.
void AccessDatabaseDialog::OpenCatalog(bool force)
{
    OdbcSession* session = GetOdbcSession();
    if (!session)
        return;
    std::string name = Cut(catalogField_.GetText(), kNameChars);
    if (!force && name == PendingCatalog())
        return;
    // The combo box's list goes; its text stays.
    const std::string repositoryText = repositories_.GetText();
    repositories_.Clear();
    repositories_.SetText(repositoryText.c_str());
    if (name.empty())
        name = PendingCatalog();
    // Dropped before the new name is examined, so each path below that finds no catalog ends with
    // a null catalog_.
    catalog_.reset();
    // A name that cannot be one keeps the catalog in use.
    if (!AcceptRepositoryName(name, CatalogNameLimit(*session)))
        name = PendingCatalog();
    // Tested again because name may now be the pending one, which has not been through the check
    // above.
    if (IsRepositoryIdentifier(name, CatalogNameLimit(*session))) {
        RepositoryCatalog candidate(*session, name);
        TableState state = candidate.Exists();
        if (state == TableState::Absent &&
            AskQuestionArg(kCreateCatalogId, name.c_str(), win::MB_YESNO) == win::IDYES) {
            if (candidate.Create())
                state = TableState::Exists;
            else
                ShowErrorArg(kCreateCatalogFailedId, name.c_str());
        } else if (state == TableState::Error) {
            ShowErrorArg(kExistenceUnknownId, name.c_str());
        }
        // With catalog A in use, typing B and answering No leaves B absent, so A is looked up once
        // more and opened again. If the failing name is the pending one, there is nothing else to
        // try.
        if (state != TableState::Exists && name != PendingCatalog()) {
            // Nothing made: the catalog in use stays, when it is there.
            name = PendingCatalog();
            state = IsRepositoryIdentifier(name, CatalogNameLimit(*session))
                        ? RepositoryCatalog(*session, name).Exists()
                        : TableState::Absent;
        }
        if (state == TableState::Exists)
            catalog_ = std::make_unique<RepositoryCatalog>(*session, name);
    }
    catalogField_.SetText(catalog_ ? catalog_->Name().c_str() : PendingCatalog().c_str());
    if (catalog_) {
        // The pending name changes only here, after a catalog has been opened; until then it is
        // the fallback for the steps above.
        settings_.Catalog(0) = catalog_->Name();
        for (const std::string& repository : catalog_->Names().value_or(std::vector<std::string>()))
            repositories_.AddString(repository.c_str());
    }
    // Forced because the same repository name has to be looked up afresh in this catalog, and the
    // controls must be reset even when there is none.
    OpenRepository(true);
}

// Returns the dialog to the state of no open repository. The id is cleared together with the list
// selections, so no button can act on a project of the former repository. The catalog and the
// pending names are left alone.
void AccessDatabaseDialog::ClearRepositoryState()
{
    repositoryProjects_.Clear();
    openProjects_.ChangeSelection(-1);
    selectedId_.clear();
    repositoryOpen_ = false;
    resourcesExist_ = false;
    for (const uint16_t id : {ids::DeleteProject, ids::DeleteResources, ids::Input, ids::Output})
        Enable(id, false);
}

void AccessDatabaseDialog::RefreshResourcesState()
{
    OdbcSession* session = GetOdbcSession();
    // The order of the tests matters: the tables are queried only with a session and an open
    // repository. Only the answer 1 counts as yes.
    resourcesExist_ =
        session && repositoryOpen_ && RepositoryHoldsResources(*session, lists_, PendingRepository()) == 1;
    // Resources can be deleted only when no project is left in the repository's list.
    Enable(ids::DeleteResources, resourcesExist_ && repositoryProjects_.GetCount() == 0);
}

// Looks up the repository named in the combo box and sets the lists and buttons by what it finds.
// Without force an unchanged name returns before anything is cleared, so the current selection
// survives.
void AccessDatabaseDialog::OpenRepository(bool force)
{
    OdbcSession* session = GetOdbcSession();
    if (!session)
        return;
    std::string name = Cut(repositories_.GetText(), kNameChars);
    if (!force && name == PendingRepository())
        return;
    ClearRepositoryState();
    if (!name.empty() && !AcceptRepositoryName(name, RepositoryNameLimit(*session)))
        name.clear();
    // Stored before the lookup, because creating and deleting read the name from the settings. A
    // rejected name is stored as empty, which ends the opening just below.
    settings_.Repository(0) = name;
    repositories_.SetText(name.c_str());
    // The label of the project list goes with the delete button, since both make sense only for a
    // repository that the catalog names.
    const auto showRepositoryControls = [&](bool create, bool remove) {
        Enable(ids::CreateRepository, create);
        Enable(ids::DeleteRepository, remove);
        Enable(ids::RepositoryProjectsLabel, remove);
    };
    if (!catalog_ || name.empty()) {
        showRepositoryControls(false, false);
        return;
    }
    // The leading colons call the free function; without them the name would mean this method.
    switch (::OpenRepository(*session, lists_, *catalog_, name)) {
    case RepositoryOpening::Open:
        repositoryOpen_ = true;
        showRepositoryControls(false, true);
        for (const std::string& id : RepositoryProjectIds(*session, lists_, name).value_or(std::vector<std::string>()))
            repositoryProjects_.AddString(id.c_str());
        RefreshResourcesState();
        break;
    // The name stays pending, so that CreateRepositoryNow can use it.
    case RepositoryOpening::NotInCatalog:
        showRepositoryControls(true, false);
        break;
    // The name is gone from the catalog, so it also leaves the combo box and the settings, and
    // neither creating nor deleting is offered.
    case RepositoryOpening::Removed:
        if (const int16_t at = IndexOf(repositories_, name); at >= 0)
            repositories_.DeleteString(at);
        settings_.Repository(0) = std::string();
        repositories_.SetText("");
        showRepositoryControls(false, false);
        break;
    case RepositoryOpening::Unusable:
        // The catalog names it: it can be deleted, not made again.
        showRepositoryControls(false, true);
        break;
    // What the database holds is not known here, so neither creating nor deleting is offered.
    case RepositoryOpening::Error:
        showRepositoryControls(false, false);
        break;
    }
}

// Makes the pending repository in the open catalog. The button goes off whatever the result; a
// later opening that does not find the name in the catalog turns it on again.
void AccessDatabaseDialog::CreateRepositoryNow()
{
    OdbcSession* session = GetOdbcSession();
    if (!session || !catalog_)
        return;
    const std::string name = PendingRepository();
    BusyWhile busy(this);
    const RepositoryCreation made = ::CreateRepository(*session, lists_, *catalog_, name);
    Enable(ids::CreateRepository, false);
    if (made != RepositoryCreation::Created)
        return;
    repositories_.AddString(name.c_str());
    // Forced, as the name equals the pending one; this opening also turns on the delete button and
    // the project list.
    OpenRepository(true);
}

// Drops the tables of the pending repository and opens the name again to bring the catalog and the
// controls into line. The user is asked only when resources or projects are known to be in it.
void AccessDatabaseDialog::DeleteRepositoryNow()
{
    OdbcSession* session = GetOdbcSession();
    const std::string name = PendingRepository();
    if (!session || name.empty())
        return;
    if ((resourcesExist_ || repositoryProjects_.GetCount() > 0) &&
        AskQuestionArg(kDeleteRepositoryId, name.c_str(), win::MB_YESNO) != win::IDYES)
        return;
    {
        // The inner block ends the busy pointer before the repository is opened again.
        BusyWhile busy(this);
        DropRepositoryTables(*session, name);
    }
    // The tables gone, the opening removes the catalog's row.
    OpenRepository(true);
}

void AccessDatabaseDialog::DeleteProjectNow()
{
    OdbcSession* session = GetOdbcSession();
    if (!session || selectedId_.empty() ||
        AskQuestionArg(kDeleteProjectId, selectedId_.c_str(), win::MB_YESNO) != win::IDYES)
        return;
    {
        BusyWhile busy(this);
        // The id leaves the list only when the deletion succeeded; the selection is cleared in
        // either case, so the next step needs a new choice.
        if (DeleteProjectFromRepository(*session, PendingRepository(), selectedId_)) {
            if (const int16_t at = IndexOf(repositoryProjects_, selectedId_); at >= 0)
                repositoryProjects_.DeleteString(at);
        }
    }
    repositoryProjects_.ChangeSelection(-1);
    openProjects_.ChangeSelection(-1);
    selectedId_.clear();
    for (const uint16_t id : {ids::DeleteProject, ids::Input, ids::Output})
        Enable(id, false);
    // Taking out the last project can make the resources deletable. The stored resourcesExist_ is
    // used, without another query.
    Enable(ids::DeleteResources, resourcesExist_ && repositoryProjects_.GetCount() == 0);
}

// The button is enabled only while the project list is empty and resources exist, so no project in
// that list is affected.
void AccessDatabaseDialog::DeleteResourcesNow()
{
    OdbcSession* session = GetOdbcSession();
    if (!session || AskQuestion(kDeleteResourcesId, win::MB_YESNO) != win::IDYES)
        return;
    BusyWhile busy(this);
    if (DeleteResourcesFromRepository(*session, PendingRepository())) {
        resourcesExist_ = false;
        Enable(ids::DeleteResources, false);
    }
}

// Reads the chosen project from the repository into the open projects. A declined transfer ends
// here without any notice to the views; any other outcome, failure included, goes on to
// FinishEdit.
void AccessDatabaseDialog::InputNow()
{
    OdbcSession* session = GetOdbcSession();
    if (!session || !repositoryOpen_ || selectedId_.empty())
        return;
    TransferOutcome outcome;
    bool created = false;
    {
        // The block ends the busy pointer and the transfer before the lists are refilled and the
        // edit is finished.
        BusyWhile busy(this);
        ProjectTransfer transfer{*session, lists_, PendingRepository(),
                                 [this](int16_t table, const std::string& task, const std::string& resource) {
                                     SetTransferStatus(table, task, resource);
                                 }};
        outcome = InputProjectFromDatabase(transfer, selectedId_, created);
    }
    if (outcome == TransferOutcome::Declined)
        return;
    // The list of open projects is rebuilt only when the transfer made a new one, since only then
    // is an id missing from it.
    if (created)
        FillProjectIdList();
    // What was read stays, also after a failure: the views show it with the schedule made
    // on the resources read.
    ProjectList* projects = OpenProjects();
    (void)FinishEdit({.sender = this,
                      .code = change_codes::kProjectAdded,
                      .edited = projects ? projects->active : nullptr,
                      .schedule = EditSchedule::EveryProjectWhole});
}

void AccessDatabaseDialog::OutputNow()
{
    OdbcSession* session = GetOdbcSession();
    if (!session || !repositoryOpen_ || selectedId_.empty())
        return;
    BusyWhile busy(this);
    // Looked up before the transfer, which is told whether the id is already stored. The same
    // answer keeps the id from being listed twice afterwards.
    const bool inRepository = IndexOf(repositoryProjects_, selectedId_) >= 0;
    ProjectTransfer transfer{*session, lists_, PendingRepository(),
                             [this](int16_t table, const std::string& task, const std::string& resource) {
                                 SetTransferStatus(table, task, resource);
                             }};
    if (OutputProjectToDatabase(transfer, selectedId_, inRepository) == TransferOutcome::Done && !inRepository)
        repositoryProjects_.AddString(selectedId_.c_str());
    // Done after any outcome, so the resource state is read from the database and not assumed.
    RefreshResourcesState();
}

void AccessDatabaseDialog::EditFieldsNow()
{
    // The Fields dialog makes its own connection and ends it: this one is ended first and
    // made again after, and the repository is read again over it.
    if (connected_)
        (void)DbDisconnect(true);
    // Cleared at once, so that a failing Connect does not leave the destructor ending a connection
    // that is already closed.
    connected_ = false;
    settings_.SetMode(1);
    {
        ImexFieldsDialog fields(this, settings_);
        if (fields.CanWork())
            static_cast<void>(fields.Show());  // its OK keeps the lists, Cancel the old ones
    }
    // Set again because the Fields dialog works on the same settings object.
    settings_.SetMode(1);
    // Without a connection the dialog stays open, but each button that needs the database is
    // turned off and the catalog is dropped. OK and Cancel still work on the settings.
    if (!Connect()) {
        for (const uint16_t id : {ids::CreateRepository, ids::DeleteRepository, ids::DeleteProject,
                                  ids::DeleteResources, ids::Input, ids::Output})
            Enable(id, false);
        catalog_.reset();
        return;
    }
    // Forced, since the names are unchanged but everything has to be read over the new connection.
    OpenCatalog(true);
}

// Makes a stored project the current choice. The selection in the other list is removed, so
// selectedId_ has one source at a time and the buttons fit it: a stored project can be deleted or
// read in, but not written out.
void AccessDatabaseDialog::ChooseRepositoryProject()
{
    const int16_t chosen = repositoryProjects_.GetSelection();
    if (chosen < 0)
        return;
    selectedId_ = repositoryProjects_.GetString(chosen);
    openProjects_.ChangeSelection(-1);
    Enable(ids::DeleteProject, true);
    Enable(ids::Output, false);
    Enable(ids::Input, repositoryOpen_);
}

// The counterpart for an open project: it can only be written out, and only while a repository is
// open.
void AccessDatabaseDialog::ChooseOpenProject()
{
    const int16_t chosen = openProjects_.GetSelection();
    if (chosen < 0)
        return;
    selectedId_ = openProjects_.GetString(chosen);
    repositoryProjects_.ChangeSelection(-1);
    Enable(ids::DeleteProject, false);
    Enable(ids::Input, false);
    Enable(ids::Output, repositoryOpen_);
}

// Sends each button to its step. The database steps run at once and do not wait for OK, which only
// commits the settings edit.
long AccessDatabaseDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::CreateRepository:
        CreateRepositoryNow();
        break;
    case ids::DeleteRepository:
        DeleteRepositoryNow();
        break;
    case ids::DeleteProject:
        DeleteProjectNow();
        break;
    case ids::DeleteResources:
        DeleteResourcesNow();
        break;
    case ids::Input:
        InputNow();
        break;
    case ids::Output:
        OutputNow();
        break;
    case ids::Fields:
        EditFieldsNow();
        break;
    // Not forced, so pressing the button with an unchanged name does nothing.
    case ids::Accept: {
        BusyWhile busy(this);
        OpenRepository(false);
        break;
    }
    case win::IDOK:
        // OK ends the dialog with 1 and Cancel with 2, apart from the 0 the constructor uses when
        // it cannot connect.
        settings_.CommitRepositoryEdit();
        GetGeneralSettings().preferencesSaved = 0;
        EndDlg(1);
        break;
    case win::IDCANCEL:
        settings_.DiscardRepositoryEdit();
        EndDlg(2);
        break;
    case ids::HelpButton:
        return HelpRequest(event);
    default:
        break;
    }
    return 0;
}

long AccessDatabaseDialog::ListBoxSel(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::RepositoryName: {
        const int16_t chosen = repositories_.GetSelection();
        // The chosen entry is copied into the edit part first, because OpenRepository reads the
        // name from there and the system may not have updated it yet. With no selection the typed
        // text is used.
        if (chosen >= 0)
            repositories_.SetText(repositories_.GetString(chosen).c_str());
        BusyWhile busy(this);
        OpenRepository(false);
        break;
    }
    case ids::RepositoryProjects:
        ChooseRepositoryProject();
        break;
    case ids::OpenProjects:
        ChooseOpenProject();
        break;
    default:
        break;
    }
    return 0;
}

// Takes a new catalog name when the user leaves the field, not at each key. The base class sees
// the event first. Leaving the field unchanged costs no query, since OpenCatalog without force
// returns when the name is the pending one.
long AccessDatabaseDialog::EditFocusChg(const ControlEvt& event)
{
    StandardDialog::EditFocusChg(event);
    if (event.GetControlID() == ids::CatalogName && !event.isFocusGained())
        OpenCatalog(false);
    return 0;
}

long AccessDatabaseDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

// Gives 0 when there are no settings or the constructor could not connect; otherwise it passes on
// what Show answers.
int16_t RunAccessDatabaseDialog(::Window* owner)
{
    ImexSettings* settings = GetImexSettings();
    if (!settings)
        return 0;
    AccessDatabaseDialog dialog(owner, *settings);
    if (!dialog.CanWork())
        return 0;
    return dialog.Show();
}
