// Undo of String members: one String, and one String field of every record of a kind.
#include "core/string.h"
#include "core/whole_kind_undo.h"

#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks that a record holding a copy of a string's text exchanges it with the live text on every
// Undo and Redo, and that one record can do the same for the texts of a whole vector. The undo
// tests open a group, record, and change the string last, because the record copies what is there
// when it is made. The rest cover a copy that finds no memory and resource text loaded into owned
// and borrowed strings.
class StringUndoTest : public undotest::UndoFixture {};

TEST_F(StringUndoTest, UndoAndRedoExchangeTheTexts)
{
    String name("Foundation");
    ASSERT_TRUE(manager().OpenGroup("Rename", 7));
    ASSERT_TRUE(RecordUndo<StringUndo>(&name));
    name = "Walls and roof";
    manager().Undo();
    EXPECT_STREQ(name.Text(), "Foundation");
    manager().Redo();
    EXPECT_STREQ(name.Text(), "Walls and roof");
    manager().Undo();
    EXPECT_STREQ(name.Text(), "Foundation");
}

TEST_F(StringUndoTest, ABorrowedStringGetsBackWhatItsBufferHolds)
{
    char buffer[8];
    String code(7, buffer);
    code = "1.2";
    ASSERT_TRUE(manager().OpenGroup("Code", 7));
    ASSERT_TRUE(RecordUndo<StringUndo>(&code));
    code = "1.2.3.4";
    manager().Undo();
    EXPECT_STREQ(code.Text(), "1.2");
    // The old text was written into the borrowed array; exchanging pointers would have left the
    // String on other storage.
    EXPECT_EQ(code.Buffer(), buffer);
    manager().Redo();
    EXPECT_STREQ(code.Text(), "1.2.3.4");
}

TEST_F(StringUndoTest, ACopyThatCannotBeMadeDiscardsTheHistory)
{
    String note("A long note about the schedule");
    ASSERT_TRUE(manager().OpenGroup("Note", 7));
    // With each limit set to the bytes already in use, no further allocation fits in either heap.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    RecordUndo<StringUndo>(&note);
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    // The history could not be freed while the record stood half built in its page: the
    // reserve helped out, and the history went as soon as the record was pushed.
    EXPECT_FALSE(MemoryReserveHeld());
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_FALSE(manager().IsRecording());
}

TEST_F(StringUndoTest, LoadResStringObjFillsOwnedAndBorrowedStrings)
{
    String owned;
    LoadResStringObj(kOutOfMemoryId, owned);
    EXPECT_STREQ(owned.Text(), "KW6 is out of memory.\nPlease exit the program.");
    char buffer[6];
    String borrowed(5, buffer);
    LoadResStringObj(kOutOfMemoryId, borrowed);
    EXPECT_STREQ(borrowed.Text(), "KW6 i");
    // An id that yields no text empties the string, so the message loaded earlier does not linger.
    LoadResStringObj(60999, owned);
    EXPECT_STREQ(owned.Text(), "");
}

// A record kind with a String field; the record layer hands the field of each record.
struct NamedRecord {
    int32_t number = 0;
    String name;
};

class AllStringsUndoTest : public undotest::UndoFixture {
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        for (const char* name : {"Design", "Build", "", "Test the whole house"})
            records_.emplace_back().name = name;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const NamedRecord& record : records_)
            names.emplace_back(record.name.Text());
        return names;
    }

    // The pointers lead into the elements of records_ and stay good only while the vector is not
    // resized; the test assigns texts in place and adds no record afterwards.
    std::vector<String*> Texts()
    {
        std::vector<String*> texts;
        for (NamedRecord& record : records_)
            texts.push_back(&record.name);
        return texts;
    }

    std::vector<NamedRecord> records_;
};

TEST_F(AllStringsUndoTest, EveryTextComesBackOnUndoAndGoesAgainOnRedo)
{
    const std::vector<std::string> before = Names();
    ASSERT_TRUE(manager().OpenGroup("Replace", 7));
    ASSERT_TRUE(RecordUndo<AllStringsUndo>(Texts()));
    auto* record = static_cast<AllStringsUndo*>(manager().UndoRecords().Newest());
    EXPECT_EQ(record->RecordCount(), 4u);
    EXPECT_STREQ(record->SavedText(3), "Test the whole house");
    for (NamedRecord& named : records_)
        named.name = "x";
    // Lengths now change both ways: the last text shrinks from 20 characters to 1, while the empty
    // one grows to 1.
    records_[1].name = "A much longer name than any of the others";
    const std::vector<std::string> after = Names();

    manager().Undo();
    EXPECT_EQ(Names(), before);
    manager().Redo();
    EXPECT_EQ(Names(), after);
    manager().Undo();
    EXPECT_EQ(Names(), before);
}

}  // namespace
