/*
 * Each task's key, Task# and Task ID texts are stored as last read, beside an index from folded
 * key to tasks and two counts of how many tasks hold each number and ID text. Count enters a task
 * and Uncount takes it out by the stored texts, not by what the task holds now, so Refresh also
 * works after a field has changed. Find compares only the number of tasks before it answers, so a
 * text changed in place stays unseen until Refresh is called for that task.
 */
#include "database/import_task_keys.h"

#include "model/data_record.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_fields.h"

#include <algorithm>

namespace {

constexpr int16_t kNumberField = TaskField::TaskNumber;
constexpr int16_t kIdField = TaskField::TaskId;

std::string TextOf(Task& task, int16_t field)
{
    // (The text ends at its terminator: the room after it need not be cleared.)
    char text[kFieldTextBuffer];
    text[0] = '\0';
    task.FieldText(field, text, 0);
    return text;
}

// The text as CompareNoCase sees it: ASCII letters in one case (into folded).
void Fold(const char* text, std::string& folded)
{
    // A null text folds to the empty text. Only a to z change, so "Dig 2b" becomes "DIG 2B" and
    // bytes above 127 stay as they are.
    folded.assign(text ? text : "");
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}

void Add(TextIndex<int32_t>& counts, const std::string& text)
{
    // Empty texts are not counted, since many tasks may have none.
    if (!text.empty())
        ++counts.Of(text);
}

void Drop(TextIndex<int32_t>& counts, const std::string& text)
{
    if (text.empty())
        return;
    // A count that falls to 0 stays in the index, which is why EmptyWhenHeld tests the value and
    // not just the presence of the text.
    if (auto* held = counts.Find(text); held && held->value > 0)
        --held->value;
}

// Empties the text when a task holds it (an empty text is held by none).
void EmptyWhenHeld(const TextIndex<int32_t>& counts, std::string* text)
{
    if (!text || text->empty())
        return;
    if (const auto* held = counts.Find(*text); held && held->value > 0)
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
    // A negative count cast straight to size_t would be huge, would never equal the entries held,
    // and would make Find rebuild on each call.
    return std::size_t(project_.taskCount < 0 ? 0 : project_.taskCount);
}

void ImportTaskKeys::Make()
{
    entries_.clear();
    keys_.Clear();
    numbers_.Clear();
    ids_.Clear();
    nextOrder_ = 0;
    for (Task* t = project_.firstSheet; t; t = t->nextInSheet)
        Count(*t, nextOrder_++);
}

void ImportTaskKeys::Count(Task& task, uint32_t order)
{
    Entry entry;
    entry.order = order;
    entry.number = TextOf(task, kNumberField);
    entry.id = TextOf(task, kIdField);
    // (A key of Task# or Task ID is the text just read.)
    const std::string key = keyField_ == kNumberField ? entry.number
                            : keyField_ == kIdField   ? entry.id
                                                      : TextOf(task, keyField_);
    Fold(key.c_str(), entry.key);
    KeyTasks& tasks = keys_.Of(entry.key);
    auto& byOrder = tasks.byOrder;
    // The list stays sorted by order, so a refreshed task goes back to its old place. With orders
    // 2, 5 and 9 held, order 7 goes in before 9, and the task of order 9 is still the last.
    const auto place =
        std::lower_bound(byOrder.begin(), byOrder.end(), std::make_pair(order, static_cast<Task*>(nullptr)));
    if (place != byOrder.end() && place->first == order)
        place->second = &task;
    else
        byOrder.insert(place, {order, &task});
    tasks.last = byOrder.back().second;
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
    if (auto* known = keys_.Find(entry.key)) {
        KeyTasks& tasks = known->value;
        std::erase_if(tasks.byOrder, [&](const std::pair<uint32_t, Task*>& held) { return held.first == entry.order; });
        tasks.last = tasks.byOrder.empty() ? nullptr : tasks.byOrder.back().second;
    }
    // The entry is a reference into the map, so the erase has to come after its last use.
    Drop(numbers_, entry.number);
    Drop(ids_, entry.id);
    entries_.erase(it);
}

void ImportTaskKeys::Refresh(Task& task)
{
    const auto it = entries_.find(&task);
    // The order is taken before Uncount erases the entry that holds it.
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
    if (keyText) {
        Fold(keyText, folded_);
        // A key whose tasks have all been taken out is still found here, with a null last, so the
        // answer is null as for an unknown key.
        if (const auto* tasks = keys_.Find(folded_))
            found = tasks->value.last;
    }
    EmptyWhenHeld(numbers_, numberText);
    EmptyWhenHeld(ids_, idText);
    return found;
}
