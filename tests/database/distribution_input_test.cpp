#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "core/string.h"
#include "database/distribution_row_adapter.h"
#include "database/remain_start_list.h"
#include "import_world.h"
#include "resource/value_kind.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using testsupport::ImportTest;

namespace {

// Gives a date the text form that the adapter's date columns read, so the tests can state dates as
// minute counts. The result is a copy, since the String goes away on return.
std::string When(DateTime t)
{
    String text;
    FormatDateTime(t, text, false);
    return text.Text();
}

namespace f = distribution_row_fields;

class DistributionInput : public ImportTest {
protected:
    // One line of the distribution table, column by column as the import applies it; an empty
    // text is a column the line leaves empty (the import passes it over).
    void Line(DistributionRowAdapter& adapter, const char* kind, DateTime s1, DateTime e1, DateTime s2, DateTime e2,
              const char* repeat, const char* units, const char* cost)
    {
        // A refused column is reported with its field and text, but the remaining columns are
        // still set, so one failure does not hide the others.
        auto put = [&](int16_t field, const std::string& text) {
            if (!text.empty()) {
                EXPECT_EQ(adapter.SetFieldText(field, text.c_str(), FieldTextMode::Undo), 0)
                    << "field " << field << " " << text;
            }
        };
        put(f::Kind, kind);
        // A negative date stands for a column left empty; callers pass -1 for a stretch the line
        // does not have.
        put(f::Start1, s1 >= 0 ? When(s1) : "");
        put(f::End1, e1 >= 0 ? When(e1) : "");
        put(f::Start2, s2 >= 0 ? When(s2) : "");
        put(f::End2, e2 >= 0 ? When(e2) : "");
        put(f::Repeat, repeat);
        put(f::Units, units);
        put(f::Cost, cost);
        // The row is stored here and not by any one column, so this call must follow all the
        // columns.
        EXPECT_EQ(adapter.EndRow(), 0);
    }
    const DateTime monday = MakeDateTime(2027, 3, 8);
    // Day 0 is the Monday above: At(1, 8) is 1440 + 480 minutes after its midnight, Tuesday 08:00.
    DateTime At(int day, int hour) const { return monday + day * 1440 + hour * 60; }
};

TEST_F(DistributionInput, ARowWithRepeatAddsThatManyDays)
{
    Task& task = AddTask("Build");
    Resource& ann = AddResource("Ann");
    Assignment& a = Assign(task, ann);
    {
        // The inner scope destroys the adapter before the checks; the actual start dates below
        // depend on that.
        DistributionRowAdapter adapter(true);
        adapter.SetTask(&task);
        adapter.SetAssignment(&a);
        // Units and cost are amounts for one day: 8 units and 40 of cost repeated over 3 days give
        // the 24 and 120 checked below.
        Line(adapter, "A", At(0, 8), At(0, 12), At(0, 13), At(0, 17), "3", "8", "40");
    }
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 24.0);
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, false), 120.0, 1e-9);
    // The third day's work is there, the fourth day has none.
    EXPECT_NEAR(a.ValueInRange(ValueKind::Actual, true, At(2, 0), At(3, 0)), 8.0, 1e-9);
    // The repeat count includes the row's own day, so 3 covers Monday to Wednesday and leaves
    // Thursday empty.
    EXPECT_NEAR(a.ValueInRange(ValueKind::Actual, true, At(3, 0), At(4, 0)), 0.0, 1e-9);
    // The adapter completed the task when it went: progress from the actual work.
    EXPECT_EQ(a.actualStart, At(0, 8));
    EXPECT_EQ(task.actualStart, At(0, 8));
}

TEST_F(DistributionInput, TwoStretchesShareTheRowsAmountsByTheirLengths)
{
    Task& task = AddTask("Build");
    Resource& ann = AddResource("Ann");
    Assignment& a = Assign(task, ann);
    {
        DistributionRowAdapter adapter(true);
        adapter.SetTask(&task);
        adapter.SetAssignment(&a);
        // 4 hours then 2 hours: two thirds of the units and cost go to the first stretch.
        Line(adapter, "B", At(0, 8), At(0, 12), At(0, 13), At(0, 15), "", "6", "60");
    }
    // The stretches last 240 and 120 minutes, so the first takes 6 * 240 / 360 = 4 units and the
    // second the other 2.
    EXPECT_NEAR(a.ValueInRange(ValueKind::Baseline, true, At(0, 8), At(0, 12)), 4.0, 1e-9);
    EXPECT_NEAR(a.ValueInRange(ValueKind::Baseline, true, At(0, 13), At(0, 15)), 2.0, 1e-9);
    EXPECT_NEAR(a.GetValue(ValueKind::Baseline, false), 60.0, 1e-9);
    EXPECT_EQ(a.baselineStart, At(0, 8));
}

TEST_F(DistributionInput, ARowIsStoredWhenItsLineEndsWithOrWithoutACost)
{
    Task& task = AddTask("Build");
    Resource& ann = AddResource("Ann");
    Assignment& a = Assign(task, ann);
    // This adapter stays alive through all the checks, so the amounts seen are those EndRow
    // stored, not something done at destruction.
    DistributionRowAdapter adapter(true);
    adapter.SetTask(&task);
    adapter.SetAssignment(&a);
    Line(adapter, "A", At(0, 8), At(0, 12), -1, -1, "", "4", "");
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, true), 4.0, 1e-9) << "no Cost column: the row is stored all the same";
    // The next line keeps the values of the previous one where its columns are empty.
    Line(adapter, "", At(1, 8), At(1, 12), -1, -1, "", "", "8");
    // The kind and the 4 units carry over from the first line and the row adds to what is stored:
    // 4 + 4 = 8.
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, true), 8.0, 1e-9);
    EXPECT_NEAR(a.ValueInRange(ValueKind::Actual, true, At(1, 0), At(2, 0)), 4.0, 1e-9);
    // A line without a Cost costs nothing, whatever the line before cost.
    Line(adapter, "", At(2, 8), At(2, 12), -1, -1, "", "", "");
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, true), 12.0, 1e-9);
    // Units carry over, giving 12 in total, but the 8 of cost from the second line must not be
    // charged again on the third day.
    EXPECT_NEAR(a.ValueInRange(ValueKind::Actual, false, At(2, 0), At(3, 0)), 0.0, 1e-9);
}

TEST_F(DistributionInput, TheFirstRowOfATaskEmptiesAllItsAssignments)
{
    Task& task = AddTask("Build");
    Resource& ann = AddResource("Ann");
    Resource& bob = AddResource("Bob");
    Assignment& a = Assign(task, ann);
    Assignment& b = Assign(task, bob);
    // Each of the three places a task keeps distributions gets something to lose: two assignments
    // and, through the null assignment, the task's own work.
    ASSERT_TRUE(task.AddDistributionSegment(ValueKind::Actual, &a, -1, At(0, 8), At(0, 12), 4, 4));
    ASSERT_TRUE(task.AddDistributionSegment(ValueKind::Baseline, &b, -1, At(0, 8), At(0, 12), 4, 4));
    ASSERT_TRUE(task.AddDistributionSegment(ValueKind::Actual, nullptr, -1, At(0, 8), At(0, 12), 0, 0));
    // Without this check the zero expected later could pass simply because nothing had been
    // stored.
    ASSERT_GT(task.ownAssignment.ActualWorkMinutes(), 0);

    DistributionRowAdapter adapter(true);
    // Setting the task is enough to empty it; no row has been given yet.
    adapter.SetTask(&task);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 0.0);
    EXPECT_DOUBLE_EQ(b.GetValue(ValueKind::Baseline, true), 0.0);
    EXPECT_EQ(task.ownAssignment.ActualWorkMinutes(), 0);
    // -1 means that there is no date, since the own work lost its start along with its minutes.
    EXPECT_EQ(task.ownAssignment.ActualStart(), -1);
    // Setting the same task again keeps what the earlier lines gave.
    adapter.SetAssignment(&a);
    Line(adapter, "A", At(1, 8), At(1, 12), -1, -1, "", "4", "4");
    adapter.SetTask(&task);
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, true), 4.0, 1e-9);
}

TEST_F(DistributionInput, OwnWorkTakesTheStretchesMinutes)
{
    Task& task = AddTask("Build");
    {
        DistributionRowAdapter adapter(true);
        adapter.SetTask(&task);
        // A null assignment directs the rows to the task's own work.
        adapter.SetAssignment(nullptr);
        // Units are 0 here because own work is measured by the stretches: (240 + 240) minutes on
        // each of 2 days make 960.
        Line(adapter, "A", At(0, 8), At(0, 12), At(0, 13), At(0, 17), "2", "0", "0");
        Line(adapter, "R", At(2, 8), At(2, 12), -1, -1, "1", "0", "0");
    }
    EXPECT_EQ(task.ownAssignment.ActualWorkMinutes(), 2 * 480);
    EXPECT_EQ(task.ownAssignment.RemainingWorkMinutes(), 240);
    EXPECT_EQ(task.ownAssignment.ActualStart(), At(0, 8));
    // The repeated row ends on its second day, so work is complete through Tuesday 17:00.
    EXPECT_EQ(task.ownAssignment.CompletedThrough(), At(1, 17));
}

TEST_F(DistributionInput, TheRemainStartOfTheTaskFileCountsTheRemainingWork)
{
    Task& task = AddTask("Build");
    Resource& ann = AddResource("Ann");
    Assignment& a = Assign(task, ann);
    a.unitsMode = UnitsMode::Spreadsheet;
    RemainStartList starts;
    starts.Add(&task, At(1, 8));
    DistributionRowAdapter adapter(true);
    // The list is handed over before the task is set; straight after SetTask the adapter already
    // reports the task's date from it.
    adapter.SetRemainStartList(&starts);
    adapter.SetTask(&task);
    EXPECT_EQ(adapter.CurrentRemainStart(), At(1, 8));
    adapter.SetAssignment(&a);
    Line(adapter, "R", At(2, 8), At(2, 12), -1, -1, "", "4", "0");
    // The date from the list wins over the row's own start, which is a day later.
    EXPECT_EQ(task.remainingStart, At(1, 8));
    EXPECT_EQ(task.resumeDate, At(1, 8));
    // Counted from Tuesday 08:00, the work begins a working day later.
    ASSERT_NE(a.remaining.First(), nullptr);
    // The offset is in working minutes: Tuesday 08:00 to Wednesday 08:00 is one 480-minute working
    // day, not 1440.
    EXPECT_EQ(a.remaining.First()->start, 480);
    EXPECT_NEAR(a.GetValue(ValueKind::Remaining, true), 4.0, 1e-9);
}

TEST_F(DistributionInput, RefusedValuesAreInputErrors)
{
    Task& task = AddTask("Build");
    DistributionRowAdapter adapter(true);
    adapter.SetTask(&task);
    EXPECT_EQ(adapter.SetFieldText(f::Kind, "X", FieldTextMode::Undo), kDistributionValueError);
    EXPECT_EQ(adapter.SetFieldText(f::Start1, "not a date", FieldTextMode::Undo), kDistributionValueError);
    EXPECT_EQ(adapter.SetFieldText(f::Units, "12 units", FieldTextMode::Undo), kDistributionValueError);
    // With a task, a row without a kind or dates cannot be stored.
    EXPECT_EQ(adapter.SetFieldText(f::Cost, "5", FieldTextMode::Undo), 0);
    // The refused "X" left no kind behind, so an accepted cost is not enough to store the row.
    EXPECT_EQ(adapter.EndRow(), kDistributionValueError);
    EXPECT_EQ(adapter.SetFieldText(f::Kind, "A", FieldTextMode::Undo), 0);
    EXPECT_EQ(adapter.EndRow(), kDistributionValueError) << "no dates yet";
    // Without a task the adapter only reads the values.
    DistributionRowAdapter reader(true);
    EXPECT_EQ(reader.SetFieldText(f::Cost, "5", FieldTextMode::Undo), 0);
    EXPECT_EQ(reader.EndRow(), 0);
    EXPECT_DOUBLE_EQ(reader.Row().cost, 5.0);
}

// The lines of a distribution file name the same few dates again and again, in any of the
// four date columns: each text gives its own date every time, and a text that is no date is
// refused however many dates were read before it.
TEST_F(DistributionInput, ADateTextGivesItsDateEachTimeItIsRead)
{
    DistributionRowAdapter reader(true);
    const DateTime dates[] = {At(0, 8), At(0, 17), At(1, 8), At(0, 8), At(1, 8), At(0, 17), At(0, 8)};
    const int16_t columns[] = {f::Start1, f::End1, f::Start2, f::End2};
    DateTime* const cells[] = {&reader.Row().start1, &reader.Row().end1, &reader.Row().start2, &reader.Row().end2};
    for (std::size_t n = 0; n < std::size(dates); ++n) {
        const std::size_t column = n % 4;
        ASSERT_EQ(reader.SetFieldText(columns[column], When(dates[n]).c_str(), FieldTextMode::Undo), 0) << n;
        EXPECT_EQ(*cells[column], dates[n]) << "read " << n << ": " << When(dates[n]);
    }
    EXPECT_EQ(reader.SetFieldText(f::Start1, "13/45/27 8:00 am", FieldTextMode::Undo), kDistributionValueError);
    EXPECT_EQ(reader.Row().start1, dates[4]) << "a refused text leaves the row's date as it was";
}

TEST(RemainStartList, FindsTheFirstDateOfATaskAndZeroForOthers)
{
    RemainStartList list;
    const Task* a = reinterpret_cast<const Task*>(0x10);
    const Task* b = reinterpret_cast<const Task*>(0x20);
    for (int i = 0; i < 12; ++i)
        list.Add(reinterpret_cast<const Task*>(0x100 + i), i);
    list.Add(a, 500);
    list.Add(a, 900);
    // A task listed without a date keeps what it was listed with, which is not an unlisted
    // task's 0.
    const Task* undated = reinterpret_cast<const Task*>(0x30);
    list.Add(undated, -1);
    EXPECT_EQ(list.Find(a), 500);
    EXPECT_EQ(list.Find(b), 0);
    EXPECT_EQ(list.Find(undated), -1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list.Find(reinterpret_cast<const Task*>(0x100 + i)), i) << i;
    EXPECT_EQ(list.Count(), 15);
}

}  // namespace
