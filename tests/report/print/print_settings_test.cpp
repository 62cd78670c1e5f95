// The nine per-view print settings: their defaults, predicates with the measuring rule, and
// their sections in both forms through real files, with codes a field does not allow read
// back as that field's default.
#include "report/print_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "files/services/settings_section_ids.h"
#include "gantt/settings_files.h"
#include "print_fixture.h"

namespace {

using namespace gantttest;
using printtest::PrintObjectsTest;

// The tests work on shared records that the Get...PrintSettings() functions hand out by pointer,
// so a change made in one place is seen wherever that record is read. They change the records in
// place and do not put them back. The first test checks the defaults without calling Reset, so it
// needs records that nothing has touched yet. Predicates also depend on the page's measuring flag,
// which belongs to the page and not to a record, so a test that turns it on turns it off again at
// its end.
class PrintSettingsTest : public PrintObjectsTest {
protected:
    // Measuring for as long as the test asks.
    void Measure(bool on) { Page().measuring = on ? 1 : 0; }
};

TEST_F(PrintSettingsTest, TheNineRecordsStartWithTheirDefaults)
{
    struct Expected {
        PrintSettings* record;
        uint16_t section;
        int16_t boxes, header, footer;
        const char* title;
    };
    // The rows stand in the order of AllPrintSettings(), because the loop compares the two by
    // index. A new record needs its row at the same position.
    const Expected records[] = {
        {GetGanttPrintSettings(), 2710, 7, 7, 7, "Gantt Chart"},
        {GetNetworkPrintSettings(), 2717, 7, 7, 7, "Network Diagram"},
        {GetOutlineTreePrintSettings(), 2718, 7, 7, 7, "Outline Tree"},
        {GetGraphPrintSettings(), 2719, 7, 7, 7, ""},
        {GetDistributionPrintSettings(), 2721, 7, 7, 7, "Distribution Spreadsheet"},
        {GetProjectListPrintSettings(), 2722, 7, 7, 7, "Project List"},
        {GetTaskListPrintSettings(), 2723, 7, 7, 7, "Task List"},
        {GetResourceListPrintSettings(), 2724, 7, 7, 7, "Resource List"},
        {GetReportWriterPrintSettings(), 2725, 0, 7, 7, ""},
    };
    // This has to stop the test on failure, since the loop indexes AllPrintSettings() up to the
    // number of rows.
    ASSERT_EQ(AllPrintSettings().size(), 9u);
    for (size_t i = 0; i < std::size(records); ++i) {
        const Expected& e = records[i];
        ASSERT_NE(e.record, nullptr) << i;
        // Pointers are compared, so the list must hold the very objects the getters return, not
        // equal copies.
        EXPECT_EQ(AllPrintSettings()[i], e.record) << "the order of the sections";
        EXPECT_EQ(e.record->SectionId(), e.section);
        EXPECT_EQ(e.record->Boxes, e.boxes) << e.section;
        EXPECT_EQ(e.record->Header, e.header) << e.section;
        EXPECT_EQ(e.record->Footer, e.footer) << e.section;
        EXPECT_STREQ(e.record->Title.Text(), e.title) << e.section;
    }
    const GanttPrintSettings& gantt = *GetGanttPrintSettings();
    EXPECT_EQ(gantt.Descriptions, 32);
    EXPECT_EQ(gantt.ColumnHeadings, 4);
    EXPECT_EQ(gantt.Legend, 7);
    EXPECT_EQ(gantt.ManualDateRange, 0);
    EXPECT_EQ(gantt.ManualStart, 0);
    EXPECT_EQ(gantt.ManualFinish, 9993600);
    EXPECT_EQ(GetDistributionPrintSettings()->ColumnHeadings, 7);
    EXPECT_EQ(GetGraphPrintSettings()->YAxisAndLegend, 32);
    EXPECT_EQ(GetNetworkPrintSettings()->Legend, 0);
    EXPECT_EQ(GetTaskListPrintSettings()->ColumnHeadings, 7);
}

TEST_F(PrintSettingsTest, OnlyALegendCodeOfFullPageAsksForASeparatePage)
{
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    NodePrintSettings& network = *GetNetworkPrintSettings();
    NodePrintSettings& tree = *GetOutlineTreePrintSettings();
    for (const int16_t code : {0, 7, 64}) {
        // All three records get the same code, so one expected value serves them all. With 64 the
        // Gantt legend is neither on all pages nor absent: both of those predicates must be false.
        gantt.Legend = network.Legend = tree.Legend = code;
        EXPECT_EQ(gantt.LegendOnSeparatePage(), code == 64) << code;
        EXPECT_EQ(network.LegendOnSeparatePage(), code == 64) << code;
        EXPECT_EQ(tree.LegendOnSeparatePage(), code == 64) << code;
        EXPECT_EQ(gantt.LegendOnAllPages(), code == 7) << code;
        EXPECT_EQ(gantt.NoLegend(), code == 0) << code;
    }
    // The records have different types, and the casts give the list one element type. The question
    // is then asked through the base class, where a record without a legend page must answer
    // false.
    for (PrintSettings* other : {static_cast<PrintSettings*>(GetGraphPrintSettings()),
                                 static_cast<PrintSettings*>(GetDistributionPrintSettings()),
                                 static_cast<PrintSettings*>(GetTaskListPrintSettings()),
                                 static_cast<PrintSettings*>(GetReportWriterPrintSettings())})
        EXPECT_FALSE(other->LegendOnSeparatePage()) << other->SectionId();
}

// Each predicate on each code, normally and while measuring.
TEST_F(PrintSettingsTest, PredicatesAnswerByTheirCodeAndWhileMeasuringByTheirOwnRule)
{
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    struct Case {
        int16_t code;
        bool measuring;
        bool allPages, topOnly, none;   // header
        bool leftAll, leftOnly;         // descriptions
        bool headingsAll, headingsTop;  // column headings
    };
    // One code is stored in both Header and ColumnHeadings, and the two part ways while measuring.
    // With code 4 the header answers "all pages" and not "top only", while the headings answer
    // "top pages" and not "all pages".
    const Case cases[] = {
        {7, false, true, false, false, false, false, true, false},
        {4, false, false, true, false, false, false, false, true},
        {0, false, false, false, true, false, false, false, false},
        // While measuring a header printed at all counts as on every page; headings only on
        // the top pages.
        {7, true, true, false, false, false, true, false, true},
        {4, true, true, false, false, false, true, false, true},
        {0, true, false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.measuring ? " measuring" : ""));
        Measure(c.measuring);
        gantt.Header = c.code;
        gantt.ColumnHeadings = c.code;
        // Descriptions have codes of their own, so the row's code is translated: 7 becomes 56, 4
        // becomes 32 and 0 stays 0.
        gantt.Descriptions = c.code == 7 ? 56 : c.code == 4 ? 32 : 0;
        EXPECT_EQ(gantt.HeaderOnAllPages(), c.allPages);
        EXPECT_EQ(gantt.HeaderOnTopPagesOnly(), c.topOnly);
        EXPECT_EQ(gantt.NoHeader(), c.none);
        EXPECT_EQ(gantt.ColumnHeadingsOnAllPages(), c.headingsAll);
        EXPECT_EQ(gantt.ColumnHeadingsOnTopPages(), c.headingsTop);
        // Absence does not depend on measuring, so the expected value comes from the code alone.
        EXPECT_EQ(gantt.NoColumnHeadings(), c.code == 0);
        // Descriptions: 56 on all pages, 32 on the left pages, 0 none.
        EXPECT_EQ(gantt.DescriptionsOnAllPages(), !c.measuring && c.code == 7);
        // While measuring, any code but 0 counts as the left pages: 56 then answers true here and
        // false for all pages. Otherwise only 32, from code 4, does.
        EXPECT_EQ(gantt.DescriptionsOnLeftPages(), c.measuring ? c.code != 0 : c.code == 4);
        EXPECT_EQ(gantt.NoDescriptions(), c.code == 0);
    }
    // The checks in the loop are all EXPECT ones, so a failed check still reaches this line and
    // the flag is not left on.
    Measure(false);
}

TEST_F(PrintSettingsTest, TheFooterAndTheGanttLegendAnswerAlikeWhileMeasuring)
{
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    GraphPrintSettings& graph = *GetGraphPrintSettings();
    for (const bool measuring : {false, true}) {
        Measure(measuring);
        gantt.Footer = 7;
        gantt.Legend = 7;
        EXPECT_TRUE(gantt.FooterOnAllPages());
        EXPECT_TRUE(gantt.LegendOnAllPages());
        gantt.Footer = 0;
        EXPECT_FALSE(gantt.FooterOnAllPages());
        // The Y axis follows the rule of the descriptions, unlike the footer and legend above: 56
        // means all pages normally, but left pages while measuring.
        graph.YAxisAndLegend = 56;
        EXPECT_EQ(graph.YAxisOnAllPages(), !measuring);
        EXPECT_EQ(graph.YAxisOnLeftPages(), measuring);
        EXPECT_FALSE(graph.NoYAxis());
    }
    Measure(false);
}

// Every record changed in each of its fields.
void ChangeAll()
{
    // The running number gives neighbouring records different values, so sections swapped on
    // reading would show. The second record gets Boxes 1, Header 4 and "Title 1"; the ninth gets
    // Boxes 0, Header 0 and "Title 8".
    int n = 0;
    for (PrintSettings* record : AllPrintSettings()) {
        // The values set here must be ones the fields allow, or reading them back would give
        // defaults and the round trip would fail. The remainder keeps Boxes within 0 to 7.
        record->Boxes = int16_t(n % 8);
        record->Header = n % 2 ? 4 : 0;
        // Footer cannot alternate as Header does, because it does not allow 4.
        record->Footer = 0;
        record->Title = ("Title " + std::to_string(n)).c_str();
        ++n;
    }
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    gantt.Descriptions = 56;
    gantt.ColumnHeadings = 0;
    gantt.Legend = 64;
    gantt.ManualDateRange = 1;
    // The date is larger than 65535, so both of its 16-bit halves carry a value and losing either
    // one would show.
    gantt.ManualStart = 1234567;
    gantt.ManualFinish = 7654321;
    GetNetworkPrintSettings()->Legend = 64;
    GetGraphPrintSettings()->YAxisAndLegend = 0;
    GetGraphPrintSettings()->ManualFinish = 42;
    GetDistributionPrintSettings()->Descriptions = 0;
    GetDistributionPrintSettings()->ColumnHeadings = 4;
    GetDistributionPrintSettings()->ManualDateRange = 1;
    GetResourceListPrintSettings()->ColumnHeadings = 4;
}

std::string Dump()
{
    // The records are flattened into one string so that a single comparison covers them. A field
    // takes part in the round-trip and "changes nothing" checks only if it is written here, so a
    // new field has to be added.
    std::string out;
    for (const PrintSettings* r : AllPrintSettings())
        out += std::to_string(r->Boxes) + "," + std::to_string(r->Header) + "," + std::to_string(r->Footer) + "," +
               r->Title.Text() + ";";
    const GanttPrintSettings& g = *GetGanttPrintSettings();
    out += std::to_string(g.Descriptions) + "," + std::to_string(g.ColumnHeadings) + "," + std::to_string(g.Legend) +
           "," + std::to_string(g.ManualDateRange) + "," + std::to_string(g.ManualStart) + "," +
           std::to_string(g.ManualFinish) + ";";
    out +=
        std::to_string(GetNetworkPrintSettings()->Legend) + "," + std::to_string(GetOutlineTreePrintSettings()->Legend);
    out += ";" + std::to_string(GetGraphPrintSettings()->YAxisAndLegend) + "," +
           std::to_string(GetGraphPrintSettings()->ManualFinish);
    const DistributionPrintSettings& d = *GetDistributionPrintSettings();
    out += ";" + std::to_string(d.Descriptions) + "," + std::to_string(d.ColumnHeadings) + "," +
           std::to_string(d.ManualDateRange);
    for (const ListPrintSettings* l :
         {GetProjectListPrintSettings(), GetTaskListPrintSettings(), GetResourceListPrintSettings()})
        out += ";" + std::to_string(l->ColumnHeadings);
    return out;
}

TEST_F(PrintSettingsTest, TheNineSectionsRoundTripInBothFormsThroughRealFiles)
{
    const uint16_t sections[] = {2710, 2717, 2718, 2719, 2721, 2722, 2723, 2724, 2725};
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // The values are set again for each form, so the text pass does not depend on what the
        // binary pass read back.
        ChangeAll();
        const std::string changed = Dump();
        const std::string path = Path(binary ? "KW6.INI" : "USER.INI");
        ASSERT_TRUE(WriteAllSettings(path.c_str(), sections, int16_t(std::size(sections)), binary, nullptr));
        // Without the reset, the read could do nothing at all and the final comparison would still
        // hold.
        for (PrintSettings* record : AllPrintSettings())
            record->Reset();
        // This proves that the reset altered what Dump() shows, so the equality below can only
        // come from the file.
        ASSERT_NE(Dump(), changed);
        ASSERT_TRUE(ReadAllSettings(path.c_str(), sections, int16_t(std::size(sections)), binary, nullptr));
        EXPECT_EQ(Dump(), changed);
    }
}

TEST_F(PrintSettingsTest, EachBinarySectionHoldsTheBaseWordsTheTitleAndItsOwnFieldsRaw)
{
    ChangeAll();
    struct Size {
        PrintSettings* record;
        // The number of bytes a record adds after the shared part. For Gantt it is three codes of
        // 2 bytes, a flag of 1 and two dates of 4: 6 + 1 + 8 = 15.
        size_t own;
    };
    const Size sizes[] = {{GetGanttPrintSettings(), 15},        {GetNetworkPrintSettings(), 2},
                          {GetOutlineTreePrintSettings(), 2},   {GetGraphPrintSettings(), 11},
                          {GetDistributionPrintSettings(), 13}, {GetTaskListPrintSettings(), 2},
                          {GetReportWriterPrintSettings(), 0}};
    for (const Size& s : sizes) {
        PrintSettings* record = s.record;
        // The unary plus turns the lambda into a plain function pointer. Write is called through
        // the base type, so the size check below also shows that each record's own fields are
        // written that way.
        const std::vector<uint8_t> bytes = BinaryRecordOf(
            Path("REC.BIN"), *record, +[](PrintSettings& r, SettingsFile& f, bool b) { return r.Write(f, b); });
        const size_t title = size_t(record->Title.Length());
        // Two bytes of section id, three words for boxes, header and footer, a word for the
        // title's length, the title, one more byte, then the own fields. For Gantt with "Title 0"
        // that is 2 + 6 + 2 + 7 + 1 + 15 = 33.
        ASSERT_EQ(bytes.size(), 2 + 6 + 2 + title + 1 + s.own) << record->SectionId();
        EXPECT_EQ(Word(bytes, 0), record->SectionId());
        EXPECT_EQ(Word(bytes, 2), uint16_t(record->Boxes));
        EXPECT_EQ(Word(bytes, 8), title);
    }
    // The Gantt record's own bytes: three codes, the flag, two dates.
    const std::vector<uint8_t> gantt = BinaryRecordOf(
        Path("GANTT.BIN"), *GetGanttPrintSettings(),
        +[](GanttPrintSettings& r, SettingsFile& f, bool b) { return r.Write(f, b); });
    // The own fields are found from the end, so the title's length does not matter: 33 - 15 = 18
    // here.
    const size_t own = gantt.size() - 15;
    EXPECT_EQ(Word(gantt, own), 56);
    EXPECT_EQ(Word(gantt, own + 2), 0);
    EXPECT_EQ(Word(gantt, own + 4), 64);
    EXPECT_EQ(gantt[own + 6], 1);
    // The date follows the one-byte flag without padding, hence the odd offset, and its low word
    // comes first: 54919 + 18 * 65536 = 1234567.
    EXPECT_EQ(uint32_t(Word(gantt, own + 7) | (Word(gantt, own + 9) << 16)), 1234567u);
}

TEST_F(PrintSettingsTest, ABinarySectionOfAnotherIdFailsAndChangesNothing)
{
    ChangeAll();
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    std::vector<uint8_t> bytes = BinaryRecordOf(
        Path("REC.BIN"), gantt, +[](GanttPrintSettings& r, SettingsFile& f, bool b) { return r.Write(f, b); });
    // The record goes back to its defaults while the bytes keep the changed values, so even a
    // partly applied read would alter Dump().
    gantt.Reset();
    const std::string before = Dump();
    // The id is stored low byte first: 2717 is 0x0A9D, so 0x9D goes before 0x0A.
    bytes[0] = uint8_t(2717 & 0xFF);
    bytes[1] = uint8_t(2717 >> 8);
    auto read = +[](GanttPrintSettings& r, SettingsFile& f, bool b) { return r.Read(f, b); };
    EXPECT_FALSE(ReadBinaryRecord(Path("WRONG.BIN"), bytes, gantt, read));
    EXPECT_EQ(Dump(), before);
    // The right id is put back so that only the missing byte can make the second read fail.
    bytes[0] = uint8_t(2710 & 0xFF);
    bytes[1] = uint8_t(2710 >> 8);
    bytes.pop_back();  // one byte of the last date missing
    EXPECT_FALSE(ReadBinaryRecord(Path("SHORT.BIN"), bytes, gantt, read));
    // Every field before the last date was complete in the bytes, so the record may take over
    // nothing until the whole section has been read.
    EXPECT_EQ(Dump(), before);
}

TEST_F(PrintSettingsTest, AMissingTextSectionKeepsTheDefaultsAndAMissingTitleKeepsTheTitle)
{
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    gantt.Title = "My Gantt";
    WriteText(Path("PART.INI"), "[Gantt Print]\r\nLegend = 64\r\n[Network Print]\r\nBoxes = 1\r\n");
    EXPECT_TRUE(ReadSection(Path("PART.INI"), 2710, false));
    EXPECT_EQ(gantt.Legend, 64);
    // A missing title leaves the current text alone; it does not bring back "Gantt Chart".
    EXPECT_STREQ(gantt.Title.Text(), "My Gantt");
    EXPECT_EQ(gantt.Descriptions, 32);
    EXPECT_FALSE(ReadSection(Path("PART.INI"), 2722, false)) << "no [Project SS Print]";
    EXPECT_EQ(GetProjectListPrintSettings()->ColumnHeadings, 7);
    EXPECT_STREQ(GetProjectListPrintSettings()->Title.Text(), "Project List");
}

// A value a field does not allow gives that field's default, the others are taken.
TEST_F(PrintSettingsTest, CodesAFieldDoesNotAllowGiveThatFieldsDefault)
{
    struct Case {
        const char* section;
        const char* line;
        // A lambda without captures converts to this pointer. It is called after the file is read,
        // so it fetches the new value and not the one from when the table was built.
        int16_t (*field)();
        int16_t expected;
    };
    // What is allowed differs by field, so a code good for one is refused by another. Header takes
    // 4, but Footer and the Gantt legend fall back to 7; the network legend refuses 7 and gives 0.
    // Boxes takes 5 but neither -1 nor 8.
    const Case cases[] = {
        {"Gantt Print", "Boxes = 8", [] { return GetGanttPrintSettings()->Boxes; }, 7},
        {"Gantt Print", "Boxes = -1", [] { return GetGanttPrintSettings()->Boxes; }, 7},
        {"Gantt Print", "Boxes = 5", [] { return GetGanttPrintSettings()->Boxes; }, 5},
        {"Gantt Print", "Header = 32", [] { return GetGanttPrintSettings()->Header; }, 7},
        {"Gantt Print", "Header = 4", [] { return GetGanttPrintSettings()->Header; }, 4},
        {"Gantt Print", "Footer = 4", [] { return GetGanttPrintSettings()->Footer; }, 7},
        {"Gantt Print", "Descriptions = 7", [] { return GetGanttPrintSettings()->Descriptions; }, 32},
        {"Gantt Print", "\"Column Headings\" = 56", [] { return GetGanttPrintSettings()->ColumnHeadings; }, 4},
        {"Gantt Print", "Legend = 4", [] { return GetGanttPrintSettings()->Legend; }, 7},
        {"Network Print", "Legend = 7", [] { return GetNetworkPrintSettings()->Legend; }, 0},
        {"Network Print", "Legend = 64", [] { return GetNetworkPrintSettings()->Legend; }, 64},
        {"Graph Print", "\"Y Axis + Legend\" = 4", [] { return GetGraphPrintSettings()->YAxisAndLegend; }, 32},
        {"Report Writer Print", "Boxes = 9", [] { return GetReportWriterPrintSettings()->Boxes; }, 0},
        {"Task SS Print", "\"Column Headings\" = 64", [] { return GetTaskListPrintSettings()->ColumnHeadings; }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + ": " + c.line);
        // Several rows use the same record, so each starts from the defaults and not from what an
        // earlier row read.
        for (PrintSettings* record : AllPrintSettings())
            record->Reset();
        WriteText(Path("BAD.INI"), std::string("[") + c.section + "]\r\n" + c.line + "\r\nTitle = \"Kept\"\r\n");
        // No list of sections is passed here, and the section in the file must be found all the
        // same.
        ASSERT_TRUE(ReadAllSettings(Path("BAD.INI").c_str(), nullptr, -1, false, nullptr));
        EXPECT_EQ(c.field(), c.expected);
    }
    // The Task SS Print row is the last one, so its record has not been reset since its title was
    // read. Rows added to the table belong before it.
    EXPECT_STREQ(GetTaskListPrintSettings()->Title.Text(), "Kept") << "the good fields are taken";
}

TEST_F(PrintSettingsTest, ATitleLongerThanItsRoomIsCutToEightyCharacters)
{
    WriteText(Path("LONG.INI"), "[Gantt Print]\r\nTitle = \"" + std::string(120, 'x') + "\"\r\n");
    // A title that is too long is cut and not refused: the read still succeeds.
    ASSERT_TRUE(ReadSection(Path("LONG.INI"), 2710, false));
    EXPECT_EQ(GetGanttPrintSettings()->Title.Length(), 80);
}

}  // namespace
