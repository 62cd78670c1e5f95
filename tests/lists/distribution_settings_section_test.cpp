// The section "Distribution Spreadsheet" through real settings files in both forms: what each
// form carries, the crossed show keys, a record of another id, and values a file spoilt.
#include "lists/distribution_settings_section.h"

#include "files/all_settings.h"
#include "resource/distribution_settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A named object rather than a literal, since Write and Read pass its address as a list of one
// section id.
constexpr uint16_t kSection = settings_sections::DistributionSpreadsheet;

// Opened as binary so that no newline translation changes the block's bytes or the file's length.
// A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Registers its own record as the distribution settings, so Write stores what a test put into
// record and Read changes that same object. googletest builds a new fixture for each test, so each
// starts with a default record and its own folder. Tests reset record by assignment, which keeps
// the registered address valid.
class DistributionSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDistributionSettings(&record);
        OwnDistributionSection();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The registered pointer is cleared because record
        // goes away with the fixture.
        DisownDistributionSection();
        RegisterDistributionSettings(nullptr);
    }

    // The flag picks the form: true for the start-up file with its binary block, false for the
    // preference file with its keys.
    bool Write(const std::string& file, bool binary)
    {
        return WriteAllSettings(file.c_str(), &kSection, 1, binary, nullptr);
    }
    bool Read(const std::string& file, bool binary)
    {
        return ReadAllSettings(file.c_str(), &kSection, 1, binary, nullptr);
    }
    // A start-up file holding one record of the id with the block.
    std::string BinaryFile(uint16_t id, const uint8_t (&block)[kDistributionBlockBytes])
    {
        std::string bytes;
        bytes += '\x06';
        // Added as a single character: a string literal holding only a zero would add nothing,
        // because appending a C string stops at the first zero.
        bytes += '\x00';
        bytes += "BINARY";
        bytes += '\0';
        // The id goes low byte first: 2301 is 0x08FD and becomes FD 08.
        bytes += char(id & 0xFF);
        bytes += char(id >> 8);
        // Given with its length because the block may hold zero bytes. The parameter is a
        // reference to an array, so sizeof yields the whole block and not the size of a pointer.
        bytes.append(reinterpret_cast<const char*>(block), sizeof block);
        return dir.Write("start.ini", bytes);
    }
    // A record that differs from the defaults in every stored field.
    static DistributionSettings Changed()
    {
        DistributionSettings s;
        // The arguments are kind, units or cost, and on or off. Units of kind 1 go off, then cost
        // of kind 1, units of kind 2 and cost of kind 3 go on, so the recount below gives 3, the
        // value expected at offset 0 of the block.
        s.SetShowsRow(1, true, false);
        s.SetShowsRow(1, false, true);
        s.SetShowsRow(2, true, true);
        s.SetShowsRow(3, false, true);
        s.RecountShownRows();
        s.taskWidth = 0.2;
        s.resourceWidth = 0.45;
        s.showSummaryLines = 1;
        s.calendarScale = 3;
        s.scaleFormats[3] = 25;
        // Comes after the interval and its format are set, as it takes the format in use from
        // them: interval 3 with scaleFormats[3] at 25 gives calendarFormat 25, which the
        // preference file then shows.
        s.RefreshCalendarFormat();
        s.totalsUnit = 1;
        s.headerWidth = 55;
        s.calendarWidth = 64;
        s.updateBCWPFromPct = 0;
        s.bcwpAsPercent = 1;
        s.actCostFromUnits = 0;
        s.greyLeftOfPlan = 0;
        s.greyRightOfPlan = 1;
        s.includeNonResource = 0;
        s.includeNonLabor = 1;
        s.dashDuringWeekends = 0;
        s.ganttEffortByBCWP = 1;
        s.distEntryPreserveTotals = 1;
        s.effortRateReadOnly = 0;
        s.lumpSumEnterVariance = 1;
        s.defaultDistribution = 2;
        s.updateProgressMethod = 0;
        return s;
    }

    testsupport::TempDir dir;
    DistributionSettings record;
};

// Compares the blocks made from both records and not the structs, so a field that is not stored,
// such as loadInProgress, cannot cause a difference. With binaryOnlyToo false, the three fields a
// preference file lacks are first copied from left to right, which takes them out of the
// comparison.
void ExpectSameStoredFields(const DistributionSettings& a, const DistributionSettings& b, bool binaryOnlyToo)
{
    uint8_t first[kDistributionBlockBytes];
    uint8_t second[kDistributionBlockBytes];
    DistributionSettings left = a;
    DistributionSettings right = b;
    if (!binaryOnlyToo) {
        right.totalsUnit = left.totalsUnit;
        std::memcpy(right.scaleFormats, left.scaleFormats, sizeof left.scaleFormats);
        right.includeNonLabor = left.includeNonLabor;
    }
    PutDistributionBlock(left, first);
    PutDistributionBlock(right, second);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
}

TEST_F(DistributionSectionTest, TheStartupFileCarriesEveryStoredFieldInItsBlock)
{
    record = Changed();
    record.loadInProgress = 1;
    const std::string file = dir / "kw6.ini";
    ASSERT_TRUE(Write(file, true));
    const std::string bytes = ReadAll(file);
    // "BINARY", the id and the 72-byte block.
    ASSERT_EQ(bytes.size(), 9u + 2u + kDistributionBlockBytes);
    // The block starts after the 9 bytes up to the zero behind "BINARY" and the 2 bytes of the id.
    const auto* block = reinterpret_cast<const uint8_t*>(bytes.data()) + 11;
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and spoil the combined id.
    EXPECT_EQ(uint8_t(bytes[9]) | uint8_t(bytes[10]) << 8, kSection);
    struct Place {
        // Counted from the start of the block, so offset 45 is byte 56 of the file.
        size_t offset;
        uint8_t value;
        const char* what;
    };
    const Place places[] = {
        {0, 3, "shown row count"},
        {4, 1, "Effort cost flag"},
        {5, 0, "Effort units flag"},
        {7, 1, "Baseline units flag"},
        {8, 1, "BCWP flag"},
        {38, 1, "totals rows"},
        {41, 3, "week interval"},
        {43, 1, "totals in hours"},
        {45, 55, "value-kind column"},
        {47, 64, "period columns"},
        {55, 25, "week format"},
        {61, 0, "BCWP from percent"},
        {62, 1, "work performed as percent"},
        {67, 0b101, "flags A: grey right, no non-resource work, all resources"},
        {68, 0b01011010, "flags B"},
        {69, 2, "default distribution"},
        {71, 0, "update method"},
    };
    for (const Place& p : places)
        EXPECT_EQ(block[p.offset], p.value) << p.what << " at " << p.offset;

    const DistributionSettings written = record;
    // Back to the defaults, so that the changed values found afterwards can only come from the
    // file.
    record = DistributionSettings{};
    // Set again after the reset, so a read that cleared the flag would be noticed.
    record.loadInProgress = 1;
    ASSERT_TRUE(Read(file, true));
    ExpectSameStoredFields(written, record, true);
    EXPECT_EQ(record.loadInProgress, 1) << "the load flag is no stored field";
    EXPECT_EQ(record.totalsUnit, 1);
    EXPECT_EQ(record.scaleFormats[3], 25);
    EXPECT_EQ(record.includeNonLabor, 1);
}

TEST_F(DistributionSectionTest, APreferenceFileCarriesTheKeysButNotTheBinaryOnlyFields)
{
    record = Changed();
    const std::string file = dir / "prefs.ini";
    ASSERT_TRUE(Write(file, false));
    const std::string text = ReadAll(file);
    // The show keys appear crossed here too: units of kind 1 are off and its cost is on, yet the
    // file says ShowPlanCost = FALSE and ShowPlanUnits = TRUE.
    for (const char* line :
         {"[Distribution Spreadsheet]", "TaskWidth = 0.20000", "ResourceWidth = 0.45000", "ShowPlanUnits = TRUE",
          "ShowPlanCost = FALSE", "ShowBaseCost = TRUE", "ShowBCWPUnits = TRUE", "CalendarScale = 3",
          "CalendarFormat = 25", "DefaultDistribution = 2", "DistEntry-PreserveTotals = TRUE",
          "UpdateProgressMethod = FALSE"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("LoadInProgress"), std::string::npos);
    EXPECT_EQ(text.find("TotalsUnit"), std::string::npos);

    const DistributionSettings written = record;
    record = DistributionSettings{};
    // Neither the 1 that was written nor the default 2, so finding 4 afterwards proves that the
    // read left the field alone.
    record.totalsUnit = 4;
    ASSERT_TRUE(Read(file, false));
    ExpectSameStoredFields(written, record, false);
    EXPECT_EQ(record.totalsUnit, 4) << "kept: a preference file does not carry it";
    // The file's CalendarFormat of 25 sets the format in use, but the remembered format of the
    // week interval stays at its default 26.
    EXPECT_EQ(record.scaleFormats[3], 26);
    EXPECT_EQ(record.includeNonLabor, 0);
}

TEST_F(DistributionSectionTest, TheShowKeysNameTheRowsCrossed)
{
    struct Case {
        const char* keys;
        int16_t count;
        std::vector<std::pair<int16_t, bool>> shown;
    };
    // ShowPlanCost stands for the units row of kind 1 and ShowPlanUnits for its cost row, and
    // likewise for the other kinds. In the last case ShowPlanCost=FALSE hides the default row,
    // ShowBaseUnits shows {2, cost} and ShowBCWPCost shows {3, units}, which makes two. In the
    // first case all six are off, and the units row of kind 1 comes back so that one row remains.
    const Case cases[] = {
        {"ShowPlanUnits=FALSE\nShowPlanCost=FALSE\nShowBaseUnits=FALSE\nShowBaseCost=FALSE\nShowBCWPUnits=FALSE\n"
         "ShowBCWPCost=FALSE\n",
         1,
         {{1, true}}},
        {"ShowPlanCost=TRUE\nShowPlanUnits=FALSE\n", 1, {{1, true}}},
        {"ShowPlanCost=FALSE\nShowPlanUnits=TRUE\n", 1, {{1, false}}},
        {"ShowPlanCost=FALSE\nShowBaseUnits=TRUE\nShowBCWPCost=TRUE\n", 2, {{2, false}, {3, true}}},
    };
    for (const Case& c : cases) {
        // Needed in each round, because keys absent from a file would keep the rows of the case
        // before.
        record = DistributionSettings{};
        const std::string file = dir.Write("prefs.ini", std::string("[Distribution Spreadsheet]\n") + c.keys);
        ASSERT_TRUE(Read(file, false)) << c.keys;
        EXPECT_EQ(record.shownRowCount, c.count) << c.keys;
        // All six flags are counted, so a row shown by mistake is caught even though the case
        // lists only the expected ones.
        int16_t shown = 0;
        for (int16_t kind = 1; kind <= 3; ++kind)
            for (const bool units : {true, false})
                shown = int16_t(shown + record.ShowsRow(kind, units));
        EXPECT_EQ(shown, c.count) << c.keys;
        for (const auto& [kind, units] : c.shown)
            EXPECT_TRUE(record.ShowsRow(kind, units)) << c.keys << " kind " << kind << " units " << units;
    }
}

TEST_F(DistributionSectionTest, AbsentKeysAndAMissingSectionLeaveTheRecord)
{
    record.calendarScale = 4;
    record.RefreshCalendarFormat();
    // Not the default 0, so a kept value can be told from one that was reset when the key holds no
    // number.
    record.defaultDistribution = 1;
    const std::string file = dir.Write("prefs.ini", "[Distribution Spreadsheet]\nBCWPAsPercent=TRUE\n"
                                                    "DefaultDistribution=many\nEffort-RateReadOnly=maybe\n");
    ASSERT_TRUE(Read(file, false));
    EXPECT_EQ(record.calendarScale, 4) << "the interval in use stays";
    EXPECT_EQ(record.calendarFormat, 37);
    EXPECT_EQ(record.defaultDistribution, 1) << "no number";
    EXPECT_EQ(record.effortRateReadOnly, 1) << "no flag word";
    EXPECT_EQ(record.bcwpAsPercent, 1);

    const DistributionSettings before = record;
    // The same key under another heading, with the opposite value: it must not reach the record,
    // and the read reports false because the section is not there.
    const std::string other = dir.Write("other.ini", "[Global Preferences]\nBCWPAsPercent=FALSE\n");
    EXPECT_FALSE(Read(other, false));
    ExpectSameStoredFields(before, record, true);
}

TEST_F(DistributionSectionTest, ARecordOfAnotherIdOrCutShortLeavesTheRecordUntouched)
{
    uint8_t block[kDistributionBlockBytes];
    PutDistributionBlock(Changed(), block);
    const DistributionSettings before = record;
    EXPECT_FALSE(Read(BinaryFile(2301, block), true));
    ExpectSameStoredFields(before, record, true);

    // One byte short of a file that is otherwise good, so only the length can be the reason for
    // the refusal.
    const std::string whole = ReadAll(BinaryFile(kSection, block));
    const std::string cut = dir.Write("cut.ini", whole.substr(0, whole.size() - 1));
    EXPECT_FALSE(Read(cut, true));
    ExpectSameStoredFields(before, record, true);

    // The same block under the right id and at full length is accepted, which shows that the two
    // refusals above did not come from its contents.
    EXPECT_TRUE(Read(BinaryFile(kSection, block), true));
    ExpectSameStoredFields(Changed(), record, true);
}

TEST_F(DistributionSectionTest, BadValuesInTheBlockTakeTheirDefaultsAndOnlyThose)
{
    const DistributionSettings defaults;
    struct Case {
        const char* what;
        // Plain function pointers, which is enough because the lambdas in the table capture
        // nothing.
        void (*spoil)(DistributionSettings&);
        void (*expect)(const DistributionSettings&);
    };
    const Case cases[] = {
        {"interval 9", [](DistributionSettings& s) { s.calendarScale = 9; },
         [](const DistributionSettings& s) {
             EXPECT_EQ(s.calendarScale, 2);
             EXPECT_EQ(s.calendarFormat, 11) << "the day's format follows the day";
         }},
        {"interval 0", [](DistributionSettings& s) { s.calendarScale = 0; },
         [](const DistributionSettings& s) { EXPECT_EQ(s.calendarScale, 2); }},
        {"month format on days", [](DistributionSettings& s) { s.calendarFormat = 37; },
         [](const DistributionSettings& s) { EXPECT_EQ(s.calendarFormat, 11); }},
        {"format past the table", [](DistributionSettings& s) { s.scaleFormats[4] = 999; },
         [](const DistributionSettings& s) { EXPECT_EQ(s.scaleFormats[4], 37); }},
        {"NaN task width", [](DistributionSettings& s) { s.taskWidth = std::nan(""); },
         [](const DistributionSettings& s) { EXPECT_DOUBLE_EQ(s.taskWidth, 0.15); }},
        {"infinite resource width",
         [](DistributionSettings& s) { s.resourceWidth = std::numeric_limits<double>::infinity(); },
         [](const DistributionSettings& s) { EXPECT_DOUBLE_EQ(s.resourceWidth, 0.3); }},
        {"crossed edges",
         [](DistributionSettings& s) {
             // Each edge would pass by itself, but the task edge lies beyond the resource edge, so
             // both return to their defaults.
             s.taskWidth = 0.6;
             s.resourceWidth = 0.4;
         },
         [](const DistributionSettings& s) {
             EXPECT_DOUBLE_EQ(s.taskWidth, 0.15);
             EXPECT_DOUBLE_EQ(s.resourceWidth, 0.3);
         }},
        {"negative widths",
         [](DistributionSettings& s) {
             s.headerWidth = -4;
             // Zero is refused as well as a negative width.
             s.calendarWidth = 0;
         },
         [](const DistributionSettings& s) {
             EXPECT_EQ(s.headerWidth, 40);
             EXPECT_EQ(s.calendarWidth, 40);
         }},
        {"no show flag and a wrong count",
         [](DistributionSettings& s) {
             // Turns off the one row shown by default. The read brings that row back and counts
             // anew, so the stored 40 has no effect.
             s.SetShowsRow(1, true, false);
             s.shownRowCount = 40;
         },
         [](const DistributionSettings& s) {
             EXPECT_EQ(s.shownRowCount, 1);
             EXPECT_TRUE(s.ShowsRow(1, true));
         }},
        {"unknown codes",
         [](DistributionSettings& s) {
             s.totalsUnit = 8;
             s.defaultDistribution = 5;
         },
         [](const DistributionSettings& s) {
             EXPECT_EQ(s.totalsUnit, 2);
             EXPECT_EQ(s.defaultDistribution, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DistributionSettings spoilt;
        spoilt.bcwpAsPercent = 1;  // a good value beside the bad one
        // Set before the case spoils the record, so that the case with negative widths can
        // overwrite it.
        spoilt.headerWidth = 52;
        c.spoil(spoilt);
        uint8_t block[kDistributionBlockBytes];
        PutDistributionBlock(spoilt, block);
        record = defaults;
        ASSERT_TRUE(Read(BinaryFile(kSection, block), true));
        c.expect(record);
        EXPECT_EQ(record.bcwpAsPercent, 1);
        // Skipped where the case itself spoilt this width, as with -4; there the case's own check
        // expects the default 40.
        if (spoilt.headerWidth > 0) {
            EXPECT_EQ(record.headerWidth, 52);
        }
    }
}

TEST_F(DistributionSectionTest, BadValuesInAPreferenceFileTakeTheirDefaults)
{
    // Each value is judged by itself where possible: 1.5 falls back to 0.15, while 0.5 stays
    // because it still lies beyond 0.15. Interval 7 becomes 2, and format 37 does not suit
    // interval 2, so it becomes 11. Unlike a word that is no number, which leaves the field as it
    // was, a number out of range takes the default.
    const std::string file = dir.Write("prefs.ini", "[Distribution Spreadsheet]\nTaskWidth=1.5\nResourceWidth=0.5\n"
                                                    "CalendarScale=7\nCalendarFormat=37\nHeaderWidth=60\n");
    ASSERT_TRUE(Read(file, false));
    EXPECT_DOUBLE_EQ(record.taskWidth, 0.15);
    EXPECT_DOUBLE_EQ(record.resourceWidth, 0.5);
    EXPECT_EQ(record.calendarScale, 2);
    EXPECT_EQ(record.calendarFormat, 11);
    EXPECT_EQ(record.headerWidth, 60);
}

TEST(DistributionFormatTest, EachIntervalTakesTheFormatsOfItsOwnList)
{
    struct Case {
        int16_t scale, format;
        bool suits;
    };
    // Format 37 suits interval 4 but not 2, and 11 suits 2 but not 4, so the answer depends on the
    // pair. Intervals 0 and 5 lie just outside the valid 1 to 4, and formats 999 and -1 must be
    // refused even with a valid interval.
    const Case cases[] = {{1, 20, true},  {2, 11, true},  {3, 26, true},  {4, 37, true},   {2, 37, false},
                          {4, 11, false}, {0, 11, false}, {5, 46, false}, {3, 999, false}, {3, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDistributionFormatOfScale(c.scale, c.format), c.suits) << c.scale << " " << c.format;
}

}  // namespace
