// Where the program keeps its settings and setup libraries: in its own folder (KW6_HOME),
// wherever it is started. A run writes nothing into the folder it was started from, a library
// changed in one run is the library of a run started elsewhere, and what earlier runs left in
// the working directory is taken over into the program's folder once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/drive_helpers.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/command_ids.h"
#include "frame/general_settings_section.h"
#include "frame/main_frame.h"
#include "frame/startup_files.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/module_path.h"
#include "platform/user/user.h"
#include "tests/frame/program_run_world.h"

namespace commandlinetest {
namespace {

// Three days in a row, so that at least one is a working day the holiday changes.
constexpr int32_t kHolidayFirst = 46000;
constexpr int32_t kHolidayLast = 46002;

std::set<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string HostBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ExceptionDayList DefaultCalendarExceptions()
{
    const CalendarLibrary* library = RegisteredCalendarLibrary();
    const Calendar* calendar = library ? library->DefaultCalendar() : nullptr;
    return calendar ? calendar->ExceptionDays() : ExceptionDayList();
}

class ProgramFolderTest : public ProgramRunTest {
protected:
    // One run of the program; inside runs once the frame is up. A run closes without the
    // question whether to save changed libraries, as one with no one at the screen does.
    int16_t RunProgram(const std::function<void()>& inside)
    {
        MainRoutineSteps steps;
        InstallStartupFileSteps(steps);
        steps.beforeMessageLoop = [&inside](MainFrame& frame) {
            inside();
            GetFilesServices().exitWalk = FilesServices{}.exitWalk;
            GetFilesServices().saveChangedSetupFiles = FilesServices{}.saveChangedSetupFiles;
            win::PostMessage(frame.Handle(), win::WM_COMMAND, menu_items::Exit, 0);
        };
        return RunMainRoutine({}, steps);
    }

    // The holiday in the default calendar, and the calendar library saved where it lives.
    static void SetHolidayAndSaveTheLibrary()
    {
        CalendarLibrary* library = RegisteredCalendarLibrary();
        ASSERT_NE(library, nullptr);
        ASSERT_NE(library->DefaultCalendar(), nullptr);
        library->DefaultCalendar()->SetDaysNonWorking(kHolidayFirst, kHolidayLast);
        ASSERT_FALSE(library->DefaultCalendar()->ExceptionDays().empty());
        SetupFileFlags* flags = RegisteredSetupFileFlags();
        ASSERT_NE(flags, nullptr);
        flags->MarkChanged(SetupLibraryBit::Calendars);
        EXPECT_TRUE(flags->SaveFlagged(SetupLibraryBit::Calendars));
    }

    // The program's folder somewhere else than the working directory's "home".
    static void UseProgramFolder(const std::filesystem::path& folder)
    {
        ::setenv("KW6_HOME", folder.c_str(), 1);
        win::ResetProgramDirectory();
    }

    // Makes a folder below the working directory the current directory.
    static void StartIn(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        std::string dos;
        ASSERT_EQ(win::HostPathToDosPath(folder.string(), dos), 0);
        ASSERT_EQ(win::DosChangeDirectory(dos.c_str()), 0);
    }
};

TEST_F(ProgramFolderTest, ARunWritesNothingWhereItStartedAndItsLibraryGoesWhereverItStarts)
{
    ExceptionDayList holiday;
    ASSERT_EQ(RunProgram([&holiday] {
                  SetHolidayAndSaveTheLibrary();
                  holiday = DefaultCalendarExceptions();
              }),
              0);
    EXPECT_EQ(NamesIn(work.dir.Path()), std::set<std::string>{"home"}) << "nothing lands where the run started";
    const std::set<std::string> kept = NamesIn(Home());
    for (const char* name : {"kw6.ini", "kw6.cfg", "KW6.CAL"})
        EXPECT_EQ(kept.count(name), 1u) << name;

    // A run started in another folder schedules on the same library.
    StartIn(work.dir.Path() / "elsewhere");
    ExceptionDayList found;
    ASSERT_EQ(RunProgram([&found] { found = DefaultCalendarExceptions(); }), 0);
    EXPECT_FALSE(found.empty());
    EXPECT_EQ(found, holiday);
    EXPECT_TRUE(NamesIn(work.dir.Path() / "elsewhere").empty());
}

TEST_F(ProgramFolderTest, FilesOnlyInTheWorkingDirectoryAreTakenOverOnce)
{
    // An earlier run kept everything in the folder it was started from.
    UseProgramFolder(work.dir.Path());
    ExceptionDayList holiday;
    ASSERT_EQ(RunProgram([&holiday] {
                  SetHolidayAndSaveTheLibrary();
                  holiday = DefaultCalendarExceptions();
                  GetGlobalPreferences().workPerDay = 450;
              }),
              0);
    std::vector<std::string> before;
    for (const char* name : {"kw6.ini", "kw6.cfg", "KW6.CAL"})
        before.push_back(HostBytes(work.dir.Path() / name));
    ASSERT_FALSE(before[2].empty());
    String earlierLibrary;
    ASSERT_TRUE(WorkingDirectoryPath("KW6.CAL", earlierLibrary));
    ASSERT_EQ(before[1].rfind(std::string(earlierLibrary.Text()) + "\r\n", 0), 0u) << before[1];

    // This run keeps them in its own folder: it reads the earlier ones there.
    UseProgramFolder(Home());
    ExceptionDayList found;
    int32_t workPerDay = 0;
    ASSERT_EQ(RunProgram([&] {
                  found = DefaultCalendarExceptions();
                  workPerDay = GetGlobalPreferences().workPerDay;
              }),
              0);
    EXPECT_EQ(found, holiday);
    EXPECT_EQ(workPerDay, 450);
    EXPECT_EQ(HostBytes(Home() / "KW6.CAL"), before[2]);
    // The list names the library's new place.
    String ownLibrary;
    ASSERT_TRUE(ProgramFolderPath("KW6.CAL", ownLibrary));
    EXPECT_EQ(HostBytes(Home() / "kw6.cfg").rfind(std::string(ownLibrary.Text()) + "\r\n", 0), 0u)
        << HostBytes(Home() / "kw6.cfg");
    // The earlier files are left as they were.
    const char* names[] = {"kw6.ini", "kw6.cfg", "KW6.CAL"};
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(HostBytes(work.dir.Path() / names[i]), before[i]) << names[i];

    // Once taken over, the program folder's files are the ones read: a change to an earlier
    // file is not taken again.
    std::ofstream(work.dir.Path() / "KW6.CAL", std::ios::binary | std::ios::trunc) << "not a library";
    ASSERT_EQ(RunProgram([&found] { found = DefaultCalendarExceptions(); }), 0);
    EXPECT_EQ(found, holiday);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace commandlinetest
