// DistributionRowAdapter: the time-phased distributions of an assignment as rows of the
// exchange table "Distribution" (Kind, Start1, End1, Start2, End2, Repeat, Units, Cost). An
// empty adapter is the distribution table's template; an adapter's row is written as text and
// read from text here, and packed by its RowCompressor.
#pragma once

#include "calendar/value_text_memo.h"
#include "calendar/date_time.h"
#include "core/result.h"
#include "database/imex_row_adapter.h"
#include "database/row_compressor.h"
#include "model/task_assignment.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

class DeferredSchedule;
class RemainStartList;
class Task;

namespace distribution_row_fields {
inline constexpr int16_t Kind = 0;
inline constexpr int16_t Start1 = 1;
inline constexpr int16_t End1 = 2;
inline constexpr int16_t Start2 = 3;
inline constexpr int16_t End2 = 4;
inline constexpr int16_t Repeat = 5;
inline constexpr int16_t Units = 6;
inline constexpr int16_t Cost = 7;
}  // namespace distribution_row_fields

// Distribution kinds of the Kind column: A actual, R remaining, B baseline, W work performed.
namespace distribution_kinds {
inline constexpr int16_t Baseline = 2;
inline constexpr int16_t WorkPerformed = 3;
inline constexpr int16_t Remaining = 4;
inline constexpr int16_t Actual = 5;
}  // namespace distribution_kinds

// One stretch of one kind of distribution, walked before the rows are written.
struct WalkedStretch {
    int16_t kind = 0;
    DistributionStretch stretch;
};

// The error of a value that is not the column's.
inline constexpr uint16_t kDistributionValueError = 0xFFFF;

class DistributionRowAdapter final : public ImexRowAdapter {
public:
    // databaseForm: values in the database's export form, else in the user's form.
    explicit DistributionRowAdapter(bool input = false, bool databaseForm = false);

    uint16_t KindNameId() const override { return 2435; }

    void FieldText(int16_t index, char* out, int16_t summaryMode) override;
    // 0, or kDistributionValueError for a value the column does not take. An empty column keeps
    // the previous line's value.
    Result SetFieldText(int16_t index, const char* text, FieldTextMode mode) override;

    // ---- Reading rows into a task's distributions ----
    // An input adapter completes its current task when it goes: the task's progress and
    // baseline are taken again from the distributions and its project is scheduled.
    ~DistributionRowAdapter() override;
    // The remaining starts the task pass found (none: no task has one).
    void SetRemainStartList(const RemainStartList* list) { remainStarts_ = list; }
    // With a deferred schedule, a completed task owes its project a run instead of making it.
    void SetDeferredSchedule(DeferredSchedule* deferred) { deferred_ = deferred; }
    // A task other than the current one completes the current one, then has the distributions
    // of all its assignments (its own included) emptied: what the file gives replaces them.
    void SetTask(Task* task);
    // The assignment the next rows go to; null: the task's own work.
    void SetAssignment(TaskAssignment* assignment) { assignment_ = assignment; }
    // The line's columns are all set: its row goes to the current task, Repeat times, a day
    // apart (a line without a Cost costs 0). 0, or kDistributionValueError when the row has no
    // kind or dates or a stretch is refused. Without a task the row is only read.
    Result EndRow();
    Task* CurrentTask() const { return task_; }
    DateTime CurrentRemainStart() const { return remainStart_; }

    // ---- Output: the rows of one assignment of a task ----
    // An adapter that writes the distributions of an assignment (null: the task's own) of a
    // task, in the kind order A, R, B, W, packed by the compressor.
    DistributionRowAdapter(Task* task, const TaskAssignment* assignment, bool databaseForm);
    // The same adapter writes the distributions of another assignment from the first row on.
    void WriteRowsOf(Task* task, const TaskAssignment* assignment);
    // The same, from the assignment's stretches walked before (in the kind order of
    // DistributionKindsToWrite) instead of a walk of its own.
    void WriteWalkedRowsOf(Task* task, const TaskAssignment* assignment, std::span<const WalkedStretch> walked);
    // True while a row is ready in Row().
    bool NextRow();

    DistributionRow& Row() { return row_; }
    const DistributionRow& Row() const { return row_; }
    RowCompressor& Compressor() { return compressor_; }

private:
    bool input_;
    bool databaseForm_;
    DistributionRow row_;
    RowCompressor compressor_;

    // Reading.
    void CompleteTask();
    // Adds the row Repeat times, a day apart; false when a stretch is refused.
    bool StoreRow();
    const RemainStartList* remainStarts_ = nullptr;
    DeferredSchedule* deferred_ = nullptr;
    bool costGiven_ = false;  // the line being read has a Cost
    // The dates of the date texts read so far (the rows of a plan share few dates, each read
    // on many lines): a text is parsed once, and looked up as it stands, without a copy.
    struct DateTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, DateTime, DateTextHash, std::equal_to<>> readDates_;
    Task* task_ = nullptr;
    TaskAssignment* assignment_ = nullptr;
    DateTime remainStart_ = -1;

    // ---- Output ----
    // The texts of the dates written (the rows of a plan share few dates, each written on
    // many lines): an adapter writes the rows of one run, in which the date preferences do
    // not change.
    ValueTextMemo writtenDates_;
    // Takes segments into the compressor until it is full or flushing, or none are left.
    void TakeSegments();
    // The next stretch of the kind being written: from the walked stretches, else walked now.
    bool NextStretchOf(int16_t kind, DistributionStretch& out);
    Task* writtenTask_ = nullptr;
    const TaskAssignment* writtenAssignment_ = nullptr;
    int16_t kindIndex_ = 0;  // into the kinds to write
    DistributionCursor cursor_;
    std::optional<std::span<const WalkedStretch>> walked_;
    std::size_t walkedAt_ = 0;
};

// The distribution kinds an output adapter writes, in their order: A, R, B, W.
std::span<const int16_t> DistributionKindsToWrite();

// The letter of a kind ("A", "R", "B", "W"), empty for other kinds; the kind of a text's first
// letter, or 0.
const char* DistributionKindLetter(int16_t kind);
int16_t DistributionKindOfText(const char* text);
