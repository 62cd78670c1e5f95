// A session as a new user has it, in the whole frame on the headless screen: an empty project
// made, tasks typed into the Gantt sheet and linked by a drag on the chart, the chart scrolled
// and zoomed, a bar's finish dragged and the drag undone, the Graphs view shown, and the Gantt
// view printed with its legend by a played Print command. The screen after each step and the
// PDF stay in the test's build folder, under "whole_session" (and in KW6_PNG_DIR when set).
#include <gtest/gtest.h>

#include "calendar/date_time.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/undo_manager.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "frame/batch_list.h"
#include "frame/batch_processing_dialog.h"
#include "frame/batch_commands.h"
#include "frame/command_ids.h"
#include "frame/printer_objects.h"
#include "frame/services/batch_services.h"
#include "gantt/gantt_view.h"
#include "gantt/graph_dialogs.h"
#include "gantt/graph_list.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/classlib/printer.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_drives.h"
#include "platform/screen/screen.h"
#include "platform/user/controls.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_job_services.h"
#include "report/services/report_services.h"
#include "support/command_output.h"
#include "support/kept_pictures.h"
#include "support/screen_mouse.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

namespace inject = win::user::inject;

class WholeSessionTest : public GanttSheetWorld {
protected:
    void SetUp() override
    {
        output_ = std::filesystem::current_path() / OutputFolderName();
        std::filesystem::remove_all(output_);
        std::filesystem::create_directories(output_);
        StartSession();
    }
    void TearDown() override { EndSession(); }

    // The program started: the printing layer's start-up entries first, so that the start-up
    // makes the page setup and the print settings; the user's graph library holds two graphs.
    void StartSession()
    {
        InstallReportServices();
        GanttSheetWorld::SetUp();
        UndoManager::Instance()->Enable();
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', output_.string()));
        ASSERT_NE(TheGraphList(), nullptr);
        for (const char* name : {"Work", "Cost"})
            TheGraphList()->Append(name);
    }
    // The program ended: every application-wide object and window gone.
    void EndSession()
    {
        DestroyBatchProcessingDialog();
        RegisterCurrentPrinter(nullptr);
        win::ResetDrives();
        GanttSheetWorld::TearDown();
        // The next run of the program registers its objects in a start-up table of its own.
        std::destroy_at(&table);
        std::construct_at(&table);
        RegisterPrintJob(view_types::GanttChart, nullptr);
        RegisterPrintJob(view_types::Graphs, nullptr);
        GetBatchServices() = BatchServices{};
        GetReportServices() = ReportServices{};
        GetPrintJobServices() = PrintJobServices{};
    }

    // Under a display (the xvfb-run test sets KW6_REAL_SCREEN_TEST) the session runs on the real
    // screen on the real clock, and keeps its pictures apart from the headless run's.
    static bool RealScreenWanted() { return std::getenv("KW6_REAL_SCREEN_TEST") != nullptr; }
    static std::string OutputFolderName() { return RealScreenWanted() ? "whole_session_xvfb" : "whole_session"; }
    std::unique_ptr<win::screen::Screen> MakeScreen(int16_t width, int16_t height) override
    {
        if (!RealScreenWanted())
            return GanttSheetWorld::MakeScreen(width, height);
        win::clock::UseRealClock();
        std::unique_ptr<win::screen::Screen> screen = win::screen::CreateScreen(width, height);
        EXPECT_FALSE(screen->IsHeadless()) << "no display to open a window on";
        return screen;
    }
    // Longer than a double click, on either clock.
    static void Pause()
    {
        if (win::clock::IsFake())
            win::clock::AdvanceFakeClock(1000);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }

    GanttFrameView& View()
    {
        auto* view = dynamic_cast<GanttFrameView*>(frame->CurrentView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // The screen as it is now, kept as step-name.png.
    void Picture(const std::string& step)
    {
        win::user::PumpUntilIdle();
        const std::string name = step + ".png";
        EXPECT_TRUE(win::user::CurrentScreen().SaveAsPng((output_ / name).string()));
        if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
            (void)win::user::CurrentScreen().SaveAsPng((keep / ("session_" + name)).string());
    }
    int32_t ColumnOf(GanttSheet& sheet, int16_t field)
    {
        for (int32_t c = 0; c < sheet.ColumnCount(); ++c)
            if (sheet.ColumnFieldId(c) == field)
                return c;
        ADD_FAILURE() << "no column of field " << field;
        return -1;
    }
    void TypeInto(GanttSheet& sheet, int32_t row, int16_t field, const std::string& text)
    {
        ASSERT_TRUE(sheet.SetCurrentCell(row, ColumnOf(sheet, field), true));
        win::user::PumpUntilIdle();
        inject::TypeText(text);
        win::user::PumpUntilIdle();
        inject::PressKey(win::VK_RETURN, 0);
        win::user::PumpUntilIdle();
    }

    // ---- The mouse on the chart (chart coordinates: y up from the pane's bottom) ----
    win::POINT OnScreen(GanttChart& chart, int32_t x, int32_t y) const
    {
        win::POINT p{int16_t(x), int16_t(chart.CanvasRect().Height() - 1 - y)};
        win::ClientToScreen(chart.Handle(), &p);
        return p;
    }
    void Drag(GanttChart& chart, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        Pause();  // no double click with the last press
        testsupport::DragOnScreen(OnScreen(chart, x0, y0), OnScreen(chart, (x0 + x1) / 2, (y0 + y1) / 2),
                                  OnScreen(chart, x1, y1));
    }
    static int32_t UpperHalf(GanttChart& chart, Task& task)
    {
        return chart.TaskBarY(task.project, task) - chart.BarHeight() / 4;
    }
    static int32_t MidX(GanttChart& chart, Task& task)
    {
        return (chart.DateToX(task.remainingStart) + chart.DateToX(task.schedFinish)) / 2;
    }

    static void Click(BatchProcessingDialog& dialog, uint16_t id)
    {
        dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0);
        win::user::PumpUntilIdle();
    }
    static std::vector<std::string> BatchLines(BatchProcessingDialog& dialog)
    {
        std::vector<std::string> lines;
        for (int16_t i = 0; i < dialog.Commands().GetCount(); ++i)
            lines.push_back(dialog.Commands().GetString(i, 600));
        return lines;
    }
    // Setup > Graphs, the graph's line picked and OK, as the user does.
    void ChooseGraph(const std::string& name)
    {
        testsupport::UserScript script;
        script.Then([&] {
            const win::HWND dialog = win::GetActiveWindow();
            const win::HWND list = win::GetDlgItem(dialog, graph_dialog_ids::List);
            ASSERT_NE(list, 0) << "the Graphs dialog is up";
            // The dialog lists the library's graphs in their order.
            const auto& graphs = TheGraphList()->Definitions();
            const auto found = std::find_if(graphs.begin(), graphs.end(),
                                            [&](const GraphDefinition* graph) { return graph->name == name; });
            ASSERT_NE(found, graphs.end()) << name << " is in the library";
            win::SendMessage(list, win::LB_SETCURSEL, win::WPARAM(found - graphs.begin()), 0);
            frametest::ClickDialogButton(win::IDOK);
        });
        script.Start();
        win::SendMessage(frame->Handle(), win::WM_COMMAND, menu_items::Graphs, 0);
        win::user::PumpUntilIdle();
        EXPECT_TRUE(script.Finished());
    }

    std::filesystem::path output_;
};

TEST_F(WholeSessionTest, ATypedProjectIsLinkedZoomedEditedUndoneGraphedAndPrinted)
{
    // A new, empty project in the Gantt view: the sheet shows its entry row only.
    Project& project = NewProject();
    // Scheduled as the New Project dialog schedules the project it makes.
    ASSERT_TRUE(project.Schedule());
    frame->SwitchView(view_types::Graphs);
    frame->SwitchView(view_types::GanttChart);
    win::user::PumpUntilIdle();
    GanttSheet& sheet = View().Sheet();
    ASSERT_EQ(sheet.RowCount(), 1);
    Picture("1_new_project");

    // Three tasks typed into the entry row, one after the other.
    const std::vector<std::string> names{"Design", "Build", "Test"};
    for (size_t i = 0; i < names.size(); ++i)
        TypeInto(View().Sheet(), int32_t(i), TaskField::TaskName, names[i]);
    ASSERT_EQ(project.taskCount, 3);
    // A new task is a milestone until it is given a duration.
    const std::vector<std::string> durations{"3", "4", "2"};
    for (size_t i = 0; i < durations.size(); ++i)
        TypeInto(View().Sheet(), int32_t(i), TaskField::Duration, durations[i]);
    Task* design = project.firstSheet;
    Task* build = design->nextInSheet;
    Task* test = build->nextInSheet;
    EXPECT_STREQ(design->taskName.Text(), "Design");
    EXPECT_STREQ(test->taskName.Text(), "Test");
    EXPECT_EQ(build->Duration(), 4 * 480);
    (void)project.RecalcIfNeeded();
    win::user::PumpUntilIdle();
    Picture("2_tasks_typed");

    // Design linked to Build, and Build to Test, by drags from bar to bar.
    GetGanttPreferences().linkTailToHead = 1;
    GanttChart& chart = View().Chart();
    Drag(chart, MidX(chart, *design), UpperHalf(chart, *design), MidX(chart, *build), UpperHalf(chart, *build));
    (void)project.RecalcIfNeeded();
    win::user::PumpUntilIdle();
    Drag(chart, MidX(chart, *build), UpperHalf(chart, *build), MidX(chart, *test), UpperHalf(chart, *test));
    (void)project.RecalcIfNeeded();
    win::user::PumpUntilIdle();
    ASSERT_NE(build->LinkFrom(*design), nullptr);
    ASSERT_NE(test->LinkFrom(*build), nullptr);
    EXPECT_GE(build->schedStart, design->schedFinish);
    EXPECT_GE(test->schedStart, build->schedFinish);
    Picture("3_linked");

    // Zoomed in a step and back.
    TimeAxisSettings& axis = GetTimeAxisSettings();
    const int16_t scale = axis.CalScale;
    ASSERT_TRUE(frame->ExecuteCommand(buttons::ZoomIn));
    EXPECT_NE(axis.CalScale, scale);
    Picture("4_zoomed");
    ASSERT_TRUE(frame->ExecuteCommand(buttons::ZoomOut));
    EXPECT_EQ(axis.CalScale, scale);
    // Test's finish dragged two days later, and the drag undone.
    GanttChart& shown = View().Chart();
    const DateTime finish = test->schedFinish;
    const int32_t duration = test->Duration();
    const int32_t day = shown.DateToX(design->schedStart + 24 * 60) - shown.DateToX(design->schedStart);
    const int32_t xf = shown.DateToX(test->schedFinish);
    Drag(shown, xf + 2, UpperHalf(shown, *test), xf + 2 * day + 2, UpperHalf(shown, *test));
    (void)project.RecalcIfNeeded();
    EXPECT_GT(test->schedFinish, finish);
    EXPECT_GT(test->Duration(), duration);
    Picture("5_bar_dragged");
    win::SendMessage(frame->Handle(), win::WM_COMMAND, menu_items::Undo, 0);  // Edit > Undo
    EXPECT_TRUE(project.Schedule());
    win::user::PumpUntilIdle();
    EXPECT_EQ(test->Duration(), duration) << "the drag undone";
    EXPECT_EQ(test->schedFinish, finish) << "and the bar back where it was";
    EXPECT_EQ(View().Sheet().CellText(2, ColumnOf(View().Sheet(), TaskField::Duration)), "2d");
    Picture("6_drag_undone");

    // Scrolled a page later.
    const DateTime first = axis.firstVisibleDate;
    win::SendMessage(View().Chart().Handle(), win::WM_HSCROLL, win::SB_PAGEDOWN, 0);
    win::user::PumpUntilIdle();
    EXPECT_GT(axis.firstVisibleDate, first);
    Picture("7_scrolled");

    // The Graphs view, and back.
    frame->SwitchView(view_types::Graphs);
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->CurrentViewType(), view_types::Graphs);
    Picture("8_graphs");
    frame->SwitchView(view_types::GanttChart);
    win::user::PumpUntilIdle();

    // The project saved, then a batch recorded through the Batch Processing dialog: the saved
    // project opened (only recorded: it is open already) and a graph selected in the Graphs
    // dialog over the Graphs view.
    const std::string projectFile = (output_ / "SESSION.KWP").string();
    const std::string batchFile = (output_ / "SESSION.BAT").string();
    ASSERT_EQ(GetFileKind(FileKindId::Project)->Save(projectFile.c_str(), true, frame->Handle()), 0);
    ASSERT_TRUE(std::filesystem::exists(projectFile));
    win::SendMessage(frame->Handle(), win::WM_COMMAND, menu_items::BatchProcessing, 0);
    win::user::PumpUntilIdle();
    BatchProcessingDialog* batch = CurrentBatchProcessingDialog();
    ASSERT_NE(batch, nullptr) << "Batch opens the Batch Processing dialog";
    Click(*batch, BatchDialogIds::kPerformWhileRecording);
    Click(*batch, BatchDialogIds::kRecord);
    ASSERT_EQ(BatchList::Instance()->recording, 1);
    (void)GetFileKind(FileKindId::Project)->Open(projectFile.c_str(), false, frame->Handle());
    BroadcastChange(frame.get(), change_codes::kBatchCommandsChanged);  // as the file dialog does
    Click(*batch, BatchDialogIds::kPerformWhileRecording);
    frame->SwitchView(view_types::Graphs);
    win::user::PumpUntilIdle();
    ChooseGraph("Cost");
    EXPECT_EQ(SelectedGraph()->name, "Cost");
    Click(*batch, BatchDialogIds::kStop);
    EXPECT_EQ(BatchList::Instance()->recording, 0);
    EXPECT_EQ(BatchLines(*batch),
              (std::vector<std::string>{" Open Project    " + projectFile, " Set Graph   Cost ", ""}));
    Picture("9_batch_recorded");
    ASSERT_EQ(GetFileKind(FileKindId::Batch)->Save(batchFile.c_str(), true, frame->Handle()), 0);

    // A new session: the program started again, the batch file opened and played.
    EndSession();
    StartSession();
    ASSERT_EQ(OpenProjects()->Count(), 0);
    ASSERT_NE(SelectedGraph(), nullptr);
    ASSERT_NE(SelectedGraph()->name, "Cost");
    ASSERT_EQ(GetFileKind(FileKindId::Batch)->Open(batchFile.c_str(), false, frame->Handle()), 0);
    ASSERT_EQ(BatchList::Instance()->Count(), 2);
    win::SendMessage(frame->Handle(), win::WM_COMMAND, menu_items::BatchProcessing, 0);
    win::user::PumpUntilIdle();
    batch = CurrentBatchProcessingDialog();
    ASSERT_NE(batch, nullptr);
    Click(*batch, BatchDialogIds::kPlay);
    win::user::PumpUntilIdle();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    ASSERT_EQ(OpenProjects()->Count(), 1) << "the played Open opened the saved project";
    Project& opened = *OpenProjects()->active;
    ASSERT_EQ(opened.taskCount, 3);
    EXPECT_STREQ(opened.firstSheet->taskName.Text(), "Design");
    EXPECT_NE(opened.firstSheet->nextInSheet->LinkFrom(*opened.firstSheet), nullptr) << "with its links";
    EXPECT_EQ(SelectedGraph()->name, "Cost") << "the played Set Graph selected the graph";
    Click(*batch, BatchDialogIds::kClose);
    win::user::PumpUntilIdle();
    frame->SwitchView(view_types::Graphs);
    win::user::PumpUntilIdle();
    Picture("10_batch_played");
    frame->SwitchView(view_types::GanttChart);
    win::user::PumpUntilIdle();

    // The Gantt view printed with its legend on every page, by a played Print command.
    PrintOutput printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\gantt_view.pdf");
    ASSERT_TRUE(printer.isValid());
    RegisterCurrentPrinter(&printer);
    UpdatePageSetupFromPrinter(GetPageSetup());
    GetGanttPrintSettings()->Legend = 7;
    BatchPrintRecord record;
    record.viewType = view_types::GanttChart;
    record.firstPage = 1;
    record.lastPage = 32767;
    PrintCommand("Print", record).Play();
    win::user::PumpUntilIdle();
    RegisterCurrentPrinter(nullptr);
    const std::filesystem::path pdf = output_ / "gantt_view.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "the played Print command printed the view";
    const std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    for (const std::string& name : names)
        EXPECT_NE(text.find(name), std::string::npos) << text;
    const std::string firstPage = text.substr(0, text.find('\f'));
    EXPECT_NE(firstPage.find("Critical"), std::string::npos) << "the legend strip\n" << firstPage;
    // The print starts at the project, not weeks before it: the first page's first week label
    // is the week the project starts in.
    ASSERT_NE(OpenProjects()->active, nullptr);
    const int32_t startDay = OpenProjects()->active->startDate / MinutesPerDay;
    const CalendarDate week = DayNumberToDate(WeekStartOf(startDay));
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string startWeek = std::string(kMonths[week.month - 1]) + " " + std::to_string(week.day);
    EXPECT_NE(firstPage.find(startWeek), std::string::npos) << startWeek << "\n" << firstPage;
    const CalendarDate before = DayNumberToDate(WeekStartOf(startDay) - 7);
    const std::string weekBefore = std::string(kMonths[before.month - 1]) + " " + std::to_string(before.day);
    EXPECT_EQ(firstPage.find(weekBefore), std::string::npos) << weekBefore << "\n" << firstPage;
    EXPECT_EQ(text.find("1992"), std::string::npos) << text;
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(pdf, keep / (OutputFolderName() + "_gantt_view.pdf"),
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(frame->CurrentViewType(), view_types::GanttChart) << "the view the batch found is back";
}

}  // namespace
}  // namespace ganttsheettest
