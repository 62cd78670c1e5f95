/*
 * Gathers the records of a kind from its prototype's list and saves the active-project pointer
 * before a whole-kind change is recorded.
 */
#include "model/whole_kind_undo_recorder.h"

#include "core/undo_records.h"
#include "model/project_list.h"

std::vector<DataRecord*> RecordsOfKind(DataRecord& prototype)
{
    std::vector<DataRecord*> records;
    for (DataRecord* record = prototype.First(false); record && records.size() < UINT16_MAX;
         record = record->Next(false))
        records.push_back(record);
    return records;
}

bool RecordActiveProjectForWholeKind()
{
    if (!UndoIsRecording())
        return false;
    // Without an open-project list nothing is saved, yet the answer stays true.
    if (ProjectList* list = OpenProjects())
        RecordUndo<DataUndo>(&list->active, uint16_t(sizeof list->active));
    return true;
}
