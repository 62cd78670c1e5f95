/*
 * Turns exchange rows into a task's distributions and distributions back into rows, with row_ as
 * the one row both directions share. Reading goes through SetTask, SetAssignment, SetFieldText for
 * the line's columns and then EndRow, which stores the row; leaving a task, by another SetTask or
 * by destruction, refreshes it and has its project scheduled. Writing starts with WriteRowsOf or
 * WriteWalkedRowsOf, after which NextRow feeds stretches to the compressor until it can give out a
 * packed row, and FieldText makes the texts of that row.
 */
#include "database/distribution_row_adapter.h"
#include "database/deferred_schedule.h"

#include "calendar/date_text.h"
#include "core/string.h"
#include "database/exact_number.h"
#include "database/remain_start_list.h"
#include "model/project.h"
#include "model/task.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The most date texts an input adapter keeps the dates of.
constexpr std::size_t kKeptDates = 4096;

// Kinds in the order of the keyword entries "R", "A", "B", "W".
constexpr int16_t kKindsOfLetters[4] = {distribution_kinds::Remaining, distribution_kinds::Actual,
                                        distribution_kinds::Baseline, distribution_kinds::WorkPerformed};

bool OnlyBlanks(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// Leaves value untouched when it returns false. Blanks after the number are accepted, any other
// text after it is not: "12.5 " reads as 12.5, "12x" is refused.
bool ParseNumber(const char* text, double& value)
{
    // A plain decimal (what the export writes) is read without strtod, which costs several
    // times as much; from_chars gives the same correctly rounded value. Anything else (blanks
    // or a sign before it, a hexadecimal form, a value out of range, or too small to be held
    // whole, which strtod refuses) is left to strtod.
    if ((*text >= '0' && *text <= '9') || *text == '-' || *text == '.') {
        const char* const end = text + std::strlen(text);
        double parsed = 0.0;
        const auto [stop, error] = std::from_chars(text, end, parsed);
        // A zero counts only when the characters read hold no digit from 1 to 9: "0.00" is taken
        // here, while "0e5" goes on to strtod, which also reads 0. Infinities are not normal
        // either, so "-inf" falls through and is refused by the isfinite test below.
        const bool held =
            std::isnormal(parsed) ||
            (parsed == 0.0 && std::find_if(text, stop, [](char c) { return c >= '1' && c <= '9'; }) == stop);
        // In "0x10" from_chars stops at the x after reading 0, so the text must not be taken here;
        // strtod reads it as 16.
        if (error == std::errc() && held && (stop == end || *stop == ' ' || *stop == '\t')) {
            if (!OnlyBlanks(stop))
                return false;
            value = parsed;
            return true;
        }
    }
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(parsed))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return false;
    value = parsed;
    return true;
}

// A text into a field text of kFieldTextBuffer bytes, cut at its 255 characters.
void CopyFieldText(char* out, const char* text, std::size_t length)
{
    if (length > std::size_t(kFieldTextChars))
        length = kFieldTextChars;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

}  // namespace

const char* DistributionKindLetter(int16_t kind)
{
    for (int i = 0; i < 4; ++i)
        if (kKindsOfLetters[i] == kind)
            return ImexKeyword(imex_words::DistributionKinds + i).c_str();
    return "";
}

// Compares the first character alone and with its case, so longer words are taken by their
// initial. An empty keyword matches nothing, and 0 can mean "no kind" because the kinds run from 2
// to 5.
int16_t DistributionKindOfText(const char* text)
{
    if (!text || !*text)
        return 0;
    for (int i = 0; i < 4; ++i) {
        const std::string& letter = ImexKeyword(imex_words::DistributionKinds + i);
        if (!letter.empty() && letter[0] == text[0])
            return kKindsOfLetters[i];
    }
    return 0;
}

DistributionRowAdapter::DistributionRowAdapter(bool input, bool databaseForm)
    : ImexRowAdapter(GetImexTableDescriptors() ? &GetImexTableDescriptors()->distributionRows : nullptr,
                     GetImexTableDescriptors() ? &GetImexTableDescriptors()->distributionOrder : nullptr),
      input_(input),
      databaseForm_(databaseForm)
{
    // A file whose lines leave Repeat, Units or Cost empty still needs values to store: one day,
    // with no amounts.
    if (input_) {
        row_.repeat = 1;
        row_.units = 0;
        row_.cost = 0;
    }
}

void DistributionRowAdapter::FieldText(int16_t index, char* out, int16_t)
{
    // An index that is no column of the table leaves this empty text.
    out[0] = '\0';
    switch (index) {
    case distribution_row_fields::Kind: {
        const char* letter = DistributionKindLetter(row_.kind);
        CopyFieldText(out, letter, std::strlen(letter));
        return;
    }
    case distribution_row_fields::Start1:
    case distribution_row_fields::End1:
    case distribution_row_fields::Start2:
    case distribution_row_fields::End2: {
        // The four date columns have consecutive indexes, so the offset from Start1 picks the
        // time: End1 is 2, which gives times[1]. SetFieldText relies on the same order.
        const int32_t times[4] = {row_.start1, row_.end1, row_.start2, row_.end2};
        const DateTime at = times[index - distribution_row_fields::Start1];
        if (const std::optional<std::string_view> kept = writtenDates_.Find(at)) {
            CopyFieldText(out, kept->data(), kept->size());
            return;
        }
        // The date is made in the field text's own room.
        String text(kFieldTextChars, out);
        FormatDateTime(at, text, databaseForm_);
        writtenDates_.Keep(at, std::string_view(text.Text(), std::size_t(text.Length())));
        return;
    }
    case distribution_row_fields::Repeat:
        *std::to_chars(out, out + kFieldTextChars, int(row_.repeat)).ptr = '\0';
        return;
    case distribution_row_fields::Units:
    case distribution_row_fields::Cost: {
        const double value = index == distribution_row_fields::Units ? row_.units : row_.cost;
        // Written so that it reads back exactly; the text form keeps its two decimals where
        // they say the value whole.
        if (databaseForm_) {
            const std::string text = ExactNumberText(value);
            CopyFieldText(out, text.data(), text.size());
            return;
        }
        char text[kExactNumberWithCentsChars];
        CopyFieldText(out, text, std::size_t(WriteExactNumberWithCents(value, text) - text));
        return;
    }
    default:
        return;
    }
}

// A refused value returns before row_ is changed, so the row keeps what the column held before.
Result DistributionRowAdapter::SetFieldText(int16_t index, const char* text, FieldTextMode)
{
    if (!text || OnlyBlanks(text))
        return 0;
    switch (index) {
    case distribution_row_fields::Kind: {
        const int16_t kind = DistributionKindOfText(text);
        if (!kind)
            return kDistributionValueError;
        row_.kind = kind;
        // Dates carry over from line to line, so a new kind drops the second stretch; otherwise a
        // line with empty Start2 and End2 would take the pair of the line before. Kind must
        // therefore be set before those two columns.
        row_.start2 = -1;
        row_.end2 = -1;
        return 0;
    }
    case distribution_row_fields::Start1:
    case distribution_row_fields::End1:
    case distribution_row_fields::Start2:
    case distribution_row_fields::End2: {
        DateTime value = -1;
        if (const auto known = readDates_.find(std::string_view(text)); known != readDates_.end()) {
            value = known->second;
        } else {
            const String dateText(text);
            const int16_t used = ParseDateTime(dateText, value);
            // Negative dates are refused because -1 stands for "no date" in the row. A refused
            // text is not remembered, so it is parsed, and refused, again on its next line.
            if (used <= 0 || value < 0)
                return kDistributionValueError;
            // (Kept within bounds: a file of dates all different keeps only the latest.)
            if (readDates_.size() >= kKeptDates)
                readDates_.clear();
            readDates_.emplace(text, value);
        }
        int32_t* times[4] = {&row_.start1, &row_.end1, &row_.start2, &row_.end2};
        *times[index - distribution_row_fields::Start1] = value;
        return 0;
    }
    case distribution_row_fields::Repeat: {
        double value = 0;
        // A day count of one month at most can share a row.
        if (!ParseNumber(text, value) || value < 1 || value > 31 || value != std::floor(value))
            return kDistributionValueError;
        // The bounds checked above make the cast fit. Since the text is read as a number, "2.0" is
        // accepted and "2.5" is not.
        row_.repeat = int16_t(value);
        return 0;
    }
    case distribution_row_fields::Units:
    case distribution_row_fields::Cost: {
        double value = 0;
        if (!ParseNumber(text, value))
            return kDistributionValueError;
        if (index == distribution_row_fields::Units) {
            row_.units = value;
            return 0;
        }
        row_.cost = value;
        costGiven_ = true;
        return 0;
    }
    default:
        return kDistributionValueError;
    }
}

// ---- Reading rows into a task's distributions ----

DistributionRowAdapter::~DistributionRowAdapter()
{
    // No later SetTask will complete the last task, so it is done here; that task, and the
    // deferred schedule when one is set, must still exist when an input adapter is destroyed.
    if (input_)
        CompleteTask();
}

void DistributionRowAdapter::CompleteTask()
{
    if (!task_)
        return;
    // The refresh comes before the schedule is run or owed, so that the run works on figures taken
    // from the rows just stored.
    task_->RefreshFromAssignments();
    if (deferred_)
        deferred_->OweFor(*task_);
    else if (task_->project)
        task_->project->Schedule();
}

void DistributionRowAdapter::SetTask(Task* task)
{
    // Further lines of the same task must not empty what its earlier lines stored. Coming back to
    // a task after another one does empty it, so the lines of a task have to stand together.
    if (task == task_)
        return;
    CompleteTask();
    task_ = task;
    // The old assignment belongs to the task before; until SetAssignment is called, rows go to the
    // new task's own work.
    assignment_ = nullptr;
    if (!task_) {
        remainStart_ = -1;
        return;
    }
    task_->ClearAssignmentDistributions();
    remainStart_ = remainStarts_ ? remainStarts_->Find(task_) : DateTime(-1);
}

Result DistributionRowAdapter::EndRow()
{
    // Unlike the other columns, Cost does not carry over: after a line costing 50, a line with an
    // empty Cost stores 0, while an empty Units repeats the earlier units.
    if (!costGiven_)
        row_.cost = 0;
    costGiven_ = false;
    return input_ && task_ && !StoreRow() ? kDistributionValueError : 0;
}

bool DistributionRowAdapter::StoreRow()
{
    if (row_.start1 < 0 || row_.end1 < row_.start1)
        return false;
    const bool twoStretches = row_.start2 >= 0 && row_.end2 >= row_.start2;
    DistributionRow day = row_;
    for (int16_t n = 0; n < row_.repeat; ++n) {
        if (twoStretches) {
            // Amounts are split by length: with 480 to 720 and 780 to 900 the lengths are 240 and
            // 120, so 6 units become 4 and 2. The second part is taken by subtraction, which keeps
            // rounding of the share from changing the total.
            const double first = double(day.end1 - day.start1);
            const double second = double(day.end2 - day.start2);
            // Two stretches without any length share the amounts equally.
            const double share = first + second > 0 ? first / (first + second) : 0.5;
            if (!task_->AddDistributionSegment(day.kind, assignment_, remainStart_, day.start1, day.end1,
                                               day.units * share, day.cost * share) ||
                !task_->AddDistributionSegment(day.kind, assignment_, remainStart_, day.start2, day.end2,
                                               day.units - day.units * share, day.cost - day.cost * share))
                return false;
        } else if (!task_->AddDistributionSegment(day.kind, assignment_, remainStart_, day.start1, day.end1, day.units,
                                                  day.cost)) {
            return false;
        }
        // Times are in minutes, so 1440 is one day: a start of 480 with Repeat 3 is stored at 480,
        // 1920 and 3360. An absent time stays -1, and row_ keeps its own dates because only the
        // copy moves.
        for (int32_t* time : {&day.start1, &day.end1, &day.start2, &day.end2})
            if (*time >= 0)
                *time += 1440;
    }
    return true;
}

// ---- Output ----
namespace {

// The kinds written, in their order: actual, remaining, baseline, work performed.
constexpr int16_t kKindsToWrite[] = {distribution_kinds::Actual, distribution_kinds::Remaining,
                                     distribution_kinds::Baseline, distribution_kinds::WorkPerformed};
constexpr int16_t kKindsToWriteCount = int16_t(sizeof kKindsToWrite / sizeof kKindsToWrite[0]);

}  // namespace

DistributionRowAdapter::DistributionRowAdapter(Task* task, const TaskAssignment* assignment, bool databaseForm)
    : DistributionRowAdapter(false, databaseForm)
{
    WriteRowsOf(task, assignment);
}

std::span<const int16_t> DistributionKindsToWrite() { return kKindsToWrite; }

void DistributionRowAdapter::WriteRowsOf(Task* task, const TaskAssignment* assignment)
{
    writtenTask_ = task;
    writtenAssignment_ = assignment;
    kindIndex_ = 0;
    // Cursor and compressor start afresh, or stretches of the assignment before could end up in
    // this one's rows. The memo of date texts is kept, since it holds for every assignment.
    cursor_ = DistributionCursor();
    compressor_ = RowCompressor();
    row_ = DistributionRow();
    walked_.reset();
    walkedAt_ = 0;
}

void DistributionRowAdapter::WriteWalkedRowsOf(Task* task, const TaskAssignment* assignment,
                                               std::span<const WalkedStretch> walked)
{
    WriteRowsOf(task, assignment);
    // Set after WriteRowsOf, which clears it. The stretches are not copied and must live until the
    // last row is written. An empty span still counts as walked: it gives no rows and causes no
    // second walk.
    walked_ = walked;
}

bool DistributionRowAdapter::NextStretchOf(int16_t kind, DistributionStretch& out)
{
    if (!walked_)
        return writtenTask_->NextDistributionSegment(kind, writtenAssignment_, out, cursor_);
    // A stretch of another kind ends this one without being used up: with A, A, R the third call
    // for A returns false and the first call for R takes the third stretch. Stretches out of the
    // written order would never be reached.
    if (walkedAt_ >= walked_->size() || (*walked_)[walkedAt_].kind != kind)
        return false;
    out = (*walked_)[walkedAt_++].stretch;
    return true;
}

void DistributionRowAdapter::TakeSegments()
{
    while (!compressor_.Flushing() && kindIndex_ < kKindsToWriteCount &&
           compressor_.Status() != compressor_status::Full) {
        const int16_t kind = kKindsToWrite[kindIndex_];
        DistributionStretch stretch;
        if (NextStretchOf(kind, stretch)) {
            DistributionRow row;
            row.kind = kind;
            row.start1 = stretch.start;
            row.end1 = stretch.end;
            row.units = stretch.units;
            row.cost = stretch.cost;
            if (compressor_.AddSegment(row) == compressor_status::StateError) {
                // A compressor out of step gives out what it holds and takes nothing more.
                kindIndex_ = kKindsToWriteCount;
                compressor_.SetFlush();
            }
            continue;
        }
        ++kindIndex_;
        cursor_ = DistributionCursor();
        // What is held belongs to the kind just finished, so it is flushed before the next kind
        // adds anything. A kind without stretches leaves nothing to flush, and the loop goes
        // straight on.
        if (compressor_.Status() != compressor_status::Empty)
            compressor_.SetFlush();
    }
}

bool DistributionRowAdapter::NextRow()
{
    if (!writtenTask_)
        return false;
    for (;;) {
        TakeSegments();
        // TakeSegments stops in neither state only when every kind is used up and nothing is held,
        // which is the end of the rows.
        if (compressor_.Status() != compressor_status::Full && !compressor_.Flushing())
            return false;
        const int16_t result = compressor_.TakeRow(row_);
        // The flush lasts until the compressor is empty, as it may hold more than one row; only
        // then may TakeSegments add again.
        if (compressor_.Status() == compressor_status::Empty)
            compressor_.ClearFlush();
        if (result != compressor_status::Refused)
            return true;
        // Nothing was held after all: the flush is over, so the walk goes on.
    }
}
