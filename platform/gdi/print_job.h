// A printer DC's document: a PDF file written through cairo, one PDF page per printed page, the
// page addressed in dots of the printer's resolution.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>

namespace win::gdi {

class PrintJob {
public:
    // output: the file named when the DC was made ("" when the device prints to a port).
    PrintJob(std::string output, int16_t dpi, int32_t widthDots, int32_t heightDots);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Opens the PDF at path, a DOS path ("" = the DC's output, else the document's name with
    // ".pdf" in the current directory). False when the file cannot be made.
    bool Start(const std::string& path, const std::string& docName);
    bool StartPage();
    bool EndPage();
    bool End();    // false when the file could not be written
    void Abort();  // the partial file is removed

    bool Started() const { return cr_ != nullptr; }
    cairo_t* Context() const { return cr_; }
    int16_t Dpi() const { return dpi_; }
    int32_t WidthDots() const { return widthDots_; }
    int32_t HeightDots() const { return heightDots_; }
    int32_t PagesDone() const { return pages_; }
    const std::string& Path() const { return path_; }  // the host file

private:
    std::string output_;
    std::string path_;
    int16_t dpi_;
    int32_t widthDots_;
    int32_t heightDots_;
    int32_t pages_ = 0;
    bool pageDrawn_ = false;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace win::gdi
