// The records a line of an exchange file names: a project, task or resource found by the
// text of its key field (compared without regard to case, the last match winning), and the
// assignment and link between two records. The task and resource lookups also guard the
// number and ID a line brings: when another record already has that Task#/Res# or Task
// ID/Res ID, the text is emptied so that the line does not give it a second time.
#pragma once

#include "database/imex_session.h"

#include <cstdint>
#include <string>

class Assignment;
class DataRecord;
class Link;
class Project;
class Resource;
class Task;

// The first open project whose text of the field is the text.
Project* FindProjectByKey(int16_t field, const char* text);
// numberText and idText (either may be null) are the line's texts of fields 0 and 1.
Resource* FindResourceByKey(int16_t field, const char* keyText, std::string* numberText, std::string* idText);
Task* FindTaskByKey(int16_t field, const char* keyText, Project* project, std::string* numberText,
                    std::string* idText);
// The assignment of the resource on the task, the task's own work not counted.
Assignment* FindAssignment(Task& task, const Resource* resource);
// The link of the successor whose predecessor is the task given.
Link* FindLink(Task& successor, const Task& predecessor);

// A record's text of the key field of a key-table entry (1 the task key, 2 the resource key, 3
// the predecessor's key); empty for no record.
std::string KeyFieldText(DataRecord* record, int16_t keyIndex);
// Stores a text in the column at index, cut at its width (nothing when the list has no such
// column).
void SetColumnValue(ImexColumnList* columns, int16_t index, const std::string& text);
