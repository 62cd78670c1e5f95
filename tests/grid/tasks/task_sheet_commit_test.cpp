// A typed cell ends in one commit: the project is marked unsaved, the schedule is brought up to
// date, and the sheet's code is broadcast once, so that every node hears it with the new
// schedule already there; the sheet repaints the dates the run moved.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/link.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

// A node of the change tree that notes what the project looked like when each code came.
class CommitWitness : public ChangeNode {
public:
    CommitWitness(ChangeNode* parent, const Project& project, const Task& successor)
        : ChangeNode(parent), project_(project), successor_(successor)
    {}
    void Notify(const ChangeRecord& record) override
    {
        heard.push_back(record.code);
        savedWhenHeard.push_back(project_.IsSaved());
        staleWhenHeard.push_back(project_.NeedsSchedule());
        successorStartWhenHeard.push_back(successor_.schedStart);
    }
    std::vector<int16_t> heard;
    std::vector<bool> savedWhenHeard;
    std::vector<bool> staleWhenHeard;
    std::vector<DateTime> successorStartWhenHeard;

private:
    const Project& project_;
    const Task& successor_;
};

TEST_F(TaskSheetTest, ACellCommitMarksTheProjectUnsavedAndBroadcastsOnceWithTheScheduleCurrent)
{
    Project& project = ProjectOf(3);
    ShowTaskList();
    Task* first = project.firstSheet;
    Task* second = first->nextInSheet;
    TypeInto(1, TaskField::Predecessors, "1");
    ASSERT_NE(second->LinkFrom(*first), nullptr);
    ASSERT_FALSE(project.NeedsSchedule());
    const DateTime startBefore = second->schedStart;
    project.SetSaved(true);
    root.codes.clear();

    CommitWitness witness(&root, project, *second);
    TypeInto(0, TaskField::Duration, "3");

    EXPECT_EQ(first->Duration(), 3 * kDayMinutes);
    // One edit code (the move into the cell and the focus say so with codes of their own),
    // heard once by every node, with the project unsaved and rescheduled already.
    EXPECT_EQ(root.Count(change_codes::kTaskDataChanged), 1);
    EXPECT_EQ(root.Count(change_codes::kLinksChanged) + root.Count(change_codes::kTaskRowsPasted), 0);
    const auto heard = std::find(witness.heard.begin(), witness.heard.end(), change_codes::kTaskDataChanged);
    ASSERT_NE(heard, witness.heard.end());
    EXPECT_EQ(std::count(witness.heard.begin(), witness.heard.end(), change_codes::kTaskDataChanged), 1);
    const std::size_t at = std::size_t(heard - witness.heard.begin());
    EXPECT_FALSE(witness.savedWhenHeard[at]);
    EXPECT_FALSE(witness.staleWhenHeard[at]);
    // (The successor starts the morning after the predecessor's last working day.)
    EXPECT_EQ(witness.successorStartWhenHeard[at], MakeDateTime(1993, 1, 7, 8, 0));
    EXPECT_EQ(first->schedFinish, MakeDateTime(1993, 1, 6, 17, 0));
    EXPECT_GT(second->schedStart, startBefore);
    EXPECT_FALSE(project.IsSaved());
    // The sheet repainted the successor's start, which its own row repaint leaves alone.
    char shown[kFieldTextBuffer];
    second->FieldText(TaskField::SchedStart, shown, 0);
    EXPECT_EQ(Cell(1, TaskField::SchedStart), shown);
}

// A refused text commits nothing: no code, no change of the saved bit, no run.
TEST_F(TaskSheetTest, ARefusedCellCommitsNothing)
{
    Project& project = ProjectOf(2);
    ShowTaskList();
    project.SetSaved(true);
    root.codes.clear();
    TypeInto(1, TaskField::Duration, "abc");
    EXPECT_EQ(root.Count(change_codes::kTaskDataChanged), 0);
    EXPECT_TRUE(project.IsSaved());
    inject::PressKey(win::VK_ESCAPE, 0);
    win::user::PumpUntilIdle();
}

}  // namespace
