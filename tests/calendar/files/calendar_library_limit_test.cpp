// The calendar library at the most calendars it holds: files with more are refused, and a
// full library saves and reads back whole.
#include "calendar/calendar_library.h"
#include "calendar/calendar_users.h"
#include "calendar_file_support.h"
#include "platform/kernel/kernel_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace calfiletest;

namespace {

std::string NumberedName(const char* prefix, int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d", prefix, int(n));
    return name;
}

// A library file of count calendars named prefix00000, prefix00001, ...
std::string LibraryFile(int32_t count, const char* prefix)
{
    std::string bytes("\x01\x00\x08\x00KW60-CAL\x00", 13);
    MemoryStream one;
    Calendar calendar(NumberedName(prefix, 0).c_str());
    EXPECT_EQ(calendar.Write(one), CalendarStreamResult::Ok);
    std::string record = std::string("\x02\x00", 2) + one.Bytes();
    const std::size_t nameAt = 2 + 380 + 2;  // the tag, the week, the name's length
    bytes.reserve(13 + record.size() * std::size_t(count) + 2);
    for (int32_t n = 0; n < count; ++n) {
        const std::string name = NumberedName(prefix, n);
        record.replace(nameAt, name.size(), name);
        bytes += record;
    }
    bytes += std::string("\x00\x00", 2);
    return bytes;
}

class CalendarLibraryLimitTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        library_.Append(std::make_unique<Calendar>("Default"));
        library_.Append(std::make_unique<Calendar>("Night"));
        // Both calendars are in use, so that opening a file keeps them.
        GetCalendarUserSources().findProjectUser = [](const Calendar*, CalendarUser& user) {
            user = {CalendarUser::Kind::Task, 1, {}};
            return true;
        };
    }
    void TearDown() override
    {
        library_.File().Close();
        GetCalendarUserSources() = CalendarUserSources{};
        KernelTest::TearDown();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < library_.Count(); ++i)
            names.push_back(library_.At(i)->Name());
        return names;
    }

    CalendarLibrary library_;
};

TEST_F(CalendarLibraryLimitTest, FileWithMoreCalendarsThanTheLibraryHoldsIsRefused)
{
    temp_.Write("MANY.CAL", LibraryFile(CalendarLibrary::kMaxCalendars + 1, "C"));
    const auto before = Names();
    for (bool merge : {true, false}) {
        EXPECT_EQ(ReadCalendarLibrary(T("MANY.CAL").c_str(), library_, merge), 501) << merge;
        EXPECT_EQ(Names(), before);
    }
}

TEST_F(CalendarLibraryLimitTest, FileThatWouldOverfillTheLibraryIsRefused)
{
    // The file alone fits; with the library's two calendars it does not.
    temp_.Write("FULL.CAL", LibraryFile(CalendarLibrary::kMaxCalendars - 1, "C"));
    const auto before = Names();
    for (bool merge : {true, false}) {
        EXPECT_EQ(ReadCalendarLibrary(T("FULL.CAL").c_str(), library_, merge), 501) << merge;
        EXPECT_EQ(Names(), before);
    }
    // Calendars of names the library holds already take no place.
    std::string sameNames = LibraryFile(CalendarLibrary::kMaxCalendars - 2, "C");
    temp_.Write("FITS.CAL", sameNames);
    ASSERT_EQ(ReadCalendarLibrary(T("FITS.CAL").c_str(), library_, true), 0);
    EXPECT_EQ(library_.Count(), CalendarLibrary::kMaxCalendars);
}

TEST_F(CalendarLibraryLimitTest, FullLibrarySavesAndReadsBackWhole)
{
    for (int32_t n = library_.Count(); n < CalendarLibrary::kMaxCalendars; ++n)
        ASSERT_NE(library_.Append(std::make_unique<Calendar>(NumberedName("C", n).c_str())), nullptr);
    EXPECT_EQ(library_.Append(std::make_unique<Calendar>("One more")), nullptr);
    EXPECT_EQ(library_.Insert(0, std::make_unique<Calendar>("One more")), nullptr);
    EXPECT_EQ(library_.Count(), CalendarLibrary::kMaxCalendars);
    EXPECT_EQ(library_.IndexOf(library_.At(CalendarLibrary::kMaxCalendars - 1)), CalendarLibrary::kMaxCalendars - 1);

    ASSERT_EQ(WriteCalendarLibrary(T("ALL.CAL").c_str(), library_, true), 0);
    CalendarLibrary reread;
    ASSERT_EQ(ReadCalendarLibrary(T("ALL.CAL").c_str(), reread, true), 0);
    ASSERT_EQ(reread.Count(), CalendarLibrary::kMaxCalendars);
    EXPECT_STREQ(reread.At(0)->Name(), "Default");
    EXPECT_STREQ(reread.At(CalendarLibrary::kMaxCalendars - 1)->Name(),
                 NumberedName("C", CalendarLibrary::kMaxCalendars - 1).c_str());
    // Opened over the full library, every same-named calendar keeps its place.
    ASSERT_EQ(ReadCalendarLibrary(T("ALL.CAL").c_str(), library_, false), 0);
    EXPECT_EQ(library_.Count(), CalendarLibrary::kMaxCalendars);
}

}  // namespace
