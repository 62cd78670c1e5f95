// Save, Close, Close All and the exit walk over real open projects, the shared resource table
// and the setup libraries, with their files on disk and the prompts answered by a script.
#include "file_kinds_fixture.h"

#include "core/change_node.h"
#include "files/close_commands.h"
#include "files/group_project.h"
#include "files/save_prompts.h"

#include <deque>
#include <sys/stat.h>

namespace {

using filestest::FileKindsFixture;

struct Asked {
    int16_t mode;
    uint16_t messageId;
};

// The prompts are answered from two queues, one for the save questions and one for the setup
// dialog. Each question takes the front answer, and an empty queue gives back the preset. Save As
// runs are only recorded, so a project sent there still has no name afterwards.
class CloseCommandsTest : public FileKindsFixture {
protected:
    void SetUp() override
    {
        FileKindsFixture::SetUp();
        // The fixture's own project stays out of the list: the tests close the ones they open.
        OpenProjects()->UnlinkWithoutUndo(project_);
        OpenProjects()->active = nullptr;
        // The runner is kept outside the fixture and captures this, which is why TearDown resets
        // it first.
        SetSavePromptRunner([this](win::HWND, int16_t mode, uint16_t messageId, int16_t preset) {
            asked.push_back({mode, messageId});
            if (answers.empty())
                return preset;
            const int16_t answer = answers.front();
            answers.pop_front();
            return answer;
        });
        flags.SetDialogRunner([this](win::HWND, const SetupChangesContent&, int16_t preset) {
            ++setupAsked;
            if (setupAnswers.empty())
                return preset;
            const int16_t answer = setupAnswers.front();
            setupAnswers.pop_front();
            return answer;
        });
        GetFilesServices().runSaveAsDialog = [](int16_t fileType, win::HWND) { SaveAsRuns().push_back(fileType); };
        SaveAsRuns().clear();
        // The table is saved under a name, so that it counts as saved and named.
        ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
    }
    void TearDown() override
    {
        SetSavePromptRunner(nullptr);
        ProjectList* list = OpenProjects();
        while (Project* p = list->first) {
            list->UnlinkWithoutUndo(p);
            loaded_.push_back(p);
        }
        list->active = nullptr;
        FileKindsFixture::TearDown();
    }

    // Static, so that the Save As callbacks can record without capturing the fixture. It therefore
    // outlives each test, and SetUp has to empty it.
    static std::vector<int16_t>& SaveAsRuns()
    {
        static std::vector<int16_t> runs;
        return runs;
    }

    // An open project: "S" saved under a name, "U" named but changed since, "N" never saved.
    Project* Open(const std::string& name, char state)
    {
        Project* p = new Project();
        p->projectName = name.c_str();
        p->startDate = project_->startDate;
        OpenProjects()->Add(p);
        if (state != 'N') {
            EXPECT_EQ(SaveProjectFile(Path(name + ".KWP").c_str(), *p, table, true), 0);
            p->file.Close();
        }
        // 'U' and 'N' are both unsaved; the difference is the file name that saving gives 'U'.
        // This comes after the save so that the state asked for is the one that remains.
        p->SetSaved(state == 'S');
        return p;
    }
    // Removes the project's file, so that a save shows as the file coming back.
    void Forget(const std::string& name) { std::filesystem::remove(temp_.Path() / (name + ".KWP")); }
    bool Written(const std::string& name) const { return Exists(name + ".KWP"); }
    std::vector<std::string> OpenNames() const
    {
        std::vector<std::string> names;
        for (Project* p = OpenProjects()->first; p; p = p->next)
            names.push_back(p->projectName.Text());
        return names;
    }
    std::vector<uint16_t> AskedIds() const
    {
        std::vector<uint16_t> ids;
        for (const Asked& a : asked)
            ids.push_back(a.messageId);
        return ids;
    }

    std::deque<int16_t> answers;
    std::vector<Asked> asked;
    std::deque<int16_t> setupAnswers;
    int setupAsked = 0;
};

constexpr int16_t kSave = SavePromptAnswer::Save;
constexpr int16_t kDiscard = SavePromptAnswer::Discard;
constexpr int16_t kClose = SavePromptAnswer::Close;
constexpr int16_t kCancel = SavePromptAnswer::Cancel;

// ---- Close ----

TEST_F(CloseCommandsTest, CloseOnASavedProjectClosesItWithoutAPrompt)
{
    Open("Alpha", 'S');
    Open("Beta", 'S');
    // Alpha, opened first, is the active project although Beta was added later, so Alpha is the
    // one closed. A false result means there is nothing left for the frame to do; true asks it to
    // run the Save As dialog.
    EXPECT_FALSE(CloseActiveProject(0, nullptr));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Beta"}));
    EXPECT_STREQ(OpenProjects()->active->projectName.Text(), "Beta");
}

TEST_F(CloseCommandsTest, CloseOnAChangedProjectSavesDiscardsOrCancelsAsAnswered)
{
    const struct {
        int16_t answer;
        bool written;
        bool closed;
    } cases[] = {{kSave, true, true}, {kDiscard, false, true}, {kCancel, false, false}};
    for (const auto& c : cases) {
        Project* p = Open("Alpha", 'U');
        // With the old file gone, Written is true only if the answer led to a save. Discard closes
        // the project without the file coming back, and Cancel writes nothing either.
        Forget("Alpha");
        asked.clear();
        answers = {c.answer};
        EXPECT_FALSE(CloseActiveProject(0, nullptr));
        EXPECT_EQ(AskedIds(), (std::vector<uint16_t>{6982})) << c.answer;
        EXPECT_EQ(asked[0].mode, SavePromptMode::Discard);
        EXPECT_EQ(Written("Alpha"), c.written) << c.answer;
        EXPECT_EQ(OpenNames().size(), c.closed ? 0u : 1u) << c.answer;
        if (!c.closed) {
            EXPECT_FALSE(p->IsSaved());
            OpenProjects()->UnlinkWithoutUndo(p);
            loaded_.push_back(p);
        }
    }
}

TEST_F(CloseCommandsTest, ANeverSavedProjectOffersSaveAsCloseOrCancel)
{
    Open("Draft", 'N');
    // The same project goes through three answers in turn. Save leaves it open because naming it
    // is up to the dialog, Cancel leaves it open too, and Close drops it without a file.
    answers = {kSave};
    EXPECT_TRUE(CloseActiveProject(0, nullptr)) << "the frame runs the Save As dialog";
    EXPECT_EQ(AskedIds(), (std::vector<uint16_t>{6981}));
    EXPECT_EQ(asked[0].mode, SavePromptMode::Close);
    EXPECT_EQ(OpenNames().size(), 1u);
    answers = {kCancel};
    EXPECT_FALSE(CloseActiveProject(0, nullptr));
    EXPECT_EQ(OpenNames().size(), 1u);
    answers = {kClose};
    EXPECT_FALSE(CloseActiveProject(0, nullptr));
    EXPECT_TRUE(OpenNames().empty());
}

TEST_F(CloseCommandsTest, AFailedSaveOnCloseKeepsTheProjectOpen)
{
    // The project has a name, so Save writes straight to Alpha.KWP, and the read-only mode makes
    // that write fail. The close must then stop, or the changes would be lost with the project.
    Project* p = Open("Alpha", 'U');
    ::chmod(Path("Alpha.KWP").c_str(), 0444);
    answers = {kSave};
    EXPECT_FALSE(CloseActiveProject(0, nullptr));
    ::chmod(Path("Alpha.KWP").c_str(), 0644);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Alpha"}));
    EXPECT_FALSE(p->IsSaved());
    EXPECT_EQ(TakeBoxes().size(), 1u) << "the save's failure is told";
}

TEST_F(CloseCommandsTest, AGroupedProjectSavedOnCloseIsSplitIntoItsMemberFilesAndClosed)
{
    Project* alpha = Open("Alpha", 'S');
    Project* beta = Open("Beta", 'S');
    for (Project* p : {alpha, beta}) {
        auto* task = new Task(p);
        p->AppendTask(task);
        task->taskName = (std::string(p->projectName.Text()) + " work").c_str();
        // Both members have a task 1, so the group has to renumber: at the end the reopened plan
        // shows 1 for Alpha's task and 2 for Beta's.
        task->taskNumber = 1;
        p->projectFlags |= Project::kGroupMember;
    }
    Project* group = nullptr;
    SingleList none;
    ASSERT_TRUE(MergeGroupMembers(group_mode::Form, group, none));
    OpenProjects()->ClearGroupMemberFlags();
    group->projectName = "Plan";
    ASSERT_EQ(SaveProjectFile(Path("Plan.KWP").c_str(), *group, table, true), 0);
    group->file.Close();
    // The group has been saved under a name and is now marked changed, so the close asks whether
    // to save it and does not take the path of a project without a name.
    group->SetSaved(false);
    OpenProjects()->active = group;
    Forget("Alpha");
    Forget("Beta");
    // The separated-projects Save dialog: the user saves each member to its file.
    GetFilesServices().runSaveAsDialog = [](int16_t type, win::HWND) {
        SaveAsRuns().push_back(type);
        ProjectList& list = *OpenProjects();
        // Walks the members by index until NthMemberProject returns null, and saves each one under
        // its own file name. Both files were removed above, so their presence afterwards shows
        // that this split took place.
        for (int32_t n = 0; Project* member = NthMemberProject(list, list.active, n); ++n)
            EXPECT_EQ(SaveProjectFile(member->FileName(), *member, *ResourceTable::Global(), false), 0);
    };
    std::vector<std::string> questions;
    const win::MessageBoxHook previous =
        win::SetMessageBoxHook([&](win::HWND, const char* text, const char*, win::UINT) {
            questions.push_back(text);
            // rfind with position 0 is a test for a prefix. Only the question about the grouped
            // project gets Yes; any other box gets OK, so an unexpected one does not block the
            // test but shows up in the count of questions.
            return int16_t(questions.back().rfind("The project selected is a grouped project.", 0) == 0 ? win::IDYES
                                                                                                        : win::IDOK);
        });
    answers = {kSave};
    // False although a Save As dialog was needed: for a group it is run inside the close, as type
    // 15, and the frame has nothing left to do.
    EXPECT_FALSE(CloseActiveProject(0, nullptr));
    win::SetMessageBoxHook(previous);
    EXPECT_EQ(SaveAsRuns(), std::vector<int16_t>{15});
    ASSERT_EQ(questions.size(), 2u) << testing::PrintToString(questions);
    EXPECT_EQ(questions[1].rfind("To complete the group save", 0), 0u) << questions[1];
    EXPECT_TRUE(OpenNames().empty()) << "the group closed once it was saved";
    EXPECT_TRUE(Written("Alpha"));
    EXPECT_TRUE(Written("Beta"));

    ASSERT_EQ(OpenProjectFile(0, Path("Plan.KWP").c_str()), 0);
    Project* reopened = OpenProjects()->active;
    EXPECT_EQ(reopened->groupMembers.Count(), 2);
    std::vector<std::string> tasks;
    for (Task* t = reopened->firstSheet; t; t = t->nextInSheet)
        tasks.push_back(std::to_string(t->taskNumber) + ":" + t->taskName.Text());
    EXPECT_EQ(tasks, (std::vector<std::string>{"1:Alpha work", "2:Beta work"}));
}

// ---- Close All ----

TEST_F(CloseCommandsTest, CloseAllWithANeverSavedProjectAsksOnlyThatQuestion)
{
    Open("Alpha", 'U');
    Project* draft = Open("Draft", 'N');
    Open("Gamma", 'U');
    answers = {kClose};
    EXPECT_FALSE(CloseAllProjects(0, nullptr));
    // One draft is enough to replace the usual question 6983 with 6984, and the two changed
    // projects get no question of their own.
    EXPECT_EQ(AskedIds(), (std::vector<uint16_t>{6984}));
    EXPECT_TRUE(OpenNames().empty());

    Open("Alpha", 'U');
    draft = Open("Draft", 'N');
    asked.clear();
    answers = {kSave};
    EXPECT_TRUE(CloseAllProjects(0, nullptr));
    EXPECT_EQ(OpenProjects()->active, draft) << "the project to name is made active";
    EXPECT_EQ(OpenNames().size(), 2u);
}

TEST_F(CloseCommandsTest, CloseAllSavesEveryChangedProjectThenClosesAll)
{
    Open("Alpha", 'U');
    Open("Beta", 'S');
    Open("Gamma", 'U');
    Forget("Alpha");
    Forget("Gamma");
    answers = {kSave};
    EXPECT_FALSE(CloseAllProjects(0, nullptr));
    EXPECT_EQ(AskedIds(), (std::vector<uint16_t>{6983}));
    EXPECT_TRUE(Written("Alpha"));
    EXPECT_TRUE(Written("Gamma"));
    EXPECT_TRUE(OpenNames().empty());
}

TEST_F(CloseCommandsTest, CloseAllWithAFailedSaveClosesNothing)
{
    Open("Alpha", 'U');
    Open("Beta", 'U');
    ::chmod(Path("Beta.KWP").c_str(), 0444);
    answers = {kSave};
    EXPECT_FALSE(CloseAllProjects(0, nullptr));
    ::chmod(Path("Beta.KWP").c_str(), 0644);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_TRUE(OpenProjects()->first->IsSaved()) << "the save made before the failure stays made";
    EXPECT_FALSE(OpenProjects()->first->next->IsSaved());
}

// ---- Save ----

TEST_F(CloseCommandsTest, SaveGoesToTheTableFirstWhenItNeedsAName)
{
    Project* alpha = Open("Alpha", 'U');
    Forget("Alpha");
    // An empty file name makes the table count as never named, so the Save As dialog opens for
    // type 1 and the command stops there.
    table.SetFileName("");
    table.SetSaved(false);
    SaveCommand(0, nullptr);
    EXPECT_EQ(SaveAsRuns(), (std::vector<int16_t>{1}));
    EXPECT_FALSE(Written("Alpha")) << "nothing else is saved";
    EXPECT_EQ(TakeBoxes().size(), 1u) << "the notice of the unsaved table";

    ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
    table.SetSaved(false);
    SaveCommand(0, nullptr);
    EXPECT_TRUE(table.IsSaved());
    EXPECT_TRUE(Written("Alpha"));
    EXPECT_TRUE(alpha->IsSaved());

    OpenProjects()->active = Open("Draft", 'N');
    SaveCommand(0, nullptr);
    EXPECT_EQ(SaveAsRuns(), (std::vector<int16_t>{1, 0}));
}

// ---- The exit walk ----

struct ExitCase {
    const char* what;
    char table;            // 'S' saved, 'U' changed and named, 'N' never saved
    const char* projects;  // a letter per project, as Open takes them
    uint16_t changedLibraries;
    std::vector<int16_t> answers;
    std::vector<int16_t> setupAnswers;
    int16_t result;
    std::vector<uint16_t> asked;
    const char* written;  // the projects (by letter position) whose files were written, e.g. "01"
    bool tableWritten;
    // Saving the projects closes them, while an exit with nothing to save or with discarded
    // changes leaves them in the list: two changed projects saved give 0, one discarded gives 1.
    std::size_t leftOpen;
};

TEST_F(CloseCommandsTest, TheExitWalkNeverDropsChangedDataWithoutADiscardAnswer)
{
    // The ids show the order of the questions. A table without a name is asked about first, with
    // 1917. The projects follow with 1914, whose Save takes a changed table along. A named table
    // gets its own question, 1913, once the projects' changes were discarded. With the table
    // saved, "SU" writes project 1 alone; with the table changed, the same "SU" writes both.
    const ExitCase cases[] = {
        {"nothing changed", 'S', "SS", 0, {}, {}, ExitWalkResult::Done, {}, "", false, 2},
        {"two changed projects, Save", 'S', "UU", 0, {kSave}, {}, ExitWalkResult::Done, {1914}, "01", false, 0},
        {"one changed of two, Save saves it alone",
         'S',
         "SU",
         0,
         {kSave},
         {},
         ExitWalkResult::Done,
         {1914},
         "1",
         false,
         0},
        {"table changed too: Save saves the table and every project",
         'U',
         "SU",
         0,
         {kSave},
         {},
         ExitWalkResult::Done,
         {1914},
         "01",
         true,
         0},
        {"Cancel keeps everything", 'U', "UU", 0, {kCancel}, {}, ExitWalkResult::Cancelled, {1914}, "", false, 2},
        {"Discard projects, Cancel the table",
         'U',
         "U",
         0,
         {kDiscard, kCancel},
         {},
         ExitWalkResult::Cancelled,
         {1914, 1913},
         "",
         false,
         1},
        {"Discard projects, Save the table",
         'U',
         "U",
         0,
         {kDiscard, kSave},
         {},
         ExitWalkResult::Done,
         {1914, 1913},
         "",
         true,
         1},
        {"a never-saved project goes to the Save As dialog",
         'S',
         "UN",
         0,
         {kSave},
         {},
         ExitWalkResult::ProjectNeedsName,
         {1914},
         "",
         false,
         2},
        {"a never-saved table goes to its Save As dialog",
         'N',
         "",
         0,
         {kSave},
         {},
         ExitWalkResult::TableNeedsName,
         {1917},
         "",
         false,
         0},
        {"never-saved table discarded, projects saved",
         'N',
         "U",
         0,
         {kDiscard, kSave},
         {},
         ExitWalkResult::Done,
         {1917, 1914},
         "0",
         false,
         0},
        {"a prompt closed without a button cancels",
         'S',
         "U",
         0,
         {0},
         {},
         ExitWalkResult::Cancelled,
         {1914},
         "",
         false,
         1},
        {"a changed library: Cancel in its dialog cancels",
         'S',
         "",
         SetupLibraryBit::Filters,
         {},
         {SetupChangesAnswer::Cancel},
         ExitWalkResult::Cancelled,
         {},
         "",
         false,
         0},
        {"a changed library: its dialog closed without a button cancels",
         'S',
         "",
         SetupLibraryBit::Filters,
         {},
         {},
         ExitWalkResult::Cancelled,
         {},
         "",
         false,
         0},
        {"a changed library: Save keeps it for saving",
         'S',
         "S",
         SetupLibraryBit::Filters,
         {},
         {SetupChangesAnswer::Save},
         ExitWalkResult::Done,
         {},
         "",
         false,
         1},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (std::size_t i = 0; c.projects[i]; ++i) {
            names.push_back("P" + std::to_string(i));
            Open(names.back(), c.projects[i]);
            // Open has just written the file, so it is removed again: Written must report saves
            // made by the walk and not this preparation.
            Forget(names.back());
        }
        // A name left empty by an earlier 'N' case is put back by saving again. The file is then
        // deleted so that its return shows a save, and SetSaved follows so that the case's own
        // state is the one that counts.
        if (c.table == 'N')
            table.SetFileName("");
        else
            ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
        std::filesystem::remove(temp_.Path() / "CREW.KWT");
        table.SetSaved(c.table == 'S');
        // A library answered with Save stays marked after the walk, so the marks of the case
        // before have to go first.
        flags.ClearChanged(SetupLibraryBit::All);
        flags.MarkChanged(c.changedLibraries);
        asked.clear();
        answers.assign(c.answers.begin(), c.answers.end());
        setupAnswers.assign(c.setupAnswers.begin(), c.setupAnswers.end());
        setupAsked = 0;

        EXPECT_EQ(RunExitWalk(0), c.result);
        EXPECT_EQ(AskedIds(), c.asked);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The digits are project positions: "1" means P1, and "01" means both P0 and P1. One
            // digit per project limits a case to ten of them.
            const bool expected = std::string(c.written).find(char('0' + i)) != std::string::npos;
            EXPECT_EQ(Written(names[i]), expected) << names[i];
        }
        EXPECT_EQ(Exists("CREW.KWT"), c.tableWritten);
        EXPECT_EQ(OpenNames().size(), c.leftOpen);
        // A walk that stops to have a project named ends before the setup dialog, so no question
        // about the libraries is expected then, even with changes marked.
        EXPECT_EQ(setupAsked, c.changedLibraries != 0 && c.result != ExitWalkResult::ProjectNeedsName ? 1 : 0);
        if (c.changedLibraries != 0) {
            EXPECT_EQ(flags.Changed(), c.changedLibraries) << "only Discard drops the libraries' changes";
        }
        // Nothing left open that was changed lost its changes.
        for (Project* p = OpenProjects()->first; p; p = p->next) {
            const std::size_t i = std::size_t(std::stoi(p->projectName.Text() + 1));
            if (c.projects[i] != 'S') {
                // Holds after Discard as well: the walk leaves the project open and still marked
                // as changed, and does not pass it off as saved.
                EXPECT_FALSE(p->IsSaved()) << names[i];
            }
        }
        ProjectList* list = OpenProjects();
        // The next case uses the names P0 and P1 again and counts the open projects from zero, so
        // whatever this walk left open is taken out.
        while (Project* p = list->first) {
            list->UnlinkWithoutUndo(p);
            loaded_.push_back(p);
        }
        list->active = nullptr;
    }
}

TEST_F(CloseCommandsTest, TheExitWalkIsWhatTheFilesSeamOffers)
{
    RegisterExitWalk(true);
    ASSERT_TRUE(Provided(GetFilesServices(), &FilesServices::exitWalk));
    Open("Alpha", 'U');
    answers = {kCancel};
    EXPECT_EQ(GetFilesServices().exitWalk(0), ExitWalkResult::Cancelled);
    // Taken out again, since the services are shared and the walk would stay registered for the
    // tests that follow.
    RegisterExitWalk(false);
    EXPECT_FALSE(Provided(GetFilesServices(), &FilesServices::exitWalk));
}

TEST_F(CloseCommandsTest, WithoutASaveAsDialogAFileThatNeedsANameCancelsTheExit)
{
    // SetUp has put a recording dialog in place; a default FilesServices gives back the entry as
    // it is when nobody provides one. The result is then Cancelled and not ProjectNeedsName, so
    // the exit cannot go on to drop the draft.
    GetFilesServices().runSaveAsDialog = FilesServices{}.runSaveAsDialog;
    Open("Draft", 'N');
    answers = {kSave};
    EXPECT_EQ(RunExitWalk(0), ExitWalkResult::Cancelled);
    EXPECT_EQ(OpenNames().size(), 1u);
}

TEST_F(CloseCommandsTest, AdoptingTheTablesNameMarksTheProjectsThatNamedAnother)
{
    Project* same = Open("Alpha", 'S');
    Project* other = Open("Beta", 'S');
    // The table was saved as CREW.KWT in SetUp. The first project names that file in lower case
    // and must stay untouched, the second names another and takes over the new name, which makes
    // it unsaved.
    same->resourceTableFile = Path("crew.kwt").c_str();
    other->resourceTableFile = Path("OLD.KWT").c_str();
    AdoptTableFileName();
    EXPECT_TRUE(same->IsSaved()) << "names are compared in either case";
    EXPECT_FALSE(other->IsSaved());
    EXPECT_STREQ(other->resourceTableFile.Text(), Path("CREW.KWT").c_str());
    MarkAllProjectsUnsaved();
    EXPECT_FALSE(same->IsSaved());
}

}  // namespace
