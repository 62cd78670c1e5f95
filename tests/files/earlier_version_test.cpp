// Project files of the earlier releases, written here byte by byte from their layouts, read
// and converted; damaged ones are refused and change nothing already open.
#include "files_fixture.h"

#include "files/file_framing.h"
#include "model/record_stream.h"

#include <cstring>
#include <map>

namespace {

using filestest::FilesFixture;

// A file of an earlier release, record by record.
class OldFile {
public:
    // Begins the file with tag 1 and the signature; the tests then add records in file order,
    // which matters because links, notes and assignments belong to the task record before them.
    explicit OldFile(int16_t version) : version_(version)
    {
        Tag(1);
        // "MIRTEX", one character, then the version's two digits around a separator.
        const std::string digits = std::to_string(version);
        // Version 33 gives "MIRTEX 3.3". The version must have two digits.
        const std::string text = std::string("MIRTEX ") + digits[0] + "." + digits[1];
        bytes_ += text;
        bytes_ += '\0';  // the byte after the signature of versions up to 40
    }
    void Tag(uint8_t tag) { bytes_ += char(tag); }
    // A block of size bytes, filled in by the caller.
    struct Block {
        std::string bytes;
        // Zero-filled, so a field the test does not set reads as 0; where 0 would mean something,
        // the builders below write -1.
        explicit Block(std::size_t size) : bytes(size, '\0') {}
        // Low byte first. The offset is not checked, so both bytes must lie inside the block.
        void I16(std::size_t at, int16_t v)
        {
            bytes[at] = char(v & 0xFF);
            bytes[at + 1] = char((v >> 8) & 0xFF);
        }
        void I32(std::size_t at, int32_t v)
        {
            for (int i = 0; i < 4; ++i)
                bytes[at + std::size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
        }
        // A length byte followed by the text. A length passed in replaces the true one without
        // changing how much text is copied, which lets a test write a length that is wrong.
        void Pascal(std::size_t at, const std::string& text, int length = -1)
        {
            bytes[at] = char(length < 0 ? int(text.size()) : length);
            std::memcpy(&bytes[at + 1], text.data(), text.size());
        }
        // Writes no terminator: the zero after the text comes from the block's filling, so the
        // text must leave room for it.
        void C(std::size_t at, const std::string& text) { std::memcpy(&bytes[at], text.data(), text.size()); }
    };
    void Add(uint8_t tag, const Block& block)
    {
        Tag(tag);
        bytes_ += block.bytes;
    }
    // Returns a copy closed by the end tag 0; the object stays open and could take further
    // records.
    std::string End() const { return bytes_ + std::string(1, '\0'); }
    int16_t Version() const { return version_; }

private:
    int16_t version_;
    std::string bytes_;
};

// The block's size and offsets depend on the version: 280 bytes for 40, 146 for 36 and 136 for the
// earlier ones. Version 40 stores the name as zero-ended text, the others with a length byte in
// front.
OldFile::Block OldProject(int16_t v, const std::string& name)
{
    OldFile::Block b(v == 40 ? 280 : v == 36 ? 146 : 136);
    if (v == 40)
        b.C(0, name);
    else
        b.Pascal(0, name);
    b.I32(v == 40 ? 223 : 104, MakeDateTime(2026, 1, 5, 8, 0));
    b.I16(v == 40 ? 234 : 116, 1);
    b.I16(v == 40 ? 236 : 118, 1);
    b.I16(v == 40 ? 238 : 120, 4);
    return b;
}

// Builds a task without links to other tasks. Up to version 36 the name starts at 14 with its
// length byte; in version 40 it starts at 13 without one, and the fields from the duration on move
// forward by three or four bytes.
OldFile::Block OldTask(int16_t v, int16_t number, const std::string& name, int32_t duration)
{
    OldFile::Block b(v == 40 ? 166 : v == 36 ? 158 : v == 33 ? 140 : 128);
    b.I16(0, number);
    if (v == 40)
        b.C(13, name);
    else
        b.Pascal(14, name);
    b.I32(v == 40 ? 45 : 48, duration);
    b.I32(v == 40 ? 51 : 54, -1);
    b.I32(v == 40 ? 55 : 58, -1);
    b.I32(v == 40 ? 77 : 80, -1);
    b.I32(v == 40 ? 81 : 84, -1);
    // The block of version 33 has 140 bytes, so a field at 150 would lie outside it.
    if (v >= 36)
        b.I32(v == 40 ? 146 : 150, -1);
    // First child and next sibling as task positions counted from 0. Zero is the first task, so
    // none has to be written as -1.
    if (v == 40) {
        b.I32(154, -1);
        b.I32(158, -1);
    }
    return b;
}

// The predecessor is a task number up to version 36 and a position counted from 0 in version 40.
// The link belongs to the task record it follows.
OldFile::Block OldLink(int16_t v, int16_t predecessor, int32_t lag, uint8_t type = 0)
{
    OldFile::Block b(v == 40 ? 13 : 14);
    b.I16(0, predecessor);
    b.I32(4, lag);
    b.bytes[8] = char(type);
    return b;
}

// Writes the bytes to a real file and loads it the way a project is opened, into a new project and
// the fixture's resource table. A result of 0 means loaded, 501 refused.
class EarlierVersionTest : public FilesFixture {
protected:
    uint16_t Load(const std::string& bytes, Project*& loaded)
    {
        temp_.Write("OLD.KPX", bytes);
        Project& into = NewProject();
        // Set before loading, so the caller can look at the project even when the file is refused.
        loaded = &into;
        return LoadProjectFile(0, Path("OLD.KPX").c_str(), into, table);
    }
    // The task names in sheet order, which for these files is the order of the task records.
    static std::vector<std::string> Names(const Project& p)
    {
        std::vector<std::string> names;
        for (Task* t = p.firstSheet; t; t = t->nextInSheet)
            names.push_back(t->taskName.Text());
        return names;
    }
};

TEST_F(EarlierVersionTest, AVersion33FileReadsItsTasksLinksAndProgress)
{
    OldFile file(33);
    file.Add(2, OldProject(33, "Quay"));
    OldFile::Block survey = OldTask(33, 1, "Survey", 960);
    survey.I16(52, 50);  // percent complete
    file.Add(3, survey);
    file.Add(3, OldTask(33, 2, "Build", 480));
    // Comes after Build's record, so Build is the successor; 1 is Survey's task number.
    file.Add(4, OldLink(33, 1, 60));
    Project* p = nullptr;
    ASSERT_EQ(Load(file.End(), p), 0);
    EXPECT_STREQ(p->projectName.Text(), "Quay");
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"Survey", "Build"}));
    Task* build = p->lastSheet;
    Link* link = build->FirstPredecessor();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->predecessor, p->firstSheet);
    EXPECT_EQ(link->lag, 60);
    EXPECT_EQ(p->firstSheet->Duration(), 960);
    OpenProjects()->Add(p);
    EXPECT_NEAR(p->firstSheet->PercentComplete(), 0.5, 0.005) << "50 % complete after loading";
    OpenProjects()->UnlinkWithoutUndo(p);
    EXPECT_FALSE(p->IsSaved()) << "an earlier file is saved again as a current one";
    // Taken from the task numbers in the file, here 1 and 2.
    EXPECT_EQ(p->highestTaskNumber, 2);
}

TEST_F(EarlierVersionTest, AVersion40FileNamesPredecessorsByPositionAndBuildsItsWbs)
{
    // The task numbers 10, 20 and 30 cannot be mistaken for the positions 0, 1 and 2, so a lookup
    // by the wrong one would fail.
    OldFile file(40);
    file.Add(2, OldProject(40, "Pier"));
    OldFile::Block a = OldTask(40, 10, "Phase", 0);
    a.I32(154, 1);  // first child: the task at position 1
    OldFile::Block b = OldTask(40, 20, "Piles", 480);
    b.I32(158, 2);  // next sibling: position 2
    OldFile::Block c = OldTask(40, 30, "Deck", 480);
    file.Add(3, a);
    file.Add(3, b);
    file.Add(3, c);
    file.Add(4, OldLink(40, 1, 0));  // Deck after Piles, by position
    OldFile::Block wbs(10);
    // 10 is the task number of Phase, the root. From there the positions lead on: its first child
    // is Piles at 1, whose next sibling is Deck at 2, giving the levels 1, 2, 2.
    wbs.I16(0, 10);
    file.Add(7, wbs);
    Project* p = nullptr;
    ASSERT_EQ(Load(file.End(), p), 0);
    Task* deck = p->lastSheet;
    ASSERT_NE(deck->FirstPredecessor(), nullptr);
    EXPECT_STREQ(deck->FirstPredecessor()->predecessor->taskName.Text(), "Piles");
    std::vector<int> levels;
    for (OutlineNode* n = p->wbsOutline.head; n; n = n->next)
        levels.push_back(n->level);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2}));
}

TEST_F(EarlierVersionTest, Version36WbsRecordsGiveTheTreeByTaskNumber)
{
    OldFile file(36);
    file.Add(2, OldProject(36, "Yard"));
    for (int16_t n = 1; n <= 4; ++n)
        file.Add(3, OldTask(36, n, "T" + std::to_string(n), 480));
    // 1 has the first child 2, whose next sibling is 3; 4 follows 1 as a root.
    const int16_t records[][5] = {{1, 2, 4, 1, 1}, {2, 0, 3, 2, 2}, {3, 0, 0, 2, 3}, {4, 0, 0, 3, 1}};
    for (const auto& r : records) {
        OldFile::Block wbs(10);
        // Five 16-bit values fill the 10 bytes of the block.
        for (int i = 0; i < 5; ++i)
            wbs.I16(std::size_t(2 * i), r[i]);
        file.Add(7, wbs);
    }
    Project* p = nullptr;
    ASSERT_EQ(Load(file.End(), p), 0);
    std::vector<std::string> shape;
    for (OutlineNode* n = p->wbsOutline.head; n; n = n->next)
        shape.push_back(std::string(RecordOf<Task>(n)->taskName.Text()) + ":" + std::to_string(n->level));
    EXPECT_EQ(shape, (std::vector<std::string>{"T1:1", "T2:2", "T3:2", "T4:1"}));
    // Task 2 has 2 in both cell values, so its column is 2 - 1 = 1 and its row 501 - 2 = 499.
    EXPECT_EQ(p->firstSheet->nextInSheet->wbsTreeColumn, 1) << "the tree cell is column - 1";
    EXPECT_EQ(p->firstSheet->nextInSheet->wbsTreeRow, 499) << "and 501 - row";
}

TEST_F(EarlierVersionTest, TextsAreCutToTheirRoomAndNotesJoined)
{
    OldFile file(36);
    file.Add(2, OldProject(36, "Mole"));
    // 31 characters, the most that fit in 32 bytes beside the length byte.
    OldFile::Block t = OldTask(36, 1, "0123456789012345678901234567890", 480);
    t.bytes[14] = char(100);          // the name's length, beyond its 32-byte room
    // Eleven characters and the length byte fill bytes 2 to 13, right up to the name at 14. Taking
    // the length at its word would run on into the name.
    t.Pascal(2, "WBS-CODE-12", 200);  // a length far beyond its 12-byte room
    file.Add(3, t);
    OldFile::Block note(90);
    note.Pascal(0, "Pour");
    file.Add(6, note);
    OldFile::Block second(90);
    second.Pascal(0, "in dry weather");
    file.Add(6, second);
    Project* p = nullptr;
    ASSERT_EQ(Load(file.End(), p), 0);
    EXPECT_STREQ(p->firstSheet->wbsCode.Text(), "WBS-CODE-12");
    EXPECT_STREQ(p->firstSheet->taskName.Text(), "0123456789012345678901234567890");
    // The two note records are joined with one blank between them.
    EXPECT_STREQ(p->firstSheet->notes.Text(), "Pour in dry weather");
}

TEST_F(EarlierVersionTest, OldAssignmentsFindTheirResourceByNumberAndMergeRepeats)
{
    manager().Suspend();
    Resource* crane = AddResource("Crane", 7);
    manager().Resume();
    // The record's number 7 is matched with this id.
    crane->resId = "7";
    OldFile file(36);
    file.Add(2, OldProject(36, "Lift"));
    file.Add(3, OldTask(36, 1, "Lift", 960));
    // Two records for the same resource, one after the other in time: 0 to 480 and 480 to 960.
    for (int32_t start : {0, 480}) {
        OldFile::Block a(28);
        a.I32(22, 7);  // the resource number
        a.I32(2, start);
        a.I32(6, 480);
        const float rate = 1.0f;
        std::memcpy(&a.bytes[10], &rate, sizeof rate);
        file.Add(5, a);
    }
    Project* p = nullptr;
    ASSERT_EQ(Load(file.End(), p), 0);
    EXPECT_EQ(Assigned(*p->firstSheet), (std::vector<std::string>{"Crane"})) << "the second record joins the first";
    // The list holds the base type TaskAssignment, so the cast also checks that an Assignment was
    // made.
    auto* assignment = dynamic_cast<Assignment*>(p->firstSheet->FirstRealAssignment());
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->unitsMode, UnitsMode::Spreadsheet);
    EXPECT_EQ(assignment->number1, 0.0) << "the carried actual units are cleared after loading";
}

TEST_F(EarlierVersionTest, OldAssignmentRecordsKeepTheirAmounts)
{
    // Each record's amount is its rate times its length, or, without a length, times the
    // minutes of one availability unit of the resource (an hour here).
    manager().Suspend();
    Resource* crane = AddResource("Crane", 7);
    Resource* hoist = AddResource("Hoist", 8);
    manager().Resume();
    crane->resId = "7";
    hoist->resId = "8";
    hoist->availabilityUnit = 1;
    struct Record {
        int32_t resource;
        int32_t start;
        int32_t length;
        float rate;
    };
    // Crane gets 1.0 x 480 twice, 960 in all. Hoist has no length, so its rate counts in hours:
    // 3.0 x 60 = 180.
    const Record records[] = {{7, 0, 480, 1.0f}, {7, 480, 480, 1.0f}, {8, 120, 0, 3.0f}};
    OldFile file(36);
    file.Add(2, OldProject(36, "Lift"));
    file.Add(3, OldTask(36, 1, "Lift", 960));
    for (const Record& r : records) {
        OldFile::Block a(28);
        a.I32(22, r.resource);
        a.I32(2, r.start);
        a.I32(6, r.length);
        std::memcpy(&a.bytes[10], &r.rate, sizeof r.rate);
        file.Add(5, a);
    }
    Project* p = nullptr;
    ASSERT_EQ(Load(file.End(), p), 0);
    std::map<std::string, const Assignment*> byName;
    for (const TaskAssignment* t = p->firstSheet->FirstRealAssignment(); t; t = t->nextAssignment)
        if (const auto* a = dynamic_cast<const Assignment*>(t))
            byName[a->resource->name.Text()] = a;
    // Must stop the test here: operator[] would add a null pointer for a missing name, and the
    // lines below dereference it.
    ASSERT_EQ(byName.size(), 2u);
    EXPECT_DOUBLE_EQ(byName["Crane"]->remaining.Total(true), 960.0) << "the second record's work is added";
    EXPECT_DOUBLE_EQ(byName["Hoist"]->remaining.Total(true), 180.0) << "a record of length 0 keeps its amount";
    EXPECT_EQ(byName["Hoist"]->unitsMode, UnitsMode::Spreadsheet);
}

TEST_F(EarlierVersionTest, DamagedEarlierFilesAreRefusedAndChangeNothingOpen)
{
    // Twelve tasks, each but the last naming the next position as its first child, so the tree
    // would be 12 levels deep against a limit of 10.
    auto deepChain = [] {
        OldFile file(40);
        file.Add(2, OldProject(40, "Deep"));
        for (int16_t i = 0; i < 12; ++i) {
            OldFile::Block t = OldTask(40, int16_t(i + 1), "T", 0);
            t.I32(154, i + 1 < 12 ? i + 1 : -1);  // each the first child of the one before
            file.Add(3, t);
        }
        OldFile::Block wbs(10);
        wbs.I16(0, 1);
        file.Add(7, wbs);
        return file.End();
    };
    // A is at position 0 and B at 1; A's first child and B's next sibling are the values under
    // test. With (1, 0) A leads to B and B back to A, so following them would never end; with (7,
    // -1) the position lies past the two tasks.
    auto wbsFile = [](int32_t firstChild, int32_t nextSibling) {
        OldFile file(40);
        file.Add(2, OldProject(40, "Loop"));
        OldFile::Block a = OldTask(40, 1, "A", 0);
        a.I32(154, firstChild);
        OldFile::Block b = OldTask(40, 2, "B", 0);
        b.I32(158, nextSibling);
        file.Add(3, a);
        file.Add(3, b);
        OldFile::Block wbs(10);
        wbs.I16(0, 1);
        file.Add(7, wbs);
        return file.End();
    };
    // The links follow B's record and name a task by number, as version 33 does: 9 does not exist,
    // and 1 is A.
    auto linkFile = [](int16_t predecessor, int links) {
        OldFile file(33);
        file.Add(2, OldProject(33, "Links"));
        file.Add(3, OldTask(33, 1, "A", 480));
        file.Add(3, OldTask(33, 2, "B", 480));
        for (int i = 0; i < links; ++i)
            file.Add(4, OldLink(33, predecessor, 0));
        return file.End();
    };
    OldFile shortTask(33);
    shortTask.Add(2, OldProject(33, "Short"));
    std::string cut = shortTask.End();
    // Takes the end tag off again, so the task tag comes next where a record is expected. It is
    // followed by 20 bytes instead of the 140 of a version 33 task.
    cut.pop_back();
    cut += '\x03' + std::string(20, '\0');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nesting deeper than 10 levels", deepChain()},
        {"a first child that is the task itself", wbsFile(0, -1)},
        {"a next sibling that points back (a cycle)", wbsFile(1, 0)},
        {"a first-child position past the tasks", wbsFile(7, -1)},
        {"a predecessor that is not found", linkFile(9, 1)},
        {"the same link twice", linkFile(1, 2)},
        {"a task block cut short", cut},
        {"group records in a version without them",
         [] {
             OldFile f(33);
             f.Add(2, OldProject(33, "G"));
             // Tag 8 with a full block: the refusal is due to the version and not to missing
             // bytes.
             f.Add(8, OldFile::Block(64));
             return f.End();
         }()},
    };
    // Counted once before the loop, so anything a refused file left behind would also show in the
    // cases after it.
    const int32_t openBefore = OpenProjects()->Count();
    const int16_t resourcesBefore = table.ResourceCount();
    for (const auto& c : cases) {
        Project* p = nullptr;
        EXPECT_EQ(Load(c.bytes, p), 501) << c.what;
        // The project that was to receive the file must have no tasks either, even where task
        // records were read before the damage.
        EXPECT_EQ(p->firstSheet, nullptr) << c.what;
        EXPECT_EQ(OpenProjects()->Count(), openBefore) << c.what;
        EXPECT_EQ(table.ResourceCount(), resourcesBefore) << c.what;
    }
}

TEST_F(EarlierVersionTest, SignaturesGiveTheirVersions)
{
    // The character after MIRTEX and the one between the digits may be anything: "74x0" gives 4
    // and 0, so 40. A length may stand in front, as 0x0A does for the ten characters of "MIRTEX
    // 3.2".
    const struct {
        std::string bytes;
        int16_t version;
        uint16_t result;
    } cases[] = {
        {std::string("MIRTEX74x0") + '\0', 40, 0},        {std::string("\x0A") + "MIRTEX 3.2" + '\0', 32, 0},
        {std::string("\x08\x00KW60-TAB\x00", 11), 60, 0}, {std::string("\x08\x00KW61-PRJ\x00", 11), 0, 501},
        {std::string("MIRTEX XyZ") + '\0', 0, 501},       {std::string("\x07"), 0, 501},
    };
    for (const auto& c : cases) {
        MemoryRecordStream in(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        int16_t version = 0;
        EXPECT_EQ(ReadFileSignature(in, version), c.result) << c.bytes;
        if (c.result == 0) {
            EXPECT_EQ(version, c.version) << c.bytes;
            // The position must be at the very end: a byte left over would be taken for the tag of
            // the next record.
            EXPECT_EQ(in.Position(), c.bytes.size()) << "the byte after an old signature is read";
        }
    }
}

}  // namespace
