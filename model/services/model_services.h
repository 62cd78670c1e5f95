// What the core library needs of the project, task and link model: the model registers these
// operations at start-up. Until it does, every entry is null and the core does without it.
#pragma once

#include <cstdint>

class DataRecord;
class Task;
class Project;
class Link;
class GroupMember;

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct ModelServices {
    // Marks set again by changed-mark records, on Undo and Redo alike.
    void (*markTaskNeedsSchedule)(Task* task) = nullptr;
    // Sets the needs-schedule mark, and with fullRecalculation the needs-full-recalculation
    // mark as well.
    void (*markProjectNeedsSchedule)(Project* project, bool fullRecalculation) = nullptr;
    void (*markProjectBaselineRangeStale)(Project* project) = nullptr;

    // The open-project list's active-project pointer; null while there is no list.
    Project** (*activeProjectCell)() = nullptr;
    // After a calendar changed: marks every open project for full rescheduling (with undo) and
    // schedules them all.
    void (*invalidateAndScheduleAllProjects)() = nullptr;

    // Field access of any record kind, by field id.
    // Formats the field into buffer (at most size - 1 characters, NUL-ended).
    void (*fieldText)(DataRecord* record, uint16_t fieldId, char* buffer, int16_t size) = nullptr;
    // Parses and stores a text; answers 0 or the string id of the refusal.
    uint16_t (*setFieldText)(DataRecord* record, uint16_t fieldId, const char* text, int16_t mode) = nullptr;
    // The flag word of the field's descriptor (bit 0: edits of the field are not undone).
    uint16_t (*fieldFlags)(DataRecord* record, uint16_t fieldId) = nullptr;
    // The field's short name.
    const char* (*fieldName)(DataRecord* record, uint16_t fieldId) = nullptr;
    // The change code the record kind broadcasts after an edit (0 when it has none).
    int16_t (*refreshCode)(DataRecord* record) = nullptr;

    // The records of a kind in list order, from its prototype.
    DataRecord* (*firstRecord)(DataRecord* prototype) = nullptr;
    DataRecord* (*nextRecord)(DataRecord* record) = nullptr;
};

// The application-wide registration point.
inline ModelServices& GetModelServices()
{
    static ModelServices services;
    return services;
}

// Put mode used by Undo and Redo; while it runs the field code records nothing.
inline constexpr int16_t kPutModeUndo = 3;
