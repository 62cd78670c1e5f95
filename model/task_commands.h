// The commands of the menus and the tool bar that act on the tasks the user selected in the
// task views of any open project (the views mark them before the command runs), their undo
// group names, and the entry points the main frame calls. The commands themselves are the
// ProjectList members declared in model/project_list.h.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>

class ProjectList;
class Task;

// The option commands over the marked tasks.
enum class TaskOptionCommand : uint8_t {
    RemoveDelays,
    SetAlap,
    SetAsap,
    OverrideResourceCal,
    DoNotOverrideResourceCal,
    UseOvertime,
    DoNotUseOvertime,
    CanSplit,
    CannotSplit,
};

// The undo group names (string ids) of the commands over marked tasks.
namespace TaskCommandGroup {
inline constexpr uint16_t SetAlap = 4067;
inline constexpr uint16_t SetAsap = 4068;
inline constexpr uint16_t RemoveDelays = 4069;
inline constexpr uint16_t OverrideResourceCal = 4070;
inline constexpr uint16_t NoOverrideResourceCal = 4071;
inline constexpr uint16_t UseOvertime = 4072;
inline constexpr uint16_t DoNotUseOvertime = 4073;
inline constexpr uint16_t SetSplitable = 4074;
inline constexpr uint16_t SetNonSplitable = 4075;
inline constexpr uint16_t Indent = 4078;
inline constexpr uint16_t Undent = 4079;
inline constexpr uint16_t Summarize = 4080;
inline constexpr uint16_t Unsummarize = 4081;
inline constexpr uint16_t BaselineSave = 4115;
inline constexpr uint16_t BaselineRemove = 4116;
}  // namespace TaskCommandGroup

// The questions asked before baselines are overwritten or removed.
namespace BaselineQuestion {
inline constexpr uint16_t Overwrite = 6472;
inline constexpr uint16_t Remove = 6473;
inline constexpr uint16_t OverwriteLosesBcwp = 6474;
inline constexpr uint16_t RemoveLosesBcwp = 6475;
}  // namespace BaselineQuestion

// "Subproject date(s) are forcing main project date(s) earlier."
inline constexpr uint16_t kSubprojectForcesEarlierMessage = 6464;

// The undo group of an option command; 0 for a value that is none.
uint16_t TaskCommandGroupName(TaskOptionCommand command);

// Saves (re-spread over the scheduled dates) or removes the baseline of the task and of
// every assignment, with undo.
void SaveTaskBaseline(Task& task, bool save);
// Whether saving or removing the task's baseline would lose work performed recorded against
// it.
bool BaselineChangeLosesBcwp(const Task& task, bool save);

// ---- Entry points of the main frame's commands ----
// An option command: its undo group opened (refresh code 9), the command run on the marked
// tasks, change code 9 broadcast; the group is dropped when no task was marked. False for a
// value that is no option command.
bool RunTaskOptionCommand(ProjectList& projects, TaskOptionCommand command);
// Indent (237), Undent (238), Summarize (239) and Unsummarize (240): the command in its own
// group, change code 9 broadcast; the group is dropped when nothing changed.
bool RunIndentCommand(ProjectList& projects, bool indent);
bool RunSummarizeCommand(ProjectList& projects, bool summarize);
// Next Task and Previous Task: the active task moved and change code 7 broadcast when it moved.
bool RunSelectNextTask(ProjectList& projects);
bool RunSelectPreviousTask(ProjectList& projects);
