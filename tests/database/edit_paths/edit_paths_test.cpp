// The edits made outside the task commands, each driven as its user drives it: the calendar
// dialogs, Assign Resources, Assignment Preferences, Change Time Scale, the Inflation Schedule,
// Set As Of Dates, and File > Open of a project, a text import and an MPX import. When each
// returns, every open project's schedule is current (no test here runs the scheduler before
// it looks), the saved marks are what the edit leaves, and the views heard the edit's codes
// once, after the schedule was current.
//
// The world: the active project Plan (P1 then P2, on the default calendar) and a second open
// project Other (O1 then O2, both on the library calendar Night), starting Monday 5 January
// 2026 08:00; the resource table of Ann, Bob and Cy; the file kinds and the file dialog on a
// folder of the test's own.
#include "frame/command_dialogs/command_dialogs_world.h"
#include "model/scheduler/schedule_outcome.h"

#include "calendar/calendar_library.h"
#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/dialogs/calendar_month_grid.h"
#include "calendar/dialogs/calendars_dialog.h"
#include "calendar/dialogs/edit_calendar_dialog.h"
#include "core/drive_helpers.h"
#include "core/string.h"
#include "database/imex_field_list.h"
#include "database/imex_settings.h"
#include "database/imex_tables.h"
#include "database/services/database_services.h"
#include "database/services/install_database_services.h"
#include "draw/brush_table.h"
#include "files/dialogs/file_dialog.h"
#include "files/dialogs/file_dialogs.h"
#include "files/dialogs/set_as_of_dates_dialog.h"
#include "files/file_kinds.h"
#include "files/project_file.h"
#include "files/project_file_reader.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "files/table_file.h"
#include "frame/assign_resources_dialog.h"
#include "frame/assignment_preferences_dialog.h"
#include "frame/change_time_scale_dialog.h"
#include "grid/services/sheet_grid_services.h"
#include "model/link.h"
#include "model/project_fields.h"
#include "model/task_fields.h"
#include "model/project_list.h"
#include "platform/kernel/dos_drives.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "resource/assignment_prototypes.h"
#include "resource/dialogs/inflation_schedule_dialog.h"
#include "resource/distribution_settings.h"
#include "resource/inflation_schedule.h"
#include "support/user_script.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace editpaths {
namespace {

namespace inject = win::user::inject;
using testsupport::UserScript;

// The codes of focus and of the field controls' edit mode, which travel plainly while a dialog
// is used.
bool IsFocusCode(int16_t code)
{
    using namespace change_codes;
    return code == kInsertMode || code == kOverstrikeMode || code == kFieldFocusLeft ||
           (code >= kFirstPaneActive && code <= kLastPaneActive);
}

// A node of the change tree that notes every other code it hears, and whether any open project
// still waited for a run at that moment.
class ScheduleWitness : public ChangeNode {
public:
    ScheduleWitness() : ChangeNode(nullptr) {}
    void Notify(const ChangeRecord& record) override
    {
        if (IsFocusCode(record.code))
            return;
        heard.push_back(record.code);
        for (const Project* p = OpenProjects()->first; p; p = p->next)
            staleWhenHeard = staleWhenHeard || p->NeedsSchedule();
    }
    std::vector<int16_t> heard;
    bool staleWhenHeard = false;
};

// The dialog that has the focus now (a nested one, say), as the class it is.
template <typename DialogClass>
DialogClass* FocusedDialog()
{
    for (win::HWND window = win::GetFocus(); window; window = win::GetParent(window))
        if (auto* dialog = dynamic_cast<DialogClass*>(Window::FromHandle(window)))
            return dialog;
    return nullptr;
}

void ClickControl(win::HWND dialog, uint16_t id)
{
    win::RECT rect;
    win::GetWindowRect(win::GetDlgItem(dialog, int16_t(id)), &rect);
    inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
}

// A double click on an entry of a list box of the dialog (scrolled to its top).
void DoubleClickListEntry(win::HWND dialog, uint16_t id, int16_t index)
{
    const win::HWND list = win::GetDlgItem(dialog, int16_t(id));
    const int16_t height = int16_t(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
    win::RECT rect;
    win::GetWindowRect(list, &rect);
    inject::DoubleClick(int16_t(rect.left + 10), int16_t(rect.top + 1 + index * height + height / 2));
}

void TypeInto(win::HWND dialog, uint16_t id, const std::string& text)
{
    ClickControl(dialog, id);
    inject::PressKey(win::VK_HOME);
    inject::PressKey(win::VK_END, win::VK_SHIFT);
    inject::TypeText(text);
}

// A drag across a window from one canvas point to another.
void Drag(const Window& window, Point from, Point to)
{
    win::POINT a = window.ToWindowPoint(from);
    win::POINT b = window.ToWindowPoint(to);
    win::ClientToScreen(window.Handle(), &a);
    win::ClientToScreen(window.Handle(), &b);
    inject::ButtonDown(int16_t(a.x), int16_t(a.y));
    inject::MoveMouse(int16_t(b.x), int16_t(b.y));
    inject::ButtonUp(int16_t(b.x), int16_t(b.y));
}

Point Middle(const Rectangle& area)
{
    return Point(int16_t(area.Left() + area.Width() / 2), int16_t(area.Bottom() + area.Height() / 2));
}

ImexFieldItem Item(int16_t id, uint16_t kind) { return ImexFieldItem{id, kind, kTextWidth, std::nullopt}; }

// Where a task lies on the schedule.
struct Place {
    DateTime start, finish;
    bool operator==(const Place&) const = default;
};
Place PlaceOf(const Task& task) { return {task.schedStart, task.schedFinish}; }

class EditPathsTest;
struct PathCase;
void PrintTo(const PathCase& path, std::ostream* out);

struct PathCase {
    const char* name;              // the test's name
    void (EditPathsTest::*run)();  // the path as its user takes it
    std::vector<int16_t> heard;    // the codes of its one commit, in order
    bool movesO2;                  // the path changed Night's working time: O2 moves
    bool planSaved, otherSaved;    // the saved marks of the two projects (both saved before)
    bool opensProject = false;     // the path adds an open project
    bool openedSaved = false;      // and that project's saved mark
};

class EditPathsTest : public commanddialogs::CommandDialogsWorld, public ::testing::WithParamInterface<PathCase> {
public:
    void SetUp() override
    {
        CommandDialogsWorld::SetUp();
        ASSERT_TRUE(CreateAssignmentPrototypes());
        CreateBrushTable();
        InstallSheetGridServices();
        InflationSchedule::SetGlobal(&inflation_);
        LastAsOfDate() = -1;

        library_.Append(std::make_unique<Calendar>("Default"));
        night = library_.Append(std::make_unique<Calendar>("Night"));
        RegisterCalendarLibrary(&library_);

        RegisterFilesServices();
        RegisterSetupFileFlags(&flags_);
        RegisterFileDialogs(&flags_);
        CreateFileKinds();
        InstallDatabaseServices();
        GetDatabaseServices().buildImexTableDescriptors();
        GetDatabaseServices().createImexSettings();
        folder_ = "C:" + temp_.Path().string();
        std::replace(folder_.begin(), folder_.end(), '/', '\\');
        ASSERT_TRUE(ChangeDirectory(String("C:"), String(folder_.c_str())));

        BuildProjects();
    }
    void TearDown() override
    {
        witness_.reset();
        ClearHistory();
        // The projects the paths opened go before the world's own.
        for (Project* p = OpenProjects()->first; p;) {
            Project* next = p->next;
            if (p != project_ && p != other) {
                OpenProjects()->UnlinkWithoutUndo(p);
                p->file.Close();
                DiscardProjectContents(*p);
                delete p;
            }
            p = next;
        }
        OpenProjects()->active = project_;
        win::ResetDrives();
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().freeImexTableDescriptors();
        DestroyFileKinds();
        WithdrawFileDialogs(&flags_);
        RegisterSetupFileFlags(nullptr);
        GetDatabaseServices() = DatabaseServices{};
        GetFileKindServices() = FileKindServices{};
        GetFilesServices() = FilesServices{};
        table.file.Close();
        RegisterCalendarLibrary(nullptr);
        InflationSchedule::SetGlobal(nullptr);
        LastAsOfDate() = -1;
        DestroyBrushTable();
        DestroyAssignmentPrototypes();
        CommandDialogsWorld::TearDown();
    }

    void BuildProjects()
    {
        manager().Suspend();
        cy = AddResource("Cy", 3);
        p1 = AddWork("P1", leveltest::Day, nullptr);
        p2 = AddWork("P2", leveltest::Day, nullptr);
        other = AddProject();
        other->projectName = "Other";
        other->calendar = night;
        o1 = AddWork("O1", leveltest::Day, nullptr, other);
        o2 = AddWork("O2", leveltest::Day, nullptr, other);
        o1->calendar = o2->calendar = night;
        manager().Resume();
        Connect(p1, p2);
        Connect(o1, o2);
        project_->projectName = "Plan";
        OpenProjects()->active = project_;
        ScheduleAll();
        manager().Clear();
    }

    // Runs a command that shows its dialog modally while the steps operate it.
    static void RunModal(UserScript& script, const std::function<void()>& command)
    {
        script.Start();
        command();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    }
    static void ClickActive(uint16_t id)
    {
        win::SendMessage(win::GetActiveWindow(), win::WM_COMMAND, win::WPARAM(id), 0);
    }
    // File > Open of the type, the name typed and OK pressed.
    void OpenThroughTheFileDialog(int16_t type, const std::string& name)
    {
        UserScript script;
        script.Then([=] {
            TypeInto(win::GetActiveWindow(), file_dialog_ids::NameEdit, name);
            ClickControl(win::GetActiveWindow(), win::IDOK);
        });
        RunModal(script, [this, type] { RunFileDialog(frame.get(), nullptr, false, type); });
    }
    void WriteFile(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream out(temp_.Path() / name, std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\r\n";
    }

    // ---- The paths ----

    // Calendars..., Edit... on Night: its Mondays made non-working, then OK in both dialogs.
    void EditNightsMondays()
    {
        CalendarsDialog dialog(frame.get(), frame.get(), library_);
        UserScript script;
        script.Then([&] { DoubleClickListEntry(dialog.Handle(), calendar_dialog_ids::CalendarList, 1); });
        script.Then([] {
            EditCalendarDialog* edit = FocusedDialog<EditCalendarDialog>();
            ASSERT_NE(edit, nullptr) << "Edit Calendar did not open";
            EXPECT_STREQ(edit->WorkingCopy().Name(), "Night");
            CalendarMonthGrid& grid = edit->Grid();
            Drag(grid, Middle(grid.WeekdayRect(1)), Middle(grid.WeekdayRect(1)));
        });
        script.Then([] { ClickControl(win::GetActiveWindow(), calendar_dialog_ids::NonWorkButton); });
        script.Then([] { ClickControl(win::GetActiveWindow(), win::IDOK); });
        script.Then([&] { ClickControl(dialog.Handle(), win::IDOK); });
        RunModal(script, [&] { (void)dialog.Show(); });
    }
    // Calendars..., Copy on the calendar it opens on (Default), then OK: a calendar added to the
    // library, none changed.
    void CopyDefault()
    {
        CalendarsDialog dialog(frame.get(), frame.get(), library_);
        UserScript script;
        script.Then([&] { ClickControl(dialog.Handle(), calendar_dialog_ids::CopyButton); });
        script.Then([&] { ClickControl(dialog.Handle(), win::IDOK); });
        RunModal(script, [&] { (void)dialog.Show(); });
        EXPECT_NE(library_.Find("Default Copy 1"), nullptr);
    }
    // Cy assigned to the selected P1: the new assignment marks P1 for a run.
    void AssignCyToP1()
    {
        SelectTask(*p1);
        UserScript script;
        script.Then([] {
            auto* dialog = FocusedDialog<AssignResourcesDialog>();
            ASSERT_NE(dialog, nullptr);
            dialog->SelectRow(2, true);
            ClickActive(win::IDOK);
        });
        RunModal(script, [this] { (void)RunAssignResources(frame.get(), frame.get(), {}); });
        EXPECT_NE(AssignmentList(*p1).FindByResource(cy), nullptr);
    }
    // Another Gantt effort measure chosen.
    void ChooseAnotherEffortMeasure()
    {
        const DistributionSettings& settings = GetDistributionSettings();
        const int16_t now = int16_t((settings.ganttEffortByBCWP ? 2 : 0) + (settings.ganttEffortUseCosts ? 1 : 0));
        UserScript script;
        script.Then([now] {
            ClickActive(uint16_t(assignment_preferences_ids::ActualUnits + (now + 1) % 4));
            ClickActive(win::IDOK);
        });
        RunModal(script, [this] { (void)RunAssignmentPreferencesDialog(frame.get(), frame.get()); });
    }
    // P1, selected, expressed in weeks.
    void P1InWeeks()
    {
        SelectTask(*p1);
        UserScript script;
        script.Then([] {
            win::SendMessage(win::GetDlgItem(win::GetActiveWindow(), int16_t(change_time_scale_ids::TimeScale)),
                             win::CB_SETCURSEL, 3, 0);
            ClickActive(win::IDOK);
        });
        RunModal(script, [this] { (void)RunChangeTimeScale(frame.get(), frame.get()); });
        EXPECT_EQ(p1->durationUnit, 3);
    }
    void InflationOk()
    {
        UserScript script;
        script.Then([] { ClickActive(win::IDOK); });
        RunModal(script, [this] { (void)RunInflationSchedule(frame.get()); });
    }
    void AsOfTheNinth()
    {
        UserScript script;
        script.Then([] {
            TypeInto(win::GetActiveWindow(), set_as_of_dates_ids::DateField, "1/9/26");
            ClickControl(win::GetActiveWindow(), win::IDOK);
        });
        RunModal(script, [this] { (void)RunSetAsOfDates(frame.get(), frame.get()); });
        EXPECT_EQ(other->asOfDate, MakeDateTime(2026, 1, 9));
    }
    // The text tables' settings: the calendar table and one other selected, commas, no header.
    static void SelectTextTables(int16_t other)
    {
        ImexSettings& settings = *GetImexSettings();
        settings.SetSeparatorIndex(imex_separators::Comma);
        settings.SetHeaderFlag(0);
        settings.ModeTableSettings(imex_tables::Project, false)->fields =
            ImexFieldList({Item(ProjectField::ProjectName, imex_kinds::Field)});
        settings.ModeTableSettings(imex_tables::Task, false)->fields =
            ImexFieldList({Item(TaskField::TaskName, imex_kinds::Key)});
        settings.ModeTableSettings(imex_tables::Calendar, false)->fields =
            ImexFieldList({Item(0, imex_kinds::Key), Item(1, imex_kinds::Key), Item(2, imex_kinds::Field),
                           Item(3, imex_kinds::Field), Item(4, imex_kinds::Field), Item(5, imex_kinds::Field)});
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            settings.ModeTableSettings(code, false)->selected = code == imex_tables::Calendar || code == other ? 1 : 0;
    }
    // Night works Mondays from 20:00 to 23:00 only. A short name is padded to seven characters
    // before the table's letter.
    void WriteNightsMondays() { WriteFile("PLAN___C.TXT", {"\"Night\",\"Mon\",\"20:00\",\"23:00\",,"}); }
    // Text files of a calendar line and a project line.
    void ImportText()
    {
        SelectTextTables(imex_tables::Project);
        WriteNightsMondays();
        WriteFile("PLAN___P.TXT", {"\"Harbour works\""});
        OpenThroughTheFileDialog(10, "PLAN.TXT");
        EXPECT_STREQ(project_->projectName.Text(), "Harbour works");
    }
    // The calendar line read, then the task file, which is not there, stops the import: the
    // dialog says so and stays open until Cancel.
    void ImportTextThatStops()
    {
        SelectTextTables(imex_tables::Task);
        WriteNightsMondays();
        UserScript script;
        script.Then([] {
            TypeInto(win::GetActiveWindow(), file_dialog_ids::NameEdit, "PLAN.TXT");
            ClickControl(win::GetActiveWindow(), win::IDOK);
        });
        script.Then([this] {
            ASSERT_FALSE(boxes().empty());
            EXPECT_EQ(boxes().back().text.rfind("Open for File \"", 0), 0u) << boxes().back().text;
            ClickControl(win::GetActiveWindow(), win::IDCANCEL);
        });
        RunModal(script, [this] { RunFileDialog(frame.get(), nullptr, false, 10); });
    }
    // An MPX file whose base calendar Night has Mondays off.
    void ImportMpx()
    {
        WriteFile("NIGHT.MPX", {"MPX,Corvelle 6,4.0", "20,Night,0,0,1,1,1,1,0"});
        OpenThroughTheFileDialog(13, "NIGHT.MPX");
    }
    // A project file of two linked tasks, written before any run: the open schedules it.
    void OpenBridge()
    {
        ASSERT_EQ(SaveTableFile((folder_ + "\\CREW.KWT").c_str(), table, true), 0);
        {
            Project bridge;
            bridge.projectName = "Bridge";
            bridge.startDate = project_->startDate;
            manager().Suspend();
            for (const char* name : {"Piers", "Deck"}) {
                Task* task = new Task(&bridge);
                bridge.AppendTask(task);
                task->taskName = name;
                task->taskNumber = bridge.NewTaskNumber();
                task->ownAssignment.SetTotalMinutes(leveltest::Day);
                task->ResetCaches();
            }
            EXPECT_EQ(bridge.AddLink(bridge.firstSheet, bridge.lastSheet, 0), 0);
            manager().Resume();
            ASSERT_EQ(SaveProjectFile((folder_ + "\\BRIDGE.KWP").c_str(), bridge, table, true), 0);
            bridge.file.Close();
            DiscardProjectContents(bridge);
        }
        OpenThroughTheFileDialog(0, "BRIDGE.KWP");
        ASSERT_NE(OpenProjects()->active, nullptr);
        const Project& opened = *OpenProjects()->active;
        EXPECT_STREQ(opened.projectName.Text(), "Bridge");
        ASSERT_NE(opened.firstSheet, opened.lastSheet);
        EXPECT_GE(opened.lastSheet->schedStart, opened.firstSheet->schedFinish) << "the deck follows the piers";
    }

    void RunAndCheck(const PathCase& path)
    {
        const Place planBefore = PlaceOf(*p2);
        const Place otherBefore = PlaceOf(*o2);
        const int16_t projectsBefore = OpenProjects()->Count();
        project_->SetSaved(true);
        other->SetSaved(true);
        witness_ = std::make_unique<ScheduleWitness>();

        (this->*path.run)();
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(witness_->heard, path.heard) << "the views hear the edit's codes once each";
        EXPECT_FALSE(witness_->staleWhenHeard) << "a view heard the edit before the schedule was current";
        EXPECT_EQ(PlaceOf(*p2), planBefore) << "P2 works on a calendar no path changes";
        EXPECT_EQ(PlaceOf(*o2) != otherBefore, path.movesO2) << "O2";
        // (Last: the comparison schedules each project from nothing.)
        for (Project* p = OpenProjects()->first; p; p = p->next) {
            SCOPED_TRACE(p->projectName.Text());
            EXPECT_FALSE(p->NeedsSchedule()) << "left waiting for a run";
            EXPECT_TRUE(schedtest::MatchesScheduleFromNothing(*p));
        }
        EXPECT_EQ(project_->IsSaved(), path.planSaved) << "Plan's saved mark";
        EXPECT_EQ(other->IsSaved(), path.otherSaved) << "Other's saved mark";
        ASSERT_EQ(OpenProjects()->Count(), projectsBefore + (path.opensProject ? 1 : 0));
        if (path.opensProject) {
            EXPECT_EQ(OpenProjects()->active->IsSaved(), path.openedSaved) << "the opened project's saved mark";
        }
    }

    InflationSchedule inflation_;
    CalendarLibrary library_;
    SetupFileFlags flags_;
    std::string folder_;
    std::unique_ptr<ScheduleWitness> witness_;
    Calendar* night = nullptr;
    Resource* cy = nullptr;
    Project* other = nullptr;
    Task* p1 = nullptr;
    Task* p2 = nullptr;
    Task* o1 = nullptr;
    Task* o2 = nullptr;
};

using namespace change_codes;

const PathCase kPaths[] = {
    {"EditCalendar", &EditPathsTest::EditNightsMondays, {kCalendarsChanged}, true, true, true},
    {"CalendarsCopy", &EditPathsTest::CopyDefault, {kCalendarListChanged}, false, true, true},
    {"AssignResources", &EditPathsTest::AssignCyToP1, {kAssignmentsChanged}, false, false, true},
    {"AssignmentPreferences", &EditPathsTest::ChooseAnotherEffortMeasure, {kTaskDataChanged}, false, true, true},
    {"ChangeTimeScale", &EditPathsTest::P1InWeeks, {kTaskDataChanged}, false, false, true},
    {"InflationSchedule", &EditPathsTest::InflationOk, {kResourceDataChanged}, false, true, true},
    {"SetAsOfDates", &EditPathsTest::AsOfTheNinth, {kProjectListChanged}, false, false, false},
    // The import changed Plan's name and Night's Mondays.
    {"OpenText", &EditPathsTest::ImportText, {kProjectAdded, kAllDataChanged}, true, false, true},
    // The lines read before the stop stay; the projects they did not touch stay saved.
    {"OpenTextThatStops", &EditPathsTest::ImportTextThatStops, {kProjectAdded, kAllDataChanged}, true, true, true},
    // A new project, never saved.
    {"OpenMpx", &EditPathsTest::ImportMpx, {kProjectAdded, kAllDataChanged}, true, true, true, true, false},
    // Read from disk: saved as it was read.
    {"OpenProject", &EditPathsTest::OpenBridge, {kProjectAdded, kAllDataChanged}, false, true, true, true, true},
};

void PrintTo(const PathCase& path, std::ostream* out) { *out << path.name; }

TEST_P(EditPathsTest, LeavesEveryScheduleCurrentAndTellsTheViewsOnce) { RunAndCheck(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Paths, EditPathsTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editpaths
