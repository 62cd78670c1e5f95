// Group projects: several open projects (the members) joined into one, so that their tasks are
// scheduled together and linked across projects. While the group is open each member's file
// stays open and locked by its member record. Saving splits the group back into its members,
// lets the user save each of them, writes the group file (its member records, each grouped
// task's origin, and the tasks that belong to no member) and groups again; opening a group file
// opens its members and merges them in.
//
// Numbering: inside the group every task has a Task# unique in the group, and its originNumber
// keeps its Task# in its member; inside a member split off for saving it is the other way
// round. Moving between the two swaps the fields.
#pragma once

#include "core/result.h"
#include "core/single_list.h"
#include "platform/kernel/win_types.h"

#include <cstdint>
#include <string>

class GroupMember;
class Project;
class ProjectList;
class Task;

namespace group_text {
inline constexpr uint16_t NotAllMerged = 6738;
inline constexpr uint16_t NoMemory = 6739;
inline constexpr uint16_t CircularLink = 6740;
inline constexpr uint16_t GroupOfGroups = 6741;
inline constexpr uint16_t DuplicateNumbers = 6742;
inline constexpr uint16_t NamesNotUnique = 6743;
inline constexpr uint16_t ReadOnlyMember = 6744;
inline constexpr uint16_t MembersNotSaved = 6745;
}  // namespace group_text

namespace group_mode {
inline constexpr int16_t Form = 0;     // a new group from the marked projects
inline constexpr int16_t Regroup = 1;  // marked members back into their group
}  // namespace group_mode

// The file result of a group operation that showed its own message.
inline constexpr uint16_t kGroupFailed = 507;
// A project of a group, or the group itself, is read-only.
inline constexpr uint16_t kGroupReadOnly = 509;

// Forms a group from the marked open projects (Form; the group, when one is marked, takes in
// the others) or merges the marked members back into group (Regroup). A non-empty origin list
// replaces the group's own for Regroup. group receives the group. True on success; every
// failure has shown its message and left the open projects as they were.
[[nodiscard]] bool MergeGroupMembers(int16_t mode, Project*& group, SingleList& origins);

// Splits the group into one marked project per member record, inserted after it; the group
// keeps the tasks that belong to no member and the placeholders of links across members.
// origins receives the group's origin list of before. False (message shown) when memory ran out.
[[nodiscard]] bool SplitGroup(Project& group, SingleList& origins);

// The group save: split, let the user save each member (the separated-projects Save dialog),
// write the group file, group again. Painting and undo are switched back on, and the active
// project and task restored, on every path. A file result (0, 504, 507 or SaveProjectFile's).
Result SaveGroupProject(win::HWND owner, const char* name, Project& group, bool saveAs, int16_t format);

// After a group file was loaded: opens its member files and merges them in. 0; 1 a member file
// not found; 2 no memory; 504 cancelled; 507 the regrouping failed; 509 read-only; or the
// member's load result. On failure every member loaded is gone again.
Result OpenGroupMembers(win::HWND owner, Project& group);

// ---- Helpers, public for the file dialog and the tests ----
// The highest member number and Task# of the project's tasks.
void ScanGroupNumbers(const Project& project, int16_t& highestMember, int16_t& highestTask);
// Whether two real tasks of the marked projects share a group Task# (the originNumber above 0).
bool HasDuplicateGroupNumbers(const ProjectList& list);
// Whether every member split off from the group has been saved.
bool AllMembersSaved(const ProjectList& list, const Project& group);
// Whether the member files and the group's target name are all different (whole paths, in
// either case).
bool MemberNamesUnique(const char* target, const ProjectList& list, const Project& group);
// The member file as recorded, else under its name in the group file's directory; the path
// found replaces memberPath. False when neither exists.
bool LocateMemberFile(const std::string& groupPath, std::string& memberPath);
// Deletes every task of the project that came from the member.
void RemoveMemberTasks(Project& project, int16_t memberNumber);
// A member cleared while the group is split: its record (the n-th, from 0) goes, and so do the
// group's tasks and origins that came from it; the members after it move up one number. False
// when there is no such record.
bool RemoveGroupMember(Project& group, int32_t n);
// The member record takes the project's identity, passwords and file (held open).
void TakeMemberFromProject(GroupMember& member, Project& project);
