// The New Project dialog: OK adds the project with what was typed (or the defaults), active
// and scheduled, as one undoable step; a refused value keeps the dialog open; Cancel adds
// nothing and leaves no undo step.
#include "file_dialog_world.h"

#include "calendar/calendar.h"
#include "core/undo_manager.h"
#include "files/dialogs/new_project_dialog.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"

namespace {

using namespace filedialogtest;
namespace ids = new_project_ids;

// Control ids counted from the first field, so they depend on the order of the fields in the
// dialog. They are not the project field ids 2, 7 and 15 that Field takes.
constexpr uint16_t kName = ids::FirstField;
constexpr uint16_t kManager = ids::FirstField + 1;
constexpr uint16_t kStart = ids::FirstField + 2;
constexpr uint16_t kPriority = ids::FirstField + 5;

// Fixture that sets up what a new project needs: a default calendar, the model services, the
// prototype records, an undo manager and the list of open projects. The global cells point into
// this object, so TearDown has to empty them.
class NewProjectTest : public FileDialogsTest {
protected:
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        calendar_ = std::make_unique<Calendar>("Default");
        DefaultCalendarCell() = calendar_.get();
        RegisterModelServices();
        ASSERT_TRUE(CreatePrototypeRecords());
        undo = std::make_unique<UndoManager>(levels_, unlimited_);
        OpenProjects() = &list;
    }
    void TearDown() override
    {
        // Undo goes first, while the projects and prototypes that its steps may refer to still
        // exist.
        undo.reset();
        while (Project* p = list.first) {
            // Unlinking moves list.first on to the next project, which ends the loop and keeps the
            // list from pointing at a deleted one.
            list.UnlinkWithoutUndo(p);
            p->DeleteAllTasks();
            delete p;
        }
        OpenProjects() = nullptr;
        DestroyPrototypeRecords();
        DefaultCalendarCell() = nullptr;
        GetModelServices() = ModelServices{};
        FileDialogsTest::TearDown();
    }
    // Home and then Shift+End select the whole text, so what is typed replaces the old value
    // instead of adding to it.
    static void Type(uint16_t id, const std::string& text)
    {
        ClickControl(id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    bool RunDialog(UserScript& script)
    {
        return Run(script, [&] { return RunNewProjectDialog(frame.get(), nullptr); });
    }
    // Reads a field as text from the project itself, not from the dialog. The field id is first
    // turned into an index, since that is what FieldText takes.
    static std::string Field(Project& p, uint16_t id)
    {
        char text[kFieldTextBuffer] = {};
        p.FieldText(p.FieldIndexOfId(id), text, 0);
        return text;
    }

    std::unique_ptr<UndoManager> undo;
    ProjectList list;

private:
    std::unique_ptr<Calendar> calendar_;
    int32_t levels_ = 10;
    uint8_t unlimited_ = 0;
};

TEST_F(NewProjectTest, OkAddsTheProjectWithWhatWasTypedAndOneUndoTakesItAway)
{
    UserScript script;
    script.Then([&] {
        // A default that the script leaves alone. It must reach the project as 50 all the same.
        EXPECT_EQ(TextOf(kPriority), "50");
        Type(kName, "Bridge");
        Type(kManager, "Ann");
        SaveScreen("new_project_dialog.png");
        ClickControl(win::IDOK);
    });
    EXPECT_TRUE(RunDialog(script));
    ASSERT_EQ(list.Count(), 1);
    Project* p = list.first;
    EXPECT_EQ(list.active, p);
    EXPECT_EQ(Field(*p, 2), "Bridge");
    EXPECT_EQ(Field(*p, 7), "Ann");
    EXPECT_EQ(Field(*p, 15), "50");
    EXPECT_EQ(frame->codes.back(), 3);

    std::string menu;
    ASSERT_TRUE(undo->UndoMenuText(menu));
    EXPECT_NE(menu.find("Make New Project"), std::string::npos) << menu;
    // A single undo has to remove the project and also clear the active pointer, which would
    // otherwise point at a project no longer in the list.
    undo->Undo();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.active, nullptr);
}

TEST_F(NewProjectTest, EnterTakesWhatWasTypedIntoTheFieldThatHadTheFocusAtOpening)
{
    // Typing at once into the field that has the focus when the dialog opens, then Enter,
    // must keep the text: no other control was touched, so nothing moved the focus first.
    UserScript script;
    script.Then([&] {
        ASSERT_EQ(win::GetFocus(), win::GetDlgItem(Dialog(), int16_t(kName)));
        inject::TypeText("Bridge");
        inject::PressKey(win::VK_RETURN);
    });
    EXPECT_TRUE(RunDialog(script));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Field(*list.first, 2), "Bridge");
}

TEST_F(NewProjectTest, ARefusedStartDateKeepsTheDialogOpenWithTheDateItHad)
{
    std::string before;
    UserScript script;
    script
        .Then([&] {
            // Kept outside the steps because one step stores the date and the next compares it,
            // after the refused OK.
            before = TextOf(kStart);
            Type(kStart, "not a date");
            ClickControl(win::IDOK);
        })
        .Then([&] {
            // The refused value brings one message, the old date returns to the field and the
            // focus goes back to it. The dialog is still open, so Escape is needed to end it.
            EXPECT_EQ(boxes.size(), 1u) << "the project's field says why";
            EXPECT_EQ(TextOf(kStart), before);
            EXPECT_EQ(win::GetFocus(), win::GetDlgItem(Dialog(), int16_t(kStart)));
            inject::PressKey(win::VK_ESCAPE);
        });
    EXPECT_FALSE(RunDialog(script));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(NewProjectTest, CancelAfterEditingAddsNothingAndLeavesNoUndoStep)
{
    UserScript script;
    script.Then([&] {
        Type(kName, "Scratch");
        // Moves the focus out of the name field, so the edit has been completed there before
        // Cancel is pressed.
        ClickControl(kManager);
        ClickControl(win::IDCANCEL);
    });
    EXPECT_FALSE(RunDialog(script));
    EXPECT_EQ(list.Count(), 0);
    std::string menu;
    // Cancel has to leave undo with nothing to offer, not with a step that would undo an empty
    // change.
    EXPECT_FALSE(undo->UndoMenuText(menu)) << menu;
}

}  // namespace
