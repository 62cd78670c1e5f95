/*
 * Checks the readers of the regional settings against a win.ini written by each test. Text readers
 * fall back to a default when their entry is missing or empty, and number readers to 0. A value
 * once read is kept, so rewriting the file changes nothing until a reader is called with true. The
 * decimal separator used for formatting numbers is held apart from these readers and is loaded by
 * ReadDecimalSeparator.
 */
#include "text_test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class InternationalSettingsTest : public ProgramDirectoryTest {};

TEST_F(InternationalSettingsTest, WithoutAnIntlSectionEveryReaderGivesItsDefault)
{
    temp_.Write("win.ini", "[windows]\r\ndevice=PDF,pdf,FILE:\r\n");
    EXPECT_EQ(GetDecimalSeparator(), '.');
    EXPECT_EQ(GetThousandSeparator(), ',');
    EXPECT_EQ(GetListSeparator(), ',');
    EXPECT_EQ(GetDateSeparator(), '/');
    EXPECT_EQ(GetTimeSeparator(), ':');
    // The old content proves that the reader writes its default and does not leave the buffer
    // alone.
    char currency[8] = "junk";
    GetCurrencySymbol(currency, sizeof currency);
    EXPECT_STREQ(currency, "$");
    EXPECT_FALSE(IsMetricMeasure()) << "iMeasure missing means not metric";
    EXPECT_EQ(GetTimeFormat(), 0);
    EXPECT_EQ(GetDateOrder(), 0);
    EXPECT_EQ(GetCurrencyFormat(), 0);
    EXPECT_EQ(GetNegativeCurrencyFormat(), 0);
}

TEST_F(InternationalSettingsTest, ValuesComeFromWinIni)
{
    // Each value differs from the default checked in the test above, so a reader that fell back
    // would be caught. iMeasure=0 is the metric setting, which is why a missing entry must not be
    // read as 0.
    WriteIntl("sDecimal=,\r\nsThousand=.\r\nsList=;\r\nsCurrency=DM\r\nsDate=.\r\nsTime=-\r\n"
              "iMeasure=0\r\niTime=1\r\niDate=1\r\niCurrency=3\r\niNegCurr=8\r\n");
    EXPECT_EQ(GetDecimalSeparator(), ',');
    EXPECT_EQ(GetThousandSeparator(), '.');
    EXPECT_EQ(GetListSeparator(), ';');
    EXPECT_EQ(GetDateSeparator(), '.');
    EXPECT_EQ(GetTimeSeparator(), '-');
    char currency[8];
    GetCurrencySymbol(currency, sizeof currency);
    EXPECT_STREQ(currency, "DM");
    EXPECT_TRUE(IsMetricMeasure());
    EXPECT_EQ(GetTimeFormat(), 1);
    EXPECT_EQ(GetDateOrder(), 1);
    EXPECT_EQ(GetCurrencyFormat(), 3);
    EXPECT_EQ(GetNegativeCurrencyFormat(), 8);
}

TEST_F(InternationalSettingsTest, OnlyTheFirstCharacterAndFiveCurrencyCharactersCount)
{
    WriteIntl("sDecimal=,;\r\nsCurrency=ABCDEFGH\r\n");
    EXPECT_EQ(GetDecimalSeparator(), ',');
    char currency[10];
    GetCurrencySymbol(currency, sizeof currency);
    EXPECT_STREQ(currency, "ABCDE");
    // Three bytes hold two characters and the terminator.
    char small[3];
    GetCurrencySymbol(small, sizeof small);
    EXPECT_STREQ(small, "AB") << "cut to the caller's buffer";
}

TEST_F(InternationalSettingsTest, EmptyEntriesGiveTheDefaults)
{
    WriteIntl("sDecimal=\r\nsCurrency=\r\n");
    EXPECT_EQ(GetDecimalSeparator(), '.');
    char currency[8];
    GetCurrencySymbol(currency, sizeof currency);
    EXPECT_STREQ(currency, "$");
}

TEST_F(InternationalSettingsTest, CachedValuesStayUntilRefreshed)
{
    WriteIntl("sDecimal=,\r\niDate=2\r\nsCurrency=kr\r\n");
    EXPECT_EQ(GetDecimalSeparator(), ',');
    EXPECT_EQ(GetDateOrder(), 2);
    char currency[8];
    GetCurrencySymbol(currency, sizeof currency);
    WriteIntl("sDecimal=.\r\niDate=1\r\nsCurrency=EUR\r\n");
    // The file already says otherwise here; the plain calls must still answer from the first
    // reading, and the refresh is asked of one reader at a time.
    EXPECT_EQ(GetDecimalSeparator(), ',');
    EXPECT_EQ(GetDateOrder(), 2);
    GetCurrencySymbol(currency, sizeof currency);
    EXPECT_STREQ(currency, "kr");
    EXPECT_EQ(GetDecimalSeparator(true), '.');
    EXPECT_EQ(GetDateOrder(true), 1);
    GetCurrencySymbol(currency, sizeof currency, true);
    EXPECT_STREQ(currency, "EUR");
}

TEST_F(InternationalSettingsTest, TheDecimalSeparatorIsReadAtStartUp)
{
    WriteIntl("sDecimal=,\r\n");
    // This call must come before DecimalSeparator and FormatReal, which use the stored character
    // and not the file.
    ReadDecimalSeparator();
    EXPECT_EQ(DecimalSeparator(), ',');
    String s;
    s.FormatReal(1.5, 0, 1);
    EXPECT_STREQ(s.Text(), "1,5");
    WriteIntl("sDecimal=.\r\n");
    EXPECT_EQ(DecimalSeparator(), ',') << "read once, not on every use";
}

TEST_F(InternationalSettingsTest, ADamagedWinIniGivesTheDefaults)
{
    // The length of 34 is passed because the text starts with a zero byte, at which a plain C
    // string would end. The section name lacks its closing bracket, and sDecimal is parted from
    // its value by a line break, so no entry can be found.
    temp_.Write("win.ini", std::string("\x00\xFF[intl\r\nsDecimal\r\n=,\r\n\x1A\x00iDate=x\r\n", 34));
    EXPECT_EQ(GetDecimalSeparator(), '.');
    EXPECT_EQ(GetDateOrder(), 0);
    EXPECT_FALSE(IsMetricMeasure());
}

}  // namespace
