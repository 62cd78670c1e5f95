/*
 * Runs real import and export sessions over small text files and checks the plan, resources,
 * calendars and messages they leave behind. The base fixture maps a temporary folder as drive R:,
 * swaps the message box for a recorder that answers from answer_, and gives the tables short
 * column lists. A test then picks tables, writes a PLAN<letter>.TXT for those it wants read, and
 * calls Import. Columns are read by position, so the lines a test writes must follow the list in
 * force for that table at that moment. The last fixture adds export and compares the written files
 * with those of the re-imported plan.
 */
#include "database/text_import.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "database/imex_key_lookup.h"
#include "database/imex_session.h"
#include "database/record_line.h"
#include "files/document_file_kinds.h"
#include "files/file_kind.h"
#include "files/services/file_kind_services.h"
#include "import_world.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/project_fields.h"
#include "model/task_fields.h"
#include "platform/kernel/dos_drives.h"
#include "platform/user/message_box.h"
#include "resource/assignment_fields.h"
#include "resource/resource_fields.h"
#include "resource/value_kind.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using testsupport::ImportTest;

namespace {

// Short names keep the field lists readable as columns. In these tests a K column finds a record
// by its own key, X columns name the records that an assignment, link or distribution row belongs
// to, and F columns carry values.
constexpr uint16_t F = imex_kinds::Field;
constexpr uint16_t K = imex_kinds::Key;
constexpr uint16_t X = imex_kinds::ExtKey;

// Items differ only in id and kind: the width is the same for each and the last member stays
// empty.
ImexFieldItem Item(int16_t id, uint16_t kind) { return ImexFieldItem{id, kind, kTextWidth, std::nullopt}; }

// Dates reach both the files and the failure messages through the program's own formatter, so the
// tests don't depend on one way of writing a date.
std::string When(DateTime t)
{
    String text;
    FormatDateTime(t, text, false);
    return text.Text();
}

class TextImport : public ImportTest {
protected:
    void SetUp() override
    {
        // The base comes up first here and goes down last in TearDown, so the drive, the hook and
        // the settings are laid over a world that already exists.
        ImportTest::SetUp();
        // A session is given paths such as R:\PLAN.TXT, which resolve to the temporary folder only
        // through this mapping.
        ASSERT_TRUE(win::MapDrive('R', dir_.Path().string(), true));
        // Boxes are recorded and answered at once, so a test never waits for a user. A null text
        // is kept as an empty string, because std::string can't be built from a null pointer.
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT style) {
            messages_.push_back(text ? text : "");
            // The low four bits of a box style hold its button set and the icon flags lie above
            // them. A style of 0x24, yes/no with a question icon, gives 4 after the mask, which is
            // MB_YESNO. Yes/no questions get answer_ and other boxes get OK.
            const bool question = (style & 0x0F) == win::MB_YESNO;
            return int16_t(question ? answer_ : win::IDOK);
        });
        Settings().SetSeparatorIndex(imex_separators::Comma);
        Settings().SetHeaderFlag(0);
        SetList(imex_tables::Project, {Item(ProjectField::ProjectName, F)});
        // The Extra item has no column of its own in the lines written below: "Build",,"second",
        // reads as name, empty number, notes, empty duration.
        SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::TaskNumber, F),
                                    Item(TaskField::Notes, F), Item(TaskField::Duration, F),
                                    Item(imex_extra::RemainStart, imex_kinds::Extra)});
        SetList(imex_tables::Resource, {Item(ResourceField::ResourceName, K), Item(ResourceField::ResNumber, F)});
        // The first X column names the task and the second the resource, as in
        // "Build","Ann","welding".
        SetList(imex_tables::Assignment, {Item(1, X), Item(2, X), Item(AssignmentField::Text1, F)});
        // The first X column is the successor and the second its predecessor:
        // "Build","Design","2d" makes Build follow Design with a lag of two days.
        SetList(imex_tables::Link, {Item(1, X), Item(3, X), Item(LinkField::Lag, F)});
        // Rows read as task, resource, kind letter, start, finish, two columns the tests leave
        // empty, a count, units and cost. The count repeats the row on following days, with the
        // units given for each repeat.
        SetList(imex_tables::Distribution, {Item(1, X), Item(2, X), Item(0, F), Item(1, F), Item(2, F), Item(3, F),
                                            Item(4, F), Item(5, F), Item(6, F), Item(7, F)});
        // Name and weekday are both keys, so several lines can describe one calendar, a day at a
        // time.
        SetList(imex_tables::Calendar, {Item(0, K), Item(1, K), Item(2, F), Item(3, F), Item(4, F), Item(5, F)});
        // No table is selected until a test names the ones it wants, so a table left out needs no
        // file.
        SelectOnly({});
    }
    void TearDown() override
    {
        // The hook captured this fixture's pointer, so it must be gone before the fixture is
        // destroyed.
        win::SetMessageBoxHook(previousHook_);
        UndoManager::Instance()->DisableAndClear();
        ImportTest::TearDown();
    }

    // Replaces the whole column list of a table, to be used by the next session. Tests that export
    // and then import set it once, because the same list serves both directions.
    void SetList(int16_t table, std::initializer_list<ImexFieldItem> items)
    {
        Settings().ModeTableSettings(table, false)->fields = ImexFieldList(items);
    }
    // Sets flags only: the order of the codes passed here doesn't decide the order in which the
    // tables are read.
    void SelectOnly(std::initializer_list<int16_t> tables)
    {
        // Each flag is cleared before the wanted ones are set; otherwise a table picked by SetUp
        // or by an earlier call would stay selected. The range includes Last.
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            Settings().ModeTableSettings(code, false)->selected = 0;
        for (int16_t code : tables)
            Settings().ModeTableSettings(code, false)->selected = 1;
    }
    // The file of a table: its lines, each ended by CR LF.
    void Write(const char* letter, std::initializer_list<std::string> lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        // The table's letter is joined to the base name of the path given to the session, so "T"
        // gives PLANT.TXT. A file that isn't written again keeps its text, and a later import in
        // the same test reads it once more.
        dir_.Write(std::string("PLAN") + letter + ".TXT", text);
    }
    // Runs one import and returns its status. The tests expect 0 for a completed import, 1 for a
    // file that can't be opened, 2 for a damaged line, 3 when the user declines to go on after a
    // bad value, and 5 when a link is refused. The messages kept afterwards are those of this run
    // alone.
    uint16_t Import(DeferredRuns runs = DeferredRuns::AsNeeded)
    {
        messages_.clear();
        // 99 is none of the statuses the tests expect, so a session that never sets it can't pass
        // for a success. The inner block ends the session before the status is read.
        uint16_t status = 99;
        {
            ImexSession session("R:\\PLAN.TXT", false, status, runs);
        }
        // The session turned undo back on; the world the tests share keeps it off.
        UndoManager::Instance()->DisableAndClear();
        return status;
    }
    // Every field of each task, its assignments and its predecessor links as text, task by task
    // in number order, with the project's finish. (An assignment's resource is told by its
    // name: the resources of each import get new numbers.)
    std::vector<std::string> FieldsOfPlan()
    {
        Project& plan = Plan();
        std::vector<std::string> fields;
        // The dates as the import left them, read before any field's text (which may run the
        // schedule owed).
        fields.push_back(std::string("owes a run: ") + (plan.NeedsSchedule() ? "yes" : "no"));
        for (NumberListNode* node = plan.firstNumber; node; node = node->next) {
            const Task& task = *node->task;
            fields.push_back(std::string(task.taskName.Text()) + " dates: " + When(task.schedStart) + " " +
                             When(task.schedFinish) + " " + When(task.lateStart) + " " + When(task.lateFinish) + " " +
                             When(task.freeFinish) + " " + std::to_string(task.completedThrough));
        }
        // Each entry carries its owner and field index, so a mismatch between two plans names the
        // field that differs. The from argument skips the lower-numbered fields of a record.
        const auto add = [&](const std::string& owner, DataRecord& record, int16_t from) {
            for (int16_t i = from; i < record.BuiltInFieldCount(); ++i)
                fields.push_back(owner + " field " + std::to_string(i) + ": " + Text(record, i));
        };
        // This has to remain a second loop. Asking for one task's field text may run the schedule
        // and move the dates of later tasks, so the raw dates of all tasks are taken in the loop
        // above first.
        for (NumberListNode* node = plan.firstNumber; node; node = node->next) {
            Task& task = *node->task;
            const std::string name = Text(task, TaskField::TaskName);
            add(name, task, 0);
            // The task's own assignment heads the chain and is stepped over; only the assignments
            // linked after it are listed.
            for (TaskAssignment* a = task.ownAssignment.nextAssignment; a; a = a->nextAssignment)
                add(name + " assignment", *a, AssignmentField::RbsCode);
            for (Link* link = task.FirstPredecessor(); link; link = link->NextLink())
                add(name + " link", *link, 0);
        }
        fields.push_back("finish " + When(plan.finishDate));
        return fields;
    }
    // Compares the exact text, letter case included, and returns the first match in sheet order or
    // null. The import differs on both points: it matches keys without regard to case and takes
    // the last task of a repeated key. A test that expects a rewritten name must therefore look
    // for the new spelling.
    Task* Find(const char* name)
    {
        for (Task* t = Plan().firstSheet; t; t = t->nextInSheet)
            if (Text(*t, TaskField::TaskName) == name)
                return t;
        return nullptr;
    }
    // Exact comparison as in Find, with null when the name is not in the table.
    Resource* FindResource(const char* name)
    {
        for (Resource* r = Table().FirstInList(); r; r = r->NextInList())
            if (Text(*r, ResourceField::ResourceName) == name)
                return r;
        return nullptr;
    }
    int TaskCount()
    {
        int n = 0;
        for (Task* t = Plan().firstSheet; t; t = t->nextInSheet)
            ++n;
        return n;
    }
    // With a start position of 0, rfind can match only at the front, so this is a prefix test.
    // Messages that go on with a full path can be checked without knowing that path.
    bool SawMessageStarting(const std::string& start) const
    {
        for (const std::string& m : messages_)
            if (m.rfind(start, 0) == 0)
                return true;
        return false;
    }

    testsupport::TempDir dir_;
    win::MessageBoxHook previousHook_;
    // Emptied by Import, but not by a session a test opens itself or by a file kind's Save and
    // Open, so those add to what is already there.
    std::vector<std::string> messages_;
    // No is the default, so an input error a test did not expect ends its import with a status
    // other than 0 instead of being passed over.
    int16_t answer_ = win::IDNO;
    // DateTime counts minutes, and the offsets in the tests follow from that: monday + 480 is
    // 08:00, monday + 720 is noon, and monday + 1440 is the start of Tuesday.
    const DateTime monday = MakeDateTime(2027, 3, 8);
};

// Records are matched by key without regard to case, so a second run must change them in place.
// The first half builds the plan from files alone and the second half imports altered files over
// it.
TEST_F(TextImport, ImportingTheSameFilesTwiceUpdatesInsteadOfAdding)
{
    SelectOnly({imex_tables::Task, imex_tables::Resource, imex_tables::Assignment, imex_tables::Link});
    Write("R", {"\"Ann\",", "\"Bob\","});
    Write("T", {"\"Design, phase 1\",,\"first\",", "\"Build\",,\"second\","});
    Write("A", {"\"Build\",\"Ann\",\"welding\""});
    Write("L", {"\"Build\",\"Design, phase 1\",\"0d\""});
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    ASSERT_EQ(TaskCount(), 2);
    Task* design = Find("Design, phase 1");
    Task* build = Find("Build");
    ASSERT_TRUE(design && build) << "a quoted separator is part of the name";
    EXPECT_EQ(Text(*design, TaskField::Notes), "first");
    ASSERT_NE(FindResource("Ann"), nullptr);
    Assignment* welding = FindAssignment(*build, FindResource("Ann"));
    ASSERT_NE(welding, nullptr);
    EXPECT_EQ(Text(*welding, AssignmentField::Text1), "welding");
    ASSERT_NE(FindLink(*build, *design), nullptr);

    // Only the task and assignment files are rewritten. The resource and link files are read again
    // unchanged and must add neither a third resource nor a second link.
    Write("T", {"\"design, PHASE 1\",,\"changed\",", "\"Build\",,\"second\","});
    Write("A", {"\"BUILD\",\"ann\",\"cutting\""});
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(TaskCount(), 2);
    // design, build and welding still point at the records of the first import, so the checks from
    // here on hold only if the import updates those records and doesn't replace them.
    EXPECT_EQ(Find("design, PHASE 1"), design) << "found by its key, the key text is taken as written";
    EXPECT_EQ(Text(*design, TaskField::Notes), "changed");
    EXPECT_EQ(Table().ResourceCount(), 2);
    EXPECT_EQ(AssignmentList(*build).RealCount(), 1);
    EXPECT_EQ(Text(*welding, AssignmentField::Text1), "cutting");
    int links = 0;
    for (Link* l = build->FirstPredecessor(); l; l = l->NextLink())
        ++links;
    EXPECT_EQ(links, 1);
    // An import leaves both the project and the resource table marked as changed, even where most
    // lines matched what was there.
    EXPECT_FALSE(Plan().IsSaved());
    EXPECT_FALSE(Table().IsSaved());
}

TEST_F(TextImport, EachImportReadsItsColumnsByTheFieldListsAsTheyStandThen)
{
    SelectOnly({imex_tables::Task});
    SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::Notes, F)});
    // "3d" would do as notes or as a duration, so nothing but the field list decides where the
    // value goes.
    Write("T", {"\"Survey\",\"3d\""});
    ASSERT_EQ(Import(), 0);
    Task* survey = Find("Survey");
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(Text(*survey, TaskField::Notes), "3d");
    // The duration the new task started with is kept so that the later check can show it really
    // changed; comparing with "3w" alone would prove nothing if that were the default.
    const std::string duration = Text(*survey, TaskField::Duration);

    // The same file, its second column now named a duration by the list.
    SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::Duration, F)});
    Write("T", {"\"Survey\",\"3w\""});
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(Text(*survey, TaskField::Notes), "3d") << "the column is no longer the notes";
    EXPECT_NE(Text(*survey, TaskField::Duration), duration);
    EXPECT_EQ(Text(*survey, TaskField::Duration), "3w");

    // And back: a third import by the first list again.
    SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::Notes, F)});
    Write("T", {"\"Survey\",\"2w\""});
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(Text(*survey, TaskField::Notes), "2w");
    EXPECT_EQ(Text(*survey, TaskField::Duration), "3w");
}

TEST_F(TextImport, ATaskNumberAnotherTaskHasIsNotGivenTwice)
{
    AddTask("Design", 1);
    Task& build = AddTask("Build", 2);
    SelectOnly({imex_tables::Task});
    // Three cases in one file. Build is found and asks for 1, which Design holds, so it stays at
    // 2. Test is new and asks for 2, which Build holds, so it gets 3, the lowest number left. Ship
    // asks for 9, which is free, and gets it.
    Write("T", {"\"Build\",1,,", "\"Test\",2,,", "\"Ship\",9,,"});
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(build.taskNumber, 2) << "the found task keeps its number";
    ASSERT_NE(Find("Test"), nullptr);
    EXPECT_EQ(Find("Test")->taskNumber, 3) << "a new task gets the next free number";
    EXPECT_EQ(Find("Ship")->taskNumber, 9) << "a free number is taken";
}

TEST_F(TextImport, ATaskMadeByAnEarlierLineIsFoundByItsKeyAndHoldsItsNumber)
{
    AddTask("Design", 1);
    SelectOnly({imex_tables::Task});
    // Test takes 5, Ship asks for the same number and must get another, and "TEST" finds the first
    // line's task despite its case. The empty number column of the third line leaves the 5 in
    // place while its notes replace "first".
    Write("T", {"\"Test\",5,\"first\",", "\"Ship\",5,,", "\"TEST\",,\"again\","});
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(TaskCount(), 3) << "the third line updates the task the first one made";
    Task* test = Find("TEST");
    // Find is case-sensitive, so it succeeds only because the third line's spelling of the key was
    // stored.
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->taskNumber, 5);
    EXPECT_EQ(Text(*test, TaskField::Notes), "again");
    ASSERT_NE(Find("Ship"), nullptr);
    EXPECT_NE(Find("Ship")->taskNumber, 5) << "the number a task made on this run holds is not given twice";
}

TEST_F(TextImport, OfTwoTasksWithTheSameKeyTheLastInTheSheetIsUpdated)
{
    Task& first = AddTask("Build", 1);
    Task& second = AddTask("build", 2);
    SelectOnly({imex_tables::Task, imex_tables::Link});
    // Both existing tasks match "BUILD". The notes must land on the second, and the link file's
    // "Build" must reach that same task, or a plan with repeated names would get its values and
    // its links on different tasks.
    Write("T", {"\"BUILD\",,\"noted\",", "\"Paint\",,,"});
    Write("L", {"\"Paint\",\"Build\",\"1d\""});
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(TaskCount(), 3);
    EXPECT_EQ(Text(first, TaskField::Notes), "");
    EXPECT_EQ(Text(second, TaskField::Notes), "noted");
    Task* paint = Find("Paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(FindLink(*paint, first), nullptr);
    EXPECT_NE(FindLink(*paint, second), nullptr) << "a link names the last task of the key too";
}

TEST_F(TextImport, ATaskIdAnotherTaskHoldsIsNotGivenTwice)
{
    Task& design = AddTask("Design", 1);
    // SetFieldText returns 0 when the value is accepted; the other set-up steps check it in the
    // same way.
    ASSERT_EQ(design.SetFieldText(TaskField::TaskId, "D-1", FieldTextMode::Undo), 0);
    SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::TaskId, F)});
    SelectOnly({imex_tables::Task});
    // Ship is refused T-1, taken by Test one line earlier, and Pack is refused D-1, held by
    // Design. A refused id doesn't refuse the line: both tasks are still made, which with Design
    // gives the five counted below.
    Write("T", {"\"Test\",\"T-1\"", "\"Ship\",\"T-1\"", "\"Pack\",\"D-1\"", "\"Sell\",\"S-1\""});
    ASSERT_EQ(Import(), 0);
    ASSERT_EQ(TaskCount(), 5);
    EXPECT_EQ(Text(*Find("Test"), TaskField::TaskId), "T-1");
    EXPECT_NE(Text(*Find("Ship"), TaskField::TaskId), "T-1") << "held by a task this run made";
    EXPECT_NE(Text(*Find("Pack"), TaskField::TaskId), "D-1") << "held by a task that was there";
    EXPECT_EQ(Text(*Find("Sell"), TaskField::TaskId), "S-1");
}

TEST_F(TextImport, AFieldThatReadsTheScheduleSeesTheLinesBeforeIt)
{
    // Percent Complete takes the task's scheduled start as its actual start: the start of
    // Second follows First, whose duration the line before sets.
    SetList(imex_tables::Task,
            {Item(TaskField::TaskName, K), Item(TaskField::Duration, F), Item(TaskField::PercentComplete, F)});
    SelectOnly({imex_tables::Task, imex_tables::Link});
    Write("T", {"\"First\",5d,", "\"Second\",2d,50%"});
    Write("L", {"\"Second\",\"First\",\"0d\""});
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    Task* first = Find("First");
    Task* second = Find("Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Text(*first, TaskField::Duration).substr(0, 1), "5");
    EXPECT_GT(second->schedStart, first->schedStart);
    EXPECT_EQ(second->actualStart, second->schedStart) << "the start after First's 5 days";
    // The dates are saved, the schedule is run once more and the dates are compared. If the import
    // had ended with a run still owed, Second would move here.
    const DateTime start = second->schedStart;
    const DateTime finish = second->schedFinish;
    ASSERT_TRUE(Plan().Schedule());
    EXPECT_EQ(second->schedStart, start) << "the import ends on a current schedule";
    EXPECT_EQ(second->schedFinish, finish);
}

TEST_F(TextImport, AFieldThatReadsTheScheduleSeesTheFieldsOfItsLineBeforeIt)
{
    // The PERT column reads the schedule before its field is set (also when PERT analysis is
    // off and the field is left alone); the Duration after it changes the task, and Percent
    // Complete, which reads the schedule again, places half of the four days from the start.
    struct Case {
        uint8_t pertOn;
        DeferredRuns runs;
    };
    // The four cases cross PERT off and on with two ways of running the owed schedule, and all
    // must give the same result.
    for (const Case c : {Case{0, DeferredRuns::AsNeeded}, Case{1, DeferredRuns::AsNeeded}, Case{0, DeferredRuns::Whole},
                         Case{1, DeferredRuns::Whole}}) {
        SCOPED_TRACE("PERT on " + std::to_string(c.pertOn) + ", whole runs " +
                     std::to_string(int(c.runs == DeferredRuns::Whole)));
        // Every case starts from an empty plan; otherwise Solo would be found by its key and would
        // already carry progress from the case before.
        FreshPlan();
        Plan().pertOn = c.pertOn;
        SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::PertDuration, F),
                                    Item(TaskField::Duration, F), Item(TaskField::PercentComplete, F)});
        SelectOnly({imex_tables::Task});
        // The order of the columns matters. The estimate comes first, then 4d sets the duration,
        // then 50% is taken of it: 2d complete. A percent worked out on a schedule older than the
        // 4d column would give another completed duration.
        Write("T", {"\"Solo\",1d/2d/3d,4d,50%"});
        ASSERT_EQ(Import(c.runs), 0) << (messages_.empty() ? "" : messages_[0]);
        Task* solo = Find("Solo");
        ASSERT_NE(solo, nullptr);
        EXPECT_EQ(Text(*solo, TaskField::Duration), "4d");
        EXPECT_EQ(Text(*solo, TaskField::CompletedDuration), "2d") << "half of the line's four days";
        EXPECT_EQ(Text(*solo, TaskField::PercentComplete), "50.00%");
        EXPECT_EQ(solo->actualStart, solo->schedStart) << "the progress started the task at its start";
    }
}

TEST_F(TextImport, AProgressBeforeAnActualStartStartsTheTaskAndTheStartIsNotTaken)
{
    // Percent Complete comes before Actual Start in a line: the progress starts the task at its
    // scheduled start, and a started task's actual start is not typed over. Without the
    // progress, the line's actual start is taken.
    struct Case {
        const char* percent;
        bool startTaken;
    };
    for (const Case c : {Case{"50%", false}, Case{"", true}}) {
        SCOPED_TRACE(std::string("percent '") + c.percent + "'");
        FreshPlan();
        SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::Duration, F),
                                    Item(TaskField::PercentComplete, F), Item(TaskField::ActualStart, F)});
        SelectOnly({imex_tables::Task});
        // 7 * 1440 minutes is one week after the project start. Solo has no predecessor to push it
        // back, so the typed date can't be confused with its scheduled start.
        const DateTime typed = Plan().startDate + DateTime(7 * 1440);
        Write("T", {std::string("\"Solo\",4d,") + c.percent + "," + When(typed)});
        ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
        Task* solo = Find("Solo");
        ASSERT_NE(solo, nullptr);
        // One comparison serves both cases: the typed date must be there when the percent column
        // is empty and must be absent when it is 50%.
        EXPECT_EQ(solo->enteredActualStart == typed, c.startTaken) << When(solo->enteredActualStart);
        if (!c.startTaken) {
            // A value of zero or more stands for a started task here, so this is checked before
            // the start itself is compared.
            EXPECT_GE(solo->actualStart, 0) << "started by the progress";
            EXPECT_EQ(solo->actualStart, solo->schedStart);
        }
    }
}

TEST_F(TextImport, AFieldReadOnlyForSomeTasksIsAskedOfEachLinesTask)
{
    // Actual Start is read-only for a started task alone: of two lines of one file, the task
    // already started keeps its start and the other takes the line's, whichever comes first.
    for (const bool startedFirst : {true, false}) {
        SCOPED_TRACE(startedFirst ? "started task first" : "started task second");
        FreshPlan();
        Task& started = AddTask("Started");
        ASSERT_EQ(started.SetFieldText(TaskField::Duration, "4d", FieldTextMode::Undo), 0);
        // Percent Complete takes over the scheduled start, so the schedule must be current before
        // it is set. The second run afterwards brings the actual start up to date with that
        // progress.
        ASSERT_TRUE(Plan().Schedule());
        ASSERT_EQ(started.SetFieldText(TaskField::PercentComplete, "50%", FieldTextMode::Undo), 0);
        ASSERT_TRUE(Plan().Schedule());
        const DateTime startedAt = started.enteredActualStart;
        ASSERT_GE(started.actualStart, 0);
        SetList(imex_tables::Task,
                {Item(TaskField::TaskName, K), Item(TaskField::Duration, F), Item(TaskField::ActualStart, F)});
        SelectOnly({imex_tables::Task});
        const DateTime typed = Plan().startDate + DateTime(7 * 1440);
        const std::string startedLine = "\"Started\",4d," + When(typed);
        const std::string waitingLine = "\"Waiting\",4d," + When(typed);
        if (startedFirst)
            Write("T", {startedLine, waitingLine});
        else
            Write("T", {waitingLine, startedLine});
        ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
        ASSERT_NE(Find("Waiting"), nullptr);
        EXPECT_EQ(started.enteredActualStart, startedAt) << When(started.enteredActualStart);
        EXPECT_EQ(Find("Waiting")->enteredActualStart, typed) << When(Find("Waiting")->enteredActualStart);
    }
}

TEST_F(TextImport, AnAssignmentFieldThatReadsTheScheduleSeesTheAssignmentsBeforeIt)
{
    // First's assignment lengthens First; Second follows it, so the work of Second's
    // assignment, spread when its distribution is read, starts after First's new finish.
    Task& first = AddTask("First", 1);
    Task& second = AddTask("Second", 2);
    Resource& ann = AddResource("Ann");
    ASSERT_EQ(Plan().AddLink(&first, &second, 0), 0);
    ASSERT_TRUE(Plan().Schedule());
    // Second's start before the import is kept as the left end of the range checked below.
    const DateTime secondBefore = second.schedStart;
    SetList(imex_tables::Assignment, {Item(1, X), Item(2, X), Item(AssignmentField::RemDura, F),
                                      Item(AssignmentField::TotalUnits, F), Item(AssignmentField::Distribution, F)});
    SelectOnly({imex_tables::Assignment});
    // The first line leaves its distribution column empty; the second gives one day, eight hours
    // and a uniform spread. Second's distribution is read last, after First has grown to five
    // days.
    Write("A", {"\"First\",\"Ann\",5d,40,", "\"Second\",\"Ann\",1d,\"8h\",\"Uniform\""});
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    Assignment* work = AssignmentList(second).FindByResource(&ann);
    ASSERT_NE(work, nullptr);
    EXPECT_GT(second.schedStart, secondBefore) << "First's longer assignment moved Second";
    // Work spread on the old schedule would lie between Second's old and new start, so this range
    // must be empty. The total of 8 * 60 = 480 minutes checked next shows that the work was moved
    // and not lost.
    EXPECT_DOUBLE_EQ(work->ValueInRange(ValueKind::Remaining, true, secondBefore, second.schedStart), 0.0)
        << "nothing of Second's work before its start, " << When(second.schedStart);
    EXPECT_NEAR(work->GetValue(ValueKind::Remaining, true), 480.0, 1e-9) << "eight hours, in minutes";
}

// Seeded plans of chained tasks with links across, lags and leads, delays, Dependency Dates,
// ALAP tasks, actual starts, PERT estimates, percents complete and completed durations, labor
// efforts (which a task computes: read-only columns of fields that read the schedule), and
// assignments whose distribution, units and percent fields read the schedule, written as
// import files: imported with only the runs each reader needs, and with the whole run owed at
// each read, each plan is what an import that runs the schedule over every task before every
// read makes, field by field (the dates and the run still owed read before any field). A
// second set of files with other values for the same tasks and resources is then imported over
// each plan: lines that update tasks, assignments and links give the same plans too.
TEST_F(TextImport, AnImportGivesWhatWholeRunsAtEachReadGive)
{
    // The values are drawn at random and some may be refused by their field. Yes carries the
    // import on to status 0, where No would end it with 3 and leave nothing to compare.
    answer_ = win::IDYES;
    SetList(imex_tables::Task,
            {Item(TaskField::TaskName, K), Item(TaskField::TaskNumber, F), Item(TaskField::Duration, F),
             Item(TaskField::Delay, F), Item(TaskField::DependencyDate, F), Item(TaskField::SchedType, F),
             Item(TaskField::ActualStart, F), Item(TaskField::PertDuration, F), Item(TaskField::PercentComplete, F),
             Item(TaskField::CompletedDuration, F), Item(TaskField::LaborEffort, F)});
    SetList(imex_tables::Link, {Item(1, X), Item(3, X), Item(LinkField::Relation, F), Item(LinkField::Lag, F)});
    SetList(imex_tables::Assignment,
            {Item(1, X), Item(2, X), Item(AssignmentField::RemDura, F), Item(AssignmentField::Distribution, F),
             Item(AssignmentField::TotalUnits, F), Item(AssignmentField::RemainUnits, F),
             Item(AssignmentField::PercentComplete, F)});
    SelectOnly({imex_tables::Resource, imex_tables::Task, imex_tables::Link, imex_tables::Assignment});
    const char* const relations[] = {"FS", "SS", "FF"};
    const char* const distributions[] = {"Uniform", "Effort", "Spreadsheet"};
    struct PlanFiles {
        std::vector<std::string> tasks, links, assignments;
    };
    // The files of count tasks T1... with values of the generator's choosing.
    const auto makeFiles = [&](std::mt19937& random, int count) {
        // Both ends are included, so pick(0, 5) has six outcomes.
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        // Keeps the text once in every "in" draws on average and otherwise leaves the column
        // empty. The text is built before the call, so a random number inside it is drawn even
        // when the column ends up empty.
        const auto maybe = [&](int in, const std::string& text) { return pick(0, in - 1) == 0 ? text : ""; };
        PlanFiles files;
        for (int t = 1; t <= count; ++t) {
            const std::string name = "\"T" + std::to_string(t) + "\"";
            // The pieces follow the eleven columns of the task list set above. A line with only a
            // duration and a percent reads "T3",3,4d,,,,,,50%,, and a piece added or moved here
            // needs the same change in the list.
            files.tasks.push_back(name + "," + std::to_string(t) + "," + std::to_string(pick(0, 5)) + "d," +
                                  maybe(6, std::to_string(pick(1, 6)) + "h") + "," +
                                  maybe(8, When(Plan().startDate + DateTime(pick(1, 12) * 1440))) + "," +
                                  maybe(7, "ALAP") + "," +
                                  maybe(4, When(Plan().startDate + DateTime(pick(0, 6) * 1440))) + "," +
                                  maybe(6, std::to_string(pick(1, 2)) + "d/" + std::to_string(pick(2, 4)) + "d/" +
                                               std::to_string(pick(4, 8)) + "d") +
                                  "," + maybe(5, std::to_string(pick(0, 10) * 10) + "%") + "," +
                                  maybe(7, std::to_string(pick(0, 12)) + "h") + "," +
                                  maybe(3, std::to_string(pick(1, 9)) + "d"));
            // Five times in six a task is tied to the one before it, which forms the chain. A
            // negative lag is a lead.
            if (t > 1 && pick(0, 5) != 0)
                files.links.push_back(name + ",\"T" + std::to_string(t - 1) + "\"," + relations[pick(0, 2)] + "," +
                                      maybe(3, std::to_string(pick(-2, 3)) + "d"));
            // The second link goes back at least two tasks, so it never repeats the chain link,
            // and t > 2 keeps the range from 1 to t - 2 valid. Since links run only from lower to
            // higher numbers, no loop can arise; a loop would stop the import with status 5.
            if (t > 2 && pick(0, 3) == 0)
                files.links.push_back(name + ",\"T" + std::to_string(pick(1, t - 2)) + "\",FS," +
                                      maybe(2, std::to_string(pick(0, 16)) + "h"));
            // Each task draws its two resources separately, so it can have none, one or both. The
            // value columns follow the assignment list: remaining duration, distribution, total
            // units, remaining units, percent.
            for (int r = 1; r <= 2; ++r)
                if (pick(0, 2) != 0)
                    files.assignments.push_back(
                        name + ",\"R" + std::to_string(r) + "\"," + maybe(2, std::to_string(pick(1, 6)) + "d") + "," +
                        maybe(2, distributions[pick(0, 2)]) + "," + maybe(2, std::to_string(pick(1, 40)) + "h") + "," +
                        maybe(3, std::to_string(pick(0, 24)) + "h") + "," +
                        maybe(3, std::to_string(pick(0, 10) * 10) + "%"));
        }
        return files;
    };
    // Does for a vector what Write does for a braced list; the generated files have no fixed
    // number of lines.
    const auto write = [&](const char* letter, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        dir_.Write(std::string("PLAN") + letter + ".TXT", text);
    };
    const auto writeFiles = [&](const PlanFiles& files) {
        // A line may stop before its list does: these have no Res# column, and the imports are
        // still expected to return 0.
        write("R", {"\"R1\"", "\"R2\""});
        write("T", files.tasks);
        write("L", files.links);
        write("A", files.assignments);
    };
    int differing = 0;
    for (unsigned seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The same seed can give other plans under another standard library, because the
        // distributions are not fixed by the language. The comparison doesn't suffer, as the files
        // are made once per seed and shared by the three ways.
        std::mt19937 random(seed);
        const int count = std::uniform_int_distribution<int>(15, 40)(random);
        const PlanFiles first = makeFiles(random, count);
        const PlanFiles second = makeFiles(random, count);

        // Of each way: the plan after the first files, and after the second over it.
        std::vector<std::string> plans[3][2];
        // The first way runs everything at every read and is the reference that the two others are
        // measured against, so it must stay at index 0.
        const DeferredRuns ways[3] = {DeferredRuns::Every, DeferredRuns::Whole, DeferredRuns::AsNeeded};
        for (int way = 0; way < 3; ++way) {
            // The plan and the resource table are emptied once per way, before the first files
            // only. The second files must meet the records of the first, or they would add and not
            // update.
            FreshPlan();
            Table().Clear();
            writeFiles(first);
            ASSERT_EQ(Import(ways[way]), 0) << (messages_.empty() ? "" : messages_[0]);
            plans[way][0] = FieldsOfPlan();
            writeFiles(second);
            ASSERT_EQ(Import(ways[way]), 0) << (messages_.empty() ? "" : messages_[0]);
            plans[way][1] = FieldsOfPlan();
        }
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step == 0 ? "first files" : "second files over the first");
            for (int way = 1; way < 3; ++way) {
                SCOPED_TRACE(way == 1 ? "whole runs" : "runs as needed");
                // Asserted, not just expected, because the loop below uses one size to index both
                // lists.
                ASSERT_EQ(plans[way][step].size(), plans[0][step].size());
                for (std::size_t i = 0; i < plans[0][step].size(); ++i)
                    EXPECT_EQ(plans[way][step][i], plans[0][step][i]);
                // Counts whole plans that differ, out of 12 seeds * 2 steps * 2 ways = 48
                // comparisons.
                differing += plans[0][step] == plans[way][step] ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(TextImport, AnEmptyColumnChangesNothing)
{
    Task& design = AddTask("Design", 1);
    ASSERT_EQ(design.SetFieldText(TaskField::Notes, "keep me", FieldTextMode::Undo), 0);
    SelectOnly({imex_tables::Task});
    // Three of the four columns are empty. They are passed over and not stored as empty text, so
    // the notes survive.
    Write("T", {"\"Design\",,,"});
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(Text(design, TaskField::Notes), "keep me");
}

TEST_F(TextImport, TheHeaderFlagDropsTheFirstLineOfEachFile)
{
    struct Case {
        uint8_t header;
        int tasks;
    };
    // With the flag at 1 only Build is made; with 0 both lines are data.
    for (const Case c : {Case{1, 1}, Case{0, 2}}) {
        SCOPED_TRACE(int(c.header));
        FreshPlan();
        Settings().SetHeaderFlag(c.header);
        SelectOnly({imex_tables::Task});
        // The first line is well-formed data, so it can be dropped only by its position, not
        // because it looks like a header.
        Write("T", {"\"Design\",,\"looks like data\",", "\"Build\",,,"});
        ASSERT_EQ(Import(), 0);
        EXPECT_EQ(TaskCount(), c.tasks);
        EXPECT_NE(Find("Build"), nullptr);
        EXPECT_EQ(Find("Design") != nullptr, c.header == 0);
    }
}

TEST_F(TextImport, AnAssignmentOfAMissingResourceIsPassedOverSilently)
{
    Task& build = AddTask("Build", 1);
    AddResource("Ann");
    SelectOnly({imex_tables::Assignment});
    // The first line names an unknown resource, the second an unknown task, and only the third
    // names two records that exist. The failed lookups neither ask a question nor change the
    // status.
    Write("A", {"\"Build\",\"Nobody\",", "\"Nothing\",\"Ann\",", "\"Build\",\"Ann\","});
    ASSERT_EQ(Import(), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(AssignmentList(build).RealCount(), 1);
}

TEST_F(TextImport, TheFirstDistributionLineOfATaskReplacesAllItsAssignmentsWork)
{
    Task& build = AddTask("Build", 1);
    Resource& ann = AddResource("Ann");
    Resource& bob = AddResource("Bob");
    Assignment& a = Assign(build, ann);
    Assignment& b = Assign(build, bob);
    const DateTime day = monday;
    // Both assignments start with four units and a cost of 4 on Monday from 08:00 to 12:00, so any
    // of this left after the import would show in the sums.
    ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Actual, &a, -1, day + 480, day + 720, 4, 4));
    ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Actual, &b, -1, day + 480, day + 720, 4, 4));
    SelectOnly({imex_tables::Task, imex_tables::Distribution});
    Write("T", {"\"Build\",,,"});
    // The count of 2 puts 3.00 units on Tuesday and another 3.00 on Wednesday: 6 in all, with 3 in
    // the Wednesday range. Monday's actual work is gone, so the task's actual start moves to
    // Tuesday 08:00. Bob has no row, yet his work goes too, because clearing covers the whole
    // task.
    Write("D", {"\"Build\",\"Ann\",\"A\"," + When(day + 1440 + 480) + "," + When(day + 1440 + 720) + ",,,2,3.00,9.00",
                // A line whose Cost column is empty is stored at no cost.
                "\"Build\",\"Ann\",\"B\"," + When(day + 480) + "," + When(day + 720) + ",,,1,4.00,"});
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_DOUBLE_EQ(b.GetValue(ValueKind::Actual, true), 0.0) << "an assignment the file does not list is emptied";
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, true), 6.0, 1e-9);
    EXPECT_NEAR(a.ValueInRange(ValueKind::Actual, true, day + 2 * 1440, day + 3 * 1440), 3.0, 1e-9);
    EXPECT_NEAR(a.GetValue(ValueKind::Baseline, true), 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, false), 0.0);
    EXPECT_EQ(build.actualStart, day + 1440 + 480);
}

TEST_F(TextImport, TheLastTaskOfTheDistributionFileIsScheduledOnItsRows)
{
    Task& build = AddTask("Build", 1);
    Task& paint = AddTask("Paint", 2);
    Resource& ann = AddResource("Ann");
    Assign(build, ann);
    Assign(paint, ann);
    const DateTime day = monday;
    SelectOnly({imex_tables::Task, imex_tables::Distribution});
    Write("T", {"\"Build\",,,", "\"Paint\",,,"});
    const DateTime wednesday = day + 2 * 1440;
    // Build's row is followed by another task's, while Paint's is followed by the end of the file.
    // Paint therefore shows that its dates are brought up to its rows without a further line to
    // prompt it.
    Write("D", {"\"Build\",\"Ann\",\"A\"," + When(day + 480) + "," + When(day + 720) + ",,,1,4.00,",
                "\"Paint\",\"Ann\",\"A\"," + When(wednesday + 480) + "," + When(wednesday + 720) + ",,,1,4.00,"});
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(paint.actualStart, wednesday + 480);
    const DateTime start = paint.schedStart;
    const DateTime finish = paint.schedFinish;
    // As the import should leave nothing owed, one more run must not move Paint's dates.
    ASSERT_TRUE(Plan().Schedule());
    EXPECT_EQ(paint.schedStart, start) << "the import ends on a current schedule";
    EXPECT_EQ(paint.schedFinish, finish);
}

// A field list without the Cost column still carries every row: each line is stored when it
// ends, so the distributions cleared at a task's first line come back whole.
TEST_F(TextImport, DistributionRowsWithoutACostColumnReadBackWhole)
{
    // The default list of this fixture without its last item, the Cost column.
    SetList(imex_tables::Distribution,
            {Item(1, X), Item(2, X), Item(0, F), Item(1, F), Item(2, F), Item(3, F), Item(4, F), Item(5, F), Item(6, F)});
    SelectOnly({imex_tables::Task, imex_tables::Resource, imex_tables::Assignment, imex_tables::Distribution});
    Task& build = AddTask("Build", 5);
    Resource& ann = AddResource("Ann");
    Assignment& a = Assign(build, ann);
    // Three separate days of four units each, so that a row lost at the start, the middle or the
    // end of the task's block changes the total.
    for (int day = 0; day < 3; ++day)
        ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Actual, &a, -1, monday + day * 1440 + 480,
                                                 monday + day * 1440 + 720, 4, 0));
    ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Baseline, &a, -1, monday + 480, monday + 1020, 7.5, 0));
    build.RefreshFromAssignments();
    Plan().Schedule();
    const double actual = a.GetValue(ValueKind::Actual, true);
    const double baseline = a.GetValue(ValueKind::Baseline, true);
    // Guards the comparison below: if no actual work had been stored, a file that lost all of it
    // would still match.
    ASSERT_GT(actual, 0.0);
    uint16_t status = 99;
    {
        // The second argument turns the session round: true writes the files, while Import passes
        // false to read them.
        ImexSession session("R:\\PLAN.TXT", true, status);
    }
    UndoManager::Instance()->DisableAndClear();
    ASSERT_EQ(status, 0);

    // The same files read again: the task's first line empties its distributions, and every
    // line puts its row back.
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_NEAR(a.GetValue(ValueKind::Actual, true), actual, 1e-9);
    EXPECT_NEAR(a.GetValue(ValueKind::Baseline, true), baseline, 1e-9);
    // The range is Wednesday, the last of the three days, so the row itself is checked and not
    // only the sum.
    EXPECT_NEAR(a.ValueInRange(ValueKind::Actual, true, monday + 2 * 1440, monday + 3 * 1440), 4.0, 1e-9);
}

TEST_F(TextImport, TheOwnWorkIsNamedByTheNoResourceMarker)
{
    Task& build = AddTask("Build", 1);
    SelectOnly({imex_tables::Task, imex_tables::Distribution});
    Write("T", {"\"Build\",,,"});
    // ~XXX~ in the resource column stands for no resource and sends the row to the task's own
    // assignment. The units column is 0, and the 240 checked below is the length of the row in
    // minutes, 720 - 480.
    Write("D", {"\"Build\",\"~XXX~\",\"A\"," + When(monday + 480) + "," + When(monday + 720) + ",,,1,0,0"});
    ASSERT_EQ(Import(), 0);
    EXPECT_EQ(build.ownAssignment.ActualWorkMinutes(), 240);
}

TEST_F(TextImport, AnsweringNoToAnInputErrorStopsWithTheEarlierLinesApplied)
{
    struct Case {
        int16_t answer;
        uint16_t status;
        bool lastImported;
    };
    // The same file is imported twice, answering No and then Yes: No ends it with status 3, and
    // Yes skips the bad value, reads on and returns 0.
    for (const Case c : {Case{win::IDNO, 3, false}, Case{win::IDYES, 0, true}}) {
        SCOPED_TRACE(c.answer);
        FreshPlan();
        answer_ = c.answer;
        SelectOnly({imex_tables::Task});
        // "often" can't be read as a duration and stands in the last column, so the notes "b" of
        // the same line are already set when the question comes up.
        Write("T", {"\"First\",,\"a\",2d", "\"Second\",,\"b\",often", "\"Third\",,\"c\","});
        EXPECT_EQ(Import(), c.status);
        ASSERT_NE(Find("First"), nullptr);
        EXPECT_EQ(Text(*Find("First"), TaskField::Duration).substr(0, 1), "2");
        ASSERT_NE(Find("Second"), nullptr) << "the line's task was made before its bad field";
        EXPECT_EQ(Text(*Find("Second"), TaskField::Notes), "b") << "fields before the bad one stay";
        // Without a distribution file every task is made by a first pass over the keys; only
        // the lines before the stop have their fields.
        ASSERT_NE(Find("Third"), nullptr);
        EXPECT_EQ(Text(*Find("Third"), TaskField::Notes) == "c", c.lastImported);
        EXPECT_TRUE(SawMessageStarting("Error on Input in following field:\nTable: \"Task\"\nLine: 2\n"
                                       "Field: \"Duration\"\nData: \"often\"\nContinue Input?"));
        EXPECT_FALSE(SawMessageStarting("Read from")) << "a refusal shows no failure message";
        for (const std::string& m : messages_)
            EXPECT_EQ(m.find("Input aborted"), std::string::npos) << m;
    }
}

TEST_F(TextImport, ADamagedLineIsReportedAndKeepsWhatCameBefore)
{
    SelectOnly({imex_tables::Task});
    // The quote before Second is never closed within its line, so the columns can't be told apart.
    // Nobody is asked whether to go on: the import stops with status 2. Third isn't made either,
    // unlike after a refused value in the test above.
    Write("T", {"\"First\",,,", "\"Second,,,", "\"Third\",,,"});
    EXPECT_EQ(Import(), 2);
    EXPECT_NE(Find("First"), nullptr);
    EXPECT_EQ(Find("Third"), nullptr);
    EXPECT_TRUE(SawMessageStarting("Data mismatch on Input:\nTable: \"Task\"\nField#: 1\nField Name: \"Task Name "));
    EXPECT_TRUE(SawMessageStarting("Data mismatch on Input:")) << messages_.size();
    bool aborted = false;
    // The message has a full path between its fixed beginning and the file name, so the two ends
    // are looked for separately.
    for (const std::string& m : messages_)
        aborted = aborted || (m.rfind("Read from File \"", 0) == 0 && m.find("PLANT.TXT\" Failed.\nInput aborted.") !=
                                                                          std::string::npos);
    EXPECT_TRUE(aborted);
}

TEST_F(TextImport, AMissingFileStopsTheImport)
{
    // The task file is never written. Ann is there afterwards because resources are read before
    // tasks, whose missing file then ends the import with status 1.
    SelectOnly({imex_tables::Resource, imex_tables::Task});
    Write("R", {"\"Ann\","});
    EXPECT_EQ(Import(), 1);
    EXPECT_NE(FindResource("Ann"), nullptr) << "the tables read before stay";
    EXPECT_TRUE(SawMessageStarting("Open for File \""));
}

// A resource line's Res# given to one resource is held from the next line on: a later new
// resource that names it keeps the number it was given.
TEST_F(TextImport, AResNumberALineGaveIsHeldForTheLinesAfterIt)
{
    Resource& crew = AddResource("Crew");
    SelectOnly({imex_tables::Resource});
    // Crew exists, is found by its key and moves to 5. Truck is new and asks for the same number
    // one line later, so it stays with the one it was made with. Neither line raises a message.
    Write("R", {"\"Crew\",5", "\"Truck\",5"});
    EXPECT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(crew.number, 5);
    Resource* truck = FindResource("Truck");
    ASSERT_NE(truck, nullptr);
    EXPECT_NE(truck->number, 5);
    // messages_[0] is evaluated only when the check fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(messages_.empty()) << messages_[0];
}

TEST_F(TextImport, LinksTakeTheirFieldsAndALoopStopsTheImport)
{
    Task& design = AddTask("Design", 1);
    Task& build = AddTask("Build", 2);
    Task& test = AddTask("Test", 3);
    SelectOnly({imex_tables::Link});
    // Test follows Build and Build follows Design, so the third line, Design after Test, would
    // close a circle. It is refused with status 5 and the two links before it remain.
    Write("L", {"\"Build\",\"Design\",\"2d\"", "\"Test\",\"Build\",", "\"Design\",\"Test\","});
    EXPECT_EQ(Import(), 5);
    Link* first = FindLink(build, design);
    ASSERT_NE(first, nullptr);
    // A day of lag counts as 480 working minutes, not 1440, so 2d is stored as 960.
    EXPECT_EQ(first->lag, 2 * 480);
    EXPECT_NE(FindLink(test, build), nullptr) << "the links before the loop stay";
    EXPECT_EQ(FindLink(design, test), nullptr);
    EXPECT_TRUE(SawMessageStarting("Create Link for File \""));
}

// What the export writes with the default field lists, the import reads back into a fresh
// project and resource table as the same plan.
TEST_F(TextImport, AnExportedPlanImportsAsTheSamePlan)
{
    // The default lists take the place of the short ones from SetUp, so here the files carry the
    // columns a user would get without choosing any.
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        BuildDefaultFieldList(*Settings().ModeTableSettings(code, false), false);
    Settings().SetSeparatorIndex(imex_separators::Tab);
    Settings().SetHeaderFlag(1);
    SelectOnly({imex_tables::Project, imex_tables::Task, imex_tables::Resource, imex_tables::Link,
                imex_tables::Assignment, imex_tables::Distribution, imex_tables::Calendar});

    ASSERT_EQ(Plan().SetFieldText(ProjectField::ProjectName, "Harbour works", FieldTextMode::Undo), 0);
    Task& design = AddTask("Design, phase 1");
    Task& build = AddTask("Build, main quay");
    ASSERT_EQ(design.SetFieldText(TaskField::Duration, "3d", FieldTextMode::Undo), 0);
    ASSERT_EQ(build.SetFieldText(TaskField::Notes, "quay, north side", FieldTextMode::Undo), 0);
    ASSERT_EQ(Plan().AddLink(&design, &build, 0), 0);
    Resource& ann = AddResource("Ann");
    AddResource("Bob");
    Assignment& welding = Assign(build, ann);
    // Four units and a cost of 40, on Monday from 08:00 to noon. After the import the units, the
    // cost and the actual start are each compared with these.
    ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Actual, &welding, -1, monday + 480, monday + 720, 4, 40));
    build.RefreshFromAssignments();
    Plan().Schedule();

    uint16_t status = 99;
    {
        ImexSession session("R:\\PLAN.TXT", true, status);
    }
    UndoManager::Instance()->DisableAndClear();
    ASSERT_EQ(status, 0);
    // The written file is looked at before the plan is thrown away, so a poor export is told apart
    // from a poor import.
    const std::string tasks = dir_.Read("PLANT.TXT");
    ASSERT_NE(tasks.find("Design, phase 1"), std::string::npos) << tasks;

    FreshPlan();
    Table().Clear();
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(Text(Plan(), ProjectField::ProjectName), "Harbour works");
    ASSERT_EQ(TaskCount(), 2);
    Task* design2 = Find("Design, phase 1");
    Task* build2 = Find("Build, main quay");
    ASSERT_TRUE(design2 && build2);
    EXPECT_EQ(Text(*design2, TaskField::Duration), "3d");
    EXPECT_EQ(Text(*build2, TaskField::Notes), "quay, north side");
    EXPECT_NE(FindLink(*build2, *design2), nullptr);
    EXPECT_EQ(Table().ResourceCount(), 2);
    Resource* ann2 = FindResource("Ann");
    ASSERT_NE(ann2, nullptr);
    Assignment* welding2 = FindAssignment(*build2, ann2);
    ASSERT_NE(welding2, nullptr);
    EXPECT_NEAR(welding2->GetValue(ValueKind::Actual, true), 4.0, 1e-6);
    EXPECT_NEAR(welding2->GetValue(ValueKind::Actual, false), 40.0, 1e-6);
    EXPECT_EQ(welding2->actualStart, monday + 480);
}

// File > Open of the text type reads back what File > Save As of that type wrote: the file kind
// runs the export and the import on the name as the file dialog adjusted it.
TEST_F(TextImport, TheTextFileKindOpensWhatItSaved)
{
    ASSERT_EQ(GetFileKindServices().exchangeText, &ExchangeTextFiles) << "installed with the database services";
    SelectOnly({imex_tables::Task, imex_tables::Link});
    Task& design = AddTask("Design");
    Task& build = AddTask("Build");
    ASSERT_EQ(Plan().AddLink(&design, &build, 0), 0);
    TextFileKind kind(&flags_);
    std::string name = "R:\\PLAN.TXT";
    // The name is changed in place, and the adjusted form must be passed to both Save and Open.
    // PLAN is filled up to seven characters with underscores, so the table's letter becomes the
    // eighth: PLAN___T.TXT.
    kind.AdjustFileName(name);
    ASSERT_EQ(kind.Save(name.c_str(), true, 0), FileKindResult::Done);
    UndoManager::Instance()->DisableAndClear();
    EXPECT_FALSE(dir_.Read("PLAN___T.TXT").empty());

    FreshPlan();
    ASSERT_EQ(kind.Open(name.c_str(), false, 0), FileKindResult::Done) << (messages_.empty() ? "" : messages_[0]);
    Task* design2 = Find("Design");
    Task* build2 = Find("Build");
    ASSERT_TRUE(design2 && build2);
    EXPECT_NE(FindLink(*build2, *design2), nullptr);

    // A set of files that is not there opens nothing.
    std::string missing = "R:\\NONE.TXT";
    kind.AdjustFileName(missing);
    EXPECT_EQ(kind.Open(missing.c_str(), false, 0), FileKindResult::NotDone);
    EXPECT_TRUE(SawMessageStarting("Open for File \""));
}

TEST_F(TextImport, CalendarsAndTheProjectLineAreRead)
{
    SelectOnly({imex_tables::Calendar, imex_tables::Project});
    // Two lines with the same calendar name and different weekdays give one calendar with two
    // working days. Monday is at index 1 and Tuesday at index 2, and times are held as minutes
    // from midnight, so 23:30 is 1410.
    Write("C", {"\"Night shift\",\"Mon\",\"20:00\",\"23:00\",,", "\"Night shift\",\"Tue\",\"20:00\",\"23:30\",,"});
    // The import fills one project, so the first line gives it its name and the second must not
    // replace it.
    Write("P", {"\"Harbour works\"", "\"Ignored\""});
    ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
    CalendarLibrary* library = RegisteredCalendarLibrary();
    ASSERT_NE(library, nullptr);
    Calendar* night = library->Find("Night shift");
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->Week().days[1][false].count, 1);
    EXPECT_EQ(night->Week().days[2][false].periods[0].end, 23 * 60 + 30);
    EXPECT_EQ(Text(Plan(), ProjectField::ProjectName), "Harbour works");
}

TEST_F(TextImport, WithoutAnOpenProjectOneIsMade)
{
    // The fixture's project is taken out of the list but stays alive, and active is cleared as
    // well, so the import finds nothing to read into and has to make a project.
    Projects().UnlinkWithoutUndo(project_);
    Projects().active = nullptr;
    SelectOnly({imex_tables::Task});
    Write("T", {"\"Design\",,,"});
    ASSERT_EQ(Import(), 0);
    ASSERT_NE(Projects().active, nullptr);
    EXPECT_NE(Projects().active, project_);
    EXPECT_NE(Projects().active->firstSheet, nullptr);
    // The fixture's project goes back into the list before TearDown runs.
    Projects().Add(project_);
}

}  // namespace

namespace {

// The whole plan of the round trips: an outline, links of each type with lags and a lead,
// a labour and a material resource, an assignment with distributions of several kinds whose
// amounts need every digit, a calendar with an exception and overtime, and texts holding
// quotes, every separator, letters above 127 and a note of 600 characters.
class TextRoundTrip : public TextImport {
protected:
    // The repeated piece has 30 characters, so 20 of them make exactly 600 and the resize cuts
    // nothing off. Each piece holds quotes, a comma, a semicolon, a tab and a letter above 127, so
    // the note needs quoting whichever separator is in use.
    static std::string LongNote()
    {
        std::string note;
        while (note.size() < 600)
            note += "Quay \"north\", caf\xe9; pier\ttab. ";
        note.resize(600);
        return note;
    }
    // Builds the same plan each time it is called, and expects an empty plan and resource table.
    // The tasks come first, then the outline and links that refer to them, then the resources and
    // their work.
    void BuildPlan()
    {
        // A \x escape takes in all hex digits that follow it, so the letters after \xe9 and \xc5
        // in these names must not be 0-9 or a-f; "\xe9t" and "\xe9quipe" are fine.
        ASSERT_EQ(Plan().SetFieldText(ProjectField::ProjectName, "Harbour \"North\", phase; 1 \xe9t\xe9",
                                      FieldTextMode::Undo),
                  0);
        Task& design = AddTask("Design, \"phase\" 1");
        Task& survey = AddTask("Survey; sea bed");
        Task& build = AddTask("Build \xc5 quay");
        Task& test = AddTask("Test\tloads");
        ASSERT_EQ(design.SetFieldText(TaskField::Duration, "3d", FieldTextMode::Undo), 0);
        ASSERT_EQ(survey.SetFieldText(TaskField::Duration, "2d", FieldTextMode::Undo), 0);
        ASSERT_EQ(build.SetFieldText(TaskField::Duration, "5d", FieldTextMode::Undo), 0);
        ASSERT_EQ(test.SetFieldText(TaskField::Duration, "4h", FieldTextMode::Undo), 0);
        build.notes = LongNote().c_str();
        // Survey was added right after Design, so indenting it puts it below Design in the
        // outline.
        ASSERT_TRUE(Plan().wbsOutline.Indent(&survey.wbsNode));
        ASSERT_EQ(Plan().AddLink(&design, &build, FinishToStart), 0);
        ASSERT_EQ(Plan().AddLink(&survey, &build, StartToStart), 0);
        ASSERT_EQ(Plan().AddLink(&build, &test, FinishToFinish), 0);
        ASSERT_EQ(build.LinkFrom(design)->SetFieldText(LinkField::Lag, "2d", FieldTextMode::Undo), 0);
        // A negative lag is a lead: -2d is stored as -960 minutes, the value checked after the
        // import.
        ASSERT_EQ(build.LinkFrom(survey)->SetFieldText(LinkField::Lag, "-2d", FieldTextMode::Undo), 0);
        ASSERT_EQ(test.LinkFrom(build)->SetFieldText(LinkField::Lag, "4h", FieldTextMode::Undo), 0);
        Resource& ann = AddResource("Ann \"the welder\", \xe9quipe");
        Resource& gravel = AddResource("Gravel; bulk");
        ASSERT_EQ(gravel.SetFieldText(ResourceField::Type, "M", FieldTextMode::Undo), 0);
        Assignment& welding = Assign(build, ann);
        const DateTime day = monday;
        // The amounts are chosen for their digits: 1234567.89, 0.1 and 1e-9 come back as the same
        // doubles only if the files carry enough digits, and a fixed number of decimals would turn
        // 1e-9 into 0.
        ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Actual, &welding, -1, day + 480, day + 720, 1234567.89, 0.1));
        ASSERT_TRUE(build.AddDistributionSegment(ValueKind::Baseline, &welding, -1, day + 1440 + 480, day + 1440 + 720,
                                                 1e-9, 960));
        ASSERT_TRUE(build.AddDistributionSegment(ValueKind::WorkPerformed, &welding, -1, day + 480, day + 600, 0.1,
                                                 1234567.89));
        // The assignments were changed directly, so the task is refreshed from them and the
        // schedule run before anything is exported; otherwise the files would hold dates that
        // don't match the work.
        build.RefreshFromAssignments();
        Plan().Schedule();
    }
    void BuildCalendar()
    {
        CalendarLibrary* library = RegisteredCalendarLibrary();
        ASSERT_NE(library, nullptr);
        // The calendar library is not emptied along with the plan, so the calendar may be there
        // already and must not be appended twice.
        if (library->Find("Night \xe9quipe"))
            return;
        Calendar* night = library->Append(std::make_unique<Calendar>("Night \xe9quipe"));
        ASSERT_NE(night, nullptr);
        // Pairs of start and end in minutes: 08:00-12:00, 13:00-17:00 and 18:00-20:00, the third
        // being overtime by its flag. The last pair lies beyond the 1440 minutes of a day.
        int16_t periods[8] = {480, 720, 780, 1020, 1080, 1200, 1441, 1441};
        uint8_t overtime[4] = {0, 0, 1, 0};
        int16_t bad = 0;
        ASSERT_EQ(night->SetWeekdayHours(1, 5, periods, overtime, bad), 0);
        // Dividing by 1440 turns minutes into a day number, so plus 2 is Wednesday. The range
        // starts and ends on the same day and makes one exception.
        night->SetDaysNonWorking(monday / 1440 + 2, monday / 1440 + 2);
    }
    // The counterpart of Import, with the same starting status and the same clearing of undo, but
    // messages_ is left as it was.
    uint16_t Export(const char* path)
    {
        uint16_t status = 99;
        {
            ImexSession session(path, true, status);
        }
        UndoManager::Instance()->DisableAndClear();
        return status;
    }
    // Reads the files of one export, keyed by table letter: project, task, resource, link,
    // assignment, distribution and calendar. The maps of two exports can then be compared letter
    // by letter.
    std::map<char, std::string> Files(const std::string& base)
    {
        std::map<char, std::string> files;
        for (const char letter : std::string("PTRLADC"))
            files[letter] = dir_.Read(base + letter + ".TXT");
        return files;
    }
    // Hides the function of the same name in the base fixture and counts the fixture's own
    // project.
    int TaskCount() const
    {
        int n = 0;
        for (Task* t = project_->firstSheet; t; t = t->nextInSheet)
            ++n;
        return n;
    }
    // Each link is met once, through its successor's list of predecessors, so nothing is counted
    // twice.
    static int LinkCount(const Project& p)
    {
        int n = 0;
        for (Task* t = p.firstSheet; t; t = t->nextInSheet)
            for (Link* l = t->FirstPredecessor(); l; l = l->NextLink())
                ++n;
        return n;
    }
};

TEST_F(TextRoundTrip, EveryTableComesBackFieldByFieldInEachForm)
{
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        BuildDefaultFieldList(*Settings().ModeTableSettings(code, false), false);
    SelectOnly({imex_tables::Project, imex_tables::Task, imex_tables::Resource, imex_tables::Link,
                imex_tables::Assignment, imex_tables::Distribution, imex_tables::Calendar});
    BuildCalendar();
    answer_ = win::IDYES;  // the files of the form before are overwritten
    // Three separators with and without a header line make six forms, and each one goes through
    // export, import, export, a second import and a third export.
    for (const int16_t separator : {imex_separators::Comma, imex_separators::Tab, imex_separators::Semicolon}) {
        for (const int16_t header : {0, 1}) {
            SCOPED_TRACE("separator " + std::to_string(separator) + " header " + std::to_string(header));
            Settings().SetSeparatorIndex(separator);
            Settings().SetHeaderFlag(header);
            FreshPlan();
            Table().Clear();
            BuildPlan();
            ASSERT_EQ(Export("R:\\PLAN.TXT"), 0);
            const std::map<char, std::string> written = Files("PLAN");
            ASSERT_NE(written.at('T').find(QuotedRecordValue(LongNote())), std::string::npos) << "the note whole";
            // A data line of the resource file begins with a quoted name, so a first character
            // other than a quote means that a header line was written.
            EXPECT_EQ(written.at('R').rfind('"', 0) != 0, header == 1) << "the header line, unquoted, as asked";

            // Into an empty model: what it holds then is written out the same, field by field.
            FreshPlan();
            Table().Clear();
            ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
            EXPECT_TRUE(messages_.empty()) << messages_.front();
            ASSERT_EQ(Export("R:\\BACK.TXT"), 0);
            const std::map<char, std::string> back = Files("BACK");
            // Equal files cover every listed column, but a value already lost in the first export
            // would be missing from both. The checks after this loop therefore compare the model
            // with the values BuildPlan used.
            for (const auto& [letter, text] : written)
                EXPECT_EQ(back.at(letter), text) << "table " << letter;

            Task* build = Find("Build \xc5 quay");
            ASSERT_NE(build, nullptr);
            EXPECT_EQ(std::string(build->notes.Text()), LongNote());
            Task* survey = Find("Survey; sea bed");
            ASSERT_NE(survey, nullptr);
            ASSERT_NE(build->LinkFrom(*survey), nullptr);
            EXPECT_EQ(build->LinkFrom(*survey)->lag, -960);
            Resource* ann = FindResource("Ann \"the welder\", \xe9quipe");
            ASSERT_NE(ann, nullptr);
            Assignment* welding = FindAssignment(*build, ann);
            ASSERT_NE(welding, nullptr);
            // Compared exactly and not within a tolerance, as the files must carry a double
            // without loss.
            EXPECT_EQ(welding->GetValue(ValueKind::Actual, true), 1234567.89);
            EXPECT_EQ(welding->GetValue(ValueKind::Actual, false), 0.1);
            EXPECT_EQ(welding->GetValue(ValueKind::Baseline, true), 1e-9);
            EXPECT_DOUBLE_EQ(welding->GetValue(ValueKind::Baseline, false), 960.0) << "taken as a rate per unit";
            EXPECT_EQ(welding->WorkPerformedUnits(), 0.1);

            // A second import finds every record by its key: it adds nothing.
            const int tasks = TaskCount();
            const int links = LinkCount(Plan());
            const int32_t resources = Table().ResourceCount();
            // This import goes over the plan just read, without a fresh one, so any record not
            // found by its key would show up in the counts or in the files compared below.
            ASSERT_EQ(Import(), 0) << (messages_.empty() ? "" : messages_[0]);
            EXPECT_EQ(TaskCount(), tasks);
            EXPECT_EQ(LinkCount(Plan()), links);
            EXPECT_EQ(Table().ResourceCount(), resources);
            ASSERT_EQ(Export("R:\\BACK.TXT"), 0);
            const std::map<char, std::string> again = Files("BACK");
            for (const auto& [letter, text] : written)
                EXPECT_EQ(again.at(letter), text) << "table " << letter << " after the second import";
        }
    }
}

}  // namespace

namespace {

// A value longer than its field can hold is an input error that names the line; the field is
// never given a cut value.
TEST_F(TextImport, AValueTooLongForItsFieldIsAnInputErrorOfItsLine)
{
    SetList(imex_tables::Task, {Item(TaskField::TaskName, K), Item(TaskField::WbsCode, F)});
    SelectOnly({imex_tables::Task});
    Settings().SetHeaderFlag(1);
    const std::string tooLong(300, 'y');
    Write("T", {"Task Name,WBS Code", "\"Short\",\"1\"", "\"Long\",\"" + tooLong + "\""});
    answer_ = win::IDNO;
    // The refusal ends the import with 3, yet Long exists afterwards, because its key column was
    // good; only its WBS code stays empty.
    EXPECT_EQ(Import(), 3);
    ASSERT_NE(Find("Short"), nullptr);
    EXPECT_EQ(Text(*Find("Short"), TaskField::WbsCode), "1");
    ASSERT_NE(Find("Long"), nullptr);
    EXPECT_EQ(Text(*Find("Long"), TaskField::WbsCode), "") << "nothing cut is stored";
    EXPECT_TRUE(SawMessageStarting("Error on Input in following field:\nTable: \"Task\"\nLine: 3\nField: \"WBS Code\"\n"))
        << (messages_.empty() ? "" : messages_.back());
    // The question repeats the first 255 characters of the long value, and says there is more.
    EXPECT_TRUE(SawMessageStarting("Error on Input in following field:\nTable: \"Task\"\nLine: 3\nField: \"WBS Code\"\n"
                                   "Data: \"" + std::string(255, 'y') + "...\"\nContinue Input?"))
        << (messages_.empty() ? "" : messages_.back());
}

}  // namespace
