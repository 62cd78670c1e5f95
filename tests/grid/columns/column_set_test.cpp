// Column sets: the default sets made at their start-up slot with their settings sections, and
// both forms of a section through real settings files.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/disk_file.h"
#include "files/all_settings.h"
#include "files/settings_file.h"
#include "frame/application_objects.h"
#include "frame/startup_table.h"
#include "grid/column_set.h"
#include "grid/default_column_sets.h"
#include "grid/services/sheet_grid_services.h"
#include "model/data_record.h"
#include "model/link_fields.h"
#include "model/task_fields.h"
#include "support/temp_dir.h"

namespace {

namespace ids = settings_sections;

// A file that cannot be opened gives an empty vector, so callers notice a missing file by its
// missing content. Binary mode keeps the line ends as they are stored.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The old content is dropped, and the stream closes on return, so the file is complete when the
// next reader opens it.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Line ends stay as carriage return and line feed, which the key searches rely on.
std::string FileText(const std::string& path)
{
    const std::vector<uint8_t> bytes = FileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Where the section's record begins in a binary settings file: the first place after the
// header ("BINARY" as a stored string, 9 bytes) that holds its id.
std::size_t FindRecord(const std::vector<uint8_t>& bytes, uint16_t id)
{
    // The id is stored low byte first: 0x0102 is found as 02 01. The bound keeps the second byte
    // inside the vector, and an empty file gives no match. The first match wins, so callers also
    // check the count that follows it.
    for (std::size_t at = 9; at + 1 < bytes.size(); ++at)
        if (bytes[at] == (id & 0xFF) && bytes[at + 1] == (id >> 8))
            return at;
    return std::string::npos;
}

// Reads a signed value stored low byte first: the bytes 0x39 and 0x30 give 0x3039, or 12345. The
// caller makes sure that both bytes exist.
int16_t Short(const std::vector<uint8_t>& bytes, std::size_t at) { return int16_t(bytes[at] | bytes[at + 1] << 8); }

// Compares the grid flags and the shown entries; spare entries beyond the current count are
// ignored. Default title ids are compared on request, since the text form does not carry them and
// the binary form does.
bool SameEntries(const ColumnSet& a, const ColumnSet& b, bool withDefaultTitles)
{
    if (a.CurrentCount() != b.CurrentCount() || a.horizontalGrid != b.horizontalGrid ||
        a.verticalGrid != b.verticalGrid)
        return false;
    for (int16_t i = 0; i < a.CurrentCount(); ++i) {
        const ColumnEntry& x = a.Entry(i);
        const ColumnEntry& y = b.Entry(i);
        if (x.fieldId != y.fieldId || x.width != y.width || x.Title() != y.Title() || x.fixed != y.fixed ||
            x.alignment != y.alignment || (withDefaultTitles && x.defaultTitleId != y.defaultTitleId))
            return false;
    }
    return true;
}

// Runs the application's start-up table as far as the default column sets, so that the tests work
// on the registered sets and their settings sections.
class ColumnSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid services are installed first, then the objects are registered, and only then is
        // the table run up to the slot that makes the sets.
        InstallSheetGridServices();
        RegisterApplicationObjects(table);
        ASSERT_TRUE(table.MakeThrough(startup_slots::DefaultColumnSets));
        // The task prototype supplies the field descriptors, and the text form needs it to turn
        // field names into ids and back.
        task = ColumnRecordPrototype(ColumnRecordKind::Task);
        ASSERT_NE(task, nullptr);
    }
    void TearDown() override
    {
        // The sets are destroyed while the installed services are still in place. Afterwards both
        // hooks get the values of a fresh SheetGridServices, so that later tests start without
        // them.
        table.DestroyAll();
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
    }
    std::string PathOf(const char* name) const { return (temp.Path() / name).string(); }

    // A section of the text form written by hand, read into the set.
    bool ReadText(ColumnSet& set, const std::string& body)
    {
        const std::string path = PathOf("hand.ini");
        // The stream is a temporary that closes at the end of this statement, so the file is fully
        // written before it is parsed.
        std::ofstream(path, std::ios::binary) << "[Task List SpreadSheet]\r\n" << body;
        SettingsFile file(path.c_str());
        // The function returns a value, which rules out the ASSERT form, so a failed parse is
        // reported and the read still goes on.
        EXPECT_EQ(file.ParseText(), 0);
        return set.Read(file, ids::TaskListSpreadSheet, *task, false);
    }

    StartupTable table;
    testsupport::TempDir temp;
    DataRecord* task = nullptr;
};

TEST_F(ColumnSetTest, StartUpMakesTheTenSetsWithTheirSectionsAndShutDownTakesThemBack)
{
    for (const DefaultColumnSetKind kind : kDefaultColumnSetKinds) {
        ColumnSet* set = DefaultColumnSet(kind.sectionId);
        ASSERT_NE(set, nullptr) << kind.sectionId;
        DataRecord* record = ColumnRecordPrototype(kind.recordKind);
        EXPECT_GT(set->CurrentCount(), 0) << kind.sectionId;
        // A set may have spare entries, but it never shows more than it can hold or more than the
        // record has fields.
        EXPECT_LE(set->CurrentCount(), set->Capacity());
        EXPECT_LE(set->CurrentCount(), record->TotalFieldCount());
        EXPECT_NE(GetSettingsOwners().Find(kind.sectionId), nullptr) << kind.sectionId;
    }
    // TearDown calls DestroyAll again, so the table has to bear a second call.
    table.DestroyAll();
    for (const DefaultColumnSetKind kind : kDefaultColumnSetKinds) {
        EXPECT_EQ(DefaultColumnSet(kind.sectionId), nullptr);
        // The sections must leave together with the sets; otherwise a later settings read could
        // still find an owner for a set that is gone.
        EXPECT_EQ(GetSettingsOwners().Find(kind.sectionId), nullptr);
    }
}

TEST_F(ColumnSetTest, TheTaskListShowsEveryTaskFieldAlignedByItsJustificationAndTheNetworkSheetLeft)
{
    const ColumnSet& list = *GetTaskListColumns();
    const ColumnSet& network = *GetNetworkSheetColumns();
    const int16_t fields = task->TotalFieldCount();
    // Ten spare entries are kept above the number of fields, so columns can be added without a new
    // set.
    EXPECT_EQ(list.Capacity(), fields + 10);
    EXPECT_EQ(list.CurrentCount(), fields);
    EXPECT_EQ(network.CurrentCount(), fields);
    // If all fields were left-aligned, the comparison in the loop would also pass for a list that
    // ignored the justification. This flag shows that at least one is not.
    bool someNotLeft = false;
    for (int16_t i = 0; i < fields; ++i) {
        const FieldDescriptor& descriptor = task->DescriptorAt(task->FieldIndexAt(i));
        // FieldIndexAt turns a position into a field id, and DescriptorAt is asked with that id,
        // not with the position.
        EXPECT_EQ(list.Entry(i).fieldId, task->FieldIndexAt(i));
        EXPECT_EQ(list.Entry(i).width, descriptor.columnWidth);
        EXPECT_EQ(list.Entry(i).alignment, FieldAlignmentToColumn(descriptor.alignment));
        EXPECT_EQ(list.Entry(i).Title(), "");
        EXPECT_EQ(list.Entry(i).fixed, 0);
        EXPECT_EQ(network.Entry(i).alignment, 0);
        someNotLeft = someNotLeft || list.Entry(i).alignment != 0;
    }
    EXPECT_TRUE(someNotLeft);
}

TEST_F(ColumnSetTest, TheOutlineTreeListShowsEveryTaskFieldLeftAlignedWithItsDescriptorsWidth)
{
    const ColumnSet& tree = *GetTreeListColumnSet();
    const int16_t fields = task->TotalFieldCount();
    EXPECT_EQ(tree.Capacity(), fields + 10);
    // The loop indexes entries by field position, so a wrong count has to stop the test here.
    ASSERT_EQ(tree.CurrentCount(), fields);
    for (int16_t i = 0; i < fields; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tree.Entry(i).fieldId, task->FieldIndexAt(i));
        EXPECT_EQ(tree.Entry(i).width, task->DescriptorAt(task->FieldIndexAt(i)).columnWidth);
        EXPECT_EQ(tree.Entry(i).alignment, 0);
    }
}

TEST_F(ColumnSetTest, ThePredecessorsPaneShowsTheLinkFieldsButTheLast)
{
    const ColumnSet& set = *GetPredecessorPaneColumns();
    EXPECT_EQ(set.Capacity(), LinkField::Count + 2);
    // The loop below indexes the expected rows by this count, so a wrong count ends the test
    // before it could run past them.
    ASSERT_EQ(set.CurrentCount(), LinkField::Count - 1);
    const struct {
        int16_t field;
        int16_t width;
        int16_t alignment;
    } expected[] = {{LinkField::Predecessor, 56, 2}, {LinkField::PredecessorName, 184, 0}, {LinkField::Relation, 80, 0},
                    {LinkField::Lag, 80, 2},         {LinkField::Calendar, 72, 0},         {LinkField::Text, 136, 0}};
    for (int16_t i = 0; i < set.CurrentCount(); ++i) {
        EXPECT_EQ(set.Entry(i).fieldId, expected[i].field) << i;
        EXPECT_EQ(set.Entry(i).width, expected[i].width) << i;
        EXPECT_EQ(set.Entry(i).alignment, expected[i].alignment) << i;
    }
}

TEST(ColumnAlignment, JustificationsBecomeColumnAlignments)
{
    // Each pair is a justification and the column alignment it becomes. The values 0 to 2 pass
    // unchanged, 3 becomes 5, and values outside 0 to 3, such as 4 and -1, fall back to 0.
    const int16_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldAlignmentToColumn(c[0]), c[1]) << c[0];
}

TEST_F(ColumnSetTest, SevenShownColumnsWriteTwoDigitKeysAndAHundredAndTwentyThreeDigitOnes)
{
    // The number of digits follows the number of shown columns: 7 give C00 to C06, and 120 give
    // C000 to C119. The blank and equals sign after each key keep C00 from matching the beginning
    // of C000.
    const struct {
        int16_t shown;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {{7, {"C00 =", "C06 ="}, {"C07 =", "C000 ="}},
                 {120, {"C000 =", "C099 =", "C119 ="}, {"C00 =", "C120 ="}}};
    for (const auto& c : cases) {
        // Both cases use the same capacity of 130, so the difference in digits can only come from
        // the shown count.
        ColumnSet set(130);
        set.SetCurrentCount(c.shown);
        for (int16_t i = 0; i < c.shown; ++i)
            set.Entry(i).fieldId = TaskField::TaskName;
        const std::string path = PathOf(("keys" + std::to_string(c.shown) + ".ini").c_str());
        {
            // The block ends the life of the settings file after Flush, before its text is read
            // back from disk.
            SettingsFile file(path.c_str());
            ASSERT_TRUE(set.Write(file, ids::TaskListSpreadSheet, *task, false));
            ASSERT_EQ(file.Flush(), 0);
        }
        const std::string text = FileText(path);
        EXPECT_NE(text.find("CurNumColumns = " + std::to_string(c.shown)), std::string::npos);
        // Searching with the line end in front finds a key only at the beginning of a line.
        for (const std::string& key : c.present)
            EXPECT_NE(text.find("\r\n" + key), std::string::npos) << c.shown << " " << key;
        for (const std::string& key : c.absent)
            EXPECT_EQ(text.find("\r\n" + key), std::string::npos) << c.shown << " " << key;
    }
}

TEST_F(ColumnSetTest, ReadingTheTextFormTakesOnlyWhatItCanUse)
{
    // A line holds field name, title, width, fixed flag and alignment. The expected columns
    // describe entry 1 after reading; 0, 10, 0, 0 and an empty title are the values of an
    // untouched entry, so those rows show a line that was ignored as a whole.
    const struct {
        const char* name;
        std::string body;
        int16_t count;
        int16_t field;
        int16_t width;
        uint8_t fixed;
        int16_t alignment;
        std::string title;
    } cases[] = {
        {"five values", "CurNumColumns = 2\r\nC01 = Duration,Days,120,TRUE,2\r\n", 2, TaskField::Duration, 120, 1, 2,
         "Days"},
        {"field name in lower case", "CurNumColumns = 2\r\nC01 = \"task name\",,90,FALSE,0\r\n", 2, TaskField::TaskName,
         90, 0, 0, ""},
        {"four values ignored", "CurNumColumns = 2\r\nC01 = Duration,Days,120,TRUE\r\n", 2, 0, 10, 0, 0, ""},
        {"values after the fifth ignored", "CurNumColumns = 2\r\nC01 = Duration,,77,FALSE,1,junk,more\r\n", 2,
         TaskField::Duration, 77, 0, 1, ""},
        {"unknown field name", "CurNumColumns = 2\r\nC01 = NoSuchField,Days,120,TRUE,2\r\n", 2, 0, 10, 0, 0, ""},
        {"bad width, fixed and alignment", "CurNumColumns = 2\r\nC01 = Duration,,wide,MAYBE,99999\r\n", 2,
         TaskField::Duration, 10, 0, 0, ""},
        {"count clamped to the capacity", "CurNumColumns = 900\r\nC1 = Duration,,5,TRUE,0\r\n", 4, 0, 10, 0, 0, ""},
        {"title cut to 40 characters",
         "CurNumColumns = 2\r\nC01 = Duration,ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ,1,false,0\r\n", 2,
         TaskField::Duration, 1, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"},
    };
    for (const auto& c : cases) {
        // With room for 4 entries, a stored count of 900 must come out as 4. In the row with bad
        // values only those values keep their defaults, while the field itself is still taken.
        ColumnSet set(4);
        // The result tells that the section was found. It is true even when none of its column
        // lines could be used.
        EXPECT_TRUE(ReadText(set, c.body)) << c.name;
        EXPECT_EQ(set.CurrentCount(), c.count) << c.name;
        const ColumnEntry& entry = set.Entry(1);
        EXPECT_EQ(entry.fieldId, c.field) << c.name;
        EXPECT_EQ(entry.width, c.width) << c.name;
        EXPECT_EQ(entry.fixed, c.fixed) << c.name;
        EXPECT_EQ(entry.alignment, c.alignment) << c.name;
        EXPECT_EQ(entry.Title(), c.title) << c.name;
    }
}

TEST_F(ColumnSetTest, AMissingSectionChangesNothing)
{
    ColumnSet set(4);
    // The other section holds a count of 1, so a read that took the wrong section would show up as
    // a changed count.
    set.SetCurrentCount(3);
    const std::string path = PathOf("other.ini");
    std::ofstream(path, std::ios::binary) << "[Gantt SpreadSheet]\r\nCurNumColumns = 1\r\n";
    SettingsFile file(path.c_str());
    ASSERT_EQ(file.ParseText(), 0);
    EXPECT_FALSE(set.Read(file, ids::TaskListSpreadSheet, *task, false));
    EXPECT_EQ(set.CurrentCount(), 3);
}

// A set with every kind of value: titles with blanks and commas, fixed columns, each alignment.
void Vary(ColumnSet& set)
{
    // The title with a comma checks that a separator inside a value survives the text form, and
    // the empty one that no title is read back as none.
    const char* titles[] = {"", "Start, planned", "My own title", "X"};
    for (int16_t i = 0; i < set.CurrentCount(); ++i) {
        ColumnEntry& entry = set.Entry(i);
        // Widths are 37, 48, 59 and so on, different for each entry, so entries that changed
        // places would be noticed.
        entry.width = int16_t(37 + 11 * i);
        entry.SetTitle(titles[i % 4]);
        // Fixed repeats every three entries and the titles and alignments every four, so the
        // combinations only recur after twelve.
        entry.fixed = i % 3 == 0 ? 1 : 0;
        entry.alignment = int16_t(std::array<int16_t, 4>{0, 1, 2, 5}[size_t(i % 4)]);
        entry.defaultTitleId = int16_t(100 + i);
    }
    set.horizontalGrid = 0;
}

TEST_F(ColumnSetTest, TheTextFormReadsBackWhatWasWrittenAndKeepsTheDefaultTitles)
{
    ColumnSet& list = *GetTaskListColumns();
    Vary(list);
    // The clone is the reference for the comparison, because the list itself is overwritten before
    // it is read back.
    const std::unique_ptr<ColumnSet> written = list.Clone();
    const std::string path = PathOf("round.ini");
    const uint16_t section = ids::TaskListSpreadSheet;
    // One section id is passed with a count of 1, so only the task list is written, and false
    // selects the text form.
    ASSERT_TRUE(WriteAllSettings(path.c_str(), &section, 1, false, nullptr));

    // The capacity must equal the list's, or CopyFrom would refuse the copy.
    ColumnSet fresh(list.Capacity());
    // Starting from one shown column, the full count can only come back from the file.
    fresh.SetCurrentCount(1);
    // Spare entries get the marker as well, since reading turns them into shown ones and the check
    // at the end looks at all of those.
    for (int16_t i = 0; i < fresh.Capacity(); ++i)
        fresh.Entry(i).defaultTitleId = 7;
    ASSERT_TRUE(list.CopyFrom(fresh));
    ASSERT_TRUE(ReadAllSettings(path.c_str(), &section, 1, false, nullptr));
    EXPECT_TRUE(SameEntries(list, *written, false));
    for (int16_t i = 0; i < list.CurrentCount(); ++i)
        EXPECT_EQ(list.Entry(i).defaultTitleId, 7);
}

TEST_F(ColumnSetTest, AFieldNameWithACommaReadsBackAsThatField)
{
    ColumnSet& set = *GetPredecessorPaneColumns();
    // All entries up to the capacity are shown, so that entry 6 is written to the section too.
    set.SetCurrentCount(set.Capacity());
    set.Entry(6).fieldId = LinkField::PredecessorAndRelation;
    const std::unique_ptr<ColumnSet> written = set.Clone();
    const std::string path = PathOf("comma.ini");
    const uint16_t section = ids::PredecessorSpreadSheet;
    ASSERT_TRUE(WriteAllSettings(path.c_str(), &section, 1, false, nullptr));
    // Another field is put in place, so the original can only come back from the file.
    set.Entry(6).fieldId = LinkField::Text;
    ASSERT_TRUE(ReadAllSettings(path.c_str(), &section, 1, false, nullptr));
    // The name contains the character that separates values. Split there, it would name no such
    // field and push the values after it out of place.
    EXPECT_EQ(set.Entry(6).fieldId, LinkField::PredecessorAndRelation);
    EXPECT_TRUE(SameEntries(set, *written, true));
}

TEST_F(ColumnSetTest, TheBinaryFormReadsBackEverySet)
{
    std::vector<std::unique_ptr<ColumnSet>> written;
    for (const DefaultColumnSetKind kind : kDefaultColumnSetKinds) {
        Vary(*DefaultColumnSet(kind.sectionId));
        written.push_back(DefaultColumnSet(kind.sectionId)->Clone());
    }
    const std::string path = PathOf("KW6.INI");
    // No list and a count of -1 select all registered sections, and true selects the binary form.
    ASSERT_TRUE(WriteAllSettings(path.c_str(), nullptr, -1, true, nullptr));
    for (const DefaultColumnSetKind kind : kDefaultColumnSetKinds) {
        ColumnSet* set = DefaultColumnSet(kind.sectionId);
        // A blank set of the same capacity wipes the entries, default title ids included. The
        // comparison at the end asks for those ids, so the binary form has to bring them back.
        ColumnSet blank(set->Capacity());
        ASSERT_TRUE(set->CopyFrom(blank));
    }
    ASSERT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, true, nullptr));
    // The clones were stored in the order of the kinds table, so one index serves both.
    for (size_t i = 0; i < std::size(kDefaultColumnSetKinds); ++i)
        EXPECT_TRUE(SameEntries(*DefaultColumnSet(kDefaultColumnSetKinds[i].sectionId), *written[i], true))
            << kDefaultColumnSetKinds[i].sectionId;
}

TEST_F(ColumnSetTest, ABinarySetWithMoreEntriesThanItHoldsLeavesTheNextSectionReadable)
{
    ColumnSet& gantt = *GetGanttSheetColumns();
    ColumnSet& distribution = *DefaultColumnSet(ids::ResourceDistributionSS);
    // This width marks the other section: it can only be read back if the reader is still in step
    // after the overlong record.
    distribution.Entry(0).width = 321;
    const std::string path = PathOf("KW6.INI");
    ASSERT_TRUE(WriteAllSettings(path.c_str(), nullptr, -1, true, nullptr));
    std::vector<uint8_t> bytes = FileBytes(path);

    // The Gantt sheet's record gets 12 entries more than the set can hold.
    const std::size_t at = FindRecord(bytes, ids::GanttSpreadSheet);
    ASSERT_NE(at, std::string::npos);
    // The count lies 4 bytes into the record and the entries begin at 6.
    const int16_t stored = Short(bytes, at + 4);
    // Comparing the count also confirms that the bytes found are the record and not a chance match
    // of the id.
    ASSERT_EQ(stored, gantt.CurrentCount());
    // With a capacity of 30 and 20 stored entries, 22 are added, which makes 42, or 12 more than
    // fit.
    const int16_t surplus = int16_t(gantt.Capacity() - stored + 12);
    const int16_t count = int16_t(stored + surplus);
    bytes[at + 4] = uint8_t(count & 0xFF);
    bytes[at + 5] = uint8_t(count >> 8);
    std::vector<uint8_t> extra;
    for (int16_t i = 0; i < surplus; ++i) {
        uint8_t entry[kColumnEntryBytes];
        ColumnEntry{TaskField::Duration, 55}.Store(entry);
        extra.insert(extra.end(), entry, entry + kColumnEntryBytes);
    }
    // The new entries go directly behind the stored ones, so whatever follows them in the file
    // keeps its order.
    bytes.insert(bytes.begin() + std::ptrdiff_t(at + 6 + size_t(stored) * kColumnEntryBytes), extra.begin(),
                 extra.end());
    WriteFileBytes(path, bytes);

    // The value in memory is changed, so 321 afterwards must have come from the file.
    distribution.Entry(0).width = 1;
    ASSERT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, true, nullptr));
    EXPECT_EQ(gantt.CurrentCount(), gantt.Capacity());
    // The last entry that fits is one of the added ones, so the set was filled up to its capacity
    // before the rest was dropped.
    EXPECT_EQ(gantt.Entry(gantt.Capacity() - 1).width, 55);
    // The 12 entries without room must still be read past. If the reader stopped at the capacity,
    // the next section would begin in the middle of them.
    EXPECT_EQ(distribution.Entry(0).width, 321);
}

TEST_F(ColumnSetTest, ABinaryEntryOfAnUnknownFieldIsSkippedAndATitleWithoutItsEndIsCut)
{
    ColumnSet& list = *GetTaskListColumns();
    list.Entry(0).width = 500;
    list.Entry(1).width = 600;
    const std::string path = PathOf("KW6.INI");
    ASSERT_TRUE(WriteAllSettings(path.c_str(), nullptr, -1, true, nullptr));
    std::vector<uint8_t> bytes = FileBytes(path);
    const std::size_t at = FindRecord(bytes, ids::TaskListSpreadSheet);
    ASSERT_NE(at, std::string::npos);
    // Entries 0 and 1 are patched by offset below, so the record found has to be the right one.
    ASSERT_EQ(Short(bytes, at + 4), list.CurrentCount());
    const std::size_t first = at + 6;
    const std::size_t second = first + kColumnEntryBytes;
    bytes[first] = 0x39;  // field 12345
    bytes[first + 1] = 0x30;
    // The title starts 6 bytes into the entry. Filling all 41 bytes overwrites the closing zero,
    // so the reader has to end the title itself.
    std::memset(&bytes[second + 6], 'A', 41);
    WriteFileBytes(path, bytes);

    list.Entry(0).width = 1;
    list.Entry(1).width = 2;
    const int16_t firstField = list.Entry(0).fieldId;
    ASSERT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, true, nullptr));
    // The width in memory survives although the file holds 500: an unknown field drops the whole
    // entry, not just its id.
    EXPECT_EQ(list.Entry(0).width, 1);
    EXPECT_EQ(list.Entry(0).fieldId, firstField);
    // The skipped entry still takes up its place, so the second stored entry lands in entry 1 and
    // not in entry 0.
    EXPECT_EQ(list.Entry(1).width, 600);
    // One of the 41 characters is lost, because a title holds 40 and its end.
    EXPECT_EQ(list.Entry(1).Title(), std::string(40, 'A'));
}

TEST(ColumnSetTable, ASetOverAConstantTableCountsItsEntriesAndShownColumns)
{
    // The field id -1 ends the table and is not counted, which leaves 4 entries. Counting the
    // shown ones stops at the width of -1, so field 4 is not shown although it has a width, and
    // the count is 2.
    ColumnEntry table[] = {{1, 50}, {2, 60}, {3, -1}, {4, 70}, {-1, 0}};
    const std::unique_ptr<ColumnSet> set = ColumnSet::FromStaticTable(table);
    EXPECT_EQ(set->Capacity(), 4);
    EXPECT_EQ(set->CurrentCount(), 2);
    // The set works on the caller's array, which therefore has to live as long as the set.
    EXPECT_FALSE(set->OwnsEntries());
    ColumnEntry all[] = {{1, 50}, {2, 60}, {-1, 0}};
    // Without a width of -1 in the table, all its entries are shown.
    EXPECT_EQ(ColumnSet::FromStaticTable(all)->CurrentCount(), 2);
}

TEST(ColumnSetCopy, CopyNeedsTheSameCapacityAndCloneCopiesEverything)
{
    ColumnSet a(3);
    a.SetCurrentCount(2);
    a.Entry(1).width = 99;
    // Entry 2 lies beyond the shown count of 2, so it tells whether spare entries are copied too.
    a.Entry(2).SetTitle("spare");
    a.verticalGrid = 0;
    ColumnSet smaller(2);
    EXPECT_FALSE(smaller.CopyFrom(a));
    // A refused copy leaves the target as it was, still with no shown columns.
    EXPECT_EQ(smaller.CurrentCount(), 0);
    const std::unique_ptr<ColumnSet> copy = a.Clone();
    EXPECT_EQ(copy->Capacity(), 3);
    EXPECT_EQ(copy->CurrentCount(), 2);
    EXPECT_EQ(copy->Entry(1).width, 99);
    EXPECT_EQ(copy->Entry(2).Title(), "spare");
    EXPECT_EQ(copy->verticalGrid, 0);
    // The clone has its own entries, so it stays valid after the original changes or goes away.
    EXPECT_TRUE(copy->OwnsEntries());
}

TEST(ColumnSetTitle, AnOwnTitleComesBeforeTheDefaultOne)
{
    ColumnSet set(2);
    set.Entry(0).defaultTitleId = 529;  // "Task Name"
    // Both entries have the same default title, so the difference in the result comes from the own
    // title alone.
    set.Entry(1).defaultTitleId = 529;
    set.Entry(1).SetTitle("Mine");
    // An empty own title counts as none, and the text of the default id is used instead.
    EXPECT_EQ(set.GetTitle(0), "Task Name");
    EXPECT_EQ(set.GetTitle(1), "Mine");
}

}  // namespace
