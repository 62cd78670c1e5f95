// The Distribution Spreadsheet's print job: an off-screen copy of the view whose period pane
// pages across, with the task and resource panes on the left pages only, and a manual date
// range that starts every row of pages at its start and ends the last page at its finish.
#include "report/distribution_print_job.h"

#include "lists/dist_field_panes.h"
#include "lists/dist_period_pane.h"
#include "draw/child_pane.h"
#include "lists/dist_sheet_view.h"
#include "resource/distribution_settings.h"
#include "tests/report/jobs/jobs_fixture.h"

namespace jobstest {
namespace {

class DistributionPrintJobTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        kept_ = GetDistributionSettings();
        // Two tasks of twelve weeks with Ann and Bob on them: many day periods to page across.
        Resource& ann = AddResource("Ann");
        Resource& bob = AddResource("Bob");
        Task& dig = testsupport::AppendOutlineTask(*project, "Dig", 480 * 60, 1);
        Task& pour = testsupport::AppendOutlineTask(*project, "Pour", 480 * 60, 1);
        ASSERT_TRUE(project->Schedule());
        project->activeTask = project->firstSheet;
        Assign(dig, ann);
        Assign(pour, bob);
        ASSERT_TRUE(project->Schedule());
        // The world makes the print settings afresh for every test.
        settings_ = GetDistributionPrintSettings();
        ASSERT_NE(settings_, nullptr);
    }
    void TearDown() override
    {
        GetDistributionSettings() = kept_;
        JobsTest::TearDown();
    }
    std::unique_ptr<DistributionPrintJob> MakeJob()
    {
        printedViewType = view_types::DistributionSpreadsheet;
        std::unique_ptr<PrintJob> job = CreatePrintJob(frame.get(), false);
        auto* made = dynamic_cast<DistributionPrintJob*>(job.get());
        EXPECT_NE(made, nullptr) << "the distribution view prints its own job";
        if (!made)
            return nullptr;
        job.release();
        return std::unique_ptr<DistributionPrintJob>(made);
    }

    DistributionPrintSettings* settings_ = nullptr;

private:
    DistributionSettings kept_;
};

TEST_F(DistributionPrintJobTest, DescriptionsStandOnTheLeftPagesOnlyAndTheManualRangeBoundsEveryBand)
{
    SetBand(footer, "Closing", 1);
    settings_->Descriptions = placement::LeftPagesOnly;
    settings_->ManualDateRange = 1;
    settings_->ManualStart = MakeDateTime(1993, 1, 11);
    settings_->ManualFinish = MakeDateTime(1993, 2, 19, 12);
    BodyWidthOf(1500);
    std::unique_ptr<DistributionPrintJob> job = MakeJob();
    ASSERT_NE(job, nullptr);
    DistPeriodPane& periods = job->View().PeriodPane();
    EXPECT_TRUE(periods.IsOffScreen());
    const int32_t first = periods.ColumnOfDate(settings_->ManualStart);
    EXPECT_GT(first, 0);
    EXPECT_EQ(job->FirstPeriodColumn(), first);

    ASSERT_TRUE(job->FirstPage());
    EXPECT_TRUE(job->DescriptionsShown());
    EXPECT_EQ(periods.LeftColumn(), first) << "the band starts at the manual start";
    // The panes stand where the view does on the page: on the body, just above the footer.
    const auto originOf = [](ChildPane& pane) { return pane.Surface()->GetPosition(); };
    const Point viewOrigin = originOf(job->View());
    for (ChildPane* pane : {static_cast<ChildPane*>(&job->View().TaskPane()),
                            static_cast<ChildPane*>(&job->View().ResourcePane()), static_cast<ChildPane*>(&periods)})
        EXPECT_EQ(originOf(*pane).Y(), viewOrigin.Y());
    EXPECT_GT(job->GetFooterHeight(), 0);
    const int16_t leftPageWidth = int16_t(periods.CanvasRect().Width());
    int pages = 1;
    while (job->NextAcross()) {
        ++pages;
        EXPECT_FALSE(job->DescriptionsShown()) << "page " << pages;
        EXPECT_LE(periods.PeriodStart(periods.LeftColumn()), settings_->ManualFinish);
    }
    ASSERT_GE(pages, 3);
    EXPECT_FALSE(job->IsTooBig());
    // The last page ends with the period that holds the manual finish.
    EXPECT_TRUE(job->LastPageAcrossReached());
    EXPECT_EQ(periods.PeriodStart(periods.LastFittingColumn()), MakeDateTime(1993, 2, 19));
    EXPECT_EQ(job->PagesAcross(), pages);
    EXPECT_GT(leftPageWidth, 0);

    ASSERT_TRUE(Print(*job, "dist.pdf"));
    const std::vector<std::string> texts = Pages("dist.pdf");
    ASSERT_EQ(texts.size(), size_t(pages * job->PagesDown()));
    // The description panes' columns that fit a quarter of the body, then the periods.
    EXPECT_NE(texts[0].find("Task#"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Res#"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("1/11/93"), std::string::npos) << "the first period is the manual start's";
    EXPECT_EQ(texts[0].find("1/8/93"), std::string::npos) << texts[0];
    for (size_t p = 1; p < size_t(pages); ++p) {
        EXPECT_EQ(texts[p].find("Task#"), std::string::npos) << "page " << p + 1 << texts[p];
        EXPECT_EQ(texts[p].find("Res#"), std::string::npos) << "page " << p + 1;
    }
    EXPECT_NE(texts[size_t(pages - 1)].find("2/19/93"), std::string::npos) << texts[size_t(pages - 1)];
    EXPECT_EQ(texts[size_t(pages - 1)].find("2/20/93"), std::string::npos) << "the last page ends at the finish";
}

TEST_F(DistributionPrintJobTest, DescriptionsOnAllPagesStandBesideThePeriodsOfEveryPage)
{
    settings_->Descriptions = placement::AllPagesAcross;
    settings_->ManualDateRange = 0;
    BodyWidthOf(1500);
    std::unique_ptr<DistributionPrintJob> job = MakeJob();
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(job->FirstPage());
    int pages = 1;
    do
        EXPECT_TRUE(job->DescriptionsShown()) << "page " << pages;
    while (job->NextAcross() && ++pages);
    EXPECT_GE(pages, 2);
}

}  // namespace
}  // namespace jobstest
