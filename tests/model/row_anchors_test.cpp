// Rows found through the kept rows: each one the task a walk from the first row finds, and
// each found by a walk of less than a stride once the rows before it were passed.
#include "model/row_anchors.h"

#include "model_test_support.h"

#include <algorithm>

namespace {

using modeltest::ModelFixture;

class RowAnchorsTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        for (int i = 0; i < kRows; ++i)
            tasks_.push_back(AddTask(("t" + std::to_string(i)).c_str()));
    }
    // Finds a row through the anchors, the rows the lookup walked in walked_.
    Task* Find(int32_t row)
    {
        walked_ = 0;
        const RowCache found = anchors_.Find(row, cache_, [&](int32_t r, RowCache hint) {
            walked_ += r - std::max(hint.row, 0);
            Task* task = project_->NthTaskInOrder(r, SheetOrder, false, false, hint.row, hint.task);
            return task ? RowCache{r, task, project_} : RowCache{};
        });
        if (found.row >= 0)
            cache_ = found;
        return found.task;
    }
    static constexpr int kRows = 1000;
    std::vector<Task*> tasks_;
    RowAnchors anchors_;
    RowCache cache_;
    int32_t walked_ = 0;
};

TEST_F(RowAnchorsTest, EveryRowIsItsOwnTaskAndIsReachedWithinAStride)
{
    ASSERT_EQ(Find(900), tasks_[900]);
    EXPECT_EQ(walked_, 900) << "the first lookup walks from the top, once";
    for (const int32_t row : {10, 500, 64, 63, 0, 896, 897, 450, 128}) {
        EXPECT_EQ(Find(row), tasks_[std::size_t(row)]) << row;
        EXPECT_LT(walked_, RowAnchors::kStride) << row;
    }
    // Past the kept rows the walk starts at the last of them, and keeps the strides it passes.
    EXPECT_EQ(Find(999), tasks_[999]);
    EXPECT_EQ(walked_, 999 - 896);
    EXPECT_EQ(Find(961), tasks_[961]);
    EXPECT_EQ(walked_, 1);
    EXPECT_EQ(Find(kRows), nullptr) << "past the last row";
}

TEST_F(RowAnchorsTest, AfterAClearTheRowsAreWalkedFromTheTopAgain)
{
    ASSERT_EQ(Find(700), tasks_[700]);
    // The rows change: the tasks of rows 0 and 1 trade places.
    project_->firstSheet = tasks_[1];
    tasks_[0]->nextInSheet = tasks_[2];
    tasks_[1]->nextInSheet = tasks_[0];
    std::swap(tasks_[0], tasks_[1]);
    anchors_.Clear();
    cache_ = RowCache{};
    EXPECT_EQ(Find(0), tasks_[0]);
    EXPECT_EQ(Find(1), tasks_[1]);
    EXPECT_EQ(Find(300), tasks_[300]);
    EXPECT_EQ(Find(64), tasks_[64]);
}

TEST_F(RowAnchorsTest, TheNearestKeptRowBeforeARowIsTheStartOfItsWalk)
{
    EXPECT_EQ(anchors_.Before(100).row, -1);
    ASSERT_EQ(Find(200), tasks_[200]);
    EXPECT_EQ(anchors_.Before(200).row, 192);
    EXPECT_EQ(anchors_.Before(191).row, 128);
    EXPECT_EQ(anchors_.Before(64).row, 64);
    EXPECT_EQ(anchors_.Before(0).row, 0);
    EXPECT_EQ(anchors_.Before(5000).row, 192) << "beyond the kept rows, the last";
    EXPECT_EQ(anchors_.Before(-1).row, -1);
}

}  // namespace
