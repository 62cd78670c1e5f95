// A printer DC's document: a PDF file written through cairo, one PDF page per printed page, the
// page addressed in dots of the printer's resolution. The document is written to a temporary
// file beside the target and renamed over it only when it ends well, so that an aborted or
// failed job leaves whatever file stood at the target as it was.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>

namespace win::gdi {

class PrintJob {
public:
    // output: the file named when the DC was made ("" when the device prints to a port);
    // asksForFile: the port is "FILE:", which asks for the file when none is named.
    PrintJob(std::string output, bool asksForFile, int16_t dpi, int32_t widthDots, int32_t heightDots);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Opens the document for path, a DOS path ("" = the DC's output, else, on "FILE:", the file
    // the user names, else the document's name with ".pdf" in the current directory). False
    // when no file was chosen or the temporary file cannot be made.
    bool Start(const std::string& path, const std::string& docName);
    bool StartPage();
    bool EndPage();
    bool End();    // false when the file could not be written; the target is then untouched
    void Abort();  // removes the temporary file only

    bool Started() const { return cr_ != nullptr; }
    cairo_t* Context() const { return cr_; }
    int16_t Dpi() const { return dpi_; }
    int32_t WidthDots() const { return widthDots_; }
    int32_t HeightDots() const { return heightDots_; }
    int32_t PagesDone() const { return pages_; }
    const std::string& Path() const { return path_; }  // the host file the document goes to

private:
    static cairo_status_t Write(void* job, const unsigned char* data, unsigned int length);
    void CloseSurface();
    void DropTemporary();

    std::string output_;
    bool asksForFile_;
    std::string path_;
    std::string temporary_;  // host path of the file being written
    int fd_ = -1;
    bool writeFailed_ = false;
    int16_t dpi_;
    int32_t widthDots_;
    int32_t heightDots_;
    int32_t pages_ = 0;
    bool pageDrawn_ = false;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace win::gdi
