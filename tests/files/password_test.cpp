// File passwords: kept and stored as hashes of their comparison form, asked for on loading,
// and the clear forms of earlier files still opened and written back hashed.
#include "files_fixture.h"

#include "files/file_password.h"
#include "model/record_stream.h"

namespace {

using filestest::FilesFixture;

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
    std::string form;
    EXPECT_FALSE(PasswordComparisonForm("tab\there", form)) << "a control character cannot be kept";
}

TEST(FilePassword, AHashOpensWithItsFormOnly)
{
    String stored;
    ASSERT_TRUE(HashPassword("Lighthouse", stored));
    EXPECT_TRUE(IsPasswordHash(stored.Text()));
    EXPECT_EQ(std::string(stored.Text()).find("ighthouse"), std::string::npos) << "no clear text kept";
    EXPECT_TRUE(PasswordMatches(stored, "lighthouse"));
    EXPECT_TRUE(PasswordMatches(stored, "LIGHTHOUSX")) << "only the first nine characters count";
    EXPECT_FALSE(PasswordMatches(stored, "lightship"));
    EXPECT_FALSE(PasswordMatches(stored, ""));
    String again;
    ASSERT_TRUE(HashPassword("Lighthouse", again));
    EXPECT_STRNE(again.Text(), stored.Text()) << "salted";

    String refused("kept");
    EXPECT_FALSE(HashPassword("bad\x01", refused));
    EXPECT_STREQ(refused.Text(), "kept") << "a refused password changes nothing";
    String empty("x");
    ASSERT_TRUE(HashPassword("", empty));
    EXPECT_TRUE(empty.IsEmpty());
}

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
    for (const char* clear : {"Seawall", "SEAWALL", "Jetty", "JETTY"})
        EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
    EXPECT_NE(bytes.find("$argon2"), std::string::npos);
}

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
    into.file.SetKeepOpen(true);
    ASSERT_EQ(Load(into), 0);
    EXPECT_TRUE(into.file.IsReadOnly());
    ASSERT_TRUE(into.file.HoldsOpenFile());
    win::HFILE other = -1;
    EXPECT_EQ(win::DosOpen(Path("PIER.KWP").c_str(), win::kDosAccessReadWrite | win::kDosShareDenyWrite, other), 0)
        << "held for reading without denying writers";
    win::DosClose(other);
}

TEST_F(ProjectPasswordTest, AnEmptyAnswerOpensAFullPasswordFileReadOnly)
{
    SaveWith("Seawall", "");
    script_.passwords = {""};
    Project& into = NewProject();
    ASSERT_EQ(Load(into), 0);
    EXPECT_TRUE(into.file.IsReadOnly());
}

TEST_F(ProjectPasswordTest, AClearPasswordInAnEarlierFileOpensAndIsSavedHashed)
{
    // A file as an earlier release wrote it: the project record holds the clear text.
    project_->readWritePassword = "Seawall";
    MemoryRecordStream out;
    ASSERT_EQ(WriteRecordTag(out, 1), 0);
    ASSERT_EQ(WriteFileSignature(out, kProjectSignature), 0);
    ASSERT_EQ(WriteRecordTag(out, 2), 0);
    ASSERT_EQ(project_->WriteRecord(out), 0);
    ASSERT_EQ(WriteRecordTag(out, 0), 0);
    temp_.Write("OLD.KWP", std::string(out.Bytes().begin(), out.Bytes().end()));

    script_.passwords = {"SEAWALL"};
    Project& into = NewProject();
    ASSERT_EQ(LoadProjectFile(0, Path("OLD.KWP").c_str(), into, table), 0);
    EXPECT_TRUE(IsPasswordHash(into.readWritePassword.Text()));
    into.file.Close();
    ASSERT_EQ(SaveProjectFile(Path("OLD.KWP").c_str(), into, table, false), 0);
    EXPECT_EQ(Contents("OLD.KWP").find("Seawall"), std::string::npos);
    script_.passwords = {"seawall"};
    Project& again = NewProject();
    EXPECT_EQ(LoadProjectFile(0, Path("OLD.KWP").c_str(), again, table), 0);
}

}  // namespace
