// The command line and its response files: which entries are queued and which become the
// setup libraries' file names, matched by their final extension only; response-file lines
// kept whole; the start-up settings file named on the command line; the queue opened in order;
// and kw6.cfg rewritten with its eight lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "frame/command_line_file_list.h"
#include "frame/library_list.h"
#include "platform/user/message_box.h"
#include "tests/frame/command_line_world.h"

namespace commandlinetest {
namespace {

// Follows names from the command line to the calls made on the file kinds. ProcessCommandLine puts
// projects, tables and preference files in the queue and gives library names straight to their
// registered kinds, which record the calls in a journal. MarkStartupSettingsFile may then claim
// one queued entry before OpenAll opens the rest in order. WriteLibraryList goes the other way,
// writing the kinds' current names to a file that can be read back as a response file. A hook
// collects message box texts, so refusals can be checked without a user.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
    }
    // The hook's lambda holds a pointer to this fixture, so the previous hook must be back before
    // the fixture is destroyed.
    void TearDown() override { win::SetMessageBoxHook(hook_); }

    // Runs the command line "kw6" and the arguments; answers the queue as "kind name" texts.
    std::vector<std::string> Run(const std::vector<std::string>& arguments)
    {
        // The first entry stands for the program's own name. The others point into the caller's
        // strings, which must stay unchanged until ProcessCommandLine returns.
        std::vector<const char*> argv{"kw6"};
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        // Run does not empty the queue first; a test that calls it repeatedly clears the queue
        // itself.
        ProcessCommandLine(int(argv.size()), argv.data(), queue);
        std::vector<std::string> queued;
        for (const CommandLineFile& entry : queue.Entries())
            queued.push_back(std::to_string(entry.kind) + " " + entry.name);
        return queued;
    }

    // Makes a temporary folder the current directory while the fixture lives, so relative names on
    // the command line resolve there.
    WorkingDirectory work;
    RecordingKinds kinds;
    CommandLineFileList queue;
    std::vector<std::string> boxes;

private:
    win::MessageBoxHook hook_;
};

struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> queued;   // names relative to the working directory
    std::vector<std::string> journal;  // the kinds' calls, names relative likewise
};

TEST_F(CommandLineTest, EachEntryActsByItsFinalExtensionOnly)
{
    // Folders that exist are named as the disk names them; the file name is upper case.
    std::filesystem::create_directories(work.dir.Path() / "plans.ini");
    std::filesystem::create_directories(work.dir.Path() / "other");
    // 296 letters and the extension make 300 characters, more than the 255 a recording kind
    // accepts by default, to show that a queued name is not cut.
    const std::string longName = std::string(296, 'L') + ".KWP";
    // The lines end in CR LF, LF alone or CR alone; blank lines, outer blanks and the tab are
    // dropped. An @ inside the file is part of a name, not a nested response file. Reading stops
    // at the 0x1A character, so after.kwp is not queued. The literal is split there because the a
    // of "after" would otherwise be read as another hex digit.
    work.dir.Write("list.txt", "plan.kwp\r\n\r\n  weekly.flt\t\r\n@inner.kwp\n" + std::string(296, 'l') +
                                   ".kwp\rlast.cal\x1a"
                                   "after.kwp\r\n");
    const Case cases[] = {
        {"lower case, no folder", {"plan.kwp"}, {"128 PLAN.KWP"}, {}},
        {"a table and a preference file", {"team.kwt", "mine.ini"}, {"256 TEAM.KWT", "512 MINE.INI"}, {}},
        {"a project in a folder ending .INI", {"plans.ini\\a.kwp"}, {"128 plans.ini\\A.KWP"}, {}},
        {"a project named like a calendar library", {"plan.cal.kwp"}, {"128 PLAN.CAL.KWP"}, {}},
        {"a calendar library named like a project", {"plan.kwp.cal"}, {}, {"calendars name PLAN.KWP.CAL"}},
        {"every library kind",
         {"a.rpt", "b.grf", "c.flt", "d.hf", "e.frm", "f.prf", "g.bch"},
         {},
         {"reports name A.RPT", "graphs name B.GRF", "filters name C.FLT", "headers name D.HF", "formulas name E.FRM",
          "company name F.PRF", "batch name G.BCH"}},
        {"names of no kind, and blanks", {"notes.txt", "kwp", "  ", "plan.kwpx"}, {}, {}},
        {"KW6.INI in another folder", {"other\\kw6.ini"}, {"512 other\\KW6.INI"}, {}},
        {"an @ response file",
         {"@list.txt"},
         {"128 PLAN.KWP", "128 @INNER.KWP", "128 " + longName},
         {"filters name WEEKLY.FLT", "calendars name LAST.CAL"}},
        {"a response file that is not there", {"@missing.txt", "x.kwp"}, {"128 X.KWP"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The queue and the journal are shared by the cases, so both are emptied before the next
        // one runs.
        queue.Clear();
        kinds.journal.clear();
        std::vector<std::string> queued;
        // Splits off a three-digit kind number and its blank: "128 PLAN.KWP" keeps "128 " and gets
        // the working directory put before PLAN.KWP.
        for (const std::string& name : c.queued)
            queued.push_back(name.substr(0, 4) + work.In(name.substr(4)));
        std::vector<std::string> journal;
        for (const std::string& call : c.journal) {
            // The file name starts after the last blank, so the names in the table must not
            // contain one.
            const std::size_t cut = call.rfind(' ') + 1;
            journal.push_back(call.substr(0, cut) + work.In(call.substr(cut)));
        }
        EXPECT_EQ(Run(c.arguments), queued);
        EXPECT_EQ(kinds.journal, journal);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CommandLineTest, ANameInAFolderThatIsNotThereIsUsedAsGiven)
{
    // With no such folder on disk, the whole name is turned to upper case and the working
    // directory is not put before it.
    EXPECT_EQ(Run({"nowhere\\plan.kwp"}), (std::vector<std::string>{"128 NOWHERE\\PLAN.KWP"}));
}

TEST_F(CommandLineTest, ANameAKindCannotHoldIsRefusedWithAMessageNeverCut)
{
    kinds.Kind(FileKindId::Calendars).longest = 20;
    // A name already in place shows that the refused one replaces nothing, not even in part.
    kinds.Kind(FileKindId::Calendars).name = "KW6.CAL";
    Run({"a-calendar-library-with-a-long-name.cal"});
    EXPECT_EQ(kinds.Kind(FileKindId::Calendars).name, "KW6.CAL");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "The file name \"" + work.In("A-CALENDAR-LIBRARY-WITH-A-LONG-NAME.CAL") + "\" is too long to be used.");
}

TEST_F(CommandLineTest, KW6IniInAnyFolderBecomesTheStartupSettingsFileAndIsNotOpened)
{
    std::filesystem::create_directories(work.dir.Path() / "other");
    Run({"mine.ini", "other\\Kw6.Ini", "plan.kwp", "team.kwt"});
    std::string startup = "C:\\default\\kw6.ini";
    // Must run before OpenAll: it copies the entry's name into startup and marks the entry, so
    // that it is not opened as a preference file.
    queue.MarkStartupSettingsFile(startup);
    EXPECT_EQ(startup, work.In("other\\KW6.INI"));
    kinds.Kind(FileKindId::Table).mayClose = false;
    queue.OpenAll(0);
    EXPECT_EQ(kinds.journal, (std::vector<std::string>{
                                 "preferences open " + work.In("MINE.INI") + " mode 0",
                                 "project open " + work.In("PLAN.KWP") + " mode 0",
                                 // A table that may not be closed is merged.
                                 "table open " + work.In("TEAM.KWT") + " mode 1",
                             }));
}

TEST_F(CommandLineTest, WithoutKW6IniTheStartupSettingsPathStays)
{
    // Neither entry matches: one has another file name, and the other ends in .kwp and so is a
    // project.
    Run({"mine.ini", "kw6.ini.kwp"});
    std::string startup = "C:\\default\\kw6.ini";
    queue.MarkStartupSettingsFile(startup);
    EXPECT_EQ(startup, "C:\\default\\kw6.ini");
    EXPECT_FALSE(queue.Entries()[0].startupSettings);
}

std::string ReadHostFile(const std::string& path)
{
    // Binary mode keeps the CR LF pairs, so the contents are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(CommandLineTest, TheLibraryListHoldsExactlyEightLinesWhateverTheFileHeld)
{
    // The old file has ten lines, more than the list needs, so leftovers of it would show in the
    // comparison.
    const std::string cfg =
        work.dir.Write("kw6.cfg", "my own notes\r\nplan.kwp\r\n@more\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    // The folder does not exist, so reading the list back uses the names as they stand.
    kinds.Kind(FileKindId::Calendars).name = "C:\\NO-SUCH-KW6\\WORK.CAL";
    kinds.Kind(FileKindId::Filters).name = "C:\\NO-SUCH-KW6\\WORK.FLT";
    kinds.Kind(FileKindId::Batch).name = "C:\\NO-SUCH-KW6\\NIGHT.BCH";
    // A name that would break the list into two lines is left out.
    kinds.Kind(FileKindId::Graphs).name = "BAD\r\nNAME.GRF";
    // A kind with nothing registered still keeps its line, which is left blank.
    GetCommandLineFileKinds().Register(FileKindId::Formulas, nullptr);
    std::string dos;
    ASSERT_EQ(win::HostPathToDosPath(cfg, dos), 0);
    ASSERT_TRUE(WriteLibraryList(dos));
    EXPECT_EQ(
        ReadHostFile(cfg),
        "C:\\NO-SUCH-KW6\\WORK.CAL\r\n\r\n\r\nC:\\NO-SUCH-KW6\\WORK.FLT\r\n\r\n\r\n\r\nC:\\NO-SUCH-KW6\\NIGHT.BCH\r\n");

    // Read back at the next start, the list gives the same names.
    for (int16_t i = 0; i < kFileKindIdCount; ++i)
        kinds.Kind(i).name.clear();
    kinds.journal.clear();
    // The written file is read as a response file, where its blank lines give no calls.
    Run({"@" + dos});
    EXPECT_EQ(kinds.journal, (std::vector<std::string>{"calendars name C:\\NO-SUCH-KW6\\WORK.CAL",
                                                       "filters name C:\\NO-SUCH-KW6\\WORK.FLT",
                                                       "batch name C:\\NO-SUCH-KW6\\NIGHT.BCH"}));
}

TEST_F(CommandLineTest, ALibraryListThatCannotBeWrittenLeavesTheOldFileAndTellsNothing)
{
    const std::string cfg = work.dir.Write("kw6.cfg", "old\r\n");
    // Without write permission the list cannot be replaced; the failure shows in the return value
    // alone, with no message box.
    std::filesystem::permissions(cfg, std::filesystem::perms::owner_read);
    std::string dos;
    ASSERT_EQ(win::HostPathToDosPath(cfg, dos), 0);
    EXPECT_FALSE(WriteLibraryList(dos));
    EXPECT_EQ(ReadHostFile(cfg), "old\r\n");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace commandlinetest
