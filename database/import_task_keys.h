// The tasks of one project by the text of the exchange's task key field, with the Task# and
// Task ID texts they hold, so that an import which looks a task up on every line does not walk
// the project each time. It answers as FindTaskByKey (database/imex_key_lookup.h) does: the
// last task in sheet order whose key text matches without regard to case, and whether any task
// already holds the line's Task# or Task ID text.
//
// Only key fields that the task stores as typed are indexed (Task#, Task ID and Name): no
// schedule run, roll-up or outline change alters their texts, which change only when the
// task's own field is set; the import follows that by calling Refresh for the task a line
// wrote, and for a task it appends. When the project's task count is not the number of tasks
// the index knows, it is made again from the sheet order.
#pragma once

#include "database/text_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class Project;
class Task;

class ImportTaskKeys {
public:
    ImportTaskKeys(Project& project, int16_t keyField);

    // Whether a key field's texts can be indexed: those that no schedule run changes.
    static bool Indexes(int16_t keyField);

    Project& IndexedProject() const { return project_; }
    int16_t KeyField() const { return keyField_; }

    // FindTaskByKey over the indexed project; numberText and idText (either may be null) are
    // emptied when another task already holds them.
    Task* Find(const char* keyText, std::string* numberText, std::string* idText);
    // The task's texts read again (a task not yet known counts as the last in sheet order).
    void Refresh(Task& task);

private:
    struct Entry {
        uint32_t order = 0;
        std::string key;  // folded
        std::string number;
        std::string id;
    };

    // The tasks of one folded key text, in sheet order (most keys name one task), and the last
    // of them, which a lookup answers: kept beside the key, so that a lookup reads no more
    // than the key's entry.
    struct KeyTasks {
        std::vector<std::pair<uint32_t, Task*>> byOrder;
        Task* last = nullptr;
    };

    void Make();
    void Count(Task& task, uint32_t order);
    void Uncount(const Task& task);
    std::size_t ProjectTaskCount() const;

    Project& project_;
    int16_t keyField_;
    uint32_t nextOrder_ = 0;
    std::unordered_map<const Task*, Entry> entries_;
    // The tasks of each folded key text (a key once made is kept, its tasks perhaps none).
    TextIndex<KeyTasks> keys_;
    // The folded text of the key being looked up (its room kept from line to line).
    std::string folded_;
    // How many tasks hold each Task# and Task ID text.
    TextIndex<int32_t> numbers_;
    TextIndex<int32_t> ids_;
};
