// The dialogs of several projects at once, driven on the headless screen: Merge Projects and
// Group Projects joining the rows chosen, Update Subprojects rolling members up into their tasks
// after a member changed on disk, and Open Group Project listing a group's member files.
#include "file_dialog_world.h"
#include "files/chained_project.h"

#include "calendar/calendar.h"
#include "core/undo_manager.h"
#include "files/dialogs/group_dialogs.h"
#include "files/group_project.h"
#include "files/group_records.h"
#include "files/services/files_services.h"
#include "files/project_file.h"
#include "files/project_file_reader.h"
#include "files/table_file.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "platform/user/controls.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"

#include <string>
#include <vector>

namespace {

using namespace filedialogtest;
namespace ids = group_dialog_ids;

// Fixture for the group dialog tests. Each test opens projects with Open, picks the active one,
// and runs a dialog through RunMerge or RunUpdate while its script steps click and read the dialog
// on screen.
class GroupDialogsTest : public ProjectDialogsTest {
protected:
    GroupDialogsTest() : ProjectDialogsTest(10) {}
    void SetUp() override
    {
        ProjectDialogsTest::SetUp();
        // Gives the shared resource table a file of its own before any test saves a project
        // together with that table.
        ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
    }

    // Returns a temporary string, so the c_str() taken from it is good only inside the same full
    // expression. Don't keep that pointer in a variable.
    std::string Path(const std::string& name) const { return (temp.Path() / name).string(); }

    // An open project of tasks numbered 1, 2, ..., each of `minutes` work (by the resource,
    // when one is given), in a chain of links.
    Project* Open(const std::string& name, int count, int32_t minutes = 480, Resource* resource = nullptr)
    {
        // A count of 0 gives a project with no tasks, which the update tests fill by hand. The
        // start, 5 January 2026, is a Monday, and the tests that need another week use Monday the
        // 12th.
        Project* p = filestest::OpenChainedProject(name, filestest::NumbersUpTo(count), MakeDateTime(2026, 1, 5, 8, 0),
                                                   minutes, true, resource);
        p->Schedule();
        // Set last, so the project starts out clean whatever building and scheduling it did. In
        // the merge test a false IsSaved() afterwards is therefore owed to the dialog.
        p->SetSaved(true);
        return p;
    }

    // Reads a list box of the open dialog row by row, putting "*" before each selected row. The
    // tabs in the result are part of the row's own text. It works on Dialog(), so it belongs
    // inside a script step.
    static std::vector<std::string> Rows(uint16_t id)
    {
        const win::HWND box = win::GetDlgItem(Dialog(), int16_t(id));
        std::vector<std::string> rows;
        // If the list box answers LB_ERR (-1), the loop doesn't run and the result is empty.
        const int32_t count = win::SendMessage(box, win::LB_GETCOUNT, 0, 0);
        for (int32_t i = 0; i < count; ++i) {
            // LB_GETTEXT takes no buffer size, so a row's text must stay under 200 characters with
            // its terminator.
            char text[200] = {};
            win::LParamPointer at(text);
            win::SendMessage(box, win::LB_GETTEXT, win::WPARAM(i), at.Value());
            // Compared with 0 because LB_GETSEL reports an error as -1, which would otherwise
            // count as selected.
            const bool selected = win::SendMessage(box, win::LB_GETSEL, win::WPARAM(i), 0) > 0;
            rows.push_back(std::string(selected ? "*" : "") + text);
        }
        return rows;
    }

    // Clicks a row as a user would, by its place on the screen. It doesn't scroll, so the row has
    // to be in view.
    static void ClickRow(uint16_t id, int16_t row)
    {
        const win::HWND box = win::GetDlgItem(Dialog(), int16_t(id));
        win::RECT r;
        win::LParamPointer at(&r);
        win::SendMessage(box, win::LB_GETITEMRECT, win::WPARAM(row), at.Value());
        // Aims 5 units in from the left edge and halfway down the row: a row from 16 to 32 is
        // clicked at 24. The rectangle is in the list box's own coordinates, hence the conversion
        // to screen coordinates next.
        win::POINT p{int16_t(r.left + 5), int16_t((r.top + r.bottom) / 2)};
        win::ClientToScreen(box, &p);
        // Lets time pass before the click, so that two rows clicked within one script step don't
        // come at the same moment and pair up as a double click.
        win::clock::AdvanceFakeClock(1000);
        inject::Click(p.x, p.y);
    }

    // The text is cut at 199 characters, which matters for the group caption because it holds a
    // full path in the temporary folder.
    static std::string Caption()
    {
        char text[200] = {};
        win::GetWindowText(Dialog(), text, int16_t(sizeof text));
        return text;
    }

    // Builds the dialog inside the call that Run drives, so it lives exactly as long as it is
    // shown. False for groupMode gives Merge Projects and true gives Group Projects. The tests
    // expect 1 after OK and 0 when nothing was done.
    int16_t RunMerge(UserScript& script, bool groupMode)
    {
        return Run(script, [&] {
            MergeProjectsDialog dialog(frame.get(), nullptr, groupMode);
            return dialog.Show();
        });
    }

    // Works as RunMerge does, but the dialog takes no mode. The tests make the main project active
    // beforehand, since nothing here names it.
    int16_t RunUpdate(UserScript& script)
    {
        return Run(script, [&] {
            UpdateSubprojectsDialog dialog(frame.get(), nullptr);
            return dialog.Show();
        });
    }
};

TEST_F(GroupDialogsTest, MergeProjectsJoinsTheChosenRowsIntoTheFirstAndRenumbersSharedNumbers)
{
    Project* a = Open("Bridge", 2);
    Project* b = Open("Tunnel", 1);
    Project* c = Open("Road", 3);
    // Road is last in the list but active, so its row starts out chosen. This sets the active
    // project apart from the merge target, which is the first chosen row.
    list.active = c;
    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(Caption(), "Merge Projects");
            EXPECT_EQ(Rows(ids::ProjectList), (std::vector<std::string>{"\t1\tBridge", "\t2\tTunnel", "*\t3\tRoad"}))
                << "the active project's row is chosen";
            // The click adds Bridge to the choice and leaves Road chosen, so rows 1 and 3 are
            // merged and Tunnel stays out.
            ClickRow(ids::ProjectList, 0);
        })
        .Then([&] {
            SaveScreen("merge_projects_dialog.png");
            ClickControl(1);
        });
    EXPECT_EQ(RunMerge(script, false), 1);
    // Road has gone into Bridge and left the list, so c is not used from here on.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.first, a) << "the first chosen in open-list order is the target";
    EXPECT_EQ(list.At(1), b);
    EXPECT_EQ(list.active, a);
    EXPECT_FALSE(a->IsSaved());
    std::vector<std::string> tasks;
    for (Task* t = a->firstSheet; t; t = t->nextInSheet)
        tasks.push_back(std::to_string(t->taskNumber) + ":" + t->taskName.Text());
    // Bridge keeps 1 and 2. Road's 1, 2 and 3 collide with them or follow on, and become 3, 4 and
    // 5, in their old order.
    EXPECT_EQ(tasks, (std::vector<std::string>{"1:Bridge1", "2:Bridge2", "3:Road1", "4:Road2", "5:Road3"}));
    EXPECT_EQ(frame->codes.back(), 2);
    // The merge leaves no undo step, yet the undo manager must not be left switched off for the
    // work that follows.
    EXPECT_NE(undo->GetMode(), UndoManager::kOff);
    EXPECT_EQ(undo->GroupCount(), 0) << "the merge cannot be undone";
}

TEST_F(GroupDialogsTest, CancelAndNoRowChosenMergeNothing)
{
    Open("Bridge", 2);
    Open("Tunnel", 1);
    // With no active project no row is chosen at the start. Otherwise OK would have a row to work
    // with and the second pass would test something else.
    list.active = nullptr;
    // Both passes use the same two projects, so the second also relies on the first having left
    // the list as it was.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK with no row");
        UserScript script;
        script.Then([&] {
            EXPECT_EQ(Rows(ids::ProjectList), (std::vector<std::string>{"\t1\tBridge", "\t2\tTunnel"}));
            ClickControl(cancel ? 2 : 1);
        });
        // OK without a row gives the same result as Cancel, so a caller can't tell the two apart
        // by the return value.
        EXPECT_EQ(RunMerge(script, false), 0);
        EXPECT_EQ(list.Count(), 2);
    }
    EXPECT_TRUE(frame->codes.empty());
}

TEST_F(GroupDialogsTest, GroupProjectsFormsAGroupThatBecomesTheActiveProject)
{
    Project* a = Open("Bridge", 2);
    // Both projects are saved to files before grouping, as a group member is recorded with the
    // path of its file.
    ASSERT_EQ(SaveProjectFile(Path("BRIDGE.KWP").c_str(), *a, table, true), 0);
    Project* b = Open("Tunnel", 1);
    ASSERT_EQ(SaveProjectFile(Path("TUNNEL.KWP").c_str(), *b, table, true), 0);
    list.active = a;
    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(Caption(), "Group Projects");
            // Bridge is active and already chosen, so this one click completes the pair.
            ClickRow(ids::ProjectList, 1);
        })
        .Then([&] {
            EXPECT_EQ(Rows(ids::ProjectList), (std::vector<std::string>{"*\t1\tBridge", "*\t2\tTunnel"}));
            SaveScreen("group_projects_dialog.png");
            ClickControl(1);
        });
    EXPECT_EQ(RunMerge(script, true), 1);
    // The two projects give way to the single group in the open list, so a and b are not touched
    // after this.
    ASSERT_EQ(list.Count(), 1);
    Project* group = list.active;
    EXPECT_EQ(list.first, group);
    EXPECT_EQ(group->groupMembers.Count(), 2);
    // Two tasks from Bridge and one from Tunnel make three.
    EXPECT_EQ(group->taskCount, 3);
    EXPECT_FALSE(group->IsSaved());

    // Projects that already belong to a group are grouped again only when the user says so.
    Project* c = Open("Road", 1);
    // A task with an origin number makes the project count as one that already belongs to a group,
    // which is enough to bring up the question without forming a real group around it.
    c->firstSheet->originNumber = 4;
    // Makes Road's row the chosen one at opening, so the script needs only to press OK.
    list.active = c;
    UserScript ask;
    ask.Then([&] { ClickControl(1); });
    int asked = 0;
    // Answers the question with No and counts it, so the test can tell that it came up exactly
    // once. The rfind at position 0 checks only how the text begins.
    win::SetMessageBoxHook([&](win::HWND, const char* text, const char*, win::UINT) {
        ++asked;
        EXPECT_EQ(std::string(text).rfind("Some of the selected projects are already associated", 0), 0u) << text;
        return int16_t(win::IDNO);
    });
    // Answering No ends the dialog with 0, and both the earlier group and Road stay in the list as
    // they were.
    EXPECT_EQ(RunMerge(ask, true), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(c->groupMembers.Count(), 0);
}

TEST_F(GroupDialogsTest, UpdateSubprojectsRollsUpAMemberChangedOnDisk)
{
    // Opened without tasks, so the two added below are the only ones: one whose name points to a
    // project and one that is an ordinary task.
    Project* main = Open("Main", 0);
    auto* sub = new Task(main);
    main->AppendTask(sub);
    // The "@" followed by the name of an open project is what gets this task into the dialog's
    // list. "Design" has neither and must be left alone.
    sub->taskName = "@Pier";
    sub->taskNumber = 1;
    auto* other = new Task(main);
    main->AppendTask(other);
    other->taskName = "Design";
    other->taskNumber = 2;
    // The task numbers are given by hand here, so the highest one has to be kept in step by hand
    // too.
    main->highestTaskNumber = 2;
    main->Schedule();
    auto* crew = new Resource();
    crew->name = "Crew";
    crew->resId = "CREW";
    crew->number = 1;
    // The resource joins the table before the member project is saved and loaded with that table,
    // so that the reloaded assignments lead back to this same crew object, as checked at the end.
    table.Append(crew);
    Project* pier = Open("Pier", 2, 480, crew);
    ASSERT_EQ(SaveProjectFile(Path("PIER.KWP").c_str(), *pier, table, true), 0);

    // Someone else moves the member's start a week later on disk; it is opened again.
    const DateTime later = MakeDateTime(2026, 1, 12, 8, 0);
    {
        // A second copy loaded from the file, so the change reaches the disk without touching the
        // project that is open.
        Project changed;
        ASSERT_EQ(LoadProjectFile(0, Path("PIER.KWP").c_str(), changed, table), 0);
        ASSERT_EQ(changed.SetStartDate(later), 0);
        changed.MarkNeedsSchedule(true);
        changed.Schedule();
        ASSERT_EQ(SaveProjectFile(Path("PIER.KWP").c_str(), changed, table, false), 0);
        // The file is closed before it is opened again below. The copy is a local outside the open
        // list, so its contents are discarded here as well.
        changed.file.Close();
        DiscardProjectContents(changed);
    }
    // Taken out of the list before it is deleted, so the list never holds a pointer to a freed
    // project.
    list.UnlinkWithoutUndo(pier);
    DiscardProjectContents(*pier);
    delete pier;
    // Opening makes the project the active one, which is how the new object is found on the next
    // line. It is also why main has to be made active again before the dialog runs.
    ASSERT_EQ(OpenProjectFile(0, Path("PIER.KWP").c_str()), 0);
    pier = list.active;
    ASSERT_EQ(std::string(pier->projectName.Text()), "Pier");
    // Confirms that the reopened project really carries the later date, or the roll-up checks
    // below would prove nothing.
    ASSERT_EQ(pier->EarliestOwnTaskStart(), later);
    list.active = main;

    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(Rows(ids::SubprojectList), (std::vector<std::string>{"\t1\t@Pier"}))
                << "only the task that names an open project, none chosen";
            // Nothing is chosen at opening in this dialog, unlike Merge Projects, so the row has
            // to be clicked before OK.
            ClickRow(ids::SubprojectList, 0);
            ClickControl(ids::DependencyDates);
        })
        .Then([&] {
            EXPECT_EQ(Rows(ids::SubprojectList), (std::vector<std::string>{"*\t1\t@Pier"}));
            SaveScreen("update_subprojects_dialog.png");
            ClickControl(1);
        });
    EXPECT_EQ(RunUpdate(script), 1);
    EXPECT_TRUE(sub->Is(TaskOption::Subproject));
    EXPECT_FALSE(other->Is(TaskOption::Subproject));
    // The task waits for the member's start as it now is on disk.
    EXPECT_EQ(sub->dependencyDate, later);
    EXPECT_EQ(sub->schedStart, later);
    ASSERT_NE(sub->FirstRealAssignment(), nullptr) << "the member's work is rolled up";
    // FirstRealAssignment() hands back a more general type, so the cast both checks the kind and
    // gives access to the resource and the work.
    auto* rolledUp = dynamic_cast<Assignment*>(sub->FirstRealAssignment());
    ASSERT_NE(rolledUp, nullptr);
    EXPECT_EQ(rolledUp->resource, crew);
    EXPECT_EQ(rolledUp->nextAssignment, nullptr) << "one assignment for the crew of both member tasks";
    // Both member tasks' work, ending where the member's last task ends.
    Task* last = pier->lastNumber->task;
    // Two member tasks of 480 minutes each make 960 minutes on the one assignment.
    EXPECT_EQ(rolledUp->RemainingWorkMinutes(), 2 * 480);
    EXPECT_EQ(sub->schedFinish, last->schedFinish);
    EXPECT_GT(sub->schedFinish, later);
    EXPECT_EQ(pier->startDate, later) << "the member's start is moved only when asked";
    // The main project starts on 5 January and the member on the 12th, so the main start needn't
    // move and no message appears.
    EXPECT_TRUE(boxes.empty()) << "a later member forces nothing earlier";
    EXPECT_FALSE(main->IsSaved());
    EXPECT_EQ(frame->codes.back(), 9);
    EXPECT_NE(undo->GetMode(), UndoManager::kOff);
}

TEST_F(GroupDialogsTest, SubprojectsStartingEarlierMoveTheMainStartWithOneMessage)
{
    Project* main = Open("Main", 0);
    // Puts the main start a week after the 5 January start that Open gives the two members, so
    // both of them pull it earlier.
    main->startDate = MakeDateTime(2026, 1, 12, 8, 0);
    for (const char* name : {"@Pier", "@Deck"}) {
        auto* task = new Task(main);
        main->AppendTask(task);
        task->taskName = name;
        // The count already includes the task just appended, so the two are numbered 1 and 2.
        task->taskNumber = int16_t(main->taskCount);
    }
    main->Schedule();
    Open("Pier", 1);
    Open("Deck", 2);
    list.active = main;
    UserScript script;
    script
        .Then([&] {
            // Each click adds its row, so both subprojects are updated in one run.
            ClickRow(ids::SubprojectList, 0);
            ClickRow(ids::SubprojectList, 1);
            ClickControl(ids::DependencyDates);
        })
        .Then([&] { ClickControl(1); });
    EXPECT_EQ(RunUpdate(script), 1);
    // Both subprojects start before the main project, but the message appears once for the whole
    // run, not once for each.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Subproject date(s) are forcing main project date(s) earlier."}));
    // The main start moves from 12 January to the members' own start, and both tasks wait for that
    // same date.
    EXPECT_EQ(main->startDate, MakeDateTime(2026, 1, 5, 8, 0));
    for (Task* t = main->firstSheet; t; t = t->nextInSheet)
        EXPECT_EQ(t->dependencyDate, MakeDateTime(2026, 1, 5, 8, 0)) << t->taskName.Text();
}

TEST_F(GroupDialogsTest, AllLevelsChoosesEveryRowAndLocksTheList)
{
    Project* main = Open("Main", 0);
    for (const char* name : {"@Pier", "@Deck"}) {
        auto* task = new Task(main);
        main->AppendTask(task);
        task->taskName = name;
        task->taskNumber = int16_t(main->taskCount);
    }
    Open("Pier", 1);
    Open("Deck", 2);
    list.active = main;
    // Asks the list box itself whether it takes input. Like Rows, it needs the dialog to be open.
    const auto listEnabled = [] {
        return win::IsWindowEnabled(win::GetDlgItem(Dialog(), int16_t(ids::SubprojectList))) != 0;
    };
    UserScript script;
    // All Levels is switched on, off and on again. On chooses every row and disables the list, off
    // clears the rows and enables it, and the last click leaves it on for OK.
    script.Then([&] { ClickControl(ids::AllLevels); })
        .Then([&] {
            EXPECT_EQ(Rows(ids::SubprojectList), (std::vector<std::string>{"*\t1\t@Pier", "*\t2\t@Deck"}));
            EXPECT_FALSE(listEnabled());
            ClickControl(ids::AllLevels);
        })
        .Then([&] {
            EXPECT_EQ(Rows(ids::SubprojectList), (std::vector<std::string>{"\t1\t@Pier", "\t2\t@Deck"}));
            EXPECT_TRUE(listEnabled());
            ClickControl(ids::AllLevels);
        })
        .Then([&] { ClickControl(1); });
    EXPECT_EQ(RunUpdate(script), 1);
    for (Task* t = main->firstSheet; t; t = t->nextInSheet)
        EXPECT_TRUE(t->Is(TaskOption::Subproject)) << t->taskName.Text();
    // Looks at every open project, not only main, because the members are visited too and a mark
    // left on one would outlast the dialog.
    for (Project* p = list.first; p; p = p->next)
        EXPECT_EQ(p->markFlags & Project::kHasMarkedTasks, 0) << "no visited mark is left";
}

TEST_F(GroupDialogsTest, OpenGroupProjectListsTheMemberFiles)
{
    Project group;
    for (const char* name : {"BRIDGE.KWP", "TUNNEL.KWP"}) {
        auto* member = new GroupMember();
        member->path = Path(name).c_str();
        // The member is handed to the group's list here and freed with it by FreeGroupLists at the
        // end.
        AppendGroupMember(group, member);
    }
    // Saving gives the group the path that the dialog shows in its caption. The two member files
    // are never created, so the list is filled from the recorded paths alone.
    ASSERT_EQ(SaveProjectFile(Path("PLAN.KWP").c_str(), group, table, true), 0);
    for (const int16_t answer : {1, 0}) {
        UserScript script;
        script.Then([&] {
            EXPECT_EQ(Caption(), "Open Group Project: " + Path("PLAN.KWP"));
            EXPECT_EQ(Rows(ids::MemberList), (std::vector<std::string>{Path("BRIDGE.KWP"), Path("TUNNEL.KWP")}));
            if (answer == 1)
                SaveScreen("open_group_project_dialog.png");
            ClickControl(answer == 1 ? 1 : 2);
        });
        // Goes through the files service, as a load would, instead of building the dialog
        // directly. OK has to come back as true and Cancel as false.
        EXPECT_EQ(Run(script, [&] { return GetFilesServices().confirmOpenGroup(frame->Handle(), group); }),
                  answer == 1);
    }
    // The group is a local that was never put in the open list, so the test closes its file and
    // frees its members itself.
    group.file.Close();
    FreeGroupLists(group);
}

}  // namespace
