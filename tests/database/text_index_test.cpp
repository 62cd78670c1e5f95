#include "database/text_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextIndex, FindsEveryTextMadeAcrossTheTablesGrowth)
{
    // Past the first table's 64 slots several times: texts placed before a growth are found
    // after it, each with its own value, and texts never made are not found.
    TextIndex<int32_t> index;
    std::vector<std::string> texts;
    for (int32_t i = 0; i < 1000; ++i)
        texts.push_back("T" + std::to_string(i));
    for (int32_t i = 0; i < 1000; ++i)
        index.Of(texts[std::size_t(i)]) = i * 3;
    for (int32_t i = 0; i < 1000; ++i) {
        const auto* entry = index.Find(texts[std::size_t(i)]);
        ASSERT_NE(entry, nullptr) << texts[std::size_t(i)];
        EXPECT_EQ(entry->value, i * 3);
        EXPECT_EQ(entry->text, texts[std::size_t(i)]);
    }
    for (const char* absent : {"", "T1000", "t1", "T01", "T1 "})
        EXPECT_EQ(index.Find(absent), nullptr) << absent;
}

TEST(TextIndex, MakesAnAbsentTextOnceWithAFreshValue)
{
    TextIndex<int32_t> index;
    EXPECT_EQ(index.Find("x"), nullptr);
    EXPECT_EQ(index.Of("x"), 0);
    ++index.Of("x");
    ++index.Of("x");
    EXPECT_EQ(index.Of("x"), 2) << "the text made once, its value kept";
    // The empty text is a text like any other.
    index.Of("") = 7;
    EXPECT_EQ(index.Find("")->value, 7);
    EXPECT_EQ(index.Find("x")->value, 2);
}

TEST(TextIndex, ClearedForgetsEveryText)
{
    TextIndex<int32_t> index;
    for (int32_t i = 0; i < 100; ++i)
        index.Of(std::to_string(i)) = 1;
    index.Clear();
    EXPECT_EQ(index.Find("5"), nullptr);
    EXPECT_EQ(index.Of("5"), 0) << "made again from nothing";
}

}  // namespace
