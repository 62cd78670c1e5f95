// The main routine on the headless screen: every object made in the order of its slot and
// destroyed in the shut-down order, the paths in the working directory, the message loop
// ended by Exit, and damaged resources ending the run at once without writing anything.
#include <gtest/gtest.h>

#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_block.h"
#include "report/report_library.h"
#include "report/report_tree.h"
#include "report/services/printer_services.h"
#include "report/services/report_services.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "core/drive_helpers.h"
#include "core/undo_manager.h"
#include "core/window_calls.h"
#include "draw/child_pane.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "draw/fonts_pictures/font_fixture.h"
#include "files/services/files_services.h"
#include "frame/application_objects.h"
#include "frame/services/batch_services.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/main_routine.h"
#include "frame/printer_objects.h"
#include "frame/services/services_check.h"
#include "gantt/services/gantt_services.h"
#include "grid/services/sheet_grid_services.h"
#include "frame/startup_table.h"
#include "model/project_list.h"
#include "platform/classlib/app.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_path.h"
#include "platform/kernel/resources.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "resource/inflation_schedule.h"
#include "resource/resource_table.h"
#include "support/temp_dir.h"
#include "tests/frame/command_line_world.h"

// Runs the program's main routine from start to return inside the test process and checks the
// traces it leaves: return value, message boxes, files asked for, global pointers and the order of
// events. The tests steer a run through callbacks in a steps structure and through probe entries
// in the start-up table, so both must be set up before MainRoutine is called. Most events land in
// one shared journal of strings, which is compared as a whole, so an extra, absent or misplaced
// event fails the test. Runs are usually ended by posting the Exit command from the callback just
// before the message loop.
extern const win::ResourceModule kw6_rc_frame;

namespace {

namespace slots = startup_slots;
namespace places = shutdown_places;

// Holds what one run needs and what it leaves behind. SetUp installs recording callbacks as
// defaults; a test body overwrites those it wants to watch itself, and the matching record then
// stays empty. For instance, a test that replaces readStartupSettings gets nothing in read.
class MainRoutineTest : public ::testing::Test {
protected:
    // A working directory of the test's own: the run writes its default libraries there.
    commandlinetest::WorkingDirectory work_;

    // Builds the world from the outside in: program folder, message box hook, clock, window
    // system, application object and last the table entries. TearDown takes it down with the table
    // first and the folder last.
    void SetUp() override
    {
        ::setenv("KW6_HOME", (temp_.Path() / "home").c_str(), 1);
        // Goes with the change of KW6_HOME above, so that the program directory is worked out from
        // the new value and not kept from an earlier test.
        win::ResetProgramDirectory();
        // Answers OK to a box at once, so no run waits for a user, and notes its text and owner. A
        // null text is kept as an empty string, since a std::string must not be built from a null
        // pointer. The hook that was there before is put back in TearDown.
        hook_ = win::SetMessageBoxHook([this](win::HWND owner, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            owners.push_back(owner);
            return int16_t(win::IDOK);
        });
        win::clock::UseFakeClock(100000);
        // Started before the SystemApp is made and stopped after it is gone, so the application
        // object lives wholly within the life of the window system.
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        app = std::make_unique<SystemApp>(1, argv_, win::SW_SHOWNORMAL, "kw6");
        // Done before the test body runs, so a probe added there is always registered after the
        // program's own entries, also where it shares a slot with one of them.
        RegisterApplicationObjects(table);
        // Both writing steps put their path into the same vector under a prefix, "cfg " or "ini ",
        // which keeps the order of the two writes visible. They write no file themselves.
        steps.writeLibraryList = [this](const String& path) { written.push_back("cfg " + std::string(path.Text())); };
        steps.writeStartupSettings = [this](const String& path) {
            written.push_back("ini " + std::string(path.Text()));
        };
        steps.readStartupSettings = [this](const String& path) { read.push_back(path.Text()); };
    }
    void TearDown() override
    {
        // Comes first because the entries' destroy callbacks may still need the application object
        // and the window system. After a complete run there is nothing left to destroy here; it
        // matters when a run or a test stopped halfway.
        table.DestroyAll();
        app.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::SetMessageBoxHook(hook_);
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
    }
    // A probe entry that records when it is made and destroyed and what it saw then.
    void Probe(int16_t slot, int16_t place, const std::string& name, std::function<std::string()> look)
    {
        // A failed ASSERT in a helper leaves the helper, not the test: a refused registration
        // marks the test as failed, but its body goes on. The callbacks copy name and look because
        // they run during MainRoutine, long after Probe has returned, and look is called afresh
        // each time so that it reports the state at that moment.
        ASSERT_TRUE(table.Register(
            slot, place, name,
            [this, name, look] {
                journal.push_back("make " + name + ": " + look());
                return true;
            },
            [this, name, look] { journal.push_back("destroy " + name + ": " + look()); }));
    }

    std::unique_ptr<SystemApp> app;
    StartupTable table;
    MainRoutineSteps steps;
    // Filled together with owners in the hook, so the same index in both vectors belongs to the
    // same box.
    std::vector<std::string> boxes;
    std::vector<win::HWND> owners;
    std::vector<std::string> journal;
    std::vector<std::string> written;
    std::vector<std::string> read;

private:
    testsupport::TempDir temp_;
    win::MessageBoxHook hook_;
    // A writable array, because argv takes char* and a string literal is const: three letters and
    // the terminating zero make four. The null after it in argv_ ends the list as in a real argv,
    // matching the count of 1 given to SystemApp.
    char name_[4] = "kw6";
    char* argv_[2] = {name_, nullptr};
};

// Also takes pointers, which convert to bool: a global that is null reads "no", one that is set
// reads "yes".
std::string Yes(bool value) { return value ? "yes" : "no"; }

// Three probes look at the globals from different points of the table, once when made and once
// when destroyed. Their slots decide the order of making and their places, independently, the
// order of going: "early" is both made and destroyed first, and "between" goes before "clipboard"
// as it came.
TEST_F(MainRoutineTest, ObjectsAreMadeInSlotOrderAndGoInTheShutdownOrder)
{
    InstallReportServices();
    // Registered after the program's own objects, each lands at its slot among them.
    Probe(slots::InflationSchedule, 235, "between", [] {
        return "table " + Yes(ResourceTable::Global()) + ", inflation " + Yes(InflationSchedule::Global()) +
               ", all-period " + Yes(AllPeriodCalendar);
    });
    Probe(slots::ClipboardManager, places::ClipboardManager, "clipboard", [] {
        return "projects " + Yes(OpenProjects()) + ", frame " + Yes(MainFrame::Current()) + ", report settings " +
               Yes(CurrentReportSettings()) + ", page layout " + Yes(CurrentPageLayout());
    });
    // Made before the resource table exists, hence "table no", but destroyed ahead of the listed
    // objects, hence "table yes" at the end.
    Probe(slots::CalendarFileKind, places::BeforeListed, "early",
          [] { return "undo " + Yes(UndoManager::Instance()) + ", table " + Yes(ResourceTable::Global()); });
    steps.beforeMessageLoop = [this](MainFrame& frame) {
        journal.push_back("loop: enabled " + Yes(frame.isEnabled()) + ", view " +
                          std::to_string(frame.CurrentViewType()));
        // Posted, not sent: the command waits in the queue until the loop takes it, so this
        // callback returns with the frame still alive.
        win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "make early: undo yes, table no",
                           "make between: table yes, inflation yes, all-period no",
                           "make clipboard: projects yes, frame no, report settings yes, page layout yes",
                           "loop: enabled yes, view 5",
                           "destroy early: undo yes, table yes",
                           // The all-period calendar, made after both, goes after both: not the reverse order.
                           "destroy between: table yes, inflation no, all-period yes",
                           "destroy clipboard: projects no, frame no, report settings no, page layout no",
                       }));
    EXPECT_TRUE(boxes.empty());
    // Everything went: nothing is left made and no global points at a destroyed object.
    for (const StartupTable::Entry& entry : table.Entries())
        EXPECT_FALSE(entry.made) << entry.name;
    // A cleared made flag does not prove that the global was reset too, so the pointers are
    // checked on their own.
    EXPECT_EQ(ResourceTable::Global(), nullptr);
    EXPECT_EQ(OpenProjects(), nullptr);
    EXPECT_EQ(UndoManager::Instance(), nullptr);
    EXPECT_EQ(MainFrame::Current(), nullptr);
    EXPECT_EQ(CurrentPrinterDevice(), nullptr);
    EXPECT_EQ(CurrentReportSettings(), nullptr);
}

// The grid is reached through a reference that changes its target during a run. The test marks the
// outside record with 7 x 9 and the run's record with 3 x 4, so each look tells which of the two
// is current.
TEST_F(MainRoutineTest, ThePrintPreviewStateIsMadeAtItsSlotAsNoPagesAndGoesAtShutDown)
{
    // What stands in for the record before the run and after it.
    GetPrintPageGrid() = PrintPageGrid{7, 9};
    // Asks for the record anew on each call. A reference kept from outside the run would go on
    // showing 7 x 9.
    auto grid = [] {
        const PrintPageGrid& pages = GetPrintPageGrid();
        return std::to_string(pages.pagesAcross) + " x " + std::to_string(pages.pagesDown);
    };
    // This probe still sees 7 x 9 and the one at the later slot sees 0 x 0, so the run's record is
    // made between the two looks. Both go at the same place ahead of the listed objects, the later
    // made one first, while the record still holds 3 x 4.
    Probe(slots::PageLayoutRecord, places::BeforeListed, "before", grid);
    Probe(slots::ReportLibraries, places::BeforeListed, "after", grid);
    steps.beforeMessageLoop = [](MainFrame& frame) {
        GetPrintPageGrid() = PrintPageGrid{3, 4};  // as a print stores its grid
        win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"make before: 7 x 9", "make after: 0 x 0", "destroy after: 3 x 4",
                                                 "destroy before: 3 x 4"}));
    EXPECT_EQ(grid(), "7 x 9") << "the run's record went with the run";
    // The outside record outlives the fixture, so it is set back to its default for the tests that
    // follow.
    GetPrintPageGrid() = PrintPageGrid{};
}

TEST_F(MainRoutineTest, AtShutDownTheViewGoesAfterTheSettingsAreWrittenAndBeforeEveryObject)
{
    // The frame is tested first because the probes also look when there is none. "view no"
    // therefore means either no frame or a frame without a view.
    auto viewShown = [] {
        const MainFrame* frame = MainFrame::Current();
        return "view " + Yes(frame && frame->CurrentView());
    };
    Probe(slots::CalendarFileKind, places::BeforeListed, "first", viewShown);
    Probe(slots::ClipboardManager, places::GraphList, "graph list's place", viewShown);
    // Replaces the recording step so that the write appears in the journal among the probes'
    // entries. It reads "view yes" and the very next entry, from a probe destroyed ahead of the
    // listed objects, reads "view no": the view goes between the two.
    steps.writeStartupSettings = [&](const String&) { journal.push_back("settings written: " + viewShown()); };
    steps.beforeMessageLoop = [](MainFrame& frame) {
        win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"make first: view no", "make graph list's place: view no",
                                                 "settings written: view yes", "destroy first: view no",
                                                 "destroy graph list's place: view no"}));
}

TEST_F(MainRoutineTest, SettingsAndTheLibraryListLieInTheProgramsFolder)
{
    steps.beforeMessageLoop = [](MainFrame& frame) {
        win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    // The sizes are asserted before the elements are used, as indexing an empty vector would be
    // undefined.
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(written.size(), 2u);
    String ini;
    String cfg;
    ASSERT_TRUE(ProgramFolderPath("kw6.ini", ini));
    ASSERT_TRUE(ProgramFolderPath("kw6.cfg", cfg));
    EXPECT_EQ(read[0], ini.Text());
    EXPECT_EQ(written[0], "cfg " + std::string(cfg.Text()));
    // Built from the path that was read, so settings are written back to the file they came from.
    // The indexes also fix the order: the library list first, then the settings.
    EXPECT_EQ(written[1], "ini " + read[0]);
}

TEST_F(MainRoutineTest, TheFileMenuOpensAndItsExitEndsTheProgram)
{
    // The exit walk tells that Exit ran the close (a loop with nothing left to do ends too); it
    // takes the place of the file layer's own walk once start-up has made it.
    static int walks = 0;
    // A static keeps its value when the test is repeated in the same process, so the count starts
    // again here.
    walks = 0;
    steps.beforeMessageLoop = [](MainFrame& frame) {
        EXPECT_TRUE(Provided(GetFilesServices(), &FilesServices::exitWalk)) << "the file layer's walk is in place";
        GetFilesServices().exitWalk = [](win::HWND) {
            ++walks;
            return ExitWalkResult::Done;
        };
        // A click on "File" in the menu bar, then Up to its last item and Enter.
        win::POINT client{0, 0};
        win::ClientToScreen(frame.Handle(), &client);
        // The menu bar lies directly above the client area, so half a bar's height up from the
        // client's top edge is the middle of the bar. With a client top at 40 and a bar of 20 the
        // click lands at 30.
        const int16_t barY = int16_t(client.y - win::GetSystemMetrics(win::SM_CYMENU) / 2);
        win::user::inject::Click(int16_t(client.x + 16), barY);
        win::user::inject::PressKey(win::VK_UP);
        win::user::inject::PressKey(win::VK_RETURN);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    EXPECT_EQ(walks, 1);
    // Holds for the walk the test put in as well: shut-down clears the entry whoever filled it
    // last.
    EXPECT_FALSE(Provided(GetFilesServices(), &FilesServices::exitWalk)) << "withdrawn at shut-down";
    // Exit ran the close and the shut-down: the settings were written and everything went.
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(MainFrame::Current(), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainRoutineTest, ServiceEntriesWithoutAProviderAreToldOnceTheFrameIsUp)
{
    // The printing layer's entry as a run of this binary without it finds it, whatever an
    // earlier test of the binary installed.
    GetBatchServices().printCurrentView = BatchServices{}.printCurrentView;
    std::vector<std::string> missing;
    // Tells a report that was never made from one with an empty list; without it the checks for
    // absent names would pass although nothing was reported.
    bool told = false;
    steps.reportMissingServices = [&](const std::vector<std::string>& names) {
        missing = names;
        told = true;
    };
    // No Exit is posted in this run: the loop ends by itself once it has nothing left to do.
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    ASSERT_TRUE(told);
    auto has = [&missing](const char* name) {
        return std::find(missing.begin(), missing.end(), name) != missing.end();
    };
    // What the objects made so far and the frame provide is in place.
    EXPECT_FALSE(has("FrameServices.generalSettings"));
    EXPECT_FALSE(has("FrameServices.showHelp"));
    EXPECT_FALSE(has("FrameServices.takeTemplateFocusFlag"));
    EXPECT_FALSE(has("ModelServices.invalidateAndScheduleAllProjects"));
    EXPECT_FALSE(has("ResourceServices.projectValueTotal"));
    EXPECT_FALSE(has("FilesServices.markCalendarUsersChanged"));
    EXPECT_FALSE(has("FilesServices.clearGroupLists"));
    EXPECT_FALSE(has("FilesServices.exitWalk"));
    EXPECT_FALSE(has("FilesServices.createFormulaFileKind"));
    EXPECT_FALSE(has("FilesServices.runSaveAsDialog"));
    // The batch list at its slot: the hooks of the recorders.
    EXPECT_FALSE(has("FrameServices.batchShouldPerform"));
    EXPECT_FALSE(has("FrameServices.batchIsRecording"));
    EXPECT_FALSE(has("FrameServices.recordSortCommand"));
    EXPECT_FALSE(has("BatchServices.recordPrint"));
    // The printing layer is still to come.
    EXPECT_TRUE(has("BatchServices.printCurrentView"));
}

TEST_F(MainRoutineTest, EveryEntryOfTheInstalledLayersIsProvidedAtStartUpAndTheRestIsTold)
{
    // The layers this binary links installed as the program installs them.
    InstallGanttServices();
    InstallSheetGridServices();
    InstallReportServices();
    std::vector<std::string> missing;
    // The names are copied for the checks after the run, but the comparison with
    // MissingServiceProviders must be made here, since shut-down withdraws entries and a later
    // call could give a longer list.
    steps.reportMissingServices = [&](const std::vector<std::string>& names) {
        missing = names;
        // What is told is what the check finds at that moment, entry by entry.
        EXPECT_EQ(names, MissingServiceProviders());
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    // The dot closes the table's name, so a table whose name merely begins with the same letters
    // is not counted. "FileKindServices" picks "FileKindServices.importMpx" and passes over
    // "FilesServices.exitWalk". The parameter hides the fixture's table inside the lambda.
    auto tellsOf = [&missing](const std::string& table) {
        std::vector<std::string> told;
        for (const std::string& name : missing)
            if (name.starts_with(table + "."))
                told.push_back(name);
        return told;
    };
    const std::vector<std::string> none;
    // Compared with an empty vector instead of asking for empty(), so that a failure prints the
    // names of the entries concerned.
    EXPECT_EQ(tellsOf("GanttServices"), none);
    EXPECT_EQ(tellsOf("GanttFormatServices"), none);
    EXPECT_EQ(tellsOf("SheetGridServices"), none);
    EXPECT_EQ(tellsOf("ReportServices"), none);
    EXPECT_EQ(tellsOf("PrintJobServices"), none);
    // The text exchange and the MPX import belong to the database layer, not linked here.
    const std::vector<std::string> fileKinds = tellsOf("FileKindServices");
    EXPECT_NE(std::find(fileKinds.begin(), fileKinds.end(), "FileKindServices.exchangeText"), fileKinds.end());
    EXPECT_NE(std::find(fileKinds.begin(), fileKinds.end(), "FileKindServices.importMpx"), fileKinds.end());
}

// A stand-in for the start-up logo that tells when it goes.
class LogoProbe : public BarePane {
public:
    // Keeps a reference to the fixture's journal, which must outlive the pane because the
    // destructor writes to it.
    LogoProbe(::Window* parent, std::vector<std::string>& journal) : BarePane(parent), journal_(journal) {}
    ~LogoProbe() override { journal_.push_back("logo goes"); }

private:
    std::vector<std::string>& journal_;
};

TEST_F(MainRoutineTest, TheLogoStandsFromTheFramesMakingUntilTheQueuedFilesAreOpen)
{
    // Ownership passes to the main routine with the returned pointer, so the "logo goes" entry
    // marks the moment at which the routine lets go of it.
    steps.showLogo = [this](MainFrame& frame) -> std::unique_ptr<Window> {
        journal.push_back("logo: frame enabled " + Yes(frame.isEnabled()));
        return std::make_unique<LogoProbe>(&frame, journal);
    };
    steps.readStartupSettings = [this](const String&) { journal.push_back("settings"); };
    steps.openQueuedFiles = [this](MainFrame& frame) {
        journal.push_back("queued files: frame enabled " + Yes(frame.isEnabled()));
    };
    steps.endStartup = [this](MainFrame&) { journal.push_back("end of start-up"); };
    steps.welcome = [this](MainFrame&) { journal.push_back("welcome"); };
    steps.beforeMessageLoop = [this](MainFrame& frame) {
        journal.push_back("loop");
        win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    // The logo is made while the frame is still disabled, and the frame is enabled before the
    // queued files open. The logo is gone before start-up is declared ended, so the welcome does
    // not appear together with it.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"logo: frame enabled no", "settings", "queued files: frame enabled yes",
                                        "logo goes", "end of start-up", "welcome", "loop"}));
}

TEST_F(MainRoutineTest, TheReportLibrariesAreReadOnceTheFrameIsEnabledAndBeforeTheStartupSettings)
{
    InstallReportServices();
    steps.setUpReportLibraries = [this] {
        // Uses the current frame without a null check: the step is expected to run only once the
        // frame exists.
        journal.push_back("report libraries: frame enabled " + Yes(MainFrame::Current()->isEnabled()));
        GetReportServices().startReportLibraries();
    };
    steps.readStartupSettings = [this](const String&) { journal.push_back("settings"); };
    steps.beforeMessageLoop = [this](MainFrame& frame) {
        // Without library files each library got its default item, which the current
        // definitions show.
        const ReportLibraryItem* report = ActiveReportItem();
        // A missing report item gives "none" and "current no" instead of a null access, so a
        // failure shows up as a readable difference in the journal.
        journal.push_back(std::string("loop: report ") + (report ? report->Name().Text() : "none") + ", current " +
                          Yes(report && CurrentReportTree() == report->Tree()) + ", header " +
                          Yes(ActiveHeaderItem() && CurrentPageHeaderTree() == ActiveHeaderItem()->Tree()) +
                          ", footer " + Yes(ActiveFooterItem() != nullptr));
        win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"report libraries: frame enabled yes", "settings",
                                                 "loop: report Untitled, current yes, header yes, footer yes"}));
    // At shut-down the libraries went and nothing points at their items.
    EXPECT_EQ(ActiveReportItem(), nullptr);
    EXPECT_EQ(CurrentReportTree(), nullptr);
}

// Whether the entry is one of the pool's current lists (not one of a list that went).
bool IsCurrentEntry(FontPool& pool, const FontEntry* entry)
{
    // Compares addresses and does not look into the given entry, so the question can be asked
    // about a pointer whose entry has been destroyed. Either list may be absent and is then
    // skipped.
    for (bool printer : {true, false})
        if (const FontFaceList* list = pool.GetFontFaceList(printer))
            for (size_t f = 0; f < list->Count(); ++f)
                for (size_t e = 0; e < list->At(f)->Count(); ++e)
                    if (list->At(f)->At(e) == entry)
                        return true;
    return false;
}

// Changes the printer list twice within a run. The first list gives a report cell a printer font;
// the second lacks that face, so the cell's pointer has to be moved to a current entry before the
// old list goes.
TEST_F(MainRoutineTest, APrinterChangeResolvesTheFontsOfTheReportLibrariesCellsAgain)
{
    InstallReportServices();
    steps.setUpReportLibraries = [] { GetReportServices().startReportLibraries(); };
    steps.beforeMessageLoop = [this](MainFrame& frame) {
        FontPool& pool = *TheFontPool();
        std::vector<std::unique_ptr<FontFace>> first;
        first.push_back(fonttest::MakeFace("Courier New", true, true, 300, {{10}}));
        pool.ChangePrinterList(fonttest::MakeList(true, 300, std::move(first)), 300);
        ReportLibraryItem* report = ActiveReportItem();
        // An ASSERT in this callback leaves the callback alone. Exit is then not posted, and the
        // loop ends for want of work.
        ASSERT_NE(report, nullptr);
        ReportLine* line = report->Tree()->Root()->FirstLine();
        ASSERT_NE(line, nullptr);
        auto added = std::make_unique<ReportCell>(0u, int16_t(0));
        added->MakeEmptyText();
        line->AddCell(std::move(added), 0);
        // The pointer added is empty after the move into the line, so the cell is fetched back
        // from the line that now owns it.
        ReportCell& cell = *line->Cells().back();
        bool exact = false;
        cell.SetFont(pool.LookupFont("Courier New", 10, false, false, true, exact));
        ASSERT_NE(cell.Font(), nullptr);
        // Without this the test could pass for nothing: a cell that had fallen back to a screen
        // font would not be touched by a change of the printer list.
        ASSERT_TRUE(cell.Font()->face->IsPrinterFace());
        // A printer without that face: its old entries go once everything kept is resolved.
        std::vector<std::unique_ptr<FontFace>> second;
        second.push_back(fonttest::MakeFace("Line Printer", true, true, 300, {{10}}));
        pool.ChangePrinterList(fonttest::MakeList(true, 300, std::move(second)), 300);
        // An entry of the screen list is accepted too. What counts is that the entry belongs to a
        // list the pool still has.
        EXPECT_TRUE(IsCurrentEntry(pool, cell.Font())) << "the cell keeps an entry of a list that went";
        win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
}

TEST_F(MainRoutineTest, TheLowerLibrariesBoxesAndWindowNoticesGoThroughTheWindowSystemFromTheStart)
{
    // Emptied first, so that the calls found later were put in by this run and not left over from
    // an earlier test.
    GetWindowCalls() = WindowCalls{};
    bool installedBeforeTheObjects = false;
    steps.processCommandLine = [&](int, char**) {
        installedBeforeTheObjects = GetWindowCalls().showMessageBox != nullptr;
    };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    EXPECT_TRUE(installedBeforeTheObjects);
    const WindowCalls& calls = GetWindowCalls();
    // Looked at after the run: unlike the file layer's exit walk, these calls stay installed past
    // shut-down.
    EXPECT_TRUE(calls.showMessageBox && calls.focusedWindow && calls.giveFocusBack && calls.requestRefresh &&
                calls.updateWindow && calls.setMainWindowBusy);
}

TEST_F(MainRoutineTest, TheCloseBoxEndsTheMessageLoopLikeExit)
{
    steps.beforeMessageLoop = [](MainFrame& frame) { frame.Close(); };
    EXPECT_EQ(MainRoutine(*app, table, steps), 0);
    // Both writes show that the close went through the regular shut-down and not just out of the
    // loop.
    EXPECT_EQ(written.size(), 2u);
}

TEST_F(MainRoutineTest, DamagedResourcesEndTheRunAtOnceAndWriteNothing)
{
    win::UnregisterResourceModule(kw6_rc_frame);
    bool commandLine = false;
    steps.processCommandLine = [&commandLine](int, char**) { commandLine = true; };
    const int16_t result = MainRoutine(*app, table, steps);
    // Put back before the first assertion, since a failing ASSERT would leave the test and the
    // tests after it would run without the frame's resources. That is why the result is kept in a
    // variable.
    win::RegisterResourceModule(kw6_rc_frame);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "KW6: Damaged or Invalid Resource Data!");
    // The box has no owner, as the run ends before a frame exists.
    EXPECT_EQ(owners[0], 0);
    EXPECT_FALSE(commandLine);
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(read.empty());
    // Only the heaps were made, and they are gone again.
    for (const StartupTable::Entry& entry : table.Entries())
        EXPECT_FALSE(entry.made) << entry.name;
    EXPECT_EQ(UndoManager::Instance(), nullptr);
    EXPECT_EQ(ResourceTable::Global(), nullptr);
    EXPECT_EQ(MainFrame::Current(), nullptr);
}

}  // namespace
