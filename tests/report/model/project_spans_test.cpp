// The spans of the open projects as the time-scaled views print them: baselines count beside
// the current dates; and the date range the print settings give from them or their manual one.
#include "report/project_spans.h"

#include "model/model_test_support.h"
#include "model/project_list.h"
#include "report/print_settings.h"
#include "report_fixtures.h"

namespace {

using reporttest::At;

// Gives the base fixture's project a known span, 2 March to 10 April 2026, and owns the second
// project that a test may add. Tests that replace the list of open projects must put it back
// themselves, because TearDown works on that list.
class ProjectSpansTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        // The base goes first, since it provides the project whose dates are set here.
        ModelFixture::SetUp();
        project_->startDate = At(2026, 3, 2, 8);
        project_->finishDate = At(2026, 4, 10, 17);
    }
    void TearDown() override
    {
        if (second_) {
            // The project is unlinked before it is deleted, and both happen before the base is
            // torn down, so the list does not hold a pointer to freed memory.
            OpenProjects()->UnlinkWithoutUndo(second_);
            delete second_;
        }
        ModelFixture::TearDown();
    }
    // A second open project without a baseline.
    Project& AddSecond(DateTime start, DateTime finish)
    {
        second_ = new Project();
        second_->startDate = start;
        second_->finishDate = finish;
        OpenProjects()->Add(second_);
        return *second_;
    }

    // Null in tests that add no second project, which is how TearDown knows that there is nothing
    // to free.
    Project* second_ = nullptr;
};

TEST_F(ProjectSpansTest, WithoutAProjectEverySpanIsMinusOne)
{
    ProjectList* projects = OpenProjects();
    // OpenProjects gives a reference, so the list itself can be taken away. A missing list and a
    // list without projects must both give -1.
    OpenProjects() = nullptr;
    EXPECT_EQ(EarliestProjectStart(), -1);
    EXPECT_EQ(LatestProjectFinish(), -1);
    EXPECT_EQ(ActiveProjectEarliestStart(), -1);
    EXPECT_EQ(ActiveProjectLatestFinish(), -1);
    OpenProjects() = projects;
    ProjectList empty;
    OpenProjects() = &empty;
    EXPECT_EQ(EarliestProjectStart(), -1);
    EXPECT_EQ(ActiveProjectLatestFinish(), -1);
    // The empty list is a local, so the global must point at the real one again before the test
    // returns.
    OpenProjects() = projects;
}

TEST_F(ProjectSpansTest, AProjectWithoutABaselineGivesItsOwnDates)
{
    EXPECT_EQ(EarliestProjectStart(), At(2026, 3, 2, 8));
    EXPECT_EQ(LatestProjectFinish(), At(2026, 4, 10, 17));
    EXPECT_EQ(ActiveProjectEarliestStart(), At(2026, 3, 2, 8));
    EXPECT_EQ(ActiveProjectLatestFinish(), At(2026, 4, 10, 17));
}

TEST_F(ProjectSpansTest, AnEarlierBaselineStartAndALaterBaselineFinishAreUsed)
{
    // The baseline reaches beyond the current dates on both sides: 16 February is before 2 March,
    // and 1 May is after 10 April.
    Task* task = AddTask("Planned");
    task->baseStart = At(2026, 2, 16, 8);
    task->baseFinish = At(2026, 5, 1, 17);
    // The baseline range is brought up to date from the tasks before it is read.
    project_->markFlags |= Project::kBaselineRangeStale;
    EXPECT_EQ(EarliestProjectStart(), At(2026, 2, 16, 8));
    EXPECT_EQ(LatestProjectFinish(), At(2026, 5, 1, 17));
    EXPECT_EQ(ActiveProjectEarliestStart(), At(2026, 2, 16, 8));
    EXPECT_EQ(ActiveProjectLatestFinish(), At(2026, 5, 1, 17));
}

TEST_F(ProjectSpansTest, OverAllProjectsTheEarliestAndLatestOfAnyCount)
{
    // Each end comes from a different project: the start from the second, 5 January, and the
    // finish from the first, 10 April. Adding a project does not make it the active one.
    AddSecond(At(2026, 1, 5, 8), At(2026, 3, 20, 17));
    EXPECT_EQ(EarliestProjectStart(), At(2026, 1, 5, 8));
    EXPECT_EQ(LatestProjectFinish(), At(2026, 4, 10, 17));
    // The active project alone.
    EXPECT_EQ(ActiveProjectEarliestStart(), At(2026, 3, 2, 8));
}

TEST_F(ProjectSpansTest, ThePrintRangeIsTheManualOneWhenSetElseTheActiveProjectsSpan)
{
    MakePrintSettings();
    // The three kinds of print settings share one base type and must follow the same rule.
    for (DateRangePrintSettings* settings : std::initializer_list<DateRangePrintSettings*>{
             GetGanttPrintSettings(), GetGraphPrintSettings(), GetDistributionPrintSettings()}) {
        settings->ManualStart = At(2025, 1, 1);
        settings->ManualFinish = At(2025, 6, 1);
        // The manual dates are already stored but have no effect until the flag is set below.
        EXPECT_EQ(settings->GetRangeStart(), At(2026, 3, 2, 8));
        EXPECT_EQ(settings->GetRangeFinish(), At(2026, 4, 10, 17));
        settings->ManualDateRange = 1;
        EXPECT_EQ(settings->GetRangeStart(), At(2025, 1, 1));
        EXPECT_EQ(settings->GetRangeFinish(), At(2025, 6, 1));
    }
    // Pairs with MakePrintSettings above, and the settings got from it must not be used after
    // this.
    DestroyPrintSettings();
}

}  // namespace
