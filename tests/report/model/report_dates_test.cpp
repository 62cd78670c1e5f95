// A report's start and finish: the manual range, the spans of all open projects or of the
// active one with their actual dates, the alignment to the time scale's periods, and whether
// the descriptions must go on the left pages only.
#include "report/report_dates.h"

#include "model/model_test_support.h"
#include "model/project_list.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report_fixtures.h"

namespace {

using reporttest::At;

// Each test starts with one open project, 5 to 20 January 2026, and with the fixture's own
// settings as the current ones. The tests change the dates, the time scale and the list of open
// projects from there. The global axis settings and the report context are put back afterwards.
class ReportDatesTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        savedAxis_ = GetTimeAxisSettings();
        ResetReportContext();
        // The context now points at a member of the fixture, so TearDown resets it before that
        // member is destroyed.
        SetCurrentReportSettings(&settings_);
        first_ = project_;
        first_->startDate = At(2026, 1, 5, 8);
        first_->finishDate = At(2026, 1, 20, 17);
    }
    void TearDown() override
    {
        if (second_) {
            // The second project's tasks are freed while the project still exists. After that it
            // is unlinked and deleted, in that order.
            testsupport::FreeSheetTasks(*second_);
            OpenProjects()->UnlinkWithoutUndo(second_);
            delete second_;
        }
        ResetReportContext();
        GetTimeAxisSettings() = savedAxis_;
        ModelFixture::TearDown();
    }

    // Adds a task with actual dates to the project. A negative finish means started but not
    // finished: the task is not marked complete and has no finish to count.
    static Task* AddActuals(Project& project, DateTime actualStart, DateTime actualFinish)
    {
        Task* task = new Task(&project);
        project.AppendTask(task);
        task->actualStart = actualStart;
        if (actualFinish >= 0) {
            task->marks |= TaskMark::Complete;
            task->completedThrough = actualFinish;
        }
        return task;
    }

    // A second open project, 10 January to 10 February, started on 12 January with a task
    // finished on 1 February: its actual dates lie inside its planned ones.
    void AddSecondProject()
    {
        second_ = new Project();
        second_->startDate = At(2026, 1, 10, 8);
        second_->finishDate = At(2026, 2, 10, 17);
        OpenProjects()->Add(second_);
        AddActuals(*second_, At(2026, 1, 12, 8), At(2026, 2, 1, 17));
    }

    ReportSettings settings_;
    // The base fixture's own project under another name, so it is not freed here. Only second_ is.
    Project* first_ = nullptr;
    Project* second_ = nullptr;

private:
    TimeAxisSettings savedAxis_;
};

TEST_F(ReportDatesTest, AProjectsSpanCountsActualDatesOutsideItsPlannedOnes)
{
    // Without tasks the span is just the planned dates.
    EXPECT_EQ(ReportSpanStart(*first_), At(2026, 1, 5, 8));
    EXPECT_EQ(ReportSpanFinish(*first_), At(2026, 1, 20, 17));

    // Started before its start, and a task finished after its finish.
    AddActuals(*first_, At(2026, 1, 2, 8), At(2026, 1, 25, 17));
    // A start on 7 January lies inside the plan and there is no finish, so this task must not move
    // either end.
    AddActuals(*first_, At(2026, 1, 7, 8), -1);
    AddSecondProject();

    // For all projects the finish is the second one's planned 10 February, and for the active
    // project alone it is the actual 25 January. The start is 2 January in both cases, from the
    // task that began before the plan.
    const struct {
        bool manual, allProjects;
        DateTime start, finish;
    } cases[] = {
        {false, true, At(2026, 1, 2, 8), At(2026, 2, 10, 17)},
        {false, false, At(2026, 1, 2, 8), At(2026, 1, 25, 17)},
        {true, true, At(2027, 5, 5), At(2025, 5, 5)},  // as stored, even reversed
        {true, false, At(2027, 5, 5), At(2025, 5, 5)},
    };
    for (const auto& c : cases) {
        // The settings are kept in step with the arguments because an automatic finish is also
        // compared with the current report's start, which is read from the settings.
        settings_.SetManualDateRange(c.manual);
        settings_.SetAllProjects(c.allProjects);
        EXPECT_EQ(ReportStartDate(c.manual, c.allProjects, At(2027, 5, 5)), c.start) << c.manual << c.allProjects;
        EXPECT_EQ(ReportFinishDate(c.manual, c.allProjects, At(2025, 5, 5)), c.finish) << c.manual << c.allProjects;
    }

    // The second project made active: its own planned dates, which hold its actual ones.
    OpenProjects()->active = second_;
    EXPECT_EQ(ActiveProjectStart(), At(2026, 1, 10, 8));
    EXPECT_EQ(ActiveProjectFinish(), At(2026, 2, 10, 17));
    // Which project is active makes no difference to the span over all of them.
    EXPECT_EQ(AllProjectsStart(), At(2026, 1, 2, 8));
    EXPECT_EQ(AllProjectsFinish(), At(2026, 2, 10, 17));
}

TEST_F(ReportDatesTest, ManualDatesStayAsStoredWithTheTimeScaleOn)
{
    // The month scale would move these dates to 1 March and 1 April if manual dates were aligned.
    // They are not, and the finish may even stay before the start.
    settings_.TimeScale().SetOn(1);
    settings_.TimeScale().SetUnit(TimeUnitMonth);
    settings_.SetManualDateRange(1);
    settings_.SetManualStart(At(2026, 3, 20, 9));
    settings_.SetManualFinish(At(2026, 3, 10, 9));
    EXPECT_EQ(CurrentReportStart(), At(2026, 3, 20, 9));
    EXPECT_EQ(CurrentReportFinish(), At(2026, 3, 10, 9));
}

TEST_F(ReportDatesTest, TheMonthScaleWidensTheRangeToWholeMonths)
{
    settings_.TimeScale().SetOn(1);
    settings_.TimeScale().SetUnit(TimeUnitMonth);
    first_->startDate = At(2026, 1, 10, 8);
    // The finish becomes the end of the period that holds the minute before it. For 1 March at
    // 00:00 that minute is in February, which ends on 1 March, so nothing changes. One minute
    // later it is in March, and the finish moves to 1 April.
    const struct {
        DateTime finish, reportFinish;
    } cases[] = {
        {At(2026, 3, 20, 17), At(2026, 4, 1)},
        {At(2026, 3, 1), At(2026, 3, 1)},  // the period of the minute before
        {At(2026, 3, 1, 0, 1), At(2026, 4, 1)},
    };
    for (const auto& c : cases) {
        first_->finishDate = c.finish;
        // The start goes back from 10 January to the first of its month, whatever the finish is.
        EXPECT_EQ(CurrentReportStart(), At(2026, 1, 1));
        EXPECT_EQ(CurrentReportFinish(), c.reportFinish) << c.finish;
    }
}

TEST_F(ReportDatesTest, WithoutAProjectBothDatesAreMinusOneAndNotAligned)
{
    // The scale is on so that an attempt to align the -1 would be noticed.
    settings_.TimeScale().SetOn(1);
    settings_.TimeScale().SetUnit(TimeUnitMonth);
    ProjectList empty;
    ProjectList* open = OpenProjects();
    OpenProjects() = &empty;
    for (bool all : {true, false}) {
        EXPECT_EQ(ReportStartDate(false, all, 0), -1);
        EXPECT_EQ(ReportFinishDate(false, all, 0), -1);
    }
    // No list at all must behave like an empty one. The real list is put back at the end, because
    // TearDown needs it.
    OpenProjects() = nullptr;
    EXPECT_EQ(CurrentReportStart(), -1);
    EXPECT_EQ(CurrentReportFinish(), -1);
    OpenProjects() = open;
}

TEST_F(ReportDatesTest, AFinishBeforeTheStartGivesTheStart)
{
    // With the finish five days before the start, the report shrinks to the one instant of the
    // start and does not get a negative length.
    first_->startDate = At(2026, 1, 10, 8);
    first_->finishDate = At(2026, 1, 5, 8);
    EXPECT_EQ(CurrentReportFinish(), At(2026, 1, 10, 8));

    // The automatic finish is held to the current report's start, here a manual one.
    settings_.SetManualDateRange(1);
    settings_.SetManualStart(At(2026, 6, 1));
    first_->finishDate = At(2026, 2, 1);
    // 1 February is raised to the manual 1 June although the call itself asks for the automatic
    // range, because the limit comes from the current settings.
    EXPECT_EQ(ReportFinishDate(false, true, 0), At(2026, 6, 1));
}

TEST_F(ReportDatesTest, PreparingTheDatesStoresTheRangeAndBuildsThePeriods)
{
    ReportPageLayout layout;
    first_->startDate = At(2026, 1, 10, 8);
    first_->finishDate = At(2026, 3, 20, 17);
    PrepareReportDates(layout);
    EXPECT_EQ(layout.reportStart, At(2026, 1, 10, 8));
    EXPECT_EQ(layout.reportFinish, At(2026, 3, 20, 17));
    EXPECT_EQ(settings_.TimeScale().PeriodCount(), 5) << "a time scale that is off is left alone";
    // The count above is a stored setting, while this one counts the periods that were built, and
    // none were.
    EXPECT_EQ(settings_.TimeScale().Periods().Count(), 0);

    settings_.TimeScale().SetOn(1);
    settings_.TimeScale().SetUnit(TimeUnitMonth);
    settings_.TimeScale().SetCalendar(&calendar());
    PrepareReportDates(layout);
    EXPECT_EQ(layout.reportStart, At(2026, 1, 1));
    EXPECT_EQ(layout.reportFinish, At(2026, 4, 1));
    // 1 January to 1 April makes three months. Periods are numbered from 1, so the second starts
    // on 1 February and the end of the third is the report's finish.
    EXPECT_EQ(settings_.TimeScale().PeriodCount(), 3);
    EXPECT_EQ(settings_.TimeScale().Periods().PeriodStart(2), At(2026, 2, 1));
    EXPECT_EQ(settings_.TimeScale().Periods().PeriodEnd(3), At(2026, 4, 1));

    // A manual range that ends before it starts is stored as one instant.
    settings_.SetManualDateRange(1);
    settings_.SetManualStart(At(2026, 5, 20, 9));
    settings_.SetManualFinish(At(2026, 5, 1));
    PrepareReportDates(layout);
    EXPECT_EQ(layout.reportStart, At(2026, 5, 20, 9));
    // The finish of 1 May is raised to the start here, unlike in CurrentReportFinish, which gives
    // a reversed manual range back as stored.
    EXPECT_EQ(layout.reportFinish, At(2026, 5, 20, 9));
    EXPECT_EQ(settings_.TimeScale().PeriodCount(), 1);
    // The single period is the whole of May: periods begin on unit boundaries even where the
    // stored manual start, 20 May at 09:00, does not.
    EXPECT_EQ(settings_.TimeScale().Periods().PeriodStart(1), At(2026, 5, 1));
}

TEST_F(ReportDatesTest, DescriptionsGoOnTheLeftPagesOnlyWhenAPageCannotHoldThem)
{
    ReportPageLayout layout;  // 5 units per character
    SetCurrentPageLayout(&layout);
    ReportTimeScale& scale = settings_.TimeScale();
    scale.SetDescriptionWidth(20);  // 100 units
    // What must fit is the descriptions plus the wider of a period and the total. With 20 and 30
    // characters that is 100 + 150 = 250 units, and with 20 and 10 it is 100 + 100 = 200. A page
    // of exactly that width already counts as too narrow.
    const struct {
        int16_t periodWidth, totalWidth;
        int32_t pageWidth;
        uint8_t leftOnly;
        bool needed;
    } cases[] = {
        {20, 30, 251, 0, false}, {20, 30, 250, 0, true},  // descriptions and total: 250
        {20, 10, 201, 0, false}, {20, 10, 200, 0, true},  // descriptions and a period: 200
        {20, 30, 10, 1, false},                           // already on the left pages only
    };
    for (const auto& c : cases) {
        scale.SetPeriodWidth(c.periodWidth);
        scale.SetTotalWidth(c.totalWidth);
        scale.SetDescriptionsOnLeftPagesOnly(c.leftOnly);
        layout.width = c.pageWidth;
        EXPECT_EQ(TimeScaleNeedsLeftPagesOnly(), c.needed) << c.pageWidth << " " << c.totalWidth;
    }
    // The layout is a local, so the global pointer to it is cleared. Without a current layout the
    // answer is no.
    SetCurrentPageLayout(nullptr);
    EXPECT_FALSE(TimeScaleNeedsLeftPagesOnly());
}

}  // namespace
