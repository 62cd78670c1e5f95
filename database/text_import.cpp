/*
 * Brings the records of the exchange text files into the active project. ReadTextFiles sets up the
 * column lists and a project, then lets ImportPasses draw rows from a TextRowSource, which splits
 * each line of a table's file into the columns' values and calls back once per filled line.
 * ApplyColumns puts those values into a record's fields in the order of a ColumnInputPlan,
 * bringing the schedule up to date before fields that read it. A refused value asks the user
 * whether to go on; other failures travel up as a status that ReadTextFiles turns into one error
 * box.
 */
#include "database/text_import.h"

#include "database/import_passes.h"

#include "calendar/date_text.h"
#include "core/res_message.h"
#include "core/string.h"
#include "database/calendar_row_adapter.h"
#include "database/deferred_schedule.h"
#include "database/distribution_row_adapter.h"
#include "database/imex_key_lookup.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database/imex_tables.h"
#include "database/remain_start_list.h"
#include "database/table_file_reader.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>

namespace {

constexpr uint16_t kDataMismatchId = 5008;
constexpr uint16_t kInputFailedId = 5014;
constexpr uint16_t kDatabaseInputErrorId = 5024;
constexpr uint16_t kTextInputErrorId = 5025;
constexpr uint16_t kTextLineInputErrorId = 5026;

}  // namespace

// Gives the string-table id of the words for a failure, or 0 for a status that has none, and
// ReadTextFiles then shows no box. Only the open and read failures depend on database: OpenFailed
// gives 2684 with it and 5010 without.
uint16_t ImportStatusWordId(int16_t status, bool database)
{
    switch (status) {
    case text_import_status::OpenFailed:
        return database ? 2684 : 5010;
    case text_import_status::ReadFailed:
        return database ? 2686 : 5012;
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

namespace {

// Fills a message of the string table whose insertions are "%s", "%d" and "%.Ns", each taking
// the next argument in turn (a number comes as its text); "%%" gives "%". The text between
// insertions is copied a run at a time.
std::string FillMessage(std::string_view format, std::span<const std::string_view> arguments)
{
    std::string out;
    std::size_t length = format.size();
    for (const std::string_view argument : arguments)
        length += argument.size();
    // The format and all arguments together are the most the result can take, as each argument
    // goes in at most once, so the text never has to grow.
    out.reserve(length);
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t mark = format.find('%', i);
        // A "%" that ends the format has nothing after it to look at, so it is copied as it
        // stands.
        if (mark == std::string_view::npos || mark + 1 >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, mark - i));
        if (format[mark + 1] == '%') {
            out += '%';
            i = mark + 2;
            continue;
        }
        std::size_t j = mark + 1;
        // Without a precision the whole argument goes in. "%.3s" with "Task1" gives "Tas", and a
        // "." without digits gives nothing.
        std::size_t precision = std::string_view::npos;
        if (format[j] == '.') {
            precision = 0;
            for (++j; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j)
                precision = precision * 10 + std::size_t(format[j] - '0');
        }
        if (j < format.size() && (format[j] == 's' || format[j] == 'd')) {
            // An insertion beyond the last argument is filled with empty text.
            const std::string_view argument = next < arguments.size() ? arguments[next] : std::string_view();
            ++next;
            out.append(argument.substr(0, precision));
            i = j + 1;
            continue;
        }
        // Not an insertion known here: the "%" is kept and the scan goes on right after it, so
        // "%x" comes out as "%x" and uses up no argument.
        out += '%';
        i = mark + 1;
    }
    return out;
}

// The most characters of a refused value that an input-error question repeats: a value is
// read whole, and a long text need not fill the box (what is shown of a longer one ends in
// "...").
constexpr std::size_t kShownValueChars = 255;
// Room for the text of a question's format, as LoadResText gives it.
constexpr std::size_t kFormatChars = 512;

// The value as the question shows it: itself, or its first characters and "..." made in cut.
std::string_view ShownValue(const std::string& value, std::string& cut)
{
    if (value.size() <= kShownValueChars)
        return value;
    // A value of 300 characters is shown as its first 255 and "...", 258 in all. The view returned
    // looks into value or into cut, so both must outlive it.
    cut.assign(value, 0, kShownValueChars);
    cut += "...";
    return cut;
}

bool IsEmptyValue(const ImexColumn& column) { return column.ValueText().empty(); }

// The task whose forward results alone a field of the presented record reads when its
// handler reads the schedule, or none: an assignment's fields spread and count its work
// between its task's remaining start and Sched Fin (of the task's forward step); a task's PERT
// duration, percent complete and completed duration read its durations and place its progress
// between its Sched Start and Sched Fin.
Task* ForwardResultsTask(ImexRecord& presenter, int16_t field)
{
    if (!presenter.Record())
        return nullptr;
    if (presenter.TableCode() == imex_tables::Assignment)
        return static_cast<Assignment*>(presenter.Record())->task;
    // These are numbers of task fields, so they count only together with the Task table code
    // tested below; the same number may mean another field in another table.
    const bool ownProgress = field == TaskField::PertDuration || field == TaskField::PercentComplete ||
                             field == TaskField::CompletedDuration;
    if (presenter.TableCode() == imex_tables::Task && ownProgress)
        return static_cast<Task*>(presenter.Record());
    // For none, ApplyColumns catches up the whole deferred schedule instead of stopping at one
    // task.
    return nullptr;
}

}  // namespace

// ---- Input order, line reading and applying ----

std::vector<int16_t> BuildInputOrder(const ImexColumnList& columns, ImexRecord& templateRecord)
{
    // Extra fields take the first kExtraFieldCount positions, by their id, and the other fields
    // follow: one with input order 2 stands at kExtraFieldCount + 2. Values are therefore applied
    // in this order, whatever the order of the columns in the file.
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
            // A field whose input order is -1 gets no position, so its column is read but never
            // applied.
            if (input != -1)
                position = int16_t(input + kExtraFieldCount);
        }
        // When two columns name the same field, the later one takes the position. Positions that
        // no column fills stay kNoInputColumn, which InputsFor passes over.
        if (position >= 0 && position < positions)
            order[std::size_t(position)] = int16_t(d);
    }
    return order;
}

int16_t ReadRecordLine(TableFileReader& reader, ImexRecord& templateRecord, ImexColumnList& columns, char separator,
                       RecordLineScratch& scratch)
{
    std::string& line = scratch.line;
    const int16_t read = reader.NextLine(line);
    if (read == table_line::ReadError)
        return record_read::ReadError;
    if (read == table_line::End)
        return record_read::End;
    std::vector<bool>& quotable = scratch.quotable;
    // Only the number of columns is compared, so one scratch must stay with one column list:
    // another list of the same length would be split by the old list's quoting.
    if (quotable.size() != columns.size()) {
        quotable.clear();
        for (const ImexColumn& column : columns)
            quotable.push_back(column.valueClass == imex_value_classes::Text);
    }
    // Each column's value is split straight into it; a skipped column has none, its text goes
    // to room of the scratch.
    std::vector<std::string*>& values = scratch.values;
    // The pointers are set anew for every line, because they look into the columns' own optional
    // values. All skipped columns share one string, whose content means nothing afterwards.
    values.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ImexColumn& column = columns[i];
        if (column.skipped) {
            column.value.reset();
            values[i] = &scratch.passedOver;
        } else {
            values[i] = column.value ? &*column.value : &column.value.emplace();
        }
    }
    const RecordLineSplit split = SplitRecordLine(line, quotable, separator, values.data());
    if (split.result == record_line::Empty)
        return record_read::EmptyLine;
    if (split.result == record_line::Mismatch) {
        const ImexColumn& column = columns[split.badColumn];
        // The arguments are only views, so these texts need names that live until the message is
        // filled.
        const std::string kind = templateRecord.KindName();
        const std::string number = std::to_string(column.number);
        const std::string field = templateRecord.DisplayName(column.fieldId, column.fieldKind);
        const std::array<std::string_view, 4> arguments = {kind, number, field,
                                                           std::string_view(line).substr(split.restAt)};
        const std::string message = FillMessage(LoadResText(kDataMismatchId), arguments);
        ShowErrorText(message.c_str());
        return record_read::Mismatch;
    }
    return record_read::Filled;
}

const std::vector<ColumnInputPlan::Input>& ColumnInputPlan::InputsFor(const ImexColumnList& columns,
                                                                      ImexRecord& presenter)
{
    const DataRecord* record = presenter.Record();
    const std::type_info* kind = record ? &typeid(*record) : nullptr;
    // The plan is kept while the record's type and table code stay the same, so a run of like
    // records pays for it once. The columns are not compared: a plan belongs to the column list
    // its input order was built from. The reference returned holds until the plan is next remade.
    if (made_ && kind == kind_ && presenter.TableCode() == tableCode_)
        return inputs_;
    inputs_.clear();
    inputs_.reserve(inputOrder_.size());
    for (const int16_t index : inputOrder_) {
        if (index == kNoInputColumn || index < 0 || std::size_t(index) >= columns.size())
            continue;
        const ImexColumn& column = columns[std::size_t(index)];
        // External key columns are left out here: their values are not written as fields of the
        // record.
        if (column.fieldKind == imex_kinds::ExtKey || column.fieldKind == imex_kinds::Skipped || column.skipped)
            continue;
        Input input;
        input.column = index;
        input.readsSchedule = presenter.NeedsSchedule(column.fieldId, column.fieldKind);
        const std::optional<bool> readOnly = presenter.ReadOnlyForEveryRecord(column.fieldId, column.fieldKind);
        // No answer means that it depends on the record, so each record must be asked when its
        // value is applied.
        input.access = !readOnly ? Access::AskRecord : *readOnly ? Access::ReadOnly : Access::Writable;
        // An unmodified built-in field can be set from its column alone; any other goes through
        // the call that also gets the whole column list.
        input.ownField = (column.fieldKind == imex_kinds::Field || column.fieldKind == imex_kinds::Key) &&
                         column.fieldId >= 0 && (column.fieldId & kModifierBits) == 0 &&
                         column.fieldId < presenter.BuiltInFieldCount();
        inputs_.push_back(input);
    }
    made_ = true;
    kind_ = kind;
    tableCode_ = presenter.TableCode();
    return inputs_;
}

// Returns false when the user chooses to stop after a refused value. Fields set before that one
// keep their new values, as nothing is taken back here.
bool ApplyColumns(const ImexColumnList& columns, ColumnInputPlan& plan, ImexRecord& presenter, bool databaseMode,
                  int32_t lineNumber, DeferredSchedule* deferred)
{
    for (const ColumnInputPlan::Input& input : plan.InputsFor(columns, presenter)) {
        const ImexColumn& column = columns[std::size_t(input.column)];
        // An empty value leaves the field as it was and does not bring the schedule up to date
        // either.
        if (IsEmptyValue(column))
            continue;
        // (A read-only field's column still finds the schedule current, as every reader after
        // it then finds it made at the same places.)
        if (input.readsSchedule) {
            // With a deferred schedule the work is kept to what the field reads: a task's percent
            // complete needs the schedule only through that task, while other fields that read it
            // need all of it. Without one, the active project is scheduled anew for each such
            // value.
            Task* task = deferred ? ForwardResultsTask(presenter, column.fieldId) : nullptr;
            if (task)
                deferred->CatchUpThrough(*task);
            else if (deferred)
                deferred->CatchUp();
            else if (ProjectList* projects = OpenProjects(); projects && projects->active)
                projects->active->Schedule();
        }
        if (input.access == ColumnInputPlan::Access::ReadOnly)
            continue;
        // Where every record is known to be writable, the shorter calls are used; TextToField
        // serves the fields that must ask the record. A result of 0 means the value was taken.
        const Result refused = input.access != ColumnInputPlan::Access::Writable
                                   ? presenter.TextToField(columns, input.column)
                               : input.ownField ? presenter.TextToOwnWritableField(column)
                                                : presenter.TextToWritableField(columns, input.column);
        if (refused == 0)
            continue;
        if (!AskToGoOnAfterInputError(column, presenter, databaseMode, lineNumber))
            return false;
    }
    return true;
}

bool AskToGoOnAfterInputError(const ImexColumn& column, ImexRecord& presenter, bool databaseMode, int32_t lineNumber)
{
    // A database row has no line to name, and neither has a text value with line number 0 or less;
    // the question then uses the format without a line.
    const bool namesLine = !databaseMode && lineNumber > 0;
    const std::string kind = presenter.KindName();
    const std::string line = namesLine ? std::to_string(lineNumber) : std::string();
    const std::string field = presenter.DisplayName(column.fieldId, column.fieldKind);
    std::string cut;
    const std::string_view value = ShownValue(column.ValueText(), cut);
    std::array<std::string_view, 5> arguments;
    std::size_t count = 0;
    // FillMessage matches arguments by place, so this order must agree with the formats: kind,
    // line, field, value for a text line; kind, field, column name, value for a database. At most
    // four of the five places are filled.
    arguments[count++] = kind;
    if (namesLine)
        arguments[count++] = line;
    arguments[count++] = field;
    if (databaseMode)
        arguments[count++] = column.name ? std::string_view(*column.name) : std::string_view();
    arguments[count++] = value;
    const uint16_t id = databaseMode ? kDatabaseInputErrorId : namesLine ? kTextLineInputErrorId : kTextInputErrorId;
    char format[kFormatChars];
    LoadResString(id, format, int16_t(sizeof format));
    const std::string question = FillMessage(format, std::span(arguments.data(), count));
    // Any answer but Yes stops the input.
    return AskQuestionText(question.c_str(), win::MB_YESNO) == win::IDYES;
}

// ---- The text import run ----

namespace {

// The lines of the table files of a text run.
class TextRowSource final : public ImportRowSource {
public:
    explicit TextRowSource(ImexSession& session) : session_(session) {}
    int16_t ReadRows(int16_t table, ImexColumnList& columns, ImexRecord& tableTemplate,
                     const std::function<int16_t()>& perRow, bool onlyFirst) override;
    bool DatabaseMode() const override { return false; }
    // Stays 0 until a first line has been filled, and questions asked with 0 name no line.
    int32_t RowNumber() const override { return lineNumber_; }

private:
    ImexSession& session_;
    int32_t lineNumber_ = 0;  // of the line being applied
};

int16_t TextRowSource::ReadRows(int16_t table, ImexColumnList& columns, ImexRecord& tableTemplate,
                                const std::function<int16_t()>& perRow, bool onlyFirst)
{
    DiskFile* file = session_.TableFile(table);
    // A table without a file simply has no rows, whereas a file that cannot be opened is a
    // failure.
    if (!file)
        return text_import_status::Ok;
    TableFileReader reader(file->Path());
    if (reader.Open() != 0)
        return text_import_status::OpenFailed;
    // The header line is read and dropped; its names are not compared with the columns. A file
    // without even that line is an empty table, not an error.
    if (session_.HeaderLine()) {
        std::string header;
        const int16_t read = reader.NextLine(header);
        if (read == table_line::ReadError)
            return text_import_status::ReadFailed;
        if (read == table_line::End)
            return text_import_status::Ok;
    }
    // Made once outside the loop, so that its line and lists keep their room from one line to the
    // next.
    RecordLineScratch scratch;
    for (;;) {
        const int16_t read = ReadRecordLine(reader, tableTemplate, columns, session_.Separator(), scratch);
        if (read == record_read::End)
            return text_import_status::Ok;
        if (read == record_read::EmptyLine)
            continue;
        // Both a failed read and a line that does not fit the columns end the table here; the
        // second has already shown its own message.
        if (read != record_read::Filled)
            return text_import_status::ReadFailed;
        // Set before perRow, so that RowNumber names the right line while the row is applied. The
        // header and empty lines count too: after a header, a record on the next line is number 2.
        lineNumber_ = reader.LineNumber();
        const int16_t status = perRow();
        if (status != text_import_status::Ok)
            return status;
        // Only a filled line counts as the first; empty lines before it have been passed over.
        if (onlyFirst)
            return text_import_status::Ok;
    }
}

}  // namespace

Result ImexSession::ReadTextFiles()
{
    BuildColumnLists();
    int16_t status = text_import_status::Ok;
    int16_t failedTable = imex_tables::None;
    ProjectList* projects = OpenProjects();
    // Records need an active project to go into, so one is added to the list and made active when
    // there is none. Without a list the import fails before any file is opened.
    if (!projects || !projects->active) {
        auto* project = projects ? new Project() : nullptr;
        if (!project) {
            status = text_import_status::ProjectFailed;
            failedTable = imex_tables::Project;
        } else {
            projects->Append(project);
            projects->active = project;
        }
    }
    if (status == text_import_status::Ok) {
        TextRowSource source(*this);
        // The source and the passes refer to this session and live only for this block, so the
        // failed table is fetched before they go.
        ImportPasses passes(*this, source, runs_);
        status = passes.Run([&](int16_t table) { return TableSelected(table); });
        failedTable = passes.FailedTable();
    }
    // Reached on success and failure alike; the message below needs only the table's file, not the
    // columns.
    FreeColumnLists();
    if (status != text_import_status::Ok) {
        // A status without words shows no box but is still returned to the caller.
        if (const uint16_t word = ImportStatusWordId(status, false)) {
            const std::string wordText = LoadResText(word);
            DiskFile* file = TableFile(failedTable);
            ShowErrorArgs2(kInputFailedId, wordText.c_str(), file ? file->Path() : "");
        }
    }
    return uint16_t(status);
}
