/*
 * Drives the functions that read and write a calendar library through files on disk, checking
 * result codes, file bytes and the calendars held in memory. The fixture supplies a library of
 * Default, Plant and Night, answers message boxes from a field, and decides through a list which
 * calendars count as used. Most tests save first, then alter the file, the library or the system's
 * behaviour, and save or read again. Reading works in two ways: opening replaces the unused
 * calendars and takes over the file name, while merging adds to what is there and keeps the
 * library's own file. The last test stands apart from the fixture and looks at a registered
 * library through the files services.
 */
#include "calendar/calendar_library.h"
#include "calendar/calendar_users.h"
#include "calendar_file_support.h"
#include "files/services/files_services.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/kernel_fixture.h"
#include "platform/user/message_box.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace calfiletest;

namespace {

class CalendarLibraryTest : public KernelTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the hook and the user lookup
        // exist only while it is set up.
        KernelTest::SetUp();
        // Message boxes are answered without a user: the text is kept for the test to inspect and
        // the reply is whatever answer_ holds at that moment, so a test can change it between two
        // saves.
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            questions_.push_back(text ? text : "");
            return answer_;
        });
        // The order matters to the tests, which address Default as 0, Plant as 1 and Night as 2.
        // Only Plant comes with busy contents.
        library_.Append(std::make_unique<Calendar>("Default"));
        library_.Append(std::make_unique<Calendar>(BusyCalendar("Plant")));
        library_.Append(std::make_unique<Calendar>("Night"));
        // Every calendar of the test library counts as used unless a test says otherwise.
        GetCalendarUserSources().findProjectUser = [this](const Calendar* calendar, CalendarUser& user) {
            // Calendars are compared by address, so an equal copy does not count as used. A test
            // that replaces used_ takes effect at the next lookup, because the list is read on
            // each call.
            for (const Calendar* used : used_)
                if (used == calendar) {
                    user = {CalendarUser::Kind::Task, 1, {}};
                    return true;
                }
            return false;
        };
        // This must follow the appends above, since it collects the addresses the library handed
        // its calendars.
        for (int16_t i = 0; i < library_.Count(); ++i)
            used_.push_back(library_.At(i));
    }
    void TearDown() override
    {
        // The file is closed before the open files are counted below, otherwise a library that
        // keeps its file open would be reported as a leak.
        library_.File().Close();
        // Both the lookup and the message box hook capture this fixture, so they have to be gone
        // before it is destroyed.
        GetCalendarUserSources() = CalendarUserSources{};
        win::SetMessageBoxHook(previousHook_);
        EXPECT_EQ(win::DosOpenFileCount(), 0) << "a file was left open";
        KernelTest::TearDown();
    }

    // The path for direct std::filesystem checks, used to see whether a backup file exists.
    std::string HostFile(const std::string& name) const { return temp_ / name; }
    std::string Contents(const std::string& name) const { return temp_.Read(name); }

    // The names and identities of a library's calendars, to see that nothing changed.
    static std::vector<std::pair<const Calendar*, std::string>> Snapshot(const CalendarLibrary& library)
    {
        // Addresses are recorded next to names, so a calendar that was replaced by a new object of
        // the same name still shows up as a change. Contents are not covered; a test that cares
        // about them compares a copy.
        std::vector<std::pair<const Calendar*, std::string>> out;
        for (int16_t i = 0; i < library.Count(); ++i)
            out.emplace_back(library.At(i), library.At(i)->Name());
        return out;
    }

    // Saves the library and returns the file's bytes as raw material for altered files. As a side
    // effect the library now carries SAVED.CAL as its file. EXPECT is used because ASSERT cannot
    // return from a function with a result.
    std::string SavedBytes()
    {
        EXPECT_EQ(WriteCalendarLibrary(T("SAVED.CAL").c_str(), library_, true), 0);
        return Contents("SAVED.CAL");
    }

    CalendarLibrary library_;
    // The calendars that findProjectUser reports as in use; opening a file may drop those left
    // out. The pointers are not owned and belong to library_.
    std::vector<const Calendar*> used_;
    std::vector<std::string> questions_;
    // Yes by default, so a save onto an existing file goes through unless a test sets another
    // answer.
    int16_t answer_ = win::IDYES;
    win::MessageBoxHook previousHook_;
};

TEST_F(CalendarLibraryTest, SavedAndReopenedCompareEqual)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    EXPECT_TRUE(questions_.empty()) << "no question for a new file";
    EXPECT_STREQ(library_.File().Name(), name.c_str());

    const std::string bytes = Contents("KW6.CAL");
    // The header record is 13 bytes: a tag of 1, a length of 8, the eight characters and a NUL.
    // The tag 2 of the first calendar follows, which makes 15. The explicit length is needed
    // because the literal contains NUL bytes.
    EXPECT_EQ(bytes.substr(0, 15), std::string("\x01\x00\x08\x00KW60-CAL\x00\x02\x00", 15));
    // A tag of zero closes the file.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x00\x00", 2));

    CalendarLibrary reopened;
    ASSERT_EQ(ReadCalendarLibrary(name.c_str(), reopened, false), 0);
    ASSERT_EQ(reopened.Count(), library_.Count());
    // Order is part of the format: calendars are compared position by position, by contents.
    for (int16_t i = 0; i < library_.Count(); ++i)
        EXPECT_TRUE(*reopened.At(i) == *library_.At(i)) << library_.At(i)->Name();
    EXPECT_STREQ(reopened.File().Name(), name.c_str());
    EXPECT_FALSE(reopened.File().IsReadOnly());
    EXPECT_FALSE(reopened.File().HoldsOpenFile()) << "kept open only when asked";
}

TEST_F(CalendarLibraryTest, HeaderInLowerCaseIsAccepted)
{
    std::string bytes = SavedBytes();
    // The text starts at offset 4, after the two-byte tag and the two-byte length.
    bytes.replace(4, 8, "kw60-cal");
    temp_.Write("LOWER.CAL", bytes);
    CalendarLibrary other;
    EXPECT_EQ(ReadCalendarLibrary(T("LOWER.CAL").c_str(), other, true), 0);
    EXPECT_EQ(other.Count(), 3);
}

TEST_F(CalendarLibraryTest, DamagedFilesAreRefusedAndTheLibraryStaysAsItWas)
{
    const std::string good = SavedBytes();
    // These two pieces are the building blocks of the cases below: 13 bytes of header, then a
    // two-byte tag and the 392 bytes of a calendar named Default.
    const std::string header = good.substr(0, 13);
    const std::string calendarRecord = good.substr(13, 2 + 392);  // the Default calendar
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Apart from the missing end tag, the empty file and the overlong header, these cases close
    // with a proper end tag, so the refusal has to come from the named fault. The overlong header
    // announces 0x7FFF = 32767 bytes but only 100 follow.
    std::vector<Case> cases = {
        {"only the header and the end", header + std::string("\x00\x00", 2)},
        {"a calendar before the header", calendarRecord + header + std::string("\x00\x00", 2)},
        {"an unknown tag", header + std::string("\x07\x00", 2) + std::string("\x00\x00", 2)},
        {"another header text",
         std::string("\x01\x00\x08\x00KW50-CAL\x00", 13) + calendarRecord + std::string(2, '\0')},
        {"two headers", header + calendarRecord + header + std::string(2, '\0')},
        {"no end tag", header + calendarRecord},
        {"an empty file", ""},
        {"a header far too long", std::string("\x01\x00\xff\x7f", 4) + std::string(100, 'K')},
    };
    // A calendar record with a week that has no regular time.
    std::string noWork = good;
    // The first calendar's week begins at 15, after the header and a tag. Each weekday takes 52
    // bytes, with the regular day's period count at 20 within them; for Monday that is 15 + 52 +
    // 20 = 87. Zero on all seven days leaves no regular work in the week.
    for (std::size_t w = 0; w < 7; ++w)
        Put16(noWork, 15 + 52 * w + 20, 0);
    cases.push_back({"a week without regular time", noWork});
    std::string overlap = good;
    // Monday's second period starts 5 bytes after the first. Moving it to minute 700 puts it
    // before the first period's end at 720.
    Put16(overlap, 15 + 52 + 5, 700);
    cases.push_back({"overlapping periods", overlap});
    std::string badCount = good;
    // A day has room for four periods, so a count of 6 cannot be valid.
    Put16(badCount, 15 + 52 + 20, 6);
    cases.push_back({"a bad period count", badCount});
    // Marks where the hand-made cases end and the cut files begin; the loop below treats the two
    // groups differently.
    const std::size_t structured = cases.size();
    // The longest cut is three bytes short of the whole file, so even that one breaks off inside
    // the last calendar. A file that lacks just the end tag is among the cases above.
    for (std::size_t n = 0; n + 2 < good.size(); ++n)
        cases.push_back({"cut", good.substr(0, n)});

    // Gives the library a file name that a refused read must leave in place; it is compared after
    // the loop.
    library_.File().TakeOver(T("SAVED.CAL").c_str(), nullptr, false);
    // Nothing uses Night: a damaged file must not drop it either.
    used_ = {library_.At(0), library_.At(1)};
    const auto before = Snapshot(library_);
    // The snapshot holds only addresses and names, so Plant's contents are copied for a comparison
    // by value.
    const Calendar plantBefore = *library_.At(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        temp_.Write("BAD.CAL", cases[i].bytes);
        // The cut files are opened and merged in turn, the others both ways.
        for (bool merge : {false, true}) {
            // Cut files with an odd index are merged and those with an even index are opened,
            // which halves the work while both ways still meet cuts all along the file.
            if (i >= structured && merge != (i % 2 == 1))
                continue;
            EXPECT_EQ(ReadCalendarLibrary(T("BAD.CAL").c_str(), library_, merge), 501)
                << cases[i].what << " " << cases[i].bytes.size() << (merge ? " merged" : " opened");
            EXPECT_EQ(Snapshot(library_), before) << cases[i].what << " " << cases[i].bytes.size();
        }
    }
    EXPECT_TRUE(*library_.At(1) == plantBefore);
    EXPECT_STREQ(library_.File().Name(), T("SAVED.CAL").c_str());
    EXPECT_EQ(Contents("SAVED.CAL"), good) << "a later save would write the whole library";
}

TEST_F(CalendarLibraryTest, MissingFileCannotBeOpened)
{
    // A file that cannot be opened gives 500, distinct from the 501 for one whose contents are
    // refused.
    EXPECT_EQ(ReadCalendarLibrary(T("NONE.CAL").c_str(), library_, false), 500);
    EXPECT_EQ(library_.Count(), 3);
}

TEST_F(CalendarLibraryTest, MergingReplacesSameNamedCalendarsInPlace)
{
    CalendarLibrary source;
    // The name differs from Default only in case, so this covers two rules at once: names match
    // regardless of case, and the library's own spelling survives the merge.
    auto replacement = std::make_unique<Calendar>(BusyCalendar("DEFAULT"));
    source.Append(std::move(replacement));
    source.Append(std::make_unique<Calendar>("Weekend"));
    ASSERT_EQ(WriteCalendarLibrary(T("MERGE.CAL").c_str(), source, true), 0);

    library_.File().TakeOver(T("OWN.CAL").c_str(), nullptr, false);
    Calendar* defaultBefore = library_.At(0);
    ASSERT_EQ(ReadCalendarLibrary(T("MERGE.CAL").c_str(), library_, true), 0);
    // Three calendars plus Weekend make four, because DEFAULT went into the existing entry.
    ASSERT_EQ(library_.Count(), 4);
    EXPECT_EQ(library_.At(0), defaultBefore) << "the same calendar keeps its identity and place";
    EXPECT_STREQ(library_.At(0)->Name(), "Default");
    EXPECT_TRUE(library_.At(0)->Week() == source.At(0)->Week());
    EXPECT_EQ(library_.At(0)->ExceptionDays(), source.At(0)->ExceptionDays());
    EXPECT_STREQ(library_.At(3)->Name(), "Weekend") << "new calendars go to the end";
    EXPECT_STREQ(library_.File().Name(), T("OWN.CAL").c_str()) << "a merge leaves the library's file alone";
}

TEST_F(CalendarLibraryTest, OpeningDropsUnusedCalendarsButKeepsUsedOnes)
{
    CalendarLibrary source;
    source.Append(std::make_unique<Calendar>("Other"));
    ASSERT_EQ(WriteCalendarLibrary(T("OTHER.CAL").c_str(), source, true), 0);

    Calendar* plant = library_.At(1);
    // Only Plant is in use, so Night goes and Default is not protected either. The count stays at
    // three: a Default at the front, Plant, and Other from the file.
    used_ = {plant};
    GetCalendarUserSources().activeProjectCalendar = [plant] { return plant; };
    ASSERT_EQ(ReadCalendarLibrary(T("OTHER.CAL").c_str(), library_, false), 0);
    ASSERT_EQ(library_.Count(), 3);
    EXPECT_STREQ(library_.At(0)->Name(), "Default") << "the default calendar is made again at the front";
    EXPECT_EQ(library_.At(1), plant);
    EXPECT_STREQ(library_.At(2)->Name(), "Other");
    EXPECT_EQ(library_.Find("night"), nullptr);
    EXPECT_STREQ(library_.File().Name(), T("OTHER.CAL").c_str());
}

// An unused Default calendar is made a fresh default calendar again, but stays the same
// object in the same place: whatever holds it as the default (the model's default-calendar
// pointer) still names the library's Default afterwards.
TEST_F(CalendarLibraryTest, AnUnusedDefaultCalendarIsResetInPlace)
{
    CalendarLibrary source;
    source.Append(std::make_unique<Calendar>("Other"));
    ASSERT_EQ(WriteCalendarLibrary(T("OTHER.CAL").c_str(), source, true), 0);

    // Default stands second and has been edited.
    auto moved = library_.Remove(library_.At(0));
    ASSERT_NE(moved, nullptr);
    // Remove hands over ownership and Insert gives it back, so the object survives the move. The
    // order is now Plant, Default, Night, and the pointer stays valid for the checks below.
    Calendar* const heldDefault = library_.Insert(1, std::move(moved));
    const Calendar busy = BusyCalendar("Default");
    // The week and the exception days are changed in place, so a reset has something visible to
    // undo.
    heldDefault->SetWeek(busy.Week());
    for (const CalendarExceptionDay& entry : busy.ExceptionDays())
        heldDefault->SetException(entry.day, entry.pair);
    Calendar* plant = library_.At(0);
    used_ = {plant};
    ASSERT_EQ(ReadCalendarLibrary(T("OTHER.CAL").c_str(), library_, false), 0);

    // Night was unused and is dropped, Other is added at the end, and Plant and Default keep their
    // places.
    ASSERT_EQ(library_.Count(), 3);
    EXPECT_EQ(library_.At(0), plant);
    EXPECT_EQ(library_.At(1), heldDefault) << "the Default the holders name is the library's";
    EXPECT_EQ(library_.DefaultCalendar(), heldDefault);
    const Calendar fresh("Default");
    EXPECT_TRUE(heldDefault->Week() == fresh.Week()) << "made a default calendar again";
    EXPECT_TRUE(heldDefault->ExceptionDays().empty());
    EXPECT_STREQ(library_.At(2)->Name(), "Other");

    // A used Default keeps what it holds.
    heldDefault->SetWeek(busy.Week());
    // The same file is opened a second time, now with Default in use, so its busy week must not be
    // reset.
    used_ = {plant, heldDefault};
    ASSERT_EQ(ReadCalendarLibrary(T("OTHER.CAL").c_str(), library_, false), 0);
    EXPECT_EQ(library_.DefaultCalendar(), heldDefault);
    EXPECT_TRUE(heldDefault->Week() == busy.Week());
}

TEST_F(CalendarLibraryTest, FailedWriteLeavesTheOldFileWhole)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    const std::string before = Contents("KW6.CAL");
    // Each added calendar takes at least 394 bytes with its tag, so the new file outgrows the old
    // one by more than 11,000 bytes.
    for (int i = 0; i < 30; ++i)
        library_.Append(std::make_unique<Calendar>(BusyCalendar(("Extra " + std::to_string(i)).c_str())));

    // Every write is the new file's: the backup takes the old file's own bytes once the new
    // file is committed, so a save that fails leaves it as it was (here: none yet).
    for (int skip : {0, 1, 2}) {
        // The last argument lets that many writes succeed before one fails, so the save breaks at
        // its first, second and third write in turn.
        win::InjectDosFault(win::DosFault::Write, 112, skip);  // a full disk half way
        EXPECT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 1) << skip;
        // Faults are cleared before the checks, so that reading the file back is not affected by
        // them.
        win::ClearDosFaults();
        EXPECT_TRUE(Contents("KW6.CAL") == before) << skip;
        EXPECT_FALSE(std::filesystem::exists(HostFile("KW6.CA$"))) << skip;
    }
    win::InjectDosFault(win::DosFault::Commit, 5);  // the new file's commit
    EXPECT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 1);
    win::ClearDosFaults();
    // One replacement is let through for the backup, so the failure hits the step that puts the
    // new file under the old name.
    win::InjectDosFault(win::DosFault::Replace, 5, 1);  // after the backup copy's own rename
    EXPECT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 1);
    win::ClearDosFaults();
    EXPECT_TRUE(Contents("KW6.CAL") == before);

    EXPECT_EQ(temp_.ScratchFiles(), 0) << "the new file is removed";
    EXPECT_STREQ(library_.File().Name(), name.c_str());

    // With the faults gone the same library saves normally: the failures left neither its contents
    // nor its file name in a state that blocks a retry.
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 0);
    CalendarLibrary reopened;
    ASSERT_EQ(ReadCalendarLibrary(name.c_str(), reopened, false), 0);
    EXPECT_EQ(reopened.Count(), library_.Count());
}

TEST_F(CalendarLibraryTest, FileSizeLimitLeavesTheOldFileWhole)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    const std::string before = Contents("KW6.CAL");
    // Forty more calendars of at least 394 bytes add over 15,000 bytes, well past the 8192 allowed
    // below.
    for (int i = 0; i < 40; ++i)
        library_.Append(std::make_unique<Calendar>(BusyCalendar(("Extra " + std::to_string(i)).c_str())));

    // The limit is set in a child process because a lowered hard limit cannot be raised again by
    // an ordinary process and would hamper the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The result travels back as the exit status: 1 becomes 0, anything else a value from 10
        // up, for example 502 becomes 12. _exit skips the exit handlers and stream buffers
        // inherited from the parent.
        const uint16_t result = WriteCalendarLibrary(name.c_str(), library_, false);
        ::_exit(result == 1 ? 0 : 10 + result % 100);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this is settled before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported the failure";
    EXPECT_TRUE(Contents("KW6.CAL") == before);
}

TEST_F(CalendarLibraryTest, SavingMakesTheBackupCopy)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    const std::string first = Contents("KW6.CAL");
    EXPECT_FALSE(std::filesystem::exists(HostFile("KW6.CA$"))) << "nothing to back up yet";
    library_.Append(std::make_unique<Calendar>("Late"));
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 0);
    // The backup takes the file's name with the last character turned into $, and holds the state
    // before this save, without Late.
    EXPECT_EQ(Contents("KW6.CA$"), first);
    EXPECT_NE(Contents("KW6.CAL"), first);
    EXPECT_TRUE(questions_.empty()) << "a plain save asks nothing";
}

TEST_F(CalendarLibraryTest, SaveAsOntoAnExistingFileAsks)
{
    temp_.Write("TAKEN.CAL", "old contents");
    answer_ = win::IDNO;
    // Declining gives 504 and leaves both the file and the library's empty file name untouched.
    EXPECT_EQ(WriteCalendarLibrary(T("TAKEN.CAL").c_str(), library_, true), 504);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].find("already exists on disk"), std::string::npos);
    EXPECT_NE(questions_[0].find("TAKEN.CAL"), std::string::npos);
    EXPECT_EQ(Contents("TAKEN.CAL"), "old contents");
    EXPECT_STREQ(library_.File().Name(), "");

    answer_ = win::IDYES;
    EXPECT_EQ(WriteCalendarLibrary(T("TAKEN.CAL").c_str(), library_, true), 0);
    EXPECT_STREQ(library_.File().Name(), T("TAKEN.CAL").c_str());
    // An accepted overwrite still keeps the foreign contents, whatever they were, as the backup.
    EXPECT_EQ(Contents("TAKEN.CA$"), "old contents");
}

TEST_F(CalendarLibraryTest, FileHeldByAnotherUserIsNotWritten)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    const std::string before = Contents("KW6.CAL");
    win::HFILE other = -1;
    // The other handle denies writing to anyone else, so the save is turned away with 506 before
    // the file changes.
    ASSERT_EQ(win::DosOpen(name.c_str(), win::kDosAccessReadWrite | win::kDosShareDenyWrite, other), 0);
    library_.Append(std::make_unique<Calendar>("Late"));
    EXPECT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 506);
    win::DosClose(other);
    EXPECT_EQ(Contents("KW6.CAL"), before);
}

TEST_F(CalendarLibraryTest, AReaderOfTheFileKeepsTheOldContentWhileItIsSaved)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    const std::string before = Contents("KW6.CAL");
    win::HFILE reader = -1;
    // This handle denies nothing, so the save is allowed to go ahead beside it.
    ASSERT_EQ(win::DosOpen(name.c_str(), win::kDosAccessRead | win::kDosShareDenyNone, reader), 0);
    library_.Append(std::make_unique<Calendar>("Late"));
    EXPECT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 0);
    EXPECT_NE(Contents("KW6.CAL"), before);
    // The buffer is 16 bytes larger than the old file, so if the handle saw the longer new file,
    // the extra bytes would show in the comparison.
    std::string seen(before.size() + 16, '\0');
    uint16_t done = 0;
    ASSERT_EQ(win::DosRead(reader, seen.data(), uint16_t(seen.size()), done), 0);
    seen.resize(done);
    EXPECT_EQ(seen, before) << "the reader's file was replaced, not rewritten under it";
    win::DosClose(reader);
}

TEST_F(CalendarLibraryTest, ReadOnlyLibrariesAreNotSaved)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    const std::string before = Contents("KW6.CAL");

    // Another user writes to it: it opens for reading only.
    win::HFILE other = -1;
    ASSERT_EQ(win::DosOpen(name.c_str(), win::kDosAccessReadWrite | win::kDosShareDenyWrite, other), 0);
    CalendarLibrary shared;
    ASSERT_EQ(ReadCalendarLibrary(name.c_str(), shared, false), 0);
    EXPECT_TRUE(shared.File().IsReadOnly());
    win::DosClose(other);
    // The read-only state was fixed when the library was opened. The other user has closed the
    // file by now, yet the save is still refused with 502.
    EXPECT_EQ(WriteCalendarLibrary(name.c_str(), shared, false), 502);

    // The file itself is read-only.
    ASSERT_EQ(win::DosSetFileAttributes(name.c_str(), win::kDosAttrReadOnly), 0);
    // This library was never marked read-only itself; here the attribute of the file on disk
    // decides.
    EXPECT_EQ(WriteCalendarLibrary(name.c_str(), library_, false), 502);
    ASSERT_EQ(win::DosSetFileAttributes(name.c_str(), 0), 0);
    EXPECT_EQ(Contents("KW6.CAL"), before);
}

TEST_F(CalendarLibraryTest, KeptOpenFileIsSavedAndKeptOpen)
{
    const std::string name = T("KW6.CAL");
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), library_, true), 0);
    CalendarLibrary kept;
    // Keeping the file open has to be asked for before reading, since the read decides whether the
    // handle is retained.
    kept.File().SetKeepOpen(true);
    ASSERT_EQ(ReadCalendarLibrary(name.c_str(), kept, false), 0);
    EXPECT_TRUE(kept.File().HoldsOpenFile());

    // Others cannot write it while it is held ...
    win::HFILE other = -1;
    // The request denies nothing to others, so the refusal comes from the handle the library
    // holds.
    EXPECT_EQ(win::DosOpen(name.c_str(), win::kDosAccessReadWrite | win::kDosShareDenyNone, other), 32);
    // ... but its own library saves onto it.
    kept.Append(std::make_unique<Calendar>("Late"));
    ASSERT_EQ(WriteCalendarLibrary(name.c_str(), kept, false), 0);
    EXPECT_TRUE(kept.File().HoldsOpenFile());
    CalendarLibrary reread;
    // Merging into an empty library reads the saved file back while the other library still holds
    // it open.
    ASSERT_EQ(ReadCalendarLibrary(name.c_str(), reread, true), 0);
    EXPECT_NE(reread.Find("late"), nullptr);
    // TearDown closes the file of library_ only, but its count of open files includes this one.
    kept.File().Close();
}

}  // namespace

namespace {

TEST(CalendarLibraryServicesTest, RegisteredLibraryAnswersThroughTheFilesSeam)
{
    CalendarLibrary library;
    library.Append(std::make_unique<Calendar>("Default"));
    Calendar* night = library.Append(std::make_unique<Calendar>("Night"));
    // Registration fills in the calendar functions of the global services, which then answer from
    // this local library.
    RegisterCalendarLibrary(&library);
    FilesServices& services = GetFilesServices();
    ASSERT_TRUE(Provided(services, &FilesServices::calendarCount));
    EXPECT_EQ(services.calendarCount(), 2);
    EXPECT_EQ(services.calendarAt(1), night);
    // An index just past the end gives null.
    EXPECT_EQ(services.calendarAt(2), nullptr);
    EXPECT_EQ(services.findCalendar("NIGHT"), night);
    EXPECT_EQ(services.findCalendar("Day"), nullptr);
    // Registering null withdraws the functions again, which has to happen before the local library
    // goes out of scope.
    RegisterCalendarLibrary(nullptr);
    EXPECT_FALSE(Provided(services, &FilesServices::calendarCount));
}

}  // namespace
