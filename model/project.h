// The project record: one open project. It owns its tasks, which stand in four orders at
// once (the precedence-ordered task-number list, the sheet order and the WBS and OBS
// outlines), and carries the project-wide settings the scheduler and the views read, its
// calendar pool, its passwords, its file name and its cached earned-value totals. The open
// projects and the active one are kept by the ProjectList (model/project_list.h).
#pragma once

#include "calendar/calendar_pool.h"
#include "calendar/date_time.h"
#include "core/locked_file.h"
#include "core/private_heaps.h"
#include "core/result.h"
#include "core/single_list.h"
#include "model/data_record.h"
#include "model/outline_list.h"
#include "model/outline_node.h"
#include "model/record_string.h"
#include "model/task_key_index.h"

#include <cstdint>
#include <functional>
#include <memory>

class Calendar;
struct KeptSchedule;
class EarnedValueReading;
class Project;
class RecordReader;
class RecordWriter;
class Task;

// The two task outlines of a project: their order and their filter are the project's.
class ProjectWbsOutline final : public WbsOutline {
public:
    explicit ProjectWbsOutline(Project& project) : project_(project) {}
    int16_t Compare(const OutlineNode* a, const OutlineNode* b) const override;
    bool Accept(const OutlineNode* node) const override;

private:
    Project& project_;
};

class ProjectObsOutline final : public ObsOutline {
public:
    explicit ProjectObsOutline(Project& project) : project_(project) {}
    int16_t Compare(const OutlineNode* a, const OutlineNode* b) const override;
    bool Accept(const OutlineNode* node) const override;

private:
    Project& project_;
};

// One of the four task order keys: a task field and its direction.
struct SortKey {
    int16_t field = 0;
    uint8_t ascending = 1;
};

// The results of adding a link between two tasks.
namespace LinkResult {
inline constexpr int16_t Linked = 0;
inline constexpr int16_t AlreadyLinked = 1;
inline constexpr int16_t Refused = 2;  // the link would close a circle, or a task is missing
inline constexpr int16_t NoMemory = 3;
}  // namespace LinkResult

class Project : public DataRecord, public RecordHeapObject {
public:
    static constexpr int16_t kFieldCount = 37;
    static constexpr int kSortKeys = 4;
    static constexpr int kOverviewLines = 5;
    static constexpr int kTexts = 5;
    // Bits of the schedule flag byte.
    static constexpr uint8_t kNeedsSchedule = 2;
    static constexpr uint8_t kNeedsFullRecalculation = 4;
    // Bits of the mark flag byte.
    static constexpr uint8_t kHasMarkedTasks = 1;
    static constexpr uint8_t kBaselineRangeStale = 2;
    // Bits of the project flag byte.
    static constexpr uint8_t kHonorReqDates = 0x01;
    static constexpr uint8_t kCpmTerminator = 0x02;
    static constexpr uint8_t kGroupProject = 0x04;
    static constexpr uint8_t kGroupMember = 0x08;
    static constexpr uint8_t kSaved = 0x20;
    static constexpr uint8_t kWbsTreeDrawing = 0x40;
    static constexpr uint8_t kObsTreeDrawing = 0x80;
    // Bytes of the fixed block of the stored record.
    static constexpr std::size_t kFixedBlockBytes = 63;

    Project();
    ~Project() override;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    // The function every project's destructor calls first, so that a layer above can drop what
    // it keeps for the project; null for none.
    static void SetDestroyedHook(void (*hook)(Project& project));

    // ---- The task orders ----
    Project* next = nullptr;                // the open-project list
    NumberListNode* firstNumber = nullptr;  // task-number list, in precedence order
    NumberListNode* lastNumber = nullptr;
    Task* firstSheet = nullptr;  // sheet order
    Task* lastSheet = nullptr;
    ProjectWbsOutline wbsOutline{*this};
    ProjectObsOutline obsOutline{*this};

    // ---- The fixed block of the stored record, in its order ----
    DateTime startDate = 0;
    DateTime baselineStart = -1;
    DateTime lateStart = 0;
    DateTime finishDate = 0;
    DateTime baselineFinish = -1;
    DateTime lateFinish = 0;
    int16_t priority = 50;
    int16_t taskCount = 0;
    int16_t revision = 0;
    DateTime revisionDate = 0;
    uint8_t pertOn = 0;
    int16_t pertWeights[3] = {1, 4, 1};  // optimistic, most likely, pessimistic
    SortKey sortKeys[kSortKeys];
    int16_t orderMode = WbsOrder;
    uint8_t projectFlags = kWbsTreeDrawing | kObsTreeDrawing;
    uint8_t scheduleFlags = kNeedsSchedule | kNeedsFullRecalculation;
    int16_t highestTaskNumber = 0;
    DateTime asOfDate = 0;

    // ---- The rest ----
    int16_t number = 0;  // Proj#: position in the open-project list plus 1
    // The project's file: its name is the field Project File (empty before the first save),
    // and whether it could only be opened for reading gives File Status.
    LockedFile file;
    RecordString manager{15};
    RecordString projectName{15};
    RecordString projectId{15};
    RecordString resourceTableFile{15};
    RecordString overviewNames[kOverviewLines];
    RecordString texts[kTexts];
    CalendarPool calendarPool;
    RecordString readWritePassword{10};
    RecordString readOnlyPassword{10};
    uint8_t markFlags = 0;
    uint32_t undoSerial = 0x8001;  // undo group of the last schedule mark recorded
    uint32_t baselineUndoSerial = 0x8001;
    Task* activeTask = nullptr;
    SingleList taskOrigins;
    SingleList groupMembers;
    int16_t cachedRowCount = -1;
    double acwp = -1.0;
    double bcws = -1.0;
    double bcwp = -1.0;
    double eac = -1.0;
    double bac = -1.0;
    Calendar* calendar = nullptr;
    RecordString highestTaskId;  // seed of the tasks' unique Task IDs
    // The Task# and Task ID numbers the tasks hold, for new tasks and the Task# checks; code
    // that writes a task's Task# or Task ID other than through the field layer, the insertion
    // and removal below or Renumber calls taskKeys.Forget().
    mutable TaskKeyIndex taskKeys;
    // What the scheduler keeps between runs (its packed network of the task-number list and
    // the links); made by the first run. The edits below are noted for it and followed in
    // place by the next run; networkSerial is raised by every other change to the number list
    // or to the links (a file read, the lists emptied), so that the next run makes the
    // network again.
    std::unique_ptr<KeptSchedule> keptSchedule;
    uint32_t networkSerial = 0;
    void MarkNetworkChanged() { ++networkSerial; }
    // Raised whenever a link of the project's tasks is added, removed or repointed, for the
    // views that index the links (the schedule's own notes are NoteLinksChanged's).
    uint32_t linkSerial = 0;
    // The earned-value reading over the project while one lives (it sets and clears this).
    EarnedValueReading* earnedValueReading = nullptr;
    void NoteTaskPlaced(const Task& task);         // put into the number list, or moved within it
    void NoteTaskRemoved(const Task& task);        // taken out of the number list
    void NoteLinksChanged(const Task& successor);  // a predecessor link added, removed or repointed

    // Names the task and scheduler code uses for the same members.
    Project*& nextOpen = next;
    RecordString& name = projectName;
    DateTime& earliestLateStart = lateStart;
    DateTime& latestLateFinish = lateFinish;
    uint8_t& flags2 = markFlags;
    RecordString& text1 = texts[0];
    RecordString& text2 = texts[1];
    int16_t& optimisticWeight = pertWeights[0];
    int16_t& mostLikelyWeight = pertWeights[1];
    int16_t& pessimisticWeight = pertWeights[2];

    // ---- Orders and rows ----
    // The first task in sheet (0), WBS (1) or OBS (2) order; null when there is none.
    Task* FirstTaskInOrder(int16_t mode) const;
    Task* FirstTask() const { return FirstTaskInOrder(orderMode); }
    OutlineList* OutlineOfMode(int16_t mode);
    Task* NthTaskInOrder(int32_t n, int16_t mode, bool showParents, bool expandAll, int32_t hintIndex, Task* hintTask);
    Task* NthTask(int32_t n, bool showParents, bool expandAll);
    int16_t VisibleTaskCount(int16_t mode, bool showParents, bool expandAll, bool collapsedProjects);
    int16_t VisibleRowCount(bool showParents, bool expandAll, bool collapsedProjects);
    int16_t VisibleIndexOf(const Task* task, int16_t mode, bool showParents, bool expandAll, bool collapsedProjects);
    int16_t VisibleRowOf(const Task* task, bool showParents, bool expandAll, bool collapsedProjects);

    // ---- Inserting and removing tasks (with undo) ----
    // Places a task at the end of all four orders (level 1 in both outlines). Without undo:
    // the file readers and the tests build their projects this way.
    void AppendTask(Task* task);
    // The same with undo of the counters and lists; the task becomes the active task and the
    // project is marked for rescheduling, and scheduled at once when reschedule is true.
    void AppendTask(Task* task, bool reschedule);
    // Inserts the task before (after) the given one in the sheet order and both outlines, with
    // level repair, and at the end of the task-number list; then schedules the project and
    // answers the scheduler's result (false when there was no task).
    bool InsertTaskBefore(Task* before, Task* task);
    bool InsertTaskAfter(Task* after, Task* task);
    // Takes a task out of all four orders with its links and the links to it; the undo record
    // keeps it, or it is freed when nothing is recorded.
    void RemoveTask(Task* previous, Task* task);
    void DeleteTask(Task* task);
    // Removes (RemoveTask) every task of the sheet order for which leaves(task) is true, in one
    // walk: each goes with the task kept last before it, so that none walks the sheet from its
    // start again. leaves may change the task it says goes. Answers how many went.
    int32_t DeleteTasksWhere(const std::function<bool(Task&)>& leaves);
    void DeleteAllTasks();
    Task* PreviousInSheet(const Task* task) const;

    // ---- Lookups and numbering ----
    Task* FindTaskByNumber(int16_t number) const;
    bool TaskNumberInUse(int16_t number) const { return HasTaskNumber(number); }
    // True when a task of the project other than `except` has that Task#.
    bool HasTaskNumber(int16_t taskNumber, const Task* except = nullptr) const;
    int16_t MaxTaskNumber() const;
    int16_t NewTaskNumber();
    int16_t HighestTaskNumber() const { return highestTaskNumber; }
    void Renumber(int16_t start, int16_t step);
    void ClearTaskSelection();
    // Marks a task for the next command over the marked tasks.
    void MarkTask(Task& task);

    // ---- Links ----
    // A LinkResult: linked, already linked, refused (the link would close a circle) or no
    // memory for the link.
    [[nodiscard]] int16_t AddLink(Task* predecessor, Task* successor, int16_t type);
    [[nodiscard]] int16_t AddLinkToActiveTask(Task* predecessor, int16_t type);
    // The loop check and reordering of AddLink: LinkResult::Linked (the number list now has the
    // predecessor before the successor) or LinkResult::Refused (nothing changed).
    [[nodiscard]] int16_t CheckLinkOrder(Task* predecessor, Task* successor);
    // Moves tasks within the task-number list (with undo) so that the predecessor and those of
    // its own predecessors that stood after the successor come just before it, in their order.
    void OrderForLink(Task* predecessor, Task* successor);
    // The position of each task in the task-number list, from 0; -1 for a task not in it.
    int32_t NumberPosition(const Task* task) const;
    // LinkResult::Refused when a link from predecessor to successor would close a circle of
    // links, else LinkResult::Linked.
    [[nodiscard]] int16_t WouldLoop(const Task* predecessor, const Task* successor) const;

    // ---- Schedule marks and queries ----
    Calendar* EffectiveCalendar() const;
    // Marks the project for rescheduling, recording at most one changed mark per undo group.
    void NoteScheduleChange();
    // Runs the critical-path scheduler over the project now (loading, leveling, PERT and
    // outline commands call it directly; edits only mark).
    bool Schedule();
    // Runs it only when the project is marked as needing it; true when it ran.
    bool RecalcIfNeeded();
    // The schedule marks, set by task edits and undone changed marks.
    void MarkNeedsSchedule(bool fullRecalculation);
    bool NeedsSchedule() const { return (scheduleFlags & kNeedsSchedule) != 0; }
    bool IsSaved() const { return (projectFlags & kSaved) != 0; }
    void SetSaved(bool saved);
    // 0, or the message that refuses the date (6523).
    Result SetStartDate(DateTime date);
    void SetHonorReqDates(const char* text);
    void SetCpmTerminator(const char* text);
    // The Yes and No texts of the switch fields, loaded once with the field table.
    static void LoadYesNoTexts();
    static const char* YesText();
    void UpdateBaselineRange();
    bool HasActuals() const;
    DateTime EarliestActualStart() const;
    DateTime EarliestOwnTaskStart() const;
    // The start a task takes when it becomes a subproject of this project: its Start Date as
    // it stands, so read after the project was scheduled (a schedule that honours required
    // dates may have moved it earlier).
    DateTime StartOf() const { return startDate; }
    // The earliest of the project start and the first dated work of every assignment's
    // Baseline and Work Performed distributions (the latest of the finish and their last
    // dated work); the distribution sheet sizes its time axis by them. Without the resource
    // layer they are the start and the finish.
    DateTime EarliestDistributionDate() const;
    DateTime LatestDistributionDate() const;
    const char* FileName() const { return file.Name(); }
    bool HasOldFileExtension() const;
    bool NeedsSaveAs() const;
    int32_t DurationMinutes() const;
    // The cached earned-value totals (computed when negative).
    double TotalAcwp();
    double TotalBcws();
    double TotalBcwp();
    double TotalEac();
    double TotalBac();
    void ForgetTotals();
    // While an earned-value reading lives over the project, sums the tasks' ACWP, BCWS and
    // BCWP in one walk and caches all three totals: true. False, summing nothing, without one.
    bool SumTotalsTogether();

    // ---- Project-wide task commands (model/project_commands.cpp) ----
    // Every task whose PERT duration differs from its duration takes its duration as all three
    // estimates (with undo); true when a task changed.
    bool ResetPertEstimates();
    // Every task whose PERT duration under the project's weights differs from its duration
    // takes the PERT duration and is marked for the next schedule; true when a task changed.
    bool ApplyPertDurations();
    // Moves the project forward to a progress date: complete counts every own task as done up
    // to the date, otherwise the work not done before the date is delayed to start at it. The
    // As Of Date becomes the later of the start and the date. True when a task changed.
    bool UpdateProgress(bool complete, DateTime date);
    // Rolls the subproject tasks up from the open projects they name, descending into each
    // (down) first, moving the subprojects' starts and dependency dates as forceDates asks;
    // *warned records that the message of a subproject forcing this project earlier was shown.
    // Every project reached keeps its visited mark (kHasMarkedTasks) for the caller to clear.
    void UpdateSubprojects(bool down, bool forceDates, bool* warned);
    // The two steps of the roll-up for one subproject task of this project and the project sub
    // it names. Before sub is rolled up: a dependency date the task has is cleared (forceDates),
    // its rolled-up data is cleared, and sub, when it has no actuals, starts at the task's
    // scheduled start. Then the roll-up itself: the task stands for sub; when sub starts before
    // this project (and forceDates is on or sub has actuals) this project starts earlier, with
    // the message once (*warned); with forceDates the task depends on sub's earliest start.
    void MoveSubprojectStart(Task& task, Project& sub, bool forceDates);
    void RollUpSubproject(Task& task, Project& sub, bool forceDates, bool* warned);

    // ---- Order operations of the embedded lists ----
    virtual int16_t CompareNumberOrder(const Task* a, const Task* b) const;
    virtual int16_t CompareSortKeys(const Task* a, const Task* b) const;
    virtual int16_t CompareWbs(const OutlineNode* a, const OutlineNode* b) const;
    virtual int16_t CompareObs(const OutlineNode* a, const OutlineNode* b) const;
    virtual bool AcceptWbs(const OutlineNode* node) const;
    virtual bool AcceptObs(const OutlineNode* node) const;
    virtual bool AcceptSheet(const Task* task) const;

    // ---- The stored record (model/project_file_record.cpp) ----
    // 0; 1 for a short or failed transfer; else the code of the string, the calendar pool
    // or the calendar reference. Reading changes the project only when the whole record was
    // read; the six list ends are then kept as record numbers (ListEndNumbers).
    Result WriteRecord(RecordWriter& writer);
    Result ReadRecord(RecordReader& reader);
    // The record numbers read for the ends of the task-number list, the WBS and the OBS
    // outline (first, last each).
    int16_t listEndNumbers[6] = {-1, -1, -1, -1, -1, -1};
    // Turns the kept list-end numbers into the tasks of tasks (sheet order); true when one
    // named no task.
    bool ResolveListEnds(Task* const* tasks, int32_t count);

    // ---- Record protocol ----
    uint16_t KindNameId() const override { return 6162; }
    int16_t BuiltInFieldCount() const override { return kFieldCount; }
    FormulaTable* GetFormulaTable() const override;
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    const FieldTable* BuiltInFieldTable() const override;
    DataRecord* RelatedRecord() override;
    int16_t* DurationUnitCell() override { return &durationUnit_; }
    DataRecord* Next(bool) const override { return next; }
    DataRecord* First(bool) const override;
    DataRecord* TemplatePrototype() const override;
    DataRecord* DefaultPrototype() const override;
    Calendar** CalendarCell() override { return &calendar; }
    Calendar* RecordCalendar() override { return EffectiveCalendar(); }
    int16_t KindCode() const override { return 4; }
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t index) const override;
    bool RequiresCalendar() const override { return true; }
    void MarkChanged() override;

private:
    void DistributionSpan(DateTime& earliest, DateTime& latest) const;

    int16_t durationUnit_ = 2;
};

// Builds the project kind's field table and locator table on the template prototype, and
// loads the Yes and No texts of the switch fields.
void BuildProjectFieldTable(Project& templatePrototype);

#include "model/project_list.h"
