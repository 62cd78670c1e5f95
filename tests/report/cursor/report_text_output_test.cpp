// "&Output to Text File..." over a small real model, written to files on disk: the bytes of
// the rows, the rows after a page break left out, the overwrite question, the failures that
// STRING 488 reports (a write cut off by the file-size limit among them), and the page
// layout's height put back however the output ends.
#include "report/report_text_output.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/task_fields.h"
#include "platform/kernel/dos_drives.h"
#include "platform/user/message_box.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_text_file.h"
#include "report/report_tree.h"
#include "resource/assign/assign_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AppendOutlineTask;

// Maps drive T: to a temporary folder, so that the DOS paths given to the output become real files
// whose bytes can be read back. Message boxes are answered by a hook that records their texts in
// boxes and replies with answer, which a test may change before it calls the output.
class ReportTextOutputTest : public assigntest::AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
        // The hook captures this fixture, so TearDown has to put the earlier hook back before the
        // object is destroyed. A null text is recorded as an empty string, as a std::string cannot
        // be built from a null pointer.
        keptHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return answer;
        });
        ResetReportContext();
        SetCurrentReportSettings(&settings_);
        // Here the fixture's layout is itself the current one, so a height the output changed and
        // did not restore would show up as something other than 100.
        SetCurrentPageLayout(&layout_);
        SetCurrentReportTree(&tree_);
        tree_.SetRoot(std::make_unique<ReportBlock>(RecordKind::Report));
        manager().Suspend();
        project_->projectName = "Alpha";
        AppendOutlineTask(*project_, "Design", 480, 1);
        AppendOutlineTask(*project_, "Build", 960, 1);
        manager().Resume();
        layout_.height = 100;  // four rows of 25 units to a page, were the height kept
    }
    void TearDown() override
    {
        ResetReportContext();
        win::SetMessageBoxHook(keptHook_);
        win::ResetDrives();
        AssignFixture::TearDown();
    }

    ReportBlock& Root() { return *tree_.Root(); }
    ReportLine& AddTexts(ReportBlock& block, std::vector<std::string> texts)
    {
        auto line = std::make_unique<ReportLine>();
        for (const std::string& text : texts) {
            auto cell = std::make_unique<ReportCell>(RecordKind::Text, 0);
            cell->SetText(text.c_str());
            line->AddCell(std::move(cell), 0);
        }
        ReportLine& added = *line;
        block.AddChild(std::move(line), 0);
        return added;
    }
    // Builds a project block holding a task block with one line for the task name. The reference
    // is taken before the moves and stays valid, because moving a unique_ptr does not move the
    // block it owns.
    ReportBlock& AddTaskBlock()
    {
        auto project = std::make_unique<ReportBlock>(RecordKind::Project);
        auto task = std::make_unique<ReportBlock>(RecordKind::Task);
        auto line = std::make_unique<ReportLine>();
        line->AddCell(std::make_unique<ReportCell>(RecordKind::Task, TaskField::TaskName), 0);
        task->AddChild(std::move(line), 0);
        ReportBlock& added = *task;
        project->AddChild(std::move(task), 0);
        Root().AddChild(std::move(project), 0);
        return added;
    }
    // Read in binary mode so that the carriage returns can be compared. A file that is missing
    // reads as an empty string, just like an empty file.
    std::string Bytes(const char* name) const
    {
        std::ifstream in(temp_.Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const char* name, const std::string& bytes) const
    {
        // The stream is a temporary that is closed at the end of this statement, so the bytes are
        // on disk before the output runs.
        std::ofstream(temp_.Path() / name, std::ios::binary) << bytes;
    }

    testsupport::TempDir temp_;
    std::vector<std::string> boxes;
    int16_t answer = win::IDYES;
    ReportSettings settings_;
    ReportPageLayout layout_;
    ReportTree tree_{false, 1};

private:
    win::MessageBoxHook keptHook_;
};

TEST_F(ReportTextOutputTest, EachRowIsItsCellsEachFollowedByATabAndEndsInCarriageReturnLineFeed)
{
    AddTexts(Root(), {"a", "", "c"});
    AddTaskBlock();
    AddTexts(Root(), {"tab\there", "\"quoted\""});

    ASSERT_EQ(OutputReportToTextFile("T:\\out.txt", nullptr, nullptr), 0);
    EXPECT_EQ(Bytes("out.txt"), "a\t\tc\t\r\n"
                                "Design\t\r\n"
                                "Build\t\r\n"
                                "tab\there\t\"quoted\"\t\r\n")
        << "five rows on a page of four: the output never breaks by height; nothing is quoted";
    // The message is evaluated only when the check fails, and then boxes has at least one entry,
    // so front() is not called on an empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(layout_.height, 100);
    EXPECT_EQ(testsupport::ScratchFilesIn(temp_.Path()), 0);
}

TEST_F(ReportTextOutputTest, CellsOnEveryPageAcrossAreWrittenInTheLinesOrder)
{
    // Three cells of 100 characters: each on a page-wide column of its own.
    ReportLine& line = AddTexts(Root(), {"left", "middle", "right"});
    for (const auto& cell : line.Cells())
        const_cast<ReportCell&>(*cell).SetWidth(100);

    ASSERT_EQ(OutputReportToTextFile("T:\\out.txt", nullptr, nullptr), 0);
    EXPECT_EQ(Bytes("out.txt"), "left\tmiddle\tright\t\r\n");
    EXPECT_GT(layout_.pagesAcross, 1) << "the cells lie on several pages across";
}

TEST_F(ReportTextOutputTest, RowsAfterAPageBreakLineAreLeftOut)
{
    AddTexts(Root(), {"first"});
    AddTexts(Root(), {""}).SetPageBreak(1);
    AddTexts(Root(), {"second"});

    ASSERT_EQ(OutputReportToTextFile("T:\\out.txt", nullptr, nullptr), 0);
    EXPECT_EQ(Bytes("out.txt"), "first\t\r\n");
}

TEST_F(ReportTextOutputTest, NoToTheOverwriteQuestionLeavesTheFileAndReportsTheProblem)
{
    AddTexts(Root(), {"new"});
    WriteFile("kept.txt", "old bytes");
    answer = win::IDNO;

    // Refusing to overwrite counts as a failed output: it returns 504 and brings up a second box
    // after the question, naming the file.
    EXPECT_EQ(OutputReportToTextFile("T:\\kept.txt", nullptr, nullptr), 504);
    EXPECT_EQ(Bytes("kept.txt"), "old bytes");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("already exists on disk"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1], "Problem with file \"T:\\kept.txt\"");
    EXPECT_EQ(layout_.height, 100);

    boxes.clear();
    answer = win::IDYES;
    ASSERT_EQ(OutputReportToTextFile("T:\\kept.txt", nullptr, nullptr), 0);
    EXPECT_EQ(Bytes("kept.txt"), "new\t\r\n");
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "kept.bak")) << "no backup copy";
    // The folder holds a single entry, the new kept.txt, so replacing the old file left no other
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}), 1);
}

TEST_F(ReportTextOutputTest, AnEmptyNameIsRefusedAndAFileThatCannotOpenIsReported)
{
    AddTexts(Root(), {"x"});
    EXPECT_NE(OutputReportToTextFile("", nullptr, nullptr), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "KW6 cannot output to a file that has no filename.");

    boxes.clear();
    EXPECT_EQ(OutputReportToTextFile("T:\\no such folder\\out.txt", nullptr, nullptr), 500);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Problem with file \"T:\\no such folder\\out.txt\"");
    EXPECT_EQ(layout_.height, 100);
}

TEST_F(ReportTextOutputTest, AWriteCutOffByTheFileSizeLimitIsReportedAndTheOldFileStaysWhole)
{
    const std::string line(200, 'x');
    // Each row takes 200 characters, a tab and two line-end bytes. Forty rows make 8120 bytes,
    // well past the 2048-byte limit set below.
    for (int i = 0; i < 40; ++i)
        AddTexts(Root(), {line});
    WriteFile("big.txt", "old bytes");

    // The limit is set in a child process because an unprivileged process cannot raise a lowered
    // hard limit again, and it would then hold for the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the output can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const uint16_t status = OutputReportToTextFile("T:\\big.txt", nullptr, nullptr);
        // The recorded boxes and the layout are the child's own copies, so they are checked here
        // and the result is passed back as the exit status.
        const bool reported = !boxes.empty() && boxes.back() == "Problem with file \"T:\\big.txt\"";
        ::_exit(status != 0 && reported && layout_.height == 100 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so that case stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported with STRING 488";
    EXPECT_EQ(Bytes("big.txt"), "old bytes");
    EXPECT_EQ(testsupport::ScratchFilesIn(temp_.Path()), 0);
}

TEST(ReportTextFileTest, WritingStopsAtTheFirstFailure)
{
    ReportTextFile file;  // never opened: nothing is written and Close reports the failure
    ReportCell cell(RecordKind::Text, 0);
    file.WriteCell(cell, "a");
    file.EndLine();
    EXPECT_FALSE(file.IsGood());
    // Close returns the same 500 that the output returns for a path it cannot open.
    EXPECT_EQ(file.Close(), 500);
}

}  // namespace
