// Base Start and Base Fin typed on a task: the own assignment's baseline takes the typed span,
// the resource assignments' baselines are reset, and a later refresh of the baseline from the
// assignments keeps what was typed.
#include "resource/assign/assign_fixture.h"

#include "frame/services/frame_services.h"
#include "model/field_text.h"
#include "model/task_value_sums.h"
#include "resource/value_kind.h"

using assigntest::AssignFixture;

namespace {

// Types, clears and undoes the two baseline dates of a task and checks that the task's dates and
// its own assignment's baseline move together. Type sends text through the field handler, and
// ExpectBaseline compares both places at once, with -1 standing for no date. Most tests run
// several entries on one task, so each expectation depends on the entries before it. Resources are
// added only where a test is about them, because a resource assignment with a baseline locks the
// dates, while one without leaves them open.
constexpr int16_t kBaseStart = 34;
constexpr int16_t kBaseFin = 35;

DateTime Jan(int16_t day, int16_t hour = 0) { return MakeDateTime(2026, 1, day, hour, 0); }

class TypedBaselineTest : public AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        manager().Suspend();
        // One week, Monday 5 to Friday 9 January 2026.
        task = AddTask("Build", 2400);
        manager().Resume();
    }

    // Kept apart from SetUp because several tests need the task without resources. Neither
    // assignment has a baseline yet.
    void AssignAnnAndBob()
    {
        manager().Suspend();
        ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
        a = AssignmentList(*task).FindByResource(ann);
        b = AssignmentList(*task).FindByResource(bob);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        manager().Resume();
    }

    // Gives back the message number of the entry; 0 means it was accepted.
    uint16_t Type(int16_t field, const char* text) { return task->SetFieldText(field, text, FieldTextMode::Silent); }

    // The dates are held twice, on the task and in its own assignment, and the two must agree. The
    // text in when tells which step failed.
    void ExpectBaseline(DateTime start, DateTime finish, const char* when)
    {
        EXPECT_EQ(task->baseStart, start) << when;
        EXPECT_EQ(task->baseFinish, finish) << when;
        EXPECT_EQ(task->ownAssignment.BaselineStart(), start) << when;
        EXPECT_EQ(task->ownAssignment.BaselineFinish(), finish) << when;
    }

    Task* task = nullptr;
    Assignment* a = nullptr;
    Assignment* b = nullptr;
};

TEST_F(TypedBaselineTest, RegisteringTheResourceServicesFillsTheEntry)
{
    EXPECT_NE(GetTaskValueSums().setTypedBaseline, nullptr);
}

TEST_F(TypedBaselineTest, TypedDatesWithoutResourcesBecomeTheOwnBaselineAndSurviveARefresh)
{
    // A date typed alone into Base Fin is the day's end of work (17:00).
    // Without a baseline the first date typed is the whole baseline, whichever field it is.
    struct Case {
        int16_t field;
        const char* text;
        DateTime start, finish;
    } const cases[] = {
        {kBaseStart, "1/6/26", Jan(6), Jan(6)},     {kBaseFin, "1/9/26", Jan(6), Jan(9, 17)},
        {kBaseStart, "1/7/26", Jan(7), Jan(9, 17)}, {kBaseFin, "1/7/26 8:00", Jan(7), Jan(7, 8)},
        {kBaseFin, "1/14/26", Jan(7), Jan(14, 17)},
    };
    // The cases build on each other: the second keeps the start of the first, and the third keeps
    // the finish of the second. A start typed as a bare date is midnight, and a typed time such as
    // 8:00 is kept. Refreshing after each entry shows that the assignments do not overwrite it.
    for (const Case& c : cases) {
        ASSERT_EQ(Type(c.field, c.text), 0) << c.text;
        ExpectBaseline(c.start, c.finish, c.text);
        task->UpdateBaselineFromAssignments();
        ExpectBaseline(c.start, c.finish, c.text);
    }

    ClearHistory();
    Task* other = nullptr;
    manager().Suspend();
    // The first task already has both dates, so a new one is needed to type Base Fin first. Both
    // ends then take 17:00 of that day.
    other = AddTask("Paint", 480);
    manager().Resume();
    ASSERT_EQ(other->SetFieldText(kBaseFin, "1/8/26", FieldTextMode::Silent), 0);
    EXPECT_EQ(other->baseStart, Jan(8, 17));
    EXPECT_EQ(other->baseFinish, Jan(8, 17));
    EXPECT_EQ(other->ownAssignment.BaselineStart(), Jan(8, 17));
}

TEST_F(TypedBaselineTest, TypedDatesWithResourcesResetTheirBaselinesAndSurviveTheirRefresh)
{
    AssignAnnAndBob();
    ASSERT_EQ(Type(kBaseStart, "1/5/26 8:00"), 0);
    ASSERT_EQ(Type(kBaseFin, "1/16/26 17:00"), 0);
    ExpectBaseline(Jan(5, 8), Jan(16, 17), "typed");
    // Typing on the task leaves the resource assignments with no baseline dates and no units.
    // Their refresh must not carry that emptiness back to the task.
    for (Assignment* each : {a, b}) {
        EXPECT_EQ(each->BaselineStart(), -1);
        EXPECT_EQ(each->GetValue(ValueKind::Baseline, true), 0.0);
        // Each assignment's refresh updates the task from all of its assignments.
        each->RefreshBaselineDates();
    }
    ExpectBaseline(Jan(5, 8), Jan(16, 17), "after the assignments' refresh");
    // With no resource baseline left, the dates can still be edited.
    EXPECT_FALSE(task->IsFieldReadOnly(kBaseStart));
}

TEST_F(TypedBaselineTest, OneUndoBringsBackTheDatesAndTheOwnBaseline)
{
    // Undo puts the field's former text back: shown with the time, it is the former date.
    struct TimeShown {
        GlobalPreferences preferences;
        TimeShown()
        {
            preferences.timeWithDate = 1;
            GetFrameServices().globalPreferences = &preferences;
        }
        // Takes the pointer back on every way out of the test, also when an ASSERT returns early,
        // since preferences is a local that dies with this object.
        ~TimeShown() { GetFrameServices().globalPreferences = nullptr; }
    } timeShown;
    AssignAnnAndBob();
    ASSERT_EQ(Type(kBaseStart, "1/6/26"), 0);
    ASSERT_EQ(Type(kBaseFin, "1/9/26"), 0);
    // Cleared by hand so that finding the flag set below proves that the typed date set it.
    project_->flags2 &= uint8_t(~Project::kBaselineRangeStale);

    ASSERT_EQ(Type(kBaseStart, "1/8/26"), 0);
    ExpectBaseline(Jan(8), Jan(9, 17), "typed");
    EXPECT_NE(project_->flags2 & Project::kBaselineRangeStale, 0);
    manager().Undo();
    ExpectBaseline(Jan(6), Jan(9, 17), "undone");

    // Clearing one date removes both, and a single undo restores both.
    ClearField(*task, kBaseFin, FieldTextMode::Silent);
    ExpectBaseline(-1, -1, "cleared");
    manager().Undo();
    ExpectBaseline(Jan(6), Jan(9, 17), "clearing undone");
    // This takes back the typing of 1/9/26, so the finish returns to the midnight that the first
    // typed start had given it.
    manager().Undo();
    ExpectBaseline(Jan(6), Jan(6), "the finish undone");
    manager().Undo();
    ExpectBaseline(-1, -1, "the start undone");
}

TEST_F(TypedBaselineTest, ClearingEitherDateRemovesTheTypedBaseline)
{
    // The second pass starts from the task as cleared by the first, and typing both dates works
    // again.
    for (int16_t field : {kBaseStart, kBaseFin}) {
        ASSERT_EQ(Type(kBaseStart, "1/6/26"), 0);
        ASSERT_EQ(Type(kBaseFin, "1/9/26"), 0);
        ClearField(*task, field, FieldTextMode::Silent);
        ExpectBaseline(-1, -1, field == kBaseStart ? "Base Start cleared" : "Base Fin cleared");
        task->UpdateBaselineFromAssignments();
        ExpectBaseline(-1, -1, "refreshed");
    }
}

TEST_F(TypedBaselineTest, DatesOutOfOrderAreRefusedAndChangeNothing)
{
    ASSERT_EQ(Type(kBaseStart, "1/6/26"), 0);
    ASSERT_EQ(Type(kBaseFin, "1/9/26"), 0);
    // The span stands at January 6, 0:00 to January 9, 17:00. A start at 17:01 is one minute too
    // late, and a finish at 23:59 on January 5 one minute too early. The bare 1/5/26 counts as
    // 17:00 and is too early as well.
    struct Case {
        int16_t field;
        const char* text;
    } const refused[] = {
        {kBaseStart, "1/12/26"},
        {kBaseStart, "1/9/26 17:01"},
        {kBaseFin, "1/5/26"},
        {kBaseFin, "1/5/26 23:59"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Type(c.field, c.text), 6383) << c.text;
        ExpectBaseline(Jan(6), Jan(9, 17), c.text);
    }
    // Both ends may meet.
    EXPECT_EQ(Type(kBaseStart, "1/9/26 17:00"), 0);
    ExpectBaseline(Jan(9, 17), Jan(9, 17), "met");
}

TEST_F(TypedBaselineTest, AResourceBaselineLocksTheDatesAndKeepsThem)
{
    AssignAnnAndBob();
    manager().Suspend();
    // A baseline on one resource assignment is enough to give the task dates and lock them, though
    // Bob has none.
    a->SetValue(ValueKind::Baseline, true, a->GetValue(ValueKind::Effort, true));
    manager().Resume();
    const DateTime start = task->baseStart;
    const DateTime finish = task->baseFinish;
    // Makes sure there are real dates to keep; otherwise the checks below could pass on two empty
    // values.
    ASSERT_GE(start, 0);
    const DateTime ownStart = task->ownAssignment.BaselineStart();

    EXPECT_TRUE(task->IsFieldReadOnly(kBaseStart));
    EXPECT_TRUE(task->IsFieldReadOnly(kBaseFin));
    for (int16_t field : {kBaseStart, kBaseFin}) {
        // The result is left unread, as the test is about the dates staying put whatever the entry
        // answers.
        Type(field, "1/7/26");
        ClearField(*task, field, FieldTextMode::Silent);
        EXPECT_EQ(task->baseStart, start);
        EXPECT_EQ(task->baseFinish, finish);
    }
    EXPECT_EQ(task->ownAssignment.BaselineStart(), ownStart);
    EXPECT_GT(a->GetValue(ValueKind::Baseline, true), 0.0);
}

// The field is read-only here too, yet a silent entry is answered with 0. The own assignment's
// baseline must stay empty all the same.
TEST_F(TypedBaselineTest, ASubprojectTaskStoresTheDateWithoutABaseline)
{
    task->options |= TaskOption::Subproject;
    EXPECT_TRUE(task->IsFieldReadOnly(kBaseStart));
    EXPECT_EQ(Type(kBaseStart, "1/6/26"), 0);
    EXPECT_EQ(task->ownAssignment.BaselineStart(), -1);
}

}  // namespace
