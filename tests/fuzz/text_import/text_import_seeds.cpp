// Seeds: the seven table files of a small plan (tasks with a link, resources, an assignment,
// distribution rows for an assignment and for a task's own work, a calendar), written in the
// columns of the default text field lists from records made through the model's own calls;
// once with the tab and no header line, once with commas and a header line, once answering
// Yes to input errors.
#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_time.h"
#include "core/undo_manager.h"
#include "database/calendar_row_adapter.h"
#include "database/distribution_row_adapter.h"
#include "database/imex_record.h"
#include "database/imex_session.h"
#include "database/record_line.h"
#include "model/link.h"
#include "model/task_fields.h"
#include "resource/assignment_list_ops.h"
#include "resource/task_assignments.h"
#include "text_import_world.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using textimportfuzz::TextImportWorld;

// Builds one small plan in the import world and writes it out as a seed in three forms. For each
// form main opens a session, and WritePlan walks the project and passes its records to
// SeedFiles::Line, which appends a text line to the record's table; Seed then joins the tables
// behind an options byte. Line takes its columns from the session, so it has to run between
// BuildColumnLists and FreeColumnLists. KeyText supplies the key texts by which link, assignment
// and distribution rows name their tasks and resources.
std::string KeyText(DataRecord& record, int16_t entry)
{
    // An entry without a key field gives an empty text, since the buffer starts zeroed.
    const ImexKeyField* key = KeyFieldEntry(entry);
    char text[kFieldTextBuffer] = {};
    if (key)
        record.FieldText(key->fieldId, text, 0);
    return text;
}

// Collects the text of the seven tables for one form. It keeps a reference to the session, which
// must outlive it.
class SeedFiles {
public:
    SeedFiles(ImexSession& session, char separator, bool header) : session_(session), separator_(separator), header_(header)
    {
    }

    // One line of a table from a record; extKeys gives the external keys' texts by key index.
    void Line(int16_t table, DataRecord& record, const std::vector<std::pair<int16_t, std::string>>& extKeys = {})
    {
        // A table without a column list is skipped before Text is called, so it does not get a
        // header line either.
        ImexColumnList* columns = session_.ColumnsOf(table);
        if (!columns)
            return;
        ImexRecord presenter(&record);
        session_.FillColumns(*columns, presenter);
        // Key texts go in after the fill, so that they replace what it left in those columns. A
        // key whose column is not in the list is passed over.
        for (const auto& [index, text] : extKeys) {
            const int16_t at = FindColumn(columns, index, imex_kinds::ExtKey);
            if (at >= 0)
                (*columns)[std::size_t(at)].value = text;
        }
        std::string line;
        for (std::size_t i = 0; i < columns->size(); ++i) {
            const ImexColumn& column = (*columns)[i];
            if (i)
                line += separator_;
            // Text values quoted as the export writes them: inner quotes doubled.
            const bool quoted = column.valueClass == imex_value_classes::Text;
            line += quoted ? QuotedRecordValue(column.ValueText()) : column.ValueText();
        }
        Text(table) += line + "\r\n";
    }
    // Gives the table's text for appending; table must lie within the seven numbers from
    // imex_tables::First. The header goes in on first use, so a table that gets no rows stays
    // empty even in a form with headers.
    std::string& Text(int16_t table)
    {
        std::string& text = files_[std::size_t(table - imex_tables::First)];
        if (header_ && text.empty()) {
            text = "header line\r\n";
        }
        return text;
    }
    // The zero byte after each table is where the harness cuts the input, so an empty table still
    // needs its own to keep the later ones in place.
    std::string Seed(uint8_t options)
    {
        std::string bytes(1, char(options));
        for (std::size_t i = 0; i < files_.size(); ++i) {
            bytes += files_[i];
            bytes += '\0';
        }
        return bytes;
    }

private:
    ImexSession& session_;
    char separator_;
    bool header_;
    std::array<std::string, 7> files_;
};

void WritePlan(SeedFiles& files, ImexSession& session, Project& project, Calendar& night)
{
    files.Line(imex_tables::Project, project);
    for (Resource* r = TextImportWorld::Get().Table().FirstInList(); r; r = r->NextInList())
        files.Line(imex_tables::Resource, *r);
    for (Task* task = project.firstSheet; task; task = task->nextInSheet) {
        files.Line(imex_tables::Task, *task);
        // The task being walked is the link's successor: its key goes under index 1 and the
        // predecessor's under index 3.
        for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
            files.Line(imex_tables::Link, *link, {{1, KeyText(*task, 1)}, {3, KeyText(*link->predecessor, 3)}});
        for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment) {
            auto* assignment = static_cast<Assignment*>(each);
            files.Line(imex_tables::Assignment, *assignment,
                       {{1, KeyText(*task, 1)}, {2, KeyText(*assignment->resource, 2)}});
            // One row with two spans on the same day, 8 to 12 and 13 to 17, either side of a
            // break.
            DistributionRowAdapter rows;
            DistributionRow& row = rows.Row();
            row.kind = distribution_kinds::Actual;
            row.start1 = MakeDateTime(2027, 3, 8, 8);
            row.end1 = MakeDateTime(2027, 3, 8, 12);
            row.start2 = MakeDateTime(2027, 3, 8, 13);
            row.end2 = MakeDateTime(2027, 3, 8, 17);
            row.repeat = 3;
            row.units = 8;
            row.cost = 80;
            files.Line(imex_tables::Distribution, rows,
                       {{1, KeyText(*task, 1)}, {2, KeyText(*assignment->resource, 2)}});
        }
        DistributionRowAdapter own;
        // The values are given by position, so this line depends on the order of the fields in
        // DistributionRow.
        own.Row() = DistributionRow{distribution_kinds::Remaining, MakeDateTime(2027, 3, 15, 8),
                                    MakeDateTime(2027, 3, 15, 12), -1, -1, 1, 0, 0};
        // The marker in the resource key's place sets the task's own work apart from that of an
        // assignment.
        files.Line(imex_tables::Distribution, own, {{1, KeyText(*task, 1)}, {2, session.NoResourceMarker()}});
    }
    CalendarRowAdapter calendar(&night);
    // NextRow comes before each line, including the first, so a calendar without rows adds
    // nothing.
    while (calendar.NextRow())
        files.Line(imex_tables::Calendar, calendar);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    TextImportWorld& world = TextImportWorld::Get();
    Project& project = world.OpenFreshProject();
    // Duration is set as text, so \"3d\" goes through the field's own parsing.
    auto addTask = [&](const char* name, const char* duration) -> Task& {
        Task* task = new Task(&project);
        task->taskNumber = project.NewTaskNumber();
        project.AppendTask(task, false);
        static_cast<void>(task->SetFieldText(TaskField::TaskName, name, FieldTextMode::Undo));
        static_cast<void>(task->SetFieldText(TaskField::Duration, duration, FieldTextMode::Undo));
        return *task;
    };
    Task& design = addTask("Design, phase 1", "3d");
    Task& build = addTask("Build \"main\"", "5d");
    // The name starts with two quotes and has a quote directly before a comma. In the comma form
    // that pair would look like the end of the value if inner quotes were not doubled.
    addTask("\"\"Quoted\" twice\", then a comma", "1d");
    static_cast<void>(project.AddLink(&design, &build, 0));
    for (const char* name : {"Ann", "Bob"}) {
        auto* resource = new Resource();
        resource->name = name;
        resource->number = world.Table().AssignNextNumber();
        world.Table().Append(resource);
    }
    // One of the two resources is assigned; the other leaves a resource row that no assignment
    // names.
    AddAssignment(build, world.Table().FirstInList(), true, false, nullptr, false, nullptr);
    CalendarLibrary* library = RegisteredCalendarLibrary();
    if (!library)
        return 1;
    // The library takes ownership of the calendar, and night is a borrowed pointer used by each
    // form below.
    Calendar* night = library->Append(std::make_unique<Calendar>("Night shift"));
    if (!night)
        return 1;

    // separatorIndex goes to the import settings while separator is the character SeedFiles
    // writes, so the two must name the same one. options becomes the seed's first byte, which the
    // harness passes to SetOptions.
    struct Form {
        const char* name;
        uint8_t options;
        int16_t separatorIndex;
        char separator;
        bool header;
    };
    const Form forms[] = {{"tab", 0x04, 1, '\t', false},
                          {"comma_header", 0x01, 0, ',', true},
                          {"semicolon_yes", 0x02 | 0x08, 2, ';', false}};
    for (const Form& form : forms) {
        // Set on each pass, since the settings object outlives the session and would keep the
        // previous form's choice.
        GetImexSettings()->SetSeparatorIndex(form.separatorIndex);
        GetImexSettings()->SetHeaderFlag(form.header ? 1 : 0);
        ImexSession session(false);
        // A session turns undo on, and the world is meant to run with it off.
        UndoManager::Instance()->DisableAndClear();
        session.BuildColumnLists();
        SeedFiles files(session, form.separator, form.header);
        WritePlan(files, session, project, *night);
        session.FreeColumnLists();
        UndoManager::Instance()->DisableAndClear();
        if (!fuzzsupport::WriteSeed(argv[1], std::string("text_import_") + form.name, files.Seed(form.options)))
            return 1;
    }
    // The last session turned undo back on.
    UndoManager::Instance()->DisableAndClear();
    // The seeds are written from the world's own project and resources, so the reset waits until
    // the last one is done.
    world.Reset();
    return 0;
}
