// The batch file through the batch file kind and real files: what is written reads back
// command for command, and a damaged file is refused whole with the file left as it was.
#include "batch_world.h"

#include "core/disk_file.h"
#include "model/formula_descriptor.h"
#include "model/task.h"
#include "resource/resource.h"

namespace batchtest {
namespace {

class BatchFileTest : public BatchWorld {};

TEST_F(BatchFileTest, OneCommandOfEachKindReadsBackEqual)
{
    // Two equal sets are made because AddCommand takes ownership: the second set moves into the
    // batch, and this one stays here to be compared with what is read back.
    auto written = OneOfEachKind();
    for (auto& command : written) {
        // Reading a file has to build an object from the kind number alone, so a kind that OfKind
        // does not know could be written but never read. Checking it first names the kind at
        // fault.
        auto copy = BatchCommand::OfKind(command->Kind());
        ASSERT_NE(copy, nullptr) << command->Kind();
    }
    for (auto& command : OneOfEachKind())
        ASSERT_TRUE(Batch().AddCommand(std::move(command)));
    // Both settings are the opposite of what a new batch has, 0 and 1. Finding 1 and 0 after the
    // open therefore shows that they came from the file.
    Batch().ignoreErrors = 1;
    Batch().performWhileRecording = 0;
    const std::string path = File("PLAN.BCH").string();
    ASSERT_EQ(BatchKind().Save(path.c_str(), true, 0), FileKindResult::Done);

    // The reset removes the commands and settings held in memory, so the comparison below sees
    // only what the file gave back.
    Batch().Reset();
    ASSERT_TRUE(Batch().IsEmpty());
    ASSERT_EQ(BatchKind().Open(path.c_str(), false, 0), FileKindResult::Done);
    ASSERT_EQ(Batch().Count(), int16_t(written.size()));
    for (int16_t i = 0; i < Batch().Count(); ++i)
        EXPECT_TRUE(SameCommand(*Batch().CommandAt(i), *written[std::size_t(i)]));
    EXPECT_EQ(Batch().ignoreErrors, 1);
    EXPECT_EQ(Batch().performWhileRecording, 0);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BatchFileTest, TheRecordsStandInTheFileAsLaidOut)
{
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<OpenFileCommand>(batch_kinds::OpenProject, "Open Project", "A.KWP", 0)));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<PrintCommand>("Print", BatchPrintRecord{5, 1, 2, 300, 0, 1})));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<LevelCommand>("L", BatchLevelRecord{1, 0, 4})));
    const std::string path = File("LAYOUT.BCH").string();
    ASSERT_EQ(BatchKind().Save(path.c_str(), true, 0), FileKindResult::Done);
    // The header is one byte for ignoreErrors, here 0, one for performWhileRecording, here 1, and
    // the count of 3 as a word. A record is its kind word, its name and then its own fields: Print
    // has kind 13, a word 5, a byte 1, the words 2 and 300 and the bytes 0 and 1. Single bytes are
    // added as characters, because a string literal "\0" would add nothing.
    const std::string expected = std::string{'\0', '\1'} + Word(3) +                      // header
                                 Word(0) + Text("Open Project") + Text("A.KWP") + '\0' +  // open
                                 Word(13) + Text("Print") + Word(5) + '\1' + Word(2) + Word(300) + '\0' + '\1' +
                                 Word(17) + Text("L") + '\1' + '\0' + Word(4);
    EXPECT_EQ(FileBytes(path), expected);
}

TEST_F(BatchFileTest, AnEmptyBatchWritesTheFourByteHeaderOnly)
{
    Batch().ignoreErrors = 1;
    const std::string path = File("EMPTY.BCH").string();
    ASSERT_EQ(BatchKind().Save(path.c_str(), true, 0), FileKindResult::Done);
    // The bytes are ignoreErrors 1, performWhileRecording 1 and a count word of 0. The braces keep
    // the zero bytes, where a plain literal would end at the first of them.
    EXPECT_EQ(FileBytes(path), std::string({'\1', '\1', '\0', '\0'}));
}

struct DamagedFile {
    const char* what;
    std::string bytes;
};

TEST_F(BatchFileTest, ADamagedFileIsRefusedTheListEmptyAndTheFileUntouched)
{
    // A complete Set Active Task record. Placed before the damage, it shows that commands already
    // read are dropped too when a later one fails.
    const std::string good = Word(11) + Text("Set Active Task") + Word(7);
    // The damage is of several sorts: kinds that are not accepted, negative counts and lengths,
    // texts over their limit, and files that end too soon. In "a missing kind word" the count says
    // 2 but the bytes end after one good record; in "a truncated record" the Print stops after its
    // first word.
    const std::vector<DamagedFile> files = {
        {"kind 10", std::string{'\0', '\1'} + Word(2) + good + Word(10) + Text("X") + Word(1)},
        {"kind 14", std::string{'\0', '\1'} + Word(1) + Word(14) + Text("X")},
        {"kind 24", std::string{'\0', '\1'} + Word(1) + Word(24) + Text("X")},
        {"a negative kind", std::string{'\0', '\1'} + Word(1) + Word(-1) + Text("X")},
        {"a negative count", std::string{'\0', '\1'} + Word(-2)},
        {"a short header", std::string{'\0', '\1', '\2'}},
        {"a truncated record", std::string{'\0', '\1'} + Word(2) + good + Word(13) + Text("Print") + Word(5)},
        {"a missing kind word", std::string{'\0', '\1'} + Word(2) + good},
        {"a 300-character name", std::string{'\0', '\1'} + Word(1) + Word(11) + Text(std::string(300, 'n')) + Word(1)},
        {"a 300-character file name",
         std::string{'\0', '\1'} + Word(1) + Word(0) + Text("Open Project") + Text(std::string(300, 'f')) + '\0'},
        {"a negative name length", std::string{'\0', '\1'} + Word(1) + Word(11) + Word(-5) + Word(1)},
        {"an 80-character definition name",
         std::string{'\0', '\1'} + Word(1) + Word(18) + Text("Set Task Filter") + Text(std::string(80, 'd'))},
    };
    for (const DamagedFile& file : files) {
        SCOPED_TRACE(file.what);
        // What the batch held before stays out: the open replaces the batch or leaves it empty.
        EXPECT_TRUE(Batch().AddCommand(std::make_unique<SetActiveCommand>(batch_kinds::SetActiveTask, "Before", 1)));
        // The damaged headers all start with a 0 byte for this setting, so a value still at 1
        // after the open shows that the header was not applied.
        Batch().ignoreErrors = 1;
        const std::filesystem::path path = File("BAD.BCH");
        WriteBytes(path, file.bytes);
        EXPECT_EQ(BatchKind().Open(path.string().c_str(), false, 0), FileKindResult::NotDone);
        EXPECT_TRUE(Batch().IsEmpty());
        EXPECT_EQ(Batch().ignoreErrors, 1) << "the settings of a file not read whole are not taken";
        EXPECT_EQ(FileBytes(path), file.bytes);
        // Taking the boxes inside the loop lets each file be held to exactly one message of its
        // own.
        const std::vector<ShownBox> shown = TakeBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find("BAD.BCH"), std::string::npos) << shown[0].text;
    }
}

TEST_F(BatchFileTest, TheReaderTellsAFormatErrorFromAShortFile)
{
    struct Case {
        std::string bytes;
        uint16_t result;
    };
    // The limit of a name lies between 256 characters, which are read, and 257, which are a format
    // error. A file cut off after a kind word is also a format error; a file too short for the
    // header is the short read.
    const std::vector<Case> cases = {
        {std::string{'\0', '\0'} + Word(1) + Word(10) + Text("X"), batch_read::FormatError},
        {std::string{'\0', '\0'} + Word(-1), batch_read::FormatError},
        {std::string{'\0', '\0'} + Word(1) + Word(11) + Text(std::string(257, 'n')) + Word(1), batch_read::FormatError},
        {std::string{'\0', '\0'} + Word(1) + Word(11) + Text(std::string(256, 'n')) + Word(1), batch_read::Ok},
        {std::string{'\0', '\0'} + Word(1) + Word(11), batch_read::FormatError},
        {std::string{'\0'}, batch_read::ShortRead},
    };
    for (const Case& c : cases) {
        WriteBytes(File("R.BCH"), c.bytes);
        DiskFile file(File("R.BCH").string().c_str());
        ASSERT_EQ(file.Open(), 0);
        // The list is read directly because the file kind answers just Done or NotDone and would
        // hide which of the two errors occurred. A new list for each case keeps the cases apart.
        BatchList list;
        EXPECT_EQ(list.ReadContents(file), c.result) << c.bytes.size() << " bytes";
        (void)file.Close();
    }
}

TEST_F(BatchFileTest, AKeyNamingNoFieldOfItsKindIsReadAsAnUnusedKey)
{
    // Builds the bytes of a batch with a single sort command. Each field is followed by a 0 byte,
    // the ascending flag, so a key that is accepted reads back as {field, 0}.
    const auto keys = [](int16_t kind, std::vector<int16_t> fields) {
        std::string bytes = std::string{'\0', '\1'} + Word(1) + Word(kind) + Text("Sort");
        for (int16_t field : fields)
            bytes += Word(field) + '\0';
        return bytes;
    };
    // The built-in fields and the formula fields of the kind are fields; nothing beyond them.
    const int16_t lastTaskField = int16_t(Task::kFieldCount + FormulaDescriptor::kFormulasPerTable - 1);
    // Fields count from 0, with the formula fields after the built-in ones, so lastTaskField is
    // the highest one valid and one more is refused. A refused key reads back as {0, 1}: its flag
    // is replaced along with its field, although the file said 0.
    WriteBytes(File("SORT.BCH"), keys(batch_kinds::SortTasks, {83, lastTaskField, -1, int16_t(lastTaskField + 1)}));
    ASSERT_EQ(BatchKind().Open(File("SORT.BCH").string().c_str(), false, 0), FileKindResult::Done);
    auto* tasks = dynamic_cast<SortCommand*>(Batch().CommandAt(0));
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->Keys(), (BatchSortKeys{{{83, 0}, {lastTaskField, 0}, {0, 1}, {0, 1}}}));

    // Resources have their own field count, so the limit is worked out again. The refused keys
    // stand in the middle this time, and the last key must stay in fourth place instead of moving
    // up.
    const int16_t lastResourceField = int16_t(Resource::kFieldCount + FormulaDescriptor::kFormulasPerTable - 1);
    WriteBytes(File("SORT.BCH"),
               keys(batch_kinds::SortResources, {22, int16_t(lastResourceField + 1), 32767, lastResourceField}));
    ASSERT_EQ(BatchKind().Open(File("SORT.BCH").string().c_str(), false, 0), FileKindResult::Done);
    auto* resources = dynamic_cast<SortCommand*>(Batch().CommandAt(0));
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->Keys(), (BatchSortKeys{{{22, 0}, {0, 1}, {0, 1}, {lastResourceField, 0}}}));
}

TEST_F(BatchFileTest, ANewBatchEmptiesTheListAndTakesTheDefaultSettings)
{
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<PrintCommand>("Print")));
    // Both settings are moved away from their defaults first, so that the reset has something to
    // put back.
    Batch().performWhileRecording = 0;
    Batch().ignoreErrors = 1;
    EXPECT_EQ(BatchKind().Reset(), 0);
    EXPECT_TRUE(Batch().IsEmpty());
    EXPECT_EQ(Batch().performWhileRecording, 1);
    EXPECT_EQ(Batch().ignoreErrors, 0);
}

TEST_F(BatchFileTest, WhileRecordingABatchFileIsNotOpened)
{
    // This file holds no commands and has ignoreErrors at 1. Had it been read, the list would be
    // empty and the setting changed, and the checks below look for both.
    WriteBytes(File("OTHER.BCH"), std::string{'\1', '\0'} + Word(0));
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<PrintCommand>("Print")));
    Batch().recording = 1;
    // The open answers Done although it reads nothing, so a caller cannot tell from the result
    // that the file was passed over.
    EXPECT_EQ(BatchKind().Open(File("OTHER.BCH").string().c_str(), false, 0), FileKindResult::Done);
    EXPECT_EQ(Batch().Count(), 1);
    EXPECT_EQ(Batch().ignoreErrors, 0);
}

}  // namespace
}  // namespace batchtest
