// The memo of value texts an export keeps for one run: a text is found by its key only, a key
// never finds another key's text, and a text too long for the memo is made again each time.
#include "calendar/value_text_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string TextOf(int64_t key) { return "text " + std::to_string(key); }

TEST(ValueTextMemoTest, AKeptTextIsFoundByItsKeyAlone)
{
    ValueTextMemo memo;
    EXPECT_FALSE(memo.Find(0)) << "an empty memo finds nothing, not even key 0";
    memo.Keep(42, "01/04/27 08:00");
    ASSERT_TRUE(memo.Find(42));
    EXPECT_EQ(*memo.Find(42), "01/04/27 08:00");
    EXPECT_FALSE(memo.Find(43));
    EXPECT_FALSE(memo.Find(0));
    memo.Keep(-7, "");
    ASSERT_TRUE(memo.Find(-7)) << "an empty text is a text";
    EXPECT_TRUE(memo.Find(-7)->empty());
}

// More keys than the memo has room for: each key found gives its own text, the one kept last
// is always found, and the keys of the values of doubles (which differ in their high bits) are
// told apart as well as small ones.
TEST(ValueTextMemoTest, ManyKeysNeverFindEachOthersTexts)
{
    ValueTextMemo memo;
    int found = 0;
    int looked = 0;
    for (int64_t i = 0; i < 20000; ++i) {
        const int64_t key = i % 2 == 0 ? i * 1440 : int64_t(uint64_t(i) << 52);
        memo.Keep(key, TextOf(key));
        ASSERT_TRUE(memo.Find(key)) << key;
        for (int64_t j = i; j >= 0 && j > i - 50; --j) {
            const int64_t earlier = j % 2 == 0 ? j * 1440 : int64_t(uint64_t(j) << 52);
            ++looked;
            if (const auto text = memo.Find(earlier)) {
                EXPECT_EQ(*text, TextOf(earlier));
                ++found;
            }
        }
    }
    EXPECT_GT(found, looked * 8 / 10) << "the fifty keys kept last mostly stay";
}

TEST(ValueTextMemoTest, ATextLongerThanASlotIsNotKept)
{
    ValueTextMemo memo;
    const std::string fits(39, 'x');
    const std::string tooLong(40, 'y');
    memo.Keep(1, fits);
    memo.Keep(2, tooLong);
    ASSERT_TRUE(memo.Find(1));
    EXPECT_EQ(*memo.Find(1), fits);
    EXPECT_FALSE(memo.Find(2)) << "made again each time, never cut";
}

}  // namespace
