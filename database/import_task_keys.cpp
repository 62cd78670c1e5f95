/*
 * Answers an import's search for a task by key text from maps instead of a walk along the sheet.
 * Each task has one entry holding the very texts it was counted under, so Uncount can take those
 * out again even after the task's fields have changed. Count and Uncount keep the four maps in
 * step, Refresh pairs them for one task, and Make builds everything anew. Find compares the sizes
 * first, so a lookup may rebuild the index before it answers.
 */
#include "database/import_task_keys.h"

#include "model/data_record.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_fields.h"

namespace {

constexpr int16_t kNumberField = TaskField::TaskNumber;
constexpr int16_t kIdField = TaskField::TaskId;

std::string TextOf(Task& task, int16_t field)
{
    char text[kFieldTextBuffer] = {};
    task.FieldText(field, text, 0);
    return text;
}

// The text as CompareNoCase sees it: ASCII letters in one case.
std::string Folded(const char* text)
{
    std::string folded(text ? text : "");
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return folded;
}

void Add(std::unordered_map<std::string, int32_t>& counts, const std::string& text)
{
    if (!text.empty())
        ++counts[text];
}

void Drop(std::unordered_map<std::string, int32_t>& counts, const std::string& text)
{
    if (text.empty())
        return;
    const auto it = counts.find(text);
    // The text leaves the map with its last holder, because EmptyWhenHeld asks only whether it is
    // present. With "12" held by two tasks, one Drop leaves a count of 1 and the text still held.
    if (it != counts.end() && --it->second <= 0)
        counts.erase(it);
}

// Empties the text when a task holds it (an empty text is held by none).
void EmptyWhenHeld(const std::unordered_map<std::string, int32_t>& counts, std::string* text)
{
    if (text && !text->empty() && counts.count(*text))
        text->clear();
}

}  // namespace

ImportTaskKeys::ImportTaskKeys(Project& project, int16_t keyField) : project_(project), keyField_(keyField) { Make(); }

bool ImportTaskKeys::Indexes(int16_t keyField)
{
    return keyField == kNumberField || keyField == kIdField || keyField == TaskField::TaskName;
}

std::size_t ImportTaskKeys::ProjectTaskCount() const
{
    return std::size_t(project_.taskCount < 0 ? 0 : project_.taskCount);
}

void ImportTaskKeys::Make()
{
    entries_.clear();
    byKey_.clear();
    numbers_.clear();
    ids_.clear();
    nextOrder_ = 0;
    for (Task* t = project_.firstSheet; t; t = t->nextInSheet)
        Count(*t, nextOrder_++);
}

void ImportTaskKeys::Count(Task& task, uint32_t order)
{
    Entry entry;
    entry.order = order;
    entry.key = Folded(TextOf(task, keyField_).c_str());
    entry.number = TextOf(task, kNumberField);
    entry.id = TextOf(task, kIdField);
    // The maps take their texts before the entry is moved away at the end.
    byKey_[entry.key][order] = &task;
    Add(numbers_, entry.number);
    Add(ids_, entry.id);
    entries_[&task] = std::move(entry);
}

void ImportTaskKeys::Uncount(const Task& task)
{
    const auto it = entries_.find(&task);
    if (it == entries_.end())
        return;
    const Entry& entry = it->second;
    const auto tasks = byKey_.find(entry.key);
    if (tasks != byKey_.end()) {
        tasks->second.erase(entry.order);
        if (tasks->second.empty())
            byKey_.erase(tasks);
    }
    Drop(numbers_, entry.number);
    Drop(ids_, entry.id);
    entries_.erase(it);
}

void ImportTaskKeys::Refresh(Task& task)
{
    const auto it = entries_.find(&task);
    // A known task keeps its place, so a refresh does not make it the last match. The order must
    // be read before Uncount erases the entry.
    const uint32_t order = it != entries_.end() ? it->second.order : nextOrder_++;
    Uncount(task);
    Count(task, order);
}

Task* ImportTaskKeys::Find(const char* keyText, std::string* numberText, std::string* idText)
{
    // Tasks placed or taken out behind the import's back: the sheet order is read again.
    if (entries_.size() != ProjectTaskCount())
        Make();
    Task* found = nullptr;
    // A null key finds no task, yet the two texts are still checked below.
    if (keyText) {
        const auto tasks = byKey_.find(Folded(keyText));
        if (tasks != byKey_.end() && !tasks->second.empty())
            found = tasks->second.rbegin()->second;
    }
    EmptyWhenHeld(numbers_, numberText);
    EmptyWhenHeld(ids_, idText);
    return found;
}
