// Finding or creating the calendars and resources that stored records name.
#include "model/find_or_create.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/byte_stream.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/services/files_services.h"
#include "model/dialogs/create_missing_question.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how a calendar or resource named by a stored record is looked up, created after a
// question, or refused. Names are written to an in-memory stream and read back. A name with no
// match leads to the answer kept for its kind, or to a question that a message box hook answers
// from the fixture. The kept answers, the service callbacks and the hook live outside the fixture,
// so SetUp puts them in a known state and TearDown takes them back. The resource tests add a
// global resource table on top of the same set-up.
class MemoryStream : public ByteStream {
public:
    std::vector<uint8_t> bytes;
    std::size_t position = 0;

    // A short read is not an error: the result is 0 and countRead tells how much came. With 4
    // bytes left, a request for 10 returns 0 and countRead 4, so the caller has to compare the
    // counts to notice the end of the data.
    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        // The subtraction is unsigned, so position must not pass the size. Reads keep to that by
        // advancing no further than n, and the one test that shortens the bytes does so before it
        // reads.
        const std::size_t n = std::min<std::size_t>(count, bytes.size() - position);
        // An empty vector may return a null data pointer, which memcpy may not be given even for
        // zero bytes.
        if (n > 0)
            std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        countRead = uint16_t(n);
        return 0;
    }
    // Writing appends at the end and leaves position alone, so a test can write its references and
    // then read them from the first one without rewinding.
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        const uint8_t* b = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), b, b + count);
        countWritten = count;
        return 0;
    }
    // Refuses at the start, where an unsigned position would wrap round to a huge value.
    bool StepBackOneByte() override
    {
        if (position == 0)
            return false;
        --position;
        return true;
    }
};

// These two stand outside the fixture because the callbacks that use them capture nothing.
uint16_t markedBits = 0;
bool batchPerforms = true;

class FindOrCreateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        markedBits = 0;
        batchPerforms = true;
        ResetCreateMissingAnswers();
        // The order matters: tests expect Default at index 0 and Night Shift at index 1.
        library.Append(std::make_unique<Calendar>("Default"));
        library.Append(std::make_unique<Calendar>("Night Shift"));
        RegisterFindOrCreateCalendar(&library);
        RegisterCreateMissingQuestion();
        // Bits are gathered with OR, so a test sees every mark made since SetUp, not just the
        // last.
        GetFilesServices().markSetupFileChanged = [](uint16_t bit) { markedBits |= bit; };
        GetFrameServices().batchShouldPerform = [] { return batchPerforms; };
        // The hook stands in for the user: it records the text and type of each question and
        // returns the button held in answer.
        previousHook = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT type) {
            // A std::string may not be built from a null pointer, so a missing text is recorded as
            // an empty one.
            questions.push_back(text ? text : "");
            types.push_back(uint16_t(type));
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does.
        win::SetMessageBoxHook(previousHook);
        SetMessagesSuppressed(false);
        // A default-constructed services object supplies the original callback, so nothing has to
        // be saved in SetUp.
        GetFrameServices().batchShouldPerform = FrameServices{}.batchShouldPerform;
        GetFilesServices().markSetupFileChanged = FilesServices{}.markSetupFileChanged;
        // The lookup was given the address of library, a member that dies with the fixture.
        RegisterFindOrCreateCalendar(nullptr);
        SetCreateMissingQuestion(nullptr);
        ResetCreateMissingAnswers();
    }

    // Returns a stream holding one calendar reference per name, in order, with its read position
    // still at the first.
    MemoryStream RefsOf(std::initializer_list<const char*> names)
    {
        MemoryStream stream;
        for (const char* name : names)
            EXPECT_EQ(WriteCalendarRef(stream, name), 0);
        return stream;
    }

    CalendarLibrary library;
    win::MessageBoxHook previousHook;
    std::vector<std::string> questions;
    std::vector<uint16_t> types;
    // The button the hook returns; a test sets it before the question is expected.
    int16_t answer = win::IDOK;
};

TEST_F(FindOrCreateTest, AnswersAreRememberedPerKind)
{
    SetCreateMissingAnswer(CreateMissingKind::Calendar, 2);
    SetCreateMissingAnswer(CreateMissingKind::Resource, 1);
    EXPECT_EQ(CreateMissingAnswer(CreateMissingKind::Calendar), 2);
    EXPECT_EQ(CreateMissingAnswer(CreateMissingKind::Resource), 1);
    // A kind that is neither calendar nor resource is not stored and reads back as 0, the value
    // for no answer yet.
    SetCreateMissingAnswer(7, 1);
    EXPECT_EQ(CreateMissingAnswer(7), 0);
    ResetCreateMissingAnswers();
    EXPECT_EQ(CreateMissingAnswer(CreateMissingKind::Calendar), 0);
    EXPECT_EQ(CreateMissingAnswer(CreateMissingKind::Resource), 0);
}

TEST_F(FindOrCreateTest, TheQuestionsAndTheirAnswers)
{
    // OK gives 1 and the rest give 2. The button 0 in the last case is what a message box returns
    // when it fails, and it counts as a cancel.
    struct Case {
        int16_t kind;
        int16_t button;
        int16_t expected;
        const char* text;
    } cases[] = {
        {0, win::IDOK, 1, "A calendar is needed but does not currently exist.  Would you like to create it or cancel?"},
        {0, win::IDCANCEL, 2, "A calendar is needed"},
        {1, win::IDOK, 1, "A resource is needed but does not currently exist.  Would you like to create it or cancel?"},
        {1, 0, 2, "A resource is needed"},
    };
    // Both answers are tried for each kind without a reset between them, which works because
    // AskCreateMissing asks each time; remembering is left to the functions that find or create.
    for (const Case& c : cases) {
        questions.clear();
        types.clear();
        answer = c.button;
        EXPECT_EQ(AskCreateMissing(c.kind), c.expected) << c.kind << " " << c.button;
        ASSERT_EQ(questions.size(), 1u);
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test and the cancel cases can give just the first words.
        EXPECT_EQ(questions[0].rfind(c.text, 0), 0u) << questions[0];
        // The low four bits of the type select the buttons; the mask drops icon and other flags.
        EXPECT_EQ(types[0] & 0x0F, win::MB_OKCANCEL);
    }
    questions.clear();
    // An unknown kind counts as a cancel and puts no question on the screen.
    EXPECT_EQ(AskCreateMissing(2), 2);
    EXPECT_EQ(AskCreateMissing(-1), 2);
    EXPECT_TRUE(questions.empty());
}

TEST_F(FindOrCreateTest, WithoutAQuestionNothingIsCreated)
{
    SetCreateMissingQuestion(nullptr);
    EXPECT_EQ(AskCreateMissing(CreateMissingKind::Calendar), CreateMissingAnswerValue::Cancel);
    Calendar* calendar = nullptr;
    // With no question registered the answer is a cancel, so the lookup fails with the declined
    // code and the library stays as it was.
    EXPECT_EQ(FindOrCreateCalendar("Weekend", calendar), kDeclinedMissingCalendar);
    EXPECT_EQ(calendar, nullptr);
    EXPECT_EQ(library.Find("Weekend"), nullptr);
    EXPECT_TRUE(questions.empty());
}

TEST_F(FindOrCreateTest, ABatchThatDoesNotPerformOrHidesMessagesAsksNothing)
{
    // The hook would cancel, so a result of 1 proves that the question was skipped.
    answer = win::IDCANCEL;
    batchPerforms = false;
    EXPECT_EQ(AskCreateMissing(0), 1);
    EXPECT_EQ(AskCreateMissing(1), 1);
    batchPerforms = true;
    SetMessagesSuppressed(true);
    EXPECT_EQ(AskCreateMissing(0), 1);
    SetMessagesSuppressed(false);
    EXPECT_TRUE(questions.empty());

    // A whole read under such a batch creates without a question.
    batchPerforms = false;
    Calendar* calendar = nullptr;
    EXPECT_EQ(FindOrCreateCalendar("Weekend", calendar), 0);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(questions.empty());
}

TEST_F(FindOrCreateTest, KnownCalendarsAreFoundInEitherCaseWithoutAQuestion)
{
    MemoryStream stream = RefsOf({"night shift", "DEFAULT"});
    Calendar* calendar = nullptr;
    // The matched entry itself is returned, not a copy: night shift yields the pointer at index 1.
    EXPECT_EQ(ReadCalendarRef(stream, calendar), 0);
    EXPECT_EQ(calendar, library.At(1));
    EXPECT_EQ(ReadCalendarRef(stream, calendar), 0);
    EXPECT_EQ(calendar, library.At(0));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(library.Count(), 2);
}

TEST_F(FindOrCreateTest, EmptyAndBlankNamesGiveNoCalendarAndNoQuestion)
{
    MemoryStream stream;
    // The cast picks the overload that takes a calendar, to cover a record without one; the next
    // line covers a blank name.
    EXPECT_EQ(WriteCalendarRef(stream, static_cast<const Calendar*>(nullptr)), 0);
    EXPECT_EQ(WriteCalendarRef(stream, "   "), 0);
    // The empty text: a zero length and its terminating zero.
    ASSERT_GE(stream.bytes.size(), 3u);
    EXPECT_EQ(stream.bytes[0], 0);
    EXPECT_EQ(stream.bytes[1], 0);
    EXPECT_EQ(stream.bytes[2], 0);
    for (int i = 0; i < 2; ++i) {
        // Starting from a real calendar shows that the read itself sets the pointer to null.
        Calendar* calendar = library.At(0);
        EXPECT_EQ(ReadCalendarRef(stream, calendar), 0);
        EXPECT_EQ(calendar, nullptr);
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(CreateMissingAnswer(CreateMissingKind::Calendar), 0);
}

TEST_F(FindOrCreateTest, AMissingCalendarNamedManyTimesIsCreatedOnceAfterOneQuestion)
{
    // The first Weekend asks and creates, the next two find that entry whatever their case, and
    // Holiday is created on the remembered answer. Two calendars become four after one question.
    MemoryStream stream = RefsOf({"Weekend", "Weekend", "weekend", "Holiday"});
    Calendar* first = nullptr;
    ASSERT_EQ(ReadCalendarRef(stream, first), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name(), "Weekend");
    EXPECT_EQ(first->Week(), Calendar().Week());
    for (int i = 0; i < 2; ++i) {
        Calendar* again = nullptr;
        EXPECT_EQ(ReadCalendarRef(stream, again), 0);
        EXPECT_EQ(again, first);
    }
    Calendar* holiday = nullptr;
    EXPECT_EQ(ReadCalendarRef(stream, holiday), 0);
    ASSERT_NE(holiday, nullptr);
    EXPECT_NE(holiday, first);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(library.Count(), 4);
    EXPECT_EQ(library.Find("WEEKEND"), first);
    // Equality also shows that no other set-up file was marked.
    EXPECT_EQ(markedBits, SetupFileBit::Calendars);
}

TEST_F(FindOrCreateTest, CancelStopsTheReadWith508AndAsksOnlyOnce)
{
    answer = win::IDCANCEL;
    MemoryStream stream = RefsOf({"Weekend", "Holiday", "Default"});
    Calendar* calendar = library.At(0);
    // The refused reference is still consumed, so the next reads go on to Holiday and then
    // Default. The output pointer is cleared as well.
    EXPECT_EQ(ReadCalendarRef(stream, calendar), 508);
    EXPECT_EQ(calendar, nullptr);
    EXPECT_EQ(ReadCalendarRef(stream, calendar), 508);
    // A calendar that exists is still found.
    EXPECT_EQ(ReadCalendarRef(stream, calendar), 0);
    EXPECT_EQ(calendar, library.At(0));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(library.Count(), 2);
    EXPECT_EQ(markedBits, 0);

    // The next file asks again.
    ResetCreateMissingAnswers();
    answer = win::IDOK;
    EXPECT_EQ(FindOrCreateCalendar("Weekend", calendar), 0);
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(FindOrCreateTest, DamagedReferencesAreReadErrors)
{
    MemoryStream cut = RefsOf({"Weekend"});
    // Leaves the reference shorter than the name it announces.
    cut.bytes.resize(4);
    Calendar* calendar = library.At(0);
    EXPECT_EQ(ReadCalendarRef(cut, calendar), 1);
    EXPECT_EQ(calendar, nullptr);

    // A name of 41 characters is treated as damage and not as a missing calendar, so no question
    // follows.
    MemoryStream tooLong = RefsOf({std::string(41, 'x').c_str()});
    EXPECT_EQ(ReadCalendarRef(tooLong, calendar), 1);

    MemoryStream empty;
    EXPECT_EQ(ReadCalendarRef(empty, calendar), 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(library.Count(), 2);
}

TEST_F(FindOrCreateTest, TheFileLayersLookupIsRegistered)
{
    ASSERT_TRUE(Provided(GetFilesServices(), &FilesServices::findOrCreateCalendar));
    Calendar* calendar = nullptr;
    EXPECT_EQ(GetFilesServices().findOrCreateCalendar("Night Shift", &calendar), 0);
    EXPECT_EQ(calendar, library.At(1));
    // TearDown unregisters again, so null has to be accepted twice in a row.
    RegisterFindOrCreateCalendar(nullptr);
    EXPECT_FALSE(Provided(GetFilesServices(), &FilesServices::findOrCreateCalendar));
}

class FindOrCreateResourceTest : public FindOrCreateTest {
protected:
    void SetUp() override
    {
        FindOrCreateTest::SetUp();
        // The table is a member too, so TearDown clears the global pointer before the table is
        // destroyed.
        ResourceTable::SetGlobal(&table);
        ann = new Resource();
        ann->resId = "ANN";
        // With 4 as the highest number in the table, the next resource created is expected to get
        // 5.
        ann->number = 4;
        table.Append(ann);
    }
    void TearDown() override
    {
        ResourceTable::SetGlobal(nullptr);
        FindOrCreateTest::TearDown();
    }
    ResourceTable table;
    Resource* ann = nullptr;
};

TEST_F(FindOrCreateResourceTest, FoundCreatedOrRefusedWith503)
{
    Resource* found = nullptr;
    EXPECT_EQ(FindOrCreateResource("ANN", found), 0);
    EXPECT_EQ(found, ann);
    EXPECT_TRUE(questions.empty());

    answer = win::IDCANCEL;
    // The cancel for BOB is remembered, so CAROL is refused without a second question.
    EXPECT_EQ(FindOrCreateResource("BOB", found), 503);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(FindOrCreateResource("CAROL", found), 503);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(table.ResourceCount(), 1);
    // The calendar answer is its own: a missing calendar is still asked about.
    Calendar* calendar = nullptr;
    EXPECT_EQ(FindOrCreateCalendar("Weekend", calendar), 508);
    EXPECT_EQ(questions.size(), 2u);

    ResetCreateMissingAnswers();
    answer = win::IDOK;
    questions.clear();
    EXPECT_EQ(FindOrCreateResource("BOB", found), 0);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->resId.Text(), "BOB");
    EXPECT_EQ(found->number, 5);
    Resource* again = nullptr;
    EXPECT_EQ(FindOrCreateResource("BOB", again), 0);
    EXPECT_EQ(again, found);
    EXPECT_EQ(table.ResourceCount(), 2);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(CreateMissingResourceAnswer(), 1);
}

TEST_F(FindOrCreateResourceTest, ABatchThatDoesNotPerformCreatesWithoutAsking)
{
    batchPerforms = false;
    // Cancel is set so that a created resource can come from the skipped question alone.
    answer = win::IDCANCEL;
    Resource* found = nullptr;
    EXPECT_EQ(FindOrCreateResource("BOB", found), 0);
    EXPECT_NE(found, nullptr);
    EXPECT_TRUE(questions.empty());
}

TEST_F(FindOrCreateResourceTest, ResourceReferencesReadFromAFile)
{
    MemoryStream stream;
    for (const char* id : {"ANN", "DAN", "DAN"})
        ASSERT_EQ(String(id).Write(stream), 0);
    ASSERT_EQ(String(std::string(81, 'x').c_str()).Write(stream), 0);
    Resource* found = nullptr;
    // ANN is found, the first DAN is created after the single question, and the second DAN finds
    // that same resource.
    EXPECT_EQ(ReadResourceRef(stream, found), 0);
    EXPECT_EQ(found, ann);
    Resource* dan = nullptr;
    EXPECT_EQ(ReadResourceRef(stream, dan), 0);
    ASSERT_NE(dan, nullptr);
    EXPECT_EQ(ReadResourceRef(stream, found), 0);
    EXPECT_EQ(found, dan);
    EXPECT_EQ(questions.size(), 1u);
    // A Res ID longer than 80 characters is a damaged record, and so is the end of the file.
    EXPECT_EQ(ReadResourceRef(stream, found), 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ReadResourceRef(stream, found), 1);
    EXPECT_EQ(table.ResourceCount(), 2);
}

}  // namespace
