// The node format: its defaults, the 401-byte block and the keyword form through real files,
// read back equal, and damaged input that gives the defaults of the damaged fields only.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/res_message.h"
#include "draw/font_entry.h"
#include "draw/font_pool.h"
#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "files/settings_file.h"
#include "network/node_format.h"
#include "network/node_view_preferences.h"
#include "support/temp_dir.h"
#include "tests/gantt/gantt_run_world.h"
#include "tests/gantt/settings_files.h"

namespace {

using gantttest::FileBytes;
using gantttest::WriteBytes;

// Sends node formats through real files in a temporary folder and compares what comes back. Change
// sets a format apart from the defaults; BinaryOf writes it and returns the file's bytes, which a
// test can patch with SetWord or cut short before ReadBinary puts them in a second file and reads
// them. The keyword tests use SettingsFile directly, where a section has to be found or added
// before a format is read or written. The last two tests go through the registered view
// preferences, which need their Make calls before use and their Destroy calls after it.
class NodeFormatTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<gantttest::GanttRunWorld>(); }
    void TearDown() override { world.reset(); }

    // A format with every kind of value changed from the defaults.
    static void Change(NodeFormat& format)
    {
        format.classes[node_classes::Critical] =
            NodeClassStyle{node_shapes::Ellipse, node_colours::Cyan, node_borders::Dashed};
        // Match Status is accepted for Milestone and Subproject only, so its round trip needs one
        // of those two classes; read for Noncritical, it would turn into the default.
        format.classes[node_classes::Subproject] =
            NodeClassStyle{node_shapes::MatchStatus, node_colours::Yellow, node_borders::MatchStatus};
        // 83 is the highest field id the keyword reader accepts, as the bad key with 84 below
        // shows, and 14 is the last of a shape's 15 cells.
        format.fields[node_shapes::Hexagon][14] = 83;
        format.justifications[node_shapes::Hexagon][14] = node_justify::Right;
        format.fields[node_shapes::Rectangle][0] = -1;
        format.showArrowheads = 0;
        format.linkTailToHead = 0;
        format.zoom = 2;
    }

    // The binary block and font of the format as NodeFormat::Write puts them in a file.
    std::vector<uint8_t> BinaryOf(NodeFormat& format)
    {
        const std::string path = dir / "format.bin";
        {
            // The inner scope ends the SettingsFile before the file's bytes are read. Write has to
            // stand between BeginBinaryWrite and FinishBinaryWrite; its second argument picks the
            // binary form, false the keywords.
            SettingsFile file(path.c_str());
            EXPECT_EQ(file.BeginBinaryWrite(), 0);
            EXPECT_TRUE(format.Write(file, true));
            EXPECT_EQ(file.FinishBinaryWrite(true), 0);
        }
        return FileBytes(path);
    }
    bool ReadBinary(NodeFormat& format, const std::vector<uint8_t>& bytes)
    {
        const std::string path = dir / "read.bin";
        WriteBytes(path, bytes);
        return gantttest::ReadRecordFile(path, [&](SettingsFile& file) { return format.Read(file, true); });
    }

    static void SetWord(std::vector<uint8_t>& bytes, size_t offset, int16_t value)
    {
        // Low byte first, as the block stores its words: 300 is 0x012C and becomes 2C 01, -3 is
        // 0xFFFD and becomes FD FF. The cast to unsigned comes before the shift so that no sign
        // bits are carried in. Both offset and offset + 1 must lie inside bytes.
        bytes[offset] = uint8_t(uint16_t(value) & 0xFF);
        bytes[offset + 1] = uint8_t(uint16_t(value) >> 8);
    }

    std::unique_ptr<gantttest::GanttRunWorld> world;
    testsupport::TempDir dir;
};

TEST_F(NodeFormatTest, ANewFormatHoldsTheDefaultClassesAndGrids)
{
    const NodeFormat format;
    EXPECT_EQ(format.classes[node_classes::Critical], (NodeClassStyle{0, node_colours::Red, node_borders::Thick}));
    EXPECT_EQ(format.classes[node_classes::Milestone],
              (NodeClassStyle{node_shapes::Diamond, node_colours::MatchStatus, node_borders::MatchStatus}));
    EXPECT_EQ(format.classes[node_classes::External],
              (NodeClassStyle{node_shapes::Ellipse, node_colours::Black, node_borders::Thick}));
    // Fifteen cells are five lines of three, with -1 for an empty cell, so the last line here is
    // 7, 9, 28. The ellipse below differs in that last line only.
    const NodeFormat::CellRow rectangle = {0, 2, -1, 4, -1, -1, 4, -1, -1, 29, 30, -1, 7, 9, 28};
    EXPECT_EQ(format.fields[node_shapes::Rectangle], rectangle);
    const NodeFormat::CellRow ellipse = {0, 2, -1, 4, -1, -1, 4, -1, -1, 29, 30, -1, 7, 76, -1};
    EXPECT_EQ(format.fields[node_shapes::Ellipse], ellipse);
    EXPECT_EQ(format.justifications[node_shapes::Diamond][0], node_justify::Centered);
    EXPECT_EQ(format.justifications[node_shapes::Diamond][1], node_justify::Left);
    EXPECT_EQ(format.zoom, 5);
    EXPECT_EQ(format.PeekFont(), nullptr) << "no font until it is asked for";
}

// The block adds up as six classes of three words (36 bytes), six rows of 15 field ids (180 bytes,
// up to 216), as many justifications (up to 396), three single bytes and the zoom word at 399 and
// 400.
TEST_F(NodeFormatTest, TheBinaryFormIs401BytesAndTheFontAndReadsBackEqual)
{
    NodeFormat written;
    Change(written);
    bool exact = false;
    written.SetFont(TheFontPool()->LookupFont("Arial", 10, true, false, false, exact));
    const std::vector<uint8_t> bytes = BinaryOf(written);
    ASSERT_GT(bytes.size(), size_t(NodeFormat::kBlockBytes));
    // Class table at 0: Critical's shape, colour and border.
    EXPECT_EQ(bytes[0], node_shapes::Ellipse);
    EXPECT_EQ(bytes[2], node_colours::Cyan);
    EXPECT_EQ(bytes[4], node_borders::Dashed);
    // Field grid at 36 (row 3, cell 14), justification grid at 216, the flags and the zoom.
    EXPECT_EQ(bytes[36 + 30 * 3 + 28], 83);
    // Hexagon is row 3 and a row takes 30 bytes, so cell 14 is at 36 + 90 + 28 = 154 for the field
    // and at 216 + 90 + 28 = 334 for the justification.
    EXPECT_EQ(bytes[216 + 30 * 3 + 28], node_justify::Right);
    EXPECT_EQ(bytes[396], 0);
    EXPECT_EQ(bytes[398], 0);
    EXPECT_EQ(bytes[399], 2);
    NodeFormat read;
    ASSERT_TRUE(ReadBinary(read, bytes));
    // SameLayout leaves the font out, so the font is compared on its own below.
    EXPECT_TRUE(read.SameLayout(written));
    ASSERT_NE(read.PeekFont(), nullptr);
    EXPECT_EQ(read.PeekFont()->points, 10);
    EXPECT_TRUE(read.PeekFont()->bold);
}

TEST_F(NodeFormatTest, TheKeywordFormReadsBackEqualAndAMissingKeyKeepsItsField)
{
    NodeFormat written;
    Change(written);
    const std::string path = dir / "format.ini";
    {
        SettingsFile file(path.c_str());
        ASSERT_TRUE(file.FindOrAddSection("Nodes"));
        EXPECT_TRUE(written.Write(file, false));
        EXPECT_EQ(file.Flush(), 0);
    }
    const std::string text = dir.Read("format.ini");
    // A class's value is its shape, colour and border; a cell's key is the shape's name with a
    // two-digit cell number, and its value the field id and the justification.
    EXPECT_NE(text.find("Critical = 4,5,4"), std::string::npos) << text;
    EXPECT_NE(text.find("Hexagon14 = 83,1"), std::string::npos) << text;
    EXPECT_NE(text.find("Rectangle00 = -1,0"), std::string::npos) << text;
    EXPECT_NE(text.find("Zoom = 2"), std::string::npos) << text;
    // No font was set on this format, yet Write stores one.
    EXPECT_NE(text.find("Font = "), std::string::npos) << text;

    SettingsFile file(path.c_str());
    ASSERT_EQ(file.ParseText(), 0);
    ASSERT_TRUE(file.FindSection("Nodes"));
    NodeFormat read;
    EXPECT_TRUE(read.Read(file, false));
    EXPECT_TRUE(read.SameLayout(written));
    // A section without the keys leaves the format as it was.
    ASSERT_TRUE(file.FindOrAddSection("Empty"));
    // FindOrAddSection has made Empty the current section. The format starts out changed because a
    // missing key must leave the value alone, unlike a damaged one, which brings back the default.
    NodeFormat untouched;
    Change(untouched);
    EXPECT_TRUE(untouched.Read(file, false));
    EXPECT_TRUE(untouched.SameLayout(written));
}

// One damaged key and its check. The lambdas in the table capture nothing, which lets them convert
// to this plain function pointer; a check sees only the two formats passed to it.
struct BadKey {
    const char* key;
    const char* value;
    // Checks that only the damaged field went back to its default.
    bool (*holds)(const NodeFormat& read, const NodeFormat& defaults);
};

TEST_F(NodeFormatTest, BadKeywordValuesGiveThoseFieldsTheirDefaultsOnly)
{
    const BadKey cases[] = {
        {"Critical", "9,1,1",
         [](const NodeFormat& r, const NodeFormat& d) {
             // Each number of a class is judged alone: shape 9 does not exist and falls back,
             // while colour 1 and border 1 are kept.
             return r.classes[0].shape == d.classes[0].shape && r.classes[0].colour == 1 && r.classes[0].border == 1;
         }},
        {"Noncritical", "5,7,5",  // Match Status belongs to Milestone and Subproject only
         [](const NodeFormat& r, const NodeFormat& d) { return r.classes[1] == d.classes[1]; }},
        {"Milestone", "5,7,5",
         [](const NodeFormat& r, const NodeFormat&) {
             return r.classes[3] == (NodeClassStyle{5, 7, 5});
         }},
        {"\"External Task\"", "1,8,-1",
         [](const NodeFormat& r, const NodeFormat& d) {
             return r.classes[5].shape == 1 && r.classes[5].colour == d.classes[5].colour &&
                    r.classes[5].border == d.classes[5].border;
         }},
        {"Diamond03", "84,3",
         [](const NodeFormat& r, const NodeFormat& d) {
             // Diamond is row 1. Field 84 is one past the last id and justification 3 one past
             // Centered, so both fall back.
             return r.fields[1][3] == d.fields[1][3] && r.justifications[1][3] == d.justifications[1][3];
         }},
        {"Diamond04", "29,x",
         [](const NodeFormat& r, const NodeFormat& d) {
             return r.fields[1][4] == 29 && r.justifications[1][4] == d.justifications[1][4];
         }},
        {"Zoom", "6", [](const NodeFormat& r, const NodeFormat& d) { return r.zoom == d.zoom; }},
    };
    for (const BadKey& c : cases) {
        SCOPED_TRACE(c.key);
        // The file holds this one key, so whatever else the format contains comes from its
        // constructor.
        const std::string path = dir.Write("bad.ini", std::string("[Nodes]\r\n") + c.key + "=" + c.value + "\r\n");
        SettingsFile file(path.c_str());
        ASSERT_EQ(file.ParseText(), 0);
        ASSERT_TRUE(file.FindSection("Nodes"));
        NodeFormat read;
        EXPECT_TRUE(read.Read(file, false));
        const NodeFormat defaults;
        EXPECT_TRUE(c.holds(read, defaults));
        // Everything else kept the defaults.
        NodeFormat others = read;
        // The parts the cases aim at are set to the defaults by hand, which leaves the other
        // shapes' rows and the two flags for SameLayout to compare.
        others.classes = defaults.classes;
        others.fields[1] = defaults.fields[1];
        others.justifications[1] = defaults.justifications[1];
        others.zoom = defaults.zoom;
        EXPECT_TRUE(others.SameLayout(defaults));
    }
}

TEST_F(NodeFormatTest, BadBlockValuesGiveThoseFieldsTheirDefaultsOnly)
{
    NodeFormat written;
    Change(written);
    std::vector<uint8_t> bytes = BinaryOf(written);
    // Class words lie at 6 * class + 2 * part, with shape, colour and border as parts 0, 1 and 2,
    // which gives 0, 8 and 16 for these three. Cell 1 of row 2 is at 36 + 60 + 2 = 98, its
    // justification at 278.
    SetWord(bytes, 0, 17);                 // Critical's shape
    SetWord(bytes, 6 * 1 + 2, 7);          // Noncritical's colour: Match Status is not its own
    SetWord(bytes, 6 * 2 + 4, -3);         // Completed's border
    SetWord(bytes, 36 + 30 * 2 + 2, 300);  // a field id past the task's fields
    SetWord(bytes, 216 + 30 * 2 + 2, 3);   // a justification past Centered
    SetWord(bytes, 399, -1);               // the zoom
    bytes[396] = 7;                        // a flag byte other than 0 or 1
    NodeFormat read;
    ASSERT_TRUE(ReadBinary(read, bytes));
    const NodeFormat defaults;
    NodeFormat expected;
    // The file was written from the same changes, so a field that was not damaged has to keep its
    // changed value: Critical loses its Ellipse but stays Cyan and Dashed.
    Change(expected);
    expected.classes[0].shape = defaults.classes[0].shape;
    expected.classes[1].colour = defaults.classes[1].colour;
    expected.classes[2].border = defaults.classes[2].border;
    expected.fields[2][1] = defaults.fields[2][1];
    expected.justifications[2][1] = defaults.justifications[2][1];
    expected.zoom = defaults.zoom;
    expected.showArrowheads = 1;
    EXPECT_TRUE(read.SameLayout(expected));
}

TEST_F(NodeFormatTest, AShortBlockOrAMissingFontFailsTheBinaryRead)
{
    NodeFormat written;
    std::vector<uint8_t> bytes = BinaryOf(written);
    // One byte less than the block, so the zoom word lacks its high byte.
    const std::vector<uint8_t> shortBlock(bytes.begin(), bytes.begin() + 400);
    NodeFormat read;
    EXPECT_FALSE(ReadBinary(read, shortBlock));
    EXPECT_TRUE(read.SameLayout(NodeFormat())) << "nothing was taken from a short block";
    const std::vector<uint8_t> blockOnly(bytes.begin(), bytes.begin() + NodeFormat::kBlockBytes);
    EXPECT_FALSE(ReadBinary(read, blockOnly));
}

TEST_F(NodeFormatTest, TheNodeViewSectionsRoundTripThroughTheDispatcherInBothForms)
{
    MakeNetworkPreferences();
    MakeTreePreferences();
    EXPECT_EQ(&GetNetworkViewPrefs(), static_cast<NetworkViewPreferences*>(RegisteredNetworkPrefs()));
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "keywords");
        // The records of this round (the last round's went when it read the file back).
        NetworkPrefs& network = *RegisteredNetworkPrefs();
        OutlineTreePrefs& tree = *RegisteredTreePrefs();
        network.linkType = link_types::StartStart;
        network.chartWidth = 0.55;
        Change(network.format);
        tree.chartWidth = 0.35;
        tree.format.zoom = 1;
        bool exact = false;
        network.format.SetFont(TheFontPool()->LookupFont("Arial", 12, false, false, false, exact));
        const std::string path = dir / (binary ? "kw6.bin" : "kw6.ini");
        const uint16_t sections[] = {settings_sections::NetworkDiagram, settings_sections::OutlineTree};
        ASSERT_TRUE(WriteAllSettings(path.c_str(), sections, 2, binary, nullptr));
        // New records start from the defaults, so the values found after the read can only come
        // from the file.
        DestroyNetworkPreferences();
        DestroyTreePreferences();
        MakeNetworkPreferences();
        MakeTreePreferences();
        ASSERT_TRUE(ReadAllSettings(path.c_str(), sections, 2, binary, nullptr));
        NetworkPrefs& back = *RegisteredNetworkPrefs();
        EXPECT_EQ(back.linkType, link_types::StartStart);
        EXPECT_DOUBLE_EQ(back.chartWidth, 0.55);
        NodeFormat expected;
        Change(expected);
        EXPECT_TRUE(back.format.SameLayout(expected));
        ASSERT_NE(back.nodeFont, nullptr) << "the font is the slot Font Selection edits";
        EXPECT_EQ(back.nodeFont->points, 12);
        EXPECT_EQ(back.format.PeekFont(), back.nodeFont);
        EXPECT_DOUBLE_EQ(RegisteredTreePrefs()->chartWidth, 0.35);
        EXPECT_EQ(RegisteredTreePrefs()->format.zoom, 1);
    }
    // The records are global, so they go before the next test; destroying them also takes them out
    // of the services and the settings owners.
    DestroyNetworkPreferences();
    DestroyTreePreferences();
    EXPECT_EQ(GetNetworkViewServices().networkPreferences, nullptr);
    EXPECT_EQ(GetSettingsOwners().Find(settings_sections::NetworkDiagram), nullptr);
}

TEST_F(NodeFormatTest, ATreeWidthOfNoneAllOrBeyondKeepsTheDefaultInBothForms)
{
    const uint16_t section = settings_sections::OutlineTree;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const bool binary : {false, true}) {
        for (const double width : {0.0, 1.0, -0.25, 1.5, nan, 0.42}) {
            SCOPED_TRACE(std::string(binary ? "binary " : "keywords ") + std::to_string(width));
            MakeTreePreferences();
            RegisteredTreePrefs()->chartWidth = width;
            RegisteredTreePrefs()->format.zoom = 3;
            const std::string path = dir / (binary ? "tree.bin" : "tree.ini");
            ASSERT_TRUE(gantttest::WriteSection(path, section, binary));
            DestroyTreePreferences();
            MakeTreePreferences();
            ASSERT_TRUE(gantttest::ReadSection(path, section, binary));
            // NaN fails both comparisons and so counts as outside, like 0.0 and 1.0 themselves:
            // 0.42 comes back as 0.42, the other five as 0.8.
            const bool inside = width > 0.0 && width < 1.0;
            EXPECT_DOUBLE_EQ(RegisteredTreePrefs()->chartWidth, inside ? width : 0.8);
            EXPECT_EQ(RegisteredTreePrefs()->format.zoom, 3) << "the rest of the section is read";
            DestroyTreePreferences();
        }
    }
}

}  // namespace
