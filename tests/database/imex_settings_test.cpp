/*
 * Checks that the import and export settings come back from a settings file in text and binary
 * form, and what happens when that file is cut or edited. Several tests write the settings, change
 * the file or the settings in memory, and read again, so that the result can be traced to the
 * file. Others check the working copies: slot 0 holds the copy being edited, while slot 1, or the
 * table's own code, holds the settings in force. A Begin call fills slot 0, and Commit or Discard
 * ends the edit. All tests work on the one settings object that the database services create and
 * destroy.
 */
#include "database/imex_settings.h"
#include "database/odbc_forwarding.h"

#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "database_world.h"
#include "model/task_fields.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

using testsupport::ImexTest;

namespace {

// This single section id also covers the field list sections, such as "[IMEX DB Calendar Fields]",
// which tests below look for in the written file.
constexpr uint16_t kSection = settings_sections::ImexMisc;

// Binary mode keeps the line ends as they are on disk, so sizes and positions in the string are
// those of the file.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The text already has its own line ends, and in text mode Windows would
// put a second carriage return before each line feed.
void WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Everything the settings file keeps, as one comparable text.
std::string Snapshot(ImexSettings& settings)
{
    std::ostringstream out;
    // The casts make the flags print as numbers, since a stream writes an 8-bit integer as a
    // character. The mode is not part of the text.
    out << settings.GetSeparatorIndex() << int(settings.GetHeaderFlag()) << int(settings.GetEnglishNamesFlag())
        << '|' << settings.Catalog(1).value_or("") << '|' << settings.Repository(1).value_or("") << '|'
        << settings.Connection(1).dataSourceName << '|' << int(settings.Connection(1).prompt);
    // The brackets keep neighbouring cells apart: "ab" and "c" would otherwise look the same as
    // "a" and "bc".
    for (const ImexParameterRow& row : settings.Connection(1).rows)
            for (const std::string& text : row)
                out << '<' << text << '>';
    for (const bool database : {false, true}) {
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
            const ImexTableSettings& table = *settings.ModeTableSettings(code, database);
            out << "\n" << code << (database ? "D" : "T") << int(table.selected) << ':';
            // A table without a list adds nothing after the colon. Column names are not compared.
            if (table.fields)
                for (const ImexFieldItem& item : *table.fields)
                    out << ' ' << item.fieldId << '/' << item.kind << '/' << item.width;
        }
    }
    return out.str();
}

class ImexSettingsTest : public ImexTest {
protected:
    std::string Path(const char* name) const { return temp_ / name; }
    bool Write(const std::string& path, bool binary)
    {
        return WriteAllSettings(path.c_str(), &kSection, 1, binary, nullptr);
    }
    // A test that needs only success or failure leaves error out, and null is passed on.
    bool Read(const std::string& path, bool binary, uint16_t* error = nullptr)
    {
        return ReadAllSettings(path.c_str(), &kSection, 1, binary, nullptr, error);
    }
    // Changes something of every kind of value.
    void ChangeEverything()
    {
        ImexSettings& settings = Settings();
        settings.SetSeparatorIndex(imex_separators::Semicolon);
        settings.SetHeaderFlag(0);
        settings.SetEnglishNamesFlag(1);
        settings.Catalog(1) = "PLANS CAT";
        settings.Repository(1) = "Q3";
        settings.Connection(1).dataSourceName = "DSN=plans;UID=ann";
        settings.Connection(1).prompt = 0;
        settings.Connection(1).rows[0][2] = "ann lee";
        settings.ModeTableSettings(imex_tables::Link, false)->selected = 0;
        ImexTableSettings& tasks = *settings.ModeTableSettings(imex_tables::Task, false);
        DeleteFieldItems(tasks.fields, 3, 4);
        settings.ModeTableSettings(imex_tables::Calendar, true)->selected = 0;
    }
    testsupport::TempDir temp_;
};

TEST_F(ImexSettingsTest, DefaultsAreThoseOfANewInstallation)
{
    ImexSettings& settings = Settings();
    EXPECT_EQ(settings.GetMode(), 0);
    EXPECT_EQ(settings.GetSeparatorIndex(), imex_separators::Tab);
    EXPECT_EQ(settings.GetHeaderFlag(), 1);
    EXPECT_EQ(settings.GetEnglishNamesFlag(), 0);
    EXPECT_EQ(settings.Catalog(1).value_or("?"), "KW6CAT");
    EXPECT_EQ(settings.Repository(1).value_or("?"), "");
    // Slot 0 has no value until an edit begins.
    EXPECT_FALSE(settings.Catalog(0));
    // The third cell of a row is the value, and a question mark there means that it is asked for
    // when connecting.
    const ParameterRows rows = {{"UID", "Login ID", "?"}, {"PWD", "Password", "?"}};
    EXPECT_EQ(settings.Connection(1).rows, rows);
    EXPECT_TRUE(settings.Connection(0).rows.empty());
    EXPECT_EQ(settings.Connection(1).prompt, 1);
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        EXPECT_EQ(settings.TableSettings(code)->selected, 1);
    // Code 1 names no table and gives null, while code 0 is the working copy.
    EXPECT_EQ(settings.TableSettings(1), nullptr);
    EXPECT_EQ(settings.TableSettings(0), settings.TableSettings(0));
}

TEST_F(ImexSettingsTest, EverythingReadsBackInBothForms)
{
    ChangeEverything();
    const std::string changed = Snapshot(Settings());
    // The second pass writes what the first has read back, so a loss in the text form would show
    // in the binary pass too.
    for (const bool binary : {false, true}) {
        const std::string path = Path(binary ? "KW6.BIN" : "KW6.INI");
        ASSERT_TRUE(Write(path, binary));
        // Puts the defaults back. The assertion below makes sure of it, so the match after reading
        // can come only from the file.
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().createImexSettings();
        ASSERT_NE(Snapshot(Settings()), changed);
        ASSERT_TRUE(Read(path, binary)) << (binary ? "binary" : "text");
        EXPECT_EQ(Snapshot(Settings()), changed) << (binary ? "binary" : "text");
        // ChangeEverything leaves the mode alone and new settings start with 0, so the 1 is set by
        // reading.
        EXPECT_EQ(Settings().GetMode(), 1);
    }
}

TEST_F(ImexSettingsTest, APasswordIsNeverWrittenAndStaysHeld)
{
    // Row 1 is the PWD row, and cell 2 holds its value.
    Settings().Connection(1).rows[1][2] = "Secret-77";
    for (const bool binary : {false, true}) {
        const std::string path = Path(binary ? "PW.BIN" : "PW.INI");
        ASSERT_TRUE(Write(path, binary));
        EXPECT_EQ(ReadWhole(path).find("Secret-77"), std::string::npos);
        // Writing must leave the password in memory, where the running program can still use it.
        EXPECT_EQ(Settings().Connection(1).rows[1][2], "Secret-77");
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().createImexSettings();
        ASSERT_TRUE(Read(path, binary));
        // Read back, the password is asked for when connecting.
        EXPECT_EQ(Settings().Connection(1).rows[1][2], "?");
        // Set again for the next pass, which would otherwise write only the question mark and
        // prove nothing.
        Settings().Connection(1).rows[1][2] = "Secret-77";
    }
}

TEST_F(ImexSettingsTest, ADamagedBinarySectionChangesNothing)
{
    ChangeEverything();
    const std::string path = Path("KW6.BIN");
    ASSERT_TRUE(Write(path, true));
    const std::string whole = ReadWhole(path);
    GetDatabaseServices().destroyImexSettings();
    GetDatabaseServices().createImexSettings();
    // The file holds changed values while memory holds the defaults, so even a partly applied
    // section would show.
    const std::string defaults = Snapshot(Settings());
    // The cuts fall near the start, in the middle and one byte before the end. The last shows that
    // the section must be complete before any of it is applied.
    for (const std::size_t cut : {std::size_t(12), whole.size() / 2, whole.size() - 1}) {
        WriteWhole(path, whole.substr(0, cut));
        // Cleared for each cut, so that Damaged comes from this read and not from the one before.
        uint16_t error = 0;
        EXPECT_FALSE(Read(path, true, &error)) << cut;
        EXPECT_EQ(error, SettingsReadError::Damaged) << cut;
        EXPECT_EQ(Snapshot(Settings()), defaults) << cut;
    }
}

TEST_F(ImexSettingsTest, TextValuesOutsideTheirWordsFallBack)
{
    const std::string path = Path("USER.INI");
    ASSERT_TRUE(Write(path, false));
    std::string text = ReadWhole(path);
    const std::size_t at = text.find("FieldSeparator = Tab");
    ASSERT_NE(at, std::string::npos);
    // 20 is the length of "FieldSeparator = Tab"; the rest of the line stays.
    text.replace(at, 20, "FieldSeparator = Pipe");
    WriteWhole(path, text);
    // Comma is neither the old value in the file nor the default. Finding Tab afterwards shows
    // that an unknown word sets the default and does not leave the current value, and the read
    // still succeeds.
    Settings().SetSeparatorIndex(imex_separators::Comma);
    ASSERT_TRUE(Read(path, false));
    EXPECT_EQ(Settings().GetSeparatorIndex(), imex_separators::Tab);
}

TEST_F(ImexSettingsTest, AFieldThatNoLongerExistsIsDroppedAndTheRestRead)
{
    const std::string path = Path("USER.INI");
    // The reference is used again after Read, which fills the same settings object and does not
    // replace it.
    ImexTableSettings& resources = *Settings().ModeTableSettings(imex_tables::Resource, false);
    const std::size_t count = resources.fields->size();
    ASSERT_TRUE(Write(path, false));
    std::string text = ReadWhole(path);
    const std::size_t section = text.find("[IMEX Text Resource Fields]");
    ASSERT_NE(section, std::string::npos);
    // The search starts at the section, because other field lists in the file have a Fld03 as
    // well.
    const std::size_t key = text.find("Fld03 = ", section);
    ASSERT_NE(key, std::string::npos);
    // The part replaced runs up to the line feed and takes the carriage return with it, so the new
    // text ends with one.
    text.replace(key, text.find('\n', key) - key, "Fld03 = \"Old User Field\",255\r");
    WriteWhole(path, text);
    ASSERT_TRUE(Read(path, false));
    ASSERT_TRUE(resources.fields);
    EXPECT_EQ(resources.fields->size(), count - 1);
    // An item read from the wrong place after the dropped one would show up in its width.
    for (const ImexFieldItem& item : *resources.fields)
        EXPECT_EQ(item.width, kTextWidth);
}

TEST_F(ImexSettingsTest, AMissingFieldListSectionFailsAndKeepsTheRest)
{
    const std::string path = Path("USER.INI");
    ASSERT_TRUE(Write(path, false));
    std::string text = ReadWhole(path);
    const std::size_t section = text.find("[IMEX DB Calendar Fields]");
    ASSERT_NE(section, std::string::npos);
    // 25 is the length of the heading replaced. Its keys stay in the file, but under a section
    // that the reader does not look for.
    text.replace(section, 25, "[Something Else]");
    WriteWhole(path, text);
    // The file was written with the flag at 1, so this 0 lets the check below see whether the
    // value was read.
    Settings().SetHeaderFlag(0);
    // A text read that fails may already have changed settings, unlike a damaged binary section,
    // which changes nothing.
    EXPECT_FALSE(Read(path, false));
    EXPECT_EQ(Settings().GetHeaderFlag(), 1);  // the "IMEX Misc" values were read
}

TEST_F(ImexSettingsTest, FieldKeysPastNinetyNineHaveThreeDigits)
{
    ImexTableSettings& tasks = *Settings().ModeTableSettings(imex_tables::Task, false);
    ImexFieldList items;
    for (int i = 0; i < 120; ++i)
        items.push_back({int16_t(TaskField::TaskName), imex_kinds::Skipped, kTextWidth, std::nullopt});
    tasks.fields = items;
    const std::string path = Path("MANY.INI");
    ASSERT_TRUE(Write(path, false));
    const std::string text = ReadWhole(path);
    // Keys count from 1 and have at least two digits: the first is Fld01, the hundredth Fld100,
    // and the 120 items end with Fld120.
    EXPECT_NE(text.find("Fld01 = "), std::string::npos);
    EXPECT_NE(text.find("Fld99 = "), std::string::npos);
    EXPECT_NE(text.find("Fld100 = "), std::string::npos);
    EXPECT_NE(text.find("Fld120 = "), std::string::npos);
    EXPECT_EQ(text.find("Fld121 = "), std::string::npos);
}

TEST_F(ImexSettingsTest, WorkingCopiesAreCommittedOrDiscarded)
{
    ImexSettings& settings = Settings();
    // A copy, not a reference, since the commit below changes the list in force.
    const ImexFieldList before = *settings.TableSettings(imex_tables::Task)->fields;
    settings.BeginTableEdit(imex_tables::Task);
    // The working count is one more than the number of items: a list of 10 gives 11.
    EXPECT_EQ(settings.WorkingItemCount(), int16_t(before.size() + 1));
    DeleteFieldItems(settings.TableSettings(0)->fields, 0, 2);
    // The two items were removed from slot 0 only, so dropping it leaves the task list as it was.
    settings.DiscardTableEdit();
    EXPECT_EQ(*settings.TableSettings(imex_tables::Task)->fields, before);
    settings.BeginTableEdit(imex_tables::Task);
    DeleteFieldItems(settings.TableSettings(0)->fields, 0, 2);
    settings.CommitTableEdit(imex_tables::Task);
    EXPECT_EQ(settings.TableSettings(imex_tables::Task)->fields->size(), before.size() - 2);
    // After a commit slot 0 has no list, and the next edit must begin with BeginTableEdit again.
    EXPECT_FALSE(settings.TableSettings(0)->fields);

    // The connection follows the same rule: only a commit carries slot 0 into slot 1, and it
    // leaves slot 0 empty.
    settings.BeginConnectionEdit();
    settings.Connection(0).dataSourceName = "DSN=other";
    settings.DiscardConnectionEdit();
    EXPECT_EQ(settings.Connection(1).dataSourceName, "");
    settings.BeginConnectionEdit();
    settings.Connection(0).dataSourceName = "DSN=other";
    settings.CommitConnectionEdit();
    EXPECT_EQ(settings.Connection(1).dataSourceName, "DSN=other");
    EXPECT_TRUE(settings.Connection(0).dataSourceName.empty());

    settings.BeginRepositoryEdit();
    settings.Repository(0) = "NEW";
    settings.CommitRepositoryEdit();
    EXPECT_EQ(settings.Repository(1).value_or(""), "NEW");
    EXPECT_FALSE(settings.Repository(0));
}

TEST_F(ImexSettingsTest, RemainStartIsFoundInTheTextTaskList)
{
    EXPECT_TRUE(Settings().HasRemainStartColumn(1));
    Settings().BeginTableEdit(imex_tables::Task);
    EXPECT_TRUE(Settings().HasRemainStartColumn(3));
    DeleteFieldItems(Settings().TableSettings(0)->fields, -1, 1);
    // The item was taken from the working list alone, so the argument 3 makes the search look
    // there and not in the list in force.
    EXPECT_FALSE(Settings().HasRemainStartColumn(3));
}

}  // namespace

namespace {

TEST_F(ImexSettingsTest, TheOdbcSessionEndsWithTheSettingsAtShutDown)
{
    // Opened first, so that the null after destroyImexSettings shows that the session was closed
    // along with the settings.
    OpenOdbcSession();
    ASSERT_NE(GetOdbcSession(), nullptr);
    GetDatabaseServices().destroyImexSettings();
    EXPECT_EQ(GetOdbcSession(), nullptr);
    // Creates the settings again, so that code running after this test body finds them in place.
    GetDatabaseServices().createImexSettings();
}

}  // namespace
