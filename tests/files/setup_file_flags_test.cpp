// The setup-library flags: bits reduced to the seven libraries, loading and saving by mask,
// the content of the Setup changes dialog, its answers at exit and the end of start-up.
#include "files/setup_file_flags.h"
#include "files/services/files_services.h"
#include "platform/user/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts how often it is opened and saved and can be told to refuse a save. Name and read-only
// state are fixed at construction, which is enough for the flags to build a row's file name text.
class FakeLibrary : public SetupLibraryKind {
public:
    FakeLibrary(std::string name, bool readOnly = false) : name_(std::move(name)), readOnly_(readOnly) {}
    std::string CurrentFileName() const override { return name_; }
    bool IsReadOnly() const override { return readOnly_; }
    void Open() override { ++opened; }
    bool Save() override
    {
        // Counted before the outcome is known, so a refused save still shows up as an attempt.
        ++saved;
        return saveWorks;
    }
    int opened = 0;
    int saved = 0;
    bool saveWorks = true;

private:
    std::string name_;
    bool readOnly_;
};

class SetupFileFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All seven libraries are created before any address is taken. A vector may move its
        // elements while it grows, so registering inside this loop could leave the flags with
        // dangling pointers.
        for (int i = 0; i < 7; ++i) {
            libraries_.emplace_back("LIB" + std::to_string(i) + ".DAT");
        }
        // Library i answers for bit 1 << i: index 2 is bit 4, index 5 is bit 32. The tests use
        // this to go from a bit to the library whose counters they read.
        for (int i = 0; i < 7; ++i)
            flags_.RegisterKind(uint16_t(1u << i), &libraries_[std::size_t(i)]);
        // Takes the place of the dialog on screen: it copies the content and the preset for later
        // checks and answers at once. With answer_ at 0 it hands the preset back, so the preset
        // decides the outcome.
        flags_.SetDialogRunner([this](win::HWND, const SetupChangesContent& content, int16_t preset) {
            shown_.push_back(content);
            presets_.push_back(preset);
            return answer_ ? answer_ : preset;
        });
        // Message boxes are recorded and answered with OK instead of waiting for a user. The hook
        // captures this fixture, so the one found here is kept and must be put back before the
        // fixture goes.
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes_.push_back(text);
            return int16_t(win::IDOK);
        });
    }
    void TearDown() override { win::SetMessageBoxHook(previousHook_); }

    // The content also holds rows for libraries that are not shown, so a test of what the user
    // sees has to go by the shown flag. The bits come back in row order.
    std::vector<uint16_t> ShownBits(const SetupChangesContent& content) const
    {
        std::vector<uint16_t> bits;
        for (const SetupChangesRow& row : content.rows) {
            if (row.shown)
                bits.push_back(row.bit);
        }
        return bits;
    }

    // Must not grow or shrink after SetUp, because flags_ holds pointers to its elements.
    std::vector<FakeLibrary> libraries_;
    SetupFileFlags flags_;
    std::vector<SetupChangesContent> shown_;
    std::vector<int16_t> presets_;
    std::vector<std::string> boxes_;
    int16_t answer_ = 0;  // 0: the dialog ends without a button
    win::MessageBoxHook previousHook_;
};

TEST_F(SetupFileFlagsTest, OnlyTheSevenLibraryBitsAreKept)
{
    // The library bits run from 1 to 64 and add up to 127. 128 and 256 lie above them, so nothing
    // is marked and 0 is returned.
    EXPECT_EQ(flags_.MarkChanged(128), 0);
    EXPECT_EQ(flags_.MarkChanged(256), 0);
    EXPECT_EQ(flags_.Changed(), 0);
    // Unknown bits are cut off rather than making the whole call fail: 128 | 4 leaves 4.
    EXPECT_EQ(flags_.MarkChanged(128 | 4), 4);
    EXPECT_EQ(flags_.MarkAccessProblem(0xFFFF), 127);
    EXPECT_EQ(flags_.ClearChanged(4 | 512), 4);
    EXPECT_EQ(flags_.Changed(), 0);
    // Clearing the changed mark of bit 4 took its access problem away as well: 127 - 4 = 123.
    EXPECT_EQ(flags_.AccessProblems(), 123);
    EXPECT_EQ(flags_.KindOf(128), nullptr);
    // 3 is two library bits at once. A kind is found only for a single bit, so a combined mask
    // gives null.
    EXPECT_EQ(flags_.KindOf(3), nullptr);
    EXPECT_EQ(flags_.KindOf(16), &libraries_[4]);
}

TEST_F(SetupFileFlagsTest, LoadAndSaveGoByMaskAndSaveOnlyWhatChanged)
{
    // 32 and 64 are the libraries at index 5 and 6; 128 belongs to none and is passed over.
    flags_.LoadFiles(32 | 64 | 128);
    EXPECT_EQ(libraries_[5].opened, 1);
    EXPECT_EQ(libraries_[6].opened, 1);
    EXPECT_EQ(libraries_[0].opened, 0);

    // Two libraries are marked so that the mask can let one through (index 2) and hold the other
    // back (index 5).
    flags_.MarkChanged(SetupLibraryBit::Filters);
    flags_.MarkChanged(SetupLibraryBit::Calendars);
    // True although Calendars is still unsaved: a library outside the mask does not count as a
    // failure.
    EXPECT_TRUE(flags_.SaveFlagged(SetupLibraryBit::All & ~SetupLibraryBit::Calendars));
    EXPECT_EQ(libraries_[2].saved, 1);
    EXPECT_EQ(libraries_[5].saved, 0) << "outside the mask";
    EXPECT_EQ(libraries_[0].saved, 0) << "not changed";

    // Calendars is still marked from above, so a save over all libraries now reaches it, and its
    // refusal becomes the result of the whole call.
    libraries_[5].saveWorks = false;
    EXPECT_FALSE(flags_.SaveFlagged(SetupLibraryBit::All));

    SetupFileFlags bare;
    bare.MarkChanged(SetupLibraryBit::Graphs);
    EXPECT_FALSE(bare.SaveFlagged(SetupLibraryBit::All)) << "a changed library without a kind is not saved";
}

TEST_F(SetupFileFlagsTest, TheDialogShowsTheChangedRowsWithTheirFileNames)
{
    // A separate object with only two kinds registered, so that the rows of libraries without a
    // kind can be checked too.
    SetupFileFlags flags;
    FakeLibrary filters("C:\\KW6\\MY.FLT", true);
    FakeLibrary unnamed("");
    flags.RegisterKind(SetupLibraryBit::Filters, &filters);
    flags.RegisterKind(SetupLibraryBit::Graphs, &unnamed);
    flags.MarkChanged(SetupLibraryBit::Filters);
    const SetupChangesContent content = flags.Content(false);
    EXPECT_EQ(ShownBits(content), std::vector<uint16_t>{SetupLibraryBit::Filters});
    // Rows do not follow the bit values: Batch comes first although its bit is not the lowest.
    EXPECT_EQ(content.rows[0].bit, SetupLibraryBit::Batch) << "the dialog's order";
    EXPECT_EQ(content.rows[2].labelId, 6643);
    EXPECT_EQ(content.rows[2].nameId, 6650);
    // The read-only state is put in front of the name the library reports.
    EXPECT_EQ(content.rows[2].fileName, "(Read-Only) C:\\KW6\\MY.FLT");
    // A registered library with an empty name is treated like one without a kind: the text names
    // the default file. It is filled in even though this row is not shown.
    EXPECT_EQ(content.rows[4].fileName, "Null File, will be saved to KW6.GRF");
    EXPECT_EQ(content.rows[6].fileName, "Null File, will be saved to KW6.RPT") << "no kind registered";
}

TEST_F(SetupFileFlagsTest, AtExitTheAnswersAreKeptOrDroppedAsChosen)
{
    EXPECT_EQ(flags_.AskSaveChanges(0), SetupChangesAnswer::Discard);
    EXPECT_TRUE(shown_.empty()) << "nothing changed, nothing asked";

    // Save and Discard both return 2, so the caller cannot tell them apart by the result. The
    // difference lies in the flags: Save leaves bit 4 set for the save that follows, Discard
    // clears it. Only 3 stops the exit.
    const struct {
        int16_t answer;
        int16_t result;
        uint16_t changedAfter;
    } cases[] = {
        {SetupChangesAnswer::Save, 2, 4},
        {SetupChangesAnswer::Discard, 2, 0},
        {SetupChangesAnswer::Cancel, 3, 4},
        {0, 3, 4},  // ended without a button: cancelled, the changes kept
    };
    for (const auto& c : cases) {
        // Marked again in each round, because the Discard round leaves nothing changed and the
        // next question would not be asked.
        flags_.MarkChanged(SetupLibraryBit::Filters);
        answer_ = c.answer;
        EXPECT_EQ(flags_.AskSaveChanges(0), c.result) << c.answer;
        EXPECT_EQ(flags_.Changed(), c.changedAfter) << c.answer;
        // With Cancel as the preset, a dialog closed without a choice neither loses changes nor
        // lets the exit go on.
        EXPECT_EQ(presets_.back(), SetupChangesAnswer::Cancel);
        EXPECT_FALSE(shown_.back().accessProblemMode);
        EXPECT_EQ(ShownBits(shown_.back()), std::vector<uint16_t>{SetupLibraryBit::Filters});
    }
}

TEST_F(SetupFileFlagsTest, LibrariesBuiltWithTheirDefaultsAreSavedWithoutAQuestion)
{
    // A first start: three libraries without their files are built with their defaults.
    for (const uint16_t bit : {SetupLibraryBit::Batch, SetupLibraryBit::Calendars, SetupLibraryBit::Graphs})
        flags_.MarkBuiltWithDefaults(bit);
    // Building with defaults sets the ordinary changed bit and also remembers that the change was
    // not the user's. The save goes by the first, the question by the second.
    EXPECT_EQ(flags_.Changed(), SetupLibraryBit::Batch | SetupLibraryBit::Calendars | SetupLibraryBit::Graphs)
        << "they still count as changed, to be saved under their default names";
    EXPECT_EQ(flags_.AskSaveChanges(0), SetupChangesAnswer::Discard);
    EXPECT_TRUE(shown_.empty()) << "nothing the user changed, nothing asked";
    EXPECT_TRUE(flags_.SaveFlagged(SetupLibraryBit::All));
    EXPECT_EQ(libraries_[1].saved + libraries_[5].saved + libraries_[6].saved, 3);

    // Once the user changes one, only that one is asked about; Discard drops the user's change
    // (the library is not written) and still writes the defaults of the others.
    for (const uint16_t bit : {SetupLibraryBit::Batch, SetupLibraryBit::Calendars, SetupLibraryBit::Graphs})
        flags_.MarkBuiltWithDefaults(bit);
    // Calendars was already marked as changed. Marking it through the user's path takes it out of
    // the built-with-defaults group, so the question now includes it.
    flags_.MarkChanged(SetupLibraryBit::Calendars);
    answer_ = SetupChangesAnswer::Discard;
    EXPECT_EQ(flags_.AskSaveChanges(0), SetupChangesAnswer::Discard);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(ShownBits(shown_[0]), std::vector<uint16_t>{SetupLibraryBit::Calendars});
    // Discard clears only the bits that were asked about, so the two default-built libraries stay
    // marked for the save.
    EXPECT_EQ(flags_.Changed(), SetupLibraryBit::Batch | SetupLibraryBit::Graphs);

    // Saved (or read from a file) a library no longer has defaults of its own to write.
    flags_.ClearChanged(SetupLibraryBit::Batch | SetupLibraryBit::Graphs);
    flags_.MarkChanged(SetupLibraryBit::Graphs);
    answer_ = SetupChangesAnswer::Save;
    EXPECT_EQ(flags_.AskSaveChanges(0), SetupChangesAnswer::Discard);
    // shown_ keeps growing over the test, so the second entry belongs to this last question.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(ShownBits(shown_[1]), std::vector<uint16_t>{SetupLibraryBit::Graphs});
}

TEST_F(SetupFileFlagsTest, EndOfStartupListsTheInaccessibleLibrariesAndWarnsOfRemovableMedia)
{
    flags_.EndStartup(0);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(boxes_.empty()) << "nothing to say when every library loaded";
    EXPECT_TRUE(flags_.StartupOver());

    // A fresh object, since the fixture's flags have already ended their start-up. No kinds are
    // registered: marks and rows do not depend on them.
    SetupFileFlags flags;
    flags.SetDialogRunner([this](win::HWND, const SetupChangesContent& content, int16_t preset) {
        shown_.push_back(content);
        return preset;
    });
    flags.MarkAccessProblem(SetupLibraryBit::Calendars);
    // Marked as changed only to show that this listing goes by access problems: Reports must not
    // appear among the shown rows.
    flags.MarkChanged(SetupLibraryBit::Reports);
    flags.SetRemovableNoticeDue();
    flags.EndStartup(0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].accessProblemMode);
    EXPECT_EQ(ShownBits(shown_[0]), std::vector<uint16_t>{SetupLibraryBit::Calendars});
    // The list of libraries goes through the dialog runner, so the one box recorded here is the
    // removable media notice.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("removable media"), std::string::npos);
}

TEST_F(SetupFileFlagsTest, RegisteredFlagsTakeTheModelsReportsAndTheExitsSave)
{
    // Registering fills the entries of the shared services, through which other code reaches the
    // flags without knowing the class.
    RegisterSetupFileFlags(&flags_);
    FilesServices& services = GetFilesServices();
    ASSERT_TRUE(Provided(services, &FilesServices::markSetupFileChanged));
    services.markSetupFileChanged(SetupLibraryBit::Calendars);
    EXPECT_EQ(flags_.Changed(), SetupLibraryBit::Calendars);
    services.loadSetupFiles(SetupLibraryBit::Formulas);
    EXPECT_EQ(libraries_[4].opened, 1);
    EXPECT_TRUE(services.saveChangedSetupFiles(0));
    EXPECT_EQ(libraries_[5].saved, 1);
    // No new mark is needed: the save just made left the changed bit set, since this library does
    // not clear it. The second save therefore tries Calendars again and meets the refusal.
    libraries_[5].saveWorks = false;
    EXPECT_FALSE(services.saveChangedSetupFiles(0));

    // Needed beyond the checks below: the services outlive the test, and their entries would
    // otherwise go on pointing to flags_ after the fixture is destroyed.
    RegisterSetupFileFlags(nullptr);
    EXPECT_EQ(RegisteredSetupFileFlags(), nullptr);
    EXPECT_FALSE(Provided(services, &FilesServices::markSetupFileChanged));
    EXPECT_FALSE(Provided(services, &FilesServices::saveChangedSetupFiles));
}

}  // namespace
