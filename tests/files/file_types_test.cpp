// The Open/Save dialog's file types: the rows, the extension rule, the typed name kept whole,
// the start-up settings name, and the opened-files rows of projects, the table and libraries.
#include "file_kinds_fixture.h"

#include "core/res_message.h"
#include "files/file_types.h"

namespace {

using filestest::FileKindsFixture;

TEST(FileTypes, EachRowHasItsLabelPatternAndKind)
{
    // The case type is the number the dialog passes for a file type. Two of them share kind
    // Project and the pattern *.kwp: 0 and 15 differ in their labels alone.
    const struct {
        int16_t type;
        const char* label;
        const char* pattern;
        bool merge;
        int16_t kind;
    } cases[] = {
        {0, "Project (*.KWP)", "*.kwp", false, FileKindId::Project},
        {1, "Table (*.KWT)", "*.kwt", true, FileKindId::Table},
        {6, "Filters (*.FLT)", "*.flt", true, FileKindId::Filters},
        {8, "Formulas (*.FRM)", "*.frm", false, FileKindId::Formulas},
        {11, "KW4/KW5 Project (*.KPX)", "*.kpx", false, FileKindId::Project},
        {14, "Company Preferences (*.PRF)", "*.prf", false, FileKindId::CompanyPreferences},
        {15, "Separate Project", "*.kwp", false, FileKindId::Project},
    };
    for (const auto& c : cases) {
        const FileTypeRow& row = FileTypeRowOf(c.type);
        EXPECT_EQ(LoadResText(row.labelId), c.label) << c.type;
        EXPECT_EQ(LoadResText(row.patternId), c.pattern) << c.type;
        EXPECT_EQ(row.asksMerge, c.merge) << c.type;
        EXPECT_EQ(row.kindId, c.kind) << c.type;
    }
    // An unlisted type such as 16 falls back to the project row. The addresses are compared, so
    // the fallback has to return the row of type 0 itself and not an equal copy.
    EXPECT_EQ(&FileTypeRowOf(16), &FileTypeRowOf(0));
}

TEST(FileTypes, TheExtensionRuleFitsOrCorrectsTheName)
{
    // A name without an extension, or with a bare final dot, gets the wanted one and still counts
    // as fitting. A different extension is replaced and reported as Corrected. The dot in the
    // folder V1.2 must not be taken for the start of an extension.
    const struct {
        const char* name;
        ExtensionVerdict verdict;
        const char* fitted;
    } cases[] = {
        {"SITE", ExtensionVerdict::Fits, "SITE.KWP"},
        {"SITE.", ExtensionVerdict::Fits, "SITE.KWP"},
        {"site.kwp", ExtensionVerdict::Fits, "site.kwp"},
        {"SITE.TXT", ExtensionVerdict::Corrected, "SITE.KWP"},
        {"C:\\V1.2\\SITE", ExtensionVerdict::Fits, "C:\\V1.2\\SITE.KWP"},
    };
    for (const auto& c : cases) {
        std::string fitted;
        // Case is ignored when the extension is compared: site.kwp fits *.kwp and keeps its
        // lower-case spelling.
        EXPECT_EQ(CheckExtension(c.name, "*.kwp", fitted), c.verdict) << c.name;
        EXPECT_EQ(fitted, c.fitted) << c.name;
    }
    // The star is dropped and the letters are raised to capitals, which is why SITE becomes
    // SITE.KWP above.
    EXPECT_EQ(WantedExtension("*.hf"), ".HF");
}

TEST(FileTypes, ATypedNameIsKeptWholeAndTheStartupFileIsKnownAnywhere)
{
    // The base name has 15 characters, more than the eight of a DOS name, and none may be cut off.
    EXPECT_EQ(NormaliseTypedName("C:\\PLANS\\LONGPROJECTNAME.KWP"), "C:\\PLANS\\LONGPROJECTNAME.KWP");
    EXPECT_EQ(NormaliseTypedName("bridge"), "bridge");
    EXPECT_TRUE(IsStartupSettingsName("C:\\ANY\\kw6.ini"));
    EXPECT_TRUE(IsStartupSettingsName("KW6.INI"));
    // The last part of the path decides; a folder that bears the settings file's name does not
    // count.
    EXPECT_FALSE(IsStartupSettingsName("C:\\KW6.INI\\MINE.INI"));
}

class OpenedFilesTest : public FileKindsFixture {};

TEST_F(OpenedFilesTest, ProjectsTheTableAndLibrariesShowTheirFilesAndStates)
{
    project_->projectName = "Bridge";
    ASSERT_EQ(SaveProjectFile(Path("BRIDGE.KWP").c_str(), *project_, table, true), 0);
    // The save gives the project its file name. Clearing the flag afterwards yields a row that has
    // a file and is unsaved at once.
    project_->SetSaved(false);
    const std::vector<OpenedFileRow> projects = OpenedFileRows(0, true);
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].file, Path("BRIDGE.KWP"));
    EXPECT_EQ(projects[0].second, "Bridge");
    EXPECT_FALSE(projects[0].saved);
    EXPECT_TRUE(projects[0].selected) << "the active project's row, when saving";
    EXPECT_FALSE(OpenedFileRows(0, false)[0].selected);

    table.SetFileName("C:\\CREW.KWT");
    table.SetSaved(true);
    const OpenedFileRow tableRow = OpenedFileRows(1, false)[0];
    EXPECT_EQ(tableRow.file, "C:\\CREW.KWT");
    EXPECT_TRUE(tableRow.saved);

    // Changing the filters must mark the row of type 6 and leave the library of type 5 saved.
    flags.MarkChanged(SetupLibraryBit::Filters);
    EXPECT_FALSE(OpenedFileRows(6, true)[0].saved);
    EXPECT_TRUE(OpenedFileRows(5, true)[0].saved);
    EXPECT_TRUE(OpenedFileRows(15, true).empty());

    // The text cuts the file name from 40 characters to 29 and parts the columns with tabs.
    OpenedFileRow longRow{std::string(40, 'x'), "Bridge", false, false};
    EXPECT_EQ(OpenedFileRowText(longRow), std::string(29, 'x') + "\tBridge\tUnsaved");
}

}  // namespace
