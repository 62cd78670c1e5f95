// Summary cells over a small real model: baseline work of labour and material resources spread
// over two weeks, added up for the records a row stands for, against totals the test takes from
// the assignments themselves.
#include "report/summary_table.h"

#include "frame/services/frame_services.h"
#include "model/project_list.h"
#include "report/record_cursor.h"
#include "report/record_kinds.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "resource/assign/assign_fixture.h"
#include "resource/assignment_fields.h"
#include "resource/rate.h"
#include "resource/value_kind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::AppendOutlineTask;

constexpr int16_t kBaseUnits = AssignmentField::BaseUnits;
constexpr int16_t kBaseCost = AssignmentField::BaseCost;
constexpr int16_t kResourceName = AssignmentField::ResourceName;
// Resource types as a cell names them; the resources themselves carry the letters 'L' and 'M'.
constexpr int16_t kLabor = 2;
constexpr int16_t kMaterial = 3;

// January 5, 2026 is a Monday and January 16 a Friday, so the dates used below cover two working
// weeks.
DateTime At(int16_t month, int16_t day, int16_t hour) { return MakeDateTime(2026, month, day, hour, 0); }

// Builds one project with three labour assignments and one of material, and keeps a list of them.
// A test puts cells on a line, lets Compute fill a table for a cursor, and compares the entries
// with sums taken straight from the listed assignments, so the expected values never pass through
// the summary code.
class SummaryTableTest : public assigntest::AssignPrototypesFixture {
protected:
    void SetUp() override
    {
        AssignPrototypesFixture::SetUp();
        ResetReportContext();
        // The context is given the address of a member, which is why TearDown resets it while the
        // fixture still exists.
        SetCurrentReportSettings(&settings_);
        settings_.SetManualDateRange(1);
        settings_.SetManualStart(At(1, 5, 0));
        settings_.SetManualFinish(At(1, 16, 23));
        settings_.SetUnitsTimeScale(EffortUnitDay);
        // The preference outlives a single test, so its old value is kept for TearDown to put
        // back.
        keptCumulate_ = GetGlobalPreferences().cumulateParents;
        GetGlobalPreferences().cumulateParents = 1;
        // Spread hands the resource's cost to the baseline when it is called, so the rates have to
        // be set before the assignments are made. Different rates make a mix-up of resources
        // visible in the cost sums.
        ann->cost = 0.5;
        bob->cost = 0.25;
        manager().Suspend();
        concrete_ = AddResource("Concrete", 3);
        concrete_->type = 'M';
        concrete_->workUnit = kUnitBased;
        concrete_->cost = 10.0;
        project_->orderMode = WbsOrder;
        // The durations are minutes at 480 a day: 2400 is five days, 960 two and 1440 three. The
        // last argument is the outline level, so Frame and Roof at level 2 become children of
        // Build.
        design_ = &AppendOutlineTask(*project_, "Design", 2400, 1);
        build_ = &AppendOutlineTask(*project_, "Build", 2400, 1);
        frame_ = &AppendOutlineTask(*project_, "Frame", 960, 2);
        roof_ = &AppendOutlineTask(*project_, "Roof", 2400, 2);
        test_ = &AppendOutlineTask(*project_, "Test", 1440, 1);
        build_->wbsNode.collapsed = 1;
        manager().Resume();
        // Labour adds up to 2400 + 960 + 1440 = 4800 minutes, of which Design has 2400 in the
        // first week and Ann's two tasks the rest in the second. Concrete adds 50 units that are
        // not time.
        Spread(*design_, bob, At(1, 5, 8), At(1, 9, 17), 2400.0);
        Spread(*frame_, ann, At(1, 12, 8), At(1, 13, 17), 960.0);
        Spread(*test_, ann, At(1, 14, 8), At(1, 16, 17), 1440.0);
        Spread(*roof_, concrete_, At(1, 12, 8), At(1, 16, 17), 50.0);
    }
    void TearDown() override
    {
        GetGlobalPreferences().cumulateParents = keptCumulate_;
        ResetReportContext();
        AssignPrototypesFixture::TearDown();
    }

    // Gives the task a baseline assignment with the units spread over the calendar between the two
    // dates, and lists it for the expected sums. An assignment made any other way would be missing
    // from them.
    void Spread(Task& task, Resource* resource, DateTime from, DateTime to, double units)
    {
        Assignment* a = AddBareAssignment(task, resource);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->baseline.Spread(from, to, units, &calendar(), false, nullptr, resource->cost, 0.0));
        // A negative baseline start counts as not set and takes the new date; after that the dates
        // only widen, so a task with several assignments spans them all.
        task.baseStart = task.baseStart < 0 || from < task.baseStart ? from : task.baseStart;
        task.baseFinish = to > task.baseFinish ? to : task.baseFinish;
        assignments_.push_back(a);
    }

    // The baseline of the assignments that pass, between from and to, as the test adds it up.
    double Expected(bool units, DateTime from, DateTime to, bool (*passes)(const Assignment&))
    {
        double sum = 0.0;
        for (const Assignment* a : assignments_)
            if (passes(*a))
                sum += a->ValueInRange(ValueKind::Baseline, units, from, to);
        return sum;
    }
    // One minute past the manual finish, the same step that weekTwoEnd takes past PeriodEnd. The
    // last work ends at 17:00 that day, so the whole model lies inside the range.
    DateTime RangeEnd() const { return At(1, 16, 23) + 1; }

    // A summary cell of the field, resource type and time kind.
    static std::unique_ptr<ReportCell> Cell(int16_t field, int16_t type, int16_t role = kTotalRole, int16_t period = 0,
                                            uint8_t cumulative = 0)
    {
        auto cell = std::make_unique<ReportCell>(RecordKind::Assignment, field);
        cell->SetAssignmentClass(type);
        cell->SetColumnRole(role);
        cell->SetPeriod(period);
        cell->SetCumulative(cumulative);
        return cell;
    }

    static ReportCell& Add(ReportLine& line, std::unique_ptr<ReportCell> cell)
    {
        // The reference is taken before the move empties the pointer. The cell itself stays where
        // it is, so the reference holds as long as the line keeps the cell, and tests can still
        // change its format or role.
        ReportCell& added = *cell;
        line.AddCell(std::move(cell), 0);
        return added;
    }

    // Sums the row's cells for the cursor's records.
    void Compute(RecordCursor& cursor, const ReportLine& line, SummaryTable& table)
    {
        // The order matters: the keys create the entries, sizing gives them room for the periods,
        // and only then can the sums be written.
        CollectSummaryKeys(line, table);
        table.SizeAll(settings_.TimeScale().Periods().Count());
        ComputeSummaries(cursor, table);
    }
    // A missing entry gives -1.0, which cannot be mistaken for a sum of zero. Index 1 is where a
    // total cell has its value; for a period cell the index is the period number.
    double Value(const SummaryTable& table, const ReportCell& cell, int16_t index = 1)
    {
        const SummaryEntry* entry = table.Find(SummaryKeyOf(cell));
        return entry ? SummaryTable::ValueAt(*entry, index) : -1.0;
    }

    ReportSettings settings_;
    Resource* concrete_ = nullptr;
    Task* design_ = nullptr;
    Task* build_ = nullptr;
    Task* frame_ = nullptr;
    Task* roof_ = nullptr;
    Task* test_ = nullptr;
    // Filled by Spread and read by the expected sums; plain pointers that the fixture does not
    // delete.
    std::vector<Assignment*> assignments_;
    uint8_t keptCumulate_ = 0;
};

bool Every(const Assignment&) { return true; }
bool OfLabor(const Assignment& a) { return a.resource->type == 'L'; }
bool OfMaterial(const Assignment& a) { return a.resource->type == 'M'; }
bool OfAnn(const Assignment& a) { return std::string(a.resource->name.Text()) == "Ann"; }
// Goes by task name and not by the outline, so the expected sum is the same whether Build is
// collapsed or expanded.
bool UnderBuild(const Assignment& a)
{
    return std::string(a.task->taskName.Text()) == "Frame" || std::string(a.task->taskName.Text()) == "Roof";
}

TEST_F(SummaryTableTest, CellsOfOneKeyShareAnEntryAndOnlySummableCellsAreCollected)
{
    // Seven cells leave three entries. The second labour cost cell shares the first one's key,
    // material and the cumulative flag make keys of their own, and the resource name, the filler
    // and the task record's cell are passed over.
    ReportLine line;
    line.AddCell(Cell(kBaseCost, kLabor), 0);
    line.AddCell(Cell(kBaseCost, kLabor), 0);
    line.AddCell(Cell(kBaseCost, kMaterial), 0);
    line.AddCell(Cell(kBaseCost, kLabor, kTotalRole, 0, 1), 0);
    line.AddCell(Cell(kResourceName, kLabor), 0);
    auto filler = Cell(kBaseUnits, kLabor);
    filler->SetFiller(1);
    line.AddCell(std::move(filler), 0);
    line.AddCell(std::make_unique<ReportCell>(RecordKind::Task, kBaseCost), 0);
    SummaryTable table;
    CollectSummaryKeys(line, table);
    ASSERT_EQ(table.Entries().size(), 3u);
    EXPECT_EQ(table.Entries()[0].key.resourceType, kLabor);
    EXPECT_EQ(table.Entries()[1].key.resourceType, kMaterial);
    EXPECT_EQ(table.Entries()[2].key.cumulative, 1);
    table.SizeAll(4);
    // A total needs index 1 only, so it gets two values even though the table is sized for four
    // periods.
    EXPECT_EQ(table.Entries()[0].values.size(), 2u);
    EXPECT_EQ(SummaryTable::ValueAt(table.Entries()[0], 7), 0.0) << "outside the array";
}

TEST_F(SummaryTableTest, TotalsForTheRecordsOfTheRow)
{
    ReportLine line;
    ReportCell& allUnits = Add(line, Cell(kBaseUnits, SummaryKey::kAllResources));
    ReportCell& laborCost = Add(line, Cell(kBaseCost, kLabor));
    ReportCell& materialCost = Add(line, Cell(kBaseCost, kMaterial));
    const DateTime from = At(1, 5, 0);
    struct Case {
        const char* row;
        Project* project;
        Task* task;
        Resource* resource;
        bool (*passes)(const Assignment&);
    };
    // A null project, task or resource leaves that side open. In units the rows come to 4800 + 50
    // = 4850 for the project, 960 + 1440 = 2400 for Ann, 960 + 50 = 1010 for Build, and 960 for
    // Ann on Build.
    const Case cases[] = {
        // The project alone: every task in list order, the summary never counting its children twice.
        {"project", project_, nullptr, nullptr, Every},
        {"resource across projects", nullptr, nullptr, ann, OfAnn},
        {"collapsed summary task", project_, build_, nullptr, UnderBuild},
        {"resource on the summary task", project_, build_, ann,
         [](const Assignment& a) { return OfAnn(a) && UnderBuild(a); }},
    };
    // Collapsed, the summary stands for its children; expanded under "Cumulate Parents" its
    // children are visited too, and their work still counts once.
    for (const Case& each : cases)
        for (uint8_t collapsed : {1, 0}) {
            build_->wbsNode.collapsed = collapsed;
            SCOPED_TRACE(std::string(each.row) + (collapsed ? ", collapsed" : ", expanded"));
            RecordCursor cursor(1);
            cursor.SetProject(each.project);
            cursor.SetTask(each.task);
            cursor.SetResource(each.resource);
            // A new table for each run, so that no sum of the previous row or collapse state is
            // carried over.
            SummaryTable table;
            Compute(cursor, line, table);
            double units = 0.0, labor = 0.0, material = 0.0;
            for (const Assignment* a : assignments_) {
                if (!each.passes(*a))
                    continue;
                units += a->ValueInRange(ValueKind::Baseline, true, from, RangeEnd());
                const double cost = a->ValueInRange(ValueKind::Baseline, false, from, RangeEnd());
                if (OfLabor(*a))
                    labor += cost;
                else if (OfMaterial(*a))
                    material += cost;
            }
            EXPECT_DOUBLE_EQ(Value(table, allUnits), units);
            EXPECT_DOUBLE_EQ(Value(table, laborCost), labor);
            EXPECT_DOUBLE_EQ(Value(table, materialCost), material);
            // The cursor is as it was.
            EXPECT_EQ(cursor.CurrentProject(), each.project);
            EXPECT_EQ(cursor.CurrentTask(), each.task);
            EXPECT_EQ(cursor.CurrentResource(), each.resource);
            EXPECT_FALSE(cursor.ListOrder());
        }
    // Material cost must be above zero, or the comparisons above could pass with 0 against 0.
    EXPECT_GT(Expected(false, from, RangeEnd(), OfMaterial), 0.0);
}

TEST_F(SummaryTableTest, PeriodCellsAndACumulativeFirstPeriodOfTheRange)
{
    settings_.TimeScale().SetOn(1);
    settings_.TimeScale().SetUnit(EffortUnitWeek);
    ReportPeriodList& periods = settings_.TimeScale().Periods();
    periods.Build(At(1, 5, 0), At(1, 16, 23));
    ASSERT_GE(periods.Count(), 2);
    ReportLine line;
    ReportCell& weekTwo = Add(line, Cell(kBaseUnits, kLabor, kPeriodRole, 2));
    ReportCell& cumulativeTwo = Add(line, Cell(kBaseUnits, kLabor, kPeriodRole, 2, 1));
    ReportCell& total = Add(line, Cell(kBaseUnits, kLabor));

    RecordCursor cursor(1);
    cursor.SetProject(project_);
    // Limits the row to period 2. The test shows what this leaves alone: the cumulative cell still
    // counts the work before that week, and the total still covers the whole manual range.
    cursor.SetPeriodRange(2, 2);
    SummaryTable table;
    Compute(cursor, line, table);
    // The week's bounds are read from the period list, so the expected sums do not depend on the
    // day a week starts.
    const DateTime weekTwoStart = periods.PeriodStart(2);
    const DateTime weekTwoEnd = periods.PeriodEnd(2) + 1;
    EXPECT_DOUBLE_EQ(Value(table, weekTwo, 2), Expected(true, weekTwoStart, weekTwoEnd, OfLabor));
    EXPECT_EQ(Value(table, weekTwo, 1), 0.0) << "outside the row's range";
    // Everything from the cumulative start (the manual start) to the end of week two.
    EXPECT_DOUBLE_EQ(Value(table, cumulativeTwo, 2), Expected(true, At(1, 5, 0), weekTwoEnd, OfLabor));
    EXPECT_DOUBLE_EQ(Value(table, total), Expected(true, At(1, 5, 0), RangeEnd(), OfLabor));
    // Design's first-week work is the difference; without it a cumulative cell that forgot the
    // earlier weeks would pass.
    EXPECT_GT(Value(table, cumulativeTwo, 2), Value(table, weekTwo, 2));
}

TEST_F(SummaryTableTest, UnitsOverTimedResourcesInTheUnitsTimeScaleAndMixedUnitsShowNothing)
{
    ReportLine line;
    ReportCell& labor = Add(line, Cell(kBaseUnits, kLabor));
    ReportCell& all = Add(line, Cell(kBaseUnits, SummaryKey::kAllResources));
    ReportCell& material = Add(line, Cell(kBaseUnits, kMaterial));
    // No resource in the model has type 4, yet the cell gets an entry, with a sum of zero.
    ReportCell& zeroCost = Add(line, Cell(kBaseCost, 4));
    labor.SetFormatIndex(1);
    material.SetFormatIndex(1);
    RecordCursor cursor(1);
    cursor.SetProject(project_);
    SummaryTable table;
    Compute(cursor, line, table);
    // 4800 minutes of labour at 480 a day are 10 days.
    const double laborDays = Expected(true, At(1, 5, 0), RangeEnd(), OfLabor) / 480.0;
    ASSERT_DOUBLE_EQ(laborDays, 10.0);
    EXPECT_EQ(SummaryCellText(cursor, table, labor), "10d");
    // Hiding the unit drops only the "d"; the value is still converted to days and does not fall
    // back to 4800.
    settings_.SetUnitsTimeScaleHidden(1);
    EXPECT_EQ(SummaryCellText(cursor, table, labor), "10");
    EXPECT_EQ(SummaryCellText(cursor, table, all), "") << "timed and per-use units together";
    EXPECT_EQ(SummaryCellText(cursor, table, material), "50") << "per-use units are not converted";
    // No "other" resource: a zero cost, hidden by format 6 and shown by format 1.
    zeroCost.SetFormatIndex(6);
    EXPECT_EQ(SummaryCellText(cursor, table, zeroCost), "");
    zeroCost.SetFormatIndex(1);
    EXPECT_EQ(SummaryCellText(cursor, table, zeroCost), "0");
}

TEST_F(SummaryTableTest, AFieldThatDoesNotAddUpShowsTheAssignmentOfTheTaskAndResource)
{
    ReportLine line;
    ReportCell& number = Add(line, Cell(kResourceName, kLabor));
    RecordCursor cursor(1);
    cursor.SetProject(project_);
    SummaryTable table;
    Compute(cursor, line, table);
    // A project alone does not single out one assignment, so there is no name to show.
    EXPECT_EQ(SummaryCellText(cursor, table, number), "");
    // The cursor moves after Compute and the text follows it: the name comes from the assignment
    // of Frame and Ann, not from a sum in the table.
    cursor.SetTask(frame_);
    cursor.SetResource(ann);
    EXPECT_EQ(SummaryCellText(cursor, table, number), "Ann");
    // A period cell of the time scale shows only distribution fields.
    settings_.TimeScale().SetOn(1);
    // The same cell and cursor that just gave "Ann" now give nothing, so the blank comes from the
    // period role under the time scale.
    number.SetColumnRole(kPeriodRole);
    EXPECT_EQ(SummaryCellText(cursor, table, number), "");
}

}  // namespace
