// The passes of a schedule run ask for each task's part of the record ahead of its step: every
// field a step reads must lie in that step's part, and each part spans few cache lines wherever
// in a line the record heap puts the record.
#include "scheduler_fixture.h"

#include "model/schedule_network.h"
#include "platform/freestore/block_arena.h"

#include <cstddef>
#include <vector>

namespace schedtest {
namespace {

// A field by its address inside a live record and its size in bytes, which is all a range check
// needs; the name only labels a failure.
struct ReadField {
    const char* name;
    const void* at;
    std::size_t size;
};

// The reference matters: the address kept must be that of the task's own member. Taken by value,
// the field would be a local copy lying outside the record, and its pointer would dangle after the
// return.
template <class T>
ReadField FieldOf(const char* name, const T& field)
{
    return {name, &field, sizeof field};
}

class TaskRecordParts : public SchedulerFixture {
protected:
    // The cache lines the part spans with the record placed at phase bytes into a line.
    static int LinesAt(const Task& task, TaskRecordPart part, std::ptrdiff_t phase)
    {
        const char* base = reinterpret_cast<const char*>(&task);
        const std::ptrdiff_t first = phase + (part.first - base);
        const std::ptrdiff_t last = phase + (part.last - base);
        return int(last / 64 - first / 64 + 1);
    }

    static void ExpectWithin(TaskRecordPart part, const std::vector<ReadField>& fields, const char* step)
    {
        for (const ReadField& field : fields) {
            const char* first = static_cast<const char*>(field.at);
            // Both ends are checked, so a field that straddles the part's end fails too. A field
            // of 4 bytes at offset 20 ends at 23 and passes when the part's last byte is 23, but
            // not when it is 22.
            EXPECT_TRUE(first >= part.first && first + field.size - 1 <= part.last)
                << field.name << " lies outside the " << step << " step's part";
        }
    }
};

TEST_F(TaskRecordParts, EveryFieldAStepReadsLiesInItsPart)
{
    Task* task = AddTask("T", Day);
    const int32_t* saved = task->schedulerResults;
    // The task's own work (what its facts are read from) after the assignment's table pointer.
    const ReadField ownWork{"ownAssignment", &task->ownAssignment.nextAssignment,
                            std::size_t(reinterpret_cast<const char*>(&task->ownAssignment + 1) -
                                        reinterpret_cast<const char*>(&task->ownAssignment.nextAssignment))};
    // These go into the forward and the backward list alike. As a part is one unbroken range, the
    // two parts have to overlap on them.
    const std::vector<ReadField> shared = {
        FieldOf("options", task->options),
        FieldOf("displayOptions", task->displayOptions),
        FieldOf("state", task->state),
        FieldOf("marks", task->marks),
        FieldOf("actualStart", task->actualStart),
        FieldOf("delay", task->delay),
        FieldOf("remainingStart", task->remainingStart),
        FieldOf("schedFinish", task->schedFinish),
    };
    std::vector<ReadField> forward = {
        FieldOf("cachedDoneAmount", task->cachedDoneAmount),
        FieldOf("cachedTotalAmount", task->cachedTotalAmount),
        FieldOf("cachedCompleted", task->cachedCompleted),
        FieldOf("cachedRemaining", task->cachedRemaining),
        FieldOf("cachedTotal", task->cachedTotal),
        FieldOf("dependencyDate", task->dependencyDate),
        FieldOf("requiredDate", task->requiredDate),
        FieldOf("enteredActualStart", task->enteredActualStart),
        FieldOf("resumeDate", task->resumeDate),
        FieldOf("completedThrough", task->completedThrough),
        FieldOf("linkStart", task->linkStart),
        FieldOf("schedStart", task->schedStart),
        FieldOf("PreviousRemainingStart", saved[SavedResult::PreviousRemainingStart]),
        FieldOf("PreviousEarlyFinish", saved[SavedResult::PreviousEarlyFinish]),
    };
    forward.insert(forward.end(), shared.begin(), shared.end());
    // The forward step that also gathers facts reads whatever the plain one reads and the task's
    // own work, overtime, calendar and project besides, so its list grows from a copy.
    std::vector<ReadField> facts = forward;
    facts.insert(facts.end(), {ownWork, FieldOf("overtime", task->overtime), FieldOf("calendar", task->calendar),
                               FieldOf("project", task->project)});
    std::vector<ReadField> backward = {
        FieldOf("lateStart", task->lateStart),
        FieldOf("lateFinish", task->lateFinish),
        FieldOf("freeStart", task->freeStart),
        FieldOf("freeFinish", task->freeFinish),
    };
    // Running to the end of the array makes a result added after AlapFinish subject to the check
    // without an edit here.
    for (int i = SavedResult::AlapFinish; i < Task::kSchedulerResults; ++i)
        backward.push_back({"a saved result of the backward step", &saved[i], sizeof saved[i]});
    backward.insert(backward.end(), shared.begin(), shared.end());

    ExpectWithin(ScheduleNetwork::ForwardPartOf(*task, true), facts, "forward (with facts)");
    ExpectWithin(ScheduleNetwork::ForwardPartOf(*task, false), forward, "forward");
    ExpectWithin(ScheduleNetwork::BackwardPartOf(*task), backward, "backward");
}

TEST_F(TaskRecordParts, EachPartSpansFewLinesWhereverTheRecordStarts)
{
    const Task* task = AddTask("T", Day);
    int backwardInTwo = 0;
    // Steps of kGrain give the placements tried within a line. The final check needs at least
    // three of them, so a grain of 32 or more would fail it whatever the layout.
    for (std::ptrdiff_t phase = 0; phase < 64; phase += std::ptrdiff_t(BlockArena::kGrain)) {
        SCOPED_TRACE(phase);
        EXPECT_LE(LinesAt(*task, ScheduleNetwork::ForwardPartOf(*task, true), phase), 3);
        const int backward = LinesAt(*task, ScheduleNetwork::BackwardPartOf(*task), phase);
        EXPECT_LE(backward, 3);
        backwardInTwo += backward <= 2;
    }
    // Three lines are allowed anywhere, but two must do for at least three placements. A part of
    // 80 bytes starting 48 into a line ends at byte 127 and fits two; starting at 56 it ends at
    // 135 and takes a third. Fields added to the backward part can break this while the limit of
    // three still holds.
    EXPECT_GE(backwardInTwo, 3);
}

}  // namespace
}  // namespace schedtest
