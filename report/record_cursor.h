// The iteration state of one report run: the current record of every record kind at once.
// Each kind is stepped in the order the model gives it, restricted by the records that the
// enclosing blocks made current (the tasks of the current resource, the resources of the
// current task, and so on), and the whole state can be saved into a CursorState and restored,
// so that a page is drawn later from the states saved for its rows.
#pragma once

#include <cstdint>
#include <memory>

class Assignment;
class Calendar;
class Filter;
class FilterCriterion;
class FormulaDescriptor;
class GraphDefinition;
class GraphItem;
class Project;
class ReportBlock;
class ReportCell;
class ReportLine;
class Resource;
class Task;
struct CalendarExceptionDay;
struct WorkDayPair;

// The current records of the setup kinds; made on the first store of a value.
struct CursorSetupSlots {
    Calendar* calendar = nullptr;
    const WorkDayPair* standardDay = nullptr;  // one day of the calendar's standard week
    const CalendarExceptionDay* exceptionDay = nullptr;
    GraphDefinition* graph = nullptr;
    const GraphItem* graphElement = nullptr;
    const FormulaDescriptor* formula = nullptr;
    Filter* taskFilter = nullptr;
    Filter* resourceFilter = nullptr;
    const FilterCriterion* filterCriterion = nullptr;
};

// The savable part of the cursor; one is kept for every row a run lays out.
class CursorState {
public:
    CursorState() = default;
    CursorState(const CursorState& other) { *this = other; }
    CursorState& operator=(const CursorState& other);
    virtual ~CursorState() = default;

    // Every slot null, the setup slots freed, the numbers and positions 0.
    void Clear();

    Task* CurrentTask() const { return task_; }
    void SetTask(Task* task) { task_ = task; }
    Task* LinkedTask() const { return linkedTask_; }
    void SetLinkedTask(Task* task) { linkedTask_ = task; }
    Project* CurrentProject() const { return project_; }
    void SetProject(Project* project) { project_ = project; }
    Resource* CurrentResource() const { return resource_; }
    void SetResource(Resource* resource) { resource_ = resource; }
    ReportLine* Line() const { return line_; }
    void SetLine(ReportLine* line) { line_ = line; }
    int16_t PageDown() const { return pageDown_; }
    void SetPageDown(int16_t page) { pageDown_ = page; }
    int16_t NotesLine() const { return notesLine_; }
    void SetNotesLine(int16_t line) { notesLine_ = line; }
    int32_t RowTop() const { return rowTop_; }
    void SetRowTop(int32_t top) { rowTop_ = top; }
    int32_t RowBottom() const { return rowBottom_; }
    void SetRowBottom(int32_t bottom) { rowBottom_ = bottom; }

    // The setup slots read null while their record is absent; storing a value makes it
    // (the store is dropped when it cannot be made), storing null makes nothing.
    Calendar* CurrentCalendar() const { return setup_ ? setup_->calendar : nullptr; }
    void SetCalendar(Calendar* calendar) { Store(&CursorSetupSlots::calendar, calendar); }
    const WorkDayPair* StandardDay() const { return setup_ ? setup_->standardDay : nullptr; }
    void SetStandardDay(const WorkDayPair* day) { Store(&CursorSetupSlots::standardDay, day); }
    const CalendarExceptionDay* ExceptionDay() const { return setup_ ? setup_->exceptionDay : nullptr; }
    void SetExceptionDay(const CalendarExceptionDay* day) { Store(&CursorSetupSlots::exceptionDay, day); }
    GraphDefinition* CurrentGraph() const { return setup_ ? setup_->graph : nullptr; }
    void SetGraph(GraphDefinition* graph) { Store(&CursorSetupSlots::graph, graph); }
    const GraphItem* GraphElement() const { return setup_ ? setup_->graphElement : nullptr; }
    void SetGraphElement(const GraphItem* element) { Store(&CursorSetupSlots::graphElement, element); }
    const FormulaDescriptor* CurrentFormula() const { return setup_ ? setup_->formula : nullptr; }
    void SetFormula(const FormulaDescriptor* formula) { Store(&CursorSetupSlots::formula, formula); }
    Filter* TaskFilter() const { return setup_ ? setup_->taskFilter : nullptr; }
    void SetTaskFilter(Filter* filter) { Store(&CursorSetupSlots::taskFilter, filter); }
    Filter* ResourceFilter() const { return setup_ ? setup_->resourceFilter : nullptr; }
    void SetResourceFilter(Filter* filter) { Store(&CursorSetupSlots::resourceFilter, filter); }
    const ::FilterCriterion* FilterCriterion() const { return setup_ ? setup_->filterCriterion : nullptr; }
    void SetFilterCriterion(const ::FilterCriterion* criterion)
    {
        Store(&CursorSetupSlots::filterCriterion, criterion);
    }
    // The filter whose criteria a criterion block runs through: the current task filter when
    // one is current, else the current resource filter.
    Filter* CriteriaFilter() const { return TaskFilter() ? TaskFilter() : ResourceFilter(); }
    bool HasSetupSlots() const { return setup_ != nullptr; }

    // The records only (task, linked task, project, resource, line, the setup slots and the
    // notes line), without page or position: a repeated header shows the records it was
    // first printed with.
    void CopyRecordsFrom(const CursorState& from);

private:
    template <class Value>
    void Store(Value CursorSetupSlots::*slot, Value value)
    {
        if (!setup_) {
            if (!value)
                return;
            setup_.reset(new (std::nothrow) CursorSetupSlots);
            if (!setup_)
                return;
        }
        (*setup_).*slot = value;
    }

    Task* task_ = nullptr;
    Task* linkedTask_ = nullptr;
    Project* project_ = nullptr;
    Resource* resource_ = nullptr;
    ReportLine* line_ = nullptr;
    std::unique_ptr<CursorSetupSlots> setup_;
    int16_t pageDown_ = 0;
    int16_t notesLine_ = 0;
    int32_t rowTop_ = 0;
    int32_t rowBottom_ = 0;
};

// Measures the text of a notes line in the notes cell's font, in the units of the cell's
// device width; a run that draws gives one, a text run has none (lines are then cut only at
// carriage returns).
class NotesLineMeter {
public:
    virtual ~NotesLineMeter() = default;
    virtual int32_t TextWidth(ReportCell& cell, const char* text, int32_t length) = 0;
};

// Where one line of a task's notes starts and how long it is.
struct NotesLinePlace {
    int16_t start = 0;
    int16_t length = 0;  // up to the next line's start (a carriage return or the end included)
    int16_t shown = 0;   // the characters the line shows
};

class RecordCursor : public CursorState {
public:
    static constexpr int16_t kMaxNotesLineChars = 255;

    explicit RecordCursor(int16_t runKind);

    int16_t RunKind() const { return runKind_; }

    // While set, tasks step in plain list order whatever the project's order, and summary
    // tasks do not take over their children's assignments.
    bool ListOrder() const { return listOrder_; }
    void SetListOrder(bool on) { listOrder_ = on; }
    void SetNotesLineMeter(NotesLineMeter* meter) { meter_ = meter; }
    NotesLineMeter* Meter() const { return meter_; }
    double HorizontalScale() const { return horizontalScale_; }
    void SetHorizontalScale(double scale) { horizontalScale_ = scale; }
    double VerticalScale() const { return verticalScale_; }
    void SetVerticalScale(double scale) { verticalScale_ = scale; }

    // The periods the time-scaled summary cells of the row being drawn cover; 0 when none.
    int16_t FirstPeriod() const { return firstPeriod_; }
    int16_t LastPeriod() const { return lastPeriod_; }
    void SetPeriodRange(int16_t first, int16_t last)
    {
        firstPeriod_ = first;
        lastPeriod_ = last;
    }

    // ---- Block stepping ----
    // The first record of the block's kind, restricted by the other current records; a
    // "Report" block answers true without stepping, a kind that does not loop false.
    bool First(ReportBlock& block);
    bool Next(ReportBlock& block);
    // Whether there is a record of the kind: the slot is set, or a first one exists (found
    // without changing anything). For notes: a current task with notes.
    bool HasAny(uint32_t mask);

    // ---- Per-kind stepping: First clears the slot and steps; Next goes on from the slot ----
    void FirstProject();
    void NextProject();
    void FirstTask();
    void NextTask();
    void FirstResource();
    void NextResource();
    void FirstPredecessor();
    void NextPredecessor();
    void FirstSuccessor();
    void NextSuccessor();
    void FirstNotesLine(ReportBlock& block);
    void NextNotesLine(ReportBlock& block);
    void FirstCalendar();
    void NextCalendar();
    void FirstStandardDay();
    void NextStandardDay();
    void FirstExceptionDay();
    void NextExceptionDay();
    void FirstGraph();
    void NextGraph();
    void FirstGraphElement();
    void NextGraphElement();
    void FirstFormula();
    void NextFormula();
    void FirstTaskFilter();
    void NextTaskFilter();
    void FirstResourceFilter();
    void NextResourceFilter();
    void FirstFilterCriterion();
    void NextFilterCriterion();

    // ---- States ----
    void SaveState(CursorState& state) const;
    void RestoreState(const CursorState& state);

    // The next assignment after previous (the first when null) that stands for the resource
    // on the task: a collapsed summary, or any summary while "Cumulate Parents" is on, stands
    // for the tasks (resources) below it in its outline.
    Assignment* FindAssignment(Project* project, Task* task, Resource* resource, Assignment* previous) const;

    // The place of the current notes line in the current task's notes text (set by the notes
    // stepping).
    NotesLinePlace CurrentNotesLinePlace() const { return notesPlace_; }
    // Lays out lines of the current task's notes up to the given one: a code of 2 to 6 with
    // the line's place, 1 when the first character alone is too wide, 7 past the text.
    int16_t LayOutNotesLine(ReportCell& cell, int16_t lineNumber);

private:
    struct MeasuredLine {
        int16_t code = 0;
        int16_t count = 0;
        int16_t length = 0;
    };
    MeasuredLine MeasureNotesLine(ReportCell& cell, int16_t start);
    bool StepKind(uint32_t mask, ReportBlock* block, bool first);
    bool SlotIsSet(uint32_t mask) const;
    Task* NextTaskInOrder(Project& project, Task* from) const;
    bool ProjectHasTaskOfResource(Project& project);

    int16_t runKind_;
    bool listOrder_ = false;
    double horizontalScale_ = 1.0;
    double verticalScale_ = 1.0;
    NotesLineMeter* meter_ = nullptr;
    int16_t firstPeriod_ = 0;
    int16_t lastPeriod_ = 0;
    NotesLinePlace notesPlace_;
    int16_t cachedLineNumber_ = -1;
    NotesLinePlace cachedPlace_;
    const Task* cachedTask_ = nullptr;
};
