// The Task# and Task ID values the tasks of one project hold, counted so that a new task's
// Task# and Task ID are found, and a Task ID is checked for uniqueness, without a walk over
// the project's tasks each time.
//
// The index is made by one walk over the sheet order at the first question and then kept up
// by what the project is told: a task placed into it (read at the next question, so that a
// Task# given just after the placement counts), a task taken out, a task whose Task# or
// Task ID is about to be stored through the field layer. A question that leaves a waiting task
// out of its answer leaves it waiting, so that a task given its values one by one is read
// once. An Undo or Redo puts bytes back without telling anyone, so after one the index is made
// again; so it is when the project's task count is not the number of tasks the index knows,
// and when a task taken out no longer holds the values it was counted with. Code that writes a
// task's Task# or Task ID directly while the task is in its project calls Forget.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

class Project;
class Task;
class UndoManager;

class TaskKeyIndex {
public:
    // The number a Task ID stands for when it is written as the made IDs are: decimal digits
    // without a leading zero, within a long. False for any other text.
    static bool MadeIdNumber(const char* text, long& number);

    // Drops what is counted; the next question walks the project again.
    void Forget();
    // A task now in the project's orders / taken out of them.
    void Added(const Task& task);
    void Removed(const Task& task);
    // A task whose Task# or Task ID is about to change: read again at the next question.
    void Unsettle(const Task& task);

    // The greatest Task# of the project's tasks, 0 when none is above 0.
    int16_t MaxTaskNumber(const Project& project);
    // Whether a task other than `except` holds the Task#.
    bool HasTaskNumber(const Project& project, int16_t number, const Task* except);
    // The smallest number from `start` on that no task but `except` holds as its Task ID.
    long FirstFreeIdNumber(const Project& project, long start, const Task* except);
    // Whether a task other than `except` holds the Task ID text exactly (a blank ID is the
    // empty text).
    bool HasTaskId(const Project& project, const char* text, const Task* except);

private:
    struct Counted {
        int16_t number = 0;
        bool hasId = false;
        long idNumber = 0;
        std::string idText;
    };

    static Counted CountedOf(const Task& task);
    // Counts what waits, all but `except` when the index is kept up; else walks the project.
    void MakeCurrent(const Project& project, const Task* except = nullptr);
    void CountUnsettled(const Task* except);
    void Count(const Task& task);
    void Uncount(const Task& task, const Counted& counted);
    // What `except` adds to the counts when it is counted, else null.
    const Counted* CountedFor(const Task* except) const;

    bool made_ = false;
    const UndoManager* manager_ = nullptr;
    uint32_t walkCount_ = 0;
    std::unordered_map<const Task*, Counted> counted_;
    std::unordered_set<const Task*> unsettled_;
    std::map<int16_t, int32_t> numbers_;
    std::map<long, int32_t> idNumbers_;
    std::unordered_map<std::string, int32_t> idTexts_;
};
