// Group projects on real files: forming a group from open projects, the group save that splits
// it into its member files and groups again, opening a group file with its members, and the
// failures on the way, which leave the open projects as they were.
#include "files_fixture.h"

#include "files/chained_project.h"
#include "files/file_kinds.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/dos_drives.h"

#include "files/group_project.h"
#include "files/group_records.h"
#include "files/layout_grid.h"
#include "files/task_transfer.h"
#include "support/other_process.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

namespace {

using filestest::FilesFixture;

// What a test compares of a task: its numbers and member, its network cell, its links and the
// resources assigned to it.
struct TaskPicture {
    int16_t number;
    std::string name;
    // Position of the member within the group, counted from 1; 0 marks a task of the group's own.
    int16_t member;
    // The number the task has in its member's own file, which may differ from its number in the
    // group.
    int16_t memberNumber;
    int16_t column;
    int16_t row;
    // Links are recorded at the successor's end, so a link appears once in a whole picture.
    std::vector<std::tuple<int16_t, int16_t, int32_t>> links;  // predecessor Task#, type, lag
    std::vector<std::string> assigned;
    // The comparison takes in all the fields, the order of links and assignments included, which
    // is why Picture sorts the links.
    bool operator==(const TaskPicture&) const = default;
};

// GoogleTest finds this function by argument lookup and uses it to print a picture when a
// comparison fails.
void PrintTo(const TaskPicture& t, std::ostream* out)
{
    *out << "#" << t.number << " " << t.name << " m" << t.member << "/" << t.memberNumber << " @" << t.column << ","
         << t.row << " links:";
    for (const auto& [from, type, lag] : t.links)
        *out << " " << from << "/" << type << "/" << lag;
    for (const std::string& name : t.assigned)
        *out << " " << name;
}

// Runs group saves without a dialog. The Save As hook calls saveMembers at the point where the
// group is split into separate open projects, so a test chooses what the user does there by
// replacing that function. The paint hook records the switching off and on around the work.
class GroupProjectTest : public FilesFixture {
protected:
    void SetUp() override
    {
        // The base registers the file services first; the hooks below replace entries in them and
        // would be lost if set earlier.
        FilesFixture::SetUp();
        ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
        Current() = this;
        // The hooks capture nothing and reach the running test through Current(). Type 15 is the
        // separated-projects dialog; other types are ignored, and an empty saveMembers does
        // nothing.
        GetFilesServices().runSaveAsDialog = [](int16_t type, win::HWND) {
            if (type == 15 && Current()->saveMembers)
                Current()->saveMembers();
        };
        // Answers with the state before the call, as the caller needs it to put painting back.
        // Calls are counted, so switching off and on again gives 2.
        GetFilesServices().setPaintEnabled = [](bool on) {
            const bool before = Current()->painting;
            Current()->painting = on;
            ++Current()->paintSwitches;
            return before;
        };
        saveMembers = [this] { SaveEveryMember(); };
    }

    void TearDown() override
    {
        // The projects a test left open must move to the loaded ones before the base runs, since
        // the base closes and frees those and then checks that no file is still open.
        TakeOtherOpenProjects();
        Current() = nullptr;
        FilesFixture::TearDown();
    }

    static GroupProjectTest*& Current()
    {
        static GroupProjectTest* current = nullptr;
        return current;
    }

    // What the separated-projects Save dialog does when the user saves every member: each is
    // written to its file, and the group's record follows it.
    void SaveEveryMember()
    {
        // Relies on the group being the active project while it is split; the members are looked
        // up through it.
        ProjectList& list = *OpenProjects();
        Project* group = list.active;
        // The loop ends at the first position without a member, so removing one in the middle must
        // close the gap.
        for (int32_t n = 0; Project* member = NthMemberProject(list, group, n); ++n) {
            // A member saved before keeps its file; one without a name is written to the temporary
            // folder under its project name.
            std::string path = member->FileName();
            if (path.empty())
                path = Path(std::string(member->projectName.Text()) + ".KWP");
            ASSERT_EQ(SaveProjectFile(path.c_str(), *member, table, true), 0);
            // The same n picks the open project and its record, so both lists have to stay in
            // step. The record takes the name the save left in the project.
            if (GroupMember* record = NthMemberRecord(*group, n))
                record->path = member->FileName();
            savedMembers.push_back(member->projectName.Text());
        }
    }

    // An open project of `count` tasks numbered 1, 2, ... in a chain of links, placed in the
    // first row of its network diagram, saved to NAME.KWP.
    Project* Member(const std::string& name, int count)
    {
        Project* p = filestest::OpenChainedProject(name, filestest::NumbersUpTo(count), project_->startDate, 480);
        // Set before the save so that the file stays open after it. A group formed later takes
        // over this hold on the member file.
        p->file.SetKeepOpen(true);
        p->Schedule();
        EXPECT_EQ(SaveProjectFile(Path(name + ".KWP").c_str(), *p, table, true), 0);
        return p;
    }

    // Grouping picks its members from the open projects by this flag, not from a list handed to
    // it.
    static void MarkForGrouping(std::initializer_list<Project*> projects)
    {
        for (Project* p : projects)
            p->projectFlags |= Project::kGroupMember;
    }

    // Forms a group of the given projects. The members leave the open list, so tests go on with
    // the returned group and not with the pointers passed in. Task numbers follow the order of the
    // open list, whatever order is given here. The flags are cleared even after a failure, or the
    // next grouping would pick up these projects again.
    Project* Form(std::initializer_list<Project*> members)
    {
        MarkForGrouping(members);
        Project* group = nullptr;
        SingleList none;
        EXPECT_TRUE(MergeGroupMembers(group_mode::Form, group, none));
        OpenProjects()->ClearGroupMemberFlags();
        return group;
    }

    static Task* ByNumber(Project& p, int16_t number) { return p.FindTaskByNumber(number); }

    void LinkTasks(Project& p, int16_t from, int16_t to, int16_t type, int32_t lag)
    {
        ASSERT_EQ(p.AddLink(ByNumber(p, from), ByNumber(p, to), type), LinkResult::Linked);
        // AddLink takes no lag, so the new link is looked up from its successor and given one
        // afterwards.
        ByNumber(p, to)->LinkFrom(*ByNumber(p, from))->lag = lag;
    }

    // Takes the tasks in sheet order. The number in the member file is read as 0 for the group's
    // own tasks, so a leftover value there cannot make two pictures differ.
    static std::vector<TaskPicture> Picture(Project& p)
    {
        std::vector<TaskPicture> tasks;
        for (Task* t = p.firstSheet; t; t = t->nextInSheet) {
            TaskPicture picture{t->taskNumber,
                                t->taskName.Text(),
                                t->originMember,
                                t->originMember ? t->originNumber : int16_t(0),
                                t->networkColumn,
                                t->networkRow,
                                {},
                                Assigned(*t)};
            for (Link* link = t->FirstPredecessor(); link; link = link->NextLink())
                picture.links.emplace_back(link->predecessor->taskNumber, link->type, link->lag);
            // Saving and grouping again may hang the same links on a task in another order;
            // sorting keeps that out of the comparison.
            std::sort(picture.links.begin(), picture.links.end());
            tasks.push_back(picture);
        }
        return tasks;
    }

    // By Task#: a group save puts the group's own tasks before the members' in sheet order.
    static std::vector<TaskPicture> Sorted(std::vector<TaskPicture> tasks)
    {
        // Task numbers are unique within a project, so the order is fully settled although the
        // sort is not stable.
        std::sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
        return tasks;
    }

    static std::vector<std::string> MemberPaths(const Project& group)
    {
        std::vector<std::string> paths;
        for (int32_t n = 0; const GroupMember* m = NthMemberRecord(group, n); ++n)
            paths.push_back(m->path.Text());
        return paths;
    }

    static std::vector<std::string> OpenNames()
    {
        std::vector<std::string> names;
        for (Project* p = OpenProjects()->first; p; p = p->next)
            names.push_back(p->projectName.Text());
        return names;
    }

    bool Shown(const std::string& text) const
    {
        // The whole text must match; a box with extra words does not count.
        return std::any_of(boxes().begin(), boxes().end(), [&](const auto& box) { return box.text == text; });
    }

    // Three members with links across them and two assignments: the group of the tests.
    Project* ThreeMemberGroup()
    {
        Project* a = Member("ALPHA", 2);
        Project* b = Member("BETA", 2);
        Project* c = Member("GAMMA", 2);
        // The group numbers run on through the members: ALPHA has 1 and 2, BETA 3 and 4, GAMMA 5
        // and 6. The links and assignments below, and the tests that use this group, count on
        // these numbers.
        Project* group = Form({a, b, c});
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and a null group is returned for the caller to assert on.
        EXPECT_NE(group, nullptr);
        if (!group)
            return nullptr;
        LinkTasks(*group, 2, 3, FinishToStart, 60);  // ALPHA2 -> BETA1
        LinkTasks(*group, 4, 5, StartToStart, 0);    // BETA2 -> GAMMA1
        AddBareAssignment(*ByNumber(*group, 1), ann);
        AddBareAssignment(*ByNumber(*group, 6), bob);
        group->Schedule();
        // The Group Projects command makes the group the active project.
        OpenProjects()->active = group;
        return group;
    }

    void CloseGroup(Project* group)
    {
        OpenProjects()->Remove(group);
        // The removed group must not stay the active project, so the first of those left takes its
        // place.
        OpenProjects()->active = OpenProjects()->first;
    }

    // Stands for the user's part in the separated-projects dialog; runs while the group is split.
    std::function<void()> saveMembers;
    // Project names in the order SaveEveryMember wrote them, added only after a successful write.
    std::vector<std::string> savedMembers;
    // The last state the code asked for; a finished save must leave it true.
    bool painting = true;
    int paintSwitches = 0;
};

TEST_F(GroupProjectTest, FormingAGroupNumbersTheTasksInOpenListOrderAndKeepsEachMembersOwnNumber)
{
    Project* a = Member("ALPHA", 2);
    Project* b = Member("BETA", 1);
    Project* group = Form({a, b});
    ASSERT_NE(group, nullptr);
    // Both names are empty because neither the new group nor the fixture's own project has been
    // given one.
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"", ""})) << "the group stands first, the members are gone";
    EXPECT_EQ(OpenProjects()->first, group);
    EXPECT_NE(group->projectFlags & Project::kGroupProject, 0);
    const std::vector<TaskPicture> tasks = Picture(*group);
    ASSERT_EQ(tasks.size(), 3u);
    // Both members numbered from 1: the group numbers them 1, 2, 3; each keeps its own.
    EXPECT_EQ(tasks[0], (TaskPicture{1, "ALPHA1", 1, 1, 0, 500, {}, {}}));
    EXPECT_EQ(tasks[1], (TaskPicture{2, "ALPHA2", 1, 2, 1, 500, {{1, FinishToStart, 0}}, {}}));
    // BETA's block goes beside ALPHA's: the top row is taken, the next one is free.
    EXPECT_EQ(tasks[2], (TaskPicture{3, "BETA1", 2, 1, 0, 499, {}, {}}));
    // The highest number must follow the new numbering, 3 here, although neither member went
    // beyond 2.
    EXPECT_EQ(group->highestTaskNumber, 3);
    EXPECT_EQ(group->FindTaskByNumber(3)->taskName.Text(), std::string("BETA1"));
    // Lookups by number follow the group's numbers, not the members' own.
    EXPECT_TRUE(group->HasTaskNumber(3));
    EXPECT_FALSE(group->HasTaskNumber(4));
    EXPECT_EQ(MemberPaths(*group), (std::vector<std::string>{Path("ALPHA.KWP"), Path("BETA.KWP")}));
    const GroupMember* first = NthMemberRecord(*group, 0);
    EXPECT_EQ(first->projectName.Text(), std::string("ALPHA"));
    EXPECT_TRUE(first->file.HoldsOpenFile()) << "the member file stays held by the group";
}

TEST_F(GroupProjectTest, AGroupSavedSplitAndOpenedAgainHasEveryTaskLinkAssignmentAndCellItHad)
{
    Project* group = ThreeMemberGroup();
    ASSERT_NE(group, nullptr);
    // A task of the group's own, linked to a member's task: it stays in the group file.
    auto* own = new Task(group);
    group->AppendTask(own);
    own->taskName = "Review";
    // The next number after the six of the members. It is set directly, so highestTaskNumber has
    // to be raised by hand below.
    own->taskNumber = 7;
    own->networkColumn = 5;
    own->networkRow = 450;
    LinkTasks(*group, 6, 7, FinishToStart, 0);
    group->highestTaskNumber = 7;
    group->Schedule();
    // Taken after the last change and sorted by number, because the save moves the group's own
    // task to the front of the sheet.
    const std::vector<TaskPicture> before = Sorted(Picture(*group));

    ASSERT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), 0);
    EXPECT_EQ(savedMembers, (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(Sorted(Picture(*group)), before) << "grouped again after the save";
    EXPECT_EQ(group->firstSheet->taskName.Text(), std::string("Review")) << "the group's own tasks come first";
    EXPECT_EQ(OpenProjects()->active, group);
    EXPECT_TRUE(painting);
    // One call to switch painting off and one to switch it on, although the save both splits the
    // group and forms it again.
    EXPECT_EQ(paintSwitches, 2);
    // Undo must not be left switched off once the save is over.
    EXPECT_NE(manager().GetMode(), UndoManager::kOff);

    // Each member file holds its own tasks under their own numbers, and a placeholder for
    // each task across a link.
    Project& beta = NewProject();
    ASSERT_EQ(LoadProjectFile(0, Path("BETA.KWP").c_str(), beta, table), 0);
    std::vector<std::string> names;
    int external = 0;
    for (Task* t = beta.firstSheet; t; t = t->nextInSheet) {
        names.push_back(std::to_string(t->taskNumber) + ":" + t->taskName.Text());
        // BETA takes part in two links across members, from ALPHA2 to BETA1 and from BETA2 to
        // GAMMA1, so two placeholders are expected.
        external += t->Is(TaskOption::External) ? 1 : 0;
    }
    EXPECT_EQ(external, 2) << testing::PrintToString(names);
    // This task is number 3 in the group but has to be number 1 again in its own file.
    EXPECT_NE(std::find(names.begin(), names.end(), "1:BETA1"), names.end()) << testing::PrintToString(names);
    EXPECT_NE(std::find(names.begin(), names.end(), "2:BETA2"), names.end()) << testing::PrintToString(names);
    // Nothing here may still hold BETA.KWP when the group is opened below and wants the same file.
    beta.file.Close();

    CloseGroup(group);
    ASSERT_EQ(OpenNames(), std::vector<std::string>{""}) << "only the test's own project is open";
    ASSERT_EQ(OpenProjectFile(0, Path("PLAN.KWP").c_str()), 0);
    Project* opened = OpenProjects()->active;
    ASSERT_NE(opened, project_);
    EXPECT_EQ(Sorted(Picture(*opened)), before);
    EXPECT_EQ(MemberPaths(*opened), (std::vector<std::string>{Path("ALPHA.KWP"), Path("BETA.KWP"), Path("GAMMA.KWP")}));
    // The two are the fixture's project and the group; members left open apart would raise the
    // count to 5.
    EXPECT_EQ(OpenProjects()->Count(), 2) << "the members are in the group, not open apart";
    EXPECT_TRUE(opened->IsSaved());
    EXPECT_TRUE(opened->HasTaskNumber(7));
    EXPECT_FALSE(opened->HasTaskNumber(8));
    EXPECT_TRUE(NthMemberRecord(*opened, 1)->file.HoldsOpenFile());
}

TEST_F(GroupProjectTest, AMemberFileMovedBesideTheGroupFileIsFoundThere)
{
    Project* group = ThreeMemberGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), 0);
    const std::vector<TaskPicture> before = Sorted(Picture(*group));
    CloseGroup(group);
    std::filesystem::create_directory(temp_.Path() / "moved");
    std::filesystem::rename(Path("PLAN.KWP"), Path("moved/PLAN.KWP"));
    // ALPHA and BETA stay where the group file says they are. GAMMA is gone from its recorded
    // path, so it has to be looked for in the folder of the group file.
    std::filesystem::rename(Path("GAMMA.KWP"), Path("moved/GAMMA.KWP"));
    ASSERT_EQ(OpenProjectFile(0, Path("moved/PLAN.KWP").c_str()), 0);
    EXPECT_EQ(Sorted(Picture(*OpenProjects()->active)), before);
    // The record must take the path where the file was found, or a later save would go to the old
    // folder.
    EXPECT_EQ(MemberPaths(*OpenProjects()->active)[2], Path("moved/GAMMA.KWP"));
}

TEST_F(GroupProjectTest, MembersKeptLockedOnRemovableMediaAreWarnedAbout)
{
    SetupFileFlags flags;
    // The flags live on this test's stack and are registered by address, so they must be
    // unregistered before the test returns.
    RegisterSetupFileFlags(&flags);
    CreateFileKinds();
    flags.EndStartup(0);
    Project* group = ThreeMemberGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), 0);
    CloseGroup(group);
    // The group and its members on removable media, found there beside the group file.
    std::filesystem::create_directory(temp_.Path() / "media");
    for (const char* name : {"PLAN.KWP", "ALPHA.KWP", "BETA.KWP", "GAMMA.KWP"})
        std::filesystem::rename(Path(name), temp_.Path() / "media" / name);
    // The group file still records the members in the temporary folder, where they no longer are,
    // so they are found beside R:\PLAN.KWP and the messages name drive R.
    ASSERT_TRUE(win::MapDrive('R', (temp_.Path() / "media").string(), true));
    const uint8_t lockBefore = GetGlobalPreferences().lockProjects;
    GetGlobalPreferences().lockProjects = 1;
    // EXPECT and not ASSERT: after a failure the lock preference, the drive and the registrations
    // still have to be put back.
    EXPECT_EQ(OpenProjectFile(0, "R:\\PLAN.KWP"), 0);
    GetGlobalPreferences().lockProjects = lockBefore;
    for (const char* name : {"ALPHA", "BETA", "GAMMA"})
        EXPECT_TRUE(Shown(std::string("File \"R:\\") + name +
                          ".KWP\" was retrieved from removable media.  Do not remove the media until the file has "
                          "been closed."))
            << name;
    // The open projects hold files on drive R, which must be closed before the drive is unmapped.
    for (Project* p = OpenProjects()->first; p; p = p->next)
        p->file.Close();
    DestroyFileKinds();
    RegisterSetupFileFlags(nullptr);
    win::UnmapDrive('R');
}

// Opening a group whose member cannot be used fails with the member's result, and nothing of
// the group stays open.
TEST_F(GroupProjectTest, AMemberFileMissingOrDamagedFailsTheOpenAndLeavesTheOpenProjects)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        uint16_t result;
    };
    // A file that is gone gives a read error. One filled with 200 equal bytes can be read but is
    // no project file, and gives a format error.
    const std::vector<Case> cases = {
        {"missing", [this] { std::remove(Path("BETA.KWP").c_str()); }, FileResult::ReadError},
        {"damaged", [this] { std::ofstream(Path("BETA.KWP"), std::ios::binary) << std::string(200, '\x7f'); },
         FileResult::FormatError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh in each round; saving BETA again also replaces the file the round before
        // spoilt or removed.
        Project* group = ThreeMemberGroup();
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), 0);
        CloseGroup(group);
        // Comes after the group is closed, since an open group holds its member files.
        c.spoil();
        // Counted after closing and spoiling, so any difference later comes from the failed open
        // alone.
        const int filesBefore = win::DosOpenFileCount();
        EXPECT_EQ(OpenProjectFile(0, Path("PLAN.KWP").c_str()), c.result);
        EXPECT_EQ(OpenNames(), std::vector<std::string>{""});
        EXPECT_EQ(OpenProjects()->active, project_);
        EXPECT_EQ(win::DosOpenFileCount(), filesBefore) << "no member file is left open";
        EXPECT_NE(manager().GetMode(), UndoManager::kOff);
    }
}

TEST_F(GroupProjectTest, TheMemberListShownBeforeOpeningCanCancelTheOpen)
{
    Project* group = ThreeMemberGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), 0);
    CloseGroup(group);
    // Static because the hook captures nothing. They outlive the test, so both are set again below
    // in case it is run more than once in a process.
    static int asked = 0;
    static bool goOn = false;
    GetFilesServices().confirmOpenGroup = [](win::HWND, const Project& opening) {
        ++asked;
        // The member records must already be read when the question is asked, as the user is shown
        // the list.
        EXPECT_EQ(opening.groupMembers.Count(), 3);
        return goOn;
    };
    asked = 0;
    goOn = false;
    const int filesBefore = win::DosOpenFileCount();
    EXPECT_EQ(OpenProjectFile(0, Path("PLAN.KWP").c_str()), FileResult::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{""});
    EXPECT_EQ(win::DosOpenFileCount(), filesBefore);
    // The same file is opened again with the other answer, which also shows that the cancelled try
    // left nothing in the way.
    goOn = true;
    EXPECT_EQ(OpenProjectFile(0, Path("PLAN.KWP").c_str()), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(OpenProjects()->active->taskCount, 6);
}

TEST_F(GroupProjectTest, AMemberFileAnotherProcessHoldsIsReadOnlyAndTheGroupDoesNotOpen)
{
    Project* group = ThreeMemberGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), 0);
    CloseGroup(group);
    // Declared outside the block so that the other process is finished before the result is
    // checked.
    uint16_t result = 0;
    {
        testsupport::OtherProcess other([&] {
            // Never deleted: the destructor could close the file, and the child has to hold it
            // while the group is opened here.
            auto* held = new Project();  // kept until the child ends
            held->file.SetKeepOpen(true);
            return LoadProjectFile(0, Path("GAMMA.KWP").c_str(), *held, table) == 0 && held->file.HoldsOpenFile();
        });
        // Without a confirmed hold the open could succeed and the test would say nothing about a
        // shared file.
        ASSERT_TRUE(other.Holding());
        result = OpenProjectFile(0, Path("PLAN.KWP").c_str());
    }
    EXPECT_EQ(result, kGroupReadOnly);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{""});
}

TEST_F(GroupProjectTest, AGroupSaveWhoseMembersAreNotAllSavedIsRefusedAndTheGroupRestored)
{
    Project* group = ThreeMemberGroup();
    ASSERT_NE(group, nullptr);
    const std::vector<TaskPicture> before = Sorted(Picture(*group));
    struct Case {
        const char* what;
        std::function<void()> saving;
        std::string message;
    };
    // In the first case no member is written at all. In the second all are saved, then the one at
    // index 1, BETA, is saved again as PLAN.KWP, the name meant for the group file itself.
    const std::vector<Case> cases = {
        {"the user cancels the saves", [] {}, "Cannot save group project if individual projects were not saved."},
        {"a member saved under the group's name",
         [this] {
             SaveEveryMember();
             ProjectList& list = *OpenProjects();
             Project* member = NthMemberProject(list, list.active, 1);
             ASSERT_EQ(SaveProjectFile(Path("PLAN.KWP").c_str(), *member, table, true), 0);
         },
         "Cannot save the group because each file within the group must have a unique name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveMembers = c.saving;
        // The count runs over the whole test, so it starts again for each case.
        paintSwitches = 0;
        // Both cases use the same group: the second can work only if the first refusal put the
        // group together again.
        EXPECT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), FileResult::Cancelled);
        EXPECT_TRUE(Shown(c.message));
        EXPECT_EQ(Sorted(Picture(*group)), before);
        EXPECT_EQ(OpenProjects()->Count(), 2);
        EXPECT_EQ(OpenProjects()->active, group);
        EXPECT_TRUE(painting);
        EXPECT_EQ(paintSwitches, 2);
        EXPECT_NE(manager().GetMode(), UndoManager::kOff);
    }
}

TEST_F(GroupProjectTest, AMemberClearedDuringTheSaveLeavesTheGroupWithTheOthersWhereTheyWere)
{
    Project* group = ThreeMemberGroup();
    ASSERT_NE(group, nullptr);
    std::vector<TaskPicture> before = Sorted(Picture(*group));
    saveMembers = [this] {
        // What Clear does to the second separated project: it is closed and leaves the group.
        ProjectList& list = *OpenProjects();
        Project* group = list.active;
        list.Remove(NthMemberProject(list, group, 1));
        // SaveEveryMember looks up the members through the active project, so the group has to be
        // active whatever the removal did to it.
        list.active = group;
        // The record must go along with the project. Otherwise GAMMA, now at index 1, would have
        // its path written into BETA's record.
        EXPECT_TRUE(RemoveGroupMember(*group, 1));
        SaveEveryMember();
    };
    ASSERT_EQ(SaveGroupProject(0, Path("PLAN.KWP").c_str(), *group, true, 50), 0);
    EXPECT_EQ(savedMembers, (std::vector<std::string>{"ALPHA", "GAMMA"}));
    EXPECT_EQ(MemberPaths(*group), (std::vector<std::string>{Path("ALPHA.KWP"), Path("GAMMA.KWP")}));
    // BETA's tasks and the links to and from them are gone; GAMMA is the second member now and
    // its tasks keep their numbers and cells.
    std::vector<TaskPicture> expected;
    for (TaskPicture t : before) {
        // BETA is member 2. Its tasks drop out, and the links that lead to them go too, as links
        // are kept with their successor.
        if (t.member == 2)
            continue;
        if (t.member == 3)
            t.member = 2;
        // Numbers 3 and 4 were BETA's tasks. GAMMA1, number 5, thus loses its link from 4.
        std::erase_if(t.links, [](const auto& link) { return std::get<0>(link) == 3 || std::get<0>(link) == 4; });
        expected.push_back(t);
    }
    // The tasks are not numbered anew: 1, 2, 5 and 6 remain, with a gap where BETA was.
    EXPECT_EQ(Sorted(Picture(*group)), expected);

    CloseGroup(group);
    ASSERT_EQ(OpenProjectFile(0, Path("PLAN.KWP").c_str()), 0);
    // The gap in the numbers and the new member positions must survive in the files as well.
    EXPECT_EQ(Sorted(Picture(*OpenProjects()->active)), expected);
}

TEST_F(GroupProjectTest, ReadOnlyProjectsAndTwoGroupsCannotBeGrouped)
{
    Project* a = Member("ALPHA", 1);
    Project* b = Member("BETA", 1);
    Project* firstGroup = Form({a, b});
    ASSERT_NE(firstGroup, nullptr);
    Project* c = Member("GAMMA", 1);
    Project* d = Member("DELTA", 1);
    Project* secondGroup = Form({c, d});
    ASSERT_NE(secondGroup, nullptr);
    const std::vector<TaskPicture> before = Picture(*firstGroup);

    MarkForGrouping({firstGroup, secondGroup});
    Project* group = nullptr;
    SingleList none;
    EXPECT_FALSE(MergeGroupMembers(group_mode::Form, group, none));
    EXPECT_TRUE(Shown("You cannot group projects that already represent groups themselves."));
    // MergeGroupMembers is called directly here, without Form, so the flags have to be cleared by
    // hand before the next try.
    OpenProjects()->ClearGroupMemberFlags();

    Project* e = Member("EPSILON", 1);
    Project& held = NewProject();
    held.file.SetReadOnlyRequested(true);
    ASSERT_EQ(LoadProjectFile(0, Path("EPSILON.KWP").c_str(), held, table), 0);
    // The read-only state belongs to the file and not to the project: handing over the file opened
    // read-only makes EPSILON a read-only project.
    e->file.TakeFrom(held.file);
    MarkForGrouping({e, project_});
    EXPECT_FALSE(MergeGroupMembers(group_mode::Form, group, none));
    EXPECT_TRUE(Shown("One of the projects in the group is Read-Only.  This is not allowed."));
    EXPECT_EQ(Picture(*firstGroup), before);
    // The four are the fixture's project, the two groups and EPSILON; the project that lent its
    // file was never in the open list.
    EXPECT_EQ(OpenProjects()->Count(), 4);
}

TEST_F(GroupProjectTest, TasksMovedToAnotherProjectKeepTheirOrderAndTheirNearestParentInBothOutlines)
{
    Project* from = Member("ALPHA", 4);
    Project& to = NewProject();
    for (Task* t = from->firstSheet; t; t = t->nextInSheet)
        ClearLinksQuietly(*t);  // a split turns the links across members into placeholders first
    // The tasks are fetched before the move, because two of them can no longer be found by number
    // in this project afterwards.
    Task* t2 = ByNumber(*from, 2);
    Task* t3 = ByNumber(*from, 3);
    Task* t4 = ByNumber(*from, 4);
    // Builds the chain ALPHA1, ALPHA2, ALPHA3 at levels 1 to 3; the third task needs two steps to
    // get below the second. ALPHA4 stays at level 1.
    ASSERT_TRUE(from->wbsOutline.Indent(&t2->wbsNode));
    ASSERT_TRUE(from->wbsOutline.Indent(&t3->wbsNode));
    ASSERT_TRUE(from->wbsOutline.Indent(&t3->wbsNode));
    ASSERT_EQ(t3->wbsNode.parent, &t2->wbsNode);
    // The other outline is given a different shape, ALPHA4 under ALPHA3, to show that each is
    // repaired by its own parents.
    ASSERT_TRUE(from->obsOutline.Indent(&t4->obsNode));
    MoveTasks(*from, to, [&](const Task& t) { return &t == t2 || &t == t4; });
    // Each outline as "name:level<parent" in its order.
    const auto outline = [](const OutlineList& list) {
        std::vector<std::string> rows;
        for (const OutlineNode* node = list.head; node; node = node->next) {
            std::string row = std::string(RecordOf<Task>(node)->taskName.Text()) + ":" + std::to_string(node->level);
            if (node->parent)
                row += std::string("<") + RecordOf<Task>(node->parent)->taskName.Text();
            rows.push_back(row);
        }
        // Walks to the last node and compares it with the list's tail, which a wrong unlinking
        // could leave on a moved task; an empty list must have no tail.
        EXPECT_EQ(
            list.tail, rows.empty() ? nullptr : [&] {
                const OutlineNode* last = list.head;
                while (last->next)
                    last = last->next;
                return last;
            }());
        return rows;
    };
    // ALPHA3 loses its parent ALPHA2 and moves up to the nearest one that stayed, ALPHA1, so its
    // level falls from 3 to 2.
    EXPECT_EQ(outline(from->wbsOutline), (std::vector<std::string>{"ALPHA1:1", "ALPHA3:2<ALPHA1"}));
    // ALPHA2's parent stayed behind, so it becomes a top-level task in its new project.
    EXPECT_EQ(outline(to.wbsOutline), (std::vector<std::string>{"ALPHA2:1", "ALPHA4:1"}));
    // Here it is the moved task that had a parent: ALPHA4 was under ALPHA3 and arrives in the
    // other project at level 1.
    EXPECT_EQ(outline(from->obsOutline), (std::vector<std::string>{"ALPHA1:1", "ALPHA3:1"}));
    EXPECT_EQ(outline(to.obsOutline), (std::vector<std::string>{"ALPHA2:1", "ALPHA4:1"}));
    const auto numbers = [](const Project& p) {
        std::vector<int16_t> list;
        for (const NumberListNode* node = p.firstNumber; node; node = node->next) {
            // Checks the backward links too: the next node must point back to this one, and the
            // last node must be the one the project names.
            EXPECT_EQ(node->next ? node->next->prev : p.lastNumber, node);
            list.push_back(node->task->taskNumber);
        }
        return list;
    };
    EXPECT_EQ(numbers(*from), (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(numbers(to), (std::vector<int16_t>{2, 4}));
    EXPECT_EQ(from->taskCount, 2);
    EXPECT_EQ(to.taskCount, 2);
    EXPECT_EQ(t2->project, &to);
    // ALPHA4 was last in the sheet; with it gone the end of the list has to move back to ALPHA3.
    EXPECT_EQ(from->lastSheet, t3);
    EXPECT_EQ(to.firstSheet, t2);
}

TEST_F(GroupProjectTest, ATaskJoiningTheNetworkIsPlacedBesideItsPredecessorsAndNeverOffTheGrid)
{
    Project* p = Member("ALPHA", 3);
    Task* a = ByNumber(*p, 1);
    Task* b = ByNumber(*p, 2);
    Task* c = ByNumber(*p, 3);
    struct Case {
        const char* what;
        int16_t predecessorColumn;
        int16_t predecessorRow;
        int16_t blockerRow;  // another task in the wanted cell's column; 0 for none
        int16_t column;
        int16_t row;
    };
    // The wanted cell is the predecessor's row, one column on. If it is taken the search goes one
    // row up, 300 to 301, but from the top row 500 it has to go down to 499. A predecessor in
    // column 1999 would need column 2000, which is off the grid, and -1 in both fields means not
    // placed.
    const std::vector<Case> cases = {
        {"the column after", 10, 300, 0, 11, 300},
        {"the wanted cell taken: one row further", 10, 300, 300, 11, 301},
        {"the top row taken: the row below", 10, 500, 500, 11, 499},
        {"the last column: its neighbour", 1997, 20, 0, 1998, 20},
        {"right of the last column: not placed", 1999, 20, 0, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The chain from Member and the link of the round before are removed first, so that the
        // task at a is the sole predecessor of c.
        ClearLinks(*c, false);
        ClearLinks(*b, false);
        ASSERT_EQ(p->AddLink(a, c, FinishToStart), LinkResult::Linked);
        a->networkColumn = k.predecessorColumn;
        a->networkRow = k.predecessorRow;
        // The other task blocks the wanted column, 10 + 1 = 11, or is taken off the diagram with
        // -1 so that it cannot interfere.
        b->networkColumn = k.blockerRow ? int16_t(k.predecessorColumn + 1) : int16_t(-1);
        b->networkRow = k.blockerRow ? k.blockerRow : int16_t(-1);
        NetworkPlacer placer(*p);
        placer.Place(*c);
        // c comes in with the cell of the round before, so the last case also shows that an
        // unplaced task loses its old cell.
        EXPECT_EQ(c->networkColumn, k.column);
        EXPECT_EQ(c->networkRow, k.row);
    }
}

TEST_F(GroupProjectTest, ATaskWantedLeftOfColumnOneMovesTheDiagramRightUnlessThatWouldLeaveTheGrid)
{
    Project* p = Member("ALPHA", 2);
    Task* a = ByNumber(*p, 1);
    Task* b = ByNumber(*p, 2);
    a->networkColumn = 0;
    a->networkRow = 300;
    b->networkColumn = 5;
    b->networkRow = 300;
    int16_t column = 0;
    int16_t row = 0;
    {
        NetworkPlacer placer(*p);
        // Column -1 lies left of the grid, so the whole diagram moves right by one: the tasks go
        // from 0 to 1 and from 5 to 6, and the wanted cell becomes column 0.
        placer.FindFreeCell(-1, 300, column, row);
    }
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(int16_t(0), int16_t(300)));
    EXPECT_EQ(a->networkColumn, 1);
    EXPECT_EQ(b->networkColumn, 6);

    // Moving right once more would now push this task off the grid. The request must be refused
    // before anything is moved, or the diagram would be left half shifted.
    b->networkColumn = layout_grid::kLastColumnCell;
    {
        NetworkPlacer placer(*p);
        placer.FindFreeCell(-1, 300, column, row);
    }
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(int16_t(-1), int16_t(-1))) << "not placed";
    EXPECT_EQ(a->networkColumn, 1) << "nothing moved";
    EXPECT_EQ(b->networkColumn, layout_grid::kLastColumnCell);
}

}  // namespace
