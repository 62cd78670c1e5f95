// The labels the layout editor writes into cells: report values, fields of the record
// kinds with the assignment classes and the cumulative form, links, notes and the setup
// records, pictures and page breaks, and the period date of a time-scaled report.
#include <string>

#include "calendar/calendar.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;
namespace K = RecordKind;

// Record-field labels are checked against the short names of the prototype records, so each test
// gets all three prototype sets. The calendar and the settings are members handed out by address,
// which ties the global pointers to the life of the fixture.
class CellLabelTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        DefaultCalendarCell() = &calendar_;
        RegisterModelServices();
        // A failed ASSERT ends SetUp and gtest skips the test body, but TearDown still runs, so
        // the Destroy calls can meet prototypes that were not created.
        ASSERT_TRUE(CreatePrototypeRecords());
        ASSERT_TRUE(CreateResourcePrototypes());
        ASSERT_TRUE(CreateAssignmentPrototypes());
        SetCurrentReportSettings(&settings_);
    }
    // Undoes SetUp in reverse order: assignment prototypes, resource prototypes, then the model's
    // own. The default calendar cell is cleared because it points at calendar_, which dies with
    // the fixture.
    void TearDown() override
    {
        DestroyAssignmentPrototypes();
        DestroyResourcePrototypes();
        DestroyPrototypeRecords();
        GetModelServices() = ModelServices{};
        DefaultCalendarCell() = nullptr;
        TreeTest::TearDown();
    }
    static std::string LabelOf(const ReportCell& cell) { return cell.Label().Text(); }
    // The text is copied into a std::string while the temporary cell still lives, so comparisons
    // are by content and outlast the cell.
    static std::string LabelOf(uint32_t kind, int16_t field) { return LabelOf(ReportCell(kind, field)); }

    Calendar calendar_{"Default"};
    ReportSettings settings_;
};

TEST_F(CellLabelTest, EachKindOfCellNamesWhatItShows)
{
    struct Case {
        uint32_t kind;
        int16_t field;
        const char* label;
    };
    // Rows with an empty label mark where a kind ends: report field 23, notes field 11, calendar
    // field 1, a negative field and a kind of 0 give "" instead of failing. Notes fields 1 to 10
    // carry their own number of lines, with the singular for 1.
    const Case cases[] = {
        {K::Report, 0, "Report Name"},
        {K::Report, 6, "Total Vert. Pages"},
        {K::Report, 8, "Report Start Date"},
        {K::Report, 11, "Report End Time"},
        {K::Report, 12, "Effort (Units) Time Scale"},
        {K::Report, 13, "Current Date"},
        {K::Report, 21, "Report File"},
        {K::Report, 22, "Batch File"},
        {K::Report, 23, ""},
        {K::Predecessor, 0, "Lead/Lag Calendar"},
        {K::Successor, 3, "Linked Task#"},
        {K::Notes, 0, "All Notes Lines (Variable)"},
        {K::Notes, 1, "Exactly 1 Notes Line"},
        {K::Notes, 10, "Exactly 10 Notes Lines"},
        {K::Notes, 11, ""},
        {K::Calendar, 0, "Calendar Name"},
        {K::Calendar, 1, ""},
        {K::StandardDay, 1, "Work Ranges"},
        {K::ExceptionDay, 1, "Exception Day of Week"},
        {K::Graph, 4, "Num Elements"},
        {K::GraphElement, 6, "Resource Filter"},
        {K::Formula, 3, "Formula #"},
        {K::TaskFilter, 2, "Logic"},
        {K::ResourceFilter, 0, "Filter Name"},
        {K::FilterCriterion, 3, "Logic ID"},
        {K::FilterCriterion, -1, ""},
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelOf(c.kind, c.field), c.label) << c.kind << " " << c.field;
}

// Expected names come from the prototypes, so a renamed field does not break the test; only the
// link's prefix is fixed.
TEST_F(CellLabelTest, RecordFieldsShowTheirShortNames)
{
    DataRecord& task = *GetPrototypes().taskTemplate;
    EXPECT_EQ(LabelOf(K::Task, 1), task.FieldNameText(1));
    EXPECT_EQ(LabelOf(K::Resource, 1), GetResourcePrototypes().templateRecord->FieldNameText(1));
    EXPECT_EQ(LabelOf(K::Project, 1), GetPrototypes().projectTemplate->FieldNameText(1));
    // The field count is the first id past the last field, so the label must be empty.
    EXPECT_EQ(LabelOf(K::Task, task.TotalFieldCount()), "");
    // Link fields have a numbering of their own: link field 5 shows task field 2.
    EXPECT_EQ(LabelOf(K::Link, 5), std::string("Linked Task ") + task.FieldNameText(2));
}

TEST_F(CellLabelTest, AnAssignmentFieldNamesItsClassAndCumulativeFormFirst)
{
    DataRecord& assignment = *GetAssignmentPrototypes().templateRecord;
    const std::string name = assignment.FieldNameText(9);
    // With an empty name the comparisons below would check the prefixes alone.
    ASSERT_FALSE(name.empty());
    ReportCell cell(K::Assignment, 9);
    EXPECT_EQ(LabelOf(cell), name);
    cell.SetAssignmentClass(kLaborAssignments);
    EXPECT_EQ(LabelOf(cell), "Labor " + name);
    cell.SetCumulative(1);
    EXPECT_EQ(LabelOf(cell), "Cumul. Labor " + name);
    cell.SetAssignmentClass(kOtherAssignments);
    EXPECT_EQ(LabelOf(cell), "Cumul. Other " + name);
    // The class of all assignments adds no word of its own, but the cumulative prefix stays.
    cell.SetAssignmentClass(kAllAssignments);
    EXPECT_EQ(LabelOf(cell), "Cumul. " + name);
}

TEST_F(CellLabelTest, PicturesAndPageBreaksSayWhatTheyAre)
{
    ReportCell picture(K::Metafile, 0);
    picture.SetPictureFile("LOGO.WMF");
    EXPECT_EQ(LabelOf(picture), "Image:LOGO.WMF");
    ReportCell text(K::Text, 0);
    text.SetText("Budget");
    EXPECT_EQ(LabelOf(text), "Budget");
    // The page-break flag wins over the text, although the cell still holds "Budget".
    text.SetPageBreak(1);
    EXPECT_EQ(LabelOf(text), "Page Break");
}

TEST_F(CellLabelTest, ThePeriodDateReadsColumnDateOutsideATimeScaledPeriodPart)
{
    ReportCell cell(K::Report, kPeriodDateField);
    EXPECT_EQ(LabelOf(cell), "Column Date");
    // Unit 1 turns the word from Date to Time even while the time scale is off.
    settings_.TimeScale().SetUnit(1);
    EXPECT_EQ(LabelOf(cell), "Column Time");
    settings_.TimeScale().SetOn(1);
    EXPECT_EQ(LabelOf(cell), "Column Time");  // a description cell has no period
    // Without current settings the label falls back to the date wording, although settings_ still
    // has unit 1.
    SetCurrentReportSettings(nullptr);
    EXPECT_EQ(LabelOf(cell), "Column Date");
}

TEST_F(CellLabelTest, ThePeriodDateOfAPeriodCellIsTheStartOfItsPeriod)
{
    ReportTimeScale& scale = settings_.TimeScale();
    scale.SetOn(1);
    scale.SetUnit(2);
    scale.SetCalendar(&calendar_);
    // Build receives the scale itself, so unit and calendar are set before it. Periods count from
    // 1 and here each starts a day later: period 1 is January 4, period 2 January 5, period 3
    // January 6.
    scale.Periods().Build(reporttest::At(1993, 1, 4, 8), reporttest::At(1993, 1, 8, 17), scale);
    ReportCell cell(K::Report, kPeriodDateField);
    cell.SetColumnRole(kPeriodRole);
    cell.SetPeriod(2);
    cell.SetFormatIndex(0);  // the day of the month
    EXPECT_EQ(LabelOf(cell), "5");
    cell.SetPeriod(3);
    EXPECT_EQ(LabelOf(cell), "6");
    cell.SetFormatIndex(1);
    EXPECT_EQ(LabelOf(cell), "1/6");
    cell.SetFormatIndex(2);
    EXPECT_EQ(LabelOf(cell), "1/6/93");
    // Period 3 and format 2 are still set; the column role alone decides that the cell no longer
    // shows a date.
    cell.SetColumnRole(kTotalRole);
    EXPECT_EQ(LabelOf(cell), "Column Date");
}

}  // namespace
