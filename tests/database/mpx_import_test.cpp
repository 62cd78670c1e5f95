// The MPX import on files written by the tests: the project header and calendars, resources,
// tasks with their outline, links, constraints and assignments, the finishing pass, and the
// messages of damaged files with what stays of the open projects and resources.
#include "calendar/date_time.h"
#include "mpx_fixture.h"
#include "model/task_fields.h"
#include "resource/distribution_settings.h"
#include "resource/resource_fields.h"
#include "resource/task_assignments.h"
#include "resource/value_kind.h"

#include <algorithm>

namespace {

using mpxtest::MpxFixture;
using mpxtest::StandardCalendarLines;

// Takes the first list by value, so the caller's list stays as it was, and appends the second
// behind it. Nested calls put a file together in record order: header, calendars, then the body.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A bridge: a summary with two children, a task after the summary, two resources.
std::vector<std::string> BridgeFile()
{
    // Record order carries meaning: a 75 or 71 record belongs to the task record before it. Both
    // 75 records and the note therefore go to Weld, the third task, and Inspect has neither.
    return Join(Join({"MPX,Corvelle,4.0", "10,$,0,2,\",\",."}, StandardCalendarLines()),
                {
                    "30,Bridge,Acme,Pat Lee,Standard,01/02/95 08:00,01/31/95",
                    "40,ID,Name,Standard Rate,Cost Per Use,Unique ID",
                    "50,1,Welder,$40.00/h,0,R1",
                    "50,2,Steel,0,25,R2",
                    "60,ID,Name,Duration,Outline Level,Predecessors,Unique ID",
                    "70,1,Build,1d,1,,T1",
                    "70,2,Frame,4d,2,,T2",
                    "70,3,Weld,3d,2,2,T3",
                    "75,1,1,24h,0,0,0,0,0,0,,,0d,",
                    "75,2,5,0,0,0,0,0,0,0,,,0d,",
                    "71,\"Weld the\x7F"
                    "frame\"",
                    "70,4,Inspect,1d,1,1,T4",
                    "0,the end",
                });
}

// Follows one well-formed file through the whole import: the project header, the outline, the
// links made for the summary, and the dates of the schedule. The other tests that use BridgeFile
// look at its resources and at a repeated import.
TEST_F(MpxFixture, ABridgeOpensAsANewActiveProject)
{
    Project* p = Import(WriteFile("bridge.mpx", BridgeFile()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(state_, MpxState::Ok);
    // The message after << is evaluated only when the check fails, so front() is reached only with
    // at least one message in the list.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(Projects().active, p);
    EXPECT_EQ(Projects().Count(), projectsBefore_ + 1);

    EXPECT_STREQ(p->projectName.Text(), "Bridge");
    EXPECT_STREQ(p->manager.Text(), "Pat Lee");
    ASSERT_NE(p->calendar, nullptr);
    EXPECT_STREQ(p->calendar->Name(), "Standard");
    EXPECT_EQ(p->startDate, MakeDateTime(1995, 1, 2, 8, 0));
    EXPECT_NE(p->projectFlags & Project::kCpmTerminator, 0);

    EXPECT_EQ(TaskNames(*p), (std::vector<std::string>{"Build", "Frame", "Weld", "Inspect"}));
    const std::vector<Task*> t = SheetTasks(*p);
    EXPECT_EQ(p->taskCount, 4);
    // The first task of the sheet becomes the active one, so an opened project starts with its
    // cursor on Build.
    EXPECT_EQ(p->activeTask, t[0]);
    std::vector<int16_t> levels;
    for (Task* task : t)
        levels.push_back(task->OutlineLevel(1));
    EXPECT_EQ(levels, (std::vector<int16_t>{1, 2, 2, 1}));
    // The Unique ID column of the file ends up in taskId.
    EXPECT_STREQ(t[2]->taskId.Text(), "T3");
    // The byte 0x7F inside the quoted note stands for a line break and is read as CR LF. In
    // BridgeFile the literal is split after \x7F because the f of "frame" is a hex digit and would
    // otherwise become part of the escape.
    EXPECT_STREQ(t[2]->notes.Text(), "Weld the\r\nframe");

    // The summary takes its children by SS links; the task after the summary follows the
    // child that leads to no other child.
    EXPECT_TRUE(t[0]->Is(TaskOption::Alap));
    // The summary is a bar-less, as-late-as-possible task tied to its children by links, so its
    // options are as much a part of the outline as its level.
    EXPECT_NE(t[0]->displayOptions & TaskDisplay::HideGanttBar, 0);
    // Predecessors gives "number:type" for each link, where 0 is finish-to-start and 1 is
    // start-to-start. Frame lists no predecessor in the file, so its only link is the one from the
    // summary.
    EXPECT_EQ(Predecessors(*t[1]), (std::vector<std::string>{"1:1"}));
    // "2:0" is the predecessor 2 of the file, without a type and so finish-to-start; "1:1" is the
    // link from the summary.
    EXPECT_EQ(Predecessors(*t[2]), (std::vector<std::string>{"2:0", "1:1"}));
    // The file names only task 1 for Inspect. Since 1 is a summary, a link from Weld is added, the
    // child with no successor among the children. Frame leads to Weld, so there is no "2:0".
    EXPECT_EQ(Predecessors(*t[3]), (std::vector<std::string>{"1:0", "3:0"}));
    // The scratch texts are empty again.
    for (Task* task : t)
        for (int i = 2; i < 5; ++i)
            EXPECT_STREQ(task->texts[i].Text(), "") << task->taskName.Text();

    // Scheduled: Frame from the start, Weld after Frame, Inspect after Weld.
    EXPECT_EQ(t[1]->schedStart, MakeDateTime(1995, 1, 2, 8, 0));
    // 2 January 1995 is a Monday, so four working days from 08:00 end on Thursday the 5th at
    // 17:00.
    EXPECT_EQ(t[1]->schedFinish, MakeDateTime(1995, 1, 5, 17, 0));
    // The comparison allows both forms of the same moment in working time: the finish at 17:00 on
    // the 5th or the next working morning, the 6th at 08:00.
    EXPECT_GE(t[2]->schedStart, t[1]->schedFinish);
    // Three days after Frame are Friday the 6th, Monday the 9th and Tuesday the 10th; the weekend
    // between them is not worked.
    EXPECT_EQ(t[2]->schedFinish, MakeDateTime(1995, 1, 10, 17, 0));
    EXPECT_GE(t[3]->schedStart, t[2]->schedFinish);
    EXPECT_GT(t[3]->schedFinish, t[2]->schedFinish);
}

TEST_F(MpxFixture, TheSameFileOpensTwiceAsTwoProjects)
{
    // The file is written once and imported twice without clearing the resource table, so the
    // second run meets the resources that the first one left.
    const std::string path = WriteFile("bridge.mpx", BridgeFile());
    Project* first = Import(path);
    Project* second = Import(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(state_, MpxState::Ok);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(TaskNames(*second), TaskNames(*first));
    // Opening a project makes it the active one even when another was active before.
    EXPECT_EQ(Projects().active, second);
    // The second run finds the resources by their Res# and updates them; its assignments
    // name them by the file's IDs.
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Welder", "Steel"}));
    // Index 2 is Weld. The check goes through the second project's own task, so it fails if the
    // assignments of the second run were dropped or put on the first project.
    EXPECT_NE(AssignmentList(*SheetTasks(*second)[2]).FindByResource(Table().FirstInList()), nullptr);
}

// A file made by hand often ends without a line break after its last record: that record is
// read like the others, not dropped without a word.
TEST_F(MpxFixture, ALastRecordWithoutALineBreakIsRead)
{
    // The record that ends the file is a task, so losing it would show up as a missing name and
    // not just as a missing detail.
    const std::vector<std::string> lines = Join(Join({"MPX,Corvelle,4.0", "10,$,0,2,\",\",."}, StandardCalendarLines()),
                                                {"30,Survey", "60,ID,Name,Duration,Unique ID", "70,1,Stake out,1d,T1",
                                                 "70,2,Level,2d,T2"});
    std::string contents;
    // The break is written between records and not after the last. Testing i + 1 < size() also
    // avoids the unsigned wrap of size() - 1 on an empty list.
    for (std::size_t i = 0; i < lines.size(); ++i)
        contents += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    // The contents are built by hand and go straight to the directory helper, which takes one
    // text, so the missing last line break is under the control of this test.
    Project* p = Import(dir_.Write("survey.mpx", contents));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(state_, MpxState::Ok);
    EXPECT_EQ(TaskNames(*p), (std::vector<std::string>{"Stake out", "Level"}));
}

TEST_F(MpxFixture, ResourcesAndAssignmentsOfTheBridge)
{
    Project* p = Import(WriteFile("bridge.mpx", BridgeFile()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Welder", "Steel"}));
    // The table keeps the order of the file: Welder was added first, and Steel follows it in the
    // list.
    Resource* welder = Table().FirstInList();
    Resource* steel = welder->NextInList();
    EXPECT_EQ(welder->number, 1);
    EXPECT_STREQ(welder->resId.Text(), "R1");
    // The file says $40.00/h. The currency sign and the empty decimals are gone when the field is
    // shown, so the expected text is "40/h".
    EXPECT_EQ(Shown(*welder, ResourceField::Cost), "40/h");
    EXPECT_EQ(welder->type, 'L');
    // A cost per use without rates makes a material resource priced per use.
    EXPECT_EQ(steel->type, 'M');
    EXPECT_EQ(Shown(*steel, ResourceField::Cost), "25/*");
    EXPECT_FALSE(steel->IsMarked()) << "the marks are cleared after the import";
    EXPECT_FALSE(Table().IsSaved()) << "the table counts as changed";

    Task* weld = SheetTasks(*p)[2];
    AssignmentList list(*weld);
    Assignment* welding = list.FindByResource(welder);
    Assignment* material = list.FindByResource(steel);
    ASSERT_NE(welding, nullptr);
    ASSERT_NE(material, nullptr);
    // The way an assignment is spread depends on its resource: the welder's 24h of work are
    // uniform over the task, while the 5 units of steel are one fixed amount.
    EXPECT_EQ(welding->unitsMode, UnitsMode::Uniform);
    EXPECT_EQ(material->unitsMode, UnitsMode::Effort);
    EXPECT_DOUBLE_EQ(material->fixedAmount, 5.0);
}

// A file without any record after the header is not an error. It holds both for no bytes at all
// and for a header that lacks its line break.
TEST_F(MpxFixture, AnEmptyFileGivesAnEmptyProjectWithoutAMessage)
{
    for (const char* contents : {"", "MPX,one line"}) {
        Project* p = Import(dir_.Write("empty.mpx", contents));
        ASSERT_NE(p, nullptr);
        // A null firstSheet is how a project without tasks looks, so code that walks the sheet
        // must expect it.
        EXPECT_EQ(p->firstSheet, nullptr);
        EXPECT_TRUE(messages_.empty());
    }
}

// Each case holds one damaged record. The import shows one message with the number of the bad
// line, stops there, and leaves the project open with the tasks read so far.
TEST_F(MpxFixture, DamagedFilesStopWithTheirMessageAndKeepWhatWasRead)
{
    struct Case {
        std::vector<std::string> body;  // after the header line
        const char* message;
        // The names left in the project. A task whose own record fails partway can still be among
        // them: in "70,One,2dx" the name is stored before the duration is refused, so One stays,
        // while Two on the next line is not read.
        std::vector<std::string> tasks;
    };
    const std::string taskDefinition = "60,Name,Duration";
    // The cases run in turn on one calendar library: this one comes before any makes "Standard".
    const Case cases[] = {
        // Resource calendar hours without a record 55 copy "Standard", which this file lacks.
        {{"40,Name,ID", "50,Ann,1", "56,2,08:00,10:00"}, "Reference to an undefined Base Calendar on Line 4.", {}},
        {{"25,2,08:00,12:00"}, "Record out of order on Line 2.", {}},
        {{taskDefinition, "70,One,1d", "75,9,1,8h"}, "Invalid Resource ID on Line 4.", {"One"}},
        {{"60,Name", "70,\"One\"x", "70,Two"}, "Bad Format on Line 3.", {"One"}},
        {{"20,Lazy,0,0,0,0,0,0,0", taskDefinition, "70,One,1d"}, "Invalid workdays on Line 2.", {}},
        // A duration or date that cannot be read is an input error of its line.
        {{taskDefinition, "70,One,2dx", "70,Two,1d"}, "Invalid Duration on Line 3.", {"One"}},
        {{taskDefinition, "70,One,2 fortnights"}, "Invalid Duration on Line 3.", {"One"}},
        {{"60,Name,Planned Start", "70,One,13/13/95", "70,Two"}, "Invalid Date on Line 3.", {"One"}},
        {{"30,P,,,Standard,Someday"}, "Invalid Date on Line 2.", {}},
        // Dates past the end of the time axis (16 March 2079), however many digits their year has.
        {{"30,P,,,Standard,01/02/86595 08:00"}, "Invalid Date on Line 2.", {}},
        {{"60,Name,Planned Start", "70,One,12/31/2099", "70,Two"}, "Invalid Date on Line 3.", {"One"}},
        {{"60,Name,Planned Start", "70,One,03/16/79 08:00", "70,Two"}, "Invalid Date on Line 3.", {"One"}},
        {{taskDefinition, "70,One,1d", "x7,junk", "70,Two,1d"}, "Illegal Record Number on Line 4.", {"One"}},
        {{"71,orphan notes"}, "Record out of order on Line 2.", {}},
        {{"25,9,08:00,12:00"}, "Record out of order on Line 2.", {}},
        {{"20,Standard", "25,9,08:00,12:00"}, "Invalid workranges on Line 3.", {}},
        {{"20,Standard", "25,2,12:00,08:00"}, "Invalid workranges on Line 3.", {}},
        {{"40,Name,ID", "50,Ann,1", "55,Nowhere"}, "Reference to an undefined Base Calendar on Line 4.", {}},
        {{"57,01/03/95,01/03/95,0"}, "Record out of order on Line 2.", {}},
        {{"20,Standard", "26,01/09/95,01/03/95,0"}, "Invalid workranges on Line 3.", {}},
    };
    // Gives each case a file name of its own: bad0.mpx, bad1.mpx and so on.
    int n = 0;
    for (const Case& c : cases) {
        messages_.clear();
        Project* p = Import(WriteFile("bad" + std::to_string(n++) + ".mpx", Join({"MPX,x"}, c.body)));
        ASSERT_NE(p, nullptr) << c.message;
        // Exactly one message shows that reading ended at the damaged record and that nothing
        // behind it was reported as a further error. The assertion also guards the access to
        // messages_[0].
        ASSERT_EQ(messages_.size(), 1u) << c.message;
        EXPECT_EQ(messages_[0], c.message);
        EXPECT_EQ(TaskNames(*p), c.tasks) << c.message;
        // A project cut short by an error is still the active one, so the user sees what was read.
        EXPECT_EQ(Projects().active, p);
    }
}

// A failing import must leave alone what it did not make: a project and a resource are put in
// place first and checked again after the error.
TEST_F(MpxFixture, WhatWasOpenBeforeStaysAsItWas)
{
    Project* before = new Project();
    Projects().Add(before);
    Task* kept = new Task(before);
    kept->taskNumber = 1;
    before->AppendTask(kept);
    kept->taskName = "Kept";
    Resource* ann = new Resource();
    ann->name = "Ann";
    ann->number = 1;
    ann->resId = "ANN";
    Table().Append(ann);
    projectsBefore_ = Projects().Count() - 1;  // the fixture frees the project added here too

    Project* p = Import(WriteFile("bad.mpx", {"MPX,x", "60,Name", "70,Draft", "75,7,1,8h", "70,Never"}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(messages_, (std::vector<std::string>{"Invalid Resource ID on Line 4."}));
    EXPECT_EQ(Projects().first, before);
    // The new project is linked in behind those already open; the first project of the list does
    // not change.
    EXPECT_EQ(before->next, p);
    EXPECT_EQ(TaskNames(*before), (std::vector<std::string>{"Kept"}));
    // The file defines no resources, and the failing assignment must not create one in the shared
    // table either.
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Ann"}));
    EXPECT_STREQ(ann->resId.Text(), "ANN");
    EXPECT_EQ(TaskNames(*p), (std::vector<std::string>{"Draft"}));
}

// A file that cannot be opened is a failure: the file kind hears of it,
// the message is shown, and no empty project is left open; the active project stays active.
TEST_F(MpxFixture, AFileThatCannotBeReadReportsFailureAndLeavesNoProject)
{
    Project* before = new Project();
    Projects().Add(before);
    // The active project is set by hand so that the checks below have a known value that a failed
    // import could disturb.
    Projects().active = before;
    const int32_t count = Projects().Count();
    // Two ways for opening to fail: a path where nothing exists, and a path that exists but is a
    // directory. Both must give the same message.
    const struct {
        const char* what;
        std::string path;
        const char* message;
    } cases[] = {{"a missing file", dir_ / "missing.mpx", "Problems opening file."},
                 {"a directory", dir_.Path().string(), "Problems opening file."}};
    for (const auto& c : cases) {
        messages_.clear();
        // Calls the import entry directly instead of the fixture's Import, because here the true
        // or false result itself is what matters.
        EXPECT_FALSE(ImportMpxFile(c.path.c_str())) << c.what;
        EXPECT_EQ(messages_, (std::vector<std::string>{c.message})) << c.what;
        EXPECT_EQ(Projects().Count(), count) << c.what;
        EXPECT_EQ(Projects().active, before) << c.what;
    }
    // The counterpart with a readable file: the same function returns true, shows nothing and adds
    // one project. Without it, an import that always failed would pass the loop above.
    messages_.clear();
    EXPECT_TRUE(ImportMpxFile(WriteFile("fine.mpx", {"MPX,x", "60,Name", "70,Draft"}).c_str()));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Projects().Count(), count + 1);
}

TEST_F(MpxFixture, AnSfPredecessorBecomesSsWithItsLag)
{
    // The file is separated by semicolons throughout, starting with the header, and the
    // predecessor list inside the quotes uses the same character between its entries.
    Project* p = Import(WriteFile("sf.mpx", Join(Join({"MPX;x"}, {"20;Standard;0;1;1;1;1;1;0"}),
                                                 {"30;P;;;Standard;01/02/95", "60;Name;Duration;Predecessors",
                                                  "70;A;2d;", "70;B;2d;", "70;C;1d;\"2SF+2d;1FF-1d\""})));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    // The replacement is told to the user since the schedule can differ from what the file meant;
    // the import goes on after it.
    EXPECT_EQ(messages_[0], "SF Predecessor relations were found.  SS relations have been substituted.");
    Task* c = SheetTasks(*p)[2];
    Link* fromB = LinkFrom(*c, 2);
    Link* fromA = LinkFrom(*c, 1);
    ASSERT_NE(fromB, nullptr);
    ASSERT_NE(fromA, nullptr);
    EXPECT_EQ(fromB->type, StartToStart);
    // The lag survives the change of type. It is kept in working minutes: 2d at 480 minutes a day
    // is 960.
    EXPECT_EQ(fromB->lag, 2 * 480);
    EXPECT_EQ(fromA->type, FinishToFinish);
    // A lead is a negative lag, so -1d becomes -480.
    EXPECT_EQ(fromA->lag, -480);
}

// A link can be written at both of its ends. Taking both would double it, so the Successors column
// counts only in a file without a Predecessors column.
TEST_F(MpxFixture, SuccessorsLinkOnlyWhenNoPredecessorsAreListed)
{
    struct Case {
        const char* definition;
        const char* task1;
        const char* task2;
        // The links expected at B. In the first case the Predecessors column is there but empty,
        // and A's successor 2 is still ignored. In the second only B's own "1SS" counts, giving
        // "1:1" and no extra "1:0". In the third the successor makes the link "1:0".
        std::vector<std::string> secondsPredecessors;
    };
    const Case cases[] = {
        {"60,Name,Predecessors,Successors", "70,A,,2", "70,B,,", {}},
        {"60,Name,Successors,Predecessors", "70,A,2,", "70,B,,1SS", {"1:1"}},
        {"60,Name,Successors", "70,A,2", "70,B,", {"1:0"}},
    };
    for (const Case& c : cases) {
        Project* p = Import(WriteFile("s.mpx", {"MPX,x", c.definition, c.task1, c.task2}));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Predecessors(*SheetTasks(*p)[1]), c.secondsPredecessors) << c.definition;
    }
}

TEST_F(MpxFixture, OutlineLevelsIndentOneLevelAtATime)
{
    // Deep asks for level 3 right after Top at level 1. Its first indent puts it under Top at
    // level 2, and the second has no task at level 2 above it to go under. Deeper asks for 3 as
    // well and gets it, since Deep now stands at level 2.
    Project* p = Import(
        WriteFile("o.mpx", {"MPX,x", "60,Name,Outline Level", "70,Top,1", "70,Deep,3", "70,Deeper,3", "70,Back,1"}));
    ASSERT_NE(p, nullptr);
    std::vector<int16_t> levels;
    for (Task* task : SheetTasks(*p))
        levels.push_back(task->OutlineLevel(1));
    // A level cannot be skipped: the first indent finds its parent, the second none.
    EXPECT_EQ(levels, (std::vector<int16_t>{1, 2, 3, 1}));
    EXPECT_TRUE(messages_.empty());
}

// The type and the date are two columns that mean something only together, and either may come
// first. A constraint must therefore wait until both are known before it is applied.
TEST_F(MpxFixture, ConstraintsPairTypeAndDateInEitherOrder)
{
    // Project start 02 Jan 1995.
    const std::vector<std::string> head = {"MPX,x", "30,P,,,Standard,01/02/95", "20,Standard,0,1,1,1,1,1,0"};
    struct Case {
        const char* definition;
        const char* task;
        // Each kind of constraint sets a field of its own, and -1 means that no date is set. Must
        // Finish On gives requiredDate.
        DateTime required;
        // Set by Must Start On, but only from the project start on: 10 January 1995 is kept, while
        // 1 December 1994 lies before 2 January 1995 and leaves the field at -1.
        DateTime actualStart;
        // Set by a start-no-earlier-than constraint. That case writes the type in lower case, so
        // the names are matched without regard to case.
        DateTime dependency;
        // As Late As Possible needs no date, and one that is given has no effect. A date without
        // any type, as in the last case, changes nothing at all.
        bool alap;
    };
    const DateTime jan10 = MakeDateTime(1995, 1, 10);
    const Case cases[] = {
        {"60,Name,Constraint Type,Constraint Date", "70,A,Must Finish On,01/10/95", jan10, -1, -1, false},
        {"60,Name,Constraint Date,Constraint Type", "70,A,01/10/95,start no earlier than", -1, -1, jan10, false},
        {"60,Name,Constraint Type,Constraint Date", "70,A,Must Start On,01/10/95", -1, jan10, -1, false},
        {"60,Name,Constraint Type,Constraint Date", "70,A,Must Start On,12/01/94", -1, -1, -1, false},
        {"60,Name,Constraint Type,Constraint Date", "70,A,As Late As Possible,12/01/94", -1, -1, -1, true},
        {"60,Name,Constraint Type", "70,A,As Late As Possible", -1, -1, -1, true},
        {"60,Name,Constraint Date", "70,A,01/10/95", -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        Project* p = Import(WriteFile("c.mpx", Join(head, {c.definition, c.task})));
        ASSERT_NE(p, nullptr);
        // Every case has a single task, so the first one on the sheet is the one under test.
        Task* a = p->firstSheet;
        ASSERT_NE(a, nullptr) << c.task;
        EXPECT_EQ(a->requiredDate, c.required) << c.task;
        EXPECT_EQ(a->enteredActualStart, c.actualStart) << c.task;
        EXPECT_EQ(a->dependencyDate, c.dependency) << c.task;
        EXPECT_EQ(a->Is(TaskOption::Alap), c.alap) << c.task;
    }
}

TEST_F(MpxFixture, PercentCompleteOfZeroLeavesProgressAlone)
{
    Project* p = Import(WriteFile("pc.mpx", Join({"MPX,x", "30,P,,,Standard,01/02/95"},
                                                 Join(StandardCalendarLines(), {"60,Name,Duration,% Complete",
                                                                                "70,Half,4d,50%", "70,None,4d,0%"}))));
    ASSERT_NE(p, nullptr);
    const std::vector<Task*> t = SheetTasks(*p);
    EXPECT_NEAR(t[0]->PercentComplete(), 0.5, 1e-6);
    // Compared exactly, unlike the 50% above: 0% must not touch the progress, so no rounding can
    // come in.
    EXPECT_EQ(t[1]->PercentComplete(), 0.0);
    // texts[3] is among the texts the import borrows as scratch space, and it must be empty once
    // the import is done.
    EXPECT_STREQ(t[0]->texts[3].Text(), "");
}

// The file's ID is only a number within the file. A resource already in the table is recognised by
// its Unique ID, and then takes the name and rate from the file.
TEST_F(MpxFixture, ResourcesMatchTheTableByUniqueId)
{
    Resource* ann = new Resource();
    ann->name = "Ann";
    // Deliberately different from the ID 1 that the file gives Ann, so a match by number cannot
    // pass for a match by Unique ID.
    ann->number = 7;
    ann->resId = "U-ANN";
    Table().Append(ann);
    Project* p = Import(WriteFile("m.mpx", {"MPX,x", "40,ID,Unique ID,Name,Standard Rate", "50,1,U-ANN,Ann Smith,$30/h",
                                            "50,2,U-NEW,Newcomer,$10/h", "60,Name,Duration", "70,Work,2d",
                                            "75,1,1,16h,0,0,0,0,0,0,,,0d,U-ANN"}));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // Two names and not three: Ann Smith is the old entry renamed, and only Newcomer was added.
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Ann Smith", "Newcomer"}));
    EXPECT_EQ(ann->number, 7) << "the matched resource keeps its Res#";
    EXPECT_EQ(Shown(*ann, ResourceField::Cost), "30/h");
    Resource* newcomer = ann->NextInList();
    EXPECT_STREQ(newcomer->resId.Text(), "U-NEW");
    // The assignment names resource 1, the file's ID for Ann, whose Res# is 7. The import has to
    // translate file IDs to resources, as a lookup by Res# would miss her.
    EXPECT_NE(AssignmentList(*p->firstSheet).FindByResource(ann), nullptr);
}

TEST_F(MpxFixture, AResourceDefinitionByNumbersReplacesTheNamedOne)
{
    // Record 41 lists its columns by number and takes the place of the names in record 40. With
    // the named columns still in force, "3" would be read as the name and "Crane" as the ID.
    Project* p = Import(WriteFile("r.mpx", {"MPX,x", "40,Name,ID", "41,40,1,42", "50,3,Crane,$100/h"}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ResourceNames(), (std::vector<std::string>{"Crane"}));
    EXPECT_EQ(Table().FirstInList()->number, 3);
    EXPECT_EQ(Shown(*Table().FirstInList(), ResourceField::Cost), "100/h");
}

TEST_F(MpxFixture, BaseCalendarsTakeTheirDaysHoursAndExceptions)
{
    // The day flags of record 20 run from Sunday to Saturday, so this calendar is free on Sunday
    // and Monday. Record 25 counts days from 1 for Sunday, which makes its 7 Saturday.
    Project* p = Import(WriteFile("cal.mpx", {"MPX,x", "20,Night,0,0,1,1,1,1,1", "25,7,20:00,23:00",
                                              "26,01/04/95,01/04/95,0", "26,01/08/95,01/08/95,1,09:00,11:00"}));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // The lookup finds "Night" under "night": calendar names are not case-sensitive.
    Calendar* night = RegisteredCalendarLibrary()->Find("night");
    ASSERT_NE(night, nullptr);
    // The periods come as pairs of start and end in minutes of the day, room for four pairs, with
    // one flag byte for each.
    int16_t times[8];
    uint8_t flags[4];
    night->WeekdayPeriods(1, times, flags);  // Monday: free
    // A day has 1440 minutes, so 1441 cannot be a time; as the first start it marks a day without
    // working periods. Weekdays count from 0 for Sunday here, one less than in the file.
    EXPECT_EQ(times[0], 1441);
    night->WeekdayPeriods(6, times, flags);  // Saturday: the hours of record 25
    EXPECT_EQ(times[0], 20 * 60);
    EXPECT_EQ(times[1], 23 * 60);
    const int32_t wednesday = DateToDayNumber(YearToYearIndex(1995), 1, 4);
    const int32_t sunday = DateToDayNumber(YearToYearIndex(1995), 1, 8);
    // Multiplying a day number by 1440 gives its midnight in minutes, so the range covers one
    // whole day. Wednesday is a working day by its flag, and the exception with 0 takes it away.
    EXPECT_EQ(night->WorkingMinutesBetween(int32_t(wednesday) * 1440, int32_t(wednesday + 1) * 1440, false), 0);
    // The opposite exception: Sunday is free by its flag, but the record with 1 opens it from
    // 09:00 to 11:00, which is 120 minutes.
    EXPECT_EQ(night->WorkingMinutesBetween(int32_t(sunday) * 1440, int32_t(sunday + 1) * 1440, false), 120);
}

TEST_F(MpxFixture, AResourceCalendarIsMadeOnlyWhereItDiffers)
{
    // In record 55 a 2 leaves the weekday as the base calendar has it, and a 0 makes it free.
    // Ann's seven 2s change nothing, while Bob loses Monday and, through record 57, also 3
    // January.
    Project* p = Import(WriteFile("rc.mpx", Join(Join({"MPX,x"}, StandardCalendarLines()),
                                                 {"40,ID,Name", "50,1,Ann", "55,Standard,2,2,2,2,2,2,2", "50,2,Bob",
                                                  "55,Standard,2,0,2,2,2,2,2", "57,01/03/95,01/03/95,0"})));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    Resource* ann = Table().FirstInList();
    Resource* bob = ann->NextInList();
    ASSERT_NE(ann->calendar, nullptr);
    // Without a difference no calendar of her own is made, and Ann refers to the base calendar by
    // its name.
    EXPECT_STREQ(ann->calendar->Name(), "Standard");
    ASSERT_NE(bob->calendar, nullptr);
    // A calendar of its own is named after the Res# and the name of the resource.
    EXPECT_STREQ(bob->calendar->Name(), "2 Bob");
    int16_t times[8];
    uint8_t flags[4];
    bob->calendar->WeekdayPeriods(1, times, flags);
    EXPECT_EQ(times[0], 1441) << "Bob does not work on Mondays";
    const int32_t tuesday = DateToDayNumber(YearToYearIndex(1995), 1, 3);
    EXPECT_EQ(bob->calendar->WorkingMinutesBetween(tuesday * 1440, (tuesday + 1) * 1440, false), 0);
    // Bob's free Tuesday must sit in a copy. Were it written into the shared "Standard", Ann and
    // every other user of that calendar would lose the day too.
    EXPECT_EQ(RegisteredCalendarLibrary()
                  ->Find("Standard")
                  ->WorkingMinutesBetween(tuesday * 1440, (tuesday + 1) * 1440, false),
              480)
        << "the base calendar is not changed";
}

}  // namespace

namespace {

TEST_F(MpxFixture, TheDistributionSettingsHeldForTheImportComeBack)
{
    // These settings are one object shared by the whole program. The import switches them for its
    // own work and has to put them back on every way out, including the one after an error.
    DistributionSettings& settings = GetDistributionSettings();
    // A copy, not a reference, so that the values from before this test can be put back at its
    // end.
    const DistributionSettings before = settings;
    settings.defaultDistribution = 2;
    settings.lumpSumEnterVariance = 0;
    settings.lumpSumPreserveTotals = 1;
    // Also after an error that stops the reading.
    for (const char* last : {"75,1,1,8h", "75,9,1,8h"}) {
        Project* p =
            Import(WriteFile("d.mpx", {"MPX,x", "40,ID,Name", "50,1,Ann", "60,Name,Duration", "70,A,1d", last}));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(settings.defaultDistribution, 2) << last;
        EXPECT_EQ(settings.lumpSumEnterVariance, 0) << last;
        EXPECT_EQ(settings.lumpSumPreserveTotals, 1) << last;
        EXPECT_EQ(settings.loadInProgress, 0) << last;
        // The assignment was made in the import's own distribution, not the user's.
        if (Assignment* a = AssignmentList(*p->firstSheet).FindByResource(Table().FirstInList())) {
            // Reached only where the assignment exists: "75,9,1,8h" names an unknown resource,
            // stops the reading and makes none.
            EXPECT_EQ(a->unitsMode, UnitsMode::Uniform);
        }
    }
    // Later tests in the same process read the same object, so the values chosen above must not
    // stay.
    settings = before;
}

}  // namespace

namespace {

TEST_F(MpxFixture, AssignmentWorkActualsAndBaselineAreApplied)
{
    // The assignment gives 16h of work, 16h planned and 4h actual, and the task adds planned dates
    // and 25% of work complete. These values depend on each other, so they can be checked only
    // after the finishing pass.
    Project* p = Import(WriteFile(
        "w.mpx", Join(Join({"MPX,x", "30,P,,,Standard,01/02/95 08:00"}, StandardCalendarLines()),
                      {"40,ID,Name", "50,1,Ann", "60,Name,Duration,Planned Start,Planned Finish,% Work Complete",
                       "70,Work,2d,01/02/95 08:00,01/03/95 17:00,25%", "75,1,1,16h,16h,4h,0,0,0,0,,,0d,"})));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    Assignment* a = AssignmentList(*p->firstSheet).FindByResource(Table().FirstInList());
    ASSERT_NE(a, nullptr);
    // The checks below compare shares of this value, so they do not depend on the unit in which
    // work is kept.
    const double effort = a->GetValue(ValueKind::Effort, true);
    // Stops here on zero effort, since the divisions below would have no meaning.
    ASSERT_GT(effort, 0.0);
    EXPECT_NEAR(a->GetValue(ValueKind::Actual, true) / effort, 0.25, 1e-6) << "4h of 16h done";
    EXPECT_NEAR(a->GetValue(ValueKind::Baseline, true) / effort, 1.0, 1e-6) << "the planned work is the baseline";
    EXPECT_NEAR(a->GetValue(ValueKind::WorkPerformed, true) / effort, 0.25, 1e-6) << "% Work Complete of the baseline";
    // Number 1 of the assignment carries the actual work from the reading to the finishing pass
    // and is cleared afterwards.
    EXPECT_EQ(a->number1, 0.0) << "the carried actual work does not stay in Number 1";
    EXPECT_STREQ(p->firstSheet->texts[2].Text(), "");
}

}  // namespace

namespace {

// Files written in each code page the header may name: the tasks, notes and resources read
// with the program's own Windows-1252 letters.
TEST_F(MpxFixture, LettersAbove127ReadRightInEachCodePage)
{
    // The name, note and resource hold the same letters in each case; only the bytes differ. For
    // these letters pages 437 and 850 agree, for instance 0x94 for the o with two dots, which is
    // 0xF6 in the Windows page. The name literal is split because its final e would be taken as a
    // hex digit.
    const struct {
        const char* page;
        std::string name;  // "Gr\xf6\xdf" "e" in the file's code page
        std::string note;  // "Caf\xe9"
        std::string resource;  // "J\xfcrgen"
    } cases[] = {
        {"ANSI", "Gr\xf6\xdf" "e", "Caf\xe9", "J\xfcrgen"},
        {"437", "Gr\x94\xe1" "e", "Caf\x82", "J\x81rgen"},
        {"850", "Gr\x94\xe1" "e", "Caf\x82", "J\x81rgen"},
    };
    for (const auto& c : cases) {
        messages_.clear();
        // The fourth field of the header names the code page, so it is known before the first text
        // of the file is read.
        Project* p = Import(WriteFile(std::string("cp") + c.page + ".mpx",
                                      {std::string("MPX,Some Planner,4.0,") + c.page, "40,Name,ID", "50," + c.resource + ",1",
                                       "60,Name,Duration", "70,\"" + c.name + "\",2d", "71,\"" + c.note + "\""}));
        ASSERT_NE(p, nullptr) << c.page;
        EXPECT_TRUE(messages_.empty()) << c.page << ": " << (messages_.empty() ? "" : messages_[0]);
        // The expected bytes are the same for every page, because the texts are converted on
        // reading and not kept as they were in the file.
        EXPECT_EQ(TaskNames(*p), (std::vector<std::string>{"Gr\xf6\xdf" "e"})) << c.page;
        ASSERT_NE(p->firstSheet, nullptr);
        EXPECT_STREQ(p->firstSheet->notes.Text(), "Caf\xe9") << c.page;
        // Looks at the last resource because the table is shared by the three imports and is not
        // cleared between them.
        EXPECT_EQ(ResourceNames().back(), "J\xfcrgen") << c.page;
    }
}

}  // namespace

namespace {

// The actuals pass keeps each assignment's whole work, whatever its kind: a fixed amount
// priced per use keeps its total once part of it is actual, and stays a fixed amount.
TEST_F(MpxFixture, AnActualPartOfAFixedAmountLeavesTheRestRemaining)
{
    // Gravel has only a cost per use, so its 10 is a fixed amount and not a rate of work. The 3
    // further on in the same record is the actual part.
    Project* p = Import(WriteFile("material.mpx", Join(Join({"MPX,x,4.0"}, StandardCalendarLines()),
                                                       {"30,Yard,,,Standard,01/02/95 08:00",
                                                        "40,ID,Name,Cost Per Use", "50,1,Gravel,25",
                                                        "60,ID,Name,Duration", "70,1,Spread,4d",
                                                        "75,1,10,0,0,3,0,0,0,0,,,0d,"})));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    AssignmentList list(*p->firstSheet);
    Assignment* gravel = list.FindByResource(Table().FirstInList());
    ASSERT_NE(gravel, nullptr);
    EXPECT_EQ(gravel->unitsMode, UnitsMode::Effort);
    // Only the sign of the actual part is checked. What matters is that actual and remaining
    // together still make 10, whatever share was done.
    const double actual = gravel->GetValue(ValueKind::Actual, true);
    EXPECT_GT(actual, 0.0);
    EXPECT_NEAR(gravel->GetValue(ValueKind::Remaining, true), 10.0 - actual, 1e-6);
    EXPECT_NEAR(gravel->GetValue(ValueKind::Effort, true), 10.0, 1e-6);
}

}  // namespace

namespace {

// A file in the later version's form, as other planning programs write it: the later field
// names, fields this program does not know, task 0 holding the project summary, task IDs
// that are not the tasks' places in the file, day-month-year dates with weekdays, month,
// year and elapsed durations, percent lags, and a predecessor that does not exist.
std::vector<std::string> LaterVersionFile()
{
    return {
        "MPX,Some Planner,4.0,ANSI",
        "10,$,0,2,\",\",.",
        "11,0,1,0,8.00,40.00,$0.00/h,$0.00/h,1,0",
        "12,1,1,8:00,/,:,am,pm,20,20",
        "20,Quay Week,0,1,1,1,1,1,0",
        "25,2,08:00,12:00,13:00,17:00",
        "25,3,08:00,12:00,13:00,17:00",
        "25,4,08:00,12:00,13:00,17:00",
        "25,5,08:00,12:00,13:00,17:00",
        "25,6,08:00,12:00,13:00,17:00",
        "26,01/11/05,04/11/05,0",
        "30,Quay,Harbour Board,Pat,Quay Week,Wed 29/04/15 08:00,NA,0,1,Wed 29/04/15 08:00",
        "40,ID,Name,Max Units,Standard Rate,Baseline Cost,Email Address,Unique ID",
        "50,1,Crane,1,$100.00/h,$0.00,crane@example.com,R1",
        "60,ID,Name,Outline Level,Duration,Start,Finish,Baseline Start,Contact,Cost1,Duration1,Predecessors,Unique ID",
        "70,0,Quay,0,20d,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,,100",
        "71,\"the whole project\"",
        "75,1,1,8h,0,0,0,0,0,0,,,0d,",
        "70,10,Design,1,2mon,Wed 29/04/15 08:00,NA,Wed 29/04/15,Ann,$5.00,1d,,101",
        "70,20,Build,1,2emon,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,10FS+1mon,102",
        "70,30,Test,1,1y,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,10,103",
        "70,40,Ship,1,3d,Wed 29/04/15 08:00,NA,NA,,$0.00,0d,\"20FS+2ed,30SS+50%,99\",104",
        "71,\"ship it\"",
        "75,1,1,24h,0,0,0,0,0,0,,,0d,",
    };
}

TEST_F(MpxFixture, AFileOfTheLaterVersionReadsAsTheFileSays)
{
    Project* p = Import(WriteFile("later.mpx", LaterVersionFile()));
    ASSERT_NE(p, nullptr);
    // The reading went to the end: unknown fields are passed over, named once, and the one
    // predecessor that does not exist is told with its task and line.
    EXPECT_EQ(state_, MpxState::Ok);
    // Exactly two messages for the whole file: one that gathers the unknown columns of the
    // resource and the task definitions, and one for the broken link. The stream tests for an
    // empty list because this check can also fail with no message at all.
    ASSERT_EQ(messages_.size(), 2u) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(messages_[0], "These fields are not known and their columns were ignored: \"Email Address\", "
                            "\"Contact\", \"Cost1\", \"Duration1\".");
    EXPECT_EQ(messages_[1], "Task \"Ship\" on Line 22 names a predecessor or successor \"99\" that does not exist; "
                            "that link is left out.");

    // Task 0 is the project itself, not a task of it.
    EXPECT_EQ(TaskNames(*p), (std::vector<std::string>{"Design", "Build", "Test", "Ship"}));
    const std::vector<Task*> tasks = SheetTasks(*p);
    Task* design = tasks[0];
    Task* build = tasks[1];
    Task* test = tasks[2];
    Task* ship = tasks[3];
    EXPECT_STREQ(ship->notes.Text(), "ship it");
    // The note "the whole project" follows task 0. Since that task is not kept, its note has to go
    // with it and must not land on Design, the next task read.
    EXPECT_STREQ(design->notes.Text(), "");

    // Dates day-month-year, with their weekdays.
    EXPECT_EQ(p->startDate, MakeDateTime(2015, 4, 29, 8, 0));
    // The baseline start is written without a time, so only the day is compared; dividing by 1440
    // drops the minutes.
    EXPECT_EQ(design->baseStart / 1440, MakeDateTime(2015, 4, 29) / 1440);
    ASSERT_NE(p->calendar, nullptr);
    EXPECT_STREQ(p->calendar->Name(), "Quay Week");
    // 1 to 4 November 2005 are the exception, not 11 January to 11 April.
    const int32_t monday = MakeDateTime(2005, 10, 31) / 1440;
    // The twelve days run from Monday 31 October to Friday 11 November 2005. The 31st is worked,
    // the 1st to the 4th are the exception, and the 7th to the 11th are worked: 1 + 5 = 6.
    EXPECT_EQ(p->calendar->WorkingDaysBetween(monday, monday + 12, false), 6);
    const int32_t january = MakeDateTime(2005, 1, 10) / 1440;
    // Monday 10 to Friday 14 January 2005. Read month first, the exception would begin on the 11th
    // and leave one working day instead of five.
    EXPECT_EQ(p->calendar->WorkingDaysBetween(january, january + 5, false), 5);

    // Durations in months, elapsed months and years.
    const int32_t month = MinutesPerDurationUnit(kUnitMonth);
    EXPECT_EQ(design->Duration(), 2 * month);
    // The "2emon" of Build gives the same length as the "2mon" of Design: an elapsed month is
    // counted as a working month.
    EXPECT_EQ(build->Duration(), 2 * month);
    EXPECT_EQ(test->Duration(), 12 * month);
    EXPECT_EQ(ship->Duration(), 3 * 480);

    // Links by the tasks' IDs, with their lags: a month, two (elapsed) days, half of Test.
    EXPECT_EQ(Predecessors(*build), (std::vector<std::string>{std::to_string(design->taskNumber) + ":0"}));
    ASSERT_NE(build->LinkFrom(*design), nullptr);
    // "10FS+1mon" names Design by its ID 10, not by its place, which is the first in the sheet.
    EXPECT_EQ(build->LinkFrom(*design)->lag, month);
    ASSERT_NE(test->LinkFrom(*design), nullptr);
    EXPECT_EQ(test->LinkFrom(*design)->lag, 0);
    Link* fromBuild = ship->LinkFrom(*build);
    Link* fromTest = ship->LinkFrom(*test);
    ASSERT_NE(fromBuild, nullptr);
    ASSERT_NE(fromTest, nullptr);
    EXPECT_EQ(fromBuild->type, FinishToStart);
    // "2ed" is taken as two working days of 480 minutes, not as two full days of 1440.
    EXPECT_EQ(fromBuild->lag, 2 * 480);
    EXPECT_EQ(fromTest->type, StartToStart);
    // A percent lag is a share of the predecessor's duration: 50% of Test's twelve months is six.
    // It can be worked out only when that duration is known.
    EXPECT_EQ(fromTest->lag, 6 * month);
    // The list of Ship has three entries, and the one naming 99 left nothing behind; the good
    // links before it are kept.
    EXPECT_EQ(Predecessors(*ship).size(), 2u);

    // The summary's assignment went with it; the tasks' own stay.
    EXPECT_EQ(AssignmentList(*design).FindByResource(Table().FirstInList()), nullptr);
    EXPECT_NE(AssignmentList(*ship).FindByResource(Table().FirstInList()), nullptr);
}

// The same file written month-day-year without record 12 reads the same; without task IDs,
// predecessors count by the tasks' places in the file.
TEST_F(MpxFixture, WithoutTaskIdsPredecessorsAreThePlacesInTheFile)
{
    // The definition has no ID column, so "1" in a predecessor list is the first task record, A,
    // and "2" is B.
    Project* p = Import(WriteFile("places.mpx", {"MPX,x,4.0", "60,Name,Duration,Predecessors",
                                                 "70,A,1d,", "70,B,1d,1", "70,C,1d,\"2,1FF\""}));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    const std::vector<Task*> tasks = SheetTasks(*p);
    EXPECT_EQ(Predecessors(*tasks[1]), (std::vector<std::string>{"1:0"}));
    ASSERT_NE(tasks[2]->LinkFrom(*tasks[1]), nullptr);
    ASSERT_NE(tasks[2]->LinkFrom(*tasks[0]), nullptr);
    EXPECT_EQ(tasks[2]->LinkFrom(*tasks[0])->type, FinishToFinish);
}

// Two tasks of one ID: a link names the first of them, and an ID nobody holds names none.
TEST_F(MpxFixture, ALinkToAnIdTwoTasksHoldNamesTheFirst)
{
    Project* p = Import(WriteFile("twice.mpx", {"MPX,x,4.0", "60,ID,Name,Duration,Predecessors", "70,5,A,1d,",
                                                "70,5,B,1d,", "70,7,C,1d,5", "70,8,D,1d,6"}));
    ASSERT_NE(p, nullptr);
    const std::vector<Task*> tasks = SheetTasks(*p);
    // A repeated ID is no reason to drop a task: both holders of 5 are kept, and the indexes below
    // rely on it.
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_NE(tasks[2]->LinkFrom(*tasks[0]), nullptr);
    EXPECT_EQ(tasks[2]->LinkFrom(*tasks[1]), nullptr);
    // D names 6, which lies between the IDs in use. It must not be taken for a place in the file
    // or for the nearest ID.
    EXPECT_EQ(tasks[3]->FirstPredecessor(), nullptr);
}

}  // namespace
