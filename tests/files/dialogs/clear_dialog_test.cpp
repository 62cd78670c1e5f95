// The Clear? question for the resource table: the text and buttons of each state (no file,
// a saved file, a changed file) and the answers of its buttons.
#include "file_dialog_world.h"

#include "files/dialogs/clear_dialog.h"
#include "files/exit_walk.h"
#include "files/file_kinds.h"
#include "resource/resource_table.h"

namespace {

using namespace filedialogtest;
namespace ids = clear_dialog_ids;

// The rows of the test below differ in the file name and the saved flag they put into this table.
// The dialog is not handed the table, so it has to be published as the global one before a dialog
// is built.
class ClearDialogTest : public FileDialogsTest {
protected:
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        ResourceTable::SetGlobal(&table);
        CreateFileKinds();
    }
    void TearDown() override
    {
        DestroyFileKinds();
        // The global pointer is withdrawn here because the table is a member of the fixture and is
        // destroyed after TearDown; otherwise the pointer would be left dangling.
        ResourceTable::SetGlobal(nullptr);
        FileDialogsTest::TearDown();
    }
    ResourceTable table;
};

TEST_F(ClearDialogTest, EachStateShowsItsTextAndButtons)
{
    // A null message skips the text comparison: the fourth row repeats the state of the third and
    // is there for its Discard answer. With an empty file name the question names no file.
    const struct {
        const char* what;
        const char* file;
        bool saved;
        uint16_t text;
        const char* message;
        std::vector<uint16_t> buttons;
        uint16_t click;
        int16_t answer;
    } cases[] = {
        {"no file",
         "",
         true,
         ids::UnnamedText,
         "Are you sure you want to clear the file?",
         {ids::ClearButton, ids::CancelButton},
         ids::ClearButton,
         SavePromptAnswer::Discard},
        {"a saved file",
         "C:\\CREW.KWT",
         true,
         ids::NamedText,
         "Are you sure you want to clear C:\\CREW.KWT?.",
         {ids::ClearButton, ids::CancelButton},
         ids::CancelButton,
         SavePromptAnswer::Cancel},
        {"a changed file",
         "C:\\CREW.KWT",
         false,
         ids::UnsavedText,
         "Would you like to save C:\\CREW.KWT before clearing it, or would you prefer to discard the changes?",
         {ids::SaveButton, ids::DiscardButton, ids::DefaultCancelButton},
         ids::SaveButton,
         SavePromptAnswer::Save},
        {"a changed file, Discard",
         "C:\\CREW.KWT",
         false,
         ids::UnsavedText,
         nullptr,
         {ids::SaveButton, ids::DiscardButton, ids::DefaultCancelButton},
         ids::DiscardButton,
         SavePromptAnswer::Discard},
    };
    // The buttons and texts of the three states together, so the loop also notices a control that
    // should be hidden. For the saved file, three of the eight are expected: NamedText,
    // ClearButton and CancelButton.
    const uint16_t all[] = {ids::SaveButton,          ids::DiscardButton, ids::ClearButton, ids::CancelButton,
                            ids::DefaultCancelButton, ids::UnsavedText,   ids::NamedText,   ids::UnnamedText};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table.SetFileName(c.file);
        table.SetSaved(c.saved);
        UserScript script;
        script.Then([&] {
            if (c.message) {
                EXPECT_EQ(TextOf(c.text), c.message);
            }
            for (const uint16_t id : all) {
                const bool expected =
                    id == c.text || std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
                EXPECT_EQ(Shown(id), expected) << id;
            }
            // The third and fourth rows look alike on screen; testing the clicked button as well
            // keeps the picture to one of them.
            if (!c.saved && c.click == ids::SaveButton)
                SaveScreen("clear_question.png");
            ClickControl(c.click);
        });
        int16_t answer = 0;
        Run(script, [&] {
            ClearDialog dialog(frame.get(), 256, answer);
            return dialog.Show();
        });
        EXPECT_EQ(answer, c.answer);
    }
}

}  // namespace
