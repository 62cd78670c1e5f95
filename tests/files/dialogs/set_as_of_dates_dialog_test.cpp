// The Set As Of Dates dialog: the date typed and checked, OK setting every open project's As Of
// Date (undone as one step), the date offered again next time, and Cancel.
#include "file_dialog_world.h"

#include "calendar/date_time.h"
#include "core/undo_manager.h"
#include "files/dialogs/set_as_of_dates_dialog.h"
#include "model/project.h"
#include "model/project_list.h"

namespace {

using namespace filedialogtest;
namespace ids = set_as_of_dates_ids;

// Plays a scripted user against the dialog, shown directly or through its command, then checks the
// projects' dates, the remembered date and the undo stack. OpenProjects() and LastAsOfDate() are
// state shared beyond one test, so the fixture points the first at its own list and puts the
// second back to -1 before and after a test. A script's steps run while the dialog is up; the
// checks on the projects come after it has closed.
class SetAsOfDatesTest : public FileDialogsTest {
protected:
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        LastAsOfDate() = -1;
        undo = std::make_unique<UndoManager>(levels_, unlimited_);
        OpenProjects() = &list;
    }
    void TearDown() override
    {
        // The undo manager goes before the projects, while the projects its steps concern still
        // exist.
        undo.reset();
        while (Project* p = list.first) {
            // Unlinking moves list.first on; deleting alone would leave it pointing at freed
            // memory for the next round.
            list.UnlinkWithoutUndo(p);
            delete p;
        }
        OpenProjects() = nullptr;
        LastAsOfDate() = -1;
        FileDialogsTest::TearDown();
    }
    Project* Add(DateTime asOf)
    {
        Project* p = new Project();
        p->asOfDate = asOf;
        // Marked saved so that a test can see the command mark it as changed.
        p->SetSaved(true);
        list.Add(p);
        return p;
    }
    static void Type(const std::string& text)
    {
        ClickControl(ids::DateField);
        // Home, then Shift+End, selects the whole text, so what is typed next replaces it instead
        // of joining it.
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    // Shows the dialog without the RunSetAsOfDates command around it. The result is 1 after OK and
    // 0 after Cancel.
    int16_t RunDialog(UserScript& script)
    {
        return Run(script, [&] {
            SetAsOfDatesDialog dialog(frame.get(), nullptr);
            return dialog.Show();
        });
    }

    std::unique_ptr<UndoManager> undo;
    ProjectList list;

private:
    int32_t levels_ = 10;
    uint8_t unlimited_ = 0;
};

TEST_F(SetAsOfDatesTest, OkSetsEveryOpenProjectAndOneUndoTakesItBack)
{
    const DateTime before = MakeDateTime(2026, 1, 5, 8, 0);
    Project* a = Add(before);
    Project* b = Add(before);
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(TextOf(ids::DateField), "") << "no date applied yet";
        Type("3/2/26 5:00 pm");
        SaveScreen("set_as_of_dates_dialog.png");
        inject::PressKey(win::VK_RETURN);
    });
    EXPECT_EQ(Run(script, [&] { return RunSetAsOfDates(frame.get(), nullptr); }), 1);
    EXPECT_EQ(undo->GroupCount(), 1) << "the command is one undo step";
    // 5:00 pm in the typed text is hour 17 here.
    const DateTime set = MakeDateTime(2026, 3, 2, 17, 0);
    EXPECT_EQ(a->asOfDate, set);
    EXPECT_EQ(b->asOfDate, set);
    EXPECT_FALSE(a->IsSaved());
    EXPECT_EQ(LastAsOfDate(), set);
    EXPECT_EQ(frame->codes.back(), 4);

    // Undo gives back the projects' dates but not the remembered one, which is why the field is
    // filled when the dialog opens again.
    undo->Undo();
    EXPECT_EQ(a->asOfDate, before);
    EXPECT_EQ(b->asOfDate, before);

    // The next time the date applied is offered.
    UserScript again;
    again.Then([&] {
        EXPECT_FALSE(TextOf(ids::DateField).empty());
        inject::PressKey(win::VK_ESCAPE);
    });
    EXPECT_EQ(Run(again, [&] { return RunSetAsOfDates(frame.get(), nullptr); }), 0);
    EXPECT_EQ(a->asOfDate, before) << "Cancel changes nothing";
    EXPECT_EQ(undo->GroupCount(), 0) << "a cancelled command leaves no undo step";
    std::string redo;
    EXPECT_TRUE(undo->RedoMenuText(redo)) << "nor empties the redo stack";
    EXPECT_NE(redo.find("Set As Of Dates"), std::string::npos) << redo;
}

TEST_F(SetAsOfDatesTest, ATextThatIsNoDateOrNoDateAtAllKeepsTheDialogOpen)
{
    Project* a = Add(0);
    UserScript script;
    script
        .Then([&] {
            Type("sometime soon");
            inject::PressKey(win::VK_RETURN);
        })
        .Then([&] {
            EXPECT_EQ(boxes, (std::vector<std::string>{"That is not a proper date format."}));
            EXPECT_EQ(TextOf(ids::DateField), "") << "the field shows the dialog's date again";
            inject::PressKey(win::VK_RETURN);  // still no date
        })
        .Then([&] {
            // An empty field is refused with a message too, so the count goes from 1 to 2.
            EXPECT_EQ(boxes.size(), 2u);
            inject::PressKey(win::VK_ESCAPE);
        });
    EXPECT_EQ(RunDialog(script), 0);
    EXPECT_EQ(a->asOfDate, 0);
    EXPECT_EQ(LastAsOfDate(), -1);
}

TEST_F(SetAsOfDatesTest, WithNoProjectOpenTheRememberedDateStays)
{
    // Replaces the -1 from SetUp, so that a date wrongly stored by OK would show.
    LastAsOfDate() = MakeDateTime(2026, 1, 1, 0, 0);
    UserScript script;
    script.Then([&] {
        Type("6/1/26");
        inject::PressKey(win::VK_RETURN);
    });
    EXPECT_EQ(RunDialog(script), 1);
    EXPECT_EQ(LastAsOfDate(), MakeDateTime(2026, 1, 1, 0, 0));
}

}  // namespace
