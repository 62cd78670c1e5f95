// What each kind of recorded command does when it is played: through the program's file
// kinds, the open projects, the resource table, the filter lists and the printing seam.
#include "batch_world.h"

#include <strings.h>

#include "core/change_codes.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "frame/main_frame.h"
#include "frame/services/batch_services.h"
#include "frame/view_world.h"
#include "gantt/services/gantt_preferences.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "report/services/page_setup_services.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

namespace batchtest {
namespace {

// What the printing seam was asked to do, and the state it saw.
struct PrintCall {
    // The fields are filled by position in InstallPrinting, so their order must match the braces
    // there.
    int16_t viewType;
    int16_t first;
    int16_t last;
    uint8_t showGraph;
    uint8_t gridlines;
    uint8_t colors;
};

// The calls live in a function's static because the printing seam is a lambda without captures and
// has no fixture to write to. They outlast a test, which is why SetUp clears them.
std::vector<PrintCall>& PrintCalls()
{
    static std::vector<PrintCall> calls;
    return calls;
}

// Commands are built directly and played without a batch or a dialog. The effects are read from
// the program's own objects, from the codes the listener heard and from the message boxes.
// Printing is replaced through InstallPrinting, which a test calls itself when it wants the print
// to succeed.
class BatchCommandPlayTest : public BatchFrameWorld {
protected:
    void SetUp() override
    {
        BatchFrameWorld::SetUp();
        // The listener is built on the frame, so it can be made only after the base class has set
        // the frame up.
        listener = std::make_unique<Listener>(frame.get());
        PrintCalls().clear();
    }
    void TearDown() override
    {
        // The listener goes before the world that holds its frame is torn down.
        listener.reset();
        // The services are shared by the whole program, so a seam left installed would reach the
        // next test. A newly built BatchServices supplies the default to put back.
        GetBatchServices().printCurrentView = BatchServices{}.printCurrentView;
        ViewWorld::TearDown();
    }
    // Tasks are numbered 1 to count in the order they are appended, so a number looked up by a
    // command is also the task's place in the unsorted sheet. The tasks are handed to the project
    // and not deleted here.
    Project* ProjectWithTasks(int16_t count)
    {
        Project* project = OpenProject(0);
        for (int16_t n = 1; n <= count; ++n) {
            auto* task = new Task(project);
            task->taskNumber = n;
            project->AppendTask(task);
        }
        return project;
    }
    // Follows the sheet links from the first task, so the result shows the order of the sheet
    // after a sort, not the order in which the tasks were made.
    std::vector<int16_t> SheetNumbers(const Project& project)
    {
        std::vector<int16_t> numbers;
        for (Task* task = project.firstSheet; task; task = task->nextInSheet)
            numbers.push_back(task->taskNumber);
        return numbers;
    }
    // The replacement prints nothing. It copies the view type and settings at the moment of the
    // call, since the command puts them back before Play returns and a test could not see them
    // afterwards. Returning true tells the command that the print went well.
    static void InstallPrinting()
    {
        GetBatchServices().printCurrentView = [](Window*, ChangeNode*, int16_t first, int16_t last) {
            const PageSetupFields& setup = GetPageSetup();
            PrintCalls().push_back({MainFrame::Current()->CurrentViewType(), first, last,
                                    GetGanttPreferences().showGraph, setup.printBlackGridlines,
                                    setup.mapColorsToBlack});
            return true;
        };
    }

    std::unique_ptr<Listener> listener;
};

TEST_F(BatchCommandPlayTest, SetActiveTaskFindsTheTaskByNumberOrLeavesNoneAndBroadcastsEitherWay)
{
    Project* project = ProjectWithTasks(3);
    SetActiveCommand(batch_kinds::SetActiveTask, "Set Active Task", 2).Play();
    ASSERT_NE(project->activeTask, nullptr);
    EXPECT_EQ(project->activeTask->taskNumber, 2);
    // No task of the three has number 99. The active task must become null instead of staying at
    // task 2, and the change is still broadcast, which makes two codes for the two plays.
    SetActiveCommand(batch_kinds::SetActiveTask, "Set Active Task", 99).Play();
    EXPECT_EQ(project->activeTask, nullptr);
    EXPECT_EQ(listener->Count(change_codes::kCurrentTaskChanged), 2);
}

TEST_F(BatchCommandPlayTest, SetActiveResourceFindsTheResourceByNumber)
{
    ResourceTable* table = ResourceTable::Global();
    ASSERT_NE(table, nullptr);
    auto* resource = new Resource();
    // The table gives the resource its number as it is appended, so the number can be used for the
    // command only after this line.
    ASSERT_TRUE(table->AppendNumbered(resource));
    SetActiveCommand(batch_kinds::SetActiveResource, "Set Active Resource", resource->number).Play();
    EXPECT_EQ(table->CurrentResource(), resource);
    // Five past the number of the one resource added here finds nothing, and the current resource
    // is cleared just as the active task is.
    SetActiveCommand(batch_kinds::SetActiveResource, "Set Active Resource", int16_t(resource->number + 5)).Play();
    EXPECT_EQ(table->CurrentResource(), nullptr);
    EXPECT_EQ(listener->Count(change_codes::kCurrentResourceChanged), 2);
}

TEST_F(BatchCommandPlayTest, SortTasksStoresTheKeysAndSortsTheActiveProject)
{
    Project* project = ProjectWithTasks(4);
    // The first key is the task number with ascending at 0, so tasks 1 2 3 4 come out as 4 3 2 1.
    // The three {0, 1} entries are unused keys.
    SortCommand(batch_kinds::SortTasks, "Sort Tasks",
                BatchSortKeys{{{TaskField::TaskNumber, 0}, {0, 1}, {0, 1}, {0, 1}}})
        .Play();
    EXPECT_EQ(SheetNumbers(*project), (std::vector<int16_t>{4, 3, 2, 1}));
    EXPECT_EQ(project->sortKeys[0].ascending, 0);
    EXPECT_FALSE(project->IsSaved());
    EXPECT_EQ(listener->Count(change_codes::kCurrentTaskChanged), 1);
}

TEST_F(BatchCommandPlayTest, SortResourcesStoresTheKeysAndSortsTheTable)
{
    ResourceTable* table = ResourceTable::Global();
    ASSERT_NE(table, nullptr);
    // The names go in neither in alphabetical order nor in its reverse, so the expected Cal, Bea,
    // Abe can come only from the descending sort.
    for (const char* name : {"Bea", "Cal", "Abe"}) {
        auto* resource = new Resource();
        resource->name = name;
        ASSERT_TRUE(table->AppendNumbered(resource));
    }
    // Appending may already have marked the table as changed. Setting it saved first makes the
    // later check speak for the sort alone.
    table->SetSaved(true);
    SortCommand(batch_kinds::SortResources, "Sort Resources",
                BatchSortKeys{{{ResourceField::ResourceName, 0}, {0, 1}, {0, 1}, {0, 1}}})
        .Play();
    std::vector<std::string> names;
    // NthInCurrentOrder returns null past the last resource, and that ends the loop.
    for (int32_t n = 0; Resource* resource = table->NthInCurrentOrder(n); ++n)
        names.push_back(resource->name.Text());
    EXPECT_EQ(names, (std::vector<std::string>{"Cal", "Bea", "Abe"}));
    EXPECT_EQ(table->sortKeys[0].field, ResourceField::ResourceName);
    EXPECT_EQ(table->sortKeys[0].ascending, 0);
    EXPECT_FALSE(table->IsSaved());
    EXPECT_EQ(listener->Count(change_codes::kCurrentResourceChanged), 1);
}

TEST_F(BatchCommandPlayTest, ASelectCommandFindsItsFilterWhateverTheLetterCase)
{
    frametest::TestFilters::Add(0, "Late Tasks");
    // The cast holds only while the filters passed in are TestFilters::Named objects handed around
    // as Filter pointers, as those added by TestFilters are here.
    GetFilterServices().name = [](const Filter* filter) {
        return reinterpret_cast<const frametest::TestFilters::Named*>(filter)->name.c_str();
    };
    SelectDefinitionCommand(batch_kinds::SelectTaskFilter, "Set Task Filter", "late TASKS").Play();
    EXPECT_EQ(frametest::TestFilters::CurrentName(0), "Late Tasks");
    EXPECT_EQ(listener->Count(change_codes::kTaskFilterChanged), 1);
    SelectDefinitionCommand(batch_kinds::SelectTaskFilter, "Set Task Filter", "Nowhere").Play();
    EXPECT_EQ(frametest::TestFilters::CurrentName(0), "Late Tasks") << "a name not found changes nothing";
    EXPECT_EQ(listener->Count(change_codes::kTaskFilterChanged), 1);
    // List 0 holds the task filters and list 1 the resource filters. Selecting in one must leave
    // the choice and the change count of the other alone.
    frametest::TestFilters::Add(1, "Overallocated");
    SelectDefinitionCommand(batch_kinds::SelectResourceFilter, "Set Resource Filter", "OVERallocated").Play();
    EXPECT_EQ(frametest::TestFilters::CurrentName(1), "Overallocated");
    EXPECT_EQ(frametest::TestFilters::CurrentName(0), "Late Tasks") << "the task filter stays";
    EXPECT_EQ(listener->Count(change_codes::kResourceFilterChanged), 1);
    EXPECT_EQ(listener->Count(change_codes::kTaskFilterChanged), 1);
    SelectDefinitionCommand(batch_kinds::SelectReport, "Set Active Report", "Any").Play();
    EXPECT_TRUE(boxes.empty()) << "and reports nothing";
}

TEST_F(BatchCommandPlayTest, PrintBuildsTheRecordedViewPrintsItAndPutsEverythingBack)
{
    UseTestView(2, 1, false, true);
    InstallPrinting();
    // The settings start opposite to the record, so a 1 seen by the seam proves that the command
    // applied its own values, and a 0 afterwards that it restored the old ones.
    GetPageSetup().printBlackGridlines = 0;
    GetPageSetup().mapColorsToBlack = 0;
    ASSERT_EQ(frame->CurrentViewType(), 5);
    // The record asks for view type 2 and the range 3 to 9, with its three flags at 1. The frame
    // shows type 5 before the play, so building the view and going back to the old one are both
    // visible.
    PrintCommand("Print", BatchPrintRecord{2, 1, 3, 9, 1, 1}).Play();
    // The assertion ends the test when nothing was printed, which keeps the next line from
    // indexing an empty vector.
    ASSERT_EQ(PrintCalls().size(), 1u);
    const PrintCall& call = PrintCalls()[0];
    EXPECT_EQ(call.viewType, 2) << "the recorded view was built to be printed";
    EXPECT_EQ(call.first, 3);
    EXPECT_EQ(call.last, 9);
    EXPECT_EQ(call.showGraph, 1);
    EXPECT_EQ(call.gridlines, 1);
    EXPECT_EQ(call.colors, 1);
    EXPECT_EQ(frame->CurrentViewType(), 5);
    EXPECT_EQ(GetGanttPreferences().showGraph, 0);
    EXPECT_EQ(GetPageSetup().printBlackGridlines, 0);
    EXPECT_EQ(GetPageSetup().mapColorsToBlack, 0);
    EXPECT_TRUE(IsPaintEnabled());
    EXPECT_EQ(listener->Count(change_codes::kPaintEnabled), 1);
    EXPECT_TRUE(boxes.empty());
}

struct UnprintableCase {
    const char* what;
    int16_t viewType;
    // Whether the test's printing seam is installed for the case.
    bool printing;
    const char* message;
};

TEST_F(BatchCommandPlayTest, APrintThatCannotPrintSaysWhyAndStillPutsTheViewBack)
{
    // The first three cases have a working seam and fail because of their view type. The last uses
    // type 2, which prints in the test above, so the missing seam is its one reason to fail.
    const std::vector<UnprintableCase> cases = {
        {"an empty view", 3, true, "nothing to print"},
        {"a template pane", 12, true, "nothing to print"},
        {"no view type", 6, true, "nothing to print"},
        {"no printing layer", 2, false, "printing is not available"},
    };
    UseTestView(2, 1, false, true);
    for (const UnprintableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so boxes and calls of the case before must go or the counts
        // below would add up.
        boxes.clear();
        PrintCalls().clear();
        // Both branches set the seam. Without the second, the case that has no printing layer
        // would still find the seam of the case before it.
        if (c.printing)
            InstallPrinting();
        else
            GetBatchServices().printCurrentView = BatchServices{}.printCurrentView;
        PrintCommand("Print", BatchPrintRecord{c.viewType, 0, 1, 1, 0, 0}).Play();
        EXPECT_TRUE(PrintCalls().empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.message), std::string::npos) << boxes[0].text;
        // A failed print also ends with view type 5 showing and painting enabled, so an early way
        // out of the command must not skip the restoring.
        EXPECT_EQ(frame->CurrentViewType(), 5);
        EXPECT_TRUE(IsPaintEnabled());
    }
}

TEST_F(BatchCommandPlayTest, AnOpenCommandOpensThroughItsFileKindAndAMissingFileIsReported)
{
    FileKind& calendars = *GetFileKind(FileKindId::Calendars);
    const std::string path = (Folder() / "PLANT.CAL").string();
    // Saving first gives the command a real file to open. The reset that follows keeps the open
    // from starting with the state the save left behind.
    ASSERT_EQ(calendars.Save(path.c_str(), true, 0), FileKindResult::Done);
    ASSERT_EQ(calendars.Reset(), 0);
    OpenFileCommand(batch_kinds::OpenCalendars, "Open Calendar File", path, 0).Play();
    EXPECT_EQ(calendars.CurrentFileName(), path);
    EXPECT_TRUE(boxes.empty());

    // GONE.KWP is never written, so the open fails with one box that names the file. The change
    // count below covers both commands of this test.
    OpenFileCommand(batch_kinds::OpenProject, "Open Project", (Folder() / "GONE.KWP").string(), 0).Play();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("GONE.KWP"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(listener->Count(change_codes::kActiveProjectChanged), 1);
}

}  // namespace
}  // namespace batchtest
