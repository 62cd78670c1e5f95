// Summary rows of outline parents: the dates roll up over the parent and its deeper tasks,
// leaving out tasks with a hidden Gantt bar and, while the views are filtered, tasks that do
// not pass; a started task counts with the Late Start it shows.
#include "fields_fixture.h"
#include "model/task_fields.h"

#include "filters/services/filter_services.h"

#include <cstring>
#include <string>

namespace {

using namespace fieldstest;

// Builds a small outline, Phase above Dig and Pour with Next phase beside it, and reads the date
// fields of Phase as a summary row. SetUp() gives each task one start and one finish, copied to
// its scheduled, late and baseline dates, so the same expected texts hold for all three kinds. The
// tests then hide bars, install a filter or move late starts and check which tasks still decide
// the result. TearDown() puts back the shared filter services and the order mode.
constexpr uint16_t kBaseStartId = 34;
constexpr uint16_t kBaseFinishId = 35;
constexpr uint16_t kLateStartId = 82;
constexpr uint16_t kLateFinishId = 83;

int filterTag = 0;
// Only the address matters: it is compared as an identity and must not be dereferenced, since no
// Filter lives there.
Filter* const kFilter = reinterpret_cast<Filter*>(&filterTag);

class SummaryRollUpTest : public FieldsFixture {
protected:
    void SetUp() override
    {
        FieldsFixture::SetUp();
        // The filter services are shared, so functions installed by one test would stay in force
        // for the next without this copy.
        savedFilters_ = GetFilterServices();
        preferences.timeWithDate = 1;
        preferences.timeFormat = kTime24Hour;
        parent = AddTask("Phase", 0);
        dig = AddTask("Dig", 480);
        pour = AddTask("Pour", 960);
        next = AddTask("Next phase", 480);
        project_->orderMode = WbsOrder;
        // Phase and Next phase share level 1, so Next phase ends the group that Phase rolls up.
        parent->wbsNode.level = next->wbsNode.level = 1;
        dig->wbsNode.level = pour->wbsNode.level = 2;
        // Lies between the starts of Dig and Pour, so the parent's own date can be told from a
        // rolled-up one.
        Place(*parent, MakeDateTime(2026, 1, 8, 8, 0), MakeDateTime(2026, 1, 8, 8, 0));
        Place(*dig, MakeDateTime(2026, 1, 7, 8, 0), MakeDateTime(2026, 1, 7, 17, 0));
        Place(*pour, MakeDateTime(2026, 1, 9, 8, 0), MakeDateTime(2026, 1, 12, 17, 0));
        // Starts before and ends after all the others, so counting it by mistake would change both
        // ends of the roll-up.
        Place(*next, MakeDateTime(2026, 1, 2, 8, 0), MakeDateTime(2026, 2, 2, 17, 0));
    }
    void TearDown() override
    {
        GetFilterServices() = savedFilters_;
        project_->orderMode = SheetOrder;
        FieldsFixture::TearDown();
    }
    static void Place(Task& task, DateTime start, DateTime finish)
    {
        task.schedStart = task.lateStart = task.baseStart = start;
        task.schedFinish = task.lateFinish = task.baseFinish = finish;
    }
    std::string Summary(Task& task, uint16_t id)
    {
        char text[kFieldTextBuffer];
        // The last argument of 1 asks for the summary value rather than the task's own.
        task.FieldText(task.FieldIndexOfId(id), text, 1);
        return text;
    }

    Task* parent = nullptr;
    Task* dig = nullptr;
    Task* pour = nullptr;
    Task* next = nullptr;

private:
    FilterServices savedFilters_;
};

TEST_F(SummaryRollUpTest, EveryStartAndFinishFieldRollsUpOverTheOutline)
{
    for (uint16_t id : {uint16_t(TaskField::SchedStart), kBaseStartId, kLateStartId})
        EXPECT_EQ(Summary(*parent, id), "01/07/26 08:00") << id;
    for (uint16_t id : {uint16_t(TaskField::SchedFinish), kBaseFinishId, kLateFinishId})
        EXPECT_EQ(Summary(*parent, id), "01/12/26 17:00") << id;
}

TEST_F(SummaryRollUpTest, HiddenBarsAreLeftOut)
{
    dig->displayOptions |= TaskDisplay::HideGanttBar;
    // Without Dig, the earlier of Phase on 8 January and Pour on 9 January remains.
    EXPECT_EQ(Summary(*parent, TaskField::SchedStart), "01/08/26 08:00") << "the parent's own start";
    pour->displayOptions |= TaskDisplay::HideGanttBar;
    parent->displayOptions |= TaskDisplay::HideGanttBar;
    EXPECT_EQ(Summary(*parent, TaskField::SchedStart), "") << "no task contributes";
    EXPECT_EQ(Summary(*parent, TaskField::SchedFinish), "");
}

TEST_F(SummaryRollUpTest, WhileTheViewsAreFilteredOnlyPassingTasksCount)
{
    GetFilterServices().currentTaskFilter = [] { return kFilter; };
    GetFilterServices().matches = [](Filter* filter, DataRecord* record) {
        return filter == kFilter && std::strcmp(static_cast<Task*>(record)->taskName.Text(), "Dig") != 0;
    };
    EXPECT_EQ(Summary(*parent, TaskField::SchedStart), "01/08/26 08:00");
    EXPECT_EQ(Summary(*parent, TaskField::SchedFinish), "01/12/26 17:00");
    // The matching function stays installed, yet Dig counts again because there is no current
    // filter.
    GetFilterServices().currentTaskFilter = [] { return static_cast<Filter*>(nullptr); };
    EXPECT_EQ(Summary(*parent, TaskField::SchedStart), "01/07/26 08:00") << "no filter applied";
}

TEST_F(SummaryRollUpTest, AStartedTaskCountsWithTheLateStartItShows)
{
    // Pour has the earliest stored late start, 5 January, but as a started task it counts with 9
    // January. That leaves Dig's 6 January ahead of Phase's 8 January.
    dig->lateStart = MakeDateTime(2026, 1, 6, 8, 0);
    pour->lateStart = MakeDateTime(2026, 1, 5, 8, 0);
    pour->actualStart = pour->schedStart;  // started: its Late Start shows its Sched Start
    EXPECT_EQ(Summary(*parent, kLateStartId), "01/06/26 08:00");
}

}  // namespace
