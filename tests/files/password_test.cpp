// File passwords: kept and stored as hashes of their comparison form, asked for on loading,
// and the clear forms of earlier files still opened and written back hashed.
#include "files_fixture.h"

#include "core/scramble.h"
#include "files/file_password.h"
#include "model/record_stream.h"

#include <chrono>

namespace {

using filestest::FilesFixture;
using filestest::PromptScript;

// The form is the typed text in upper case, cut after nine characters, so the "E-7" of
// "Lighthouse-7" plays no part in any comparison. Spaces count as characters, and an empty
// password has an empty form.
TEST(FilePassword, TheComparisonFormIsNineCharactersCaseFolded)
{
    const struct {
        const char* typed;
        const char* form;
    } cases[] = {{"harbour", "HARBOUR"}, {"Lighthouse-7", "LIGHTHOUS"}, {"", ""}, {"a b", "A B"}};
    for (const auto& c : cases) {
        std::string form;
        ASSERT_TRUE(PasswordComparisonForm(c.typed, form)) << c.typed;
        EXPECT_EQ(form, c.form) << c.typed;
    }
    // Refusal comes through the return value, since an empty form is a valid result and cannot
    // signal failure.
    std::string form;
    EXPECT_FALSE(PasswordComparisonForm("tab\there", form)) << "a control character cannot be kept";
}

TEST(FilePassword, AHashOpensWithItsFormOnly)
{
    String stored;
    ASSERT_TRUE(HashPassword("Lighthouse", stored));
    EXPECT_TRUE(IsPasswordHash(stored.Text()));
    // The search leaves out the first letter, so it finds the word whether it was kept with a
    // capital or a small L.
    EXPECT_EQ(std::string(stored.Text()).find("ighthouse"), std::string::npos) << "no clear text kept";
    EXPECT_TRUE(PasswordMatches(stored, "lighthouse"));
    // "LIGHTHOUSX" and "Lighthouse" both cut to "LIGHTHOUS"; the tenth letter is gone before the
    // comparison. "lightship" is nine letters long and differs at the sixth, so it fails.
    EXPECT_TRUE(PasswordMatches(stored, "LIGHTHOUSX")) << "only the first nine characters count";
    EXPECT_FALSE(PasswordMatches(stored, "lightship"));
    EXPECT_FALSE(PasswordMatches(stored, ""));
    // Equal passwords give different stored texts, so two hashes cannot be compared as strings; a
    // typed password has to go through PasswordMatches.
    String again;
    ASSERT_TRUE(HashPassword("Lighthouse", again));
    EXPECT_STRNE(again.Text(), stored.Text()) << "salted";

    // The target starts with a known text so that an untouched string can be told from one that
    // was cleared on failure.
    String refused("kept");
    EXPECT_FALSE(HashPassword("bad\x01", refused));
    EXPECT_STREQ(refused.Text(), "kept") << "a refused password changes nothing";
    // Hashing an empty password succeeds and overwrites the target with an empty string, not with
    // a hash of nothing. An empty stored password therefore means that none is set, which SaveWith
    // relies on.
    String empty("x");
    ASSERT_TRUE(HashPassword("", empty));
    EXPECT_TRUE(empty.IsEmpty());
}

// PasswordMatches takes either stored form: text that is not a hash is folded and compared
// directly. UpgradePassword then replaces the clear text in place, and the same password must go
// on matching.
TEST(FilePassword, AClearPasswordOfAnEarlierFileIsComparedAndUpgraded)
{
    String stored("Quay");
    EXPECT_TRUE(PasswordMatches(stored, "QUAY"));
    EXPECT_FALSE(PasswordMatches(stored, "quays"));
    ASSERT_TRUE(UpgradePassword(stored));
    EXPECT_TRUE(IsPasswordHash(stored.Text()));
    EXPECT_TRUE(PasswordMatches(stored, "quay"));
}

class ProjectPasswordTest : public FilesFixture {
protected:
    // Passing "" for either password leaves that one unset. The ASSERT macros return from this
    // helper only, so a failure here is recorded but the calling test runs on. The file is closed
    // at the end so that a later Load starts from a file project_ no longer has open.
    void SaveWith(const char* readWrite, const char* readOnly)
    {
        ASSERT_TRUE(HashPassword(readWrite, project_->readWritePassword));
        ASSERT_TRUE(HashPassword(readOnly, project_->readOnlyPassword));
        AddTask("Pier", 480);
        ASSERT_EQ(SaveProjectFile(Path("PIER.KWP").c_str(), *project_, table, true), 0);
        project_->file.Close();
    }
    uint16_t Load(Project& into) { return LoadProjectFile(0, Path("PIER.KWP").c_str(), into, table); }
};

TEST_F(ProjectPasswordTest, TheFileHoldsHashesNotTheClearText)
{
    SaveWith("Seawall", "Jetty");
    const std::string bytes = Contents("PIER.KWP");
    // Both the typed spelling and the folded form are searched for, since keeping either would
    // give the password away.
    for (const char* clear : {"Seawall", "SEAWALL", "Jetty", "JETTY"})
        EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
    EXPECT_NE(bytes.find("$argon2"), std::string::npos);
}

// With both passwords set, the answer picks the mode: the full password opens for writing, the
// read-only one opens read-only, anything else gives 505 and cancelling gives 504. The cases share
// one file on disk, which stays as saved because the only save tried in the loop is refused.
TEST_F(ProjectPasswordTest, EachAnswerOpensAsItShould)
{
    SaveWith("Seawall", "Jetty");
    const struct {
        const char* typed;  // "\x18" cancels
        uint16_t result;
        bool readOnly;
    } cases[] = {{"seawall", 0, false}, {"JETTY", 0, true}, {"harbour", 505, false}, {"\x18", 504, false}};
    for (const auto& c : cases) {
        script_.passwords = {c.typed};
        Project& into = NewProject();
        EXPECT_EQ(Load(into), c.result) << c.typed;
        EXPECT_EQ(into.file.IsReadOnly(), c.readOnly) << c.typed;
        if (c.result == 0 && c.readOnly) {
            EXPECT_TRUE(into.readWritePassword.IsEmpty()) << "the read-only open forgets the full password";
            EXPECT_EQ(SaveProjectFile(Path("PIER.KWP").c_str(), into, table, false), 502);
        }
        // A refused or cancelled load must leave no sheets behind in the project it was given.
        if (c.result != 0) {
            EXPECT_EQ(into.firstSheet, nullptr);
        }
        into.file.Close();
    }
}

TEST_F(ProjectPasswordTest, OnlyAReadOnlyPasswordOpensReadOnlyAndLetsOthersWrite)
{
    SaveWith("", "Jetty");
    script_.passwords = {"jetty"};
    Project& into = NewProject();
    // This has to be set before the load, as the test needs the file still held open when the
    // second open is tried below.
    into.file.SetKeepOpen(true);
    ASSERT_EQ(Load(into), 0);
    EXPECT_TRUE(into.file.IsReadOnly());
    ASSERT_TRUE(into.file.HoldsOpenFile());
    win::HFILE other = -1;
    // This open asks for write access and denies writing to others, so it conflicts with a holder
    // that denies writers and with one that can write itself. Success shows that the first handle
    // does neither.
    EXPECT_EQ(win::DosOpen(Path("PIER.KWP").c_str(), win::kDosAccessReadWrite | win::kDosShareDenyWrite, other), 0)
        << "held for reading without denying writers";
    win::DosClose(other);
}

TEST_F(ProjectPasswordTest, AReadOnlyUserCannotSaveAsOverTheFileUnderAnyName)
{
    SaveWith("Seawall", "Jetty");
    const std::string original = Contents("PIER.KWP");
    // Each name reaches the same file by another route: a different letter case, a symbolic link,
    // a hard link and a path through a subdirectory. Comparing name strings would miss them, and a
    // hard link cannot be resolved to the first name at all. The directory must exist for "sub/.."
    // to resolve.
    std::filesystem::create_symlink("PIER.KWP", temp_.Path() / "ALIAS.KWP");
    std::filesystem::create_hard_link(temp_.Path() / "PIER.KWP", temp_.Path() / "SAME.KWP");
    std::filesystem::create_directory(temp_.Path() / "sub");
    for (const std::string& name :
         {Path("PIER.KWP"), Path("pier.kwp"), Path("ALIAS.KWP"), Path("SAME.KWP"), Path("sub/../PIER.KWP")}) {
        script_ = PromptScript{};
        script_.passwords = {"jetty"};
        Project& into = NewProject();
        ASSERT_EQ(Load(into), 0);
        ASSERT_TRUE(into.file.IsReadOnly());
        // The count is taken after loading, so only boxes shown by the save itself would change
        // it.
        const std::size_t shown = boxes().size();
        EXPECT_EQ(SaveProjectFile(name.c_str(), into, table, true), 502) << name;
        EXPECT_EQ(boxes().size(), shown) << name << ": refused before the overwrite question";
        EXPECT_EQ(Contents("PIER.KWP"), original) << name;
        into.file.Close();
    }
    script_ = PromptScript{};
    script_.passwords = {"seawall"};
    EXPECT_EQ(Load(NewProject()), 0) << "the owner's password still opens it";

    script_.passwords = {"jetty"};
    Project& reader = NewProject();
    ASSERT_EQ(Load(reader), 0);
    EXPECT_EQ(SaveProjectFile(Path("COPY.KWP").c_str(), reader, table, true), 0) << "another name is allowed";
}

// Here an empty answer is not a wrong password: with only a full password set, it opens the file
// for reading, where another wrong answer is refused.
TEST_F(ProjectPasswordTest, AnEmptyAnswerOpensAFullPasswordFileReadOnly)
{
    SaveWith("Seawall", "");
    script_.passwords = {""};
    Project& into = NewProject();
    ASSERT_EQ(Load(into), 0);
    EXPECT_TRUE(into.file.IsReadOnly());
}

// A current-version file as it would be written with this stored read/write password.
std::string CurrentFileWithPassword(Project& project, const char* stored)
{
    // The text goes into the field directly, without HashPassword, so damaged or clear text
    // reaches the file as given. The project keeps it afterwards; the next call overwrites it.
    project.readWritePassword = stored;
    // The records are written by hand because SaveProjectFile would hash a clear password first.
    // The order is tag 1 with the signature, tag 2 with the project record, then tag 0 as the end.
    MemoryRecordStream out;
    EXPECT_EQ(WriteRecordTag(out, 1), 0);
    EXPECT_EQ(WriteFileSignature(out, kProjectSignature), 0);
    EXPECT_EQ(WriteRecordTag(out, 2), 0);
    EXPECT_EQ(project.WriteRecord(out), 0);
    EXPECT_EQ(WriteRecordTag(out, 0), 0);
    return std::string(out.Bytes().begin(), out.Bytes().end());
}

// A sound hash of "SEAWALL" with one part of it replaced.
std::string HashWith(const std::string& part, const std::string& replacement)
{
    String stored;
    // Every call makes a new hash with its own salt, so two results differ in more than the
    // replaced part.
    EXPECT_TRUE(HashPassword("Seawall", stored));
    std::string hash = stored.Text();
    const std::size_t at = hash.find(part);
    // A function that returns a value cannot use the ASSERT macros, so this check does not stop
    // it; if the part is absent, replace throws std::out_of_range.
    EXPECT_NE(at, std::string::npos) << part << " in " << hash;
    return hash.replace(at, part.size(), replacement);
}

// Clear text is accepted from earlier files only. In a current file, anything but a well-formed
// hash gives 501, the damaged file result, instead of 505 for a wrong password.
TEST_F(ProjectPasswordTest, ADamagedPasswordFieldIsADamagedFileNotAWrongPassword)
{
    String sound;
    ASSERT_TRUE(HashPassword("Seawall", sound));
    const std::string hash = sound.Text();
    // The last '$' separates the salt from the hash value, so the cases below can damage either
    // one by its offset. Likewise "$argon2id" is nine characters long, which is why substr(9)
    // keeps everything after the prefix.
    const std::size_t lastDollar = hash.rfind('$');
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"the clear text", "Seawall"},
        {"a one-letter clear text", "x"},
        {"a changed prefix", "$brgon2id" + hash.substr(9)},
        {"another hash kind", "$argon2i" + hash.substr(9)},
        {"a character outside the hash alphabet", hash.substr(0, lastDollar + 5) + "!" + hash.substr(lastDollar + 6)},
        {"a hash cut short", hash.substr(0, hash.size() - 4)},
        {"a salt cut short", hash.substr(0, lastDollar - 3) + hash.substr(lastDollar)},
        {"a trailing character", hash + "A"},
        {"an unknown version", HashWith("v=19", "v=18")},
        {"a missing cost", HashWith(",t=2", "")},
        {"a cost with a sign", HashWith("t=2", "t=+2")},
        {"a zero time cost", HashWith("t=2", "t=0")},
    };
    for (const auto& c : cases) {
        temp_.Write("DAMAGED.KWP", CurrentFileWithPassword(*project_, c.stored.c_str()));
        script_ = PromptScript{};
        // The answers include the stored text itself, so a loader that fell back to comparing it
        // as a clear password would open the file and fail the test.
        script_.passwords = {"seawall", "SEAWALL", c.stored};
        Project& into = NewProject();
        EXPECT_EQ(LoadProjectFile(0, Path("DAMAGED.KWP").c_str(), into, table), 501) << c.what;
        EXPECT_EQ(script_.passwordAsked, 0) << c.what << ": a damaged file asks for no password";
        EXPECT_EQ(into.firstSheet, nullptr) << c.what;
    }
    // The same builder with an unchanged hash must load, which shows that the 501 results come
    // from the damage and not from how the file is put together.
    temp_.Write("SOUND.KWP", CurrentFileWithPassword(*project_, hash.c_str()));
    script_ = PromptScript{};
    script_.passwords = {"seawall"};
    EXPECT_EQ(LoadProjectFile(0, Path("SOUND.KWP").c_str(), NewProject(), table), 0) << "the sound hash still opens";
}

// The costs are read from the stored text, so a file could demand any amount of work. They are
// checked before the prompt and before any hashing. The program's own are m=65536, t=2 and p=1,
// and even t=9 is refused, so the limit is not just a guard against extreme values.
TEST_F(ProjectPasswordTest, ACraftedCostIsRefusedAtOnceNeverVerifiedSlowly)
{
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"a huge time cost", HashWith("t=2", "t=99999999")},
        {"a time cost past the program's own", HashWith("t=2", "t=9")},
        {"a huge memory cost", HashWith("m=65536", "m=4194304")},
        {"a memory cost past 32 bits", HashWith("m=65536", "m=99999999999")},
        {"many lanes", HashWith("p=1", "p=64")},
    };
    for (const auto& c : cases) {
        temp_.Write("COSTLY.KWP", CurrentFileWithPassword(*project_, c.stored.c_str()));
        script_ = PromptScript{};
        script_.passwords = {"seawall"};
        // The time limit is loose enough for a slow machine, yet a verification with the huge time
        // cost would overrun it.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadProjectFile(0, Path("COSTLY.KWP").c_str(), NewProject(), table), 501) << c.what;
        EXPECT_EQ(script_.passwordAsked, 0) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    }
}

TEST_F(ProjectPasswordTest, ADamagedPasswordInATableFileIsADamagedFile)
{
    ASSERT_TRUE(HashPassword("Quay", table.readWritePassword));
    const std::string hash = table.readWritePassword.Text();
    ASSERT_EQ(SaveTableFile(Path("T.KWT").c_str(), table, true), 0);
    table.file.Close();
    // A table file stores the hash scrambled, so the test scrambles a copy to find its place in
    // the saved bytes.
    String scrambled(hash.c_str());
    ASSERT_TRUE(ScrambleText(scrambled));
    const std::string saved = Contents("T.KWT");
    const std::size_t at = saved.find(scrambled.Text());
    ASSERT_NE(at, std::string::npos) << "the table file holds the scrambled hash";
    // The length is two bytes, low byte first: 300 would be stored as 0x2C, 0x01. The casts keep a
    // char above 0x7F from being sign-extended.
    ASSERT_EQ(uint8_t(saved[at - 2]) | uint8_t(saved[at - 1]) << 8, int(hash.size())) << "its length before it";
    for (const std::string& damaged : {"$brgon2id" + hash.substr(9), HashWith("t=2", "t=99999999")}) {
        String replacement(damaged.c_str());
        ASSERT_TRUE(ScrambleText(replacement));
        std::string bytes = saved;
        bytes.replace(at, hash.size(), replacement.Text());
        // The String form's length goes with the text.
        const uint16_t length = uint16_t(damaged.size());
        // The second case is seven characters longer than the sound hash, "99999999" in place of
        // "2". With the old length the reader would lose its place in the file, and the 501 would
        // say nothing about the password check.
        bytes[at - 2] = char(length & 0xFF);
        bytes[at - 1] = char(length >> 8);
        temp_.Write("T.KWT", bytes);
        script_ = PromptScript{};
        script_.passwords = {"quay"};
        ResourceTable read;
        EXPECT_EQ(LoadTableFile(0, Path("T.KWT").c_str(), read, false), 501) << damaged;
        EXPECT_EQ(script_.passwordAsked, 0) << damaged;
        read.file.Close();
    }
}

// A clear password that cannot be kept as its hash (here with a control character) is never
// written in the clear: the save fails and the file saved before stays as it was.
TEST_F(ProjectPasswordTest, APasswordThatCannotBeHashedFailsTheProjectSave)
{
    AddTask("Pier", 480);
    ASSERT_EQ(SaveProjectFile(Path("PIER.KWP").c_str(), *project_, table, true), 0);
    const std::string before = Contents("PIER.KWP");
    // Each password is spoiled on its own and cleared again before the next, so both fields are
    // shown to stop the save by themselves.
    for (String* password : {&project_->readWritePassword, &project_->readOnlyPassword}) {
        *password = "Sea\twall";
        EXPECT_NE(SaveProjectFile(Path("PIER.KWP").c_str(), *project_, table, false), 0);
        EXPECT_EQ(Contents("PIER.KWP"), before) << "nothing written";
        *password = "";
    }
    // The same project saves once the passwords are cleared, so the failed attempts did not leave
    // it or its file unusable.
    EXPECT_EQ(SaveProjectFile(Path("PIER.KWP").c_str(), *project_, table, false), 0) << "saved again without";
    project_->file.Close();
}

// Tables are saved by a separate function, so the same rule is checked there for both of their
// passwords.
TEST_F(ProjectPasswordTest, APasswordThatCannotBeHashedFailsTheTableSave)
{
    ASSERT_EQ(SaveTableFile(Path("T.KWT").c_str(), table, true), 0);
    const std::string before = Contents("T.KWT");
    for (String* password : {&table.readWritePassword, &table.readOnlyPassword}) {
        *password = "Qu\x01ay";
        EXPECT_NE(SaveTableFile(Path("T.KWT").c_str(), table, false), 0);
        EXPECT_EQ(Contents("T.KWT"), before) << "nothing written";
        *password = "";
    }
    table.file.Close();
}

}  // namespace
