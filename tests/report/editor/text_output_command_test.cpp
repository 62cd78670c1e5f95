// The layout editor's "&Output to Text File..." item: the name typed into its dialog, the
// body written to a real file as tab-delimited text, the overwrite question, an empty name
// and a cancel, and the page layout as it was afterwards on every way out.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/dos_drives.h"
#include "platform/user/input_injection.h"
#include "report/report_edit_commands.h"
#include "report/report_editor.h"
#include "support/temp_dir.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;
namespace inject = win::user::inject;

// Queues keystrokes for a dialog, runs the editor command that opens it, then checks the messages
// shown and the bytes left on disk. Drive T: is mapped to the test's temporary folder, so the
// typed path and the file that Contents reads are the same. The page size recorded in SetUp is
// compared again after each run.
class TextOutputCommandTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', folder_.Path().string()));
        auto root = std::make_unique<ReportBlock>(K::Report);
        (void)AddLine(*root, {"Total", "Sum"});
        body.SetRoot(std::move(root));
        view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), kReportBodyKind);
        view->MoveChild(0, 0, 600, 320, true);
        view->Show();
        win::user::PumpUntilIdle();
        width = layout.width;
        height = layout.height;
    }
    void TearDown() override
    {
        // The editor was built on the base fixture's frame and bar, so it goes before the base
        // class is torn down.
        view.reset();
        win::ResetDrives();
        EditorTest::TearDown();
    }
    // Types the keys into the dialog the item opens, then runs the item.
    void RunWithKeys(const std::string& typed, uint16_t endKey)
    {
        // The keys are queued ahead of the command, because the dialog reads them while RunCommand
        // is still running.
        if (!typed.empty())
            inject::TypeText(typed);
        inject::PressKey(endKey);
        messages.clear();
        EXPECT_TRUE(view->RunCommand(ReportEditCommand::TextFileItem));
        EXPECT_EQ(layout.width, width);
        EXPECT_EQ(layout.height, height);
    }
    std::string Contents(const char* name) const
    {
        // Binary mode keeps the CR LF pairs as they stand in the file, so line ends can be
        // compared exactly.
        std::ifstream in(folder_.Path() / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<ReportEditor> view;
    int32_t width = 0;
    int32_t height = 0;
    testsupport::TempDir folder_;
};

TEST_F(TextOutputCommandTest, TheBodyIsWrittenAsTabDelimitedText)
{
    RunWithKeys("T:\\out.txt", win::VK_RETURN);
    EXPECT_TRUE(messages.empty());
    // A tab follows each cell, the last one included, and CR LF ends the line.
    EXPECT_EQ(Contents("out.txt"), "Total\tSum\t\r\n");
    EXPECT_EQ(view->Model().SelectedCell(), body.Root()->FirstLine()->Cells()[0].get());
}

TEST_F(TextOutputCommandTest, AnExistingFileIsKeptWhenTheOverwriteIsNotConfirmed)
{
    RunWithKeys("T:\\kept.txt", win::VK_RETURN);
    ASSERT_EQ(Contents("kept.txt"), "Total\tSum\t\r\n");
    // With the cell changed, an overwrite would show as "Changed" in the file.
    body.Root()->FirstLine()->Cells()[0]->SetText("Changed");
    // Stands in for the user answering No, and records each text; the earlier hook is put back
    // after the run.
    const win::MessageBoxHook kept =
        win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            messages.push_back(text ? text : "");
            return int16_t(win::IDNO);
        });
    RunWithKeys("T:\\kept.txt", win::VK_RETURN);
    win::SetMessageBoxHook(kept);
    // The question comes first, then a second message naming the file that was not written.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("already exists"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("kept.txt"), std::string::npos) << messages[1];
    EXPECT_EQ(Contents("kept.txt"), "Total\tSum\t\r\n");
}

TEST_F(TextOutputCommandTest, AnEmptyNameIsRefusedAndACancelSaysNothing)
{
    RunWithKeys("", win::VK_RETURN);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "KW6 cannot output to a file that has no filename.");
    // A usable name is typed first, so the missing file is due to Escape alone.
    RunWithKeys("T:\\never.txt", win::VK_ESCAPE);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "never.txt"));
}

}  // namespace
