// The output of a project to a repository: its project row, the calendars of the calendar
// library, the resources of the resource table (updated where the repository has them, else
// added), and the project's tasks, assignments, distributions and links, in one transaction.
#include "database/project_transfer.h"

#include "calendar/calendar_library.h"
#include "core/res_message.h"
#include "core/string.h"
#include "database/calendar_row_adapter.h"
#include "database/column_names.h"
#include "database/distribution_row_adapter.h"
#include "database/imex_key_lookup.h"
#include "database/imex_record.h"
#include "database/imex_tables.h"
#include "database/repository.h"
#include "database/repository_tables.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_fields.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

namespace {

constexpr uint16_t kOverwriteId = 5091;
// Report combines these: 5099 or 5100 is loaded as text and put into message 5101, and 2692 goes
// into 5103 in the same way, each followed by the table's name.
constexpr uint16_t kStatementForId = 5099;
constexpr uint16_t kPutRowToId = 5100;
constexpr uint16_t kOutputFailedId = 5101;
constexpr uint16_t kDeleteFromId = 2692;
constexpr uint16_t kDeleteFailedId = 5103;
constexpr uint16_t kProjectNotFoundId = 5104;
constexpr uint16_t kKeyTooLongId = 5111;
// Counted from TableWords like the table names themselves; TransferStatusText puts this word after
// the name of the table.
constexpr uint16_t kTableSuffixWord = imex_words::TableWords + 7;

// These numbers serve twice: as the index handed to KeyFieldEntry and KeyFieldText, and as the id
// by which Column finds the matching ExtKey column. Changing one changes both lookups.
constexpr int16_t kProjectKey = 0;
constexpr int16_t kTaskKey = 1;
constexpr int16_t kResourceKey = 2;
constexpr int16_t kPredecessorKey = 3;

// Where a failure happened, for its message.
enum class Stage { None, Statement, Row };

// Writes one project, table by table, through the statements of the session. The column lists in
// transfer_ are the shared row buffer: a step puts values into a table's list, then the session
// executes with that list. WriteProject has to run before the other steps because it sets
// projectKey_, which SetProjectColumn copies into their rows. The class neither commits nor rolls
// back: its caller does that once DeleteOld and WriteAll have answered, and calls Report when one
// of them failed.
class ProjectOutput {
public:
    ProjectOutput(ProjectTransfer& transfer, Project& project) : transfer_(transfer), project_(project) {}
    // The tables in order; false at the first failure, which Report tells.
    bool WriteAll();
    // Deletes the project's old rows in the transaction the output then writes in.
    bool DeleteOld(const std::string& projectKey);
    void Report() const;

private:
    // A table written with one prepared insert: rows is called with the insert ready and
    // answers false when a row could not be written.
    template <class Rows>
    bool WriteTable(int16_t tableCode, Rows&& rows);
    // Fills the columns from the record and inserts the row.
    bool PutRow(int16_t tableCode, ImexRecord& presenter);
    bool Execute(int16_t tableCode, const std::string* keyValue = nullptr);
    ImexColumnList* Columns(int16_t tableCode) { return transfer_.lists.ColumnsOf(tableCode); }
    int16_t Column(int16_t tableCode, int16_t id, uint16_t kind) { return FindColumn(Columns(tableCode), id, kind); }
    void SetProjectColumn(int16_t tableCode);
    void Show(int16_t tableCode, const std::string& task = {}, const std::string& resource = {});
    bool Fail(Stage stage);

    bool WriteProject();
    bool WriteCalendars();
    bool WriteResources();
    bool WriteTasks();
    bool WriteAssignments();
    bool WriteDistributions();
    bool WriteLinks();

    ProjectTransfer& transfer_;
    Project& project_;
    // Empty until WriteProject sets it.
    std::string projectKey_;
    // The table Report names; WriteTable and WriteResources set it before they use the session.
    std::string table_;
    Stage stage_ = Stage::None;
    // True while DeleteOld runs and after it has failed; Report then ignores stage_.
    bool deleting_ = false;
    // Set when a step has shown its own message, so that Report adds no second one.
    bool reported_ = false;
};

// Order 0 here has to match the NextInOrder(0) of the loops that start from this task, or a walk
// would begin in one order and go on in another.
Task* FirstTask(Project& project) { return project.FirstTaskInOrder(0); }

void ProjectOutput::Show(int16_t tableCode, const std::string& task, const std::string& resource)
{
    if (transfer_.status)
        transfer_.status(tableCode, task, resource);
}

// Answers false so that a step can record the stage and leave in a single return; behind an || it
// records only when the step has failed.
bool ProjectOutput::Fail(Stage stage)
{
    stage_ = stage;
    return false;
}

void ProjectOutput::SetProjectColumn(int16_t tableCode)
{
    SetColumnValue(Columns(tableCode), Column(tableCode, kProjectKey, imex_kinds::ExtKey), projectKey_);
}

bool ProjectOutput::Execute(int16_t tableCode, const std::string* keyValue)
{
    ImexColumnList* columns = Columns(tableCode);
    // A negative answer is a failure, while zero still passes here. WriteResources calls the
    // session directly because it must tell zero updated rows from some.
    return columns && transfer_.session.Execute(*columns, keyValue) >= 0;
}

// Callers put the ExtKey values into the list before this call, so the code counts on FillColumns
// leaving those columns as they are.
bool ProjectOutput::PutRow(int16_t tableCode, ImexRecord& presenter)
{
    ImexColumnList* columns = Columns(tableCode);
    if (!columns)
        return false;
    transfer_.lists.FillColumns(*columns, presenter);
    return Execute(tableCode);
}

template <class Rows>
bool ProjectOutput::WriteTable(int16_t tableCode, Rows&& rows)
{
    table_ = RepositoryTableName(transfer_.repository, tableCode);
    Show(tableCode);
    ImexColumnList* columns = Columns(tableCode);
    if (!columns)
        return Fail(Stage::Row);
    // Done once per table: the project key stays in the list while the rows change other columns.
    SetProjectColumn(tableCode);
    if (!transfer_.session.PushStatement())
        return Fail(Stage::Statement);
    // The rows callback runs only when the insert could be prepared, and the statement is popped
    // whether or not the rows were written.
    const bool written = transfer_.session.PrepareInsert(table_, *columns) && rows();
    // Popping frees the statement; its failure has been reported and writes nothing.
    static_cast<void>(transfer_.session.PopStatement());
    return written || Fail(Stage::Row);
}

bool ProjectOutput::DeleteOld(const std::string& projectKey)
{
    // Stays set on the early return below, which is how Report knows to use the delete messages.
    // It is cleared on success so that a later failure in WriteAll is told as an output failure.
    deleting_ = true;
    if (!DeleteProjectRows(transfer_.session, transfer_.repository, projectKey, table_))
        return Fail(Stage::Row);
    deleting_ = false;
    return true;
}

bool ProjectOutput::WriteProject()
{
    ImexColumnList* columns = Columns(imex_tables::Project);
    const ImexKeyField* entry = KeyFieldEntry(kProjectKey);
    if (!columns || !entry)
        return Fail(Stage::Row);
    // The key the project's rows carry in every table is the key column's value as it is
    // written: its id unchanged, never without its quote characters.
    ImexRecord presenter(&project_);
    transfer_.lists.FillColumns(*columns, presenter);
    const int16_t key = Column(imex_tables::Project, entry->fieldId, imex_kinds::Key);
    projectKey_ = KeyFieldText(&project_, kProjectKey);
    // A key cut to fit its column would name another project, or none: it is refused.
    if (key >= 0 && projectKey_.size() > (*columns)[std::size_t(key)].width) {
        // A width of 10 admits a key of 10 characters and refuses one of 11. The old rows may
        // already be deleted at this point; the caller's rollback brings them back.
        ShowErrorArgs2(kKeyTooLongId, projectKey_.c_str(), std::to_string((*columns)[std::size_t(key)].width).c_str());
        reported_ = true;
        return Fail(Stage::Row);
    }
    // The columns were filled above, so the single row needs Execute alone and not PutRow.
    return WriteTable(imex_tables::Project, [&] { return Execute(imex_tables::Project); });
}

bool ProjectOutput::WriteCalendars()
{
    return WriteTable(imex_tables::Calendar, [&] {
        // Without a registered library the loop adds no rows, and that is no failure.
        CalendarLibrary* library = RegisteredCalendarLibrary();
        for (int32_t i = 0; library && i < library->Count(); ++i) {
            CalendarRowAdapter adapter(library->At(i));
            ImexRecord presenter(&adapter);
            // One calendar can give several rows. The presenter stays on the same adapter, so
            // NextRow has to come before each PutRow, the first one included.
            while (adapter.NextRow())
                if (!PutRow(imex_tables::Calendar, presenter))
                    return false;
        }
        return true;
    });
}

bool ProjectOutput::WriteResources()
{
    table_ = RepositoryTableName(transfer_.repository, imex_tables::Resource);
    Show(imex_tables::Resource);
    ImexColumnList* columns = Columns(imex_tables::Resource);
    const ImexKeyField* entry = KeyFieldEntry(kResourceKey);
    if (!columns || !entry)
        return Fail(Stage::Row);
    const int16_t key = Column(imex_tables::Resource, entry->fieldId, imex_kinds::Key);
    // Without its key column an update would name no row, or every one.
    if (key < 0)
        return Fail(Stage::Row);
    OdbcSession& session = transfer_.session;
    // Two statements: the update of a resource the repository has, below it the insert of one
    // it has not.
    if (!session.PushStatement() || !session.PushStatement())
        return Fail(Stage::Statement);
    bool written = session.PrepareInsert(table_, *columns);
    // The insert was prepared on the statement pushed last. Stepping back makes the first one
    // current for the update, and the loop below expects to find it current for each resource.
    session.PreviousStatement();
    written = written && session.PrepareUpdate(table_, *columns, key);
    ResourceTable* table = ResourceTable::Global();
    for (Resource* resource = table ? table->FirstInList() : nullptr; written && resource;
         resource = resource->NextInList()) {
        ImexRecord presenter(resource);
        transfer_.lists.FillColumns(*columns, presenter);
        // Taken from the filled column and not from the resource, so that the update looks for the
        // same text an insert would store.
        const std::string keyValue = (*columns)[std::size_t(key)].ValueText();
        Show(imex_tables::Resource, {}, keyValue);
        const int32_t updated = session.Execute(*columns, &keyValue);
        if (updated < 0) {
            written = false;
        } else if (updated == 0) {
            // Zero updated rows means the repository lacks this resource. The insert runs on the
            // columns already filled, then the update becomes current again; without that step
            // back, the next resource's update would run on the insert statement.
            session.NextStatement();
            written = session.Execute(*columns, nullptr) >= 0;
            session.PreviousStatement();
        }
    }
    // Releases both statements in one call, after success and failure alike.
    session.FreeAllStatements();
    return written || Fail(Stage::Row);
}

bool ProjectOutput::WriteTasks()
{
    return WriteTable(imex_tables::Task, [&] {
        const ImexKeyField* entry = KeyFieldEntry(kTaskKey);
        // The key is used for the status text alone: with -1 the tasks are still written, only
        // shown without a key.
        const int16_t key = entry ? Column(imex_tables::Task, entry->fieldId, imex_kinds::Key) : int16_t(-1);
        // Can be dereferenced because WriteTable has already returned if this list is null.
        ImexColumnList& columns = *Columns(imex_tables::Task);
        for (Task* task = FirstTask(project_); task; task = task->NextInOrder(0)) {
            ImexRecord presenter(task);
            transfer_.lists.FillColumns(columns, presenter);
            Show(imex_tables::Task, key >= 0 ? columns[std::size_t(key)].ValueText() : std::string());
            if (!Execute(imex_tables::Task))
                return false;
        }
        return true;
    });
}

bool ProjectOutput::WriteAssignments()
{
    const int16_t taskColumn = Column(imex_tables::Assignment, kTaskKey, imex_kinds::ExtKey);
    const int16_t resourceColumn = Column(imex_tables::Assignment, kResourceKey, imex_kinds::ExtKey);
    return WriteTable(imex_tables::Assignment, [&] {
        ImexColumnList* columns = Columns(imex_tables::Assignment);
        for (Task* task = FirstTask(project_); task; task = task->NextInOrder(0)) {
            const std::string taskKey = KeyFieldText(task, kTaskKey);
            // Set once per task and kept for all its assignments; only the resource key changes in
            // the inner loop.
            SetColumnValue(columns, taskColumn, taskKey);
            Show(imex_tables::Assignment, taskKey);
            // A task without real assignments adds no row to this table.
            for (TaskAssignment* a = task->FirstRealAssignment(); a; a = a->nextAssignment) {
                SetColumnValue(columns, resourceColumn,
                               KeyFieldText(const_cast<DataRecord*>(a->AssignedResource()), kResourceKey));
                ImexRecord presenter(a);
                if (!PutRow(imex_tables::Assignment, presenter))
                    return false;
            }
        }
        return true;
    });
}

bool ProjectOutput::WriteDistributions()
{
    const int16_t taskColumn = Column(imex_tables::Distribution, kTaskKey, imex_kinds::ExtKey);
    const int16_t resourceColumn = Column(imex_tables::Distribution, kResourceKey, imex_kinds::ExtKey);
    const std::string noResource = transfer_.lists.NoResourceMarker();
    return WriteTable(imex_tables::Distribution, [&] {
        ImexColumnList* columns = Columns(imex_tables::Distribution);
        for (Task* task = FirstTask(project_); task; task = task->NextInOrder(0)) {
            const std::string taskKey = KeyFieldText(task, kTaskKey);
            SetColumnValue(columns, taskColumn, taskKey);
            Show(imex_tables::Distribution, taskKey);
            // Starts at the task's own assignment, unlike WriteAssignments, so a task without
            // resources can have distribution rows too. With two further assignments in the chain
            // the loop runs three times: first with the marker for no resource, then with each
            // resource's key.
            for (TaskAssignment* a = &task->ownAssignment; a; a = a->nextAssignment) {
                const bool own = a == &task->ownAssignment;
                SetColumnValue(columns, resourceColumn,
                               own ? noResource
                                   : KeyFieldText(const_cast<DataRecord*>(a->AssignedResource()), kResourceKey));
                // The own assignment is passed as null, in step with the marker put into the
                // resource column above.
                DistributionRowAdapter adapter(task, own ? nullptr : a, true);
                ImexRecord presenter(&adapter);
                while (adapter.NextRow())
                    if (!PutRow(imex_tables::Distribution, presenter))
                        return false;
            }
        }
        return true;
    });
}

bool ProjectOutput::WriteLinks()
{
    const int16_t taskColumn = Column(imex_tables::Link, kTaskKey, imex_kinds::ExtKey);
    const int16_t predecessorColumn = Column(imex_tables::Link, kPredecessorKey, imex_kinds::ExtKey);
    return WriteTable(imex_tables::Link, [&] {
        ImexColumnList* columns = Columns(imex_tables::Link);
        for (Task* task = FirstTask(project_); task; task = task->NextInOrder(0)) {
            const std::string taskKey = KeyFieldText(task, kTaskKey);
            SetColumnValue(columns, taskColumn, taskKey);
            Show(imex_tables::Link, taskKey);
            // Links are reached from their successor only, so each is written once. Where A
            // precedes B, the row is written while B is the task: B goes into the task column and
            // A into the predecessor column.
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
                SetColumnValue(columns, predecessorColumn, KeyFieldText(link->predecessor, kPredecessorKey));
                ImexRecord presenter(link);
                if (!PutRow(imex_tables::Link, presenter))
                    return false;
            }
        }
        return true;
    });
}

bool ProjectOutput::WriteAll()
{
    // The chain stops at the first step that answers false, which leaves stage_ and table_ as that
    // step set them for Report.
    return WriteProject() && WriteCalendars() && WriteResources() && WriteTasks() && WriteAssignments() &&
           WriteDistributions() && WriteLinks();
}

void ProjectOutput::Report() const
{
    if (reported_)
        return;
    // The delete is asked about first because DeleteOld records Stage::Row as well. That stage
    // also covers a missing column list and an insert or update that could not be prepared, not
    // just a refused row.
    const std::string word = LoadResText(deleting_                    ? kDeleteFromId
                                         : stage_ == Stage::Statement ? kStatementForId
                                                                      : kPutRowToId);
    ShowErrorArgs2(deleting_ ? kDeleteFailedId : kOutputFailedId, word.c_str(), table_.c_str());
}

}  // namespace

std::string TransferStatusText(int16_t tableCode, const std::string& task, const std::string& resource)
{
    // Keeps the word index below within the table names; any other code gives an empty text.
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last)
        return std::string();
    // The words lie in the order of the table codes: First takes the word at TableWords, the next
    // code the one after it.
    std::string text =
        ImexKeyword(imex_words::TableWords + tableCode - imex_tables::First) + ImexKeyword(kTableSuffixWord);
    if (!task.empty())
        text += " Task " + task;
    if (!resource.empty())
        text += " Resource " + resource;
    // Cuts the end of an overlong line, so a long resource key is shortened before the table name
    // is.
    return text.substr(0, 255);
}

Project* FindOpenProjectById(const std::string& projectId)
{
    ProjectList* projects = OpenProjects();
    for (Project* project = projects ? projects->first : nullptr; project; project = project->next) {
        char text[kFieldTextBuffer] = {};
        project->FieldText(ProjectField::ProjectId, text, 0);
        // Case is ignored, so "plan1" finds a project called "PLAN1"; if several match, the first
        // in the list is taken.
        if (CompareNoCase(text, projectId.c_str()) == 0)
            return project;
    }
    return nullptr;
}

TransferOutcome OutputProjectToDatabase(ProjectTransfer& transfer, const std::string& projectId, bool inRepository)
{
    // The check works on a copy: the search and the overwrite question below use projectId as it
    // was given.
    std::string id = projectId;
    if (!StripTextLiterals(id, transfer.session))
        return TransferOutcome::Declined;
    Project* project = FindOpenProjectById(projectId);
    if (!project) {
        ShowError(kProjectNotFoundId);
        return TransferOutcome::NotFound;
    }
    // Asked before anything is deleted, so a refusal leaves the repository untouched and needs no
    // rollback.
    if (inRepository && AskQuestionArg(kOverwriteId, projectId.c_str(), win::MB_YESNO) != win::IDYES)
        return TransferOutcome::Declined;
    ProjectOutput output(transfer, *project);
    // The old rows go in the transaction the new ones are written in: a failure keeps them.
    const bool written = (!inRepository || output.DeleteOld(KeyFieldText(project, kProjectKey))) && output.WriteAll();
    // Commit is tried only when everything was written; a failed commit goes on to the rollback
    // below.
    if (written && transfer.session.Commit()) {
        if (transfer.status)
            transfer.status(imex_tables::None, {}, {});
        return TransferOutcome::Done;
    }
    static_cast<void>(transfer.session.Rollback());  // a failed rollback has been reported
    // After a failed commit Report has nothing to tell: stage_ is still None and table_ merely
    // names the last table written.
    if (!written)
        output.Report();
    return TransferOutcome::Failed;
}
