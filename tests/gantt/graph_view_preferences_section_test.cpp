// The "Graph" section: the record written in both forms to real files through the settings
// dispatcher and read back, its binary layout, a record of another section refused, a text file
// without the section or without "Scale", and display units the views cannot use.
#include "gantt/graph_view_preferences_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gantt_fixture.h"
#include "settings_files.h"

namespace {

using namespace gantttest;

// Checks how the graph view preferences are stored, both through the settings dispatcher by
// section id and by calling the section's read and write functions directly. Stored turns a record
// into a short text, six flags and the display unit, so that one comparison covers every stored
// field. Tests usually alter the record with Change first, so that a read that should leave fields
// alone can be told from one that resets them.
std::string Stored(const GraphViewPreferences& p)
{
    return std::to_string(p.showVerticalGrid) + std::to_string(p.showHorizontalGrid) + std::to_string(p.allProjects) +
           std::to_string(p.showLegend) + std::to_string(p.showDateLine) + std::to_string(p.fitToWindow) + " " +
           std::to_string(p.displayUnit);
}

class GraphViewPreferencesSectionTest : public GanttRunTest {
protected:
    void SetUp() override
    {
        GanttRunTest::SetUp();
        // WriteSection and ReadSection are given only a section id, so the record has to be
        // announced before they can reach it, and withdrawn in TearDown before it goes.
        GraphViewPreferencesMade(graph);
    }
    void TearDown() override
    {
        GraphViewPreferencesGoing(graph);
        GanttRunTest::TearDown();
    }
    // Moves every field except the horizontal grid off its default, giving "011010 4" in place of
    // "110101 2".
    static void Change(GraphViewPreferences& p)
    {
        p.showVerticalGrid = 0;
        p.allProjects = 1;
        p.showLegend = 0;
        p.showDateLine = 1;
        p.fitToWindow = 0;
        p.displayUnit = 4;
    }
    bool ReadRecord(const std::vector<uint8_t>& bytes)
    {
        return ReadBinaryRecord(Path("record.bin"), bytes, graph, &ReadGraphViewPreferences);
    }

    GraphViewPreferences graph;
};

TEST_F(GraphViewPreferencesSectionTest, TheDefaultsOfAFreshStart) { EXPECT_EQ(Stored(graph), "110101 2"); }

TEST_F(GraphViewPreferencesSectionTest, BothFormsReadBackWhatWasWritten)
{
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        graph = GraphViewPreferences{};
        Change(graph);
        const std::string path = Path(binary ? "graph.bin" : "graph.ini");
        ASSERT_TRUE(WriteSection(path, kGraphSectionId, binary));
        // Back to the defaults, so that the values compared below can only come from the file.
        graph = GraphViewPreferences{};
        ASSERT_TRUE(ReadSection(path, kGraphSectionId, binary));
        // The fit-to-window flag is kept in the binary form only.
        EXPECT_EQ(Stored(graph), binary ? "011010 4" : "011011 4");
    }
}

TEST_F(GraphViewPreferencesSectionTest, TheBinaryRecordIsTheIdAndEightBytes)
{
    Change(graph);
    const std::vector<uint8_t> bytes = BinaryRecordOf(Path("record.bin"), graph, &WriteGraphViewPreferences);
    ASSERT_EQ(bytes.size(), 2u + 8u);
    // The id is stored low byte first: 0xF7, 0x09 is 2551.
    EXPECT_EQ(Word(bytes, 0), 2551);
    const std::vector<uint8_t> record(bytes.begin() + 2, bytes.end());
    // Six flags of one byte each, in the order Stored prints them, then the display unit as a
    // 16-bit number, low byte first.
    EXPECT_EQ(record, (std::vector<uint8_t>{0, 1, 1, 0, 1, 0, 4, 0}));
}

TEST_F(GraphViewPreferencesSectionTest, ABinaryRecordOfAnotherIdOrCutShortIsRefusedAndChangesNothing)
{
    Change(graph);
    const std::string before = Stored(graph);
    EXPECT_FALSE(ReadRecord({0xF8, 0x09, 1, 1, 1, 1, 1, 1, 2, 0})) << "id 2552";
    EXPECT_EQ(Stored(graph), before);
    // The id is right and the flags differ from the current ones, so a reader that filled fields
    // before noticing the missing byte would be caught.
    EXPECT_FALSE(ReadRecord({0xF7, 0x09, 1, 1, 1, 1, 1, 1, 2})) << "one byte short";
    EXPECT_EQ(Stored(graph), before);
    // The same record in full length is accepted, which shows that the refusals above came from
    // the id and the length.
    EXPECT_TRUE(ReadRecord({0xF7, 0x09, 1, 1, 1, 1, 1, 1, 3, 0}));
    EXPECT_EQ(Stored(graph), "111111 3");
}

TEST_F(GraphViewPreferencesSectionTest, ATextFileWithoutTheSectionChangesNothingAndReportsFalse)
{
    Change(graph);
    const std::string before = Stored(graph);
    const std::string path = Path("other.ini");
    // The keys are ones the graph section uses too, but they stand under another heading and must
    // not be picked up.
    WriteText(path, "[Gantt Chart]\r\nShowVertGrid=TRUE\r\nScale=1\r\n");
    EXPECT_FALSE(
        ReadRecordFile(path, [&](SettingsFile& file) { return ReadGraphViewPreferences(graph, file, false); }));
    EXPECT_EQ(Stored(graph), before);
}

TEST_F(GraphViewPreferencesSectionTest, ATextSectionLeavesTheFieldsOfItsAbsentKeys)
{
    Change(graph);
    const std::string path = Path("partial.ini");
    WriteText(path, "[Graph]\r\nShowVertGrid=TRUE\r\n\"Show Legend\"=TRUE\r\n");
    ASSERT_TRUE(ReadSection(path, kGraphSectionId, false));
    // Starting from "011010 4", only the vertical grid and the legend turn to 1.
    EXPECT_EQ(Stored(graph), "111110 4") << "Scale absent: the display unit is kept";
}

TEST_F(GraphViewPreferencesSectionTest, ADisplayUnitTheViewsCannotUseTakesItsDefault)
{
    struct Case {
        int16_t stored;
        int16_t read;
    };
    // Units 0 to 4 are usable; a number outside them, negative or too large, is read as 2 without
    // the read failing.
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{5, 2}, Case{-1, 2}, Case{32767, 2}, Case{-32768, 2}}) {
        SCOPED_TRACE(c.stored);
        // 1 is not an expected result in any case, so a read that left the field alone would fail.
        graph.displayUnit = 1;
        EXPECT_TRUE(
            ReadRecord({0xF7, 0x09, 1, 1, 0, 1, 0, 1, uint8_t(c.stored & 0xFF), uint8_t((c.stored >> 8) & 0xFF)}));
        EXPECT_EQ(graph.displayUnit, c.read);
        graph.displayUnit = 1;
        const std::string path = Path("scale.ini");
        WriteText(path, "[Graph]\r\nScale=" + std::to_string(c.stored) + "\r\n");
        ASSERT_TRUE(ReadSection(path, kGraphSectionId, false));
        EXPECT_EQ(graph.displayUnit, c.read) << "text form";
    }
}

}  // namespace
