// A run after an edit typed into a task or link field, or made by a task or project operation
// the commands use, must give what a schedule made from nothing gives; so must the runs after
// Undo and Redo of that edit. Every edit goes through the path a user's edit takes.
#include "scheduler_fixture.h"

#include "schedule_outcome.h"
#include "files/services/files_services.h"
#include "frame/services/frame_services.h"
#include "model/undo_store.h"
#include "model/link_fields.h"
#include "model/task_fields.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace schedtest {
namespace {

// Field indexes of the project record.
enum ProjectField : int16_t {
    kProjectStart = 3,
    kProjectCalendar = 16,
    kHonorReqDatesField = 17,
    kCpmTerminatorField = 18,
};

// A calendar library of two: the default calendar and one without Tuesday 6 January.
std::vector<Calendar*> libraryCalendars;

class IncrementalFields : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        night_ = std::make_unique<Calendar>("Night");
        night_->SetDaysNonWorking(DayOf(Jan(6, 0)), DayOf(Jan(6, 0)));
        night_->SetDaysNonWorking(DayOf(Jan(8, 0)), DayOf(Jan(8, 0)));
        libraryCalendars = {&calendar(), night_.get()};
        FilesServices& files = GetFilesServices();
        files.calendarCount = [] { return int16_t(libraryCalendars.size()); };
        files.calendarAt = [](int16_t i) { return libraryCalendars[std::size_t(i)]; };
        files.findCalendar = [](const char* name) -> Calendar* {
            for (Calendar* c : libraryCalendars)
                if (CalendarNameEquals(*c, name))
                    return c;
            return nullptr;
        };
        // Progress entry marks and leaves the run to the view, as with the option off.
        keptRecalcAfterProgress_ = GetGlobalPreferences().recalcAfterProgress;
        GetGlobalPreferences().recalcAfterProgress = 0;
        project_->pertOn = 1;
    }

    void TearDown() override
    {
        GetGlobalPreferences().recalcAfterProgress = keptRecalcAfterProgress_;
        GetFilesServices() = FilesServices{};
        libraryCalendars.clear();
        SchedulerFixture::TearDown();
        night_.reset();
    }

    std::vector<Task*> Listed() const { return ListedTasks(*project_); }

    // A (2d) -> B (1d) -> C (1d); A -SS 1d-> G (2d); D (3d, started Monday, done through
    // 12:00) -> E (1d); F (1d) alone. Scheduled once.
    void Build()
    {
        a = AddTask("A", 2 * Day);
        b = AddTask("B", Day);
        c = AddTask("C", Day);
        d = AddTask("D", 3 * Day);
        e = AddTask("E", Day);
        f = AddTask("F", Day);
        g = AddTask("G", 2 * Day);
        Connect(a, b);
        Connect(b, c);
        Connect(a, g, StartToStart, Day);
        Connect(d, e);
        Progress(d, Jan(5, 8), 240, Jan(5, 12));
        Schedule();
    }

    ::testing::AssertionResult MatchesScheduleFromNothing() { return schedtest::MatchesScheduleFromNothing(*project_); }

    // One edit, then its Undo and Redo, each followed by the views' run and compared with a
    // schedule from nothing.
    void Check(const std::function<void()>& edit, bool moves)
    {
        CheckEditUndoRedo(*project_, manager(), edit, moves, false);
    }

    static void Type(DataRecord& record, int16_t field, const char* text)
    {
        ASSERT_EQ(record.SetFieldText(field, text, FieldTextMode::Silent), 0)
            << "field " << field << " \"" << text << '"';
    }

    Task* NewTask(const char* name, int32_t minutes)
    {
        manager().Suspend();
        Task* task = new Task(project_);
        task->taskName = name;
        task->taskNumber = project_->NewTaskNumber();
        task->ownAssignment.SetTotalMinutes(minutes);
        manager().Resume();
        return task;
    }

    Task *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr, *f = nullptr, *g = nullptr;
    std::unique_ptr<Calendar> night_;
    uint8_t keptRecalcAfterProgress_ = 1;
};

class FieldEdits;

struct EditCase {
    const char* name;
    bool moves;  // whether the edit changes the schedule of the network
    std::function<void(FieldEdits&)> edit;
};

// The fixture's members, for the table's edits.
class FieldEdits : public IncrementalFields {
public:
    void RunTable(const std::vector<EditCase>& cases)
    {
        for (const EditCase& edit : cases) {
            SCOPED_TRACE(edit.name);
            TearDown();
            SetUp();
            Build();
            Check([&] { edit.edit(*this); }, edit.moves);
        }
    }
    using IncrementalFields::a;
    using IncrementalFields::b;
    using IncrementalFields::c;
    using IncrementalFields::d;
    using IncrementalFields::e;
    using IncrementalFields::f;
    using IncrementalFields::g;
    using IncrementalFields::NewTask;
    using IncrementalFields::project_;
    using IncrementalFields::Recalc;
    using IncrementalFields::SetCpmTerminator;
    using IncrementalFields::SetHonorReqDates;
    using IncrementalFields::Type;
};

using F = FieldEdits;

TEST_F(FieldEdits, TaskFieldsTypedMatchAScheduleFromNothing)
{
    RunTable({
        {"Duration", true, [](F& t) { F::Type(*t.b, TaskField::Duration, "3d"); }},
        {"Duration of the first task", true, [](F& t) { F::Type(*t.a, TaskField::Duration, "4h"); }},
        {"Duration of a started task", true, [](F& t) { F::Type(*t.d, TaskField::Duration, "5d"); }},
        {"Duration zero", true, [](F& t) { F::Type(*t.b, TaskField::Duration, "0d"); }},
        {"PERT", true, [](F& t) { F::Type(*t.b, TaskField::PertDuration, "1d,4d,7d"); }},
        {"% Complete", true, [](F& t) { F::Type(*t.a, TaskField::PercentComplete, "50%"); }},
        {"% Complete of a started task to 100", true, [](F& t) { F::Type(*t.d, TaskField::PercentComplete, "100%"); }},
        {"Completed duration", true, [](F& t) { F::Type(*t.b, TaskField::CompletedDuration, "4h"); }},
        {"Progress date", true, [](F& t) { F::Type(*t.d, TaskField::CompletedDate, "1/6/26 17:00"); }},
        {"Actual Start", true, [](F& t) { F::Type(*t.b, TaskField::ActualStart, "1/12/26 8:00"); }},
        {"Actual Finish", true, [](F& t) { F::Type(*t.d, TaskField::ActualFinish, "1/6/26 12:00"); }},
        {"Delay", true, [](F& t) { F::Type(*t.b, TaskField::Delay, "2d"); }},
        {"Delay of the first task", true, [](F& t) { F::Type(*t.a, TaskField::Delay, "1d"); }},
        {"Delay of a successor", true, [](F& t) { F::Type(*t.e, TaskField::Delay, "1d"); }},
        {"Dependency date", true, [](F& t) { F::Type(*t.b, TaskField::DependencyDate, "1/13/26 8:00"); }},
        {"Dependency date cleared", false,
         [](F& t) {
             F::Type(*t.f, TaskField::DependencyDate, "1/13/26 8:00");
             t.Recalc();
             F::Type(*t.f, TaskField::DependencyDate, " ");
         }},
        {"Delay cleared", false,
         [](F& t) {
             F::Type(*t.b, TaskField::Delay, "2d");
             t.Recalc();
             F::Type(*t.b, TaskField::Delay, " ");
         }},
        {"Required date cleared", false,
         [](F& t) {
             F::Type(*t.f, TaskField::RequiredDate, "1/5/26 12:00");
             t.Recalc();
             F::Type(*t.f, TaskField::RequiredDate, " ");
         }},
        {"Actual Start cleared", false,
         [](F& t) {
             F::Type(*t.b, TaskField::ActualStart, "1/12/26 8:00");
             t.Recalc();
             F::Type(*t.b, TaskField::ActualStart, " ");
         }},
        {"Overtime cleared", false,
         [](F& t) {
             F::Type(*t.b, TaskField::Overtime, "Y");
             t.Recalc();
             F::Type(*t.b, TaskField::Overtime, " ");
         }},
        {"Required date", true, [](F& t) { F::Type(*t.c, TaskField::RequiredDate, "1/7/26 17:00"); }},
        {"Required date of a task without successors", true,
         [](F& t) { F::Type(*t.f, TaskField::RequiredDate, "1/5/26 12:00"); }},
        {"Schedule type ALAP", true, [](F& t) { F::Type(*t.g, TaskField::SchedType, "ALAP"); }},
        {"Schedule type HAMM", true, [](F& t) { F::Type(*t.b, TaskField::SchedType, "HAMM"); }},
        {"Schedule type ASAP after ALAP", false,
         [](F& t) {
             F::Type(*t.f, TaskField::SchedType, "ALAP");
             t.Recalc();
             F::Type(*t.f, TaskField::SchedType, "ASAP");
         }},
        {"Can Split off on a started task", false, [](F& t) { F::Type(*t.d, TaskField::CanSplit, "No"); }},
        {"Can Split off on a started task that waits for a predecessor", true,
         [](F& t) {
             ASSERT_EQ(t.project_->AddLink(t.a, t.d, FinishToStart), 0);
             t.Recalc();
             F::Type(*t.d, TaskField::CanSplit, "No");
         }},
        {"Override Res Cal", false, [](F& t) { F::Type(*t.b, TaskField::OverrideResourceCalendar, "Y"); }},
        {"Overtime", false, [](F& t) { F::Type(*t.b, TaskField::Overtime, "Y"); }},
        {"Calendar", true, [](F& t) { F::Type(*t.a, TaskField::Calendar, "Night"); }},
        {"Calendar cleared", false,
         [](F& t) {
             F::Type(*t.b, TaskField::Calendar, "Night");
             t.Recalc();
             F::Type(*t.b, TaskField::Calendar, " ");
         }},
        {"Task#", false, [](F& t) { F::Type(*t.b, TaskField::TaskNumber, "50"); }},
        {"Predecessors typed", true,
         [](F& t) {
             const std::string text = std::to_string(t.d->taskNumber) + ", " + std::to_string(t.a->taskNumber);
             F::Type(*t.c, TaskField::Predecessors, text.c_str());
         }},
        {"Predecessor names typed", true, [](F& t) { F::Type(*t.c, TaskField::PredecessorNames, "D"); }},
        {"Successors typed", true,
         [](F& t) {
             const std::string number = std::to_string(t.f->taskNumber);
             F::Type(*t.d, TaskField::Successors, number.c_str());
         }},
        {"Predecessors cleared", true, [](F& t) { F::Type(*t.b, TaskField::Predecessors, " "); }},
    });
}

TEST_F(FieldEdits, LinkFieldsTypedMatchAScheduleFromNothing)
{
    RunTable({
        {"Relation SS", true, [](F& t) { F::Type(*t.b->FirstPredecessor(), LinkField::Relation, "SS"); }},
        {"Relation FF", true, [](F& t) { F::Type(*t.c->FirstPredecessor(), LinkField::Relation, "FF"); }},
        {"Relation FS again", true, [](F& t) { F::Type(*t.g->FirstPredecessor(), LinkField::Relation, "FS"); }},
        {"Lag", true, [](F& t) { F::Type(*t.b->FirstPredecessor(), LinkField::Lag, "2d"); }},
        {"Lead", true, [](F& t) { F::Type(*t.g->FirstPredecessor(), LinkField::Lag, "-1d"); }},
        {"Lag cleared", true, [](F& t) { F::Type(*t.g->FirstPredecessor(), LinkField::Lag, "0d"); }},
        {"Lag calendar", true,
         [](F& t) {
             F::Type(*t.g->FirstPredecessor(), LinkField::Lag, "2d");
             F::Type(*t.g->FirstPredecessor(), LinkField::Calendar, "Night");
         }},
        {"Pred# of a link", true,
         [](F& t) {
             const std::string number = std::to_string(t.d->taskNumber);
             F::Type(*t.c->FirstPredecessor(), LinkField::Predecessor, number.c_str());
         }},
        {"Pred#,Relation of a link", true,
         [](F& t) {
             const std::string text = std::to_string(t.f->taskNumber) + " SS";
             F::Type(*t.e->FirstPredecessor(), LinkField::PredecessorAndRelation, text.c_str());
         }},
    });
}

TEST_F(FieldEdits, ProjectFieldsTypedMatchAScheduleFromNothing)
{
    RunTable({
        {"Start", true, [](F& t) { F::Type(*t.project_, kProjectStart, "1/2/26 8:00"); }},
        {"Calendar", true, [](F& t) { F::Type(*t.project_, kProjectCalendar, "Night"); }},
        // (The switches have their own disabled tests below: they ask for no run.)
        {"Honor Req Dates on with a required date", false,
         [](F& t) {
             F::Type(*t.c, TaskField::RequiredDate, "1/6/26 12:00");
             t.Recalc();
             F::Type(*t.project_, kHonorReqDatesField, "Yes");
             t.project_->scheduleFlags |= Project::kNeedsSchedule;
         }},
    });
}

TEST_F(FieldEdits, TaskAndProjectOperationsMatchAScheduleFromNothing)
{
    RunTable({
        {"AddLink", true, [](F& t) { ASSERT_EQ(t.project_->AddLink(t.f, t.b, FinishToStart), 0); }},
        {"AddLink before an earlier task", true,
         [](F& t) { ASSERT_EQ(t.project_->AddLink(t.e, t.a, FinishToStart), 0); }},
        {"RemoveLink", true, [](F& t) { RemoveLink(*t.c, t.c->FirstPredecessor()); }},
        {"DeleteTask in a chain", true, [](F& t) { t.project_->DeleteTask(t.b); }},
        {"DeleteTask of a predecessor", true, [](F& t) { t.project_->DeleteTask(t.a); }},
        {"InsertTaskAfter", false, [](F& t) { t.project_->InsertTaskAfter(t.b, t.NewTask("N", Day)); }},
        {"InsertTaskBefore and link", true,
         [](F& t) {
             Task* n = t.NewTask("N", 4 * Day);
             t.project_->InsertTaskBefore(t.a, n);
             ASSERT_EQ(t.project_->AddLink(n, t.c, FinishToStart), 0);
         }},
        {"DeleteAllTasks", true, [](F& t) { t.project_->DeleteAllTasks(); }},
        {"Renumber", false, [](F& t) { t.project_->Renumber(10, 10); }},
        {"SetDelay", true, [](F& t) { t.b->SetDelay(3 * Day); }},
        {"SetDelayUntil", true, [](F& t) { t.c->SetDelayUntil(Jan(14, 8)); }},
        {"SetDelayUntil on a started task", true, [](F& t) { t.d->SetDelayUntil(Jan(9, 8)); }},
        {"SetCompletedThrough", true, [](F& t) { t.a->SetCompletedThrough(Jan(5, 17)); }},
        {"SetCompletedThrough back to the start", true, [](F& t) { t.d->SetCompletedThrough(Jan(5, 8)); }},
        {"SetFinishDate", true, [](F& t) { t.b->SetFinishDate(Jan(13, 17)); }},
        {"SetHammock", true,
         [](F& t) {
             t.b->SetHammock(true);
             t.b->MarkChanged();
         }},
        {"SetProgressOverride", false,
         [](F& t) {
             t.d->SetProgressOverride(true);
             t.d->SetProgressOverrideDate(Jan(6, 12));
         }},
        {"Project start moved earlier", true, [](F& t) { ASSERT_EQ(t.project_->SetStartDate(Jan(2, 8)), 0); }},
        {"Honor Req Dates switched on", true,
         [](F& t) {
             F::Type(*t.c, TaskField::RequiredDate, "1/6/26 12:00");
             t.SetHonorReqDates(true);
             t.project_->scheduleFlags |= Project::kNeedsSchedule;
         }},
        {"Honor Req Dates switched off after a run with it on", true,
         [](F& t) {
             F::Type(*t.c, TaskField::RequiredDate, "1/6/26 12:00");
             t.SetHonorReqDates(true);
             t.Recalc();
             t.SetHonorReqDates(false);
             F::Type(*t.f, TaskField::Duration, "2d");
         }},
        {"CPM terminator switched", true,
         [](F& t) {
             F::Type(*t.f, TaskField::RequiredDate, "1/20/26 17:00");
             t.Recalc();
             t.SetCpmTerminator(!UsesCpmTerminator(*t.project_));
             t.project_->scheduleFlags |= Project::kNeedsSchedule;
         }},
    });
}

// The resume date of a started task set alone (the old value recorded for undo, then the
// date stored), without the forward step that callers run first: the new date marks the
// task, so D's remaining work starts at the resume date (Monday 12 January) and E follows it.
TEST_F(FieldEdits, AResumeDateSetAloneOnAStartedTaskMovesItsRemainingWork)
{
    Build();
    Check(
        [&] {
            RecordUndo<DataUndo>(&d->resumeDate, uint16_t(sizeof d->resumeDate));
            d->SetResumeDate(Jan(12, 8));
        },
        true);
}

// Actual work typed into a time-scaled cell keeps the remaining work where it was: the forward
// step of the task runs, then the resume date is stored with undo. The runs after the edit,
// after its Undo (which puts the old resume date back) and after Redo all follow it.
TEST_F(FieldEdits, UndoOfAResumeDateStoredAfterTheForwardStepIsFollowed)
{
    Build();
    Check(
        [&] {
            ScheduleTaskForward(*d);
            RecordUndo<DataUndo>(&d->resumeDate, uint16_t(sizeof d->resumeDate));
            d->SetResumeDate(Jan(12, 8));
        },
        true);
}

// The Can Split field marks its task: after the switch alone the views' next run follows it,
// and D's remaining work goes on from 12:00 Monday.
TEST_F(FieldEdits, CanSplitTypedAloneAsksForTheNextRun)
{
    Build();
    Connect(a, d);
    Schedule();
    ASSERT_EQ(d->remainingStart, Jan(7, 8));
    ASSERT_TRUE(manager().OpenGroup("Can Split", 0));
    Type(*d, TaskField::CanSplit, "No");
    EXPECT_TRUE(RecalcIfNeeded(*project_));
    EXPECT_EQ(d->remainingStart, Jan(5, 12));
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

// The CPM Terminator field marks the project: the views' next run gives F (with a late
// required date) the late finish of the new rule.
TEST_F(FieldEdits, TheCpmTerminatorFieldAsksForTheNextRun)
{
    Build();
    Type(*f, TaskField::RequiredDate, "1/20/26 17:00");
    Recalc();
    Type(*project_, kCpmTerminatorField, UsesCpmTerminator(*project_) ? "No" : "Yes");
    EXPECT_TRUE(RecalcIfNeeded(*project_));
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

// The Honor Req Dates field marks the project: the views' next run honours the required date
// and moves the start before Monday 5 January.
TEST_F(FieldEdits, TheHonorReqDatesFieldAsksForTheNextRun)
{
    Build();
    Type(*c, TaskField::RequiredDate, "1/6/26 12:00");
    Recalc();
    const DateTime start = project_->startDate;
    Type(*project_, kHonorReqDatesField, "Yes");
    EXPECT_TRUE(RecalcIfNeeded(*project_));
    EXPECT_LT(project_->startDate, start);
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

// With required dates honoured the run moves the project's start (recorded with the edit
// that asked for the run). Undo of the switch puts the start and the switch back and marks
// the project again: the run lays the tasks out from the start put back.
TEST_F(FieldEdits, UndoOfTheHonorReqDatesFieldAsksForTheNextRun)
{
    Build();
    Type(*c, TaskField::RequiredDate, "1/6/26 12:00");
    Recalc();
    const DateTime start = project_->startDate;
    Type(*project_, kHonorReqDatesField, "Yes");
    Recalc();
    ASSERT_LT(project_->startDate, start);
    manager().Undo();
    ASSERT_EQ(project_->startDate, start);
    EXPECT_TRUE(RecalcIfNeeded(*project_));
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

// New PERT weights applied to a task's estimates change its duration, which marks the task;
// the PERT command then schedules the project, and B's finish follows its 7 days.
TEST_F(FieldEdits, PertWeightsAppliedToATaskMoveItsFinish)
{
    Build();
    Type(*b, TaskField::PertDuration, "1d,4d,7d");
    Recalc();
    ASSERT_EQ(b->Duration(), 4 * Day);
    const DateTime finish = b->schedFinish;
    ASSERT_TRUE(manager().OpenGroup("PERT", 0));
    StoreWithUndo(project_->pertWeights[0], int16_t(0));
    StoreWithUndo(project_->pertWeights[1], int16_t(0));
    StoreWithUndo(project_->pertWeights[2], int16_t(1));
    b->ApplyPert();
    ASSERT_EQ(b->ownAssignment.TotalWorkMinutes(), 7 * Day);
    project_->Schedule();
    EXPECT_NE(b->schedFinish, finish);
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

// Field edits of every kind, drawn from a seeded sequence over a larger random network, each
// in its own group, sometimes undone or redone, with a run after every few edits.
class RandomFieldEdits : public IncrementalFields {
protected:
    static int Pick(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    Task* AnyTask(std::mt19937& random) const
    {
        const std::vector<Task*> tasks = Listed();
        return tasks[size_t(Pick(random, 0, int(tasks.size()) - 1))];
    }

    std::string DateText(std::mt19937& random)
    {
        static const int days[] = {5, 6, 7, 9, 12, 13, 14, 15, 16};
        return "1/" + std::to_string(days[Pick(random, 0, 8)]) + "/26 " + std::to_string(Pick(random, 8, 16)) + ":00";
    }

    void BuildRandom(std::mt19937& random)
    {
        const int n = Pick(random, 8, 24);
        for (int i = 0; i < n; ++i)
            AddTask("T", Pick(random, 0, 6) * 240);
        for (int i = 0; i < n * 2; ++i) {
            Task* p = AnyTask(random);
            Task* s = AnyTask(random);
            if (p != s && !s->LinkFrom(*p) && project_->WouldLoop(p, s) == 0)
                Connect(p, s, int16_t(Pick(random, 0, 2)), Pick(random, -1, 2) * 240);
        }
        // Some tasks were started on the first morning, whatever their predecessors.
        for (Task* task : Listed()) {
            if (task->ownAssignment.TotalWorkMinutes() > 240 && Pick(random, 0, 3) == 0)
                Progress(task, Jan(5, 8), 240, Jan(5, 12));
        }
        Schedule();
    }

    // One edit typed into a field of a random task or of its first link, or made by a task or
    // project operation. The Can Split field is typed only when withCanSplit is true.
    void EditAny(std::mt19937& random, bool withCanSplit)
    {
        Task* task = AnyTask(random);
        std::string text;
        const int kind = Pick(random, 0, 22);
        if (kind >= 18) {
            Operate(random, task, kind);
            return;
        }
        if (kind == 8 && !withCanSplit)
            return;
        switch (kind) {
        case 0:
            text = std::to_string(Pick(random, 0, 8)) + "h";
            // A text the field refuses leaves the record as it was: the random walk goes on.
            (void)task->SetFieldText(TaskField::Duration, text.c_str(), mode_);
            break;
        case 1:
            text = std::to_string(Pick(random, 0, 100)) + "%";
            (void)task->SetFieldText(TaskField::PercentComplete, text.c_str(), mode_);
            break;
        case 2:
            (void)task->SetFieldText(TaskField::CompletedDate, DateText(random).c_str(), mode_);
            break;
        case 3:
            (void)task->SetFieldText(TaskField::ActualStart, DateText(random).c_str(), mode_);
            break;
        case 4:
            text = std::to_string(Pick(random, 0, 2)) + "d";
            (void)task->SetFieldText(TaskField::Delay, text.c_str(), mode_);
            break;
        case 5:
            (void)task->SetFieldText(TaskField::DependencyDate, Pick(random, 0, 2) ? DateText(random).c_str() : " ", mode_);
            break;
        case 6:
            (void)task->SetFieldText(TaskField::RequiredDate, Pick(random, 0, 2) ? DateText(random).c_str() : " ", mode_);
            break;
        case 7: {
            static const char* types[] = {"ASAP", "ALAP", "HAMM"};
            (void)task->SetFieldText(TaskField::SchedType, types[Pick(random, 0, 2)], mode_);
            break;
        }
        case 8:
            (void)task->SetFieldText(TaskField::CanSplit, Pick(random, 0, 1) ? "Y" : "N", mode_);
            break;
        case 9:
            (void)task->SetFieldText(TaskField::Overtime, Pick(random, 0, 1) ? "Y" : "N", mode_);
            break;
        case 10:
            (void)task->SetFieldText(TaskField::Calendar, Pick(random, 0, 1) ? "Night" : " ", mode_);
            break;
        case 11:
            (void)task->SetFieldText(TaskField::ActualFinish, DateText(random).c_str(), mode_);
            break;
        case 12: {
            const Task* p = AnyTask(random);
            text = std::to_string(p->taskNumber) + (Pick(random, 0, 1) ? "SS" : "");
            (void)task->SetFieldText(TaskField::Predecessors, text.c_str(), mode_);
            break;
        }
        default: {
            Link* link = task->FirstPredecessor();
            if (!link)
                break;
            switch (Pick(random, 0, 4)) {
            case 0:
                (void)link->SetFieldText(LinkField::Relation, Pick(random, 0, 1) ? "SS" : "FF", mode_);
                break;
            case 1:
                text = std::to_string(Pick(random, -2, 3)) + "d";
                (void)link->SetFieldText(LinkField::Lag, text.c_str(), mode_);
                break;
            case 2:
                (void)link->SetFieldText(LinkField::Calendar, Pick(random, 0, 1) ? "Night" : " ", mode_);
                break;
            case 3: {
                const Task* p = AnyTask(random);
                text = std::to_string(p->taskNumber);
                (void)link->SetFieldText(LinkField::Predecessor, text.c_str(), mode_);
                break;
            }
            default:
                RemoveLink(*task, link);
                break;
            }
            break;
        }
        }
    }

    // The mode fields are typed in: 1 as a cell takes a typed entry, 2 as the spreadsheet
    // puts a value (its Undo puts the old text back).
    FieldTextMode mode_ = FieldTextMode::Silent;

    void Operate(std::mt19937& random, Task* task, int kind)
    {
        switch (kind) {
        case 18:
            task->SetDelayUntil(Pick(random, 0, 3) == 0 ? DateTime(-1) : Jan(int16_t(Pick(random, 6, 16)), 8));
            break;
        case 19:
            task->SetCompletedThrough(Jan(int16_t(Pick(random, 5, 9)), int16_t(Pick(random, 9, 16))));
            break;
        case 20: {
            Task* p = AnyTask(random);
            if (p != task && !task->LinkFrom(*p) && project_->WouldLoop(p, task) == 0) {
                ASSERT_EQ(project_->AddLink(p, task, int16_t(Pick(random, 0, 2))), 0);
            }
            break;
        }
        case 21:
            if (Listed().size() > 4)
                project_->DeleteTask(task);
            break;
        default:
            project_->InsertTaskAfter(task, NewTask("N", Pick(random, 1, 4) * 240));
            break;
        }
    }

    // Rounds of one to three edits, each in its own group and sometimes undone or redone at
    // once, each round followed by a run as the views ask for it (forced: whether or not an
    // edit marked the project) and sometimes by Undo and a run; every run is compared with a
    // schedule from nothing.
    void RunRounds(uint32_t seed, bool forced, bool withCanSplit)
    {
        std::mt19937 random(seed);
        EditRoundCount count;
        const auto run = [&] {
            if (forced)
                Recalc();
            else
                RecalcIfNeeded(*project_);
        };
        for (int network = 0; network < 50; ++network) {
            SCOPED_TRACE("network " + std::to_string(network));
            TearDown();
            SetUp();
            BuildRandom(random);
            for (int round = 0; round < 8; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                EditRound(
                    *project_, manager(), random, [&] { EditAny(random, withCanSplit); }, run, count);
                if (HasFatalFailure())
                    return;
            }
        }
        EXPECT_GT(count.compared, 400);
        EXPECT_GT(count.moved, 100);
    }
};

TEST_F(RandomFieldEdits, SeededEditsMatchAScheduleFromNothing) { RunRounds(20261222, true, true); }

TEST_F(RandomFieldEdits, SeededEditsPutAsValuesMatchAScheduleFromNothing)
{
    mode_ = FieldTextMode::Put;
    RunRounds(20261224, true, true);
}

// As the views run: only when an edit (or its Undo) marked the project.
TEST_F(RandomFieldEdits, SeededEditsRescheduledOnlyWhenMarkedMatchAScheduleFromNothing)
{
    RunRounds(20261223, false, true);
}

}  // namespace
}  // namespace schedtest
