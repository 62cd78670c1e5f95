/*
 * Checks how file names pass between the host's UTF-8 and the program's single-byte Windows-1252
 * set. A table covers the conversion by itself; the fixture test then drives the DOS search, open
 * and create calls against real files on drive T: to show that they convert names in the same way.
 */
#include "platform/kernel/host_names.h"

#include "kernel_fixture.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/dos_find.h"

#include <filesystem>

using namespace win;

namespace {

TEST(HostNamesTest, ConversionTable)
{
    // The euro literals are split because a hex escape takes in all hex digits that follow:
    // "\xAC100" would be one escape.
    struct Case {
        std::string host;
        std::string dos;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"caf\xC3\xA9.kwp", "caf\xE9.kwp"},  // é
        {"\xE2\x82\xAC"
         "100.txt",
         "\x80"
         "100.txt"},                               // the euro sign is 0x80
        {"\xC5\x93uvre", "\x9Cuvre"},              // œ
        {"\xE8\xA8\x88.txt", "\xE8\xA8\x88.txt"},  // beyond the set: raw bytes
        {"bad\xFF.txt", "bad\xFF.txt"},            // not UTF-8: raw bytes
        {"\xC0\xAF", "\xC0\xAF"},                  // an over-long form is not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(DosNameFromHost(c.host), c.dos) << c.host;
    EXPECT_EQ(HostNameFromDos("caf\xE9.kwp"), "caf\xC3\xA9.kwp");
    EXPECT_EQ(HostNameFromDos("\x80"), "\xE2\x82\xAC");
    // Bytes with no character in Windows-1252, such as 0x81, have to come back unchanged too. 0 is
    // left out, as it ends a C string.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, char(b));
        EXPECT_EQ(DosNameFromHost(HostNameFromDos(one)), one) << b << " round trip";
    }
}

class HostNameFilesTest : public KernelTest {};

TEST_F(HostNameFilesTest, NamesAreShownAndOpenedInTheProgramsSet)
{
    temp_.Write("caf\xC3\xA9.kwp", "accent");
    temp_.Write("\xE8\xA8\x88.txt", "wide");
    DosTransferArea area;
    std::vector<std::string> names;
    // The loop ends on the first result other than kDosOk, and the comparison below also fixes the
    // order of the names.
    for (uint16_t e = DosFindFirst(T("*.*").c_str(), 0, area); e == kDosOk; e = DosFindNext(area))
        names.push_back(area.longName);
    EXPECT_EQ(names, (std::vector<std::string>{"caf\xE9.kwp", "\xE8\xA8\x88.txt"}));

    HFILE h = HFILE_ERROR;
    char buffer[16] = {};
    uint16_t done = 0;
    // Capitals on the DOS side still find the lower-case host file.
    ASSERT_EQ(DosOpen(T("CAF\xE9.KWP").c_str(), 0x40, h), kDosOk);
    DosRead(h, buffer, sizeof buffer, done);
    EXPECT_EQ(std::string(buffer, done), "accent");
    DosClose(h);
    ASSERT_EQ(DosOpen(T("\xE8\xA8\x88.txt").c_str(), 0x40, h), kDosOk) << "raw names stay reachable";
    DosClose(h);

    ASSERT_EQ(DosCreate(T("r\xE9sum\xE9.txt").c_str(), 0, h), kDosOk);
    DosClose(h);
    EXPECT_TRUE(std::filesystem::exists(temp_.Path() / "r\xC3\xA9sum\xC3\xA9.txt")) << "made with its UTF-8 name";
    std::string dos;
    ASSERT_EQ(HostPathToDosPath((temp_.Path() / "r\xC3\xA9sum\xC3\xA9.txt").string(), dos), kDosOk);
    EXPECT_EQ(dos, T("r\xE9sum\xE9.txt"));
}

}  // namespace
