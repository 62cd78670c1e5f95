// The input of a project from a repository: the rows of the project's tables, selected by its
// key, and the whole resource table, through the passes of the import.
#include "database/project_transfer.h"

#include "core/res_message.h"
#include "database/import_passes.h"
#include "database/imex_key_lookup.h"
#include "database/imex_tables.h"
#include "database/repository_tables.h"
#include "database/text_import.h"
#include "model/code_structure.h"
#include "model/outline_convert.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/user/message_box.h"
#include "resource/resource_coded_outline.h"

namespace {

constexpr uint16_t kMergeId = 5093;
constexpr uint16_t kInputFailedId = 5102;
constexpr int16_t kProjectKey = 0;

// The rows of a project's tables: each table's query selects the project's rows (the resource
// table is read whole), one statement per table, committed when read.
class DatabaseRowSource final : public ImportRowSource {
public:
    DatabaseRowSource(ProjectTransfer& transfer, std::string projectKey)
        : transfer_(transfer), projectKey_(std::move(projectKey))
    {}
    int16_t ReadRows(int16_t table, ImexColumnList& columns, ImexRecord& tableTemplate,
                     const std::function<int16_t()>& perRow, bool onlyFirst) override;
    bool DatabaseMode() const override { return true; }
    // The project's row, by itself: 1 it is there, 0 it is not, -1 it could not be read.
    int16_t ProjectRowThere();

private:
    std::optional<DbCondition> ConditionOf(int16_t table) const;
    // The key text a row shows on the status line.
    void ShowRow(int16_t table, const ImexColumnList& columns);

    ProjectTransfer& transfer_;
    std::string projectKey_;
};

std::optional<DbCondition> DatabaseRowSource::ConditionOf(int16_t table) const
{
    if (table == imex_tables::Resource)
        return std::nullopt;
    return KeyCondition(kProjectKey, projectKey_, table == imex_tables::Project ? imex_kinds::Key : imex_kinds::ExtKey);
}

void DatabaseRowSource::ShowRow(int16_t table, const ImexColumnList& columns)
{
    if (!transfer_.status)
        return;
    const auto textOf = [&](int16_t id, uint16_t kind) {
        const int16_t index = FindColumn(&columns, id, kind);
        return index >= 0 ? columns[std::size_t(index)].ValueText() : std::string();
    };
    const ImexKeyField* taskKey = KeyFieldEntry(1);
    const ImexKeyField* resourceKey = KeyFieldEntry(2);
    if (table == imex_tables::Resource && resourceKey)
        transfer_.status(table, {}, textOf(resourceKey->fieldId, imex_kinds::Key));
    else if (table == imex_tables::Task && taskKey)
        transfer_.status(table, textOf(taskKey->fieldId, imex_kinds::Key), {});
    else if (table != imex_tables::Project && table != imex_tables::Calendar)
        transfer_.status(table, textOf(1, imex_kinds::ExtKey), {});
}

int16_t DatabaseRowSource::ReadRows(int16_t table, ImexColumnList& columns, ImexRecord&,
                                    const std::function<int16_t()>& perRow, bool onlyFirst)
{
    OdbcSession& session = transfer_.session;
    if (transfer_.status)
        transfer_.status(table, {}, {});
    if (!session.PushStatement())
        return text_import_status::OpenFailed;
    session.SetQuery(RepositoryTableName(transfer_.repository, table), &columns, ConditionOf(table));
    int16_t status = text_import_status::Ok;
    for (;;) {
        const int16_t fetched = session.Fetch(columns);
        if (fetched < 0)
            status = text_import_status::ReadFailed;
        if (fetched != 1)
            break;
        ShowRow(table, columns);
        status = perRow();
        if (status != text_import_status::Ok || onlyFirst)
            break;
    }
    // The input only reads: its commit ends the read transaction.
    if (!session.Commit() && status == text_import_status::Ok)
        status = text_import_status::ReadFailed;
    static_cast<void>(session.PopStatement());  // a failure to free it has been reported
    return status;
}

int16_t DatabaseRowSource::ProjectRowThere()
{
    ImexColumnList* columns = transfer_.lists.ColumnsOf(imex_tables::Project);
    if (!columns)
        return -1;
    OdbcSession& session = transfer_.session;
    if (!session.PushStatement())
        return -1;
    session.SetQuery(RepositoryTableName(transfer_.repository, imex_tables::Project), columns,
                     ConditionOf(imex_tables::Project));
    int16_t fetched = session.Fetch(*columns);
    if (!session.Commit())
        fetched = -1;
    static_cast<void>(session.PopStatement());  // a failure to free it has been reported
    return fetched;
}

// The project's WBS and OBS outlines and the resource table's RBS outline follow the codes
// just read.
void RebuildOutlinesFromCodes(Project& project)
{
    for (const CodeKind kind : {CodeKind::Wbs, CodeKind::Obs}) {
        if (const CodeStructure* structure = GetCodeStructure(kind)) {
            TaskCodedOutline outline(project, kind);
            DeriveOutlineFromCodes(outline, *structure);
        }
    }
    if (const CodeStructure* structure = GetCodeStructure(CodeKind::Rbs))
        if (const std::unique_ptr<CodedOutline> outline = MakeResourceCodedOutline())
            DeriveOutlineFromCodes(*outline, *structure);
}

void ReportInputFailure(int16_t status, const std::string& table)
{
    const uint16_t word = ImportStatusWordId(status, true);
    if (!word)
        return;  // the user stopped at a field error, which was shown
    const std::string wordText = LoadResText(word);
    ShowErrorArgs2(kInputFailedId, wordText.c_str(), table.c_str());
}

}  // namespace

TransferOutcome InputProjectFromDatabase(ProjectTransfer& transfer, const std::string& projectId, bool& created)
{
    created = false;
    ProjectList* projects = OpenProjects();
    const ImexKeyField* entry = KeyFieldEntry(kProjectKey);
    if (!projects || !entry)
        return TransferOutcome::Failed;
    Project* project = FindProjectByKey(entry->fieldId, projectId.c_str());
    if (project) {
        if (AskQuestionArg(kMergeId, projectId.c_str(), win::MB_YESNO) != win::IDYES)
            return TransferOutcome::Declined;
    }

    DatabaseRowSource source(transfer, projectId);
    const std::string projectTable = RepositoryTableName(transfer.repository, imex_tables::Project);
    const int16_t there = source.ProjectRowThere();
    if (there != 1) {
        ReportInputFailure(text_import_status::ReadFailed, projectTable);
        return TransferOutcome::Failed;
    }
    if (!project) {
        project = new Project();
        projects->Append(project);
        created = true;
    }
    projects->active = project;

    ImportPasses passes(transfer.lists, source);
    const int16_t status = passes.Run([](int16_t) { return true; });
    transfer.session.FreeAllStatements();
    if (status != text_import_status::Ok) {
        ReportInputFailure(status, RepositoryTableName(transfer.repository, passes.FailedTable()));
        return TransferOutcome::Failed;
    }
    RebuildOutlinesFromCodes(*project);
    if (transfer.status)
        transfer.status(imex_tables::None, {}, {});
    return TransferOutcome::Done;
}
