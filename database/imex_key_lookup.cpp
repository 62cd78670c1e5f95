/*
 * Looks up projects, resources, tasks, assignments and links that already exist, mostly by
 * comparing the text of a record's field with a given key text. The searches for resources and
 * tasks share one step, Visit, which also notes whether a number or id text is already in use;
 * EmptyUsed then clears such texts for the caller. Two helpers give the text of a key field and
 * put a text into a column.
 */
#include "database/imex_key_lookup.h"

#include "core/string.h"
#include "model/data_record.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"

namespace {

std::string TextOf(DataRecord& record, int16_t field)
{
    // Zeroed, so the result is an empty string even if nothing is written into it.
    char text[kFieldTextBuffer] = {};
    record.FieldText(field, text, 0);
    return text;
}

// Whether the record's field has the text exactly (an empty text matches nothing).
bool Holds(DataRecord& record, int16_t field, const std::string* text)
{
    return text && !text->empty() && TextOf(record, field) == *text;
}

// One step of the walk of FindTaskByKey and FindResourceByKey.
template <class R>
void Visit(R& record, int16_t field, const char* keyText, R*& found, const std::string* numberText,
           const std::string* idText, bool& numberUsed, bool& idUsed)
{
    // A later match replaces an earlier one, so the last in the list wins. Without a field or key
    // text nothing is found, but the number and id are still checked.
    if (field >= 0 && keyText && CompareNoCase(TextOf(record, field).c_str(), keyText) == 0)
        found = &record;
    // Once set the flag stays set, and the field text is not read again for later records.
    numberUsed = numberUsed || Holds(record, 0, numberText);
    idUsed = idUsed || Holds(record, 1, idText);
}

// Runs only after the walk, as Visit still compares with these texts. If a record has number "7"
// and the caller passed "7", the caller gets an empty text back.
void EmptyUsed(bool numberUsed, bool idUsed, std::string* numberText, std::string* idText)
{
    if (numberUsed && numberText)
        numberText->clear();
    if (idUsed && idText)
        idText->clear();
}

}  // namespace

Project* FindProjectByKey(int16_t field, const char* text)
{
    ProjectList* projects = OpenProjects();
    if (!projects || field < 0)
        return nullptr;
    for (int32_t n = 0; n < projects->Count(); ++n) {
        Project* project = projects->At(n);
        // Unlike the other two searches this one stops at the first match, ignoring case.
        if (project && CompareNoCase(TextOf(*project, field).c_str(), text) == 0)
            return project;
    }
    return nullptr;
}

Resource* FindResourceByKey(int16_t field, const char* keyText, std::string* numberText, std::string* idText)
{
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return nullptr;
    Resource* found = nullptr;
    bool numberUsed = false;
    bool idUsed = false;
    // The walk goes on after a match, because the number or id may be in use by any later record.
    for (Resource* r = table->FirstInList(); r; r = r->NextInList())
        Visit(*r, field, keyText, found, numberText, idText, numberUsed, idUsed);
    EmptyUsed(numberUsed, idUsed, numberText, idText);
    return found;
}

Task* FindTaskByKey(int16_t field, const char* keyText, Project* project, std::string* numberText, std::string* idText)
{
    if (!project)
        return nullptr;
    Task* found = nullptr;
    bool numberUsed = false;
    bool idUsed = false;
    // Only this project's tasks count, so a number used in another project is not cleared.
    for (Task* t = project->firstSheet; t; t = t->nextInSheet)
        Visit(*t, field, keyText, found, numberText, idText, numberUsed, idUsed);
    EmptyUsed(numberUsed, idUsed, numberText, idText);
    return found;
}

Assignment* FindAssignment(Task& task, const Resource* resource)
{
    if (!resource)
        return nullptr;
    return AssignmentList(task).FindByResource(resource);
}

// The link is sought from the successor's side.
Link* FindLink(Task& successor, const Task& predecessor) { return successor.LinkFrom(predecessor); }

std::string KeyFieldText(DataRecord* record, int16_t keyIndex)
{
    const ImexKeyField* entry = KeyFieldEntry(keyIndex);
    if (!record || !entry)
        return std::string();
    // A negative id is left as it is: clearing bits in it could give a number that passes the
    // range test below.
    const int16_t field = entry->fieldId < 0 ? entry->fieldId : int16_t(entry->fieldId & ~kModifierBits);
    if (field < 0 || field >= record->TotalFieldCount())
        return std::string();
    return TextOf(*record, field);
}

void SetColumnValue(ImexColumnList* columns, int16_t index, const std::string& text)
{
    // A missing list or an index outside it is ignored, so callers may pass -1 for a column that
    // is not there.
    if (columns && index >= 0 && index < int16_t(columns->size()))
        (*columns)[std::size_t(index)].SetValue(text);
}
