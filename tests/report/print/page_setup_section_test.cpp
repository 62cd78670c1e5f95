// The page setup: its margins and body at the printer's resolution, the scale held within the
// canvas's coordinates, and the "Printer" section in both forms through real files, with every
// value out of its range read back as that field's default.
#include "report/page_setup_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/services/settings_section_ids.h"
#include "gantt/settings_files.h"
#include "gantt/stored_block.h"
#include "print_fixture.h"

namespace {

using namespace gantttest;
using printtest::PrintObjectsTest;

// The id handed to the section helpers below; the binary form also stores it as the first word of
// the record.
constexpr uint16_t kPrinter = settings_sections::Printer;

class PageSetupTest : public PrintObjectsTest {};

// The defaults are margins of 0.75 at top and bottom and 0.5 at the sides, so at 300 dots per inch
// 0.75 x 300 = 225 and 0.5 x 300 = 150. Each body dimension loses both of its margins: 2250 by
// 2850 dots remain.
TEST_F(PageSetupTest, TheProgramsDefaultsAt300DotsPerInchGiveItsMarginsInDots)
{
    PageSetupFields& setup = Page();
    EXPECT_DOUBLE_EQ(setup.pageScale, 1.0);
    EXPECT_EQ(setup.printBlackGridlines, 1);
    EXPECT_EQ(setup.fitToPage, 0);
    EXPECT_EQ(setup.mapColorsToBlack, 0);
    // A Letter sheet at 300 dpi with no unprintable strips.
    EXPECT_EQ(setup.TopMarginDevice(), 225);
    EXPECT_EQ(setup.BottomMarginDevice(), 225);
    EXPECT_EQ(setup.LeftMarginDevice(), 150);
    EXPECT_EQ(setup.RightMarginDevice(), 150);
    EXPECT_EQ(setup.GetBodySize(), Dimension(2550 - 300, 3300 - 450));
}

TEST_F(PageSetupTest, AZeroMarginIsNoneEvenOverAStripAndAnyOtherIsAtLeastFourUnits)
{
    PageSetupFields& setup = Page();
    // The strip is taken off the left margin: 0.1 x 300 = 30 dots, less 60 gives -30, which is
    // raised to 4. A margin of exactly 0 skips that minimum and stays 0, and the right margin is
    // not reduced by this offset.
    setup.printingOffsetX = 60;  // a left strip wider than the margin below
    setup.printingOffsetY = 60;
    setup.leftMargin = 0.1;  // 30 dots, less the strip: below 4
    setup.topMargin = 0.0;
    setup.rightMargin = 0.5;
    EXPECT_EQ(setup.TopMarginDevice(), 0);
    EXPECT_EQ(setup.LeftMarginDevice(), 4);
    EXPECT_EQ(setup.RightMarginDevice(), 150);
    // The page scale multiplies the finished margin, so a smaller scale gives fewer units. Zero
    // stays zero at this scale too.
    setup.pageScale = 0.5;  // scaled: 150 dots give 75 units
    EXPECT_EQ(setup.RightMarginDevice(), 75);
    EXPECT_EQ(setup.TopMarginDevice(), 0);
}

// The limit that triggers the lowering and the size it lowers to differ. A side must pass 32767
// before anything happens, but then the longer side is brought down to 29490, a scale of about
// 8.94. That is why 9.0 is kept although it is the larger scale: 3300 x 9 = 29700 still fits.
TEST_F(PageSetupTest, AScaleThatWouldPassTheCanvasCoordinatesIsLowered)
{
    PageSetupFields& setup = Page();
    setup.pageScale = 13.0;  // 2550 x 13 and 3300 x 13 pass 32767
    EXPECT_DOUBLE_EQ(setup.GetScale(), 29490.0 / 3300);
    setup.pageScale = 12.0;  // only the height passes
    EXPECT_DOUBLE_EQ(setup.GetScale(), 29490.0 / 3300);
    setup.pageScale = 9.0;  // neither
    EXPECT_DOUBLE_EQ(setup.GetScale(), 9.0);
    // With the flag set pageScale is ignored, even though it still holds 9.0 here.
    setup.fitToPage = 1;  // the fit scale is in force instead
    setup.fitScale = 2.5;
    EXPECT_DOUBLE_EQ(setup.GetScale(), 2.5);
}

// Each of the eight values differs from its default, so a field that was never written or never
// read back shows up as a failed comparison. The scale 100/150 has no exact two-decimal form,
// which tells the text and binary forms apart.
void Change(PageSetupFields& setup)
{
    setup.pageScale = 100.0 / 150.0;
    setup.topMargin = 1.25;
    setup.bottomMargin = 0.0;
    setup.leftMargin = 2.5;
    setup.rightMargin = 0.3;
    setup.fitToPage = 1;
    setup.mapColorsToBlack = 1;
    setup.printBlackGridlines = 0;
}

TEST_F(PageSetupTest, TheSectionRoundTripsInBothFormsThroughRealFiles)
{
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        Change(Page());
        const std::string path = Path(binary ? "KW6.INI" : "USER.INI");
        // The helpers take no page setup: they write and read the same one that Page() returns.
        ASSERT_TRUE(WriteSection(path, kPrinter, binary));
        // Back to the defaults between writing and reading, so the values compared below can only
        // have come from the file.
        SetUserPageSetupDefaults(Page());
        ASSERT_TRUE(ReadSection(path, kPrinter, binary));
        const PageSetupFields& setup = Page();
        // The text form keeps two decimals: 100/150 comes back as 0.67; the binary form whole.
        EXPECT_DOUBLE_EQ(setup.pageScale, binary ? 100.0 / 150.0 : 0.67);
        EXPECT_DOUBLE_EQ(setup.topMargin, 1.25);
        EXPECT_DOUBLE_EQ(setup.bottomMargin, 0.0);
        EXPECT_DOUBLE_EQ(setup.leftMargin, 2.5);
        EXPECT_DOUBLE_EQ(setup.rightMargin, 0.3);
        EXPECT_EQ(setup.fitToPage, 1);
        EXPECT_EQ(setup.mapColorsToBlack, 1);
        EXPECT_EQ(setup.printBlackGridlines, 0);
    }
}

// The 43 bytes are five doubles, 5 x 8 = 40, and three single-byte flags. The record has no field
// names, so the order is the format: scale, top, bottom, left and right margin, then fit to page,
// colors to black and gridlines.
TEST_F(PageSetupTest, TheBinaryRecordIsTheSectionIdAndFortyThreeBytes)
{
    Change(Page());
    // The plus sign turns the captureless lambda into a plain function pointer.
    const std::vector<uint8_t> bytes = BinaryRecordOf(
        Path("REC.BIN"), Page(), +[](PageSetupFields& s, SettingsFile& f, bool b) { return WritePageSetup(s, f, b); });
    ASSERT_EQ(bytes.size(), 2u + 43u);
    EXPECT_EQ(Word(bytes, 0), kPrinter);
    // Starts behind the two bytes of the section id; each call then moves on to the next field.
    StoredBlockReader block(bytes.data() + 2);
    EXPECT_DOUBLE_EQ(block.Double(), 100.0 / 150.0);
    EXPECT_DOUBLE_EQ(block.Double(), 1.25);
    EXPECT_DOUBLE_EQ(block.Double(), 0.0);
    EXPECT_DOUBLE_EQ(block.Double(), 2.5);
    EXPECT_DOUBLE_EQ(block.Double(), 0.3);
    EXPECT_EQ(block.Byte(), 1);
    EXPECT_EQ(block.Byte(), 1);
    EXPECT_EQ(block.Byte(), 0);
}

// Compares the stored strings themselves, because a round trip would not notice 2.5 written in
// place of 2.50, or another spelling of a flag.
TEST_F(PageSetupTest, TheTextFormWritesTwoDecimalsUnderItsKeys)
{
    Change(Page());
    ASSERT_TRUE(WriteSection(Path("USER.INI"), kPrinter, false));
    SettingsFile file(Path("USER.INI").c_str());
    ASSERT_EQ(file.ParseText(), 0);
    ASSERT_TRUE(file.FindSection("Printer"));
    const std::pair<const char*, const char*> keys[] = {
        {"Page Scale", "0.67"},          {"Top Margin", "1.25"},
        {"Bottom Margin", "0.00"},       {"Left Margin", "2.50"},
        {"Right Margin", "0.30"},        {"Fit To Page", "TRUE"},
        {"Map Colors To Black", "TRUE"}, {"Print Black Gridlines", "FALSE"},
    };
    for (const auto& [key, value] : keys) {
        const std::string* stored = file.FindKey(key);
        ASSERT_NE(stored, nullptr) << key;
        EXPECT_EQ(*stored, value) << key;
    }
}

TEST_F(PageSetupTest, ARecordOfAnotherSectionOrAShortOneChangesNothing)
{
    Change(Page());
    std::vector<uint8_t> bytes = BinaryRecordOf(
        Path("REC.BIN"), Page(), +[](PageSetupFields& s, SettingsFile& f, bool b) { return WritePageSetup(s, f, b); });
    SetUserPageSetupDefaults(Page());
    auto read = +[](PageSetupFields& s, SettingsFile& f, bool b) { return ReadPageSetup(s, f, b); };

    std::vector<uint8_t> wrongId = bytes;
    // The id is stored low byte first: 2710 is 0x0A96, so 0x96 comes before 0x0A. The fields
    // behind it stay valid, so only the id can cause the refusal.
    wrongId[0] = uint8_t(2710 & 0xFF);
    wrongId[1] = uint8_t(2710 >> 8);
    EXPECT_FALSE(ReadBinaryRecord(Path("WRONG.BIN"), wrongId, Page(), read));
    // Only the last flag is missing, yet the seven complete fields before it must not be taken
    // either: a record is read whole or not at all.
    std::vector<uint8_t> shortRecord(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(ReadBinaryRecord(Path("SHORT.BIN"), shortRecord, Page(), read));
    EXPECT_DOUBLE_EQ(Page().pageScale, 1.0);
    EXPECT_DOUBLE_EQ(Page().leftMargin, 0.5);
    EXPECT_EQ(Page().printBlackGridlines, 1);

    // The unaltered bytes are accepted, so the two refusals above come from the alterations alone.
    EXPECT_TRUE(ReadBinaryRecord(Path("GOOD.BIN"), bytes, Page(), read));
    EXPECT_DOUBLE_EQ(Page().leftMargin, 2.5);
}

TEST_F(PageSetupTest, ATextFileWithoutTheSectionFailsAndAMissingKeyKeepsItsField)
{
    WriteText(Path("OTHER.INI"), "[Gantt Print]\r\nBoxes = 3\r\n");
    // Neither the default 0.75 nor a value in the files below, so it must survive both the failed
    // read and the read that lacks its key.
    Page().topMargin = 1.5;
    EXPECT_FALSE(ReadSection(Path("OTHER.INI"), kPrinter, false));
    WriteText(Path("PART.INI"), "[Printer]\r\n\"Left Margin\" = 1.00\r\n");
    EXPECT_TRUE(ReadSection(Path("PART.INI"), kPrinter, false));
    EXPECT_DOUBLE_EQ(Page().leftMargin, 1.0);
    EXPECT_DOUBLE_EQ(Page().topMargin, 1.5);
}

// A value out of its range read from a file gives that field's default and leaves the others.
struct OutOfRange {
    const char* key;
    const char* value;
    // A pointer to member, so one table can name a different field in each row.
    double PageSetupFields::*field;
    double expected;
};

TEST_F(PageSetupTest, ValuesOutOfRangeInATextFileGiveThoseFieldsDefaultsOnly)
{
    // The percentage is 100 divided by the stored scale: 0.50 is 200 % and 5.00 is 20 %, and both
    // limits are themselves allowed. For margins 8 cm is about 3.1496 inches, which puts 3.14
    // inside and 3.15 outside.
    const OutOfRange cases[] = {
        {"Page Scale", "0", &PageSetupFields::pageScale, 1.0},     // would divide by 0
        {"Page Scale", "0.49", &PageSetupFields::pageScale, 1.0},  // above 200 %
        {"Page Scale", "5.01", &PageSetupFields::pageScale, 1.0},  // below 20 %
        {"Page Scale", "5.00", &PageSetupFields::pageScale, 5.0},  // 20 % is allowed
        {"Page Scale", "0.50", &PageSetupFields::pageScale, 0.5},  // and 200 %
        {"Page Scale", "-2", &PageSetupFields::pageScale, 1.0},
        {"Top Margin", "-0.01", &PageSetupFields::topMargin, 0.75},
        {"Bottom Margin", "3.15", &PageSetupFields::bottomMargin, 0.75},  // past 8 cm
        {"Left Margin", "3.14", &PageSetupFields::leftMargin, 3.14},      // within 8 cm
        {"Right Margin", "40000", &PageSetupFields::rightMargin, 0.5},
    };
    for (const OutOfRange& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        SetUserPageSetupDefaults(Page());
        // Set away from its default of 0, so resetting the whole section because of one bad value
        // would be noticed.
        Page().mapColorsToBlack = 1;
        WriteText(Path("BAD.INI"), std::string("[Printer]\r\n\"") + c.key + "\" = " + c.value + "\r\n");
        // A bad value does not fail the read; the section still counts as read.
        ASSERT_TRUE(ReadSection(Path("BAD.INI"), kPrinter, false));
        EXPECT_DOUBLE_EQ(Page().*c.field, c.expected);
        EXPECT_EQ(Page().mapColorsToBlack, 1) << "another field is left alone";
    }
}

// Every ordered comparison with a NaN is false, so a test for "below the minimum or above the
// maximum" alone would let one through.
TEST_F(PageSetupTest, ANotANumberOrAByteOutOfRangeInTheBinaryFormGivesTheDefault)
{
    Change(Page());
    std::vector<uint8_t> bytes = BinaryRecordOf(
        Path("REC.BIN"), Page(), +[](PageSetupFields& s, SettingsFile& f, bool b) { return WritePageSetup(s, f, b); });
    StoredBlockWriter nan;
    nan.Double(std::numeric_limits<double>::quiet_NaN());
    // Offsets count from behind the two-byte id: the scale at 0, the top margin at 8, and the
    // first flag at 40, after the five doubles.
    std::copy(nan.Bytes().begin(), nan.Bytes().end(), bytes.begin() + 2);      // the scale
    std::copy(nan.Bytes().begin(), nan.Bytes().end(), bytes.begin() + 2 + 8);  // the top margin
    bytes[2 + 40] = 7;                                                         // fit to page
    // The good fields in the record differ from these defaults, so the checks below can tell a
    // field taken from the record from one given its default.
    SetUserPageSetupDefaults(Page());
    ASSERT_TRUE(ReadBinaryRecord(
        Path("NAN.BIN"), bytes, Page(),
        +[](PageSetupFields& s, SettingsFile& f, bool b) { return ReadPageSetup(s, f, b); }));
    EXPECT_DOUBLE_EQ(Page().pageScale, 1.0);
    EXPECT_DOUBLE_EQ(Page().topMargin, 0.75);
    EXPECT_EQ(Page().fitToPage, 0);
    EXPECT_DOUBLE_EQ(Page().leftMargin, 2.5) << "the good fields are taken";
    EXPECT_EQ(Page().mapColorsToBlack, 1);
    // The body stays a real size: nothing divides by 0 or casts a NaN.
    EXPECT_GT(Page().GetBodySize().Width(), 0);
}

}  // namespace
