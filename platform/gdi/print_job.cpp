#include "platform/gdi/print_job.h"

#include <cairo-pdf.h>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/gdi/text_encoding.h"
#include "platform/kernel/dos_drives.h"

namespace win::gdi {

PrintJob::PrintJob(std::string output, int16_t dpi, int32_t widthDots, int32_t heightDots)
    : output_(std::move(output)), dpi_(dpi > 0 ? dpi : 300), widthDots_(widthDots), heightDots_(heightDots)
{}

PrintJob::~PrintJob()
{
    if (cr_)
        Abort();
}

namespace {

// A document title as a file name: characters DOS and the host forbid become '_'.
std::string SafeName(const std::string& title)
{
    std::string name;
    for (char c : title)
        name += std::strchr("\\/:*?\"<>|", c) || uint8_t(c) < 0x20 ? '_' : c;
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    return name.empty() ? "document" : name;
}

}  // namespace

bool PrintJob::Start(const std::string& path, const std::string& docName)
{
    if (cr_)
        return false;
    std::string dos = !path.empty() ? path : !output_.empty() ? output_ : SafeName(docName) + ".pdf";
    if (win::DosPathToHostPath(dos.c_str(), path_) != 0)
        return false;
    const double points = 72.0 / dpi_;
    surface_ = cairo_pdf_surface_create(path_.c_str(), widthDots_ * points, heightDots_ * points);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return false;
    }
    if (!docName.empty()) {
        const std::string title = Cp1252ToUtf8(docName.data(), docName.size());
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Corvelle 6");
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, points, points);
    pages_ = 0;
    pageDrawn_ = false;
    return true;
}

bool PrintJob::StartPage()
{
    if (!cr_)
        return false;
    pageDrawn_ = true;
    return true;
}

bool PrintJob::EndPage()
{
    if (!cr_)
        return false;
    cairo_show_page(cr_);
    ++pages_;
    pageDrawn_ = false;
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

bool PrintJob::End()
{
    if (!cr_)
        return false;
    if (pageDrawn_)
        EndPage();
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (!ok)
        std::remove(path_.c_str());
    return ok;
}

void PrintJob::Abort()
{
    if (!cr_)
        return;
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    std::remove(path_.c_str());
}

}  // namespace win::gdi
