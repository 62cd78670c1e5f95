#include "database/text_import.h"

#include "calendar/date_text.h"
#include "core/res_message.h"
#include "core/string.h"
#include "database/calendar_row_adapter.h"
#include "database/deferred_schedule.h"
#include "database/distribution_row_adapter.h"
#include "database/imex_key_lookup.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database/import_task_keys.h"
#include "database/imex_tables.h"
#include "database/remain_start_list.h"
#include "database/table_file_reader.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <optional>

namespace {

constexpr uint16_t kDataMismatchId = 5008;
constexpr uint16_t kInputFailedId = 5014;
constexpr uint16_t kDatabaseInputErrorId = 5024;
constexpr uint16_t kTextInputErrorId = 5025;
constexpr uint16_t kTextLineInputErrorId = 5026;

// The word of S5014 for a status; 0 for a status that shows nothing.
uint16_t StatusWordId(int16_t status)
{
    switch (status) {
    case text_import_status::OpenFailed:
        return 5010;
    case text_import_status::ReadFailed:
        return 5012;
    case text_import_status::AssignFailed:
        return 2687;
    case text_import_status::LinkFailed:
        return 2688;
    case text_import_status::ProjectFailed:
        return 2689;
    case text_import_status::TaskFailed:
        return 2690;
    case text_import_status::ResourceFailed:
        return 2691;
    default:
        return 0;
    }
}

// Fills a message of the string table whose insertions are "%s", "%d" and "%.Ns", each taking
// the next argument in turn (a number comes as its text); "%%" gives "%".
std::string FillMessage(const std::string& format, const std::vector<std::string>& arguments)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t precision = std::string::npos;
        if (format[j] == '.') {
            precision = 0;
            for (++j; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j)
                precision = precision * 10 + std::size_t(format[j] - '0');
        }
        if (j < format.size() && (format[j] == 's' || format[j] == 'd')) {
            const std::string argument = next < arguments.size() ? arguments[next] : std::string();
            ++next;
            out += precision == std::string::npos ? argument : argument.substr(0, precision);
            i = j;
            continue;
        }
        out += format[i];
    }
    return out;
}

bool IsEmptyValue(const ImexColumn& column) { return column.ValueText().empty(); }

}  // namespace

// ---- Input order, line reading and applying ----

std::vector<int16_t> BuildInputOrder(const ImexColumnList& columns, ImexRecord& templateRecord)
{
    const int16_t positions = int16_t(templateRecord.BuiltInFieldCount() + kExtraFieldCount);
    std::vector<int16_t> order(std::size_t(positions), kNoInputColumn);
    for (std::size_t d = 0; d < columns.size(); ++d) {
        const ImexColumn& column = columns[d];
        if (column.skipped)
            continue;
        int16_t position = -1;
        if (column.fieldKind == imex_kinds::Extra) {
            position = column.fieldId;
        } else {
            const int16_t input = templateRecord.InputOrder(column.fieldId, column.fieldKind);
            if (input != -1)
                position = int16_t(input + kExtraFieldCount);
        }
        if (position >= 0 && position < positions)
            order[std::size_t(position)] = int16_t(d);
    }
    return order;
}

int16_t ReadRecordLine(TableFileReader& reader, ImexRecord& templateRecord, ImexColumnList& columns, char separator)
{
    std::string line;
    const int16_t read = reader.NextLine(line);
    if (read == table_line::ReadError)
        return record_read::ReadError;
    if (read == table_line::End)
        return record_read::End;
    std::vector<bool> quotable;
    quotable.reserve(columns.size());
    for (const ImexColumn& column : columns)
        quotable.push_back(column.valueClass == imex_value_classes::Text);
    std::vector<std::string> values;
    const RecordLineSplit split = SplitRecordLine(line, quotable, separator, values);
    if (split.result == record_line::Empty)
        return record_read::EmptyLine;
    if (split.result == record_line::Mismatch) {
        const ImexColumn& column = columns[split.badColumn];
        const std::string message = FillMessage(
            LoadResText(kDataMismatchId),
            {templateRecord.KindName(), std::to_string(column.number),
             templateRecord.DisplayName(column.fieldId, column.fieldKind), line.substr(split.restAt)});
        ShowErrorText(message.c_str());
        return record_read::Mismatch;
    }
    // The value is taken whole (up to 255 characters), whatever the column's export width.
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].value = columns[i].skipped ? std::optional<std::string>() : std::optional<std::string>(values[i]);
    return record_read::Filled;
}

bool ApplyColumns(const ImexColumnList& columns, const std::vector<int16_t>& inputOrder, ImexRecord& presenter,
                  bool databaseMode, int32_t lineNumber, DeferredSchedule* deferred)
{
    for (const int16_t index : inputOrder) {
        if (index == kNoInputColumn || index < 0 || std::size_t(index) >= columns.size())
            continue;
        const ImexColumn& column = columns[std::size_t(index)];
        if (column.fieldKind == imex_kinds::ExtKey || column.fieldKind == imex_kinds::Skipped || column.skipped ||
            IsEmptyValue(column))
            continue;
        if (presenter.NeedsSchedule(column.fieldId, column.fieldKind)) {
            if (deferred)
                deferred->CatchUp();
            else if (ProjectList* projects = OpenProjects(); projects && projects->active)
                projects->active->Schedule();
        }
        if (presenter.TextToField(columns, index) == 0)
            continue;
        if (!AskToGoOnAfterInputError(column, presenter, databaseMode, lineNumber))
            return false;
    }
    return true;
}

bool AskToGoOnAfterInputError(const ImexColumn& column, ImexRecord& presenter, bool databaseMode,
                              int32_t lineNumber)
{
    const bool namesLine = !databaseMode && lineNumber > 0;
    std::vector<std::string> arguments = {presenter.KindName()};
    if (namesLine)
        arguments.push_back(std::to_string(lineNumber));
    arguments.push_back(presenter.DisplayName(column.fieldId, column.fieldKind));
    if (databaseMode)
        arguments.push_back(column.name ? *column.name : std::string());
    arguments.push_back(column.ValueText());
    const uint16_t id = databaseMode ? kDatabaseInputErrorId : namesLine ? kTextLineInputErrorId : kTextInputErrorId;
    const std::string question = FillMessage(LoadResText(id), arguments);
    return AskQuestionText(question.c_str(), win::MB_YESNO) == win::IDYES;
}

// ---- The import run ----

namespace {

class TextImport {
public:
    explicit TextImport(ImexSession& session) : session_(session) {}
    int16_t Run();

private:
    // A column of a list, or none.
    struct Found {
        ImexColumn* column = nullptr;
        const char* Text() const { return column ? column->ValueText().c_str() : ""; }
        bool HasText() const { return column && !column->ValueText().empty(); }
        void Replace(const std::string& text) const
        {
            if (column)
                column->value = text;
        }
    };
    Found Column(int16_t table, int16_t id, uint16_t kind);

    // One pass over a table's file: each line read into the columns goes to perLine, which
    // answers 0 to go on or the status that stops the import. onlyFirst reads one line.
    template <class PerLine>
    bool Pass(int16_t table, PerLine&& perLine, bool onlyFirst = false);
    template <class PerLine>
    bool PassLines(int16_t table, PerLine&& perLine, bool onlyFirst);
    bool Apply(int16_t table, ImexRecord& presenter);
    bool Stop(int16_t table, int16_t status);

    Project* Active() const;
    // A line changed the project; with schedule, what it is scheduled on.
    void Changed(Project* project, bool schedule);
    // A line changed the task's own data alone.
    void Changed(Task& task);
    int16_t KeyField(int16_t entry) const;
    Task* TaskOf(const Found& key, Project* project);
    // FindTaskByKey through the import's index of the field when the field can be indexed.
    Task* FindTask(int16_t field, const char* keyText, Project* project, std::string* numberText, std::string* idText);
    // The task a line created or wrote: the indexes read its texts again.
    void Touched(Task& task);
    Resource* ResourceOf(const Found& key);
    Resource* FindResource(const char* keyText, std::string* numberText, std::string* idText);
    Task* NewTask(Project& project);

    bool CalendarPass();
    bool ProjectPass();
    bool ResourcePass();
    bool TaskKeyPass();
    bool TaskPass();
    bool AssignmentPass();
    bool DistributionPass();
    bool LinkPass();

    ImexSession& session_;
    int16_t status_ = text_import_status::Ok;
    int16_t failedTable_ = 0;
    std::vector<int16_t> inputOrder_;
    int32_t lineNumber_ = 0;  // of the line being applied
    std::optional<RemainStartList> remainStarts_;
    DeferredSchedule schedule_;
    // The task indexes by each key field that can be indexed, made at its first lookup.
    std::map<int16_t, ImportTaskKeys> taskKeys_;
};

TextImport::Found TextImport::Column(int16_t table, int16_t id, uint16_t kind)
{
    ImexColumnList* columns = session_.ColumnsOf(table);
    if (!columns || id < 0)
        return {};
    const int16_t index = FindColumn(columns, id, kind);
    return index < 0 ? Found{} : Found{&(*columns)[std::size_t(index)]};
}

Project* TextImport::Active() const
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

void TextImport::Changed(Project* project, bool schedule)
{
    if (!project)
        return;
    project->SetSaved(false);
    if (schedule)
        schedule_.Owe();
}

void TextImport::Changed(Task& task)
{
    if (task.project)
        task.project->SetSaved(false);
    schedule_.OweFor(task);
}

int16_t TextImport::KeyField(int16_t entry) const
{
    const ImexKeyField* key = KeyFieldEntry(entry);
    return key ? key->fieldId : int16_t(-1);
}

bool TextImport::Stop(int16_t table, int16_t status)
{
    status_ = status;
    failedTable_ = table;
    return false;
}

template <class PerLine>
bool TextImport::Pass(int16_t table, PerLine&& perLine, bool onlyFirst)
{
    const bool ok = PassLines(table, perLine, onlyFirst);
    // The next pass, and whoever reads the project after the import, find the schedule current.
    schedule_.CatchUp();
    return ok;
}

template <class PerLine>
bool TextImport::PassLines(int16_t table, PerLine&& perLine, bool onlyFirst)
{
    ImexColumnList* columns = session_.ColumnsOf(table);
    DiskFile* file = session_.TableFile(table);
    ImexRecord* templateRecord = GetImexSettings() ? GetImexSettings()->TableTemplate(table) : nullptr;
    // A table without columns has nothing to give its records.
    if (!columns || columns->empty() || !templateRecord || !file)
        return true;
    TableFileReader reader(file->Path());
    if (reader.Open() != 0)
        return Stop(table, text_import_status::OpenFailed);
    if (session_.HeaderLine()) {
        std::string header;
        const int16_t read = reader.NextLine(header);
        if (read == table_line::ReadError)
            return Stop(table, text_import_status::ReadFailed);
        if (read == table_line::End)
            return true;
    }
    inputOrder_ = BuildInputOrder(*columns, *templateRecord);
    for (;;) {
        const int16_t read = ReadRecordLine(reader, *templateRecord, *columns, session_.Separator());
        if (read == record_read::End)
            return true;
        if (read == record_read::EmptyLine)
            continue;
        if (read != record_read::Filled)
            return Stop(table, text_import_status::ReadFailed);
        lineNumber_ = reader.LineNumber();
        const int16_t status = perLine(*columns);
        if (status != text_import_status::Ok)
            return Stop(table, status);
        if (onlyFirst)
            return true;
    }
}

bool TextImport::Apply(int16_t table, ImexRecord& presenter)
{
    ImexColumnList* columns = session_.ColumnsOf(table);
    return columns && ApplyColumns(*columns, inputOrder_, presenter, false, lineNumber_, &schedule_);
}

Task* TextImport::TaskOf(const Found& key, Project* project)
{
    if (!key.column || !project)
        return nullptr;
    return FindTask(KeyField(1), key.Text(), project, nullptr, nullptr);
}

Task* TextImport::FindTask(int16_t field, const char* keyText, Project* project, std::string* numberText,
                           std::string* idText)
{
    if (!project)
        return nullptr;
    if (!ImportTaskKeys::Indexes(field)) {
        // A key the schedule computes is read on a current schedule.
        schedule_.CatchUp();
        return FindTaskByKey(field, keyText, project, numberText, idText);
    }
    auto keys = taskKeys_.find(field);
    if (keys == taskKeys_.end() || &keys->second.IndexedProject() != project) {
        taskKeys_.erase(field);
        keys = taskKeys_.try_emplace(field, *project, field).first;
    }
    return keys->second.Find(keyText, numberText, idText);
}

void TextImport::Touched(Task& task)
{
    for (auto& [field, keys] : taskKeys_)
        if (&keys.IndexedProject() == task.project)
            keys.Refresh(task);
}

Resource* TextImport::ResourceOf(const Found& key)
{
    if (!key.column)
        return nullptr;
    return FindResource(key.Text(), nullptr, nullptr);
}

Resource* TextImport::FindResource(const char* keyText, std::string* numberText, std::string* idText)
{
    // A key the schedule computes is read on a current schedule; a stored one is not moved by it.
    const int16_t field = KeyField(2);
    if (field != ResourceField::ResNumber && field != ResourceField::ResId && field != ResourceField::ResourceName)
        schedule_.CatchUp();
    return FindResourceByKey(field, keyText, numberText, idText);
}

Task* TextImport::NewTask(Project& project)
{
    auto* task = new Task(&project);
    if (!task)
        return nullptr;
    task->taskNumber = project.NewTaskNumber();
    project.AppendTask(task, false);
    project.activeTask = task;
    schedule_.OweFor(*task);
    return task;
}

bool TextImport::CalendarPass()
{
    CalendarRowAdapter adapter;
    ImexRecord presenter(&adapter);
    const bool ok = Pass(imex_tables::Calendar, [&](ImexColumnList&) {
        return Apply(imex_tables::Calendar, presenter) ? text_import_status::Ok : text_import_status::Stopped;
    });
    // The calendars read may be those of any open project: every one is due for a full run,
    // which the end of the import makes; the active one runs now, for the passes after this.
    if (ProjectList* projects = OpenProjects())
        projects->InvalidateSchedules();
    if (Project* project = Active())
        project->Schedule();
    return ok;
}

bool TextImport::ProjectPass()
{
    return Pass(
        imex_tables::Project,
        [&](ImexColumnList&) {
            Project* project = Active();
            if (!project)
                return text_import_status::ProjectFailed;
            ImexRecord presenter(project);
            const bool goOn = Apply(imex_tables::Project, presenter);
            Changed(project, true);
            return goOn ? text_import_status::Ok : text_import_status::Stopped;
        },
        true);
}

bool TextImport::ResourcePass()
{
    const Found key = Column(imex_tables::Resource, KeyField(2), imex_kinds::Key);
    const Found number = Column(imex_tables::Resource, 0, imex_kinds::Field);
    const Found id = Column(imex_tables::Resource, 1, imex_kinds::Field);
    return Pass(imex_tables::Resource, [&](ImexColumnList&) {
        ResourceTable* table = ResourceTable::Global();
        if (!table)
            return text_import_status::ResourceFailed;
        if (!key.column)
            return text_import_status::Ok;  // lines without a key cannot be matched
        std::string numberText = number.column && number.column != key.column ? number.Text() : "";
        std::string idText = id.column && id.column != key.column ? id.Text() : "";
        Resource* resource = FindResource(key.Text(), &numberText, &idText);
        if (number.column != key.column)
            number.Replace(numberText);
        if (id.column != key.column)
            id.Replace(idText);
        if (!resource) {
            resource = new Resource();
            if (!resource)
                return text_import_status::ResourceFailed;
            resource->number = table->AssignNextNumber();
            if (!table->Append(resource)) {
                delete resource;
                return text_import_status::ResourceFailed;
            }
        }
        table->SetCurrentResource(resource);
        ImexRecord presenter(resource);
        const bool goOn = Apply(imex_tables::Resource, presenter);
        table->SetSaved(false);
        schedule_.Owe();
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}

bool TextImport::TaskKeyPass()
{
    const Found key = Column(imex_tables::Task, KeyField(1), imex_kinds::Key);
    return Pass(imex_tables::Task, [&](ImexColumnList& columns) {
        Project* project = Active();
        if (!project)
            return text_import_status::TaskFailed;
        if (!key.column)
            return text_import_status::Ok;
        Task* task = FindTask(KeyField(1), key.Text(), project, nullptr, nullptr);
        if (!task) {
            task = NewTask(*project);
            if (!task)
                return text_import_status::TaskFailed;
            ImexRecord presenter(task);
            const int16_t index = int16_t(key.column - columns.data());
            const bool refused = key.HasText() && presenter.TextToField(columns, index) != 0;
            Touched(*task);
            if (refused)
                return text_import_status::TaskFailed;
        }
        project->activeTask = task;
        Changed(*task);
        return text_import_status::Ok;
    });
}

bool TextImport::TaskPass()
{
    const Found key = Column(imex_tables::Task, KeyField(1), imex_kinds::Key);
    const Found number = Column(imex_tables::Task, 0, imex_kinds::Field);
    const Found id = Column(imex_tables::Task, 1, imex_kinds::Field);
    const Found remainStart = Column(imex_tables::Task, imex_extra::RemainStart, imex_kinds::Extra);
    remainStarts_.emplace();
    return Pass(imex_tables::Task, [&](ImexColumnList&) {
        Project* project = Active();
        if (!project)
            return text_import_status::TaskFailed;
        if (!key.column)
            return text_import_status::Ok;
        std::string numberText = number.column && number.column != key.column ? number.Text() : "";
        std::string idText = id.column && id.column != key.column ? id.Text() : "";
        Task* task = FindTask(KeyField(1), key.Text(), project, &numberText, &idText);
        if (number.column != key.column)
            number.Replace(numberText);
        if (id.column != key.column)
            id.Replace(idText);
        if (!task) {
            task = NewTask(*project);
            if (!task)
                return text_import_status::TaskFailed;
        }
        project->activeTask = task;
        ImexRecord presenter(task);
        const bool goOn = Apply(imex_tables::Task, presenter);
        Touched(*task);
        Changed(*task);
        DateTime date = -1;
        if (remainStart.HasText()) {
            DateTime parsed = -1;
            if (ParseDateTime(String(remainStart.Text()), parsed) > 0)
                date = parsed;
        }
        remainStarts_->Add(task, date);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}

bool TextImport::AssignmentPass()
{
    const Found taskKey = Column(imex_tables::Assignment, 1, imex_kinds::ExtKey);
    const Found resourceKey = Column(imex_tables::Assignment, 2, imex_kinds::ExtKey);
    return Pass(imex_tables::Assignment, [&](ImexColumnList&) {
        Project* project = Active();
        Task* task = TaskOf(taskKey, project);
        Resource* resource = task ? ResourceOf(resourceKey) : nullptr;
        if (!task || !resource)
            return text_import_status::Ok;  // passed over
        project->activeTask = task;
        if (ResourceTable* table = ResourceTable::Global())
            table->SetCurrentResource(resource);
        Assignment* assignment = FindAssignment(*task, resource);
        if (!assignment) {
            int16_t message = 0;
            if (!AddAssignment(*task, resource, true, false, nullptr, false, &message))
                return text_import_status::AssignFailed;
            assignment = FindAssignment(*task, resource);
            if (!assignment)
                return text_import_status::AssignFailed;
        }
        ImexRecord presenter(assignment);
        const bool goOn = Apply(imex_tables::Assignment, presenter);
        project->SetSaved(false);
        schedule_.OweForOnly(*task);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}

bool TextImport::DistributionPass()
{
    const Found taskKey = Column(imex_tables::Distribution, 1, imex_kinds::ExtKey);
    const Found resourceKey = Column(imex_tables::Distribution, 2, imex_kinds::ExtKey);
    const std::string marker = session_.NoResourceMarker();
    DistributionRowAdapter adapter(true);
    adapter.SetRemainStartList(remainStarts_ ? &*remainStarts_ : nullptr);
    adapter.SetDeferredSchedule(&schedule_);
    ImexRecord presenter(&adapter);
    const bool ok = Pass(imex_tables::Distribution, [&](ImexColumnList&) {
        Project* project = Active();
        Task* task = TaskOf(taskKey, project);
        if (!task)
            return text_import_status::Ok;
        project->activeTask = task;
        Assignment* assignment = nullptr;
        const bool own = resourceKey.column && CompareNoCase(resourceKey.Text(), marker.c_str()) == 0;
        if (!own) {
            Resource* resource = ResourceOf(resourceKey);
            assignment = resource ? FindAssignment(*task, resource) : nullptr;
            if (!assignment)
                return text_import_status::Ok;
        }
        adapter.SetTask(task);
        adapter.SetAssignment(assignment);
        bool goOn = Apply(imex_tables::Distribution, presenter);
        // The row goes to the task once its line is read whole, whichever columns it has; a
        // row that cannot be stored is an input error of its dates.
        if (goOn && adapter.EndRow() != 0) {
            const Found dates = Column(imex_tables::Distribution, distribution_row_fields::Start1, imex_kinds::Field);
            goOn = dates.column && AskToGoOnAfterInputError(*dates.column, presenter, false, lineNumber_);
        }
        Changed(project, false);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
    // The last task is completed and scheduled before the passes after this one.
    adapter.SetTask(nullptr);
    schedule_.CatchUp();
    return ok;
}

bool TextImport::LinkPass()
{
    const Found successorKey = Column(imex_tables::Link, 1, imex_kinds::ExtKey);
    const Found predecessorKey = Column(imex_tables::Link, 3, imex_kinds::ExtKey);
    return Pass(imex_tables::Link, [&](ImexColumnList&) {
        Project* project = Active();
        Task* successor = TaskOf(successorKey, project);
        Task* predecessor = predecessorKey.column && project
                                ? FindTask(KeyField(3), predecessorKey.Text(), project, nullptr, nullptr)
                                : nullptr;
        if (!successor || !predecessor)
            return text_import_status::Ok;
        project->activeTask = successor;
        Link* link = FindLink(*successor, *predecessor);
        if (!link) {
            if (project->AddLink(predecessor, successor, 0) != 0)
                return text_import_status::LinkFailed;
            link = FindLink(*successor, *predecessor);
            if (!link)
                return text_import_status::LinkFailed;
        }
        ImexRecord presenter(link);
        const bool goOn = Apply(imex_tables::Link, presenter);
        Changed(project, true);
        return goOn ? text_import_status::Ok : text_import_status::Stopped;
    });
}

int16_t TextImport::Run()
{
    DistributionSettings& distribution = GetDistributionSettings();
    distribution.loadInProgress = 1;
    session_.BuildColumnLists();

    ProjectList* projects = OpenProjects();
    bool ok = true;
    if (!Active()) {
        auto* project = projects ? new Project() : nullptr;
        if (!project) {
            ok = Stop(imex_tables::Project, text_import_status::ProjectFailed);
        } else {
            projects->Append(project);
            projects->active = project;
        }
    }
    auto selected = [&](int16_t table) { return session_.TableSelected(table); };
    const bool distributions = selected(imex_tables::Distribution);
    ok = ok && (!selected(imex_tables::Calendar) || CalendarPass());
    ok = ok && (!selected(imex_tables::Project) || ProjectPass());
    ok = ok && (!selected(imex_tables::Resource) || ResourcePass());
    if (!distributions) {
        ok = ok && (!selected(imex_tables::Task) || TaskKeyPass());
        ok = ok && (!selected(imex_tables::Link) || LinkPass());
    }
    ok = ok && (!selected(imex_tables::Task) || TaskPass());
    ok = ok && (!selected(imex_tables::Assignment) || AssignmentPass());
    ok = ok && (!distributions || !remainStarts_ || DistributionPass());
    ok = ok && (!distributions || !selected(imex_tables::Link) || LinkPass());
    remainStarts_.reset();

    session_.FreeColumnLists();
    distribution.loadInProgress = 0;
    if (!ok) {
        if (const uint16_t word = StatusWordId(status_)) {
            const std::string wordText = LoadResText(word);
            DiskFile* file = session_.TableFile(failedTable_);
            ShowErrorArgs2(kInputFailedId, wordText.c_str(), file ? file->Path() : "");
        }
    }
    return status_;
}

}  // namespace

Result ImexSession::ReadTextFiles()
{
    TextImport run(*this);
    return uint16_t(run.Run());
}
