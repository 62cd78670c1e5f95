// Tasks written to a real file through the file layer and read back, as the project loader
// does: records in sheet order, then the stored neighbour numbers resolved and checked.
#include "model_test_support.h"

#include "core/disk_file.h"
#include "model/disk_record_stream.h"
#include "model/task_file_record.h"
#include "platform/kernel/dos_drives.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

namespace {

// Sends task records through a real file on an emulated drive and checks what comes back. SetUp
// maps T: to a temporary directory, so DiskFile opens DOS-style paths while the tests reach the
// same file through the host path. Tasks built in the fixture's project are written with
// WriteToFile and come back through ReadNewTask, which yields either a task or null with an error
// code. Links need a second pass: the read tasks are chained in sheet order first, then
// ResolveFileLinks turns stored numbers into pointers, then CheckTaskFileLinks judges the result.
class TaskFileTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Clears mappings left from elsewhere before T: is assigned. A failed ASSERT here makes
        // the test framework skip the test body.
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', files_.Path().string()));
    }
    void TearDown() override
    {
        // files_ is still alive at this point, as members are destroyed after TearDown, so the
        // mapping goes before the directory object behind it.
        win::ResetDrives();
        ModelFixture::TearDown();
    }

    testsupport::TempDir files_;
};

TEST_F(TaskFileTest, ProjectTasksRoundTripThroughADiskFile)
{
    Task* a = AddTask("Site survey", 480);
    Task* b = AddTask("Excavation", 960);
    Task* c = AddTask("Footings", 1440);
    b->wbsNode.level = 2;
    b->wbsNode.parent = &a->wbsNode;
    c->obsCode = "CIV";
    // A typed baseline: the task's dates and its own assignment's span.
    c->baseStart = MakeDateTime(2026, 1, 5, 8, 0);
    c->baseFinish = MakeDateTime(2026, 1, 9, 17, 0);
    c->ownAssignment.SetBaselineSpan(c->baseStart, c->baseFinish);
    int16_t ordinal = 0;
    // Numbering must be finished before the first write, because a record names its neighbours by
    // ordinal and may point forward: the first task stores 1 for its successor.
    for (Task* t = project_->firstSheet; t; t = t->nextInSheet)
        t->fileOrdinal = ordinal++;

    {
        DiskFile file("T:\\plan.dat");
        ASSERT_EQ(file.Create(), 0);
        DiskRecordStream stream(file);
        for (Task* t = project_->firstSheet; t; t = t->nextInSheet)
            ASSERT_EQ(t->WriteToFile(stream), 0);
        ASSERT_EQ(file.Close(), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(files_.Path() / "plan.dat"));

    // Declared before the tasks so that it is destroyed after them; they hold a pointer to it.
    Project loaded;
    std::vector<std::unique_ptr<Task>> tasks;
    {
        DiskFile file("T:\\plan.dat");
        ASSERT_EQ(file.Open(), 0);
        DiskRecordStream stream(file);
        for (int i = 0; i < 3; ++i) {
            uint16_t result = 0;
            tasks.emplace_back(ReadNewTask(&loaded, stream, result));
            ASSERT_NE(tasks.back(), nullptr) << "record " << i << " gave " << result;
            // Drops the ordinal that came with the record, so resolving has to work from the sheet
            // chain and the table.
            tasks.back()->fileOrdinal = 0;
            if (i > 0)
                tasks[std::size_t(i - 1)]->nextInSheet = tasks.back().get();
        }
        // Nothing more in the file: a further record is short.
        uint16_t result = 0;
        EXPECT_EQ(ReadNewTask(&loaded, stream, result), nullptr);
        EXPECT_EQ(result, RecordError::BadRecord);
        ASSERT_EQ(file.Close(), 0);
    }
    // The table holds the first task of each run of four in sheet order, so three tasks need one
    // entry. Number 2 is then entry 0 and two steps along nextInSheet.
    Task* table[1] = {tasks[0].get()};
    bool outOfRange = false;
    std::vector<Task*> order;
    for (auto& t : tasks) {
        EXPECT_FALSE(t->ResolveFileLinks(4, table, 1, &outOfRange));
        order.push_back(t.get());
    }
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(CheckTaskFileLinks(order.data(), int32_t(order.size())), 0);

    EXPECT_STREQ(tasks[0]->taskName.Text(), "Site survey");
    EXPECT_STREQ(tasks[2]->obsCode.Text(), "CIV");
    EXPECT_EQ(tasks[1]->wbsNode.level, 2);
    EXPECT_EQ(tasks[1]->wbsNode.parent, &tasks[0]->wbsNode);
    EXPECT_EQ(tasks[0]->numberLink.next, &tasks[1]->numberLink);
    EXPECT_EQ(tasks[2]->numberLink.prev, &tasks[1]->numberLink);
    EXPECT_EQ(tasks[0]->NextInOrder(WbsOrder), tasks[1].get());
    EXPECT_EQ(tasks[1]->NextInOrder(ObsOrder), tasks[2].get());
    EXPECT_EQ(tasks[2]->schedFinish, c->schedFinish);
    EXPECT_EQ(tasks[1]->project, &loaded);
    // The baseline read back survives a refresh from the assignments (outside the project,
    // whose baseline range would otherwise be marked).
    tasks[0]->project = nullptr;
    tasks[2]->project = nullptr;
    tasks[2]->UpdateBaselineFromAssignments();
    EXPECT_EQ(tasks[2]->baseStart, c->baseStart);
    EXPECT_EQ(tasks[2]->baseFinish, c->baseFinish);
    tasks[0]->UpdateBaselineFromAssignments();
    // This task was never given a baseline, so the refresh leaves -1 where a date would be.
    EXPECT_EQ(tasks[0]->baseStart, -1);
    tasks[0]->project = &loaded;
    tasks[2]->project = &loaded;
}

// Priority, Overview# and Network Row read from a file must lie in their ranges: anything
// else is a damaged record, which the project reader reports as a format error.
TEST_F(TaskFileTest, OutOfRangeScalarsGiveABadRecordAndNoTask)
{
    struct Case {
        const char* what;
        int16_t priority, overview, row;
        bool sound;
    };
    // The sound rows touch the limits: priority 0 and 9999, overview 5, row -1 for the default.
    // Row 0 is refused although -1 and 1 are both accepted.
    const Case cases[] = {
        {"defaults", 50, 0, -1, true},
        {"lowest priority", 0, 1, 1, true},
        {"highest values", 9999, 5, 500, true},
        {"negative priority", -5, 0, -1, false},
        {"priority past 9999", 10000, 0, -1, false},
        {"overview line 99", 50, 99, -1, false},
        {"overview line -1", 50, -1, -1, false},
        {"network row 9999", 50, 0, 9999, false},
        {"network row 0", 50, 0, 0, false},
        {"network row -2", 50, 0, -2, false},
    };
    Task* task = AddTask("Site survey", 480);
    for (const Case& c : cases) {
        task->priority = c.priority;
        task->overviewNumber = c.overview;
        task->networkRow = c.row;
        MemoryRecordStream stream;
        // Writing succeeds for the unsound rows too; the ranges are enforced on reading.
        ASSERT_EQ(task->WriteToFile(stream), 0) << c.what;
        uint16_t result = 0;
        std::unique_ptr<Task> read(ReadNewTask(project_, stream, result));
        if (c.sound) {
            ASSERT_NE(read, nullptr) << c.what << " gave " << result;
            EXPECT_EQ(read->priority, c.priority) << c.what;
            EXPECT_EQ(read->overviewNumber, c.overview) << c.what;
            EXPECT_EQ(read->networkRow, c.row) << c.what;
        } else {
            EXPECT_EQ(read, nullptr) << c.what;
            EXPECT_EQ(result, RecordError::BadRecord) << c.what;
        }
    }
}

TEST_F(TaskFileTest, ACutFileGivesABadRecordAndNoTask)
{
    Task* a = AddTask("Site survey", 480);
    {
        DiskFile file("T:\\cut.dat");
        ASSERT_EQ(file.Create(), 0);
        DiskRecordStream stream(file);
        ASSERT_EQ(a->WriteToFile(stream), 0);
        ASSERT_EQ(file.Close(), 0);
    }
    // 140 bytes keep the 126-byte scalar block whole and cut the record among the texts behind it.
    std::filesystem::resize_file(files_.Path() / "cut.dat", 140);
    DiskFile file("T:\\cut.dat");
    ASSERT_EQ(file.Open(), 0);
    DiskRecordStream stream(file);
    uint16_t result = 0;
    EXPECT_EQ(ReadNewTask(project_, stream, result), nullptr);
    EXPECT_EQ(result, RecordError::BadRecord);
    EXPECT_EQ(file.Close(), 0);
}

// Files hold only the progress override and the changed mark in a task's state byte. A
// forward change that a run stopped part of the way still owes is stored as the changed mark,
// so the next program to read the file reschedules the task; other bits read from a file are
// taken the same way.
TEST_F(TaskFileTest, TheStateByteHoldsOnlyTheOverrideAndTheChangedMark)
{
    Task* a = AddTask("Site survey", 480);
    const auto bytesWith = [&](uint8_t state, const char* name) {
        a->state = state;
        {
            const std::string path = std::string("T:\\") + name;
            DiskFile file(path.c_str());
            EXPECT_EQ(file.Create(), 0);
            DiskRecordStream stream(file);
            EXPECT_EQ(a->WriteToFile(stream), 0);
            EXPECT_EQ(file.Close(), 0);
        }
        std::ifstream in(files_.Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string plain = bytesWith(TaskState::ProgressOverride, "plain.dat");
    const std::string changed =
        bytesWith(uint8_t(TaskState::ProgressOverride | TaskState::ScheduleChanged), "changed.dat");
    const std::string owed =
        bytesWith(uint8_t(TaskState::ProgressOverride | TaskState::ForwardChangeOwed), "owed.dat");
    EXPECT_EQ(owed, changed);
    ASSERT_EQ(plain.size(), changed.size());
    std::size_t at = 0;
    while (at < plain.size() && plain[at] == changed[at])
        ++at;
    ASSERT_LT(at, plain.size());
    EXPECT_EQ(uint8_t(changed[at]), TaskState::ProgressOverride | TaskState::ScheduleChanged);

    // A file with the owed bit and a spare one set in the byte reads as the changed mark.
    std::string odd = plain;
    odd[at] = char(TaskState::ProgressOverride | TaskState::ForwardChangeOwed | 0x20);
    std::ofstream(files_.Path() / "odd.dat", std::ios::binary) << odd;
    DiskFile file("T:\\odd.dat");
    ASSERT_EQ(file.Open(), 0);
    DiskRecordStream stream(file);
    uint16_t result = 0;
    std::unique_ptr<Task> read(ReadNewTask(project_, stream, result));
    ASSERT_NE(read, nullptr) << result;
    EXPECT_EQ(read->state, TaskState::ProgressOverride | TaskState::ScheduleChanged);
    EXPECT_EQ(file.Close(), 0);
}

}  // namespace
