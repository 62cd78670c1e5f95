// The file kinds on real files: names and defaults, opening, merging, saving and resetting the
// setup libraries, the project and the table, preference files, the messages of each failure,
// batch recording, removable media, and writes that fail.
#include "file_kinds_fixture.h"

#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/all_settings.h"
#include "files/document_file_kinds.h"
#include "files/file_password.h"
#include "files/preference_file_kinds.h"
#include "files/settings_file.h"
#include "model/services/model_services.h"
#include "platform/kernel/dos_drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using filestest::FileKindsFixture;

// Drives the file kinds through Open, Save and Reset on files in a temporary folder, and after a
// call checks its result, the message boxes, the changed bits in flags and the file's content.
// FileKindsFixture connects the libraries and services before each test. Tests change a library's
// lines directly, which raises no bit, so they call MarkChanged where one is needed. TakeBoxes
// returns just the boxes since its last call, so a box left unread turns up in a later check.
// Further fixtures keep start-up running or register a settings section. Write limits, mapped
// drives and replaced hooks are undone in the test that sets them.
class FileKindsTest : public FileKindsFixture {};

TEST_F(FileKindsTest, EveryKindHasItsTypeNameDefaultNameAndCloseRule)
{
    // The kinds that may not close are text, MPX and the two preference kinds. The project, table,
    // text and MPX kinds have no default name.
    const struct {
        int16_t id;
        const char* typeName;
        const char* defaultName;
        bool mayClose;
    } kinds[] = {
        {FileKindId::Project, "Project file", "", true},
        {FileKindId::Text, "Text File", "", false},
        {FileKindId::Mpx, "MPX File", "", false},
        {FileKindId::Table, "Table file", "", true},
        {FileKindId::Reports, "Report file", "KW6.RPT", true},
        {FileKindId::Graphs, "Graph file", "KW6.GRF", true},
        {FileKindId::Filters, "Filter file", "KW6.FLT", true},
        {FileKindId::HeadersFooters, "Header/Footer file", "KW6.HF", true},
        {FileKindId::Formulas, "Formula file", "KW6.FRM", true},
        {FileKindId::Calendars, "Calendar file", "KW6.CAL", true},
        {FileKindId::UserPreferences, "Preference file", "KW6.INI", false},
        {FileKindId::CompanyPreferences, "Preference file", "KW6.PRF", false},
        {FileKindId::Batch, "Batch (*.BCH)", "KW6.BCH", true},
    };
    for (const auto& k : kinds) {
        ASSERT_NE(GetFileKind(k.id), nullptr) << k.id;
        EXPECT_EQ(LoadResText(Kind(k.id).TypeNameId()), k.typeName) << k.id;
        EXPECT_EQ(LoadResText(Kind(k.id).DefaultNameId()), k.defaultName) << k.id;
        EXPECT_EQ(Kind(k.id).MayClose(), k.mayClose) << k.id;
    }
    // Count lies one past the valid ids, so it must give null and not some kind.
    EXPECT_EQ(GetFileKind(FileKindId::Count), nullptr);
    // The calendar dialog's message keeps its id; the filters' default name has its own.
    EXPECT_EQ(LoadResText(1717), "The calendar must have a name.");
}

TEST_F(FileKindsTest, LibraryKindsStartInTheProgramsFolderAndPreferenceKindsInTheCurrentDirectory)
{
    String drive;
    String directory;
    ASSERT_TRUE(GetCurrentDriveName(drive));
    ASSERT_TRUE(GetCurrentDirectory(drive, directory));
    std::string here = std::string(drive.Text()) + directory.Text();
    // The root directory already ends in a backslash, so one is added only when it is missing and
    // the expected names get a single separator.
    if (here.back() != '\\')
        here += '\\';
    // The setup libraries are the program's own, wherever it was started; the preference files
    // are the user's.
    String filters;
    String calendars;
    ASSERT_TRUE(ProgramFolderPath("KW6.FLT", filters));
    ASSERT_TRUE(ProgramFolderPath("KW6.CAL", calendars));
    // Guards the test itself: if the program's folder were also the current directory, the checks
    // below could not tell the two apart.
    EXPECT_NE(std::string(filters.Text()), here + "KW6.FLT");
    // A stored name is set before anything is loaded, while CurrentFileName stays empty until a
    // library really has a file.
    EXPECT_EQ(Library(FileKindId::Filters).StoredName(), filters.Text());
    EXPECT_EQ(Library(FileKindId::Calendars).StoredName(), calendars.Text());
    EXPECT_EQ(Kind(FileKindId::UserPreferences).CurrentFileName(), here + "KW6.INI");
    EXPECT_EQ(Kind(FileKindId::CompanyPreferences).CurrentFileName(), here + "KW6.PRF");
    // Nothing is loaded: the flags show the null-file text.
    EXPECT_EQ(Kind(FileKindId::Filters).CurrentFileName(), "");
    // Creating the kinds also ties each one to its bit, and this is the link the flags use to find
    // it.
    EXPECT_EQ(flags.KindOf(SetupLibraryBit::Filters), &Library(FileKindId::Filters));
}

TEST_F(FileKindsTest, AStreamLibrarySavedAsAndOpenedAgainHoldsWhatWasSaved)
{
    // Assigning the lines tells the flags nothing, so the bit is raised by hand and the save has
    // something to clear.
    filters.lines = {"Late Tasks", "Critical"};
    flags.MarkChanged(SetupLibraryBit::Filters);
    const std::string path = Path("PLANT.FLT");
    ASSERT_EQ(Kind(FileKindId::Filters).Save(path.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(Contents("PLANT.FLT"), "LINES 2\nLate Tasks\nCritical\n");
    EXPECT_EQ(flags.Changed(), 0);
    EXPECT_EQ(Kind(FileKindId::Filters).CurrentFileName(), path);
    EXPECT_FALSE(Exists("PLANT.FL$")) << "these libraries keep no backup copy";

    // Content and bit both differ from the saved state here, so the open has to undo both.
    filters.lines = {"Scratch"};
    flags.MarkChanged(SetupLibraryBit::Filters);
    ASSERT_EQ(Kind(FileKindId::Filters).Open(path.c_str(), false, 0), FileKindResult::Done);
    EXPECT_EQ(filters.lines, (std::vector<std::string>{"Late Tasks", "Critical"})) << "a replacing open empties first";
    EXPECT_EQ(flags.Changed(), 0);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(FileKindsTest, APlainSaveWritesTheLoadedFileAndWithoutOneTheStoredName)
{
    // Nothing loaded: the stored name is used, as a Save As.
    Library(FileKindId::Graphs).SetFileName(Path("KW6.GRF").c_str());
    graphs.lines = {"Cost"};
    // The null name leaves the choice of the target to the kind.
    ASSERT_EQ(Kind(FileKindId::Graphs).Save(nullptr, false, 0), FileKindResult::Done);
    EXPECT_EQ(Contents("KW6.GRF"), "LINES 1\nCost\n");
    EXPECT_EQ(Kind(FileKindId::Graphs).CurrentFileName(), Path("KW6.GRF"));

    // Loaded from another file: a plain save writes that one, not the stored name.
    const std::string other = WriteLines("OTHER.GRF", {"Work"});
    ASSERT_EQ(Kind(FileKindId::Graphs).Open(other.c_str(), false, 0), FileKindResult::Done);
    // The added line makes the two files differ, which shows below which of them was written.
    graphs.lines.push_back("Units");
    ASSERT_EQ(Kind(FileKindId::Graphs).Save(nullptr, false, 0), FileKindResult::Done);
    EXPECT_EQ(Contents("OTHER.GRF"), "LINES 2\nWork\nUnits\n");
    // The stored name still points at this file, and the second save must not have reached it.
    EXPECT_EQ(Contents("KW6.GRF"), "LINES 1\nCost\n");
    // There was one open and two saves, so a count of one shows that the saves run neither of
    // these hooks.
    EXPECT_EQ(graphs.beforeOpens, 1);
    EXPECT_EQ(graphs.afterReads, 1);
}

TEST_F(FileKindsTest, WithoutAnyNameASaveIsRefusedAndTheLibraryStaysChanged)
{
    // Three blanks count as no name at all.
    Library(FileKindId::Filters).SetFileName("   ");
    EXPECT_EQ(Kind(FileKindId::Filters).Save(nullptr, false, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"KW6 cannot output to a file that has no filename."}));
    // Nothing was written, so the library has to count as changed after the refusal.
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters);
    // The empty name is refused by the project kind too, even when it is passed in and not stored.
    EXPECT_EQ(Kind(FileKindId::Project).Save("", true, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_F(FileKindsTest, AMissingDefaultFileIsNoErrorTheLibraryJustCountsAsChanged)
{
    // The default name is KW6.FLT. Written here in small letters it still counts as the default,
    // so the comparison ignores case.
    Library(FileKindId::Filters).SetFileName(Path("kw6.flt").c_str());
    EXPECT_EQ(Kind(FileKindId::Filters).Open(nullptr, false, 0), FileKindResult::NotDone);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters);
    // Read was never called, and the built-in lines are still there for the user to work with.
    EXPECT_EQ(filters.reads, 0);
    EXPECT_EQ(filters.lines, (std::vector<std::string>{"All Tasks", "All Resources"}));

    // Another missing name is an error.
    Library(FileKindId::Filters).SetFileName(Path("GONE.FLT").c_str());
    // The result is the same NotDone as for the missing default file, so only the message box
    // tells the two cases apart.
    EXPECT_EQ(Kind(FileKindId::Filters).Open(nullptr, false, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Cannot find Filter file \"" + Path("GONE.FLT") + "\"."}));
}

TEST_F(FileKindsTest, ALibraryNotBuiltInThisRunIsNeitherReadNorCountedAsChanged)
{
    // The fixture connects a graph library, so it has to be taken away again to get a kind with
    // nothing behind it.
    GetFileKindServices().reports = nullptr;
    GetFileKindServices().graphs = nullptr;
    flags.LoadFiles(SetupLibraryBit::Reports | SetupLibraryBit::Graphs);
    EXPECT_EQ(flags.Changed(), 0);
    EXPECT_TRUE(TakeBoxes().empty());
    // With no bit raised there is nothing to save, and that counts as success.
    EXPECT_TRUE(flags.SaveFlagged(SetupLibraryBit::All));
}

TEST_F(FileKindsTest, AReplacingOpenThatFailsLeavesTheEmptiedLibraryAndSaysSo)
{
    // The count line promises three lines and one follows. LineLibrary then has read 2 lines where
    // it needs 3 + 1 = 4, and its Read returns false.
    const std::string path = temp_.Write("BAD.FLT", "LINES 3\nOnly one\n");
    filters.lines = {"Mine"};
    EXPECT_EQ(Kind(FileKindId::Filters).Open(path.c_str(), false, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Cannot successfully read Filter file \"" + path + "\"."}));
    // The library is emptied before the file is read, so the line "Mine" is lost even though the
    // open fails.
    EXPECT_EQ(filters.empties, 1);
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters);
    EXPECT_EQ(Kind(FileKindId::Filters).CurrentFileName(), "") << "the damaged file does not become the library's";
    // The hook after reading belongs to a successful open and must not run on half a library.
    EXPECT_EQ(filters.afterReads, 0);
}

TEST_F(FileKindsTest, AMergeAddsToTheLibraryKeepsItsFileAndMarksItChanged)
{
    const std::string own = WriteLines("OWN.FLT", {"A"});
    const std::string more = WriteLines("MORE.FLT", {"B", "C"});
    ASSERT_EQ(Kind(FileKindId::Filters).Open(own.c_str(), false, 0), FileKindResult::Done);
    // Passing true merges: the library is not emptied, and Read adds its lines behind the ones
    // already there.
    ASSERT_EQ(Kind(FileKindId::Filters).Open(more.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(filters.lines, (std::vector<std::string>{"A", "B", "C"}));
    // A plain save goes to the loaded file, so the merged lines would be written to OWN.FLT and
    // leave MORE.FLT as it was.
    EXPECT_EQ(Kind(FileKindId::Filters).CurrentFileName(), own);
    // The content now matches neither file, which is why a merge raises the bit where a replacing
    // open clears it.
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters);
}

TEST_F(FileKindsTest, AFormulaFileOpenedToMergeReplacesTheTablesAndClearsTheBit)
{
    const std::string path = WriteLines("COSTS.FRM", {"[Cost] * 2"});
    // Raised first so that the check at the end proves the open clears it, unlike a merge of
    // filters, which sets it.
    flags.MarkChanged(SetupLibraryBit::Formulas);
    ASSERT_EQ(Kind(FileKindId::Formulas).Open(path.c_str(), true, 0), FileKindResult::Done);
    // The old line remains because LineLibrary's Read appends and the kind calls neither Empty nor
    // Reset before it.
    EXPECT_EQ(formulas.lines, (std::vector<std::string>{"formula", "[Cost] * 2"})) << "read in place, never reset";
    EXPECT_EQ(formulas.empties + formulas.resets, 0);
    EXPECT_EQ(formulas.afterReads, 1) << "the tables are attached again";
    EXPECT_EQ(Kind(FileKindId::Formulas).CurrentFileName(), path);
    EXPECT_EQ(flags.Changed(), 0);
}

TEST_F(FileKindsTest, ResettingALibraryBringsBackItsBuiltInContentAndMarksItChanged)
{
    const struct {
        int16_t id;
        filestest::LineLibrary* library;
        // The exact value expected from Changed after the reset, so a kind that raised a second
        // bit would fail.
        uint16_t bit;
    } cases[] = {
        {FileKindId::Filters, &filters, SetupLibraryBit::Filters},
        {FileKindId::Graphs, &graphs, SetupLibraryBit::Graphs},
        {FileKindId::Formulas, &formulas, SetupLibraryBit::Formulas},
        {FileKindId::Batch, &batch, SetupLibraryBit::Batch},
        {FileKindId::Calendars, nullptr, SetupLibraryBit::Calendars},
    };
    for (const auto& c : cases) {
        // Bits add up from one case to the next, so they are cleared to let each case be checked
        // alone.
        flags.ClearChanged(SetupLibraryBit::All);
        // The calendar row has no LineLibrary. For it only the bit is checked here, and its
        // content has a test of its own.
        if (c.library)
            c.library->lines = {"extra"};
        Kind(c.id).Reset();
        if (c.library) {
            // Graphs and the batch have no built-in lines, so for them this expects an empty
            // library.
            EXPECT_EQ(c.library->lines, c.library->builtIn_) << c.id;
        }
        EXPECT_EQ(flags.Changed(), c.bit) << c.id;
    }
}

TEST_F(FileKindsTest, TheBatchKindIgnoresOpensWhileRecordingAndDropsAHalfReadBatch)
{
    const std::string good = WriteLines("RUN.BCH", {"cmd 1", "cmd 2"});
    // Promises two commands and holds one. Read returns false but leaves "cmd 1" in the library,
    // so the kind has to empty it.
    const std::string bad = temp_.Write("BAD.BCH", "LINES 2\ncmd 1\n");
    Recording() = true;
    // Done although nothing is read: during recording the open is passed over and not treated as a
    // failure.
    EXPECT_EQ(Kind(FileKindId::Batch).Open(good.c_str(), false, 0), FileKindResult::Done);
    EXPECT_EQ(batch.reads, 0);
    EXPECT_TRUE(Recorded().empty()) << "batch opens are never recorded";
    Recording() = false;

    // The batch library is empty at this point, so merging gives just the two lines of the file.
    ASSERT_EQ(Kind(FileKindId::Batch).Open(good.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(batch.lines, (std::vector<std::string>{"cmd 1", "cmd 2"}));
    EXPECT_EQ(Kind(FileKindId::Batch).Open(bad.c_str(), false, 0), FileKindResult::NotDone);
    EXPECT_TRUE(batch.lines.empty()) << "nothing of the damaged batch is kept";
    // The failed open takes the content away but not the name, which is still that of the last
    // batch read whole.
    EXPECT_EQ(Kind(FileKindId::Batch).CurrentFileName(), good);
}

TEST_F(FileKindsTest, OpensAreRecordedWithTheirKindNumberModeAndTitle)
{
    Recording() = true;
    // These two names hide the fixture's libraries of the same name; in this test they are paths.
    const std::string filters = WriteLines("F.FLT", {});
    const std::string formulas = WriteLines("F.FRM", {});
    Kind(FileKindId::Filters).Open(filters.c_str(), true, 0);
    Kind(FileKindId::Formulas).Open(formulas.c_str(), true, 0);
    // From here on the files do not exist, and the results are not looked at: an open is recorded
    // even when it cannot succeed.
    Kind(FileKindId::Project).Open(Path("P.KWP").c_str(), true, 0);
    Kind(FileKindId::Table).Open(Path("T.KWT").c_str(), true, 0);
    Kind(FileKindId::UserPreferences).Open(Path("U.INI").c_str(), false, 0);
    Kind(FileKindId::CompanyPreferences).Open(Path("C.PRF").c_str(), false, 0);
    Kind(FileKindId::Text).Open(Path("T.TXT").c_str(), false, 0);
    // Each entry is kind number, mode and title. The first four opens ask for a merge, but only
    // filters and the table record mode 1; formulas and the project record 0. The text open is the
    // seventh and leaves no record.
    const std::vector<std::tuple<int16_t, uint8_t, uint16_t>> expected = {{7, 1, 1608}, {6, 0, 1343}, {0, 0, 1339},
                                                                          {1, 1, 1340}, {2, 0, 1341}, {3, 0, 1341}};
    // Stops the test on a wrong count, since the loop below indexes the recorded list by the
    // length of the expected one.
    ASSERT_EQ(Recorded().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Recorded()[i].kindNumber, std::get<0>(expected[i])) << i;
        EXPECT_EQ(Recorded()[i].mode, std::get<1>(expected[i])) << i;
        EXPECT_EQ(Recorded()[i].titleId, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(Recorded()[0].name, filters);
    Recording() = false;
}

TEST_F(FileKindsTest, EachFailureOfASaveShowsItsOwnMessage)
{
    const std::string readOnly = WriteLines("LOCKED.FLT", {"x"});
    ::chmod(readOnly.c_str(), 0444);
    // The folder does not exist, so the file cannot even be created. That gives the general write
    // message and not the read-only one.
    const std::string missingFolder = Path("NOWHERE/NEW.FLT");
    struct Case {
        const char* what;
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"read-only", readOnly,
         "Filter file \"" + readOnly + "\" is Read-Only.  You must use Save As to save to a different filename."},
        {"a folder that is not there", missingFolder,
         "Cannot successfully write Filter file \"" + missingFolder + "\"."},
    };
    for (const Case& c : cases) {
        // Cleared before each save, so the bit checked below can only come from the failure
        // itself.
        flags.ClearChanged(SetupLibraryBit::All);
        EXPECT_EQ(Kind(FileKindId::Filters).Save(c.name.c_str(), true, 0), FileKindResult::NotDone) << c.what;
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{c.message})) << c.what;
        EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters) << c.what;
    }
    // The refusal must come before anything is written to the file.
    EXPECT_EQ(Contents("LOCKED.FLT"), "LINES 1\nx\n");
    ::chmod(readOnly.c_str(), 0644);
}

TEST_F(FileKindsTest, AnOverwriteDeclinedIsCancelledWithoutAMessage)
{
    const std::string there = WriteLines("THERE.FLT", {"old"});
    // While this hook is in place each box is answered No. The earlier hook is kept and put back
    // before the checks.
    win::MessageBoxHook previous =
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDNO); });
    EXPECT_EQ(Kind(FileKindId::Filters).Save(there.c_str(), true, 0), FileKindResult::NotDone);
    win::SetMessageBoxHook(previous);
    EXPECT_EQ(Contents("THERE.FLT"), "LINES 1\nold\n");
    EXPECT_TRUE(TakeBoxes().empty());
    // Declining is not an error and shows no box, yet the lines are still unsaved and must count
    // as changed.
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters);
}

TEST_F(FileKindsTest, AFailingWriteLeavesEveryLibrarysOldFileIntact)
{
    const struct {
        int16_t id;
        const char* file;
    } cases[] = {
        {FileKindId::Filters, "LIB.FLT"},
        {FileKindId::Graphs, "LIB.GRF"},
        {FileKindId::Formulas, "LIB.FRM"},
        {FileKindId::Batch, "LIB.BCH"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteLines(c.file, {"old 1", "old 2"});
        // The file has to be the loaded one, because the saves below pass no name.
        ASSERT_EQ(Kind(c.id).Open(path.c_str(), false, 0), FileKindResult::Done) << c.file;
        // The file on disk is 20 bytes long, 8 for the count line and 6 for each of the two
        // others. The limits all lie below that, so no save can finish.
        for (uint32_t limit : {0u, 5u, 12u}) {
            flags.ClearChanged(SetupLibraryBit::All);
            win::InjectDosWriteLimit(limit);
            EXPECT_EQ(Kind(c.id).Save(nullptr, false, 0), FileKindResult::NotDone) << c.file << " " << limit;
            // Lifted before the file is read back, and again in each round, so the fault touches
            // nothing but the save.
            win::ClearDosFaults();
            EXPECT_EQ(Contents(c.file), "LINES 2\nold 1\nold 2\n") << c.file << " " << limit;
            EXPECT_EQ(TakeBoxes(),
                      (std::vector<std::string>{"Cannot successfully write " + LoadResText(Kind(c.id).TypeNameId()) +
                                                " \"" + path + "\"."}));
            EXPECT_NE(flags.Changed(), 0) << c.file;
        }
        // A failed save must leave the kind usable: with the limit gone the same call succeeds on
        // the same name.
        EXPECT_EQ(Kind(c.id).Save(nullptr, false, 0), FileKindResult::Done) << "a later save goes through";
    }
}

// ---- Libraries with files of their own ----

class ReportLibrary : public OwnFileLibrary {
public:
    // Opens no file: it notes the name, with " merge" added for a merge, and returns the result
    // set by the test. Names such as A.RPT therefore need not exist.
    Result Read(const char* name, bool merge, bool& fontsReplaced) override
    {
        reads.push_back(std::string(name) + (merge ? " merge" : ""));
        fontsReplaced = replaceFonts;
        return result;
    }
    Result Write(const char* name, bool) override
    {
        writes.push_back(name);
        return result;
    }
    void Reset() override { ++resets; }
    LockedFile& File() override { return file; }

    LockedFile file;
    // Shared by Read and Write. 0 is success, and a test changes it to make the next call fail.
    uint16_t result = 0;
    bool replaceFonts = false;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
    int resets = 0;
};

TEST_F(FileKindsTest, ReportsAndHeadersReadThroughTheirLibrariesAndTellOfReplacedFonts)
{
    ReportLibrary reports;
    ReportLibrary headers;
    // The fixture leaves these two services unset, so the test connects its own libraries before
    // it opens anything.
    GetFileKindServices().reports = &reports;
    GetFileKindServices().headersFooters = &headers;
    reports.replaceFonts = true;
    EXPECT_EQ(Kind(FileKindId::Reports).Open("A.RPT", false, 0), FileKindResult::Done);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Some fonts required by your reports are not currently available "
                                                     "and have been replaced with the closest match."}));
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Reports) << "the replaced fonts are a change";
    EXPECT_EQ(Kind(FileKindId::HeadersFooters).Open("A.HF", true, 0), FileKindResult::Done);
    EXPECT_EQ(headers.reads, (std::vector<std::string>{"A.HF merge"}));
    // The merge adds its bit and leaves the one for reports alone.
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Reports | SetupLibraryBit::HeadersFooters);

    // The kind turns this result into the message that the file may be in use, and the save into
    // NotDone.
    headers.result = 506;
    EXPECT_EQ(Kind(FileKindId::HeadersFooters).Save("B.HF", true, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Header/Footer file \"B.HF\" cannot be accessed.  It may be in "
                                                     "use by another user."}));
    // The reset is passed on to the library, which owns the built-in content of its reports.
    Kind(FileKindId::Reports).Reset();
    EXPECT_EQ(reports.resets, 1);
}

TEST_F(FileKindsTest, AFailingWriteLeavesTheCalendarFileIntact)
{
    const std::string path = Path("SITE.CAL");
    // This first save also makes SITE.CAL the loaded file, which is where the later save without a
    // name goes.
    ASSERT_EQ(Kind(FileKindId::Calendars).Save(path.c_str(), true, 0), FileKindResult::Done);
    const std::string old = Contents("SITE.CAL");
    // The extra calendar makes the library differ from the file, so an unchanged file proves that
    // the failed save left it alone.
    calendars.Append(std::make_unique<Calendar>("Night"));
    win::InjectDosWriteLimit(0);
    EXPECT_EQ(Kind(FileKindId::Calendars).Save(nullptr, false, 0), FileKindResult::NotDone);
    win::ClearDosFaults();
    EXPECT_EQ(Contents("SITE.CAL"), old);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Cannot successfully write Calendar file \"" + path + "\"."}));
    // The first save succeeded and nothing marks the calendars by hand, so the failed save has to
    // raise the bit.
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Calendars);
}

// ---- The calendar library ----

TEST_F(FileKindsTest, ACalendarLibraryOpenedOrMergedReschedulesEveryProjectEvenWhenItFails)
{
    // Static so that the lambda can reach it without a capture. It outlives the test, hence the
    // reset on the next line.
    static int reschedules = 0;
    reschedules = 0;
    GetModelServices().invalidateAndScheduleAllProjects = [] { ++reschedules; };
    calendars.Append(std::make_unique<Calendar>("Night"));
    const std::string path = Path("SITE.CAL");
    ASSERT_EQ(Kind(FileKindId::Calendars).Save(path.c_str(), true, 0), FileKindResult::Done);
    // Added after the save, so it is in the library but not in SITE.CAL and shows whether the open
    // replaces.
    calendars.Append(std::make_unique<Calendar>("Spare"));
    flags.MarkChanged(SetupLibraryBit::Calendars);

    ASSERT_EQ(Kind(FileKindId::Calendars).Open(path.c_str(), false, 0), FileKindResult::Done);
    EXPECT_EQ(reschedules, 1);
    EXPECT_NE(calendars.Find("Night"), nullptr);
    EXPECT_EQ(calendars.Find("Spare"), nullptr) << "a replacing open drops what nothing uses";
    EXPECT_EQ(flags.Changed(), 0);
    EXPECT_EQ(Kind(FileKindId::Calendars).CurrentFileName(), path);

    ASSERT_EQ(Kind(FileKindId::Calendars).Open(path.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(reschedules, 2);
    // The merged file is the very one already loaded, and the library still counts as changed.
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Calendars);

    const std::string bad = temp_.Write("BAD.CAL", "not a calendar library");
    EXPECT_EQ(Kind(FileKindId::Calendars).Open(bad.c_str(), false, 0), FileKindResult::NotDone);
    // Counted even though the open failed: the projects are rescheduled whatever the result, so a
    // caller must not take it as a sign of success.
    EXPECT_EQ(reschedules, 3);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Calendar file \"" + bad + "\" is damaged or is not a file of this kind."}));
    EXPECT_NE(calendars.Find("Night"), nullptr) << "a damaged file changes nothing";
}

TEST_F(FileKindsTest, ResettingTheCalendarsKeepsADefaultCalendar)
{
    calendars.Append(std::make_unique<Calendar>("Unused"));
    Kind(FileKindId::Calendars).Reset();
    EXPECT_EQ(calendars.Find("Unused"), nullptr);
    ASSERT_NE(calendars.DefaultCalendar(), nullptr);
    // The default calendar is also reached through this cell, which has to follow the reset and
    // not point at a calendar that is gone.
    EXPECT_EQ(DefaultCalendarCell(), calendars.DefaultCalendar());
}

// ---- Projects and the table ----

TEST_F(FileKindsTest, TheProjectKindSavesTheActiveProjectAndOpensItAgain)
{
    static std::string lastProject;
    lastProject.clear();
    GetFileKindServices().setLastProject = [](const char* name) { lastProject = name; };
    AddTask("Dig", 480);
    const std::string path = Path("SITE.KWP");
    ASSERT_EQ(Kind(FileKindId::Project).Save(path.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(lastProject, path);
    EXPECT_EQ(Kind(FileKindId::Project).CurrentFileName(), path);
    // The project's file is closed first, so that opening the same path does not meet a file this
    // project still holds.
    project_->file.Close();

    ProjectList* list = OpenProjects();
    lastProject.clear();
    ASSERT_EQ(Kind(FileKindId::Project).Open(path.c_str(), false, 0), FileKindResult::Done);
    // Opening adds a second project beside the fixture's own and does not replace it.
    EXPECT_EQ(list->Count(), 2);
    // Asserted, since the lines after it read the active project and then unlink it.
    ASSERT_NE(list->active, project_);
    EXPECT_STREQ(list->active->firstSheet->taskName.Text(), "Dig");
    EXPECT_EQ(lastProject, path);
    EXPECT_TRUE(TakeBoxes().empty());

    Project* opened = list->active;
    loaded_.push_back(opened);
    // The fixture's project is made the active one again, so the list is left as the test found
    // it.
    list->UnlinkWithoutUndo(opened);
    list->active = project_;
}

TEST_F(FileKindsTest, AProjectThatCannotBeReadIsReportedWithItsTypeNameAndWhy)
{
    namespace fs = std::filesystem;
    // Each row prepares its path in its own way, by writing, creating a folder, taking away rights
    // or doing nothing, and names the message that must follow.
    const struct {
        const char* what;
        void (*make)(const fs::path& path);
        const char* said;  // %s: the type name and the path
    } cases[] = {
        {"missing", [](const fs::path&) {}, "Cannot find %s."},
        {"damaged", [](const fs::path& p) { std::ofstream(p) << "KW60-PRJ but not really"; },
         "%s is damaged or is not a file of this kind."},
        {"cut short",
         [](const fs::path& p) {
             // The signature record, then a project record that breaks off.
             std::ofstream(p, std::ios::binary) << std::string("\x01\x08\x00KW60-PRJ\x00\x02", 13) << "0123456789";
         },
         "%s is damaged or is not a file of this kind."},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "%s is a directory, not a file."},
        {"unreadable",
         [](const fs::path& p) {
             std::ofstream(p) << "anything";
             fs::permissions(p, fs::perms::none);
         },
         "Cannot open %s.  You do not have permission to read it."},
    };
    for (const auto& c : cases) {
        const std::string path = Path(std::string(c.what) + ".KWP");
        c.make(path);
        if (std::string(c.what) == "unreadable" && ::geteuid() == 0)
            continue;  // nothing is unreadable to the superuser
        EXPECT_EQ(Kind(FileKindId::Project).Open(path.c_str(), false, 0), FileKindResult::NotDone) << c.what;
        char said[512];
        // The expected text goes through a format too, with the type name and the quoted path put
        // in for %s.
        FormatMessageText(said, sizeof said, c.said, ("Project file \"" + path + "\"").c_str());
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{said})) << c.what;
        // A failed open must not leave a half-read project in the list, so the count stays at the
        // fixture's one.
        EXPECT_EQ(OpenProjects()->Count(), 1) << c.what;
    }
}

TEST_F(FileKindsTest, TheTableKindSavesOpensAndMayCloseOnlyWithoutAssignments)
{
    const std::string path = Path("CREW.KWT");
    ASSERT_EQ(Kind(FileKindId::Table).Save(path.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(Kind(FileKindId::Table).CurrentFileName(), path);
    EXPECT_TRUE(Kind(FileKindId::Table).MayClose());
    Task* task = AddTask("Pour", 480);
    // One assignment to a resource is enough to forbid closing, because the task would be left
    // without the table it draws on.
    AddBareAssignment(*task, ann);
    EXPECT_FALSE(Kind(FileKindId::Table).MayClose());
    // The assignments go before the table is read again, since they refer to the resources about
    // to be replaced.
    FreeAssignments(*project_);

    table.file.Close();
    ASSERT_EQ(Kind(FileKindId::Table).Open(path.c_str(), false, 0), FileKindResult::Done);
    EXPECT_EQ(table.ResourceCount(), 2);
    Kind(FileKindId::Table).Reset();
    EXPECT_EQ(table.ResourceCount(), 0);
    // The reset lets go of the file as well as the content.
    EXPECT_FALSE(table.file.HoldsOpenFile());
    // The table no longer has any resource, so the fixture's pointers to two of them are cleared
    // to keep them from being used.
    ann = bob = nullptr;
}

TEST_F(FileKindsTest, AFileRetrievedFromRemovableMediaIsWarnedAbout)
{
    // R: and the temporary folder are the same place, so the file written next is also
    // R:\MEDIA.FLT. The true makes the drive count as removable.
    ASSERT_TRUE(win::MapDrive('R', temp_.Path().string(), true));
    WriteLines("MEDIA.FLT", {"x"});
    // Set before the open, because the warning concerns a file that is still held open.
    Stream(FileKindId::Filters).File().SetKeepOpen(true);
    ASSERT_EQ(Kind(FileKindId::Filters).Open("R:\\MEDIA.FLT", false, 0), FileKindResult::Done);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"File \"R:\\MEDIA.FLT\" was retrieved from removable media.  "
                                                     "Do not remove the media until the file has been closed."}));
    ASSERT_EQ(Kind(FileKindId::Filters).Save("R:\\COPY.FLT", true, 0), FileKindResult::Done);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"File \"R:\\COPY.FLT\" was saved to removable media.  "
                                                     "Do not remove the media until the file has been closed."}));
    // The file is closed before its drive is taken away.
    Stream(FileKindId::Filters).File().Close();
    win::UnmapDrive('R');
}

TEST_F(FileKindsTest, ATableRetrievedWithAProjectFromRemovableMediaIsWarnedAbout)
{
    ASSERT_TRUE(win::MapDrive('R', temp_.Path().string(), true));
    AddTask("Dig", 480);
    ASSERT_EQ(SaveTableFile("R:\\CREW.KWT", table, true), 0);
    table.file.Close();
    // The table takes its name on R: before the project is saved, so the project goes with that
    // table when it is opened again.
    table.SetFileName("R:\\CREW.KWT");
    ASSERT_EQ(SaveProjectFile("R:\\SITE.KWP", *project_, table, true), 0);
    project_->file.Close();
    // Another table is current: the project's own is retrieved in its place and kept locked.
    table.SetFileName(Path("OTHER.KWT").c_str());
    table.file.SetKeepOpen(true);
    // Opening a project whose table is not the current one asks what to do, and the script answers
    // Replace.
    script_.merges = {MergeAnswer::Replace};
    // Throws away what the preparation may have shown, so that the list below holds only the boxes
    // of this open.
    TakeBoxes();
    ProjectList* list = OpenProjects();
    ASSERT_EQ(Kind(FileKindId::Project).Open("R:\\SITE.KWP", false, 0), FileKindResult::Done);
    const std::vector<std::string> shown = TakeBoxes();
    // Looks for the one message among all that were shown, as the project file comes from the same
    // drive and may bring boxes of its own.
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        "File \"R:\\CREW.KWT\" was retrieved from removable media.  "
                        "Do not remove the media until the file has been closed."),
              shown.end())
        << testing::PrintToString(shown);
    Project* opened = list->active;
    ASSERT_NE(opened, project_);
    loaded_.push_back(opened);
    list->UnlinkWithoutUndo(opened);
    list->active = project_;
    table.file.Close();
    win::UnmapDrive('R');
}

// ---- Start-up ----

class FileKindsAtStartupTest : public FileKindsFixture {
protected:
    // Has to happen in the constructor: GoogleTest runs it before SetUp, and SetUp reads the flag
    // to decide whether start-up is ended.
    FileKindsAtStartupTest() { duringStartup_ = true; }
};

TEST_F(FileKindsAtStartupTest, ProblemsAreCollectedSilentlyUntilStartupEnds)
{
    const std::string readOnly = WriteLines("SHARED.GRF", {"g"});
    ::chmod(readOnly.c_str(), 0444);
    Library(FileKindId::Graphs).SetFileName(readOnly.c_str());
    // Not the default name, so its absence is a real problem and not the quiet case of a missing
    // KW6.FLT.
    Library(FileKindId::Filters).SetFileName(Path("GONE.FLT").c_str());
    ASSERT_TRUE(win::MapDrive('R', temp_.Path().string(), true));
    WriteLines("MEDIA.FRM", {"f"});
    Library(FileKindId::Formulas).SetFileName("R:\\MEDIA.FRM");
    Stream(FileKindId::Formulas).File().SetKeepOpen(true);

    flags.LoadFiles(SetupLibraryBit::Graphs | SetupLibraryBit::Filters | SetupLibraryBit::Formulas);
    EXPECT_TRUE(TakeBoxes().empty());
    // The formulas were read without trouble. Coming from removable media is kept apart as a
    // notice and is no access problem.
    EXPECT_EQ(flags.AccessProblems(), SetupLibraryBit::Graphs | SetupLibraryBit::Filters);
    // The graphs were read, though their file is read-only. The filters were not, so they alone
    // count as changed.
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters);
    EXPECT_TRUE(flags.RemovableNoticeDue());
    EXPECT_TRUE(Kind(FileKindId::Graphs).CurrentFileName() == readOnly);
    EXPECT_TRUE(flags.IsReadOnly(SetupLibraryBit::Graphs));

    flags.EndStartup(0);
    // One general message stands for the setup files on removable media, and it names none of
    // them.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Some of the setup files were retrieved from removable media.  "
                                                     "Do not remove the media until the files have been closed."}));
    // After start-up a read-only file is told at once.
    ASSERT_EQ(Kind(FileKindId::Graphs).Open(readOnly.c_str(), false, 0), FileKindResult::Done);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"The file \"" + readOnly +
                                                     "\" has been retrieved for Read-Only viewing.  You will not be "
                                                     "able to save the file to the same file name"}));
    Stream(FileKindId::Formulas).File().Close();
    Stream(FileKindId::Graphs).File().Close();
    win::UnmapDrive('R');
    ::chmod(readOnly.c_str(), 0644);
}

// ---- Preference files ----

class PreferenceKindsTest : public FileKindsFixture {
protected:
    void SetUp() override
    {
        FileKindsFixture::SetUp();
        // The first function reads the section and the second writes it. Reading fails when the
        // section or the key is missing and then leaves Week alone; writing adds the section, so
        // it also works on a new file.
        GetSettingsOwners().Register(2500, {[](SettingsFile& file, bool) {
                                                int16_t value = 0;
                                                if (!file.SelectSection(2500) || !file.GetShortNamed("Week", value))
                                                    return false;
                                                Week() = value;
                                                return true;
                                            },
                                            [](SettingsFile& file, bool) {
                                                return file.SelectOrAddSection(2500) &&
                                                       file.PutShortNamed("Week", Week());
                                            }});
    }
    void TearDown() override
    {
        // Removed before the base class takes down the services, in the reverse order of SetUp.
        GetSettingsOwners().Unregister(2500);
        FileKindsFixture::TearDown();
    }
    // One value for the whole run, standing for the program's state. Tests that check it set it
    // first, since it keeps what an earlier test left.
    static int16_t& Week()
    {
        static int16_t week = 0;
        return week;
    }
};

TEST_F(PreferenceKindsTest, PreferencesSavedAndOpenedComeBackAndAWholeSaveIsNoted)
{
    static int noted = 0;
    noted = 0;
    GetFileKindServices().notePreferencesSaved = [] { ++noted; };
    Week() = 3;
    const std::string path = Path("MINE.INI");
    ASSERT_EQ(Kind(FileKindId::UserPreferences).Save(path.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(noted, 1);
    // Cleared so that the 3 checked below can only have come from the file.
    Week() = 0;
    ASSERT_EQ(Kind(FileKindId::UserPreferences).Open(path.c_str(), false, 0), FileKindResult::Done);
    EXPECT_EQ(Week(), 3);

    auto& user = dynamic_cast<PreferenceFileKind&>(Kind(FileKindId::UserPreferences));
    const uint16_t some[] = {2500};
    // Limits the next save to one section. The limit stays until BeforeFileDialog puts it back to
    // all sections.
    user.SetSections(some, 1);
    ASSERT_EQ(user.Save(path.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(noted, 1) << "a save of some sections is not a save of the preferences";
    user.BeforeFileDialog();
    EXPECT_EQ(user.SectionCount(), PreferenceFileKind::kAllSections);
}

TEST_F(PreferenceKindsTest, AFailingWriteLeavesThePreferenceFileIntact)
{
    Week() = 2;
    const std::string path = Path("MINE.INI");
    ASSERT_EQ(Kind(FileKindId::UserPreferences).Save(path.c_str(), true, 0), FileKindResult::Done);
    const std::string old = Contents("MINE.INI");
    // Gives the kind its stored name, which a save without a name needs.
    Kind(FileKindId::UserPreferences).SetFileName(path.c_str());
    // The file holds 2, so a write that got through would be seen as a change.
    Week() = 5;
    win::InjectDosWriteLimit(0);
    EXPECT_EQ(Kind(FileKindId::UserPreferences).Save(nullptr, false, 0), FileKindResult::NotDone);
    win::ClearDosFaults();
    EXPECT_EQ(Contents("MINE.INI"), old);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Cannot successfully write Preference file \"" + path + "\"."}));
}

TEST_F(PreferenceKindsTest, AFileThatBreaksOffIsTakenAsFarAsItIsSoundAndSaidToBeUnread)
{
    const std::string path = temp_.Write("CUT.INI", "[Calendar Bar]\nWeek = 4\n");
    // Differs from the 4 in the file, so the check shows that the value was really read.
    Week() = 1;
    win::InjectDosFault(win::DosFault::Read, 5, 1);
    // NotDone does not mean that nothing happened: what was read before the fault has already been
    // handed to the section's owner.
    EXPECT_EQ(Kind(FileKindId::UserPreferences).Open(path.c_str(), false, 0), FileKindResult::NotDone);
    win::ClearDosFaults();
    EXPECT_EQ(Week(), 4) << "the whole lines before the failure count";
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Cannot successfully read Preference file \"" + path + "\"."}));
    EXPECT_EQ(Contents("CUT.INI"), "[Calendar Bar]\nWeek = 4\n") << "nothing is written back";
}

TEST_F(PreferenceKindsTest, AFileWithoutPreferencesOrOneThatCannotBeReadIsToldApart)
{
    // The file can be read, but its section belongs to no registered owner. That has its own
    // message, which names the file without quotes.
    const std::string empty = temp_.Write("EMPTY.INI", "[Something Else]\nKey = 1\n");
    EXPECT_EQ(Kind(FileKindId::UserPreferences).Open(empty.c_str(), false, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"No Preference categories were found in file " + empty + "."}));
    const std::string missing = Path("MISSING.INI");
    EXPECT_EQ(Kind(FileKindId::UserPreferences).Open(missing.c_str(), false, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Cannot find Preference file \"" + missing + "\"."}));
}

TEST_F(PreferenceKindsTest, TheCompanyKindKeepsItsPasswordHashedWithTheFile)
{
    auto& company = dynamic_cast<PreferenceFileKind&>(Kind(FileKindId::CompanyPreferences));
    ASSERT_NE(company.Password(), nullptr);
    // The user kind has no password at all, so callers have to check the pointer for null.
    EXPECT_EQ(dynamic_cast<PreferenceFileKind&>(Kind(FileKindId::UserPreferences)).Password(), nullptr);
    *company.Password() = "secret";
    const std::string path = Path("ACME.PRF");
    ASSERT_EQ(company.Save(path.c_str(), true, 0), FileKindResult::Done);
    EXPECT_EQ(Contents("ACME.PRF").find("secret"), std::string::npos);
    // Emptied so that the value checked below must come from the file.
    company.Password()->Clear();
    ASSERT_EQ(company.Open(path.c_str(), false, 0), FileKindResult::Done);
    // After the open the field holds the hash and not the word, so it can only be compared through
    // PasswordMatches.
    EXPECT_TRUE(IsPasswordHash(company.Password()->Text()));
    EXPECT_TRUE(PasswordMatches(*company.Password(), "secret"));
}

// ---- Text and MPX ----

TEST_F(FileKindsTest, TextFileNamesArePaddedToSevenCharactersButNeverCut)
{
    // AB has two characters and gets five underscores to reach seven. SEVENAB already has seven,
    // longer names are left whole, and the wildcard is not padded.
    const struct {
        const char* typed;
        const char* adjusted;
    } cases[] = {
        {"C:\\DATA\\AB.TXT", "C:\\DATA\\AB_____.TXT"},
        // A long name keeps its own files: cutting it would write another name's set.
        {"C:\\DATA\\PROJECTS1.TXT", "C:\\DATA\\PROJECTS1.TXT"},
        {"MYPROJECTX.TXT", "MYPROJECTX.TXT"},
        {"C:\\DATA\\SEVENAB.TXT", "C:\\DATA\\SEVENAB.TXT"},
        {"C:\\DATA\\*.TXT", "C:\\DATA\\*.TXT"},
        {"AB.TXT", "AB_____.TXT"},
    };
    for (const auto& c : cases) {
        // AdjustFileName changes the string in place, so it works on a copy of the typed name.
        std::string name = c.typed;
        Kind(FileKindId::Text).AdjustFileName(name);
        EXPECT_EQ(name, c.adjusted) << c.typed;
    }
}

TEST_F(FileKindsTest, TextAndMpxKindsPassTheNameToTheExchange)
{
    static std::vector<std::string> calls;
    calls.clear();
    GetFileKindServices().exchangeText = [](const char* path, bool output) -> Result {
        calls.push_back(std::string(output ? "out " : "in ") + path);
        // Output reports success and input a failure, which lets one function test both outcomes.
        return uint16_t(output ? 0 : 1);
    };
    GetFileKindServices().importMpx = [](const char* path) {
        calls.push_back(std::string("mpx ") + path);
        return true;
    };
    EXPECT_EQ(Kind(FileKindId::Text).Save("A.TXT", true, 0), FileKindResult::Done);
    EXPECT_EQ(Kind(FileKindId::Text).Open("A.TXT", false, 0), FileKindResult::NotDone);
    // A blank name is turned away before the exchange is called, so it adds nothing to the calls.
    EXPECT_EQ(Kind(FileKindId::Text).Open(" ", false, 0), FileKindResult::NotDone);
    EXPECT_EQ(Kind(FileKindId::Mpx).Open("B.MPX", false, 0), FileKindResult::Done);
    // Reports Done without calling anything: the list below has no MPX entry for the save.
    EXPECT_EQ(Kind(FileKindId::Mpx).Save("B.MPX", true, 0), FileKindResult::Done);
    EXPECT_EQ(calls, (std::vector<std::string>{"out A.TXT", "in A.TXT", "mpx B.MPX"}));
    // Two opens above gave NotDone, and neither of them makes the text kind show a message.
    EXPECT_TRUE(TakeBoxes().empty());
}

}  // namespace
