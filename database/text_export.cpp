// The export of the seven exchange tables to text files: one file per selected table, one line
// per record, the columns of the table's field list separated by the chosen character, texts
// in double quotes, and a first line of the fields' display names when the header option is on.
#include "database/imex_session.h"
#include "database/record_line.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "database/calendar_row_adapter.h"
#include "database/distribution_row_adapter.h"
#include "database/distribution_walk_ahead.h"
#include "database/imex_key_lookup.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database/successor_lists.h"
#include "model/field_list.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_address_table.h"
#include "model/task_value_sums.h"
#include "platform/user/message_box.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>

namespace {

constexpr uint16_t kFilesExistId = 5009;
constexpr uint16_t kOpenForId = 5010;
constexpr uint16_t kWriteToId = 5011;
constexpr uint16_t kOutputFailedId = 5013;
constexpr uint16_t kFileBufferBytes = 32768;
constexpr const char* kLineEnd = "\r\n";

// The key-field table entries the text files use.
constexpr int16_t kTaskKey = 1;
constexpr int16_t kResourceKey = 2;
constexpr int16_t kPredecessorKey = 3;

// Without a project there is no first task, so the task loops below that start here run zero
// times.
Task* FirstTask(Project* project) { return project ? project->FirstTaskInOrder(0) : nullptr; }

// The key texts that name tasks and resources in the lines of other tables, each made once:
// nothing changes while the files are written, and a task or resource is named on many lines.
// A task's texts are found by its address in a table of open addressing (there are as many as
// tasks), a resource's in a map.
class KeyTextsMadeOnce {
public:
    const std::string& Of(Task* task, int16_t keyIndex)
    {
        TaskAddressTable<>& index = taskTexts_[std::size_t(keyIndex)];
        if (const int32_t found = index.Find(task); found >= 0)
            return texts_[std::size_t(found)];
        texts_.push_back(KeyFieldText(task, keyIndex));
        index.Add(task, int32_t(texts_.size() - 1));
        return texts_.back();
    }
    const std::string& Of(DataRecord* record, int16_t keyIndex)
    {
        auto& texts = recordTexts_[std::size_t(keyIndex)];
        const auto found = texts.find(record);
        if (found != texts.end())
            return found->second;
        return texts.emplace(record, KeyFieldText(record, keyIndex)).first->second;
    }

private:
    std::array<TaskAddressTable<>, kPredecessorKey + 1> taskTexts_;
    std::deque<std::string> texts_;  // where each task's text stays while more are made
    std::array<std::unordered_map<const DataRecord*, std::string>, kPredecessorKey + 1> recordTexts_;
};

}  // namespace

// Answers true on failure, as the other writers here do, and leaves the reason in status_. The
// template is needed only for the header line's display names.
bool ImexSession::CreateTableFile(int16_t tableCode, const ImexColumnList* columns, ImexRecord& tableTemplate)
{
    DiskFile* file = TableFile(tableCode);
    if (!file || file->Create(kFileReadWriteDenyWrite) != 0) {
        status_ = imex_run_results::CreateFailed;
        return true;
    }
    // Without a buffer the file is written unbuffered, which is slower but as correct.
    static_cast<void>(file->SetBufferSize(kFileBufferBytes));
    return WriteHeaderLine(tableCode, columns, tableTemplate);
}

bool ImexSession::WriteHeaderLine(int16_t tableCode, const ImexColumnList* columns, ImexRecord& tableTemplate)
{
    // With the option off nothing is written, and that counts as success.
    if (!headerFlag_)
        return false;
    DiskFile* file = TableFile(tableCode);
    std::string line;
    if (columns) {
        for (std::size_t i = 0; i < columns->size(); ++i) {
            const ImexColumn& column = (*columns)[i];
            line += tableTemplate.DisplayName(column.fieldId, column.fieldKind);
            // The separator stands only between columns: three columns get two separators and none
            // before the line end.
            if (i + 1 < columns->size())
                line += separator_[0];
        }
    }
    return WriteLine(file, line);
}

bool ImexSession::WriteLine(DiskFile* file, std::string& line)
{
    // The line end goes into the caller's own string, so a line passed here is spent and must not
    // be written a second time.
    line += kLineEnd;
    if (!file || !file->WriteExact(line.data(), uint32_t(line.size()))) {
        status_ = imex_run_results::WriteFailed;
        return true;
    }
    return false;
}

bool ImexSession::WriteRecordLine(int16_t tableCode, ImexColumnList* columns, ImexRecord& presenter)
{
    DiskFile* file = TableFile(tableCode);
    // The line is made in the same text each time, which keeps the room of the longest. A
    // value a cell shows is made in the line itself (a field text, at most kFieldTextBuffer
    // characters, quoted or trimmed where it stands); a long text goes in whole; every other
    // value is made in its column's value text first (FieldToText) and copied. The room a
    // shown value can take (each character a doubled quote, and the separator before it) is
    // made for every column still to come before the first, and again after each value of
    // another length.
    const std::size_t shownRoom = QuotedRecordValueRoom(std::size_t(kFieldTextBuffer)) + 2;
    std::string& line = recordLine_;
    std::size_t used = 0;
    const std::size_t count = columns ? columns->size() : 0;
    const auto makeRoom = [&line, &used](std::size_t room) {
        if (line.size() < used + room)
            line.resize(std::max(used + room, 2 * line.size()));
        return line.data() + used;
    };
    // Room for a value of size characters at column i, and for the columns after it.
    const auto makeValueRoom = [&](std::size_t i, std::size_t size) {
        return makeRoom(QuotedRecordValueRoom(size) + 1 + (count - 1 - i) * shownRoom + 2);
    };
    const auto copyValue = [&](std::size_t i, const ImexColumn& column, std::string_view value) {
        char* at = makeValueRoom(i, value.size());
        if (column.valueClass == imex_value_classes::Text) {
            used = std::size_t(WriteQuotedRecordValue(value, at) - line.data());
        } else {
            std::memcpy(at, value.data(), value.size());
            used += value.size();
        }
    };
    makeRoom(count * shownRoom + 2);
    // The columns a reader reads ask once whether the record is a template prototype.
    DataRecord* const record = presenter.Record();
    const bool templatePrototype = record && record->IsTemplatePrototype();
    for (std::size_t i = 0; i < count; ++i) {
        ImexColumn& column = (*columns)[i];
        if (i > 0)
            line[used++] = separator_[0];
        if (column.lineStep == imex_line_steps::Unknown)
            column.lineStep = presenter.LineStepOf(column);
        // The text is read one character after the value's place: room for the opening quote.
        char* const at = line.data() + used;
        switch (column.lineStep) {
        case imex_line_steps::Given:
            copyValue(i, column, column.ValueText());
            continue;
        case imex_line_steps::RemainStart: {
            const std::string_view text = presenter.RemainStartText(column, database_);
            std::memcpy(makeValueRoom(i, text.size()), text.data(), text.size());
            used += text.size();
            continue;
        }
        case imex_line_steps::LongText:
            if (database_)
                break;
            // A long text goes out whole, straight from where the record keeps it.
            copyValue(i, column, presenter.StoredLongText(column));
            continue;
        case imex_line_steps::BareNumber: {
            // A number has nothing to trim: it is read where it stands.
            const std::size_t length = column.fieldReader->Read(*record, templatePrototype, at);
            if (length == 0)
                copyValue(i, column, ImexKeyword(imex_words::EmptyNumber));
            else
                used += length;
            continue;
        }
        default:
            break;
        }
        const std::optional<std::size_t> shown = column.lineStep == imex_line_steps::Reader
                                                     ? column.fieldReader->Read(*record, templatePrototype, at + 1)
                                                     : presenter.ShownFieldText(column, at + 1);
        if (!shown) {
            if (column.fieldId < 0)
                column.SetValue(std::string());
            else
                presenter.FieldToText(column, database_);
            copyValue(i, column, column.ValueText());
            continue;
        }
        if (column.valueClass == imex_value_classes::Text) {
            const char* text = at + 1;
            const std::size_t length = *shown;
            // (A field text is short: searched in line, not by a library call per value.)
            if (std::find(text, text + length, '"') != text + length) {
                // Written from a copy: the quoted text would overtake the text it is made of.
                char copy[kFieldTextBuffer];
                std::memcpy(copy, text, length);
                used = std::size_t(WriteQuotedRecordValue(std::string_view(copy, length), at) - line.data());
            } else {
                at[0] = '"';
                at[length + 1] = '"';
                used += length + 2;
            }
            continue;
        }
        // A number or a date loses the blanks and tabs around it; an empty number is written
        // as the empty-number keyword.
        const std::string_view kept = WithoutOuterBlanks(std::string_view(at + 1, *shown));
        if (kept.empty() && column.valueClass == imex_value_classes::Number) {
            copyValue(i, column, ImexKeyword(imex_words::EmptyNumber));
            continue;
        }
        std::memmove(at, kept.data(), kept.size());
        used += kept.size();
    }
    std::memcpy(line.data() + used, kLineEnd, 2);
    used += 2;
    if (!file || !file->WriteExact(line.data(), uint32_t(used))) {
        status_ = imex_run_results::WriteFailed;
        return true;
    }
    return false;
}

Result ImexSession::WriteTextFiles()
{
    ImexSettings* settings = GetImexSettings();
    if (!settings)
        return imex_run_results::CreateFailed;
    status_ = imex_run_results::Done;
    BuildColumnLists();
    ProjectList* projects = OpenProjects();
    Project* project = projects ? projects->active : nullptr;
    // Nothing changes while the files are written: a task's earned-value columns share one
    // summing of its assignments.
    const EarnedValueReading earnedValues(project);

    ImexColumnList* assignmentColumns = ColumnsOf(imex_tables::Assignment);
    ImexColumnList* distributionColumns = ColumnsOf(imex_tables::Distribution);
    ImexColumnList* linkColumns = ColumnsOf(imex_tables::Link);
    const int16_t assignmentTask = FindColumn(assignmentColumns, kTaskKey, imex_kinds::ExtKey);
    const int16_t assignmentResource = FindColumn(assignmentColumns, kResourceKey, imex_kinds::ExtKey);
    const int16_t distributionTask = FindColumn(distributionColumns, kTaskKey, imex_kinds::ExtKey);
    const int16_t distributionResource = FindColumn(distributionColumns, kResourceKey, imex_kinds::ExtKey);
    const int16_t linkTask = FindColumn(linkColumns, kTaskKey, imex_kinds::ExtKey);
    const int16_t linkPredecessor = FindColumn(linkColumns, kPredecessorKey, imex_kinds::ExtKey);

    // Existing files of the selected tables are replaced only when the user agrees.
    bool anyExists = false;
    for (int16_t code = imex_tables::First; code <= imex_tables::Last && !anyExists; ++code)
        if (TableSelected(code) && TableFile(code) && FileExists(String(TableFile(code)->Path())))
            anyExists = true;
    if (anyExists && AskQuestion(kFilesExistId, win::MB_YESNO) != win::IDYES) {
        FreeColumnLists();
        return imex_run_results::Done;
    }

    // The distributions are walked on a thread of their own while the tables before theirs
    // are written.
    std::optional<DistributionWalkAhead> walkAhead;
    if (TableSelected(imex_tables::Distribution))
        walkAhead.emplace(FirstTask(project), DistributionKindsToWrite());

    KeyTextsMadeOnce keyTexts;
    // One record line of a presented record; true on failure.
    const auto writeRecord = [&](int16_t code, ImexRecord& presenter) {
        return WriteRecordLine(code, ColumnsOf(code), presenter);
    };
    // A whole table: the file, its lines from writeLines, and closing; true on failure.
    int16_t failedTable = imex_tables::None;
    const auto writeTable = [&](int16_t code, auto&& writeLines) {
        if (!TableSelected(code))
            return false;
        ImexRecord* tableTemplate = settings->TableTemplate(code);
        DiskFile* file = TableFile(code);
        bool failed = !tableTemplate || CreateTableFile(code, ColumnsOf(code), *tableTemplate);
        if (!failed)
            failed = writeLines();
        if (file && !file->IsClosed() && file->Close() != 0 && !failed) {
            status_ = imex_run_results::WriteFailed;
            failed = true;
        }
        if (failed) {
            if (status_ == imex_run_results::Done)
                status_ = imex_run_results::CreateFailed;
            failedTable = code;
        }
        return failed;
    };

    const auto projectLines = [&] {
        if (!project)
            return false;
        ImexRecord presenter(project);
        return writeRecord(imex_tables::Project, presenter);
    };
    const auto calendarLines = [&] {
        CalendarLibrary* library = RegisteredCalendarLibrary();
        for (int32_t i = 0; library && i < library->Count(); ++i) {
            CalendarRowAdapter adapter(library->At(i));
            ImexRecord presenter(&adapter);
            while (adapter.NextRow())
                if (writeRecord(imex_tables::Calendar, presenter))
                    return true;
        }
        return false;
    };
    const auto resourceLines = [&] {
        ResourceTable* table = ResourceTable::Global();
        Resource* first = table ? table->FirstInList() : nullptr;
        // A resource's Tasks are found by one walk of the tasks for all resources.
        const std::optional<FixedListMembersIndex> tasksOf =
            first ? std::optional<FixedListMembersIndex>(std::in_place, *first, ResourceField::Tasks) : std::nullopt;
        for (Resource* resource = first; resource; resource = resource->NextInList()) {
            ImexRecord presenter(resource);
            presenter.SetFixedListMembers(tasksOf ? &*tasksOf : nullptr);
            if (writeRecord(imex_tables::Resource, presenter))
                return true;
        }
        return false;
    };
    const auto taskLines = [&] {
        Task* first = FirstTask(project);
        const std::optional<SuccessorLists> successors =
            first ? std::optional<SuccessorLists>(std::in_place, *first) : std::nullopt;
        for (Task* task = first; task; task = task->NextInOrder(0)) {
            ImexRecord presenter(task);
            presenter.SetSuccessorLists(successors ? &*successors : nullptr);
            if (writeRecord(imex_tables::Task, presenter))
                return true;
        }
        return false;
    };
    const auto assignmentLines = [&] {
        for (Task* task = FirstTask(project); task; task = task->NextInOrder(0)) {
            SetColumnValue(assignmentColumns, assignmentTask, keyTexts.Of(task, kTaskKey));
            for (TaskAssignment* a = task->FirstRealAssignment(); a; a = a->nextAssignment) {
                SetColumnValue(assignmentColumns, assignmentResource,
                               keyTexts.Of(const_cast<DataRecord*>(a->AssignedResource()), kResourceKey));
                ImexRecord presenter(a);
                if (writeRecord(imex_tables::Assignment, presenter))
                    return true;
            }
        }
        return false;
    };
    const auto distributionLines = [&] {
        const std::string noResource = NoResourceMarker();
        // One adapter and its presenter write the rows of every assignment in turn.
        DistributionRowAdapter adapter(nullptr, nullptr, database_);
        ImexRecord presenter(&adapter);
        for (Task* task = FirstTask(project); task; task = task->NextInOrder(0)) {
            SetColumnValue(distributionColumns, distributionTask, keyTexts.Of(task, kTaskKey));
            for (TaskAssignment* a = &task->ownAssignment; a; a = a->nextAssignment) {
                const bool own = a == &task->ownAssignment;
                SetColumnValue(distributionColumns, distributionResource,
                               own ? noResource
                                   : keyTexts.Of(const_cast<DataRecord*>(a->AssignedResource()), kResourceKey));
                const TaskAssignment* written = own ? nullptr : a;
                if (const auto walked = walkAhead ? walkAhead->StretchesOf(*task, written) : std::nullopt)
                    adapter.WriteWalkedRowsOf(task, written, *walked);
                else
                    adapter.WriteRowsOf(task, written);
                while (adapter.NextRow())
                    if (writeRecord(imex_tables::Distribution, presenter))
                        return true;
            }
        }
        return false;
    };
    const auto linkLines = [&] {
        for (Task* task = FirstTask(project); task; task = task->NextInOrder(0)) {
            SetColumnValue(linkColumns, linkTask, keyTexts.Of(task, kTaskKey));
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
                SetColumnValue(linkColumns, linkPredecessor, keyTexts.Of(link->predecessor, kPredecessorKey));
                ImexRecord presenter(link);
                if (writeRecord(imex_tables::Link, presenter))
                    return true;
            }
        }
        return false;
    };

    const bool failed =
        writeTable(imex_tables::Project, projectLines) || writeTable(imex_tables::Calendar, calendarLines) ||
        writeTable(imex_tables::Resource, resourceLines) || writeTable(imex_tables::Task, taskLines) ||
        writeTable(imex_tables::Assignment, assignmentLines) ||
        writeTable(imex_tables::Distribution, distributionLines) || writeTable(imex_tables::Link, linkLines);
    FreeColumnLists();
    if (!failed)
        return imex_run_results::Done;
    const DiskFile* file = TableFile(failedTable);
    const std::string action = LoadResText(status_ == imex_run_results::CreateFailed ? kOpenForId : kWriteToId);
    ShowErrorArgs2(kOutputFailedId, action.c_str(), file ? file->Path() : "");
    return status_;
}

Result ExchangeTextFiles(const char* path, bool output)
{
    uint16_t status = imex_run_results::Done;
    // The session is made for the work of its constructor alone; what that leaves in status is the
    // answer.
    ImexSession session(path, output, status);
    return status;
}
