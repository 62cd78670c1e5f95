// Reading and writing all settings: every section written and read back in both forms, the
// binary form's header and records, subsets, the company password, damaged files and writes
// that fail.
#include "files/all_settings.h"
#include "files/file_password.h"
#include "files/settings_file.h"
#include "platform/kernel/dos_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// What a test owner keeps: a number, a text and a flag.
struct OwnerValues {
    int16_t number = 0;
    std::string text;
    bool flag = false;
    bool operator==(const OwnerValues&) const = default;
};

// The fields go into a local copy first and reach values only when the last byte has been read. A
// record cut after its number therefore leaves the owner's old number in place, which the test of
// damaged files checks.
bool ReadBinaryValues(SettingsFile& file, uint16_t id, OwnerValues& values)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, id))
        return false;
    OwnerValues read;
    String text;
    uint8_t flag = 0;
    // The order and sizes repeat WriteBinaryValues: two bytes of number, the string in its own
    // form, one byte of flag. Each read starts where the one before it stopped, so a field added
    // here has to be added there at the same place.
    if (!disk.ReadExact(&read.number, 2) || text.Read(disk) != kReadGood || !disk.ReadExact(&flag, 1))
        return false;
    read.text = text.Text();
    read.flag = flag != 0;
    values = read;
    return true;
}

bool WriteBinaryValues(SettingsFile& file, uint16_t id, const OwnerValues& values)
{
    DiskFile& disk = file.File();
    const uint8_t flag = values.flag ? 1 : 0;
    return WriteSectionId(disk, id) && disk.WriteExact(&values.number, 2) &&
           String(values.text.c_str()).Write(disk) == kReadGood && disk.WriteExact(&flag, 1);
}

class AllSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One owner per section of the default list, each starting from its own defaults. The
        // owners hold a pointer to this fixture, so TearDown has to unregister them before the
        // fixture goes away.
        for (const uint16_t id : kDefaultSectionList) {
            values_[id] = Defaults(id);
            ASSERT_TRUE(GetSettingsOwners().Register(id, OwnerFor(id)));
        }
    }
    void TearDown() override
    {
        win::ClearDosFaults();
        for (const uint16_t id : kDefaultSectionList)
            GetSettingsOwners().Unregister(id);
    }

    // The default number is the id's last two digits, so 2725 gives 25 and 2000 gives 0, while
    // Changed gives -2725 and -2000. All three fields differ between the two, so a value can be
    // told apart whichever field is looked at.
    static OwnerValues Defaults(uint16_t id) { return {int16_t(id % 100), "default", false}; }
    static OwnerValues Changed(uint16_t id) { return {int16_t(-int(id)), "value of " + std::to_string(id), true}; }

    SettingsOwner OwnerFor(uint16_t id)
    {
        SettingsOwner owner;
        owner.read = [this, id](SettingsFile& file, bool binary) {
            // Counted before anything is read, so a call that finds no section counts too. A
            // missing entry in reads_ therefore means that the owner was not asked at all.
            ++reads_[id];
            OwnerValues& values = values_[id];
            if (binary)
                return ReadBinaryValues(file, id, values);
            // A text file may lack the section; the owner then answers false and keeps its values.
            // If every owner answers so, the whole read comes back false, as the test with only a
            // foreign section shows.
            if (!file.SelectSection(id))
                return false;
            String text;
            // The section counts as read whichever keys it holds: the results of the three lookups
            // do not change the answer. The password test depends on this with a [Printer] section
            // that has a Number alone.
            file.GetShortNamed("Number", values.number);
            if (file.GetStringNamed("Text", text))
                values.text = text.Text();
            file.GetFlagNamed("Flag", values.flag);
            return true;
        };
        owner.write = [this, id](SettingsFile& file, bool binary) {
            const OwnerValues& values = values_[id];
            if (binary)
                return id != failingWriter_ && WriteBinaryValues(file, id, values);
            EXPECT_TRUE(file.SelectOrAddSection(id));
            return file.PutShortNamed("Number", values.number) &&
                   file.PutStringNamed("Text", String(values.text.c_str())) && file.PutFlagNamed("Flag", values.flag);
        };
        return owner;
    }

    void ChangeAll()
    {
        for (const uint16_t id : kDefaultSectionList)
            values_[id] = Changed(id);
    }
    void ResetAll()
    {
        for (const uint16_t id : kDefaultSectionList)
            values_[id] = Defaults(id);
    }

    std::string Path(const std::string& name) const { return temp_ / name; }

    // Puts the defaults' file back as KW6.INI, keeping the changed values in the owners.
    void WriteOld(bool binary)
    {
        // ResetAll overwrites the whole map, so the changed values are copied aside and put back.
        // The loop over the faults needs this after a save that went through: the next fault must
        // again meet the old file on disk and changed values in memory.
        const auto changed = values_;
        ResetAll();
        ASSERT_TRUE(WriteAllSettings(Path("KW6.INI").c_str(), nullptr, -1, binary, nullptr));
        values_ = changed;
    }

    testsupport::TempDir temp_;
    std::map<uint16_t, OwnerValues> values_;
    std::map<uint16_t, int> reads_;
    uint16_t failingWriter_ = 0;
};

TEST_F(AllSettingsTest, EverySectionReadsBackEqualInBothForms)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ResetAll();
        ChangeAll();
        const std::string path = Path(binary ? "KW6.BIN" : "KW6.INI");
        ASSERT_TRUE(WriteAllSettings(path.c_str(), nullptr, -1, binary, nullptr));
        ResetAll();
        uint16_t error = 99;
        ASSERT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, binary, nullptr, &error));
        EXPECT_EQ(error, 0);
        for (const uint16_t id : kDefaultSectionList)
            EXPECT_EQ(values_[id], Changed(id)) << id;
    }
}

TEST_F(AllSettingsTest, TheBinaryFormBeginsWithItsTagAndTheRecordsInListOrder)
{
    // Count 0 still gives records here: the first is 2000, and 2725 can be read back. In the text
    // form the same count writes no owner's section, as the test with the empty password shows.
    ASSERT_TRUE(WriteAllSettings(Path("kw6.ini").c_str(), nullptr, 0, true, nullptr));
    const std::string bytes = temp_.Read("kw6.ini");
    ASSERT_GE(bytes.size(), 11u);
    EXPECT_EQ(bytes.substr(0, 9), std::string("\x06\x00"
                                              "BINARY\x00",
                                              9));
    // The id is stored low byte first: 208 | 7 << 8 is 208 + 1792, which makes 2000.
    EXPECT_EQ(uint8_t(bytes[9]) | uint8_t(bytes[10]) << 8, 2000) << "the first record is the Gantt Chart's";

    // The tag in lower case is accepted.
    std::string lower = bytes;
    lower.replace(2, 6, "binary");
    temp_.Write("lower.ini", lower);
    ChangeAll();
    EXPECT_TRUE(ReadAllSettings(Path("lower.ini").c_str(), nullptr, 0, true, nullptr));
    EXPECT_EQ(values_[2725], Defaults(2725));
}

TEST_F(AllSettingsTest, ABinaryFileWithoutItsTagChangesNoOwner)
{
    // The bad files differ in where the tag fails: no bytes at all, other content, one wrong
    // letter, a length of 16 instead of 6, and a length of 6 followed by three letters. Each must
    // be refused before an owner is asked.
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"a text file", "[Gantt Chart]\r\nNumber = 1\r\n"},
        {"another tag", std::string("\x06\x00"
                                    "BINARX\x00",
                                    9)},
        {"a tag too long", std::string("\x10\x00"
                                       "BINARYBINARYBINA\x00",
                                       19)},
        {"cut in the tag", std::string("\x06\x00"
                                       "BIN",
                                       5)},
    };
    for (const auto& f : files) {
        temp_.Write("bad.ini", f.bytes);
        uint16_t error = 0;
        EXPECT_FALSE(ReadAllSettings(Path("bad.ini").c_str(), nullptr, -1, true, nullptr, &error)) << f.what;
        EXPECT_EQ(error, SettingsReadError::NotSettings) << f.what;
        EXPECT_TRUE(reads_.empty()) << f.what;
    }
    uint16_t error = 0;
    EXPECT_FALSE(ReadAllSettings(Path("missing.ini").c_str(), nullptr, -1, true, nullptr, &error));
    EXPECT_NE(error, 0);
}

TEST_F(AllSettingsTest, ADamagedOrCutBinaryFileIsReadAsFarAsItIsSound)
{
    ChangeAll();
    ASSERT_TRUE(WriteAllSettings(Path("kw6.ini").c_str(), nullptr, -1, true, nullptr));
    const std::string whole = temp_.Read("kw6.ini");
    // The offset of the fourth record: 9 tag bytes, then records of 2 + 2 + String + 1 bytes.
    std::size_t fourth = 9;
    // A record is the id, the number, the string as a two-byte length, its characters and a zero,
    // then the flag. For 2000 the text "value of 2000" has 13 characters, so the record takes 2 +
    // 2 + 2 + 13 + 1 + 1 = 21 bytes.
    for (int i = 0; i < 3; ++i)
        fourth += 2 + 2 + 2 + Changed(kDefaultSectionList[std::size_t(i)]).text.size() + 1 + 1;

    std::string damaged = whole;
    damaged[fourth] = 0x7F;  // the fourth record's id
    // The cut at fourth + 5 leaves the record's id, its number and the first byte of the string's
    // length, so the failure comes in the middle of the record and after the number was read.
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {{"a wrong record id", damaged}, {"cut inside the fourth record", whole.substr(0, fourth + 5)}};
    for (const auto& f : files) {
        temp_.Write("part.ini", f.bytes);
        ResetAll();
        uint16_t error = 0;
        EXPECT_FALSE(ReadAllSettings(Path("part.ini").c_str(), nullptr, -1, true, nullptr, &error)) << f.what;
        EXPECT_EQ(error, SettingsReadError::Damaged) << f.what;
        for (std::size_t i = 0; i < kDefaultSectionList.size(); ++i) {
            const uint16_t id = kDefaultSectionList[i];
            EXPECT_EQ(values_[id], i < 3 ? Changed(id) : Defaults(id)) << f.what << " " << id;
        }
    }
}

TEST_F(AllSettingsTest, ASubsetHoldsOnlyItsSectionsAndTheOthersKeepTheirValues)
{
    ChangeAll();
    // The ids are out of order and 9999 is no section. The file still has 2000 before 2700, in
    // list order, and the unknown id neither adds anything nor makes the write fail.
    const uint16_t chosen[] = {2700, 9999, 2000};
    ASSERT_TRUE(WriteAllSettings(Path("USER.INI").c_str(), chosen, 3, false, nullptr));
    // Keys come out as Flag, Number, Text although the owner puts Number first, so this text also
    // pins the order in which the file writes its keys.
    EXPECT_EQ(temp_.Read("USER.INI"),
              "[Gantt Chart]\r\nFlag = TRUE\r\nNumber = -2000\r\nText = \"value of 2000\"\r\n\r\n"
              "[Printer]\r\nFlag = TRUE\r\nNumber = -2700\r\nText = \"value of 2700\"\r\n\r\n");
    ResetAll();
    values_[2259].text = "kept";
    EXPECT_TRUE(ReadAllSettings(Path("USER.INI").c_str(), nullptr, -1, false, nullptr));
    EXPECT_EQ(values_[2000], Changed(2000));
    EXPECT_EQ(values_[2700], Changed(2700));
    EXPECT_EQ(values_[2259].text, "kept");
    EXPECT_EQ(reads_[2259], 1) << "every owner is asked in the text form";

    // Count -1 takes all sections whatever the list.
    ASSERT_TRUE(WriteAllSettings(Path("ALL.INI").c_str(), chosen, -1, false, nullptr));
    SettingsFile all(Path("ALL.INI").c_str());
    ASSERT_EQ(all.ParseText(), 0);
    EXPECT_EQ(all.Sections().size(), 28u);
}

TEST_F(AllSettingsTest, ATextFileWithoutAnyOwnersSectionReadsAsFalse)
{
    temp_.Write("OTHER.INI", "[Something Else]\r\nx = 1\r\n");
    EXPECT_FALSE(ReadAllSettings(Path("OTHER.INI").c_str(), nullptr, -1, false, nullptr));
    for (const uint16_t id : kDefaultSectionList)
        EXPECT_EQ(values_[id], Defaults(id));
}

TEST_F(AllSettingsTest, SectionsWithoutAnOwnerArePassedOverInBothForms)
{
    // The binary reader finds no record for these three, because the writer had no owner to ask.
    // Both passes must skip the same sections: an owner registered between them would look for an
    // id that is not there.
    for (const uint16_t id : {uint16_t(2000), uint16_t(2551), uint16_t(2725)})
        GetSettingsOwners().Unregister(id);
    EXPECT_FALSE(GetSettingsOwners().Register(1234, OwnerFor(2000))) << "not a section";
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ResetAll();
        ChangeAll();
        const std::string path = Path("PART.INI");
        ASSERT_TRUE(WriteAllSettings(path.c_str(), nullptr, -1, binary, nullptr));
        ResetAll();
        EXPECT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, binary, nullptr));
        for (const uint16_t id : kDefaultSectionList) {
            const bool owned = id != 2000 && id != 2551 && id != 2725;
            EXPECT_EQ(values_[id], owned ? Changed(id) : Defaults(id)) << id;
        }
    }
}

TEST_F(AllSettingsTest, AFileOfOnlyCategoriesWithoutAnOwnerIsNotReportedSaved)
{
    // The distribution spreadsheet, network diagram and outline tree sections before their
    // owners come: a preference file of only these holds nothing of them, and says so.
    const uint16_t unowned[] = {2300, 2360, 2365};
    for (const uint16_t id : unowned)
        GetSettingsOwners().Unregister(id);
    EXPECT_FALSE(WriteAllSettings(Path("NONE.INI").c_str(), unowned, 3, false, nullptr));
    // With one category that has an owner the file is written, with that section only.
    const uint16_t mixed[] = {2300, 2700, 2365};
    ChangeAll();
    EXPECT_TRUE(WriteAllSettings(Path("SOME.INI").c_str(), mixed, 3, false, nullptr));
    ResetAll();
    EXPECT_TRUE(ReadAllSettings(Path("SOME.INI").c_str(), nullptr, -1, false, nullptr));
    EXPECT_EQ(values_[2700], Changed(2700));
}

TEST_F(AllSettingsTest, TheCompanyPasswordIsKeptAsAHashAndChecked)
{
    const String typed("Secret 42");
    ASSERT_TRUE(WriteAllSettings(Path("CO.PRF").c_str(), nullptr, -1, false, &typed));
    const std::string text = temp_.Read("CO.PRF");
    EXPECT_EQ(text.find("Secret"), std::string::npos) << "never in the clear";
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
    EXPECT_NE(text.find("[Company Preference Password]\r\nPassword = "), std::string::npos);

    String stored("stale");
    ASSERT_TRUE(ReadAllSettings(Path("CO.PRF").c_str(), nullptr, -1, false, &stored));
    EXPECT_TRUE(IsPasswordHash(stored.Text()));
    EXPECT_TRUE(PasswordMatches(stored, "secret 42"));
    EXPECT_FALSE(PasswordMatches(stored, "secret 43"));

    // Saved again with what was read, the file keeps the same password.
    ASSERT_TRUE(WriteAllSettings(Path("CO.PRF").c_str(), nullptr, -1, false, &stored));
    String again;
    ASSERT_TRUE(ReadAllSettings(Path("CO.PRF").c_str(), nullptr, -1, false, &again));
    // What was read is already a hash and must be written as it stands: hashed a second time, it
    // would no longer match the typed password.
    EXPECT_STREQ(again.Text(), stored.Text());

    // An earlier file's password in the clear is still accepted.
    temp_.Write("OLD.PRF", "[Company Preference Password]\r\nPassword = boss\r\n\r\n[Printer]\r\nNumber = 1\r\n");
    String old;
    // The one [Printer] key is there so that this read can succeed: a file with a password section
    // alone reads as false, as the next test shows.
    ASSERT_TRUE(ReadAllSettings(Path("OLD.PRF").c_str(), nullptr, -1, false, &old));
    EXPECT_TRUE(PasswordMatches(old, "BOSS"));
    EXPECT_FALSE(PasswordMatches(old, "other"));
}

TEST_F(AllSettingsTest, AnEmptyCompanyPasswordLeavesTheSectionWithoutAKey)
{
    const String empty;
    ASSERT_TRUE(WriteAllSettings(Path("CO.PRF").c_str(), nullptr, 0, false, &empty));
    EXPECT_EQ(temp_.Read("CO.PRF"), "[Company Preference Password]\r\n\r\n");
    String read("stale");
    EXPECT_FALSE(ReadAllSettings(Path("CO.PRF").c_str(), nullptr, -1, false, &read)) << "no owner's section";
    // The password is handed back even though the call answers false, and the empty one replaces
    // the stale text the string held before.
    EXPECT_STREQ(read.Text(), "");
}

TEST_F(AllSettingsTest, AFailingWriteLeavesTheOldFileWholeInBothForms)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ChangeAll();
        ASSERT_TRUE(WriteAllSettings(Path("NEW.INI").c_str(), nullptr, -1, binary, nullptr));
        const std::string written = temp_.Read("NEW.INI");
        ResetAll();
        ASSERT_TRUE(WriteAllSettings(Path("KW6.INI").c_str(), nullptr, -1, binary, nullptr));
        const std::string old = temp_.Read("KW6.INI");
        ChangeAll();
        const struct {
            const char* what;
            std::function<void()> inject;
        } faults[] = {
            {"a full disk at once", [] { win::InjectDosWriteLimit(0); }},
            {"a full disk after 100 bytes", [] { win::InjectDosWriteLimit(100); }},
            {"the flush to disk", [] { win::InjectDosFault(win::DosFault::Commit, 29); }},
            {"the rename", [] { win::InjectDosFault(win::DosFault::Replace, 5); }},
        };
        for (const auto& fault : faults) {
            fault.inject();
            const bool saved = WriteAllSettings(Path("KW6.INI").c_str(), nullptr, -1, binary, nullptr);
            win::ClearDosFaults();
            // The text form tries a failed flush once more, which a fault of one call lets
            // through: the file is then the new one whole, and the answer says so.
            EXPECT_EQ(temp_.Read("KW6.INI"), saved ? written : old) << fault.what;
            // The labels matter here: the two full-disk cases begin with "a", the flush and the
            // rename with "the". In the binary form all four faults must fail the save, in the
            // text form only the full disk is held to that, so a new label's first letter decides
            // what is asserted.
            if (binary || fault.what[0] == 'a') {
                EXPECT_FALSE(saved) << fault.what;
            }
            if (saved)
                WriteOld(binary);
            EXPECT_EQ(temp_.ScratchFiles(), 0) << fault.what;
        }
        if (binary) {
            // Record 2000 comes first in the list, so by the time this owner refuses, part of the
            // new file has been produced. The text form is not tried because its owners do not
            // look at failingWriter_.
            failingWriter_ = 2551;
            EXPECT_FALSE(WriteAllSettings(Path("KW6.INI").c_str(), nullptr, -1, true, nullptr));
            EXPECT_EQ(temp_.Read("KW6.INI"), old) << "a failing owner leaves no half file";
            failingWriter_ = 0;
        }
    }
}

}  // namespace
