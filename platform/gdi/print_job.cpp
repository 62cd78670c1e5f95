/*
 * Writes a print job as a PDF: cairo draws on a stream surface whose bytes go through a callback
 * into a temporary file, which takes the target's name only at a successful end. A non-null cr_
 * marks a running job, and the page and closing methods do nothing without it. The order is Start,
 * then StartPage and EndPage for each page, then End or Abort. A failed write sets writeFailed_,
 * which stays set until the next Start and makes EndPage and End report failure.
 */
#include "platform/gdi/print_job.h"

#include <cairo-pdf.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/gdi/printer_driver.h"
#include "platform/gdi/text_encoding.h"
#include "platform/kernel/dos_drives.h"

namespace win::gdi {

// A resolution of zero or less becomes 300, since Start divides by it.
PrintJob::PrintJob(std::string output, bool asksForFile, int16_t dpi, int32_t widthDots, int32_t heightDots)
    : output_(std::move(output)), asksForFile_(asksForFile), dpi_(dpi > 0 ? dpi : 300), widthDots_(widthDots),
      heightDots_(heightDots)
{}

// A job still running here is discarded, not finished, so its target stays untouched.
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
    // Trailing spaces and dots go, so "Report. ." becomes "Report"; a title with nothing left
    // becomes "document".
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    return name.empty() ? "document" : name;
}

}  // namespace

cairo_status_t PrintJob::Write(void* closure, const unsigned char* data, unsigned int length)
{
    auto* job = static_cast<PrintJob*>(closure);
    while (length > 0 && !job->writeFailed_) {
        const ssize_t n = ::write(job->fd_, data, length);
        // An interrupted write has stored nothing and is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            job->writeFailed_ = true;
            break;
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        data += n;
        length -= unsigned(n);
    }
    return job->writeFailed_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

bool PrintJob::Start(const std::string& path, const std::string& docName)
{
    if (cr_)
        return false;
    std::string dos = !path.empty() ? path : output_;
    if (dos.empty()) {
        const std::string suggested = SafeName(docName) + ".pdf";
        if (asksForFile_) {
            if (!ChoosePrintFile(suggested, dos))
                return false;
        } else {
            dos = suggested;
        }
    }
    if (win::DosPathToHostPath(dos.c_str(), path_) != 0)
        return false;
    // The temporary file goes beside the target, so that the rename at the end stays in one
    // file system and replaces the target in one step.
    temporary_ = path_ + ".~kw6XXXXXX";
    // mkstemp puts the real name in place of the X's, so temporary_ then names the file to rename
    // or unlink.
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    writeFailed_ = false;
    // PDF units are 1/72 inch: at 300 dpi a dot is 0.24 points, so 2550 x 3300 dots make a page of
    // 612 x 792.
    const double points = 72.0 / dpi_;
    surface_ = cairo_pdf_surface_create_for_stream(&PrintJob::Write, this, widthDots_ * points, heightDots_ * points);
    // On failure cairo returns an error surface, not null, so it is still destroyed.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        DropTemporary();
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
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS && !writeFailed_;
}

// Finishing the surface sends the rest of the PDF through Write, so fd_ must still be open here
// and writeFailed_ is final only afterwards.
void PrintJob::CloseSurface()
{
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        writeFailed_ = true;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

void PrintJob::DropTemporary()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool PrintJob::End()
{
    if (!cr_)
        return false;
    // A page begun but not ended is still put out.
    if (pageDrawn_)
        EndPage();
    CloseSurface();
    bool ok = !writeFailed_ && ::fsync(fd_) == 0;
    // close stands first so that it runs even when ok is already false.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    // A new file gets the permissions a plainly created one would; a replaced one keeps its own.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp creates the file with mode 0600; with a umask of 022 a new target gets 0644 instead.
    struct stat old {};
    ::chmod(temporary_.c_str(), ::stat(path_.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~mask);
    if (ok && ::rename(temporary_.c_str(), path_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    DropTemporary();
    return false;
}

void PrintJob::Abort()
{
    if (!cr_)
        return;
    CloseSurface();
    DropTemporary();
}

}  // namespace win::gdi
