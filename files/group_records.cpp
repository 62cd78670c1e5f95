/*
 * Stores, loads and frees the two lists by which a group remembers its member files and the
 * origins of its tasks. A record contains its own list node, and the node points back to the
 * record, so the list code handles bare nodes and OfNode leads back. Deleting a record therefore
 * deletes its node too, which sets the order of steps wherever one is freed.
 */
#include "files/group_records.h"

#include "model/project.h"
#include "model/project_list.h"
#include "model/record_stream.h"

#include <cstddef>

namespace {

void AppendNode(SingleList& list, SingleListNode* node)
{
    SingleListNode* last = list.Head();
    while (last && last->next)
        last = last->next;
    list.InsertAfterNoUndo(last, node);
}

}  // namespace

GroupMember* GroupMember::OfNode(SingleListNode* node) { return node ? static_cast<Node*>(node)->member : nullptr; }

Result GroupMember::Write(RecordWriter& writer) const
{
    uint8_t block[4];
    BlockWriter w(block, sizeof block);
    w.Put16(revision);
    w.Put16(priority);
    if (!writer.WriteExact(block, sizeof block))
        return RecordError::BadRecord;
    // Read takes the strings back by position, so this order must match its texts indices. The
    // open file is not part of the record.
    for (const String* text : {&path, &projectId, &projectName, &manager, &readWritePassword, &readOnlyPassword})
        if (const uint16_t result = writer.WriteString(*text))
            return result;
    return 0;
}

Result GroupMember::Read(RecordReader& reader)
{
    uint8_t block[4];
    if (!reader.ReadExact(block, sizeof block))
        return RecordError::BadRecord;
    String texts[6];
    for (String& text : texts)
        if (const uint16_t result = reader.ReadString(text))
            return result;
    // The block and the strings wait in locals until here, so a record that breaks off early
    // leaves the member unchanged.
    BlockReader r(block, sizeof block);
    revision = r.Get16();
    priority = r.Get16();
    path = texts[0];
    projectId = texts[1];
    projectName = texts[2];
    manager = texts[3];
    readWritePassword = texts[4];
    readOnlyPassword = texts[5];
    return 0;
}

TaskOrigin* TaskOrigin::OfNode(SingleListNode* node) { return node ? static_cast<Node*>(node)->origin : nullptr; }

Result TaskOrigin::Write(RecordWriter& writer) const
{
    uint8_t block[8];
    BlockWriter w(block, sizeof block);
    w.Put16(memberNumber);
    w.Put16(taskNumber);
    w.Put16(networkColumn);
    w.Put16(networkRow);
    return writer.WriteExact(block, sizeof block) ? uint16_t(0) : RecordError::BadRecord;
}

Result TaskOrigin::Read(RecordReader& reader)
{
    uint8_t block[8];
    if (!reader.ReadExact(block, sizeof block))
        return RecordError::BadRecord;
    BlockReader r(block, sizeof block);
    memberNumber = r.Get16();
    taskNumber = r.Get16();
    networkColumn = r.Get16();
    networkRow = r.Get16();
    return 0;
}

void AppendGroupMember(Project& project, GroupMember* member) { AppendNode(project.groupMembers, &member->node); }

void AppendTaskOrigin(Project& project, TaskOrigin* origin) { AppendNode(project.taskOrigins, &origin->node); }

void FreeGroupLists(Project& project)
{
    for (SingleListNode* node = project.groupMembers.Head(); node;) {
        // The node lies inside the record, so its successor must be fetched before the delete.
        SingleListNode* next = node->next;
        GroupMember* member = GroupMember::OfNode(node);
        member->file.Close();
        delete member;
        node = next;
    }
    // The nodes were deleted without being detached, so an uncleared head would point at freed
    // memory.
    project.groupMembers.HeadCell() = nullptr;
    for (SingleListNode* node = project.taskOrigins.Head(); node;) {
        SingleListNode* next = node->next;
        delete TaskOrigin::OfNode(node);
        node = next;
    }
    project.taskOrigins.HeadCell() = nullptr;
}

Project* NthMemberProject(const ProjectList& list, const Project* group, int32_t n)
{
    for (Project* p = list.first; p; p = p->next) {
        if (p == group || (p->projectFlags & Project::kGroupMember) == 0)
            continue;
        // n counts down only on matching projects: with n = 1 the first match is passed over and
        // the second returned. A negative n finds none.
        if (n-- == 0)
            return p;
    }
    return nullptr;
}

GroupMember* NthMemberRecord(const Project& group, int32_t n)
{
    return n < 0 ? nullptr : GroupMember::OfNode(group.groupMembers.Nth(n));
}

bool RemoveMemberRecord(Project& group, int32_t n)
{
    GroupMember* member = NthMemberRecord(group, n);
    if (!member)
        return false;
    // The node must leave the list before its record is deleted. Later records move up one place,
    // but the origins' memberNumber values are not adjusted here.
    group.groupMembers.Detach(&member->node);
    member->file.Close();
    delete member;
    return true;
}
