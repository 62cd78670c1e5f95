// The report and header/footer files on disk: files written byte by byte from the format's
// tables and read, libraries saved and read back, merging, names at their field's limit,
// replaced fonts, and damaged files that leave the library and the file as they were.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/locked_file.h"
#include "library_fixture.h"
#include "platform/kernel/dos_files.h"
#include "platform/user/message_box.h"
#include "report/report_library_file.h"
#include "report/report_page_layout.h"
#include "report/report_time_scale.h"
#include "support/other_process.h"

namespace {

using namespace librarytest;

// The bytes of a file, put together field by field as the format's tables give them.
class FileBytes {
public:
    FileBytes& Word(uint16_t value) { return Put(value, 2); }
    FileBytes& Long(uint32_t value) { return Put(value, 4); }
    FileBytes& Byte(uint8_t value) { return Put(value, 1); }
    // A tag takes two bytes, the character and a zero. The cast to uint8_t comes first so that a
    // character above 127 is not sign-extended into the high byte.
    FileBytes& Tag(char tag) { return Word(uint16_t(uint8_t(tag))); }
    FileBytes& Text(const std::string& text)
    {
        // The length leaves out the closing zero that follows the text: "Hi" is 02 00 48 69 00,
        // and an empty text is three zero bytes.
        Word(uint16_t(text.size()));
        bytes_ += text;
        bytes_ += '\0';
        return *this;
    }
    FileBytes& Zeros(int count)
    {
        bytes_.append(size_t(count), '\0');
        return *this;
    }
    // A Report block of one line of one text cell.
    FileBytes& Tree(const std::string& cellText, const std::string& face = "Courier New", uint16_t rowKind = 1)
    {
        // The report record bit; the first test expects it back as RecordKind::Report from the
        // root's mask.
        const uint32_t mask = 0x2;
        Tag('B').Long(mask);
        Zeros(4).Word(1).Zeros(12).Word(2).Byte(0).Byte(0);  // bold on, centred: the 22-byte block record
        Tag('L').Word(rowKind);                              // what a row in the report block is; never read
        // The first word is the line's height, which the first test reads back as 5 through
        // GetHeight20.
        Word(5).Long(25).Zeros(8).Long(0).Zeros(16).Byte(0).Byte(1).Byte(0).Byte(0);      // to offset 38
        Long(0).Long(0).Long(0x2).Long(0x2).Long(0x2).Long(0x2).Long(0).Word(1).Word(1);  // to 70
        Tag('F').Long(0x1).Word(0).Word(0);                                               // a text cell
        Byte(1).Zeros(11).Word(1).Word(1).Word(30).Word(2);  // bold, all assignments, description, 30 wide, centred
        // After the cell's text come the font's face name and its size, 10. The empty text at the
        // end still takes its three bytes.
        Text(cellText).Text(face).Word(10).Byte(0).Byte(0).Text("");
        // Lower-case tags close what the upper-case ones opened, innermost first: cell, line,
        // block.
        return Tag('f').Tag('l').Tag('b');
    }
    // The 20-byte settings and 15-byte time-scale records.
    FileBytes& Settings()
    {
        // Ten one-byte values, the first of them the manual date range, then start 60, finish 120
        // and the units' time scale 3: 10 + 4 + 4 + 2 = 20 bytes.
        Byte(1).Byte(0).Byte(0).Byte(0).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1);
        Long(60).Long(120).Word(3);
        // Three bytes and six words, 3 + 12 = 15. The first byte turns the time scale on; 25 and
        // 15 are the description and period widths, and the last word, 4, is the unit.
        return Byte(1).Byte(0).Byte(1).Word(25).Word(15).Word(22).Word(5).Word(6).Word(4);
    }
    FileBytes& Report(const std::string& name, const std::string& cellText = "Hi")
    {
        // The name comes last, after the tree and settings. The closing 'x' is left to the caller,
        // since it ends the file and not the report; so reports can be chained.
        return Tag('X').Tree(cellText).Settings().Text(name);
    }
    const std::string& Bytes() const { return bytes_; }

private:
    FileBytes& Put(uint32_t value, int count)
    {
        // Low byte first, whatever the byte order of the machine: 0x0102 in two bytes is 02 01.
        for (int i = 0; i < count; ++i)
            bytes_ += char((value >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string bytes_;
};

class ReportLibraryFileTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        previousHook_ =
            win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDYES); });
    }
    void TearDown() override
    {
        // A library may go on holding its file after a load, so the files are closed before the
        // count. This must come before LibraryTest::TearDown, which destroys the libraries reached
        // here.
        reports().File().Close();
        headers().File().Close();
        EXPECT_EQ(win::DosOpenFileCount(), 0) << "a file was left open";
        win::SetMessageBoxHook(previousHook_);
        LibraryTest::TearDown();
    }

    Result Load(const std::string& name, bool merge = false)
    {
        // Cleared for each load, so that a test reads what this load reported and not an earlier
        // one.
        fontsReplaced = false;
        return LoadReportLibrary(reports(), T(name).c_str(), merge, fontsReplaced);
    }

    // Three reports, the middle one active, read from a file the library holds.
    void HoldThreeReports()
    {
        // Beta is first in the file and so becomes active, while the library itself sorts by name.
        // A file order that differs from the name order lets the tests tell the two rules apart.
        temp_.Write("GOOD.RPT",
                    FileBytes().Report("Beta", "b").Report("Alpha", "a").Report("Gamma", "c").Tag('x').Bytes());
        ASSERT_EQ(Load("GOOD.RPT"), 0);
        ASSERT_EQ(Names(reports()), "Alpha|*Beta|Gamma");
    }

    bool fontsReplaced = false;

private:
    win::MessageBoxHook previousHook_;
};

TEST_F(ReportLibraryFileTest, AReportFileWrittenFromTheFormatsTablesIsRead)
{
    // Row kind 17 is put in the file on purpose: the line must still report 1 below.
    temp_.Write("ONE.RPT",
                FileBytes().Tag('X').Tree("Hi", "Courier New", 17).Settings().Text("Weekly").Tag('x').Bytes());
    ASSERT_EQ(Load("ONE.RPT"), 0);
    EXPECT_FALSE(fontsReplaced);
    EXPECT_EQ(Names(reports()), "*Weekly");
    ReportLibraryItem& item = *reports().Active();
    // Loading also makes the active item's tree the current report tree.
    EXPECT_EQ(CurrentReportTree(), item.Tree());
    const ReportBlock& root = *item.Tree()->Root();
    EXPECT_EQ(root.RecordMask(), RecordKind::Report);
    EXPECT_EQ(root.GetBold(), 1);
    EXPECT_EQ(root.GetJustification(), 2);
    ASSERT_EQ(root.ChildCount(), 1u);
    const ReportLine& line = *root.FirstLine();
    EXPECT_EQ(line.GetHeight20(), 5);
    EXPECT_EQ(line.RowKind(), 1);  // from its block, not from the file
    EXPECT_EQ(line.LevelMask(3), RecordKind::Report);
    ASSERT_EQ(line.CellCount(), 1u);
    const ReportCell& cell = *line.Cells()[0];
    EXPECT_EQ(std::string(cell.Text().Text()), "Hi");
    EXPECT_EQ(cell.Bold(), 1);
    EXPECT_EQ(cell.GetWidth(), 30);
    EXPECT_EQ(cell.Justification(), 2);
    // The fixture's pool has Courier New, so the face is found and fontsReplaced stays false.
    ASSERT_NE(cell.Font(), nullptr);
    EXPECT_EQ(cell.Font()->face->Name(), "Courier New");
    const ReportSettings& settings = *item.Settings();
    EXPECT_EQ(settings.ManualDateRange(), 1);
    EXPECT_EQ(settings.ManualStart(), 60);
    EXPECT_EQ(settings.ManualFinish(), 120);
    EXPECT_EQ(settings.UnitsTimeScale(), 3);
    EXPECT_EQ(settings.TimeScale().IsOn(), 1);
    EXPECT_EQ(settings.TimeScale().DescriptionWidth(), 25);
    EXPECT_EQ(settings.TimeScale().PeriodWidth(), 15);
    EXPECT_EQ(settings.TimeScale().Unit(), 4);
    EXPECT_EQ(std::string(reports().File().Name()).empty(), false);
}

TEST_F(ReportLibraryFileTest, AHeaderFooterFileInEitherOrderFillsBothLibraries)
{
    // Footers ('h') stand on both sides of the header ('H'), so the reader must sort items by tag
    // and not by position. These items have no settings records: the name follows the tree
    // directly.
    const std::string bytes = FileBytes()
                                  .Tag('h')
                                  .Tree("f1")
                                  .Text("Foot One")
                                  .Tag('H')
                                  .Tree("h1")
                                  .Text("Head")
                                  .Tag('h')
                                  .Tree("f2")
                                  .Text("Foot Two")
                                  .Tag('x')
                                  .Bytes();
    temp_.Write("KW6.HF", bytes);
    ASSERT_EQ(LoadHeaderFooterLibrary(headers(), footers(), T("KW6.HF").c_str(), false, fontsReplaced), 0);
    EXPECT_EQ(Names(headers()), "*Head");
    // The first footer in the file is the active one, though a header comes between it and the
    // second.
    EXPECT_EQ(Names(footers()), "*Foot One|Foot Two");
    EXPECT_EQ(FirstLineTexts(*footers().Nth(1)), "f2");
    EXPECT_EQ(CurrentPageFooterTree(), footers().Nth(0)->Tree());
    // Saved: the headers first, then the footers, the active ones first.
    footers().SetActive(footers().Nth(1));
    ASSERT_EQ(SaveHeaderFooterLibrary(headers(), footers(), T("OUT.HF").c_str(), true), 0);
    // Foot Two leads the footers because it was just made active, although it stands second in
    // memory.
    const std::string expected = FileBytes()
                                     .Tag('H')
                                     .Tree("h1")
                                     .Text("Head")
                                     .Tag('h')
                                     .Tree("f2")
                                     .Text("Foot Two")
                                     .Tag('h')
                                     .Tree("f1")
                                     .Text("Foot One")
                                     .Tag('x')
                                     .Bytes();
    EXPECT_EQ(temp_.Read("OUT.HF"), expected);
}

TEST_F(ReportLibraryFileTest, ASavedLibraryReadsBackEqualWithTheActiveReportFirst)
{
    HoldThreeReports();
    reports().SetActive(reports().FindByName("Gamma"));
    ASSERT_EQ(SaveReportLibrary(reports(), T("SAVED.RPT").c_str(), true), 0);
    EXPECT_EQ(Names(reports()), "Alpha|Beta|*Gamma");  // the order in memory stays
    const std::string saved = temp_.Read("SAVED.RPT");
    // The active report is written first and the rest follow in library order. The file has no
    // other mark for the active one: reading takes the first as active and sorts by name, which
    // gives back the same state.
    EXPECT_EQ(saved, FileBytes().Report("Gamma", "c").Report("Alpha", "a").Report("Beta", "b").Tag('x').Bytes());
    EXPECT_EQ(std::string(reports().File().Name()), T("SAVED.RPT"));  // a save-as takes the new file

    // Saved again over itself: the old file is kept as the backup.
    ASSERT_EQ(SaveReportLibrary(reports(), T("SAVED.RPT").c_str(), false), 0);
    // The backup's name is the file's own with the last letter of the extension replaced by '$'.
    // It holds the bytes from before this save.
    EXPECT_EQ(temp_.Read("SAVED.RP$"), saved);
    EXPECT_EQ(temp_.ScratchFiles(), 0);

    // Fresh libraries, so that what is checked next can come only from the file.
    DestroyReportLibraries();
    CreateReportLibraries();
    ASSERT_EQ(Load("SAVED.RPT"), 0);
    EXPECT_EQ(Names(reports()), "Alpha|Beta|*Gamma");
    EXPECT_EQ(FirstLineTexts(*reports().Nth(0)), "a");
    ASSERT_EQ(SaveReportLibrary(reports(), T("AGAIN.RPT").c_str(), true), 0);
    // Reading and saving again gives the same bytes, so nothing is lost or added in a round trip.
    EXPECT_EQ(temp_.Read("AGAIN.RPT"), saved);
}

TEST_F(ReportLibraryFileTest, WhatPlacementAddedAndTheSelectionStayOutOfTheFile)
{
    HoldThreeReports();
    ReportPageLayout layout;
    SetCurrentPageLayout(&layout);
    ReportBlock& root = *reports().Active()->Tree()->Root();
    root.ArrangeCells(&layout, kReportBodyKind);
    root.SetSelected(1);
    ASSERT_EQ(SaveReportLibrary(reports(), T("PLACED.RPT").c_str(), true), 0);
    // The layout is a local of this test, so the global pointer to it is taken back before it goes
    // out of scope.
    SetCurrentPageLayout(nullptr);
    // The bytes can be compared whole because GOOD.RPT already has the order a save writes: active
    // Beta first, then Alpha and Gamma by name.
    EXPECT_EQ(temp_.Read("PLACED.RPT"), temp_.Read("GOOD.RPT"));
}

TEST_F(ReportLibraryFileTest, MergingReplacesAnItemOfTheSameNameAndKeepsTheLibrarysFile)
{
    HoldThreeReports();
    // Differs from the file's "Weekly" in case alone: names are matched without regard to case,
    // and the merged item brings its own spelling.
    ReportLibraryItem* upper = Add(reports(), "WEEKLY");
    reports().SetActive(upper);
    temp_.Write("MERGE.RPT", FileBytes().Report("Weekly", "merged").Tag('x').Bytes());
    ASSERT_EQ(Load("MERGE.RPT", true), 0);
    EXPECT_EQ(Names(reports()), "Alpha|Beta|Gamma|*Weekly");
    // The active item is asked for again and the earlier pointer is not used, as the merge has
    // replaced that item. The newcomer takes over being active.
    EXPECT_EQ(FirstLineTexts(*reports().Active()), "merged");
    EXPECT_EQ(CurrentReportTree(), reports().Active()->Tree());
    // A merge leaves the library tied to its own file, where a plain load takes over the file it
    // read.
    EXPECT_EQ(std::string(reports().File().Name()), T("GOOD.RPT"));
}

TEST_F(ReportLibraryFileTest, AFileOfNoItemsKeepsTheActiveItemAlone)
{
    HoldThreeReports();
    temp_.Write("EMPTY.RPT", FileBytes().Tag('x').Bytes());
    ASSERT_EQ(Load("EMPTY.RPT"), 0);
    // A plain load drops Alpha and Gamma even though nothing comes in; the active item stays, so
    // the library is not left without one.
    EXPECT_EQ(Names(reports()), "*Beta");
    EXPECT_EQ(std::string(reports().File().Name()), T("EMPTY.RPT"));
}

TEST_F(ReportLibraryFileTest, AReportNameOfTheWholeFieldLosesItsLastCharacterAndALongerOneIsRefused)
{
    const std::string ninety(90, 'n');
    temp_.Write("NINETY.RPT", FileBytes().Report(ninety).Tag('x').Bytes());
    ASSERT_EQ(Load("NINETY.RPT"), 0);
    EXPECT_EQ(std::string(reports().Active()->Name().Text()), std::string(89, 'n'));
    // A good report stands before the one with 91 characters. The whole file is refused, so "Fine"
    // must not turn up in the library either.
    temp_.Write("LONGER.RPT", FileBytes().Report("Fine").Report(std::string(91, 'n')).Tag('x').Bytes());
    EXPECT_EQ(Load("LONGER.RPT"), 2);
    EXPECT_EQ(Names(reports()), "*" + std::string(89, 'n'));
}

TEST_F(ReportLibraryFileTest, AFontTheMachineLacksIsReplacedAndTold)
{
    temp_.Write("FONTS.RPT", (FileBytes().Tag('X').Tree("x", "Nonesuch Gothic").Settings().Text("R").Tag('x')).Bytes());
    ASSERT_EQ(Load("FONTS.RPT"), 0);
    EXPECT_TRUE(fontsReplaced);
    const ReportCell& cell = *reports().Active()->Tree()->Root()->FirstLine()->Cells()[0];
    // The cell gets another font from the pool in place of the lacking one, not a null pointer.
    ASSERT_NE(cell.Font(), nullptr);
    EXPECT_NE(cell.Font()->face->Name(), "Nonesuch Gothic");
}

TEST_F(ReportLibraryFileTest, ACellWithoutAFontIsSavedWithTheDefaultFont)
{
    // The new item's cell has no font of its own. The save writes the default font's face, which
    // the pool has, so reading it back does not count as a replacement.
    reports().SetActive(Add(reports(), "Plain"));
    ASSERT_EQ(SaveReportLibrary(reports(), T("DEFAULT.RPT").c_str(), true), 0);
    DestroyReportLibraries();
    CreateReportLibraries();
    ASSERT_EQ(Load("DEFAULT.RPT"), 0);
    EXPECT_FALSE(fontsReplaced);
    const ReportCell& cell = *reports().Active()->Tree()->Root()->FirstLine()->Cells()[0];
    EXPECT_EQ(cell.Font(), TheFontPool()->GetDefaultFont());
}

// ---- Damaged files ----

class DamagedFileTest : public ReportLibraryFileTest {
protected:
    // Reads the damaged bytes over the three reports: the result must be an error, and the
    // library, its active item, its file and the file on disk as they were.
    void ExpectRefusedUnchanged(const std::string& bytes, uint16_t expected, const std::string& what)
    {
        SCOPED_TRACE(what);
        const std::string before = Names(reports());
        // The pointer is kept, not just the name, so that an equal copy put in the item's place
        // would be noticed.
        const ReportLibraryItem* active = reports().Active();
        temp_.Write("BAD.RPT", bytes);
        // Both ways of loading are tried on the same bytes, and the state is checked after each,
        // so the second starts from the same library.
        for (bool merge : {false, true}) {
            const Result result = Load("BAD.RPT", merge);
            // An expected code of 0 stands for any error at all; another value must match exactly.
            if (expected != 0)
                EXPECT_EQ(result.code(), expected) << merge;
            else
                EXPECT_NE(result.code(), 0) << merge;
            EXPECT_EQ(Names(reports()), before) << merge;
            EXPECT_EQ(reports().Active(), active) << merge;
            EXPECT_EQ(CurrentReportTree(), active->Tree()) << merge;
            EXPECT_EQ(std::string(reports().File().Name()), T("GOOD.RPT")) << merge;
        }
        EXPECT_EQ(temp_.Read("BAD.RPT"), bytes);
    }
};

TEST_F(DamagedFileTest, AFileCutAtAnyByteLeavesTheLibraryAndTheHeldFileAsTheyWere)
{
    HoldThreeReports();
    const std::string good = FileBytes().Report("Delta").Report("Omega").Tag('x').Bytes();
    // Cut 0 is an empty file, which is refused, unlike one that holds just the closing tag. The
    // last cut takes off only the zero byte of that tag.
    for (size_t cut = 0; cut < good.size(); ++cut)
        ExpectRefusedUnchanged(good.substr(0, cut), 1, "cut at " + std::to_string(cut));
    // The next save still writes the whole library over the good file.
    ASSERT_EQ(SaveReportLibrary(reports(), T("GOOD.RPT").c_str(), false), 0);
    EXPECT_EQ(temp_.Read("GOOD.RPT"),
              FileBytes().Report("Beta", "b").Report("Alpha", "a").Report("Gamma", "c").Tag('x').Bytes());
}

TEST_F(DamagedFileTest, AFirstTagOfABlockAndUnknownTagsAreBadRecords)
{
    HoldThreeReports();
    ExpectRefusedUnchanged(FileBytes().Tree("x").Tag('x').Bytes(), 1, "first tag B");
    // Report A is complete and read before the unknown tag is met, yet it must not stay in the
    // library.
    ExpectRefusedUnchanged(FileBytes().Report("A").Tag('Q').Bytes(), 1, "unknown item tag");
    ExpectRefusedUnchanged(FileBytes().Tag('H').Tree("h").Text("Head").Tag('x').Bytes(), 1,
                           "a header in a report file");
}

TEST_F(DamagedFileTest, TenThousandNestedBlocksAreRefusedWithoutExhaustingTheStack)
{
    HoldThreeReports();
    FileBytes deep;
    deep.Tag('X');
    // 28 bytes a block, 2 + 4 + 22, and none is closed. This file also ends early, so the limit
    // itself is shown by the whole files below.
    for (int i = 0; i < 10000; ++i)
        deep.Tag('B').Long(0x2).Zeros(22);
    ExpectRefusedUnchanged(deep.Bytes(), 1, "10,000 nested blocks");
    // Whole files: as deep as a file may go reads, one block deeper is refused.
    const auto nested = [](int depth) {
        FileBytes bytes;
        bytes.Tag('X');
        for (int i = 0; i < depth; ++i)
            bytes.Tag('B').Long(0x2).Zeros(22);
        for (int i = 0; i < depth; ++i)
            bytes.Tag('b');
        return bytes.Settings().Text("Deep").Tag('x').Bytes();
    };
    ExpectRefusedUnchanged(nested(kMaxBlockDepth + 1), 1, "one block too deep");
    temp_.Write("DEEP.RPT", nested(kMaxBlockDepth));
    // Merged, so that the report is added beside the three already held and is looked up by name.
    EXPECT_EQ(Load("DEEP.RPT", true), 0);
    EXPECT_NE(reports().FindByName("Deep"), nullptr);
}

TEST_F(DamagedFileTest, RandomBytesNeverChangeTheLibraryWhenRefused)
{
    HoldThreeReports();
    // A fixed seed makes the same files on each run, so a failing round can be repeated by its
    // number.
    std::mt19937 random(82);
    const std::string good = FileBytes().Report("Delta").Tag('x').Bytes();
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        // One to four bytes are overwritten. A byte may get its old value or fall where the reader
        // accepts it, so a load may also succeed; the library is compared only after a refusal.
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            bytes[random() % bytes.size()] = char(random());
        temp_.Write("RANDOM.RPT", bytes);
        // Taken anew each round, since an accepted file may have changed the library in an earlier
        // one.
        const std::string before = Names(reports());
        const ReportLibraryItem* active = reports().Active();
        if (Load("RANDOM.RPT", true) != 0) {
            EXPECT_EQ(Names(reports()), before) << round;
            EXPECT_EQ(reports().Active(), active) << round;
        }
        EXPECT_EQ(temp_.Read("RANDOM.RPT"), bytes);
    }
}

TEST_F(DamagedFileTest, ADamagedHeaderFooterFileChangesNeitherLibrary)
{
    headers().SetActive(Add(headers(), "H"));
    footers().SetActive(Add(footers(), "F"));
    const std::string good =
        FileBytes().Tag('H').Tree("h").Text("New").Tag('h').Tree("f").Text("Newer").Tag('x').Bytes();
    // Many of the cuts fall after the header is complete and inside the footer. Neither library
    // may change then, so the header must not be put in before the footer has been read.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        temp_.Write("BAD.HF", good.substr(0, cut));
        EXPECT_NE(LoadHeaderFooterLibrary(headers(), footers(), T("BAD.HF").c_str(), false, fontsReplaced).code(), 0);
        EXPECT_EQ(Names(headers()), "*H") << cut;
        EXPECT_EQ(Names(footers()), "*F") << cut;
    }
}

// ---- The held file ----

TEST_F(ReportLibraryFileTest, AFileAnotherProgramHoldsIsOpenedReadOnlyAndNotSavedOver)
{
    temp_.Write("SHARED.RPT", FileBytes().Report("Shared").Tag('x').Bytes());
    testsupport::OtherProcess other([&] {
        // The other process uses a library of its own, so that its hold on the file is apart from
        // this test's libraries.
        auto* held = new ReportLibrary(kReportBodyKind);  // kept until the child ends
        // Set before the load, so that the file stays open when the load is done and the hold
        // lasts.
        held->File().SetKeepOpen(true);
        bool replaced = false;
        return LoadReportLibrary(*held, T("SHARED.RPT").c_str(), false, replaced) == 0 && held->File().HoldsOpenFile();
    });
    // The load below proves something only once the other process has the file.
    ASSERT_TRUE(other.Holding());
    ASSERT_EQ(Load("SHARED.RPT"), 0);
    EXPECT_TRUE(reports().File().IsReadOnly());
    EXPECT_EQ(Names(reports()), "*Shared");
    // The file could be read, but a save to the same name is turned down with ReadOnly.
    EXPECT_EQ(SaveReportLibrary(reports(), T("SHARED.RPT").c_str(), false), LockedFileResult::ReadOnly);
}

TEST_F(ReportLibraryFileTest, ALibraryWithoutItemsIsNotSavedAndAMissingFileIsNotRead)
{
    EXPECT_EQ(SaveReportLibrary(reports(), T("NONE.RPT").c_str(), true), 2);
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "NONE.RPT"));
    headers().SetActive(Add(headers(), "H"));
    // One header is not enough: with no footers the pair is refused, with the same code as an
    // empty report library.
    EXPECT_EQ(SaveHeaderFooterLibrary(headers(), footers(), T("NONE.HF").c_str(), true), 2);
    EXPECT_EQ(Load("MISSING.RPT"), LockedFileResult::CannotOpen);
}

}  // namespace
