// Saving a project over its old file: a failure at any point leaves the old file whole and
// readable, reports the error, and leaves the backup copy as the save made it; a file held by
// another program is never written.
#include "files_fixture.h"

#include "core/locked_file.h"
#include "core/res_message.h"

#include "resource/assignment_list_ops.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

using filestest::FilesFixture;

class SafeSaveTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        Task* a = AddTask("Excavate", 960);
        Task* b = AddTask("Backfill", 480);
        ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
        ASSERT_NE(FindOrAddAssignment(*b, ann), nullptr);
        path_ = Path("SITE.KWP");
        project_->file.SetKeepOpen(true);
        ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, true), 0);
        old_ = Contents("SITE.KWP");
        // A change, so that a finished save would differ from the old file.
        AddTask("Landscape", 480);
    }

    // The old file is the one saved first and loads whole.
    void ExpectOldFileIntact(const std::string& what)
    {
        EXPECT_EQ(Contents("SITE.KWP"), old_) << what;
        EXPECT_FALSE(Exists("SITE.$$$")) << what << ": the new file is removed";
        Project& back = NewProject();
        project_->file.Close();  // let the reader have the write lock
        EXPECT_EQ(LoadProjectFile(0, path_.c_str(), back, table), 0) << what;
        int count = 0;
        for (Task* t = back.firstSheet; t; t = t->nextInSheet)
            ++count;
        EXPECT_EQ(count, 2) << what;
    }

    std::string path_;
    std::string old_;
};

TEST_F(SafeSaveTest, ASavedFileLeavesTheOldContentInTheBackupCopy)
{
    ASSERT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 0);
    EXPECT_EQ(Contents("SITE.KP$"), old_);
    EXPECT_NE(Contents("SITE.KWP"), old_);
    EXPECT_FALSE(Exists("SITE.$$$"));
    EXPECT_TRUE(project_->file.HoldsOpenFile()) << "held again after the rename";
    EXPECT_STREQ(project_->file.Name(), path_.c_str());
}

TEST_F(SafeSaveTest, EveryInjectedFaultLeavesTheOldFileWhole)
{
    const uint32_t backupBytes = uint32_t(old_.size());
    const struct {
        const char* what;
        void (*inject)(uint32_t backupBytes);
    } faults[] = {
        {"the first write of the new file", [](uint32_t backup) { win::InjectDosWriteLimit(backup); }},
        {"a write after 1 byte", [](uint32_t backup) { win::InjectDosWriteLimit(backup + 1); }},
        {"a write after 40 bytes", [](uint32_t backup) { win::InjectDosWriteLimit(backup + 40); }},
        {"a write one byte before the end", [](uint32_t backup) { win::InjectDosWriteLimit(backup + backup); }},
        {"the flush to disk", [](uint32_t) { win::InjectDosFault(win::DosFault::Commit, 29, 1); }},
        {"the rename over the old file", [](uint32_t) { win::InjectDosFault(win::DosFault::Replace, 5); }},
        {"a write error", [](uint32_t) { win::InjectDosFault(win::DosFault::Write, 29, 1); }},
    };
    for (const auto& fault : faults) {
        std::filesystem::remove(temp_.Path() / "SITE.KP$");
        fault.inject(backupBytes);
        const uint16_t result = SaveProjectFile(path_.c_str(), *project_, table, false);
        win::ClearDosFaults();
        EXPECT_EQ(result, 1) << fault.what;
        SCOPED_TRACE(fault.what);
        ExpectOldFileIntact(fault.what);
        if (Exists("SITE.KP$")) {
            EXPECT_EQ(Contents("SITE.KP$"), old_) << fault.what << ": a backup holds the old content";
        }
        project_->file.HoldOwnFile();
    }
}

TEST_F(SafeSaveTest, AFailedSaveKeepsTheFileLockedAndTheBackupMade)
{
    win::InjectDosFault(win::DosFault::Replace, 5);
    EXPECT_EQ(SaveProjectFile(path_.c_str(), *project_, table, false), 1);
    EXPECT_EQ(Contents("SITE.KP$"), old_);
    EXPECT_TRUE(project_->file.HoldsOpenFile());
    win::HFILE other = -1;
    EXPECT_EQ(win::DosOpen(path_.c_str(), win::kDosAccessReadWrite | win::kDosShareDenyWrite, other), 32)
        << "others are still denied writing";
}

TEST_F(SafeSaveTest, SaveAsOntoAnExistingFileIsSafeToo)
{
    const std::string other = temp_.Write("OTHER.KWP", "someone else's plan");
    win::InjectDosWriteLimit(uint32_t(std::string("someone else's plan").size()) + 10);
    EXPECT_EQ(SaveProjectFile(other.c_str(), *project_, table, true), 1);
    win::ClearDosFaults();
    EXPECT_EQ(Contents("OTHER.KWP"), "someone else's plan");
    EXPECT_EQ(Contents("OTHER.KP$"), "someone else's plan");
    EXPECT_FALSE(Exists("OTHER.$$$"));
    EXPECT_STREQ(project_->file.Name(), path_.c_str()) << "the project keeps its own file";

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
    SetMessagesSuppressed(false);
    EXPECT_EQ(result, LockedFileResult::Cancelled);
    EXPECT_EQ(Contents("OTHER.KWP"), "someone else's plan");
    EXPECT_STREQ(project_->file.Name(), path_.c_str());
}

TEST_F(SafeSaveTest, AFileWithoutExtensionGetsNoBackup)
{
    const std::string bare = Path("PLAN");
    ASSERT_EQ(SaveProjectFile(bare.c_str(), *project_, table, true), 0);
    ASSERT_EQ(SaveProjectFile(bare.c_str(), *project_, table, false), 0);
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
        EXPECT_EQ(entry.path().filename().string().find('$'), std::string::npos) << entry.path();
}

TEST_F(SafeSaveTest, AFileAnotherProgramHoldsOpensReadOnlyAndIsNotSaved)
{
    // Our project holds SITE.KWP; a second loader in this process is another user.
    Project& second = NewProject();
    ASSERT_EQ(LoadProjectFile(0, path_.c_str(), second, table), 0);
    EXPECT_TRUE(second.file.IsReadOnly());
    EXPECT_EQ(SaveProjectFile(path_.c_str(), second, table, false), 502);
    EXPECT_EQ(Contents("SITE.KWP"), old_);
    ASSERT_EQ(SaveProjectFile(Path("COPY.KWP").c_str(), second, table, true), 0) << "Save As works";
    EXPECT_FALSE(second.file.IsReadOnly());
}

TEST_F(SafeSaveTest, ASecondProcessGetsTheReadOnlyFallbackOrInUseNeverAChangedFile)
{
    ASSERT_TRUE(project_->file.HoldsOpenFile());
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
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
        LockedFile other;
        DiskFile stream;
        bool backup = false;
        if (other.BeginSave(path_.c_str(), stream, false, backup, ".KP$") != 506)
            code |= 8;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 load failed, 2 not read-only, 4 plain save not refused, 8 not in use";
    EXPECT_EQ(Contents("SITE.KWP"), old_);
}

}  // namespace
