// The settings section "Global Preferences": the general settings, the global preferences, the
// code structures, the last project and the fonts round-tripped in the binary and the text
// form; a binary record of another section changing nothing; values the program cannot use
// taking their defaults; and the file handles asked for after every read.
#include <gtest/gtest.h>

#include <string>

#include "core/string.h"
#include "files/all_settings.h"
#include "files/settings_file.h"
#include "frame/general_settings_section.h"
#include "frame/services/frame_services.h"
#include "model/code_structure.h"
#include "platform/kernel/dos_files.h"
#include "platform/user/message_box.h"
#include "tests/frame/command_line_world.h"

namespace commandlinetest {
namespace {

// Each test fills the fixture's settings objects, writes them to a file in a scratch folder, puts
// them back to defaults and reads the file again, so a value that comes back can have come from
// nowhere but the file. The section code reaches these objects through pointers that SetUp
// publishes in the frame services and in the section's registration. TearDown takes the pointers
// back before the members are destroyed. The message box hook and the handle count are shared by
// the whole process, so both are restored as well.
class GeneralSettingsSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetFrameServices().generalSettings = &settings;
        GetFrameServices().globalPreferences = &preferences;
        CreateCodeStructures();
        RegisterGeneralSettingsSection(&fonts);
        // The hook answers OK at once, so a message cannot hold up the test, and keeps the text
        // for the test to look at. A null text is kept as an empty string, because a std::string
        // cannot be built from null.
        hook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
    }
    void TearDown() override
    {
        // The hook installed in SetUp captures this, so the earlier one has to be back before the
        // fixture goes.
        win::SetMessageBoxHook(hook_);
        RegisterGeneralSettingsSection(nullptr);
        DestroyCodeStructures();
        GetFrameServices().generalSettings = nullptr;
        GetFrameServices().globalPreferences = nullptr;
        win::SetHandleCount(100);
    }
    std::string File(const char* name) const { return work.In(name); }
    bool Write(const std::string& path, bool binary)
    {
        return WriteAllSettings(path.c_str(), kDefaultSectionList.data(), 28, binary, nullptr);
    }
    bool Read(const std::string& path, bool binary)
    {
        return ReadAllSettings(path.c_str(), kDefaultSectionList.data(), 28, binary, nullptr);
    }
    // Every field away from its default.
    void ChangeEverything()
    {
        // The value must differ from the default: undo levels are 10 by default, so 25 after Reset
        // and Read proves that the field was both written and read. The same holds for each
        // assignment below, and a new field needs a line here and one in ExpectEverythingChanged.
        settings.undoLevels = 25;
        settings.undoUnlimited = 1;
        settings.openFiles = 60;
        settings.viewButtonsRight = 1;
        // The path has 9 + 150 + 4 = 163 characters. The binary form brings it back whole, while
        // the text form leaves out a path this long, so the text test puts a shorter one in its
        // place.
        settings.lastProject = "C:\\PLANS\\" + std::string(150, 'P') + ".KWP";
        preferences.dateFormat = kDateYearMonthDay;
        preferences.timeFormat = kTime24Hour;
        preferences.timeWithDate = 1;
        preferences.cumulateParents = 1;
        preferences.workPerDay = 420;
        preferences.workPerWeek = 2100;
        preferences.workPerMonth = 9000;
        preferences.defaultTimeScale = 4;
        preferences.lockProjects = 0;
        GetCodeStructure(CodeKind::Wbs)->SetStartString("PRJ-");
        GetCodeStructure(CodeKind::Rbs)->Level(2).separator = '.';
        fonts.Take(SettingsFont::Legend, StoredFont{"Liberation Serif", 11, true, true});
    }
    // With binary false the undo fields, the button side and the last project are not compared
    // here; the text test makes its own checks on most of them. Everything below the condition has
    // to come back in both forms.
    void ExpectEverythingChanged(bool binary)
    {
        if (binary) {
            EXPECT_EQ(settings.undoLevels, 25);
            EXPECT_EQ(settings.undoUnlimited, 1);
            EXPECT_EQ(settings.viewButtonsRight, 1);
            EXPECT_EQ(settings.lastProject, "C:\\PLANS\\" + std::string(150, 'P') + ".KWP");
        }
        EXPECT_EQ(settings.openFiles, 60);
        EXPECT_EQ(preferences.dateFormat, kDateYearMonthDay);
        EXPECT_EQ(preferences.timeFormat, kTime24Hour);
        EXPECT_EQ(preferences.timeWithDate, 1);
        EXPECT_EQ(preferences.cumulateParents, 1);
        EXPECT_EQ(preferences.workPerDay, 420);
        EXPECT_EQ(preferences.workPerWeek, 2100);
        EXPECT_EQ(preferences.workPerMonth, 9000);
        EXPECT_EQ(preferences.defaultTimeScale, 4);
        EXPECT_EQ(preferences.lockProjects, 0);
        EXPECT_STREQ(GetCodeStructure(CodeKind::Wbs)->StartString().Text(), "PRJ-");
        EXPECT_EQ(GetCodeStructure(CodeKind::Rbs)->Level(2).separator, '.');
        EXPECT_EQ(fonts.Stored(SettingsFont::Legend), (StoredFont{"Liberation Serif", 11, true, true}));
        // Reset puts the count at 100, so 60 can only be the result of the read asking for the
        // stored number of open files.
        EXPECT_EQ(win::HandleCount(), 60u) << "the handles are asked for after the read";
    }
    void Reset()
    {
        settings = GeneralSettings{};
        preferences = GlobalPreferences{};
        // The start string and the separator live in the code structures and not in the fixture,
        // so new structures are made to get rid of the changed ones.
        DestroyCodeStructures();
        CreateCodeStructures();
        // Legend is the one font ChangeEverything touches, so it is the one put back.
        fonts.Take(SettingsFont::Legend, StoredFont{"", 6, false, false});
        win::SetHandleCount(100);
    }

    WorkingDirectory work;
    GeneralSettings settings;
    GlobalPreferences preferences;
    GeneralSettingsFonts fonts;
    std::vector<std::string> boxes;

private:
    win::MessageBoxHook hook_;
};

TEST_F(GeneralSettingsSectionTest, EveryFieldComesBackInTheBinaryForm)
{
    ChangeEverything();
    ASSERT_TRUE(Write(File("kw6.ini"), true));
    Reset();
    ASSERT_TRUE(Read(File("kw6.ini"), true));
    ExpectEverythingChanged(true);
}

TEST_F(GeneralSettingsSectionTest, TheTextFormCarriesItsKeysAndLeavesTheBinaryOnlyFields)
{
    ChangeEverything();
    settings.lastProject = "C:\\PLANS\\BRIDGE.KWP";
    ASSERT_TRUE(Write(File("mine.ini"), false));
    Reset();
    // Seven is neither the written 25 nor the default 10. If it survives, the read left the field
    // alone; 25 would mean it was read and 10 that it was reset.
    settings.undoLevels = 7;
    ASSERT_TRUE(Read(File("mine.ini"), false));
    ExpectEverythingChanged(false);
    EXPECT_EQ(settings.lastProject, "C:\\PLANS\\BRIDGE.KWP");
    EXPECT_EQ(settings.undoLevels, 7) << "undo levels travel only in the binary form";
    EXPECT_EQ(settings.viewButtonsRight, 0);
}

TEST_F(GeneralSettingsSectionTest, ALastProjectTheTextFormWouldCutIsLeftOutWithAMessage)
{
    settings.lastProject = "C:\\PLANS\\" + std::string(150, 'P') + ".KWP";
    ASSERT_TRUE(Write(File("mine.ini"), false));
    // The assertion ends the test when no box was shown, since the next line takes the first
    // element.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(settings.lastProject), std::string::npos) << boxes[0];
    // A different path is set before the read, so finding it afterwards shows that a file without
    // the key leaves the field as it was.
    settings.lastProject = "C:\\OLD.KWP";
    ASSERT_TRUE(Read(File("mine.ini"), false));
    EXPECT_EQ(settings.lastProject, "C:\\OLD.KWP");
}

TEST_F(GeneralSettingsSectionTest, ABinaryRecordOfAnotherSectionChangesNothing)
{
    // "BINARY", then a record that begins with 2000 where 2201 belongs: the walk reaches
    // section 2201 first among the registered owners.
    const std::string bytes = std::string("\x06\x00", 2) + "BINARY" + std::string(1, '\0') +
                              std::string("\xd0\x07", 2) + std::string(60, '\x01');
    // The explicit lengths keep the zero bytes, at which a string made from a plain literal would
    // end. The record number is stored low byte first: d0 07 is 0x07D0, which is 2000.
    work.dir.Write("kw6.ini", bytes);
    // Forty is neither the default of 100 nor a number in the file, so any request for handles
    // would show.
    win::SetHandleCount(40);
    EXPECT_FALSE(Read(File("kw6.ini"), true));
    EXPECT_EQ(settings.openFiles, 100);
    EXPECT_EQ(settings.undoLevels, 10);
    EXPECT_EQ(preferences.workPerDay, 480);
    EXPECT_EQ(win::HandleCount(), 40u) << "a failed read asks for nothing";
}

TEST_F(GeneralSettingsSectionTest, ATextFileWithoutOpenFilesKeepsTheCountAndStillAsksForIt)
{
    work.dir.Write("mine.ini", "[Global Preferences]\r\nDateFormat = 1\r\n");
    // Seventy differs from the default of 100, which tells a count that was kept from one that was
    // reset. The date format in the same file proves that the section was read at all.
    settings.openFiles = 70;
    win::SetHandleCount(40);
    ASSERT_TRUE(Read(File("mine.ini"), false));
    EXPECT_EQ(settings.openFiles, 70);
    EXPECT_EQ(preferences.dateFormat, kDateDayMonthYear);
    EXPECT_EQ(win::HandleCount(), 70u);
}

TEST_F(GeneralSettingsSectionTest, UndoLevelsAndOpenFilesOutsideTheDialogsLimitsTakeTheirDefaults)
{
    // The Global Preferences dialog takes undo levels of 0 or more and 0 to 255 files.
    const struct {
        int32_t undoLevels;
        // The rows stand on both sides of each limit: 0 and 255 files are kept, -1 and 256 are
        // not. The two fields are judged apart, so {-5, 60} gives 10 levels and still 60 files,
        // and {25, 256} gives 25 levels and 100 files.
        int16_t openFiles;
    } binaryCases[] = {{-5, 60}, {25, -1}, {25, 256}, {0, 0}, {25, 255}};
    for (const auto& c : binaryCases) {
        SCOPED_TRACE(std::to_string(c.undoLevels) + " levels, " + std::to_string(c.openFiles) + " files");
        Reset();
        settings.undoLevels = c.undoLevels;
        settings.openFiles = c.openFiles;
        ASSERT_TRUE(Write(File("kw6.ini"), true));
        Reset();
        ASSERT_TRUE(Read(File("kw6.ini"), true));
        const GeneralSettings defaults;
        EXPECT_EQ(settings.undoLevels, c.undoLevels >= 0 ? c.undoLevels : defaults.undoLevels);
        EXPECT_EQ(settings.openFiles, c.openFiles >= 0 && c.openFiles <= 255 ? c.openFiles : defaults.openFiles);
    }
    for (const char* value : {"-3", "256", "32767"}) {
        SCOPED_TRACE(value);
        Reset();
        // A missing key would keep this 70, but a value out of range has to give the default of
        // 100, so the two outcomes cannot be confused.
        settings.openFiles = 70;
        work.dir.Write("mine.ini", std::string("[Global Preferences]\r\nOpenFiles = ") + value + "\r\n");
        ASSERT_TRUE(Read(File("mine.ini"), false));
        EXPECT_EQ(settings.openFiles, GeneralSettings{}.openFiles);
        EXPECT_EQ(win::HandleCount(), uint16_t(GeneralSettings{}.openFiles));
    }
}

TEST_F(GeneralSettingsSectionTest, ValuesTheProgramCannotUseTakeTheirDefaults)
{
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {{"DateFormat", "3"},         {"DateFormat", "-1"},        {"TimeFormat", "7"},
                          {"Default Time Scale", "0"}, {"Default Time Scale", "5"}, {"Work Per Day", "0"},
                          {"Work Per Week", "-60"},    {"Work Per Month", "99999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // All six fields are set to usable values before each case, so a bad key shows as one
        // field going to its default while the other five stay. With "Work Per Day" = 0,
        // workPerDay is expected at 480 and workPerWeek still at 2100.
        preferences = GlobalPreferences{};
        preferences.dateFormat = kDateDayMonthYear;
        preferences.timeFormat = kTime24Hour;
        preferences.defaultTimeScale = 3;
        preferences.workPerDay = 420;
        preferences.workPerWeek = 2100;
        preferences.workPerMonth = 9000;
        // A key with blanks stands in double quotes, as the settings file writes it.
        work.dir.Write("mine.ini", std::string("[Global Preferences]\r\n\"") + c.key + "\" = " + c.value + "\r\n");
        ASSERT_TRUE(Read(File("mine.ini"), false));
        const GlobalPreferences defaults;
        // The key is copied into a std::string because == between two char pointers would compare
        // addresses, not text.
        const std::string key = c.key;
        EXPECT_EQ(preferences.dateFormat, key == "DateFormat" ? defaults.dateFormat : kDateDayMonthYear);
        EXPECT_EQ(preferences.timeFormat, key == "TimeFormat" ? defaults.timeFormat : kTime24Hour);
        EXPECT_EQ(preferences.defaultTimeScale, key == "Default Time Scale" ? defaults.defaultTimeScale : 3);
        EXPECT_EQ(preferences.workPerDay, key == "Work Per Day" ? defaults.workPerDay : 420);
        EXPECT_EQ(preferences.workPerWeek, key == "Work Per Week" ? defaults.workPerWeek : 2100);
        EXPECT_EQ(preferences.workPerMonth, key == "Work Per Month" ? defaults.workPerMonth : 9000);
    }
}

}  // namespace
}  // namespace commandlinetest
