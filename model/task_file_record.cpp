// The task's record in the project file: a 126-byte block of its scalar fields, its ten texts,
// its calendar reference and a 24-byte block of its outline places, all little-endian.
#include "model/task_file_record.h"

#include "calendar/calendar.h"
#include "files/services/files_services.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"
#include "model/task.h"
#include "model/task_places.h"

#include <cstring>
#include <algorithm>
#include <vector>

namespace {

// The sum of what EncodeScalars puts: 2 bytes of task number, 12 of PERT values, 64 for the
// sixteen 32-bit values up to date2, 16 for the eight 16-bit ones, 4 for resumeDate, 3 flag bytes,
// 8 for two dates, 8 for four 16-bit values, 4 for progressDate, 2 for fileOrdinal and 3 reserved.
// A field added or widened changes this number and the layout of every stored record.
constexpr std::size_t kScalarBlockBytes = 126;
// Two outline halves of 6 bytes each (two flag bytes, two 16-bit tree places), then six 16-bit
// neighbour numbers: 12 + 12 = 24.
constexpr std::size_t kOutlineBlockBytes = 24;
// Used on both sides: WriteToFile cuts a name to this length and ReadFromFile passes it to
// ReadString as the limit, so the two must stay equal.
constexpr uint16_t kMaxCalendarNameChars = 40;
constexpr int16_t kMaxDurationUnit = 4;
constexpr int16_t kMinPriority = 0;
constexpr int16_t kMaxPriority = 9999;
constexpr int16_t kMaxOverviewLine = 5;  // 0: the task is drawn in no overview line
constexpr int16_t kMaxNetworkRow = 500;  // -1: no stored row

// Everything a task record holds, read whole before any of it reaches the task.
struct TaskImage {
    int16_t taskNumber = 0;
    int32_t pertPessimistic = 0, pertMostLikely = 0, pertOptimistic = 0;
    DateTime dependencyDate = -1, requiredDate = -1, schedStart = 0, remainingStart = 0, schedFinish = 0;
    DateTime enteredActualStart = -1, baseStart = -1, baseFinish = -1, freeStart = 0, freeFinish = 0;
    DateTime lateStart = 0, lateFinish = 0;
    int32_t delay = 0;
    DateTime linkStart = 0, date1 = -1, date2 = -1;
    int16_t originMember = 0, originNumber = 0, priority = 50, overviewNumber = 0;
    int16_t topGanttLabel = -1, bottomGanttLabel = -1, leftGanttLabel = -1, rightGanttLabel = -1;
    DateTime resumeDate = -1;
    uint8_t options = 0, displayOptions = 0, state = 0;
    DateTime actualStart = -1, completedThrough = 0;
    int16_t overtime = 0, networkColumn = -1, networkRow = -1, durationUnit = 2;
    DateTime progressDate = 0;
    int16_t fileOrdinal = 0;
    uint8_t reserved[3] = {0, 0, 0};

    RecordString texts[10];
    RecordString calendarName;

    uint8_t wbsCollapsed = 0, wbsLevel = 0;
    int16_t wbsTreeColumn = -1, wbsTreeRow = -1;
    uint8_t obsCollapsed = 0, obsLevel = 0;
    int16_t obsTreeColumn = -1, obsTreeRow = -1;
    // Neighbours by number, -1 for none, in the order EncodeOutline writes them: task-number next
    // and previous, WBS parent and next, OBS parent and next. Apply picks them out by index, so a
    // change of order has to be made in both places.
    int16_t links[6] = {-1, -1, -1, -1, -1, -1};
};

// The ten texts in their stored order.
RecordString* TextCell(Task& task, int n)
{
    switch (n) {
    case 0:
        return &task.wbsCode;
    case 1:
        return &task.obsCode;
    case 2:
        return &task.taskName;
    case 3:
        return &task.notes;
    case 4:
        return &task.taskId;
    // Places 5 to 9 are the task's texts[0] to texts[4]. n is not checked here; callers loop over
    // 0 to 9.
    default:
        return &task.texts[n - 5];
    }
}

// The cast only lets both overloads share one switch; the cell is handed back as const.
const RecordString* TextCell(const Task& task, int n) { return TextCell(const_cast<Task&>(task), n); }

// Pointers mean nothing in a file, so a neighbour is stored as its fileOrdinal, which
// ResolveFileLinks later reads as a place counted from 0 in sheet order. The ordinals of all tasks
// must therefore be current before the first one is written. An end of the list gives -1.
int16_t OrdinalOf(const NumberListNode* node) { return node && node->task ? node->task->fileOrdinal : int16_t(-1); }
int16_t OrdinalOf(const OutlineNode* node)
{
    return node && node->record ? RecordOf<Task>(node)->fileOrdinal : int16_t(-1);
}

// The state byte as files hold it: the progress override and the changed mark, nothing else.
// A forward change a stopped run still owes is a change the next run must see, so it is
// stored as the changed mark.
uint8_t StoredState(uint8_t state)
{
    // Used on writing and again on reading, so any other bit found in a file is dropped too, and
    // an owed forward change found there also turns into the changed mark.
    uint8_t stored = uint8_t(state & (TaskState::ProgressOverride | TaskState::ScheduleChanged));
    if (state & TaskState::ForwardChangeOwed)
        stored |= TaskState::ScheduleChanged;
    return stored;
}

// The block carries no field names or tags, so a value is known only by its position. The order
// and widths here must match DecodeScalars line for line; swapping two fields of equal width in
// one of them would go unnoticed and mix up their values.
void EncodeScalars(const Task& t, uint8_t* block)
{
    BlockWriter w(block, kScalarBlockBytes);
    w.Put16(t.taskNumber);
    w.Put32(t.pertPessimistic);
    w.Put32(t.pertMostLikely);
    w.Put32(t.pertOptimistic);
    w.Put32(t.dependencyDate);
    w.Put32(t.requiredDate);
    w.Put32(t.schedStart);
    w.Put32(t.remainingStart);
    w.Put32(t.schedFinish);
    w.Put32(t.enteredActualStart);
    w.Put32(t.baseStart);
    w.Put32(t.baseFinish);
    w.Put32(t.freeStart);
    w.Put32(t.freeFinish);
    w.Put32(t.lateStart);
    w.Put32(t.lateFinish);
    w.Put32(t.delay);
    w.Put32(t.linkStart);
    w.Put32(t.date1);
    w.Put32(t.date2);
    w.Put16(t.originMember);
    w.Put16(t.originNumber);
    w.Put16(t.priority);
    w.Put16(t.overviewNumber);
    w.Put16(t.topGanttLabel);
    w.Put16(t.bottomGanttLabel);
    w.Put16(t.leftGanttLabel);
    w.Put16(t.rightGanttLabel);
    w.Put32(t.resumeDate);
    w.Put8(t.options);
    w.Put8(t.displayOptions);
    // The task itself is const here and keeps its full state; only the stored byte is reduced.
    w.Put8(StoredState(t.state));
    w.Put32(t.actualStart);
    w.Put32(t.completedThrough);
    w.Put16(t.overtime);
    w.Put16(t.networkColumn);
    w.Put16(t.networkRow);
    w.Put16(t.durationUnit);
    w.Put32(t.progressDate);
    w.Put16(t.fileOrdinal);
    w.Put8(t.reserved[0]);
    w.Put8(t.reserved[1]);
    w.Put8(t.reserved[2]);
}

// Fills the image only and judges nothing; the values are checked by IsSound once the whole record
// has been read.
void DecodeScalars(const uint8_t* block, TaskImage& t)
{
    BlockReader r(block, kScalarBlockBytes);
    t.taskNumber = r.Get16();
    t.pertPessimistic = r.Get32();
    t.pertMostLikely = r.Get32();
    t.pertOptimistic = r.Get32();
    t.dependencyDate = r.Get32();
    t.requiredDate = r.Get32();
    t.schedStart = r.Get32();
    t.remainingStart = r.Get32();
    t.schedFinish = r.Get32();
    t.enteredActualStart = r.Get32();
    t.baseStart = r.Get32();
    t.baseFinish = r.Get32();
    t.freeStart = r.Get32();
    t.freeFinish = r.Get32();
    t.lateStart = r.Get32();
    t.lateFinish = r.Get32();
    t.delay = r.Get32();
    t.linkStart = r.Get32();
    t.date1 = r.Get32();
    t.date2 = r.Get32();
    t.originMember = r.Get16();
    t.originNumber = r.Get16();
    t.priority = r.Get16();
    t.overviewNumber = r.Get16();
    t.topGanttLabel = r.Get16();
    t.bottomGanttLabel = r.Get16();
    t.leftGanttLabel = r.Get16();
    t.rightGanttLabel = r.Get16();
    t.resumeDate = r.Get32();
    t.options = r.Get8();
    t.displayOptions = r.Get8();
    // Kept as read; Apply passes it through StoredState before it reaches the task.
    t.state = r.Get8();
    t.actualStart = r.Get32();
    t.completedThrough = r.Get32();
    t.overtime = r.Get16();
    t.networkColumn = r.Get16();
    t.networkRow = r.Get16();
    t.durationUnit = r.Get16();
    t.progressDate = r.Get32();
    t.fileOrdinal = r.Get16();
    t.reserved[0] = r.Get8();
    t.reserved[1] = r.Get8();
    t.reserved[2] = r.Get8();
}

void EncodeOutline(const Task& t, uint8_t* block)
{
    BlockWriter w(block, kOutlineBlockBytes);
    w.Put8(t.wbsNode.collapsed);
    w.Put8(t.wbsNode.level);
    w.Put16(t.wbsTreeColumn);
    w.Put16(t.wbsTreeRow);
    w.Put8(t.obsNode.collapsed);
    w.Put8(t.obsNode.level);
    w.Put16(t.obsTreeColumn);
    w.Put16(t.obsTreeRow);
    // From here on the six neighbour numbers follow the order of TaskImage::links.
    w.Put16(OrdinalOf(t.numberLink.next));
    w.Put16(OrdinalOf(t.numberLink.prev));
    w.Put16(OrdinalOf(t.wbsNode.parent));
    w.Put16(OrdinalOf(t.wbsNode.next));
    w.Put16(OrdinalOf(t.obsNode.parent));
    w.Put16(OrdinalOf(t.obsNode.next));
}

void DecodeOutline(const uint8_t* block, TaskImage& t)
{
    BlockReader r(block, kOutlineBlockBytes);
    t.wbsCollapsed = r.Get8();
    t.wbsLevel = r.Get8();
    t.wbsTreeColumn = r.Get16();
    t.wbsTreeRow = r.Get16();
    t.obsCollapsed = r.Get8();
    t.obsLevel = r.Get8();
    t.obsTreeColumn = r.Get16();
    t.obsTreeRow = r.Get16();
    for (int16_t& link : t.links)
        link = r.Get16();
}

// -1 stands for no label. With a fieldCount of 30, labels 0 to 29 pass and 30 fails.
bool ValidLabel(int16_t label, int16_t fieldCount) { return label == -1 || (label >= 0 && label < fieldCount); }

// Whether the values read can stand in a task: outline levels, field indexes of the labels,
// the duration unit, priority, overview line, network row and the neighbour numbers.
bool IsSound(const TaskImage& t, int16_t fieldCount)
{
    if (t.wbsLevel < kMinOutlineLevel || t.wbsLevel > kMaxOutlineLevel)
        return false;
    if (t.obsLevel < kMinOutlineLevel || t.obsLevel > kMaxOutlineLevel)
        return false;
    if (!ValidLabel(t.topGanttLabel, fieldCount) || !ValidLabel(t.bottomGanttLabel, fieldCount) ||
        !ValidLabel(t.leftGanttLabel, fieldCount) || !ValidLabel(t.rightGanttLabel, fieldCount))
        return false;
    if (t.durationUnit < 0 || t.durationUnit > kMaxDurationUnit)
        return false;
    if (t.priority < kMinPriority || t.priority > kMaxPriority)
        return false;
    if (t.overviewNumber < 0 || t.overviewNumber > kMaxOverviewLine)
        return false;
    // Stored rows count from 1, so 0 is refused, while -1 passes as no row.
    if (t.networkRow != -1 && (t.networkRow < 1 || t.networkRow > kMaxNetworkRow))
        return false;
    // Only the lower bound can be tested here, since a single record does not tell how many tasks
    // the project has. Numbers too high for the project's table are noticed in ResolveFileLinks.
    for (int16_t link : t.links) {
        if (link < -1)
            return false;
    }
    return true;
}

// Has no way to fail, so it must run last, after every read, check and lookup. The image is not
// const because its texts are taken out of it; it must not be used for them afterwards.
void Apply(TaskImage& t, Calendar* calendar, Task& task)
{
    task.taskNumber = t.taskNumber;
    task.pertPessimistic = t.pertPessimistic;
    task.pertMostLikely = t.pertMostLikely;
    task.pertOptimistic = t.pertOptimistic;
    task.dependencyDate = t.dependencyDate;
    task.requiredDate = t.requiredDate;
    task.schedStart = t.schedStart;
    task.remainingStart = t.remainingStart;
    task.schedFinish = t.schedFinish;
    task.enteredActualStart = t.enteredActualStart;
    task.baseStart = t.baseStart;
    task.baseFinish = t.baseFinish;
    // The typed baseline is the own assignment's: a refresh from the assignments keeps it.
    task.ownAssignment.LoadBaselineSpan(t.baseStart, t.baseFinish);
    task.freeStart = t.freeStart;
    task.freeFinish = t.freeFinish;
    task.lateStart = t.lateStart;
    task.lateFinish = t.lateFinish;
    task.delay = t.delay;
    task.linkStart = t.linkStart;
    task.date1 = t.date1;
    task.date2 = t.date2;
    task.originMember = t.originMember;
    task.originNumber = t.originNumber;
    task.priority = t.priority;
    task.overviewNumber = t.overviewNumber;
    task.topGanttLabel = t.topGanttLabel;
    task.bottomGanttLabel = t.bottomGanttLabel;
    task.leftGanttLabel = t.leftGanttLabel;
    task.rightGanttLabel = t.rightGanttLabel;
    task.resumeDate = t.resumeDate;
    task.options = t.options;
    task.displayOptions = t.displayOptions;
    task.state = StoredState(t.state);
    task.actualStart = t.actualStart;
    task.completedThrough = t.completedThrough;
    task.overtime = t.overtime;
    task.networkColumn = t.networkColumn;
    task.networkRow = t.networkRow;
    task.durationUnit = t.durationUnit;
    task.progressDate = t.progressDate;
    task.fileOrdinal = t.fileOrdinal;
    std::memcpy(task.reserved, t.reserved, sizeof task.reserved);
    // The texts read are handed over, not copied.
    for (int n = 0; n < 10; ++n)
        TextCell(task, n)->TakeText(t.texts[n]);
    task.calendar = calendar;
    task.wbsNode.collapsed = t.wbsCollapsed;
    task.wbsNode.level = t.wbsLevel;
    task.wbsTreeColumn = t.wbsTreeColumn;
    task.wbsTreeRow = t.wbsTreeRow;
    task.obsNode.collapsed = t.obsCollapsed;
    task.obsNode.level = t.obsLevel;
    task.obsTreeColumn = t.obsTreeColumn;
    task.obsTreeRow = t.obsTreeRow;
    // The neighbours may not have been read yet, so no pointer can be set now. The links stay null
    // and the numbers wait in fileLinks until ResolveFileLinks is called with all tasks in place.
    task.numberLink.next = task.numberLink.prev = nullptr;
    task.wbsNode.parent = task.wbsNode.next = nullptr;
    task.obsNode.parent = task.obsNode.next = nullptr;
    task.fileLinks.numberNext = t.links[0];
    task.fileLinks.numberPrev = t.links[1];
    task.fileLinks.wbsParent = t.links[2];
    task.fileLinks.wbsNext = t.links[3];
    task.fileLinks.obsParent = t.links[4];
    task.fileLinks.obsNext = t.links[5];
}

}  // namespace

// The order of parts is scalars, ten texts, calendar name, outline block, and ReadFromFile has to
// follow it exactly. A failed block write answers BadRecord, while a failed string write passes on
// the writer's own answer. Parts written before a failure are not taken back here.
Result Task::WriteToFile(RecordWriter& writer) const
{
    uint8_t scalars[kScalarBlockBytes] = {};
    EncodeScalars(*this, scalars);
    if (!writer.WriteExact(scalars, sizeof scalars))
        return RecordError::BadRecord;
    for (int n = 0; n < 10; ++n) {
        if (const uint16_t result = writer.WriteString(*TextCell(*this, n)))
            return result;
    }
    // A task without a calendar stores an empty name, so the record has the same parts either way.
    RecordString calendarName;
    if (calendar)
        calendarName = calendar->Name();
    // A name of 45 characters is stored as its first 40; reading then looks up the calendar by
    // that shortened name.
    if (calendarName.Length() > int16_t(kMaxCalendarNameChars))
        calendarName.SetLength(kMaxCalendarNameChars);
    if (const uint16_t result = writer.WriteString(calendarName))
        return result;
    uint8_t outline[kOutlineBlockBytes] = {};
    EncodeOutline(*this, outline);
    if (!writer.WriteExact(outline, sizeof outline))
        return RecordError::BadRecord;
    return 0;
}

// Collects the record in a TaskImage and touches the task's fields only in Apply, so an early
// return for a short read, an unsound value or an unresolved calendar does not leave a half-filled
// task. After success the outline and number links are still null until ResolveFileLinks has run.
Result Task::ReadFromFile(RecordReader& reader)
{
    TaskImage image;
    uint8_t scalars[kScalarBlockBytes];
    if (!reader.ReadExact(scalars, sizeof scalars))
        return RecordError::BadRecord;
    DecodeScalars(scalars, image);
    for (RecordString& text : image.texts) {
        if (const uint16_t result = reader.ReadString(text))
            return result;
    }
    if (const uint16_t result = reader.ReadString(image.calendarName, kMaxCalendarNameChars))
        return result;
    uint8_t outline[kOutlineBlockBytes];
    if (!reader.ReadExact(outline, sizeof outline))
        return RecordError::BadRecord;
    DecodeOutline(outline, image);
    // The field count sets the upper limit for the four Gantt labels. Unsound records are turned
    // away before the calendar name is looked up.
    if (!IsSound(image, FixedFieldCount()))
        return RecordError::BadRecord;
    Calendar* resolved = nullptr;
    if (const uint16_t result = ResolveCalendarName(image.calendarName, resolved))
        return result;
    Apply(image, resolved, *this);
    return 0;
}

// Turns the six stored numbers into pointers. table holds the first task of each run of per tasks
// in sheet order, and blocks is the number of entries, so a lookup walks at most per - 1 steps
// instead of the whole sheet. Call it once every task is read and chained through nextInSheet. The
// answer is true when a number lies beyond the table.
bool Task::ResolveFileLinks(int32_t per, Task* const* table, int32_t blocks, bool* outOfRange)
{
    bool unresolved = false;
    auto resolve = [&](int32_t n) -> Task* {
        // No neighbour was stored; this is a normal end of a chain and does not count as
        // unresolved.
        if (n < 0)
            return nullptr;
        // per is tested first so that the division is never made by zero.
        if (per <= 0 || !table || n / per >= blocks) {
            unresolved = true;
            return nullptr;
        }
        Task* task = table[n / per];
        // With per 100, number 250 starts at table[2] and goes 50 tasks on. The walk stops with
        // null if the sheet ends first.
        for (int32_t steps = n % per; task && steps > 0; --steps)
            task = task->nextInSheet;
        return task;
    };
    Task* numberNext = resolve(fileLinks.numberNext);
    Task* numberPrev = resolve(fileLinks.numberPrev);
    Task* wbsParent = resolve(fileLinks.wbsParent);
    Task* wbsNext = resolve(fileLinks.wbsNext);
    Task* obsParent = resolve(fileLinks.obsParent);
    Task* obsNext = resolve(fileLinks.obsNext);
    // Links lead to the node inside the neighbour, not to the task, so a missing neighbour has to
    // be tested before the address of its member is taken.
    numberLink.next = numberNext ? &numberNext->numberLink : nullptr;
    numberLink.prev = numberPrev ? &numberPrev->numberLink : nullptr;
    wbsNode.parent = wbsParent ? &wbsParent->wbsNode : nullptr;
    wbsNode.next = wbsNext ? &wbsNext->wbsNode : nullptr;
    obsNode.parent = obsParent ? &obsParent->obsNode : nullptr;
    obsNode.next = obsNext ? &obsNext->obsNode : nullptr;
    // The stored numbers are used up; from now on the pointers alone carry the orders.
    fileLinks = FileLinks{};
    // The flag is set but never cleared, so one flag can gather the outcome over many tasks. The
    // caller has to start it at false.
    if (outOfRange && unresolved)
        *outOfRange = true;
    return unresolved;
}

// Follows each of the six relations from every task and marks the tasks it passes, then compares
// the two directions of the number list. It relies on ResolveFileLinks having run for all tasks,
// and changes none of them.
Result CheckTaskFileLinks(Task* const* tasks, int32_t count)
{
    // Gives each task its index in tasks, so that the marks can live in a plain vector.
    TaskPlaces placeOf(count);
    for (int32_t i = 0; i < count; ++i)
        placeOf.Add(tasks[i], i);

    using Step = const Task* (*)(const Task&);
    const Step steps[] = {
        [](const Task& t) -> const Task* { return t.numberLink.next ? t.numberLink.next->task : nullptr; },
        [](const Task& t) -> const Task* { return t.numberLink.prev ? t.numberLink.prev->task : nullptr; },
        [](const Task& t) -> const Task* { return RecordOf<const Task>(t.wbsNode.parent); },
        [](const Task& t) -> const Task* { return RecordOf<const Task>(t.wbsNode.next); },
        [](const Task& t) -> const Task* { return RecordOf<const Task>(t.obsNode.parent); },
        [](const Task& t) -> const Task* { return RecordOf<const Task>(t.obsNode.next); },
    };
    // Each relation gives every task at most one successor: a walk that meets a task of its
    // own walk again has found a circle. Tasks finished by an earlier walk end a walk.
    std::vector<int32_t> walkOf(std::size_t(count > 0 ? count : 0));
    for (Step step : steps) {
        // Marks belong to one relation. Left over from the one before, they would make tasks look
        // finished and hide circles in this one.
        std::fill(walkOf.begin(), walkOf.end(), -1);
        for (int32_t start = 0; start < count; ++start) {
            if (walkOf[std::size_t(start)] >= 0)
                continue;
            // Marks hold the index of the walk's first task. If task 0 leads to 1 and 1 back to 0,
            // walk 0 marks both and then meets its own mark: a circle. If 2 leads to 1, which walk
            // 0 has already passed, walk 2 stops there without error, as happens when several
            // tasks share a parent. Each task is marked once per relation, so the work grows
            // linearly with the count.
            for (const Task* task = tasks[start]; task; task = step(*task)) {
                const int32_t place = placeOf.PlaceOf(task);
                // A neighbour that is not among the given tasks is a format error as well.
                if (place < 0)
                    return kFileFormatError;
                int32_t& mark = walkOf[std::size_t(place)];
                // This test must come before the next one, which would take the walk's own mark
                // for that of an earlier walk and end quietly.
                if (mark == start)
                    return kFileFormatError;
                if (mark >= 0)
                    break;
                mark = start;
            }
        }
    }
    // The two directions of the task-number list must agree.
    for (int32_t i = 0; i < count; ++i) {
        // Both tests are needed. If A's next is B but B's previous is C, the first one fails; if
        // B's previous is A but A has no next, only the second one sees it. The WBS and OBS links
        // have no stored opposite direction to compare.
        const Task& task = *tasks[i];
        if (task.numberLink.next && task.numberLink.next->prev != &task.numberLink)
            return kFileFormatError;
        if (task.numberLink.prev && task.numberLink.prev->next != &task.numberLink)
            return kFileFormatError;
    }
    return 0;
}

// The caller owns the returned task. result is set on every path and is 0 exactly when a task is
// returned.
Task* ReadNewTask(Project* project, RecordReader& reader, uint16_t& result)
{
    // Made without its project, so that a record that fails leaves the project untouched.
    Task* task = new Task(nullptr);
    if (!task) {
        result = RecordError::OutOfMemory;
        return nullptr;
    }
    result = task->ReadFromFile(reader);
    if (result != 0) {
        delete task;
        return nullptr;
    }
    // Only the task's pointer to its project is set here; entering it in the project's sheet order
    // and resolving its neighbours are separate steps.
    task->project = project;
    return task;
}
