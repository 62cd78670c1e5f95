// The texts of the stored records: a 16-bit little-endian length, the characters and a zero,
// written and read back through a record stream.
#include "model/record_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A writer with room for a fixed number of bytes, as a disk that fills up: a write that does
// not fit is refused whole.
class RoomLimitedWriter final : public RecordWriter {
public:
    explicit RoomLimitedWriter(std::size_t room) : room_(room) {}
    bool WriteExact(const void* bytes, std::size_t count) override
    {
        if (written_.size() + count > room_)
            return false;
        const auto* p = static_cast<const uint8_t*>(bytes);
        written_.insert(written_.end(), p, p + count);
        return true;
    }
    const std::vector<uint8_t>& Written() const { return written_; }

private:
    std::size_t room_;
    std::vector<uint8_t> written_;
};

std::vector<uint8_t> StoredForm(const std::string& text)
{
    std::vector<uint8_t> bytes = {uint8_t(text.size() & 0xFF), uint8_t(text.size() >> 8)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

TEST(RecordText, WrittenAsLengthCharactersAndZeroAndReadBack)
{
    // Short texts go out in one write, long ones in two: the bytes are the same either way.
    for (const std::string& text : {std::string(), std::string("Site survey"), std::string(252, 'x'),
                                    std::string(253, 'y'), std::string(300, 'z'), std::string(1000, 'w')}) {
        MemoryRecordStream stream;
        ASSERT_EQ(stream.WriteString(RecordString(text.c_str())), 0) << text.size();
        EXPECT_EQ(stream.Bytes(), StoredForm(text)) << text.size();
        RecordString back(-1);
        ASSERT_EQ(stream.ReadString(back), 0) << text.size();
        EXPECT_EQ(std::string(back.Text()), text);
        EXPECT_EQ(back.Length(), int16_t(text.size()));
        EXPECT_EQ(stream.Position(), stream.Bytes().size());
    }
}

TEST(RecordText, AWriteThatDoesNotFitFails)
{
    for (const std::size_t length : {std::size_t(10), std::size_t(400)}) {
        const std::string text(length, 'a');
        RoomLimitedWriter writer(length);  // two bytes short of the whole
        EXPECT_NE(writer.WriteString(RecordString(text.c_str())), 0) << length;
    }
}

TEST(RecordText, AnEmptyTextReadIntoAnEmptyOneMakesNoBuffer)
{
    MemoryRecordStream stream(StoredForm(""));
    RecordString text(-1);
    ASSERT_EQ(stream.ReadString(text), 0);
    EXPECT_FALSE(text.HasBuffer());
    EXPECT_STREQ(text.Text(), "");
    EXPECT_EQ(stream.Position(), 3u) << "the length and the zero are read";
}

TEST(RecordText, AnEmptyTextReadIntoOneWithTextEmptiesIt)
{
    MemoryRecordStream stream(StoredForm(""));
    RecordString text("old name");
    ASSERT_EQ(stream.ReadString(text), 0);
    EXPECT_STREQ(text.Text(), "");
    EXPECT_EQ(text.Length(), 0);
}

TEST(RecordText, AnEmptyTextWithoutItsZeroIsDamaged)
{
    MemoryRecordStream stream({0, 0, 'x'});
    RecordString text(-1);
    EXPECT_NE(stream.ReadString(text), 0);
}

}  // namespace
