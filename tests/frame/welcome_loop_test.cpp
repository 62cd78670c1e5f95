// The Welcome loop in whole runs of the program in a scratch directory, on the headless screen
// and the fake clock: the logo first, then the Welcome dialog while no project is open, each
// choice through the program's own project kind, file dialog and New Project dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "files/project_file.h"
#include "files/services/files_services.h"
#include "frame/command_ids.h"
#include "frame/frame_view.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/startup_files.h"
#include "frame/view_types.h"
#include "frame/welcome_dialog.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_sheet.h"
#include "gantt/gantt_view.h"
#include "gantt/services/gantt_services.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/kernel/clock.h"
#include "platform/screen/screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "resource/resource_table.h"
#include "support/dialog_test_helpers.h"
#include "tests/frame/program_run_world.h"

namespace {

namespace inject = win::user::inject;
namespace ids = welcome_ids;
using commandlinetest::ProgramRunTest;

// What the user does in a dialog, once it is the active window with that caption.
struct Answer {
    std::string caption;
    std::function<void(win::HWND dialog)> act;
};

// Answers the dialogs of a run in order, looking at the active window now and then (the logo's
// wait, the modal loops and the message loop all keep the timer going). A dialog the answers
// do not expect is noted and closed with Escape.
class DialogAnswers {
public:
    explicit DialogAnswers(std::vector<Answer> answers) : answers_(answers.begin(), answers.end()) {}
    ~DialogAnswers() { Stop(); }
    void Start()
    {
        current_ = this;
        timer_ = win::SetTimer(0, 0, 700, &DialogAnswers::Tick);
    }
    void Stop()
    {
        if (timer_)
            win::KillTimer(0, timer_);
        timer_ = 0;
        current_ = nullptr;
    }
    bool Finished() const { return answers_.empty(); }
    std::vector<std::string> seen;        // the captions answered, in order
    std::vector<std::string> unexpected;  // the dialogs no answer was left for

private:
    static void Tick(win::HWND, win::UINT, win::UINT, win::DWORD)
    {
        if (current_)
            current_->Look();
    }
    void Look()
    {
        const win::HWND active = win::GetActiveWindow();
        if (!active || active == MainFrameWindow())
            return;
        const std::string caption = win::WindowText(active);
        if (answers_.empty()) {
            unexpected.push_back(caption);
            inject::PressKey(win::VK_ESCAPE);
            return;
        }
        if (caption != answers_.front().caption)
            return;
        const Answer answer = answers_.front();
        answers_.pop_front();
        seen.push_back(caption);
        answer.act(active);
    }
    static win::HWND MainFrameWindow() { return MainFrame::Current() ? MainFrame::Current()->Handle() : 0; }

    static inline DialogAnswers* current_ = nullptr;
    std::deque<Answer> answers_;
    win::UINT timer_ = 0;
};

void ClickControl(win::HWND dialog, int16_t id)
{
    win::RECT rect{};
    win::GetWindowRect(win::GetDlgItem(dialog, id), &rect);
    inject::Click(int16_t(rect.left + 4), int16_t((rect.top + rect.bottom) / 2));
}
void DoubleClickControl(win::HWND dialog, int16_t id)
{
    win::RECT rect{};
    win::GetWindowRect(win::GetDlgItem(dialog, id), &rect);
    inject::DoubleClick(int16_t(rect.left + 4), int16_t((rect.top + rect.bottom) / 2));
}
bool Checked(win::HWND dialog, int16_t id) { return win::IsDlgButtonChecked(dialog, id) == 1; }
bool Enabled(win::HWND dialog, int16_t id) { return win::IsWindowEnabled(win::GetDlgItem(dialog, id)) != 0; }

// What a run ended with.
struct RunState {
    int32_t projects = -1;
    int16_t viewType = -1;
    std::string title;
};

class WelcomeLoopTest : public ProgramRunTest {
protected:
    // One run of the program with the arguments, its dialogs answered; inside runs once the
    // frame is up, before the message loop.
    RunState RunProgram(const std::vector<std::string>& arguments, DialogAnswers& answers,
                        const std::function<void(MainFrame&)>& inside = {})
    {
        MainRoutineSteps steps;
        InstallStartupFileSteps(steps);
        InstallWelcomeSteps(steps);
        RunState state;
        steps.beforeMessageLoop = [&](MainFrame& frame) {
            ProjectList* projects = OpenProjects();
            state.projects = projects ? projects->Count() : -1;
            state.viewType = frame.CurrentViewType();
            if (projects && projects->active)
                state.title = projects->active->projectName.Text();
            if (inside)
                inside(frame);
            // Nothing made here is to be saved at exit.
            GetFilesServices().exitWalk = FilesServices{}.exitWalk;
            GetFilesServices().saveChangedSetupFiles = FilesServices{}.saveChangedSetupFiles;
            win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
        };
        answers.Start();
        EXPECT_EQ(RunMainRoutine(arguments, steps), 0);
        answers.Stop();
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        EXPECT_TRUE(answers.Finished());
        return state;
    }
    // A run that saves a project as PLAN.KWP, writes a damaged BROKEN.KWP and leaves the
    // named file as the last project.
    void PrepareFiles(const std::string& lastProject)
    {
        DialogAnswers cancel({{"Welcome", [](win::HWND d) { ClickControl(d, win::IDCANCEL); }}});
        RunProgram({}, cancel, [&](MainFrame&) {
            Project project;
            project.projectName = "Bridge";
            EXPECT_EQ(SaveProjectFile(work.In("PLAN.KWP").c_str(), project, *ResourceTable::Global(), true), 0);
            work.dir.Write("BROKEN.KWP", std::string(300, '\x7f'));
            GetGeneralSettings().lastProject = lastProject.empty() ? "" : work.In(lastProject);
        });
        boxes.clear();
    }

    void FirstRun(const std::string& pictures);
    void TypeThreeTasksAndLinkTwo(MainFrame& frame, const std::string& pictures);
};

// kw6 started in an empty folder, as a new user meets it: the logo over the frame, then Welcome
// with nothing to work on but Open Existing Projects chosen; Create New Project makes the
// project the Gantt chart view opens with.
void WelcomeLoopTest::FirstRun(const std::string& pictures)
{
    bool logoSeen = false;
    DialogAnswers answers({
        {"Welcome",
         [&](win::HWND d) {
             EXPECT_FALSE(Enabled(d, ids::LastProject)) << "no last project in an empty folder";
             EXPECT_TRUE(Checked(d, ids::OpenExisting));
             EXPECT_FALSE(Checked(d, ids::CreateNew));
             testsupport::SaveScreenPicture(work.dir.Path(), pictures + "_welcome.png");
             ClickControl(d, ids::CreateNew);
             ClickControl(d, win::IDOK);
         }},
        {"New Project",
         [](win::HWND d) {
             ClickControl(d, 551);
             inject::PressKey(win::VK_HOME);
             inject::PressKey(win::VK_END, win::VK_SHIFT);
             inject::TypeText("Harbour Wall");
             ClickControl(d, win::IDOK);
         }},
    });
    // The logo stands while start-up works, before any dialog.
    static bool* seenCell = nullptr;
    static const std::filesystem::path* folder = nullptr;
    static std::string picturesCell;
    picturesCell = pictures;
    seenCell = &logoSeen;
    folder = &work.dir.Path();
    const win::UINT watch = win::SetTimer(0, 0, 300, [](win::HWND, win::UINT, win::UINT, win::DWORD) {
        MainFrame* frame = MainFrame::Current();
        if (*seenCell || !frame)
            return;
        const win::HWND middle = win::WindowFromPoint(win::POINT{512, 384});
        win::RECT rect{};
        win::GetWindowRect(middle, &rect);
        // The logo: a child of the frame in the middle of the screen, as large as its picture,
        // while the frame takes no input.
        if (middle && win::GetParent(middle) == frame->Handle() && rect.right - rect.left == 360 &&
            rect.bottom - rect.top == 240 && !win::IsWindowEnabled(frame->Handle())) {
            *seenCell = true;
            testsupport::SaveScreenPicture(*folder, (picturesCell + "_logo.png"));
        }
    });
    // The Gantt view and its task sheet, as the program installs them.
    InstallGanttServices();
    InstallSheetGridServices();
    const RunState state =
        RunProgram({}, answers, [&](MainFrame& frame) { TypeThreeTasksAndLinkTwo(frame, pictures); });
    win::KillTimer(0, watch);
    GetGanttServices() = GanttServices{};
    GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
    GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
    RegisterViewFactory(view_types::GanttChart, nullptr);
    RegisterViewFactory(view_types::Graphs, nullptr);
    RegisterViewFactory(view_types::TaskList, nullptr);
    GanttSheet::Remembered() = {};
    EXPECT_TRUE(logoSeen);
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"Welcome", "New Project"}));
    EXPECT_EQ(state.projects, 1);
    EXPECT_EQ(state.title, "Harbour Wall");
    EXPECT_EQ(state.viewType, view_types::GanttChart);
    EXPECT_TRUE(boxes.empty());
}

// In the new project's Gantt view: three tasks typed into the sheet, a name and a duration each,
// then the first task's bar dragged onto the second's to link them. The chart shows the three
// bars and the link.
void WelcomeLoopTest::TypeThreeTasksAndLinkTwo(MainFrame& frame, const std::string& pictures)
{
    auto* view = dynamic_cast<GanttFrameView*>(frame.CurrentView());
    ASSERT_NE(view, nullptr) << "the Gantt view is not shown";
    GanttSheet& sheet = view->Sheet();
    GanttChart& chart = view->Chart();
    const auto columnOf = [&sheet](int16_t field) {
        for (int32_t c = 0; c < sheet.ColumnCount(); ++c)
            if (sheet.ColumnFieldId(c) == field)
                return c;
        return int32_t(-1);
    };
    const int32_t name = columnOf(TaskField::TaskName);
    const int32_t duration = columnOf(TaskField::Duration);
    ASSERT_GE(name, 0);
    ASSERT_GE(duration, 0);
    sheet.SetFocus();
    win::user::PumpUntilIdle();
    const auto type = [&sheet](int32_t row, int32_t column, const char* text) {
        ASSERT_TRUE(sheet.SetCurrentCell(row, column, true));
        win::user::PumpUntilIdle();
        inject::TypeText(text);
        win::user::PumpUntilIdle();
        inject::PressKey(win::VK_RETURN);
        win::user::PumpUntilIdle();
    };
    const char* const names[] = {"Survey", "Piling", "Deck"};
    const char* const durations[] = {"3", "4", "2"};
    for (int32_t row = 0; row < 3; ++row)
        type(row, name, names[row]);
    for (int32_t row = 0; row < 3; ++row)
        type(row, duration, durations[row]);
    (void)sheet.SetCurrentCell(0, name, true);
    win::user::PumpUntilIdle();
    Project* project = OpenProjects() ? OpenProjects()->active : nullptr;
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->taskCount, 3);
    ASSERT_EQ(chart.ListedRows(), 3);
    Task* first = chart.RowAt(0).task;
    Task* second = chart.RowAt(1).task;
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->taskName.Text(), "Survey");
    EXPECT_STREQ(second->taskName.Text(), "Piling");
    EXPECT_STREQ(chart.RowAt(2).task->taskName.Text(), "Deck");
    EXPECT_GT(second->schedFinish, second->schedStart) << "the typed duration made no bar";
    // The middle of a bar's upper half, on the screen.
    const auto onBar = [&chart](Task& task) {
        const int32_t x = (chart.DateToX(task.schedStart) + chart.DateToX(task.schedFinish)) / 2;
        const int32_t y = chart.TaskBarY(task.project, task) - chart.BarHeight() / 4;
        win::POINT p{int16_t(x), int16_t(chart.CanvasRect().Height() - 1 - y)};
        win::ClientToScreen(chart.Handle(), &p);
        return p;
    };
    const win::POINT from = onBar(*first);
    const win::POINT to = onBar(*second);
    inject::MoveMouse(int16_t(from.x), int16_t(from.y));
    inject::ButtonDown(int16_t(from.x), int16_t(from.y));
    win::user::PumpUntilIdle();
    inject::MoveMouse(int16_t((from.x + to.x) / 2), int16_t((from.y + to.y) / 2));
    win::user::PumpUntilIdle();
    inject::MoveMouse(int16_t(to.x), int16_t(to.y));
    win::user::PumpUntilIdle();
    inject::ButtonUp(int16_t(to.x), int16_t(to.y));
    win::user::PumpUntilIdle();
    EXPECT_NE(second->LinkFrom(*first), nullptr) << "no link from Survey to Piling";
    EXPECT_GE(second->schedStart, first->schedFinish);
    testsupport::SaveScreenPicture(work.dir.Path(), pictures + "_gantt.png");
}

TEST_F(WelcomeLoopTest, AFirstRunShowsTheLogoThenWelcomeAndCreatesANewProject) { FirstRun("first_run_headless"); }

// The same in a real window (the ctest welcome_first_run_xvfb runs it under xvfb-run, on the
// real clock); skipped elsewhere.
TEST_F(WelcomeLoopTest, AFirstRunOnARealScreen)
{
    if (!std::getenv("KW6_REAL_SCREEN_TEST"))
        GTEST_SKIP() << "set KW6_REAL_SCREEN_TEST and run under a display";
    win::user::StopWindowSystem();
    win::clock::UseRealClock();
    std::unique_ptr<win::screen::Screen> screen = win::screen::CreateScreen(1024, 768);
    ASSERT_FALSE(screen->IsHeadless()) << "no display to open a window on";
    win::user::StartWindowSystem(std::move(screen));
    FirstRun("first_run_sdl");
}

TEST_F(WelcomeLoopTest, TheWelcomeLoopAsTheUserMeetsIt)
{
    struct Case {
        const char* name;
        std::string lastProject;  // a file of the working directory, or none
        std::vector<std::string> arguments;
        std::vector<Answer> answers;
        int32_t projects;
        std::string title;
        bool message;  // a message was shown
    };
    const auto cancel = [](win::HWND d) { ClickControl(d, win::IDCANCEL); };
    const auto ok = [](win::HWND d) { ClickControl(d, win::IDOK); };
    const Case cases[] = {
        {"a project named on the command line that opens skips Welcome", "", {"plan.kwp"}, {}, 1, "Bridge", false},
        {"Cancel starts with no project", "", {}, {{"Welcome", cancel}}, 0, "", false},
        {"a project named on the command line that does not open leaves Welcome to come",
         "",
         {"broken.kwp"},
         {{"Welcome", cancel}},
         0,
         "",
         true},
        {"a cancelled file dialog shows Welcome again",
         "",
         {},
         {{"Welcome",
           [](win::HWND d) {
               EXPECT_TRUE(Checked(d, ids::OpenExisting));
               ClickControl(d, win::IDOK);
           }},
          {"Open", cancel},
          {"Welcome",
           [](win::HWND d) {
               EXPECT_TRUE(Checked(d, ids::OpenExisting)) << "the choice last made comes back";
               ClickControl(d, win::IDCANCEL);
           }}},
         0,
         "",
         false},
        {"a last project that exists has the focus and the selection, and opens",
         "PLAN.KWP",
         {},
         {{"Welcome",
           [](win::HWND d) {
               EXPECT_TRUE(Enabled(d, ids::LastProject));
               EXPECT_TRUE(Checked(d, ids::LastProject));
               EXPECT_FALSE(Checked(d, ids::OpenExisting));
               EXPECT_EQ(win::GetFocus(), win::GetDlgItem(d, ids::LastProject));
               inject::PressKey(win::VK_RETURN);
           }}},
         1,
         "Bridge",
         false},
        {"a last project that fails to open shows Welcome again",
         "BROKEN.KWP",
         {},
         {{"Welcome", ok}, {"Welcome", cancel}},
         0,
         "",
         true},
        {"a last project whose file went is not offered",
         "GONE.KWP",
         {},
         {{"Welcome",
           [](win::HWND d) {
               EXPECT_FALSE(Enabled(d, ids::LastProject));
               EXPECT_TRUE(Checked(d, ids::OpenExisting));
               ClickControl(d, win::IDCANCEL);
           }}},
         0,
         "",
         false},
        {"a double click on Create New Project acts as OK",
         "",
         {},
         {{"Welcome", [](win::HWND d) { DoubleClickControl(d, ids::CreateNew); }}, {"New Project", ok}},
         1,
         "",
         false},
        {"a cancelled New Project dialog shows Welcome again",
         "",
         {},
         {{"Welcome", [](win::HWND d) { DoubleClickControl(d, ids::CreateNew); }},
          {"New Project", cancel},
          {"Welcome", cancel}},
         0,
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareFiles(c.lastProject);
        DialogAnswers answers(c.answers);
        const RunState state = RunProgram(c.arguments, answers);
        std::vector<std::string> captions;
        for (const Answer& answer : c.answers)
            captions.push_back(answer.caption);
        EXPECT_EQ(answers.seen, captions);
        EXPECT_EQ(state.projects, c.projects);
        EXPECT_EQ(state.viewType, view_types::GanttChart);
        if (!c.title.empty()) {
            EXPECT_EQ(state.title, c.title);
        }
        EXPECT_EQ(!boxes.empty(), c.message) << (boxes.empty() ? "" : boxes.front());
        boxes.clear();
    }
}

}  // namespace
