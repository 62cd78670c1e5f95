// One page printed on the PDF printer's "FILE:" port, for the tests of the port's questions.
#pragma once

#include "platform/gdi/gdi.h"

namespace testsupport {

// Starts a document of that title on the port, draws a rectangle and ends it; answers what
// StartDoc answered (SP_ERROR when no file was chosen).
inline int16_t PrintOnePageOnFilePort(const char* title)
{
    const win::HDC dc = win::CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
    win::DOCINFO info;
    info.lpszDocName = title;
    const int16_t started = win::StartDoc(dc, &info);
    if (started > 0) {
        win::Rectangle(dc, 10, 10, 300, 300);
        win::EndDoc(dc);
    }
    win::DeleteDC(dc);
    return started;
}

}  // namespace testsupport
