// Saving a project over its old file: a failure at any point leaves the old file whole and
// readable, reports the error, and leaves the backup copy as the save made it; a file held by
// another program is never written.
#include "files_fixture.h"

#include "core/disk_file.h"
#include "core/locked_file.h"
#include "core/res_message.h"

#include "resource/assignment_list_ops.h"

#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using filestest::FilesFixture;

// The fixture saves a project of two tasks as SITE.KWP, keeps the file's bytes in old_ and then
// adds a third task in memory only. Later checks lean on that difference: a file equal to old_
// means a save did not reach it, and a file that differs means the new version is in place.
class SafeSaveTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        // These two tasks are the count that ExpectOldFileIntact looks for when it loads the file
        // again, so a task added before the save below must be counted there too.
        Task* a = AddTask("Excavate", 960);
        Task* b = AddTask("Backfill", 480);
        ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
        ASSERT_NE(FindOrAddAssignment(*b, ann), nullptr);
        path_ = Path("SITE.KWP");
        // Set before the first save, so that the project still holds SITE.KWP when a test begins;
        // the tests that check HoldsOpenFile or the refusal of a second user depend on it.
        project_->file.SetKeepOpen(true);
        // The last argument is true where the project is saved under a name that is not yet its
        // own, as in the Save As tests, and false for a plain save over its own file.
        ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, true), 0);
        old_ = Contents("SITE.KWP");
        // A change, so that a finished save would differ from the old file.
        AddTask("Landscape", 480);
    }

    // The old file is the one saved first and loads whole.
    void ExpectOldFileIntact(const std::string& what)
    {
        // Bytes and scratch files are compared before the load below, so that what is judged is
        // the state the failed save left.
        EXPECT_EQ(Contents("SITE.KWP"), old_) << what;
        EXPECT_EQ(temp_.ScratchFiles(), 0) << what << ": the new file is removed";
        // The file is loaded into a separate project. project_ must keep its third task, because
        // the caller goes on saving it.
        Project& back = NewProject();
        project_->file.Close();  // let the reader have the write lock
        EXPECT_EQ(LoadProjectFile(0, path_.c_str(), back, table), 0) << what;
        int count = 0;
        // The third task exists only in memory, so a count of three here would mean that the new
        // version had reached the disk.
        for (Task* t = back.firstSheet; t; t = t->nextInSheet)
            ++count;
        EXPECT_EQ(count, 2) << what;
    }

    std::string path_;
    // The bytes of SITE.KWP after the first save, read once in SetUp and not brought up to date by
    // later saves.
    std::string old_;
};

TEST_F(SafeSaveTest, ASavedFileLeavesTheOldContentInTheBackupCopy)
{
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    // The two files trade roles: the backup name now has the bytes from before the save, and
    // SITE.KWP has the version with the third task.
    EXPECT_EQ(Contents("SITE.KP$"), old_);
    EXPECT_NE(Contents("SITE.KWP"), old_);
    EXPECT_EQ(temp_.ScratchFiles(), 0);
    EXPECT_TRUE(project_->file.HoldsOpenFile()) << "held again after the rename";
    EXPECT_STREQ(project_->file.Name(), path_.c_str());
}

// An inode number identifies a file whatever name it goes by, which content cannot do: a copy has
// equal bytes but another inode. A failed stat gives 0, so a caller must rule out 0 first, or two
// missing files would look like the same file.
ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(SafeSaveTest, TheBackupIsTheOldFileItselfUnderASecondNameNotACopy)
{
    const ino_t old = InodeOf(temp_.Path() / "SITE.KWP");
    ASSERT_NE(old, 0u);
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    EXPECT_EQ(InodeOf(temp_.Path() / "SITE.KP$"), old) << "no byte of the old file is copied";
    EXPECT_EQ(Contents("SITE.KP$"), old_);
    // The new version has an inode of its own, so it was written to a separate file and then given
    // the name, not written into the old file.
    EXPECT_NE(InodeOf(temp_.Path() / "SITE.KWP"), old);
    EXPECT_EQ(temp_.ScratchFiles(), 0);
}

TEST_F(SafeSaveTest, ASecondNameOfTheHeldFileLeftByACutOffBackupGoesAtTheNextSave)
{
    // A save cut off after naming the old file for the backup and before the rename leaves
    // that name behind; the file it names is the one the project holds open now.
    ASSERT_TRUE(project_->file.HoldsOpenFile());
    const std::filesystem::path left = temp_.Path() / ".~SITE.KP$.0000BEEF.kw6save";
    // A hard link gives the held file a second name without copying it. SITE.KWP and the scratch
    // name then lead to the same inode, which is the state a cut-off save leaves.
    ASSERT_EQ(::link((temp_.Path() / "SITE.KWP").c_str(), left.c_str()), 0);
    // Shows that the counter recognises this name as a scratch file; without that, the count of 0
    // after the save would prove nothing.
    ASSERT_EQ(temp_.ScratchFiles(), 1);
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    EXPECT_EQ(temp_.ScratchFiles(), 0) << "names left by cut-off saves do not pile up";
    EXPECT_EQ(Contents("SITE.KP$"), old_) << "the file it named is the backup, whole";
}

TEST_F(SafeSaveTest, AScratchFileOfAnotherFileHeldOpenStays)
{
    // A scratch name of the backup that is not a name of the held file is a save running
    // elsewhere: it is not taken from under that save.
    const std::filesystem::path other = temp_.Path() / ".~SITE.KP$.0000CAFE.kw6save";
    // The temporary stream is destroyed at the end of this statement, so the text is written and
    // the file closed before it is opened again below.
    std::ofstream(other) << "another save's";
    win::HFILE held = -1;
    // The handle stays open across the save and is what sets this file apart from the stale
    // scratch files of the other tests, which nobody holds and which are cleared.
    ASSERT_EQ(win::DosOpen(Path(".~SITE.KP$.0000CAFE.kw6save").c_str(), uint8_t(kFileReadWriteDenyWrite), held), 0);
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    EXPECT_TRUE(std::filesystem::exists(other));
    (void)win::DosClose(held);
}

TEST_F(SafeSaveTest, WhereTheDiskKeepsNoSecondNameTheBackupIsCopied)
{
    const ino_t old = InodeOf(temp_.Path() / "SITE.KWP");
    const std::size_t shown = boxes().size();
    // Making the second name fails with error 50, so the save has to fall back to copying the old
    // file. It still returns 0, and the backup differs from the linked one only in its inode.
    win::InjectDosFault(win::DosFault::Link, 50);
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    win::ClearDosFaults();
    EXPECT_EQ(Contents("SITE.KP$"), old_);
    EXPECT_NE(InodeOf(temp_.Path() / "SITE.KP$"), old) << "a copy of its own";
    EXPECT_EQ(boxes().size(), shown) << "a copied backup is no lost backup";
    EXPECT_EQ(temp_.ScratchFiles(), 0);
}

// Each round injects one fault, saves, clears the fault and then checks the file. The rounds share
// one project and one directory, so each must put back what the next one starts from.
TEST_F(SafeSaveTest, EveryInjectedFaultLeavesTheOldFileWhole)
{
    const uint32_t backupBytes = uint32_t(old_.size());
    // The lambdas capture nothing, as conversion to a plain function pointer demands, so the old
    // file's size is handed in as an argument. The new version has one task more and runs past
    // that size, so a limit of that many bytes stops it near its end. A third argument of 1 to
    // InjectDosFault lets one call pass before the error.
    const struct {
        const char* what;
        void (*inject)(uint32_t backupBytes);
    } faults[] = {
        // The new file is written first; the backup takes the old file's name without a write.
        {"the first write of the new file", [](uint32_t) { win::InjectDosWriteLimit(0); }},
        {"a write after 1 byte", [](uint32_t) { win::InjectDosWriteLimit(1); }},
        {"a write after 40 bytes", [](uint32_t) { win::InjectDosWriteLimit(40); }},
        {"a write near the end", [](uint32_t backup) { win::InjectDosWriteLimit(backup); }},
        {"the flush to disk", [](uint32_t) { win::InjectDosFault(win::DosFault::Commit, 29); }},
        // The first rename puts the backup copy in place.
        {"the rename over the old file", [](uint32_t) { win::InjectDosFault(win::DosFault::Replace, 5, 1); }},
        {"a write error", [](uint32_t) { win::InjectDosFault(win::DosFault::Write, 29); }},
    };
    for (const auto& fault : faults) {
        // Removes the backup of an earlier round, so that one found below was made by this round's
        // save.
        std::filesystem::remove(temp_.Path() / "SITE.KP$");
        fault.inject(backupBytes);
        const uint16_t result = SaveProjectFile(path_.c_str(), *project_, table, false);
        // Cleared before the checks, because they load the file themselves and must not meet the
        // fault.
        win::ClearDosFaults();
        EXPECT_EQ(result, 1) << fault.what;
        // Names the fault in failures reported from inside ExpectOldFileIntact, whose own line
        // numbers are the same for every round.
        SCOPED_TRACE(fault.what);
        ExpectOldFileIntact(fault.what);
        // Both outcomes are allowed: a fault in writing the new file strikes before the backup is
        // made, while a failing second rename strikes after it.
        if (Exists("SITE.KP$")) {
            EXPECT_EQ(Contents("SITE.KP$"), old_) << fault.what << ": a backup holds the old content";
        }
        // ExpectOldFileIntact closed the project's handle to let the reader in. The file is taken
        // again here, so that the next round saves from a held file like the first.
        project_->file.HoldOwnFile();
    }
}

TEST_F(SafeSaveTest, AFailedSaveKeepsTheFileLockedAndTheBackupMade)
{
    win::InjectDosFault(win::DosFault::Replace, 5, 1);  // after the backup's own rename
    EXPECT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 1);
    EXPECT_EQ(Contents("SITE.KP$"), old_);
    EXPECT_TRUE(project_->file.HoldsOpenFile());
    win::HFILE other = -1;
    // Error 32 is the sharing violation: the failed save must not have dropped the project's hold
    // on its file, or this open would succeed.
    EXPECT_EQ(win::DosOpen(path_.c_str(), win::kDosAccessReadWrite | win::kDosShareDenyWrite, other), 32)
        << "others are still denied writing";
}

TEST_F(SafeSaveTest, SaveAsOntoAnExistingFileIsSafeToo)
{
    const std::string other = temp_.Write("OTHER.KWP", "someone else's plan");
    // The old text has 19 bytes, so the limit is 29. That is more than the whole old text, so a
    // save that wrote straight into OTHER.KWP would have overwritten it before failing, and the
    // content check below would show it.
    win::InjectDosWriteLimit(uint32_t(std::string("someone else's plan").size()) + 10);
    EXPECT_EQ(SaveProjectFile(other.c_str(), *project_, table, true), 1);
    win::ClearDosFaults();
    EXPECT_EQ(Contents("OTHER.KWP"), "someone else's plan");
    EXPECT_FALSE(Exists("OTHER.KP$")) << "a save that fails leaves the file whole and makes no backup";
    EXPECT_EQ(temp_.ScratchFiles(), 0);
    EXPECT_STREQ(project_->file.Name(), path_.c_str()) << "the project keeps its own file";

    // The same save without the limit goes through, and only now does the project move to the new
    // name and let go of SITE.KWP.
    ASSERT_EQ(SaveProjectFile(other.c_str(), *project_, table, true), 0);
    EXPECT_STREQ(project_->file.Name(), other.c_str());
    EXPECT_TRUE(project_->file.HoldsOpenFile());
    win::HFILE probe = -1;
    EXPECT_EQ(win::DosOpen(path_.c_str(), win::kDosAccessReadWrite | win::kDosShareDenyWrite, probe), 0)
        << "the old file is let go";
    win::DosClose(probe);
}

TEST_F(SafeSaveTest, SaveAsOntoAnExistingFileIsRefusedWhileTheQuestionCannotBeAsked)
{
    // A batch played with messages off answers no button: only Yes overwrites.
    const std::string other = temp_.Write("OTHER.KWP", "someone else's plan");
    SetMessagesSuppressed(true);
    const uint16_t result = SaveProjectFile(other.c_str(), *project_, table, true);
    // Turned back on before the checks, so that later tests do not run with messages off.
    SetMessagesSuppressed(false);
    EXPECT_EQ(result, LockedFileResult::Cancelled);
    EXPECT_EQ(Contents("OTHER.KWP"), "someone else's plan");
    EXPECT_STREQ(project_->file.Name(), path_.c_str());
}

TEST_F(SafeSaveTest, AFileWithoutExtensionGetsNoBackup)
{
    const std::string bare = Path("PLAN");
    ASSERT_EQ(SaveProjectFile(bare.c_str(), *project_, table, true), 0);
    // The first save creates PLAN; this second one replaces an existing file, which is when a
    // backup would be made.
    ASSERT_EQ(SaveProjectFile(bare.c_str(), *project_, table, false), 0);
    // The backup names in these tests end in a dollar sign, so looking for that character in each
    // name finds a backup whatever its base name.
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
        EXPECT_EQ(entry.path().filename().string().find('$'), std::string::npos) << entry.path();
}

TEST_F(SafeSaveTest, AFileAnotherProgramHoldsOpensReadOnlyAndIsNotSaved)
{
    // Our project holds SITE.KWP; a second loader in this process is another user.
    Project& second = NewProject();
    // The load succeeds although the file is held by project_. The refused write lock shows up
    // only as the read-only state, which then makes the plain save return 502.
    ASSERT_EQ(LoadProjectFile(0, path_.c_str(), second, table), 0);
    EXPECT_TRUE(second.file.IsReadOnly());
    EXPECT_EQ(SaveProjectFile(path_.c_str(), second, table, false), 502);
    EXPECT_EQ(Contents("SITE.KWP"), old_);
    // Save As gives the second project a file of its own, so the read-only state that came from
    // SITE.KWP must end with it.
    ASSERT_EQ(SaveProjectFile(Path("COPY.KWP").c_str(), second, table, true), 0) << "Save As works";
    EXPECT_FALSE(second.file.IsReadOnly());
}

TEST_F(SafeSaveTest, ASecondProcessGetsTheReadOnlyFallbackOrInUseNeverAChangedFile)
{
    ASSERT_TRUE(project_->file.HoldsOpenFile());
    // The child gets a copy of unwritten output buffers; emptying them before the fork keeps the
    // same text from being printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A failed expectation in the child would not be seen by the parent, so each check sets one
    // bit of the exit code: 6, for example, means not read-only (2) and plain save not refused
    // (4). The child leaves through _exit, which runs no exit handlers and does not unwind into
    // the parent's fixture.
    if (child == 0) {
        // The child is another user of the same directory.
        int code = 0;
        Project second;
        if (LoadProjectFile(0, path_.c_str(), second, table) != 0)
            code |= 1;
        if (!second.file.IsReadOnly())
            code |= 2;
        if (SaveProjectFile(path_.c_str(), second, table, false) != 502)
            code |= 4;
        // A fresh LockedFile knows nothing of the read-only state of the project above, so its 506
        // comes from the hold on the file itself.
        LockedFile other;
        DiskFile stream;
        bool backup = false;
        if (other.BeginSave(path_.c_str(), stream, false, backup, ".KP$") != 506)
            code |= 8;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this must hold before the status is taken
    // apart below.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 load failed, 2 not read-only, 4 plain save not refused, 8 not in use";
    EXPECT_EQ(Contents("SITE.KWP"), old_);
}

// The permission bits of a file below the test's directory.
std::filesystem::perms ModeOf(const std::filesystem::path& file)
{
    return std::filesystem::status(file).permissions() & std::filesystem::perms::mask;
}

TEST_F(SafeSaveTest, SavingKeepsTheFilesModeAndTheBackupTakesItToo)
{
    namespace fs = std::filesystem;
    const fs::perms privateMode = fs::perms::owner_read | fs::perms::owner_write;
    // The modes are 0600, 0640 and 0700. Each is set on the file just before the save; the new
    // version is a different file, so it has that mode only if the save hands it over.
    for (const fs::perms mode : {privateMode, privateMode | fs::perms::group_read, fs::perms::owner_all}) {
        fs::permissions(temp_.Path() / "SITE.KWP", mode);
        ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
        EXPECT_EQ(ModeOf(temp_.Path() / "SITE.KWP"), mode);
        EXPECT_EQ(ModeOf(temp_.Path() / "SITE.KP$"), mode) << "the backup is no more readable than the file";
    }
}

TEST_F(SafeSaveTest, SavingKeepsTheFilesOwnerWhereTheProcessMayGiveIt)
{
    struct stat before {};
    const std::string host = Path("SITE.KWP");
    ASSERT_EQ(::stat(host.c_str(), &before), 0);
    // Only the superuser may give a file away; any owner may give it one of its groups.
    const uid_t owner = ::geteuid() == 0 ? uid_t(4321) : before.st_uid;
    const gid_t group = ::geteuid() == 0 ? gid_t(4321) : before.st_gid;
    ASSERT_EQ(::chown(host.c_str(), owner, group), 0);
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    for (const char* name : {"SITE.KWP", "SITE.KP$"}) {
        struct stat after {};
        ASSERT_EQ(::stat(Path(name).c_str(), &after), 0) << name;
        EXPECT_EQ(after.st_uid, owner) << name;
        EXPECT_EQ(after.st_gid, group) << name;
    }
}

TEST_F(SafeSaveTest, SavingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink)
{
    namespace fs = std::filesystem;
    // The project lets go of the file before it is moved and its old name becomes a link.
    project_->file.Close();
    fs::create_directory(temp_.Path() / "real");
    fs::rename(temp_.Path() / "SITE.KWP", temp_.Path() / "real" / "PLAN.KWP");
    // A relative target is resolved from the directory of the link, not from the working
    // directory, so this leads to the file moved above.
    fs::create_symlink("real/PLAN.KWP", temp_.Path() / "SITE.KWP");
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    EXPECT_TRUE(fs::is_symlink(temp_.Path() / "SITE.KWP")) << "the link stays a link";
    EXPECT_NE(Contents("real/PLAN.KWP"), old_) << "its target holds the new version";
    EXPECT_EQ(Contents("real/PLAN.KP$"), old_) << "the backup is beside the target";
    EXPECT_FALSE(fs::exists(temp_.Path() / "SITE.KP$"));
    EXPECT_STREQ(project_->file.Name(), path_.c_str()) << "the project keeps the name it was saved under";
    EXPECT_EQ(temp_.ScratchFiles(), 0);
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0) << "and saves through it again";
    EXPECT_TRUE(fs::is_symlink(temp_.Path() / "SITE.KWP"));
}

TEST_F(SafeSaveTest, AUsersOwnFilesBesideAreNeverTouchedAndStaleScratchFilesGo)
{
    const std::string users = "my own notes";
    temp_.Write("SITE.$$$", users);
    temp_.Write("SITE.$$#", users);
    // It begins like a scratch name but has neither the eight hex digits nor the .kw6save ending,
    // so a match on the beginning alone would wrongly delete it.
    temp_.Write(".~SITE.KWP.notes", users);
    // This name and the next cover both targets of a scratch file, the project and its backup, and
    // hex digits in upper and lower case.
    temp_.Write(".~SITE.KWP.0123ABCD.kw6save", "left by a save that was cut off");
    temp_.Write(".~SITE.KP$.89abcdef.kw6save", "left by a backup that was cut off");
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    for (const char* name : {"SITE.$$$", "SITE.$$#", ".~SITE.KWP.notes"})
        EXPECT_EQ(Contents(name), users) << name;
    EXPECT_EQ(temp_.ScratchFiles(), 0) << "the stale scratch files are cleared";
    EXPECT_EQ(Contents("SITE.KP$"), old_);
}

TEST_F(SafeSaveTest, TheFolderIsSyncedAfterTheRename)
{
    // The counter also includes syncs made earlier, such as those of the save in SetUp, so only
    // its growth is compared.
    const uint32_t before = win::DosFolderSyncCount();
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    EXPECT_GE(win::DosFolderSyncCount() - before, 2u) << "after the backup's rename and the file's";
}

TEST_F(SafeSaveTest, AGoodBackupIsReplacedOnlyByAnotherGoodOne)
{
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    const std::string goodBackup = Contents("SITE.KP$");
    const std::string saved = Contents("SITE.KWP");
    ASSERT_EQ(goodBackup, old_);
    // Another change, so that the next finished save differs from the content in saved.
    AddTask("Fence", 480);
    // A full disk while the new file is written: nothing can be saved, and the backup stays.
    for (const uint32_t limit : {0u, 1u, 100u, uint32_t(saved.size()) - 1}) {
        // The limits run from nothing written to one byte less than the last good file. Even a new
        // version that is almost complete must neither replace the file nor touch the backup.
        win::InjectDosWriteLimit(limit);
        EXPECT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 1) << limit;
        win::ClearDosFaults();
        EXPECT_EQ(Contents("SITE.KP$"), goodBackup) << limit;
        EXPECT_EQ(Contents("SITE.KWP"), saved) << limit;
        EXPECT_EQ(temp_.ScratchFiles(), 0) << limit;
    }
    // The backup's own commit or rename fails: the file is saved, the old backup stays, and
    // the lost backup is told.
    const std::size_t shown = boxes().size();
    // Without a pass count the error strikes the first rename, which is the backup's. The file's
    // own rename comes after it and goes through, so the result is 0 and just one message reports
    // the loss.
    win::InjectDosFault(win::DosFault::Replace, 5);
    EXPECT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    win::ClearDosFaults();
    EXPECT_EQ(Contents("SITE.KP$"), goodBackup);
    EXPECT_NE(Contents("SITE.KWP"), saved);
    ASSERT_EQ(boxes().size(), shown + 1);
    EXPECT_EQ(boxes().back().text,
              "The backup copy " + Path("SITE.KP$") + " could not be made.  The file is saved without it.");
    EXPECT_EQ(temp_.ScratchFiles(), 0);
}

}  // namespace
