// Printing devices from WIN.INI device texts, and print jobs written as PDF files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/classlib/printer.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/module_path.h"
#include "support/program_home.h"

namespace {

// This uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
// that return void. After a failed conversion the caller still gets whatever `dos` holds.
std::string Dos(const std::string& host)
{
    std::string dos;
    EXPECT_EQ(win::HostPathToDosPath(host, dos), 0);
    return dos;
}

using testsupport::ProgramHome;

// The page count pdfinfo reads from the file, or -1.
int PdfPages(const std::string& path)
{
    // Single quotes keep blanks in the path from splitting it, so the path itself must not contain
    // a single quote.
    const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char line[512];
    int pages = -1;
    // The blank in the pattern matches any run of spaces, so a line such as "Pages:          3"
    // gives 3. If no line matches, or the tool prints nothing, the result stays -1.
    while (std::fgets(line, sizeof(line), pipe))
        if (std::sscanf(line, "Pages: %d", &pages) == 1)
            break;
    pclose(pipe);
    return pages;
}

// How many dark pixels pdftoppm finds on a page rendered at 30 dots per inch in grey, or -1.
int DarkPixelsOnPage(const std::string& pdf, int page, const std::filesystem::path& folder)
{
    // With -singlefile, pdftoppm adds no page number to the name. Page 3 therefore lands in
    // page3.pgm, the name opened below.
    const std::string stem = (folder / ("page" + std::to_string(page))).string();
    const std::string command = "pdftoppm -gray -r 30 -singlefile -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' '" + stem + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::FILE* file = std::fopen((stem + ".pgm").c_str(), "rb");
    if (!file)
        return -1;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    // A maximum of 255 means one byte per pixel, which the counting loop relies on.
    if (std::fscanf(file, "P5 %d %d %d", &width, &height, &maxValue) != 3 || maxValue != 255) {
        std::fclose(file);
        return -1;
    }
    // Exactly one whitespace byte parts the PGM header from the pixels. If it were left unread, it
    // would count as a dark pixel, since a newline is 10, and every pixel would shift by one.
    std::fgetc(file);
    int dark = 0;
    for (long i = 0; i < long(width) * height; ++i) {
        const int value = std::fgetc(file);
        if (value == EOF)
            break;
        // Grey runs from 0 for black to 255 for white, so this counts the darker half.
        if (value < 128)
            ++dark;
    }
    std::fclose(file);
    return dark;
}

struct DeviceCase {
    const char* text;
    bool valid;
    const char* name;
    const char* driver;
    const char* port;
};

TEST(PrintingDevice, ReadsNameDriverAndPortFromTheDeviceText)
{
    // The second row shows that blanks around each part are dropped and that only the first of
    // several ports is kept. A text lacking a name, driver or port is refused whole, so even the
    // parts it does have read as empty.
    const DeviceCase cases[] = {
        {"PDF Printer,pdf,FILE:", true, "PDF Printer", "pdf", "FILE:"},
        {" Office Laser , HPPCL , LPT1:,LPT2:", true, "Office Laser", "HPPCL", "LPT1:"},
        {"Office Laser,HPPCL", false, "", "", ""},
        {"Office Laser,,LPT1:", false, "", "", ""},
        {",HPPCL,LPT1:", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.text);
        const PrintingDevice device(c.text);
        EXPECT_EQ(device.isValid(), c.valid);
        EXPECT_EQ(device.Name(), c.name);
        EXPECT_EQ(device.Driver(), c.driver);
        EXPECT_EQ(device.Port(), c.port);
    }
    EXPECT_FALSE(PrintingDevice(nullptr).isValid());
    // The text is put together again from the trimmed parts, not handed back as it was given.
    EXPECT_EQ(PrintingDevice(" Office Laser , HPPCL , LPT1:").DeviceText(), "Office Laser,HPPCL,LPT1:");
}

TEST(PrintingDevice, TheDefaultIsWinIniWindowsDevice)
{
    ProgramHome home;
    const PrintingDevice device;
    ASSERT_TRUE(device.isValid());
    EXPECT_EQ(device.Name(), "PDF Printer");
    EXPECT_EQ(device.Port(), "FILE:");
}

// A job that draws a numbered mark on each page and stops after a given page, or aborts on one.
class CountingJob : public Printer {
public:
    // Pages are numbered from 1, so the default `abortOn` of 0 matches no page and the job never
    // aborts.
    CountingJob(const PrintingDevice& device, const std::string& output, int16_t lastPage, int16_t abortOn = 0)
        : Printer(device, "Corvelle 6", output.c_str()), lastPage_(lastPage), abortOn_(abortOn)
    {}
    int16_t calls = 0;

protected:
    bool PrintPage(int16_t page) override
    {
        ++calls;
        // `calls` has just been raised, so this checks that pages arrive as 1, 2, 3 without a gap
        // or a repeat.
        EXPECT_EQ(page, calls);
        // The right edge moves with the page: page 1 spans 100 to 150 and page 3 spans 100 to 250.
        win::Rectangle(Handle(), 100, 100, int16_t(100 + 50 * page), 200);
        if (page == abortOn_)
            Abort();
        // False makes this the last page. With `lastPage_` 3, pages 1 and 2 answer true and page 3
        // answers false.
        return page < lastPage_;
    }

private:
    int16_t lastPage_;
    int16_t abortOn_;
};

TEST(PrinterJob, ThreePagesUntilThePageOperationAnswersFalse)
{
    ProgramHome home;
    const std::string pdf = (home.Path() / "three.pdf").string();
    CountingJob job(PrintingDevice("PDF Printer,pdf,FILE:"), Dos(pdf), 3);
    ASSERT_TRUE(job.isValid());
    EXPECT_NE(job.Handle(), 0);
    EXPECT_GE(job.PixelsPerInch().X(), 300);
    EXPECT_GT(job.PageSize().Height(), job.PageSize().Width());
    EXPECT_TRUE(job.Start());
    EXPECT_EQ(job.calls, 3);
    EXPECT_EQ(job.PagesPrinted(), 3);
    EXPECT_FALSE(job.isStarted());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 3);
    // Each page holds its own drawing: the frame drawn on page n is 50 * n pixels wide.
    const int first = DarkPixelsOnPage(pdf, 1, home.Path());
    const int third = DarkPixelsOnPage(pdf, 3, home.Path());
    EXPECT_GT(first, 0);
    EXPECT_GT(third, first);
}

TEST(PrinterJob, AnAbortedJobLeavesNoFileAndAnswersFalse)
{
    ProgramHome home;
    const std::string pdf = (home.Path() / "aborted.pdf").string();
    // Page 2 still answers true, since 2 is below 5, so only the Abort call can end the job there.
    // That page was begun but is not counted, which is why two calls go with one printed page.
    CountingJob job(PrintingDevice("PDF Printer,pdf,FILE:"), Dos(pdf), 5, 2);
    EXPECT_FALSE(job.Start());
    EXPECT_EQ(job.calls, 2);
    EXPECT_EQ(job.PagesPrinted(), 1);
    EXPECT_TRUE(job.isAborted());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(PrinterJob, AnUnknownDeviceIsNotValidAndPrintsNothing)
{
    ProgramHome home;
    CountingJob job(PrintingDevice("Nowhere Printer,NODRV,LPT3:"), Dos((home.Path() / "x.pdf").string()), 1);
    EXPECT_FALSE(job.isValid());
    EXPECT_EQ(job.Handle(), 0);
    EXPECT_FALSE(job.Start());
    // Start has to refuse before it reaches the page operation, not merely fail afterwards.
    EXPECT_EQ(job.calls, 0);
    CountingJob none(PrintingDevice(""), "", 1);
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(none.Start());
}

}  // namespace
