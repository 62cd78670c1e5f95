// What a print job does to the file it writes: the old file at the target survives a job that
// is aborted or fails; the "FILE:" port asks for the name; the printer's setup chooses paper,
// orientation and resolution, and the PDF pages follow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_driver.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/module_library.h"
#include "platform/kernel/profile.h"
#include "support/print_on_file_port.h"
#include "support/program_home.h"
#include "support/temp_dir.h"

using namespace win;

namespace {

// Turns a host path into the DOS path the API takes; 0 from the conversion means success. It uses
// EXPECT because a gtest ASSERT cannot stand in a function that returns a value, so after a
// failure the caller goes on with whatever dos holds.
std::string Dos(const std::string& host)
{
    std::string dos;
    EXPECT_EQ(HostPathToDosPath(host, dos), 0);
    return dos;
}

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to compare equal to a fixed
    // list. Comparing the whole list also exposes temporary files a job left behind.
    std::sort(names.begin(), names.end());
    return names;
}

// A few pages with enough on them that the document runs to some kilobytes.
void DrawPages(HDC dc, int pages)
{
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    for (int p = 0; p < pages; ++p) {
        // A failed ASSERT returns from this helper alone; the calling test carries on with its
        // next statement.
        ASSERT_GT(StartPage(dc), 0);
        for (int16_t line = 0; line < 40; ++line) {
            const std::string text = "Line " + std::to_string(line) + " of page " + std::to_string(p + 1);
            // The last of the 40 lines starts at y = 100 + 39 * 60 = 2440, well inside the 3300
            // dots of a Letter page at 300 dpi.
            TextOut(dc, 100, int16_t(100 + line * 60), text.c_str(), int16_t(text.size()));
            Ellipse(dc, int16_t(1500 + line * 5), int16_t(100 + line * 60), int16_t(1900 + line * 3),
                    int16_t(150 + line * 60));
        }
        // The last page stays open on purpose, so the caller decides how the job finishes:
        // AbortDoc, DeleteDC or EndDoc each meet an unfinished page.
        if (p + 1 < pages)
            EndPage(dc);  // a full disk may fail it already: the document then fails as a whole
    }
    SelectObject(dc, old);
    DeleteObject(font);
}

// Writes to regular files fail beyond limit bytes while the object lives.
class FileSizeLimit {
public:
    // The limit and the signal handler belong to the whole process, not to one file, so the object
    // should live just as long as the job that is meant to fail.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write fails with an error instead, much as on a full disk. It must be
        // ignored before the limit drops.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may
        // raise the soft one again in the destructor.
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the old handler returns; in the other order a write in
        // between could end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Runs pdfinfo through the shell and returns its report, or an empty string if the command fails.
// The report lies beside the PDF as "<pdf>.info" until it has been read, so a test that lists the
// directory has to do so before calling this.
std::string PdfInfo(const std::string& pdf)
{
    const std::string report = pdf + ".info";
    if (std::system(("pdfinfo '" + pdf + "' > '" + report + "' 2>/dev/null").c_str()) != 0)
        return std::string();
    const std::string text = Contents(report);
    std::filesystem::remove(report);
    return text;
}

// Probes for the tool by its exit status, so that the page checks are left out where pdfinfo is
// not installed.
bool HavePdfinfo() { return std::system("pdfinfo -v > /dev/null 2>&1") == 0; }

// The page size pdfinfo reports for page 1, in points.
bool PageSizePoints(const std::string& report, double& width, double& height)
{
    const size_t at = report.find("Page size:");
    // A blank in the sscanf format matches any run of blanks, so the report's column padding does
    // not matter. Both numbers must be read for success; an empty report fails at the npos test.
    return at != std::string::npos && std::sscanf(report.c_str() + at, "Page size: %lf x %lf", &width, &height) == 2;
}

TEST(PrintFile, AnAbortedJobLeavesThePdfAtTheTargetAsItWas)
{
    testsupport::TempDir dir;
    const std::string target = dir.Write("plan.pdf", "%PDF-1.4 the plan printed yesterday\n");
    const std::string before = Contents(target);
    HDC dc = CreateDC("PDF", "PDF Printer", Dos(target).c_str(), nullptr);
    ASSERT_NE(dc, 0);
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    DrawPages(dc, 2);
    // The page is still open here. The abort has to discard it and leave the DC usable, because
    // the same DC starts another job below.
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_EQ(Contents(target), before);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.pdf"});  // the temporary file went

    // A job dropped with its DC, never ended, leaves it as well.
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    DrawPages(dc, 1);
    DeleteDC(dc);
    EXPECT_EQ(Contents(target), before);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.pdf"});
}

TEST(PrintFile, AJobThatCannotBeWrittenLeavesThePdfAtTheTargetAsItWas)
{
    testsupport::TempDir dir;
    const std::string target = dir.Write("plan.pdf", "%PDF-1.4 the plan printed yesterday\n");
    const std::string before = Contents(target);
    HDC dc = CreateDC("PDF", "PDF Printer", Dos(target).c_str(), nullptr);
    ASSERT_NE(dc, 0);
    {
        // The disk fills up after a few kilobytes of the new document.
        FileSizeLimit full(4096);
        ASSERT_GT(StartDoc(dc, nullptr), 0);
        DrawPages(dc, 3);
        // Whichever write hit the limit, EndDoc must report it, since that is the last call at
        // which the program can learn that the document was lost.
        EXPECT_EQ(EndDoc(dc), SP_ERROR);
    }
    EXPECT_EQ(Contents(target), before);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.pdf"});

    // A job that ends well replaces the old file whole.
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    DrawPages(dc, 3);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const std::string after = Contents(target);
    // rfind with position 0 can match at the very start alone, so this is a "starts with" test.
    EXPECT_EQ(after.rfind("%PDF-", 0), 0u);
    // The same three pages without the limit exceed 4096 bytes, which confirms that the limited
    // job above really ran into it.
    EXPECT_GT(after.size(), 4096u);
    // A PDF ends with the %%EOF marker, so finding it shows that the file was written through to
    // its end.
    EXPECT_NE(after.find("%%EOF"), std::string::npos);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.pdf"});
    if (HavePdfinfo()) {
        const std::string report = PdfInfo(target);
        int pages = 0;
        const size_t at = report.find("Pages:");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(std::sscanf(report.c_str() + at, "Pages: %d", &pages), 1);
        EXPECT_EQ(pages, 3);
    }
}

// Runs each test with a temporary directory as the current DOS directory, because a print file
// named without a path lands there. The members are built before SetUp and destroyed after
// TearDown, so the directory still exists when TearDown leaves it.
class FilePort : public ::testing::Test {
protected:
    void SetUp() override
    {
        char saved[260] = {};
        DosGetCurrentDirectory(0, saved, sizeof(saved));
        // The directory comes back without drive or leading backslash, so both are put in front:
        // drive 2 with "WORK" becomes "C:\WORK".
        saved_ = std::string(1, char('A' + DosGetCurrentDrive())) + ":\\" + saved;
        ASSERT_EQ(DosChangeDirectory(Dos(dir.Path().string()).c_str()), 0);
    }
    void TearDown() override
    {
        // The callbacks hold references to locals of the test that has just returned, so they must
        // be dropped before anything else prints.
        SetPrintFileQuestions({});
        DosChangeDirectory(saved_.c_str());
    }
    // Prints one page titled "Weekly plan" on the "FILE:" port.
    static int16_t PrintOnePage() { return testsupport::PrintOnePageOnFilePort("Weekly plan"); }
    const testsupport::ProgramHome home;
    testsupport::TempDir dir;
    std::string saved_;
};

TEST_F(FilePort, AsksForTheFileAndAsksBeforeOverwritingOne)
{
    const std::string existing = dir.Write("kept.pdf", "the old one");
    std::vector<std::string> asked, confirmations;
    // The first answer names a file that exists. Refusing to overwrite it must bring the question
    // up a second time, and the second answer is then taken.
    std::vector<std::string> answers = {Dos(existing), Dos(dir / "new.pdf")};
    PrintFileQuestions questions;
    // The string carries the suggested name in and the chosen name out; returning false would
    // cancel. The call count picks the answer, so there must be one answer for each expected call.
    questions.askFileName = [&](std::string& name) {
        asked.push_back(name);
        name = answers[asked.size() - 1];
        return true;
    };
    questions.confirmOverwrite = [&](const std::string& name) {
        confirmations.push_back(name);
        return false;  // No: another name is asked for
    };
    SetPrintFileQuestions(questions);
    ASSERT_GT(PrintOnePage(), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Weekly plan.pdf");  // the document's name is offered
    EXPECT_EQ(confirmations, std::vector<std::string>{Dos(existing)});
    EXPECT_EQ(Contents(existing), "the old one");
    EXPECT_EQ(Contents(dir / "new.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "Weekly plan.pdf"));

    // Yes to the question replaces the file.
    asked.clear();
    confirmations.clear();
    // askFileName reads both vectors by reference, so emptying asked and refilling answers makes
    // its next call start at index 0 again.
    answers = {Dos(existing)};
    questions.confirmOverwrite = [&](const std::string& name) {
        confirmations.push_back(name);
        return true;
    };
    SetPrintFileQuestions(questions);
    ASSERT_GT(PrintOnePage(), 0);
    EXPECT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(Contents(existing).rfind("%PDF-", 0), 0u);
}

TEST_F(FilePort, CancellingTheNameStopsTheDocument)
{
    PrintFileQuestions questions;
    // Refusing the name makes the print call return SP_ERROR, and the directory must stay empty,
    // without even a temporary file.
    questions.askFileName = [](std::string&) { return false; };
    SetPrintFileQuestions(questions);
    EXPECT_EQ(PrintOnePage(), SP_ERROR);
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST_F(FilePort, WithNobodyToAskTheDocumentsNameIsUsedButNeverOverwritten)
{
    ASSERT_GT(PrintOnePage(), 0);
    const std::string first = Contents(dir / "Weekly plan.pdf");
    EXPECT_EQ(first.rfind("%PDF-", 0), 0u);
    // The name is now taken and there is no callback to confirm overwriting, so the second job
    // must fail and leave the first file's bytes alone.
    EXPECT_EQ(PrintOnePage(), SP_ERROR);
    EXPECT_EQ(Contents(dir / "Weekly plan.pdf"), first);
}

// The setup entry as the program reaches it: the driver library's "DEVICEMODE".
void RunDriverSetup(const PrinterSettings& chosen, bool accept)
{
    const HINSTANCE driver = LoadLibrary("PDF.DRV");
    // In the 16-bit API, LoadLibrary results up to 31 are error codes, and a real module handle is
    // greater.
    ASSERT_GT(driver, 31);
    auto entry = reinterpret_cast<DEVICEMODEPROC>(GetProcAddress(driver, "DEVICEMODE"));
    ASSERT_NE(entry, nullptr);
    // Plays the user in the setup dialog: it checks which printer is being set up, fills in the
    // settings and returns OK or Cancel. The settings are written even for Cancel, so that case
    // proves the driver discards them.
    SetPrinterSetupHandler([&](HWND, const char* device, const char* port, PrinterSettings& settings) {
        EXPECT_STREQ(device, "PDF Printer");
        EXPECT_STREQ(port, "FILE:");
        settings = chosen;
        return accept;
    });
    entry(0, driver, "PDF Printer", "FILE:");
    // The handler refers to this function's parameters, so it must not stay installed after the
    // return.
    SetPrinterSetupHandler({});
    FreeLibrary(driver);
}

TEST(PrinterSetup, ADriverThatIsNotThereCannotBeLoaded)
{
    EXPECT_LE(LoadLibrary("HPPCL.DRV"), 31);
    EXPECT_EQ(GetProcAddress(0, "DEVICEMODE"), nullptr);
    // The driver is also found by a full path and in lower case.
    const HINSTANCE driver = LoadLibrary("C:\\WINDOWS\\SYSTEM\\pdf.drv");
    ASSERT_GT(driver, 31);
    EXPECT_EQ(GetProcAddress(driver, "NOSUCHENTRY"), nullptr);
    FreeLibrary(driver);
}

TEST(PrinterSetup, PaperAndOrientationChosenInTheSetupGiveThePagesOfThePdf)
{
    const testsupport::ProgramHome home;
    testsupport::TempDir dir;
    struct Case {
        PrinterSettings settings;
        int16_t width, height;       // dots
        double widthPts, heightPts;  // the PDF page
    };
    // Dots are paper size times resolution, points are inches times 72. Letter is 8.5 by 11
    // inches: 2550 x 3300 dots at 300 dpi, 612 x 792 points. A4 is 210 by 297 mm: 297 / 25.4 * 600
    // rounds to 7016 dots. Landscape swaps the two sides.
    const Case cases[] = {
        {{DMPAPER_LETTER, DMORIENT_PORTRAIT, 300}, 2550, 3300, 612, 792},
        {{DMPAPER_LETTER, DMORIENT_LANDSCAPE, 300}, 3300, 2550, 792, 612},
        {{DMPAPER_LEGAL, DMORIENT_PORTRAIT, 300}, 2550, 4200, 612, 1008},
        {{DMPAPER_A4, DMORIENT_PORTRAIT, 300}, 2480, 3508, 595.3, 841.9},
        {{DMPAPER_A4, DMORIENT_LANDSCAPE, 600}, 7016, 4961, 841.9, 595.3},
        {{DMPAPER_A3, DMORIENT_PORTRAIT, 600}, 7016, 9921, 841.9, 1190.6},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        RunDriverSetup(c.settings, true);
        // No settings are passed here, so the size checked below can come only from what the setup
        // stored for this printer and port.
        HDC dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
        ASSERT_NE(dc, 0);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.settings.resolution);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
        POINT size{};
        EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
        EXPECT_EQ(size.x, c.width);
        EXPECT_EQ(size.y, c.height);
        const std::string pdf = dir / ("page" + std::to_string(n++) + ".pdf");
        const std::string output = Dos(pdf);
        DOCINFO info;
        // The struct keeps a bare pointer, so the string must outlive StartDoc; hence the named
        // variable. A file given here also takes the place of the "FILE:" port's question.
        info.lpszOutput = output.c_str();
        ASSERT_GT(StartDoc(dc, &info), 0);
        Rectangle(dc, 0, 0, c.width, c.height);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        if (!HavePdfinfo())
            continue;
        double w = 0, h = 0;
        ASSERT_TRUE(PageSizePoints(PdfInfo(pdf), w, h));
        // The tolerance covers rounding to whole dots: 2480 dots at 300 dpi are 595.2 points,
        // against 595.3 in the table.
        EXPECT_NEAR(w, c.widthPts, 0.5);
        EXPECT_NEAR(h, c.heightPts, 0.5);
    }

    // Cancel in the setup keeps what was there.
    RunDriverSetup({DMPAPER_LEGAL, DMORIENT_PORTRAIT, 300}, false);
    HDC dc = CreateDC("PDF", "PDF Printer", nullptr, nullptr);
    // 9921 is the height from the last case, A3 at 600 dpi. Had the cancelled Legal choice been
    // stored, this would read 4200.
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 9921);
    DeleteDC(dc);
    // Settings the printer does not offer are not stored, and damaged ones read as the defaults.
    EXPECT_FALSE(WritePrinterSettings("PDF Printer", "FILE:", {77, DMORIENT_PORTRAIT, 300}));
    // Each of these three calls has a single bad value, here orientation 3, so each check is
    // exercised on its own.
    EXPECT_FALSE(WritePrinterSettings("PDF Printer", "FILE:", {DMPAPER_A4, 3, 300}));
    EXPECT_FALSE(WritePrinterSettings("PDF Printer", "FILE:", {DMPAPER_A4, DMORIENT_PORTRAIT, 1200}));
    // Writing to the profile directly goes round the check in WritePrinterSettings. One value is
    // no number, the other is a number that is not an offered resolution.
    WriteProfileString("PDF Printer,FILE:", "PaperSize", "banana");
    WriteProfileString("PDF Printer,FILE:", "Resolution", "72");
    const PrinterSettings read = ReadPrinterSettings("PDF Printer", "FILE:");
    // The A3 and 600 dpi stored earlier must not show through: a damaged value falls back to the
    // default, not to the last good one.
    EXPECT_EQ(read.paperSize, DMPAPER_LETTER);
    EXPECT_EQ(read.resolution, 300);
    EXPECT_EQ(read.orientation, DMORIENT_PORTRAIT);
}

}  // namespace
