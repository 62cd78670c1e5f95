// The "Gantt Chart" section: the defaults of a fresh start, both forms written to real files
// and read back, the binary layout of block, styles and fonts, partial text sections, a record
// of another section refused, and values out of their ranges read as their defaults.
#include "gantt/gantt_preferences_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/disk_file.h"
#include "draw/font_pool.h"
#include "draw/font_setting.h"
#include "draw/gantt_fonts.h"
#include "gantt/stored_block.h"
#include "gantt_fixture.h"
#include "settings_files.h"

namespace {

using namespace gantttest;

// Every stored value of the record but the fonts, as one text.
std::string Stored(const GanttPreferences& p)
{
    // Fonts are left out, so a test that cares about them checks the slots itself. The stream
    // keeps its default six significant digits, which is enough for 0.67 and 0.5 but would hide a
    // smaller difference in GanttWidth.
    std::ostringstream out;
    for (const uint8_t flag :
         {p.showLinks, p.linkTailToHead, p.showTotalFloat, p.showFreeFloat, p.showDelay, p.showBaseline,
          p.showVerticalGrid, p.showHorizontalGrid, p.showLabels, p.showGraph, p.inTaskDurationMode, p.allProjects,
          p.fullSummary, p.graphAllProjects, p.graphFitToWindow})
        out << int(flag);
    out << " " << p.startIndex << " " << p.overviewLines << " " << p.overviewLabelTop << " " << p.overviewLabelBottom
        << " " << p.overviewLabelLeft << " " << p.overviewLabelRight << " " << p.graphScale << " " << p.GanttWidth;
    for (const BarStyle& s : p.barStyles)
        out << " " << s.type << "," << s.outline << "," << s.colour;
    for (const SymbolStyle& s : p.symbolStyles)
        out << " " << s.shape << "," << s.outline << "," << s.colour;
    return out.str();
}

// Works on the fixture's own record, which the section reads and writes go through. Each test
// alters that record or hands bytes to the reader, then compares the Stored text and looks at
// fonts separately. Tests that replace the record must do so through Remake, so that the Going and
// Made calls stay paired.
class GanttPreferencesSectionTest : public GanttRunTest {
protected:
    // Every value set here differs from its default and lies in the accepted range, so a read that
    // does nothing cannot pass for a good one. Other fields, such as linkTailToHead, fullSummary
    // and the bottom and left label positions, stay at their defaults. Font slot 3 gets a bold
    // 12-point Arial, which the Stored text does not show.
    void Change(GanttPreferences& p)
    {
        p.showLinks = 0;
        p.showDelay = 0;
        p.showGraph = 1;
        p.inTaskDurationMode = 0;
        p.startIndex = 123456;
        p.overviewLines = 3;
        p.overviewLabelTop = 12;
        p.overviewLabelRight = 40;
        p.allProjects = 1;
        p.graphAllProjects = 1;
        p.graphScale = 4;
        p.graphFitToWindow = 0;
        p.GanttWidth = 0.5;
        p.barStyles[BarCritDura] = BarStyle(12, 1, 5);
        p.barStyles[BarNonResDura] = BarStyle(0, 0, 7);
        p.symbolStyles[BarCritMile] = SymbolStyle(33, 2, 4);
        p.symbolStyles[BarEffortFin] = SymbolStyle(10, 1, 6);
        bool exact = false;
        SetGanttFont(*TheFontPool(), p, 3, TheFontPool()->LookupFont("Arial", 12, true, false, true, exact));
    }
    // Puts a fresh record with default values in place of the old one, as at a new start. Going
    // must come first, while the old record still exists, because the assignment destroys it; Made
    // then attaches the new one, whose address may differ.
    void Remake()
    {
        GanttPreferencesGoing(*gantt);
        gantt = std::make_unique<GanttPreferences>();
        GanttPreferencesMade(*gantt);
    }
    // The bytes are returned, and record.bin also stays in the test's folder, where the layout
    // test opens it again to walk the fonts.
    std::vector<uint8_t> BinaryRecord(GanttPreferences& record)
    {
        return BinaryRecordOf(Path("record.bin"), record, &WriteGanttPreferences);
    }
    // Reads into the fixture's record and returns false both for a refused record and for one that
    // ends early; the two differ in what the record holds afterwards.
    bool ReadRecord(const std::vector<uint8_t>& bytes)
    {
        return ReadBinaryRecord(Path("damaged.bin"), bytes, *gantt, &ReadGanttPreferences);
    }
};

TEST_F(GanttPreferencesSectionTest, AFreshStartHasTheDefaults)
{
    const GanttPreferences& p = *gantt;
    // The text runs in Stored's order: fifteen flags, the eight numbers, then eleven bar styles
    // and twenty-three symbol styles as triples. In the flags the tenth digit, showGraph, is 0 and
    // the eleventh, inTaskDurationMode, is 1; of the last four only graphFitToWindow is 1.
    EXPECT_EQ(Stored(p), "111111111010001 0 0 -1 -1 -1 -1 2 0.67"
                         " 5,0,6 3,0,6 4,0,2 2,2,4 8,0,0 2,2,2 2,2,6 2,2,3 1,1,0 2,2,1 7,0,0"
                         " 0,0,6 0,0,6 0,0,2 0,0,4 0,0,4 16,2,1 0,0,2 0,0,2 0,0,6 0,0,6 0,0,3 0,0,3"
                         " 0,0,0 0,0,0 0,0,1 0,0,1 0,0,0 25,1,2 25,0,6 35,2,3 25,1,0 35,2,1 38,2,5");
    EXPECT_EQ(p.OverviewLineCount(), 0);
    for (const FontEntry* font : p.fonts)
        EXPECT_EQ(font, nullptr) << "made on first use";
}

TEST_F(GanttPreferencesSectionTest, BothFormsReadBackEqualFromRealFiles)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        Change(*gantt);
        const std::string written = Stored(*gantt);
        const std::string path = Path(binary ? "KW6.BIN" : "KW6.INI");
        ASSERT_TRUE(WriteSection(path, kGanttChartSectionId, binary));
        Remake();
        // Guards the comparison below: were the fresh record already equal to the written text, a
        // read that changed nothing would pass.
        ASSERT_NE(Stored(*gantt), written);
        ASSERT_TRUE(ReadSection(path, kGanttChartSectionId, binary));
        EXPECT_EQ(Stored(*gantt), written);
        ASSERT_NE(gantt->fonts[3], nullptr);
        EXPECT_EQ(gantt->fonts[3]->points, 12);
        EXPECT_TRUE(gantt->fonts[3]->bold);
        // Change fills slot 3 alone, yet after the read slot 0 holds a font too, because an empty
        // slot is stored as the 8-point default and not skipped.
        ASSERT_NE(gantt->fonts[0], nullptr);
        EXPECT_EQ(gantt->fonts[0]->points, 8) << "an unused slot was written as the default";
    }
}

TEST_F(GanttPreferencesSectionTest, TheBinaryRecordIsTheBlockTheStylesAndElevenFonts)
{
    Change(*gantt);
    const std::vector<uint8_t> bytes = BinaryRecord(*gantt);
    // The fixed part is 245 bytes: 2 for the leading number, 39 for the block, 66 for eleven bar
    // styles and 138 for twenty-three symbol styles, each style being three 2-byte values.
    ASSERT_GE(bytes.size(), size_t(2 + 39 + 66 + 138));
    EXPECT_EQ(Word(bytes, 0), 2000);
    // The reader moves on by the size of each value, so these calls must keep the stored order.
    // The sizes add up to the block's 39 bytes: eleven flags, a 4-byte long, five shorts, three
    // flags, a short, one flag and an 8-byte double, or 11 + 4 + 10 + 3 + 2 + 1 + 8.
    StoredBlockReader block(bytes.data() + 2);
    for (const int flag : {0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0})
        EXPECT_EQ(block.Byte(), flag);
    EXPECT_EQ(block.Long(), 123456);
    EXPECT_EQ(block.Short(), 3);
    EXPECT_EQ(block.Short(), 12);
    EXPECT_EQ(block.Short(), -1);
    EXPECT_EQ(block.Short(), -1);
    EXPECT_EQ(block.Short(), 40);
    EXPECT_EQ(block.Byte(), 1);
    EXPECT_EQ(block.Byte(), 0);
    EXPECT_EQ(block.Byte(), 1);
    EXPECT_EQ(block.Short(), 4);
    EXPECT_EQ(block.Byte(), 0);
    EXPECT_EQ(block.Double(), 0.5);
    // Styles are found by index, 6 bytes apiece. BarCritDura is the sixth bar style, index 5, so
    // it starts at 2 + 39 + 30 = 71.
    StoredBlockReader critical(bytes.data() + 2 + 39 + 6 * BarCritDura);
    EXPECT_EQ(critical.Short(), 12);
    EXPECT_EQ(critical.Short(), 1);
    // BarEffortFin is the last symbol style, index 22, so it starts at 107 + 132 = 239 and its
    // three values end at 245, just where the fonts begin.
    EXPECT_EQ(critical.Short(), 5);
    StoredBlockReader effort(bytes.data() + 2 + 39 + 66 + 6 * BarEffortFin);
    EXPECT_EQ(effort.Short(), 10);

    // Eleven fonts follow, and nothing after them.
    const std::string path = Path("record.bin");
    DiskFile file(path.c_str());
    ASSERT_EQ(file.Open(kFileReadDenyNone), 0);
    // The file is read forward past the 245 fixed bytes, which leaves it at the first font entry.
    std::vector<uint8_t> skipped(2 + 39 + 66 + 138);
    ASSERT_TRUE(file.ReadExact(skipped.data(), uint32_t(skipped.size())));
    for (int16_t slot = 0; slot < GanttPreferences::kFontCount; ++slot) {
        FontEntry* entry = nullptr;
        bool exact = false;
        ASSERT_EQ(ReadFontEntry(file, *TheFontPool(), entry, exact), 0) << slot;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->points, slot == 3 ? 12 : 8) << slot;
    }
    // One more byte must fail to read, which proves that the last font ends the file.
    uint8_t more = 0;
    EXPECT_FALSE(file.ReadExact(&more, 1));
    (void)file.Close();
}

TEST_F(GanttPreferencesSectionTest, ATextSectionOfShowGraphAloneChangesOnlyTheGraph)
{
    // This record only supplies the defaults to compare with; keys absent from the section must
    // leave their fields as they were.
    GanttPreferences expected;
    expected.showGraph = 1;
    WriteText(Path("KW6.INI"), "[Gantt Chart]\r\nShowGraph = true\r\n");
    ASSERT_TRUE(ReadSection(Path("KW6.INI"), kGanttChartSectionId, false));
    EXPECT_EQ(Stored(*gantt), Stored(expected));
}

TEST_F(GanttPreferencesSectionTest, AStyleOfTwoItemsOrOfTextThatDoesNotReadKeepsTheStyle)
{
    // A style is taken whole or not at all. "5,1" lacks a colour, so BarCritDura stays 2,2,2 and
    // does not become 5,1,2; "3,x,2" fails at its second item, so BarSumDura keeps type 1 although
    // the 3 was readable. "3,1,4,9" has its three values and reads as 3,1,4.
    WriteText(Path("KW6.INI"), "[Gantt Chart]\r\n"
                               "BarCritDura = 5,1\r\n"
                               "BarSumDura = 3,x,2\r\n"
                               "BarCompDura = 3,1,4,9\r\n"
                               "BarNonCritStart = 13,0,3\r\n");
    ASSERT_TRUE(ReadSection(Path("KW6.INI"), kGanttChartSectionId, false));
    const BarStyle& critical = gantt->barStyles[BarCritDura];
    EXPECT_EQ((std::array{critical.type, critical.outline, critical.colour}), (std::array<int16_t, 3>{2, 2, 2}));
    EXPECT_EQ(gantt->barStyles[BarSumDura].type, 1);
    EXPECT_EQ(gantt->barStyles[BarCompDura].type, 3) << "a fourth item is passed over";
    EXPECT_EQ(gantt->barStyles[BarCompDura].colour, 4);
    EXPECT_EQ(gantt->symbolStyles[BarNonCritStart].shape, 13);
    EXPECT_EQ(gantt->symbolStyles[BarNonCritStart].colour, 3);
}

TEST_F(GanttPreferencesSectionTest, ThePartsOfTheTextFormAreWrittenUnderTheirKeys)
{
    ASSERT_TRUE(WriteSection(Path("KW6.INI"), kGanttChartSectionId, false));
    SettingsFile file(Path("KW6.INI").c_str());
    ASSERT_EQ(file.ParseText(), 0);
    ASSERT_TRUE(file.SelectSection(kGanttChartSectionId));
    const std::pair<const char*, const char*> keys[] = {
        {"ShowLinks", "TRUE"},       {"ShowGraph", "FALSE"},  {"StartIndex", "0"},          {"NumProjOverLines", "0"},
        {"POAnnoRight", "-1"},       {"GraphScale", "2"},     {"GanttWidth", "0.67"},       {"BarCritDura", "2,2,2"},
        {"BarDelayStart", "16,2,1"}, {"BarCritFin", "0,0,2"}, {"BarNonCritStart", "0,0,6"}, {"BarEffortFin", "38,2,5"},
    };
    for (const auto& [key, value] : keys) {
        const std::string* stored = file.FindKey(key);
        ASSERT_NE(stored, nullptr) << key;
        EXPECT_EQ(*stored, value) << key;
    }
    for (int16_t slot = 0; slot < GanttPreferences::kFontCount; ++slot) {
        // Slot 0 has a key of its own and the later slots are numbered from 1. No font has been
        // set in this test, so every key carries the default face and size.
        const std::string key = slot == 0 ? "Gantt Chart Sorted" : "Gantt Chart Level " + std::to_string(slot);
        const std::string* stored = file.FindKey(key.c_str());
        ASSERT_NE(stored, nullptr) << key;
        EXPECT_EQ(*stored, "Arial,8,FALSE,FALSE") << key;
    }
}

TEST_F(GanttPreferencesSectionTest, ARecordOfAnotherSectionIsRefusedAndAShortOneKeepsWhatWasRead)
{
    GanttPreferences other;
    Change(other);
    std::vector<uint8_t> bytes = BinaryRecord(other);
    // This local record never goes through GanttPreferencesGoing, so its fonts are given back to
    // the pool by hand before it leaves scope. The bytes already taken from it are unaffected.
    ForgetGanttFonts(*TheFontPool(), other);
    std::vector<uint8_t> wrong = bytes;
    // Only the leading number is altered and the rest remains a good record, so the refusal can
    // come from that number alone, and it must come before any field is stored.
    wrong[1] = 0x08;  // 2048
    const std::string before = Stored(*gantt);
    EXPECT_FALSE(ReadRecord(wrong));
    EXPECT_EQ(Stored(*gantt), before);

    // The cut leaves 127 bytes: all of the block and bar styles, three whole symbol styles and 2
    // bytes of a fourth. Values are stored as they are read and not rolled back, so the call fails
    // while showGraph and BarCritDura already have their new values.
    bytes.resize(2 + 39 + 66 + 20);  // the block and the bar styles, part of the symbols
    EXPECT_FALSE(ReadRecord(bytes));
    EXPECT_EQ(gantt->showGraph, 1);
    EXPECT_EQ(gantt->barStyles[BarCritDura].type, 12);
    EXPECT_EQ(gantt->symbolStyles[BarCritMile].shape, 25) << "not reached";
}

TEST_F(GanttPreferencesSectionTest, ValuesOutOfRangeTakeTheirDefaultsAndTheRestStillReads)
{
    GanttPreferences other;
    Change(other);
    // Each bad value sits beside good ones, to show that a default replaces a single field and not
    // the whole style. For example, BarBaseDura 15,0,3 reads as type 2 with colour 3 kept, and
    // BarCompMile -2,1,12 reads as 35,1,3 with only its outline kept.
    other.overviewLines = 9;
    other.overviewLabelTop = -7;
    other.graphScale = 5;
    other.GanttWidth = 3.0;
    other.barStyles[BarBaseDura] = BarStyle(15, 0, 3);
    other.barStyles[BarDelayDura] = BarStyle(6, 3, 8);
    other.symbolStyles[BarSumMile] = SymbolStyle(40, -1, 2);
    other.symbolStyles[BarCompMile] = SymbolStyle(-2, 1, 12);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string path = Path(binary ? "bad.bin" : "bad.ini");
        // WriteSection takes its values from the fixture's record, so the contents are exchanged
        // while the record stays at its address. The second swap brings the bad values back to the
        // local record, ready for the binary pass.
        std::swap(*gantt, other);  // the writer writes the values as they stand
        ASSERT_TRUE(WriteSection(path, kGanttChartSectionId, binary));
        std::swap(*gantt, other);
        Remake();
        ASSERT_TRUE(ReadSection(path, kGanttChartSectionId, binary));
        EXPECT_EQ(gantt->overviewLines, 0);
        EXPECT_EQ(gantt->overviewLabelTop, -1);
        EXPECT_EQ(gantt->overviewLabelRight, 40);
        EXPECT_EQ(gantt->graphScale, 2);
        EXPECT_EQ(gantt->GanttWidth, 0.67);
        EXPECT_EQ(gantt->barStyles[BarBaseDura].type, 2);
        EXPECT_EQ(gantt->barStyles[BarBaseDura].colour, 3);
        EXPECT_EQ(gantt->barStyles[BarDelayDura].type, 6);
        EXPECT_EQ(gantt->barStyles[BarDelayDura].outline, 0);
        EXPECT_EQ(gantt->barStyles[BarDelayDura].colour, 0);
        EXPECT_EQ(gantt->symbolStyles[BarSumMile].shape, 25);
        EXPECT_EQ(gantt->symbolStyles[BarSumMile].outline, 1);
        EXPECT_EQ(gantt->symbolStyles[BarSumMile].colour, 2);
        EXPECT_EQ(gantt->symbolStyles[BarCompMile].shape, 35);
        EXPECT_EQ(gantt->symbolStyles[BarCompMile].outline, 1);
        EXPECT_EQ(gantt->symbolStyles[BarCompMile].colour, 3);
        EXPECT_EQ(gantt->barStyles[BarCritDura].type, 12) << "the rest still reads";
        EXPECT_EQ(gantt->startIndex, 123456);
        ASSERT_NE(gantt->fonts[3], nullptr);
        EXPECT_EQ(gantt->fonts[3]->points, 12);
    }
    // Released once, after both passes, because the swaps hand the same fonts back to this record
    // each time.
    ForgetGanttFonts(*TheFontPool(), other);
}

}  // namespace
