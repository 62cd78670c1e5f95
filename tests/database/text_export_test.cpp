/*
 * Exports a small scheduled project as text files into a temporary directory and compares the
 * files, byte for byte in most tests, with what the project and the settings call for. SetUp
 * builds the project and the field lists, a test changes settings, preferences or the directory,
 * and Run then makes one ImexSession over a base path, which writes the files and reports a
 * status. Message boxes go to a hook that records the text and gives the test's answer, so
 * questions and errors can be checked too. Projects, resources, settings and preferences are
 * shared between tests, which is why TearDown takes the fixture's own objects out again.
 */
#include "database/imex_session.h"

#include "database/imex_record.h"
#include "database_world.h"
#include "files/document_file_kinds.h"
#include "files/services/file_kind_services.h"
#include "frame/services/frame_services.h"
#include "model/field_list.h"
#include "model/project.h"
#include "model/project_fields.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/link_fields.h"
#include "model/task_fields.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource_fields.h"
#include "support/project_tasks.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <string>
#include <vector>

using testsupport::ImexTest;

namespace {

// Seven files written from one small project: two tasks linked, one of them assigned a
// resource, each table with a short field list of its own.
class TextExportTest : public ImexTest {
protected:
    void SetUp() override
    {
        ImexTest::SetUp();
        // The hook holds this fixture's address and reads answer_ at the moment a box is shown, so
        // a test can change its answer between two runs. TearDown has to put the previous hook
        // back before the fixture goes.
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes_.push_back(text);
            return answer_;
        });
        project_ = new Project();
        // 4 January 2027 is a Monday. Design takes two days, Monday and Tuesday, so its successor
        // starts on Wednesday the 6th; the dates expected in the distribution file rest on this.
        ASSERT_EQ(project_->SetFieldText(ProjectField::StartDate, "01/04/27", FieldTextMode::Undo), 0);
        testsupport::FilesWorld::Get().Projects().Add(project_);
        design_ = &AddTask("Design", "2d");
        review_ = &AddTask("Say \"hi\"", "3d");
        welder_ = AddResource("WELDER");
        int16_t message = 0;
        ASSERT_TRUE(AddAssignment(*design_, welder_, true, false, nullptr, false, &message)) << message;
        ASSERT_EQ(project_->AddLink(design_, review_, 0), 0);
        // Comes after the assignment and the link, since the start dates and work rows the tests
        // expect depend on both.
        project_->Schedule();
        SetLists();
    }
    void TearDown() override
    {
        // Assignments join tasks to resources, so they are taken off while both still exist. The
        // project is then unlinked from the list and emptied from its orders before it is deleted,
        // and the resources leave their table last.
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
            task->RemoveAllAssignments();
        testsupport::FilesWorld::Get().Projects().UnlinkWithoutUndo(project_);
        testsupport::EmptyProjectOrders(*project_);
        delete project_;
        testsupport::FilesWorld::Get().Table().Remove(welder_);
        for (Resource* resource : moreResources_)
            testsupport::FilesWorld::Get().Table().Remove(resource);
        win::SetMessageBoxHook(previousHook_);
        UndoManager::Instance()->DisableAndClear();
        ImexTest::TearDown();
    }
    Task& AddTask(const char* name, const char* duration)
    {
        Task* task = new Task(project_);
        // Taken from the count before the task is appended, so the first task gets 1 and the
        // second 2.
        task->taskNumber = int16_t(project_->taskCount + 1);
        project_->AppendTask(task);
        EXPECT_EQ(task->SetFieldText(TaskField::TaskName, name, FieldTextMode::Undo), 0);
        EXPECT_EQ(task->SetFieldText(TaskField::Duration, duration, FieldTextMode::Undo), 0);
        return *task;
    }
    Resource* AddResource(const char* id)
    {
        Resource* resource = new Resource();
        EXPECT_EQ(resource->SetFieldText(ResourceField::ResId, id, FieldTextMode::Undo), 0);
        testsupport::FilesWorld::Get().Table().Append(resource);
        return resource;
    }
    static ImexFieldItem Item(int16_t id, uint16_t kind = imex_kinds::Field) { return {id, kind, kTextWidth, {}}; }
    // Replaces the table's whole list. An item's number names a column only together with its kind
    // and table: in the distribution list, 1 as ExtKey gives "Task Name (Ext Key)" while 1 as Key
    // gives "Start1 (Key)".
    void SetList(int16_t table, ImexFieldList items)
    {
        Settings().ModeTableSettings(table, false)->fields = std::move(items);
    }
    void SetLists()
    {
        namespace t = imex_tables;
        SetList(t::Project, {Item(ProjectField::ProjectName), Item(ProjectField::TaskCount)});
        SetList(t::Task, {Item(TaskField::TaskName, imex_kinds::Key), Item(TaskField::Notes), Item(TaskField::Priority),
                       Item(TaskField::DependencyDate)});
        SetList(t::Resource, {Item(ResourceField::ResId, imex_kinds::Key), Item(ResourceField::ResourceName)});
        SetList(t::Link, {Item(1, imex_kinds::ExtKey), Item(3, imex_kinds::ExtKey), Item(LinkField::Relation)});
        SetList(t::Assignment, {Item(1, imex_kinds::ExtKey), Item(2, imex_kinds::ExtKey)});
        SetList(t::Distribution, {Item(1, imex_kinds::ExtKey), Item(2, imex_kinds::ExtKey), Item(0, imex_kinds::Key),
                               Item(1, imex_kinds::Key), Item(5), Item(6)});
        SetList(t::Calendar, {Item(0, imex_kinds::Key), Item(1, imex_kinds::Key), Item(2)});
    }
    // The session does its work within the inner braces and has been destroyed before the status
    // is returned, so a test reads the files after the session has ended. The status is handed to
    // the session as a variable for it to fill in.
    uint16_t Run(const std::string& path)
    {
        uint16_t status = 99;
        { ImexSession session(path.c_str(), true, status); }
        return status;
    }
    // Lists one level and counts directories as well as files. A directory standing in a file's
    // place therefore appears in the expected sets, and a subdirectory made by a test would too.
    std::set<std::string> FilesInDir(const std::filesystem::path& dir) const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string File(const char* name) const { return dir_.Read(name); }

    testsupport::TempDir dir_;
    win::MessageBoxHook previousHook_;
    std::vector<std::string> boxes_;
    // Yes by default, so a test that exports several times to the same base name overwrites its
    // earlier files; each such repeat also adds a question to boxes_.
    int16_t answer_ = win::IDYES;
    Project* project_ = nullptr;
    Task* design_ = nullptr;
    Task* review_ = nullptr;
    Resource* welder_ = nullptr;
    std::vector<Resource*> moreResources_;  // those a test adds
};

// The table's letter goes between the base name and the extension: P project, T task, R resource,
// L link, A assignment, D distribution, C calendar.
const std::set<std::string> kPlanFiles = {"PLANP.TXT", "PLANT.TXT", "PLANR.TXT", "PLANL.TXT",
                                          "PLANA.TXT", "PLAND.TXT", "PLANC.TXT"};

TEST_F(TextExportTest, SevenFilesAreNamedAfterTheBaseNameWhateverItsLength)
{
    EXPECT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
    EXPECT_EQ(FilesInDir(dir_.Path()), kPlanFiles);

    // Made after the first listing, which would otherwise contain "long" as well. The base name
    // used here has ten characters and the letter makes eleven; nothing is cut.
    std::filesystem::create_directory(dir_.Path() / "long");
    EXPECT_EQ(Run(dir_ / "long/MYPROJECTX.TXT"), imex_run_results::Done);
    EXPECT_EQ(FilesInDir(dir_.Path() / "long"),
              (std::set<std::string>{"MYPROJECTXP.TXT", "MYPROJECTXT.TXT", "MYPROJECTXR.TXT", "MYPROJECTXL.TXT",
                                     "MYPROJECTXA.TXT", "MYPROJECTXD.TXT", "MYPROJECTXC.TXT"}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(TextExportTest, EachTableIsWrittenFromItsRecordsWithTextsInQuotes)
{
    ASSERT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
    EXPECT_EQ(File("PLANP.TXT"), "Project Name\t# of Tasks\r\n"
                                 "\"\"\t2\r\n");
    // Quotes inside a text are doubled and the whole is quoted, so Say "hi" becomes "Say ""hi""".
    // An empty text such as Notes is still a pair of quotes, while the number 50 and the empty
    // date stand bare, which makes the line end in a separator.
    EXPECT_EQ(File("PLANT.TXT"), "Task Name (Key)\tNotes\tPriority\tDependency Date\r\n"
                                 "\"Design\"\t\"\"\t50\t\r\n"
                                 "\"Say \"\"hi\"\"\"\t\"\"\t50\t\r\n");
    EXPECT_EQ(File("PLANR.TXT"), "Res ID (Key)\tResource Name\r\n"
                                 "\"WELDER\"\t\"\"\r\n");
    EXPECT_EQ(File("PLANA.TXT"), "Task Name (Ext Key)\tRes ID (Ext Key)\r\n"
                                 "\"Design\"\t\"WELDER\"\r\n")
        << "the tasks' own assignments have no line";
    EXPECT_EQ(File("PLANL.TXT"), "Task Name (Ext Key)\tPred Task Name (Ext Key)\tRelation\r\n"
                                 "\"Say \"\"hi\"\"\"\t\"Design\"\t\"FS\"\r\n");
    // Design's two days are one row repeated twice with 480.00 units each, 960 in all. The second
    // task's three days come as a single row of 1440.00 starting on the 6th.
    EXPECT_EQ(File("PLAND.TXT"), "Task Name (Ext Key)\tRes ID (Ext Key)\tKind (Key)\tStart1 (Key)\tRepeat\tUnits\r\n"
                                 "\"Design\"\t\"WELDER\"\t\"R\"\t01/04/27 8:00 am\t2\t480.00\r\n"
                                 "\"Say \"\"hi\"\"\"\t\"~xxx~\"\t\"R\"\t01/06/27 8:00 am\t1\t1440.00\r\n")
        << "the own work of the second task stands under the no-resource marker";
    const std::string calendar = File("PLANC.TXT");
    // Compares the text before the first "Tue", so the expected value ends with the name and tab
    // that open Tuesday's row. Were "Tue" not found, the whole file would be compared and the test
    // would fail.
    EXPECT_EQ(calendar.substr(0, calendar.find("\"Tue\"")), "Name (Key)\tDay (Key)\tStart1\r\n"
                                                             "\"Default\"\t\"Sun\"\t\"\"\r\n"
                                                             "\"Default\"\t\"Mon\"\t\"8:00 am\"\r\n"
                                                             "\"Default\"\t");
}

// The texts of the dates and durations an export writes follow the preferences of its run: an
// export after the date order, the Time With Date choice or the length of a working day
// changed writes every value the new way, none as the export before wrote it.
TEST_F(TextExportTest, DatesAndDurationsFollowThePreferencesOfEachRun)
{
    SetList(imex_tables::Task,
            {Item(TaskField::TaskName, imex_kinds::Key), Item(TaskField::SchedStart), Item(TaskField::Duration)});
    GlobalPreferences& preferences = GetGlobalPreferences();
    // The preferences are global, so a full copy is taken here and put back after the last case.
    const GlobalPreferences before = preferences;
    struct Case {
        const char* what;
        int16_t dateFormat;
        uint8_t timeWithDate;
        int32_t workPerDay;
        const char* task;      // the second task's Sched Start and Duration
        const char* rowStart;  // its own work's first distribution row
    };
    // With 240 minutes to a day the same 1440 minutes of work read as 6d instead of 3d. The
    // distribution start shows its time in every case, even where Time With Date is off and Sched
    // Start has none. The last case repeats the first, to catch texts remembered from the runs
    // between.
    const Case cases[] = {
        {"month first", kDateMonthDayYear, 0, 480, "01/06/27\t\"3d\"", "01/06/27 8:00 am"},
        {"day first", kDateDayMonthYear, 0, 480, "06/01/27\t\"3d\"", "06/01/27 8:00 am"},
        {"day first with the time", kDateDayMonthYear, 1, 480, "06/01/27 8:00 am\t\"3d\"", "06/01/27 8:00 am"},
        {"half days", kDateDayMonthYear, 1, 240, "06/01/27 8:00 am\t\"6d\"", "06/01/27 8:00 am"},
        {"month first again", kDateMonthDayYear, 0, 480, "01/06/27\t\"3d\"", "01/06/27 8:00 am"},
    };
    for (const Case& c : cases) {
        preferences.dateFormat = c.dateFormat;
        preferences.timeWithDate = c.timeWithDate;
        // No new Schedule follows, so the work and the dates stay as they were and the texts alone
        // change.
        preferences.workPerDay = c.workPerDay;
        ASSERT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done) << c.what;
        const std::string tasks = File("PLANT.TXT");
        // The line is matched from the quoted name to its line end, so extra text after the
        // Duration would fail. Design's line cannot match, having another name.
        EXPECT_NE(tasks.find(std::string("\"Say \"\"hi\"\"\"\t") + c.task + "\r\n"), std::string::npos)
            << c.what << ": " << tasks;
        const std::string rows = File("PLAND.TXT");
        EXPECT_NE(rows.find(std::string("\"R\"\t") + c.rowStart + "\t"), std::string::npos) << c.what << ": " << rows;
    }
    preferences = before;
}

// The Successors column gives each task's field text: its successors in sheet order whatever
// order their links were made in, and no more of them than the field's text holds.
TEST_F(TextExportTest, TheSuccessorsColumnIsTheFieldTextOfEachTask)
{
    Task& hub = AddTask("Hub", "1d");
    std::vector<Task*> spokes;
    for (int i = 0; i < 120; ++i)
        spokes.push_back(&AddTask(("Spoke " + std::to_string(i)).c_str(), "1d"));
    // Links are made from the last spoke to the first, the reverse of sheet order, so a column
    // written in link order would not match the field's text.
    for (auto it = spokes.rbegin(); it != spokes.rend(); ++it)
        ASSERT_EQ(project_->AddLink(&hub, *it, 0), 0);
    // Gives a second task a successor, and one that stands earlier in the sheet than the task
    // itself.
    ASSERT_EQ(project_->AddLink(spokes[5], review_, 0), 0);
    project_->Schedule();
    SetList(imex_tables::Task, {Item(TaskField::TaskName, imex_kinds::Key), Item(TaskField::Successors)});
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        Settings().ModeTableSettings(code, false)->selected = code == imex_tables::Task;
    ASSERT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);

    std::vector<std::string> lines;
    const std::string file = File("PLANT.TXT");
    // Cuts the file at each CR LF and steps two characters past it; text after the last pair would
    // not be collected.
    for (std::size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    // Must stop the test on failure, because the loop below indexes lines by task without checking
    // the range.
    ASSERT_EQ(lines.size(), std::size_t(project_->taskCount) + 1) << "a header and a line a task";
    std::size_t line = 1;
    for (Task* task = project_->FirstTaskInOrder(0); task; task = task->NextInOrder(0), ++line) {
        char expected[kFieldTextBuffer] = {};
        task->FieldText(TaskField::Successors, expected, 0);
        // With two columns, everything after the first tab is the Successors value, quotes
        // included.
        const std::string value = lines[line].substr(lines[line].find('\t') + 1);
        EXPECT_EQ(value, "\"" + std::string(expected) + "\"") << lines[line];
    }
    char hubText[kFieldTextBuffer] = {};
    hub.FieldText(TaskField::Successors, hubText, 0);
    // Makes sure the long case is really met: with a short list the comparison above would pass
    // without the cut being tried.
    EXPECT_GT(std::string(hubText).size(), 240u) << "the hub's list is cut where the field cuts it";
}

TEST_F(TextExportTest, TheTasksColumnOfEachResourceIsItsFieldText)
{
    // A resource on many tasks (its list cut where the field cuts it), one on a single task
    // beside another resource, and one on none.
    Resource* crane = moreResources_.emplace_back(AddResource("CRANE"));
    Resource* idle = moreResources_.emplace_back(AddResource("IDLE"));
    int16_t message = 0;
    for (int i = 0; i < 80; ++i) {
        Task& task = AddTask(("Lift " + std::to_string(i)).c_str(), "1d");
        ASSERT_TRUE(AddAssignment(task, crane, true, false, nullptr, false, &message)) << message;
    }
    // The welder now has two tasks, Design and this one, and shares this one with the crane, so
    // the two resources' lists have to be kept apart.
    ASSERT_TRUE(AddAssignment(*review_, welder_, true, false, nullptr, false, &message)) << message;
    ASSERT_TRUE(AddAssignment(*review_, crane, true, false, nullptr, false, &message)) << message;
    project_->Schedule();
    SetList(imex_tables::Resource, {Item(ResourceField::ResId, imex_kinds::Key), Item(ResourceField::Tasks)});
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        Settings().ModeTableSettings(code, false)->selected = code == imex_tables::Resource;
    ASSERT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);

    const std::string file = File("PLANR.TXT");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    std::vector<std::string> shown;
    // The order fixes the indexes used below: shown[0] is the welder, shown[1] the crane and
    // shown[2] the idle resource.
    for (Resource* resource : {welder_, crane, idle}) {
        char text[kFieldTextBuffer] = {};
        resource->FieldText(ResourceField::Tasks, text, 0);
        shown.push_back(text);
        const std::string id = resource == welder_ ? "WELDER" : resource == crane ? "CRANE" : "IDLE";
        const std::string expected = "\"" + id + "\"\t\"" + text + "\"";
        // Looks for the whole line anywhere in the file, so the order of the resources is not part
        // of this test.
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << file;
    }
    EXPECT_FALSE(shown[0].empty()) << "the welder's tasks are listed";
    EXPECT_GT(shown[1].size(), 200u) << "the crane's list is cut where the field cuts it";
    EXPECT_TRUE(shown[2].empty());
}

// A task's Successors are tasks, looked for from the task's own project: the index of members
// found once leaves them to the field (the export has lists of its own for them).
TEST_F(TextExportTest, MembersFoundOnceCoverOnlyListsOfAnotherKind)
{
    // The index is built from a sample record and a field, and Covers then tells whether it may
    // answer for a given record and field. Both have to fit: the cases below fail it once by
    // another field and once by a task in place of a resource.
    const FixedListMembersIndex successors(*design_, TaskField::Successors);
    EXPECT_FALSE(successors.Covers(*design_, TaskField::Successors));
    const FixedListMembersIndex tasks(*welder_, ResourceField::Tasks);
    EXPECT_TRUE(tasks.Covers(*welder_, ResourceField::Tasks));
    EXPECT_FALSE(tasks.Covers(*welder_, ResourceField::ResourceName));
    EXPECT_FALSE(tasks.Covers(*design_, ResourceField::Tasks)) << "a task is not a resource";
    // SetUp gave the welder Design alone, so one member is expected; the size is asserted before
    // element 0 is read.
    ASSERT_EQ(tasks.MembersOf(*welder_).size(), 1u);
    EXPECT_EQ(tasks.MembersOf(*welder_)[0], design_);
}

TEST_F(TextExportTest, TheSeparatorAndTheHeaderLineFollowTheSettings)
{
    // The separator also follows 50 at the end of each line, where the empty Dependency Date
    // stands. The last case turns the header off, and the check of the resource file after the
    // loop relies on that setting.
    const struct {
        int16_t separator;
        uint8_t header;
        const char* tasks;
    } cases[] = {
        {imex_separators::Comma, 1,
         "Task Name (Key),Notes,Priority,Dependency Date\r\n\"Design\",\"\",50,\r\n\"Say \"\"hi\"\"\",\"\",50,\r\n"},
        {imex_separators::Semicolon, 1,
         "Task Name (Key);Notes;Priority;Dependency Date\r\n\"Design\";\"\";50;\r\n\"Say \"\"hi\"\"\";\"\";50;\r\n"},
        {imex_separators::Tab, 0, "\"Design\"\t\"\"\t50\t\r\n\"Say \"\"hi\"\"\"\t\"\"\t50\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        Settings().SetSeparatorIndex(c.separator);
        Settings().SetHeaderFlag(c.header);
        ASSERT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
        EXPECT_EQ(File("PLANT.TXT"), c.tasks);
    }
    EXPECT_EQ(File("PLANR.TXT"), "\"WELDER\"\t\"\"\r\n");
}

TEST_F(TextExportTest, ANumericResourceKeyMarksTheOwnAssignmentWithMinusOne)
{
    // The distribution list itself is unchanged: its external key column follows the key chosen
    // for the resource table. The heading turns from "Res ID" into "Res#", the values lose their
    // quotes, and the marker for work without a resource becomes -1 in place of "~xxx~".
    SetList(imex_tables::Resource, {Item(ResourceField::ResNumber, imex_kinds::Key)});
    welder_->number = 7;
    ASSERT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
    EXPECT_EQ(File("PLAND.TXT"), "Task Name (Ext Key)\tRes# (Ext Key)\tKind (Key)\tStart1 (Key)\tRepeat\tUnits\r\n"
                                 "\"Design\"\t7\t\"R\"\t01/04/27 8:00 am\t2\t480.00\r\n"
                                 "\"Say \"\"hi\"\"\"\t-1\t\"R\"\t01/06/27 8:00 am\t1\t1440.00\r\n");
}

TEST_F(TextExportTest, ExistingFilesAreReplacedOnlyWhenTheUserSaysYes)
{
    // One existing file among the seven is enough for the question, which is asked once for the
    // export as a whole and before anything is written.
    dir_.Write("PLANT.TXT", "old tasks");
    answer_ = win::IDNO;
    EXPECT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done) << "declining is no failure";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Text Files already exist in directory.\nOverwrite?");
    EXPECT_EQ(File("PLANT.TXT"), "old tasks");
    EXPECT_EQ(FilesInDir(dir_.Path()), (std::set<std::string>{"PLANT.TXT"})) << "nothing written";

    answer_ = win::IDYES;
    EXPECT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
    // Counts both runs: one question from the declined export and one from this.
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(File("PLANT.TXT").substr(0, 15), "Task Name (Key)");
    EXPECT_EQ(FilesInDir(dir_.Path()), kPlanFiles);
}

TEST_F(TextExportTest, OnlySelectedTablesAreWrittenAndLookedFor)
{
    // The two selected tables have no file yet, while an unselected one has. A check that looked
    // at all seven names would ask a question here.
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        Settings().ModeTableSettings(code, false)->selected = code == imex_tables::Task || code == imex_tables::Link;
    dir_.Write("PLANR.TXT", "resources of another export");
    EXPECT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
    EXPECT_TRUE(boxes_.empty()) << "an unselected table's file is not asked about";
    EXPECT_EQ(FilesInDir(dir_.Path()), (std::set<std::string>{"PLANR.TXT", "PLANT.TXT", "PLANL.TXT"}));
    EXPECT_EQ(File("PLANR.TXT"), "resources of another export");
}

TEST_F(TextExportTest, AFileThatCannotBeCreatedStopsTheExportWithAMessage)
{
    // A directory in the place of the calendar file: the project file is written first and
    // stays; nothing after the calendar table is written.
    std::filesystem::create_directory(dir_.Path() / "PLANC.TXT");
    EXPECT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::CreateFailed);
    ASSERT_EQ(boxes_.size(), 1u) << "a directory is no file to ask about";
    EXPECT_EQ(boxes_[0], "Open for File \"" + (dir_ / "PLANC.TXT") + "\" Failed.\nOutput aborted.");
    EXPECT_EQ(FilesInDir(dir_.Path()), (std::set<std::string>{"PLANP.TXT", "PLANC.TXT"}));
    EXPECT_EQ(File("PLANP.TXT"), "Project Name\t# of Tasks\r\n\"\"\t2\r\n");

    boxes_.clear();
    // The project file is the first to be opened, so its name is the one in the message when the
    // directory does not exist.
    EXPECT_EQ(Run(dir_ / "missing/PLAN.TXT"), imex_run_results::CreateFailed);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Open for File \"" + (dir_ / "missing/PLANP.TXT") + "\" Failed.\nOutput aborted.");

    // A directory alone names no files at all.
    boxes_.clear();
    // The trailing slash makes the file name part empty. The message then quotes the path as
    // given, with no table letter added.
    const std::string directoryOnly = dir_.Path().string() + "/";
    EXPECT_EQ(Run(directoryOnly), imex_run_results::CreateFailed);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Open for File \"" + directoryOnly + "\" Failed.\nOutput aborted.");
}

TEST_F(TextExportTest, AReadOnlyDirectoryTakesNoFiles)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only directories";
    const std::filesystem::path locked = dir_.Path() / "locked";
    std::filesystem::create_directory(locked);
    // Read and execute let the directory be listed and entered, but without write permission no
    // file can be created in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const uint16_t status = Run((locked / "PLAN.TXT").string());
    // Permissions are given back before any check, so an assertion that ends the test early does
    // not leave a locked directory in the temporary one.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(status, imex_run_results::CreateFailed);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Open for File \"" + (locked / "PLANP.TXT").string() + "\" Failed.\nOutput aborted.");
    EXPECT_TRUE(FilesInDir(locked).empty());
}

TEST_F(TextExportTest, WithoutAnActiveProjectTheProjectsTablesHoldTheirHeadersOnly)
{
    ProjectList& projects = testsupport::FilesWorld::Get().Projects();
    projects.UnlinkWithoutUndo(project_);
    ASSERT_EQ(projects.active, nullptr);
    EXPECT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
    // The project goes back before the files are checked, because TearDown unlinks it from this
    // list.
    projects.Add(project_);
    EXPECT_EQ(File("PLANP.TXT"), "Project Name\t# of Tasks\r\n");
    EXPECT_EQ(File("PLANT.TXT"), "Task Name (Key)\tNotes\tPriority\tDependency Date\r\n");
    EXPECT_EQ(File("PLANA.TXT"), "Task Name (Ext Key)\tRes ID (Ext Key)\r\n");
    EXPECT_EQ(File("PLANL.TXT"), "Task Name (Ext Key)\tPred Task Name (Ext Key)\tRelation\r\n");
    EXPECT_EQ(File("PLANR.TXT"), "Res ID (Key)\tResource Name\r\n\"WELDER\"\t\"\"\r\n")
        << "resources and calendars belong to no project";
}

TEST_F(TextExportTest, TheRunKeepsUndoOffWhileItWorksAndClearsTheHistory)
{
    UndoManager& undo = *UndoManager::Instance();
    undo.Enable();
    // Gives the history an open group, so that the empty records after the run show a clearing and
    // not a history that was empty from the start.
    ASSERT_TRUE(undo.OpenGroup("Typing", 0));
    EXPECT_EQ(Run(dir_ / "PLAN.TXT"), imex_run_results::Done);
    // Recording was on before the run and has to be on again after it.
    EXPECT_TRUE(undo.IsRecording());
    EXPECT_TRUE(undo.UndoRecords().IsEmpty());
    EXPECT_EQ(Settings().GetMode(), 0) << "the run uses the text-mode settings";
}

TEST_F(TextExportTest, SavingAsTheTextFileKindWritesTheFilesOfTheNameAsAdjusted)
{
    ASSERT_EQ(GetFileKindServices().exchangeText, &ExchangeTextFiles) << "installed with the database services";
    TextFileKind kind(&flags_);
    // "ab" is filled with five underscores to seven characters, and the table's letter makes
    // eight: "ab_____T.txt". The ten characters of the second name are left alone.
    const struct {
        const char* typed;
        const char* base;
    } cases[] = {
        {"ab.txt", "ab_____"},          // a short name is padded as before
        {"MYPROJECTX.TXT", "MYPROJECTX"},  // a long one keeps its own name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string name = dir_ / c.typed;
        kind.AdjustFileName(name);
        EXPECT_EQ(kind.Save(name.c_str(), true, 0), FileKindResult::Done);
        // Taken from the name as typed, so the files are looked for with the extension in the same
        // case, .txt or .TXT.
        const std::string extension = std::filesystem::path(c.typed).extension().string();
        EXPECT_EQ(File((std::string(c.base) + "T" + extension).c_str()),
                  "Task Name (Key)\tNotes\tPriority\tDependency Date\r\n"
                  "\"Design\"\t\"\"\t50\t\r\n"
                  "\"Say \"\"hi\"\"\"\t\"\"\t50\t\r\n");
        for (const char* letter : {"P", "R", "L", "A", "D", "C"})
            EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string(c.base) + letter + extension))) << letter;
    }
    // The two base names differ, so the second save meets none of the first one's files and asks
    // nothing.
    EXPECT_TRUE(boxes_.empty());

    // A failed export is a failed save.
    const std::string missing = dir_ / "missing/PLAN.TXT";
    EXPECT_EQ(kind.Save(missing.c_str(), true, 0), FileKindResult::NotDone);
    EXPECT_EQ(boxes_.size(), 1u);
}

}  // namespace
