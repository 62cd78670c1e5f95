// The main routine in a scratch working directory with the command line, the response file
// kw6.cfg and the start-up settings file kw6.ini: a calendar library named on the command line
// is its library's file before the library is read, a project named there is opened once the
// frame is up and the settings are read, kw6.cfg comes back with its eight lines and kw6.ini
// is read back equal at the next start; a kw6.ini that is not the binary form is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "draw/font_entry.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "files/project_file.h"
#include "files/setup_file_flags.h"
#include "frame/application_objects.h"
#include "frame/command_ids.h"
#include "frame/general_settings_section.h"
#include "frame/main_frame.h"
#include "frame/main_routine.h"
#include "frame/services/frame_services.h"
#include "frame/startup_files.h"
#include "frame/startup_table.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/classlib/app.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_path.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "resource/resource_table.h"
#include "tests/frame/command_line_world.h"
#include "tests/frame/program_run_world.h"

namespace commandlinetest {
namespace {

std::string Yes(bool value) { return value ? "yes" : "no"; }

// The calendar library's kind: its file name from the command line, read through the setup
// flags at the library step of start-up.
class CalendarKind : public CommandLineFileKind, public SetupLibraryKind {
public:
    explicit CalendarKind(std::vector<std::string>& journal) : journal_(journal) {}
    std::string CurrentFileName() const override { return name_; }
    bool SetFileName(const std::string& name) override
    {
        name_ = name;
        journal_.push_back("calendar name " + name);
        return true;
    }
    void Open(const std::string& name, int16_t, win::HWND) override { name_ = name; }
    bool IsReadOnly() const override { return false; }
    void Open() override
    {
        CalendarLibrary* library = RegisteredCalendarLibrary();
        const uint16_t result = library ? ReadCalendarLibrary(name_.c_str(), *library, false) : Result(1);
        journal_.push_back("calendar read " + name_ + ": " + std::to_string(result) + ", night shift " +
                           Yes(library && library->Find("Night Shift")));
    }
    bool Save() override { return true; }

private:
    std::string name_ = "KW6.CAL";
    std::vector<std::string>& journal_;
};

class ProjectKind : public CommandLineFileKind {
public:
    explicit ProjectKind(std::vector<std::string>& journal) : journal_(journal) {}
    std::string CurrentFileName() const override { return ""; }
    bool SetFileName(const std::string&) override { return true; }
    void Open(const std::string& name, int16_t mode, win::HWND owner) override
    {
        const uint16_t result = OpenProjectFile(owner, name.c_str());
        journal_.push_back("project open " + name + " mode " + std::to_string(mode) + ": " + std::to_string(result) +
                           ", frame " + Yes(MainFrame::Current()) + ", date format " +
                           std::to_string(GetGlobalPreferences().dateFormat));
    }

private:
    std::vector<std::string>& journal_;
};

std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartupFilesTest : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        flags.RegisterKind(SetupLibraryBit::Calendars, &calendars);
    }

    // One run of the program with the arguments; inside runs once the frame is up.
    int16_t RunProgram(const std::vector<std::string>& arguments, std::function<void(MainFrame&)> inside,
                       bool journalling = true)
    {
        MainRoutineSteps steps;
        InstallStartupFileSteps(steps);
        steps.beforeMessageLoop = [&inside](MainFrame& frame) {
            inside(frame);
            win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
        };
        if (!journalling)
            return RunMainRoutine(arguments, steps);
        return RunMainRoutine(arguments, steps, [this](StartupTable& table) { RegisterJournallingKinds(table); });
    }

    void RegisterJournallingKinds(StartupTable& table)
    {
        // The journalling kinds and their flags take the places of the program's own once
        // those are made, before the command line is read.
        table.Register(
            startup_slots::CommandLineFileQueue, shutdown_places::BeforeListed, "journalling file kinds",
            [this] {
                GetCommandLineFileKinds().Register(FileKindId::Calendars, &calendars);
                GetCommandLineFileKinds().Register(FileKindId::Project, &projects);
                RegisterSetupFileFlags(&flags);
                return true;
            },
            [] {
                RegisterSetupFileFlags(nullptr);
                GetCommandLineFileKinds().Register(FileKindId::Calendars, nullptr);
                GetCommandLineFileKinds().Register(FileKindId::Project, nullptr);
            });
    }

    std::vector<std::string> journal;
    CalendarKind calendars{journal};
    ProjectKind projects{journal};
    SetupFileFlags flags;
};

TEST_F(StartupFilesTest, NamedFilesTheLibraryListAndTheStartupSettingsCarryOverToTheNextStart)
{
    // The first run makes a calendar library and a project file, and changes the preferences.
    std::string face;
    ASSERT_EQ(RunProgram({},
                         [this, &face](MainFrame&) {
                             CalendarLibrary library;
                             library.Append(std::make_unique<Calendar>("Default"));
                             library.Append(std::make_unique<Calendar>("Night Shift"));
                             EXPECT_EQ(WriteCalendarLibrary(work.In("WORK.CAL").c_str(), library, true), 0);
                             Project project;
                             project.projectName = "Bridge";
                             EXPECT_EQ(
                                 SaveProjectFile(work.In("PLAN.KWP").c_str(), project, *ResourceTable::Global(), true),
                                 0);
                             GetGlobalPreferences().dateFormat = kDateDayMonthYear;
                             GetGlobalPreferences().workPerDay = 450;
                             GetGeneralSettings().openFiles = 80;
                             // A font of the pool the frame made, in another size and style.
                             ASSERT_NE(TheFontPool(), nullptr);
                             ASSERT_TRUE(TheFontPool()->GetDefaultFaceName(face));
                             GetGeneralSettingsFonts()->Take(SettingsFont::Graph, StoredFont{face, 12, true, false});
                         }),
              0);
    // The company preferences are the program's own kind, its default file in the directory.
    const std::string company = work.In("KW6.PRF");
    EXPECT_EQ(ReadHostFile(Home() / "kw6.cfg"), "KW6.CAL\r\n\r\n\r\n\r\n\r\n\r\n" + company + "\r\n\r\n");
    EXPECT_EQ(ReadHostFile(Home() / "kw6.ini").substr(2, 6), "BINARY");
    EXPECT_EQ(journal, (std::vector<std::string>{"calendar read KW6.CAL: 500, night shift no"}));

    // The second names both on the command line.
    journal.clear();
    std::string title;
    ASSERT_EQ(RunProgram({"plan.kwp", "work.cal"},
                         [&title, &face](MainFrame&) {
                             title = OpenProjects()->first ? OpenProjects()->first->projectName.Text() : "none";
                             const FontEntry* graph = GetGeneralSettingsFonts()->Fonts()->GraphFont();
                             ASSERT_NE(graph, nullptr);
                             EXPECT_EQ(graph->face->Name(), face);
                             EXPECT_EQ(graph->points, 12);
                             EXPECT_TRUE(graph->bold);
                             EXPECT_FALSE(graph->italic);
                             EXPECT_EQ(GetGlobalPreferences().workPerDay, 450);
                             EXPECT_EQ(GetGeneralSettings().openFiles, 80);
                         }),
              0);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           // kw6.cfg first, then the real arguments.
                           "calendar name " + work.In("KW6.CAL"),
                           "calendar name " + work.In("WORK.CAL"),
                           "calendar read " + work.In("WORK.CAL") + ": 0, night shift yes",
                           "project open " + work.In("PLAN.KWP") + " mode 0: 0, frame yes, date format 1",
                       }));
    EXPECT_EQ(title, "Bridge");
    EXPECT_TRUE(boxes.empty());

    // The library list kept the calendar library, so the third run reads it unasked.
    EXPECT_EQ(ReadHostFile(Home() / "kw6.cfg"),
              work.In("WORK.CAL") + "\r\n\r\n\r\n\r\n\r\n\r\n" + company + "\r\n\r\n");
    journal.clear();
    ASSERT_EQ(RunProgram({}, [](MainFrame&) { EXPECT_EQ(GetGlobalPreferences().dateFormat, kDateDayMonthYear); }), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"calendar name " + work.In("WORK.CAL"),
                                                 "calendar read " + work.In("WORK.CAL") + ": 0, night shift yes"}));
}

TEST_F(StartupFilesTest, TheProgramsOwnKindsOpenTheProjectAndTheLibraryNamedOnTheCommandLine)
{
    {
        CalendarLibrary library;
        library.Append(std::make_unique<Calendar>("Default"));
        library.Append(std::make_unique<Calendar>("Night Shift"));
        ASSERT_EQ(WriteCalendarLibrary(work.In("WORK.CAL").c_str(), library, true), 0);
    }
    ASSERT_EQ(RunProgram(
                  {},
                  [this](MainFrame&) {
                      Project project;
                      project.projectName = "Bridge";
                      EXPECT_EQ(SaveProjectFile(work.In("PLAN.KWP").c_str(), project, *ResourceTable::Global(), true),
                                0);
                  },
                  false),
              0);
    std::string title;
    std::string lastProject;
    bool nightShift = false;
    ASSERT_EQ(RunProgram(
                  {"plan.kwp", "work.cal"},
                  [&](MainFrame&) {
                      title = OpenProjects()->first ? OpenProjects()->first->projectName.Text() : "none";
                      nightShift = RegisteredCalendarLibrary() && RegisteredCalendarLibrary()->Find("Night Shift");
                      lastProject = GetGeneralSettings().lastProject;
                      // The grids draw in the general settings' fonts, which the settings file keeps.
                      EXPECT_NE(GetSheetGridServices().settingsFonts, nullptr);
                      EXPECT_EQ(GetSheetGridServices().settingsFonts, GetGeneralSettingsFonts()->Fonts());
                  },
                  false),
              0);
    EXPECT_EQ(title, "Bridge");
    EXPECT_TRUE(nightShift) << "the library named on the command line is the one read";
    EXPECT_EQ(lastProject, work.In("PLAN.KWP")) << "the project kind keeps the last project in the settings";
    EXPECT_EQ(ReadHostFile(Home() / "kw6.cfg").substr(0, work.In("WORK.CAL").size()), work.In("WORK.CAL"));
}

TEST_F(StartupFilesTest, AStartupSettingsFileThatIsNotTheBinaryFormKeepsTheDefaultsAndIsLeftAlone)
{
    const std::string text = "[Global Preferences]\r\nDateFormat = 2\r\nOpenFiles = 30\r\n";
    std::filesystem::create_directories(Home());
    std::ofstream(Home() / "kw6.ini", std::ios::binary) << text;
    ASSERT_EQ(RunProgram({},
                         [](MainFrame&) {
                             EXPECT_EQ(GetGlobalPreferences().dateFormat, kDateMonthDayYear);
                             EXPECT_EQ(GetGeneralSettings().openFiles, 100);
                             GetGlobalPreferences().dateFormat = kDateDayMonthYear;
                         }),
              0);
    EXPECT_EQ(ReadHostFile(Home() / "kw6.ini"), text);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("is not a start-up settings file"), std::string::npos) << boxes[0];
}

TEST_F(StartupFilesTest, AStartupSettingsFileOrLibraryListThatCannotBeWrittenAtExitIsTold)
{
    // Folders stand where both files go: neither can be written, and neither folder is touched.
    std::filesystem::create_directories(Home() / "kw6.ini");
    std::filesystem::create_directories(Home() / "kw6.cfg");
    ASSERT_EQ(RunProgram({}, [](MainFrame&) {}, false), 0);
    std::vector<std::string> told;
    for (const std::string& box : boxes)
        if (box.find("Cannot successfully write") != std::string::npos)
            told.push_back(box);
    ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(boxes);
    std::string both = told[0] + told[1];
    std::transform(both.begin(), both.end(), both.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    EXPECT_NE(both.find("KW6.INI"), std::string::npos) << both;
    EXPECT_NE(both.find("KW6.CFG"), std::string::npos) << both;
    EXPECT_TRUE(std::filesystem::is_directory(Home() / "kw6.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(Home() / "kw6.cfg"));
}

TEST_F(StartupFilesTest, AFreshStartExitsWithoutAQuestionAndSavesTheLibrariesBuiltWithTheirDefaults)
{
    // Nothing changed by the user: Exit asks nothing (headless, a question would be cancelled
    // and the program would stay open).
    bool closes = false;
    ASSERT_EQ(RunProgram({}, [&closes](MainFrame& frame) { closes = frame.PrepareToClose(); }, false), 0);
    EXPECT_TRUE(closes) << "the libraries made with their defaults are not asked about";
    EXPECT_TRUE(boxes.empty());
    // The libraries' default files lie in the program's folder (the graphs belong to a view
    // this run does not build).
    for (const char* file : {"KW6.CAL", "KW6.BCH"})
        EXPECT_TRUE(std::filesystem::exists(Home() / file)) << file << " is written under its default name";

    // Started again with those files, nothing counts as changed.
    uint16_t changed = 0xFFFF;
    ASSERT_EQ(RunProgram({}, [&changed](MainFrame&) { changed = RegisteredSetupFileFlags()->Changed(); }, false), 0);
    EXPECT_EQ(changed, 0);
}

TEST_F(StartupFilesTest, ANamedFolderOrFileOfNoKnownKindIsToldAsAMissingProjectIs)
{
    std::filesystem::create_directories(work.dir.Path() / "plans");
    work.dir.Write("notes.txt", "a note");
    ASSERT_EQ(RunProgram({"plans", "notes.txt", "missing.kwp", "  "}, [](MainFrame&) {}, false), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Cannot open \"" + work.In("PLANS") + "\": it is a folder, not a file.",
                         "Cannot open \"" + work.In("NOTES.TXT") +
                             "\": it is not a file of a kind KW6 opens (a project, a table, a library or a "
                             "preference file).",
                         "Cannot find Project file \"" + work.In("MISSING.KWP") + "\".",
                     }));
}

TEST_F(StartupFilesTest, KW6IniNamedOnTheCommandLineIsTheStartupSettingsFileBothWays)
{
    std::filesystem::create_directories(work.dir.Path() / "team");
    ASSERT_EQ(RunProgram({"team\\kw6.ini"}, [](MainFrame&) { GetGlobalPreferences().timeFormat = kTime24Hour; }), 0);
    EXPECT_FALSE(std::filesystem::exists(work.dir.Path() / "kw6.ini"));
    EXPECT_FALSE(std::filesystem::exists(Home() / "kw6.ini"));
    // Names from the command line are upper case, and so is the file made.
    EXPECT_EQ(ReadHostFile(work.dir.Path() / "team" / "KW6.INI").substr(2, 6), "BINARY");
    ASSERT_EQ(
        RunProgram({"team\\KW6.INI"}, [](MainFrame&) { EXPECT_EQ(GetGlobalPreferences().timeFormat, kTime24Hour); }),
        0);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace commandlinetest
