// The assignment record: defaults, its calendar and rates, copying, and its body in the
// project file with the resource named by Res ID.
#include "model/dialogs/create_missing_question.h"
#include "model/find_or_create.h"
#include "model/record_stream.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace restest;

namespace {

// Exercises single assignment records on a task without a project, with Ann in a global resource
// table. SetUp replaces the message box by a hook that logs the question and returns the member
// answer, so a read that misses its resource runs without a dialog. Most tests fill an assignment,
// write it to a MemoryRecordStream and read it into a second one, which finds its resource by Res
// ID; others check calendars, copying and units directly. TearDown takes the global hook, question
// and table away again, as they refer to members of this fixture.
class AssignmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceTable::SetGlobal(&table);
        ASSERT_TRUE(CreateUnassignedResource());
        // The answer to the question is remembered between reads. Set back to 0, it cannot carry a
        // Cancel from an earlier test into this one.
        SetCreateMissingResourceAnswer(0);
        RegisterCreateMissingQuestion();
        // The lambda captures this fixture, so the hook must not outlive it; the previous one is
        // kept to be put back in TearDown. A null text is logged as an empty string, because
        // std::string cannot be built from null.
        previousHook = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            questions.push_back(text ? text : "");
            return answer;
        });
        task = std::make_unique<Task>(nullptr);
        task->calendar = &week;
        task->remainingStart = At(Monday, 8);
        ann = new Resource();
        ann->name = "Ann";
        ann->number = 1;
        ann->cost = 0.5;
        table.Append(ann);
    }
    void TearDown() override
    {
        win::SetMessageBoxHook(previousHook);
        SetCreateMissingQuestion(nullptr);
        // The task goes while the unassigned resource and the table still exist, the reverse of
        // the order in SetUp.
        task.reset();
        DestroyUnassignedResource();
        ResourceTable::SetGlobal(nullptr);
    }

    Calendar week = StandardCalendar(true, true);
    Calendar annCalendar = StandardCalendar(false, false, "Ann's");
    ResourceTable table;
    std::unique_ptr<Task> task;
    Resource* ann = nullptr;
    win::MessageBoxHook previousHook;
    std::vector<std::string> questions;
    // What the hook returns for every message box. A test changes it between reads to go from
    // consent to Cancel.
    int16_t answer = win::IDOK;
};

TEST_F(AssignmentTest, DefaultsAndTheTasksOwnShape)
{
    Assignment a(task.get());
    EXPECT_EQ(a.unitsMode, UnitsMode::Uniform);
    EXPECT_EQ(a.rate, 1.0);
    EXPECT_EQ(a.workUnit, 1);
    EXPECT_EQ(a.ratePeriodUnit, 2);
    EXPECT_EQ(a.actualStart, -1);
    EXPECT_EQ(a.baselineStart, -1);
    EXPECT_EQ(a.baselineFinish, -1);
    // The empty value is 0 here, not the -1 of the three dates above. A negative completedThrough
    // is a value in its own right, and the round trip below has to keep its sign.
    EXPECT_EQ(a.completedThrough, 0);
    EXPECT_EQ(a.remaining.Owner(), &a);
    EXPECT_EQ(a.workPerformed.Owner(), &a);
    EXPECT_EQ(a.KindNameId(), 495);
    EXPECT_EQ(a.KindCode(), 24);
    Assignment own(UnassignedResource(), UnitsMode::Spreadsheet, 0.0, 0.0, 2, task.get());
    EXPECT_EQ(own.unitsMode, 2);
    EXPECT_EQ(own.workUnit, 2);
    EXPECT_EQ(own.resource->type, 'M');
    EXPECT_TRUE(own.resource->IsUnitBased());
}

TEST_F(AssignmentTest, CalendarIsTheResourcesUnlessTheTaskOverridesIt)
{
    Assignment a(ann, UnitsMode::Uniform, 1.0, 0.0, 1, task.get());
    EXPECT_EQ(a.WorkCalendar(), &week) << "a resource without a calendar works on the task's";
    ann->calendar = &annCalendar;
    EXPECT_EQ(a.WorkCalendar(), &annCalendar);
    // The override wins although Ann still has a calendar of her own; without it her calendar goes
    // before the task's.
    task->displayOptions |= TaskDisplay::OverrideResCal;
    EXPECT_EQ(a.WorkCalendar(), &week);
    EXPECT_DOUBLE_EQ(a.ResourceRateAt(false, At(Monday, 8)), 0.5);
    ann->type = 'M';
    ann->ChangeWorkUnit(5);
    // The assignment has a workUnit of its own, 1 from its construction. This call brings it to
    // the 5 that the resource has just been given.
    a.FollowResourceUnit();
    EXPECT_EQ(a.workUnit, 5);
}

TEST_F(AssignmentTest, RecordRoundTripsWithTheResourceByResId)
{
    Assignment a(ann, UnitsMode::Effort, 0.25, 12.5, 1, task.get());
    a.number1 = 3.5;
    a.text1 = "first";
    a.text2 = "second";
    a.actualStart = At(Monday, 8);
    a.completedThrough = -At(Monday, 12);
    a.baselineStart = At(Monday, 8);
    a.baselineFinish = At(Monday + 1, 17);
    // The remaining work lies at offsets from 0 without a calendar, whereas the baseline and the
    // actual work lie at dates on one. The record has to bring back both kinds of segments.
    ASSERT_TRUE(a.remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(a.baseline.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &week, false, nullptr, 0.5, 0.0));
    ASSERT_TRUE(a.actual.Spread(At(Monday, 8), At(Monday, 12), 4.0, &week, false, nullptr, 0.5, 0.0));
    MemoryRecordStream stream;
    ASSERT_EQ(a.Write(stream, 60, nullptr, false), 0);

    Assignment back(task.get());
    ASSERT_EQ(back.Read(stream, 60, nullptr, false), 0);
    EXPECT_EQ(back.resource, ann);
    EXPECT_EQ(back.unitsMode, 1);
    EXPECT_EQ(back.rate, 0.25);
    EXPECT_EQ(back.fixedAmount, 12.5);
    EXPECT_EQ(back.number1, 3.5);
    EXPECT_TRUE(TextEquals(back.text1, "first"));
    EXPECT_TRUE(TextEquals(back.text2, "second"));
    EXPECT_EQ(back.completedThrough, -At(Monday, 12));
    EXPECT_EQ(back.baselineFinish, At(Monday + 1, 17));
    EXPECT_EQ(PiecesOf(back.remaining), PiecesOf(a.remaining));
    EXPECT_EQ(PiecesOf(back.baseline), PiecesOf(a.baseline));
    EXPECT_EQ(PiecesOf(back.actual), PiecesOf(a.actual));
    EXPECT_EQ(back.ratePeriodUnit, 2) << "not stored";
    EXPECT_TRUE(questions.empty());
    a.ClearDistributions();
    back.ClearDistributions();
}

TEST_F(AssignmentTest, OwnAssignmentHasNoResourceReference)
{
    Assignment own(UnassignedResource(), UnitsMode::Spreadsheet, 0.0, 0.0, 2, task.get());
    MemoryRecordStream stream;
    // The last argument, given to Write and Read alike, marks the task's own assignment. The 61 +
    // 3 + 3 + 4 * 14 = 123 bytes leave no room for a resource reference, so the read has no Res ID
    // to look up and must end with the unassigned resource.
    ASSERT_EQ(own.Write(stream, 60, nullptr, true), 0);
    // The value block, two empty texts and four empty distributions.
    EXPECT_EQ(stream.Bytes().size(), 61u + 3u + 3u + 4u * 14u);
    Assignment back(task.get());
    ASSERT_EQ(back.Read(stream, 60, nullptr, true), 0);
    EXPECT_EQ(back.resource, UnassignedResource());
}

TEST_F(AssignmentTest, MissingResourceIsAskedForOncePerLoad)
{
    Assignment a(ann, UnitsMode::Uniform, 1.0, 0.0, 1, task.get());
    MemoryRecordStream stream;
    ASSERT_EQ(a.Write(stream, 60, nullptr, false), 0);
    // The record already holds the old Res ID. Renaming Ann afterwards makes that ID unknown to
    // the table, which is how the resource comes to be missing.
    ann->resId = "RENAMED";
    // Create: the resource is made with the Res ID and the next number.
    Assignment created(task.get());
    ASSERT_EQ(created.Read(stream, 60, nullptr, false), 0);
    ASSERT_NE(created.resource, ann);
    ASSERT_NE(created.resource, nullptr);
    EXPECT_EQ(created.resource->number, 2);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(table.ResourceCount(), 2);

    // Cancel: 503, and a later missing resource of the same load is not asked about again.
    SetCreateMissingResourceAnswer(0);
    answer = win::IDCANCEL;
    // The resource created above carries the stored Res ID. Left in the table, it would be found
    // and no question would come up.
    table.Remove(created.resource);
    for (int i = 0; i < 2; ++i) {
        stream.Rewind();
        Assignment refused(task.get());
        EXPECT_EQ(refused.Read(stream, 60, nullptr, false), 503);
    }
    // One question came from the creation and one from the first refusal. The second refusal
    // returns 503 from the remembered answer; asking again would make it three.
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(AssignmentTest, ShortRecordsAndDamagedCountsAreRefused)
{
    Assignment a(ann, UnitsMode::Uniform, 1.0, 0.0, 1, task.get());
    MemoryRecordStream whole;
    ASSERT_EQ(a.Write(whole, 60, nullptr, false), 0);
    // The lengths follow the layout: a value block of 61 bytes, two empty texts of 3 bytes each,
    // then distributions of 14 bytes from offset 67. So 40 ends in the block, 62 leaves one byte
    // of the first text and 70 leaves three bytes of the first distribution.
    struct Case {
        const char* what;
        std::size_t length;
        uint16_t result;
    } cases[] = {{"inside the value block", 40, 1}, {"inside a text", 62, 1}, {"inside a distribution", 70, 1}};
    for (const Case& c : cases) {
        MemoryRecordStream cut(std::vector<uint8_t>(whole.Bytes().begin(), whole.Bytes().begin() + c.length));
        Assignment back(task.get());
        EXPECT_EQ(back.Read(cut, 60, nullptr, false), c.result) << c.what;
    }
    // The remaining distribution's segment count follows the value block and the two empty
    // texts; a negative count is a format error.
    std::vector<uint8_t> bytes = whole.Bytes();
    // Two bytes of 0xFF at offsets 67 and 68 make a signed 16-bit count of -1. The record keeps
    // its full length, so the result is 501 for the format and not the 1 of a short record.
    bytes[61 + 3 + 3] = 0xFF;
    bytes[61 + 3 + 3 + 1] = 0xFF;
    MemoryRecordStream damaged(bytes);
    Assignment back(task.get());
    EXPECT_EQ(back.Read(damaged, 60, nullptr, false), 501);
}

TEST_F(AssignmentTest, ReadingRecomputesTheDatedTotals)
{
    Assignment a(ann, UnitsMode::Uniform, 1.0, 0.0, 1, task.get());
    ASSERT_TRUE(a.actual.Spread(At(Monday, 8), At(Monday, 12), 4.0, &week, false, nullptr, 0.5, 0.0));
    // Writing to the segment directly goes past the distribution's stored total, so the record is
    // saved with a total that its segments do not bear out. A read that trusted the saved figure
    // would return 4.
    a.actual.First()->amount = -2.0;  // stored total 4, segments worth 0
    MemoryRecordStream stream;
    ASSERT_EQ(a.Write(stream, 60, nullptr, false), 0);
    Assignment back(task.get());
    ASSERT_EQ(back.Read(stream, 60, nullptr, false), 0);
    EXPECT_EQ(back.actual.StoredTotalAmount(), 0.0);
    a.ClearDistributions();
    back.ClearDistributions();
}

TEST_F(AssignmentTest, CopyValuesKeepsTheTargetsTextsAndInternsCalendars)
{
    TestPool pool;
    Assignment source(ann, UnitsMode::Effort, 0.5, 7.0, 1, task.get());
    source.text1 = "source";
    source.number1 = 2.0;
    ASSERT_TRUE(source.baseline.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, nullptr, 0.5, 0.0));
    Assignment target(task.get());
    target.text1 = "target";
    ASSERT_TRUE(Assignment::CopyValues(source, target, &pool));
    EXPECT_EQ(target.resource, ann);
    EXPECT_EQ(target.unitsMode, 1);
    EXPECT_EQ(target.fixedAmount, 7.0);
    EXPECT_EQ(target.number1, 2.0);
    EXPECT_TRUE(TextEquals(target.text1, "target"));
    // The source was spread on the week calendar of the fixture; the copy must name the calendar
    // that the pool holds under id 1.
    EXPECT_EQ(target.baseline.First()->calendar, pool.FindById(1));
    // Each distribution points back to its assignment. If the copy took over the source's pointer,
    // the target's baseline would still belong to the source.
    EXPECT_EQ(target.baseline.Owner(), &target);
    source.ClearDistributions();
    target.ClearDistributions();
}

TEST_F(AssignmentTest, UniformUnitsWithARateOfZeroAreZero)
{
    Assignment a(ann, UnitsMode::Uniform, 0.0, 0.0, 1, task.get());
    EXPECT_EQ(a.UniformUnits(480), 0.0);
    a.SetRemainingMinutes(480);
    EXPECT_EQ(a.RemainingWorkMinutes(), 480);
    // Zero units over 480 minutes are the delicate case: a share computed from them would be 0 /
    // 0, which is NaN. The minutes still have to follow each change, from 480 down to 120, while
    // there are no units to scale.
    EXPECT_FALSE(std::isnan(a.remaining.Total(true)));
    a.SetRemainingMinutes(120);
    EXPECT_EQ(a.RemainingWorkMinutes(), 120);
    a.ClearDistributions();
}

}  // namespace
