// Printing on a printer DC: documents and pages, and the escapes the program asks for.
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/print_job.h"

namespace win {

using namespace gdi;

namespace {

// Drives a printer DC's print job: the document and page calls find the job through JobOf, pass
// the step on and turn its outcome into 1 or SP_ERROR. JobOf gives null for a bad handle or a DC
// of another kind, so those calls then fail. Escape reaches the same functions through escape
// codes and also answers page size queries.
PrintJob* JobOf(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc && dc->kind == DeviceContext::Kind::Printer ? dc->print.get() : nullptr;
}

}  // namespace

int16_t StartDoc(HDC h, const DOCINFO* info)
{
    PrintJob* job = JobOf(h);
    if (!job)
        return SP_ERROR;
    // A null info or a null string in it becomes an empty string, so the job gets real strings in
    // either case.
    const std::string output = info && info->lpszOutput ? info->lpszOutput : "";
    const std::string name = info && info->lpszDocName ? info->lpszDocName : "";
    return job->Start(output, name) ? 1 : SP_ERROR;
}

int16_t StartPage(HDC h)
{
    PrintJob* job = JobOf(h);
    return job && job->StartPage() ? 1 : SP_ERROR;
}

int16_t EndPage(HDC h)
{
    PrintJob* job = JobOf(h);
    return job && job->EndPage() ? 1 : SP_ERROR;
}

int16_t EndDoc(HDC h)
{
    PrintJob* job = JobOf(h);
    return job && job->End() ? 1 : SP_ERROR;
}

int16_t AbortDoc(HDC h)
{
    PrintJob* job = JobOf(h);
    // Aborting counts as an error unless a document has been started.
    if (!job || !job->Started())
        return SP_ERROR;
    job->Abort();
    return 1;
}

int16_t Escape(HDC h, int16_t escape, int16_t inSize, const void* in, void* out)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return 0;
    PrintJob* job = dc->print.get();
    // Writes a point to the caller's untyped buffer with memcpy, which needs no alignment. A null
    // buffer gives 0.
    auto give = [&](int32_t x, int32_t y) -> int16_t {
        if (!out)
            return 0;
        POINT p{int16_t(x), int16_t(y)};
        std::memcpy(out, &p, sizeof(p));
        return 1;
    };
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (!in || inSize < 2)
            return 0;
        int16_t asked;
        std::memcpy(&asked, in, 2);
        switch (asked) {
        case NEWFRAME:
        case ABORTDOC:
        case QUERYESCSUPPORT:
        case STARTDOC:
        case ENDDOC:
        case GETPHYSPAGESIZE:
        case GETPRINTINGOFFSET:
            // This list must stay in step with the cases of the outer switch. Without a print job
            // the answer is 0 even for a listed escape.
            return job ? 1 : 0;
        default:
            return 0;
        }
    }
    case GETPHYSPAGESIZE:
        return job ? give(job->WidthDots(), job->HeightDots()) : 0;
    case GETPRINTINGOFFSET:
        return job ? give(0, 0) : 0;  // a PDF page has no unprintable edge
    case STARTDOC: {
        std::string name;
        // The name may lack a terminator, so it ends at the first zero or after inSize bytes,
        // whichever comes first.
        if (in && inSize > 0)
            name.assign(static_cast<const char*>(in), strnlen(static_cast<const char*>(in), size_t(inSize)));
        DOCINFO info;
        // info only points into name, which therefore has to live until StartDoc returns.
        info.lpszDocName = name.c_str();
        return StartDoc(h, &info) > 0 ? 1 : SP_ERROR;
    }
    case NEWFRAME:
        return EndPage(h);
    case ENDDOC:
        return EndDoc(h);
    case ABORTDOC:
        return AbortDoc(h);
    default:
        return 0;
    }
}

}  // namespace win
