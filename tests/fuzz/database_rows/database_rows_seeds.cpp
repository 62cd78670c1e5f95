// Seeds: the rows of a small plan (two linked tasks with a lead, resources, an assignment with
// actual work, distribution rows for it and for a task's own work, the library's calendars) in
// the columns of the default database field lists, each value in the form the output writes;
// once answering No and once Yes to input errors.
#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_time.h"
#include "core/undo_manager.h"
#include "database/calendar_row_adapter.h"
#include "database/distribution_row_adapter.h"
#include "database/imex_key_lookup.h"
#include "database/imex_record.h"
#include "database/imex_session.h"
#include "database_rows_world.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/task_fields.h"
#include "resource/assignment_list_ops.h"
#include "resource/value_kind.h"

#include <string>

namespace {

using databaserowsfuzz::kTables;

// Flattens a small plan held in memory into the harness's framed input. The main function builds
// and schedules the plan once, then for each options byte walks its records and passes them to
// Row, which lets the session fill a table's columns and appends their text to that table's
// buffer. Seed finally joins the buffers behind the options byte. Column lists must be built
// before the first Row and freed only after the last.
class SeedRows {
public:
    explicit SeedRows(ImexSession& session) : session_(session) {}
    // One row of a record; the external keys of the row given as (key index, text).
    void Row(int16_t table, DataRecord& record, std::initializer_list<std::pair<int16_t, std::string>> keys = {})
    {
        // A table without a column list adds no row, and its section of the seed stays empty.
        ImexColumnList* columns = session_.ColumnsOf(table);
        if (!columns)
            return;
        ImexRecord presenter(&record);
        session_.FillColumns(*columns, presenter);
        // External keys are set after FillColumns so that they replace whatever it left in those
        // columns. Key 0 carries the same text the main function stores in field 1 of the project.
        SetColumnValue(columns, FindColumn(columns, 0, imex_kinds::ExtKey), "P1");
        for (const auto& [key, text] : keys)
            SetColumnValue(columns, FindColumn(columns, key, imex_kinds::ExtKey), text);
        // The table number must lie within the seven that start at First, since it is used
        // unchecked as an index once First is subtracted.
        std::string& rows = rows_[std::size_t(table - imex_tables::First)];
        bool first = true;
        for (const ImexColumn& column : *columns) {
            if (column.skipped)
                continue;
            // Values are matched to columns by position alone, so an empty value still gets its
            // separator: "a", "" and "c" become a, tab, tab, c.
            rows += (first ? "" : std::string(1, databaserowsfuzz::kValueEnd)) + column.ValueText();
            first = false;
        }
        rows += databaserowsfuzz::kRowEnd;
    }
    std::string Seed(uint8_t options) const
    {
        std::string seed(1, char(options));
        // An empty table still adds its NUL, which keeps the later tables in their places. The NUL
        // is built by count because a "\0" literal would append as an empty string.
        for (const std::string& rows : rows_)
            seed += rows + std::string(1, '\0');
        return seed;
    }

private:
    ImexSession& session_;
    std::array<std::string, 7> rows_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    auto& world = textimportfuzz::TextImportWorld::Get();
    Project& project = world.OpenFreshProject();
    static_cast<void>(project.SetFieldText(1, "P1", FieldTextMode::Undo));
    auto addTask = [&](const char* name, const char* duration) -> Task& {
        Task* task = new Task(&project);
        task->taskNumber = project.NewTaskNumber();
        project.AppendTask(task, false);
        static_cast<void>(task->SetFieldText(TaskField::TaskName, name, FieldTextMode::Undo));
        static_cast<void>(task->SetFieldText(TaskField::Duration, duration, FieldTextMode::Undo));
        return *task;
    };
    Task& design = addTask("Design, phase 1", "3d");
    Task& build = addTask("Build 'main' quay", "5d");
    static_cast<void>(project.AddLink(&design, &build, 0));
    // The link has to exist first: it is reached as the second task's first predecessor, and the
    // negative lag makes the lead.
    static_cast<void>(build.FirstPredecessor()->SetFieldText(LinkField::Lag, "-2d", FieldTextMode::Undo));
    for (const char* name : {"Ann O'Neil", "Bob"}) {
        auto* resource = new Resource();
        resource->name = name;
        resource->number = world.Table().AssignNextNumber();
        world.Table().Append(resource);
    }
    AddAssignment(build, world.Table().FirstInList(), true, false, nullptr, false, nullptr);
    TaskAssignment* welding = build.FirstRealAssignment();
    const DateTime monday = MakeDateTime(2027, 3, 8);
    static_cast<void>(build.AddDistributionSegment(ValueKind::Actual, welding, -1, monday + 480, monday + 720, 4, 40));
    build.RefreshFromAssignments();
    project.Schedule();

    // The plan stays the same for both passes, giving database_rows_0 and database_rows_1 from the
    // two option values.
    for (const uint8_t options : {uint8_t(0), databaserowsfuzz::kAnswerYes}) {
        ImexSession session(true);
        // Undo is switched off after the session is constructed, because a session turns it back
        // on.
        UndoManager::Instance()->DisableAndClear();
        session.BuildColumnLists();
        SeedRows rows(session);
        rows.Row(imex_tables::Project, project);
        for (Resource* r = world.Table().FirstInList(); r; r = r->NextInList())
            rows.Row(imex_tables::Resource, *r);
        for (Task* task = project.FirstTaskInOrder(0); task; task = task->NextInOrder(0)) {
            const std::string key = KeyFieldText(task, 1);
            rows.Row(imex_tables::Task, *task);
            // Links are taken from the successor's side only, so each is written once. Key 1 is
            // the successor and key 3 the predecessor, here the second task and the first.
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
                rows.Row(imex_tables::Link, *link, {{1, key}, {3, KeyFieldText(link->predecessor, 3)}});
            // The walk starts at the assignment embedded in the task, which stands for its own
            // work, and goes on to the real ones. The embedded one gets the no-resource marker as
            // key 2, a null assignment in the adapter and no assignment row.
            for (TaskAssignment* a = &task->ownAssignment; a; a = a->nextAssignment) {
                const bool own = a == &task->ownAssignment;
                const std::string resource =
                    own ? session.NoResourceMarker() : KeyFieldText(const_cast<DataRecord*>(a->AssignedResource()), 2);
                if (!own)
                    rows.Row(imex_tables::Assignment, *a, {{1, key}, {2, resource}});
                DistributionRowAdapter adapter(task, own ? nullptr : a, true);
                // NextRow comes before each Row, so an assignment without distribution adds
                // nothing.
                while (adapter.NextRow())
                    rows.Row(imex_tables::Distribution, adapter, {{1, key}, {2, resource}});
            }
        }
        CalendarLibrary* library = RegisteredCalendarLibrary();
        // Without a registered library the loop ends at once and the calendar table stays empty.
        for (int32_t i = 0; library && i < library->Count(); ++i) {
            CalendarRowAdapter adapter(library->At(i));
            while (adapter.NextRow())
                rows.Row(imex_tables::Calendar, adapter);
        }
        session.FreeColumnLists();
        UndoManager::Instance()->DisableAndClear();
        if (!fuzzsupport::WriteSeed(argv[1], "database_rows_" + std::to_string(options), rows.Seed(options)))
            return 1;
    }
    // The call in the loop runs while the session still exists; this one follows its destruction.
    UndoManager::Instance()->DisableAndClear();
    world.Reset();
    return 0;
}
