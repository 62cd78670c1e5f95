// Recording as a user would: the Batch Processing dialog's Record, then the program's own file
// kinds and the Sort Tasks dialog; where a new command goes, and what performing while
// recording changes.
#include "batch_world.h"

#include "core/change_codes.h"
#include "files/dialogs/file_dialog.h"
#include "frame/batch_processing_dialog.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/set_active_dialogs.h"
#include "frame/services/batch_services.h"
#include "frame/view_world.h"
#include "model/dialogs/sort_dialog.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/user/controls.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <functional>
#include <set>

namespace batchtest {
namespace {

namespace ids = BatchDialogIds;

// The fixture drives the Batch Processing dialog through window messages and reads its list box
// back, so a test can compare what the batch list holds with what the user sees. A command goes
// from a file kind, a dialog or a recorder into Batch(), the change is broadcast, and the dialog
// refills its list. The list box ends with an empty line, so n commands give n + 1 lines, and
// choosing that last line means that no command is current.
class BatchRecordTest : public BatchFrameWorld {
protected:
    void SetUp() override
    {
        BatchFrameWorld::SetUp();
        dialog = OpenBatchProcessingDialog(*frame);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the helpers
        // below can use the dialog without a null check.
        ASSERT_NE(dialog, nullptr);
    }
    void Click(uint16_t id) { dialog->SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    // The user selects a line of the Batch Commands list.
    void SelectLine(int16_t line)
    {
        dialog->Commands().ChangeSelection(line);
        // A list box sends no LBN_SELCHANGE when the program sets its selection. Without this
        // message the line would be highlighted but the batch list's current command would stay as
        // it was.
        dialog->SendEvent(win::WM_COMMAND, ids::kCommandList,
                          win::MAKELPARAM(dialog->Commands().Handle(), win::LBN_SELCHANGE));
    }
    // An open through the project file kind; the batch list tells of the command it records.
    void OpenProjectFile(const std::string& name)
    {
        (void)GetFileKind(FileKindId::Project)->Open((Folder() / name).string().c_str(), false, frame->Handle());
    }
    // File > Open, the name typed into the Open dialog and OK pressed, as the user would.
    void OpenThroughTheFileDialog(const std::string& name)
    {
        frametest::UserScript script;
        // Home and then Shift+End select whatever the name box already holds, so the typed name
        // replaces it instead of being added to it.
        script.Then([&] {
            frametest::ClickDialogButton(int16_t(file_dialog_ids::NameEdit));
            frametest::inject::PressKey(win::VK_HOME);
            frametest::inject::PressKey(win::VK_END, win::VK_SHIFT);
            frametest::inject::TypeText(name);
            frametest::ClickDialogButton(win::IDOK);
        });
        // The script has to be running before the menu command is chosen, because its steps answer
        // the dialog which that command opens. By the time Choose returns they must all have run,
        // and the check after it relies on this.
        script.Start();
        Choose(menu_items::Open);
        EXPECT_TRUE(script.Finished()) << name;
    }
    // Reads the text from the list box and not from Batch(), so a refill that did not happen shows
    // up as old lines.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int16_t i = 0; i < dialog->Commands().GetCount(); ++i)
            lines.push_back(dialog->Commands().GetString(i, 600));
        return lines;
    }
    // The expected line carries the full path even when the user typed only the bare name.
    std::string OpenLine(const std::string& name) { return " Open Project    " + (Folder() / name).string(); }

    // A plain pointer that the fixture never deletes.
    BatchProcessingDialog* dialog = nullptr;
};

TEST_F(BatchRecordTest, WithTheEmptyLineSelectedACommandIsAppendedAndWithACommandSelectedItGoesBeforeIt)
{
    // One click leaves the setting at 0. The opens below are then recorded without being carried
    // out, so none of the named files has to exist.
    Click(ids::kPerformWhileRecording);
    ASSERT_EQ(Batch().performWhileRecording, 0);
    Click(ids::kRecord);
    OpenProjectFile("A.KWP");
    OpenProjectFile("B.KWP");
    EXPECT_EQ(Lines(), (std::vector<std::string>{OpenLine("A.KWP"), OpenLine("B.KWP"), ""}));
    // Commands recorded with no line chosen leave the list without a selection, which is why B.KWP
    // follows A.KWP instead of going before it.
    EXPECT_EQ(dialog->Commands().GetSelection(), -1);
    SelectLine(0);
    EXPECT_EQ(Batch().IndexOfCurrent(), 0);
    // A.KWP is current at index 0, so C.KWP takes that index and A.KWP moves to 1. The selection
    // has to move with it, or the highlighted line and the current command would differ.
    OpenProjectFile("C.KWP");
    EXPECT_EQ(Lines(), (std::vector<std::string>{OpenLine("C.KWP"), OpenLine("A.KWP"), OpenLine("B.KWP"), ""}));
    EXPECT_EQ(dialog->Commands().GetSelection(), 1) << "the line of the current command stays selected";
    SelectLine(3);
    EXPECT_EQ(Batch().current, nullptr);
    OpenProjectFile("D.KWP");
    EXPECT_EQ(Lines().at(3), OpenLine("D.KWP"));
    Click(ids::kStop);
    EXPECT_EQ(Batch().recording, 0);
    EXPECT_EQ(dialog->GetText(), "Batch Processing");
}

TEST_F(BatchRecordTest, OpensRecordedThroughFileOpenShowAtOnceAndDeleteRemovesTheChosenOne)
{
    Click(ids::kPerformWhileRecording);
    ASSERT_EQ(Batch().performWhileRecording, 0);
    Click(ids::kRecord);
    for (const char* name : {"ALPHA.KWP", "BRAVO.KWP", "CHARLIE.KWP"})
        OpenThroughTheFileDialog(name);
    // Asserted, as is the line count below, because the indexed reads that follow would run past
    // the end of a shorter list.
    ASSERT_EQ(Batch().Count(), 3);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u) << "each recorded open is listed at once";
    EXPECT_NE(lines[0].find("ALPHA.KWP"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("BRAVO.KWP"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("CHARLIE.KWP"), std::string::npos) << lines[2];
    Click(ids::kStop);
    // Delete acts on the current command, so the line must be chosen first. Removing index 1 of
    // three moves CHARLIE.KWP from 2 to 1.
    SelectLine(1);
    Click(ids::kDelete);
    ASSERT_EQ(Batch().Count(), 2);
    // The batch list owns its commands, as AddCommand takes a unique_ptr. These pointers only look
    // at them and must not be used once the command is deleted.
    auto* first = dynamic_cast<OpenFileCommand*>(Batch().CommandAt(0));
    auto* second = dynamic_cast<OpenFileCommand*>(Batch().CommandAt(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->FileName().find("ALPHA.KWP"), std::string::npos) << first->FileName();
    EXPECT_NE(second->FileName().find("CHARLIE.KWP"), std::string::npos) << "the chosen command went";
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("CHARLIE.KWP"), std::string::npos) << lines[1];
}

TEST_F(BatchRecordTest, EveryChangeOfTheBatchListIsBroadcast)
{
    // The listener hangs under the frame and adds up codes for the whole test, so the expected
    // counts are running totals: add 1, delete 2, add 3, DeleteAll 4.
    Listener listener(frame.get());
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveTask, "Set Active Task", 4)));
    EXPECT_EQ(listener.Count(change_codes::kBatchCommandsChanged), 1);
    EXPECT_EQ(Lines().size(), 2u);
    Batch().Delete(Batch().CommandAt(0));
    EXPECT_EQ(listener.Count(change_codes::kBatchCommandsChanged), 2);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveTask, "Set Active Task", 5)));
    Batch().DeleteAll();
    EXPECT_EQ(listener.Count(change_codes::kBatchCommandsChanged), 4);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(BatchRecordTest, EachCommandRecordedThroughADialogRefillsTheListOnce)
{
    Project* project = OpenProject(0);
    for (int16_t n = 1; n <= 3; ++n) {
        auto* task = new Task(project);
        task->taskNumber = n;
        project->AppendTask(task);
    }
    // The two Set Active dialogs below are confirmed with OK and nothing is picked in them, so the
    // active task, and further down the current resource, are set beforehand.
    project->activeTask = project->firstSheet;
    auto* mason = new Resource();
    mason->name = "Mason";
    mason->number = ResourceTable::Global()->AssignNextNumber();
    ASSERT_TRUE(ResourceTable::Global()->Append(mason));
    ResourceTable::Global()->SetCurrentResource(mason);
    Click(ids::kRecord);
    // Each code 86 makes the Batch Processing dialog refill its list.
    Listener refills(frame.get());
    struct Case {
        const char* name;
        std::function<void()> choose;
    };
    // Each entry builds its dialog, presses OK and destroys the dialog again, so no dialog is left
    // over when the next command is recorded.
    const Case cases[] = {
        {"Sort Tasks",
         [&] {
             SortTasksDialog sort(frame.get(), frame.get());
             sort.SendEvent(win::WM_COMMAND, win::IDOK, 0);
         }},
        {"Set Active Task",
         [&] {
             SetActiveTaskDialog choose(frame.get(), frame.get());
             choose.SendEvent(win::WM_COMMAND, win::IDOK, 0);
         }},
        {"Set Active Resource",
         [&] {
             SetActiveResourceDialog choose(frame.get(), frame.get());
             choose.SendEvent(win::WM_COMMAND, win::IDOK, 0);
         }},
    };
    int16_t recorded = 0;
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below belongs to one command alone. A second
        // broadcast would mean that the list was filled twice.
        refills.codes.clear();
        c.choose();
        // The increment happens inside the assertion, which evaluates its arguments once. In the
        // second case recorded becomes 2, the list has 3 lines, and the new command is at index 1.
        ASSERT_EQ(Batch().Count(), ++recorded) << c.name;
        EXPECT_EQ(refills.Count(change_codes::kBatchCommandsChanged), 1) << c.name;
        ASSERT_EQ(Lines().size(), std::size_t(recorded + 1)) << c.name;
        // A result of 0 from rfind with start position 0 means that the line begins with the text.
        // What follows the name is left open here.
        EXPECT_EQ(Lines()[std::size_t(recorded - 1)].rfind(std::string(" ") + c.name, 0), 0u)
            << Lines()[std::size_t(recorded - 1)];
    }
}

TEST_F(BatchRecordTest, WithPerformWhileRecordingOffACommandIsOnlyRecordedAndNoMessageShows)
{
    Click(ids::kPerformWhileRecording);
    Click(ids::kRecord);
    // The file is never created, so carrying out this open would have to fail and show a box.
    OpenProjectFile("MISSING.KWP");
    EXPECT_EQ(Batch().Count(), 1);
    EXPECT_TRUE(boxes.empty()) << "nothing was opened, so nothing failed";
    // Performed, the same open fails and says so, and is recorded as well.
    Click(ids::kPerformWhileRecording);
    ASSERT_EQ(Batch().performWhileRecording, 1);
    OpenProjectFile("MISSING.KWP");
    // A failed open still counts as a command. The single box comes from this second open, since
    // the first showed none.
    EXPECT_EQ(Batch().Count(), 2);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(BatchRecordTest, SortTasksIsRecordedWithTheKeysTheDialogStored)
{
    Project* project = OpenProject(0);
    for (int16_t n = 1; n <= 3; ++n) {
        auto* task = new Task(project);
        task->taskNumber = n;
        project->AppendTask(task);
    }
    Click(ids::kRecord);
    {
        SortTasksDialog sort(frame.get(), frame.get());
        // Entry 1 of the direction box is stored as direction 0, which sorts descending: tasks 1,
        // 2, 3 end up with number 3 first.
        sort.DirectionBox(0).ChangeSelection(1);
        sort.SendEvent(win::WM_COMMAND, win::IDOK, 0);
    }
    ASSERT_EQ(Batch().Count(), 1);
    auto* recorded = dynamic_cast<SortCommand*>(Batch().CommandAt(0));
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->Kind(), batch_kinds::SortTasks);
    EXPECT_EQ(recorded->Name(), "Sort Tasks");
    // The field is taken from the project, where the dialog stored its keys, so the test fixes
    // only the direction and not the dialog's preset field.
    EXPECT_EQ(recorded->Keys()[0], (BatchSortKey{project->sortKeys[0].field, 0}));
    EXPECT_EQ(project->firstSheet->taskNumber, 3) << "performed while recording";
    EXPECT_EQ(Lines().size(), 2u) << "the dialog heard 86";
    EXPECT_EQ(Lines()[0].rfind(" Sort Tasks     ", 0), 0u) << Lines()[0];
}

TEST_F(BatchRecordTest, ANameLongerThanTheBatchKeepsIsRefusedWithAMessageAndAWholeOneIsKept)
{
    Click(ids::kRecord);
    // Exactly the limit, the longest name still accepted. One character more is refused below,
    // with no command added and one message shown.
    const std::string longest(kBatchNameLimit, 'x');
    EXPECT_TRUE(Batch().RecordFileCommand(longest.c_str(), 0, batch_kinds::OpenProject, 1339));
    auto* kept = dynamic_cast<OpenFileCommand*>(Batch().CommandAt(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->FileName(), longest) << "not cut to 80 characters";
    const std::string tooLong(kBatchNameLimit + 1, 'x');
    EXPECT_FALSE(Batch().RecordFileCommand(tooLong.c_str(), 0, batch_kinds::OpenProject, 1339));
    EXPECT_EQ(Batch().Count(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("too long"), std::string::npos) << boxes[0].text;
    // A definition name is kept up to 79 characters.
    BatchServices& services = GetBatchServices();
    EXPECT_TRUE(services.recordSelect(batch_kinds::SelectTaskFilter, std::string(79, 'f').c_str()));
    EXPECT_FALSE(services.recordSelect(batch_kinds::SelectTaskFilter, std::string(80, 'f').c_str()));
    // The long file name and the 79-character definition name are the two commands; neither
    // refusal left anything behind.
    EXPECT_EQ(Batch().Count(), 2);
}

TEST_F(BatchRecordTest, TheRecordersOfTheOtherPartsNameTheirCommands)
{
    Click(ids::kRecord);
    BatchServices& services = GetBatchServices();
    services.recordSetActive(batch_kinds::SetActiveTask, 12);
    services.recordSetActive(batch_kinds::SetActiveResource, 4);
    // The first value of the print record selects the name in the list: 5 shows as Gantt Chart,
    // and 6 in the next test as Gantt Histogram.
    services.recordPrint(1611, BatchPrintRecord{5, 0, 1, 3, 0, 0});
    services.recordSelect(batch_kinds::SelectGraph, "Cost");
    services.recordSelect(batch_kinds::SelectPageFooter, "Plain");
    // Sent by hand so that the dialog has refilled its list before the lines are read.
    BroadcastChange(frame.get(), change_codes::kBatchCommandsChanged);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{" Set Active Task   12 ", " Set Active Resource   4 ", " Print   Gantt Chart",
                                        " Set Graph   Cost ", " Set Active Footer   Plain ", ""}));
}

TEST_F(BatchRecordTest, TheListShowsEveryKindInItsOwnForm)
{
    // The first value chooses between all projects and the current one, the second adds the reset
    // text, and the third gives the period: 1 reads Hour here and 9 reads Day.
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<LevelCommand>("Res. Leveling", BatchLevelRecord{1, 0, 1})));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<LevelCommand>("Res. Leveling", BatchLevelRecord{0, 1, 9})));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<PrintCommand>("Print", BatchPrintRecord{6, 0, 0, 0, 0, 0})));
    // No name is listed for 11, so the line keeps the command's name and its blanks and ends
    // there.
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<PrintCommand>("Print", BatchPrintRecord{11, 0, 0, 0, 0, 0})));
    // Direction 1 is shown as (A) and 0 as (D). The last two keys have field 0.
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<SortCommand>(
        batch_kinds::SortTasks, "Sort Tasks",
        BatchSortKeys{{{TaskField::TaskName, 1}, {TaskField::Duration, 0}, {0, 1}, {0, 1}}})));
    BroadcastChange(frame.get(), change_codes::kBatchCommandsChanged);
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[0], " Res. Leveling    Hour   All projects");
    EXPECT_EQ(lines[1], " Res. Leveling    Day   Current Project   Reset Delays to Zero");
    EXPECT_EQ(lines[2], " Print   Gantt Histogram");
    EXPECT_EQ(lines[3], " Print   ");
    EXPECT_EQ(lines[4].rfind(" Sort Tasks     ", 0), 0u);
    EXPECT_NE(lines[4].find(" (A) "), std::string::npos);
    EXPECT_NE(lines[4].find(" (D) "), std::string::npos);
}

TEST_F(BatchRecordTest, APictureOfTheDialogWhileRecording)
{
    EXPECT_TRUE(Batch().AddCommand(
        std::make_unique<OpenFileCommand>(batch_kinds::OpenProject, "Open Project", "C:\\PLANS\\HARBOUR.KWP")));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveTask, "Set Active Task", 7)));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<LevelCommand>("Res. Leveling", BatchLevelRecord{1, 1, 3})));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<PrintCommand>("Print", BatchPrintRecord{5, 0, 1, 2, 0, 0})));
    BroadcastChange(frame.get(), change_codes::kBatchCommandsChanged);
    SelectLine(1);
    Click(ids::kRecord);
    // The picture is written for a person to look at; the test does not compare it with anything.
    testsupport::SaveScreenPicture(::testing::TempDir(), "batch_processing_dialog.png");
    // Every button is drawn, enabled or not: its face is not the dialog's plain background.
    for (uint16_t id : {ids::kDelete, ids::kRecord, ids::kStop, ids::kPlay, ids::kClose}) {
        win::RECT r;
        win::GetWindowRect(dialog->ControlHandle(id), &r);
        // Collects the colours along the middle row of the button, leaving out two pixels at each
        // end so that the border alone cannot pass. A button from x 10 to 90 is read from 12 to
        // 87, and a blank face gives one colour.
        std::set<uint32_t> colours;
        for (int32_t x = r.left + 2; x < r.right - 2; ++x)
            colours.insert(win::user::CurrentScreen().PixelAt(x, (r.top + r.bottom) / 2));
        EXPECT_GT(colours.size(), 1u) << "button " << id;
    }
    // The suffix marks that recording is on; after Stop the title is plain again.
    EXPECT_EQ(dialog->GetText(), "Batch Processing (Record)");
    EXPECT_EQ(Lines().at(2), " Res. Leveling    Week   All projects   Reset Delays to Zero");
}

}  // namespace
}  // namespace batchtest
