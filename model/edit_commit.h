// The last step of every edit of model data, whoever made it: a typed cell, a template pane, a
// drag in the chart, a command over tasks, a dialog's OK, a batch command played, an import,
// Undo and Redo. It clears the saved bit of the project the edit changed, reschedules every open
// project whose schedule the edit made stale, and then broadcasts the edit's change code once,
// so that every node of the change tree, the sender included, sees the new schedule. Views
// repaint on the broadcast; none of them starts the scheduler.
#pragma once

#include <cstdint>

class ChangeNode;
class FieldDescriptor;
class Project;
class Task;

// How the edited project is rescheduled.
enum class EditSchedule : uint8_t {
    WhenStale,  // every open project marked as needing it, passing over what the edit left alone
    Whole,      // the edited project run whole (an edit whose changes mark no task), then the rest
    // Every open project marked for a full run (with undo) and run: the edit changed what all
    // of them are scheduled on (a calendar's working time, the resource table read anew).
    EveryProjectWhole,
};

struct EditCommit {
    ChangeNode* sender = nullptr;  // the node the broadcast comes from; null for the tree alone
    int16_t code = 0;              // a change_codes name; 0 broadcasts nothing
    int16_t argument = -1;
    Project* edited = nullptr;  // its saved bit is cleared; null when the edit cleared it itself
    EditSchedule schedule = EditSchedule::WhenStale;
    // A second code broadcast after the first, for the edits that send two (a file opened: the
    // project added, then all data); 0 for none.
    int16_t followingCode = 0;
};

// Ends an edit as described above; true when any project was rescheduled (a sender that
// repaints only what it changed then repaints its schedule-computed fields too).
bool FinishEdit(const EditCommit& edit);

// The end of an edit of the calendar library, for the calendar dialogs (which reach it through
// the model's services): with workingTimeChanged every open project is run whole on the
// changed calendars; then code is broadcast from sender. No project's saved bit is cleared: a
// project keeps its calendars by name.
void FinishCalendarEdit(ChangeNode* sender, int16_t code, bool workingTimeChanged);

// The two marks a typed field leaves between its edit and the commit, for the sheets and panes
// that set fields from text. Before: a field whose handler reads the schedule
// (FieldFlag::ScheduleBeforeEdit) finds it current, also in the middle of a paste. After: a field
// that moves dates (FieldFlag::RescheduleAfterEdit) marks its task changed, which marks the
// project's schedule stale, once per undo step.
void ScheduleBeforeFieldEdit(Project& project, const FieldDescriptor& descriptor);
void NoteFieldEdited(Task& task, const FieldDescriptor& descriptor);

// The form Undo and Redo end in (the undo manager's change broadcast): the change code of the
// group walked, broadcast from the main frame's node after the schedule is brought up to date.
void CommitUndoWalk(int16_t code, int32_t argument);
