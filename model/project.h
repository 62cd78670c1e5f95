// The project record as far as tasks need it: the four orders of its tasks, its dates, PERT
// weights, schedule marks, undo serial, calendar and the few fields tasks show. The open
// projects and the active one are kept by the ProjectList.
#pragma once

#include "calendar/date_time.h"
#include "core/private_heaps.h"
#include "model/data_record.h"
#include "model/outline_node.h"
#include "model/record_string.h"

#include <cstdint>

class Calendar;
class Task;

class Project : public DataRecord, public RecordHeapObject {
public:
    static constexpr int16_t kFieldCount = 37;
    // Bits of the schedule flag byte.
    static constexpr uint8_t kNeedsSchedule = 2;
    static constexpr uint8_t kNeedsFullRecalculation = 4;
    // Bit of the second flag byte.
    static constexpr uint8_t kBaselineRangeStale = 2;

    Project();
    ~Project() override;

    // ---- The task orders ----
    NumberListNode* firstNumber = nullptr;
    NumberListNode* lastNumber = nullptr;
    Task* firstSheet = nullptr;
    Task* lastSheet = nullptr;
    OutlineNode* firstWbs = nullptr;
    OutlineNode* lastWbs = nullptr;
    OutlineNode* firstObs = nullptr;
    OutlineNode* lastObs = nullptr;

    // ---- Fields ----
    int16_t number = 0;                     // Proj#
    RecordString name;                      // Project Name
    DateTime startDate = 0;
    DateTime finishDate = 0;
    DateTime earliestLateStart = 0;
    DateTime latestLateFinish = 0;
    DateTime asOfDate = -1;
    uint8_t pertOn = 0;
    int16_t pertWeights[3] = {1, 4, 1};     // optimistic, most likely, pessimistic
    int16_t orderMode = SheetOrder;
    uint8_t scheduleFlags = 0;
    uint8_t flags2 = 0;
    uint8_t saved = 1;
    uint32_t undoSerial = 0;                // group serial of the last recorded changed mark
    RecordString highestTaskId;
    RecordString text1;
    RecordString text2;
    Task* activeTask = nullptr;
    Calendar* calendar = nullptr;
    Project* nextOpen = nullptr;

    // The first task in sheet (0), WBS (1) or OBS (2) order; null when there is none.
    Task* FirstTaskInOrder(int16_t mode) const;
    // True when a task of the project other than `except` has that Task#.
    bool HasTaskNumber(int16_t taskNumber, const Task* except = nullptr) const;
    // Places a task at the end of all four orders (level 1 in both outlines), without undo.
    void AppendTask(Task* task);
    // Links successor after predecessor with undo and marks the project for a schedule:
    // 0 linked, 1 already linked, 2 the link would close a circle, 3 no memory for the link.
    int16_t AddLink(Task* predecessor, Task* successor, int16_t type);
    // Moves tasks within the task-number list (with undo) so that the predecessor and those of
    // its own predecessors that stood after the successor come just before it, in their order.
    void OrderForLink(Task* predecessor, Task* successor);
    // The position of each task in the task-number list, from 0; -1 for a task not in it.
    int32_t NumberPosition(const Task* task) const;
    // 2 when a link from predecessor to successor would close a circle of links, else 0.
    int16_t WouldLoop(const Task* predecessor, const Task* successor) const;
    // The calendar of tasks without one of their own.
    Calendar* EffectiveCalendar() const;
    // The schedule marks, set by task edits and undone changed marks.
    void MarkNeedsSchedule(bool fullRecalculation);
    bool NeedsSchedule() const { return (scheduleFlags & kNeedsSchedule) != 0; }

    // ---- Record protocol ----
    uint16_t KindNameId() const override { return 6162; }
    int16_t BuiltInFieldCount() const override { return kFieldCount; }
    FormulaTable* GetFormulaTable() const override;
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    DataRecord* Next(bool) const override { return nextOpen; }
    DataRecord* First(bool) const override;
    DataRecord* TemplatePrototype() const override;
    DataRecord* DefaultPrototype() const override;
    Calendar** CalendarCell() override { return &calendar; }
    Calendar* RecordCalendar() override { return calendar; }
    int16_t KindCode() const override { return 4; }
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t index) const override;
    bool RequiresCalendar() const override { return true; }
    void MarkChanged() override;
};

// Builds the project kind's field table and locator table on the template prototype.
void BuildProjectFieldTable(Project& templatePrototype);

// The open projects, first to last, and the active one.
class ProjectList {
public:
    Project* first = nullptr;
    Project* active = nullptr;

    void Add(Project* project);
    void Remove(Project* project);
};

// The application-wide open-project list (null while there is none).
ProjectList*& OpenProjects();
