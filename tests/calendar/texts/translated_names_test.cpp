#include "calendar/date_text.h"
#include "calendar/duration_text.h"
#include "core/string.h"
#include "platform/kernel/resources.h"
#include "text_fixture.h"

#include <cstring>

// Declared outside the unnamed namespace, since inside it the name would get internal linkage and
// would not refer to the table defined elsewhere.
extern const win::ResourceModule kw6_rc_translated;

namespace {

// A translated string table changes the names shown, the month words and am/pm words read,
// the separators and the unit letters.
class TranslatedNamesTest : public TextPreferencesTest {
protected:
    // The table is already registered at this point, because registration_ is built with the
    // fixture. Loading the names now picks up the translation.
    void SetUp() override
    {
        TextPreferencesTest::SetUp();
        LoadDateTimeNames();
    }
    // The table must be unregistered before the names are loaded again, or the translated ones
    // would stay for later tests.
    void TearDown() override
    {
        TextPreferencesTest::TearDown();
        win::UnregisterResourceModule(kw6_rc_translated);
        LoadDateTimeNames();
    }

    struct Registration {
        Registration() { win::RegisterResourceModule(kw6_rc_translated); }
    } registration_;
};

TEST_F(TranslatedNamesTest, NamesComeFromTheTableCutToTheirBuffers)
{
    String out;
    // Month indexes start at 0 here, so 2 is March, whereas MakeDateTime counts months from 1. Day
    // names start with Sunday at 0.
    FormatMonthName(2, out);
    EXPECT_STREQ(out.Text(), "Martius");
    FormatMonthName(8, out);
    EXPECT_STREQ(out.Text(), "SeptemberMonth");  // 14 characters of a 15-byte buffer
    FormatShortMonthName(8, out);
    EXPECT_STREQ(out.Text(), "Septemb");  // 7 of 8
    FormatDayName(3, out);
    EXPECT_STREQ(out.Text(), "Dies Mercurii");
    FormatShortDayName(0, out);
    EXPECT_STREQ(out.Text(), "Sol");
}

// A month word may be shortened and typed in either case, as long as it fits one month only.
TEST_F(TranslatedNamesTest, TranslatedMonthWordsAreRead)
{
    // Date times count minutes, so dividing by the minutes of a day gives the day number that
    // ParseDate stores.
    const int32_t march15 = MakeDateTime(1994, 3, 15) / MinutesPerDay;
    const struct {
        const char* text;
        int32_t day;
    } cases[] = {
        {"Martius 15 94", march15},
        {"mart 15 94", march15},
        {"15 Mar 94", march15},
        {"Iu 15 94", -1},     // Iunius or Iulius
        {"March 15 94", -1},  // longer than the translated name
        {"Septemberm 1 94", MakeDateTime(1994, 9, 1) / MinutesPerDay},
        // Ten letters end a word: the rest is a second month word.
        {"Septembermonth 1 94", -1},
    };
    for (const auto& c : cases) {
        int32_t day = 0;
        const int16_t used = ParseDate(String(c.text), day);
        if (c.day < 0) {
            EXPECT_EQ(used, -1) << c.text;
        } else {
            EXPECT_EQ(used, int16_t(std::strlen(c.text))) << c.text;
            EXPECT_EQ(day, c.day) << c.text;
        }
    }
}

TEST_F(TranslatedNamesTest, TranslatedSeparatorsAndClockWords)
{
    const DateTime evening = MakeDateTime(1994, 3, 15, 20, 30);
    String out;
    FormatDateTime(evening, out, false);
    EXPECT_STREQ(out.Text(), "03-15-94 8.30 nm");
    preferences.timeFormat = kTime24Hour;
    FormatDateTime(evening, out, false);
    EXPECT_STREQ(out.Text(), "03-15-94 20.30");
    preferences.timeFormat = kTime24HourWithH;
    FormatTime(8 * 60 + 5, out, false);
    EXPECT_STREQ(out.Text(), "08u05");
    FormatHourLabel(13 * 60, out);
    EXPECT_STREQ(out.Text(), "1nm");
    // The exchange forms do not change.
    FormatDateTime(evening, out, true);
    EXPECT_STREQ(out.Text(), "1994-03-15 20:30:00");

    int16_t minute = 0;
    // The translated words act as pm and am: 8.30 NM is 20 * 60 + 30 minutes, and 12.15 vm is 15
    // minutes after midnight.
    EXPECT_EQ(ParseTime(String("8.30 NM"), minute), 7);
    EXPECT_EQ(minute, 20 * 60 + 30);
    EXPECT_EQ(ParseTime(String("12.15 vm"), minute), 8);
    EXPECT_EQ(minute, 15);
    DateTime back = 0;
    // Back to the 12-hour form, so that the text read back contains the translated clock word.
    preferences.timeFormat = kTime12Hour;
    FormatDateTime(evening, out, false);
    EXPECT_EQ(ParseDateTime(out, back), out.Length());
    EXPECT_EQ(back, evening);
}

// The translated letter replaces the original: t now means day in either case, and d is no unit
// any more.
TEST_F(TranslatedNamesTest, TranslatedUnitLetters)
{
    EXPECT_EQ(UnitFromLetter('t'), kUnitDay);
    EXPECT_EQ(UnitFromLetter('T'), kUnitDay);
    EXPECT_EQ(UnitFromLetter('d'), kNoUnit);
    String out;
    ASSERT_TRUE(FormatDuration(960, out, kUnitDay, 2));
    EXPECT_STREQ(out.Text(), "2t");
    int32_t minutes = 0;
    DurationUnit unit = 0;
    EXPECT_EQ(ParseDuration(String("1.5T"), minutes, unit), 3);
    EXPECT_EQ(minutes, 720);
    EXPECT_EQ(unit, kUnitDay);
}

// The letters read are those of the table registered at the time: a table registered and
// taken away again in the middle of the work leaves no letter of its own behind.
TEST_F(TextPreferencesTest, UnitLettersFollowTheRegisteredTable)
{
    EXPECT_EQ(UnitFromLetter('d'), kUnitDay);
    EXPECT_EQ(UnitLetter(kUnitDay), 'd');
    win::RegisterResourceModule(kw6_rc_translated);
    EXPECT_EQ(UnitFromLetter('t'), kUnitDay);
    EXPECT_EQ(UnitFromLetter('d'), kNoUnit);
    EXPECT_EQ(UnitLetter(kUnitDay), 't');
    win::UnregisterResourceModule(kw6_rc_translated);
    EXPECT_EQ(UnitFromLetter('d'), kUnitDay);
    EXPECT_EQ(UnitFromLetter('t'), kNoUnit);
    EXPECT_EQ(UnitLetter(kUnitDay), 'd');
}

}  // namespace
