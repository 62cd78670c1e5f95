// Refusals of the task field handlers by kind of task: each typed value that a task of that
// kind may not take answers its message, leaves the field as it was and records no undo.
#include "fields_fixture.h"

#include "calendar/duration_text.h"
#include "core/res_message.h"
#include "model/field_text.h"
#include "model/prototypes.h"
#include "model/task_refusals.h"
#include "model/task_assignment.h"

#include <cstring>
#include <string>

namespace {

using namespace fieldstest;

enum class Kind {
    Plain,
    Hammock,
    External,
    ExternalHammock,
    Subproject,
    Started,
    StartedSubproject,
    StartedNoSplit,
    EnteredStart
};

struct RefusalCase {
    Kind kind;
    uint16_t field;
    const char* typed;
    uint16_t message;
};

class TaskRefusalsTest : public FieldsFixture {
protected:
    void SetUp() override
    {
        FieldsFixture::SetUp();
        project_->pertOn = 1;
    }
    // Typed into and shown from a field by its field id.
    uint16_t TypeId(Task& task, uint16_t id, const char* text, int16_t mode)
    {
        return SetFieldTextById(task, id, text, FieldTextMode(mode));
    }
    std::string ShownId(Task& task, uint16_t id)
    {
        task.ResetCaches();
        char text[kFieldTextBuffer];
        FieldTextById(task, id, text, kFieldTextBuffer);
        return text;
    }
    Task* TaskOfKind(Kind kind)
    {
        Task* task = AddTask("Survey", 960);  // Monday 08:00 to Tuesday 17:00
        task->state &= uint8_t(~TaskState::ScheduleChanged);
        switch (kind) {
        case Kind::Plain:
            break;
        case Kind::Hammock:
            task->options |= TaskOption::Hammock;
            break;
        case Kind::External:
            task->options |= TaskOption::External;
            break;
        case Kind::ExternalHammock:
            task->options |= TaskOption::External | TaskOption::Hammock;
            break;
        case Kind::Subproject:
            task->options |= TaskOption::Subproject;
            break;
        case Kind::Started:
            task->actualStart = task->schedStart;
            break;
        case Kind::StartedSubproject:
            task->options |= TaskOption::Subproject;
            task->actualStart = task->schedStart;
            break;
        case Kind::StartedNoSplit:
            task->actualStart = task->schedStart;
            task->displayOptions &= uint8_t(~TaskDisplay::CanSplit);
            break;
        case Kind::EnteredStart:
            task->enteredActualStart = task->schedStart;
            break;
        }
        return task;
    }
};

TEST_F(TaskRefusalsTest, EachKindOfTaskRefusesWhatItMayNotTake)
{
    const RefusalCase cases[] = {
        // Schedule type: external and subproject tasks keep their hammock state.
        {Kind::Plain, 12, "Fast", 137},
        {Kind::External, 12, "HAMM", 138},
        {Kind::ExternalHammock, 12, "ASAP", 6398},
        {Kind::ExternalHammock, 12, "alap", 6398},
        {Kind::Subproject, 12, "hamm", 139},
        // Durations and progress.
        {Kind::Plain, 7, "-1d", 134},
        {Kind::Subproject, 7, "3d", 6385},
        {Kind::External, 7, "3d", 6386},
        {Kind::Hammock, 7, "3d", 6377},
        // A refused duration typed in another unit leaves the task's unit as it was.
        {Kind::Plain, 7, "-2w", 134},
        {Kind::Subproject, 7, "3w", 6385},
        {Kind::External, 7, "3h", 6386},
        {Kind::Hammock, 7, "1M", 6377},
        {Kind::Subproject, 6, "1/2/3d", 6385},
        {Kind::External, 6, "1/2/3d", 6386},
        {Kind::Hammock, 6, "1/2/3d", 6377},
        {Kind::Plain, 6, "1/2d", 135},
        {Kind::Plain, 6, "1/-2/3d", 135},
        {Kind::External, 9, "10%", 6388},
        {Kind::Plain, 9, "101%", 132},
        {Kind::External, 10, "4h", 6388},
        {Kind::Plain, 10, "-4h", 134},
        // Delay and date dependency.
        {Kind::Plain, 13, "-1d", 134},
        {Kind::External, 13, "1d", 6389},
        {Kind::EnteredStart, 13, "1d", 6390},
        {Kind::StartedSubproject, 13, "1d", 6391},
        {Kind::StartedNoSplit, 13, "1d", 6392},
        // Actual dates: the project starts on Monday 5 January 2026 at 08:00.
        {Kind::Plain, 8, "1/2/26", 6379},
        {Kind::Started, 33, "1/2/26", 6380},
        {Kind::Plain, 33, "1/2/26", 6381},
        // Value names and ranges.
        {Kind::Plain, 38, "10000", 131},
        {Kind::Plain, 19, "2001", 6436},
        {Kind::Plain, 20, "501", 6435},
        {Kind::Plain, 21, "-1", 6436},
        {Kind::Plain, 24, "600", 6435},
        {Kind::Plain, 55, "Nonesuch", 478},
        {Kind::Plain, 60, "Bar", 1329},
        {Kind::Plain, 62, "All", 6384},
        {Kind::Plain, 63, "6", 1335},
        {Kind::Plain, 63, "-1", 1335},
    };
    for (const RefusalCase& c : cases) {
        Task* task = TaskOfKind(c.kind);
        const std::string before = ShownId(*task, c.field);
        const uint8_t options = task->options;
        const DateTime progress = task->completedThrough;
        const int32_t work = task->ownAssignment.TotalWorkMinutes();
        const int32_t delay = task->delay;
        const int16_t unit = task->durationUnit;
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\" kind " + std::to_string(int(c.kind)));
        EXPECT_EQ(TypeId(*task, c.field, c.typed, 1), c.message);
        EXPECT_EQ(ShownId(*task, c.field), before);
        EXPECT_EQ(task->options, options);
        EXPECT_EQ(task->completedThrough, progress);
        EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), work);
        EXPECT_EQ(task->delay, delay);
        EXPECT_EQ(task->durationUnit, unit);
        EXPECT_FALSE(task->ScheduleChangedMark());
        std::string menu;
        EXPECT_FALSE(manager().UndoMenuText(menu)) << menu;
    }
    EXPECT_TRUE(boxes().empty()) << "mode 1 shows no refusal";
}

struct LockedCase {
    Kind kind;
    uint16_t field;
    const char* typed;
    DateTime value;    // the same value given to the field's check directly
    uint16_t message;  // what the check answers for it
};

// A field locked for a kind of task takes no typed text and shows no refusal; a value that
// reaches its check by another way is refused all the same.
TEST_F(TaskRefusalsTest, LockedFieldsTakeNoTextAndTheirChecksStillRefuse)
{
    const DateTime tuesdayNoon = MakeDateTime(2026, 1, 6, 12, 0);
    const LockedCase cases[] = {
        {Kind::Subproject, 31, "1/6/26 12:00", tuesdayNoon, 6395},
        {Kind::Subproject, 33, "1/6/26 12:00", tuesdayNoon, 6397},
        {Kind::External, 14, "1/6/26 12:00", tuesdayNoon, 6393},
        {Kind::Started, 14, "1/6/26 12:00", tuesdayNoon, 6394},
        {Kind::Started, 8, "1/6/26 12:00", tuesdayNoon, 6396},
    };
    for (const LockedCase& c : cases) {
        Task* task = TaskOfKind(c.kind);
        const int16_t index = task->FieldIndexOfId(c.field);
        SCOPED_TRACE(std::to_string(c.field) + " kind " + std::to_string(int(c.kind)));
        ASSERT_GE(index, 0);
        EXPECT_TRUE(task->IsFieldReadOnly(index));
        const std::string before = ShownId(*task, c.field);
        EXPECT_EQ(TypeId(*task, c.field, c.typed, 0), 0);
        EXPECT_EQ(ShownId(*task, c.field), before);
        EXPECT_EQ(SetFieldValueChecked(*task, index, &c.value), c.message);
        EXPECT_EQ(ShownId(*task, c.field), before);
        std::string menu;
        EXPECT_FALSE(manager().UndoMenuText(menu)) << menu;
    }
    EXPECT_TRUE(boxes().empty());
    // Task Status is a schedule result: typing into it changes nothing, while its check
    // still knows only the two value names.
    Task* task = TaskOfKind(Kind::Plain);
    task->options &= uint8_t(~TaskOption::Critical);
    const int16_t status = task->FieldIndexOfId(26);
    EXPECT_TRUE(task->IsFieldReadOnly(status));
    EXPECT_EQ(TypeId(*task, 26, "Critical", 1), 0);
    EXPECT_FALSE(task->Is(TaskOption::Critical));
    EXPECT_EQ(SetFieldValueChecked(*task, status, "Late"), 123);
    EXPECT_EQ(SetFieldValueChecked(*task, status, " critical "), 0);
    EXPECT_TRUE(task->Is(TaskOption::Critical));
}

TEST_F(TaskRefusalsTest, ADurationTakenInAnotherUnitIsUndoneWithItsUnit)
{
    Task* task = TaskOfKind(Kind::Plain);
    const int16_t unit = task->durationUnit;
    const int32_t duration = task->Duration();
    ASSERT_EQ(TypeId(*task, 7, "1w", 0), 0);
    EXPECT_EQ(task->durationUnit, kUnitWeek);
    manager().Undo();
    EXPECT_EQ(task->durationUnit, unit);
    EXPECT_EQ(task->Duration(), duration);
    manager().Redo();
    EXPECT_EQ(task->durationUnit, kUnitWeek);
}

TEST_F(TaskRefusalsTest, ARefusalInModeZeroShowsItsMessage)
{
    Task* task = TaskOfKind(Kind::ExternalHammock);
    EXPECT_EQ(TypeId(*task, 12, "ASAP", 0), 6398);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back().text, "External Hammock Tasks must remain hammock tasks.");
    Task* started = TaskOfKind(Kind::StartedNoSplit);
    EXPECT_EQ(TypeId(*started, 13, "1d", 0), 6392);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes().back().text, "You cannot edit the Delay of non-splitable tasks with Completion.");
}

TEST_F(TaskRefusalsTest, WhatAKindOfTaskMayStillTake)
{
    // An external hammock may be typed as a hammock again; an external task may change
    // between ASAP and ALAP; a started task that can split takes a delay.
    Task* hammock = TaskOfKind(Kind::ExternalHammock);
    EXPECT_EQ(TypeId(*hammock, 12, " hamm ", 1), 0);
    EXPECT_TRUE(hammock->Is(TaskOption::Hammock));
    Task* external = TaskOfKind(Kind::External);
    ASSERT_EQ(TypeId(*external, 12, "ALAP", 1), 0);
    EXPECT_TRUE(external->Is(TaskOption::Alap));
    EXPECT_EQ(ShownId(*external, 12), "ALAP");
    Task* subproject = TaskOfKind(Kind::Subproject);
    EXPECT_EQ(TypeId(*subproject, 12, "ALAP", 1), 0);
    Task* started = TaskOfKind(Kind::Started);
    EXPECT_EQ(TypeId(*started, 13, "1d", 1), 0) << "a started task that can split is not refused";
    // An Actual Start on the project's start is not before it.
    Task* plain = TaskOfKind(Kind::Plain);
    ASSERT_EQ(TypeId(*plain, 8, "1/5/26 08:00", 1), 0);
    EXPECT_EQ(plain->enteredActualStart, project_->startDate);
    EXPECT_TRUE(plain->ScheduleChangedMark());
}

// A resource assignment whose baseline dates were saved; it carries no work of its own here.
class BaselinedAssignment final : public TaskAssignment {
public:
    BaselinedAssignment(DateTime start, DateTime finish) : start_(start), finish_(finish) {}
    int16_t BuiltInFieldCount() const override { return 0; }
    const FieldDescriptor& BuiltInDescriptor(int16_t) const override
    {
        static const FieldDescriptor unset;
        return unset;
    }
    const FieldLocatorTable& FieldOffsetTable() const override
    {
        static const FieldLocatorTable none;
        return none;
    }
    FieldLocator FieldOffset(int16_t) const override { return nullptr; }
    int32_t TotalWorkMinutes() const override { return 0; }
    int32_t RemainingWorkMinutes() const override { return 0; }
    void SetTotalMinutes(int32_t) override {}
    void SetRemainingMinutes(int32_t) override {}
    void SetCompletedMinutes(int32_t) override {}
    void ClearDistributions() override {}
    DateTime BaselineStart() const override { return start_; }
    DateTime BaselineFinish() const override { return finish_; }

private:
    DateTime start_;
    DateTime finish_;
};

// Baseline dates of a task whose assignments saved baselines follow the assignments: the
// fields are locked, their check refuses, and clearing them keeps them.
TEST_F(TaskRefusalsTest, BaselineDatesOfAssignmentBaselinesAreKept)
{
    Task* task = TaskOfKind(Kind::Plain);
    const DateTime start = MakeDateTime(2026, 1, 5, 8, 0);
    const DateTime finish = MakeDateTime(2026, 1, 6, 17, 0);
    task->baseStart = start;
    task->baseFinish = finish;
    BaselinedAssignment assignment(start, finish);
    assignment.task = task;
    task->ownAssignment.nextAssignment = &assignment;
    const DateTime later = MakeDateTime(2026, 1, 7, 8, 0);
    for (uint16_t id : {uint16_t(34), uint16_t(35)}) {
        SCOPED_TRACE(id);
        const int16_t index = task->FieldIndexOfId(id);
        EXPECT_TRUE(task->IsFieldReadOnly(index));
        EXPECT_EQ(TypeId(*task, id, "1/7/26", 0), 0);
        EXPECT_EQ(SetFieldValueChecked(*task, index, &later), 6382);
        ClearField(*task, index, FieldTextMode::Edit);
    }
    EXPECT_EQ(task->baseStart, start);
    EXPECT_EQ(task->baseFinish, finish);
    EXPECT_TRUE(boxes().empty());
    task->ownAssignment.nextAssignment = nullptr;
    // Without the assignment's baseline the dates are typed again.
    ASSERT_EQ(TypeId(*task, 34, "1/6/26 08:00", 1), 0);
    EXPECT_EQ(task->baseStart, MakeDateTime(2026, 1, 6, 8, 0));
}

struct PrototypeCase {
    uint16_t field;
    const char* accepted;
    const char* refused;
    uint16_t message;
};

// The two task prototypes check what is typed into a handled field and answer the same
// refusals, but an accepted value changes neither of them (Overview# is a stored field: its
// handler only checks the range). The template prototype records no undo.
TEST_F(TaskRefusalsTest, PrototypesCheckTypedValuesAndKeepTheirOwn)
{
    const PrototypeCase cases[] = {
        {7, "3d", "-1d", 134},
        {9, "50%", "150%", 132},
        {12, "ALAP", "Fast", 137},
        {13, "1d", "-1d", 134},
        {19, "5", "2001", 6436},
        {20, "5", "501", 6435},
        {55, "Task Name", "Nonesuch", 478},
        {60, "Multi", "Bar", 1329},
        {62, "WBS", "All", 6384},
        {63, "3", "9", 1335},
        {59, "Y", nullptr, 0},
        {65, "Y", nullptr, 0},
        {66, "Y", nullptr, 0},
        {67, "N", nullptr, 0},
    };
    for (Task* prototype : {GetPrototypes().taskTemplate, GetPrototypes().taskDefault}) {
        ASSERT_NE(prototype, nullptr);
        for (const PrototypeCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.field) +
                         (prototype == GetPrototypes().taskTemplate ? " template" : " default"));
            const uint8_t options = prototype->options;
            const uint8_t display = prototype->displayOptions;
            const int32_t delay = prototype->delay;
            const int32_t work = prototype->ownAssignment.TotalWorkMinutes();
            const int16_t overtime = prototype->overtime;
            const int16_t column = prototype->networkColumn;
            const int16_t row = prototype->networkRow;
            const int16_t label = prototype->leftGanttLabel;
            EXPECT_EQ(TypeId(*prototype, c.field, c.accepted, 1), 0);
            if (c.refused) {
                EXPECT_EQ(TypeId(*prototype, c.field, c.refused, 1), c.message);
            }
            EXPECT_EQ(prototype->options, options);
            EXPECT_EQ(prototype->displayOptions, display);
            EXPECT_EQ(prototype->delay, delay);
            EXPECT_EQ(prototype->ownAssignment.TotalWorkMinutes(), work);
            EXPECT_EQ(prototype->overtime, overtime);
            EXPECT_EQ(prototype->networkColumn, column);
            EXPECT_EQ(prototype->networkRow, row);
            EXPECT_EQ(prototype->leftGanttLabel, label);
        }
        if (prototype == GetPrototypes().taskTemplate) {
            std::string menu;
            EXPECT_FALSE(manager().UndoMenuText(menu)) << menu;
        }
    }
}

}  // namespace

namespace {

TEST(TaskRefusalTexts, EveryRefusalOfTheTaskFieldsHasItsMessage)
{
    for (uint16_t id : TaskRefusal::kAll) {
        char text[160] = "";
        LoadResString(id, text, int16_t(sizeof text));
        EXPECT_GT(std::strlen(text), 0u) << "refusal " << id << " has no message text";
    }
}

}  // namespace
