// The world of the report-library harness, made once per process: the fuzz folder (drive T:),
// the message boxes answered, a font pool whose faces the seeds name, and three libraries, each
// given the items an input reads over.
//
// The input: one byte choosing the file (even: a report file, odd: a header/footer file),
// then the file's bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/core_window_calls.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "fuzz/fuzz_support.h"
#include "platform/user/message_box.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_library.h"
#include "report/report_line.h"
#include "report/report_tree.h"

namespace reportlibraryfuzz {

class ReportLibraryWorld {
public:
    static ReportLibraryWorld& Get()
    {
        static ReportLibraryWorld world;
        return world;
    }

    // The libraries read into; they live to the end of the process (the heaps their items
    // are on may go before any object destroyed at its exit).
    ReportLibrary& reports = *new ReportLibrary(kReportBodyKind);
    ReportLibrary& headers = *new ReportLibrary(kPageHeaderKind);
    ReportLibrary& footers = *new ReportLibrary(kPageFooterKind);

    // Each library back to two items, the second active.
    void Refill()
    {
        for (ReportLibrary* library : {&reports, &headers, &footers}) {
            library->File().Close();
            (void)library->TakeItems({});
            for (const char* name : {"Alpha", "Weekly"}) {
                auto item = std::make_unique<ReportLibraryItem>(true, library->Kind());
                item->SetName(name);
                library->SetActive(library->InsertSorted(std::move(item)));
            }
        }
    }

private:
    ReportLibraryWorld()
    {
        fuzzsupport::FuzzFolder::Get();
        InstallCoreWindowCalls();
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDYES); });
        CreateFontPool();
        auto list = std::make_unique<FontFaceList>(false, 96);
        for (const char* name : {"Courier New", "Arial"}) {
            auto face = std::make_unique<FontFace>(name, true, false, 96);
            auto entry = std::make_unique<FontEntry>();
            entry->points = 10;
            entry->height = 13;
            entry->width = 6;
            face->InsertReplacing(std::move(entry));
            list->Insert(std::move(face));
        }
        TheFontPool()->SetFontFaceList(false, std::move(list));
    }
};

// The names of a library with the active one marked, to tell a changed library.
inline std::string Snapshot(const ReportLibrary& library)
{
    std::string names;
    for (const auto& item : library.Items())
        names += std::string(item.get() == library.Active() ? "*" : "") + item->Name().Text() + "|";
    return names;
}

}  // namespace reportlibraryfuzz
