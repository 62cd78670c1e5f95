// The resource-table file: saved, read in place of the shared table or merged into it.
#include "files_fixture.h"

#include "files/file_password.h"
#include "files/table_file_reader.h"
#include "model/record_stream.h"
#include "resource/inflation_schedule.h"
#include "resource/record_byte_stream.h"

namespace {

using filestest::FilesFixture;

// Works on the fixture's table, which holds Ann (Res# 1) and Bob (Res# 2), and adds helpers to
// build further tables and to compare their contents.
class TableFileTest : public FilesFixture {
protected:
    // The new resource is handed to the table by Append and is not deleted here; the pointer
    // returned is only for looking at it or filling in more.
    Resource* Make(ResourceTable& into, const char* name, const char* resId, int16_t number, double cost)
    {
        Resource* r = new Resource();
        r->name = name;
        r->resId = resId;
        r->number = number;
        r->cost = cost;
        into.Append(r);
        return r;
    }
    // Gives "name#number" in list order, so a single comparison checks names, numbers, order and
    // the absence of extra resources.
    static std::vector<std::string> Names(const ResourceTable& t)
    {
        std::vector<std::string> names;
        for (Resource* r = t.FirstInList(); r; r = r->NextInList())
            names.push_back(std::string(r->name.Text()) + "#" + std::to_string(r->number));
        return names;
    }
};

TEST_F(TableFileTest, AnEmptyTableIsSignatureTableInflationAndEnd)
{
    ResourceTable empty;
    ASSERT_EQ(SaveTableFile(Path("EMPTY.KWT").c_str(), empty, true), 0);
    const std::string bytes = Contents("EMPTY.KWT");
    MemoryRecordStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::string tags;
    uint8_t tag = 0;
    int16_t version = 0;
    ResourceTable scratch;
    RecordReaderStream stream(in);
    InflationSchedule inflation;
    // Walks the file record by record. Each body has to be read in full by the matching reader, or
    // the next tag would be taken from the middle of a record. Tag 0 ends the walk and is not
    // added to the list.
    while (ReadRecordTag(in, tag) == 0 && tag != 0) {
        tags += std::to_string(tag) + " ";
        uint16_t result = 0;
        if (tag == 1)
            result = ReadFileSignature(in, version);
        else if (tag == 11)
            result = scratch.ReadTableRecord(stream, 60);
        else if (tag == 7)
            result = inflation.Read(stream, 60);
        // A tag without a reader leaves the result at 0 and passes here, but it still stands in
        // the list and fails the comparison after the loop.
        ASSERT_EQ(result, 0) << int(tag);
    }
    EXPECT_EQ(tags, "1 11 7 ");
    EXPECT_EQ(version, 60);
    // A successful save also clears the unsaved state of the table it was given.
    EXPECT_TRUE(empty.IsSaved());
}

TEST_F(TableFileTest, AReplacedTableHoldsExactlyTheFilesResources)
{
    // Values set by hand, so that the checks after loading show them travelling through the file.
    ann->cost = 40.0;
    bob->type = 'M';
    ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
    EXPECT_TRUE(Exists("CREW.KWT"));

    ResourceTable other;
    // Present before the load and in no file: it must be gone afterwards, because the last
    // argument false replaces the table instead of merging.
    Make(other, "Stray", "ZZ", 9, 1.0);
    ASSERT_EQ(LoadTableFile(0, Path("CREW.KWT").c_str(), other, false), 0);
    EXPECT_EQ(Names(other), (std::vector<std::string>{"Ann#1", "Bob#2"}));
    EXPECT_EQ(other.ResourceCount(), 2);
    EXPECT_EQ(other.FindByResId("ANN")->cost, 40.0);
    EXPECT_EQ(other.FindByResId("BOB")->type, 'M');
    // A replacing load also takes over the path as the table's own file name.
    EXPECT_STREQ(other.FileName().Text(), Path("CREW.KWT").c_str());
    EXPECT_TRUE(other.IsSaved());
    // The current resource is set to the first one loaded; one from the old list would no longer
    // exist.
    EXPECT_EQ(other.CurrentResource(), other.FirstInList());
}

TEST_F(TableFileTest, MergingUpdatesAResourceOfTheSameResIdAndRenumbersACollision)
{
    ResourceTable file;
    Make(file, "Ann Lee", "ann", 7, 99.0);  // the Res ID in other letter case
    Make(file, "Cho", "CHO", 2, 30.0);      // a new Res ID whose Res# Bob has
    ASSERT_EQ(SaveTableFile(Path("MORE.KWT").c_str(), file, true), 0);

    ASSERT_EQ(LoadTableFile(0, Path("MORE.KWT").c_str(), table, true), 0);
    // Ann is matched by Res ID regardless of letter case and takes name, number 7 and cost from
    // the file. Cho's number 2 is taken by Bob, so Cho gets one more than the highest in use: 7 +
    // 1 = 8.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Ann Lee#7", "Bob#2", "Cho#8"}));
    EXPECT_EQ(table.FindByResId("ANN"), ann) << "the existing resource was kept and updated";
    EXPECT_EQ(ann->cost, 99.0);
    // After a merge the table matches neither file, so it counts as unsaved.
    EXPECT_FALSE(table.IsSaved());
}

TEST_F(TableFileTest, AResourceCountThatDoesNotFitIsAFormatError)
{
    ASSERT_EQ(SaveTableFile(Path("CREW.KWT").c_str(), table, true), 0);
    const std::string good = Contents("CREW.KWT");
    // The resource count sits 23 bytes into the table record, after the signature record.
    const std::size_t countAt = 12 + 1 + 6 + 2 + 12 + 2 + 1;
    // The file holds two resources, so 0 and 1 are too few and 3 is one too many. The count is
    // found at 12 bytes of signature record, 1 tag byte and 23 bytes into the table record: offset
    // 36.
    for (int16_t count : {int16_t(0), int16_t(1), int16_t(3)}) {
        std::string bytes = good;
        // The count takes two bytes, low byte first, so the small value goes here and the next
        // byte is set to zero.
        bytes[countAt] = char(count);
        bytes[countAt + 1] = 0;
        MemoryRecordStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        ResourceTable into;
        EXPECT_EQ(ReadTableFileRecords(in, "CREW.KWT", into, false).result, 501) << count;
        EXPECT_EQ(into.FirstInList(), nullptr) << "a failed replace leaves the table empty";
    }
    // Cuts the file at each length from 0 to one byte short. Even the loss of the last byte must
    // be noticed, so a file without its end tag is not accepted as complete.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const std::string bytes = good.substr(0, length);
        MemoryRecordStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        ResourceTable into;
        EXPECT_NE(ReadTableFileRecords(in, "CREW.KWT", into, false).result, 0) << length;
    }
    // Keeps the 12-byte signature record and puts a resource tag, 5, directly after it. The tag
    // alone is enough for the refusal.
    const std::string resourceFirst = good.substr(0, 12) + std::string("\x05", 1);
    MemoryRecordStream in(std::vector<uint8_t>(resourceFirst.begin(), resourceFirst.end()));
    ResourceTable into;
    EXPECT_EQ(ReadTableFileRecords(in, "CREW.KWT", into, false).result, 501) << "a resource before the table record";
}

TEST_F(TableFileTest, ATablePasswordIsAskedAndStoredHashed)
{
    ResourceTable locked;
    Make(locked, "Dee", "DEE", 1, 5.0);
    ASSERT_TRUE(HashPassword("Crane", locked.readWritePassword));
    ASSERT_EQ(SaveTableFile(Path("LOCK.KWT").c_str(), locked, true), 0);
    locked.file.Close();
    // The hash ignores letter case, as the matches below show, so the upper-case form is the one
    // looked for in the file.
    EXPECT_EQ(Contents("LOCK.KWT").find("CRANE"), std::string::npos);

    ResourceTable into;
    script_.passwords = {"derrick"};
    // A wrong password gives an error of its own, 505, distinct from the format error 501.
    EXPECT_EQ(LoadTableFile(0, Path("LOCK.KWT").c_str(), into, false), 505);
    script_.passwords = {"crane"};
    ASSERT_EQ(LoadTableFile(0, Path("LOCK.KWT").c_str(), into, false), 0);
    EXPECT_EQ(Names(into), (std::vector<std::string>{"Dee#1"}));
    // The hash is loaded along with the table, so the password is still there for later checks.
    EXPECT_TRUE(PasswordMatches(into.readWritePassword, "CRANE"));
}

}  // namespace
