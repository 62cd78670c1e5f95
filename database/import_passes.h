// The passes of an import: the rows of the seven exchange tables, whether lines of text files
// or rows of a database, set into the active project, the resource table and the calendar
// library. Each row names its record by its key; the record is found or made and the row's
// column texts are set into its fields in their input order. Rows applied before a failure stay
// applied.
#pragma once

#include "database/deferred_schedule.h"
#include "database/import_record_keys.h"
#include "database/imex_session.h"
#include "database/imex_tables.h"
#include "database/remain_start_list.h"
#include "database/text_import.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ImexRecord;
class Project;
class Resource;
class ResourceTable;
class Task;

// Where the rows of an import come from.
class ImportRowSource {
public:
    virtual ~ImportRowSource() = default;
    // Reads the table's rows into its columns one after another and hands each to perRow,
    // which answers text_import_status::Ok to go on; onlyFirst stops after one row. Answers Ok
    // when every row was read, else the status that stopped the pass.
    virtual int16_t ReadRows(int16_t table, ImexColumnList& columns, ImexRecord& tableTemplate,
                             const std::function<int16_t()>& perRow, bool onlyFirst) = 0;
    // Database rows ask about an input error naming the column; text lines name the line.
    virtual bool DatabaseMode() const = 0;
    // The number of the row being applied, from 1, when rows have numbers; else 0.
    virtual int32_t RowNumber() const { return 0; }
};

class ImportPasses {
public:
    ImportPasses(ImexSession& session, ImportRowSource& source, DeferredRuns runs = DeferredRuns::AsNeeded)
        : session_(session), source_(source), schedule_(runs)
    {}
    // The passes of the selected tables into the active project, in the order that lets each
    // find what it refers to: text_import_status, and the table that stopped them.
    int16_t Run(const std::function<bool(int16_t)>& selected);
    int16_t FailedTable() const { return failedTable_; }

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

    // One pass over a table's rows: each row read into the columns goes to perLine, which
    // answers 0 to go on or the status that stops the import. onlyFirst reads one row.
    template <class PerLine>
    bool Pass(int16_t table, PerLine&& perLine, bool onlyFirst = false);
    template <class PerLine>
    bool PassRows(int16_t table, PerLine&& perLine, bool onlyFirst);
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
    // The resource a line's key names (through the resource index when the key is stored).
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
    ImportRowSource& source_;
    int16_t status_ = 0;
    int16_t failedTable_ = 0;
    // The input order of the pass's table, made at its first line (a table without lines
    // needs none): inputPlanTable_ names the table it is made for.
    ColumnInputPlan inputPlan_;
    int16_t inputPlanTable_ = imex_tables::None;
    // The plan the pass's lines are applied by: its own, or one the settings kept for its columns.
    ColumnInputPlan* plan_ = nullptr;
    std::optional<RemainStartList> remainStarts_;
    DeferredSchedule schedule_;
    // The task indexes by each key field that can be indexed, made at its first lookup.
    std::map<int16_t, ImportTaskKeys> taskKeys_;
    // The resource index by the resource key field, when it can be indexed, made at its first
    // lookup (the resource pass's lines look their resources up, and may add and change them).
    std::optional<ImportResourceKeys> resourceKeys_;
};
