// The records by which a group project lists its member files (GroupMember) and remembers
// where each grouped task came from (TaskOrigin). A project keeps them in its groupMembers and
// taskOrigins lists and owns them; FreeGroupLists frees them.
#pragma once

#include "core/locked_file.h"
#include "core/result.h"
#include "core/single_list.h"
#include "core/string.h"

#include <cstdint>

class Project;
class ProjectList;
class RecordReader;
class RecordWriter;

class GroupMember {
public:
    struct Node : SingleListNode {
        GroupMember* member = nullptr;
    };
    Node node{{}, this};  // the project's member list
    int16_t revision = 0;
    int16_t priority = 0;
    String path;
    String projectId;
    String projectName;
    String manager;
    // The member's passwords in their stored form (hashes), handed on when a split of the
    // group makes the member again.
    String readWritePassword;
    String readOnlyPassword;
    // The member's file, held open while the group is open.
    LockedFile file;

    static GroupMember* OfNode(SingleListNode* node);

    Result Write(RecordWriter& writer) const;
    // 0, 1 for a short record, or the String result; the member is changed only when the whole
    // record was read.
    Result Read(RecordReader& reader);
};

class TaskOrigin {
public:
    struct Node : SingleListNode {
        TaskOrigin* origin = nullptr;
    };
    Node node{{}, this};         // the project's origin list
    int16_t memberNumber = 0;    // the member project the task came from, 1 for the first
    int16_t taskNumber = 0;      // the task's Task# in the group
    int16_t networkColumn = -1;  // column - 1; -1 when not placed
    int16_t networkRow = -1;     // 501 - row; -1 when not placed

    static TaskOrigin* OfNode(SingleListNode* node);

    Result Write(RecordWriter& writer) const;
    Result Read(RecordReader& reader);
};

// Appends at the end of the project's lists, without undo.
void AppendGroupMember(Project& project, GroupMember* member);
void AppendTaskOrigin(Project& project, TaskOrigin* origin);
// Closes every member's file and frees both lists of the project.
void FreeGroupLists(Project& project);

// The separated members of a group, as the file dialog lists them while a group is saved:
// the n-th (from 0) open project marked as a group member, the group itself excluded, and the
// n-th member record of the group; none past the end.
Project* NthMemberProject(const ProjectList& list, const Project* group, int32_t n);
GroupMember* NthMemberRecord(const Project& group, int32_t n);
// Takes the n-th member record out of the group's list (its file closed) and frees it; false
// when there is none.
bool RemoveMemberRecord(Project& group, int32_t n);
