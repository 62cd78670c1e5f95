// The task's record in the project file: round trips, every truncation point, damaged
// records, and the neighbour references resolved and checked after all tasks are read.
#include "model_test_support.h"

#include "model/record_stream.h"
#include "model/task_file_record.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using modeltest::ModelFixture;

// Pins down the byte layout of a task record and what the reader refuses. A record is a packed
// block of kBlock bytes, then texts with a 16-bit length and a terminator, the calendar name last,
// then a 24-byte outline block ending in six 16-bit neighbour references. Most tests take bytes
// from Written, alter or cut them, and feed them to ReadFromFile through a MemoryRecordStream.
// Reading leaves the references as plain numbers; ResolveFileLinks makes pointers of them once the
// tasks are chained in sheet order, and CheckTaskFileLinks must run after that.
constexpr std::size_t kBlock = 126;

class TaskRecordTest : public ModelFixture {
protected:
    // Gives every stored field a value of its own, different from the defaults.
    void Populate(Task& t)
    {
        t.taskNumber = 42;
        t.pertPessimistic = 3000;
        t.pertMostLikely = 2000;
        t.pertOptimistic = -5;
        t.dependencyDate = 1001;
        t.requiredDate = 1002;
        t.schedStart = 1003;
        t.remainingStart = 1004;
        t.schedFinish = 1005;
        t.enteredActualStart = 1006;
        t.baseStart = 1007;
        t.baseFinish = 1008;
        t.freeStart = 1009;
        t.freeFinish = 1010;
        t.lateStart = 1011;
        t.lateFinish = 1012;
        t.delay = 1013;
        t.linkStart = 1014;
        t.date1 = 1015;
        // In hex this is 0x031C2840: four different non-zero bytes, so a value cut to 16 bits or
        // stored in the wrong byte order shows up.
        t.date2 = 52176960;
        t.originMember = 3;
        t.originNumber = -4;
        t.priority = 9999;
        t.overviewNumber = 5;
        t.topGanttLabel = 4;
        t.bottomGanttLabel = 0;
        // 93 is the highest label the reader takes and -1 the lowest; the damaged records below
        // use 94 and -2.
        t.leftGanttLabel = 93;
        t.rightGanttLabel = -1;
        t.resumeDate = 1016;
        // 0xA5 and 0x5A have opposite bits throughout, so swapping the two option bytes cannot go
        // unnoticed.
        t.options = 0xA5;
        t.displayOptions = 0x5A;
        t.state = 0x03;
        t.actualStart = 1017;
        t.completedThrough = -1018;
        t.overtime = 1;
        t.networkColumn = 7;
        t.networkRow = 499;
        t.durationUnit = 4;
        t.progressDate = -1019;
        t.fileOrdinal = 12;
        t.reserved[0] = 0x11;
        t.reserved[1] = 0x22;
        t.reserved[2] = 0x33;
        t.wbsCode = "1.2.3";
        t.obsCode = "ENG";
        t.taskName = "Pour the \"north\" footings";
        // 600 is 0x0258, so this text needs both bytes of its length field.
        t.notes = std::string(600, 'n').c_str();
        t.taskId = "T-42";
        for (int i = 0; i < 5; ++i)
            t.texts[i] = ("text " + std::to_string(i + 1)).c_str();
        t.calendar = &calendar();
        t.wbsNode.collapsed = 1;
        // Level 10 here and level 1 for the OBS node are the two ends of the accepted range; 0 and
        // 11 are refused.
        t.wbsNode.level = 10;
        t.wbsTreeColumn = 2;
        t.wbsTreeRow = 300;
        t.obsNode.collapsed = 0;
        t.obsNode.level = 1;
        t.obsTreeColumn = -1;
        t.obsTreeRow = 17;
    }

    static std::vector<uint8_t> Written(const Task& task)
    {
        MemoryRecordStream stream;
        // A non-fatal check, because the fatal ASSERT forms cannot be used in a function that
        // returns a value.
        EXPECT_EQ(task.WriteToFile(stream), 0);
        return stream.Bytes();
    }
};

TEST_F(TaskRecordTest, WrittenAndReadBackEqualFieldByField)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    Populate(*b);
    // Ordinals as the project writer numbers them, and neighbours in all orders.
    a->fileOrdinal = 0;
    // Replaces the 12 that Populate stored, which is why the copy is expected to hold 1.
    b->fileOrdinal = 1;
    c->fileOrdinal = 2;
    b->wbsNode.parent = &a->wbsNode;
    // c is b's OBS parent as well as its successor in that order, so obsParent and obsNext both
    // come back as 2.
    b->obsNode.parent = &c->obsNode;

    MemoryRecordStream stream;
    ASSERT_EQ(b->WriteToFile(stream), 0);
    Task copy(nullptr);
    ASSERT_EQ(copy.ReadFromFile(stream), 0);
    // The reader must stop exactly at the end of the record, or the next one in a project file
    // would start at the wrong byte.
    EXPECT_EQ(stream.Position(), stream.Bytes().size());

    EXPECT_EQ(copy.taskNumber, 42);
    EXPECT_EQ(copy.pertPessimistic, 3000);
    EXPECT_EQ(copy.pertMostLikely, 2000);
    EXPECT_EQ(copy.pertOptimistic, -5);
    EXPECT_EQ(copy.dependencyDate, 1001);
    EXPECT_EQ(copy.requiredDate, 1002);
    EXPECT_EQ(copy.schedStart, 1003);
    EXPECT_EQ(copy.remainingStart, 1004);
    EXPECT_EQ(copy.schedFinish, 1005);
    EXPECT_EQ(copy.enteredActualStart, 1006);
    EXPECT_EQ(copy.baseStart, 1007);
    EXPECT_EQ(copy.baseFinish, 1008);
    EXPECT_EQ(copy.freeStart, 1009);
    EXPECT_EQ(copy.freeFinish, 1010);
    EXPECT_EQ(copy.lateStart, 1011);
    EXPECT_EQ(copy.lateFinish, 1012);
    EXPECT_EQ(copy.delay, 1013);
    EXPECT_EQ(copy.linkStart, 1014);
    EXPECT_EQ(copy.date1, 1015);
    EXPECT_EQ(copy.date2, 52176960);
    EXPECT_EQ(copy.originMember, 3);
    EXPECT_EQ(copy.originNumber, -4);
    EXPECT_EQ(copy.priority, 9999);
    EXPECT_EQ(copy.overviewNumber, 5);
    EXPECT_EQ(copy.topGanttLabel, 4);
    EXPECT_EQ(copy.bottomGanttLabel, 0);
    EXPECT_EQ(copy.leftGanttLabel, 93);
    EXPECT_EQ(copy.rightGanttLabel, -1);
    EXPECT_EQ(copy.resumeDate, 1016);
    EXPECT_EQ(copy.options, 0xA5);
    EXPECT_EQ(copy.displayOptions, 0x5A);
    EXPECT_EQ(copy.state, 0x03);
    EXPECT_EQ(copy.actualStart, 1017);
    EXPECT_EQ(copy.completedThrough, -1018);
    EXPECT_EQ(copy.overtime, 1);
    EXPECT_EQ(copy.networkColumn, 7);
    EXPECT_EQ(copy.networkRow, 499);
    EXPECT_EQ(copy.durationUnit, 4);
    EXPECT_EQ(copy.progressDate, -1019);
    EXPECT_EQ(copy.fileOrdinal, 1);
    EXPECT_EQ(std::memcmp(copy.reserved, b->reserved, 3), 0);
    EXPECT_STREQ(copy.wbsCode.Text(), b->wbsCode.Text());
    EXPECT_STREQ(copy.obsCode.Text(), b->obsCode.Text());
    EXPECT_STREQ(copy.taskName.Text(), b->taskName.Text());
    EXPECT_STREQ(copy.notes.Text(), b->notes.Text());
    EXPECT_STREQ(copy.taskId.Text(), b->taskId.Text());
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(copy.texts[i].Text(), b->texts[i].Text());
    // The record carries the calendar's name, not a pointer. The copy has no project, so the name
    // is matched to the calendar without one.
    EXPECT_EQ(copy.calendar, &calendar());
    EXPECT_EQ(copy.wbsNode.collapsed, 1);
    EXPECT_EQ(copy.wbsNode.level, 10);
    EXPECT_EQ(copy.wbsTreeColumn, 2);
    EXPECT_EQ(copy.wbsTreeRow, 300);
    EXPECT_EQ(copy.obsNode.level, 1);
    EXPECT_EQ(copy.obsTreeColumn, -1);
    EXPECT_EQ(copy.obsTreeRow, 17);
    // These are still ordinals: 0 stands for a and 2 for c. ReadFromFile follows none of them,
    // since a neighbour may not have been read yet.
    EXPECT_EQ(copy.fileLinks.numberNext, 2);
    EXPECT_EQ(copy.fileLinks.numberPrev, 0);
    EXPECT_EQ(copy.fileLinks.wbsParent, 0);
    EXPECT_EQ(copy.fileLinks.wbsNext, 2);
    EXPECT_EQ(copy.fileLinks.obsParent, 2);
    EXPECT_EQ(copy.fileLinks.obsNext, 2);

    // Written again, the copy gives the same bytes as far as the outline block.
    const std::vector<uint8_t> original = stream.Bytes();
    copy.fileOrdinal = b->fileOrdinal;
    const std::vector<uint8_t> again = Written(copy);
    // Must be fatal: the std::equal call below takes no end for its second range and would run
    // past a shorter one.
    ASSERT_EQ(again.size(), original.size());
    // The last 12 bytes are the neighbour references, left out because the copy's links have not
    // been resolved.
    EXPECT_TRUE(std::equal(original.begin(), original.end() - 12, again.begin()));
}

// A legend's sample task shows each field's name where a task shows its value, and is a task
// for everything else: its status, and its storage on the record heap.
TEST_F(TaskRecordTest, ALegendSampleTaskShowsFieldNamesInPlaceOfValues)
{
    // Counts are compared with this starting value, so blocks already held by the fixture do not
    // matter.
    const std::size_t before = RecordHeap().BlocksInUse();
    auto* sample = new LegendSampleTask(project_);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(RecordHeap().BlocksInUse(), before + 1);
    sample->taskName = "Survey";
    sample->taskNumber = 7;
    const struct {
        int16_t field;
        const char* shown;
    } cases[] = {{0, "Task#"}, {4, "Task Name"}};
    for (const auto& c : cases) {
        // Starts empty, so a FieldText call that wrote nothing would fail the comparison instead
        // of reading stray memory.
        char shown[kFieldTextBuffer] = "";
        sample->FieldText(c.field, shown, 0);
        EXPECT_STREQ(shown, c.shown) << c.field;
        char name[kFieldNameBuffer] = "";
        sample->GetFieldName(c.field, name);
        EXPECT_STREQ(shown, name) << c.field;
    }
    EXPECT_EQ(sample->KindCode(), 9);
    EXPECT_TRUE(sample->Is(TaskOption::Critical)) << "a task's own status";

    Task* task = AddTask("Survey");
    EXPECT_EQ(Text(*task, 4), "Survey") << "a real task shows its value";
    delete sample;
    // The sample and the real task took one block each, making before + 2; deleting the sample has
    // to give its block back.
    EXPECT_EQ(RecordHeap().BlocksInUse(), before + 1) << "the real task is left";
}

TEST_F(TaskRecordTest, BlockIsLittleEndianAtItsOffsets)
{
    Task* task = AddTask("A");
    Populate(*task);
    const std::vector<uint8_t> bytes = Written(*task);
    ASSERT_GE(bytes.size(), kBlock);
    // The cast to int16_t restores the sign: bytes FF FF combine to 65535 as an int and become -1.
    auto at16 = [&](std::size_t o) { return int16_t(bytes[o] | (bytes[o + 1] << 8)); };
    // Bytes are widened to uint32_t before shifting, as moving a high byte up by 24 in a signed
    // int would reach the sign bit.
    auto at32 = [&](std::size_t o) {
        return int32_t(uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8 | uint32_t(bytes[o + 2]) << 16 |
                       uint32_t(bytes[o + 3]) << 24);
    };
    EXPECT_EQ(at16(0), 42);
    // A 32-bit value directly after the 16-bit task number: the block has no padding, which also
    // explains odd offsets such as 105 and 117 further on. Inserting a field would move whatever
    // follows it.
    EXPECT_EQ(at32(2), 3000);
    EXPECT_EQ(at32(10), -5);
    EXPECT_EQ(at32(74), 52176960);
    EXPECT_EQ(at16(82), 9999);
    EXPECT_EQ(at16(90), 93);
    EXPECT_EQ(at32(94), 1016);
    EXPECT_EQ(bytes[98], 0xA5);
    EXPECT_EQ(bytes[100], 0x03);
    EXPECT_EQ(at32(105), -1018);
    EXPECT_EQ(at16(115), 4);
    EXPECT_EQ(at32(117), -1019);
    EXPECT_EQ(at16(121), 12);
    EXPECT_EQ(bytes[123], 0x11);
    EXPECT_EQ(bytes[125], 0x33);
    // Then the first text: "1.2.3" with its length and terminator.
    EXPECT_EQ(at16(126), 5);
    // Six bytes are compared for five characters, so the terminator at offset 133 is covered too.
    EXPECT_EQ(std::memcmp(&bytes[128], "1.2.3", 6), 0);
}

TEST_F(TaskRecordTest, ALoneTaskWithoutCalendarWritesNoReferences)
{
    Task* task = AddTask("Alone");
    task->calendar = nullptr;
    const std::vector<uint8_t> bytes = Written(*task);
    // Guards the subtractions below, which are unsigned and would wrap round on a shorter record.
    ASSERT_GE(bytes.size(), 24u);
    // The last twelve bytes: six references of -1.
    for (std::size_t i = bytes.size() - 12; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0xFF);
    // Before the outline block, an empty calendar name: length 0 and the terminator.
    const std::size_t calendarAt = bytes.size() - 24 - 3;
    EXPECT_EQ(bytes[calendarAt], 0);
    EXPECT_EQ(bytes[calendarAt + 1], 0);
    EXPECT_EQ(bytes[calendarAt + 2], 0);

    MemoryRecordStream stream(bytes);
    Task copy(nullptr);
    // Set beforehand so that the null expected below proves the read cleared it, not that it was
    // never set.
    copy.calendar = &calendar();
    ASSERT_EQ(copy.ReadFromFile(stream), 0);
    EXPECT_EQ(copy.calendar, nullptr);
}

TEST_F(TaskRecordTest, EveryTruncationIsABadRecordAndChangesNothing)
{
    Task* task = AddTask("Source");
    Populate(*task);
    const std::vector<uint8_t> bytes = Written(*task);

    Task target(nullptr);
    target.taskName = "untouched";
    target.wbsNode.level = 3;
    // The whole written form serves as a snapshot, so a failed read that altered any stored field
    // is caught, not just a changed name.
    const std::vector<uint8_t> before = Written(target);
    // Runs from an empty stream to a record one byte short, so cuts inside numbers, lengths, texts
    // and references all occur.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        MemoryRecordStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)));
        ASSERT_EQ(target.ReadFromFile(stream), RecordError::BadRecord) << "cut at " << length;
        ASSERT_EQ(Written(target), before) << "cut at " << length << " changed the task";
    }
    // The same target is used again, showing that the failed reads have not spoiled it for a good
    // record.
    MemoryRecordStream whole(bytes);
    EXPECT_EQ(target.ReadFromFile(whole), 0);
    EXPECT_STREQ(target.taskName.Text(), task->taskName.Text());
}

// A damaged byte pattern at an offset of the record, and the answer.
struct Damage {
    const char* what;
    std::ptrdiff_t offsetFromEnd;  // into the outline block (negative: from the end)
    std::ptrdiff_t offset;         // into the scalar block when offsetFromEnd is 0
    // Written over the existing bytes, so the record keeps its length and the damaged value is the
    // sole difference.
    std::vector<uint8_t> bytes;
};

// Takes Populate and Written from the task fixture and runs once for each Damage value.
class DamagedRecordTest : public TaskRecordTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecordTest, IsRefused)
{
    const Damage& d = GetParam();
    Task* task = AddTask("Source");
    Populate(*task);
    std::vector<uint8_t> bytes = Written(*task);
    // A non-zero offsetFromEnd wins. For example, -23 is the second byte of the 24-byte outline
    // block, the WBS level; counting from the end avoids depending on the text lengths.
    const std::ptrdiff_t at = d.offsetFromEnd ? std::ptrdiff_t(bytes.size()) + d.offsetFromEnd : d.offset;
    std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + at);

    Task target(nullptr);
    target.taskName = "untouched";
    MemoryRecordStream stream(bytes);
    EXPECT_EQ(target.ReadFromFile(stream), RecordError::BadRecord) << d.what;
    EXPECT_STREQ(target.taskName.Text(), "untouched") << d.what;
}

// Offsets from the end are -23 and -17 for the levels and -12 for the first reference. Offsets
// from the start rely on Populate's first text, "1.2.3": its length is at 126, its characters
// start at 128, so 129 is the second character and 133 the terminator. Two-byte values are
// little-endian, so FE FF is -2. Changing that text in Populate moves the last two cases.
INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordTest,
                         ::testing::Values(Damage{"WBS level 0", -23, 0, {0}}, Damage{"WBS level 11", -23, 0, {11}},
                                           Damage{"OBS level 200", -17, 0, {200}},
                                           Damage{"a neighbour number below -1", -12, 0, {0xFE, 0xFF}},
                                           Damage{"a Gantt label past the task fields", 0, 86, {94, 0}},
                                           Damage{"a Gantt label of -2", 0, 92, {0xFE, 0xFF}},
                                           Damage{"duration unit 9", 0, 115, {9, 0}},
                                           Damage{"a text length past the record", 0, 126, {0xFF, 0xFF}},
                                           Damage{"a text without its terminator", 0, 133, {'x'}},
                                           Damage{"a zero inside a text", 0, 129, {0}}));

TEST_F(TaskRecordTest, ACalendarNameLongerThanFortyIsRefused)
{
    Task* task = AddTask("Source");
    task->calendar = nullptr;
    std::vector<uint8_t> bytes = Written(*task);
    // Replace the empty calendar name by one of 41 characters.
    const std::size_t calendarAt = bytes.size() - 24 - 3;
    // Length, characters and terminator agree with each other, so the limit of 40 is the one rule
    // this name breaks.
    std::vector<uint8_t> name = {41, 0};
    name.insert(name.end(), 41, 'c');
    name.push_back(0);
    // The three bytes of the empty name go first, then the new name is put in the same place; the
    // outline block behind it moves but stays whole.
    bytes.erase(bytes.begin() + std::ptrdiff_t(calendarAt), bytes.begin() + std::ptrdiff_t(calendarAt + 3));
    bytes.insert(bytes.begin() + std::ptrdiff_t(calendarAt), name.begin(), name.end());
    Task target(nullptr);
    MemoryRecordStream stream(bytes);
    EXPECT_EQ(target.ReadFromFile(stream), RecordError::BadRecord);
}

// Builds tasks with chosen neighbour numbers by patching the references in a written record and
// reading it back, so the tests need no consistent set of linked tasks to start from.
class FileLinksTest : public TaskRecordTest {
protected:
    // Reads n tasks whose stored references are given, chained in sheet order.
    std::vector<Task*> ReadTasks(const std::vector<std::array<int16_t, 6>>& references)
    {
        std::vector<Task*> tasks;
        for (const auto& refs : references) {
            Task* task = new Task(nullptr);
            owned_.emplace_back(task);
            // The reader refuses level 0, so both nodes get the lowest accepted level before the
            // record is written.
            task->wbsNode.level = 1;
            task->obsNode.level = 1;
            std::vector<uint8_t> bytes = Written(*task);
            for (int i = 0; i < 6; ++i) {
                // The slots run numberNext, numberPrev, wbsParent, wbsNext, obsParent, obsNext,
                // two bytes each. Slot 3, for instance, begins 6 bytes before the end.
                const std::size_t at = bytes.size() - 12 + std::size_t(2 * i);
                // Going through uint16_t gives negative numbers their two's complement bytes: -1
                // is stored as FF FF.
                bytes[at] = uint8_t(uint16_t(refs[std::size_t(i)]) & 0xFF);
                bytes[at + 1] = uint8_t(uint16_t(refs[std::size_t(i)]) >> 8);
            }
            MemoryRecordStream stream(bytes);
            EXPECT_EQ(task->ReadFromFile(stream), 0);
            // ResolveFileLinks walks this chain from a table entry, so it has to be complete
            // before ResolveAll runs.
            if (!tasks.empty())
                tasks.back()->nextInSheet = task;
            tasks.push_back(task);
        }
        return tasks;
    }

    // Builds a table with the first task of each run of per tasks, then resolves them against it.
    // Three tasks with per 2 give entries for tasks 0 and 2. One flag is shared by the calls, so a
    // single number beyond the table makes the result true.
    bool ResolveAll(std::vector<Task*>& tasks, int32_t per)
    {
        std::vector<Task*> table;
        for (std::size_t i = 0; i < tasks.size(); i += std::size_t(per))
            table.push_back(tasks[i]);
        bool outOfRange = false;
        for (Task* task : tasks)
            task->ResolveFileLinks(per, table.data(), int32_t(table.size()), &outOfRange);
        return outOfRange;
    }

    // Owns the tasks until the fixture is destroyed; the vectors handed to the tests hold plain
    // pointers.
    std::vector<std::unique_ptr<Task>> owned_;
};

TEST_F(FileLinksTest, NumbersBecomeTheNeighboursNodes)
{
    // Three tasks: number list 0-1-2, WBS 0 > 1, 2; OBS 2, 0, 1.
    auto tasks = ReadTasks({{1, -1, -1, 1, -1, 1}, {2, 0, 0, 2, -1, -1}, {-1, 1, -1, -1, -1, 0}});
    // With two tasks to a table entry, number 1 is entry 0 and one step, and number 2 is entry 1
    // itself, so both ways of reaching a task are used.
    EXPECT_FALSE(ResolveAll(tasks, 2));
    EXPECT_EQ(tasks[0]->numberLink.next, &tasks[1]->numberLink);
    EXPECT_EQ(tasks[1]->numberLink.prev, &tasks[0]->numberLink);
    EXPECT_EQ(tasks[2]->numberLink.next, nullptr);
    EXPECT_EQ(tasks[1]->wbsNode.parent, &tasks[0]->wbsNode);
    EXPECT_EQ(tasks[1]->NextInOrder(WbsOrder), tasks[2]);
    EXPECT_EQ(tasks[2]->NextInOrder(ObsOrder), tasks[0]);
    EXPECT_EQ(CheckTaskFileLinks(tasks.data(), int32_t(tasks.size())), 0);
}

TEST_F(FileLinksTest, ANumberBeyondTheTableIsOutOfRange)
{
    auto tasks = ReadTasks({{7, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}});
    // One task per entry gives a table of two, and number 7 would need entry 7.
    EXPECT_TRUE(ResolveAll(tasks, 1));
    EXPECT_EQ(tasks[0]->numberLink.next, nullptr);
    // Within a block's reach but past the end of the sheet order: null, but not out of range.
    auto more = ReadTasks({{3, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}});
    // With four per entry, number 3 falls in entry 0, but the chain ends after one step, so the
    // link stays null and the flag stays false.
    EXPECT_FALSE(ResolveAll(more, 4));
    EXPECT_EQ(more[0]->numberLink.next, nullptr);
}

// An inner array holds one task's six references in slot order, and its place in the vector is the
// task's number.
struct LinkCase {
    const char* what;
    std::vector<std::array<int16_t, 6>> references;
};

class DamagedLinksTest : public FileLinksTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(DamagedLinksTest, AreAFormatError)
{
    auto tasks = ReadTasks(GetParam().references);
    // The returned flag is dropped: these numbers all name existing tasks, and what is wrong is
    // the order they form.
    ResolveAll(tasks, 2);
    EXPECT_EQ(CheckTaskFileLinks(tasks.data(), int32_t(tasks.size())), kFileFormatError) << GetParam().what;
}

// In the plain number circle, next and prev agree with each other, so comparing directions is not
// enough to find it. In the last case the walk goes 0, 1, 2, 1 and never returns to 0, so a search
// that looked out for its starting task alone would not end.
INSTANTIATE_TEST_SUITE_P(
    Orders, DamagedLinksTest,
    ::testing::Values(
        LinkCase{"WBS order in a circle", {{-1, -1, -1, 1, -1, -1}, {-1, -1, -1, 2, -1, -1}, {-1, -1, -1, 0, -1, -1}}},
        LinkCase{"a task its own OBS successor", {{-1, -1, -1, -1, -1, 0}}},
        LinkCase{"WBS parents in a circle", {{-1, -1, 1, -1, -1, -1}, {-1, -1, 0, -1, -1, -1}}},
        LinkCase{"number list in a circle", {{1, 1, -1, -1, -1, -1}, {0, 0, -1, -1, -1, -1}}},
        LinkCase{"number list directions disagree", {{1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}}},
        LinkCase{"circle after a lead-in", {{1, -1, -1, -1, -1, -1}, {2, 0, -1, -1, -1, -1}, {1, 1, -1, -1, -1, -1}}}));

}  // namespace

namespace {

using modeltest::ModelFixture;

class ReadNewTaskTest : public ModelFixture {};

TEST_F(ReadNewTaskTest, AFailedRecordLeavesNoTaskAndTheProjectAsItWas)
{
    Task* source = AddTask("Source");
    source->taskName = "Read me";
    MemoryRecordStream written;
    ASSERT_EQ(source->WriteToFile(written), 0);
    const std::vector<uint8_t>& bytes = written.Bytes();
    // Copied as a string before the failed read, so the later comparison does not look at the same
    // storage twice.
    const std::string seed = project_->highestTaskId.Text();

    // Just the final byte is missing, so the failure comes as late as it can, when nearly the
    // whole record has been read.
    MemoryRecordStream cut(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    uint16_t result = 0;
    EXPECT_EQ(ReadNewTask(project_, cut, result), nullptr);
    EXPECT_EQ(result, RecordError::BadRecord);
    EXPECT_EQ(project_->highestTaskId.Text(), seed);
    // The project's sheet still holds the source alone; a half-read task must not remain chained
    // behind it.
    EXPECT_EQ(project_->firstSheet, source);
    EXPECT_EQ(source->nextInSheet, nullptr);

    MemoryRecordStream whole(bytes);
    std::unique_ptr<Task> task(ReadNewTask(project_, whole, result));
    ASSERT_NE(task, nullptr);
    // result still held BadRecord from the cut record, so this shows that a successful read sets
    // it back to 0.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(task->project, project_);
    EXPECT_STREQ(task->taskName.Text(), "Read me");
}

}  // namespace
