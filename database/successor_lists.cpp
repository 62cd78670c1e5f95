#include "database/successor_lists.h"

#include "core/international_settings.h"
#include "model/data_record.h"
#include "model/field_type.h"
#include "model/link.h"
#include "model/task.h"
#include "model/task_fields.h"

#include <cstring>

namespace {

// The first link of the task's predecessor list as its field gives it; null for a blank or
// unavailable value.
Link* FirstListedLink(Task& task)
{
    if (task.FieldTypeOf(TaskField::Predecessors) != RecordList)
        return nullptr;
    const FieldValue value = task.FieldValueOf(TaskField::Predecessors);
    const void* cell = value.Data();
    if (!cell || cell == BlankValue || cell == UnavailableValue)
        return nullptr;
    DataRecord* first = nullptr;
    std::memcpy(&first, cell, sizeof first);
    return dynamic_cast<Link*>(first);
}

}  // namespace

SuccessorLists::SuccessorLists(const Task& anyTask)
{
    for (DataRecord* r = anyTask.First(false); r; r = r->Next(false)) {
        auto* task = dynamic_cast<Task*>(r);
        if (!task)
            continue;
        for (DataRecord* e = FirstListedLink(*task); e; e = e->Next(false)) {
            const auto* link = dynamic_cast<const Link*>(e);
            if (!link || !link->predecessor)
                continue;
            if (listOf_.Add(link->predecessor, int32_t(successors_.size())))
                successors_.emplace_back();
            std::vector<Task*>& list = successors_[std::size_t(listOf_.Find(link->predecessor))];
            // A task with two links from the same one is listed once.
            if (list.empty() || list.back() != task)
                list.push_back(task);
        }
    }
}

std::string SuccessorLists::FieldTextOf(Task& task) const
{
    char text[kFieldTextBuffer];
    return std::string(text, WriteFieldText(task, text));
}

std::size_t SuccessorLists::WriteFieldText(Task& task, char* out) const
{
    out[0] = '\0';
    const int32_t found = listOf_.Find(&task);
    if (found < 0)
        return 0;
    const char separator = GetListSeparator();
    std::size_t used = 0;
    bool firstWritten = true;
    char piece[kFieldTextBuffer];
    for (Task* member : successors_[std::size_t(found)]) {
        piece[0] = '\0';
        task.ListMemberText(TaskField::Successors, *member, piece);
        // The field's text holds as many whole members as fit; a separator of NUL is counted
        // and adds nothing.
        const std::size_t length = std::strlen(piece);
        if (used + (firstWritten ? 0 : 1) + length >= std::size_t(kFieldTextChars))
            break;
        if (!firstWritten && separator != '\0')
            out[used++] = separator;
        std::memcpy(out + used, piece, length + 1);
        used += length;
        firstWritten = false;
    }
    return used;
}
