// The Access Database Project dialog on the headless screen over SQLite's driver: a catalog made
// when asked, a repository created, a project written to it and read back, the three deletes
// with their questions answered both ways, and OK keeping the names.
#include "database/access_database_dialog.h"

#include "database/imex_dialog_commands.h"
#include "imex_fields_fixture.h"
#include "model/project.h"
#include "platform/user/controls.h"
#include "model/project_fields.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/files_world.h"
#include "support/project_tasks.h"
#include "support/task_assignments.h"

namespace {

namespace ids = access_database_ids;
namespace inject = win::user::inject;
using imexfieldstest::ImexFieldsDialogTest;
using testsupport::UserScript;

// Gives each test one open project "P1" with a task "Design" assigned to the resource Ann, and a
// data source whose database file has been removed. The tests then drive the modal dialog through
// scripted steps that click and type in its real controls.
class AccessDatabaseDialogTest : public ImexFieldsDialogTest {
protected:
    void SetUp() override
    {
        ImexFieldsDialogTest::SetUp();
        project_ = new Project();
        Projects().Add(project_);
        Projects().active = project_;
        // The dialog lists projects by this id, so the steps look for "P1" in both of its lists.
        ASSERT_EQ(project_->SetFieldText(ProjectField::ProjectId, "P1", FieldTextMode::Undo), 0);
        auto* task = new Task(project_);
        task->taskNumber = project_->NewTaskNumber();
        project_->AppendTask(task, false);
        task->taskName = "Design";
        auto* ann = new Resource();
        ann->name = "Ann";
        ann->number = Table().AssignNextNumber();
        Table().Append(ann);
        // The assignment ties Ann to the project, so an output has a resource to write as well as
        // the project.
        ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, true, nullptr));
        project_->Schedule();
        UseDataSource("Plans");
        // Removing the file makes each test start without a catalog, which is what brings up the
        // question whether to create one.
        std::filesystem::remove(odbctest::OdbcIniFolder::Get().DatabasePath());
    }
    void TearDown() override
    {
        // Reads the first project anew on each pass, because the body unlinks and deletes it.
        // Assignments and orders are emptied before the project goes.
        while (Projects().first) {
            Project* project = Projects().first;
            testsupport::FreeTaskAssignments(*project);
            testsupport::EmptyProjectOrders(*project);
            Projects().UnlinkWithoutUndo(project);
            delete project;
        }
        Projects().active = nullptr;
        // The resources go only after the loop has freed the assignments that refer to them.
        Table().Clear();
        ImexFieldsDialogTest::TearDown();
    }
    static ProjectList& Projects() { return testsupport::FilesWorld::Get().Projects(); }
    static ResourceTable& Table() { return testsupport::FilesWorld::Get().Table(); }

    using DialogStep = std::function<void(AccessDatabaseDialog&)>;
    // Shows the dialog modally and runs one step after another inside it, returning what Show
    // gives. It returns 0 without running a step when the dialog cannot work.
    int16_t RunDialog(const std::vector<DialogStep>& steps)
    {
        AccessDatabaseDialog dialog(frame.get(), Settings());
        if (!dialog.CanWork())
            return 0;
        UserScript script;
        // The step is copied into the closure, while the dialog is taken by reference, since it
        // outlives the modal loop.
        for (const DialogStep& step : steps)
            script.Then([&dialog, step] { step(dialog); });
        // A guard behind the last step: if the steps have not closed the dialog, it fails the test
        // and ends the dialog with -2, so that Show returns instead of waiting for more input.
        script.Then([&dialog] {
            ADD_FAILURE() << "the steps left the dialog open";
            dialog.EndDlg(-2);
        });
        script.Start();
        const int16_t result = dialog.Show();
        // Exactly the guard must be left over. More means the dialog closed before all steps ran;
        // none means the guard itself had to close it.
        EXPECT_EQ(script.Left(), 1u) << "steps were not run";
        return result;
    }
    // Clicks the middle of a control's screen rectangle, as the mouse would. The fake clock moves
    // on first, so that two clicks in a row do not carry the same time.
    static void ClickId(const AccessDatabaseDialog& dialog, uint16_t id)
    {
        win::RECT rect{};
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        win::clock::AdvanceFakeClock(1000);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // Clicks the first item of a list.
    static void ClickFirstItem(const AccessDatabaseDialog& dialog, uint16_t id)
    {
        // A few pixels in from the top left corner lies on the first row, provided the list is not
        // scrolled.
        win::RECT rect{};
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        win::clock::AdvanceFakeClock(1000);
        inject::Click(int16_t(rect.left + 8), int16_t(rect.top + 6));
    }
    static bool Enabled(const AccessDatabaseDialog& dialog, uint16_t id)
    {
        return win::IsWindowEnabled(dialog.ControlHandle(id));
    }
    static std::vector<std::string> Items(const AccessDatabaseDialog& dialog, uint16_t id)
    {
        std::vector<std::string> items;
        const win::HWND list = dialog.ControlHandle(id);
        // A list box answers a failed count with -1, and then the loop below does not run and the
        // result is empty.
        const int16_t count = int16_t(win::SendMessage(list, win::LB_GETCOUNT, 0, 0));
        for (int16_t i = 0; i < count; ++i) {
            char text[256] = {};
            win::LParamPointer pointer(text);
            win::SendMessage(list, win::LB_GETTEXT, win::WPARAM(i), pointer.Value());
            items.push_back(text);
        }
        return items;
    }
    static std::string Text(const AccessDatabaseDialog& dialog, uint16_t id)
    {
        char text[256] = {};
        win::GetWindowText(dialog.ControlHandle(id), text, int16_t(sizeof text));
        return text;
    }
    // Replaces the whole text of the name field and clicks Accept; the effects on the buttons are
    // checked in the step after it, not in the one that calls this.
    void TypeRepository(const AccessDatabaseDialog& dialog, const std::string& name)
    {
        win::SetWindowText(dialog.ControlHandle(ids::RepositoryName), name.c_str());
        ClickId(dialog, ids::Accept);
    }
    // True if any recorded box starts with the given text; rfind from position 0 can match only at
    // the start. Boxes of earlier steps count too, so a test that needs a fresh answer clears them
    // first.
    bool Asked(const std::string& start) const
    {
        return std::any_of(boxes.begin(), boxes.end(), [&](const auto& box) { return box.text.rfind(start, 0) == 0; });
    }

    // Not freed through this pointer: TearDown deletes the project by way of the project list.
    Project* project_ = nullptr;
};

// Walks one repository through its whole life: catalog, repository, output, input, then the
// deletes from the inside out. Each step checks the effect of the click that ended the step before
// and then makes the next click, so the order of the steps cannot be changed.
TEST_F(AccessDatabaseDialogTest, CreateOutputInputAndTheDeletesWithTheirQuestions)
{
    answers = {win::IDYES};  // create the missing catalog
    const int16_t result = RunDialog({
        [&](AccessDatabaseDialog& dialog) {
            // By the time the first step runs, the question has been asked and answered with the
            // Yes set above.
            EXPECT_TRUE(Asked("DB Repository Catalog \"KW6CAT\" does not exist.\nCreate?"));
            EXPECT_EQ(Text(dialog, ids::CatalogName), "KW6CAT");
            EXPECT_EQ(Items(dialog, ids::OpenProjects), std::vector<std::string>{"P1"});
            EXPECT_FALSE(Enabled(dialog, ids::CreateRepository)) << "no name yet";
            TypeRepository(dialog, "R");
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Enabled(dialog, ids::CreateRepository));
            // A name alone allows only creating; deleting becomes possible once the repository is
            // open.
            EXPECT_FALSE(Enabled(dialog, ids::DeleteRepository));
            ClickId(dialog, ids::CreateRepository);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(dialog.RepositoryOpen());
            EXPECT_FALSE(Enabled(dialog, ids::CreateRepository));
            EXPECT_TRUE(Enabled(dialog, ids::DeleteRepository));
            // Output also needs a project chosen in the list of open projects, which the next
            // click does.
            EXPECT_FALSE(Enabled(dialog, ids::Output));
            ClickFirstItem(dialog, ids::OpenProjects);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_EQ(dialog.SelectedId(), "P1");
            EXPECT_TRUE(Enabled(dialog, ids::Output));
            EXPECT_FALSE(Enabled(dialog, ids::Input));
            ClickId(dialog, ids::Output);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_EQ(Items(dialog, ids::RepositoryProjects), std::vector<std::string>{"P1"});
            // The project took Ann along, so the repository now holds resources too.
            EXPECT_TRUE(dialog.ResourcesExist());
            EXPECT_FALSE(Enabled(dialog, ids::DeleteResources)) << "the repository holds a project";
            EXPECT_EQ(Text(dialog, ids::Status), "");
            testsupport::SaveScreenPicture(temp_.Path(), "access_database_dialog.png");
            // Choosing in the repository's list turns the direction round: Input and the project
            // delete come on, Output goes off.
            ClickFirstItem(dialog, ids::RepositoryProjects);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Enabled(dialog, ids::Input));
            EXPECT_TRUE(Enabled(dialog, ids::DeleteProject));
            EXPECT_FALSE(Enabled(dialog, ids::Output));
            // The answer must be set before the click, since the question comes up while the click
            // is being handled.
            answers = {win::IDNO};
            ClickId(dialog, ids::Input);  // merge declined
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Asked("Project ID \"P1\" already exists in KW6.\nMerge Input Data?"));
            answers = {win::IDYES};
            // Emptied here so that the next step sees only the codes sent by this input.
            frame->codes.clear();
            ClickId(dialog, ids::Input);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_EQ(frame->codes, std::vector<int16_t>{change_codes::kProjectAdded});
            EXPECT_EQ(Items(dialog, ids::OpenProjects), std::vector<std::string>{"P1"}) << "merged, not added";
            answers = {win::IDNO};
            ClickId(dialog, ids::DeleteProject);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Asked("Delete Project ID \"P1\" from Database?"));
            // Answering No must leave the project in place, so the same click can be repeated with
            // Yes.
            EXPECT_EQ(Items(dialog, ids::RepositoryProjects), std::vector<std::string>{"P1"});
            answers = {win::IDYES};
            ClickId(dialog, ids::DeleteProject);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Items(dialog, ids::RepositoryProjects).empty());
            // The resources stay when the last project is deleted, and only then may they be
            // deleted on their own.
            EXPECT_TRUE(Enabled(dialog, ids::DeleteResources)) << "only resources are left";
            answers = {win::IDNO};
            ClickId(dialog, ids::DeleteResources);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Asked("Delete Resources from Database?"));
            EXPECT_TRUE(dialog.ResourcesExist());
            answers = {win::IDYES};
            ClickId(dialog, ids::DeleteResources);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_FALSE(dialog.ResourcesExist());
            EXPECT_FALSE(Enabled(dialog, ids::DeleteResources));
            // The earlier questions are dropped, so that an empty list in the next step proves the
            // delete asked nothing.
            boxes.clear();
            ClickId(dialog, ids::DeleteRepository);  // empty: no question
        },
        [&](AccessDatabaseDialog& dialog) {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(boxes.empty()) << BoxTexts().front();
            EXPECT_FALSE(dialog.RepositoryOpen());
            EXPECT_EQ(Text(dialog, ids::RepositoryName), "");
            // The name must vanish from the combo box's list as well as from its edit field.
            EXPECT_EQ(win::SendMessage(dialog.ControlHandle(ids::RepositoryName), win::CB_GETCOUNT, 0, 0), 0);
            ClickId(dialog, win::IDOK);
        },
    });
    // OK ends the dialog with 1, while Cancel gives 2 in the tests below.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Settings().Catalog(1).value_or(""), "KW6CAT");
}

// A repository that holds projects is deleted only when the user agrees.
TEST_F(AccessDatabaseDialogTest, DeletingARepositoryWithProjectsAsksFirst)
{
    // Answers the catalog question; the steps below then build a repository that holds P1.
    answers = {win::IDYES};
    const int16_t result = RunDialog({
        [&](AccessDatabaseDialog& dialog) { TypeRepository(dialog, "R"); },
        [&](AccessDatabaseDialog& dialog) { ClickId(dialog, ids::CreateRepository); },
        [&](AccessDatabaseDialog& dialog) { ClickFirstItem(dialog, ids::OpenProjects); },
        [&](AccessDatabaseDialog& dialog) { ClickId(dialog, ids::Output); },
        [&](AccessDatabaseDialog& dialog) {
            // The first try is declined and must change nothing; the second, answered Yes, removes
            // the repository together with its project.
            answers = {win::IDNO};
            ClickId(dialog, ids::DeleteRepository);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Asked("DB Repository \"R\" still contains projects and/or resources.\nDelete anyway?"));
            EXPECT_TRUE(dialog.RepositoryOpen());
            EXPECT_EQ(Items(dialog, ids::RepositoryProjects), std::vector<std::string>{"P1"});
            answers = {win::IDYES};
            ClickId(dialog, ids::DeleteRepository);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_FALSE(dialog.RepositoryOpen());
            EXPECT_TRUE(Items(dialog, ids::RepositoryProjects).empty());
            ClickId(dialog, win::IDCANCEL);
        },
    });
    // Cancel after the delete: the result is 2, though the repository is already gone.
    EXPECT_EQ(result, 2);
}

// A repository name that cannot be a table name is refused; the catalog question answered No
// leaves no catalog and the repository controls off.
TEST_F(AccessDatabaseDialogTest, NoCatalogAndABadNameLeaveTheRepositoryControlsOff)
{
    // Declining the catalog does not end the dialog; it opens with the repository controls off.
    answers = {win::IDNO};
    const int16_t result = RunDialog({
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_FALSE(Enabled(dialog, ids::CreateRepository));
            TypeRepository(dialog, "R");
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_FALSE(Enabled(dialog, ids::CreateRepository)) << "no catalog to list it in";
            EXPECT_FALSE(dialog.RepositoryOpen());
            // Drops the catalog question, so the next step judges only the message about the name.
            boxes.clear();
            TypeRepository(dialog, "2024");
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(Asked("\"2024\" cannot name a DB Repository or Catalog.")) << BoxTexts().size();
            // The refused name is also taken out of the field.
            EXPECT_EQ(Text(dialog, ids::RepositoryName), "");
            ClickId(dialog, win::IDCANCEL);
        },
    });
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(Settings().Catalog(0).has_value()) << "Cancel discards the names";
}

// The Fields dialog over the database lists opens from this one; the widths chosen there are
// those of the next repository made, and so of its next output: a project id longer than the
// key column's default width goes out once its column is wide enough.
TEST_F(AccessDatabaseDialogTest, TheFieldsDialogsWidthsTakeEffectInTheNextOutput)
{
    // Thirteen characters, more than the key column's width at first but less than the 16 typed in
    // below.
    const std::string id = "P1-north-quay";
    ASSERT_EQ(project_->SetFieldText(ProjectField::ProjectId, id.c_str(), FieldTextMode::Undo), 0);
    // Shared by the steps: one finds the row and the next reads it again. The -1 means not found
    // yet and also keeps the search loop going.
    int16_t keyRow = -1;
    answers = {win::IDYES};
    const int16_t result = RunDialog({
        [&](AccessDatabaseDialog& dialog) { TypeRepository(dialog, "R"); },
        [&](AccessDatabaseDialog& dialog) { ClickId(dialog, ids::Fields); },
        [&](AccessDatabaseDialog&) {
            // While the Fields dialog is open it is the active window, so it is reached by handle;
            // the cast gives null if some other window is in front.
            auto* fields = dynamic_cast<ImexFieldsDialog*>(::Window::FromHandle(win::GetActiveWindow()));
            // A failed ASSERT leaves only this lambda, not the test, so the later steps would
            // still run.
            ASSERT_NE(fields, nullptr);
            EXPECT_TRUE(fields->DatabaseMode());
            EXPECT_TRUE(fields->Connected());
            const ImexFieldList& items = *fields->Working().fields;
            // Stops at the first key row, because keyRow is then no longer negative.
            for (std::size_t row = 0; row < items.size() && keyRow < 0; ++row)
                if (items[row].kind == imex_kinds::Key)
                    keyRow = int16_t(row);
            ASSERT_GE(keyRow, 0);
            EXPECT_LT(items[std::size_t(keyRow)].width, int16_t(id.size())) << "too narrow at first";
            TypeIntoCell(*fields, keyRow, imex_field_columns::ColumnWidth, "16");
        },
        [&](AccessDatabaseDialog&) {
            auto* fields = dynamic_cast<ImexFieldsDialog*>(::Window::FromHandle(win::GetActiveWindow()));
            ASSERT_NE(fields, nullptr);
            // Read back in a later step, after the typed width has been taken over into the
            // working list and before OK closes the dialog.
            EXPECT_EQ((*fields->Working().fields)[std::size_t(keyRow)].width, 16);
            Click(*fields, win::IDOK);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_EQ(win::GetActiveWindow(), dialog.Handle());
            EXPECT_TRUE(GetOdbcSession()->IsConnected()) << "connected again";
            EXPECT_TRUE(Enabled(dialog, ids::CreateRepository));
            // The repository was named before the widths were changed but is created only here, so
            // its key column gets the new width of 16.
            ClickId(dialog, ids::CreateRepository);
        },
        [&](AccessDatabaseDialog& dialog) { ClickFirstItem(dialog, ids::OpenProjects); },
        [&](AccessDatabaseDialog& dialog) {
            // Cleared before the output, so that any box in the next step comes from it.
            boxes.clear();
            ClickId(dialog, ids::Output);
        },
        [&](AccessDatabaseDialog& dialog) {
            EXPECT_TRUE(boxes.empty()) << BoxTexts().front();
            // The id must be listed in full, with nothing cut off.
            EXPECT_EQ(Items(dialog, ids::RepositoryProjects), std::vector<std::string>{id});
            ClickId(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
}

// Without the wider column the same id is refused, not cut to another project's key.
TEST_F(AccessDatabaseDialogTest, AnIdLongerThanItsColumnIsRefused)
{
    // The same thirteen characters as in the test above, but here the column keeps its first
    // width.
    const std::string id = "P1-north-quay";
    ASSERT_EQ(project_->SetFieldText(ProjectField::ProjectId, id.c_str(), FieldTextMode::Undo), 0);
    answers = {win::IDYES};
    const int16_t result = RunDialog({
        [&](AccessDatabaseDialog& dialog) { TypeRepository(dialog, "R"); },
        [&](AccessDatabaseDialog& dialog) { ClickId(dialog, ids::CreateRepository); },
        [&](AccessDatabaseDialog& dialog) { ClickFirstItem(dialog, ids::OpenProjects); },
        [&](AccessDatabaseDialog& dialog) { ClickId(dialog, ids::Output); },
        [&](AccessDatabaseDialog& dialog) {
            // Only the start of the message is compared, so the rest of its wording is free to
            // change.
            EXPECT_TRUE(Asked("Project ID \"" + id + "\" is longer than the")) << BoxTexts().size();
            // The refusal must come before anything is listed: no shortened id may appear.
            EXPECT_TRUE(Items(dialog, ids::RepositoryProjects).empty());
            ClickId(dialog, win::IDCANCEL);
        },
    });
    EXPECT_EQ(result, 2);
}

// Starts the dialog by its command instead of building it, which checks that the command is
// registered and passes the dialog's result on.
TEST_F(AccessDatabaseDialogTest, ItemSevenSevenTwoRunsTheDialog)
{
    EXPECT_TRUE(HasDatabaseCommand(database_commands::AccessDatabase));
    answers = {win::IDYES};
    UserScript script;
    // The dialog object is out of reach here, so the step works through the active window's handle
    // alone.
    script.Then([&] {
        char caption[80] = {};
        win::GetWindowText(win::GetActiveWindow(), caption, int16_t(sizeof caption));
        EXPECT_STREQ(caption, "Access Database Project");
        win::RECT rect{};
        win::GetWindowRect(win::GetDlgItem(win::GetActiveWindow(), win::IDCANCEL), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    });
    script.Start();
    // The 2 is the result of the Cancel click, handed back by the command.
    EXPECT_EQ(RunDatabaseCommand(database_commands::AccessDatabase, frame.get()), 2);
    EXPECT_TRUE(script.Finished());
}

TEST_F(AccessDatabaseDialogTest, AFailedConnectionEndsTheDialogAtOnce)
{
    // Replaces the source that SetUp chose. No script is started, so the command has to return by
    // itself, with 0, after showing the message.
    UseDataSource("Nowhere");
    EXPECT_EQ(RunDatabaseCommand(database_commands::AccessDatabase, frame.get()), 0);
    EXPECT_TRUE(Asked("Connect Failed, use connection dialog.")) << BoxTexts().size();
}

}  // namespace
