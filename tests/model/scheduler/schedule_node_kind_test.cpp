// A run over a kept network takes a task as edited when its needs-schedule mark is set or when
// one of the flag bits a step reads (its kind) is not as the last run left it: some changes
// set those bits without marking the task. Every other flag bit leaves the task as it was.
#include "scheduler_fixture.h"

#include "model/schedule_network.h"

#include <cstdint>

namespace schedtest {
namespace {

struct FlagBit {
    const char* name;
    uint8_t Task::*byte;
    uint8_t bit;
};

// The bits of the task's kind, by name.
const FlagBit kKindBits[] = {
    {"ALAP", &Task::options, TaskOption::Alap},
    {"hammock", &Task::options, TaskOption::Hammock},
    {"terminal", &Task::options, TaskOption::Terminal},
    {"critical", &Task::options, TaskOption::Critical},
    {"subproject", &Task::options, TaskOption::Subproject},
    {"external", &Task::options, TaskOption::External},
    {"can split", &Task::displayOptions, TaskDisplay::CanSplit},
    {"resource calendars overridden", &Task::displayOptions, TaskDisplay::OverrideResCal},
    {"complete", &Task::marks, TaskMark::Complete},
    {"zero span", &Task::marks, TaskMark::ZeroSpan},
};

bool IsKindBit(uint8_t Task::*byte, uint8_t bit)
{
    for (const FlagBit& kind : kKindBits) {
        if (kind.byte == byte && kind.bit == bit)
            return true;
    }
    return false;
}

class ScheduleNodeKind : public SchedulerFixture {};

// Every bit of the four flag bytes, flipped from all clear and from all set: the kind changes
// exactly for the kind's bits, and the task counts as edited for those and its mark.
TEST_F(ScheduleNodeKind, OnlyTheKindBitsAndTheMarkCountAsAnEdit)
{
    Task* task = AddTask("A");
    uint8_t Task::*const bytes[] = {&Task::options, &Task::displayOptions, &Task::state, &Task::marks};
    for (const uint8_t start : {uint8_t(0x00), uint8_t(0xFF)}) {
        for (uint8_t Task::*byte : bytes) {
            for (int shift = 0; shift < 8; ++shift) {
                const uint8_t bit = uint8_t(1u << shift);
                for (uint8_t Task::*other : bytes)
                    (*task).*other = start;
                task->state = uint8_t(task->state & ~TaskState::ScheduleChanged);
                ScheduleNode node;
                node.kind = ScheduleNode::KindOf(*task);
                ASSERT_FALSE(node.KindOrMarkChanged(*task));

                (*task).*byte = uint8_t(((*task).*byte) ^ bit);
                const bool kind = IsKindBit(byte, bit);
                const bool mark = byte == &Task::state && bit == TaskState::ScheduleChanged;
                SCOPED_TRACE(testing::Message() << "byte " << (byte == &Task::options          ? "options"
                                                               : byte == &Task::displayOptions ? "display"
                                                               : byte == &Task::state          ? "state"
                                                                                               : "marks")
                                                << ", bit " << shift << ", from " << int(start));
                EXPECT_EQ(ScheduleNode::KindOf(*task) != node.kind, kind);
                EXPECT_EQ(node.KindOrMarkChanged(*task), kind || mark);
            }
        }
    }
}

// The kinds each bit alone gives are all different, so that no two changes cancel out.
TEST_F(ScheduleNodeKind, EachKindBitGivesItsOwnKind)
{
    Task* task = AddTask("A");
    uint16_t seen = 0;
    for (const FlagBit& kind : kKindBits) {
        task->options = task->displayOptions = task->marks = 0;
        (*task).*kind.byte = kind.bit;
        const uint16_t value = ScheduleNode::KindOf(*task);
        EXPECT_NE(value, 0) << kind.name;
        EXPECT_EQ(value & seen, 0) << kind.name;
        seen = uint16_t(seen | value);
    }
}

// The node answers what a run asks of the kind from the bits it holds.
TEST_F(ScheduleNodeKind, TheNodeReadsTheHammockAndTheAlwaysVisitedKinds)
{
    Task* task = AddTask("A");
    struct Case {
        uint8_t options;
        bool hammock;
        bool visitsAlways;
    };
    const Case cases[] = {
        {0, false, false},
        {TaskOption::Hammock, true, true},
        {TaskOption::Subproject, false, true},
        {TaskOption::Alap, false, true},
        {TaskOption::Critical | TaskOption::Terminal | TaskOption::External, false, false},
    };
    for (const Case& c : cases) {
        task->options = c.options;
        task->marks = TaskMark::Complete | TaskMark::ZeroSpan;
        task->displayOptions = TaskDisplay::CanSplit | TaskDisplay::OverrideResCal;
        ScheduleNode node;
        node.kind = ScheduleNode::KindOf(*task);
        EXPECT_EQ(node.Hammock(), c.hammock) << int(c.options);
        EXPECT_EQ(node.VisitsAlways(), c.visitsAlways) << int(c.options);
    }
}

}  // namespace
}  // namespace schedtest
