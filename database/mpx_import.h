// The MPX import: one MPX exchange file read into a new open project, with its calendars in
// the calendar library, its resources in the shared resource table, its tasks, links and
// assignments; the project is scheduled and left open as the active project.
//
// The importer reads the file record by record (MpxRecordReader), stops at the first error
// and then still finishes what was read: links, summary structure and progress are applied,
// the error is shown and the project scheduled. What was open before (the other projects,
// the resources already in the table) stays as it was, except for resources that the file
// names by their Res ID, which it updates.
#pragma once

#include "calendar/duration_text.h"
#include "database/mpx_field_names.h"
#include "database/mpx_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Assignment;
class Calendar;
struct OutlineNode;
class CalendarLibrary;
class Project;
class Resource;
class ResourceTable;
class Task;

class MpxImporter {
public:
    static constexpr int kResourceFields = 34;
    static constexpr int kTaskFields = 102;

    MpxImporter();
    MpxImporter(const MpxImporter&) = delete;
    MpxImporter& operator=(const MpxImporter&) = delete;

    // Runs the whole import of the file; the outcome is the new project and the message shown.
    void Import(const char* path);

    // What the import left, for the file kind and the tests.
    Project* ImportedProject() const { return project_; }
    int16_t State() const { return reader_.State(); }
    int32_t LineNumber() const { return reader_.LineNumber(); }
    bool LinksSubstituted() const { return linksSubstituted_; }
    // The import failed: no memory, the file could not be opened, or reading it failed. When
    // not one record was read, the import then left no project.
    bool Failed() const;

private:
    // ---- The run ----
    void ReadRecords();
    void Dispatch(int16_t record);
    void HoldDistributionSettings();
    void RestoreDistributionSettings();
    void Report() const;
    int32_t LineOf(const Task& task) const;
    void MarkCalendarsChanged() const;

    // ---- Settings, calendars and the project header (mpx_import.cpp) ----
    void ReadCurrency();
    void ReadDateSettings();
    void ReadBaseCalendar();
    void ReadBaseCalendarHours();
    void ReadBaseCalendarException();
    void ReadProjectHeader();
    // Three from/to pairs read (unused 1441 unless given), the fourth pair unused.
    void ReadPeriods(std::array<int16_t, 8>& periods, const std::array<int16_t, 6>& defaults);
    // The days from..to of the current calendar become working days with the periods given, or
    // non-working days; a range that ends before it starts is refused.
    void ApplyCalendarException(int32_t from, int32_t to, bool working, std::array<int16_t, 8>& periods);

    // ---- Resources and resource calendars (mpx_resource_records.cpp) ----
    void ReadResourceFieldNames();
    void ReadResourceFieldNumbers();
    void UpdateMatchPositions();
    void ReadResource();
    void ReadResourceField(Resource& resource, int16_t number);
    bool EnsureResourceCalendar();
    void ReadResourceCalendar();
    void ReadResourceCalendarHours();
    void ReadResourceCalendarException();
    // A resource calendar record without a resource refuses itself (state 24).
    bool HaveCurrentResource();

    // ---- Tasks and assignments (mpx_task_records.cpp) ----
    // A field of a table definition that the program does not know: read and passed over,
    // named once in a warning at the end.
    void NoteSkippedField(const std::string& name);
    void ReadTaskFieldNames();
    void ReadTaskFieldNumbers();
    void NoteTaskField(int16_t number);
    void ReadTask();
    // The record of task ID 0, which holds the project's summary: read and passed over,
    // with its notes and assignments.
    bool IsProjectSummaryRecord() const;
    void ReadTaskField(Task& task, int16_t number);
    void SetConstraint(Task& task, int32_t type, DateTime date);
    void ReadTaskNotes();
    void ReadAssignment();
    Resource* FindAssignedResource(int32_t id, const std::string& uniqueId) const;
    // Sets a field from its text through the record's own checks, without undo; a rejection
    // (reported by the check) sets state 27 when counted.
    void SetField(Task& task, int16_t field, const std::string& text, bool counted = true);

    // ---- The finishing pass (mpx_finish.cpp) ----
    void Finish();
    // Whether a link text holds a percent lag, and whether a task has a percent complete to
    // apply: each reads the schedule.
    bool AnyPercentLag() const;
    bool AnyPercentCompleteToApply() const;
    void ApplyLinkTexts();
    // The task an item of a link text names: by the ID field when the file lists it, else by
    // its position in the file; null when none has it.
    Task* ReferencedTask(int32_t number) const;
    // A link of the text, with its lag (a duration or a percentage of the predecessor's
    // duration); what cannot be made is noted for the warning at the end.
    void MakeLink(Task& task, Task& other, int16_t type, const std::string& lag);
    void LinkSummaries();
    void LinkToSummaryChildren();
    void ApplyPercentComplete();
    // Each answers whether it changed anything.
    bool ApplyActuals();
    bool ApplyWorkPerformed();

    MpxRecordReader reader_;
    CalendarLibrary* library_ = nullptr;
    ResourceTable* table_ = nullptr;
    Project* project_ = nullptr;
    Task* currentTask_ = nullptr;
    // The WBS node that stood last before the current task was appended: the node before it,
    // so that its outline level is given without a walk of the outline.
    const OutlineNode* wbsBeforeTask_ = nullptr;
    Resource* currentResource_ = nullptr;
    Calendar* currentCalendar_ = nullptr;
    Calendar* baseCalendar_ = nullptr;

    // The periods given to the calendar operations: a working day is 08:00-12:00 and
    // 13:00-15:00, a non-working day has no period; no period is overtime.
    std::array<int16_t, 8> workingDay_{480, 720, 780, 900, 1441, 1441, 1441, 1441};
    std::array<int16_t, 8> nonWorkingDay_{1441, 1441, 1441, 1441, 1441, 1441, 1441, 1441};
    std::array<uint8_t, 4> overtimeFlags_{0, 0, 0, 0};

    // The distribution settings held for the import.
    int16_t savedDefaultDistribution_ = 0;
    uint8_t savedEnterVariance_ = 0;
    uint8_t savedPreserveTotals_ = 0;
    // Values come from a file while the import runs: actual units are not cut to the totals.
    uint8_t savedLoading_ = 0;
    bool settingsHeld_ = false;

    // The table definitions.
    std::vector<MpxFieldName> resourceNames_;
    std::vector<MpxFieldName> taskNames_;
    std::vector<int16_t> resourceFields_;
    std::vector<int16_t> taskFields_;
    bool predecessorsListed_ = false;
    bool taskIdsListed_ = false;
    int16_t taskIdPosition_ = -1;  // of MPX field 90 in the task definition
    bool inProjectSummary_ = false;
    // The tasks by their ID (field 90; the first task read with an ID keeps it) and the line
    // each was read from.
    std::unordered_map<int32_t, Task*> tasksById_;
    std::vector<std::pair<Task*, int32_t>> taskLines_;
    // Fields of the table definitions passed over, and what the finishing pass could not do,
    // each told once at the end.
    std::vector<std::string> skippedFields_;
    std::vector<std::string> notes_;
    bool dateListed_ = false;
    bool typeListed_ = false;
    bool typeAfterDate_ = false;
    bool dateAfterType_ = false;
    int32_t pendingConstraint_ = -1;
    DateTime pendingConstraintDate_ = -1;

    // Resource matching against a table that held resources before the import.
    bool resourcesExisted_ = false;
    bool matchByUniqueId_ = false;
    int16_t idPosition_ = -1;
    int16_t uniqueIdPosition_ = -1;
    bool resourcesRead_ = false;
    bool resourceCalendarMade_ = false;
    double costPerUse_ = 0.0;
    // The resource each MPX resource ID of this file stands for, in the order read: the
    // assignments name their resource by it, also when the file's record updated a resource
    // that was in the table before.
    std::vector<std::pair<int32_t, Resource*>> resourcesById_;

    int32_t recordsRead_ = 0;  // record lines after the header
    bool linksSubstituted_ = false;
    // The actual cost of each assignment (the first one read for it), applied by the
    // finishing pass.
    std::unordered_map<const Assignment*, double> carriedActualCost_;
    // The assignments of resources priced per use: their units are counts.
    std::unordered_set<const Assignment*> perUseAssignments_;
};

// The MPX file kind's import: false when the import failed (no memory, a file that cannot be
// opened or read), with its message shown.
bool ImportMpxFile(const char* path);
