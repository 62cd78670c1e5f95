// The project record: defaults, field behaviour, task insertion and removal with undo,
// numbering and links with the loop check.
#include "model/model_test_support.h"

#include "filters/services/filter_services.h"
#include "model/field_list.h"
#include "model/link.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises a project record through the project that the fixture supplies as project_. The tests
// add tasks, change the project by direct calls or by numbered fields, and then compare fields and
// list orders with expected values. The helpers turn the linked sheet, number list and outlines
// into short strings, so one comparison covers a whole order. Tests of undo open a group on the
// manager first, make the change inside it, and then call Undo and sometimes Redo. Flags and
// cached totals are often set by hand beforehand, so that a call which changed nothing would be
// noticed.
class ProjectRecordTest : public modeltest::ModelFixture {
protected:
    // Joins the task names along nextInSheet, so tasks named A, B and C in that order give "ABC".
    // One-letter names keep the result unambiguous.
    std::string Sheet() const
    {
        std::string names;
        for (const Task* t = project_->firstSheet; t; t = t->nextInSheet)
            names += t->taskName.Text();
        return names;
    }
    // Walks the list once from each end. The backward walk puts each name in front, so both
    // strings read in list order and differ if a prev or next pointer was left wrong. The check is
    // not fatal, and the forward order is returned either way.
    std::string NumberOrder() const
    {
        std::string names;
        for (const NumberListNode* n = project_->firstNumber; n; n = n->next)
            names += n->task->taskName.Text();
        std::string backwards;
        for (const NumberListNode* n = project_->lastNumber; n; n = n->prev)
            backwards.insert(0, n->task->taskName.Text());
        EXPECT_EQ(names, backwards) << "the two directions of the number list agree";
        return names;
    }
    // Writes each task's name followed by its level, so a B indented under A and followed by a
    // top-level C reads "A1B2C1". The list links bare nodes, and RecordOf leads from a node back
    // to the task that holds it.
    std::string Outline(const OutlineList& list) const
    {
        std::string text;
        for (const OutlineNode* n = list.head; n; n = n->next)
            text += std::string(RecordOf<Task>(n)->taskName.Text()) + std::to_string(n->level);
        return text;
    }
    // Copies the raw bytes of the field value into a double, which needs no assumption about
    // alignment. It reads sizeof(double) bytes whatever the field is, so pass only fields whose
    // value is a double.
    double Decimal(int16_t field)
    {
        double value = 0;
        std::memcpy(&value, project_->FieldValueOf(field).Data(), sizeof value);
        return value;
    }
};

TEST_F(ProjectRecordTest, NewProjectHasTheDefaults)
{
    Project fresh;
    const DateTime today = TodayAsDateMinutes();
    // Dates count minutes and a day has 1440 of them, so a remainder of 0 means midnight.
    EXPECT_EQ(today % 1440, 0);
    EXPECT_EQ(fresh.startDate, today);
    EXPECT_EQ(fresh.finishDate, today);
    EXPECT_EQ(fresh.asOfDate, today);
    EXPECT_EQ(fresh.revisionDate, today);
    // In date fields -1 stands for "no date", since 0 is itself a valid count of minutes.
    EXPECT_EQ(fresh.baselineStart, -1);
    EXPECT_EQ(fresh.priority, 50);
    EXPECT_EQ(fresh.pertOn, 0);
    EXPECT_EQ(fresh.pessimisticWeight, 1);
    EXPECT_EQ(fresh.optimisticWeight, 1);
    EXPECT_EQ(fresh.mostLikelyWeight, 4);
    EXPECT_EQ(fresh.orderMode, WbsOrder);
    EXPECT_TRUE(fresh.NeedsSchedule());
    EXPECT_FALSE(fresh.IsSaved());
    // Compares the whole flag byte, so a new project must also have every other switch off, among
    // them the one for required dates.
    EXPECT_EQ(fresh.projectFlags, Project::kWbsTreeDrawing | Project::kObsTreeDrawing);
    EXPECT_EQ(fresh.projectId.Length(), 7);
    EXPECT_EQ(fresh.cachedRowCount, -1);
    // -1.0 marks a total that has not been summed yet; 0.0 would be a real result.
    EXPECT_EQ(fresh.acwp, -1.0);
    EXPECT_STREQ(fresh.overviewNames[4].Text(), "Overview 5");
    // The project points at the shared default calendar and has no copy of its own.
    EXPECT_EQ(fresh.calendar, &calendar());
    EXPECT_EQ(fresh.lateStart, today);
    EXPECT_EQ(fresh.lateFinish, today);
    EXPECT_EQ(fresh.baselineFinish, -1);
    EXPECT_EQ(fresh.taskCount, 0);
    EXPECT_EQ(fresh.highestTaskNumber, 0);
    EXPECT_EQ(fresh.markFlags, 0);
    EXPECT_EQ(fresh.undoSerial, 0x8001u);
    for (const SortKey& key : fresh.sortKeys) {
        EXPECT_EQ(key.field, 0) << "the first listed task field, Task#";
        EXPECT_EQ(key.ascending, 1);
    }
}

// The earned-value totals are caches: read again without a schedule they keep their value,
// and the next schedule drops them so that they are summed afresh.
TEST_F(ProjectRecordTest, TotalsAreCachedUntilTheNextSchedule)
{
    // The task has a duration but no actual cost, so a fresh sum would give 0.0. That makes the
    // 200.0 planted below recognisable as the cached value.
    AddTask("A", 480);
    project_->acwp = 200.0;
    project_->bcws = 300.0;
    EXPECT_EQ(Decimal(19), 200.0);
    EXPECT_EQ(Decimal(19), 200.0) << "a second read keeps the cached value";
    // Field 24 is BCWP minus BCWS. The planted 300.0 must be used for BCWS, while BCWP comes from
    // its own total.
    EXPECT_EQ(Decimal(24), project_->TotalBcwp() - 300.0);
    project_->Schedule();
    EXPECT_EQ(project_->acwp, -1.0);
    EXPECT_EQ(project_->bcws, -1.0);
    EXPECT_EQ(Decimal(19), 0.0) << "summed again over tasks without actual cost";
    // Reading the field also filled the cache: it now holds 0.0 and no longer the -1.0 that asks
    // for a sum.
    EXPECT_EQ(project_->acwp, 0.0);
}

TEST_F(ProjectRecordTest, StartDateIsRefusedAfterTheEarliestActualStart)
{
    Task* task = AddTask("Survey");
    // This date is the limit for the project start: 8 January is later and is refused, while 7
    // January at the same minute is accepted.
    task->actualStart = MakeDateTime(2026, 1, 7, 8, 0);
    EXPECT_EQ(project_->SetStartDate(MakeDateTime(2026, 1, 8, 8, 0)), 6523);
    // A negative date gets the same result code as one that is too late, and the refused calls
    // leave the start at 5 January.
    EXPECT_EQ(project_->SetStartDate(-5), 6523);
    EXPECT_EQ(project_->startDate, MakeDateTime(2026, 1, 5, 8, 0));
    EXPECT_EQ(project_->SetStartDate(MakeDateTime(2026, 1, 7, 8, 0)), 0) << "an equal date is accepted";
    EXPECT_EQ(project_->startDate, MakeDateTime(2026, 1, 7, 8, 0));
}

TEST_F(ProjectRecordTest, HonorReqDatesTakesAnyTextStartingWithYes)
{
    // Leading blanks and letter case do not matter, and the first remaining letter decides. Empty
    // text counts as No.
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"yes", true}, {"  Y\t", true}, {"YES", true}, {"No", false}, {"x", false}, {"", false}};
    for (const auto& c : cases) {
        // Puts the switch in the opposite state first, so a call that did nothing would fail. The
        // cast is there because ~ works on int and the flags are a single byte.
        project_->projectFlags &= uint8_t(~Project::kHonorReqDates);
        if (!c.on)
            project_->projectFlags |= Project::kHonorReqDates;
        EXPECT_EQ(project_->SetFieldText(17, c.text, FieldTextMode::Silent), 0) << c.text;
        EXPECT_EQ((project_->projectFlags & Project::kHonorReqDates) != 0, c.on) << c.text;
        EXPECT_EQ(Text(*project_, 17), c.on ? "Yes" : "No");
    }
    // The last case above left the switch off, so the call below is a real change, and undo has to
    // bring back the off state.
    ASSERT_TRUE(manager().OpenGroup("Switch", 0));
    project_->SetHonorReqDates("yes");
    EXPECT_TRUE(project_->projectFlags & Project::kHonorReqDates);
    manager().Undo();
    EXPECT_FALSE(project_->projectFlags & Project::kHonorReqDates);
}

TEST_F(ProjectRecordTest, AChangedScheduleSwitchAsksForARunAndTheSameOneDoesNot)
{
    // Fields 17 and 18 are the two schedule switches. Both flags are cleared on each pass, so
    // typing "No" changes nothing and typing "Yes" does.
    for (const int16_t field : {int16_t(17), int16_t(18)}) {
        SCOPED_TRACE(field);
        project_->projectFlags &= uint8_t(~(Project::kHonorReqDates | Project::kCpmTerminator));
        // With no schedule flag set, NeedsSchedule is false, and a true result later can only come
        // from the calls under test.
        project_->scheduleFlags = 0;
        EXPECT_EQ(project_->SetFieldText(field, "No", FieldTextMode::Silent), 0);
        EXPECT_FALSE(project_->NeedsSchedule()) << "the switch stands as it was";
        ASSERT_TRUE(manager().OpenGroup("Switch", 0));
        EXPECT_EQ(project_->SetFieldText(field, "Yes", FieldTextMode::Silent), 0);
        EXPECT_TRUE(project_->NeedsSchedule());
        // A run clears the mark; undoing the switch asks for the next one.
        project_->scheduleFlags = 0;
        // Undo has to set the mark again and not merely restore the switch, because the last run
        // used the value that is now being taken back.
        manager().Undo();
        EXPECT_TRUE(project_->NeedsSchedule());
    }
}

TEST_F(ProjectRecordTest, EarnedValueRatiosWithoutAPlannedValue)
{
    // Values other than -1.0 are taken as already summed, so the ratios below use these three
    // numbers and not the tasks.
    project_->bcws = 0.0;
    project_->bcwp = 250.0;
    project_->acwp = 200.0;
    EXPECT_EQ(Decimal(25), 250.0) << "%Sched Variance shows BCWP - BCWS itself";
    // With a planned value of 0 there is nothing to divide by, and the ratio is shown as 0 instead
    // of infinity.
    EXPECT_EQ(Decimal(31), 0.0) << "SPI";
    // BCWP / ACWP is 250 / 200 = 1.25.
    EXPECT_EQ(Decimal(30), 1.25) << "CPI";
    // The cost variance, 250 - 200 = 50, as a fraction of BCWP: 0.2.
    EXPECT_EQ(Decimal(27), 50.0 / 250.0);
    project_->ForgetTotals();
    EXPECT_EQ(project_->acwp, -1.0);
}

TEST_F(ProjectRecordTest, NeedsSaveAsForOldFilesAndUnsavedProjects)
{
    // The ending decides, in either letter case. "KPX" inside a directory name does not count, and
    // a path without any ending needs no new name.
    const struct {
        const char* path;
        bool needs;
    } cases[] = {{"", true},
                 {"C:\\PLANS\\HARBOUR.KPX", true},
                 {"harbour.kpx", true},
                 {"C:\\PLANS\\HARBOUR.JB6", false},
                 {"C:\\KPX.DIR\\PLAN", false}};
    for (const auto& c : cases) {
        project_->file.TakeOver(c.path, nullptr, false);
        EXPECT_EQ(project_->NeedsSaveAs(), c.needs) << c.path;
    }
}

// Opens the file at path into the project's file object, held open as a loaded document is.
void HoldFile(Project& project, const std::string& path)
{
    // Asks the file object to stay open, which the callers then confirm through HoldsOpenFile.
    project.file.SetKeepOpen(true);
    auto opened = std::make_unique<DiskFile>();
    bool readOnly = false;
    // A fatal check in a helper leaves only the helper and the calling test goes on, so callers
    // must check HoldsOpenFile themselves.
    ASSERT_EQ(project.file.OpenForRead(path.c_str(), *opened, readOnly), 0);
    // Ownership of the open file moves to the project here, together with the read-only state
    // found on opening.
    project.file.TakeOver(path.c_str(), std::move(opened), readOnly);
}

TEST_F(ProjectRecordTest, FileFieldsShowTheProjectsFileObject)
{
    EXPECT_EQ(Text(*project_, 11), "") << "a project never saved has no file name";
    EXPECT_EQ(Text(*project_, 13), "Writable");
    EXPECT_TRUE(project_->NeedsSaveAs());

    const std::string path = temp_.Write("harbour.jb6", "");
    HoldFile(*project_, path);
    EXPECT_EQ(Text(*project_, 11), path);
    EXPECT_TRUE(project_->file.HoldsOpenFile()) << "the project keeps its file open";
    EXPECT_FALSE(project_->NeedsSaveAs());
    // The call returns 0 although the path stays as it is, so a zero result does not prove that
    // the field changed.
    EXPECT_EQ(project_->SetFieldText(11, "elsewhere.jb6", FieldTextMode::Silent), 0);
    EXPECT_EQ(Text(*project_, 11), path) << "Project File is not typed";

    // No file is open any more, so "Read-Only" has to come from the flag passed here and not from
    // an open handle.
    project_->file.TakeOver(path.c_str(), nullptr, true);
    EXPECT_EQ(Text(*project_, 13), "Read-Only");
}

TEST_F(ProjectRecordTest, ClosingAProjectReleasesItsFile)
{
    const std::string path = temp_.Write("quay.jb6", "");
    auto* closing = new Project();
    OpenProjects()->Add(closing);
    HoldFile(*closing, path);
    ASSERT_TRUE(closing->file.HoldsOpenFile());

    // The group must be open before the removal so that the removal is recorded. That record then
    // owns the project, which is why this test never deletes it.
    ASSERT_TRUE(manager().OpenGroup("Close", 0));
    OpenProjects()->Remove(closing);  // the undo record keeps the project
    EXPECT_EQ(OpenProjects()->IndexOf(closing), -1);
    EXPECT_FALSE(closing->file.HoldsOpenFile());
    EXPECT_STREQ(closing->file.Name(), path.c_str()) << "the name stays for a save after undo";
}

TEST_F(ProjectRecordTest, DatesAndPathsCarryTheirFormatWords)
{
    // Date fields carry word 70, path fields 130, and the two ordinary fields at the end none. The
    // second word is 0 throughout.
    const struct {
        int16_t field;
        int16_t word;
        int16_t word2;
    } cases[] = {{3, 70, 0}, {4, 70, 0}, {8, 70, 0}, {10, 70, 0}, {11, 130, 0}, {14, 130, 0}, {2, 0, 0}, {16, 0, 0}};
    for (const auto& c : cases) {
        const FieldDescriptor& d = project_->DescriptorAt(c.field);
        EXPECT_EQ(d.formatWord, c.word) << c.field;
        EXPECT_EQ(d.formatWord2, c.word2) << c.field;
    }
    EXPECT_EQ(project_->DescriptorAt(3).alignment, 0) << "Start Date is left-aligned by its own override";
}

TEST_F(ProjectRecordTest, ProjectFieldsThroughTheDictionary)
{
    EXPECT_EQ(project_->SetFieldText(2, "Harbour wall", FieldTextMode::Silent), 0);
    EXPECT_STREQ(project_->projectName.Text(), "Harbour wall");
    EXPECT_EQ(project_->SetFieldText(36, "Fifth", FieldTextMode::Silent), 0);
    // The array counts from 0, so the fifth text is texts[4].
    EXPECT_STREQ(project_->texts[4].Text(), "Fifth");
    EXPECT_TRUE(project_->IsFieldReadOnly(4)) << "Finish Date";
    EXPECT_TRUE(project_->IsFieldReadOnly(6)) << "# of Tasks";
    EXPECT_EQ(Text(*project_, 12), "Unsaved");
    project_->SetSaved(true);
    EXPECT_EQ(Text(*project_, 12), "Saved");
    EXPECT_EQ(Text(*project_, 13), "Writable");
}

TEST_F(ProjectRecordTest, ClearingTheCalendarGivesTheDefault)
{
    // The project will point at this local object, so the reset below also keeps it from holding a
    // dead pointer once the test ends.
    Calendar night("Night");
    project_->calendar = &night;
    EXPECT_EQ(Text(*project_, 16), "Night");
    ResetField(*project_, 16);
    EXPECT_EQ(project_->calendar, &calendar());
    EXPECT_EQ(Text(*project_, 16), "Default");
}

TEST_F(ProjectRecordTest, RemovingATaskTakesItsLinksAndUndoBringsAllBack)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
    ASSERT_EQ(project_->AddLink(b, c, StartToStart), 0);
    // Puts B one level down, so the test can tell whether undo restores its level as well as its
    // place.
    project_->wbsOutline.Indent(&b->wbsNode);
    const int16_t count = project_->taskCount;

    ASSERT_TRUE(manager().OpenGroup("Delete", 0));
    // B sits in the middle of a chain, so its deletion has to remove a link on each side: the one
    // from A and the one to C.
    project_->DeleteTask(b);
    EXPECT_EQ(Sheet(), "AC");
    EXPECT_EQ(NumberOrder(), "AC");
    EXPECT_EQ(Outline(project_->wbsOutline), "A1C1");
    EXPECT_EQ(c->FirstPredecessor(), nullptr) << "the successor's link to it is gone";
    EXPECT_EQ(project_->taskCount, count - 1);

    manager().Undo();
    EXPECT_EQ(Sheet(), "ABC");
    EXPECT_EQ(NumberOrder(), "ABC");
    EXPECT_EQ(Outline(project_->wbsOutline), "A1B2C1");
    // The count is restored along with the lists, so a later insertion starts from the right
    // number.
    EXPECT_EQ(project_->taskCount, count);
    ASSERT_NE(c->FirstPredecessor(), nullptr);
    EXPECT_EQ(c->FirstPredecessor()->predecessor, b);
    ASSERT_NE(b->FirstPredecessor(), nullptr);
    EXPECT_EQ(b->FirstPredecessor()->predecessor, a);

    // Redo followed by a second undo shows that the record can be replayed, with B passing between
    // project and history each time.
    manager().Redo();
    EXPECT_EQ(Sheet(), "AC");
    manager().Undo();
    EXPECT_EQ(Sheet(), "ABC");
}

TEST_F(ProjectRecordTest, InsertedTasksJoinAllFourOrdersAndUndoFreesThem)
{
    Task* a = AddTask("A");
    Task* c = AddTask("C");
    // C becomes a child of A, so a task inserted behind A has to settle between a parent and its
    // first child.
    project_->wbsOutline.Indent(&c->wbsNode);
    ASSERT_TRUE(manager().OpenGroup("Insert", 0));
    Task* b = new Task(project_);
    b->taskName = "B";
    b->taskNumber = 40;
    // The project takes over the new task. B gets level 2 because A already has a child; without
    // one there would be no such reason to indent it.
    project_->InsertTaskAfter(a, b);
    EXPECT_EQ(Sheet(), "ABC");
    EXPECT_EQ(NumberOrder(), "ACB") << "a new task goes at the end of the number list";
    EXPECT_EQ(Outline(project_->wbsOutline), "A1B2C2") << "behind a parent: its first child";
    // The task brought its own number, 40, and insertion raises the highest number to match.
    EXPECT_EQ(project_->highestTaskNumber, 40);
    Task* d = new Task(project_);
    d->taskName = "D";
    project_->InsertTaskBefore(a, d);
    EXPECT_EQ(Sheet(), "DABC");
    EXPECT_EQ(Outline(project_->wbsOutline), "D1A1B2C2");
    // Both insertions were made in one group, so a single undo removes B and D together.
    manager().Undo();
    EXPECT_EQ(Sheet(), "AC");
    EXPECT_EQ(NumberOrder(), "AC");
    EXPECT_EQ(Outline(project_->wbsOutline), "A1C2");
    EXPECT_EQ(project_->taskCount, 2);
    // The undone tasks are owned by the redo history and freed with it (the leak checker
    // would report them otherwise).
    manager().Clear();
}

TEST_F(ProjectRecordTest, NewTaskNumberWrapsToTheSmallestFreeNumber)
{
    // 32767 is the largest 16-bit number, so counting on from it is impossible. The search
    // restarts at the bottom: 1 and 3 are taken, which leaves 2.
    AddTask("A")->taskNumber = 32767;
    AddTask("B")->taskNumber = 1;
    AddTask("C")->taskNumber = 3;
    EXPECT_EQ(project_->NewTaskNumber(), 2);
    // The stored number follows the one just handed out, even though a task with 32767 still
    // exists.
    EXPECT_EQ(project_->highestTaskNumber, 2);
    Project empty;
    EXPECT_EQ(empty.NewTaskNumber(), 1);
    // Handing out a number does not reserve it; it counts as used once a task carries it.
    EXPECT_FALSE(empty.TaskNumberInUse(1));
}

TEST_F(ProjectRecordTest, RenumberFollowsTheCurrentOrder)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    project_->orderMode = WbsOrder;
    // Moves A behind C as a block of one node, making the outline B, C, A. Numbering from 10 in
    // steps of 5 then differs from the order in which the tasks were added.
    project_->wbsOutline.CutBlock(&a->wbsNode, &a->wbsNode, true, false);
    project_->wbsOutline.InsertAfter(&c->wbsNode, &a->wbsNode, true, false);
    // Marked as saved first, so that the loss of this state after renumbering can be seen.
    project_->SetSaved(true);
    project_->Renumber(10, 5);
    EXPECT_EQ(b->taskNumber, 10);
    EXPECT_EQ(c->taskNumber, 15);
    EXPECT_EQ(a->taskNumber, 20);
    EXPECT_EQ(project_->highestTaskNumber, 20);
    EXPECT_FALSE(project_->IsSaved());
    // B gets 32766, C gets 32767, and A would get 32768, which wraps to -32768.
    project_->Renumber(32766, 1);
    EXPECT_EQ(a->taskNumber, -32768) << "16-bit arithmetic";
}

TEST_F(ProjectRecordTest, BaselineRangeIsRecomputedOnlyWhenStale)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    AddTask("No baseline");
    // The range takes the earliest start from B (800) and the latest finish from A (5000). The
    // third task has no baseline and must not drag the start down to -1.
    a->baseStart = 1000;
    a->baseFinish = 5000;
    b->baseStart = 800;
    b->baseFinish = 3000;
    project_->UpdateBaselineRange();
    EXPECT_EQ(project_->baselineStart, -1) << "not marked stale";
    // Whoever changes baseline dates has to set this mark, because the update returns early
    // without it and clears it when done.
    project_->markFlags |= Project::kBaselineRangeStale;
    project_->UpdateBaselineRange();
    EXPECT_EQ(project_->baselineStart, 800);
    EXPECT_EQ(project_->baselineFinish, 5000);
    EXPECT_FALSE(project_->markFlags & Project::kBaselineRangeStale);
}

TEST_F(ProjectRecordTest, VisibleTaskCountOfCollapsedProjects)
{
    Project empty;
    EXPECT_EQ(empty.VisibleTaskCount(WbsOrder, false, false, true), 0);
    AddTask("A");
    AddTask("B");
    // A collapsed project is one row however many tasks it has, while an empty one has no row at
    // all.
    EXPECT_EQ(project_->VisibleTaskCount(WbsOrder, false, false, true), 1);
    EXPECT_EQ(project_->VisibleTaskCount(SheetOrder, false, false, false), 2);
    EXPECT_EQ(project_->VisibleTaskCount(7, false, false, false), 2) << "other modes: the task count";
}

// A link that would close a loop is refused for every relation type, and nothing changes.
TEST_F(ProjectRecordTest, LinksClosingALoopAreRefusedForEveryType)
{
    // The project is kept between passes, so each pass adds three fresh tasks behind the earlier
    // ones. The saved order therefore includes names from the previous passes.
    for (const int16_t type : {int16_t(FinishToStart), int16_t(StartToStart), int16_t(FinishToFinish)}) {
        Project& p = *project_;
        Task* a = AddTask("A");
        Task* b = AddTask("B");
        Task* c = AddTask("C");
        ASSERT_EQ(p.AddLink(a, b, type), 0);
        ASSERT_EQ(p.AddLink(b, c, type), 0);
        const std::string order = NumberOrder();
        // C already depends on A through B, so this link would close a loop and gives 2. A task
        // linked to itself gives the same code, while repeating an existing link gives 1.
        EXPECT_EQ(p.AddLink(c, a, type), 2) << "type " << type;
        EXPECT_EQ(p.AddLink(a, a, type), 2) << "type " << type;
        EXPECT_EQ(p.AddLink(a, b, type), 1) << "type " << type;
        EXPECT_EQ(a->FirstPredecessor(), nullptr);
        EXPECT_EQ(NumberOrder(), order);
        EXPECT_EQ(b->FirstPredecessor()->type, type);
        // The loop search marks tasks as it goes. A mark left behind, also after a refusal, could
        // mislead the next search.
        for (Task* t : {a, b, c})
            EXPECT_EQ(t->marks & 1, 0) << "no scratch mark left";
    }
}

TEST_F(ProjectRecordTest, LinkingBackwardsReordersTheNumberList)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    // A already stands before C, so the check returns 0 and moves nothing.
    EXPECT_EQ(project_->CheckLinkOrder(a, c), 0);
    EXPECT_EQ(NumberOrder(), "ABC") << "already in order";
    ASSERT_EQ(project_->AddLink(c, a, FinishToStart), 0);
    EXPECT_EQ(NumberOrder().find('C') < NumberOrder().find('A'), true);
    (void)b;
}

// Linking backwards moves the smaller group: the tasks leading to the predecessor in front of
// the successor, or the others behind the predecessor.
TEST_F(ProjectRecordTest, LinkOrderMovesTheSmallerGroup)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    Task* d = AddTask("D");
    // The predecessor D stands last with nothing leading to it, so moving D alone is cheaper than
    // moving A, B and C: "ABCD" becomes "DABC".
    ASSERT_EQ(project_->AddLink(d, a, FinishToStart), 0);
    EXPECT_EQ(NumberOrder(), "DABC") << "only the predecessor moves, in front of the successor";
    ASSERT_EQ(project_->AddLink(c, b, FinishToStart), 0);
    EXPECT_EQ(NumberOrder(), "DACB") << "the successor right before it moves behind it";
    ASSERT_TRUE(manager().OpenGroup("Link", 0));
    // C leads to B, so the link B -> D needs both C and B before D; D still leads to A.
    ASSERT_EQ(project_->AddLink(b, d, FinishToStart), 0);
    // Each check fixes one neighbouring pair, and together they allow a single order, "CBDA".
    const std::string order = NumberOrder();
    EXPECT_LT(order.find('C'), order.find('B'));
    EXPECT_LT(order.find('B'), order.find('D'));
    EXPECT_LT(order.find('D'), order.find('A'));
    manager().Undo();
    // The reordering belongs to the undo group of the link, so undo restores the list order too.
    EXPECT_EQ(NumberOrder(), "DACB");
    for (Task* t : {a, b, c, d})
        EXPECT_EQ(t->marks & 1, 0);
}

TEST_F(ProjectRecordTest, OutlinesSortByTheProjectsKeys)
{
    Task* c = AddTask("Cable");
    Task* a = AddTask("Anchor");
    Task* b = AddTask("Beam");
    Task* z = AddTask("Zinc");
    project_->wbsOutline.Indent(&z->wbsNode);  // under Beam
    // Fills every key, so no default key on another field can affect the result.
    for (SortKey& key : project_->sortKeys)
        key = SortKey{4, 1};  // Task Name, ascending
    project_->wbsOutline.Sort();
    // Sorting works among siblings: Zinc stays under Beam although its name comes last.
    EXPECT_EQ(Outline(project_->wbsOutline), "Anchor1Beam1Zinc2Cable1");
    project_->sortKeys[0].ascending = 0;
    project_->obsOutline.Sort();
    // Zinc was indented in the WBS outline only, so here it is a level 1 task and leads the
    // descending order.
    EXPECT_EQ(Outline(project_->obsOutline), "Zinc1Cable1Beam1Anchor1");
    (void)a;
    (void)b;
    (void)c;
}

// The current task filter decides which tasks are rows of the sheet order and the outlines.
TEST_F(ProjectRecordTest, FilteredRowsOfEachOrder)
{
    // The address only serves as a non-null filter and is never read through. It is static because
    // lambdas without captures, as used here, cannot reach an ordinary local.
    static int marker;
    FilterServices& filters = GetFilterServices();
    // The services are shared by the whole program and must be put back at the end. Keep the
    // checks in between non-fatal, since a fatal one would leave before that.
    const FilterServices saved = filters;
    filters.currentTaskFilter = []() { return reinterpret_cast<Filter*>(&marker); };
    filters.matches = [](Filter*, DataRecord* record) { return static_cast<Task*>(record)->taskName.Text()[0] == 'A'; };
    Task* b = AddTask("Beam");
    Task* a1 = AddTask("Anchor");
    AddTask("Cable");
    Task* a2 = AddTask("Arch");
    project_->wbsOutline.Indent(&a1->wbsNode);  // under Beam
    EXPECT_EQ(project_->VisibleTaskCount(SheetOrder, false, false, false), 2);
    // Rows count from 0 over matching tasks only: Anchor is row 0 and Arch row 1, with Beam and
    // Cable skipped.
    EXPECT_EQ(project_->NthTaskInOrder(1, SheetOrder, false, false, -1, nullptr), a2);
    EXPECT_EQ(project_->NthTaskInOrder(1, SheetOrder, false, false, 1, a2), a2) << "walk from the hint";
    // The hint says that Arch is row 1. No matching task follows it, so row 2 does not exist and
    // the result is null.
    EXPECT_EQ(project_->NthTaskInOrder(2, SheetOrder, false, false, 1, a2), nullptr);
    EXPECT_EQ(project_->VisibleIndexOf(a2, SheetOrder, false, false, false), 1);
    // The rows are Beam, Anchor and Arch. Cable neither matches nor has a matching child.
    EXPECT_EQ(project_->VisibleTaskCount(WbsOrder, true, false, false), 3) << "Beam shows for its child";
    EXPECT_EQ(project_->NthTaskInOrder(0, WbsOrder, true, false, -1, nullptr), b);
    EXPECT_EQ(project_->VisibleIndexOf(b, WbsOrder, false, false, true), 0) << "a collapsed project is one row";
    filters = saved;
}

TEST_F(ProjectRecordTest, LagRunsOnTheLinksOwnCalendar)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
    Link* link = b->FirstPredecessor();
    const DateTime mondayFour = MakeDateTime(2026, 1, 5, 16, 0);
    link->lag = 120;
    // The lag counts working time, so 120 minutes from Monday 16:00 run past the night and end on
    // Tuesday at 09:00.
    EXPECT_EQ(link->ApplyLag(mondayFour), MakeDateTime(2026, 1, 6, 9, 0)) << "the predecessor's calendar";
    Calendar allDay("All day");
    allDay.MakeAllPeriod();
    link->calendar = &allDay;
    EXPECT_EQ(link->ApplyLag(mondayFour), MakeDateTime(2026, 1, 5, 18, 0)) << "the link's calendar";
    link->lag = -120;
    EXPECT_EQ(link->ApplyLag(mondayFour), MakeDateTime(2026, 1, 5, 14, 0)) << "a lead";
    // Without its own calendar the link falls back to the predecessor's, and the lead exactly
    // reverses the first case. It also drops the pointer to the local calendar before that goes
    // away.
    link->calendar = nullptr;
    EXPECT_EQ(link->ApplyLag(MakeDateTime(2026, 1, 6, 9, 0)), mondayFour);
}

// The sort keys compare each field by its type: durations and dates by value, where their
// texts would order "10 days" before "2 days" and a later month before an earlier one.
TEST_F(ProjectRecordTest, SortKeysCompareFieldsByTheirType)
{
    const DateTime day = 1440;
    struct Row {
        const char* name;
        int32_t minutes;
        DateTime startOffset;
    };
    // At 480 minutes a day the durations are 10, 2, 1 and 3 days. The starts fall 9, 40, 31 and 0
    // days after 5 January, so the two fields give different orders and a mix-up would show.
    const Row rows[] = {{"Ten", 4800, 9 * day}, {"Two", 960, 40 * day}, {"One", 480, 31 * day}, {"Three", 1440, 0}};
    for (const Row& row : rows) {
        Task* task = AddTask(row.name, row.minutes);
        task->schedStart = project_->startDate + row.startOffset;
    }
    // Field numbers are looked up by name, and any task will do because they share one field list.
    Task& any = *project_->firstSheet;
    const int16_t duration = FindFieldByName(any, "Duration");
    const int16_t start = FindFieldByName(any, "Sched Start");
    ASSERT_GE(duration, 0);
    ASSERT_GE(start, 0);
    struct Case {
        int16_t field;
        uint8_t ascending;
        const char* order;
    };
    const Case cases[] = {
        {duration, 1, "One1Two1Three1Ten1"},
        {duration, 0, "Ten1Three1Two1One1"},
        {start, 1, "Three1Ten1One1Two1"},
        {start, 0, "Two1One1Ten1Three1"},
    };
    for (const Case& c : cases) {
        for (SortKey& key : project_->sortKeys)
            key = SortKey{c.field, c.ascending};
        project_->obsOutline.Sort();
        EXPECT_EQ(Outline(project_->obsOutline), c.order) << "field " << c.field << " ascending " << int(c.ascending);
    }
    // Equal on the first key: the second decides.
    project_->sortKeys[0] = SortKey{start, 1};
    // Equal starts make the first key a tie for every pair. The second key then compares durations
    // in descending order, and 4800 comes before 1440.
    for (Task* t = project_->firstSheet; t; t = t->nextInSheet)
        t->schedStart = project_->startDate;
    project_->sortKeys[1] = SortKey{duration, 0};
    EXPECT_LT(project_->CompareSortKeys(project_->firstSheet, project_->lastSheet), 0) << "Ten before Three";
    EXPECT_GT(project_->CompareSortKeys(project_->lastSheet, project_->firstSheet), 0);
    // A task compared with itself ties on every key, which must give 0 for the sort to be
    // consistent.
    EXPECT_EQ(project_->CompareSortKeys(project_->firstSheet, project_->firstSheet), 0);
}

// Inserting schedules the project at once; appending only marks it unless asked to schedule.
TEST_F(ProjectRecordTest, InsertingATaskSchedulesTheProject)
{
    Task* a = AddTask("A", 480);
    // Clears the mark left by adding A, so that NeedsSchedule reports on the insertions below.
    project_->Schedule();
    ASSERT_FALSE(project_->NeedsSchedule());
    struct Case {
        const char* name;
        int how;  // 0 insert after, 1 insert before, 2 append and schedule, 3 append only
        bool scheduled;
    };
    const Case cases[] = {{"After", 0, true}, {"Before", 1, true}, {"Appended", 2, true}, {"Marked", 3, false}};
    for (const Case& c : cases) {
        Task* task = new Task(project_);
        task->taskName = c.name;
        task->ownAssignment.SetTotalMinutes(960);
        // Dates of -1 show later whether a schedule really ran, because it has to replace them.
        task->schedStart = task->schedFinish = -1;
        switch (c.how) {
        case 0:
            EXPECT_TRUE(project_->InsertTaskAfter(a, task));
            break;
        case 1:
            EXPECT_TRUE(project_->InsertTaskBefore(a, task));
            break;
        case 2:
            project_->AppendTask(task, true);
            break;
        default:
            project_->AppendTask(task, false);
            break;
        }
        EXPECT_EQ(project_->NeedsSchedule(), !c.scheduled) << c.name;
        if (c.scheduled) {
            EXPECT_EQ(task->schedStart, project_->startDate) << c.name;
            // The finish is the start plus 960 working minutes on the calendar, so nights are not
            // counted.
            EXPECT_EQ(task->schedFinish, calendar().AddWorkingMinutes(project_->startDate, 960, false)) << c.name;
        }
        // Needed after the append that only marks the project, and harmless after the others; each
        // pass starts with a clean mark.
        project_->Schedule();
    }
    EXPECT_EQ(Sheet(), "BeforeAAfterAppendedMarked");
    // Adding a task also makes it the active one, here the last one appended.
    EXPECT_EQ(project_->activeTask, project_->lastSheet);
    EXPECT_FALSE(project_->InsertTaskAfter(a, nullptr));
}

// Proj# is the place in the open-project list; Proj ID is unique among the open projects.
TEST_F(ProjectRecordTest, ProjectNumberAndUniqueProjectId)
{
    auto* second = new Project();
    OpenProjects()->Add(second);
    EXPECT_EQ(Text(*project_, 0), "1");
    EXPECT_EQ(Text(*second, 0), "2");
    EXPECT_TRUE(project_->IsFieldReadOnly(0));
    ASSERT_EQ(project_->SetFieldText(1, "HARBOUR", FieldTextMode::Silent), 0);
    // The refused call leaves the second project's own ID in place instead of altering the text to
    // make it unique.
    EXPECT_NE(second->SetFieldText(1, "HARBOUR", FieldTextMode::Silent), 0) << "taken by the first project";
    EXPECT_STRNE(second->projectId.Text(), "HARBOUR");
    EXPECT_EQ(second->SetFieldText(1, "QUAY", FieldTextMode::Silent), 0);
    EXPECT_STREQ(second->projectId.Text(), "QUAY");
    // The number is worked out from the list position at each read, so the second project becomes
    // 1 as soon as the first leaves.
    OpenProjects()->UnlinkWithoutUndo(project_);
    EXPECT_EQ(Text(*second, 0), "1");
    OpenProjects()->UnlinkWithoutUndo(second);
    // Puts the fixture's project back in the list. The second one was unlinked without an undo
    // record, so nothing else owns it and the test deletes it.
    OpenProjects()->Add(project_);
    delete second;
}

}  // namespace
